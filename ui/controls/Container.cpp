/*
 * Keeps a list of children, lays them out, scrolls them and passes searches, events and painting
 * on to them. A layout pass enters through SetPos, which stores the item rectangle, places the
 * children and has RecordFlow note their places relative to the scrolled origin. While that record
 * is valid, scrolling shifts just the children in the old or new view; the others catch up later.
 * It holds list indices, so ForgetFlow must run before those change or a bar is replaced.
 * UpdateScrollBars takes the size the content needs and may start nested, bounded layout passes.
 */
#include "ui/controls/Container.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cwchar>

#include "ui/controls/ScrollBar.h"
#include "ui/core/ParseUtil.h"
#include "ui/core/WindowManager.h"
#include "ui/draw/DrawClip.h"
#include "ui/draw/DrawEngine.h"

namespace SkinUI {

namespace {

bool Intersects(const RECT& a, const RECT& b)
{
    RECT tmp;
    return ::IntersectRect(&tmp, &a, &b) != FALSE;
}

// The right and bottom edges lie outside, so a point between two adjacent children belongs to one
// of them: {0,0,10,10} holds (9,9) but not (10,9).
bool Contains(const RECT& rc, POINT pt)
{
    return pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom;
}

// The null test comes first, so callers may use the bar whenever this is true; a hidden bar counts
// as none and takes no room.
bool IsShown(const CScrollBarUI* bar) { return bar != nullptr && bar->IsVisible(); }

int ClampToInt(long long v)
{
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

// Nested layout passes UpdateScrollBars may start from one pass. Showing a bar, a range that
// changes the other bar and a position lowered into a new range take three at most for a
// layout whose needs follow the space it is offered; more only happen when those needs flip
// with the space, which would otherwise recurse until the stack overflows.
const int kMaxScrollRelayouts = 4;

RECT MakeRc(int l, int t, int r, int b)
{
    RECT rc = {l, t, r, b};
    return rc;
}

} // namespace

CContainerUI::CContainerUI()
    : m_rcInset(),
      m_iChildPadding(0),
      m_iChildAlign(0),
      m_iChildVAlign(0),
      m_bAutoDestroy(true),
      m_bDelayedDestroy(true),
      m_bMouseChildEnabled(true),
      m_bScrollProcess(false),
      m_iScrollRelayoutDepth(0),
      m_bScrollRelayoutRefused(false),
      m_bWheelHorizontal(false),
      m_llWheelCarry(0),
      m_pVerticalScrollBar(nullptr),
      m_pHorizontalScrollBar(nullptr),
      m_bFlowValid(false),
      m_bFlowOrderedY(false),
      m_bFlowOrderedX(false)
{
}

CContainerUI::~CContainerUI()
{
    m_bDelayedDestroy = false; // children go at once, not after the current message
    // Dropped without catching up, as the places no longer matter; the ForgetFlow() inside
    // RemoveAll then returns at once.
    ForgetFlow(false);
    RemoveAll();
    if (m_pVerticalScrollBar != nullptr) {
        // The member is cleared before the bar is deleted, so code reached from its destruction
        // finds no bar here.
        CScrollBarUI* bar = m_pVerticalScrollBar;
        m_pVerticalScrollBar = nullptr;
        bar->Delete();
    }
    if (m_pHorizontalScrollBar != nullptr) {
        CScrollBarUI* bar = m_pHorizontalScrollBar;
        m_pHorizontalScrollBar = nullptr;
        bar->Delete();
    }
}

// ---------------------------------------------------------------- child list

CControlUI* CContainerUI::GetItemAt(int iIndex) const
{
    return ChildAt(iIndex);
}

int CContainerUI::GetItemIndex(CControlUI* pControl) const
{
    if (pControl == nullptr) return -1;
    return m_items.Find(pControl);
}

// The new index is the one the child has afterwards. In A, B, C moving A to 2 first leaves B, C;
// inserting at 2 then gives B, C, A.
bool CContainerUI::SetItemIndex(CControlUI* pControl, int iNewIndex)
{
    const int oldIndex = pControl != nullptr ? m_items.Find(pControl) : -1;
    if (oldIndex < 0) return false;
    // Validated before anything moves, so a bad index leaves the list as it was.
    if (iNewIndex < 0 || iNewIndex >= m_items.GetSize()) return false;
    // The flow slots refer to children by index, so they are settled and released while the old
    // order still holds.
    ForgetFlow();
    NeedUpdate();
    m_items.Remove(oldIndex);
    if (m_items.InsertAt(iNewIndex, pControl)) return true;
    m_items.InsertAt(oldIndex, pControl);
    return false;
}

// Moves a run of iCount neighbours. The new start is counted in the final list: in A, B, C, D
// moving two from A to 2 first leaves C, D, then gives C, D, A, B.
bool CContainerUI::SetMultiItemIndex(CControlUI* pStartControl, int iCount, int iNewStartIndex)
{
    if (pStartControl == nullptr || iCount < 0 || iNewStartIndex < 0) return false;
    const int startIndex = m_items.Find(pStartControl);
    if (startIndex < 0) return false;
    if (startIndex == iNewStartIndex) return true;
    const int size = m_items.GetSize();
    if (startIndex + iCount > size || iNewStartIndex + iCount > size) return false;
    if (iCount == 0) {
        NeedUpdate();
        return true;
    }
    ForgetFlow();
    CPtrArrayUI moved(iCount);
    for (int i = 0; i < iCount; ++i) moved.Add(m_items.GetAt(startIndex + i));
    m_items.Remove(startIndex, iCount);
    for (int i = 0; i < iCount; ++i) {
        if (!m_items.InsertAt(iNewStartIndex + i, moved.GetAt(i))) return false;
    }
    NeedUpdate();
    return true;
}

int CContainerUI::GetCount() const { return m_items.GetSize(); }

// With a manager the child is initialised before it joins the list; without one it is reached by a
// later SetManager. On false the caller still has the control to delete, as the child layout does.
bool CContainerUI::Add(CControlUI* pControl)
{
    if (pControl == nullptr) return false;
    if (m_pManager != nullptr) m_pManager->InitControls(pControl, this);
    if (!IsVisible()) {
        pControl->SetInternalVisible(false);
    } else {
        NeedUpdate();
    }
    return m_items.Add(pControl);
}

bool CContainerUI::AddAt(CControlUI* pControl, int iIndex)
{
    // A bad index is refused before the control is initialised: a refused control must not have
    // registered its name over a control of the attached tree.
    if (pControl == nullptr || iIndex < 0 || iIndex > m_items.GetSize()) return false;
    // Indices after it shift (an appended child only waits for the next layout to join the flow).
    if (iIndex < m_items.GetSize()) ForgetFlow();
    if (m_pManager != nullptr) m_pManager->InitControls(pControl, this);
    if (!IsVisible()) {
        pControl->SetInternalVisible(false);
    } else {
        NeedUpdate();
    }
    return m_items.InsertAt(iIndex, pControl);
}

// A child may be removed from its own event handler, so with a manager the deletion is put off and
// the handler can still return into a live object. Without a manager, or from the destructor, the
// child goes at once.
void CContainerUI::DestroyChild(CControlUI* pControl)
{
    if (m_bDelayedDestroy && m_pManager != nullptr) {
        m_pManager->AddDelayedCleanup(pControl);
    } else {
        pControl->Delete();
    }
}

// False for null or a control not in the list. The child is destroyed only when bDoNotDestroy is
// false and auto-destroy is on; otherwise the caller has to look after it.
bool CContainerUI::Remove(CControlUI* pControl, bool bDoNotDestroy)
{
    const int index = pControl != nullptr ? m_items.Find(pControl) : -1;
    if (index < 0) return false;
    ForgetFlow();
    NeedUpdate();
    // Unlinked before it is destroyed: nothing reached from its destructor may find it in the list.
    m_items.Remove(index);
    if (!bDoNotDestroy && m_bAutoDestroy) {
        DestroyChild(pControl);
    } else {
        // A child that lives on no longer names this container as its parent: it may outlive it.
        pControl->SetManager(pControl->GetManager(), nullptr, false);
    }
    return true;
}

bool CContainerUI::RemoveAt(int iIndex, bool bDoNotDestroy)
{
    CControlUI* pControl = ChildAt(iIndex);
    if (pControl == nullptr) return false;
    return Remove(pControl, bDoNotDestroy);
}

void CContainerUI::RemoveAll()
{
    ForgetFlow();
    if (!m_items.IsEmpty()) {
        // Take the list first, so destructors running below see an empty container.
        CPtrArrayUI items(m_items);
        m_items.Empty();
        for (int i = 0; i < items.GetSize(); ++i) {
            CControlUI* child = static_cast<CControlUI*>(items.GetAt(i));
            if (m_bAutoDestroy) DestroyChild(child);
            else child->SetManager(child->GetManager(), nullptr, false);
        }
    }
    NeedUpdate();
}

// ---------------------------------------------------------------- settings

RECT CContainerUI::GetInset() const { return m_rcInset; }

void CContainerUI::SetInset(RECT rcInset)
{
    m_rcInset = rcInset;
    NeedUpdate();
}

int CContainerUI::GetChildPadding() const { return m_iChildPadding; }

void CContainerUI::SetChildPadding(int iPadding)
{
    m_iChildPadding = iPadding < 0 ? 0 : iPadding;
    NeedUpdate();
}

UINT CContainerUI::GetChildAlign() const { return m_iChildAlign; }

void CContainerUI::SetChildAlign(UINT iAlign)
{
    m_iChildAlign = iAlign;
    NeedUpdate();
}

UINT CContainerUI::GetChildVAlign() const { return m_iChildVAlign; }

void CContainerUI::SetChildVAlign(UINT iVAlign)
{
    m_iChildVAlign = iVAlign;
    NeedUpdate();
}

bool CContainerUI::IsAutoDestroy() const { return m_bAutoDestroy; }
void CContainerUI::SetAutoDestroy(bool bAuto) { m_bAutoDestroy = bAuto; }
bool CContainerUI::IsDelayedDestroy() const { return m_bDelayedDestroy; }
void CContainerUI::SetDelayedDestroy(bool bDelayed) { m_bDelayedDestroy = bDelayed; }
bool CContainerUI::IsMouseChildEnabled() const { return m_bMouseChildEnabled; }
void CContainerUI::SetMouseChildEnabled(bool bEnable) { m_bMouseChildEnabled = bEnable; }

// An index outside the list is drawn to the nearest end. Forward gives up at the last child;
// backward goes down to 0 and then looks forward from the start. With five children and only
// number 3 selectable, backward from 2 tries 2, 1, 0 and then finds 3, while forward from 4 gives
// -1.
int CContainerUI::FindSelectable(int iIndex, bool bForward) const
{
    const int count = m_items.GetSize();
    if (count == 0) return -1;
    if (iIndex < 0) iIndex = 0;
    if (iIndex >= count) iIndex = count - 1;
    auto selectable = [this](int i) {
        CControlUI* item = ChildAt(i);
        return item->GetInterface(L"IListItem") != nullptr && item->IsVisible() && item->IsEnabled();
    };
    if (bForward) {
        for (int i = iIndex; i < count; ++i) {
            if (selectable(i)) return i;
        }
        return -1;
    }
    for (int i = iIndex; i >= 0; --i) {
        if (selectable(i)) return i;
    }
    return FindSelectable(0, true);
}

// ---------------------------------------------------------------- scrolling

SIZE CContainerUI::GetScrollPos() const
{
    SIZE sz = {0, 0};
    if (IsShown(m_pHorizontalScrollBar)) sz.cx = m_pHorizontalScrollBar->GetScrollPos();
    if (IsShown(m_pVerticalScrollBar)) sz.cy = m_pVerticalScrollBar->GetScrollPos();
    return sz;
}

SIZE CContainerUI::GetScrollRange() const
{
    SIZE sz = {0, 0};
    if (IsShown(m_pHorizontalScrollBar)) sz.cx = m_pHorizontalScrollBar->GetScrollRange();
    if (IsShown(m_pVerticalScrollBar)) sz.cy = m_pVerticalScrollBar->GetScrollRange();
    return sz;
}

// Each bar is asked for a position and read back, and the children move by the distance it really
// went, the other way. Asked for 50 from 0, a bar that stops at 30 moves them up by 30.
void CContainerUI::SetScrollPos(SIZE szPos)
{
    int dx = 0;
    int dy = 0;
    if (IsShown(m_pVerticalScrollBar)) {
        const int old = m_pVerticalScrollBar->GetScrollPos();
        m_pVerticalScrollBar->SetScrollPos(szPos.cy);
        dy = m_pVerticalScrollBar->GetScrollPos() - old;
    }
    if (IsShown(m_pHorizontalScrollBar)) {
        const int old = m_pHorizontalScrollBar->GetScrollPos();
        m_pHorizontalScrollBar->SetScrollPos(szPos.cx);
        dx = m_pHorizontalScrollBar->GetScrollPos() - old;
    }
    if (dx == 0 && dy == 0) return;
    if (FlowValid()) {
        // The children in the old view leave it and those of the new view enter it: only they
        // move now; the others follow when they are next read, hit or painted.
        const POINT now = GetFlowOrigin();
        // The position has already changed, so the old origin is the new one plus the distance:
        // after a scroll from 0 to 30, now.y is 30 less than before.y.
        const POINT before = {now.x + dx, now.y + dy};
        RECT view = VisibleClient(SIZE{0, 0});
        RECT oldView = view;
        ::OffsetRect(&oldView, -before.x, -before.y);
        ::OffsetRect(&view, -now.x, -now.y);
        CatchUpIn(oldView, view);
        Invalidate();
        return;
    }
    SIZE offset = {-dx, -dy};
    for (int i = 0; i < m_items.GetSize(); ++i) {
        CControlUI* child = ChildAt(i);
        // Floating children stay where they are while the content scrolls; hidden ones are passed
        // over by layout as well.
        if (!child->IsVisible() || child->IsFloat()) continue;
        child->Move(offset, false);
    }
    Invalidate();
}

// A scroll unit above 1 is the step itself, so a line lands on a position the bar keeps. Otherwise
// it is a text line with some room: 8 plus a font height of 16 gives 24. Without a manager there
// is no font to ask.
int CContainerUI::VerticalLineStep() const
{
    if (m_pManager == nullptr) return 8;
    if (m_pVerticalScrollBar != nullptr && m_pVerticalScrollBar->GetScrollUnit() > 1) {
        return m_pVerticalScrollBar->GetScrollUnit();
    }
    return 8 + m_pManager->GetDefaultFontInfo()->tm.tmHeight;
}

int CContainerUI::HorizontalLineStep() const
{
    if (m_pHorizontalScrollBar != nullptr && m_pHorizontalScrollBar->GetScrollUnit() > 1) {
        return m_pHorizontalScrollBar->GetScrollUnit();
    }
    return 8;
}

// The visible height: an item 200 high with insets of 5 and 5 and a shown horizontal bar of 16
// gives 174.
int CContainerUI::VerticalPageStep() const
{
    int page = m_rcItem.bottom - m_rcItem.top - m_rcInset.top - m_rcInset.bottom;
    if (IsShown(m_pHorizontalScrollBar)) page -= m_pHorizontalScrollBar->GetFixedHeight();
    return page;
}

int CContainerUI::HorizontalPageStep() const
{
    int page = m_rcItem.right - m_rcItem.left - m_rcInset.left - m_rcInset.right;
    if (IsShown(m_pVerticalScrollBar)) page -= m_pVerticalScrollBar->GetFixedWidth();
    return page;
}

void CContainerUI::ScrollBy(int dx, int dy)
{
    // Summed in 64 bits: a step from a position near the top of the range must not wrap.
    SIZE sz = GetScrollPos();
    sz.cx = ClampToInt(static_cast<long long>(sz.cx) + dx);
    sz.cy = ClampToInt(static_cast<long long>(sz.cy) + dy);
    SetScrollPos(sz);
}

void CContainerUI::WheelScroll(bool bHorizontal, int delta)
{
    // A turn is worth one line step per notch (WHEEL_DELTA). Precision touchpads send fractions
    // of a notch: what does not make a whole pixel (or, with a scroll unit, a whole line) yet is
    // carried over to the next message in the same direction.
    if (bHorizontal != m_bWheelHorizontal || (m_llWheelCarry != 0 && (m_llWheelCarry > 0) != (delta > 0))) {
        // A turn back or along the other axis starts afresh; the rest of the old turn would delay
        // its first pixel.
        m_llWheelCarry = 0;
    }
    m_bWheelHorizontal = bHorizontal;
    CScrollBarUI* bar = bHorizontal ? m_pHorizontalScrollBar : m_pVerticalScrollBar;
    const int step = bHorizontal ? HorizontalLineStep() : VerticalLineStep();
    long long pixels = 0;
    if (bar != nullptr && bar->GetScrollUnit() > 1) {
        // Positions snap to the unit: move by whole lines only.
        m_llWheelCarry += delta;
        const long long lines = m_llWheelCarry / WHEEL_DELTA;
        m_llWheelCarry -= lines * WHEEL_DELTA;
        pixels = lines * step;
    } else {
        m_llWheelCarry += static_cast<long long>(delta) * step;
        // With a step of 24 a delta of 3 adds 72, less than a pixel; the next makes 144, one
        // pixel, and 24 stays over. The division cuts towards zero, so the carry keeps the sign
        // that the direction test above compares.
        pixels = m_llWheelCarry / WHEEL_DELTA;
        m_llWheelCarry -= pixels * WHEEL_DELTA;
    }
    if (pixels == 0) return;
    // A turn away from the user (positive) scrolls towards the start.
    const int by = ClampToInt(-pixels);
    if (bHorizontal) ScrollBy(by, 0);
    else ScrollBy(0, by);
}

void CContainerUI::LineUp() { ScrollBy(0, -VerticalLineStep()); }
void CContainerUI::LineDown() { ScrollBy(0, VerticalLineStep()); }
void CContainerUI::PageUp() { ScrollBy(0, -VerticalPageStep()); }
void CContainerUI::PageDown() { ScrollBy(0, VerticalPageStep()); }

void CContainerUI::ScrollToTop()
{
    SIZE sz = GetScrollPos();
    sz.cy = 0;
    SetScrollPos(sz);
}

void CContainerUI::ScrollToBottom()
{
    SIZE sz = GetScrollPos();
    sz.cy = GetScrollRange().cy;
    SetScrollPos(sz);
}

void CContainerUI::LineLeft() { ScrollBy(-HorizontalLineStep(), 0); }
void CContainerUI::LineRight() { ScrollBy(HorizontalLineStep(), 0); }
void CContainerUI::PageLeft() { ScrollBy(-HorizontalPageStep(), 0); }
void CContainerUI::PageRight() { ScrollBy(HorizontalPageStep(), 0); }

void CContainerUI::ScrollToLeft()
{
    SIZE sz = GetScrollPos();
    sz.cx = 0;
    SetScrollPos(sz);
}

void CContainerUI::ScrollToRight()
{
    SIZE sz = GetScrollPos();
    sz.cx = GetScrollRange().cx;
    SetScrollPos(sz);
}

// The two arguments are the wanted state of both bars, so a caller that changes one must pass the
// present state of the other. A bar that stays keeps its settings.
void CContainerUI::EnableScrollBar(bool bEnableVertical, bool bEnableHorizontal)
{
    // The flow origin includes the bars' positions: the children settle at it before a bar, and
    // its scroll position with it, goes away.
    ForgetFlow();
    if (!bEnableVertical && m_pVerticalScrollBar != nullptr) {
        CScrollBarUI* bar = m_pVerticalScrollBar;
        m_pVerticalScrollBar = nullptr;
        bar->Delete();
    } else if (bEnableVertical && m_pVerticalScrollBar == nullptr) {
        m_pVerticalScrollBar = new CScrollBarUI;
        m_pVerticalScrollBar->SetScrollRange(0);
        m_pVerticalScrollBar->SetOwner(this);
        m_pVerticalScrollBar->SetManager(m_pManager, nullptr, false);
        if (m_pManager != nullptr) {
            LPCWSTR list = m_pManager->GetDefaultAttributeList(L"VScrollBar");
            if (list != nullptr) m_pVerticalScrollBar->ApplyAttributeList(list);
        }
    }
    if (!bEnableHorizontal && m_pHorizontalScrollBar != nullptr) {
        CScrollBarUI* bar = m_pHorizontalScrollBar;
        m_pHorizontalScrollBar = nullptr;
        bar->Delete();
    } else if (bEnableHorizontal && m_pHorizontalScrollBar == nullptr) {
        m_pHorizontalScrollBar = new CScrollBarUI;
        m_pHorizontalScrollBar->SetScrollRange(0);
        m_pHorizontalScrollBar->SetHorizontal(true);
        m_pHorizontalScrollBar->SetOwner(this);
        m_pHorizontalScrollBar->SetManager(m_pManager, nullptr, false);
        if (m_pManager != nullptr) {
            LPCWSTR list = m_pManager->GetDefaultAttributeList(L"HScrollBar");
            if (list != nullptr) m_pHorizontalScrollBar->ApplyAttributeList(list);
        }
    }
    NeedUpdate();
}

CScrollBarUI* CContainerUI::GetVerticalScrollBar() const { return m_pVerticalScrollBar; }
CScrollBarUI* CContainerUI::GetHorizontalScrollBar() const { return m_pHorizontalScrollBar; }

// Right to left, the rectangle is reflected about the item's vertical middle. For an item from 100
// to 300 the sum is 400, so 110 to 150 becomes 250 to 290. m_rcItem must be up to date before this
// is called.
RECT CContainerUI::MirroredChild(const RECT& rc) const
{
    if (m_pManager == nullptr || !m_pManager->IsRightToLeft()) return rc;
    const LONG axis = m_rcItem.left + m_rcItem.right;
    return RECT{axis - rc.right, rc.top, axis - rc.left, rc.bottom};
}

// A floating child is placed by fractions of the item's size plus fixed offsets, without regard to
// inset or scrolling, in coordinates relative to the container. In a width of 400, fractions of
// 0.5 for left and right, an offset of -50 and a fixed width of 100 give 150 to 250, which is
// centred.
void CContainerUI::SetFloatPos(int iIndex)
{
    CControlUI* child = ChildAt(iIndex);
    if (child == nullptr || !child->IsVisible() || !child->IsFloat()) return;
    const double width = m_rcItem.right - m_rcItem.left;
    const double height = m_rcItem.bottom - m_rcItem.top;
    const SIZE xy = child->GetFixedXY();
    const FloatPercent pct = child->GetFloatPercent();
    RECT rc;
    rc.left = static_cast<int>(width * pct.left) + xy.cx;
    rc.top = static_cast<int>(height * pct.top) + xy.cy;
    rc.right = static_cast<int>(width * pct.right) + child->GetFixedWidth() + xy.cx;
    rc.bottom = static_cast<int>(height * pct.bottom) + child->GetFixedHeight() + xy.cy;
    if (m_pManager != nullptr && m_pManager->IsRightToLeft()) {
        // Placed from the right: the rectangle is mirrored within the container's width.
        const LONG left = rc.left;
        rc.left = static_cast<LONG>(width) - rc.right;
        rc.right = static_cast<LONG>(width) - left;
    }
    child->SetPos(rc, false);
}

// Lays out again at the present place. A floating container takes a relative position, so handing
// it its window rectangle would move it.
void CContainerUI::Relayout(bool bNeedInvalidate)
{
    const RECT rc = IsFloat() ? GetRelativePos() : GetPos();
    SetPos(rc, bNeedInvalidate);
}

// A layout whose SetPos calls UpdateScrollBars comes back here from within Relayout, and the depth
// counts those passes. At the limit no pass is run and the refusal is noted, so that
// UpdateScrollBars shifts the children itself.
void CContainerUI::RelayoutForScrollBars(bool bNeedInvalidate, bool bShowing)
{
    if (m_iScrollRelayoutDepth >= kMaxScrollRelayouts) {
        m_bScrollRelayoutRefused = true;
        return;
    }
    ++m_iScrollRelayoutDepth;
    // The guard holds for every pass below a bar's showing, so none of them hides it again.
    const bool guard = m_bScrollProcess;
    if (bShowing) m_bScrollProcess = true;
    Relayout(bNeedInvalidate);
    // Put back, not cleared: an outer pass may still be relying on the guard.
    m_bScrollProcess = guard;
    --m_iScrollRelayoutDepth;
}

// Content of 500 in a view of 300 shows the bar with a range of 200 at position 0. Showing it
// takes room from the children, so a new layout pass runs, and nothing is left to do after it.
void CContainerUI::UpdateSingleScrollBar(CScrollBarUI* bar, int required, int available, const RECT& rcBar)
{
    if (required > available && !bar->IsVisible()) {
        bar->SetVisible(true);
        bar->SetScrollRange(required - available);
        bar->SetScrollPos(0);
        RelayoutForScrollBars(true, true);
        return;
    }
    if (!bar->IsVisible()) return;
    const int range = required - available;
    // Content that fits hides the bar and is laid out again to use its room. Under the guard the
    // bar stays: the content may fit only because the view got smaller, and hiding would bring the
    // need for the bar back.
    if (range <= 0 && !m_bScrollProcess) {
        bar->SetVisible(false);
        bar->SetScrollPos(0);
        bar->SetScrollRange(0);
        RelayoutForScrollBars(true, false);
        return;
    }
    bar->SetPos(rcBar, false);
    if (bar->GetScrollRange() == range) return;
    const int oldPos = bar->GetScrollPos();
    bar->SetScrollRange(std::abs(range));
    if (bar->GetScrollRange() == 0) {
        bar->SetVisible(false);
        bar->SetScrollPos(0);
    }
    // A lower position means the children stand too far along: placed at 200, with the bar now at
    // 150, they are 50 pixels off and must be laid out again. A range that only grew leaves them
    // right.
    if (bar->GetScrollPos() < oldPos) RelayoutForScrollBars(false, false);
}

void CContainerUI::UpdateScrollBars(RECT rc, int cxRequired, int cyRequired)
{
    if (m_pVerticalScrollBar == nullptr && m_pHorizontalScrollBar == nullptr) return;
    // The children were just placed at these positions.
    const SIZE placedAt = GetScrollPos();
    // Nested passes come through here too: each call looks at refusals made by its own
    // ApplyScrollBars and gives the outer call its flag back at the end.
    const bool outerRefused = m_bScrollRelayoutRefused;
    m_bScrollRelayoutRefused = false;
    ApplyScrollBars(rc, cxRequired, cyRequired);
    if (m_bScrollRelayoutRefused) {
        // No further pass will place the children: they follow the bars' positions here, so
        // content and bars stay in step (as a scroll moves them).
        const SIZE now = GetScrollPos();
        const SIZE offset = {placedAt.cx - now.cx, placedAt.cy - now.cy};
        if (offset.cx != 0 || offset.cy != 0) {
            ForgetFlow();
            for (int i = 0; i < m_items.GetSize(); ++i) {
                CControlUI* child = ChildAt(i);
                if (child->IsVisible() && !child->IsFloat()) child->Move(offset, false);
            }
            Invalidate();
        }
    }
    m_bScrollRelayoutRefused = outerRefused;
}

// rc is the children's room without the bars that are shown, so a bar is placed just outside it.
// The horizontal bar is settled first because its height decides whether the content still fits
// vertically. At least one bar must exist, which UpdateScrollBars has checked.
void CContainerUI::ApplyScrollBars(RECT rc, int cxRequired, int cyRequired)
{
    CScrollBarUI* const vbar = m_pVerticalScrollBar;
    CScrollBarUI* const hbar = m_pHorizontalScrollBar;

    int width = rc.right - rc.left;
    int height = rc.bottom - rc.top;

    if (hbar == nullptr) {
        UpdateSingleScrollBar(vbar, cyRequired, height,
                              MirroredChild(MakeRc(rc.right, rc.top, rc.right + vbar->GetFixedWidth(), rc.bottom)));
        return;
    }
    if (vbar == nullptr) {
        UpdateSingleScrollBar(hbar, cxRequired, width,
                              MakeRc(rc.left, rc.bottom, rc.right, rc.bottom + hbar->GetFixedHeight()));
        return;
    }

    bool changed = false;
    if (cxRequired > width) {
        if (!hbar->IsVisible()) {
            hbar->SetVisible(true);
            hbar->SetScrollPos(0);
            rc.bottom -= hbar->GetFixedHeight();
        }
        hbar->SetPos(MakeRc(rc.left, rc.bottom, rc.right, rc.bottom + hbar->GetFixedHeight()), false);
        if (hbar->GetScrollRange() != cxRequired - width) {
            hbar->SetScrollRange(cxRequired - width);
            changed = true;
        }
    } else if (hbar->IsVisible()) {
        hbar->SetVisible(false);
        rc.bottom += hbar->GetFixedHeight();
    }
    // In a room 200 high a horizontal bar of 16 leaves 184, so content of 190 needs the vertical
    // bar only because of it.
    height = rc.bottom - rc.top;

    if (cyRequired > height && !vbar->IsVisible()) {
        vbar->SetVisible(true);
        vbar->SetScrollRange(cyRequired - height);
        vbar->SetScrollPos(0);
        const int w = vbar->GetFixedWidth();
        // The vertical bar narrows the view, so the horizontal one gets shorter and its range
        // longer: for 500 in 300, a bar of 16 leaves 284 and the range grows from 200 to 216.
        if (hbar->IsVisible()) {
            hbar->SetPos(MakeRc(rc.left, rc.bottom, rc.right - w, rc.bottom + hbar->GetFixedHeight()), false);
            hbar->SetScrollRange(cxRequired - (rc.right - w - rc.left));
        }
        RelayoutForScrollBars(true, true);
        return;
    }
    if (!vbar->IsVisible()) {
        if (changed) RelayoutForScrollBars(true, false);
        return;
    }
    const int range = cyRequired - height;
    if (range > 0 || m_bScrollProcess) {
        vbar->SetPos(MirroredChild(MakeRc(rc.right, rc.top, rc.right + vbar->GetFixedWidth(), rc.bottom)), false);
        if (vbar->GetScrollRange() == range) return;
        const int oldPos = vbar->GetScrollPos();
        vbar->SetScrollRange(std::abs(range));
        if (vbar->GetScrollRange() == 0) {
            vbar->SetVisible(false);
            vbar->SetScrollPos(0);
        }
        if (!(vbar->GetScrollPos() < oldPos) && !changed) return;
        RelayoutForScrollBars(false, false);
        return;
    }
    vbar->SetVisible(false);
    vbar->SetScrollPos(0);
    vbar->SetScrollRange(0);
    const int w = vbar->GetFixedWidth();
    if (hbar->IsVisible()) {
        hbar->SetPos(MakeRc(rc.left, rc.bottom, rc.right + w, rc.bottom + hbar->GetFixedHeight()), false);
        hbar->SetScrollRange(cxRequired - (rc.right + w - rc.left));
    }
    RelayoutForScrollBars(true, false);
}

// ---------------------------------------------------------------- the flow

POINT CContainerUI::GetFlowOrigin() const
{
    // The window point that the content's own corner falls on. With the item's top at 100, an
    // inset of 5 and a position of 40 it is 65; a child recorded at 20 then stands at 85.
    const RECT& rc = GetPos();
    const SIZE pos = GetScrollPos();
    return POINT{rc.left + m_rcInset.left - pos.cx, rc.top + m_rcInset.top - pos.cy};
}

// Ends the record and releases the children from it. With bCatchUp each is first moved to where
// the present scroll position puts it, so this must run before the list, the item or the bars
// change.
void CContainerUI::ForgetFlow(bool bCatchUp)
{
    if (!m_bFlowValid) return;
    m_bFlowValid = false;
    for (const FlowSlot& slot : m_flow) {
        CControlUI* child = ChildAt(slot.index);
        if (child == nullptr || child->GetFlowOwner() != this) continue;
        if (bCatchUp) child->UpdateFlowPos();
        child->SetFlowOwner(nullptr, POINT{0, 0});
    }
    m_flow.clear();
    m_floats.clear();
}

void CContainerUI::RecordFlow()
{
    ForgetFlow();
    // Only scrolling moves children without a layout pass: other containers keep none.
    if (m_pVerticalScrollBar == nullptr && m_pHorizontalScrollBar == nullptr) return;
    const POINT origin = GetFlowOrigin();
    m_bFlowOrderedY = true;
    m_bFlowOrderedX = true;
    for (int i = 0; i < m_items.GetSize(); ++i) {
        CControlUI* child = ChildAt(i);
        if (!child->IsVisible()) continue;
        if (child->IsFloat()) {
            m_floats.push_back(i);
            continue;
        }
        RECT rc = child->GetPos();
        ::OffsetRect(&rc, -origin.x, -origin.y);
        if (!m_flow.empty()) {
            const RECT& prev = m_flow.back().rc;
            // Both edges must run in order, as FlowIn searches by each: tops of 0 and 10 with
            // bottoms of 50 and 30 already rule out the search along this axis.
            if (rc.top < prev.top || rc.bottom < prev.bottom) m_bFlowOrderedY = false;
            if (rc.left < prev.left || rc.right < prev.right) m_bFlowOrderedX = false;
        }
        m_flow.push_back(FlowSlot{i, rc});
        child->SetFlowOwner(this, origin);
    }
    // Set last, so a call made while the record is still being built does not use it.
    m_bFlowValid = true;
}

void CContainerUI::FlowIn(const RECT& rcContent, std::vector<int>& out) const
{
    // Places in no order along either axis leave nothing to search by, so each slot is tested.
    // Edges that merely touch the rectangle do not count.
    if (!m_bFlowOrderedY && !m_bFlowOrderedX) {
        for (const FlowSlot& slot : m_flow) {
            const RECT& rc = slot.rc;
            if (rc.bottom > rcContent.top && rc.top < rcContent.bottom && rc.right > rcContent.left &&
                rc.left < rcContent.right) {
                out.push_back(slot.index);
            }
        }
        return;
    }
    // Places in order along an axis: those meeting the band are one run, found by two searches.
    const LONG RECT::*lo = m_bFlowOrderedY ? &RECT::top : &RECT::left;
    const LONG RECT::*hi = m_bFlowOrderedY ? &RECT::bottom : &RECT::right;
    // Finds the first slot that ends after the band begins, then the first from there that starts
    // at or after its end. With rows 20 high, counted from 0, and a band from 50 to 90, that is
    // row 2 and row 5, so rows 2 to 4 are taken. The other axis is not looked at; callers must
    // allow for extra children.
    const auto from = std::upper_bound(m_flow.begin(), m_flow.end(), rcContent.*lo,
                                       [hi](LONG v, const FlowSlot& slot) { return v < slot.rc.*hi; });
    const auto to = std::lower_bound(from, m_flow.end(), rcContent.*hi,
                                     [lo](const FlowSlot& slot, LONG v) { return slot.rc.*lo < v; });
    for (auto it = from; it != to; ++it) out.push_back(it->index);
}

RECT CContainerUI::VisibleClient(SIZE shift) const
{
    RECT rc = GetClientPos();
    ::OffsetRect(&rc, shift.cx, shift.cy);
    // The ancestors' item rectangles bound what their painting lets through.
    for (CControlUI* parent = m_pParent; parent != nullptr; parent = parent->GetParent()) {
        const RECT& outer = parent->GetPos();
        if (!::IntersectRect(&rc, &rc, &outer)) return RECT{0, 0, 0, 0};
    }
    return rc;
}

void CContainerUI::CatchUpIn(const RECT& rcContentA, const RECT& rcContentB)
{
    std::vector<int> indices;
    FlowIn(rcContentA, indices);
    FlowIn(rcContentB, indices);
    for (int i : indices) ChildAt(i)->UpdateFlowPos();
}

// Without a record every child is a candidate. With one, floating children are always included, as
// their places are not in the flow; bFlowing is false for a point or paint area outside the client
// area and leaves out the rest.
void CContainerUI::ChildrenNear(const RECT& rcWindow, bool bFlowing, std::vector<int>& out) const
{
    if (!FlowValid()) {
        out.reserve(static_cast<size_t>(m_items.GetSize()));
        for (int i = 0; i < m_items.GetSize(); ++i) out.push_back(i);
        return;
    }
    std::vector<int> flowing;
    if (bFlowing) {
        const POINT origin = GetFlowOrigin();
        RECT rc = rcWindow;
        ::OffsetRect(&rc, -origin.x, -origin.y);
        FlowIn(rc, flowing);
    }
    // std::merge writes into existing elements, so the size is set first. Both lists are ascending
    // and the merged one stays so, which painting order and top-first hits depend on.
    out.resize(flowing.size() + m_floats.size());
    std::merge(flowing.begin(), flowing.end(), m_floats.begin(), m_floats.end(), out.begin());
}

// ---------------------------------------------------------------- replaced control operations

void CContainerUI::SetManager(CWindowManagerUI* pManager, CControlUI* pParent, bool bInit)
{
    for (int i = 0; i < m_items.GetSize(); ++i) ChildAt(i)->SetManager(pManager, this, bInit);
    if (m_pVerticalScrollBar != nullptr) m_pVerticalScrollBar->SetManager(pManager, this, bInit);
    if (m_pHorizontalScrollBar != nullptr) m_pHorizontalScrollBar->SetManager(pManager, this, bInit);
    CControlUI::SetManager(pManager, pParent, bInit);
}

RECT CContainerUI::GetClientPos() const
{
    // An item 200 wide from 0, with insets of 10 and a shown vertical bar of 16, leaves 10 to 174;
    // right to left that is 26 to 190.
    RECT rc = m_rcItem;
    rc.left += m_rcInset.left;
    rc.top += m_rcInset.top;
    rc.right -= m_rcInset.right;
    rc.bottom -= m_rcInset.bottom;
    if (IsShown(m_pVerticalScrollBar)) rc.right -= m_pVerticalScrollBar->GetFixedWidth();
    if (IsShown(m_pHorizontalScrollBar)) rc.bottom -= m_pHorizontalScrollBar->GetFixedHeight();
    // Right to left, the children and the vertical bar stand mirrored: so does the room they share.
    return MirroredChild(rc);
}

// This layout does not stack: each flowing child gets the same corner and as much of the whole
// scrolled content as its size limits allow.
void CContainerUI::SetPos(RECT rc, bool bNeedInvalidate)
{
    ForgetFlow();
    CControlUI::SetPos(rc, bNeedInvalidate);
    if (m_items.IsEmpty()) return;

    RECT r = m_rcItem;
    r.left += m_rcInset.left;
    r.top += m_rcInset.top;
    r.right -= m_rcInset.right;
    r.bottom -= m_rcInset.bottom;
    if (IsShown(m_pVerticalScrollBar)) {
        // The room begins above the view by the position and is longer by the range: 0 to 300 at
        // position 50 with a range of 200 becomes -50 to 450, the 500 of the whole content.
        r.top -= m_pVerticalScrollBar->GetScrollPos();
        r.bottom = r.bottom - m_pVerticalScrollBar->GetScrollPos() + m_pVerticalScrollBar->GetScrollRange();
        r.right -= m_pVerticalScrollBar->GetFixedWidth();
    }
    if (IsShown(m_pHorizontalScrollBar)) {
        r.left -= m_pHorizontalScrollBar->GetScrollPos();
        r.right = r.right - m_pHorizontalScrollBar->GetScrollPos() + m_pHorizontalScrollBar->GetScrollRange();
        r.bottom -= m_pHorizontalScrollBar->GetFixedHeight();
    }

    for (int i = 0; i < m_items.GetSize(); ++i) {
        CControlUI* child = ChildAt(i);
        if (!child->IsVisible()) continue;
        if (child->IsFloat()) {
            SetFloatPos(i);
            continue;
        }
        int width = r.right - r.left;
        int height = r.bottom - r.top;
        // The maximum is applied after the minimum, so it wins where the two contradict.
        if (width < child->GetMinWidth()) width = child->GetMinWidth();
        if (width > child->GetMaxWidth()) width = child->GetMaxWidth();
        if (height < child->GetMinHeight()) height = child->GetMinHeight();
        if (height > child->GetMaxHeight()) height = child->GetMaxHeight();
        // Mirroring comes last, so a child narrower than the room keeps to the right edge when
        // laid out right to left.
        child->SetPos(MirroredChild(MakeRc(r.left, r.top, r.left + width, r.top + height)), false);
    }
    RecordFlow();
}

// Shifts the whole subtree without a layout pass. Flowing children are moved one by one only
// without a record; with one, its origin comes from the item and has already moved along.
void CContainerUI::Move(SIZE szOffset, bool bNeedInvalidate)
{
    CControlUI::Move(szOffset, bNeedInvalidate);
    if (IsShown(m_pVerticalScrollBar)) m_pVerticalScrollBar->Move(szOffset, false);
    if (IsShown(m_pHorizontalScrollBar)) m_pHorizontalScrollBar->Move(szOffset, false);
    if (!FlowValid()) {
        for (int i = 0; i < m_items.GetSize(); ++i) {
            CControlUI* child = ChildAt(i);
            if (child->IsVisible()) child->Move(szOffset, false);
        }
        return;
    }
    // The flowing children follow the moved origin; those in view (before or after) catch up now.
    for (int i : m_floats) {
        CControlUI* child = ChildAt(i);
        if (child != nullptr && child->IsVisible() && child->IsFloat()) child->Move(szOffset, false);
    }
    const POINT now = GetFlowOrigin();
    // The item has already moved, so the earlier view is the present one shifted back, seen from
    // the origin shifted back.
    RECT oldView = VisibleClient(SIZE{-szOffset.cx, -szOffset.cy});
    ::OffsetRect(&oldView, -(now.x - szOffset.cx), -(now.y - szOffset.cy));
    RECT view = VisibleClient(SIZE{0, 0});
    ::OffsetRect(&view, -now.x, -now.y);
    CatchUpIn(oldView, view);
}

void CContainerUI::SetVisible(bool bVisible)
{
    if (m_bVisible == bVisible) return;
    CControlUI::SetVisible(bVisible);
    // The children get IsVisible() and not bVisible: a container switched on may still be hidden
    // by its parent, and then they must stay hidden.
    for (int i = 0; i < m_items.GetSize(); ++i) ChildAt(i)->SetInternalVisible(IsVisible());
}

void CContainerUI::SetInternalVisible(bool bVisible)
{
    CControlUI::SetInternalVisible(bVisible);
    for (int i = 0; i < m_items.GetSize(); ++i) ChildAt(i)->SetInternalVisible(IsVisible());
}

void CContainerUI::SetMouseEnabled(bool bEnable)
{
    if (m_pVerticalScrollBar != nullptr) m_pVerticalScrollBar->SetMouseEnabled(bEnable);
    if (m_pHorizontalScrollBar != nullptr) m_pHorizontalScrollBar->SetMouseEnabled(bEnable);
    CControlUI::SetMouseEnabled(bEnable);
}

// Returns the first control of the subtree for which Proc gives one. In a hit test pData must
// point to a POINT, and a point outside the item ends the search for floating children too.
CControlUI* CContainerUI::FindControl(FindControlProc Proc, LPVOID pData, UINT uFlags)
{
    if ((uFlags & FindVisible) != 0 && !IsVisible()) return nullptr;
    if ((uFlags & FindEnabled) != 0 && !IsEnabled()) return nullptr;
    const bool hitTest = (uFlags & FindHitTest) != 0;
    POINT pt = {0, 0};
    if (hitTest) {
        pt = *static_cast<const POINT*>(pData);
        if (!Contains(m_rcItem, pt)) return nullptr;
    }
    if ((uFlags & FindUpdateTest) != 0 && Proc(this, pData) != nullptr) return nullptr;

    // Mouse-disabled, the container and its bars cannot be hit but its children still can;
    // m_bMouseChildEnabled shuts out the children instead. Both count in hit tests only.
    const bool skipMe = hitTest && !IsMouseEnabled();
    const bool skipChildren = hitTest && !m_bMouseChildEnabled;

    if ((uFlags & FindMeFirst) != 0 && !skipMe) {
        CControlUI* found = Proc(this, pData);
        if (found != nullptr) return found;
    }
    if (m_pCover != nullptr && !skipChildren) {
        CControlUI* found = m_pCover->FindControl(Proc, pData, uFlags);
        if (found != nullptr) return found;
    }
    if (!skipMe) {
        if (m_pVerticalScrollBar != nullptr) {
            CControlUI* found = m_pVerticalScrollBar->FindControl(Proc, pData, uFlags);
            if (found != nullptr) return found;
        }
        if (m_pHorizontalScrollBar != nullptr) {
            CControlUI* found = m_pHorizontalScrollBar->FindControl(Proc, pData, uFlags);
            if (found != nullptr) return found;
        }
    }
    if (!skipChildren) {
        const RECT rcClient = GetClientPos();
        // A point is looked for among the children near it only; other searches visit them all.
        const bool nearOnly = hitTest && FlowValid();
        std::vector<int> nearby;
        // The point becomes a rectangle of one pixel, as an empty one has no area to meet a child
        // with. Outside the client area just the floating children are asked for.
        if (nearOnly) ChildrenNear(RECT{pt.x, pt.y, pt.x + 1, pt.y + 1}, Contains(rcClient, pt), nearby);
        const int count = nearOnly ? static_cast<int>(nearby.size()) : m_items.GetSize();
        const bool topFirst = (uFlags & FindTopFirst) != 0;
        for (int n = 0; n < count; ++n) {
            // Later children are painted over earlier ones, so going backwards finds the one on
            // top.
            const int k = topFirst ? count - 1 - n : n;
            CControlUI* child = ChildAt(nearOnly ? nearby[static_cast<size_t>(k)] : k);
            // After a scroll the child may still have its old place; it is brought up to date
            // before its rectangle is tested.
            child->UpdateFlowPos();
            CControlUI* found = child->FindControl(Proc, pData, uFlags);
            if (found == nullptr) continue;
            // Parts of children scrolled out of the client area cannot be hit.
            if (!hitTest || found->IsFloat() || Contains(rcClient, pt)) return found;
        }
    }
    if ((uFlags & FindMeFirst) != 0) return nullptr;
    if (skipMe) return nullptr;
    return Proc(this, pData);
}

void CContainerUI::DoEvent(UIEvent& event)
{
    // A container that ignores the mouse hands mouse events up, so that its parent can react to
    // them.
    if (!IsMouseEnabled() && event.type > EventMouseBegin && event.type < EventMouseEnd) {
        if (m_pParent != nullptr) {
            m_pParent->DoEvent(event);
        } else {
            CControlUI::DoEvent(event);
        }
        return;
    }
    if (event.type == EventSetFocus) {
        m_bFocused = true;
        return;
    }
    if (event.type == EventKillFocus) {
        m_bFocused = false;
        return;
    }
    const bool vShown = IsShown(m_pVerticalScrollBar) && m_pVerticalScrollBar->IsEnabled();
    const bool hShown = IsShown(m_pHorizontalScrollBar) && m_pHorizontalScrollBar->IsEnabled();
    if (event.type == EventKeyDown && IsKeyboardEnabled() && IsEnabled()) {
        // The vertical bar has the keys whenever it can act; only without it do the same keys move
        // sideways. Other keys fall through to the base class.
        if (vShown) {
            switch (event.keyChar) {
            case VK_PRIOR: PageUp(); return;
            case VK_NEXT: PageDown(); return;
            case VK_END: ScrollToBottom(); return;
            case VK_HOME: ScrollToTop(); return;
            case VK_UP: LineUp(); return;
            case VK_DOWN: LineDown(); return;
            default: break;
            }
        } else if (hShown) {
            switch (event.keyChar) {
            case VK_PRIOR: PageLeft(); return;
            case VK_NEXT: PageRight(); return;
            case VK_END: ScrollToRight(); return;
            case VK_HOME: ScrollToLeft(); return;
            case VK_UP: LineLeft(); return;
            case VK_DOWN: LineRight(); return;
            default: break;
            }
        }
    } else if (event.type == EventScrollWheel) {
        const WORD direction = LOWORD(event.wParam);
        if ((direction == 0 || direction == 1) && (vShown || hShown)) {
            // The high word carries the turn's amount; without it the event counts as a notch.
            int amount = static_cast<short>(HIWORD(event.wParam));
            if (amount < 0) amount = -amount;
            if (amount == 0) amount = WHEEL_DELTA;
            // The sign of the amount was dropped above, since the low word alone gives the
            // direction: 0 scrolls towards the start, 1 towards the end.
            const int delta = direction == 1 ? -amount : amount;
            const bool overHorizontal = hShown && Contains(m_pHorizontalScrollBar->GetPos(), event.mousePos);
            // The wheel turns the content sideways when the mouse is over the horizontal bar or
            // the vertical one cannot act. The event ends here even if nothing moves, as at the
            // end of the range.
            WheelScroll(overHorizontal || !vShown, delta);
            return;
        }
    }
    CControlUI::DoEvent(event);
}

void CContainerUI::SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue)
{
    if (pstrName == nullptr) return;
    if (pstrValue == nullptr) pstrValue = L"";
    if (wcscmp(pstrName, L"inset") == 0) {
        SetInset(ParseRect(pstrValue));
    } else if (wcscmp(pstrName, L"mousechild") == 0) {
        SetMouseChildEnabled(ParseBool(pstrValue));
    } else if (wcscmp(pstrName, L"vscrollbar") == 0) {
        EnableScrollBar(ParseBool(pstrValue), m_pHorizontalScrollBar != nullptr);
    } else if (wcscmp(pstrName, L"vscrollbarstyle") == 0) {
        EnableScrollBar(true, m_pHorizontalScrollBar != nullptr);
        // A style creates the bar if needed; its list is applied after the defaults that
        // EnableScrollBar gave a new bar.
        if (m_pVerticalScrollBar != nullptr) m_pVerticalScrollBar->ApplyAttributeList(pstrValue);
    } else if (wcscmp(pstrName, L"hscrollbar") == 0) {
        EnableScrollBar(m_pVerticalScrollBar != nullptr, ParseBool(pstrValue));
    } else if (wcscmp(pstrName, L"hscrollbarstyle") == 0) {
        EnableScrollBar(m_pVerticalScrollBar != nullptr, true);
        if (m_pHorizontalScrollBar != nullptr) m_pHorizontalScrollBar->ApplyAttributeList(pstrValue);
    } else if (wcscmp(pstrName, L"childpadding") == 0) {
        SetChildPadding(ParseInt(pstrValue));
    } else if (wcscmp(pstrName, L"childalign") == 0) {
        if (wcscmp(pstrValue, L"left") == 0) m_iChildAlign = 0;
        else if (wcscmp(pstrValue, L"center") == 0) m_iChildAlign = 1;
        else if (wcscmp(pstrValue, L"right") == 0) m_iChildAlign = 2;
    } else if (wcscmp(pstrName, L"childvalign") == 0) {
        if (wcscmp(pstrValue, L"top") == 0) m_iChildVAlign = 0;
        else if (wcscmp(pstrValue, L"vcenter") == 0) m_iChildVAlign = 4;
        else if (wcscmp(pstrValue, L"bottom") == 0) m_iChildVAlign = 8;
    } else {
        CControlUI::SetAttribute(pstrName, pstrValue);
    }
}

// False means that the stop control was reached and the painting must end; callers pass it on.
// True also covers the case of nothing to paint here.
bool CContainerUI::PaintContent(HDC hDC, const RECT& rcPaint, CControlUI* pStopControl)
{
    RECT rcTemp;
    if (!::IntersectRect(&rcTemp, &rcPaint, &m_rcItem)) return true;

    CDrawClip clip;
    CDrawClip::ClipToRect(hDC, rcTemp, clip);
    const RECT rcClient = GetClientPos();
    RECT rcInner;
    const bool inner = ::IntersectRect(&rcInner, &rcPaint, &rcClient) != FALSE;
    // Painting up to a stop control visits every child before it, in view or not.
    std::vector<int> nearby;
    const bool all = pStopControl != nullptr || !FlowValid();
    if (!m_items.IsEmpty() && !all) ChildrenNear(rcInner, inner, nearby);
    // What opaque children paint over need not be filled first (a stop control may end the
    // painting before them).
    m_rcBkFill = m_rcPaint;
    // The flag is on just for the base class call below, where PaintBkColor takes the trimmed
    // rectangle; at other times that rectangle is out of date.
    m_bBkFillSet = true;
    if (pStopControl == nullptr && !m_items.IsEmpty()) TrimFillByOpaqueChildren(rcClient, inner, all, nearby);
    CControlUI::PaintContent(hDC, rcPaint, pStopControl);
    m_bBkFillSet = false;

    if (!m_items.IsEmpty()) {
        const int count = all ? m_items.GetSize() : static_cast<int>(nearby.size());
        if (!inner) {
            for (int n = 0; n < count; ++n) {
                CControlUI* child = ChildAt(all ? n : nearby[static_cast<size_t>(n)]);
                // Tested before visibility, so a hidden stop control ends the painting as well.
                if (child == pStopControl) return false;
                if (!child->IsVisible() || !Intersects(rcPaint, child->GetPos())) continue;
                if (!child->IsFloat() || !Intersects(m_rcItem, child->GetPos())) continue;
                if (!child->DoPaint(hDC, rcPaint, pStopControl)) return false;
            }
        } else {
            CDrawClip childClip;
            CDrawClip::ClipToRect(hDC, rcInner, childClip);
            for (int n = 0; n < count; ++n) {
                CControlUI* child = ChildAt(all ? n : nearby[static_cast<size_t>(n)]);
                if (child == pStopControl) return false;
                if (!child->IsVisible() || !Intersects(rcPaint, child->GetPos())) continue;
                if (child->IsFloat()) {
                    if (!Intersects(m_rcItem, child->GetPos())) continue;
                    // Floating children may draw over the inset: paint them under the outer clip only.
                    CDrawClip::SuspendClip(hDC, childClip);
                    const bool go = child->DoPaint(hDC, rcPaint, pStopControl);
                    // The clip is resumed before the early return too, so each suspend has its
                    // counterpart.
                    CDrawClip::ResumeClip(hDC, childClip);
                    if (!go) return false;
                } else {
                    if (!Intersects(rcClient, child->GetPos())) continue;
                    if (!child->DoPaint(hDC, rcPaint, pStopControl)) return false;
                }
            }
        }
    }

    return PaintScrollBars(hDC, rcPaint, pStopControl);
}

void CContainerUI::TrimFillByOpaqueChildren(const RECT& rcClient, bool inner, bool all, const std::vector<int>& nearby)
{
    // Trimming is for a single opaque colour. The highest byte is the alpha, so a value below
    // 0xFF000000 is not opaque; such backgrounds and those with a second colour are left to the
    // base class.
    if (m_dwBackColor < 0xFF000000 || m_dwBackColor2 != 0) return;
    const int count = all ? m_items.GetSize() : static_cast<int>(nearby.size());
    // Long lists are not worth the search: their rows rarely paint a background of their own.
    if (count > 64) return;
    RECT& fill = m_rcBkFill;
    // A few passes: one child may only become usable once another cut the fill down.
    for (int pass = 0; pass < 3 && !::IsRectEmpty(&fill); ++pass) {
        bool changed = false;
        for (int n = 0; n < count && !::IsRectEmpty(&fill); ++n) {
            const CControlUI* child = ChildAt(all ? n : nearby[static_cast<size_t>(n)]);
            if (child == nullptr || !child->IsVisible() || !child->PaintsOpaque()) continue;
            // Where the child is painted: floating ones within the item, the others within the client area.
            if (!child->IsFloat() && !inner) continue;
            RECT cover;
            if (!::IntersectRect(&cover, &child->GetPos(), child->IsFloat() ? &m_rcItem : &rcClient)) continue;
            // What is left must stay one rectangle, so a child helps only if it spans the fill
            // from edge to edge in one direction and covers one of its borders in the other.
            const bool fullHeight = cover.top <= fill.top && cover.bottom >= fill.bottom;
            const bool fullWidth = cover.left <= fill.left && cover.right >= fill.right;
            RECT cut = fill;
            if (fullHeight && cover.left <= fill.left && cover.right > fill.left) cut.left = cover.right;
            else if (fullHeight && cover.right >= fill.right && cover.left < fill.right) cut.right = cover.left;
            else if (fullWidth && cover.top <= fill.top && cover.bottom > fill.top) cut.top = cover.bottom;
            else if (fullWidth && cover.bottom >= fill.bottom && cover.top < fill.bottom) cut.bottom = cover.top;
            else continue;
            if (cut.left >= cut.right || cut.top >= cut.bottom) ::SetRectEmpty(&cut);
            fill = cut;
            changed = true;
        }
        if (!changed) break;
    }
}

// Where no trimming happened, by the same conditions as in TrimFillByOpaqueChildren, the base
// class fills the background. An empty rectangle means the children cover all of it, and nothing
// is drawn.
void CContainerUI::PaintBkColor(HDC hDC)
{
    if (!m_bBkFillSet || m_dwBackColor < 0xFF000000 || m_dwBackColor2 != 0) {
        CControlUI::PaintBkColor(hDC);
        return;
    }
    if (!::IsRectEmpty(&m_rcBkFill)) CDrawEngine::DrawColor(hDC, m_rcBkFill, AdjustColor(m_dwBackColor));
}

bool CContainerUI::PaintScrollBars(HDC hDC, const RECT& rcPaint, CControlUI* pStopControl)
{
    CScrollBarUI* bars[2] = {m_pVerticalScrollBar, m_pHorizontalScrollBar};
    for (CScrollBarUI* bar : bars) {
        if (bar == nullptr) continue;
        if (bar == pStopControl) return false;
        if (bar->IsVisible() && Intersects(rcPaint, bar->GetPos())) {
            if (!bar->DoPaint(hDC, rcPaint, pStopControl)) return false;
        }
    }
    return true;
}

} // namespace SkinUI
