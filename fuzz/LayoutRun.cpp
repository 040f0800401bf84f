/*
 * Takes one layout through a window manager in a real window and times the steps, with helpers
 * that turn file bytes into the text it needs. ToolkitRun::Run creates a window whose user data
 * points at a manager on the stack, builds and attaches the tree, paints, sends input, resizes,
 * and destroys the window before the manager goes out of scope. WindowProc reaches the manager
 * through that pointer, so it must be cleared before the window is destroyed. C++ exceptions from
 * the builder or the message handler become findings and the run goes on.
 */
#include "fuzz/LayoutRun.h"

#include <exception>

#include "fuzz/Findings.h"
#include "ui/controls/Control.h"
#include "ui/core/WindowManager.h"
#include "ui/markup/DialogBuilder.h"

namespace Fuzz {

namespace {

const wchar_t kWindowClass[] = L"SkinUIFuzzWindow";

// The window's manager is reached through the window's user data.
LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // WM_NCCREATE is sent before CreateWindowExW returns and carries the &manager given in Run. A
    // message that comes even earlier, such as WM_GETMINMAXINFO, finds a null pointer and takes
    // the default path.
    if (message == WM_NCCREATE) {
        const CREATESTRUCTW* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    }
    SkinUI::CWindowManagerUI* manager =
        reinterpret_cast<SkinUI::CWindowManagerUI*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // The pointer is set before Run calls Init, so a manager that does not yet name this window as
    // its own gets none of the messages of creation.
    if (manager != nullptr && manager->GetPaintWindow() == window) {
        LRESULT result = 0;
        try {
            if (manager->MessageHandler(message, wParam, lParam, result))
                return result;
        } catch (...) {
            // The toolkit promises that nothing leaves it; this is a finding, not a crash.
            ReportFinding("an exception left the window manager's message handler");
        }
    }
    // Also reached after an exception, so the message still gets a default answer.
    return DefWindowProcW(window, message, wParam, lParam);
}

bool RegisterWindowClass()
{
    // Kept between runs, because registering the same class name twice fails. A failed
    // registration leaves it false and the next run tries again.
    static bool registered = false;
    if (registered)
        return true;
    WNDCLASSW wc = {};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.lpszClassName = kWindowClass;
    registered = RegisterClassW(&wc) != 0;
    return registered;
}

// Every pending message, without waiting for more.
void Drain()
{
    MSG msg;
    // The limit ends the loop when handlers keep posting, or when a window that is never validated
    // keeps producing WM_PAINT.
    for (int i = 0; i < 10000 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

void PaintNow(HWND window)
{
    // UpdateWindow does nothing when no area is invalid, so the whole window is invalidated first.
    // WM_PAINT then goes straight to WindowProc, and the paint is over when this returns.
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
}

}  // namespace

double NowMs()
{
    static LARGE_INTEGER frequency = {};
    // The frequency is fixed while the system runs, so one query is enough.
    if (frequency.QuadPart == 0)
        QueryPerformanceFrequency(&frequency);
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    // With 25,000,000 ticks at 10,000,000 a second this gives 2500.0; working in double keeps the
    // fraction and avoids integer overflow.
    return static_cast<double>(now.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

RunResult ToolkitRun::Run(const std::wstring& layout, const std::wstring& folder)
{
    RunResult result;
    const double start = NowMs();
    if (!RegisterWindowClass())
        return result;
    SkinUI::CWindowManagerUI::SetInstance(GetModuleHandleW(nullptr));
    SkinUI::CWindowManagerUI::SetResourcePath(folder.c_str());
    {
        // The inner block destroys the manager before the last Drain and the final clock reading,
        // so teardown counts in ms but in neither buildMs nor paintMs.
        SkinUI::CWindowManagerUI manager;
        HWND window = CreateWindowExW(0, kWindowClass, L"", WS_POPUP | WS_VISIBLE, 0, 0, 720, 480, nullptr, nullptr,
                                      GetModuleHandleW(nullptr), &manager);
        if (window != nullptr) {
            manager.Init(window);
            // Stays null when Create throws; the window is then still painted, poked and resized.
            SkinUI::CControlUI* root = nullptr;
            try {
                SkinUI::CDialogBuilder builder;
                root = builder.Create(layout.c_str(), nullptr, &manager, nullptr);
            } catch (...) {
                ReportFinding("an exception left CDialogBuilder::Create");
            }
            result.buildMs = NowMs() - start;
            // A tree that was not attached still belongs to this function and is deleted here;
            // after a successful attach it is left to the manager.
            if (root != nullptr && !manager.AttachDialog(root)) {
                root->Delete();
                root = nullptr;
            }
            result.built = root != nullptr;
            PaintNow(window);
            Drain();
            // Attach, paint and drain only: 20 ms since the start with a buildMs of 12 gives 8.
            result.paintMs = NowMs() - start - result.buildMs;
            // The mouse over the middle, a tab move, a resize: hit testing, focus, a second layout.
            SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(360, 240));
            SendMessageW(window, WM_KEYDOWN, VK_TAB, 0);
            SendMessageW(window, WM_KEYUP, VK_TAB, 0);
            SetWindowPos(window, nullptr, 0, 0, 1080, 720, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
            PaintNow(window);
            Drain();
            // The messages that DestroyWindow sends now go to DefWindowProcW and no longer to the
            // manager.
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            DestroyWindow(window);
        }
    }
    Drain();
    SkinUI::CWindowManagerUI::SetResourcePath(L"");
    result.ms = NowMs() - start;
    return result;
}

std::wstring FromUtf8(const std::string& bytes)
{
    if (bytes.empty())
        return std::wstring();
    // The first call only measures. Passing the length keeps embedded zeros and counts no
    // terminator: the three bytes C3 A9 3C give two units.
    const int units = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    if (units <= 0)
        return std::wstring();
    std::wstring text(static_cast<size_t>(units), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), &text[0], units);
    return text;
}

std::string ReadFileBytes(const std::wstring& path)
{
    std::string bytes;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    LARGE_INTEGER size = {};
    // An empty file, or one of 64 MiB (67,108,864 bytes) or more, comes back as an empty string,
    // the same as a failed open.
    if (GetFileSizeEx(file, &size) && size.QuadPart > 0 && size.QuadPart < (64 << 20)) {
        bytes.resize(static_cast<size_t>(size.QuadPart));
        DWORD read = 0;
        if (!ReadFile(file, &bytes[0], static_cast<DWORD>(bytes.size()), &read, nullptr))
            read = 0;
        // Cuts the buffer to what was really read, which is nothing after a failed read.
        bytes.resize(read);
    }
    CloseHandle(file);
    return bytes;
}

bool WriteFileBytes(const std::wstring& path, const std::string& bytes)
{
    // CREATE_ALWAYS empties an existing file at once, so its old content is lost even if the write
    // then fails.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    return ok && written == bytes.size();
}

std::wstring LayoutText(const std::string& bytes)
{
    const std::wstring text = FromUtf8(bytes);
    const size_t start = text.find(L'<');
    // Drops what stands before the markup, such as a byte order mark: U+FEFF followed by "<a/>"
    // starts at 1. Text without '<' gives an empty string.
    return start == std::wstring::npos ? std::wstring() : text.substr(start);
}

}  // namespace Fuzz
