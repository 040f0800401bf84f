#pragma once
// A top-level window whose messages go to its window manager first: the host of the benchmarks.
#include <windows.h>

#include "ui/core/WindowManager.h"

namespace Bench {

class HostWindow
{
public:
    // A popup of width x height at the screen's corner, shown when `visible`.
    HostWindow(int width, int height, bool visible)
    {
        static bool registered = false;
        if (!registered) {
            registered = true;
            WNDCLASSW wc = {};
            wc.lpfnWndProc = &HostWindow::Proc;
            wc.hInstance = ::GetModuleHandleW(nullptr);
            wc.lpszClassName = L"SkinUIBenchHost";
            ::RegisterClassW(&wc);
        }
        hwnd = ::CreateWindowExW(0, L"SkinUIBenchHost", L"", WS_POPUP | (visible ? WS_VISIBLE : 0), 0, 0, width,
                                 height, nullptr, nullptr, ::GetModuleHandleW(nullptr), this);
        pm.Init(hwnd);
    }
    ~HostWindow()
    {
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        ::DestroyWindow(hwnd);
    }
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    // Paints what is invalid now and waits for GDI to finish.
    void Paint()
    {
        ::UpdateWindow(hwnd);
        ::GdiFlush();
    }
    // Dispatches every queued message.
    void Drain()
    {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
    }

    SkinUI::CWindowManagerUI pm;  // the window's manager
    HWND hwnd = nullptr;          // the window

private:
    static LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        if (msg == WM_NCCREATE) {
            ::SetWindowLongPtrW(h, GWLP_USERDATA,
                                reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
        }
        HostWindow* self = reinterpret_cast<HostWindow*>(::GetWindowLongPtrW(h, GWLP_USERDATA));
        if (self != nullptr && self->pm.GetPaintWindow() == h) {
            LRESULT lRes = 0;
            if (self->pm.MessageHandler(msg, wParam, lParam, lRes)) return lRes;
        }
        return ::DefWindowProcW(h, msg, wParam, lParam);
    }
};

}  // namespace Bench
