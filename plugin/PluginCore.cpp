#include "plugin/PluginCore.h"

#include <algorithm>
#include "plugin/AttachLog.h"
#include "plugin/HostContract.h"
#include "plugin/HostStack.h"
#include "plugin/HostTakeover.h"
#include "plugin/LayoutSelect.h"
#include "plugin/NativePage.h"
#include "plugin/PluginState.h"

namespace Vantrel {

PluginState& State()
{
    static PluginState state;
    return state;
}

namespace {

BOOL CALLBACK RemoveChildSubclass(HWND window, LPARAM)
{
    RemoveWindowSubclass(window, HostChildProc, kChildSubclassId);
    return TRUE;
}

// The installer frees a plug-in after each call unless it registered a callback; what Attach leaves
// behind (hooks, subclasses, a window class, a timer) must never outlive the code it runs.
void RegisterWithHost(HostExtraParameters* extra)
{
    PluginState& s = State();
    if (extra == nullptr || extra->execFlags == nullptr ||
        extra->execFlags->pluginApiVersion < HostPluginApiVersion1 || extra->registerPluginCallback == nullptr)
        return;
    if (extra->registerPluginCallback(s.moduleHandle, OnHostPluginMessage) >= 0)
        s.callbackRegistered = true;
}

// Without a callback the installer cannot warn us before unloading: stay loaded for good.
void KeepLoadedIfNeeded()
{
    PluginState& s = State();
    if (s.callbackRegistered || s.modulePinned)
        return;
    if (s.hostWindow == nullptr && s.retiredSkins.empty())
        return;
    HMODULE self = nullptr;
    if (GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_PIN | GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                           reinterpret_cast<LPCWSTR>(&KeepLoadedIfNeeded), &self))
        s.modulePinned = true;
}

// What every export does around its own work.
class ExportScope {
public:
    explicit ExportScope(HostExtraParameters* extra) { RegisterWithHost(extra); }
    ~ExportScope()
    {
        ReapRetiredSkins();
        KeepLoadedIfNeeded();
    }
};

void RetireSkin(ISkinView* skin)
{
    if (skin == nullptr)
        return;
    skin->retired = true;
    HWND window = skin->GetHwnd();
    if (window != nullptr && IsWindow(window))
        DestroyWindow(window);
    if (skin->activeHandlers > 0) {
        State().retiredSkins.push_back(skin);
        ScheduleSoonTick();  // reaped once its handlers are done, not at the slow tick
    } else
        delete skin;
}

// What a new skin is made from: Attach's arguments, the host window as it is now, and the page.
SkinInputs CurrentSkinInputs()
{
    PluginState& s = State();
    SkinInputs inputs;
    inputs.instance = s.moduleHandle;
    inputs.hostWindow = s.hostWindow;
    inputs.skinFolder = s.skinFolder;
    // Dark and high contrast take the skin's own variant of the layout when it has one.
    const SystemAppearance appearance = ReadSystemAppearance();
    const std::wstring fileName = SelectLayoutVariant(s.skinFolder, s.layoutFileName, appearance);
    inputs.layoutPath = SkinFilePath(s.skinFolder, fileName);
    inputs.appearance = appearance;
    inputs.highContrast = appearance == AppearanceHighContrast && fileName == s.layoutFileName;
    inputs.rightToLeft = s.rightToLeft;
    inputs.versionText = s.versionText;
    inputs.dpi = GetWindowDpi(s.hostWindow);
    inputs.page = &s;
    return inputs;
}

void SkinVisible(bool show)
{
    ISkinView* skin = State().skin;
    if (skin != nullptr) {
        SkinHandlerScope scope(skin);
        skin->ShowView(show);
    }
}

// Answers whether it pushed its answer.
bool AttachImpl(HWND parent, int stringSize, HostStackEntry** stacktop)
{
    PluginState& s = State();
    std::wstring folder = PopString(stacktop, stringSize);
    std::wstring version = PopString(stacktop, stringSize);
    std::wstring language = PopString(stacktop, stringSize);
    // An earlier attachment given back and this one taken over draw as one change.
    RedrawPause pause(parent);
    Teardown();
    s.hostWindow = parent;
    s.skinFolder = folder;
    // A skin packed in one zip file is read once here and answers every skin file below its path.
    // One that is no archive this reads stays unmounted: the skin then fails like a damaged folder.
    if (SkinUI::IsPlainFile(folder.c_str()))
        s.skinArchive.Mount(folder.c_str());
    s.versionText = version;
    s.suspended = false;
    s.rebuildPending = false;
    s.relayoutPosted = false;  // one left by an earlier attachment went to the wizard alone
    s.layoutFileName = SelectLayoutFile(folder, language);
    s.rightToLeft = IsRightToLeftLanguage(language);
    // The pause hides the window from drawing by clearing its visible style for a while.
    s.savedStyle = GetWindowLongW(parent, GWL_STYLE) | (pause.IsPaused() ? WS_VISIBLE : 0);
    s.savedExStyle = GetWindowLongW(parent, GWL_EXSTYLE);
    if (!GetWindowRect(parent, &s.savedRect))
        s.savedRect = RECT();
    SetWindowSubclass(parent, HostWindowProc, kHostSubclassId, 0);
    RestyleHostWindow();
    if (!CreateSkin()) {
        Teardown();
        PushString(stacktop, stringSize, kAttachFailed);
        return true;
    }
    for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr;) {
        // The next sibling is read first, so the walk does not depend on what the takeover does.
        HWND next = GetWindow(child, GW_HWNDNEXT);
        TakeOverHostWindow(child);
        child = next;
    }
    s.cbtHook = SetWindowsHookExW(WH_CBT, CbtHookProc, nullptr, GetCurrentThreadId());
    s.getMessageHook = SetWindowsHookExW(WH_GETMESSAGE, GetMessageHookProc, nullptr, GetCurrentThreadId());
    SetTimer(parent, kMirrorTimerId, kMirrorPeriodMs, nullptr);
    ClearAttachLog(s.moduleHandle);
    PushString(stacktop, stringSize, kAttachOk);
    return true;
}

void ShowPageImpl(int stringSize, HostStackEntry** stacktop)
{
    PluginState& s = State();
    s.pageName = PopString(stacktop, stringSize);
    s.pageDialog = ParseHostWindow(PopString(stacktop, stringSize));
    s.pageTitle = PopString(stacktop, stringSize);
    s.pageDescription = PopString(stacktop, stringSize);
    // Taking a suspended wizard over again draws as one change, like Attach.
    RedrawPause pause(s.suspended ? s.hostWindow : nullptr);
    s.bindings.clear();
    // An announced page: the page shown in the skin's frame (if any) was the one before.
    EndNativePage(true);
    // A ShowPage made before its page dialog exists (from a page's pre function) announces the next one.
    s.pageAnnounced = !IsWindow(s.pageDialog);
    if (s.suspended && s.hostWindow != nullptr) {
        // Without a skin (a failed rebuild) or after a DPI change while suspended, build it anew
        // first; if that fails, the installer keeps its own look untouched.
        if (s.skin == nullptr || s.rebuildPending) {
            s.rebuildPending = false;
            DestroySkin();
            if (!CreateSkin())
                return;
        }
        s.suspended = false;
        TakeOverHostWindow(GetDlgItem(s.hostWindow, HostId::HeaderTitle));
        TakeOverHostWindow(GetDlgItem(s.hostWindow, HostId::HeaderText));
        RestyleHostWindow();
        LayoutHostWindow(true);
    }
    if (s.skin != nullptr) {
        SkinVisible(true);
        // A layout made before it knew the page: the wizard's own page, in the skin's frame.
        if (!s.skin->ShowsPage(s.pageName) && IsWindow(s.pageDialog)) {
            HostNativePage(s.pageDialog);
            return;
        }
        ApplyPage();
    }
}

void BindImpl(int stringSize, HostStackEntry** stacktop)
{
    PluginState& s = State();
    std::wstring name = PopString(stacktop, stringSize);
    HWND window = ParseHostWindow(PopString(stacktop, stringSize));
    HostBinding& binding = s.bindings[name];
    binding.hostWindow = window;
    binding.lastText.clear();
    if (s.skin != nullptr)
        ApplyPage();
}

void SuspendImpl(int stringSize, HostStackEntry** stacktop)
{
    SuspendWizard(ParseHostWindow(PopString(stacktop, stringSize)));
}

}  // namespace

void Teardown()
{
    PluginState& s = State();
    if (s.hostWindow == nullptr)
        return;
    HWND host = s.hostWindow;
    EndNativePage(false);
    s.shownPage = nullptr;
    s.pageAnnounced = false;
    StopTimerAndHooks(host);
    for (HWND child = GetWindow(host, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        RemoveWindowSubclass(child, HostChildProc, kChildSubclassId);
    EnumChildWindows(host, RemoveChildSubclass, 0);
    RemoveWindowSubclass(host, HostWindowProc, kHostSubclassId);
    DestroySkin();
    RestoreHostWindow(HostSize::Restore);
    // An installer that lives on gets its controls and header texts back.
    if (IsWindow(host))
        GiveBackHostControls();
    s.hostWindow = nullptr;
    s.bindings.clear();
    s.hiddenWindows.clear();
    s.savedHeaderTexts.clear();
    s.rebuildPending = false;
    s.skinArchive.Unmount();
}

bool CreateSkin()
{
    PluginState& s = State();
    const SkinInputs inputs = CurrentSkinInputs();
    s.skinAppearance = inputs.appearance;
    ISkinView* skin = nullptr;
    try {
        skin = s.skinFactory != nullptr ? s.skinFactory() : nullptr;
    } catch (...) {
        skin = nullptr;
    }
    if (skin == nullptr) {
        LogSkinFailure(s.moduleHandle, inputs.layoutPath, L"no skin could be made");
        return false;
    }
    ISkinView* previous = s.skin;
    s.skin = skin;
    RetireSkin(previous);
    bool created = false;
    {
        SkinHandlerScope scope(skin);
        created = skin->CreateView(inputs) && skin->IsReady();
    }
    if (s.skin != skin)
        return false;  // torn down while its window was being created
    if (!created) {
        LogSkinFailure(s.moduleHandle, inputs.layoutPath, skin->GetFailureReason());
        DestroySkin();
        return false;
    }
    for (auto& entry : s.bindings)
        entry.second.lastText.clear();
    LayoutHostWindow(true);
    ApplyPage();
    return s.skin == skin;
}

void DestroySkin()
{
    PluginState& s = State();
    ISkinView* skin = s.skin;
    s.skin = nullptr;
    RetireSkin(skin);
}

void ReapRetiredSkins()
{
    PluginState& s = State();
    std::vector<ISkinView*> done;
    for (ISkinView* skin : s.retiredSkins) {
        if (skin->activeHandlers == 0)
            done.push_back(skin);
    }
    for (ISkinView* skin : done) {
        s.retiredSkins.erase(std::remove(s.retiredSkins.begin(), s.retiredSkins.end(), skin), s.retiredSkins.end());
        delete skin;
    }
    // One still runs a handler (a modal loop): looked at again soon.
    if (!s.retiredSkins.empty())
        ScheduleSoonTick();
}

void ApplyPage()
{
    PluginState& s = State();
    ISkinView* skin = s.skin;
    if (skin == nullptr || !skin->IsReady())
        return;
    SkinHandlerScope scope(skin);
    skin->ApplyPageControls();
    if (s.skin != skin)
        return;
    SyncFromHost();
    if (s.skin != skin)
        return;
    // A page of the wizard's own in the skin's frame takes the keys itself.
    if (s.hostedPage != nullptr)
        FocusHostedPage();
    else
        skin->FocusNext();
}

void SyncFromHost()
{
    PluginState& s = State();
    ISkinView* skin = s.skin;
    if (skin == nullptr || !skin->IsReady() || s.suspended)
        return;
    // What changes from here on (this pass's own focus and hiding among it) is mirrored again.
    s.hostChanged = false;
    SkinHandlerScope scope(skin);
    skin->SyncControls();
    if (s.skin != skin || s.hostWindow == nullptr)
        return;
    HWND skinWindow = skin->GetHwnd();
    HWND topChild = GetWindow(s.hostWindow, GW_CHILD);
    for (HWND child = topChild; child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        if (child == skinWindow || child == s.hostedPage)
            continue;
        RecordHostVisibility(child);
        // Each pass after the first finds them hidden: nothing to ask of the platform then.
        if (GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE)
            HideHostWindow(child);
    }
    if (s.hostedPage != nullptr) {
        // The page in the skin's frame lies just above the skin.
        KeepNativePagePlaced();
        if (s.skin != skin || s.suspended)
            return;
    } else if (topChild != skinWindow) {
        SetWindowPos(skinWindow, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
    }
    HWND focus = GetFocus();
    if (IsWindowEnabled(s.hostWindow) && !IsInHostedPage(focus) &&
        (focus == s.hostWindow ||
         (focus != nullptr && IsChild(s.hostWindow, focus) && focus != skinWindow && !IsChild(skinWindow, focus))))
        skin->FocusNext();
}

void SuspendWizard(HWND dialog)
{
    PluginState& s = State();
    // The page in the skin's frame stays shown when it is the one to show.
    EndNativePage(dialog != s.hostedPage);
    s.suspended = true;
    SkinVisible(false);
    if (s.hostWindow != nullptr)
        RestoreHostWindow(HostSize::Keep);
    if (s.hostWindow != nullptr)
        RestoreHostControls(dialog);
}

void ForwardHeaderText(int id, const std::wstring& text)
{
    PluginState& s = State();
    if (id == HostId::HeaderTitle)
        s.pageTitle = text;
    else if (id == HostId::HeaderText)
        s.pageDescription = text;
    else
        return;
    ISkinView* skin = s.skin;
    if (skin != nullptr && skin->IsReady()) {
        SkinHandlerScope scope(skin);
        skin->ApplyHeaderTexts();
    }
}

void PostHostCommand(int id)
{
    PluginState& s = State();
    HWND button = GetDlgItem(s.hostWindow, id);
    if (IsWindowEnabled(button))
        PostMessageW(s.hostWindow, WM_COMMAND, MAKEWPARAM(id, 0), reinterpret_cast<LPARAM>(button));
}

std::wstring ReadWindowText(HWND window)
{
    std::wstring text;
    ReadWindowTextInto(window, text);
    return text;
}

void ReadWindowTextInto(HWND window, std::wstring& text)
{
    if (IsWindow(window))
        ReadLiveWindowText(window, text);
    else
        text.clear();
}

void ReadLiveWindowText(HWND window, std::wstring& text)
{
    int length = GetWindowTextLengthW(window);
    if (length < 0)
        length = 0;
    text.assign(static_cast<size_t>(length) + 1, L'\0');
    GetWindowTextW(window, &text[0], length + 1);
    text.resize(wcslen(text.c_str()));
}

UINT_PTR __cdecl OnHostPluginMessage(int message)
{
    try {
        PluginState& s = State();
        Teardown();
        ReapRetiredSkins();
        if (message == HostPluginUnload) {
            // A class left registered would point into the freed DLL.
            UnregisterClassW(kSkinWindowClass, s.moduleHandle);
            s.callbackRegistered = false;
        }
    } catch (...) {
    }
    return 0;
}

namespace {

// Runs an export's work with the installer's extra parameters in scope; nothing it throws leaves.
template <typename Work>
void RunExport(HostExtraParameters* extra, Work work)
{
    try {
        ExportScope scope(extra);
        work();
    } catch (...) {
    }
}

}  // namespace

void DoAttach(HWND parent, int stringSize, HostStackEntry** stacktop, HostExtraParameters* extra)
{
    bool answered = false;
    RunExport(extra, [&] { answered = AttachImpl(parent, stringSize, stacktop); });
    if (answered)
        return;
    // Something failed on the way (out of memory): the installer gets its own look back and the
    // script still finds an answer on the stack.
    try {
        Teardown();
        ReapRetiredSkins();
    } catch (...) {
    }
    PushString(stacktop, stringSize, kAttachFailed);
}

void DoShowPage(HWND, int stringSize, HostStackEntry** stacktop, HostExtraParameters* extra)
{
    RunExport(extra, [&] { ShowPageImpl(stringSize, stacktop); });
}

void DoBind(HWND, int stringSize, HostStackEntry** stacktop, HostExtraParameters* extra)
{
    RunExport(extra, [&] { BindImpl(stringSize, stacktop); });
}

void DoSuspend(HWND, int stringSize, HostStackEntry** stacktop, HostExtraParameters* extra)
{
    RunExport(extra, [&] { SuspendImpl(stringSize, stacktop); });
}

void DoDetach(HWND, int, HostStackEntry**, HostExtraParameters* extra)
{
    RunExport(extra, [] { Teardown(); });
}

}  // namespace Vantrel
