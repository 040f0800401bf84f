#include "ui/controls/DateTime.h"

#include <commctrl.h>

#include <cwchar>
#include <new>

#include "ui/core/WindowManager.h"

namespace SkinUI {

namespace {

const UINT ReflectedNotify = WM_NOTIFY + WM_SKINUI_REFLECT_BASE;
// Posted to the picker when its drop-down closed: the focus may have gone elsewhere meanwhile.
const UINT CheckFocusMessage = WM_APP + 0x40;

// The date classes of the common controls, registered once per process.
void EnsureDateClasses()
{
    static bool registered = false;
    if (registered) return;
    INITCOMMONCONTROLSEX icc = {};
    icc.dwSize = sizeof(icc);
    icc.dwICC = ICC_DATE_CLASSES;
    registered = ::InitCommonControlsEx(&icc) != FALSE;
}

// Reads "year-month-day" (decimal numbers, nothing after them) into the date fields of `time`;
// false for anything else or a month or day out of range.
bool ParseDate(LPCWSTR text, SYSTEMTIME& time)
{
    if (text == nullptr) return false;
    int parts[3] = {0, 0, 0};
    LPCWSTR p = text;
    for (int i = 0; i < 3; ++i) {
        if (*p < L'0' || *p > L'9') return false;
        int value = 0;
        int digits = 0;
        while (*p >= L'0' && *p <= L'9') {
            if (++digits > 4) return false;
            value = value * 10 + (*p - L'0');
            ++p;
        }
        parts[i] = value;
        if (i < 2) {
            if (*p != L'-') return false;
            ++p;
        }
    }
    if (*p != L'\0') return false;
    if (parts[0] < 1601 || parts[1] < 1 || parts[1] > 12 || parts[2] < 1 || parts[2] > 31) return false;
    time.wYear = static_cast<WORD>(parts[0]);
    time.wMonth = static_cast<WORD>(parts[1]);
    time.wDay = static_cast<WORD>(parts[2]);
    return true;
}

} // namespace

// ------------------------------------------------------------------------------------ CDateTimeWnd

CDateTimeWnd::CDateTimeWnd() : m_pOwner(nullptr), m_bInit(false), m_bClosing(false)
{
}

LPCWSTR CDateTimeWnd::GetWindowClassName() const
{
    return L"DateTimeWnd";
}

LPCWSTR CDateTimeWnd::GetSuperClassName() const
{
    return DATETIMEPICK_CLASSW;
}

bool CDateTimeWnd::Init(CDateTimeUI* pOwner)
{
    m_pOwner = pOwner;
    pOwner->m_nUpdateMode = CDateTimeUI::UpdateNone;
    CWindowManagerUI* manager = pOwner->GetManager();
    if (manager == nullptr || manager->GetPaintWindow() == nullptr) return false;
    if (m_hWnd == nullptr) {
        EnsureDateClasses();
        // A failed creation may already have ended this object (its final message): return at once.
        if (Create(manager->GetPaintWindow(), nullptr, WS_CHILD, 0, pOwner->CalcPickerRect()) == nullptr) return false;
        ::SendMessageW(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(manager->GetFont(pOwner->GetFont())), TRUE);
    }
    const HWND hWnd = m_hWnd;
    // The picker starts from the date shown; an empty text starts from today.
    if (pOwner->m_sText.IsEmpty()) ::GetLocalTime(&pOwner->m_sysTime);
    else ParseDate(pOwner->m_sText, pOwner->m_sysTime);
    ::SendMessageW(hWnd, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&pOwner->m_sysTime));
    ::ShowWindow(hWnd, SW_SHOWNOACTIVATE);
    ::SetFocus(hWnd);
    // Giving the focus may already have closed the window again (a receiver moved it on), and this
    // object with it: nothing of it may be touched then.
    if (!::IsWindow(hWnd)) return true;
    m_bInit = true;
    return true;
}

bool CDateTimeWnd::IsOwnWindow(HWND hWnd) const
{
    if (hWnd == nullptr || m_hWnd == nullptr) return false;
    // The drop-down calendar (or a window inside it), whoever owns its pop-up: the system's own
    // parents it to a pop-up of the picker's, others to the picker's parent.
    const HWND calendar = reinterpret_cast<HWND>(::SendMessageW(m_hWnd, DTM_GETMONTHCAL, 0, 0));
    for (HWND w = hWnd; w != nullptr; w = ::GetParent(w)) {
        if (w == m_hWnd || w == calendar) return true;
    }
    return false;
}

void CDateTimeWnd::FocusLost(HWND hGaining, LPARAM lParam)
{
    CDateTimeUI* owner = m_pOwner;
    const HWND hWnd = m_hWnd;
    CWindowManagerUI* manager = owner->GetManager();
    if (owner->m_nUpdateMode == CDateTimeUI::UpdateNone) {
        SYSTEMTIME picked = {};
        if (::SendMessageW(hWnd, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&picked)) == GDT_VALID) {
            owner->m_sysTime = picked;
        }
        owner->m_nUpdateMode = CDateTimeUI::UpdateDate;
        owner->UpdateText();
    }
    const HWND paintWnd = manager != nullptr ? manager->GetPaintWindow() : nullptr;
    // From here on only locals: the manager's handling may remove the control, and this window with it.
    if (paintWnd != nullptr && hGaining != paintWnd) {
        ::SendMessageW(paintWnd, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hGaining), lParam);
    }
    // The window (and this object) end inside this call.
    if (::IsWindow(hWnd)) ::SendMessageW(hWnd, WM_CLOSE, 0, 0);
}

void CDateTimeWnd::CloseUnlessFocused()
{
    const HWND focus = ::GetFocus();
    if (m_pOwner != nullptr && m_hWnd != nullptr && !m_bClosing && !IsOwnWindow(focus)) FocusLost(focus, 0);
}

LRESULT CDateTimeWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // A detached window (its control is being destroyed) only runs the system procedure.
    if (m_pOwner == nullptr) return CWindowWnd::HandleMessage(uMsg, wParam, lParam);
    CWindowManagerUI* manager = m_pOwner->GetManager();
    const HWND hWnd = m_hWnd;
    switch (uMsg) {
    case WM_CREATE:
        if (manager != nullptr) manager->AddNativeWindow(m_pOwner, hWnd);
        break;
    case WM_PAINT:
        if (manager != nullptr && manager->IsLayered()) manager->AddNativeWindow(m_pOwner, hWnd);
        break;
    case WM_DESTROY:
        m_bClosing = true;
        break;
    case WM_KILLFOCUS: {
        const HWND gaining = reinterpret_cast<HWND>(wParam);
        // The focus moving into the picker's own drop-down calendar is no focus loss: the picker
        // must stay open for the calendar to be used.
        if (!m_bClosing && IsOwnWindow(gaining)) break;
        const LRESULT result = ::DefWindowProcW(hWnd, uMsg, wParam, lParam);
        if (!m_bClosing) FocusLost(gaining, lParam);
        return result;
    }
    case WM_KEYUP:
        if (wParam == VK_DELETE || wParam == VK_BACK) {
            const LRESULT result = ::DefWindowProcW(hWnd, uMsg, wParam, lParam);
            m_pOwner->m_nUpdateMode = CDateTimeUI::UpdateClear;
            m_pOwner->UpdateText();
            ::PostMessageW(hWnd, WM_CLOSE, 0, 0);
            return result;
        }
        if (wParam == VK_ESCAPE) {
            const LRESULT result = ::DefWindowProcW(hWnd, uMsg, wParam, lParam);
            m_pOwner->m_nUpdateMode = CDateTimeUI::UpdateCancel;
            ::PostMessageW(hWnd, WM_CLOSE, 0, 0);
            return result;
        }
        break;
    case ReflectedNotify:
        // The drop-down closed: when the focus went somewhere else with it (a click outside the
        // picker), the picker never hears of a focus loss, so it looks once the closing settled.
        if (lParam != 0 && reinterpret_cast<const NMHDR*>(lParam)->code == static_cast<UINT>(DTN_CLOSEUP)) {
            ::PostMessageW(hWnd, CheckFocusMessage, 0, 0);
        }
        return 0;
    case CheckFocusMessage:
        CloseUnlessFocused();
        return 0;
    default:
        break;
    }
    return CWindowWnd::HandleMessage(uMsg, wParam, lParam);
}

void CDateTimeWnd::OnFinalMessage(HWND hWnd)
{
    CDateTimeUI* owner = m_pOwner;
    m_pOwner = nullptr;
    if (owner != nullptr) {
        if (owner->GetManager() != nullptr) owner->GetManager()->RemoveNativeWindow(hWnd);
        if (owner->m_pWindow == this) owner->m_pWindow = nullptr;
        owner->Invalidate();
    }
    delete this;
}

// ------------------------------------------------------------------------------------- CDateTimeUI

CDateTimeUI::CDateTimeUI() : m_nUpdateMode(UpdateNone), m_pWindow(nullptr)
{
    ::GetLocalTime(&m_sysTime);
    m_nUpdateMode = UpdateDate;
    UpdateText();
    m_nUpdateMode = UpdateNone;
}

CDateTimeUI::~CDateTimeUI()
{
    // The picker must not outlive its owner: detach it first so that the messages of its
    // destruction (focus loss, final message) no longer reach this control.
    CDateTimeWnd* window = m_pWindow;
    m_pWindow = nullptr;
    if (window != nullptr) window->Detach();
    DestroyDetachedWindow(window);
}

UINT CDateTimeUI::GetControlFlags() const
{
    return ControlFlagTabStop;
}

HWND CDateTimeUI::GetNativeWindow() const
{
    return m_pWindow != nullptr ? m_pWindow->GetHWND() : nullptr;
}

void CDateTimeUI::SetTime(const SYSTEMTIME& time)
{
    m_sysTime = time;
    m_nUpdateMode = UpdateDate;
    UpdateText();
    m_nUpdateMode = UpdateNone;
    if (GetNativeWindow() != nullptr) {
        ::SendMessageW(GetNativeWindow(), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&m_sysTime));
    }
}

void CDateTimeUI::UpdateText()
{
    const CUIString before = m_sText;
    if (m_nUpdateMode == UpdateClear) {
        SetText(L"");
    } else if (m_nUpdateMode == UpdateDate) {
        CUIString text;
        text.Format(L"%4d-%02d-%02d", m_sysTime.wYear, m_sysTime.wMonth, m_sysTime.wDay);
        SetText(text);
    }
    if (!(m_sText == before) && m_pManager != nullptr) m_pManager->NotifyAccessibleEvent(EVENT_OBJECT_VALUECHANGE, this);
}

void CDateTimeUI::GetAccessibleInfo(AccessibleInfo& info)
{
    CLabelUI::GetAccessibleInfo(info);
    // The date is what the control holds, so it is the value; the name comes from the author.
    info.role = AccessibleRoleComboBox;
    info.name = GetAccessibleName();
    CWindowManagerUI::ProcessMultiLanguageTokens(info.name);
    info.state &= ~AccessibleStateReadOnly;
    info.hasValue = true;
    info.value = m_sText;
    // As a click: the focus opens the picker.
    info.defaultAction = L"Open";
}

RECT CDateTimeUI::CalcPickerRect() const
{
    return ClipToAncestors(m_rcItem);
}

bool CDateTimeUI::OpenPicker()
{
    if (m_pManager == nullptr || m_pManager->GetPaintWindow() == nullptr) return false;
    CDateTimeWnd* window = m_pWindow;
    if (window == nullptr) {
        window = new (std::nothrow) CDateTimeWnd();
        if (window == nullptr) return false;
        m_pWindow = window;
    }
    if (window->Init(this)) return true;
    // A window that failed to open never got a final message: drop the object here, so that no
    // pointer to a picker without a window is left behind (it would keep every later opening off).
    if (m_pWindow == window && window->GetHWND() == nullptr) {
        m_pWindow = nullptr;
        delete window;
    }
    return false;
}

void CDateTimeUI::DoEvent(UIEvent& event)
{
    if (ForwardMouseWhenDisabled(event) || DoNativeOverlayEvent(event)) return;
    switch (event.type) {
    case EventSetFocus:
        if (IsEnabled()) {
            if (m_pWindow != nullptr) return;
            OpenPicker();
        }
        break;
    case EventKillFocus:
        // The focus left the control while it sat in the drop-down calendar, which does not
        // always close with it: the picker has heard of no focus loss and would stay open.
        if (m_pWindow != nullptr) m_pWindow->CloseUnlessFocused();
        if (IsEnabled()) Invalidate();
        break;
    case EventButtonDown:
    case EventRButtonDown:
    case EventDblClick:
        if (!IsEnabled()) return;
        if (m_pManager != nullptr) m_pManager->ReleaseCapture();
        if (IsFocused() || m_pWindow != nullptr) OpenPicker();
        return;
    case EventMouseMove:
    case EventButtonUp:
    case EventContextMenu:
        return;
    default:
        break;
    }
    CLabelUI::DoEvent(event);
}

} // namespace SkinUI
