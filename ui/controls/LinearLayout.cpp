#include "ui/controls/LinearLayout.h"

#include <cwchar>

#include "ui/controls/ScrollBar.h"
#include "ui/core/ParseUtil.h"
#include "ui/core/WindowManager.h"
#include "ui/draw/DrawEngine.h"

namespace SkinUI {

namespace {

int MinI(long a, long b) { return static_cast<int>(a < b ? a : b); }
int MaxI(long a, long b) { return static_cast<int>(a > b ? a : b); }

void Unite(RECT& u, const RECT& x)
{
    if (x.left < u.left) u.left = x.left;
    if (x.top < u.top) u.top = x.top;
    if (x.right > u.right) u.right = x.right;
    if (x.bottom > u.bottom) u.bottom = x.bottom;
}

// One axis of the plane: the fields of RECT, SIZE and POINT that lie along it and a control's
// size rules along it. The layouts read and write geometry through it, so that one placement
// and one drag rule serve both directions.
struct Axis
{
    LONG RECT::*lo;                       // left or top edge
    LONG RECT::*hi;                       // right or bottom edge
    LONG SIZE::*size;                     // cx or cy
    LONG POINT::*at;                      // x or y
    int (CControlUI::*fixedSize)() const; // GetFixedWidth or GetFixedHeight
    int (CControlUI::*minSize)() const;   // GetMinWidth or GetMinHeight
    int (CControlUI::*maxSize)() const;   // GetMaxWidth or GetMaxHeight

    int Fixed(const CControlUI* c) const { return (c->*fixedSize)(); }
    int Min(const CControlUI* c) const { return (c->*minSize)(); }
    int Max(const CControlUI* c) const { return (c->*maxSize)(); }
    // A child's size limit: the fixed size, or the maximum when not fixed.
    int Limit(const CControlUI* c) const { return Fixed(c) < 1 ? Max(c) : Fixed(c); }
    // A size kept within a child's minimum and maximum (the minimum checked first).
    int Clamp(const CControlUI* c, int size) const
    {
        const int minimum = Min(c), maximum = Max(c);
        if (size < minimum) size = minimum;
        if (size > maximum) size = maximum;
        return size;
    }
    // What a padding rectangle takes along the axis, before and after.
    int Span(const RECT& p) const { return p.*lo + p.*hi; }
};

const Axis kAxisX = {&RECT::left, &RECT::right, &SIZE::cx, &POINT::x,
                     &CControlUI::GetFixedWidth, &CControlUI::GetMinWidth, &CControlUI::GetMaxWidth};
const Axis kAxisY = {&RECT::top, &RECT::bottom, &SIZE::cy, &POINT::y,
                     &CControlUI::GetFixedHeight, &CControlUI::GetMinHeight, &CControlUI::GetMaxHeight};

// A scroll bar as a layout pass finds it (position and range 0 for a hidden or missing bar).
struct BarState
{
    bool shown;
    int pos;
    int range;
};

BarState ReadBar(const CScrollBarUI* bar)
{
    const bool shown = bar != nullptr && bar->IsVisible();
    return BarState{shown, shown ? bar->GetScrollPos() : 0, shown ? bar->GetScrollRange() : 0};
}

// A child's extent across the axis: its maximum, or all of `space` (the cross space less the
// child's padding) when it has none; then at most `limit`, at least the minimum.
int CrossExtent(int maxSize, int space, int limit, int minSize)
{
    int extent = maxSize;
    if (extent == 0) extent = space;
    if (extent < 0) extent = 0;
    if (extent > limit) extent = limit;
    if (extent < minSize) extent = minSize;
    return extent;
}

// Where a child of that extent starts across the axis between lo and hi: centred (paddings
// ignored), at the end (padEnd before it) or at the start (padStart after it), moved by the
// scroll bar that scrolls across the axis.
int CrossStart(bool centre, bool end, int lo, int hi, const BarState& bar, int padStart, int padEnd, int extent)
{
    if (centre) {
        int middle = (lo + hi) / 2;
        if (bar.shown) middle += bar.range / 2 - bar.pos;
        return middle - extent / 2;
    }
    if (end) return hi + (bar.shown ? bar.range - bar.pos : 0) - padEnd - extent;
    return lo - bar.pos + padStart;
}

} // namespace

CLinearLayoutUI::CLinearLayoutUI(bool bVertical)
    : m_bVertical(bVertical), m_iSepSize(0), m_uButtonState(0), m_ptLastMouse(), m_rcNewPos(), m_bImmMode(false),
      m_pPostPaintManager(nullptr)
{
}

CLinearLayoutUI::~CLinearLayoutUI()
{
    LeavePostPaint();
}

UINT CLinearLayoutUI::GetControlFlags() const
{
    return (IsEnabled() && m_iSepSize != 0) ? static_cast<UINT>(ControlFlagSetCursor) : 0u;
}

// ----------------------------------------------------------------------------------- placement

void CLinearLayoutUI::SetPos(RECT rc, bool bNeedInvalidate)
{
    ForgetFlow();
    CControlUI::SetPos(rc, bNeedInvalidate);
    // The area the children share: the item less the inset and the shown bars.
    RECT r = {m_rcItem.left + m_rcInset.left, m_rcItem.top + m_rcInset.top, m_rcItem.right - m_rcInset.right,
              m_rcItem.bottom - m_rcInset.bottom};
    const BarState vBar = ReadBar(m_pVerticalScrollBar);
    const BarState hBar = ReadBar(m_pHorizontalScrollBar);
    if (vBar.shown) r.right -= m_pVerticalScrollBar->GetFixedWidth();
    if (hBar.shown) r.bottom -= m_pHorizontalScrollBar->GetFixedHeight();
    if (m_items.GetSize() == 0) {
        UpdateScrollBars(r, 0, 0);
        return;
    }

    const Axis& along = m_bVertical ? kAxisY : kAxisX;
    const Axis& across = m_bVertical ? kAxisX : kAxisY;
    const BarState& alongBar = m_bVertical ? vBar : hBar;
    const BarState& acrossBar = m_bVertical ? hBar : vBar;
    // Across the axis the vertical layout follows the child alignment, the horizontal one the
    // child vertical alignment.
    const bool centre = m_bVertical ? m_iChildAlign == DT_CENTER : m_iChildVAlign == DT_VCENTER;
    const bool atEnd = m_bVertical ? m_iChildAlign == DT_RIGHT : m_iChildVAlign == DT_BOTTOM;
    // The horizontal layout stretches a child without a fixed width whatever it estimates.
    const bool unfixedStretches = !m_bVertical;

    // The children may use what the bars scroll beyond the visible area.
    const SIZE avail = {r.right - r.left + hBar.range, r.bottom - r.top + vBar.range};
    const int availAlong = avail.*along.size;
    const int availAcross = avail.*across.size;

    // Measuring pass: what the fixed and estimated children take, and how many stretch.
    int n = 0, s = 0, fixedTotal = 0, acrossNeeded = 0;
    for (int i = 0; i < m_items.GetSize(); ++i) {
        CControlUI* c = ChildAt(i);
        if (!c->IsVisible() || c->IsFloat()) continue;
        const RECT p = c->GetPadding();
        SIZE sz;
        if (unfixedStretches && along.Fixed(c) == 0) {
            ++s;
            sz.*along.size = 0;
            sz.*across.size = across.Fixed(c);
        } else {
            SIZE offer;
            offer.*along.size = MinI(availAlong, along.Limit(c));
            offer.*across.size = MinI(availAcross - across.Span(p), across.Limit(c));
            sz = c->EstimateSize(offer);
            if (sz.*along.size == 0)
                ++s;
            else
                sz.*along.size = along.Clamp(c, sz.*along.size);
        }
        fixedTotal += along.Span(p) + sz.*along.size;
        const int extent = across.Clamp(c, sz.*across.size < 0 ? 0 : sz.*across.size);
        acrossNeeded = MaxI(acrossNeeded, across.Span(p) + extent);
        ++n;
    }
    const int paddingTotal = n > 1 ? m_iChildPadding * (n - 1) : 0;
    fixedTotal += paddingTotal;
    int share = 0;
    if (s > 0) share = MaxI(0, (availAlong - fixedTotal) / s);

    // Placing pass: one child after another from the scrolled start; the last stretching child
    // takes what the shares leave over.
    int at = r.*along.lo - alongBar.pos;
    int remaining = availAlong;
    int fixedLeft = fixedTotal;
    int alongNeeded = 0;
    int k = 0, j = 0;
    for (int i = 0; i < m_items.GetSize(); ++i) {
        CControlUI* c = ChildAt(i);
        if (!c->IsVisible()) continue;
        if (c->IsFloat()) {
            SetFloatPos(i);
            continue;
        }
        const RECT p = c->GetPadding();
        ++k;
        remaining -= p.*along.lo;
        SIZE limit;
        limit.*along.size = MinI(along.Limit(c), remaining);
        limit.*across.size = MinI(across.Limit(c), availAcross - across.Span(p));
        fixedLeft -= along.Span(p);
        if (k > 1) fixedLeft -= m_iChildPadding;

        const SIZE sz = c->EstimateSize(limit);
        int size;
        if ((unfixedStretches && along.Fixed(c) == 0) || sz.*along.size == 0) {
            ++j;
            size = along.Clamp(c, (j == s) ? MaxI(0, remaining - p.*along.hi - fixedLeft) : share);
        } else {
            size = along.Clamp(c, sz.*along.size);
            fixedLeft -= size;
        }

        const int extent = CrossExtent(across.Max(c), availAcross - across.Span(p), limit.*across.size, across.Min(c));
        const int start = CrossStart(centre, atEnd, r.*across.lo, r.*across.hi, acrossBar, p.*across.lo, p.*across.hi,
                                     extent);

        RECT rcChild;
        rcChild.*along.lo = at + p.*along.lo;
        rcChild.*along.hi = at + p.*along.lo + size;
        rcChild.*across.lo = start;
        rcChild.*across.hi = start + extent;
        c->SetPos(MirroredChild(rcChild), false);

        at += p.*along.lo + size + p.*along.hi + m_iChildPadding;
        alongNeeded += p.*along.lo + size + p.*along.hi;
        remaining -= size + p.*along.hi + m_iChildPadding;
    }

    SIZE needed;
    needed.*along.size = alongNeeded + paddingTotal;
    needed.*across.size = acrossNeeded;
    UpdateScrollBars(r, needed.cx, needed.cy);
    RecordFlow();
}

// ----------------------------------------------------------------------------------- separator

void CLinearLayoutUI::SetSeparatorImmediate(bool bImmediately)
{
    if (bImmediately != m_bImmMode && IsDragging() && !m_bImmMode) LeavePostPaint();
    m_bImmMode = bImmediately;
}

RECT CLinearLayoutUI::GetSeparatorRect(bool bUseDragRect) const
{
    const RECT& R = (bUseDragRect && IsDragging()) ? m_rcNewPos : m_rcItem;
    const int s = m_iSepSize;
    // The vertical band stays within the rectangle; the horizontal one is not cut.
    if (m_bVertical) {
        if (s >= 0) return RECT{R.left, MaxI(R.bottom - s, R.top), R.right, R.bottom};
        return RECT{R.left, R.top, R.right, MinI(R.top - s, R.bottom)};
    }
    if (s >= 0) return RECT{R.right - s, R.top, R.right, R.bottom};
    return RECT{R.left, R.top, R.left - s, R.bottom};
}

void CLinearLayoutUI::JoinPostPaint()
{
    // A press whose release was lost (capture taken away) must not add a second entry.
    if (m_pPostPaintManager != nullptr || m_pManager == nullptr) return;
    if (m_pManager->AddPostPaint(this)) m_pPostPaintManager = m_pManager;
}

void CLinearLayoutUI::LeavePostPaint()
{
    if (m_pPostPaintManager == nullptr) return;
    m_pPostPaintManager->RemovePostPaint(this);
    m_pPostPaintManager = nullptr;
}

bool CLinearLayoutUI::DragTo(POINT pt)
{
    const Axis& along = m_bVertical ? kAxisY : kAxisX;
    LONG RECT::*const lo = along.lo;
    LONG RECT::*const hi = along.hi;
    const int pos = pt.*along.at;
    const int last = m_ptLastMouse.*along.at;
    const int minSize = along.Min(this);
    const int maxSize = along.Max(this);
    const int s = m_iSepSize;
    const int d = pos - last;
    m_ptLastMouse = pt;

    // The mouse must be past the band's threshold for the direction it moves in. The vertical
    // layout's threshold lies the band's size beyond the edge, the horizontal one's before it.
    const int beyond = m_bVertical ? s : -s;
    if (s > 0) {
        if (d > 0 && pos < m_rcNewPos.*hi + beyond) return false;
        if (d < 0 && pos > m_rcNewPos.*hi) return false;
    } else {
        if (d > 0 && pos < m_rcNewPos.*lo) return false;
        if (d < 0 && pos > m_rcNewPos.*lo + beyond) return false;
    }
    RECT r = m_rcNewPos;
    if (s > 0) r.*hi += d;
    else r.*lo += d;
    const int oldSize = m_rcNewPos.*hi - m_rcNewPos.*lo;
    if (r.*hi - r.*lo <= minSize) {
        if (oldSize <= minSize) return false;
        if (s > 0) r.*hi = r.*lo + minSize;
        else r.*lo = r.*hi - minSize;
    }
    if (r.*hi - r.*lo >= maxSize) {
        if (oldSize >= maxSize) return false;
        if (s > 0) r.*hi = r.*lo + maxSize;
        else r.*lo = r.*hi - maxSize;
    }

    RECT dirty = GetSeparatorRect(true); // the old band
    m_rcNewPos = r;
    m_cxyFixed.*along.size = r.*hi - r.*lo;
    if (m_bImmMode) {
        m_rcItem = r;
        NeedParentUpdate();
    } else if (m_pManager != nullptr) {
        Unite(dirty, GetSeparatorRect(true));
        Unite(dirty, GetSeparatorRect(false));
        m_pManager->Invalidate(dirty);
    }
    return true;
}

void CLinearLayoutUI::DoEvent(UIEvent& event)
{
    if (m_iSepSize != 0) {
        if (event.type == EventButtonDown && IsEnabled()) {
            RECT band = GetSeparatorRect(false);
            if (::PtInRect(&band, event.mousePos)) {
                m_uButtonState |= SeparatorDragging;
                m_ptLastMouse = event.mousePos;
                m_rcNewPos = m_rcItem;
                if (!m_bImmMode) JoinPostPaint();
                return;
            }
        }
        if (event.type == EventButtonUp && IsDragging()) {
            m_uButtonState &= ~SeparatorDragging;
            m_rcItem = m_rcNewPos;
            if (!m_bImmMode) LeavePostPaint();
            NeedParentUpdate();
            return;
        }
        if (event.type == EventMouseMove && IsDragging()) {
            DragTo(event.mousePos);
            return;
        }
        if (event.type == EventSetCursor && IsEnabled()) {
            RECT band = GetSeparatorRect(false);
            if (::PtInRect(&band, event.mousePos)) {
                // The system's north-south or west-east sizing cursor.
                UseSystemCursor(m_bVertical ? 32645 : 32644);
                return;
            }
        }
    }
    CContainerUI::DoEvent(event);
}

void CLinearLayoutUI::DoPostPaint(HDC hDC, const RECT& /*rcPaint*/)
{
    if (IsDragging() && !m_bImmMode) CDrawEngine::DrawColor(hDC, GetSeparatorRect(true), 0xAA000000);
}

void CLinearLayoutUI::SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue)
{
    if (wcscmp(pstrName, m_bVertical ? L"sepheight" : L"sepwidth") == 0) SetSeparatorSize(ParseInt(pstrValue));
    else if (wcscmp(pstrName, L"sepimm") == 0) SetSeparatorImmediate(ParseBool(pstrValue));
    else CContainerUI::SetAttribute(pstrName, pstrValue);
}

} // namespace SkinUI
