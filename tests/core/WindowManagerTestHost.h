#pragma once

// A real top-level (or child) window whose messages go through a CWindowManagerUI, for the window
// manager's tests, plus small pixel and message helpers.

#include <windows.h>

#include <string>

#include "tests/draw/DrawSurface.h"
#include "ui/core/WindowManager.h"

namespace SkinUITest {

class ManagerHost
{
public:
    explicit ManagerHost(int width = 200, int height = 100, DWORD style = WS_POPUP | WS_VISIBLE, DWORD exStyle = 0,
                         HWND parent = nullptr, int x = 0, int y = 0)
    {
        RegisterOnce();
        m_hWnd = ::CreateWindowExW(exStyle, L"SkinUIManagerTestHost", L"", style, x, y, width, height, parent, nullptr,
                                   ::GetModuleHandleW(nullptr), this);
        if (m_hWnd != nullptr) pm.Init(m_hWnd);
    }
    ~ManagerHost()
    {
        if (m_hWnd != nullptr) {
            ::SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, 0);
            ::DestroyWindow(m_hWnd);
        }
    }
    ManagerHost(const ManagerHost&) = delete;
    ManagerHost& operator=(const ManagerHost&) = delete;

    HWND hwnd() const { return m_hWnd; }

    // Dispatches everything queued for the thread (posted notifications, delayed cleanup, paints).
    static void Pump()
    {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }

    // Runs one WM_PAINT now when the window has something to paint.
    void Paint() { ::UpdateWindow(m_hWnd); }
    // Sends WM_PAINT unconditionally (a layered window paints its dirty rectangle).
    void SendPaint() { ::SendMessageW(m_hWnd, WM_PAINT, 0, 0); }

    // Whether the window has an invalid area waiting for a paint.
    bool HasUpdateRect() const
    {
        RECT rc;
        return ::GetUpdateRect(m_hWnd, &rc, FALSE) != FALSE;
    }

    SkinUI::CWindowManagerUI pm;

private:
    static void RegisterOnce()
    {
        static bool done = false;
        if (done) return;
        done = true;
        WNDCLASSW wc = {};
        wc.lpfnWndProc = &ManagerHost::Proc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = L"SkinUIManagerTestHost";
        ::RegisterClassW(&wc);
    }

    static LRESULT CALLBACK Proc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        if (msg == WM_NCCREATE) {
            CREATESTRUCTW* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
            ::SetWindowLongPtrW(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
        }
        ManagerHost* host = reinterpret_cast<ManagerHost*>(::GetWindowLongPtrW(hWnd, GWLP_USERDATA));
        if (host != nullptr && host->pm.GetPaintWindow() == hWnd) {
            LRESULT lRes = 0;
            if (host->pm.MessageHandler(msg, wParam, lParam, lRes)) return lRes;
        }
        return ::DefWindowProcW(hWnd, msg, wParam, lParam);
    }

    HWND m_hWnd = nullptr;
};

// One pixel of a DC as 0x00RRGGBB, read through a DIB section.
inline DWORD ReadPixel(HDC hdc, int x, int y)
{
    drawtest::Surface copy(1, 1, 0);
    if (copy.bits == nullptr)
        return 0xFFFFFFFF;
    ::BitBlt(copy.dc, 0, 0, 1, 1, hdc, x, y, SRCCOPY);
    return copy.Rgb(0, 0);
}

// One pixel of the window's client area as 0x00RRGGBB.
inline DWORD ReadWindowPixel(HWND hwnd, int x, int y)
{
    HDC dc = ::GetDC(hwnd);
    DWORD v = ReadPixel(dc, x, y);
    ::ReleaseDC(hwnd, dc);
    return v;
}

// A pixel (0xAARRGGBB) of a bottom-up 32-bit DIB section, by client coordinates.
inline DWORD DibPixel(HBITMAP bmp, int x, int y)
{
    DIBSECTION ds = {};
    if (bmp == nullptr || ::GetObjectW(bmp, sizeof(ds), &ds) != sizeof(ds) || ds.dsBm.bmBits == nullptr) {
        return 0xDEADBEEF;
    }
    ::GdiFlush();
    int w = ds.dsBm.bmWidth;
    int h = ds.dsBm.bmHeight;
    if (x < 0 || y < 0 || x >= w || y >= h) return 0xDEADBEEF;
    const DWORD* bits = static_cast<const DWORD*>(ds.dsBm.bmBits);
    bool bottomUp = ds.dsBmih.biHeight > 0;
    int row = bottomUp ? (h - 1 - y) : y;
    return bits[row * w + x];
}

// The fixtures folder of the core tests.
inline std::wstring CoreFixtures()
{
    return std::wstring(SKINUI_FIXTURES_DIR) + L"core\\";
}

} // namespace SkinUITest
