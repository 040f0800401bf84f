/*
 * Implements list rows that take style, columns and text from their owning list and hand selection
 * changes and unhandled events back to it. Behaviour common to plain rows and container rows sits
 * in free functions working on the row's ListRowState, so many class methods merely forward to
 * them. SetOwner must run before a row can find its style, be measured against columns or pass
 * events on. Painting a text row also rebuilds the link rectangles that its cursor, click and
 * hover handling reads, so link hits reflect the latest paint. Label and text rows cache their
 * measured size until text, style or owner changes.
 */
#include "ui/controls/ListElements.h"

#include <cwchar>

#include "ui/controls/ScrollBar.h"
#include "ui/core/ParseUtil.h"
#include "ui/core/WindowManager.h"
#include "ui/draw/DrawEngine.h"

namespace SkinUI {

namespace {

bool IsShown(const CScrollBarUI* bar) { return bar != nullptr && bar->IsVisible(); }

// What every row class shares: owner links, selection, hot tracking, repainting within the
// list's view, activation and the style background.

void TakeOwner(ListRowState& row, CControlUI* pOwner)
{
    // The two interfaces are looked up separately, so either link may be null while the other is
    // set; callers test the one they use. The cast is unchecked, so the interface name has to
    // match the type it is cast to. A null owner clears both links.
    row.owner = pOwner != nullptr ? static_cast<IListOwnerUI*>(pOwner->GetInterface(L"IListOwner")) : nullptr;
    row.list = pOwner != nullptr ? static_cast<IListUI*>(pOwner->GetInterface(L"IList")) : nullptr;
}

// Repaints just the part of the row that can be seen: the row's rectangle is cut to the parent
// container's view, then to each further ancestor, and dropped as soon as nothing remains. Without
// a container parent the row falls back to its ordinary Invalidate.
void InvalidateRowInList(CControlUI* row)
{
    if (!row->IsVisible()) return;
    CControlUI* parent = row->GetParent();
    CContainerUI* box = parent != nullptr ? static_cast<CContainerUI*>(parent->GetInterface(L"Container")) : nullptr;
    if (box == nullptr) {
        row->Invalidate();
        return;
    }
    // The view is the container's rectangle less its inset and the visible scroll bars. With a
    // container from 0 to 300, no inset and a horizontal bar 16 high, the view ends at 284, so a
    // row from 280 to 310 repaints only 280 to 284.
    RECT view = box->GetPos();
    const RECT inset = box->GetInset();
    view.left += inset.left;
    view.top += inset.top;
    view.right -= inset.right;
    view.bottom -= inset.bottom;
    if (IsShown(box->GetVerticalScrollBar())) view.right -= box->GetVerticalScrollBar()->GetFixedWidth();
    if (IsShown(box->GetHorizontalScrollBar())) view.bottom -= box->GetHorizontalScrollBar()->GetFixedHeight();
    RECT area;
    if (!::IntersectRect(&area, &row->GetPos(), &view)) return;
    // The walk starts above the direct parent because the view computed from that parent already
    // lies within its rectangle.
    for (CControlUI* up = parent->GetParent(); up != nullptr; up = up->GetParent()) {
        if (!::IntersectRect(&area, &area, &up->GetPos())) return;
    }
    if (row->GetManager() != nullptr) row->GetManager()->Invalidate(area);
}

// Changes the row's selected flag and, when selecting, reports it to the list. The result tells
// whether the row now has the requested state, so asking for the state it already has succeeds
// without a notification or repaint.
bool SelectRow(CControlUI* self, ListRowState& row, bool bSelect, bool bTakeFocus)
{
    // A disabled row cannot be selected; it can always be deselected, so the list never shows
    // two selected rows.
    if (bSelect && !self->IsEnabled()) return false;
    if (bSelect == row.selected) return true;
    // The flag is set before the owner is called. If the list calls Select(true) on this row from
    // within SelectItem, the equality test above ends that call instead of recursing.
    row.selected = bSelect;
    // Only selecting is reported; a deselected row just repaints, since deselection may itself
    // come from the list moving to another row.
    if (bSelect && row.owner != nullptr) row.owner->SelectItem(row.index, bTakeFocus, true);
    InvalidateRowInList(self);
    return true;
}

// The control's own activation (not a container's), then "itemactivate".
bool ActivateRow(CControlUI* self)
{
    // The qualified call bypasses virtual dispatch. A plain Activate() would reach the row's
    // override, which calls this function again without end.
    if (!self->CControlUI::Activate()) return false;
    if (self->GetManager() != nullptr) self->GetManager()->SendNotify(self, L"itemactivate");
    return true;
}

// A selected row that becomes hidden gives up the selection. Callers must change the visibility
// first, because the test reads the new state.
void RowVisibilityChanged(CControlUI* self, ListRowState& row)
{
    if (self->IsVisible() || !row.selected) return;
    // Cleared before the list is told, so a Select(false) coming back from SelectItem(-1) finds
    // nothing left to do.
    row.selected = false;
    if (row.owner != nullptr) row.owner->SelectItem(-1, false, true);
}

// A disabled row keeps no hot or pressed state to show once enabled again.
void RowEnabledChanged(const CControlUI* self, ListRowState& row)
{
    if (!self->IsEnabled()) row.state = 0;
}

// The "selected" attribute every row takes; false for any other name.
bool RowAttribute(IListItemUI* item, LPCWSTR pstrName, LPCWSTR pstrValue)
{
    if (pstrName == nullptr || wcscmp(pstrName, L"selected") != 0) return false;
    if (ParseBool(pstrValue)) item->Select(true, true);
    return true;
}

// Events the row does not handle itself go to its list; false when it has none.
bool ForwardToList(const ListRowState& row, UIEvent& event)
{
    if (row.owner == nullptr) return false;
    row.owner->DoEvent(event);
    return true;
}

// A double click or Return on an enabled row activates it; true when the event ends there (a
// double click on a disabled row too).
bool RowActivationEvent(CControlUI* self, const UIEvent& event)
{
    const bool doubleClick = event.type == EventDblClick;
    // Return counts only for a row that accepts keyboard input; otherwise the key is left for the
    // caller to pass on.
    const bool returnKey = event.type == EventKeyDown && event.keyChar == VK_RETURN && self->IsKeyboardEnabled();
    if (!doubleClick && !returnKey) return false;
    if (!self->IsEnabled()) return doubleClick;
    // This is a virtual call, so a row class with its own activation runs that one; the row may
    // send "itemactivate" from here.
    self->Activate();
    InvalidateRowInList(self);
    return true;
}

// Hover enter and leave; true when the event is finished.
bool TrackHot(CControlUI* self, ListRowState& row, UIEvent& event)
{
    const RECT& rc = self->GetPos();
    if (event.type == EventMouseEnter) {
        // The hot bit is tested first so that repeated enter events do not repaint a row already
        // shown as hot. Enter is reported as unfinished either way, which lets the caller pass it
        // on to the list.
        if (::PtInRect(&rc, event.mousePos) && self->IsEnabled() && (row.state & ListRowHot) == 0) {
            row.state |= ListRowHot;
            InvalidateRowInList(self);
        }
        return false;
    }
    if (event.type == EventMouseLeave) {
        CWindowManagerUI* pm = self->GetManager();
        // A leave event with the pointer still inside the row is not a real exit: the row stays
        // hot, asks for another leave event and ends this one. Without the new request the real
        // exit could go unnoticed and the row would stay highlighted.
        if (::PtInRect(&rc, event.mousePos)) {
            if (pm != nullptr) pm->AddMouseLeaveNeeded(self);
            return true;
        }
        if (self->IsEnabled() && (row.state & ListRowHot) != 0) {
            row.state &= ~ListRowHot;
            InvalidateRowInList(self);
        }
        if (pm != nullptr) pm->RemoveMouseLeaveNeeded(self);
    }
    return false;
}

// A press on an enabled row: "itemclick", then the selection.
void PressRow(CControlUI* self, IListItemUI* item)
{
    if (!self->IsEnabled()) return;
    if (self->GetManager() != nullptr) self->GetManager()->SendNotify(self, L"itemclick");
    item->Select(true, true);
    // Select returns early for a row that is already selected and does not repaint it, so the
    // press asks for the repaint itself.
    InvalidateRowInList(self);
}

// Paints a colour fill first and then at most one image over it. The fill covers the rectangle
// passed in, while images are laid out against the control's own rectangle.
void DrawRowBackground(CControlUI* self, const ListRowState& row, HDC hDC, const RECT& rcItem, const RECT& rcPaint)
{
    ListStyle* style = row.owner != nullptr ? row.owner->GetListStyle() : nullptr;
    if (style == nullptr) return;
    // With alternateBk set, rows with an odd drawIndex get neither the plain colour nor the plain
    // image: drawIndex 3 starts from colour 0, drawIndex 4 from bkColor. Hot, selected and
    // disabled looks still apply to both.
    const bool odd = style->alternateBk && (row.drawIndex % 2) != 0;
    const bool hot = (row.state & ListRowHot) != 0;
    const bool enabled = self->IsEnabled();
    // Later states win: hot over the plain colour, selected over hot, disabled over all.
    DWORD color = odd ? 0 : style->bkColor;
    // Each state replaces the colour even when its own is 0, and 0 means no fill. A selected row
    // whose selectedBkColor is 0 is therefore left unfilled rather than falling back to the hot or
    // plain colour.
    if (hot) color = style->hotBkColor;
    if (row.selected) color = style->selectedBkColor;
    if (!enabled) color = style->disabledBkColor;
    if (color != 0) CDrawEngine::DrawColor(hDC, rcItem, self->AdjustColor(color));

    CWindowManagerUI* pm = self->GetManager();
    const RECT& item = self->GetPos();
    // Images, unlike colours, do fall back: a state whose image is not drawn passes to the next
    // candidate. A disabled and selected row tries disabledImage, selectedImage, hotImage if hot,
    // the row's own image and last the list's plain one.
    if (!enabled && CDrawEngine::DrawImageAttr(hDC, pm, item, rcPaint, style->disabledImage)) return;
    if (row.selected && CDrawEngine::DrawImageAttr(hDC, pm, item, rcPaint, style->selectedImage)) return;
    if (hot && CDrawEngine::DrawImageAttr(hDC, pm, item, rcPaint, style->hotImage)) return;
    if (CDrawEngine::DrawImageAttr(hDC, pm, item, rcPaint, self->GetBkImageAttr())) return;
    if (!odd) CDrawEngine::DrawImageAttr(hDC, pm, item, rcPaint, style->bkImage);
}

// Draws a line at the right edge of every column but the last, so three columns give two lines.
void VerticalLines(CControlUI* self, const ListStyle& style, HDC hDC, const RECT& rcItem)
{
    const int w = style.vLineSize;
    if (w <= 0) return;
    for (int i = 0; i + 1 < style.columnCount; ++i) {
        // The line is centred in the strip that text cells leave free. For a column ending at 100
        // and a width of 4, x is 98, in the middle of 96 to 100.
        const int x = style.columns[i].right - w / 2;
        const RECT line = {x, rcItem.top, x, rcItem.bottom};
        CDrawEngine::DrawLine(hDC, line, w, self->AdjustColor(style.vLineColor));
    }
}

} // namespace

// ================================================================ CListElementUI

CListElementUI::CListElementUI() = default;

// Attaches the row to its list; until then selection changes stay within the row and events are
// handled by the control itself.
void CListElementUI::SetOwner(CControlUI* pOwner) { TakeOwner(m_row, pOwner); }

// The bTriggerEvent argument is handed on as the take-focus flag of the list's SelectItem.
bool CListElementUI::Select(bool bSelect, bool bTriggerEvent) { return SelectRow(this, m_row, bSelect, bTriggerEvent); }

bool CListElementUI::Activate() { return ActivateRow(this); }

void CListElementUI::SetVisible(bool bVisible)
{
    // The base class goes first because the follow-up reads IsVisible to decide whether the
    // selection must be dropped.
    CControlUI::SetVisible(bVisible);
    RowVisibilityChanged(this, m_row);
}

void CListElementUI::SetEnabled(bool bEnable)
{
    // The base class goes first here too, since the hot and pressed state is cleared according to
    // the new IsEnabled value.
    CControlUI::SetEnabled(bEnable);
    RowEnabledChanged(this, m_row);
}

void CListElementUI::SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue)
{
    if (!RowAttribute(this, pstrName, pstrValue)) CControlUI::SetAttribute(pstrName, pstrValue);
}

void CListElementUI::InvalidateInList() { InvalidateRowInList(this); }

void CListElementUI::DrawItemBackground(HDC hDC, const RECT& rcItem, const RECT& rcPaint)
{
    DrawRowBackground(this, m_row, hDC, rcItem, rcPaint);
}

void CListElementUI::DoEvent(UIEvent& event)
{
    // A row that takes no mouse input leaves the pointer to its list.
    const bool passMouse = !IsMouseEnabled() && IsMouseEvent(event.type);
    // Activation is tried before forwarding, so the list does not receive a double click or Return
    // that the row has already used.
    if (!passMouse && RowActivationEvent(this, event)) return;
    if (!ForwardToList(m_row, event)) CControlUI::DoEvent(event);
}

// ================================================================ CListLabelElementUI

CListLabelElementUI::CListLabelElementUI()
    : m_szMeasured(), m_bNeedEstimate(true), m_szAvailableLast(), m_iItemHeightLast(0), m_iFontLast(-1),
      m_uTextStyleLast(0), m_rcTextPaddingLast()
{
}

void CListLabelElementUI::SetOwner(CControlUI* pOwner)
{
    // A new owner can bring another style, so the cached size is discarded even if the text is
    // unchanged.
    m_bNeedEstimate = true;
    CListElementUI::SetOwner(pOwner);
}

void CListLabelElementUI::SetText(LPCWSTR pstrText)
{
    m_bNeedEstimate = true;
    CListElementUI::SetText(pstrText);
}

void CListLabelElementUI::SetFixedWidth(int cx)
{
    m_bNeedEstimate = true;
    CListElementUI::SetFixedWidth(cx);
}

void CListLabelElementUI::SetFixedHeight(int cy)
{
    m_bNeedEstimate = true;
    CListElementUI::SetFixedHeight(cy);
}

// Mouse handling shared by label rows and text rows; the latter call it once their links have had
// first choice. Presses select the row, moves and button releases end here, and the rest goes on
// to the base class, which checks for activation and then forwards to the list.
void CListLabelElementUI::LabelEvent(UIEvent& event)
{
    if (!IsMouseEnabled() && IsMouseEvent(event.type)) {
        if (!ForwardToList(m_row, event)) CListElementUI::DoEvent(event);
        return;
    }
    switch (event.type) {
    case EventButtonDown:
    case EventRButtonDown:
        // Both buttons select, so a right click acts on the row under the pointer.
        PressRow(this, this);
        return;
    case EventMouseMove:
    case EventButtonUp:
        return;
    case EventMouseEnter:
    case EventMouseLeave:
        if (TrackHot(this, m_row, event)) return;
        break;
    default:
        break;
    }
    CListElementUI::DoEvent(event);
}

void CListLabelElementUI::DoEvent(UIEvent& event) { LabelEvent(event); }

// Returns the cached size unless something it depends on has changed. A width known in advance
// together with a fixed or style height needs no text measuring; otherwise the missing dimensions
// come from the text. Without a list style the size is zero.
SIZE CListLabelElementUI::EstimateSize(SIZE szAvailable)
{
    ListStyle* style = Style();
    if (style == nullptr) return SIZE{0, 0};
    const int fixedWidth = MeasureWidth();
    if (fixedWidth >= 1) {
        if (m_cxyFixed.cy >= 1) return SIZE{fixedWidth, m_cxyFixed.cy};
        if (style->itemHeight != 0) return SIZE{fixedWidth, style->itemHeight};
    }
    const bool singleLine = (style->textStyle & DT_SINGLELINE) != 0;
    const RECT& pad = style->textPadding;
    bool measure = m_bNeedEstimate || m_pManager == nullptr;
    // The available space matters only to text that may wrap, so a single-line row keeps its
    // cached size when the list is resized.
    if (!singleLine && (szAvailable.cx != m_szAvailableLast.cx || szAvailable.cy != m_szAvailableLast.cy)) {
        measure = true;
    }
    // The style belongs to the list and can change without a call to the row, so the values that
    // affect the size are compared with those of the last measurement.
    if (style->itemHeight != m_iItemHeightLast || style->font != m_iFontLast || style->textStyle != m_uTextStyleLast ||
        !::EqualRect(&pad, &m_rcTextPaddingLast)) {
        measure = true;
    }
    if (!measure) return m_szMeasured;

    m_szAvailableLast = szAvailable;
    m_iItemHeightLast = style->itemHeight;
    m_iFontLast = style->font;
    m_uTextStyleLast = style->textStyle;
    m_rcTextPaddingLast = pad;
    // Measuring needs the window's fonts; without a manager the answer is not cached.
    m_bNeedEstimate = m_pManager == nullptr;

    int width = fixedWidth;
    int height = m_cxyFixed.cy != 0 ? m_cxyFixed.cy : style->itemHeight;
    const HDC hDC = m_pManager != nullptr ? m_pManager->GetPaintDC() : nullptr;
    const CUIString text = MeasuredText();
    // Alignment is removed because only the extent is wanted, and DT_CALCRECT makes the text call
    // report the rectangle instead of drawing.
    const UINT measureStyle = (style->textStyle & ~(DT_CENTER | DT_RIGHT)) | DT_CALCRECT;
    auto measureInto = [&](RECT& rc) {
        // Empty text, or no device context, measures as zero by zero, leaving just the padding in
        // a measured dimension.
        if (text.IsEmpty() || hDC == nullptr) {
            rc.right = rc.left;
            rc.bottom = rc.top;
        } else if (style->showHtml) {
            int links = 0;
            CDrawEngine::DrawMarkupText(hDC, m_pManager, rc, text, 0, nullptr, nullptr, links, style->font,
                                        measureStyle);
        } else {
            CDrawEngine::DrawText(hDC, m_pManager, rc, text, 0, style->font, measureStyle);
        }
    };
    // Wrapping text needs its width first: the known width or, failing that, the available one.
    // The height then follows from the wrapped text, so 40 units of text with a top and bottom
    // padding of 3 give 46.
    if (!singleLine) {
        if (width == 0) width = szAvailable.cx;
        RECT rc = {pad.left, 0, width - pad.right, 9999};
        measureInto(rc);
        height = (rc.bottom - rc.top) + pad.top + pad.bottom;
    } else {
        if (height == 0) {
            FontData* font = m_pManager != nullptr ? m_pManager->GetFontInfo(style->font) : nullptr;
            // With neither a fixed nor a style height, one line takes the font height plus 8 and
            // the padding: a font height of 16 with 2 above and 2 below gives 28.
            height = (font != nullptr ? font->tm.tmHeight : 0) + 8 + pad.top + pad.bottom;
        }
        if (width == 0) {
            RECT rc = {0, 0, 9999, height};
            measureInto(rc);
            // The measuring rectangle had no padding taken off, so it is added here: text 120 wide
            // with 4 on either side gives 128.
            width = (rc.right - rc.left) + pad.left + pad.right;
        }
    }
    m_szMeasured = SIZE{width, height};
    return m_szMeasured;
}

bool CListLabelElementUI::PaintContent(HDC hDC, const RECT& rcPaint, CControlUI* /*pStopControl*/)
{
    // The background has to come first, as the text is drawn over it.
    DrawItemBackground(hDC, m_rcItem, rcPaint);
    DrawItemText(hDC, m_rcItem);
    return true;
}

// Uses the same precedence as the background: disabled over selected, selected over hot, hot over
// plain.
DWORD CListLabelElementUI::StateTextColor(const ListStyle& style) const
{
    DWORD color = style.textColor;
    if ((m_row.state & ListRowHot) != 0) color = style.hotTextColor;
    if (m_row.selected) color = style.selectedTextColor;
    if (!IsEnabled()) color = style.disabledTextColor;
    return color;
}

void CListLabelElementUI::DrawItemText(HDC hDC, const RECT& rcItem)
{
    ListStyle* style = Style();
    if (m_sText.IsEmpty() || style == nullptr) return;
    const RECT& pad = style->textPadding;
    RECT rc = {rcItem.left + pad.left, rcItem.top + pad.top, rcItem.right - pad.right, rcItem.bottom - pad.bottom};
    const DWORD color = StateTextColor(*style);
    if (style->showHtml) {
        int links = 0;
        CDrawEngine::DrawMarkupText(hDC, m_pManager, rc, m_sText, color, nullptr, nullptr, links, style->font,
                                    style->textStyle);
    } else {
        CDrawEngine::DrawText(hDC, m_pManager, rc, m_sText, color, style->font, style->textStyle);
    }
}

// ================================================================ CListTextElementUI

CListTextElementUI::CListTextElementUI() : m_nLinks(0), m_rcLinks(), m_nHoverLink(-1), m_iLastSpan(0)
{
}

// The cursor flag is added only while the row is enabled and the latest paint recorded a link;
// DoEvent then answers the cursor event over those links.
UINT CListTextElementUI::GetControlFlags() const
{
    return (m_nLinks > 0 && IsEnabled()) ? 0x4u | static_cast<UINT>(ControlFlagSetCursor) : 0x4u;
}

LPCWSTR CListTextElementUI::GetColumnText(int iIndex) const
{
    // Null means the index is beyond the texts set so far; ColumnText turns that into an empty
    // string.
    if (iIndex < 0 || iIndex >= static_cast<int>(m_columnTexts.size())) return nullptr;
    return m_columnTexts[static_cast<size_t>(iIndex)];
}

void CListTextElementUI::SetColumnText(int iIndex, LPCWSTR pstrText)
{
    if (iIndex < 0 || iIndex >= ListMaxColumns) return;
    // The vector grows only as far as needed. Setting column 3 on a new row creates four entries,
    // the first three empty, and from then on the row's own text is no longer used as a fallback.
    if (iIndex >= static_cast<int>(m_columnTexts.size())) m_columnTexts.resize(static_cast<size_t>(iIndex) + 1);
    m_columnTexts[static_cast<size_t>(iIndex)] = pstrText;
    m_bNeedEstimate = true;
    InvalidateInList();
}

RECT CListTextElementUI::GetLinkRect(int iIndex) const
{
    // Valid indices run up to the number of links recorded by the latest paint; others give an
    // empty rectangle.
    if (iIndex < 0 || iIndex >= m_nLinks) return RECT{0, 0, 0, 0};
    return m_rcLinks[iIndex];
}

// Returns the first recorded link whose rectangle holds the point, or -1. The index counts across
// columns in drawing order.
int CListTextElementUI::LinkAt(POINT pt) const
{
    for (int i = 0; i < m_nLinks; ++i) {
        if (::PtInRect(&m_rcLinks[i], pt)) return i;
    }
    return -1;
}

// Picks the text for a column: a text provider on the list takes precedence over anything stored
// in the row, and a null answer from it shows as empty. Stored column texts come next, and the
// row's own text last.
CUIString CListTextElementUI::ColumnText(int iColumn, bool bWithColumns) const
{
    IListTextProviderUI* provider = m_row.list != nullptr ? m_row.list->GetTextProvider() : nullptr;
    if (provider != nullptr) {
        LPCWSTR text = provider->GetItemText(const_cast<CListTextElementUI*>(this), m_row.index, iColumn);
        return CUIString(text != nullptr ? text : L"");
    }
    // A row given no column texts shows its own text, in the first column when there are columns.
    if (m_columnTexts.empty()) return (iColumn == 0 || !bWithColumns) ? m_sText : CUIString();
    LPCWSTR text = GetColumnText(iColumn);
    return CUIString(text != nullptr ? text : L"");
}

CUIString CListTextElementUI::MeasuredText()
{
    const ListStyle* style = m_row.list != nullptr ? m_row.list->GetListStyle() : nullptr;
    // Only the first column's text is measured, so longer text in later columns does not influence
    // the row's size.
    return ColumnText(0, style != nullptr && style->columnCount > 0);
}

// The width known without measuring: the fixed width, or else the span of the columns. Columns
// from 10 to 310 give 300. Zero tells EstimateSize that the width is still open.
int CListTextElementUI::MeasureWidth() const
{
    if (m_cxyFixed.cx != 0) return m_cxyFixed.cx;
    const ListStyle* style = m_row.list != nullptr ? m_row.list->GetListStyle() : nullptr;
    if (style == nullptr || style->columnCount <= 0) return 0;
    return style->columns[style->columnCount - 1].right - style->columns[0].left;
}

SIZE CListTextElementUI::EstimateSize(SIZE szAvailable)
{
    if (m_row.list == nullptr) return SIZE{0, 0};
    // Column widths and provider texts can change without a setter being called on the row. Both
    // are therefore compared with their last values on each estimate, and a difference marks the
    // cached size as stale before the base class looks at it.
    const int span = MeasureWidth();
    if (span != m_iLastSpan) {
        m_iLastSpan = span;
        m_bNeedEstimate = true;
    }
    const CUIString text = MeasuredText();
    if (text != m_sLastMeasured) {
        m_sLastMeasured = text;
        m_bNeedEstimate = true;
    }
    return CListLabelElementUI::EstimateSize(szAvailable);
}

void CListTextElementUI::DrawLinkedText(HDC hDC, RECT rc, LPCWSTR pstrText, DWORD dwColor, const ListStyle& style)
{
    if (pstrText == nullptr || *pstrText == L'\0') return;
    if (!style.showHtml) {
        CDrawEngine::DrawText(hDC, m_pManager, rc, pstrText, dwColor, style.font, style.textStyle);
        return;
    }
    // Links of every column share the eight slots: a text is offered only the free ones, and
    // once they are taken further links are drawn without being recorded.
    int free = ListMaxLinks - m_nLinks;
    if (free > 0) {
        CDrawEngine::DrawMarkupText(hDC, m_pManager, rc, pstrText, dwColor, m_rcLinks + m_nLinks, m_sLinks + m_nLinks,
                                    free, style.font, style.textStyle);
        m_nLinks += free;
    } else {
        free = 0;
        CDrawEngine::DrawMarkupText(hDC, m_pManager, rc, pstrText, dwColor, nullptr, nullptr, free, style.font,
                                    style.textStyle);
    }
}

void CListTextElementUI::DrawItemText(HDC hDC, const RECT& rcItem)
{
    ListStyle* style = m_row.list != nullptr ? m_row.list->GetListStyle() : nullptr;
    if (style == nullptr) return;
    const DWORD color = StateTextColor(*style);
    const RECT& pad = style->textPadding;
    // Recording starts afresh on each paint, so rectangles from an earlier layout or text do not
    // pile up.
    m_nLinks = 0;
    if (style->columnCount <= 0) {
        RECT rc = {rcItem.left + pad.left, rcItem.top + pad.top, rcItem.right - pad.right, rcItem.bottom - pad.bottom};
        DrawLinkedText(hDC, rc, ColumnText(0, false), color, *style);
    } else {
        VerticalLines(this, *style, hDC, rcItem);
        for (int i = 0; i < style->columnCount; ++i) {
            RECT cell = {style->columns[i].left, rcItem.top, style->columns[i].right, rcItem.bottom};
            // Columns followed by a line give up its width before padding is applied. A column
            // from 100 to 200 with a line of 4 and side padding of 5 leaves 105 to 191 for text.
            if (style->vLineSize > 0 && i + 1 < style->columnCount) cell.right -= style->vLineSize;
            cell.left += pad.left;
            cell.top += pad.top;
            cell.right -= pad.right;
            cell.bottom -= pad.bottom;
            DrawLinkedText(hDC, cell, ColumnText(i, true), color, *style);
        }
    }
    // Slots beyond the new count are emptied so that no rectangle or target from an earlier paint
    // remains in them.
    for (int i = m_nLinks; i < ListMaxLinks; ++i) {
        ::SetRectEmpty(&m_rcLinks[i]);
        m_sLinks[i].Empty();
    }
}

void CListTextElementUI::DoEvent(UIEvent& event)
{
    // A row without recorded links behaves exactly like a label row.
    if (m_nLinks > 0) {
        if (!IsMouseEnabled() && IsMouseEvent(event.type)) {
            if (m_row.list != nullptr) m_row.list->DoEvent(event);
            else LabelEvent(event);
            return;
        }
        switch (event.type) {
        case EventSetCursor:
            if (LinkAt(event.mousePos) >= 0) {
                ::SetCursor(::LoadCursorW(nullptr, MAKEINTRESOURCEW(32649))); // IDC_HAND
                return;
            }
            break;
        case EventButtonUp:
            if (IsEnabled()) {
                const int link = LinkAt(event.mousePos);
                if (link >= 0) {
                    // The link index travels as the notification's parameter. Returning here keeps
                    // a release on a link from reaching the ordinary row handling.
                    if (m_pManager != nullptr) m_pManager->SendNotify(this, L"link", static_cast<WPARAM>(link));
                    return;
                }
            }
            break;
        case EventMouseMove: {
            const int link = LinkAt(event.mousePos);
            // Repainting only when the link under the pointer changes spares the row a repaint for
            // every small move.
            if (link != m_nHoverLink) {
                m_nHoverLink = link;
                InvalidateInList();
            }
            break;
        }
        case EventMouseLeave:
            if (m_nHoverLink >= 0) {
                if (m_nHoverLink < m_nLinks && ::PtInRect(&m_rcLinks[m_nHoverLink], event.mousePos)) {
                    if (m_pManager != nullptr) m_pManager->AddMouseLeaveNeeded(this);
                    return;
                }
                // The hover is over, and LabelEvent still runs afterwards. If the pointer has left
                // the link but not the row, TrackHot there asks for a leave event again, after the
                // removal below.
                m_nHoverLink = -1;
                InvalidateInList();
                if (m_pManager != nullptr) m_pManager->RemoveMouseLeaveNeeded(this);
            }
            break;
        default:
            break;
        }
    }
    LabelEvent(event);
}

// ================================================================ CListContainerElementUI

CListContainerElementUI::CListContainerElementUI() : m_bExpandable(false), m_bExpanded(false)
{
}

void CListContainerElementUI::SetOwner(CControlUI* pOwner) { TakeOwner(m_row, pOwner); }

bool CListContainerElementUI::Select(bool bSelect, bool bTriggerEvent)
{
    return SelectRow(this, m_row, bSelect, bTriggerEvent);
}

// Needs an owner. Requesting the current state succeeds without effect, and a row that is not
// expandable merely records the state, without involving the list or sending a notification.
bool CListContainerElementUI::Expand(bool bExpand)
{
    if (m_row.owner == nullptr) return false;
    if (m_bExpanded == bExpand) return true;
    m_bExpanded = bExpand;
    if (!m_bExpandable) return true;
    // The list acts before the notification goes out, so "itemexpand" or "itemcollapse" is not
    // sent when the list refuses.
    if (m_row.list != nullptr && !m_row.list->ExpandItem(m_row.index, bExpand)) return false;
    if (m_pManager != nullptr) m_pManager->SendNotify(this, bExpand ? L"itemexpand" : L"itemcollapse");
    return true;
}

bool CListContainerElementUI::Activate() { return ActivateRow(this); }

void CListContainerElementUI::SetVisible(bool bVisible)
{
    CContainerUI::SetVisible(bVisible);
    RowVisibilityChanged(this, m_row);
}

void CListContainerElementUI::SetEnabled(bool bEnable)
{
    CContainerUI::SetEnabled(bEnable);
    RowEnabledChanged(this, m_row);
}

void CListContainerElementUI::SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue)
{
    if (RowAttribute(this, pstrName, pstrValue)) return;
    if (pstrName != nullptr && wcscmp(pstrName, L"expandable") == 0) {
        SetExpandable(ParseBool(pstrValue));
    } else {
        CContainerUI::SetAttribute(pstrName, pstrValue);
    }
}

void CListContainerElementUI::InvalidateInList() { InvalidateRowInList(this); }

void CListContainerElementUI::DoEvent(UIEvent& event)
{
    if (!IsMouseEnabled() && IsMouseEvent(event.type)) {
        if (!ForwardToList(m_row, event)) CContainerUI::DoEvent(event);
        return;
    }
    // Activation is checked before the switch because neither double clicks nor Return have a case
    // there and would otherwise go to the list.
    if (RowActivationEvent(this, event)) return;
    switch (event.type) {
    case EventButtonDown:
    case EventRButtonDown:
        PressRow(this, this);
        return;
    case EventMouseMove:
    case EventButtonUp:
        return;
    case EventMouseEnter:
    case EventMouseLeave:
        if (TrackHot(this, m_row, event)) return;
        break;
    default:
        break;
    }
    if (!ForwardToList(m_row, event)) CControlUI::DoEvent(event);
}

SIZE CListContainerElementUI::EstimateSize(SIZE szAvailable)
{
    ListStyle* style = Style();
    // Without a fixed height the row takes the list's item height and its children are not
    // measured. Other cases use the container's own estimate.
    if (m_cxyFixed.cy == 0 && style != nullptr) return SIZE{m_cxyFixed.cx, style->itemHeight};
    return CContainerUI::EstimateSize(szAvailable);
}

bool CListContainerElementUI::PaintContent(HDC hDC, const RECT& rcPaint, CControlUI* pStopControl)
{
    // Painted before the container draws its children, which would otherwise be covered.
    DrawRowBackground(this, m_row, hDC, m_rcItem, rcPaint);
    return CContainerUI::PaintContent(hDC, rcPaint, pStopControl);
}

// ================================================================ CListHBoxElementUI

void CListHBoxElementUI::SetPos(RECT rc, bool bNeedInvalidate)
{
    // Without an owner there are no columns to follow, so the children get the ordinary container
    // layout.
    if (m_row.owner == nullptr) {
        CContainerUI::SetPos(rc, bNeedInvalidate);
        return;
    }
    CControlUI::SetPos(rc, bNeedInvalidate);
    const ListStyle* style = Style();
    if (style == nullptr) return;
    // Counts the columns handed out. Hidden and floating children are skipped without using one
    // up, so the next ordinary child moves into that column.
    int k = 0;
    for (int i = 0; i < m_items.GetSize(); ++i) {
        CControlUI* child = ChildAt(i);
        if (!child->IsVisible()) continue;
        if (child->IsFloat()) {
            SetFloatPos(i);
            continue;
        }
        const RECT p = child->GetPadding();
        // With no columns, each ordinary child gets the whole row less its own padding, so several
        // such children overlap.
        if (style->columnCount <= 0) {
            child->SetPos(RECT{m_rcItem.left + p.left, m_rcItem.top + p.top, m_rcItem.right - p.right,
                               m_rcItem.bottom - p.bottom},
                          false);
            continue;
        }
        // Children beyond the last column are not placed and keep the rectangle they had.
        if (k >= style->columnCount) continue;
        // Room for the separating line is taken off every column but the last. With columns 0 to
        // 100 and 100 to 200, a line of 2 and no padding, the children span 0 to 98 and 100 to
        // 200.
        const int w = (style->vLineSize > 0 && k + 1 < style->columnCount) ? style->vLineSize : 0;
        const RECT& col = style->columns[k];
        child->SetPos(RECT{col.left + p.left, m_rcItem.top + p.top, col.right - p.right - w, m_rcItem.bottom - p.bottom},
                      false);
        ++k;
    }
}

bool CListHBoxElementUI::PaintContent(HDC hDC, const RECT& rcPaint, CControlUI* pStopControl)
{
    const ListStyle* style = Style();
    if (style == nullptr) return true;
    DrawRowBackground(this, m_row, hDC, m_rcItem, rcPaint);
    VerticalLines(this, *style, hDC, m_rcItem);
    // Goes straight to the container's painting, since the background is already drawn and
    // painting it again would cover the column lines.
    return CContainerUI::PaintContent(hDC, rcPaint, pStopControl);
}

} // namespace SkinUI
