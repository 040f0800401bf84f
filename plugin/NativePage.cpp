#include "plugin/NativePage.h"

#include <vector>
#include "plugin/HostContract.h"
#include "plugin/HostTakeover.h"
#include "plugin/PluginCore.h"
#include "plugin/PluginState.h"

namespace Vantrel {

namespace {

const wchar_t kDialogClass[] = L"#32770";

bool SkinActive()
{
    PluginState& s = State();
    return s.skin != nullptr && s.skin->IsReady() && !s.suspended && s.hostWindow != nullptr;
}

// A header label's text as the installer last set it.
std::wstring HeaderText(int id)
{
    PluginState& s = State();
    HWND label = GetDlgItem(s.hostWindow, id);
    auto saved = s.savedHeaderTexts.find(label);
    return saved != s.savedHeaderTexts.end() ? saved->second : ReadWindowText(label);
}

// The dialog's rectangle in the host's client coordinates.
RECT RectInHost(HWND dialog)
{
    RECT rect = {};
    GetWindowRect(dialog, &rect);
    MapWindowPoints(nullptr, State().hostWindow, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Shows what the takeover hid inside the dialog; from now on the installer alone decides.
void GiveBackDescendants(HWND dialog)
{
    PluginState& s = State();
    std::vector<HWND> shown;
    for (auto it = s.hiddenWindows.begin(); it != s.hiddenWindows.end();) {
        if (it->first == dialog || IsChild(dialog, it->first)) {
            if (it->second && it->first != dialog)
                shown.push_back(it->first);
            it = s.hiddenWindows.erase(it);
        } else {
            ++it;
        }
    }
    for (HWND window : shown) {
        if (IsWindow(window))
            ShowWindow(window, SW_SHOWNA);
    }
}

// The dialog over area, at the top of the host's children, shown; the skin directly below it.
void PlaceHostedPage(HWND dialog, const RECT& area)
{
    PluginState& s = State();
    const RECT now = RectInHost(dialog);
    const bool visible = (GetWindowLongW(dialog, GWL_STYLE) & WS_VISIBLE) != 0;
    const bool onTop = GetWindow(s.hostWindow, GW_CHILD) == dialog;
    if (!EqualRect(&now, &area) || !visible || !onTop) {
        const bool previous = s.placingHostedPage;
        s.placingHostedPage = true;
        SetWindowPos(dialog, HWND_TOP, area.left, area.top, area.right - area.left, area.bottom - area.top,
                     SWP_NOACTIVATE | SWP_SHOWWINDOW);
        s.placingHostedPage = previous;
    }
    HWND skinWindow = s.skin != nullptr ? s.skin->GetHwnd() : nullptr;
    if (skinWindow != nullptr && GetWindow(dialog, GW_HWNDNEXT) != skinWindow)
        SetWindowPos(skinWindow, dialog, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

bool IsSystemBrush(LRESULT brush)
{
    for (int index = COLOR_SCROLLBAR; index <= COLOR_MENUBAR; ++index) {
        if (reinterpret_cast<LRESULT>(GetSysColorBrush(index)) == brush)
            return true;
    }
    return false;
}

}  // namespace

bool IsDialogWindow(HWND window)
{
    wchar_t name[16] = {};
    return GetClassNameW(window, name, 16) > 0 && lstrcmpW(name, kDialogClass) == 0;
}

bool IsPageDialog(HWND window)
{
    PluginState& s = State();
    if (s.hostWindow == nullptr || !IsWindow(window) || GetParent(window) != s.hostWindow)
        return false;
    if (s.skin != nullptr && window == s.skin->GetHwnd())
        return false;
    return IsDialogWindow(window);
}

bool NotePageShown(HWND dialog)
{
    PluginState& s = State();
    if (dialog == s.hostedPage)
        return false;
    if (dialog == s.pageDialog) {
        s.pageAnnounced = false;  // the page ShowPage named is showing
        return false;
    }
    // Looked at once the show has returned: the installer runs the page's show function before it
    // shows the dialog, and acting inside the show itself would move windows in mid-change.
    s.shownPage = dialog;
    PostMessageW(s.hostWindow, MsgCheckPage, 0, 0);
    return true;
}

void CheckShownPage()
{
    PluginState& s = State();
    HWND dialog = s.shownPage;
    s.shownPage = nullptr;
    if (!SkinActive() || !IsPageDialog(dialog) || dialog == s.hostedPage)
        return;
    if (dialog == s.pageDialog) {
        s.pageAnnounced = false;
        return;
    }
    // The installer may have hidden it again meanwhile.
    auto wish = s.hiddenWindows.find(dialog);
    if (wish == s.hiddenWindows.end() || !wish->second)
        return;
    if (s.pageAnnounced && !IsWindow(s.pageDialog)) {
        // A ShowPage made before its dialog existed (in a page's pre function) announced this one.
        s.pageDialog = dialog;
        s.pageAnnounced = false;
        return;
    }
    s.pageAnnounced = false;
    HostNativePage(dialog);
}

void HostNativePage(HWND dialog)
{
    PluginState& s = State();
    ISkinView* skin = s.skin;
    if (skin == nullptr || !IsWindow(dialog))
        return;
    EndNativePage(true);
    s.hostedPage = dialog;
    s.hostedOriginalRect = RectInHost(dialog);
    s.pageName.clear();
    s.pageDialog = dialog;
    s.nativePage = true;
    s.bindings.clear();
    s.pageTitle = HeaderText(HostId::HeaderTitle);
    s.pageDescription = HeaderText(HostId::HeaderText);
    RECT area = {};
    bool hosted = false;
    {
        SkinHandlerScope scope(skin);
        skin->ApplyPageControls();
        hosted = s.skin == skin && s.hostedPage == dialog && skin->NativePageArea(&area) &&
                 !IsRectEmpty(&area);
        if (hosted) {
            const NativePageColors colors = skin->GetNativePageColors();
            s.hostedTextColor = colors.text;
            s.hostedBackColor = colors.back;
            s.hostedBackBrush.Reset(CreateSolidBrush(colors.back));
        }
    }
    if (s.skin != skin || s.hostedPage != dialog)
        return;
    if (!hosted) {
        // A layout without a frame for it: the wizard's own look, as Suspend gives it.
        EndNativePage(false);
        SuspendWizard(dialog);
        return;
    }
    GiveBackDescendants(dialog);
    ApplyPage();
}

void EndNativePage(bool hide)
{
    PluginState& s = State();
    HWND page = s.hostedPage;
    s.nativePage = false;
    if (page == nullptr)
        return;
    s.hostedPage = nullptr;
    s.hostedBackBrush.Reset();
    if (!IsWindow(page) || s.hostWindow == nullptr)
        return;
    // Back where the installer put it, and shown as far as the installer is concerned.
    const RECT& r = s.hostedOriginalRect;
    SetWindowPos(page, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    s.hiddenWindows[page] = true;
    if (hide)
        HideHostWindow(page);
    InvalidateRect(page, nullptr, TRUE);
}

void KeepNativePagePlaced()
{
    PluginState& s = State();
    HWND page = s.hostedPage;
    if (page == nullptr || !SkinActive())
        return;
    if (!IsWindow(page)) {
        EndNativePage(false);
        return;
    }
    RECT area = {};
    ISkinView* skin = s.skin;
    bool found = false;
    {
        SkinHandlerScope scope(skin);
        found = skin->NativePageArea(&area) && !IsRectEmpty(&area);
    }
    if (s.skin != skin || s.hostedPage != page)
        return;
    if (!found) {
        EndNativePage(false);
        SuspendWizard(page);
        return;
    }
    PlaceHostedPage(page, area);
}

bool IsInHostedPage(HWND window)
{
    HWND page = State().hostedPage;
    return page != nullptr && window != nullptr && (window == page || IsChild(page, window));
}

bool HostedPageColors(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    PluginState& s = State();
    if (message != WM_CTLCOLORDLG && message != WM_CTLCOLORSTATIC && message != WM_CTLCOLORBTN &&
        message != WM_CTLCOLOREDIT && message != WM_CTLCOLORLISTBOX)
        return false;
    if (!s.hostedBackBrush.IsValid() || !IsInHostedPage(window))
        return false;
    // Colours the page chose itself (the script's SetCtlColors) stay; only the system's defaults give way.
    const LRESULT own = DefSubclassProc(window, message, wParam, lParam);
    if (own != 0 && !IsSystemBrush(own)) {
        *result = own;
        return true;
    }
    HDC dc = reinterpret_cast<HDC>(wParam);
    SetTextColor(dc, s.hostedTextColor);
    SetBkColor(dc, s.hostedBackColor);
    *result = reinterpret_cast<LRESULT>(s.hostedBackBrush.Get());
    return true;
}

void FocusHostedPage()
{
    PluginState& s = State();
    HWND page = s.hostedPage;
    if (page == nullptr || !IsWindow(page))
        return;
    // One focus on screen: the page's.
    if (s.skin != nullptr) {
        SkinHandlerScope scope(s.skin);
        s.skin->ClearFocus();
    }
    HWND focus = GetFocus();
    if (focus == page || IsChild(page, focus))
        return;
    HWND first = GetNextDlgTabItem(page, nullptr, FALSE);
    SetFocus(first != nullptr ? first : page);
}

}  // namespace Vantrel
