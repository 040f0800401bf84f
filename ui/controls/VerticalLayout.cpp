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

// The layouts' size limit along one axis: the fixed size, or the maximum when not fixed.
int WidthLimit(const CControlUI* c) { return c->GetFixedWidth() < 1 ? c->GetMaxWidth() : c->GetFixedWidth(); }
int HeightLimit(const CControlUI* c) { return c->GetFixedHeight() < 1 ? c->GetMaxHeight() : c->GetFixedHeight(); }

RECT Union3(const RECT& a, const RECT& b, const RECT& c)
{
    RECT u = a;
    if (b.left < u.left) u.left = b.left;
    if (b.top < u.top) u.top = b.top;
    if (b.right > u.right) u.right = b.right;
    if (b.bottom > u.bottom) u.bottom = b.bottom;
    if (c.left < u.left) u.left = c.left;
    if (c.top < u.top) u.top = c.top;
    if (c.right > u.right) u.right = c.right;
    if (c.bottom > u.bottom) u.bottom = c.bottom;
    return u;
}

} // namespace

CVerticalLayoutUI::CVerticalLayoutUI()
    : m_iSepHeight(0), m_uButtonState(0), m_ptLastMouse(), m_rcNewPos(), m_bImmMode(false),
      m_pPostPaintManager(nullptr)
{
}

CVerticalLayoutUI::~CVerticalLayoutUI()
{
    LeavePostPaint();
}

LPCWSTR CVerticalLayoutUI::GetClass() const
{
    return L"VerticalLayout";
}

LPVOID CVerticalLayoutUI::GetInterface(LPCWSTR pstrName)
{
    if (pstrName != nullptr && wcscmp(pstrName, L"VerticalLayout") == 0) return this;
    return CContainerUI::GetInterface(pstrName);
}

UINT CVerticalLayoutUI::GetControlFlags() const
{
    return (IsEnabled() && m_iSepHeight != 0) ? static_cast<UINT>(ControlFlagSetCursor) : 0u;
}

void CVerticalLayoutUI::SetPos(RECT rc, bool bNeedInvalidate)
{
    CControlUI::SetPos(rc, bNeedInvalidate);
    rc = m_rcItem;

    RECT r = {rc.left + m_rcInset.left, rc.top + m_rcInset.top, rc.right - m_rcInset.right,
              rc.bottom - m_rcInset.bottom};
    const bool vShown = IsShown(m_pVerticalScrollBar);
    const bool hShown = IsShown(m_pHorizontalScrollBar);
    if (vShown) r.right -= m_pVerticalScrollBar->GetFixedWidth();
    if (hShown) r.bottom -= m_pHorizontalScrollBar->GetFixedHeight();

    if (m_items.GetSize() == 0) {
        UpdateScrollBars(r, 0, 0);
        return;
    }

    const int hPos = hShown ? m_pHorizontalScrollBar->GetScrollPos() : 0;
    const int hRange = hShown ? m_pHorizontalScrollBar->GetScrollRange() : 0;
    const int vPos = vShown ? m_pVerticalScrollBar->GetScrollPos() : 0;
    const int vRange = vShown ? m_pVerticalScrollBar->GetScrollRange() : 0;

    SIZE avail = {r.right - r.left + hRange, r.bottom - r.top + vRange};

    // Measuring pass: what the fixed and estimated children take, and how many stretch.
    int n = 0, s = 0, fixedTotal = 0, widthNeeded = 0;
    for (int i = 0; i < m_items.GetSize(); ++i) {
        CControlUI* c = GetItemAt(i);
        if (!c->IsVisible() || c->IsFloat()) continue;
        const RECT p = c->GetPadding();
        SIZE offer = {MinI(avail.cx - p.left - p.right, WidthLimit(c)), MinI(avail.cy, HeightLimit(c))};
        SIZE sz = c->EstimateSize(offer);
        if (sz.cy == 0) {
            ++s;
        } else {
            if (sz.cy < c->GetMinHeight()) sz.cy = c->GetMinHeight();
            if (sz.cy > c->GetMaxHeight()) sz.cy = c->GetMaxHeight();
        }
        fixedTotal += p.top + sz.cy + p.bottom;
        if (sz.cx < 0) sz.cx = 0;
        if (sz.cx < c->GetMinWidth()) sz.cx = c->GetMinWidth();
        if (sz.cx > c->GetMaxWidth()) sz.cx = c->GetMaxWidth();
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
            height = (j == s) ? MaxI(0, remaining - p.bottom - fixedLeft) : share;
            if (height < c->GetMinHeight()) height = c->GetMinHeight();
            if (height > c->GetMaxHeight()) height = c->GetMaxHeight();
        } else {
            height = sz.cy;
            if (height < c->GetMinHeight()) height = c->GetMinHeight();
            if (height > c->GetMaxHeight()) height = c->GetMaxHeight();
            fixedLeft -= height;
        }

        int width = c->GetMaxWidth();
        if (width == 0) width = avail.cx - p.right - p.left;
        if (width < 0) width = 0;
        if (width > limitW) width = limitW;
        if (width < c->GetMinWidth()) width = c->GetMinWidth();

        int left;
        if (m_iChildAlign == DT_CENTER) {
            int center = (r.left + r.right) / 2;
            if (hShown) center += hRange / 2 - hPos;
            left = center - width / 2;
        } else if (m_iChildAlign == DT_RIGHT) {
            left = r.right + (hShown ? hRange - hPos : 0) - p.right - width;
        } else {
            left = r.left - hPos + p.left;
        }

        RECT rcChild = {left, y + p.top, left + width, y + p.top + height};
        c->SetPos(rcChild, false);

        y += p.top + height + p.bottom + m_iChildPadding;
        heightNeeded += p.top + height + p.bottom;
        remaining -= height + p.bottom + m_iChildPadding;
    }

    UpdateScrollBars(r, widthNeeded, heightNeeded + paddingTotal);
}

void CVerticalLayoutUI::SetSeparatorImmediate(bool bImmediately)
{
    if (bImmediately != m_bImmMode && IsDragging() && !m_bImmMode) LeavePostPaint();
    m_bImmMode = bImmediately;
}

RECT CVerticalLayoutUI::GetSeparatorRect(bool bUseDragRect) const
{
    const RECT& R = (bUseDragRect && IsDragging()) ? m_rcNewPos : m_rcItem;
    const int s = m_iSepHeight;
    if (s >= 0) return RECT{R.left, MaxI(R.bottom - s, R.top), R.right, R.bottom};
    return RECT{R.left, R.top, R.right, MinI(R.top - s, R.bottom)};
}

void CVerticalLayoutUI::JoinPostPaint()
{
    // A press whose release was lost (capture taken away) must not add a second entry.
    if (m_pPostPaintManager != nullptr || m_pManager == nullptr) return;
    if (m_pManager->AddPostPaint(this)) m_pPostPaintManager = m_pManager;
}

void CVerticalLayoutUI::LeavePostPaint()
{
    if (m_pPostPaintManager == nullptr) return;
    m_pPostPaintManager->RemovePostPaint(this);
    m_pPostPaintManager = nullptr;
}

void CVerticalLayoutUI::DoEvent(UIEvent& event)
{
    if (m_iSepHeight != 0) {
        const int s = m_iSepHeight;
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
            const int y = event.mousePos.y;
            const int d = y - m_ptLastMouse.y;
            m_ptLastMouse = event.mousePos;
            if (s > 0) {
                if (d > 0 && y < m_rcNewPos.bottom + s) return;
                if (d < 0 && y > m_rcNewPos.bottom) return;
            } else {
                if (d > 0 && y < m_rcNewPos.top) return;
                if (d < 0 && y > m_rcNewPos.top + s) return;
            }
            RECT r = m_rcNewPos;
            if (s > 0) r.bottom += d;
            else r.top += d;
            const int oldHeight = m_rcNewPos.bottom - m_rcNewPos.top;
            if (r.bottom - r.top <= GetMinHeight()) {
                if (oldHeight <= GetMinHeight()) return;
                if (s > 0) r.bottom = r.top + GetMinHeight();
                else r.top = r.bottom - GetMinHeight();
            }
            if (r.bottom - r.top >= GetMaxHeight()) {
                if (oldHeight >= GetMaxHeight()) return;
                if (s > 0) r.bottom = r.top + GetMaxHeight();
                else r.top = r.bottom - GetMaxHeight();
            }
            const RECT oldBand = GetSeparatorRect(true);
            m_rcNewPos = r;
            m_cxyFixed.cy = r.bottom - r.top;
            if (m_bImmMode) {
                m_rcItem = r;
                NeedParentUpdate();
            } else if (m_pManager != nullptr) {
                RECT dirty = Union3(oldBand, GetSeparatorRect(true), GetSeparatorRect(false));
                m_pManager->Invalidate(dirty);
            }
            return;
        }
        if (event.type == EventSetCursor && IsEnabled()) {
            RECT band = GetSeparatorRect(false);
            if (::PtInRect(&band, event.mousePos)) {
                ::SetCursor(::LoadCursorW(nullptr, MAKEINTRESOURCEW(32645)));
                return;
            }
        }
    }
    CContainerUI::DoEvent(event);
}

void CVerticalLayoutUI::DoPostPaint(HDC hDC, const RECT& /*rcPaint*/)
{
    if (IsDragging() && !m_bImmMode) CDrawEngine::DrawColor(hDC, GetSeparatorRect(true), 0xAA000000);
}

void CVerticalLayoutUI::SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue)
{
    if (wcscmp(pstrName, L"sepheight") == 0) SetSepHeight(ParseInt(pstrValue));
    else if (wcscmp(pstrName, L"sepimm") == 0) SetSeparatorImmediate(ParseBool(pstrValue));
    else CContainerUI::SetAttribute(pstrName, pstrValue);
}

} // namespace SkinUI
