#include "ui/controls/HorizontalLayout.h"

#include <cwchar>

namespace SkinUI {

namespace {

int MinI(long a, long b) { return static_cast<int>(a < b ? a : b); }
int MaxI(long a, long b) { return static_cast<int>(a > b ? a : b); }

} // namespace

CHorizontalLayoutUI::CHorizontalLayoutUI() : CLinearLayoutUI(false)
{
}

void CHorizontalLayoutUI::SetPos(RECT rc, bool bNeedInvalidate)
{
    ScrollState sc;
    const RECT r = PlaceSelf(rc, bNeedInvalidate, sc);
    if (m_items.GetSize() == 0) {
        UpdateScrollBars(r, 0, 0);
        return;
    }
    const bool vShown = sc.vShown;
    const int hPos = sc.hPos, hRange = sc.hRange, vPos = sc.vPos, vRange = sc.vRange;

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
            if (sz.cx == 0)
                ++s;
            else
                sz.cx = ClampSize(sz.cx, c->GetMinWidth(), c->GetMaxWidth());
        }
        fixedTotal += p.left + sz.cx + p.right;
        sz.cy = ClampSize(sz.cy < 0 ? 0 : sz.cy, c->GetMinHeight(), c->GetMaxHeight());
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
            width = ClampSize((j == s) ? MaxI(0, remaining - p.right - fixedLeft) : share, c->GetMinWidth(),
                              c->GetMaxWidth());
        } else {
            width = ClampSize(sz.cx, c->GetMinWidth(), c->GetMaxWidth());
            fixedLeft -= width;
        }

        const int height = CrossExtent(c->GetMaxHeight(), avail.cy - p.top - p.bottom, limitH, c->GetMinHeight());
        const int top = CrossStart(m_iChildVAlign == DT_VCENTER, m_iChildVAlign == DT_BOTTOM, r.top, r.bottom, vShown,
                                   vRange, vPos, p.top, p.bottom, height);

        RECT rcChild = {x + p.left, top, x + p.left + width, top + height};
        c->SetPos(rcChild, false);

        x += p.left + width + p.right + m_iChildPadding;
        widthNeeded += p.left + width + p.right;
        remaining -= width + p.right + m_iChildPadding;
    }

    UpdateScrollBars(r, widthNeeded + paddingTotal, heightNeeded);
}

} // namespace SkinUI
