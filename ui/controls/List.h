#pragma once

#include "ui/controls/VerticalLayout.h"
#include "ui/controls/HorizontalLayout.h"
#include "ui/controls/Control.h"

namespace SkinUI {

// A scrollable list of rows with an optional header.
class CListUI : public CVerticalLayoutUI
{
public:
    // "List" as class and interface name; other names go to CVerticalLayoutUI.
    SKINUI_CONTROL_CLASS(L"List", CVerticalLayoutUI)
};

// The column heads of a list.
class CListHeaderUI : public CHorizontalLayoutUI
{
public:
    // "ListHeader" as class and interface name; other names go to CHorizontalLayoutUI.
    SKINUI_CONTROL_CLASS(L"ListHeader", CHorizontalLayoutUI)
};

// One column head of a list.
class CListHeaderItemUI : public CControlUI
{
public:
    // "ListHeaderItem" as class and interface name; other names go to CControlUI.
    SKINUI_CONTROL_CLASS(L"ListHeaderItem", CControlUI)
};

} // namespace SkinUI
