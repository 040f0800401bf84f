#include "ui/controls/Option.h"

#include <cwchar>

namespace SkinUI {

LPCWSTR COptionUI::GetClass() const { return L"Option"; }

LPVOID COptionUI::GetInterface(LPCWSTR pstrName)
{
    if (pstrName != nullptr && wcscmp(pstrName, L"Option") == 0) return static_cast<COptionUI*>(this);
    return CButtonUI::GetInterface(pstrName);
}

LPCWSTR CCheckBoxUI::GetClass() const { return L"CheckBox"; }

LPVOID CCheckBoxUI::GetInterface(LPCWSTR pstrName)
{
    if (pstrName != nullptr && wcscmp(pstrName, L"CheckBox") == 0) return static_cast<CCheckBoxUI*>(this);
    return COptionUI::GetInterface(pstrName);
}

} // namespace SkinUI
