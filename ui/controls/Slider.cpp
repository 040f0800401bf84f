#include "ui/controls/Slider.h"

#include <cwchar>

namespace SkinUI {

LPCWSTR CSliderUI::GetClass() const { return L"Slider"; }

LPVOID CSliderUI::GetInterface(LPCWSTR pstrName)
{
    if (pstrName != nullptr && wcscmp(pstrName, L"Slider") == 0) return static_cast<CSliderUI*>(this);
    return CProgressUI::GetInterface(pstrName);
}

} // namespace SkinUI
