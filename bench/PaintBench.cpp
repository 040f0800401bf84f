// Window manager paint cost on the demo skin: a full paint at two window sizes and a partial
// repaint of one button, each next to its floor in the same run (one BitBlt of the whole surface
// from the off-screen bitmap to the window, the least any paint of that size does).
#include <windows.h>

#include <string>

#include "bench/Bench.h"
#include "bench/BenchHost.h"
#include "ui/controls/Control.h"
#include "ui/core/WindowManager.h"
#include "ui/markup/DialogBuilder.h"

using namespace SkinUI;

namespace {

std::wstring DemoSkinFolder()
{
    // skinui_bench.exe lives in build/; the demo skin in examples/skin/ of the same checkout.
    wchar_t path[MAX_PATH] = {};
    DWORD len = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring dir(path, len);
    size_t slash = dir.find_last_of(L"\\/");
    dir = slash == std::wstring::npos ? std::wstring() : dir.substr(0, slash + 1);
    return dir + L"..\\examples\\skin\\";
}

std::wstring ReadUtf8File(const std::wstring& name)
{
    HANDLE file = ::CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::wstring();
    std::string bytes;
    DWORD size = ::GetFileSize(file, nullptr);
    if (size != INVALID_FILE_SIZE && size > 0) {
        bytes.resize(size);
        DWORD read = 0;
        if (!::ReadFile(file, &bytes[0], size, &read, nullptr)) read = 0;
        bytes.resize(read);
    }
    ::CloseHandle(file);
    if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xEF) bytes.erase(0, 3);
    int wide = ::MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(static_cast<size_t>(wide), L'\0');
    if (wide > 0) {
        ::MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), &text[0], wide);
    }
    return text;
}

// A top-level window whose paint messages go to its manager.
struct BenchWindow : Bench::HostWindow {
    BenchWindow(int width, int height) : HostWindow(width, height, true) {}
};

// A window that paints nothing: the platform's own cost of a paint cycle.
class BareWindow
{
public:
    BareWindow(int width, int height)
    {
        static bool registered = false;
        if (!registered) {
            registered = true;
            WNDCLASSW wc = {};
            wc.lpfnWndProc = &BareWindow::Proc;
            wc.hInstance = ::GetModuleHandleW(nullptr);
            wc.lpszClassName = L"SkinUIPaintBenchBare";
            ::RegisterClassW(&wc);
        }
        hwnd = ::CreateWindowExW(0, L"SkinUIPaintBenchBare", L"", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr,
                                 nullptr, ::GetModuleHandleW(nullptr), nullptr);
        ::UpdateWindow(hwnd);
    }
    ~BareWindow() { ::DestroyWindow(hwnd); }
    HWND hwnd = nullptr;

private:
    static LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        if (msg == WM_PAINT) {
            PAINTSTRUCT ps;
            ::BeginPaint(h, &ps);
            ::EndPaint(h, &ps);
            return 0;
        }
        if (msg == WM_ERASEBKGND) return 1;
        return ::DefWindowProcW(h, msg, wParam, lParam);
    }
};

void PaintDemo(Bench::Context& ctx, int width, int height, bool partialToo)
{
    std::wstring folder = DemoSkinFolder();
    CWindowManagerUI::SetResourcePath(folder.c_str());
    std::wstring layout = ReadUtf8File(folder + L"layout-1033.xml");
    if (layout.empty()) {
        std::printf("%s: demo layout not found in %ls\n", "paint", folder.c_str());
        return;
    }
    BenchWindow window(width, height);
    CDialogBuilder builder;
    CControlUI* root = builder.Create(layout.c_str(), nullptr, &window.pm, nullptr);
    if (root == nullptr) {
        std::printf("paint: the demo layout did not build\n");
        return;
    }
    window.pm.AttachDialog(root);
    // The layout's "size" set the window to its authored size; the benchmark wants its own.
    ::SetWindowPos(window.hwnd, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    RECT client = {0, 0, 0, 0};
    ::GetClientRect(window.hwnd, &client);
    if (client.right != width || client.bottom != height) {
        std::printf("paint: the window is %ldx%ld, not %dx%d\n", client.right, client.bottom, width, height);
        return;
    }
    ::InvalidateRect(window.hwnd, nullptr, FALSE);
    ::UpdateWindow(window.hwnd);
    window.Drain();

    HDC windowDc = window.pm.GetPaintDC();
    HDC surfaceDc = window.pm.GetOffscreenDC();
    const Bench::Figures blit = ctx.Measure("floor_bitblt_whole", 0, [&] {
        ::BitBlt(windowDc, 0, 0, width, height, surfaceDc, 0, 0, SRCCOPY);
        ::GdiFlush();
    });

    // The platform's share of a paint it asks for: invalidation, paint message, BeginPaint and
    // EndPaint of a window of the same size that paints nothing.
    BareWindow bare(width, height);
    const Bench::Figures cycle = ctx.Measure("floor_platform_paint_cycle", 0, [&] {
        ::InvalidateRect(bare.hwnd, nullptr, FALSE);
        ::UpdateWindow(bare.hwnd);
        ::GdiFlush();
    });


    // The window uncovered: the platform asks for all of it, nothing in the skin changed.
    const Bench::Figures full = ctx.Measure("full_paint", 0, [&] {
        ::InvalidateRect(window.hwnd, nullptr, FALSE);
        ::UpdateWindow(window.hwnd);
        ::GdiFlush();
    });
    // Everything in the skin changed: the whole tree is drawn and copied.
    const Bench::Figures redraw = ctx.Measure("full_redraw", 0, [&] {
        window.pm.BeginPaintBatch();
        window.pm.Invalidate();
        window.pm.EndPaintBatch();
        ::GdiFlush();
    });
    ctx.Measure("full_layout_and_paint", 0, [&] {
        root->NeedUpdate();
        ::UpdateWindow(window.hwnd);
        ::GdiFlush();
    });
    const std::string name = ctx.Name();
    Bench::PrintRatio((name + ": full_paint / one BitBlt").c_str(), full, blit, 8.0, true);
    Bench::PrintShare((name + ": platform cycle / one BitBlt").c_str(), cycle.median, blit.median);
    Bench::PrintShare((name + ": full_paint / (platform cycle + BitBlt)").c_str(), full.median,
                      cycle.median + blit.median);
    Bench::PrintShare((name + ": full_redraw / one BitBlt").c_str(), redraw.median, blit.median);

    if (partialToo) {
        CControlUI* button = window.pm.FindControlByName(L"next");
        if (button == nullptr) {
            std::printf("paint: no button named next\n");
            return;
        }
        RECT rc = button->GetPos();
        // A control changes while a message is handled (hover, press, a fade step): the manager
        // draws it and copies it to the window when the message is done.
        const Bench::Figures partial = ctx.Measure("partial_one_button", 0, [&] {
            window.pm.BeginPaintBatch();
            button->Invalidate();
            window.pm.EndPaintBatch();
            ::GdiFlush();
        });
        // The tree's own share of the partial repaint.
        surfaceDc = window.pm.GetOffscreenDC();
        ctx.Measure("partial_tree_drawing_only", 0, [&] {
            root->DoPaint(surfaceDc, rc, nullptr);
            ::GdiFlush();
        });
        ctx.Measure("floor_bitblt_button", 0, [&] {
            ::BitBlt(windowDc, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, surfaceDc, rc.left, rc.top,
                     SRCCOPY);
            ::GdiFlush();
        });
        // The pointer moving: inside one button (nothing changes), and on and off it (its hot
        // state comes and goes and is repainted), next to the platform's cost of the message.
        const int midY = (rc.top + rc.bottom) / 2;
        int step = 0;
        const Bench::Figures moveFloor = ctx.Measure("floor_mouse_move_bare_window", 0, [&] {
            step = 1 - step;
            ::SendMessageW(bare.hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(rc.left + 10 + step, midY));
        });
        const Bench::Figures within = ctx.Measure("mouse_move_within_button", 0, [&] {
            step = 1 - step;
            ::SendMessageW(window.hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(rc.left + 10 + step, midY));
            ::GdiFlush();
        });
        const Bench::Figures across = ctx.Measure("mouse_move_on_and_off_button", 0, [&] {
            step = 1 - step;
            ::SendMessageW(window.hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(step ? rc.left + 10 : rc.left - 40, midY));
            ::GdiFlush();
        });
        // The platform asks for the cursor on every move over the window.
        ::SendMessageW(window.hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(rc.left + 10, midY));
        const Bench::Figures cursor = ctx.Measure("set_cursor_over_button", 0, [&] {
            ::SendMessageW(window.hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(window.hwnd),
                           MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        });
        ::SendMessageW(window.hwnd, WM_MOUSELEAVE, 0, 0);
        window.Drain();
        Bench::PrintShare((name + ": cursor over a button / bare window's mouse move").c_str(), cursor.median,
                          moveFloor.median);
        Bench::PrintShare((name + ": mouse move within a button / bare window").c_str(), within.median,
                          moveFloor.median);
        Bench::PrintShare((name + ": mouse move on and off a button / its repaint").c_str(), across.median,
                          partial.median);
        Bench::PrintRatio((name + ": partial_one_button / full_paint").c_str(), partial, full, 0.1, true);
        Bench::PrintRatio((name + ": partial_one_button / full_redraw").c_str(), partial, redraw, 0.1, true);
    }
}

} // namespace

SKINUI_BENCH(paint_demo_720x480)
{
    PaintDemo(ctx, 720, 480, true);
}

SKINUI_BENCH(paint_demo_1080x720)
{
    PaintDemo(ctx, 1080, 720, false);
}
