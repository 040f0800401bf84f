#include "ui/controls/Edit.h"

#include <cwchar>

namespace SkinUI {

LPCWSTR CEditUI::GetClass() const { return L"Edit"; }

LPVOID CEditUI::GetInterface(LPCWSTR pstrName)
{
    if (pstrName != nullptr && wcscmp(pstrName, L"Edit") == 0) return static_cast<CEditUI*>(this);
    return CLabelUI::GetInterface(pstrName);
}

} // namespace SkinUI
