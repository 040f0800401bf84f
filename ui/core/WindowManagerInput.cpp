// Input routing of the window manager: the message dispatcher and its handlers (one per message
// family), hit testing, hover, press and capture, keys, focus and tab order, shortcuts,
// pre-translation, control timers and tooltips.
//
// Every event or notification may run code that deletes controls or destroys the whole window and its
// manager. Each delivery therefore keeps a DeliveryGuard (MessageHandler hands its own to the message
// handlers): after a callback it checks guard.alive before touching the manager again, and re-reads
// the controls it still needs from guard.watched, which ForgetControlReferences clears when a control
// is destroyed.

#include "ui/core/WindowManager.h"

#include <windowsx.h>

#include <cwchar>

#include "ui/controls/Control.h"
#include "ui/core/AccessibleTree.h"
#include "ui/core/Notify.h"

namespace SkinUI {

// A timer started for a control; its platform identifier is handed out by the manager.
struct CWindowManagerUI::ControlTimer
{
    CControlUI* control;
    UINT timerId;       // the control's own identifier
    HWND window;
    UINT windowTimerId; // identifier of the platform timer on the window
    bool killed;
};

namespace {

enum WatchSlot
{
    WatchTarget = 0,
    WatchOther = 1,
    WatchExtra = 2,
};

POINT PointFromLParam(LPARAM lParam)
{
    POINT pt = { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
    return pt;
}

// The control under a point when it is this manager's own, else null: a control of another
// manager (a nested window's) takes no pointer input through this one.
CControlUI* OwnControlAt(const CWindowManagerUI* manager, POINT pt)
{
    CControlUI* control = manager->FindControlAt(pt);
    return control != nullptr && control->GetManager() == manager ? control : nullptr;
}

LPARAM LParamFromPoint(POINT pt)
{
    return MAKELPARAM(static_cast<WORD>(static_cast<short>(pt.x)), static_cast<WORD>(static_cast<short>(pt.y)));
}

UIEvent MakeEvent(int type, CControlUI* sender, POINT pt, WORD keyState, WPARAM wParam, LPARAM lParam)
{
    UIEvent event;
    event.type = type;
    event.sender = sender;
    event.timestamp = ::GetTickCount();
    event.mousePos = pt;
    event.keyState = keyState;
    event.wParam = wParam;
    event.lParam = lParam;
    return event;
}

bool ClassContains(CControlUI* control, const wchar_t* word)
{
    LPCWSTR name = control->GetClass();
    return name != nullptr && std::wcsstr(name, word) != nullptr;
}

wchar_t UpperAscii(wchar_t ch)
{
    return (ch >= L'a' && ch <= L'z') ? static_cast<wchar_t>(ch - L'a' + L'A') : ch;
}

CControlUI* CALLBACK FindControlFromPoint(CControlUI* control, LPVOID data)
{
    const POINT* pt = static_cast<const POINT*>(data);
    const RECT& rc = control->GetPos();
    return ::PtInRect(&rc, *pt) ? control : nullptr;
}

struct FocusSearch
{
    CControlUI* focus;
    CControlUI* last;
    bool forward;
    bool nextIsIt;
};

CControlUI* CALLBACK FindControlFromTab(CControlUI* control, LPVOID data)
{
    FocusSearch* search = static_cast<FocusSearch*>(data);
    if (control == search->focus) {
        if (!search->forward)
            return search->last;
        search->nextIsIt = true;
        return nullptr;
    }
    if ((control->GetControlFlags() & ControlFlagTabStop) == 0)
        return nullptr;
    search->last = control;
    if (search->nextIsIt || search->focus == nullptr)
        return control;
    return nullptr;
}

struct ShortcutSearch
{
    wchar_t ch;
    bool pickNext;
};

CControlUI* CALLBACK FindControlFromShortcut(CControlUI* control, LPVOID data)
{
    ShortcutSearch* search = static_cast<ShortcutSearch*>(data);
    if (!control->IsVisible())
        return nullptr;
    if (UpperAscii(control->GetShortcut()) == search->ch)
        search->pickNext = true;
    // A label names the control that follows it.
    if (ClassContains(control, L"Label"))
        return nullptr;
    return search->pickNext ? control : nullptr;
}

CControlUI* TabSearch(CControlUI* root, FocusSearch& search)
{
    return root->FindControl(FindControlFromTab, &search, FindVisible | FindEnabled | FindMeFirst);
}

} // namespace

// ---------------------------------------------------------------------------------------- guards

// Guards live on the stack and link themselves into the manager while they exist; the destructor
// unlinks them. GCC 12 reports that link as a dangling pointer when it inlines the constructor.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif

CWindowManagerUI::DeliveryGuard::DeliveryGuard(CWindowManagerUI* pManager)
    : manager(pManager), next(pManager->m_deliveryGuards.head), alive(true), watched()
{
    pManager->m_deliveryGuards.head = this;
}

CWindowManagerUI::DeliveryGuard::~DeliveryGuard()
{
    if (!alive)
        return;
    DeliveryGuard** link = &manager->m_deliveryGuards.head;
    while (*link != nullptr && *link != this)
        link = &(*link)->next;
    if (*link == this)
        *link = next;
}

CWindowManagerUI::DeliveryGuardList::~DeliveryGuardList()
{
    for (DeliveryGuard* guard = head; guard != nullptr; guard = guard->next)
        guard->alive = false;
    head = nullptr;
}

void CWindowManagerUI::ForgetControlReferences(CControlUI* pControl)
{
    if (pControl == nullptr)
        return;
    if (m_pFocus == pControl)
        m_pFocus = nullptr;
    if (m_pEventHover == pControl) {
        m_pEventHover = nullptr;
        HideToolTip();
    }
    if (m_pEventClick == pControl)
        m_pEventClick = nullptr;
    if (m_pEventKey == pControl)
        m_pEventKey = nullptr;
    if (m_pLastToolTip == pControl) {
        m_pLastToolTip = nullptr;
        m_nLastToolTipWidth = -1;
    }
    for (int i = m_aNeedMouseLeaveNeeded.GetSize() - 1; i >= 0; --i) {
        if (m_aNeedMouseLeaveNeeded.GetAt(i) == pControl)
            m_aNeedMouseLeaveNeeded.Remove(i);
    }
    KillTimer(pControl);
    for (int i = 0; i < m_aAsyncNotify.GetSize(); ++i) {
        UINotify* record = static_cast<UINotify*>(m_aAsyncNotify.GetAt(i));
        if (record != nullptr && record->sender == pControl)
            record->sender = nullptr;
    }
    for (DeliveryGuard* guard = m_deliveryGuards.head; guard != nullptr; guard = guard->next) {
        for (CControlUI*& watched : guard->watched) {
            if (watched == pControl)
                watched = nullptr;
        }
    }
}

// ---------------------------------------------------------------------------------------- dispatcher

bool CWindowManagerUI::MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes)
{
    if (m_hWndPaint == nullptr)
        return false;
    // What the message changed is painted once it is handled, straight into the window: no
    // platform invalidation and paint message (server round trips) per change.
    DeliveryGuard guard(this);
    BeginPaintBatch();
    const bool handled = HandleMessage(uMsg, wParam, lParam, lRes);
    if (guard.alive)
        EndPaintBatch();
    return handled;
}

bool CWindowManagerUI::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes)
{
    DeliveryGuard guard(this);

    // Filters may remove themselves (or others) while they run: offer the message to a snapshot,
    // skipping filters that left the list meanwhile.
    if (!m_aMessageFilters.IsEmpty()) {
        CPtrArrayUI filters(m_aMessageFilters);
        for (int i = 0; i < filters.GetSize(); ++i) {
            IMessageFilterUI* filter = static_cast<IMessageFilterUI*>(filters[i]);
            if (m_aMessageFilters.Find(filter) < 0)
                continue;
            bool handled = false;
            const LRESULT result = filter->MessageHandler(uMsg, wParam, lParam, handled);
            if (!guard.alive)
                return true;
            if (!handled)
                continue;
            switch (uMsg) {
            case WM_MOUSEMOVE:
            case WM_LBUTTONDOWN:
            case WM_LBUTTONUP:
            case WM_LBUTTONDBLCLK:
                m_ptLastMousePos = PointFromLParam(lParam);
                break;
            case WM_CONTEXTMENU:
            case WM_MOUSEWHEEL: {
                POINT pt = PointFromLParam(lParam);
                ::ScreenToClient(m_hWndPaint, &pt);
                m_ptLastMousePos = pt;
                break;
            }
            default:
                break;
            }
            lRes = result;
            return true;
        }
    }

    if (m_bLayered) {
        switch (uMsg) {
        case WM_NCCALCSIZE:
        case WM_NCPAINT:
            lRes = 0;
            return true;
        case WM_NCACTIVATE:
            if (::IsIconic(m_hWndPaint))
                return false;
            lRes = (wParam == 0) ? TRUE : FALSE;
            return true;
        default:
            break;
        }
    }

    bool paintHandled = false;
    if (PaintMessageHandler(uMsg, wParam, lParam, lRes, paintHandled))
        return guard.alive ? paintHandled : true;
    if (!guard.alive)
        return true;

    return RouteMessage(uMsg, wParam, lParam, lRes, guard);
}

bool CWindowManagerUI::RouteMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes, DeliveryGuard& guard)
{
    switch (uMsg) {
    case WM_SKINUI_ASYNC:
        ProcessAsyncNotify();
        return !guard.alive;
    case WM_SKINUI_ACCESSIBLE_ACTION:
        OnAccessibleAction(wParam, guard);
        return true;
    case WM_GETOBJECT:
        return AccessibleObjectRequest(nullptr, wParam, lParam, lRes);
    case WM_SETFOCUS:
        OnAccessibleWindowFocus();
        return !guard.alive;
    case WM_CLOSE:
        return OnClose(guard);
    case WM_SIZE:
        return OnSize(wParam, lParam, guard);
    case WM_GETMINMAXINFO:
        return OnGetMinMaxInfo(lParam);
    case WM_MOUSEACTIVATE:
        return OnMouseActivate(lRes);
    case WM_MOUSEMOVE:
        return OnMouseMove(wParam, lParam, guard);
    case WM_MOUSELEAVE:
        return OnMouseLeave(guard);
    case WM_MOUSEHOVER:
        return OnMouseHover(wParam, lParam, guard);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
        return OnButtonDown(uMsg, wParam, lParam, guard);
    case WM_LBUTTONUP:
        return OnButtonUp(wParam, lParam, guard);
    case WM_CAPTURECHANGED:
        return OnCaptureChanged(lParam, guard);
    case WM_CONTEXTMENU:
        return OnContextMenu(wParam, lParam, guard);
    case WM_MOUSEWHEEL:
        return OnMouseWheel(wParam, lParam, guard);
    case WM_SETCURSOR:
        return OnSetCursor(wParam, lParam);
    case WM_KEYDOWN:
    case WM_CHAR:
        return OnKeyDownOrChar(uMsg, wParam, lParam, guard);
    case WM_KEYUP:
        return OnKeyUp(wParam, lParam, guard);
    case WM_TIMER:
        return OnTimer(wParam, lParam, guard);
    case WM_KILLFOCUS:
        return OnKillFocus(wParam, guard);
    case WM_NOTIFY:
    case WM_COMMAND:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
        return OnChildMessage(uMsg, wParam, lParam, lRes);
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------------------- window

bool CWindowManagerUI::OnClose(DeliveryGuard& guard)
{
    UIEvent event = MakeEvent(EventMouseLeave, m_pEventHover, m_ptLastMousePos, MapKeyState(), 0, 0);
    guard.watched[WatchOther] = m_pEventClick;
    if (m_pEventHover != nullptr) {
        m_pEventHover->Event(event);
        if (!guard.alive)
            return true;
    }
    if (guard.watched[WatchOther] != nullptr) {
        event.type = EventButtonUp;
        event.sender = guard.watched[WatchOther];
        guard.watched[WatchOther]->Event(event);
        if (!guard.alive)
            return true;
    }
    SetFocus(nullptr, true);
    if (!guard.alive)
        return true;
    const bool child = (::GetWindowLongW(m_hWndPaint, GWL_STYLE) & WS_CHILD) != 0;
    const HWND active = ::GetActiveWindow();
    // A child window is never the active window itself: it counts as active inside the active one.
    const bool isActive = active != nullptr && (active == m_hWndPaint || (child && ::IsChild(active, m_hWndPaint)));
    if (isActive) {
        HWND next = child ? ::GetParent(m_hWndPaint) : ::GetWindow(m_hWndPaint, GW_OWNER);
        if (next != nullptr)
            ::SetFocus(next);
        if (!guard.alive)
            return true;
    }
    if (m_hwndTooltip != nullptr) {
        ::DestroyWindow(m_hwndTooltip);
        m_hwndTooltip = nullptr;
    }
    return false;
}

bool CWindowManagerUI::OnSize(WPARAM wParam, LPARAM lParam, DeliveryGuard& guard)
{
    if (m_pFocus != nullptr) {
        UIEvent event = MakeEvent(EventWindowSize, m_pFocus, m_ptLastMousePos, MapKeyState(), wParam, lParam);
        m_pFocus->Event(event);
        if (!guard.alive)
            return true;
    }
    if (m_pRoot != nullptr)
        m_pRoot->NeedUpdate();
    if (m_bLayered)
        Invalidate();
    return true;
}

bool CWindowManagerUI::OnGetMinMaxInfo(LPARAM lParam)
{
    MINMAXINFO* info = reinterpret_cast<MINMAXINFO*>(lParam);
    if (info != nullptr) {
        if (m_szMinWindow.cx > 0)
            info->ptMinTrackSize.x = m_szMinWindow.cx;
        if (m_szMinWindow.cy > 0)
            info->ptMinTrackSize.y = m_szMinWindow.cy;
        if (m_szMaxWindow.cx > 0)
            info->ptMaxTrackSize.x = m_szMaxWindow.cx;
        if (m_szMaxWindow.cy > 0)
            info->ptMaxTrackSize.y = m_szMaxWindow.cy;
    }
    return false;
}

bool CWindowManagerUI::OnMouseActivate(LRESULT& lRes)
{
    if (!m_bNoActivate)
        return false;
    lRes = MA_NOACTIVATE;
    return true;
}

// ---------------------------------------------------------------------------------------- mouse

bool CWindowManagerUI::OnMouseMove(WPARAM wParam, LPARAM lParam, DeliveryGuard& guard)
{
    if (m_pRoot == nullptr)
        return false;
    if (!m_bMouseTracking) {
        TRACKMOUSEEVENT tme = {};
        tme.cbSize = sizeof(tme);
        tme.dwFlags = TME_LEAVE | TME_HOVER;
        tme.hwndTrack = m_hWndPaint;
        tme.dwHoverTime = m_hwndTooltip != nullptr
                              ? static_cast<DWORD>(::SendMessageW(m_hwndTooltip, TTM_GETDELAYTIME, TTDT_INITIAL, 0))
                              : m_dwHoverTime;
        ::_TrackMouseEvent(&tme);
        m_bMouseTracking = true;
    }

    const POINT pt = PointFromLParam(lParam);
    m_ptLastMousePos = pt;
    CControlUI* control = FindControlAt(pt);
    if (control != nullptr && control->GetManager() != this)
        return false;
    guard.watched[WatchTarget] = control;
    UIEvent event = MakeEvent(EventMouseMove, nullptr, pt, MapKeyState(), wParam, lParam);

    if (!m_bMouseCapture) {
        if (control != m_pEventHover && m_pEventHover != nullptr) {
            CControlUI* hover = m_pEventHover;
            guard.watched[WatchOther] = hover;
            event.type = EventMouseLeave;
            // The list may change while its controls handle the event: walk a copy and skip any
            // control that has left the list (or was destroyed) meanwhile.
            CPtrArrayUI leaveList(m_aNeedMouseLeaveNeeded);
            for (int i = 0; i < leaveList.GetSize(); ++i) {
                CControlUI* listed = static_cast<CControlUI*>(leaveList[i]);
                if (m_aNeedMouseLeaveNeeded.Find(listed) < 0)
                    continue;
                event.sender = guard.watched[WatchOther];
                listed->Event(event);
                if (!guard.alive)
                    return true;
            }
            hover = guard.watched[WatchOther];
            if (hover != nullptr) {
                event.sender = hover;
                hover->Event(event);
                if (!guard.alive)
                    return true;
            }
            m_pEventHover = nullptr;
            HideToolTip();
        }
        control = guard.watched[WatchTarget];
        if (control != nullptr && control != m_pEventHover) {
            m_pEventHover = control;
            event.type = EventMouseEnter;
            event.sender = control;
            control->Event(event);
            if (!guard.alive)
                return true;
        }
    }

    CControlUI* target = m_pEventClick != nullptr ? m_pEventClick : guard.watched[WatchTarget];
    if (target != nullptr) {
        event.type = EventMouseMove;
        event.sender = target;
        target->Event(event);
    }
    return !guard.alive;
}

bool CWindowManagerUI::OnMouseLeave(DeliveryGuard& guard)
{
    if (m_pRoot == nullptr)
        return false;
    HideToolTip();
    if (m_bMouseTracking) {
        POINT cursor = { 0, 0 };
        RECT rcWindow = { 0, 0, 0, 0 };
        ::GetCursorPos(&cursor);
        ::GetWindowRect(m_hWndPaint, &rcWindow);
        const HWND active = ::GetActiveWindow();
        const bool isActive = active != nullptr && (active == m_hWndPaint || ::IsChild(active, m_hWndPaint));
        LPARAM movePoint = -1;
        if (!::IsIconic(m_hWndPaint) && isActive && ::PtInRect(&rcWindow, cursor) &&
            ::SendMessageW(m_hWndPaint, WM_NCHITTEST, 0, MAKELPARAM(cursor.x, cursor.y)) == HTCLIENT) {
            // The cursor went onto a native child window inside the client area.
            POINT client = cursor;
            ::ScreenToClient(m_hWndPaint, &client);
            movePoint = LParamFromPoint(client);
        }
        if (!guard.alive)
            return true;
        ::SendMessageW(m_hWndPaint, WM_MOUSEMOVE, 0, movePoint);
        if (!guard.alive)
            return true;
    }
    m_bMouseTracking = false;
    return false;
}

bool CWindowManagerUI::OnMouseHover(WPARAM wParam, LPARAM lParam, DeliveryGuard& guard)
{
    if (m_pRoot == nullptr)
        return false;
    m_bMouseTracking = false;
    const POINT pt = PointFromLParam(lParam);
    CControlUI* control = OwnControlAt(this, pt);
    if (control == nullptr)
        return false;
    guard.watched[WatchTarget] = control;
    if (m_pEventHover != nullptr) {
        UIEvent event = MakeEvent(EventMouseHover, m_pEventHover, pt, MapKeyState(), wParam, lParam);
        m_pEventHover->Event(event);
        if (!guard.alive)
            return true;
    }
    control = guard.watched[WatchTarget];
    if (control == nullptr)
        return true;
    ShowToolTip(control, pt);
    return true;
}

bool CWindowManagerUI::OnButtonDown(UINT uMsg, WPARAM wParam, LPARAM lParam, DeliveryGuard& guard)
{
    if (!m_bNoActivate)
        ::SetFocus(m_hWndPaint);
    if (!guard.alive)
        return true;
    if (m_pRoot == nullptr)
        return false;
    const POINT pt = PointFromLParam(lParam);
    m_ptLastMousePos = pt;
    CControlUI* control = OwnControlAt(this, pt);
    if (control == nullptr)
        return false;
    guard.watched[WatchTarget] = control;
    if (uMsg == WM_LBUTTONDOWN) {
        m_pEventClick = control;
        control->SetFocus();
        if (!guard.alive)
            return true;
        control = guard.watched[WatchTarget];
        if (control == nullptr)
            return false;
        SetCapture();
        UIEvent event = MakeEvent(EventButtonDown, control, pt, LOWORD(wParam), wParam, lParam);
        control->Event(event);
    } else if (uMsg == WM_LBUTTONDBLCLK) {
        SetCapture();
        UIEvent event = MakeEvent(EventDblClick, control, pt, LOWORD(wParam), 0, 0);
        control->Event(event);
        if (!guard.alive)
            return true;
        if (guard.watched[WatchTarget] != nullptr)
            m_pEventClick = guard.watched[WatchTarget];
    } else {
        control->SetFocus();
        if (!guard.alive)
            return true;
        control = guard.watched[WatchTarget];
        if (control == nullptr)
            return false;
        UIEvent event = MakeEvent(EventRButtonDown, control, pt, LOWORD(wParam), wParam, lParam);
        control->Event(event);
        if (!guard.alive)
            return true;
        if (guard.watched[WatchTarget] != nullptr)
            m_pEventClick = guard.watched[WatchTarget];
    }
    return !guard.alive;
}

bool CWindowManagerUI::OnButtonUp(WPARAM wParam, LPARAM lParam, DeliveryGuard& guard)
{
    const POINT pt = PointFromLParam(lParam);
    m_ptLastMousePos = pt;
    CControlUI* pressed = m_pEventClick;
    if (pressed == nullptr) {
        // The pressed control was destroyed while the button was held: still let the capture go.
        if (m_bMouseCapture)
            ReleaseCapture();
        return false;
    }
    guard.watched[WatchTarget] = pressed;
    ReleaseCapture();
    m_pEventClick = nullptr;
    if (!guard.alive)
        return true;
    pressed = guard.watched[WatchTarget];
    if (pressed == nullptr)
        return false;
    UIEvent event = MakeEvent(EventButtonUp, pressed, pt, LOWORD(wParam), wParam, lParam);
    pressed->Event(event);
    return !guard.alive;
}

bool CWindowManagerUI::OnCaptureChanged(LPARAM lParam, DeliveryGuard& guard)
{
    // Only a capture another window took counts: our own release clears the flag first.
    if (!m_bMouseCapture || reinterpret_cast<HWND>(lParam) == m_hWndPaint)
        return false;
    // Another window (or a modal loop) took the capture while a button was held: nothing will send
    // the button-up here any more, so the pressed control gets it now. The release happens nowhere
    // (point -1, -1), so the press is cancelled, as native controls do, rather than completed: a
    // button under the pointer must not click because a dialog popped up.
    m_bMouseCapture = false;
    CControlUI* pressed = m_pEventClick;
    m_pEventClick = nullptr;
    if (pressed == nullptr)
        return false;
    guard.watched[WatchExtra] = pressed;
    const POINT nowhere = { -1, -1 };
    UIEvent event = MakeEvent(EventButtonUp, pressed, nowhere, MapKeyState(), 0, -1);
    pressed->Event(event);
    return !guard.alive;
}

bool CWindowManagerUI::OnContextMenu(WPARAM wParam, LPARAM lParam, DeliveryGuard& guard)
{
    if (m_pRoot == nullptr || m_bMouseCapture)
        return false;
    POINT pt = PointFromLParam(lParam);
    ::ScreenToClient(m_hWndPaint, &pt);
    m_ptLastMousePos = pt;
    CControlUI* pressed = m_pEventClick;
    if (pressed != nullptr) {
        UIEvent event = MakeEvent(EventContextMenu, pressed, pt, LOWORD(wParam), 0, reinterpret_cast<LPARAM>(pressed));
        pressed->Event(event);
        if (!guard.alive)
            return true;
        m_pEventClick = nullptr;
    }
    return false;
}

bool CWindowManagerUI::OnMouseWheel(WPARAM wParam, LPARAM lParam, DeliveryGuard& guard)
{
    if (m_pRoot == nullptr)
        return false;
    POINT pt = PointFromLParam(lParam);
    ::ScreenToClient(m_hWndPaint, &pt);
    m_ptLastMousePos = pt;
    CControlUI* control = OwnControlAt(this, pt);
    if (control == nullptr)
        return false;
    const short delta = static_cast<short>(HIWORD(wParam));
    // Low word: the direction (1 towards the user); high word: the turn's amount as the message
    // gave it, so that fractions of a notch (precision touchpads) scroll by their share.
    const WPARAM turn = MAKEWPARAM(delta < 0 ? 1 : 0, static_cast<WORD>(delta));
    UIEvent event = MakeEvent(EventScrollWheel, control, pt, MapKeyState(), turn, lParam);
    control->Event(event);
    if (!guard.alive)
        return true;
    // Hover follows the content that moved under the pointer.
    ::SendMessageW(m_hWndPaint, WM_MOUSEMOVE, 0, LParamFromPoint(m_ptLastMousePos));
    return !guard.alive;
}

bool CWindowManagerUI::OnSetCursor(WPARAM wParam, LPARAM lParam)
{
    if (m_pRoot == nullptr || LOWORD(lParam) != HTCLIENT)
        return false;
    if (m_bMouseCapture)
        return true;
    POINT pt = { 0, 0 };
    ::GetCursorPos(&pt);
    ::ScreenToClient(m_hWndPaint, &pt);
    CControlUI* control = OwnControlAt(this, pt);
    if (control == nullptr || (control->GetControlFlags() & ControlFlagSetCursor) == 0)
        return false;
    UIEvent event = MakeEvent(EventSetCursor, control, pt, MapKeyState(), wParam, lParam);
    control->Event(event);
    return true;
}

// ---------------------------------------------------------------------------------------- keys and timers

bool CWindowManagerUI::OnKeyDownOrChar(UINT uMsg, WPARAM wParam, LPARAM lParam, DeliveryGuard& guard)
{
    if (m_pRoot == nullptr || m_pFocus == nullptr)
        return false;
    CControlUI* target = m_pFocus;
    guard.watched[WatchTarget] = target;
    UIEvent event = MakeEvent(uMsg == WM_KEYDOWN ? EventKeyDown : EventChar, target, m_ptLastMousePos,
                              MapKeyState(), wParam, lParam);
    event.keyChar = LOWORD(wParam);
    target->Event(event);
    if (!guard.alive)
        return true;
    if (uMsg == WM_KEYDOWN)
        m_pEventKey = guard.watched[WatchTarget];
    return false;
}

bool CWindowManagerUI::OnKeyUp(WPARAM wParam, LPARAM lParam, DeliveryGuard& guard)
{
    if (m_pRoot == nullptr || m_pEventKey == nullptr)
        return false;
    CControlUI* target = m_pEventKey;
    UIEvent event = MakeEvent(EventKeyUp, target, m_ptLastMousePos, MapKeyState(), wParam, lParam);
    event.keyChar = LOWORD(wParam);
    target->Event(event);
    if (!guard.alive)
        return true;
    m_pEventKey = nullptr;
    return false;
}

bool CWindowManagerUI::OnTimer(WPARAM wParam, LPARAM lParam, DeliveryGuard& guard)
{
    const UINT id = LOWORD(wParam);
    if (id == ACCESSIBLE_EVENT_TIMER_ID) {
        if (m_pAccessible != nullptr) m_pAccessible->OnTimer();
        return !guard.alive;
    }
    for (int i = 0; i < m_aTimers.GetSize(); ++i) {
        const ControlTimer* timer = static_cast<const ControlTimer*>(m_aTimers[i]);
        if (timer->window != m_hWndPaint || timer->windowTimerId != id || timer->killed)
            continue;
        UIEvent event =
            MakeEvent(EventTimer, timer->control, m_ptLastMousePos, MapKeyState(), timer->timerId, lParam);
        timer->control->Event(event);
        break;
    }
    return !guard.alive;
}

// ---------------------------------------------------------------------------------------- native child windows

bool CWindowManagerUI::OnKillFocus(WPARAM wParam, DeliveryGuard& guard)
{
    const HWND gaining = reinterpret_cast<HWND>(wParam);
    if (gaining == nullptr || !::IsChild(m_hWndPaint, gaining))
        return false;
    HWND direct = gaining;
    while (direct != nullptr && ::GetParent(direct) != m_hWndPaint)
        direct = ::GetParent(direct);
    const int index = m_aNativeWindow.Find(direct);
    if (index < 0)
        return false;
    CControlUI* owner = static_cast<CControlUI*>(m_aNativeWindowControl.GetAt(index));
    if (owner != nullptr && owner != m_pFocus)
        SetFocus(owner, false);
    return !guard.alive;
}

bool CWindowManagerUI::OnChildMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes)
{
    HWND child = nullptr;
    if (uMsg == WM_NOTIFY) {
        if (lParam == 0)
            return true;
        child = reinterpret_cast<const NMHDR*>(lParam)->hwndFrom;
    } else {
        if (lParam == 0)
            return false;
        child = reinterpret_cast<HWND>(lParam);
    }
    lRes = ::SendMessageW(child, uMsg + WM_SKINUI_REFLECT_BASE, wParam, lParam);
    return true;
}

// ---------------------------------------------------------------------------------------- tooltips

void CWindowManagerUI::HideToolTip()
{
    if (m_hwndTooltip != nullptr)
        ::SendMessageW(m_hwndTooltip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&m_ToolTip));
}

void CWindowManagerUI::ShowToolTip(CControlUI* pControl, POINT pt)
{
    CUIString text = pControl->GetToolTip();
    if (text.IsEmpty())
        return;
    ProcessMultiLanguageTokens(text);
    m_sToolTipText = text;

    m_ToolTip = TOOLINFOW();
    m_ToolTip.cbSize = sizeof(TOOLINFOW);
    m_ToolTip.uFlags = TTF_IDISHWND;
    m_ToolTip.hwnd = m_hWndPaint;
    m_ToolTip.uId = reinterpret_cast<UINT_PTR>(m_hWndPaint);
    m_ToolTip.hinst = GetInstance();
    m_ToolTip.lpszText = const_cast<LPWSTR>(m_sToolTipText.GetData());
    m_ToolTip.rect = pControl->GetPos();

    const int width = pControl->GetToolTipWidth();
    const LPARAM info = reinterpret_cast<LPARAM>(&m_ToolTip);
    if (m_hwndTooltip == nullptr) {
        m_hwndTooltip = ::CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                                          CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_hWndPaint,
                                          nullptr, GetInstance(), nullptr);
        if (m_hwndTooltip == nullptr)
            return;
        ::SendMessageW(m_hwndTooltip, TTM_ADDTOOLW, 0, info);
        ::SendMessageW(m_hwndTooltip, TTM_SETMAXTIPWIDTH, 0, width);
        ::SendMessageW(m_hwndTooltip, TTM_SETTOOLINFOW, 0, info);
        ::SendMessageW(m_hwndTooltip, TTM_TRACKACTIVATE, TRUE, info);
    } else {
        if (m_pLastToolTip == nullptr)
            m_pLastToolTip = pControl;
        if (m_pLastToolTip == pControl) {
            if (width != m_nLastToolTipWidth) {
                ::SendMessageW(m_hwndTooltip, TTM_SETMAXTIPWIDTH, 0, width);
                m_nLastToolTipWidth = width;
            }
        } else {
            ::SendMessageW(m_hwndTooltip, TTM_SETMAXTIPWIDTH, 0, width);
        }
        ::SendMessageW(m_hwndTooltip, TTM_SETTOOLINFOW, 0, info);
        ::SendMessageW(m_hwndTooltip, TTM_TRACKACTIVATE, TRUE, info);
    }
    ::SendMessageW(m_hwndTooltip, TTM_TRACKPOSITION, 0, LParamFromPoint(pt));
}

// ---------------------------------------------------------------------------------------- pre-translation

bool CWindowManagerUI::PreMessageHandler(UINT uMsg, WPARAM wParam, LPARAM /*lParam*/, LRESULT& /*lRes*/)
{
    switch (uMsg) {
    case WM_KEYDOWN: {
        if (wParam != VK_TAB)
            return false;
        // A rich edit control that takes Tab itself answers the "WantTab" interface.
        if (m_pFocus != nullptr && m_pFocus->IsVisible() && m_pFocus->IsEnabled() &&
            ClassContains(m_pFocus, L"RichEdit") && m_pFocus->GetInterface(L"WantTab") != nullptr)
            return false;
        SetNextTabControl(::GetKeyState(VK_SHIFT) >= 0);
        return true;
    }
    case WM_SYSCHAR: {
        if (m_pRoot == nullptr)
            return false;
        ShortcutSearch search = { UpperAscii(static_cast<wchar_t>(wParam)), false };
        CControlUI* control =
            m_pRoot->FindControl(FindControlFromShortcut, &search, FindEnabled | FindTopFirst | FindMeFirst);
        if (control == nullptr)
            return false;
        DeliveryGuard guard(this);
        guard.watched[WatchTarget] = control;
        control->SetFocus();
        if (!guard.alive)
            return true;
        control = guard.watched[WatchTarget];
        if (control != nullptr)
            control->Activate();
        return true;
    }
    case WM_SYSKEYDOWN: {
        if (m_pFocus == nullptr)
            return false;
        UIEvent event = MakeEvent(EventSysKey, m_pFocus, m_ptLastMousePos, MapKeyState(), 0, 0);
        event.keyChar = LOWORD(wParam);
        m_pFocus->Event(event);
        return false;
    }
    default:
        return false;
    }
}

bool CWindowManagerUI::TranslateMessage(const LPMSG pMsg)
{
    if (pMsg == nullptr)
        return false;
    try {
        LRESULT lRes = 0;
        const bool child = (::GetWindowLongW(pMsg->hwnd, GWL_STYLE) & WS_CHILD) != 0;
        if (!child) {
            for (int i = 0; i < GetManagerCount(); ++i) {
                CWindowManagerUI* manager = GetManagerAt(i);
                if (manager != nullptr && manager->GetPaintWindow() == pMsg->hwnd)
                    return manager->PreMessageHandler(pMsg->message, pMsg->wParam, pMsg->lParam, lRes);
            }
            return false;
        }
        // Keys typed into a child (a control's native window) are offered to every manager whose
        // window contains it; the message itself goes on to its window.
        for (int i = GetManagerCount() - 1; i >= 0; --i) {
            if (i >= GetManagerCount())
                continue;  // a manager went away during an earlier call
            CWindowManagerUI* manager = GetManagerAt(i);
            if (manager == nullptr)
                continue;
            const HWND managed = manager->GetPaintWindow();
            for (HWND parent = ::GetParent(pMsg->hwnd); parent != nullptr; parent = ::GetParent(parent)) {
                if (pMsg->hwnd == managed || parent == managed) {
                    manager->PreMessageHandler(pMsg->message, pMsg->wParam, pMsg->lParam, lRes);
                    break;
                }
            }
        }
        return false;
    } catch (...) {
        return false;
    }
}

// ---------------------------------------------------------------------------------------- hit test and focus

CControlUI* CWindowManagerUI::FindControlAt(POINT pt) const
{
    if (m_pRoot == nullptr)
        return nullptr;
    return m_pRoot->FindControl(FindControlFromPoint, &pt, FindVisible | FindHitTest | FindTopFirst);
}

namespace {

// A control this manager may focus: its own, visible and enabled.
bool CanTakeFocus(CControlUI* pControl, const CWindowManagerUI* manager)
{
    return pControl != nullptr && pControl->GetManager() == manager && pControl->IsVisible() && pControl->IsEnabled();
}

} // namespace

bool CWindowManagerUI::BeginFocusMove(CControlUI*& pControl, bool bFocusWnd, FocusMoveStop stop, DeliveryGuard& guard)
{
    guard.watched[WatchTarget] = pControl;
    if (bFocusWnd) {
        m_bFocusingWindow = true;
        ::SetFocus(m_hWndPaint);
        if (!guard.alive)
            return false;
        m_bFocusingWindow = false;
        pControl = guard.watched[WatchTarget];
    }
    if (stop == StopAtFocusedTarget ? pControl == m_pFocus : pControl == nullptr)
        return false;
    if (m_pFocus == nullptr)
        return true;
    // The focused control loses the focus; its event names the control that is to get it.
    CControlUI* old = m_pFocus;
    guard.watched[WatchOther] = old;
    UIEvent event = MakeEvent(EventKillFocus, guard.watched[WatchTarget], m_ptLastMousePos, 0, 0, 0);
    old->Event(event);
    if (!guard.alive)
        return false;
    if (guard.watched[WatchOther] != nullptr) {
        SendNotify(guard.watched[WatchOther], L"killfocus");
        if (!guard.alive)
            return false;
    }
    m_pFocus = nullptr;
    pControl = guard.watched[WatchTarget];
    return true;
}

void CWindowManagerUI::SetFocus(CControlUI* pControl, bool bFocusWnd)
{
    // An explicit choice replaces a pending tab move (the one attaching a tree schedules): otherwise
    // the first paint would carry the focus on from the control just chosen.
    if (CanTakeFocus(pControl, this))
        m_bFocusNeeded = false;
    DeliveryGuard guard(this);
    const bool focusWindow = bFocusWnd && ::GetFocus() != m_hWndPaint && pControl != m_pFocus && !m_bNoActivate;
    if (!BeginFocusMove(pControl, focusWindow, StopAtFocusedTarget, guard))
        return;
    if (CanTakeFocus(pControl, this)) {
        m_pFocus = pControl;
        UIEvent event = MakeEvent(EventSetFocus, pControl, m_ptLastMousePos, 0, 0, 0);
        pControl->Event(event);
        if (!guard.alive)
            return;
        if (guard.watched[WatchTarget] != nullptr)
            SendNotify(guard.watched[WatchTarget], L"setfocus");
        if (guard.alive && m_pFocus != nullptr && m_pFocus == guard.watched[WatchTarget])
            NotifyAccessibleEvent(EVENT_OBJECT_FOCUS, m_pFocus);
    }
}

void CWindowManagerUI::SetFocusNeeded(CControlUI* pControl)
{
    DeliveryGuard guard(this);
    if (!BeginFocusMove(pControl, !m_bNoActivate, StopAtNoTarget, guard) || pControl == nullptr || m_pRoot == nullptr)
        return;
    // Park the focus on the tab stop before the control; the next paint moves it forward onto it.
    FocusSearch search = { pControl, nullptr, false, false };
    m_pFocus = TabSearch(m_pRoot, search);
    m_bFocusNeeded = true;
    m_pRoot->NeedUpdate();
}

bool CWindowManagerUI::SetNextTabControl(bool bForward)
{
    if (m_bUpdateNeeded && bForward) {
        m_bFocusNeeded = true;
        Invalidate();
        return true;
    }
    if (m_pRoot == nullptr) {
        m_bFocusNeeded = false;
        return true;
    }
    FocusSearch search = { m_pFocus, nullptr, bForward, false };
    CControlUI* control = TabSearch(m_pRoot, search);
    if (control == nullptr) {
        if (bForward) {
            FocusSearch first = { nullptr, nullptr, true, false };
            control = TabSearch(m_pRoot, first);
        } else {
            control = search.last;
        }
    }
    if (control == nullptr) {
        m_bFocusNeeded = false;
        return true;
    }
    DeliveryGuard guard(this);
    SetFocus(control, true);
    if (guard.alive)
        m_bFocusNeeded = false;
    return true;
}

bool CWindowManagerUI::AddMouseLeaveNeeded(CControlUI* pControl)
{
    if (pControl == nullptr)
        return false;
    if (m_aNeedMouseLeaveNeeded.Find(pControl) >= 0)
        return true;
    return m_aNeedMouseLeaveNeeded.Add(pControl);
}

bool CWindowManagerUI::RemoveMouseLeaveNeeded(CControlUI* pControl)
{
    const int index = m_aNeedMouseLeaveNeeded.Find(pControl);
    if (index < 0)
        return false;
    return m_aNeedMouseLeaveNeeded.Remove(index);
}

WORD CWindowManagerUI::MapKeyState()
{
    WORD state = 0;
    if (::GetKeyState(VK_CONTROL) < 0)
        state |= KeyStateControl;
    if (::GetKeyState(VK_RBUTTON) < 0)
        state |= KeyStateRightButton;
    if (::GetKeyState(VK_LBUTTON) < 0)
        state |= KeyStateLeftButton;
    if (::GetKeyState(VK_SHIFT) < 0)
        state |= KeyStateShift;
    if (::GetKeyState(VK_MENU) < 0)
        state |= KeyStateAlt;
    return state;
}

// ---------------------------------------------------------------------------------------- capture and timers

void CWindowManagerUI::SetCapture()
{
    ::SetCapture(m_hWndPaint);
    m_bMouseCapture = true;
}

void CWindowManagerUI::ReleaseCapture()
{
    // Clear the flag first: releasing sends WM_CAPTURECHANGED, which must not count as a lost capture.
    m_bMouseCapture = false;
    // Only give back a capture this window holds; another window's capture is not ours to end.
    if (m_hWndPaint != nullptr && ::GetCapture() == m_hWndPaint)
        ::ReleaseCapture();
}

bool CWindowManagerUI::SetTimer(CControlUI* pControl, UINT nTimerID, UINT uElapse)
{
    if (pControl == nullptr || m_hWndPaint == nullptr)
        return false;
    for (int i = 0; i < m_aTimers.GetSize(); ++i) {
        ControlTimer* timer = static_cast<ControlTimer*>(m_aTimers[i]);
        if (timer->control != pControl || timer->window != m_hWndPaint || timer->timerId != nTimerID)
            continue;
        if (!timer->killed)
            return false;
        if (::SetTimer(m_hWndPaint, timer->windowTimerId, uElapse, nullptr) == 0)
            return false;
        timer->killed = false;
        return true;
    }

    // Identifiers wrap after 255: skip those still held by records of this window (killed records
    // keep theirs for a restart), so that two controls never share one platform timer.
    UINT candidate = m_uTimerID;
    bool found = false;
    for (int attempt = 0; attempt < 255 && !found; ++attempt) {
        candidate = (candidate + 1) % 255;
        found = true;
        for (int i = 0; i < m_aTimers.GetSize(); ++i) {
            const ControlTimer* timer = static_cast<const ControlTimer*>(m_aTimers[i]);
            if (timer->window == m_hWndPaint && timer->windowTimerId == candidate) {
                found = false;
                break;
            }
        }
    }
    if (!found)
        return false;
    m_uTimerID = candidate;
    if (::SetTimer(m_hWndPaint, candidate, uElapse, nullptr) == 0)
        return false;
    ControlTimer* timer = new ControlTimer;
    timer->control = pControl;
    timer->timerId = nTimerID;
    timer->window = m_hWndPaint;
    timer->windowTimerId = candidate;
    timer->killed = false;
    if (!m_aTimers.Add(timer)) {
        ::KillTimer(m_hWndPaint, candidate);
        delete timer;
        return false;
    }
    return true;
}

bool CWindowManagerUI::KillTimer(CControlUI* pControl, UINT nTimerID)
{
    for (int i = 0; i < m_aTimers.GetSize(); ++i) {
        ControlTimer* timer = static_cast<ControlTimer*>(m_aTimers[i]);
        if (timer->control != pControl || timer->window != m_hWndPaint || timer->timerId != nTimerID ||
            timer->killed)
            continue;
        if (::IsWindow(m_hWndPaint))
            ::KillTimer(timer->window, timer->windowTimerId);
        timer->killed = true;
        return true;
    }
    return false;
}

void CWindowManagerUI::KillTimer(CControlUI* pControl)
{
    for (int i = m_aTimers.GetSize() - 1; i >= 0; --i) {
        ControlTimer* timer = static_cast<ControlTimer*>(m_aTimers[i]);
        if (timer->control != pControl || timer->window != m_hWndPaint)
            continue;
        if (!timer->killed && ::IsWindow(timer->window))
            ::KillTimer(timer->window, timer->windowTimerId);
        m_aTimers.Remove(i);
        delete timer;
    }
}

void CWindowManagerUI::RemoveAllTimers()
{
    for (int i = 0; i < m_aTimers.GetSize(); ++i) {
        ControlTimer* timer = static_cast<ControlTimer*>(m_aTimers[i]);
        if (!timer->killed && ::IsWindow(timer->window))
            ::KillTimer(timer->window, timer->windowTimerId);
        delete timer;
    }
    m_aTimers.Empty();
}

} // namespace SkinUI
