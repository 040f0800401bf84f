#pragma once

#include <vector>

#include "ui/controls/Control.h"
#include "ui/controls/VerticalLayout.h"

namespace SkinUI {

class CListUI;

// The rows of a list and its scroll bars. Rows are placed one under another in the list's
// columns; positions of rows outside the view are brought up to date when they come into it, so
// scrolling, painting and selecting cost what the view holds, not what the list holds.
class CListBodyUI : public CVerticalLayoutUI
{
public:
    // A body whose events and style come from `pOwner` (may be null).
    explicit CListBodyUI(CListUI* pOwner);

    // The owning list, or null.
    CListUI* GetOwner() const { return m_pOwner; }
    // Forgets the owner (the list is going away).
    void SetOwner(CListUI* pOwner) { m_pOwner = pOwner; }

    // Child list changes first bring every row's position up to date.
    bool SetItemIndex(CControlUI* pControl, int iNewIndex) override;
    bool SetMultiItemIndex(CControlUI* pStartControl, int iCount, int iNewStartIndex) override;
    bool Add(CControlUI* pControl) override;
    bool AddAt(CControlUI* pControl, int iIndex) override;
    bool Remove(CControlUI* pControl, bool bDoNotDestroy = false) override;
    void RemoveAll() override;

    // Rows left-aligned one under another, in the owner's columns; reports the space to the bars.
    void SetPos(RECT rc, bool bNeedInvalidate = true) override;
    // Scrolls the rows in view; the header follows horizontal scrolling.
    void SetScrollPos(SIZE szPos) override;
    // The wheel over the horizontal bar scrolls sideways; everything else goes to the owner.
    void DoEvent(UIEvent& event) override;
    // Hit testing looks only at the rows in view.
    CControlUI* FindControl(FindControlProc Proc, LPVOID pData, UINT uFlags) override;
    // Own layers, the rows in view with their draw indices and lines, then the bars.
    bool PaintContent(HDC hDC, const RECT& rcPaint, CControlUI* pStopControl) override;

    // Brings a row's position up to date with the current scroll position.
    void SyncRow(CControlUI* pRow);
    // The header items follow a horizontal scroll of dx.
    void FollowHorizontal(int dx);

protected:
    // Where a child lay at the last layout, relative to the unscrolled content origin, and the
    // scroll position its item rectangle was last made to agree with.
    struct Slot
    {
        int top;       // item top
        int bottom;    // item bottom plus the band of the line under the row
        bool flows;    // visible and not floating at the last layout
        int drawIndex; // position among the rows painted
        SIZE applied;  // scroll position the item rectangle agrees with
    };
    // The content origin: client top-left with the scroll position applied.
    POINT Origin() const;
    // Whether the slots describe the children.
    bool SlotsValid() const { return m_bSlotsValid && static_cast<int>(m_slots.size()) == m_items.GetSize(); }
    // Brings every row up to date and drops the slots (the child list is about to change).
    void DropSlots();
    // Brings the child at an index up to date.
    void SyncAt(int i);
    // The children whose slots meet the vertical band [top, bottom) in window coordinates.
    void RowsIn(int top, int bottom, int& first, int& last) const;
    // Paints the flowing children between first and last (inclusive).
    bool PaintRows(HDC hDC, const RECT& rcPaint, CControlUI* pStopControl, int first, int last);

    CListUI* m_pOwner;
    std::vector<Slot> m_slots;
    bool m_bSlotsValid;
    bool m_bHasFloat;
};

} // namespace SkinUI
