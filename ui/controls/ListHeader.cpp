/*
 * Measures and paints the column heads of a list and turns mouse input on them into clicks or
 * width changes. A press in an item's separator band captures the drag, each move writes a new
 * fixed width and asks the parent for a layout, and the release ends it; a press elsewhere sends
 * "headerclick". The button state bits set by these events later choose the picture at paint time.
 * The text flag parser at the top takes a name prefix, so the same code can serve differently
 * prefixed attributes.
 */
#include "ui/controls/ListHeader.h"

#include <cwchar>

#include "ui/core/ParseUtil.h"
#include "ui/core/WindowManager.h"
#include "ui/draw/DrawEngine.h"

namespace SkinUI {

namespace {

// Matches substrings, so "vcenter" also contains "center"; null text matches nothing.
bool Contains(LPCWSTR text, LPCWSTR word) { return text != nullptr && wcsstr(text, word) != nullptr; }

// Text height plus 8 units of room: a font 16 high gives 24. Without a manager the result is 0,
// without font data it is 8.
int DefaultLineHeight(CWindowManagerUI* pm)
{
    if (pm == nullptr) return 0;
    FontData* font = pm->GetDefaultFontInfo();
    return (font != nullptr ? font->tm.tmHeight : 0) + 8;
}

// Compares in two parts, so no joined string is built. The rest of the name is read only after the
// whole prefix matched, which keeps name + n inside the string.
bool IsName(LPCWSTR name, LPCWSTR prefix, LPCWSTR word)
{
    const size_t n = wcslen(prefix);
    return wcsncmp(name, prefix, n) == 0 && wcscmp(name + n, word) == 0;
}

} // namespace

// True means the name was recognised, even when an alignment value holds no known word and the
// flags stay as they were.
bool ApplyListTextStyle(UINT& style, LPCWSTR name, LPCWSTR value, LPCWSTR prefix)
{
    // Alignment values are read by the words they contain, applied in this order.
    if (IsName(name, prefix, L"align")) {
        // DT_LEFT is 0, so left is expressed by clearing the other two bits. A value with both
        // "left" and "right" ends up right, as the later test wins.
        if (Contains(value, L"left")) style &= ~(DT_CENTER | DT_RIGHT);
        if (Contains(value, L"center")) style = (style & ~DT_RIGHT) | DT_CENTER;
        if (Contains(value, L"right")) style = (style & ~DT_CENTER) | DT_RIGHT;
    } else if (IsName(name, prefix, L"valign")) {
        // DT_TOP is 0 as well, hence only clearing here.
        if (Contains(value, L"top")) style &= ~(DT_VCENTER | DT_BOTTOM);
        if (Contains(value, L"vcenter")) style = (style & ~DT_BOTTOM) | DT_VCENTER;
        if (Contains(value, L"bottom")) style = (style & ~DT_VCENTER) | DT_BOTTOM;
    } else if (IsName(name, prefix, L"endellipsis")) {
        if (ParseBool(value)) style |= DT_END_ELLIPSIS;
        else style &= ~DT_END_ELLIPSIS;
    } else if (IsName(name, prefix, L"multiline")) {
        if (ParseBool(value)) style = (style & ~DT_SINGLELINE) | DT_WORDBREAK;
        else style |= DT_SINGLELINE;
    } else {
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- header

SIZE CListHeaderUI::EstimateSize(SIZE szAvailable)
{
    SIZE cXY = {0, m_cxyFixed.cy};
    // Decided before the default height is filled in, since cy is no longer 0 afterwards. With a
    // line height of 24 and items 20 and 30 high the header becomes 30; with a fixed height of 28
    // it stays 28 whatever the items need.
    const bool measureHeight = cXY.cy == 0 && m_pManager != nullptr;
    if (measureHeight) cXY.cy = DefaultLineHeight(m_pManager);
    for (int i = 0; i < m_items.GetSize(); ++i) {
        const SIZE sz = ChildAt(i)->EstimateSize(szAvailable);
        cXY.cx += sz.cx;
        if (measureHeight && sz.cy > cXY.cy) cXY.cy = sz.cy;
    }
    return cXY;
}

// ---------------------------------------------------------------- header item

CListHeaderItemUI::CListHeaderItemUI()
    : m_ptLastMouse(), m_bDragable(true), m_uButtonState(0), m_iSepWidth(4), m_dwTextColor(0), m_dwSepColor(0),
      m_iFont(-1), m_uTextStyle(DT_VCENTER | DT_CENTER | DT_SINGLELINE), m_bShowHtml(false), m_rcTextPadding()
{
    m_rcTextPadding.left = 2;
    m_rcTextPadding.right = 2;
    SetMinWidth(16);
}

UINT CListHeaderItemUI::GetControlFlags() const
{
    // A negative width still counts, as it gives a band at the left edge; only 0 means no band.
    return (IsEnabled() && m_iSepWidth != 0) ? static_cast<UINT>(ControlFlagSetCursor) : 0u;
}

void CListHeaderItemUI::SetEnabled(bool bEnable)
{
    CControlUI::SetEnabled(bEnable);
    // Dropping all bits also ends a running drag or press, so the release that follows finds
    // nothing to finish.
    if (!IsEnabled()) m_uButtonState = 0;
}

void CListHeaderItemUI::SetDragable(bool bDragable)
{
    m_bDragable = bDragable;
    if (!m_bDragable) m_uButtonState &= ~HeaderItemCaptured;
}

RECT CListHeaderItemUI::GetSeparatorRect() const
{
    // For an item from 100 to 200, width 4 gives the band 196 to 200. Width -4 gives 100 to 104,
    // because subtracting the negative width moves right from the left edge.
    if (m_iSepWidth >= 0) return RECT{m_rcItem.right - m_iSepWidth, m_rcItem.top, m_rcItem.right, m_rcItem.bottom};
    return RECT{m_rcItem.left, m_rcItem.top, m_rcItem.left - m_iSepWidth, m_rcItem.bottom};
}

// The pointer's distance from the last accepted position moves the edge that carries the band. An
// item 60 wide dragged by -10 becomes 50; with minimum 16, a step of -44 is refused because 16 is
// not above the minimum. A refused step leaves the stored position alone, so the next one is
// measured from the same place.
void CListHeaderItemUI::DragTo(POINT pt)
{
    RECT rc = m_rcItem;
    const int dx = pt.x - m_ptLastMouse.x;
    if (m_iSepWidth >= 0) rc.right += dx;
    else rc.left += dx;
    // A step that would leave the column no wider than its minimum is ignored.
    if (rc.right - rc.left <= GetMinWidth()) return;
    // The fixed width is what EstimateSize reports, so the new size takes effect through the next
    // layout.
    m_cxyFixed.cx = rc.right - rc.left;
    m_ptLastMouse = pt;
    if (m_pParent != nullptr) m_pParent->NeedParentUpdate();
}

// Cases that return consume the event; those that break also pass it to CControlUI.
void CListHeaderItemUI::DoEvent(UIEvent& event)
{
    if (!IsMouseEnabled() && IsMouseEvent(event.type)) {
        if (m_pParent != nullptr) m_pParent->DoEvent(event);
        else CControlUI::DoEvent(event);
        return;
    }
    switch (event.type) {
    case EventSetFocus:
    case EventKillFocus:
        Invalidate();
        break;
    case EventButtonDown:
    case EventDblClick: {
        if (!IsEnabled()) return;
        const RECT sep = GetSeparatorRect();
        // The band is tested first, so a press there never sends "headerclick", even when dragging
        // is off.
        if (::PtInRect(&sep, event.mousePos)) {
            if (m_bDragable) {
                m_uButtonState |= HeaderItemCaptured;
                m_ptLastMouse = event.mousePos;
            }
            return;
        }
        m_uButtonState |= HeaderItemPushed;
        if (m_pManager != nullptr) m_pManager->SendNotify(this, L"headerclick");
        Invalidate();
        return;
    }
    case EventButtonUp:
        // The pointer position is not checked: a drag or press ends wherever the button is
        // released.
        if ((m_uButtonState & HeaderItemCaptured) != 0) {
            m_uButtonState &= ~HeaderItemCaptured;
            if (m_pParent != nullptr) m_pParent->NeedParentUpdate();
        } else if ((m_uButtonState & HeaderItemPushed) != 0) {
            m_uButtonState &= ~HeaderItemPushed;
            Invalidate();
        }
        return;
    case EventMouseMove:
        if ((m_uButtonState & HeaderItemCaptured) != 0) {
            DragTo(event.mousePos);
            return;
        }
        break;
    case EventSetCursor: {
        const RECT sep = GetSeparatorRect();
        if (IsEnabled() && m_bDragable && ::PtInRect(&sep, event.mousePos)) {
            ::SetCursor(::LoadCursorW(nullptr, MAKEINTRESOURCEW(32644))); // IDC_SIZEWE
            return;
        }
        break;
    }
    case EventMouseEnter:
        if (::PtInRect(&m_rcItem, event.mousePos) && IsEnabled()) {
            m_uButtonState |= HeaderItemHot;
            Invalidate();
        }
        return;
    case EventMouseLeave:
        // The pointer is still inside, so the hot bit stays and the item registers for a later
        // leave event.
        if (::PtInRect(&m_rcItem, event.mousePos)) {
            if (m_pManager != nullptr) m_pManager->AddMouseLeaveNeeded(this);
            return;
        }
        if (IsEnabled()) {
            m_uButtonState &= ~HeaderItemHot;
            Invalidate();
        }
        if (m_pManager != nullptr) m_pManager->RemoveMouseLeaveNeeded(this);
        return;
    default:
        break;
    }
    CControlUI::DoEvent(event);
}

void CListHeaderItemUI::SetImage(ImageAttr& attr, LPCWSTR pstrImage)
{
    // The same string is skipped only while its image is loaded; otherwise the attribute is reset
    // and stored again.
    if (attr.drawString == pstrImage && attr.image != nullptr) return;
    attr.Clear();
    attr.drawString = pstrImage;
    Invalidate();
}

void CListHeaderItemUI::SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue)
{
    if (pstrName == nullptr) return;
    if (pstrValue == nullptr) pstrValue = L"";
    // Recognised text style names end the chain here, before the item's own names are compared.
    if (ApplyListTextStyle(m_uTextStyle, pstrName, pstrValue, L"")) {
        Invalidate();
    } else if (wcscmp(pstrName, L"dragable") == 0) {
        SetDragable(ParseBool(pstrValue));
    } else if (wcscmp(pstrName, L"font") == 0) {
        m_iFont = ParseInt(pstrValue);
    } else if (wcscmp(pstrName, L"sepwidth") == 0) {
        SetSepWidth(ParseInt(pstrValue));
    } else if (wcscmp(pstrName, L"textcolor") == 0) {
        m_dwTextColor = ParseBorderColor(pstrValue);
        Invalidate();
    } else if (wcscmp(pstrName, L"sepcolor") == 0) {
        m_dwSepColor = ParseBorderColor(pstrValue);
        Invalidate();
    } else if (wcscmp(pstrName, L"textpadding") == 0) {
        m_rcTextPadding = ParseRect(pstrValue);
        Invalidate();
    } else if (wcscmp(pstrName, L"showhtml") == 0) {
        const bool show = ParseBool(pstrValue);
        if (show != m_bShowHtml) {
            m_bShowHtml = show;
            Invalidate();
        }
    } else if (wcscmp(pstrName, L"normalimage") == 0) {
        SetImage(m_normalImage, pstrValue);
    } else if (wcscmp(pstrName, L"hotimage") == 0) {
        SetImage(m_hotImage, pstrValue);
    } else if (wcscmp(pstrName, L"pushedimage") == 0) {
        SetImage(m_pushedImage, pstrValue);
    } else if (wcscmp(pstrName, L"focusedimage") == 0) {
        SetImage(m_focusedImage, pstrValue);
    } else if (wcscmp(pstrName, L"sepimage") == 0) {
        SetImage(m_sepImage, pstrValue);
    } else {
        CControlUI::SetAttribute(pstrName, pstrValue);
    }
}

SIZE CListHeaderItemUI::EstimateSize(SIZE szAvailable)
{
    if (m_cxyFixed.cy == 0) return SIZE{m_cxyFixed.cx, DefaultLineHeight(m_pManager)};
    return CControlUI::EstimateSize(szAvailable);
}

void CListHeaderItemUI::PaintStatusImage(HDC hDC)
{
    // Focus events only repaint, so the focus bit is brought up to date here before a picture is
    // chosen.
    if (IsFocused()) m_uButtonState |= HeaderItemFocused;
    else m_uButtonState &= ~HeaderItemFocused;

    // Pushed wins over hot, and hot over focused. If the chosen picture cannot be drawn, the
    // normal one is used, not the next state in line.
    ImageAttr* state = nullptr;
    if ((m_uButtonState & HeaderItemPushed) != 0) state = &m_pushedImage;
    else if ((m_uButtonState & HeaderItemHot) != 0) state = &m_hotImage;
    else if ((m_uButtonState & HeaderItemFocused) != 0) state = &m_focusedImage;
    if (state == nullptr || !CDrawEngine::DrawImageAttr(hDC, m_pManager, m_rcItem, m_rcPaint, *state)) {
        CDrawEngine::DrawImageAttr(hDC, m_pManager, m_rcItem, m_rcPaint, m_normalImage);
    }

    if (m_iSepWidth < 1) return;
    const RECT sep = GetSeparatorRect();
    // The destination is relative to the item: for an item from 100 to 200 with width 4, it runs
    // from 96 to 100 horizontally. It is rewritten at each paint because the item can move or
    // resize.
    m_sepImage.dest = RECT{sep.left - m_rcItem.left, sep.top - m_rcItem.top, sep.right - m_rcItem.left,
                           sep.bottom - m_rcItem.top};
    if (!m_sepImage.drawString.IsEmpty() && CDrawEngine::DrawImageAttr(hDC, m_pManager, m_rcItem, m_rcPaint, m_sepImage)) {
        return;
    }
    if (m_dwSepColor != 0) {
        // The line runs down the middle of the band: 196 + 4 / 2 = 198.
        const int x = sep.left + m_iSepWidth / 2;
        const RECT line = {x, sep.top, x, sep.bottom};
        CDrawEngine::DrawLine(hDC, line, m_iSepWidth, AdjustColor(m_dwSepColor));
    }
}

void CListHeaderItemUI::PaintText(HDC hDC)
{
    // 0 marks an unset colour. The default is stored in the field, so later paints reuse it.
    if (m_dwTextColor == 0 && m_pManager != nullptr) m_dwTextColor = m_pManager->GetDefaultFontColor();
    if (m_sText.IsEmpty()) return;
    RECT rc = {m_rcItem.left + m_rcTextPadding.left, m_rcItem.top + m_rcTextPadding.top,
               m_rcItem.right - m_rcTextPadding.right, m_rcItem.bottom - m_rcTextPadding.bottom};
    if (m_bShowHtml) {
        // The null arrays and zero count mean that links in a head's markup are not recorded.
        int links = 0;
        CDrawEngine::DrawMarkupText(hDC, m_pManager, rc, m_sText, m_dwTextColor, nullptr, nullptr, links, m_iFont,
                                    m_uTextStyle);
    } else {
        CDrawEngine::DrawText(hDC, m_pManager, rc, m_sText, m_dwTextColor, m_iFont, m_uTextStyle);
    }
}

} // namespace SkinUI
