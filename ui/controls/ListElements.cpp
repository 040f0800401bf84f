#include "ui/controls/ListElements.h"

#include <cwchar>

namespace SkinUI {

LPCWSTR CListElementUI::GetClass() const { return L"ListElement"; }

LPVOID CListElementUI::GetInterface(LPCWSTR pstrName)
{
    if (pstrName != nullptr && wcscmp(pstrName, L"ListElement") == 0) return static_cast<CListElementUI*>(this);
    return CControlUI::GetInterface(pstrName);
}

LPCWSTR CListLabelElementUI::GetClass() const { return L"ListLabelElement"; }

LPVOID CListLabelElementUI::GetInterface(LPCWSTR pstrName)
{
    if (pstrName != nullptr && wcscmp(pstrName, L"ListLabelElement") == 0) return static_cast<CListLabelElementUI*>(this);
    return CListElementUI::GetInterface(pstrName);
}

LPCWSTR CListTextElementUI::GetClass() const { return L"ListTextElement"; }

LPVOID CListTextElementUI::GetInterface(LPCWSTR pstrName)
{
    if (pstrName != nullptr && wcscmp(pstrName, L"ListTextElement") == 0) return static_cast<CListTextElementUI*>(this);
    return CListLabelElementUI::GetInterface(pstrName);
}

LPCWSTR CListContainerElementUI::GetClass() const { return L"ListContainerElement"; }

LPVOID CListContainerElementUI::GetInterface(LPCWSTR pstrName)
{
    if (pstrName != nullptr && wcscmp(pstrName, L"ListContainerElement") == 0) return static_cast<CListContainerElementUI*>(this);
    return CContainerUI::GetInterface(pstrName);
}

LPCWSTR CListHBoxElementUI::GetClass() const { return L"ListHBoxElement"; }

LPVOID CListHBoxElementUI::GetInterface(LPCWSTR pstrName)
{
    if (pstrName != nullptr && wcscmp(pstrName, L"ListHBoxElement") == 0) return static_cast<CListHBoxElementUI*>(this);
    return CListContainerElementUI::GetInterface(pstrName);
}

} // namespace SkinUI
