#include "ui/controls/DateTime.h"

#include <cwchar>

namespace SkinUI {

LPCWSTR CDateTimeUI::GetClass() const { return L"DateTime"; }

LPVOID CDateTimeUI::GetInterface(LPCWSTR pstrName)
{
    if (pstrName != nullptr && wcscmp(pstrName, L"DateTime") == 0) return static_cast<CDateTimeUI*>(this);
    return CLabelUI::GetInterface(pstrName);
}

} // namespace SkinUI
