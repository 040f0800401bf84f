// The rows of a list: layout in the columns, scrolling, hit testing and painting that look only
// at the rows in view.
#include <algorithm>

#include "ui/controls/List.h"
#include "ui/controls/ScrollBar.h"
#include "ui/core/WindowManager.h"
#include "ui/draw/DrawClip.h"
#include "ui/draw/DrawEngine.h"

namespace SkinUI {

namespace {

// A missing bar counts as hidden, so callers may use the bar pointer once this has returned true.
bool IsShown(const CScrollBarUI* bar) { return bar != nullptr && bar->IsVisible(); }

// Touching edges do not count and an empty rectangle meets nothing: rows at 0..20 and 20..40 do
// not intersect.
bool Intersects(const RECT& a, const RECT& b)
{
    RECT tmp;
    return ::IntersectRect(&tmp, &a, &b) != FALSE;
}

// Right and bottom edges are outside, so of two rows at 0..20 and 20..40 the point y = 20 belongs
// to the second alone.
bool Contains(const RECT& rc, POINT pt)
{
    return pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom;
}

// Null when the control is null or does not offer the interface. The cast from a void pointer
// adjusts nothing, so GetInterface has to hand out a pointer that already is an IListItemUI.
IListItemUI* AsItem(CControlUI* pControl)
{
    return pControl != nullptr ? static_cast<IListItemUI*>(pControl->GetInterface(L"IListItem")) : nullptr;
}

} // namespace

// Slots start out invalid, so until SetPos has laid out the rows, scrolling, hit testing and
// painting take their paths without slots. The owner may be null and is tested before use.
CListBodyUI::CListBodyUI(CListUI* pOwner) : m_pOwner(pOwner), m_bSlotsValid(false), m_bHasFloat(false)
{
}

// ---------------------------------------------------------------- slots

POINT CListBodyUI::Origin() const
{
    // The screen point of the content's top left corner, which slot offsets are measured from.
    // With the item's top at 100, an inset of 5 and a scroll of 30 it lies at y = 75, so a slot
    // with top 40 stands at y = 115.
    const SIZE pos = GetScrollPos();
    return POINT{m_rcItem.left + m_rcInset.left - pos.cx, m_rcItem.top + m_rcInset.top - pos.cy};
}

// Brings one row to the current scroll position. Scrolling leaves rows out of view where they
// were; the slot's applied value records the scroll position a row was last placed for, and the
// difference is made up here in one move. A row that already agrees is left alone, so repeated
// calls cost little.
void CListBodyUI::SyncAt(int i)
{
    if (!SlotsValid() || i < 0 || i >= static_cast<int>(m_slots.size())) return;
    Slot& slot = m_slots[static_cast<size_t>(i)];
    // Hidden and floating rows are not placed by the flow and so do not follow the scroll position
    // here.
    if (!slot.flows) return;
    const SIZE now = GetScrollPos();
    if (slot.applied.cx == now.cx && slot.applied.cy == now.cy) return;
    // Content moves against the scroll: applied at 0 and now at 30 gives -30, so the row goes up
    // by 30.
    const SIZE offset = {slot.applied.cx - now.cx, slot.applied.cy - now.cy};
    slot.applied = now;
    ChildAt(i)->Move(offset, false);
}

void CListBodyUI::SyncRow(CControlUI* pRow)
{
    if (pRow != nullptr) SyncAt(m_items.Find(pRow));
}

// Must run before rows are added, removed or reordered, because slots are matched to rows by
// index. Rows that lag behind the scroll position are moved first: once the slots are cleared,
// nothing records how far they lag.
void CListBodyUI::DropSlots()
{
    if (SlotsValid()) {
        for (int i = 0; i < static_cast<int>(m_slots.size()); ++i) SyncAt(i);
    }
    m_slots.clear();
    m_bSlotsValid = false;
}

// Finds the rows meeting the screen band [top, bottom) by two binary searches. With slots 0..20,
// 20..40 and 40..60 and the origin at 0, the band 20..41 gives first = 1 and last = 2. When no row
// meets it, last is first - 1 and a loop over the run does nothing. Hidden rows can lie inside the
// run, so callers still check for them.
void CListBodyUI::RowsIn(int top, int bottom, int& first, int& last) const
{
    // Slots are in order along the axis: the rows meeting the band are one run.
    const int originY = Origin().y;
    const auto begin = m_slots.begin();
    // The first slot that ends below the band's top; one ending exactly there is left out.
    const auto from = std::upper_bound(begin, m_slots.end(), top - originY,
                                       [](int y, const Slot& s) { return y < s.bottom; });
    // The first slot from there on that starts at or below the band's bottom, hence one past the
    // run.
    const auto to = std::lower_bound(from, m_slots.end(), bottom - originY,
                                     [](const Slot& s, int y) { return s.top < y; });
    first = static_cast<int>(from - begin);
    last = static_cast<int>(to - begin) - 1;
}

bool CListBodyUI::SetItemIndex(CControlUI* pControl, int iNewIndex)
{
    DropSlots();
    return CVerticalLayoutUI::SetItemIndex(pControl, iNewIndex);
}

bool CListBodyUI::SetMultiItemIndex(CControlUI* pStartControl, int iCount, int iNewStartIndex)
{
    DropSlots();
    return CVerticalLayoutUI::SetMultiItemIndex(pStartControl, iCount, iNewStartIndex);
}

bool CListBodyUI::Add(CControlUI* pControl)
{
    DropSlots();
    return CVerticalLayoutUI::Add(pControl);
}

bool CListBodyUI::AddAt(CControlUI* pControl, int iIndex)
{
    DropSlots();
    return CVerticalLayoutUI::AddAt(pControl, iIndex);
}

bool CListBodyUI::Remove(CControlUI* pControl, bool bDoNotDestroy)
{
    DropSlots();
    return CVerticalLayoutUI::Remove(pControl, bDoNotDestroy);
}

// The slots go without a sync, unlike in DropSlots, since the rows themselves are being removed
// and their positions no longer matter.
void CListBodyUI::RemoveAll()
{
    m_slots.clear();
    m_bSlotsValid = false;
    CVerticalLayoutUI::RemoveAll();
}

// ---------------------------------------------------------------- layout

void CListBodyUI::SetPos(RECT rc, bool bNeedInvalidate)
{
    CControlUI::SetPos(rc, bNeedInvalidate);
    RECT r = {m_rcItem.left + m_rcInset.left, m_rcItem.top + m_rcInset.top, m_rcItem.right - m_rcInset.right,
              m_rcItem.bottom - m_rcInset.bottom};
    const bool vShown = IsShown(m_pVerticalScrollBar);
    const bool hShown = IsShown(m_pHorizontalScrollBar);
    if (vShown) r.right -= m_pVerticalScrollBar->GetFixedWidth();
    if (hShown) r.bottom -= m_pHorizontalScrollBar->GetFixedHeight();

    ListStyle* style = m_pOwner != nullptr ? m_pOwner->GetListStyle() : nullptr;
    const int availW = r.right - r.left;
    const int availH = r.bottom - r.top;
    // Rows span the whole content and not just the view: 200 visible with a horizontal range of 50
    // gives 250. Columns, when there are any, override this with the distance from the first one's
    // left to the last one's right.
    int width = availW + (hShown ? m_pHorizontalScrollBar->GetScrollRange() : 0);
    const int lineSize = style != nullptr && style->hLineSize > 0 ? style->hLineSize : 0;
    // The separator line takes room between rows on top of the child padding: padding 2 and a line
    // of 1 put rows 3 apart.
    const int gap = m_iChildPadding + lineSize;
    if (style != nullptr && style->columnCount > 0) {
        width = style->columns[style->columnCount - 1].right - style->columns[0].left;
    }

    // What the rows need across: the header's width when it has items, else the widest row.
    int widthNeeded = 0;
    int n = 0;
    CListHeaderUI* header = m_pOwner != nullptr ? m_pOwner->GetHeader() : nullptr;
    const bool headerWidth = header != nullptr && header->GetCount() > 0;
    for (int i = 0; i < m_items.GetSize(); ++i) {
        CControlUI* c = ChildAt(i);
        if (!c->IsVisible() || c->IsFloat()) continue;
        // Counted before the header test below, since the number of gaps is needed even when rows
        // are not measured for width.
        ++n;
        if (headerWidth) continue;
        const SIZE sz = c->EstimateSize(SIZE{width, availH});
        int cx = sz.cx < 0 ? 0 : sz.cx;
        if (cx < c->GetMinWidth()) cx = c->GetMinWidth();
        if (cx > c->GetMaxWidth()) cx = c->GetMaxWidth();
        if (cx > widthNeeded) widthNeeded = cx;
    }
    if (headerWidth) {
        widthNeeded = header->EstimateSize(SIZE{availW, availH}).cx;
        if (widthNeeded < 0) widthNeeded = 0;
    }

    const SIZE scroll = GetScrollPos();
    const int x = r.left - scroll.cx;
    const int originY = r.top - scroll.cy;
    int y = originY;
    int remaining = availH;
    int heightNeeded = 0;
    int drawIndex = 0;
    // Each slot starts as not flowing, which holds for hidden and floating rows; the flowing ones
    // are filled in below. The earlier applied values can be dropped because SetPos gives those
    // rows absolute rectangles.
    m_slots.assign(static_cast<size_t>(m_items.GetSize()), Slot{0, 0, false, 0, scroll});
    m_bHasFloat = false;
    for (int i = 0; i < m_items.GetSize(); ++i) {
        CControlUI* c = ChildAt(i);
        Slot& slot = m_slots[static_cast<size_t>(i)];
        // Rows that take no place keep the order of the slots: an empty band where the next row starts.
        slot.top = slot.bottom = y - originY;
        if (!c->IsVisible()) continue;
        if (c->IsFloat()) {
            m_bHasFloat = true;
            SetFloatPos(i);
            continue;
        }
        const RECT p = c->GetPadding();
        remaining -= p.top;
        // A fixed size below 1 means none is set, so the maximum is the limit, cut down to the
        // room left by the padding.
        int w = c->GetFixedWidth() < 1 ? c->GetMaxWidth() : c->GetFixedWidth();
        if (w > width - p.left - p.right) w = width - p.left - p.right;
        int hLimit = c->GetFixedHeight() < 1 ? c->GetMaxHeight() : c->GetFixedHeight();
        if (hLimit > remaining) hLimit = remaining;
        const SIZE sz = c->EstimateSize(SIZE{w, hLimit});
        int cy = sz.cy;
        if (cy < c->GetMinHeight()) cy = c->GetMinHeight();
        if (cy > c->GetMaxHeight()) cy = c->GetMaxHeight();
        // The estimated width plays no part. With a width of 250, padding of 5 on both sides and a
        // large maximum, w and cx are 240; a fixed width of 100 makes both 100. The minimum is
        // applied last and so wins over the available room.
        int cx = c->GetMaxWidth();
        if (cx == 0) cx = width - p.left - p.right;
        if (cx < 0) cx = 0;
        if (cx > w) cx = w;
        if (cx < c->GetMinWidth()) cx = c->GetMinWidth();
        const RECT rcChild = {x + p.left, y + p.top, x + p.left + cx, y + p.top + cy + p.bottom};
        c->SetPos(rcChild, false);
        slot.top = rcChild.top - originY;
        // The slot reaches past the row to the end of its separator line, matching the band in
        // PaintRows. A repaint touching just the line therefore still finds the row that draws it.
        slot.bottom = rcChild.bottom + p.bottom + lineSize - originY;
        slot.flows = true;
        // Numbers list items in flow order, so hidden, floating and non-item rows use up no
        // number.
        if (AsItem(c) != nullptr) slot.drawIndex = drawIndex++;
        heightNeeded += p.top + cy + p.bottom;
        y += p.top + cy + p.bottom + gap;
        remaining -= cy + p.bottom + gap;
    }
    // Set before the bars are updated, so that anything run from that call already finds the
    // finished slots.
    m_bSlotsValid = true;
    // Gaps lie between rows and not after the last: three rows of 20 with a gap of 2 need 60 + 4 =
    // 64.
    UpdateScrollBars(r, widthNeeded, heightNeeded + (n > 1 ? gap * (n - 1) : 0));
    // Every flowing row now agrees with the bars: placed at this scroll position, moved along
    // with a refused pass, or placed again by a nested pass.
    const SIZE now = GetScrollPos();
    for (Slot& slot : m_slots) slot.applied = now;
}

// Scrolls by moving just the rows that leave or enter the view. With rows of 20 in a view of 40,
// going from 0 to 20 moves rows 0 and 1, then row 2; row 1 is in both views but already agrees the
// second time. Later rows keep their old applied value until SyncAt reaches them.
void CListBodyUI::SetScrollPos(SIZE szPos)
{
    // Without slots, or with floating children, the base class scrolls. DropSlots must come first:
    // it syncs to the position in force, which has to be the old one for the rows to start out
    // level.
    if (!SlotsValid() || m_bHasFloat) {
        const int oldX = GetScrollPos().cx;
        DropSlots();
        CVerticalLayoutUI::SetScrollPos(szPos);
        const int dx = GetScrollPos().cx - oldX;
        FollowHorizontal(dx);
        return;
    }
    // The rows in the old view leave it and the rows of the new view enter it: only those are
    // moved now; the others agree again when they next come into view.
    const RECT rcClient = GetClientPos();
    int oldFirst = 0, oldLast = -1;
    // RowsIn works from the current scroll position, so the old run has to be found before the
    // bars change and the new one after.
    RowsIn(rcClient.top, rcClient.bottom, oldFirst, oldLast);
    const SIZE old = GetScrollPos();
    if (IsShown(m_pVerticalScrollBar)) m_pVerticalScrollBar->SetScrollPos(szPos.cy);
    if (IsShown(m_pHorizontalScrollBar)) m_pHorizontalScrollBar->SetScrollPos(szPos.cx);
    // Read back and compared with the old position instead of trusting szPos, so a request that
    // changes nothing ends without moves or a repaint.
    const SIZE now = GetScrollPos();
    const int dx = now.cx - old.cx;
    if (dx == 0 && now.cy == old.cy) return;
    for (int i = oldFirst; i <= oldLast; ++i) SyncAt(i);
    int first = 0, last = -1;
    RowsIn(rcClient.top, rcClient.bottom, first, last);
    for (int i = first; i <= last; ++i) SyncAt(i);
    Invalidate();
    FollowHorizontal(dx);
}

// Keeps the header in step with a sideways scroll and copies the moved item rectangles to the
// style's columns, which SetPos reads for the row width. Scrolling right by 15 moves the items
// left by 15.
void CListBodyUI::FollowHorizontal(int dx)
{
    if (dx == 0 || m_pOwner == nullptr) return;
    CListHeaderUI* header = m_pOwner->GetHeader();
    if (header == nullptr) return;
    ListStyle* style = m_pOwner->GetListStyle();
    // Column entries are indexed by header item, so the index has to stay below ListMaxColumns
    // however many items the header holds.
    const int count = header->GetCount() < ListMaxColumns ? header->GetCount() : ListMaxColumns;
    for (int i = 0; i < count; ++i) {
        CControlUI* item = header->GetItemAt(i);
        if (!item->IsVisible() || item->IsFloat()) continue;
        item->Move(SIZE{-dx, 0}, false);
        style->columns[i] = item->GetPos();
    }
    header->Invalidate();
}

// ---------------------------------------------------------------- input and hit testing

void CListBodyUI::DoEvent(UIEvent& event)
{
    if (m_pOwner == nullptr) {
        CControlUI::DoEvent(event);
        return;
    }
    if (!IsMouseEnabled() && IsMouseEvent(event.type)) {
        m_pOwner->DoEvent(event);
        return;
    }
    if (event.type == EventScrollWheel && IsShown(m_pHorizontalScrollBar) && m_pHorizontalScrollBar->IsEnabled() &&
        Contains(m_pHorizontalScrollBar->GetPos(), event.mousePos)) {
        // Over the horizontal bar the wheel scrolls sideways, by the turn's real amount.
        CContainerUI::DoEvent(event);
        return;
    }
    m_pOwner->DoEvent(event);
}

// For a plain hit test, asks the scroll bars, then the rows at the point's height, then the body
// itself. Other searches, and bodies with floating children or a cover, go to the base class,
// because the slots describe flowing rows alone.
CControlUI* CListBodyUI::FindControl(FindControlProc Proc, LPVOID pData, UINT uFlags)
{
    const bool fast = (uFlags & FindHitTest) != 0 && (uFlags & (FindUpdateTest | FindMeFirst)) == 0 &&
                      SlotsValid() && !m_bHasFloat && m_pCover == nullptr;
    if (!fast) return CVerticalLayoutUI::FindControl(Proc, pData, uFlags);
    if ((uFlags & FindVisible) != 0 && !IsVisible()) return nullptr;
    if ((uFlags & FindEnabled) != 0 && !IsEnabled()) return nullptr;
    // Valid because a hit test passes a point as its data; the flags checked above ensure it is
    // one.
    const POINT pt = *static_cast<const POINT*>(pData);
    if (!Contains(m_rcItem, pt)) return nullptr;
    // With the mouse disabled the bars and the body cannot be hit, yet the rows still can.
    const bool skipMe = !IsMouseEnabled();
    if (!skipMe) {
        CScrollBarUI* bars[2] = {m_pVerticalScrollBar, m_pHorizontalScrollBar};
        for (CScrollBarUI* bar : bars) {
            if (bar == nullptr) continue;
            CControlUI* found = bar->FindControl(Proc, pData, uFlags);
            if (found != nullptr) return found;
        }
    }
    if (m_bMouseChildEnabled && Contains(GetClientPos(), pt)) {
        // Only the rows at the point's height can hold it.
        int first = 0, last = -1;
        RowsIn(pt.y, pt.y + 1, first, last);
        for (int i = first; i <= last; ++i) {
            // The row may still stand where an earlier scroll position left it, and its own test
            // compares the point with that rectangle.
            SyncAt(i);
            CControlUI* found = ChildAt(i)->FindControl(Proc, pData, uFlags);
            if (found != nullptr) return found;
        }
    }
    if (skipMe) return nullptr;
    return Proc(this, pData);
}

// ---------------------------------------------------------------- painting

bool CListBodyUI::PaintRows(HDC hDC, const RECT& rcPaint, CControlUI* pStopControl, int first, int last)
{
    const ListStyle* style = m_pOwner != nullptr ? m_pOwner->GetListStyle() : nullptr;
    const int lineSize = style != nullptr ? style->hLineSize : 0;
    const RECT rcClient = GetClientPos();
    const bool slots = SlotsValid();
    int drawIndex = 0;
    for (int i = first; i <= last; ++i) {
        CControlUI* child = ChildAt(i);
        if (child == pStopControl) return false;
        if (!child->IsVisible() || child->IsFloat()) continue;
        // Has to come before any use of the row's rectangle, which may be out of date after
        // scrolling.
        if (slots) SyncAt(i);
        IListItemUI* item = AsItem(child);
        if (item != nullptr) {
            // With slots the run can begin far down the list, so the number comes from the layout.
            // Without them PaintContent starts at row 0 and counting along gives the same
            // numbering.
            item->SetDrawIndex(slots ? m_slots[static_cast<size_t>(i)].drawIndex : drawIndex);
            ++drawIndex;
            // Drawn ahead of the row's own test because the line lies below the row's rectangle
            // and may need painting when the row does not.
            if (lineSize > 0) {
                const RECT& rc = child->GetPos();
                const int bandTop = rc.bottom + child->GetPadding().bottom;
                const RECT band = {rc.left, bandTop, rc.right, bandTop + lineSize};
                if (Intersects(band, rcPaint)) {
                    // The line is centred in its band: a band starting at 100 with a size of 3 is
                    // drawn at y = 101.
                    const int yLine = band.top + lineSize / 2;
                    const RECT line = {band.left, yLine, band.right, yLine};
                    CDrawEngine::DrawLine(hDC, line, lineSize, AdjustColor(style->hLineColor));
                }
            }
        }
        const RECT& rc = child->GetPos();
        if (!Intersects(rcPaint, rc) || !Intersects(rcClient, rc)) continue;
        if (!child->DoPaint(hDC, rcPaint, pStopControl)) return false;
    }
    return true;
}

// Paints the control itself, then flowing rows, floating children and scroll bars, so that each
// lies over the ones before. An area outside the body returns true, as painting elsewhere may go
// on.
bool CListBodyUI::PaintContent(HDC hDC, const RECT& rcPaint, CControlUI* pStopControl)
{
    RECT rcTemp;
    if (!::IntersectRect(&rcTemp, &rcPaint, &m_rcItem)) return true;
    CDrawClip clip;
    CDrawClip::ClipToRect(hDC, rcTemp, clip);
    CControlUI::PaintContent(hDC, rcPaint, pStopControl);

    if (!m_items.IsEmpty()) {
        const RECT rcClient = GetClientPos();
        RECT rcInner;
        if (::IntersectRect(&rcInner, &rcPaint, &rcClient)) {
            CDrawClip childClip;
            CDrawClip::ClipToRect(hDC, rcInner, childClip);
            int first = 0;
            int last = m_items.GetSize() - 1;
            // Uses the part of the paint area inside the client area, so rows out of view are
            // neither moved nor painted. Without slots the whole list is walked.
            if (SlotsValid()) RowsIn(rcInner.top, rcInner.bottom, first, last);
            if (!PaintRows(hDC, rcPaint, pStopControl, first, last)) return false;
        }
        if (m_bHasFloat) {
            for (int i = 0; i < m_items.GetSize(); ++i) {
                CControlUI* child = ChildAt(i);
                if (!child->IsVisible() || !child->IsFloat()) continue;
                // Floating children are tested against the whole item rectangle, not the client
                // area that bounds the flowing rows.
                if (!Intersects(rcPaint, child->GetPos()) || !Intersects(m_rcItem, child->GetPos())) continue;
                if (!child->DoPaint(hDC, rcPaint, pStopControl)) return false;
            }
        }
    }

    return PaintScrollBars(hDC, rcPaint, pStopControl);
}

} // namespace SkinUI
