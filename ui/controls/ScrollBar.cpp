/*
 * Lays out, paints and drives a scroll bar with two optional end buttons, a thumb and a rail
 * picture, either on its own or for an owning container. Changes to range, position or shown
 * buttons go through SetPos, which recomputes the part rectangles that hit testing, dragging and
 * painting read. A press sets part flags and starts a timer; mouse moves record a drag offset, and
 * the ticks apply it or repeat line and page steps until Release. With an owner, the steps and
 * drags go to the container instead of this bar's own position.
 */
#include "ui/controls/ScrollBar.h"

#include <climits>
#include <cwchar>

#include "ui/controls/Container.h"
#include "ui/core/ParseUtil.h"
#include "ui/core/WindowManager.h"
#include "ui/draw/DrawEngine.h"

namespace SkinUI {

namespace {

// The plain look of a bar whose layout gives it no pictures and no colours.
const DWORD kPlainTrack = 0xFFF0F0F0;
// The buttons have no colour for rest: the track shows through and just the arrow is drawn.
const DWORD kPlainButtonHot = 0xFFDADADA;
const DWORD kPlainButtonPushed = 0xFF606060;
const DWORD kPlainArrow = 0xFF606060;
const DWORD kPlainArrowPushed = 0xFFFFFFFF;
const DWORD kPlainArrowDisabled = 0xFFBFBFBF;
// The thumb darkens from rest to hot to pushed and turns paler than at rest when disabled.
const DWORD kPlainThumb = 0xFFC1C1C1;
const DWORD kPlainThumbHot = 0xFFA8A8A8;
const DWORD kPlainThumbPushed = 0xFF787878;
const DWORD kPlainThumbDisabled = 0xFFE0E0E0;

// Saturates instead of wrapping: INT_MAX plus a step of 8 stays INT_MAX, where a plain cast would
// make it negative and send the bar to its start.
int ClampToInt(long long v)
{
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

// Recognizes the mark SetPos leaves in the thumb's rectangle when there is no room for a thumb.
bool IsAllZero(const RECT& rc) { return rc.left == 0 && rc.top == 0 && rc.right == 0 && rc.bottom == 0; }

// The right and bottom edges do not count as inside, so adjoining parts never both claim a point,
// and an empty rectangle contains none.
bool Inside(const RECT& rc, POINT pt) { return ::PtInRect(&rc, pt) != FALSE; }

RECT MakeRect(int l, int t, int r, int b)
{
    RECT rc = {l, t, r, b};
    return rc;
}

// The picture of a state: disabled, else pushed, else hot; -1 for none of them.
int StateImage(UINT state)
{
    // Several flags can be set at once; a thumb that is both hot and pushed shows the pushed
    // picture.
    if ((state & ScrollPartDisabled) != 0) return ScrollImageDisabled;
    if ((state & ScrollPartPushed) != 0) return ScrollImagePushed;
    if ((state & ScrollPartHot) != 0) return ScrollImageHot;
    return -1;
}

// Attribute names of the twenty pictures: a part's prefix and a state's suffix.
const wchar_t* const kStateSuffix[4] = {L"normalimage", L"hotimage", L"pushedimage", L"disabledimage"};

// The state a name's suffix selects after `prefix`, or -1.
int MatchImageName(LPCWSTR name, LPCWSTR prefix)
{
    // The rest of the name must match a suffix completely: "button1hotimage" after "button1" gives
    // 1, while "button1color" gives -1 and reaches its own branch. SetAttribute casts the index to
    // ScrollPartImage, so the suffixes must stay in the order of that enumeration.
    const size_t length = wcslen(prefix);
    if (wcsncmp(name, prefix, length) != 0) return -1;
    for (int i = 0; i < 4; ++i) {
        if (wcscmp(name + length, kStateSuffix[i]) == 0) return i;
    }
    return -1;
}

} // namespace

CScrollBarUI::CScrollBarUI()
    : m_bHorizontal(false), m_nRange(100), m_nScrollPos(0), m_nLineSize(8), m_nScrollUnit(1), m_pOwner(nullptr),
      m_ptLastMouse(), m_nLastScrollPos(0), m_nLastScrollOffset(0), m_nScrollRepeatDelay(0), m_bPressed(false)
{
    // The bar starts vertical, so its width is the fixed size.
    m_cxyFixed.cx = 16;
}

// ----------------------------------------------------------------------------------- settings

void CScrollBarUI::SetVisible(bool bVisible)
{
    // Sets the flags alone; no repaint or new layout is asked for here.
    if (m_bVisible == bVisible) return;
    m_bVisible = bVisible;
    m_bFocused = false;
}

void CScrollBarUI::SetEnabled(bool bEnable)
{
    CControlUI::SetEnabled(bEnable);
    if (!IsEnabled()) {
        // A press held while the bar is disabled repeats no more.
        m_bPressed = false;
        if (m_pManager != nullptr) m_pManager->KillTimer(this, ScrollBarTimerId);
        // Zeroing the flags also drops a thumb capture, so mouse moves after the bar is enabled
        // again do not continue the old drag.
        m_button1.state = 0;
        m_button2.state = 0;
        m_thumb.state = 0;
    }
}

void CScrollBarUI::SetFocus()
{
    // A bar that belongs to a container hands the focus to it instead of taking it.
    if (m_pOwner != nullptr) {
        m_pOwner->SetFocus();
        return;
    }
    CControlUI::SetFocus();
}

void CScrollBarUI::SetHorizontal(bool bHorizontal)
{
    if (m_bHorizontal == bHorizontal) return;
    m_bHorizontal = bHorizontal;
    if (m_bHorizontal) {
        // The default thickness is supplied just when the new direction has none: a bar 16 wide
        // with height 0 becomes 16 high with width 0, but a height already set leaves both sizes
        // alone.
        if (m_cxyFixed.cy == 0) {
            m_cxyFixed.cx = 0;
            m_cxyFixed.cy = 16;
        }
    } else if (m_cxyFixed.cx == 0) {
        m_cxyFixed.cx = 16;
        m_cxyFixed.cy = 0;
    }
    // The owner is asked for the new layout when there is one, otherwise the parent.
    if (m_pOwner != nullptr) {
        m_pOwner->NeedUpdate();
    } else {
        NeedParentUpdate();
    }
}

void CScrollBarUI::SetScrollRange(int nRange)
{
    if (m_nRange == nRange) return;
    m_nRange = nRange < 0 ? 0 : nRange;
    // The position must stay within 0 and the range. Pulling it down here sends no "scroll"
    // notification.
    if (m_nScrollPos > m_nRange) m_nScrollPos = m_nRange;
    SetPos(m_rcItem, true);
}

void CScrollBarUI::SetScrollPos(int nPos, bool bTriggerEvent)
{
    // The position is raised to 0, rounded to the scroll unit and then capped at the range. The
    // cap comes last, so the end can be reached even when it is no multiple of the unit: with unit
    // 10 and range 95, 47 becomes 50, 94 becomes 90, and 95 rounds to 100 and is capped to 95.
    if (m_nScrollPos == nPos) return;
    const int oldPos = m_nScrollPos;
    m_nScrollPos = nPos < 0 ? 0 : nPos;
    if (m_nScrollUnit > 1) {
        const int remainder = m_nScrollPos % m_nScrollUnit;
        if (remainder != 0) {
            // Rounded in 64 bits: a position near the top of the integer range must not wrap.
            const long long pos = remainder >= m_nScrollUnit / 2
                                      ? static_cast<long long>(m_nScrollPos) + m_nScrollUnit - remainder
                                      : static_cast<long long>(m_nScrollPos) - remainder;
            m_nScrollPos = ClampToInt(pos);
        }
    }
    if (m_nScrollPos > m_nRange) m_nScrollPos = m_nRange;
    // Laying the bar out again at its present place moves the thumb to the new position.
    SetPos(m_rcItem, true);
    if (bTriggerEvent && m_pManager != nullptr) {
        // Carries the position as stored after rounding and capping, not as requested, together
        // with the one before.
        m_pManager->SendNotify(this, L"scroll", static_cast<WPARAM>(m_nScrollPos), static_cast<LPARAM>(oldPos), true,
                               false);
    }
}

void CScrollBarUI::SetShowButton1(bool bShow)
{
    // A button takes length from the rail, so the thumb is laid out again as well.
    m_button1.shown = bShow;
    SetPos(m_rcItem, true);
}

void CScrollBarUI::SetShowButton2(bool bShow)
{
    m_button2.shown = bShow;
    SetPos(m_rcItem, true);
}

// A part colour of 0 means no fill. Any other value also takes the bar out of its plain look.
void CScrollBarUI::SetButton1Color(DWORD dwColor)
{
    if (m_button1.color == dwColor) return;
    m_button1.color = dwColor;
    Invalidate();
}

void CScrollBarUI::SetButton2Color(DWORD dwColor)
{
    if (m_button2.color == dwColor) return;
    m_button2.color = dwColor;
    Invalidate();
}

void CScrollBarUI::SetThumbColor(DWORD dwColor)
{
    if (m_thumb.color == dwColor) return;
    m_thumb.color = dwColor;
    Invalidate();
}

void CScrollBarUI::SetPartImage(ImageAttr& attr, LPCWSTR pStrImage)
{
    if (pStrImage == nullptr) pStrImage = L"";
    // A string whose picture is not loaded is taken again even when unchanged, which gives a
    // failed load another attempt.
    if (attr.drawString == pStrImage && attr.image != nullptr) return;
    // The record is cleared first, so the old picture cannot be drawn for the new string.
    attr.Clear();
    attr.drawString = pStrImage;
    Invalidate();
}

void CScrollBarUI::SetButton1Image(ScrollPartImage state, LPCWSTR pStrImage)
{
    // The state is used directly as an array index, so it must be one of the four picture states.
    SetPartImage(m_button1.images[state], pStrImage);
}

void CScrollBarUI::SetButton2Image(ScrollPartImage state, LPCWSTR pStrImage)
{
    SetPartImage(m_button2.images[state], pStrImage);
}

void CScrollBarUI::SetThumbImage(ScrollPartImage state, LPCWSTR pStrImage)
{
    SetPartImage(m_thumb.images[state], pStrImage);
}

void CScrollBarUI::SetRailImage(ScrollPartImage state, LPCWSTR pStrImage) { SetPartImage(m_railImages[state], pStrImage); }

void CScrollBarUI::SetBkStateImage(ScrollPartImage state, LPCWSTR pStrImage)
{
    SetPartImage(m_bkImages[state], pStrImage);
}

void CScrollBarUI::SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue)
{
    // A missing name is ignored and a missing value counts as an empty string, so the code below
    // can compare and parse without further checks.
    if (pstrName == nullptr) return;
    if (pstrValue == nullptr) pstrValue = L"";
    int state = -1;
    if ((state = MatchImageName(pstrName, L"button1")) >= 0) {
        SetButton1Image(static_cast<ScrollPartImage>(state), pstrValue);
    } else if ((state = MatchImageName(pstrName, L"button2")) >= 0) {
        SetButton2Image(static_cast<ScrollPartImage>(state), pstrValue);
    } else if ((state = MatchImageName(pstrName, L"thumb")) >= 0) {
        SetThumbImage(static_cast<ScrollPartImage>(state), pstrValue);
    } else if ((state = MatchImageName(pstrName, L"rail")) >= 0) {
        SetRailImage(static_cast<ScrollPartImage>(state), pstrValue);
    } else if ((state = MatchImageName(pstrName, L"bk")) >= 0) {
        SetBkStateImage(static_cast<ScrollPartImage>(state), pstrValue);
    } else if (wcscmp(pstrName, L"button1color") == 0) {
        SetButton1Color(ParseColor(pstrValue));
    } else if (wcscmp(pstrName, L"button2color") == 0) {
        SetButton2Color(ParseColor(pstrValue));
    } else if (wcscmp(pstrName, L"thumbcolor") == 0) {
        SetThumbColor(ParseColor(pstrValue));
    } else if (wcscmp(pstrName, L"hor") == 0) {
        SetHorizontal(ParseBool(pstrValue));
    } else if (wcscmp(pstrName, L"linesize") == 0) {
        const int n = ParseInt(pstrValue);
        // A negative number is ignored and the earlier line size stays.
        if (n >= 0) m_nLineSize = n;
    } else if (wcscmp(pstrName, L"range") == 0) {
        SetScrollRange(ParseInt(pstrValue));
    } else if (wcscmp(pstrName, L"value") == 0) {
        // The value is capped at the range in force now, so a value above the default of 100 needs
        // its "range" applied first.
        SetScrollPos(ParseInt(pstrValue));
    } else if (wcscmp(pstrName, L"scrollunit") == 0) {
        const int n = ParseInt(pstrValue);
        // Units of 0 and 1 both switch the rounding off.
        if (n >= 0) m_nScrollUnit = n;
    } else if (wcscmp(pstrName, L"showbutton1") == 0) {
        SetShowButton1(ParseBool(pstrValue));
    } else if (wcscmp(pstrName, L"showbutton2") == 0) {
        SetShowButton2(ParseBool(pstrValue));
    } else {
        CControlUI::SetAttribute(pstrName, pstrValue);
    }
}

// ----------------------------------------------------------------------------------- geometry

int CScrollBarUI::Length() const
{
    return m_bHorizontal ? m_rcItem.right - m_rcItem.left : m_rcItem.bottom - m_rcItem.top;
}

int CScrollBarUI::Track() const
{
    // The distance the thumb can travel: the length less the thumb and the shown buttons. It reads
    // the thumb's rectangle, so SetPos must have run. A length of 200 with two buttons of 16 and a
    // thumb of 67 leaves 101. The result can be 0 or less on a short bar, which the drag code
    // checks.
    const int s = GetThickness();
    const int thumb = m_bHorizontal ? m_thumb.rc.right - m_thumb.rc.left : m_thumb.rc.bottom - m_thumb.rc.top;
    long long track = static_cast<long long>(Length()) - thumb;
    if (m_button1.shown) track -= s;
    if (m_button2.shown) track -= s;
    return ClampToInt(track);
}

void CScrollBarUI::SetPos(RECT rc, bool bNeedInvalidate)
{
    // The base stores the rectangle first, since everything below is worked out from m_rcItem. The
    // setters call this method with the unchanged rectangle just to refresh the parts.
    CControlUI::SetPos(rc, bNeedInvalidate);
    const RECT& r = m_rcItem;
    const int s = GetThickness();
    const int n = Length();
    int rail = n;
    if (m_button1.shown) rail -= s;
    if (m_button2.shown) rail -= s;

    // A thumb needs more room than one thickness between the buttons. With thickness 16 and both
    // buttons, a length of 48 leaves 16 and gets no thumb.
    if (rail > s) {
        // Room for a thumb. Coordinates along the bar are handled as `lo`/`hi` of the axis.
        const int lo = m_bHorizontal ? r.left : r.top;
        const int hi = m_bHorizontal ? r.right : r.bottom;
        const int b1End = m_button1.shown ? lo + s : lo;
        const int b2Start = m_button2.shown ? hi - s : hi;
        // With a range of 0 the thumb keeps this start and fills the whole rail.
        int thumbLo = b1End;
        int thumbHi = b2Start;
        if (m_nRange >= 1) {
            // 64-bit: the products exceed 32 bits for large ranges.
            long long length = static_cast<long long>(rail) * n / (static_cast<long long>(m_nRange) + n);
            // The bar's own length stands for the visible page, so the thumb takes the share
            // length / (range + length) of the rail. For length 200, two buttons of 16 and range
            // 300, that is 168 * 200 / 500 = 67. Long ranges would shrink it to nothing, so it is
            // kept at least as long as the bar is thick.
            if (length < s) length = s;
            // The position is spread over the room the thumb leaves: in that example position 150
            // gives 16 + 101 * 150 / 300 = 66, and position 300 gives 117, where the thumb ends at
            // 184, right at the second button.
            const long long top = b1End + (rail - length) * m_nScrollPos / m_nRange;
            thumbLo = static_cast<int>(top);
            thumbHi = static_cast<int>(top + length);
            // Moves the thumb back as a whole, keeping its length, should it reach over the second
            // button.
            if (thumbHi > b2Start) {
                thumbHi = b2Start;
                thumbLo = static_cast<int>(b2Start - length);
            }
        }
        if (m_bHorizontal) {
            // A hidden button gets an empty rectangle at its end of the bar, so no press can hit
            // it.
            m_button1.rc = m_button1.shown ? MakeRect(lo, r.top, lo + s, r.top + s) : MakeRect(lo, r.top, lo, r.top);
            m_button2.rc = m_button2.shown ? MakeRect(hi - s, r.top, hi, r.top + s) : MakeRect(hi, r.top, hi, r.top);
            m_thumb.rc = MakeRect(thumbLo, r.top, thumbHi, r.top + s);
        } else {
            m_button1.rc = m_button1.shown ? MakeRect(r.left, lo, r.left + s, lo + s) : MakeRect(r.left, lo, r.left, lo);
            m_button2.rc = m_button2.shown ? MakeRect(r.left, hi - s, r.left + s, hi) : MakeRect(r.left, hi, r.left, hi);
            m_thumb.rc = MakeRect(r.left, thumbLo, r.left + s, thumbHi);
        }
        return;
    }

    // No room for a thumb: the buttons share the length.
    const int b = n / 2 < s ? n / 2 : s;
    // Each button gets at most half of the length, so the two cannot overlap: a bar of length 20
    // and thickness 16 has two buttons of 10.
    if (m_bHorizontal) {
        m_button1.rc = m_button1.shown ? MakeRect(r.left, r.top, r.left + b, r.top + s)
                                       : MakeRect(r.left, r.top, r.left, r.top);
        m_button2.rc = m_button2.shown ? MakeRect(r.right - b, r.top, r.right, r.top + s)
                                       : MakeRect(r.right, r.top, r.right, r.top);
    } else {
        m_button1.rc = m_button1.shown ? MakeRect(r.left, r.top, r.left + s, r.top + b)
                                       : MakeRect(r.left, r.top, r.left, r.top);
        m_button2.rc = m_button2.shown ? MakeRect(r.left, r.bottom - b, r.left + s, r.bottom)
                                       : MakeRect(r.left, r.bottom, r.left, r.bottom);
    }
    // All zero tells painting and PageTowards that there is no thumb, and no point lies inside it.
    m_thumb.rc = RECT();
}

// ----------------------------------------------------------------------------------- input

void CScrollBarUI::LineBack()
{
    // With an owner the container does the scrolling, and this bar's position is not touched here.
    if (m_pOwner != nullptr) {
        if (m_bHorizontal) m_pOwner->LineLeft();
        else m_pOwner->LineUp();
        return;
    }
    // A step smaller than the unit could be rounded away: with unit 20 and line size 8, 40 would
    // become 48 and snap back to 40. The unit itself is the step then.
    const int step = m_nScrollUnit > 1 ? m_nScrollUnit : m_nLineSize;
    SetScrollPos(ClampToInt(static_cast<long long>(m_nScrollPos) - step));
}

void CScrollBarUI::LineForward()
{
    if (m_pOwner != nullptr) {
        if (m_bHorizontal) m_pOwner->LineRight();
        else m_pOwner->LineDown();
        return;
    }
    // Chosen as in LineBack; SetScrollPos stops the result at the range.
    const int step = m_nScrollUnit > 1 ? m_nScrollUnit : m_nLineSize;
    SetScrollPos(ClampToInt(static_cast<long long>(m_nScrollPos) + step));
}

void CScrollBarUI::PageBack()
{
    if (m_pOwner != nullptr) {
        if (m_bHorizontal) m_pOwner->PageLeft();
        else m_pOwner->PageUp();
        return;
    }
    // A page is the bar's length, the same measure SetPos uses for the thumb. From 50 on a bar of
    // length 200 the target is -150, which SetScrollPos raises to 0.
    SetScrollPos(ClampToInt(static_cast<long long>(m_nScrollPos) - Length()));
}

void CScrollBarUI::PageForward()
{
    if (m_pOwner != nullptr) {
        if (m_bHorizontal) m_pOwner->PageRight();
        else m_pOwner->PageDown();
        return;
    }
    SetScrollPos(ClampToInt(static_cast<long long>(m_nScrollPos) + Length()));
}

void CScrollBarUI::PageTowards(POINT pt)
{
    // Without a thumb there is nothing to page towards.
    if (IsAllZero(m_thumb.rc)) return;
    const int at = m_bHorizontal ? pt.x : pt.y;
    const int thumbLo = m_bHorizontal ? m_thumb.rc.left : m_thumb.rc.top;
    const int thumbHi = m_bHorizontal ? m_thumb.rc.right : m_thumb.rc.bottom;
    // A point on the thumb itself does nothing, so a press held on the track stops paging once the
    // thumb has arrived under the pointer.
    if (at < thumbLo) {
        PageBack();
    } else if (at >= thumbHi) {
        PageForward();
    }
}

void CScrollBarUI::Release()
{
    // Ends a press from every cause alike, whether the button came up or the release was lost. It
    // may also run when nothing is pressed.
    m_bPressed = false;
    m_nScrollRepeatDelay = 0;
    m_nLastScrollOffset = 0;
    if (m_pManager != nullptr) m_pManager->KillTimer(this, ScrollBarTimerId);
    // A press marks one part, so the first match is the one to reset. A press on the track marks
    // none and needs no repaint.
    if ((m_thumb.state & ScrollPartCaptured) != 0) {
        m_thumb.state &= ~(ScrollPartCaptured | ScrollPartPushed);
    } else if ((m_button1.state & ScrollPartPushed) != 0) {
        m_button1.state &= ~ScrollPartPushed;
    } else if ((m_button2.state & ScrollPartPushed) != 0) {
        m_button2.state &= ~ScrollPartPushed;
    } else {
        return;
    }
    Invalidate();
}

bool CScrollBarUI::PressLost() const
{
    // Without a manager or a window the loss cannot be judged, and the press is taken to be still
    // held.
    if (m_pManager == nullptr) return false;
    const HWND window = m_pManager->GetPaintWindow();
    if (window == nullptr) return false;
    // While the window holds the capture, the release reaches it as a message.
    if (::GetCapture() == window) return false;
    // The physical state of the primary button (the right one when the buttons are swapped).
    const int primary = ::GetSystemMetrics(SM_SWAPBUTTON) != 0 ? VK_RBUTTON : VK_LBUTTON;
    // The high bit is set while the button is down. This call reports physical buttons and ignores
    // the swap setting, which is why the button was chosen above.
    return (::GetAsyncKeyState(primary) & 0x8000) == 0;
}

void CScrollBarUI::DoEvent(UIEvent& event)
{
    // Events that are not finished here go to the owning container, so that a wheel turn over the
    // bar reaches it; without an owner the base handles them.
    const auto passOn = [this, &event] {
        if (m_pOwner != nullptr) m_pOwner->DoEvent(event);
        else CControlUI::DoEvent(event);
    };
    // A bar closed to the mouse hands mouse events on before any part can react.
    if (!IsMouseEnabled() && IsMouseEvent(event.type)) {
        passOn();
        return;
    }
    switch (event.type) {
    case EventSetFocus:
    case EventKillFocus:
    case EventContextMenu:
        // These end here; neither the owner nor the base sees them.
        return;
    case EventButtonDown:
    // A quick second press arrives as a double click and must step like the first.
    case EventDblClick: {
        if (!IsEnabled()) return;
        m_nLastScrollOffset = 0;
        m_nScrollRepeatDelay = 0;
        m_bPressed = true;
        // One timer serves both the repeated steps and the thumb drag.
        if (m_pManager != nullptr) m_pManager->SetTimer(this, ScrollBarTimerId, ScrollBarTimerElapse);
        const POINT pt = event.mousePos;
        if (Inside(m_button1.rc, pt)) {
            // The first step happens at once; the timer adds the repeats while the button stays
            // pushed.
            m_button1.state |= ScrollPartPushed;
            LineBack();
        } else if (Inside(m_button2.rc, pt)) {
            m_button2.state |= ScrollPartPushed;
            LineForward();
        } else if (Inside(m_thumb.rc, pt)) {
            // The drag keeps its starting point and starting position. Later offsets are measured
            // from there, so rounding does not add up from move to move.
            m_thumb.state |= ScrollPartCaptured | ScrollPartPushed;
            m_ptLastMouse = pt;
            m_nLastScrollPos = m_nScrollPos;
        } else {
            PageTowards(pt);
        }
        return;
    }
    case EventButtonUp:
        Release();
        return;
    case EventMouseMove:
        if ((m_thumb.state & ScrollPartCaptured) != 0) {
            const int track = Track();
            // Without room to travel there is no scale for the movement, and the division below
            // needs a positive track.
            if (track <= 0) return;
            long long moved = m_bHorizontal ? static_cast<long long>(event.mousePos.x) - m_ptLastMouse.x
                                            : static_cast<long long>(event.mousePos.y) - m_ptLastMouse.y;
            // Beyond the track's length the offset covers the whole range anyway; limiting the
            // movement keeps the product within 64 bits.
            if (moved > track) moved = track;
            if (moved < -track) moved = -track;
            // Pixels are scaled to positions: with a track of 101 and a range of 300, 50 pixels
            // give 148. The offset is just recorded; the next timer tick applies it, so many moves
            // between two ticks cost one scroll.
            m_nLastScrollOffset = ClampToInt(moved * m_nRange / track);
        } else if ((m_thumb.state & ScrollPartHot) != 0) {
            // The flag follows the pointer within the bar as well, since leaving the thumb for the
            // track brings no leave event for the bar.
            if (!Inside(m_thumb.rc, event.mousePos)) {
                m_thumb.state &= ~ScrollPartHot;
                Invalidate();
            }
        } else if (IsEnabled() && Inside(m_thumb.rc, event.mousePos)) {
            m_thumb.state |= ScrollPartHot;
            Invalidate();
        }
        return;
    case EventTimer:
        // Ticks of other timers are passed on.
        if (event.wParam != ScrollBarTimerId) break;
        // A tick that was already queued when the press ended does nothing.
        if (!m_bPressed) return;
        // A press whose release never arrived (the capture went elsewhere) ends here, or the
        // bar would repeat until the window closes.
        if (PressLost()) {
            Release();
            return;
        }
        ++m_nScrollRepeatDelay;
        // A drag is handled before the repeat delay is checked, so the thumb follows from the
        // first tick.
        if ((m_thumb.state & ScrollPartCaptured) != 0) {
            // Start plus offset may lie outside the range; SetScrollPos limits it when the bar has
            // no owner.
            const int pos = ClampToInt(static_cast<long long>(m_nLastScrollPos) + m_nLastScrollOffset);
            if (m_pOwner != nullptr) {
                // The owner's position covers both axes, so the other one is read and handed back
                // unchanged.
                SIZE sz = m_pOwner->GetScrollPos();
                if (m_bHorizontal) sz.cx = pos;
                else sz.cy = pos;
                m_pOwner->SetScrollPos(sz);
            } else {
                SetScrollPos(pos);
            }
            Invalidate();
            return;
        }
        // The first ticks are skipped, so a short click makes one step and a held button starts
        // repeating after a pause.
        if (m_nScrollRepeatDelay <= ScrollBarRepeatDelayTicks) return;
        if ((m_button1.state & ScrollPartPushed) != 0) {
            LineBack();
        } else if ((m_button2.state & ScrollPartPushed) != 0) {
            LineForward();
        } else if (m_pManager != nullptr) {
            // No part is pushed, so the press was on the track. The pointer is read afresh, in
            // window coordinates, and paging goes towards where it is now rather than where the
            // press began.
            POINT pt = {0, 0};
            ::GetCursorPos(&pt);
            ::ScreenToClient(m_pManager->GetPaintWindow(), &pt);
            PageTowards(pt);
        }
        return;
    case EventMouseEnter:
        if (Inside(m_rcItem, event.mousePos) && IsEnabled()) {
            // Both buttons turn hot together wherever the pointer enters the bar, but the thumb
            // just when it is under the pointer.
            m_button1.state |= ScrollPartHot;
            m_button2.state |= ScrollPartHot;
            if (Inside(m_thumb.rc, event.mousePos)) m_thumb.state |= ScrollPartHot;
            Invalidate();
        }
        break;
    case EventMouseLeave:
        if (Inside(m_rcItem, event.mousePos)) {
            // The pointer is still over the bar, so the hot look stays and the manager is asked to
            // report a leave again.
            if (m_pManager != nullptr) m_pManager->AddMouseLeaveNeeded(this);
            return;
        }
        if (IsEnabled()) {
            m_button1.state &= ~ScrollPartHot;
            m_button2.state &= ~ScrollPartHot;
            m_thumb.state &= ~ScrollPartHot;
            Invalidate();
        }
        // The real leave has come, so the request made above is withdrawn.
        if (m_pManager != nullptr) m_pManager->RemoveMouseLeaveNeeded(this);
        break;
    default:
        break;
    }
    passOn();
}

// ----------------------------------------------------------------------------------- painting

bool CScrollBarUI::HasImages(const ImageAttr* images)
{
    // Looks at the draw strings, not at loaded pictures: a bar with a picture that failed to load
    // still counts as skinned. The array must hold four records.
    for (int i = 0; i < 4; ++i) {
        if (!images[i].drawString.IsEmpty()) return true;
    }
    return false;
}

bool CScrollBarUI::PaintPart(HDC hDC, const RECT& rc, UINT state, DWORD color, ImageAttr* images)
{
    // The fill comes first, so a picture lies over it and it remains visible where the picture is
    // transparent.
    if (color != 0) CDrawEngine::DrawColor(hDC, rc, AdjustColor(color));
    // Picture destinations count from the item's top-left corner, while the part rectangles are in
    // window coordinates.
    const RECT dest = {rc.left - m_rcItem.left, rc.top - m_rcItem.top, rc.right - m_rcItem.left,
                       rc.bottom - m_rcItem.top};
    const auto draw = [&](ImageAttr& attr) {
        // Parsed and loaded first (a null DC does only that), so the part's place written into
        // dest is not overwritten by the draw string's own on the first paint.
        if (!CDrawEngine::DrawImageAttr(nullptr, m_pManager, m_rcItem, m_rcPaint, attr)) return false;
        attr.dest = dest;
        return CDrawEngine::DrawImageAttr(hDC, m_pManager, m_rcItem, m_rcPaint, attr);
    };
    const int chosen = StateImage(state);
    // A state without a drawable picture falls back to the normal one.
    if (chosen >= 0 && draw(images[chosen])) return true;
    return draw(images[ScrollImageNormal]);
}

void CScrollBarUI::PaintPlainButton(HDC hDC, const RECT& rc, UINT state, bool forward)
{
    const int w = rc.right - rc.left;
    const int h = rc.bottom - rc.top;
    if (w <= 0 || h <= 0) return;
    DWORD arrow = kPlainArrow;
    // A disabled button gets no fill, even if it is also flagged hot or pushed.
    if ((state & ScrollPartDisabled) != 0) {
        arrow = kPlainArrowDisabled;
    } else if ((state & ScrollPartPushed) != 0) {
        CDrawEngine::DrawColor(hDC, rc, kPlainButtonPushed);
        arrow = kPlainArrowPushed;
    } else if ((state & ScrollPartHot) != 0) {
        CDrawEngine::DrawColor(hDC, rc, kPlainButtonHot);
    }
    // A triangle pointing along the bar, drawn as stripes so that it scales with the bar exactly:
    // stripe i from the tip is 2 * i + 1 pixels long.
    const int side = w < h ? w : h;
    // A quarter of the shorter side: 16 pixels give 4 stripes, 1, 3, 5 and 7 pixels long.
    int depth = side / 4;
    if (depth < 1) depth = 1;
    const int cx = rc.left + w / 2;
    const int cy = rc.top + h / 2;
    for (int i = 0; i < depth; ++i) {
        // Stripe 0 is the tip. It goes to the far end for the forward arrow and to the near end
        // for the other, so the same stripes point either way.
        const int step = forward ? depth - 1 - i : i;
        RECT stripe;
        if (m_bHorizontal) {
            const int x = cx - depth / 2 + step;
            stripe = MakeRect(x, cy - i, x + 1, cy + i + 1);
        } else {
            const int y = cy - depth / 2 + step;
            stripe = MakeRect(cx - i, y, cx + i + 1, y + 1);
        }
        CDrawEngine::DrawColor(hDC, stripe, arrow);
    }
}

void CScrollBarUI::PaintPlainThumb(HDC hDC, const RECT& rc, UINT state)
{
    DWORD color = kPlainThumb;
    if ((state & ScrollPartDisabled) != 0) color = kPlainThumbDisabled;
    else if ((state & ScrollPartPushed) != 0) color = kPlainThumbPushed;
    else if ((state & ScrollPartHot) != 0) color = kPlainThumbHot;
    // Narrower than the bar across, as a grip inside the track.
    const int margin = GetThickness() / 8;
    // The margin applies across the bar alone; the length must stay as laid out, because it shows
    // the visible share. With thickness 16 it leaves 12 pixels.
    RECT body = rc;
    if (m_bHorizontal) {
        body.top += margin;
        body.bottom -= margin;
    } else {
        body.left += margin;
        body.right -= margin;
    }
    CDrawEngine::DrawColor(hDC, body, color);
}

bool CScrollBarUI::PaintContent(HDC hDC, const RECT&, CControlUI*)
{
    PaintBkColor(hDC);
    PaintBkImage(hDC);

    // SetEnabled zeroes the part flags but sets no disabled one, so that flag is worked out afresh
    // at each paint. The hot and pushed flags are kept.
    const UINT disabled = IsEnabled() ? 0u : static_cast<UINT>(ScrollPartDisabled);
    m_thumb.state = (m_thumb.state & ~ScrollPartDisabled) | disabled;
    m_button1.state = (m_button1.state & ~ScrollPartDisabled) | disabled;
    m_button2.state = (m_button2.state & ~ScrollPartDisabled) | disabled;

    // A bar the layout gave no pictures and no colours is drawn plainly.
    const bool plain = !HasImages(m_bkImages) && !HasImages(m_button1.images) && !HasImages(m_button2.images) &&
                       !HasImages(m_thumb.images) && !HasImages(m_railImages) && m_button1.color == 0 &&
                       m_button2.color == 0 && m_thumb.color == 0 && m_dwBackColor == 0 &&
                       m_bkImage.drawString.IsEmpty();
    const bool hasThumb = !IsAllZero(m_thumb.rc);
    if (plain) {
        CDrawEngine::DrawColor(hDC, m_rcItem, kPlainTrack);
        if (m_button1.shown) PaintPlainButton(hDC, m_button1.rc, m_button1.state, false);
        if (m_button2.shown) PaintPlainButton(hDC, m_button2.rc, m_button2.state, true);
        if (hasThumb) PaintPlainThumb(hDC, m_thumb.rc, m_thumb.state);
        PaintBorder(hDC);
        return true;
    }

    // The background pictures follow the thumb's state and cover the bar as their draw strings say.
    const int bkState = StateImage(m_thumb.state);
    // With no state set, or no drawable picture for it, the normal background is used.
    if (bkState < 0 || !CDrawEngine::DrawImageAttr(hDC, m_pManager, m_rcItem, m_rcPaint, m_bkImages[bkState])) {
        CDrawEngine::DrawImageAttr(hDC, m_pManager, m_rcItem, m_rcPaint, m_bkImages[ScrollImageNormal]);
    }
    if (m_button1.shown) PaintPart(hDC, m_button1.rc, m_button1.state, m_button1.color, m_button1.images);
    if (m_button2.shown) PaintPart(hDC, m_button2.rc, m_button2.state, m_button2.color, m_button2.images);
    if (hasThumb) {
        // The thumb is painted before the rail, which lies on top of it.
        PaintPart(hDC, m_thumb.rc, m_thumb.state, m_thumb.color, m_thumb.images);
        // The rail: a square of the bar's thickness on the thumb's middle.
        const int s = GetThickness();
        RECT rail;
        if (m_bHorizontal) {
            const int c = (m_thumb.rc.left + m_thumb.rc.right) / 2;
            // Adding the full thickness to the start keeps the size exact when it is odd: 15 puts
            // 7 pixels before the middle and 8 after. A thumb from 66 to 133 has its middle at 99,
            // so a rail of 16 runs from 91 to 107.
            rail = MakeRect(c - s / 2, m_thumb.rc.top, c - s / 2 + s, m_thumb.rc.bottom);
        } else {
            const int c = (m_thumb.rc.top + m_thumb.rc.bottom) / 2;
            rail = MakeRect(m_thumb.rc.left, c - s / 2, m_thumb.rc.right, c - s / 2 + s);
        }
        // The rail follows the thumb's state and has no colour of its own, hence the 0.
        PaintPart(hDC, rail, m_thumb.state, 0, m_railImages);
    }
    // The border is painted last, so no part covers it.
    PaintBorder(hDC);
    return true;
}

} // namespace SkinUI
