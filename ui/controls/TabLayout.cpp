/*
 * Keeps one index, m_iCurSel, in step with the child list while children come and go, and makes
 * visibility follow it. Adding and removing adjust the index; SelectItem changes it, flips
 * visibility, asks the parent for an update and then notifies. SetPos gives a rectangle to the
 * selected child and to visible floating ones. Removal and selection first go through
 * UsableManager, because the layout may outlive its window's manager.
 */
#include "ui/controls/TabLayout.h"

#include <cwchar>

#include "ui/core/ParseUtil.h"
#include "ui/core/WindowManager.h"

namespace SkinUI {

CTabLayoutUI::CTabLayoutUI() : m_iCurSel(-1)
{
}

CWindowManagerUI* CTabLayoutUI::UsableManager()
{
    if (m_pManager == nullptr) return nullptr;
    // The stored pointer is only compared with the managers still listed, not dereferenced, since
    // its object may be gone.
    for (int i = 0; i < CWindowManagerUI::GetManagerCount(); ++i) {
        if (CWindowManagerUI::GetManagerAt(i) == m_pManager) return m_pManager;
    }
    // A layout kept apart from its window (removed without being destroyed) outlives that
    // window's manager: what it shows, hides or destroys from now on must not reach it.
    SetManager(nullptr, m_pParent, false);
    return nullptr;
}

bool CTabLayoutUI::Add(CControlUI* pControl)
{
    // The child's own visibility decides, not what a hidden layout imposes on it while it is
    // added: pages added to a hidden layout still get a selection.
    const bool wanted = pControl != nullptr && pControl->IsVisible();
    if (!CContainerUI::Add(pControl)) return false;
    if (m_iCurSel == -1 && wanted) {
        m_iCurSel = GetItemIndex(pControl);
    } else {
        pControl->SetVisible(false);
    }
    return true;
}

bool CTabLayoutUI::AddAt(CControlUI* pControl, int iIndex)
{
    const bool wanted = pControl != nullptr && pControl->IsVisible();
    if (!CContainerUI::AddAt(pControl, iIndex)) return false;
    if (m_iCurSel == -1 && wanted) {
        m_iCurSel = GetItemIndex(pControl);
    } else {
        pControl->SetVisible(false);
        // An insert at or before the selection pushes the selected child up by one: with selection
        // 2, inserting at 2 makes it 3.
        if (m_iCurSel >= 0 && iIndex <= m_iCurSel) ++m_iCurSel;
    }
    return true;
}

bool CTabLayoutUI::Remove(CControlUI* pControl, bool bDoNotDestroy)
{
    if (pControl == nullptr) return false;
    UsableManager();
    // Read before the removal, after which the child can no longer be looked up.
    const int index = GetItemIndex(pControl);
    if (!CContainerUI::Remove(pControl, bDoNotDestroy)) return false;
    if (index == m_iCurSel) {
        if (GetCount() > 0) {
            m_iCurSel = 0;
            GetItemAt(0)->SetVisible(true);
        } else {
            m_iCurSel = -1;
        }
        NeedParentUpdate();
    } else if (index < m_iCurSel) {
        // With selection 2, removing child 0 makes it 1.
        --m_iCurSel;
    }
    return true;
}

void CTabLayoutUI::RemoveAll()
{
    UsableManager();
    // Cleared before the children go, so the index does not name a child that is being removed.
    m_iCurSel = -1;
    CContainerUI::RemoveAll();
    NeedParentUpdate();
}

bool CTabLayoutUI::SelectItem(int iIndex, bool bTriggerEvent)
{
    if (iIndex < 0 || iIndex >= GetCount()) return false;
    if (iIndex == m_iCurSel) return true;
    CWindowManagerUI* manager = UsableManager();
    const int oldSel = m_iCurSel;
    m_iCurSel = iIndex;
    for (int i = 0; i < GetCount(); ++i) {
        CControlUI* child = GetItemAt(i);
        if (i == iIndex) {
            child->SetVisible(true);
            child->SetFocus();
        } else {
            child->SetVisible(false);
        }
    }
    NeedParentUpdate();
    // Without a usable manager the switch still happens, but no notification is sent. The
    // notification comes last, so a handler finds the visibility and the index already changed.
    if (manager != nullptr) {
        manager->SetNextTabControl();
        if (bTriggerEvent) {
            manager->SendNotify(this, L"tabselect", static_cast<WPARAM>(m_iCurSel), static_cast<LPARAM>(oldSel));
        }
    }
    return true;
}

void CTabLayoutUI::SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue)
{
    if (pstrName != nullptr && wcscmp(pstrName, L"selectedid") == 0) {
        // An index that no child has yet leaves the selection alone, so the children must be added
        // before this attribute is applied.
        SelectItem(ParseInt(pstrValue));
        return;
    }
    CContainerUI::SetAttribute(pstrName, pstrValue);
}

void CTabLayoutUI::SetPos(RECT rc, bool bNeedInvalidate)
{
    CControlUI::SetPos(rc, bNeedInvalidate);
    RECT r = m_rcItem;
    r.left += m_rcInset.left;
    r.top += m_rcInset.top;
    r.right -= m_rcInset.right;
    r.bottom -= m_rcInset.bottom;
    for (int i = 0; i < GetCount(); ++i) {
        CControlUI* child = GetItemAt(i);
        if (!child->IsVisible()) continue;
        if (child->IsFloat()) {
            SetFloatPos(i);
            continue;
        }
        if (i != m_iCurSel) continue;
        const RECT p = child->GetPadding();
        RECT cell = {r.left + p.left, r.top + p.top, r.right - p.right, r.bottom - p.bottom};
        const int availW = cell.right - cell.left;
        const int availH = cell.bottom - cell.top;
        SIZE sz = child->EstimateSize(SIZE{availW, availH});
        // An estimate of 0 takes the space left inside the padding. The maximum is applied after
        // the minimum, so it wins if they conflict. In a width of 200 with padding 10 on both
        // sides and a maximum of 150, an estimate of 0 becomes 180, then 150.
        if (sz.cx == 0) sz.cx = availW > 0 ? availW : 0;
        if (sz.cy == 0) sz.cy = availH > 0 ? availH : 0;
        if (sz.cx < child->GetMinWidth()) sz.cx = child->GetMinWidth();
        if (sz.cx > child->GetMaxWidth()) sz.cx = child->GetMaxWidth();
        if (sz.cy < child->GetMinHeight()) sz.cy = child->GetMinHeight();
        if (sz.cy > child->GetMaxHeight()) sz.cy = child->GetMaxHeight();
        child->SetPos(RECT{cell.left, cell.top, cell.left + sz.cx, cell.top + sz.cy}, false);
    }
}

} // namespace SkinUI
