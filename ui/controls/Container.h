#pragma once

#include <vector>

#include "ui/controls/Control.h"
#include "ui/core/PtrArray.h"

namespace SkinUI {

class CScrollBarUI;

// Operations on a container's ordered child list (interface name "IContainer").
class IContainerUI
{
public:
    // The child at an index, or null outside 0 ... count - 1.
    virtual CControlUI* GetItemAt(int iIndex) const = 0;
    // Position of a child, or -1.
    virtual int GetItemIndex(CControlUI* pControl) const = 0;
    // Moves a child to a new index; false (list unchanged) for a stranger or a bad index.
    virtual bool SetItemIndex(CControlUI* pControl, int iNewIndex) = 0;
    // Moves iCount children starting at pStartControl to start at iNewStartIndex.
    virtual bool SetMultiItemIndex(CControlUI* pStartControl, int iCount, int iNewStartIndex) = 0;
    // Number of children.
    virtual int GetCount() const = 0;
    // Appends a child (attached to the manager when there is one).
    virtual bool Add(CControlUI* pControl) = 0;
    // Inserts a child at an index.
    virtual bool AddAt(CControlUI* pControl, int iIndex) = 0;
    // Unlinks a child and, unless bDoNotDestroy, destroys it (at once or through delayed cleanup).
    virtual bool Remove(CControlUI* pControl, bool bDoNotDestroy = false) = 0;
    // Remove of the child at an index.
    virtual bool RemoveAt(int iIndex, bool bDoNotDestroy = false) = 0;
    // Unlinks every child, destroying them when auto destroy is set.
    virtual void RemoveAll() = 0;

protected:
    ~IContainerUI() = default;
};

// A control owning an ordered child list, an inset, child spacing and alignment, and optional
// scroll bars. Its own layout gives every visible child the whole client area.
class CContainerUI : public CControlUI, public IContainerUI
{
public:
    // No children, no scroll bars; auto destroy, delayed destroy and mouse child set.
    CContainerUI();
    // Destroys the children (at once), then the scroll bars.
    ~CContainerUI() override;

    // "Container" as class and interface name, "IContainer" the IContainerUI part; other names go
    // to CControlUI.
    SKINUI_CONTROL_CLASS_ALSO(L"Container", CControlUI, L"IContainer", IContainerUI)

    // ---- IContainerUI
    // The child at an index, or null.
    CControlUI* GetItemAt(int iIndex) const override;
    // Position of a child, or -1.
    int GetItemIndex(CControlUI* pControl) const override;
    // Moves a child; the index is checked before anything moves.
    bool SetItemIndex(CControlUI* pControl, int iNewIndex) override;
    // Moves a run of children; bounds are checked before anything moves.
    bool SetMultiItemIndex(CControlUI* pStartControl, int iCount, int iNewStartIndex) override;
    // Number of children.
    int GetCount() const override;
    // Appends a child, attaching it to the manager when there is one.
    bool Add(CControlUI* pControl) override;
    // Inserts a child at an index (0 ... count); a bad index is refused before anything changes.
    bool AddAt(CControlUI* pControl, int iIndex) override;
    // Unlinks a child first, then destroys it unless asked not to.
    bool Remove(CControlUI* pControl, bool bDoNotDestroy = false) override;
    // Remove of the child at an index.
    bool RemoveAt(int iIndex, bool bDoNotDestroy = false) override;
    // Empties the list first, then destroys the former children when auto destroy is set.
    void RemoveAll() override;

    // ---- virtual operations added after those of CControlUI, in slot order

    // Distance of the client area from each edge.
    virtual RECT GetInset() const;
    // Stores the inset; lays out again.
    virtual void SetInset(RECT rcInset);
    // Gap between children.
    virtual int GetChildPadding() const;
    // Stores the gap (0 when negative); lays out again.
    virtual void SetChildPadding(int iPadding);
    // Horizontal child alignment: 0 left, 1 center, 2 right.
    virtual UINT GetChildAlign() const;
    // Stores the horizontal alignment; lays out again.
    virtual void SetChildAlign(UINT iAlign);
    // Vertical child alignment: 0 top, 4 center, 8 bottom.
    virtual UINT GetChildVAlign() const;
    // Stores the vertical alignment; lays out again.
    virtual void SetChildVAlign(UINT iVAlign);
    // Whether removed children are destroyed.
    virtual bool IsAutoDestroy() const;
    // Stores the auto destroy flag.
    virtual void SetAutoDestroy(bool bAuto);
    // Whether destruction of removed children goes through the manager's delayed cleanup.
    virtual bool IsDelayedDestroy() const;
    // Stores the delayed destroy flag.
    virtual void SetDelayedDestroy(bool bDelayed);
    // Whether hit testing descends into children and cover.
    virtual bool IsMouseChildEnabled() const;
    // Stores the mouse child flag.
    virtual void SetMouseChildEnabled(bool bEnable = true);
    // Index of a visible, enabled list item at or after (forward) / before the index, or -1.
    virtual int FindSelectable(int iIndex, bool bForward = true) const;

    // Positions of the shown bars (cx horizontal, cy vertical).
    virtual SIZE GetScrollPos() const;
    // Ranges of the shown bars.
    virtual SIZE GetScrollRange() const;
    // Scrolls the shown bars and moves the flowing children by the change.
    virtual void SetScrollPos(SIZE szPos);
    // One line up.
    virtual void LineUp();
    // One line down.
    virtual void LineDown();
    // One page up.
    virtual void PageUp();
    // One page down.
    virtual void PageDown();
    // To the top.
    virtual void ScrollToTop();
    // To the bottom (the vertical range).
    virtual void ScrollToBottom();
    // One line left.
    virtual void LineLeft();
    // One line right.
    virtual void LineRight();
    // One page left.
    virtual void PageLeft();
    // One page right.
    virtual void PageRight();
    // To the left edge.
    virtual void ScrollToLeft();
    // To the right edge (the horizontal range).
    virtual void ScrollToRight();
    // Creates or deletes the vertical and horizontal bars.
    virtual void EnableScrollBar(bool bEnableVertical = true, bool bEnableHorizontal = false);
    // The vertical bar, or null.
    virtual CScrollBarUI* GetVerticalScrollBar() const;
    // The horizontal bar, or null.
    virtual CScrollBarUI* GetHorizontalScrollBar() const;
    // Lays out one floating child from its anchors.
    virtual void SetFloatPos(int iIndex);
    // Shows, hides and sizes the bars for content of cxRequired x cyRequired in rc.
    virtual void UpdateScrollBars(RECT rc, int cxRequired, int cyRequired);

    // Where the unscrolled content starts in window coordinates: the client top-left less the
    // scroll position. Children placed in the content follow it (see SetFlowOwner).
    POINT GetFlowOrigin() const;

    // ---- CControlUI operations replaced
    // Children, then the bars, then the container itself.
    void SetManager(CWindowManagerUI* pManager, CControlUI* pParent, bool bInit = true) override;
    // Item rectangle minus inset and shown bars.
    RECT GetClientPos() const override;
    // Places itself, then gives every visible child the scrolled client area (floating ones their anchors).
    void SetPos(RECT rc, bool bNeedInvalidate = true) override;
    // Moves itself, the shown bars and the visible children.
    void Move(SIZE szOffset, bool bNeedInvalidate = true) override;
    // Shows or hides itself and passes the result down to the children.
    void SetVisible(bool bVisible = true) override;
    // Stores the imposed visibility and passes the result down to the children.
    void SetInternalVisible(bool bVisible = true) override;
    // The bars first, then the container.
    void SetMouseEnabled(bool bEnable = true) override;
    // Extends the search to the cover, the bars and the children.
    CControlUI* FindControl(FindControlProc Proc, LPVOID pData, UINT uFlags) override;
    // Scrolling keys and the wheel; the rest as a plain control.
    void DoEvent(UIEvent& event) override;
    // Container attributes; other names go to the base.
    void SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue) override;
    // Own layers, then the children clipped to the client area, then the bars.
    bool PaintContent(HDC hDC, const RECT& rcPaint, CControlUI* pStopControl) override;
    // An opaque background colour only where no opaque child paints over it.
    void PaintBkColor(HDC hDC) override;

protected:
    // A flowing child's rectangle as placed in a right-to-left tree: mirrored within the item
    // rectangle (unchanged otherwise).
    RECT MirroredChild(const RECT& rc) const;
    // The own child at an index, or null. Internal walks use it rather than the virtual GetItemAt,
    // which a container that shows another container's children (the list) answers differently.
    CControlUI* ChildAt(int iIndex) const { return static_cast<CControlUI*>(m_items.GetAt(iIndex)); }
    // Paints the shown bars that meet rcPaint; false when painting reached the stop control.
    bool PaintScrollBars(HDC hDC, const RECT& rcPaint, CControlUI* pStopControl);
    // Destroys a child that left the list: delayed cleanup when asked and possible, else Delete.
    void DestroyChild(CControlUI* pControl);
    // Lays the container out again at its current place.
    void Relayout(bool bNeedInvalidate);
    // Relayout asked for by UpdateScrollBars (bShowing: after showing a bar, so the pass keeps
    // it); refused beyond a few nested passes, which is then remembered for UpdateScrollBars.
    void RelayoutForScrollBars(bool bNeedInvalidate, bool bShowing);
    // The bar rules of UpdateScrollBars.
    void ApplyScrollBars(RECT rc, int cxRequired, int cyRequired);
    // Scrolls for a wheel turn of `delta` (WHEEL_DELTA a notch, positive away from the user).
    void WheelScroll(bool bHorizontal, int delta);
    // Vertical line step: the bar's scroll unit above 1, else 8 plus the default font's height (8 without a manager).
    int VerticalLineStep() const;
    // Horizontal line step: the bar's scroll unit above 1, else 8.
    int HorizontalLineStep() const;
    // Vertical page: item height less the vertical inset and a shown horizontal bar.
    int VerticalPageStep() const;
    // Horizontal page: item width less the horizontal inset and a shown vertical bar.
    int HorizontalPageStep() const;
    // Scrolls from the current position by an offset.
    void ScrollBy(int dx, int dy);
    // UpdateScrollBars for a container with one bar: its content needs `required` of `available`
    // pixels along the bar; rcBar is where a shown bar goes.
    void UpdateSingleScrollBar(CScrollBarUI* bar, int required, int available, const RECT& rcBar);

    // ---- the flow: where the flowing children of a scrolling container lie in its content
    // A layout pass starts with ForgetFlow and ends with RecordFlow. While the flow is recorded,
    // scrolling and moving bring only the children in view up to date (found by a search over
    // the ordered places); the others follow when they are read, hit or painted.

    // A flowing child's place relative to the content origin at the last layout.
    struct FlowSlot
    {
        int index; // position in the child list
        RECT rc;   // item rectangle less the content origin
    };
    // Whether the flow is recorded (every change of the child list forgets it).
    bool FlowValid() const { return m_bFlowValid; }
    // Forgets the flow; bCatchUp first brings every flowing child up to date.
    void ForgetFlow(bool bCatchUp = true);
    // Records the visible children as placed now (a container with scroll bars only).
    void RecordFlow();
    // Indices, in child order, of the flowing children whose places meet rcContent (content
    // coordinates), added to `out`.
    void FlowIn(const RECT& rcContent, std::vector<int>& out) const;
    // What of the client area, moved by `shift`, shows within the ancestors, in window coordinates.
    RECT VisibleClient(SIZE shift) const;
    // Brings up to date the flowing children that meet either content rectangle.
    void CatchUpIn(const RECT& rcContentA, const RECT& rcContentB);
    // The children worth visiting for rcWindow (window coordinates) in child order: the flowing
    // ones that meet it and the floating ones; every child when the flow is not recorded.
    void ChildrenNear(const RECT& rcWindow, bool bFlowing, std::vector<int>& out) const;
    // Narrows m_rcBkFill by the opaque children about to be painted (the indices in `nearby`, or
    // all of them): a child that covers the whole of it empties it, one spanning it edge to edge
    // cuts its side off.
    void TrimFillByOpaqueChildren(const RECT& rcClient, bool inner, bool all, const std::vector<int>& nearby);

    CPtrArrayUI m_items;
    RECT m_rcInset;
    int m_iChildPadding;
    UINT m_iChildAlign;
    UINT m_iChildVAlign;
    bool m_bAutoDestroy;
    bool m_bDelayedDestroy;
    bool m_bMouseChildEnabled;
    bool m_bScrollProcess; // set while UpdateScrollBars re-lays out after showing a bar
    int m_iScrollRelayoutDepth; // nested passes started by UpdateScrollBars
    bool m_bScrollRelayoutRefused; // a pass the current UpdateScrollBars asked for was refused
    bool m_bWheelHorizontal; // direction of the carried wheel amount
    long long m_llWheelCarry; // part of a wheel turn not scrolled yet (WHEEL_DELTA = one line step)
    CScrollBarUI* m_pVerticalScrollBar;
    CScrollBarUI* m_pHorizontalScrollBar;
    std::vector<FlowSlot> m_flow; // flowing children in child order
    std::vector<int> m_floats;    // floating children at the last layout
    bool m_bFlowValid;
    bool m_bFlowOrderedY;  // places top to bottom (tops and bottoms never decrease)
    bool m_bFlowOrderedX;  // places left to right
    RECT m_rcBkFill = {};  // while painting: the part of the paint area the background colour fills
    bool m_bBkFillSet = false;  // m_rcBkFill applies to the paint in progress
};

} // namespace SkinUI
