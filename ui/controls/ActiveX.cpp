/*
 * Answers class and interface name queries for the control; a null name goes to the base class.
 */
#include "ui/controls/ActiveX.h"

#include <cwchar>

namespace SkinUI {

LPCWSTR CActiveXUI::GetClass() const { return L"ActiveX"; }

LPVOID CActiveXUI::GetInterface(LPCWSTR pstrName)
{
    if (pstrName != nullptr && wcscmp(pstrName, L"ActiveX") == 0) return static_cast<CActiveXUI*>(this);
    return CControlUI::GetInterface(pstrName);
}

} // namespace SkinUI
