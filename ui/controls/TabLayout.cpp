#include "ui/controls/TabLayout.h"

#include <cwchar>

namespace SkinUI {

LPCWSTR CTabLayoutUI::GetClass() const { return L"TabLayout"; }

LPVOID CTabLayoutUI::GetInterface(LPCWSTR pstrName)
{
    if (pstrName != nullptr && wcscmp(pstrName, L"TabLayout") == 0) return static_cast<CTabLayoutUI*>(this);
    return CContainerUI::GetInterface(pstrName);
}

} // namespace SkinUI
