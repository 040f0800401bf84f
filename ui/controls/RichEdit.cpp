/*
 * Supplies the class name and interface lookup of a rich text control that otherwise behaves as a
 * container.
 */
#include "ui/controls/RichEdit.h"

#include <cwchar>

namespace SkinUI {

LPCWSTR CRichEditUI::GetClass() const { return L"RichEdit"; }

LPVOID CRichEditUI::GetInterface(LPCWSTR pstrName)
{
    if (pstrName != nullptr && wcscmp(pstrName, L"RichEdit") == 0) return static_cast<CRichEditUI*>(this);
    return CContainerUI::GetInterface(pstrName);
}

} // namespace SkinUI
