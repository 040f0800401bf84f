#pragma once

#include "ui/controls/Container.h"

namespace SkinUI {

// Container showing one child at a time, the selected one, over its client area. Selecting
// another child hides the others, moves the keyboard focus on and reports "tabselect".
class CTabLayoutUI : public CContainerUI
{
public:
    // No selection.
    CTabLayoutUI();

    // "TabLayout" as class and interface name; other names go to CContainerUI.
    SKINUI_CONTROL_CLASS(L"TabLayout", CContainerUI)

    // Appends a child; the first visible one becomes the selection, later ones start hidden.
    bool Add(CControlUI* pControl) override;
    // Inserts a child; the selection keeps naming the same child.
    bool AddAt(CControlUI* pControl, int iIndex) override;
    // Removes a child; removing the selected one selects the first remaining child.
    bool Remove(CControlUI* pControl, bool bDoNotDestroy = false) override;
    // Removes every child; no selection.
    void RemoveAll() override;
    // "selectedid"; other names go to the container.
    void SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue) override;
    // Places itself, its floating children and the selected child; other children are not placed.
    void SetPos(RECT rc, bool bNeedInvalidate = true) override;

    // Index of the shown child, or -1.
    int GetCurSel() const { return m_iCurSel; }
    // Shows the child at an index and hides the others; moves the focus on and, when asked,
    // reports "tabselect" (new index, old index). False for an index outside the children.
    bool SelectItem(int iIndex, bool bTriggerEvent = true);

protected:
    // The window manager the layout may call: its own while that one is alive and bound to a
    // window. A manager that is gone is first dropped by the layout and its children.
    CWindowManagerUI* UsableManager();

    int m_iCurSel;
};

} // namespace SkinUI
