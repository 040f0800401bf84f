#include "ui/controls/VerticalLayout.h"

#include <cwchar>

#include "ui/controls/ScrollBar.h"
#include "ui/core/ParseUtil.h"
#include "ui/core/WindowManager.h"
#include "ui/draw/DrawEngine.h"

namespace SkinUI {

namespace {

int MinI(long a, long b) { return static_cast<int>(a < b ? a : b); }
int MaxI(long a, long b) { return static_cast<int>(a > b ? a : b); }

bool IsShown(const CScrollBarUI* bar) { return bar != nullptr && bar->IsVisible(); }

void Unite(RECT& u, const RECT& x)
{
    if (x.left < u.left) u.left = x.left;
    if (x.top < u.top) u.top = x.top;
    if (x.right > u.right) u.right = x.right;
    if (x.bottom > u.bottom) u.bottom = x.bottom;
}

} // namespace

// ------------------------------------------------------------------------------ CLinearLayoutUI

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

int CLinearLayoutUI::CrossExtent(int maxSize, int space, int limit, int minSize)
{
    int extent = maxSize;
    if (extent == 0) extent = space;
    if (extent < 0) extent = 0;
    if (extent > limit) extent = limit;
    if (extent < minSize) extent = minSize;
    return extent;
}

int CLinearLayoutUI::CrossStart(bool centre, bool end, int lo, int hi, bool shown, int range, int pos, int padStart,
                                int padEnd, int extent)
{
    if (centre) {
        int middle = (lo + hi) / 2;
        if (shown) middle += range / 2 - pos;
        return middle - extent / 2;
    }
    if (end) return hi + (shown ? range - pos : 0) - padEnd - extent;
    return lo - pos + padStart;
}

RECT CLinearLayoutUI::PlaceSelf(RECT rc, bool bNeedInvalidate, ScrollState& scroll)
{
    CControlUI::SetPos(rc, bNeedInvalidate);
    RECT r = {m_rcItem.left + m_rcInset.left, m_rcItem.top + m_rcInset.top, m_rcItem.right - m_rcInset.right,
              m_rcItem.bottom - m_rcInset.bottom};
    scroll.vShown = IsShown(m_pVerticalScrollBar);
    scroll.hShown = IsShown(m_pHorizontalScrollBar);
    if (scroll.vShown) r.right -= m_pVerticalScrollBar->GetFixedWidth();
    if (scroll.hShown) r.bottom -= m_pHorizontalScrollBar->GetFixedHeight();
    scroll.hPos = scroll.hShown ? m_pHorizontalScrollBar->GetScrollPos() : 0;
    scroll.hRange = scroll.hShown ? m_pHorizontalScrollBar->GetScrollRange() : 0;
    scroll.vPos = scroll.vShown ? m_pVerticalScrollBar->GetScrollPos() : 0;
    scroll.vRange = scroll.vShown ? m_pVerticalScrollBar->GetScrollRange() : 0;
    return r;
}

void CLinearLayoutUI::SetSeparatorImmediate(bool bImmediately)
{
    if (bImmediately != m_bImmMode && IsDragging() && !m_bImmMode) LeavePostPaint();
    m_bImmMode = bImmediately;
}

RECT CLinearLayoutUI::GetSeparatorRect(bool bUseDragRect) const
{
    const RECT& R = (bUseDragRect && IsDragging()) ? m_rcNewPos : m_rcItem;
    const int s = m_iSepSize;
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
    // The axis the separator works along: the low and high edge, the coordinate, the size limits.
    LONG RECT::*const lo = m_bVertical ? &RECT::top : &RECT::left;
    LONG RECT::*const hi = m_bVertical ? &RECT::bottom : &RECT::right;
    const int pos = m_bVertical ? pt.y : pt.x;
    const int last = m_bVertical ? m_ptLastMouse.y : m_ptLastMouse.x;
    const int minSize = m_bVertical ? GetMinHeight() : GetMinWidth();
    const int maxSize = m_bVertical ? GetMaxHeight() : GetMaxWidth();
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
    if (m_bVertical) m_cxyFixed.cy = r.bottom - r.top;
    else m_cxyFixed.cx = r.right - r.left;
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
                ::SetCursor(::LoadCursorW(nullptr, MAKEINTRESOURCEW(m_bVertical ? 32645 : 32644)));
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

// ---------------------------------------------------------------------------- CVerticalLayoutUI

CVerticalLayoutUI::CVerticalLayoutUI() : CLinearLayoutUI(true)
{
}

void CVerticalLayoutUI::SetPos(RECT rc, bool bNeedInvalidate)
{
    ScrollState sc;
    const RECT r = PlaceSelf(rc, bNeedInvalidate, sc);
    if (m_items.GetSize() == 0) {
        UpdateScrollBars(r, 0, 0);
        return;
    }
    const bool hShown = sc.hShown;
    const int hPos = sc.hPos, hRange = sc.hRange, vPos = sc.vPos, vRange = sc.vRange;

    SIZE avail = {r.right - r.left + hRange, r.bottom - r.top + vRange};

    // Measuring pass: what the fixed and estimated children take, and how many stretch.
    int n = 0, s = 0, fixedTotal = 0, widthNeeded = 0;
    for (int i = 0; i < m_items.GetSize(); ++i) {
        CControlUI* c = GetItemAt(i);
        if (!c->IsVisible() || c->IsFloat()) continue;
        const RECT p = c->GetPadding();
        SIZE offer = {MinI(avail.cx - p.left - p.right, WidthLimit(c)), MinI(avail.cy, HeightLimit(c))};
        SIZE sz = c->EstimateSize(offer);
        if (sz.cy == 0)
            ++s;
        else
            sz.cy = ClampSize(sz.cy, c->GetMinHeight(), c->GetMaxHeight());
        fixedTotal += p.top + sz.cy + p.bottom;
        sz.cx = ClampSize(sz.cx < 0 ? 0 : sz.cx, c->GetMinWidth(), c->GetMaxWidth());
        widthNeeded = MaxI(widthNeeded, p.left + sz.cx + p.right);
        ++n;
    }
    const int paddingTotal = n > 1 ? m_iChildPadding * (n - 1) : 0;
    fixedTotal += paddingTotal;
    int share = 0;
    if (s > 0) share = MaxI(0, (avail.cy - fixedTotal) / s);

    // Placing pass.
    int y = r.top - vPos;
    int remaining = avail.cy;
    int fixedLeft = fixedTotal;
    int heightNeeded = 0;
    int k = 0, j = 0;
    for (int i = 0; i < m_items.GetSize(); ++i) {
        CControlUI* c = GetItemAt(i);
        if (!c->IsVisible()) continue;
        if (c->IsFloat()) {
            SetFloatPos(i);
            continue;
        }
        const RECT p = c->GetPadding();
        ++k;
        remaining -= p.top;
        const int limitW = MinI(WidthLimit(c), avail.cx - p.left - p.right);
        const int limitH = MinI(HeightLimit(c), remaining);
        fixedLeft -= p.top + p.bottom;
        if (k > 1) fixedLeft -= m_iChildPadding;

        SIZE sz = c->EstimateSize(SIZE{limitW, limitH});
        int height;
        if (sz.cy == 0) {
            ++j;
            height = ClampSize((j == s) ? MaxI(0, remaining - p.bottom - fixedLeft) : share, c->GetMinHeight(),
                               c->GetMaxHeight());
        } else {
            height = ClampSize(sz.cy, c->GetMinHeight(), c->GetMaxHeight());
            fixedLeft -= height;
        }

        const int width = CrossExtent(c->GetMaxWidth(), avail.cx - p.right - p.left, limitW, c->GetMinWidth());
        const int left = CrossStart(m_iChildAlign == DT_CENTER, m_iChildAlign == DT_RIGHT, r.left, r.right, hShown,
                                    hRange, hPos, p.left, p.right, width);

        RECT rcChild = {left, y + p.top, left + width, y + p.top + height};
        c->SetPos(rcChild, false);

        y += p.top + height + p.bottom + m_iChildPadding;
        heightNeeded += p.top + height + p.bottom;
        remaining -= height + p.bottom + m_iChildPadding;
    }

    UpdateScrollBars(r, widthNeeded, heightNeeded + paddingTotal);
}

} // namespace SkinUI
