#include "ui/controls/List.h"

#include <cwchar>

namespace SkinUI {

LPCWSTR CListUI::GetClass() const { return L"List"; }

LPVOID CListUI::GetInterface(LPCWSTR pstrName)
{
    if (pstrName != nullptr && wcscmp(pstrName, L"List") == 0) return static_cast<CListUI*>(this);
    return CVerticalLayoutUI::GetInterface(pstrName);
}

LPCWSTR CListHeaderUI::GetClass() const { return L"ListHeader"; }

LPVOID CListHeaderUI::GetInterface(LPCWSTR pstrName)
{
    if (pstrName != nullptr && wcscmp(pstrName, L"ListHeader") == 0) return static_cast<CListHeaderUI*>(this);
    return CHorizontalLayoutUI::GetInterface(pstrName);
}

LPCWSTR CListHeaderItemUI::GetClass() const { return L"ListHeaderItem"; }

LPVOID CListHeaderItemUI::GetInterface(LPCWSTR pstrName)
{
    if (pstrName != nullptr && wcscmp(pstrName, L"ListHeaderItem") == 0) return static_cast<CListHeaderItemUI*>(this);
    return CControlUI::GetInterface(pstrName);
}

} // namespace SkinUI
