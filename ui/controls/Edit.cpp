/*
 * Shows a one-line text field that paints itself and, while focused, is covered by a real system
 * edit window. Focus or a press leads through DoEvent to OpenNativeWindow, which creates the
 * window object, and its Init passes over the text and settings. From then on each reported change
 * is copied back into the control's m_sText, so the text outlives the window. Focus loss closes
 * the window, and its final message clears the control's pointer before the object deletes itself.
 * Since sending a message or notification can end the window, code after such a call must not
 * touch its members.
 */
#include "ui/controls/Edit.h"

#include <cwchar>
#include <new>

#include "ui/core/ParseUtil.h"
#include "ui/core/WindowManager.h"
#include "ui/draw/DrawEngine.h"
#include "ui/draw/HighContrast.h"

namespace SkinUI {

namespace {

// Private to the edit window: it drives the caret that WM_PRINT draws when the manager is layered.
const UINT EditCaretTimerId = 20;
// The edit control sends these three messages to its parent; they come back to HandleMessage
// shifted by the reflect base, which keeps them apart from messages meant for the window itself.
const UINT ReflectedCommand = WM_COMMAND + WM_SKINUI_REFLECT_BASE;
const UINT ReflectedCtlColorEdit = WM_CTLCOLOREDIT + WM_SKINUI_REFLECT_BASE;
const UINT ReflectedCtlColorStatic = WM_CTLCOLORSTATIC + WM_SKINUI_REFLECT_BASE;

// Bits of m_uEditState. Mouse enter and leave maintain the hot bit, while PaintStatusImage
// recomputes the focused and disabled bits at each call, so between paints those two can be out of
// date.
enum : UINT
{
    EditStateFocused = 0x01,
    EditStateDisabled = 0x04,
    EditStateHot = 0x08,
};

// Drops the alpha and swaps red and blue, as a COLORREF keeps red in its lowest byte: 0xFF112233
// becomes 0x00332211.
COLORREF ToColorRef(DWORD argb)
{
    return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

} // namespace

// ---------------------------------------------------------------------------------------- CEditWnd

CEditWnd::CEditWnd() : m_pOwner(nullptr), m_bInit(false), m_bDrawCaret(false)
{
}

CEditWnd::~CEditWnd()
{
}

LPCWSTR CEditWnd::GetWindowClassName() const
{
    return L"EditWnd";
}

LPCWSTR CEditWnd::GetSuperClassName() const
{
    return L"Edit";
}

UINT CEditWnd::GetClassStyle() const
{
    return 0;
}

RECT CEditWnd::CalcPos()
{
    RECT rc = {0, 0, 0, 0};
    if (m_pOwner == nullptr) return rc;
    rc = m_pOwner->TextRect();
    CWindowManagerUI* manager = m_pOwner->GetManager();
    if (manager != nullptr) {
        FontData* font = manager->GetFontInfo(m_pOwner->GetFont());
        const LONG height = font != nullptr ? font->tm.tmHeight : 0;
        // Centres a window of font height in the text area: with top 10, bottom 40 and a font
        // height of 16, top moves by (30 - 16) / 2 = 7 to 17 and bottom becomes 33. An unknown
        // font, or one at least as tall as the area, keeps the full height.
        if (height > 0 && height < rc.bottom - rc.top) {
            rc.top += (rc.bottom - rc.top - height) / 2;
            rc.bottom = rc.top + height;
        }
    }
    return m_pOwner->ClipToAncestors(rc);
}

// The owner must have a manager with a paint window; OpenNativeWindow checks this beforehand, and
// nothing here tests it again.
void CEditWnd::Init(CEditUI* pOwner)
{
    // Set before Create, because WM_CREATE already arrives during that call and HandleMessage
    // gives an ownerless window default handling only.
    m_pOwner = pOwner;
    CWindowManagerUI* manager = pOwner->GetManager();
    const RECT rc = CalcPos();
    DWORD style = static_cast<DWORD>(pOwner->m_iWindowStyles) | WS_CHILD | ES_AUTOHSCROLL;
    // Mirrored as the painted text is: right to left, aligned to the other side.
    const UINT textStyle = pOwner->DrawStyle(false);
    if (textStyle & DT_CENTER) style |= ES_CENTER;
    else if (textStyle & DT_RIGHT) style |= ES_RIGHT;
    if (pOwner->IsPasswordMode()) style |= ES_PASSWORD;
    const DWORD exStyle = (textStyle & DT_RTLREADING) != 0 ? WS_EX_RTLREADING : 0;
    // On failure the handle stays null, which is how OpenNativeWindow recognises that it must
    // delete this object itself.
    if (Create(manager->GetPaintWindow(), nullptr, style, exStyle, rc) == nullptr) return;

    const HWND hWnd = GetHWND();
    ::SendMessageW(hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(manager->GetFont(pOwner->GetFont())), TRUE);
    ::SendMessageW(hWnd, EM_LIMITTEXT, pOwner->GetMaxChar(), 0);
    if (pOwner->IsPasswordMode()) ::SendMessageW(hWnd, EM_SETPASSWORDCHAR, pOwner->GetPasswordChar(), 0);
    ::SetWindowTextW(hWnd, pOwner->m_sText);
    ::SendMessageW(hWnd, EM_SETMODIFY, FALSE, 0);
    ::SendMessageW(hWnd, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
    ::EnableWindow(hWnd, pOwner->IsEnabled() ? TRUE : FALSE);
    ::SendMessageW(hWnd, EM_SETREADONLY, pOwner->IsReadOnly() ? TRUE : FALSE, 0);
    ::ShowWindow(hWnd, SW_SHOWNOACTIVATE);
    ::SetFocus(hWnd);
    // Giving the focus may already have closed the window again (a receiver moved it on), and
    // this object with it: nothing of it may be touched then.
    if (!::IsWindow(hWnd)) return;
    const int length = ::GetWindowTextLengthW(hWnd);
    // Either the whole text is selected or the caret goes behind the last character.
    if (m_pOwner->IsAutoSelAll()) ::SendMessageW(hWnd, EM_SETSEL, 0, length > 0 ? length : 1);
    else ::SendMessageW(hWnd, EM_SETSEL, length, length);
    // Comes last so that the EN_CHANGE caused by filling in the initial text is ignored by
    // OnEditChanged and not reported as "textchanged".
    m_bInit = true;
}

LRESULT CEditWnd::OnEditChanged()
{
    if (!m_bInit || m_pOwner == nullptr) return 0;
    CEditUI* owner = m_pOwner;
    CWindowManagerUI* manager = owner->GetManager();
    const HWND hWnd = GetHWND();
    const int length = ::GetWindowTextLengthW(hWnd);
    wchar_t inlineBuffer[64];
    // Texts of up to 63 characters fit the stack buffer with their terminator; a length of 64
    // allocates 65 characters. If that allocation fails, the owner keeps its previous text and no
    // change is reported.
    wchar_t* buffer = length < 64 ? inlineBuffer : new (std::nothrow) wchar_t[length + 1];
    if (buffer == nullptr) return 0;
    // Leaves a valid empty string should the read below deliver nothing.
    buffer[0] = L'\0';
    ::GetWindowTextW(hWnd, buffer, length + 1);
    owner->m_sText = buffer;
    if (buffer != inlineBuffer) delete[] buffer;
    // Repainted before the report: a receiver may close this window or remove the control.
    if (manager != nullptr && manager->IsLayered()) owner->Invalidate();
    if (manager != nullptr) manager->SendNotify(owner, L"textchanged", 0, 0);
    // No member is touched from here on: the window (and this object) may be gone.
    return 0;
}

// Returning 0 supplies no brush. A returned brush is still used by the system after this call, so
// it stays owned by m_hBkBrush and must not be deleted here.
LRESULT CEditWnd::OnCtlColor(HDC hDC)
{
    CEditUI* owner = m_pOwner;
    CWindowManagerUI* manager = owner->GetManager();
    if (manager == nullptr) return 0;
    if (manager->IsLayered() && !manager->IsPainting()) manager->AddNativeWindow(owner, GetHWND());
    const DWORD bk = owner->GetNativeEditBkColor();
    // High contrast: the system's own edit colours.
    if (bk == 0xFFFFFFFF || manager->IsHighContrast()) return 0;
    ::SetBkMode(hDC, TRANSPARENT);
    DWORD textColor = owner->GetTextColor();
    // A text colour of 0 means that none was set, so the manager's default applies.
    if (textColor == 0) textColor = manager->GetDefaultFontColor();
    ::SetTextColor(hDC, ToColorRef(textColor));
    // With a translucent colour such as 0x80FFFFFF a plain brush would hide what lies behind the
    // field. The background under the window is therefore captured with the colour and made into a
    // pattern brush, anew at each request because that background can change.
    if ((bk >> 24) < 0xFF) {
        m_hBkBrush.Reset();
        const RECT rc = manager->GetNativeWindowRect(GetHWND());
        CBitmapHandle bitmap(CDrawEngine::CaptureBitmap(manager, rc, owner, bk));
        if (bitmap.IsValid()) m_hBkBrush.Reset(::CreatePatternBrush(bitmap));
        return reinterpret_cast<LRESULT>(m_hBkBrush.Get());
    }
    // An opaque colour needs no capture, so one solid brush is created and reused for later
    // requests.
    if (!m_hBkBrush.IsValid()) m_hBkBrush.Reset(::CreateSolidBrush(ToColorRef(bk)));
    return reinterpret_cast<LRESULT>(m_hBkBrush.Get());
}

// A case that breaks still reaches the system edit procedure at the end; a case that returns keeps
// the message from it.
LRESULT CEditWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // A detached window (its control is being destroyed) only runs the system procedure.
    if (m_pOwner == nullptr) return CWindowWnd::HandleMessage(uMsg, wParam, lParam);
    CWindowManagerUI* manager = m_pOwner->GetManager();
    const HWND hWnd = GetHWND();
    switch (uMsg) {
    case WM_CREATE:
        if (manager != nullptr) {
            manager->AddNativeWindow(m_pOwner, hWnd);
            // The system caret does not show up in a layered window's printed image, so a timer at
            // the system's blink rate toggles a drawn one. The timer ends with the window.
            if (manager->IsLayered()) ::SetTimer(hWnd, EditCaretTimerId, ::GetCaretBlinkTime(), nullptr);
        }
        break;
    case WM_KILLFOCUS: {
        const LRESULT result = ::DefWindowProcW(hWnd, uMsg, wParam, lParam);
        const HWND paintWnd = manager != nullptr ? manager->GetPaintWindow() : nullptr;
        // The manager's window takes part in the focus loss only when the focus goes elsewhere; if
        // it is the one gaining the focus, telling it of a loss would be wrong.
        if (paintWnd != nullptr && reinterpret_cast<HWND>(wParam) != paintWnd) {
            ::SendMessageW(paintWnd, WM_KILLFOCUS, wParam, lParam);
        }
        // The window (and this object) end inside this call.
        ::SendMessageW(hWnd, WM_CLOSE, 0, 0);
        // Only the local result is used here, as the members no longer exist.
        return result;
    }
    case ReflectedCommand:
        if (HIWORD(wParam) == EN_CHANGE) return OnEditChanged();
        if (HIWORD(wParam) == EN_UPDATE) {
            ::InvalidateRect(hWnd, nullptr, FALSE);
            return 0;
        }
        break;
    case WM_KEYDOWN:
        // Enter is reported and swallowed. The receiver may close this window, so nothing is read
        // after the notification.
        if (wParam == VK_RETURN) {
            if (manager != nullptr) manager->SendNotify(m_pOwner, L"return", 0, 0);
            return 0;
        }
        break;
    case ReflectedCtlColorEdit:
    case ReflectedCtlColorStatic:
        return OnCtlColor(reinterpret_cast<HDC>(wParam));
    case WM_PAINT:
        if (manager != nullptr && manager->IsLayered()) manager->AddNativeWindow(m_pOwner, hWnd);
        break;
    case WM_PRINT:
        if (manager != nullptr && manager->IsLayered()) {
            const LRESULT result = CWindowWnd::HandleMessage(uMsg, wParam, lParam);
            if (m_pOwner->IsEnabled() && m_bDrawCaret) {
                RECT client;
                ::GetClientRect(hWnd, &client);
                POINT caret = {0, 0};
                ::GetCaretPos(&caret);
                // A vertical line as tall as the client area: a caret at (12, 0) in a client 16
                // high gives a line from (12, 0) to (12, 16).
                const RECT line = {caret.x, caret.y, caret.x, caret.y + (client.bottom - client.top)};
                CDrawEngine::DrawLine(reinterpret_cast<HDC>(wParam), line, 1, 0xFF000000);
            }
            return result;
        }
        break;
    case WM_GETOBJECT: {
        // Clients that ask the focused native window hear of the control it edits (name included).
        LRESULT result = 0;
        if (manager != nullptr && manager->AccessibleObjectRequest(m_pOwner, wParam, lParam, result)) return result;
        break;
    }
    case WM_TIMER:
        if (wParam == EditCaretTimerId) {
            m_bDrawCaret = !m_bDrawCaret;
            ::InvalidateRect(hWnd, nullptr, FALSE);
            return 0;
        }
        break;
    default:
        break;
    }
    return CWindowWnd::HandleMessage(uMsg, wParam, lParam);
}

// Last call for the object. A detached window has no owner to release and is simply deleted;
// otherwise the owner's pointer is cleared first, so that it can open a new window at the next
// focus.
void CEditWnd::OnFinalMessage(HWND hWnd)
{
    CEditUI* owner = m_pOwner;
    m_pOwner = nullptr;
    if (owner != nullptr) {
        owner->Invalidate();
        if (owner->GetManager() != nullptr) owner->GetManager()->RemoveNativeWindow(hWnd);
        if (owner->m_pWindow == this) owner->m_pWindow = nullptr;
    }
    delete this;
}

// ---------------------------------------------------------------------------------------- CEditUI

CEditUI::CEditUI()
    : m_pWindow(nullptr), m_uMaxChar(255), m_bReadOnly(false), m_bPasswordMode(false), m_bAutoSelAll(false),
      m_cPasswordChar(L'*'), m_uEditState(0), m_dwEditbkColor(0xFFFFFFFF), m_iWindowStyles(0)
{
    m_rcTextPadding = RECT{4, 3, 4, 3};
    // Opaque white for the painted background. The same number in m_dwEditbkColor is a marker for
    // the system colours instead.
    SetBkColor(0xFFFFFFFF);
}

CEditUI::~CEditUI()
{
    // The native window must not outlive its owner: detach it first so that the messages of
    // its destruction (focus loss, final message) no longer reach this control.
    CEditWnd* window = m_pWindow;
    m_pWindow = nullptr;
    if (window != nullptr) window->Detach();
    // Being detached, the window skips its owner in OnFinalMessage and only deletes itself.
    DestroyDetachedWindow(window);
}

UINT CEditUI::GetControlFlags() const
{
    return IsEnabled() ? static_cast<UINT>(ControlFlagTabStop | ControlFlagSetCursor) : 0u;
}

HWND CEditUI::GetNativeWindow() const
{
    return m_pWindow != nullptr ? m_pWindow->GetHWND() : nullptr;
}

void CEditUI::SetText(LPCWSTR pstrText)
{
    // Compared before the text is overwritten. Accessibility clients hear only of real changes,
    // whereas storing, size estimation and repainting happen even for an equal text.
    const bool changed = m_sText != pstrText;
    m_sText = pstrText;
    m_bNeedEstimateSize = true;
    // With the window open, this raises EN_CHANGE, so the call also leads to a "textchanged"
    // report; with it closed there is none.
    if (m_pWindow != nullptr && m_pWindow->GetHWND() != nullptr) ::SetWindowTextW(m_pWindow->GetHWND(), m_sText);
    Invalidate();
    if (changed && m_pManager != nullptr) m_pManager->NotifyAccessibleEvent(EVENT_OBJECT_VALUECHANGE, this);
}

void CEditUI::GetAccessibleInfo(AccessibleInfo& info)
{
    CLabelUI::GetAccessibleInfo(info);
    info.role = AccessibleRoleText;
    info.name = GetAccessibleName();
    CWindowManagerUI::ProcessMultiLanguageTokens(info.name);
    // The label's answer is only the starting point: its read-only bit is dropped and set again
    // from this control's own flag.
    info.state &= ~AccessibleStateReadOnly;
    if (m_bReadOnly) info.state |= AccessibleStateReadOnly;
    info.hasValue = true;
    info.value = m_sText;
    // hasValue stays true with an empty value, so a client learns of a protected field without
    // learning its text.
    if (m_bPasswordMode) {
        info.state |= AccessibleStateProtected;
        info.value.Empty();
    }
}

RECT CEditUI::CalcNativeWindowRect()
{
    return m_pWindow != nullptr ? m_pWindow->CalcPos() : RECT{0, 0, 0, 0};
}

void CEditUI::SetEnabled(bool bEnable)
{
    CLabelUI::SetEnabled(bEnable);
    // Mouse leave clears the hot bit only while the control is enabled. Without this reset, a
    // field disabled under the pointer could still look hot once enabled again.
    if (!IsEnabled()) m_uEditState = 0;
}

void CEditUI::OpenNativeWindow()
{
    if (m_pWindow != nullptr || m_pManager == nullptr || m_pManager->GetPaintWindow() == nullptr) return;
    CEditWnd* window = new (std::nothrow) CEditWnd();
    if (window == nullptr) return;
    // Stored before Init, since the focus may move on during it and close the window at once.
    // OnFinalMessage then sets the pointer to null, and the comparison below fails before the
    // deleted object is touched.
    m_pWindow = window;
    window->Init(this);
    // A window that failed to open never gets a final message: drop the object here.
    if (m_pWindow == window && window->GetHWND() == nullptr) {
        m_pWindow = nullptr;
        delete window;
    }
}

void CEditUI::DoEvent(UIEvent& event)
{
    if (ForwardMouseWhenDisabled(event) || DoNativeOverlayEvent(event)) return;
    const bool inside = ::PtInRect(&m_rcItem, event.mousePos) != FALSE;
    switch (event.type) {
    case EventSetFocus:
        if (IsEnabled()) {
            if (m_pWindow != nullptr) return;
            OpenNativeWindow();
            Invalidate();
        }
        break;
    case EventKillFocus:
        if (IsEnabled()) Invalidate();
        break;
    case EventButtonDown:
    case EventDblClick:
    case EventRButtonDown: {
        if (!IsEnabled()) return;
        if (m_pManager != nullptr) m_pManager->ReleaseCapture();
        // The control can hold the focus without a window, for example after a failed creation; a
        // press then tries again.
        if (IsFocused() && m_pWindow == nullptr) {
            OpenNativeWindow();
            return;
        }
        // With select-all on, the press is not passed on, because the click would undo the
        // selection made by Init.
        if (m_pWindow == nullptr || m_bAutoSelAll) return;
        const HWND hWnd = m_pWindow->GetHWND();
        if (hWnd == nullptr) return;
        ::SendMessageW(hWnd, EM_SETSEL, 0, 0);
        // Makes the press relative to the text area before handing it over as a left click: with
        // the item at left 100, padding 4 and the pointer at 130, x is 26. The selection is
        // collapsed first, and the click then places the caret.
        const int x = event.mousePos.x - m_rcItem.left - m_rcTextPadding.left;
        const int y = event.mousePos.y - m_rcItem.top - m_rcTextPadding.top;
        ::SendMessageW(hWnd, WM_LBUTTONDOWN, event.wParam, MAKELPARAM(x, y));
        return;
    }
    case EventMouseMove:
    case EventButtonUp:
    case EventContextMenu:
        return;
    case EventMouseEnter:
        if (inside && IsEnabled() && !(m_uEditState & EditStateHot)) {
            m_uEditState |= EditStateHot;
            Invalidate();
        }
        break;
    case EventMouseLeave:
        // The pointer can leave for the native window lying on top while still being within the
        // item. That does not count as leaving: the hot state stays and the control remains
        // registered for a later leave.
        if (inside) {
            if (m_pManager != nullptr) m_pManager->AddMouseLeaveNeeded(this);
            return;
        }
        if (IsEnabled() && (m_uEditState & EditStateHot)) {
            m_uEditState &= ~EditStateHot;
            Invalidate();
        }
        if (m_pManager != nullptr) m_pManager->RemoveMouseLeaveNeeded(this);
        break;
    default:
        break;
    }
    CLabelUI::DoEvent(event);
}

// The limit applies to typed input only; a longer text set through SetText is neither refused nor
// cut. EM_LIMITTEXT takes 0 as the system's largest limit, not as "no characters".
void CEditUI::SetMaxChar(UINT uMax)
{
    m_uMaxChar = uMax;
    if (GetNativeWindow() != nullptr) ::SendMessageW(GetNativeWindow(), EM_LIMITTEXT, m_uMaxChar, 0);
}

void CEditUI::SetReadOnly(bool bReadOnly)
{
    if (m_bReadOnly == bReadOnly) return;
    m_bReadOnly = bReadOnly;
    if (GetNativeWindow() != nullptr) ::SendMessageW(GetNativeWindow(), EM_SETREADONLY, m_bReadOnly ? TRUE : FALSE, 0);
    Invalidate();
}

// ES_NUMBER restricts typing alone, so SetText can still store other characters.
void CEditUI::SetNumberOnly(bool bNumberOnly)
{
    if (bNumberOnly) m_iWindowStyles |= ES_NUMBER;
    else m_iWindowStyles &= ~ES_NUMBER;
}

void CEditUI::SetPasswordMode(bool bPasswordMode)
{
    if (m_bPasswordMode == bPasswordMode) return;
    m_bPasswordMode = bPasswordMode;
    Invalidate();
}

// Names are compared case-sensitively, and a name not matched here falls through to the label.
void CEditUI::SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue)
{
    if (wcscmp(pstrName, L"readonly") == 0) SetReadOnly(ParseBool(pstrValue));
    else if (wcscmp(pstrName, L"numberonly") == 0) SetNumberOnly(ParseBool(pstrValue));
    else if (wcscmp(pstrName, L"password") == 0) SetPasswordMode(ParseBool(pstrValue));
    else if (wcscmp(pstrName, L"autoselall") == 0) SetAutoSelAll(ParseBool(pstrValue));
    else if (wcscmp(pstrName, L"maxchar") == 0) SetMaxChar(static_cast<UINT>(ParseInt(pstrValue)));
    else if (wcscmp(pstrName, L"normalimage") == 0) SetImageRecord(m_normalImage, pstrValue);
    else if (wcscmp(pstrName, L"hotimage") == 0) SetImageRecord(m_hotImage, pstrValue);
    else if (wcscmp(pstrName, L"focusedimage") == 0) SetImageRecord(m_focusedImage, pstrValue);
    else if (wcscmp(pstrName, L"disabledimage") == 0) SetImageRecord(m_disabledImage, pstrValue);
    else if (wcscmp(pstrName, L"nativebkcolor") == 0) SetNativeEditBkColor(ParseColor(pstrValue));
    else CLabelUI::SetAttribute(pstrName, pstrValue);
}

SIZE CEditUI::EstimateSize(SIZE /*szAvailable*/)
{
    return FixedSizeOrFontLine();
}

void CEditUI::PaintStatusImage(HDC hDC)
{
    if (IsFocused()) m_uEditState |= EditStateFocused;
    else m_uEditState &= ~EditStateFocused;
    if (!IsEnabled()) m_uEditState |= EditStateDisabled;
    else m_uEditState &= ~EditStateDisabled;

    // Disabled wins over focused, and focused over hot: state 0x09 (focused and hot) picks the
    // focused image. If the chosen image is not set or fails to draw, the normal image is used.
    ImageAttr* chosen = nullptr;
    if (m_uEditState & EditStateDisabled) chosen = &m_disabledImage;
    else if (m_uEditState & EditStateFocused) chosen = &m_focusedImage;
    else if (m_uEditState & EditStateHot) chosen = &m_hotImage;
    if (chosen != nullptr && !chosen->drawString.IsEmpty() &&
        CDrawEngine::DrawImageAttr(hDC, m_pManager, m_rcItem, m_rcPaint, *chosen)) {
        return;
    }
    if (!m_normalImage.drawString.IsEmpty()) CDrawEngine::DrawImageAttr(hDC, m_pManager, m_rcItem, m_rcPaint, m_normalImage);
}

void CEditUI::PaintHighContrast(HDC hDC)
{
    // Focus doubles the frame width as well as changing its colour, while the disabled colour
    // takes precedence over the focus colour.
    const bool focused = IsFocused();
    CHighContrast::Frame(hDC, m_rcItem, COLOR_WINDOW,
                         !IsEnabled() ? COLOR_GRAYTEXT : focused ? COLOR_HIGHLIGHT : COLOR_WINDOWTEXT, focused ? 2 : 1);
}

void CEditUI::PaintText(HDC hDC)
{
    DefaultTextColors();
    if (m_sText.IsEmpty()) return;
    // An open native window shows the text itself; drawn beneath it, the text would go stale while
    // typing (only a layered window repaints the owner per change) and its edges could show
    // around a window sized to the font.
    if (m_pWindow != nullptr && m_pManager != nullptr && !m_pManager->IsLayered()) return;
    CUIString shown;
    if (m_bPasswordMode) {
        // Adds one mask character per CharNextW step, so "abc" is shown as "***". Should a step
        // not advance, p + 1 keeps the loop moving to the terminator.
        for (LPCWSTR p = m_sText.GetData(); *p != L'\0';) {
            shown.AppendChar(m_cPasswordChar);
            LPCWSTR next = ::CharNextW(p);
            p = next > p ? next : p + 1;
        }
    } else {
        shown = m_sText;
    }
    RECT rc = TextRect();
    DWORD color = IsEnabled() ? m_dwTextColor : m_dwDisabledTextColor;
    // The high contrast colour replaces both the normal and the disabled colour chosen above.
    if (m_pManager != nullptr && m_pManager->IsHighContrast()) color = CHighContrast::Color(HighContrastTextColor());
    CDrawEngine::DrawText(hDC, m_pManager, rc, shown, color, m_iFont, DrawStyle(false) | DT_SINGLELINE);
}

} // namespace SkinUI
