// A screen reader's view of a running skinned installer, from another process, for the end-to-end
// tests. Output is UTF-8, one tab-separated line per element or event.
//
//   accessibility_probe tree FILE         the skin window's tree: depth, role, name, value, state,
//                                         x, y, width, height (screen)
//   accessibility_probe act NAME          the default action of the first element named NAME
//   accessibility_probe watch FILE STOP   until the file STOP exists: the focus, alert and name
//                                         change events of the skinned installer: kind, where
//                                         ("skin" or the window class elsewhere in the installer),
//                                         role, name
#include <windows.h>
#include <objbase.h>
#include <shellapi.h>
#include <oleacc.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Both lookups rest on this class: a top-level window counts as a skinned installer when it has a
// direct child window of it.
const wchar_t kSkinClass[] = L"VantrelProInstallerUI";

std::string Utf8(const std::wstring& text)
{
    // The conversion call fails on a length of zero, so empty text has to return before it.
    if (text.empty())
        return std::string();
    // The first call only measures. Because the length is given instead of -1, no terminator is
    // counted and the result holds exactly n bytes.
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), &out[0], n, nullptr, nullptr);
    return out;
}

// Tabs and line breaks of a text as spaces, so one element stays one line.
std::wstring OneLine(std::wstring text)
{
    for (wchar_t& c : text)
        if (c == L'\t' || c == L'\n' || c == L'\r')
            c = L' ';
    return text;
}

VARIANT Self()
{
    VARIANT v;
    v.vt = VT_I4;
    v.lVal = CHILDID_SELF;
    return v;
}

// Reads the name or the value, whichever getter is passed in. The result code is not looked at:
// when the getter leaves text null the column is empty, so the line keeps its number of columns.
std::wstring Text(HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*), IAccessible* acc)
{
    BSTR text = nullptr;
    (acc->*get)(Self(), &text);
    std::wstring out = text != nullptr ? text : L"";
    SysFreeString(text);
    return OneLine(out);
}

// Gives -1 when the call sets nothing or answers with another type, such as a role given as a
// string.
long Number(HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, VARIANT*), IAccessible* acc)
{
    VARIANT v;
    v.vt = VT_EMPTY;
    (acc->*get)(Self(), &v);
    return v.vt == VT_I4 ? v.lVal : -1;
}

HWND g_skin = nullptr;

// Looks at direct children only and skips hidden skin windows. Returning FALSE ends the
// enumeration, so the first match in EnumWindows order is the one kept.
BOOL CALLBACK FindSkin(HWND top, LPARAM)
{
    HWND skin = FindWindowExW(top, nullptr, kSkinClass, nullptr);
    if (skin != nullptr && IsWindowVisible(skin)) {
        g_skin = skin;
        return FALSE;
    }
    return TRUE;
}

HWND SkinWindow()
{
    // Cleared before each search, or a window found earlier would be returned after it has gone.
    g_skin = nullptr;
    EnumWindows(FindSkin, 0);
    return g_skin;
}

// Every element below acc, depth first.
void Walk(IAccessible* acc, int depth, std::vector<std::pair<int, IAccessible*>>& out)
{
    long count = 0;
    if (FAILED(acc->get_accChildCount(&count)))
        return;
    // Child ids count from 1, because 0 is CHILDID_SELF, the element itself.
    for (long i = 1; i <= count; ++i) {
        VARIANT v;
        v.vt = VT_I4;
        v.lVal = i;
        IDispatch* dispatch = nullptr;
        // A child without an object of its own comes back as S_FALSE or null. It is skipped, so
        // the list holds full objects only.
        if (acc->get_accChild(v, &dispatch) != S_OK || dispatch == nullptr)
            continue;
        IAccessible* child = nullptr;
        dispatch->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&child));
        // QueryInterface took its own reference, so this one is given back whether or not the
        // query worked.
        dispatch->Release();
        if (child == nullptr)
            continue;
        // Adding the child before going into it puts each parent ahead of its descendants. The
        // reference goes with it: whoever called Walk must release every entry.
        out.push_back({depth, child});
        Walk(child, depth + 1, out);
    }
}

// The caller owns the returned reference. Null means no visible skin window, or one that gave no
// accessible object.
IAccessible* SkinClient()
{
    HWND skin = SkinWindow();
    IAccessible* client = nullptr;
    if (skin != nullptr)
        AccessibleObjectFromWindow(skin, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible, reinterpret_cast<void**>(&client));
    return client;
}

// Returns 2 without a skin client and 3 when the file cannot be opened. Depth 0 is a direct child
// of the client; the client itself gets no line.
int DumpTree(const wchar_t* file)
{
    IAccessible* client = SkinClient();
    if (client == nullptr) {
        fprintf(stderr, "no skin window or no accessible object\n");
        return 2;
    }
    std::vector<std::pair<int, IAccessible*>> elements;
    Walk(client, 0, elements);
    FILE* f = _wfopen(file, L"wb");
    if (f == nullptr)
        return 3;
    for (auto& e : elements) {
        IAccessible* acc = e.second;
        // Zeros are what the line shows if accLocation writes nothing.
        long x = 0, y = 0, w = 0, h = 0;
        acc->accLocation(&x, &y, &w, &h, Self());
        const std::wstring line = std::to_wstring(e.first) + L"\t" + std::to_wstring(Number(&IAccessible::get_accRole, acc)) +
                                  L"\t" + Text(&IAccessible::get_accName, acc) + L"\t" +
                                  Text(&IAccessible::get_accValue, acc) + L"\t" +
                                  std::to_wstring(Number(&IAccessible::get_accState, acc)) + L"\t" + std::to_wstring(x) +
                                  L"\t" + std::to_wstring(y) + L"\t" + std::to_wstring(w) + L"\t" + std::to_wstring(h);
        fprintf(f, "%s\n", Utf8(line).c_str());
        acc->Release();
    }
    fclose(f);
    client->Release();
    return 0;
}

// Prints the action's HRESULT as eight hex digits and returns 0 for S_OK only. With no element of
// that name it prints 80070057, the starting value.
int Act(const wchar_t* name)
{
    IAccessible* client = SkinClient();
    if (client == nullptr)
        return 2;
    std::vector<std::pair<int, IAccessible*>> elements;
    Walk(client, 0, elements);
    // Also serves as the mark for "nothing tried yet". The loop runs on after the action so that
    // the remaining elements are released too.
    HRESULT hr = E_INVALIDARG;
    for (auto& e : elements) {
        // Text has already turned tabs and line breaks into spaces, so the name asked for must be
        // written with spaces as well.
        if (hr == E_INVALIDARG && Text(&IAccessible::get_accName, e.second) == name)
            hr = e.second->accDoDefaultAction(Self());
        e.second->Release();
    }
    client->Release();
    printf("%08lx\n", static_cast<unsigned long>(hr));
    return hr == S_OK ? 0 : 1;
}

// A hook callback gets no user data, so the log reaches OnEvent through this global.
FILE* g_log = nullptr;

// The hooks are out of context, so this runs on the thread that called Watch, while that thread
// handles messages. It needs no lock for g_log.
void CALLBACK OnEvent(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG child, DWORD, DWORD)
{
    if (hwnd == nullptr || g_log == nullptr)
        return;
    HWND top = GetAncestor(hwnd, GA_ROOT);
    HWND skin = top != nullptr ? FindWindowExW(top, nullptr, kSkinClass, nullptr) : nullptr;
    if (skin == nullptr)
        return;  // not a skinned installer
    // Inside the skin all three kinds of event are logged. Elsewhere in the installer only focus
    // is, with the window's class name as the place.
    const bool inSkin = hwnd == skin || IsChild(skin, hwnd);
    if (!inSkin && event != EVENT_OBJECT_FOCUS)
        return;
    std::wstring where = L"skin";
    if (!inSkin) {
        wchar_t cls[64] = {};
        GetClassNameW(hwnd, cls, 64);
        where = cls;
    }
    long role = -1;
    std::wstring name;
    IAccessible* acc = nullptr;
    VARIANT v;
    v.vt = VT_EMPTY;
    // The call also fills v with the child id, which the role and name getters need to address the
    // right part of acc.
    if (SUCCEEDED(AccessibleObjectFromEvent(hwnd, static_cast<DWORD>(object), static_cast<DWORD>(child), &acc, &v)) &&
        acc != nullptr) {
        VARIANT r;
        r.vt = VT_EMPTY;
        acc->get_accRole(v, &r);
        role = r.vt == VT_I4 ? r.lVal : -1;
        BSTR text = nullptr;
        acc->get_accName(v, &text);
        name = OneLine(text != nullptr ? text : L"");
        SysFreeString(text);
        acc->Release();
    }
    // Watch hooks three kinds of event, so what is neither focus nor alert is a name change.
    // Another hook would need its own case here.
    const wchar_t* kind = event == EVENT_OBJECT_FOCUS ? L"focus"
                          : event == EVENT_SYSTEM_ALERT ? L"alert"
                                                        : L"name";
    const std::wstring line = std::wstring(kind) + L"\t" + where + L"\t" + std::to_wstring(role) + L"\t" + name;
    fprintf(g_log, "%s\n", Utf8(line).c_str());
    // Flushed per line so that another process can read the log while the watch goes on.
    fflush(g_log);
}

int Watch(const wchar_t* file, const wchar_t* stop)
{
    g_log = _wfopen(file, L"wb");
    if (g_log == nullptr)
        return 3;
    HWINEVENTHOOK hooks[] = {
        SetWinEventHook(EVENT_SYSTEM_ALERT, EVENT_SYSTEM_ALERT, nullptr, OnEvent, 0, 0, WINEVENT_OUTOFCONTEXT),
        SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, nullptr, OnEvent, 0, 0, WINEVENT_OUTOFCONTEXT),
        SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE, nullptr, OnEvent, 0, 0, WINEVENT_OUTOFCONTEXT),
    };
    for (HWINEVENTHOOK hook : hooks)
        if (hook == nullptr)
            return 4;
    // Written once the hooks are in place, so a reader can wait for it before causing events.
    // Three tabs keep the four columns of an event line.
    fprintf(g_log, "ready\t\t\t\n");
    fflush(g_log);
    while (GetFileAttributesW(stop) == INVALID_FILE_ATTRIBUTES) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
        // Wakes for a message or after 20 ms, whichever is first, so the stop file is noticed even
        // when no events arrive. Without messages being handled, OnEvent would not be called.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    // Unhooked before the log is closed, because OnEvent writes to it.
    for (HWINEVENTHOOK hook : hooks)
        UnhookWinEvent(hook);
    fclose(g_log);
    return 0;
}

}  // namespace

int main()
{
    // The wide command line is split here because main would give narrow arguments, which can lose
    // characters of a name or path.
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argv == nullptr)
        return 1;
    CoInitialize(nullptr);
    int rc = 1;
    const std::wstring command = argc > 1 ? argv[1] : L"";
    if (command == L"tree" && argc == 3)
        rc = DumpTree(argv[2]);
    else if (command == L"act" && argc == 3)
        rc = Act(argv[2]);
    else if (command == L"watch" && argc == 4)
        rc = Watch(argv[2], argv[3]);
    else
        fprintf(stderr, "usage: accessibility_probe tree FILE | act NAME | watch FILE STOP\n");
    CoUninitialize();
    LocalFree(argv);
    return rc;
}
