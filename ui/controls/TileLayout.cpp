/*
 * Places children in a grid whose cell is found from the child's index alone. SetPos does the work
 * in order: it takes insets and shown scroll bars off the area, settles column count and gap,
 * places each visible child shifted by the scroll positions, and reports the extent to the bars.
 * The setters only store a value and request an update, so a change shows after the next SetPos.
 */
#include "ui/controls/TileLayout.h"

#include <climits>
#include <cwchar>

#include "ui/controls/ScrollBar.h"
#include "ui/core/ParseUtil.h"

namespace SkinUI {

namespace {

// Pins a 64-bit result to the int range, so an oversized position or extent saturates instead of
// wrapping to the other sign.
int ClampToInt(long long v)
{
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

// Where a part of `size` starts within `space` for an alignment: start, centre or end.
int AlignedOffset(int space, int size, bool centre, bool end)
{
    if (centre) return (space - size) / 2;
    if (end) return space - size;
    return 0;
}

} // namespace

CTileLayoutUI::CTileLayoutUI() : m_nColumnsInUse(1), m_nColumns(0), m_iChildVPadding(0)
{
    m_szItem.cx = 80;
    m_szItem.cy = 80;
}

void CTileLayoutUI::SetItemSize(SIZE szItem)
{
    if (m_szItem.cx == szItem.cx && m_szItem.cy == szItem.cy) return;
    m_szItem = szItem;
    NeedUpdate();
}

void CTileLayoutUI::SetColumns(int nCols)
{
    if (nCols < 0) return;
    m_nColumns = nCols;
    NeedUpdate();
}

void CTileLayoutUI::SetChildVPadding(int iPadding)
{
    m_iChildVPadding = iPadding < 0 ? 0 : iPadding;
    NeedUpdate();
}

void CTileLayoutUI::SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue)
{
    if (pstrName == nullptr) return;
    // The parsers below then get an empty string instead of null.
    if (pstrValue == nullptr) pstrValue = L"";
    if (wcscmp(pstrName, L"itemsize") == 0) {
        SetItemSize(ParseSize(pstrValue));
    } else if (wcscmp(pstrName, L"columns") == 0) {
        SetColumns(ParseInt(pstrValue));
    } else if (wcscmp(pstrName, L"childvpadding") == 0) {
        SetChildVPadding(ParseInt(pstrValue));
    } else {
        CContainerUI::SetAttribute(pstrName, pstrValue);
    }
}

void CTileLayoutUI::SetPos(RECT rc, bool bNeedInvalidate)
{
    ForgetFlow();
    CControlUI::SetPos(rc, bNeedInvalidate);
    const bool vShown = m_pVerticalScrollBar != nullptr && m_pVerticalScrollBar->IsVisible();
    const bool hShown = m_pHorizontalScrollBar != nullptr && m_pHorizontalScrollBar->IsVisible();
    RECT r = {m_rcItem.left + m_rcInset.left, m_rcItem.top + m_rcInset.top, m_rcItem.right - m_rcInset.right,
              m_rcItem.bottom - m_rcInset.bottom};
    if (vShown) r.right -= m_pVerticalScrollBar->GetFixedWidth();
    if (hShown) r.bottom -= m_pHorizontalScrollBar->GetFixedHeight();
    if (m_items.IsEmpty()) {
        UpdateScrollBars(r, 0, 0);
        return;
    }

    // A negative cell size means nothing: such cells are empty.
    const int itemW = m_szItem.cx > 0 ? m_szItem.cx : 0;
    const int itemH = m_szItem.cy > 0 ? m_szItem.cy : 0;
    const int width = r.right - r.left;
    // The width including what is scrolled out of view, used for the automatic gap of a fixed
    // column count.
    const int avail = width + (hShown ? m_pHorizontalScrollBar->GetScrollRange() : 0);
    const bool autoGap = m_iChildPadding < 1;
    int gap = m_iChildPadding;

    int columns = 1;
    bool fillsWidth = false; // the grid asks for the whole width (columns from the width)
    // With width 250, cells of 80 and a fixed gap of 10, (250 + 10) / (80 + 10) gives 2 columns; a
    // third would need 260.
    if (m_nColumns == 0) {
        if (itemW == 0 || width < itemW) {
            // A cell of no width would make the count a division by zero: one column.
            gap = 0;
        } else {
            // A fixed gap takes room between the cells too, or the last column would be cut off.
            columns = autoGap ? width / itemW : (width + gap) / (itemW + gap);
            if (columns < 1) columns = 1;
            if (columns < 2) {
                gap = 0;
            } else if (autoGap) {
                // The leftover width is shared between the cells: 250 holds 3 cells of 80, and the
                // remaining 10 makes two gaps of 5.
                gap = (width - columns * itemW) / (columns - 1);
                if (gap < 0) gap = 0;
            }
            fillsWidth = true;
        }
    } else {
        columns = m_nColumns;
        if (columns < 2) {
            gap = 0;
        } else if (autoGap) {
            const long long cells = static_cast<long long>(columns) * itemW;
            // While the cells fit the visible width, the scroll range must stay out of the gap.
            // With 4 cells of 80, width 400 and range 50, counting the range would give gaps of 43
            // and a grid of 449, which would keep the bar needed; width alone gives 26.
            const long long base = (hShown && cells <= width) ? width : avail;
            gap = ClampToInt((base - cells) / (columns - 1));
            if (gap < 0) gap = 0;
        }
    }
    m_nColumnsInUse = columns;

    const bool centre = m_iChildAlign == DT_CENTER;
    const bool right = m_iChildAlign == DT_RIGHT;
    const bool vcentre = m_iChildVAlign == DT_VCENTER;
    const bool bottom = m_iChildVAlign == DT_BOTTOM;
    const int hPos = hShown ? m_pHorizontalScrollBar->GetScrollPos() : 0;
    const int vPos = vShown ? m_pVerticalScrollBar->GetScrollPos() : 0;
    const int top = m_rcItem.top + m_rcInset.top;

    // Cells are counted among all children, so the grid's extent follows the last child placed,
    // not the number of visible ones.
    int lastPlaced = -1;
    int widestColumn = -1;
    for (int i = 0; i < m_items.GetSize(); ++i) {
        CControlUI* child = GetItemAt(i);
        if (!child->IsVisible()) continue;
        if (child->IsFloat()) {
            SetFloatPos(i);
            continue;
        }
        lastPlaced = i;
        // Child 7 in 3 columns lands in row 2, column 1. The column count is at least 1 here,
        // because SetColumns refuses negative values and 0 is resolved above.
        const int row = i / columns;
        const int column = i % columns;
        if (column > widestColumn) widestColumn = column;
        const int cellLeft = ClampToInt(r.left + static_cast<long long>(itemW + gap) * column - hPos);
        const int cellTop = ClampToInt(top + static_cast<long long>(itemH + m_iChildVPadding) * row - vPos);

        // The padding is taken off the cell once; the child is aligned in what remains.
        const RECT p = child->GetPadding();
        int spaceW = itemW - p.left - p.right;
        int spaceH = itemH - p.top - p.bottom;
        if (spaceW < 0) spaceW = 0;
        if (spaceH < 0) spaceH = 0;
        // The child fills its space up to its maximum size; its estimated and minimum sizes are
        // not consulted. In a cell of 80 with padding 10 on both sides, a maximum of 40 leaves 20
        // over, so centring starts it 20 from the cell's left edge.
        int w = spaceW;
        if (w > child->GetMaxWidth()) w = child->GetMaxWidth();
        int h = spaceH;
        if (h > child->GetMaxHeight()) h = child->GetMaxHeight();
        const int x = cellLeft + p.left + AlignedOffset(spaceW, w, centre, right);
        const int y = cellTop + p.top + AlignedOffset(spaceH, h, vcentre, bottom);
        child->SetPos(RECT{x, y, x + w, y + h}, false);
    }

    // If child 7 is the last placed in 3 columns, there are 3 rows; with cells of 80 and a row gap
    // of 4 the height is 248.
    const long long rows = lastPlaced < 0 ? 0 : lastPlaced / columns + 1;
    const int heightNeeded =
        rows == 0 ? 0 : ClampToInt(static_cast<long long>(m_iChildVPadding) * (rows - 1) + itemH * rows);
    int widthNeeded = 0;
    if (fillsWidth) {
        widthNeeded = width;
    } else if (m_nColumns == 0) {
        widthNeeded = itemW;
    } else if (widestColumn >= 0) {
        // Only columns up to the rightmost one occupied count: 3 children in a 5-column grid with
        // cells of 80 and a gap of 10 need 260.
        const long long used = widestColumn + 1;
        widthNeeded = ClampToInt((used - 1) * gap + used * itemW);
    }
    UpdateScrollBars(RECT{r.left, top, r.right, r.bottom}, widthNeeded, heightNeeded);
    RecordFlow();
}

} // namespace SkinUI
