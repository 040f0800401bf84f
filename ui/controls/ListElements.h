#pragma once

#include "ui/controls/Control.h"
#include "ui/controls/Container.h"

namespace SkinUI {

// State shared by the text rows of a list.
class CListElementUI : public CControlUI
{
public:
    // "ListElement" as class and interface name; other names go to CControlUI.
    SKINUI_CONTROL_CLASS(L"ListElement", CControlUI)
};

// A list row with one text.
class CListLabelElementUI : public CListElementUI
{
public:
    // "ListLabelElement" as class and interface name; other names go to CListElementUI.
    SKINUI_CONTROL_CLASS(L"ListLabelElement", CListElementUI)
};

// A list row with one text per column.
class CListTextElementUI : public CListLabelElementUI
{
public:
    // "ListTextElement" as class and interface name; other names go to CListLabelElementUI.
    SKINUI_CONTROL_CLASS(L"ListTextElement", CListLabelElementUI)
};

// A list row holding any child controls.
class CListContainerElementUI : public CContainerUI
{
public:
    // "ListContainerElement" as class and interface name; other names go to CContainerUI.
    SKINUI_CONTROL_CLASS(L"ListContainerElement", CContainerUI)
};

// A list row placing its children in the columns.
class CListHBoxElementUI : public CListContainerElementUI
{
public:
    // "ListHBoxElement" as class and interface name; other names go to CListContainerElementUI.
    SKINUI_CONTROL_CLASS(L"ListHBoxElement", CListContainerElementUI)
};

} // namespace SkinUI
