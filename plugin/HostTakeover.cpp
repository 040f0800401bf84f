#include "plugin/HostTakeover.h"

#include <string>
#include "plugin/HostContract.h"
#include "plugin/LayoutSelect.h"
#include "plugin/NativePage.h"
#include "plugin/PluginCore.h"
#include "plugin/PluginState.h"
#include "ui/core/Win32Handles.h"

namespace Vantrel {

namespace {

const DWORD kDwmBorderColor = 34;
const DWORD kDwmCornerPreference = 33;
const DWORD kDwmColorNone = 0xFFFFFFFE;
const DWORD kDwmColorDefault = 0xFFFFFFFF;
const DWORD kDwmCornerRound = 2;
const DWORD kDwmCornerDefault = 0;

bool IsHeaderLabel(HWND window)
{
    PluginState& s = State();
    if (s.hostWindow == nullptr || GetParent(window) != s.hostWindow)
        return false;
    int id = GetDlgCtrlID(window);
    return id == HostId::HeaderTitle || id == HostId::HeaderText;
}

HWND SkinHwnd()
{
    ISkinView* skin = State().skin;
    return skin != nullptr ? skin->GetHwnd() : nullptr;
}

bool SkinActive()
{
    PluginState& s = State();
    return s.skin != nullptr && !s.suspended;
}

// Whether the focus would go to the installer's own (hidden) window or controls while the skin
// shows: screen readers would announce a control nobody can see.
bool IsHiddenHostFocus(HWND target)
{
    PluginState& s = State();
    HWND skinWindow = SkinHwnd();
    // A disabled installer window has a modal dialog of its own in front: that is left alone. The
    // skin's own style counts, not the installer window's: before that shows, it focuses its controls.
    if (!SkinActive() || target == nullptr || skinWindow == nullptr ||
        !(GetWindowLongW(skinWindow, GWL_STYLE) & WS_VISIBLE) || !IsWindowEnabled(s.hostWindow))
        return false;
    if (target == skinWindow || IsChild(skinWindow, target))
        return false;
    // A page of the wizard's own shown in the skin's frame is visible and keeps its focus.
    return target == s.hostWindow || (IsChild(s.hostWindow, target) && !IsWindowVisible(target));
}

BOOL CALLBACK SubclassDescendant(HWND window, LPARAM)
{
    SetWindowSubclass(window, HostChildProc, kChildSubclassId, 0);
    return TRUE;
}

// Full path of a DLL in the system directory, never a bare name the search order could redirect.
std::wstring SystemDllPath(const wchar_t* name)
{
    wchar_t folder[MAX_PATH] = {};
    UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return std::wstring();
    std::wstring path(folder, length);
    if (path.back() != L'\\')
        path += L'\\';
    return path + name;
}

// WM_SETTEXT on a header label: the installer's text is kept whatever the state, so that giving
// the labels back never shows an older page's header; while the skin is active it becomes the
// skin's title or description and the label stays empty.
bool HeaderTextMessage(HWND window, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    PluginState& s = State();
    if (!IsHeaderLabel(window))
        return false;
    const wchar_t* given = reinterpret_cast<const wchar_t*>(lParam);
    const std::wstring text = given != nullptr ? given : L"";
    s.savedHeaderTexts[window] = text;
    if (!SkinActive())
        return false;
    ForwardHeaderText(GetDlgCtrlID(window), text);
    *result = DefSubclassProc(window, WM_SETTEXT, wParam, reinterpret_cast<LPARAM>(L""));
    return true;
}

// Painting of a host window while the skin lies over it: nothing is drawn.
bool SilencedPaintMessage(HWND window, UINT message, LRESULT* result)
{
    switch (message) {
    case WM_PAINT: {
        SkinUI::CPaintDC validateOnly(window);
        *result = 0;
        return true;
    }
    case WM_ERASEBKGND:
        *result = 1;
        return true;
    case WM_PRINT:
    case WM_PRINTCLIENT:
        *result = 0;
        return true;
    default:
        return false;
    }
}

// WM_WINDOWPOSCHANGING while the skin is active: the installer may move, size, enable and disable
// its controls, but not show them or change their stacking. A page dialog that asks to be shown
// without a ShowPage for it is looked at once the show has returned.
void TakenOverPositionChange(HWND window, WINDOWPOS* pos)
{
    PluginState& s = State();
    if (pos->flags & SWP_SHOWWINDOW) {
        if (IsPageDialog(window))
            NotePageShown(window);
        s.hiddenWindows[window] = true;
        pos->flags = (pos->flags & ~SWP_SHOWWINDOW) | SWP_HIDEWINDOW;
    } else if ((pos->flags & SWP_HIDEWINDOW) && !s.hidingHostWindow) {
        // The installer hid it itself: giving the controls back must not show it.
        s.hiddenWindows[window] = false;
    }
    pos->flags |= SWP_NOZORDER;
}

// WM_WINDOWPOSCHANGING while suspended: a record taken then (a window created then) follows the
// installer's wishes.
void SuspendedPositionChange(HWND window, const WINDOWPOS* pos)
{
    PluginState& s = State();
    auto record = s.hiddenWindows.find(window);
    if (record == s.hiddenWindows.end())
        return;
    if (pos->flags & SWP_SHOWWINDOW)
        record->second = true;
    else if (pos->flags & SWP_HIDEWINDOW)
        record->second = false;
}

void ForgetHostWindow(HWND window)
{
    PluginState& s = State();
    s.hiddenWindows.erase(window);
    s.savedHeaderTexts.erase(window);
    if (window == s.hostedPage) {
        s.hostedPage = nullptr;
        s.hostedBackBrush.Reset();
    }
    if (window == s.shownPage)
        s.shownPage = nullptr;
    RemoveWindowSubclass(window, HostChildProc, kChildSubclassId);
}

LRESULT HostChildMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Our own hiding changes nothing the skin shows.
    if (!State().hidingHostWindow && ChangesMirroredState(message))
        NoteHostChange();
    LRESULT result = 0;
    if (message == WM_SETTEXT && HeaderTextMessage(window, wParam, lParam, &result))
        return result;
    if (message == WM_NCDESTROY) {
        ForgetHostWindow(window);
        return DefSubclassProc(window, message, wParam, lParam);
    }
    if (SkinActive() && IsInHostedPage(window)) {
        // The page shown in the skin's frame is the installer's own, in the skin's colours.
        if (HostedPageColors(window, message, wParam, lParam, &result))
            return result;
        return DefSubclassProc(window, message, wParam, lParam);
    }
    if (SkinActive() && SilencedPaintMessage(window, message, &result))
        return result;
    WINDOWPOS* pos = reinterpret_cast<WINDOWPOS*>(lParam);
    if (message == WM_WINDOWPOSCHANGING && pos != nullptr) {
        if (SkinActive())
            TakenOverPositionChange(window, pos);
        else if (State().suspended)
            SuspendedPositionChange(window, pos);
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

void RebuildSkin()
{
    PluginState& s = State();
    // The old skin gone and the new one not yet made would show the bare window for a moment.
    RedrawPause pause(s.hostWindow);
    s.rebuildPending = false;
    DestroySkin();
    if (CreateSkin())
        return;
    // The installer goes on in its own look.
    SuspendWizard(s.pageDialog);
}

// The system switched between light, dark and high contrast (or changed its colours): a skin
// built for another appearance is rebuilt as after a DPI change, keeping the page and what the
// user typed and chose (the installer's own controls hold it); the same one repaints.
void FollowSystemAppearance()
{
    PluginState& s = State();
    if (s.skin == nullptr)
        return;
    if (ReadSystemAppearance() == s.skinAppearance) {
        if (HWND skinWindow = s.skin->GetHwnd())
            InvalidateRect(skinWindow, nullptr, FALSE);
        return;
    }
    if (s.suspended)
        s.rebuildPending = true;
    else
        PostMessageW(s.hostWindow, MsgRebuildSkin, 0, 0);
}

LRESULT HostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    PluginState& s = State();
    if (!s.suspended) {
        switch (message) {
        case WM_NCACTIVATE:
            return DefWindowProcW(window, message, wParam, kNcActivateNoRepaint);
        case MsgNcUahDrawCaption:
        case MsgNcUahDrawFrame:
            return 0;
        case WM_STYLECHANGING: {
            STYLESTRUCT* style = reinterpret_cast<STYLESTRUCT*>(lParam);
            if (style != nullptr && static_cast<int>(wParam) == GWL_STYLE)
                style->styleNew = (style->styleNew & ~static_cast<DWORD>(kRemovedStyles)) | kAddedStyle;
            else if (style != nullptr && static_cast<int>(wParam) == GWL_EXSTYLE)
                style->styleNew &= ~static_cast<DWORD>(kRemovedExStyles);
            break;
        }
        case WM_STYLECHANGED:
            // Our own restyle is laid out by its caller; one relayout waiting serves every change.
            if (!s.restylingHost && !s.relayoutPosted)
                s.relayoutPosted = PostMessageW(window, MsgRelayoutHost, 0, 0) != FALSE;
            break;
        case MsgRelayoutHost:
            s.relayoutPosted = false;
            LayoutHostWindow(true);
            return 0;
        case WM_WINDOWPOSCHANGING: {
            WINDOWPOS* pos = reinterpret_cast<WINDOWPOS*>(lParam);
            if (pos != nullptr && s.skin != nullptr && s.skin->IsReady() && !(pos->flags & SWP_NOSIZE)) {
                SIZE size = EffectiveSkinSize(GetWindowDpi(window));
                pos->cx = size.cx;
                pos->cy = size.cy;
            }
            break;
        }
        case WM_PAINT: {
            SkinUI::CPaintDC paint(window);
            SkinUI::CBrushHandle brush(CreateSolidBrush(kFrameFillColor));
            if (paint.hDC != nullptr && brush.IsValid())
                FillRect(paint, &paint.ps.rcPaint, brush);
            return 0;
        }
        case WM_NCCALCSIZE:
        case WM_NCPAINT:
            return 0;
        case WM_ERASEBKGND:
            return 1;
        default:
            break;
        }
    }
    switch (message) {
    case WM_TIMER:
        if (wParam == kMirrorTimerId) {
            ReapRetiredSkins();
            if (s.skin != nullptr)
                SyncFromHost();
            return 0;
        }
        if (wParam == kSyncSoonTimerId) {
            KillTimer(window, kSyncSoonTimerId);
            s.syncScheduled = false;
            ReapRetiredSkins();
            if (s.skin != nullptr && s.hostChanged)
                SyncFromHost();
            return 0;
        }
        break;
    case WM_SETFOCUS:
    case WM_ENABLE:
        // The skin takes a focus the wizard's window gets, and follows its enabling.
        NoteHostChange();
        break;
    case WM_DPICHANGED:
        if (s.suspended) {
            // Rebuilt at the next ShowPage, when the skin comes back.
            s.rebuildPending = true;
            break;
        }
        if (const RECT* suggested = reinterpret_cast<const RECT*>(lParam)) {
            SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                         suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        }
        PostMessageW(window, MsgRebuildSkin, 0, 0);
        return 0;
    case MsgCheckPage:
        CheckShownPage();
        return 0;
    case MsgRebuildSkin:
        if (s.suspended) {
            s.rebuildPending = true;
            return 0;
        }
        RebuildSkin();
        return 0;
    case WM_SIZE:
        if (!s.suspended)
            LayoutHostWindow(false);
        break;
    case WM_SETTINGCHANGE:
    case WM_SYSCOLORCHANGE:
    case WM_THEMECHANGED:
        FollowSystemAppearance();
        break;
    case WM_NCDESTROY:
        StopTimerAndHooks(window);
        DestroySkin();
        RemoveWindowSubclass(window, HostWindowProc, kHostSubclassId);
        s.hostWindow = nullptr;
        s.hiddenWindows.clear();
        s.savedHeaderTexts.clear();
        break;
    default:
        break;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace

RedrawPause::RedrawPause(HWND window) : window_(window != nullptr && IsWindowVisible(window) ? window : nullptr)
{
    if (window_ != nullptr)
        SendMessageW(window_, WM_SETREDRAW, FALSE, 0);
}

RedrawPause::~RedrawPause()
{
    if (window_ == nullptr || !IsWindow(window_))
        return;
    SendMessageW(window_, WM_SETREDRAW, TRUE, 0);
    RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
}

HRESULT SetDwmAttribute(HWND window, DWORD attribute, DWORD value)
{
    PluginState& s = State();
    if (!s.dwmResolved) {
        s.dwmResolved = true;
        std::wstring path = SystemDllPath(L"dwmapi.dll");
        HMODULE dwm = path.empty() ? nullptr : LoadLibraryW(path.c_str());
        if (dwm != nullptr) {
            s.dwmSetWindowAttribute = reinterpret_cast<DwmSetWindowAttributeFn>(
                reinterpret_cast<void*>(GetProcAddress(dwm, "DwmSetWindowAttribute")));
        }
    }
    if (s.dwmSetWindowAttribute == nullptr)
        return E_NOTIMPL;
    return s.dwmSetWindowAttribute(window, attribute, &value, sizeof(value));
}

SIZE EffectiveSkinSize(int dpi)
{
    PluginState& s = State();
    SIZE size = {0, 0};
    if (s.skin != nullptr)
        size = s.skin->GetInitSize();
    // A layout without a window size must not shrink the installer to nothing.
    if (size.cx <= 0)
        size.cx = ScaleForDpi(kSkinWidth, dpi);
    if (size.cy <= 0)
        size.cy = ScaleForDpi(kSkinHeight, dpi);
    return size;
}

LONG WithCurrentState(LONG style)
{
    // Visibility, enabling and minimize/maximize are the window's state, not its look: the installer
    // attaches before it shows its window, and may disable or minimize it later.
    const LONG current = GetWindowLongW(State().hostWindow, GWL_STYLE);
    return (style & ~kStateStyles) | (current & kStateStyles);
}

void RestyleHostWindow()
{
    PluginState& s = State();
    const bool previous = s.restylingHost;
    s.restylingHost = true;
    SetWindowLongW(s.hostWindow, GWL_STYLE, WithCurrentState((s.savedStyle & ~kRemovedStyles) | kAddedStyle));
    SetWindowLongW(s.hostWindow, GWL_EXSTYLE, s.savedExStyle & ~kRemovedExStyles);
    s.restylingHost = previous;
    SetDwmAttribute(s.hostWindow, kDwmBorderColor, kDwmColorNone);
    SetDwmAttribute(s.hostWindow, kDwmCornerPreference, kDwmCornerRound);
}

namespace {

bool HasWindowRegion(HWND window)
{
    RECT box;
    return GetWindowRgnBox(window, &box) != ERROR;
}

}  // namespace

void LayoutHostWindow(bool resize)
{
    PluginState& s = State();
    if (s.hostWindow == nullptr || s.skin == nullptr || s.suspended)
        return;
    // The resize below sends WM_SIZE, which lays out again: the outer call finishes the work once.
    static bool s_resizing = false;
    if (s_resizing)
        return;
    const int dpi = GetWindowDpi(s.hostWindow);
    const SIZE size = EffectiveSkinSize(dpi);
    if (resize) {
        s_resizing = true;
        SetWindowPos(s.hostWindow, nullptr, 0, 0, size.cx, size.cy,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        s_resizing = false;
    }
    if (s.skin == nullptr)
        return;
    MoveWindow(s.skin->GetHwnd(), 0, 0, size.cx, size.cy, TRUE);
    if (FAILED(SetDwmAttribute(s.hostWindow, kDwmCornerPreference, kDwmCornerRound))) {
        const int radius = ScaleForDpi(kCornerRadius, dpi);
        SkinUI::CRegionHandle region(CreateRoundRectRgn(0, 0, size.cx + 1, size.cy + 1, radius, radius));
        // The window owns the region once it is set.
        if (region.IsValid() && SetWindowRgn(s.hostWindow, region, TRUE) != 0)
            region.Detach();
    } else if (HasWindowRegion(s.hostWindow)) {
        // Only to undo a region set before: dropping none would still redraw the whole window.
        SetWindowRgn(s.hostWindow, nullptr, TRUE);
    }
}

void RestoreHostWindow(HostSize size)
{
    PluginState& s = State();
    RECT now = {};
    if (!GetWindowRect(s.hostWindow, &now))
        now = s.savedRect;
    if (size == HostSize::Restore) {
        now.right = now.left + (s.savedRect.right - s.savedRect.left);
        now.bottom = now.top + (s.savedRect.bottom - s.savedRect.top);
    }
    SetDwmAttribute(s.hostWindow, kDwmBorderColor, kDwmColorDefault);
    SetDwmAttribute(s.hostWindow, kDwmCornerPreference, kDwmCornerDefault);
    SetWindowLongW(s.hostWindow, GWL_STYLE, WithCurrentState(s.savedStyle));
    SetWindowLongW(s.hostWindow, GWL_EXSTYLE, s.savedExStyle);
    SetWindowRgn(s.hostWindow, nullptr, TRUE);
    SetWindowPos(s.hostWindow, nullptr, now.left, now.top, now.right - now.left, now.bottom - now.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void GiveBackHostControls()
{
    PluginState& s = State();
    // Copies: showing a window runs its subclass, which may touch the maps.
    const std::map<HWND, std::wstring> texts = s.savedHeaderTexts;
    for (const auto& entry : texts) {
        if (IsWindow(entry.first))
            SetWindowTextW(entry.first, entry.second.c_str());
    }
    const std::map<HWND, bool> hidden = s.hiddenWindows;
    s.hiddenWindows.clear();
    for (const auto& entry : hidden) {
        if (IsWindow(entry.first))
            ShowWindow(entry.first, entry.second ? SW_SHOWNA : SW_HIDE);
    }
}

void RestoreHostControls(HWND dialog)
{
    GiveBackHostControls();
    if (IsWindow(dialog))
        ShowWindow(dialog, SW_SHOWNA);
    // The host buttons next, close and back are not forced visible: those the takeover hid came back above
    // with the visibility the installer last asked for, and a button the installer hid stays hidden.
}

bool ChangesMirroredState(UINT message)
{
    switch (message) {
    case WM_SETTEXT:
    case WM_ENABLE:
    case WM_SETFOCUS:
    case WM_SHOWWINDOW:
    case WM_NCDESTROY:
    case WM_CHAR:
    case WM_PASTE:
    case WM_CUT:
    case WM_CLEAR:
    case WM_UNDO:
    case EM_REPLACESEL:
    case BM_SETCHECK:
    case BM_CLICK:
    case BM_SETSTATE:
    case PBM_SETRANGE:
    case PBM_SETPOS:
    case PBM_DELTAPOS:
    case PBM_STEPIT:
    case PBM_SETRANGE32:
    case PBM_SETSTATE:
    case LVM_INSERTITEMA:
    case LVM_INSERTITEMW:
    case LVM_SETITEMA:
    case LVM_SETITEMW:
    case LVM_SETITEMTEXTA:
    case LVM_SETITEMTEXTW:
    case LVM_DELETEITEM:
    case LVM_DELETEALLITEMS:
    case TVM_INSERTITEMA:
    case TVM_INSERTITEMW:
    case TVM_SETITEMA:
    case TVM_SETITEMW:
    case TVM_DELETEITEM:
    case TVM_EXPAND:
    case TVM_SELECTITEM:
    case CB_SETCURSEL:
    case CB_ADDSTRING:
    case CB_INSERTSTRING:
    case CB_DELETESTRING:
    case CB_RESETCONTENT:
    case LB_SETCURSEL:
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
    case LB_DELETESTRING:
    case LB_RESETCONTENT:
        return true;
    default:
        // The getters the mirroring itself sends are not listed: reading must not ask for more reading.
        return false;
    }
}

void NoteHostChange()
{
    PluginState& s = State();
    if (s.hostWindow == nullptr || s.skin == nullptr || s.suspended)
        return;
    s.hostChanged = true;
    ScheduleSoonTick();
}

void ScheduleSoonTick()
{
    PluginState& s = State();
    if (!s.syncScheduled && s.hostWindow != nullptr)
        s.syncScheduled = SetTimer(s.hostWindow, kSyncSoonTimerId, kSyncSoonDelayMs, nullptr) != 0;
}

void StopTimerAndHooks(HWND host)
{
    PluginState& s = State();
    KillTimer(host, kMirrorTimerId);
    KillTimer(host, kSyncSoonTimerId);
    s.syncScheduled = false;
    if (s.getMessageHook != nullptr) {
        UnhookWindowsHookEx(s.getMessageHook);
        s.getMessageHook = nullptr;
    }
    if (s.cbtHook != nullptr) {
        UnhookWindowsHookEx(s.cbtHook);
        s.cbtHook = nullptr;
    }
}

void RecordHostVisibility(HWND window)
{
    std::map<HWND, bool>& hidden = State().hiddenWindows;
    auto at = hidden.lower_bound(window);
    if (at == hidden.end() || at->first != window)
        hidden.emplace_hint(at, window, (GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) != 0);
}

void HideHostWindow(HWND window)
{
    PluginState& s = State();
    const bool previous = s.hidingHostWindow;
    s.hidingHostWindow = true;
    ShowWindow(window, SW_HIDE);
    s.hidingHostWindow = previous;
}

void TakeOverHostWindow(HWND window)
{
    PluginState& s = State();
    if (!IsWindow(window) || window == SkinHwnd())
        return;
    RecordHostVisibility(window);
    SetWindowSubclass(window, HostChildProc, kChildSubclassId, 0);
    if (!s.suspended && IsHeaderLabel(window)) {
        auto saved = s.savedHeaderTexts.find(window);
        std::wstring text = saved != s.savedHeaderTexts.end() ? saved->second : ReadWindowText(window);
        SetWindowTextW(window, text.c_str());
    }
    EnumChildWindows(window, SubclassDescendant, 0);
    if (!s.suspended)
        HideHostWindow(window);
}

namespace {

// The work of the CBT hook: takes over a child window the installer is creating.
void OnCbtHook(int code, WPARAM wParam, LPARAM lParam)
{
    PluginState& s = State();
    if (code != HCBT_CREATEWND || s.hostWindow == nullptr || s.skin == nullptr)
        return;
    HWND created = reinterpret_cast<HWND>(wParam);
    CBT_CREATEWNDW* info = reinterpret_cast<CBT_CREATEWNDW*>(lParam);
    CREATESTRUCTW* cs = info != nullptr ? info->lpcs : nullptr;
    if (cs == nullptr)
        return;
    // The class may be given as an atom, which has no name to compare.
    const bool skinOwn = !IS_INTRESOURCE(cs->lpszClass) && lstrcmpW(cs->lpszClass, kSkinWindowClass) == 0;
    HWND parent = cs->hwndParent;
    HWND skinWindow = SkinHwnd();
    const bool inSkin = parent != nullptr && (parent == skinWindow || IsChild(skinWindow, parent));
    const bool inHost = parent == s.hostWindow || (IsChild(s.hostWindow, parent) && !inSkin);
    if (!skinOwn && inHost && (cs->style & WS_CHILD)) {
        SetWindowSubclass(created, HostChildProc, kChildSubclassId, 0);
        NoteHostChange();
        // The page shown in the skin's frame keeps what the installer creates in it as created.
        if (IsInHostedPage(parent))
            return;
        const bool visible = (cs->style & WS_VISIBLE) != 0;
        s.hiddenWindows[created] = visible;
        if (!s.suspended) {
            cs->style &= ~WS_VISIBLE;
            // Created visible, a page dialog never asks to be shown later.
            if (visible && parent == s.hostWindow && IsDialogWindow(created))
                NotePageShown(created);
        }
    }
}

bool IsMultiLineEdit(HWND window)
{
    wchar_t name[32] = {};
    if (window == nullptr || GetClassNameW(window, name, 32) == 0)
        return false;
    // The system's edit and the rich edit classes ("RichEdit20W", "RICHEDIT50W", ...).
    const bool edit = lstrcmpiW(name, L"Edit") == 0 || _wcsnicmp(name, L"RichEdit", 8) == 0;
    return edit && (GetWindowLongW(window, GWL_STYLE) & ES_MULTILINE) != 0;
}

// The work of the GETMESSAGE hook: Tab, Enter and Escape for the skin, and the window
// managers' pre-translation; a message taken becomes WM_NULL.
void OnGetMessageHook(int code, WPARAM wParam, LPARAM lParam)
{
    PluginState& s = State();
    MSG* msg = reinterpret_cast<MSG*>(lParam);
    ISkinView* skin = s.skin;
    if (code < 0 || wParam != PM_REMOVE || msg == nullptr || skin == nullptr || s.suspended)
        return;
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && IsInHostedPage(msg->hwnd) &&
        IsMultiLineEdit(msg->hwnd) && (GetWindowLongW(msg->hwnd, GWL_STYLE) & ES_READONLY) != 0) {
        // A text to read on a page of the wizard's own (a license) takes no Enter: next, as elsewhere.
        PostHostCommand(HostId::Next);
        msg->message = WM_NULL;
        return;
    }
    HWND skinWindow = skin->GetHwnd();
    if (skinWindow == nullptr || (msg->hwnd != skinWindow && !IsChild(skinWindow, msg->hwnd)))
        return;
    SkinHandlerScope scope(skin);
    bool swallow = false;
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_TAB) {
        skin->MoveTabFocus(GetKeyState(VK_SHIFT) >= 0);
        swallow = true;
    } else if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
        // Enter is the default button's (next) wherever the focus is, except on a push button,
        // which it presses, and in a multi-line field, which takes it.
        if (IsMultiLineEdit(msg->hwnd)) {
            swallow = skin->PreTranslate(msg);
        } else {
            if (!skin->ActivateFocusedButton())
                PostHostCommand(HostId::Next);
            swallow = true;
        }
    } else if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
        PostHostCommand(HostId::Close);
        swallow = true;
    } else {
        swallow = skin->PreTranslate(msg);
    }
    if (swallow)
        msg->message = WM_NULL;
}

// A subclass procedure around its handler: nothing the handler throws leaves the callback,
// and the message then goes on down the chain.
LRESULT RunSubclassHandler(LRESULT (*handler)(HWND, UINT, WPARAM, LPARAM), HWND window, UINT message,
                           WPARAM wParam, LPARAM lParam)
{
    try {
        return handler(window, message, wParam, lParam);
    } catch (...) {
        return DefSubclassProc(window, message, wParam, lParam);
    }
}

// A thread hook around its handler: nothing the handler throws leaves the callback, and the
// next hook runs in any case. hook is read by the caller before the handler may remove it.
LRESULT RunHookHandler(HHOOK hook, void (*handler)(int, WPARAM, LPARAM), int code, WPARAM wParam, LPARAM lParam)
{
    try {
        handler(code, wParam, lParam);
    } catch (...) {
    }
    return CallNextHookEx(hook, code, wParam, lParam);
}

}  // namespace

LRESULT CALLBACK HostChildProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    return RunSubclassHandler(HostChildMessage, window, message, wParam, lParam);
}

LRESULT CALLBACK HostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    return RunSubclassHandler(HostMessage, window, message, wParam, lParam);
}

LRESULT CALLBACK CbtHookProc(int code, WPARAM wParam, LPARAM lParam)
{
    try {
        if (code == HCBT_SETFOCUS && IsHiddenHostFocus(reinterpret_cast<HWND>(wParam))) {
            // The skin window takes it instead (its manager keeps its own focused control).
            HWND skinWindow = SkinHwnd();
            HWND focus = GetFocus();
            if (focus != skinWindow && !IsChild(skinWindow, focus))
                SetFocus(skinWindow);
            return 1;
        }
    } catch (...) {
    }
    return RunHookHandler(State().cbtHook, OnCbtHook, code, wParam, lParam);
}

LRESULT CALLBACK GetMessageHookProc(int code, WPARAM wParam, LPARAM lParam)
{
    return RunHookHandler(State().getMessageHook, OnGetMessageHook, code, wParam, lParam);
}

}  // namespace Vantrel
