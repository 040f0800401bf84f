/*
 * Turns input events into state bits and draws a clickable control from them. DoEvent keeps the
 * pushed, captured and hot bits; the painting methods bring the focused and disabled bits up to
 * date through RefreshStateFlags before they choose an image or a text colour. A mouse press
 * begins on button down, follows the pointer while captured and ends in Activate, which sends the
 * click; the keyboard calls Activate directly. With a fade delta set, a timer moves one alpha
 * value between the normal and the hot image.
 */
#include "ui/controls/Button.h"

#include <cwchar>

#include "ui/core/ParseUtil.h"
#include "ui/core/WindowManager.h"
#include "ui/draw/ImageData.h"
#include "ui/draw/HighContrast.h"
#include "ui/draw/DrawEngine.h"

namespace SkinUI {

// m_uFadeAlpha is the share of the normal image: 255 is fully normal, 0 fully hot. A delta of 0
// means no fade.
CButtonUI::CButtonUI()
    : m_uButtonState(0), m_dwHotBkColor(0), m_dwHotTextColor(0), m_dwPushedTextColor(0), m_dwFocusedTextColor(0),
      m_uFadeAlpha(255), m_uFadeAlphaDelta(0), m_bFocusedImageShown(false)
{
    m_uTextStyle = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
}

UINT CButtonUI::GetControlFlags() const
{
    UINT flags = 0;
    if (IsEnabled()) flags |= ControlFlagSetCursor;
    if (IsKeyboardEnabled()) flags |= ControlFlagTabStop;
    return flags;
}

// The click is sent only if the base class accepts the activation, so mouse and keyboard obey the
// same conditions.
bool CButtonUI::Activate()
{
    if (!CControlUI::Activate()) return false;
    if (m_pManager != nullptr) m_pManager->SendNotify(this, L"click", 0, 0);
    return true;
}

void CButtonUI::SetEnabled(bool bEnable)
{
    CControlUI::SetEnabled(bEnable);
    // Drops a press or hover in progress, so a button enabled again does not carry on with it.
    if (!IsEnabled()) m_uButtonState = 0;
}

// Cases that break go on to CLabelUI::DoEvent at the end; cases that return keep the event from
// it.
void CButtonUI::DoEvent(UIEvent& event)
{
    if (ForwardMouseWhenDisabled(event)) return;
    const bool inside = ::PtInRect(&m_rcItem, event.mousePos) != FALSE;
    switch (event.type) {
    case EventSetFocus:
    case EventKillFocus:
        Invalidate();
        break;
    case EventKeyDown:
        // Enter counts only where ActivatesOnEnter allows it, while Space works on any enabled
        // button that takes the keyboard.
        if (IsKeyboardEnabled() && IsEnabled() &&
            (event.keyChar == VK_SPACE || (event.keyChar == VK_RETURN && ActivatesOnEnter()))) {
            Activate();
            return;
        }
        break;
    case EventButtonDown:
    // The second press of a double click arrives as this event, so it must start a press too or
    // that click would be lost.
    case EventDblClick:
        if (inside && IsEnabled()) {
            m_uButtonState |= ButtonStatePushed | ButtonStateCaptured;
            Invalidate();
        }
        return;
    case EventMouseMove:
        // Captured lasts until button up, while pushed follows the pointer. Dragging off shows the
        // button released, and dragging back shows it pushed again.
        if (m_uButtonState & ButtonStateCaptured) {
            if (inside) m_uButtonState |= ButtonStatePushed;
            else m_uButtonState &= ~ButtonStatePushed;
            Invalidate();
        }
        return;
    case EventButtonUp:
        if (m_uButtonState & ButtonStateCaptured) {
            // Releasing outside cancels the click. The bits are cleared after Activate, so the
            // button must still exist when it returns.
            if (inside && IsEnabled()) Activate();
            m_uButtonState &= ~(ButtonStatePushed | ButtonStateCaptured);
            Invalidate();
        }
        return;
    case EventContextMenu:
        if (IsContextMenuUsed() && IsEnabled() && m_pManager != nullptr) {
            m_pManager->SendNotify(this, L"menu", event.wParam, event.lParam);
        }
        return;
    case EventMouseEnter:
        if (inside && IsEnabled() && !(m_uButtonState & ButtonStateHot)) {
            m_uButtonState |= ButtonStateHot;
            Invalidate();
            // The fade starts from the current alpha, so coming back halfway through a fade does
            // not jump.
            if (m_uFadeAlphaDelta != 0 && m_pManager != nullptr) {
                m_pManager->SetTimer(this, ButtonFadeTimerId, ButtonFadeElapse);
            }
        }
        break;
    case EventMouseLeave:
        // A leave event with the pointer still inside keeps the hot look and registers the button
        // with the manager. The entry is removed when a leave comes with the pointer outside.
        if (inside) {
            if (m_pManager != nullptr) m_pManager->AddMouseLeaveNeeded(this);
            return;
        }
        if (IsEnabled() && (m_uButtonState & ButtonStateHot)) {
            m_uButtonState &= ~ButtonStateHot;
            Invalidate();
        }
        if (m_pManager != nullptr) {
            m_pManager->RemoveMouseLeaveNeeded(this);
            if (m_uFadeAlphaDelta != 0) m_pManager->SetTimer(this, ButtonFadeTimerId, ButtonFadeElapse);
        }
        break;
    case EventSetCursor:
        UseSystemCursor(32649);
        return;
    case EventTimer:
        if (event.wParam == ButtonFadeTimerId) {
            const BYTE delta = m_uFadeAlphaDelta;
            bool ended;
            // A delta cleared while the timer runs has no step left to make: end at once.
            if (m_uButtonState & ButtonStateHot) {
                // Compared before subtracting, since a BYTE would wrap below 0. With a delta of 50
                // the alpha goes 255, 205, 155, 105, 55, 5 and then 0, where the timer stops.
                ended = delta == 0 || m_uFadeAlpha <= delta;
                m_uFadeAlpha = ended ? 0 : static_cast<BYTE>(m_uFadeAlpha - delta);
            } else {
                // The same guard at the upper end: with a delta of 50, an alpha of 205 or more
                // goes straight to 255.
                ended = delta == 0 || m_uFadeAlpha >= 255 - delta;
                m_uFadeAlpha = ended ? 255 : static_cast<BYTE>(m_uFadeAlpha + delta);
            }
            if (ended && m_pManager != nullptr) m_pManager->KillTimer(this, ButtonFadeTimerId);
            Invalidate();
            return;
        }
        break;
    default:
        break;
    }
    CLabelUI::DoEvent(event);
}

// Takes one picture holding five equal columns, in the order normal, pushed, hot, focused,
// disabled. Each record gets the same draw string and its own column as source.
void CButtonUI::SetFiveStatusImage(LPCWSTR pStrImage)
{
    ImageAttr* records[5] = {&m_normalImage, &m_pushedImage, &m_hotImage, &m_focusedImage, &m_disabledImage};
    for (int k = 0; k < 5; ++k) {
        ImageAttr& attr = *records[k];
        attr.Clear();
        attr.drawString = pStrImage;
        if (m_pManager == nullptr) continue;
        // Called without a DC to have the record's image loaded, because the column width comes
        // from the image's size.
        CDrawEngine::DrawImageAttr(nullptr, m_pManager, m_rcItem, m_rcPaint, attr);
        if (attr.image == nullptr) continue;
        const int w = attr.image->width, h = attr.image->height;
        // A picture 250 wide has columns of 50, so the hot one (k = 2) runs from 100 to 150.
        // Division drops the remainder: at 253 wide the last 3 pixels belong to no column.
        attr.source = RECT{k * (w / 5), 0, (k + 1) * (w / 5), h};
        // Only a floating button with no size set takes its size from the picture, and one column
        // is enough for that.
        if (k == 0 && m_bFloat && m_cxyFixed.cx == 0 && m_cxyFixed.cy == 0) {
            m_cxyFixed.cx = ImagePixelsAtDpi(*attr.image, w / 5, m_pManager->GetDpi());
            m_cxyFixed.cy = ImagePixelsAtDpi(*attr.image, h, m_pManager->GetDpi());
        }
    }
    Invalidate();
}

// Uses the same order as the columns of SetFiveStatusImage; any other index gives the normal
// image.
const ImageAttr& CButtonUI::GetStateImageAttr(int index) const
{
    switch (index) {
    case 1: return m_pushedImage;
    case 2: return m_hotImage;
    case 3: return m_focusedImage;
    case 4: return m_disabledImage;
    default: return m_normalImage;
    }
}

// Names match exactly, including case, and those not known here go to the label. The fade delta is
// kept in a byte, so its range is 0 to 255.
void CButtonUI::SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue)
{
    if (wcscmp(pstrName, L"normalimage") == 0) SetNormalImage(pstrValue);
    else if (wcscmp(pstrName, L"hotimage") == 0) SetHotImage(pstrValue);
    else if (wcscmp(pstrName, L"pushedimage") == 0) SetPushedImage(pstrValue);
    else if (wcscmp(pstrName, L"focusedimage") == 0) SetFocusedImage(pstrValue);
    else if (wcscmp(pstrName, L"disabledimage") == 0) SetDisabledImage(pstrValue);
    else if (wcscmp(pstrName, L"foreimage") == 0) SetImageRecord(m_foreImage, pstrValue);
    else if (wcscmp(pstrName, L"hotforeimage") == 0) SetImageRecord(m_hotForeImage, pstrValue);
    else if (wcscmp(pstrName, L"fivestatusimage") == 0) SetFiveStatusImage(pstrValue);
    else if (wcscmp(pstrName, L"fadedelta") == 0) SetFadeDelta(static_cast<BYTE>(ParseInt(pstrValue)));
    else if (wcscmp(pstrName, L"hotbkcolor") == 0) SetHotBkColor(ParseColor(pstrValue));
    else if (wcscmp(pstrName, L"hottextcolor") == 0) SetHotTextColor(ParseColor(pstrValue));
    else if (wcscmp(pstrName, L"pushedtextcolor") == 0) SetPushedTextColor(ParseColor(pstrValue));
    else if (wcscmp(pstrName, L"focusedtextcolor") == 0) SetFocusedTextColor(ParseColor(pstrValue));
    else CLabelUI::SetAttribute(pstrName, pstrValue);
}

void CButtonUI::GetAccessibleInfo(AccessibleInfo& info)
{
    // The label fills the record first; the lines below then change what differs for a button.
    CLabelUI::GetAccessibleInfo(info);
    info.role = AccessibleRolePushButton;
    info.state &= ~AccessibleStateReadOnly;
    if (m_uButtonState & ButtonStatePushed) info.state |= AccessibleStatePressed;
    if (m_uButtonState & ButtonStateHot) info.state |= AccessibleStateHotTracked;
    // A button without text, such as one with only an image, is announced by its description,
    // which is moved so that it is not read twice.
    if (info.name.IsEmpty()) {
        info.name = info.description;
        info.description.Empty();
    }
    info.defaultAction = L"Press";
}

SIZE CButtonUI::EstimateSize(SIZE /*szAvailable*/)
{
    return FixedSizeOrFontLine();
}

// Focus and enabling are read afresh at each paint, which is why the focus events in DoEvent only
// invalidate.
void CButtonUI::RefreshStateFlags()
{
    if (IsFocused()) m_uButtonState |= ButtonStateFocused;
    else m_uButtonState &= ~ButtonStateFocused;
    if (!IsEnabled()) m_uButtonState |= ButtonStateDisabled;
    else m_uButtonState &= ~ButtonStateDisabled;
}

// False tells the caller that nothing was drawn, which PaintStatusImage uses to fall back to
// another image.
bool CButtonUI::DrawRecord(HDC hDC, ImageAttr& attr)
{
    if (attr.drawString.IsEmpty()) return false;
    return CDrawEngine::DrawImageAttr(hDC, m_pManager, m_rcItem, m_rcPaint, attr);
}

bool CButtonUI::DrawRecordFaded(HDC hDC, ImageAttr& attr, BYTE fade)
{
    if (attr.drawString.IsEmpty()) return false;
    // Parse first, so the draw string's own fade does not come back over the one given here.
    if (!attr.attempted) CDrawEngine::DrawImageAttr(nullptr, m_pManager, m_rcItem, m_rcPaint, attr);
    const BYTE own = attr.fade;
    attr.fade = fade;
    const bool drawn = CDrawEngine::DrawImageAttr(hDC, m_pManager, m_rcItem, m_rcPaint, attr);
    // The record's own fade is put back, so a later DrawRecord of the same image is not left half
    // transparent.
    attr.fade = own;
    return drawn;
}

// The first state that applies wins: pushed, hot, then focused or disabled, then normal. A focused
// or disabled button without an image for that state falls through to the normal drawing at the
// end.
void CButtonUI::PaintStatusImage(HDC hDC)
{
    RefreshStateFlags();
    // Set again below only if the focused image is drawn. PaintText reads it to decide on the
    // focus cue, so the images must be painted before the text.
    m_bFocusedImageShown = false;
    const bool enabled = (m_uButtonState & ButtonStateDisabled) == 0;
    if (enabled && (m_uButtonState & ButtonStatePushed)) {
        if (!DrawRecord(hDC, m_pushedImage)) DrawRecord(hDC, m_normalImage);
        DrawRecord(hDC, m_foreImage);
        return;
    }
    if (enabled && (m_uButtonState & ButtonStateHot)) {
        if (m_uFadeAlphaDelta != 0) {
            // The two shares add up to 255: at an alpha of 205 the normal image is drawn at 205
            // and the hot one over it at 50.
            if (m_uFadeAlpha != 0) DrawRecordFaded(hDC, m_normalImage, m_uFadeAlpha);
            DrawRecordFaded(hDC, m_hotImage, m_uFadeAlpha == 0 ? 255 : static_cast<BYTE>(255 - m_uFadeAlpha));
        } else if (!DrawRecord(hDC, m_hotImage)) {
            DrawRecord(hDC, m_normalImage);
        }
        // A hot fore image takes the place of both the plain fore image and the hot colour.
        // Without it, a hot colour other than 0 is drawn instead of the fore image.
        if (DrawRecord(hDC, m_hotForeImage)) return;
        if (m_dwHotBkColor == 0) DrawRecord(hDC, m_foreImage);
        else CDrawEngine::DrawColor(hDC, m_rcPaint, AdjustColor(m_dwHotBkColor));
        return;
    }
    if (enabled && (m_uButtonState & ButtonStateFocused)) {
        if (DrawRecord(hDC, m_focusedImage)) {
            m_bFocusedImageShown = true;
            DrawRecord(hDC, m_foreImage);
            return;
        }
    } else if (!enabled) {
        if (DrawRecord(hDC, m_disabledImage)) {
            DrawRecord(hDC, m_foreImage);
            return;
        }
    }
    // The pointer has left but the fade back is not finished. The normal image now goes on top and
    // grows stronger with each tick.
    if (m_uFadeAlphaDelta != 0 && m_uFadeAlpha < 255) {
        DrawRecordFaded(hDC, m_hotImage, static_cast<BYTE>(255 - m_uFadeAlpha));
        DrawRecordFaded(hDC, m_normalImage, m_uFadeAlpha);
    } else if (m_uFadeAlphaDelta != 0) {
        DrawRecordFaded(hDC, m_normalImage, 255);
    } else {
        DrawRecord(hDC, m_normalImage);
    }
    DrawRecord(hDC, m_foreImage);
}

// A colour of 0 counts as not set and lets the next choice apply. Pushed comes before hot, and hot
// before focused.
DWORD CButtonUI::StateTextColor() const
{
    if ((m_uButtonState & ButtonStatePushed) && m_dwPushedTextColor != 0) return m_dwPushedTextColor;
    if ((m_uButtonState & ButtonStateHot) && m_dwHotTextColor != 0) return m_dwHotTextColor;
    DWORD color = IsEnabled() ? m_dwTextColor : m_dwDisabledTextColor;
    if ((m_uButtonState & ButtonStateFocused) && m_dwFocusedTextColor != 0) color = m_dwFocusedTextColor;
    return color;
}

// Must match the fills in PaintHighContrast: highlight text belongs on the highlight fill of a
// pushed button, button text on the button face.
int CButtonUI::HighContrastTextColor() const
{
    if (!IsEnabled()) return COLOR_GRAYTEXT;
    return (m_uButtonState & ButtonStatePushed) ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT;
}

void CButtonUI::PaintHighContrast(HDC hDC)
{
    RefreshStateFlags();
    const bool enabled = IsEnabled();
    const bool pushed = enabled && (m_uButtonState & ButtonStatePushed) != 0;
    const bool hot = enabled && (m_uButtonState & ButtonStateHot) != 0;
    // Disabled outranks pushed, and pushed outranks hot. Hot and pushed also get a border of 2
    // instead of 1, so the state does not rest on colour alone.
    const int border = !enabled ? COLOR_GRAYTEXT : pushed ? COLOR_HIGHLIGHT : hot ? COLOR_HOTLIGHT : COLOR_BTNTEXT;
    CHighContrast::Frame(hDC, m_rcItem, pushed ? COLOR_HIGHLIGHT : COLOR_BTNFACE, border, hot || pushed ? 2 : 1);
    // With no text, the image is all that tells the user what the button is for.
    if (m_sText.IsEmpty()) DrawRecord(hDC, m_normalImage);
    if (IsFocused()) {
        const RECT cue = {m_rcItem.left + 3, m_rcItem.top + 3, m_rcItem.right - 3, m_rcItem.bottom - 3};
        CHighContrast::FocusCue(hDC, cue, pushed ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
    }
}

void CButtonUI::PaintText(HDC hDC)
{
    RefreshStateFlags();
    DefaultTextColors();
    const DWORD color = StateTextColor();
    if (!m_sText.IsEmpty()) DrawLabelText(hDC, TextRect(), m_sText, color);
    // A state colour of 0 would leave the cue without a colour, so the plain text colour stands
    // in.
    PaintFocusCueIfNeeded(hDC, color != 0 ? color : m_dwTextColor);
}

// For an item from 0,0 to 100,30 the cue runs from 3,3 to 97,27, inside the button's edge.
RECT CButtonUI::FocusCueRect(HDC /*hDC*/)
{
    const int inset = 3;
    return RECT{m_rcItem.left + inset, m_rcItem.top + inset, m_rcItem.right - inset, m_rcItem.bottom - inset};
}

void CButtonUI::PaintFocusCueIfNeeded(HDC hDC, DWORD color)
{
    // A focused look of the skin's own (the focused image, or a border in the focus colour) is enough.
    if (!IsFocused() || !IsEnabled() || m_bFocusedImageShown) return;
    if (m_rcBorderSize.left > 0 && m_dwFocusBorderColor != 0) return;
    PaintFocusCue(hDC, FocusCueRect(hDC), color);
}

} // namespace SkinUI
