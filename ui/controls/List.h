#pragma once

#include "ui/controls/VerticalLayout.h"
#include "ui/controls/HorizontalLayout.h"
#include "ui/controls/Control.h"

namespace SkinUI {

// A scrollable list of rows with an optional header.
class CListUI : public CVerticalLayoutUI
{
public:
    // "List".
    LPCWSTR GetClass() const override;
    // This control for "List", else the base answer.
    LPVOID GetInterface(LPCWSTR pstrName) override;
};

// The column heads of a list.
class CListHeaderUI : public CHorizontalLayoutUI
{
public:
    // "ListHeader".
    LPCWSTR GetClass() const override;
    // This control for "ListHeader", else the base answer.
    LPVOID GetInterface(LPCWSTR pstrName) override;
};

// One column head of a list.
class CListHeaderItemUI : public CControlUI
{
public:
    // "ListHeaderItem".
    LPCWSTR GetClass() const override;
    // This control for "ListHeaderItem", else the base answer.
    LPVOID GetInterface(LPCWSTR pstrName) override;
};

} // namespace SkinUI
