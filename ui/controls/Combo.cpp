/*
 * Answers class and interface lookups for the combo, leaving every name but "Combo" to the
 * container.
 */
#include "ui/controls/Combo.h"

#include <cwchar>

namespace SkinUI {

LPCWSTR CComboUI::GetClass() const { return L"Combo"; }

LPVOID CComboUI::GetInterface(LPCWSTR pstrName)
{
    if (pstrName != nullptr && wcscmp(pstrName, L"Combo") == 0) return static_cast<CComboUI*>(this);
    return CContainerUI::GetInterface(pstrName);
}

} // namespace SkinUI
