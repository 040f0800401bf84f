#include "ui/controls/HorizontalLayout.h"

#include <cwchar>
#include <initializer_list>

#include "ui/controls/ScrollBar.h"
#include "ui/core/ParseUtil.h"
#include "ui/core/WindowManager.h"
#include "ui/draw/DrawEngine.h"

namespace SkinUI {

namespace {

int MinI(long a, long b) { return static_cast<int>(a < b ? a : b); }
int MaxI(long a, long b) { return static_cast<int>(a > b ? a : b); }

bool IsShown(const CScrollBarUI* bar) { return bar != nullptr && bar->IsVisible(); }

int WidthLimit(const CControlUI* c) { return c->GetFixedWidth() < 1 ? c->GetMaxWidth() : c->GetFixedWidth(); }
int HeightLimit(const CControlUI* c) { return c->GetFixedHeight() < 1 ? c->GetMaxHeight() : c->GetFixedHeight(); }

RECT Union3(const RECT& a, const RECT& b, const RECT& c)
{
    RECT u = a;
    for (const RECT* x : {&b, &c}) {
        if (x->left < u.left) u.left = x->left;
        if (x->top < u.top) u.top = x->top;
        if (x->right > u.right) u.right = x->right;
        if (x->bottom > u.bottom) u.bottom = x->bottom;
    }
    return u;
}

} // namespace

CHorizontalLayoutUI::CHorizontalLayoutUI()
    : m_iSepWidth(0), m_uButtonState(0), m_ptLastMouse(), m_rcNewPos(), m_bImmMode(false),
      m_pPostPaintManager(nullptr)
{
}

CHorizontalLayoutUI::~CHorizontalLayoutUI()
{
    LeavePostPaint();
}

LPCWSTR CHorizontalLayoutUI::GetClass() const
{
    return L"HorizontalLayout";
}

LPVOID CHorizontalLayoutUI::GetInterface(LPCWSTR pstrName)
{
    if (pstrName != nullptr && wcscmp(pstrName, L"HorizontalLayout") == 0) return this;
    return CContainerUI::GetInterface(pstrName);
}

UINT CHorizontalLayoutUI::GetControlFlags() const
{
    return (IsEnabled() && m_iSepWidth != 0) ? static_cast<UINT>(ControlFlagSetCursor) : 0u;
}

void CHorizontalLayoutUI::SetPos(RECT rc, bool bNeedInvalidate)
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

    // Measuring pass. A child without a fixed width always stretches, whatever it estimates.
    int n = 0, s = 0, fixedTotal = 0, heightNeeded = 0;
    for (int i = 0; i < m_items.GetSize(); ++i) {
        CControlUI* c = GetItemAt(i);
        if (!c->IsVisible() || c->IsFloat()) continue;
        const RECT p = c->GetPadding();
        SIZE sz;
        if (c->GetFixedWidth() == 0) {
            ++s;
            sz.cx = 0;
            sz.cy = c->GetFixedHeight();
        } else {
            SIZE offer = {MinI(avail.cx, WidthLimit(c)),
                          MinI(avail.cy - p.top - p.bottom, HeightLimit(c))};
            sz = c->EstimateSize(offer);
            if (sz.cx == 0) {
                ++s;
            } else {
                if (sz.cx < c->GetMinWidth()) sz.cx = c->GetMinWidth();
                if (sz.cx > c->GetMaxWidth()) sz.cx = c->GetMaxWidth();
            }
        }
        fixedTotal += p.left + sz.cx + p.right;
        if (sz.cy < 0) sz.cy = 0;
        if (sz.cy < c->GetMinHeight()) sz.cy = c->GetMinHeight();
        if (sz.cy > c->GetMaxHeight()) sz.cy = c->GetMaxHeight();
        heightNeeded = MaxI(heightNeeded, p.top + sz.cy + p.bottom);
        ++n;
    }
    const int paddingTotal = n > 1 ? m_iChildPadding * (n - 1) : 0;
    fixedTotal += paddingTotal;
    int share = 0;
    if (s > 0) share = MaxI(0, (avail.cx - fixedTotal) / s);

    // Placing pass.
    int x = r.left - hPos;
    int remaining = avail.cx;
    int fixedLeft = fixedTotal;
    int widthNeeded = 0;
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
        remaining -= p.left;
        const int limitW = MinI(WidthLimit(c), remaining);
        const int limitH = MinI(HeightLimit(c), avail.cy - p.top - p.bottom);
        fixedLeft -= p.left + p.right;
        if (k > 1) fixedLeft -= m_iChildPadding;

        SIZE sz = c->EstimateSize(SIZE{limitW, limitH});
        int width;
        if (c->GetFixedWidth() == 0 || sz.cx == 0) {
            ++j;
            width = (j == s) ? MaxI(0, remaining - p.right - fixedLeft) : share;
            if (width < c->GetMinWidth()) width = c->GetMinWidth();
            if (width > c->GetMaxWidth()) width = c->GetMaxWidth();
        } else {
            width = sz.cx;
            if (width < c->GetMinWidth()) width = c->GetMinWidth();
            if (width > c->GetMaxWidth()) width = c->GetMaxWidth();
            fixedLeft -= width;
        }

        int height = c->GetMaxHeight();
        if (height == 0) height = avail.cy - p.top - p.bottom;
        if (height < 0) height = 0;
        if (height > limitH) height = limitH;
        if (height < c->GetMinHeight()) height = c->GetMinHeight();

        int top;
        if (m_iChildVAlign == DT_VCENTER) {
            int center = (r.top + r.bottom) / 2;
            if (vShown) center += vRange / 2 - vPos;
            top = center - height / 2;
        } else if (m_iChildVAlign == DT_BOTTOM) {
            top = r.bottom + (vShown ? vRange - vPos : 0) - p.bottom - height;
        } else {
            top = r.top - vPos + p.top;
        }

        RECT rcChild = {x + p.left, top, x + p.left + width, top + height};
        c->SetPos(rcChild, false);

        x += p.left + width + p.right + m_iChildPadding;
        widthNeeded += p.left + width + p.right;
        remaining -= width + p.right + m_iChildPadding;
    }

    UpdateScrollBars(r, widthNeeded + paddingTotal, heightNeeded);
}

void CHorizontalLayoutUI::SetSeparatorImmediate(bool bImmediately)
{
    if (bImmediately != m_bImmMode && IsDragging() && !m_bImmMode) LeavePostPaint();
    m_bImmMode = bImmediately;
}

RECT CHorizontalLayoutUI::GetSeparatorRect(bool bUseDragRect) const
{
    const RECT& R = (bUseDragRect && IsDragging()) ? m_rcNewPos : m_rcItem;
    const int s = m_iSepWidth;
    if (s >= 0) return RECT{R.right - s, R.top, R.right, R.bottom};
    return RECT{R.left, R.top, R.left - s, R.bottom};
}

void CHorizontalLayoutUI::JoinPostPaint()
{
    // A press whose release was lost (capture taken away) must not add a second entry.
    if (m_pPostPaintManager != nullptr || m_pManager == nullptr) return;
    if (m_pManager->AddPostPaint(this)) m_pPostPaintManager = m_pManager;
}

void CHorizontalLayoutUI::LeavePostPaint()
{
    if (m_pPostPaintManager == nullptr) return;
    m_pPostPaintManager->RemovePostPaint(this);
    m_pPostPaintManager = nullptr;
}

void CHorizontalLayoutUI::DoEvent(UIEvent& event)
{
    if (m_iSepWidth != 0) {
        const int s = m_iSepWidth;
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
            const int x = event.mousePos.x;
            const int d = x - m_ptLastMouse.x;
            m_ptLastMouse = event.mousePos;
            if (s > 0) {
                if (d > 0 && x < m_rcNewPos.right - s) return;
                if (d < 0 && x > m_rcNewPos.right) return;
            } else {
                if (d > 0 && x < m_rcNewPos.left) return;
                if (d < 0 && x > m_rcNewPos.left - s) return;
            }
            RECT r = m_rcNewPos;
            if (s > 0) r.right += d;
            else r.left += d;
            const int oldWidth = m_rcNewPos.right - m_rcNewPos.left;
            if (r.right - r.left <= GetMinWidth()) {
                if (oldWidth <= GetMinWidth()) return;
                if (s > 0) r.right = r.left + GetMinWidth();
                else r.left = r.right - GetMinWidth();
            }
            if (r.right - r.left >= GetMaxWidth()) {
                if (oldWidth >= GetMaxWidth()) return;
                if (s > 0) r.right = r.left + GetMaxWidth();
                else r.left = r.right - GetMaxWidth();
            }
            const RECT oldBand = GetSeparatorRect(true);
            m_rcNewPos = r;
            m_cxyFixed.cx = r.right - r.left;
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
                ::SetCursor(::LoadCursorW(nullptr, MAKEINTRESOURCEW(32644)));
                return;
            }
        }
    }
    CContainerUI::DoEvent(event);
}

void CHorizontalLayoutUI::DoPostPaint(HDC hDC, const RECT& /*rcPaint*/)
{
    if (IsDragging() && !m_bImmMode) CDrawEngine::DrawColor(hDC, GetSeparatorRect(true), 0xAA000000);
}

void CHorizontalLayoutUI::SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue)
{
    if (wcscmp(pstrName, L"sepwidth") == 0) SetSepWidth(ParseInt(pstrValue));
    else if (wcscmp(pstrName, L"sepimm") == 0) SetSeparatorImmediate(ParseBool(pstrValue));
    else CContainerUI::SetAttribute(pstrName, pstrValue);
}

} // namespace SkinUI
