/*
 * Builds a small imitation installer window for plugin tests: a top-level host holding navigation
 * buttons and header text, and a child page holding a path box, progress bar, details list and
 * check boxes. Both window procedures recover the owning TestWizard from the window's extra bytes
 * and append WM_COMMAND messages to one shared record, tagged with the window that received them.
 * Tests look up controls by id, read their text or style, and swap in extra pages or controls. The
 * free functions at the end run the message loop for a set time and prepare files on disk.
 */
#include "tests/plugin/TestWizard.h"

#include <commctrl.h>

namespace PluginTest {

namespace {

const wchar_t kHostClass[] = L"PluginTestWizardHost";
const wchar_t kPageClass[] = L"PluginTestWizardPage";

// Window classes belong to the process, so the static flag lets any number of wizards be
// constructed while registration runs once.
void RegisterClasses()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_PROGRESS_CLASS | ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&icc);
    WNDCLASSW wc = {};
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    // A class background may be a system colour index plus one instead of a real brush; the offset
    // keeps index 0 distinct from a null brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    // Reserves one pointer per window at offset 0, which both procedures use for the TestWizard
    // pointer. The two classes share this setting because wc is reused.
    wc.cbWndExtra = sizeof(void*);
    wc.lpszClassName = kHostClass;
    wc.lpfnWndProc = &TestWizard::HostProc;
    RegisterClassW(&wc);
    wc.lpszClassName = kPageClass;
    wc.lpfnWndProc = &TestWizard::PageProc;
    RegisterClassW(&wc);
}

HWND Child(HWND parent, const wchar_t* cls, const wchar_t* text, int id, DWORD style, int x, int y, int w, int h)
{
    return CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
}

}  // namespace

LRESULT CALLBACK TestWizard::HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The pointer is stored here because WM_NCCREATE carries the last argument of CreateWindowExW.
    // Messages can arrive earlier, when the slot still reads as zero, hence the null checks below.
    if (message == WM_NCCREATE) {
        CREATESTRUCTW* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, 0, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    }
    TestWizard* self = reinterpret_cast<TestWizard*>(GetWindowLongPtrW(window, 0));
    if (message == WM_COMMAND && self != nullptr) {
        self->commands_.push_back({window, LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)});
        return 0;
    }
    if (message == WM_NCLBUTTONDOWN && wParam == HTCAPTION && self != nullptr) {
        // Counted instead of running the system's move loop, which would wait for the mouse.
        ++self->captionDrags;
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK TestWizard::PageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        CREATESTRUCTW* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, 0, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    }
    TestWizard* self = reinterpret_cast<TestWizard*>(GetWindowLongPtrW(window, 0));
    if (message == WM_COMMAND && self != nullptr) {
        self->commands_.push_back({window, LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)});
        // The command is recorded before the callback runs, so the callback already finds it in
        // commands_.
        if (self->onPageCommand)
            self->onPageCommand(LOWORD(wParam));
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

TestWizard::TestWizard()
{
    RegisterClasses();
    // Messages reach HostProc before this call returns, so host_ is still unset while the first
    // ones are handled.
    host_ = CreateWindowExW(WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE, kHostClass, L"Test Setup",
                            WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME | WS_VISIBLE |
                                WS_CLIPSIBLINGS,
                            100, 80, 500, 380, nullptr, nullptr, GetModuleHandleW(nullptr), this);
    Child(host_, L"BUTTON", L"&Next >", IdNext, WS_TABSTOP | BS_PUSHBUTTON, 330, 320, 75, 23);
    Child(host_, L"BUTTON", L"Cancel", IdClose, WS_TABSTOP | BS_PUSHBUTTON, 410, 320, 75, 23);
    Child(host_, L"BUTTON", L"< &Back", IdBack, WS_TABSTOP | BS_PUSHBUTTON, 250, 320, 75, 23);
    Child(host_, L"STATIC", L"Choose Install Location", IdHeaderTitle, 0, 10, 5, 400, 16);
    Child(host_, L"STATIC", L"Choose the folder in which to install.", IdHeaderText, 0, 20, 22, 400, 16);
    page_ = CreateWindowExW(WS_EX_CONTROLPARENT, kPageClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 10, 50,
                            470, 260, host_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(IdPage)),
                            GetModuleHandleW(nullptr), this);
    Child(page_, L"EDIT", L"C:\\Program Files\\Test", IdPath, WS_BORDER | ES_AUTOHSCROLL, 10, 10, 350, 21);
    Child(page_, L"BUTTON", L"B&rowse...", IdBrowse, BS_PUSHBUTTON, 370, 10, 80, 23);
    Child(page_, PROGRESS_CLASSW, L"", IdProgress, 0, 10, 40, 450, 18);
    Child(page_, L"STATIC", L"Extract: app.exe", IdStatus, 0, 10, 62, 450, 16);
    HWND list = Child(page_, WC_LISTVIEWW, L"", IdDetails, LVS_REPORT | LVS_NOCOLUMNHEADER | WS_BORDER, 10, 80, 450,
                      100);
    LVCOLUMNW column = {};
    column.mask = LVCF_WIDTH;
    column.cx = 430;
    // Report view shows rows only under a column, so one must exist before AddDetailLines adds
    // any.
    SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    Child(page_, L"BUTTON", L"&Run the application", IdCheckRun, BS_AUTOCHECKBOX, 10, 190, 200, 20);
    Child(page_, L"BUTTON", L"", IdCheckShortcut, BS_AUTOCHECKBOX, 10, 212, 200, 20);
}

TestWizard::~TestWizard()
{
    Destroy();
}

void TestWizard::Destroy()
{
    // The window may already be gone, since DefWindowProcW destroys it on WM_CLOSE. Destroying the
    // host takes its child windows with it, so page_ only needs clearing, and a second call does
    // nothing.
    if (host_ != nullptr && IsWindow(host_))
        DestroyWindow(host_);
    host_ = nullptr;
    page_ = nullptr;
}

// GetDlgItem searches direct children only, so the host is tried first and then the page. An id
// present in both resolves to the host's control.
HWND TestWizard::item(int id) const
{
    HWND h = GetDlgItem(host_, id);
    return h != nullptr ? h : GetDlgItem(page_, id);
}

// Returns at most 511 characters, and an empty string when the control doesn't exist.
std::wstring TestWizard::text(int id) const
{
    wchar_t buffer[512] = {};
    GetWindowTextW(item(id), buffer, 512);
    return buffer;
}

// Reads the control's own style bit. IsWindowVisible would also depend on the parents, so a shown
// control on a hidden page would count as hidden.
bool TestWizard::visible(int id) const
{
    return (GetWindowLongW(item(id), GWL_STYLE) & WS_VISIBLE) != 0;
}

RECT TestWizard::rect() const
{
    RECT r = {};
    GetWindowRect(host_, &r);
    return r;
}

void TestWizard::AddDetailLines(int n)
{
    HWND list = GetDlgItem(page_, IdDetails);
    int start = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        std::wstring line = L"line " + std::to_wstring(start + i);
        LVITEMW lvItem = {};
        lvItem.mask = LVIF_TEXT;
        lvItem.iItem = start + i;
        lvItem.pszText = &line[0];
        SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&lvItem));
    }
}

// The new page has the same size and place as the first but no control id, and page_ keeps
// pointing to the first. Lookups through item() therefore don't search inside the new page.
HWND TestWizard::CreatePage()
{
    return CreateWindowExW(WS_EX_CONTROLPARENT, kPageClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 10, 50, 470,
                           260, host_, nullptr, GetModuleHandleW(nullptr), this);
}

// WS_VISIBLE is not added, so the control starts hidden unless the caller passes it in style. The
// spot at y = 234 lies just below the last check box, which ends at 232.
HWND TestWizard::CreatePageControl(const wchar_t* className, const wchar_t* text, int id, DWORD style)
{
    return CreateWindowExW(0, className, text, WS_CHILD | style, 10, 234, 200, 20, page_,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
}

// Dispatches messages for at least ms milliseconds. The queue is emptied before the time is
// checked, so Pump(0) still handles what is pending.
void Pump(DWORD ms)
{
    DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        // Unsigned subtraction stays correct when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // gives 32.
        if (GetTickCount() - start >= ms)
            break;
        // Sleeps until new input or 5 ms pass, which avoids a busy loop and still rechecks the
        // deadline regularly.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
}

// The process id keeps concurrent test runs apart. The result ends in a backslash, so a file name
// can be appended directly, and a folder left from an earlier call is reused with its contents.
std::wstring TempFolder(const wchar_t* name)
{
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    std::wstring folder = std::wstring(temp) + name + L"-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

// Replaces any existing file, and reports success only if the full byte count was written.
bool WriteFileBytes(const std::wstring& path, const std::string& bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    return ok && written == bytes.size();
}

}  // namespace PluginTest
