#include "ui/controls/Text.h"

#include <cwchar>

namespace SkinUI {

LPCWSTR CTextUI::GetClass() const { return L"Text"; }

LPVOID CTextUI::GetInterface(LPCWSTR pstrName)
{
    if (pstrName != nullptr && wcscmp(pstrName, L"Text") == 0) return static_cast<CTextUI*>(this);
    return CLabelUI::GetInterface(pstrName);
}

} // namespace SkinUI
