#pragma once

// A real window owning a control tree through its window manager, a notification log, and the
// mouse and key messages a user's actions produce, for the tests of the basic controls.

#include <windows.h>

#include <string>
#include <vector>

#include "tests/core/WindowManagerTestHost.h"
#include "tests/draw/DrawSurface.h"
#include "ui/controls/Control.h"
#include "ui/core/Notify.h"
#include "ui/core/WindowManager.h"

namespace ControlsTest {

// The notifications the basic controls send, as "type:sender name", in order (the window's own
// ones, such as focus changes and "windowinit", are left out).
class NotifyLog : public SkinUI::INotifyUI
{
public:
    void Notify(SkinUI::UINotify& msg) override
    {
        static const wchar_t* const kept[] = {L"click", L"selectchanged", L"textchanged", L"return",
                                              L"link",  L"menu",          L"valuechanged"};
        bool keep = false;
        for (const wchar_t* type : kept) keep = keep || msg.type == type;
        if (!keep) return;
        std::wstring entry = msg.type.GetData();
        entry += L":";
        if (msg.sender != nullptr) entry += msg.sender->GetName().GetData();
        entries.push_back(entry);
        wParams.push_back(msg.wParam);
        if (onNotify) onNotify(msg);
    }
    // Entries of one type.
    int Count(const wchar_t* type) const
    {
        int n = 0;
        const std::wstring prefix = std::wstring(type) + L":";
        for (const std::wstring& e : entries) n += e.compare(0, prefix.size(), prefix) == 0 ? 1 : 0;
        return n;
    }
    void Clear()
    {
        entries.clear();
        wParams.clear();
    }
    std::vector<std::wstring> entries;
    std::vector<WPARAM> wParams;
    void (*onNotify)(SkinUI::UINotify&) = nullptr;
};

// A window of the given size whose manager owns `root`; laid out and painted once.
class Window
{
public:
    Window(SkinUI::CControlUI* root, int width = 300, int height = 200) : host(width, height)
    {
        host.pm.AddNotifier(&log);
        host.pm.AttachDialog(root);
        Paint();
    }
    SkinUI::CWindowManagerUI& pm() { return host.pm; }
    HWND hwnd() const { return host.hwnd(); }

    // Lays out (when needed) and paints everything now.
    void Paint()
    {
        ::InvalidateRect(host.hwnd(), nullptr, FALSE);
        ::UpdateWindow(host.hwnd());
    }
    // Runs queued messages (posted notifications, delayed cleanup).
    static void Pump() { SkinUITest::ManagerHost::Pump(); }

    // Mouse messages go where the system would send them: to the window holding the capture,
    // else to the visible native child under the point (an open edit), in its own coordinates,
    // else to the window.
    void Mouse(UINT msg, WPARAM keys, int x, int y)
    {
        HWND target = ::GetCapture();
        POINT pt = {x, y};
        if (target == nullptr) target = ::ChildWindowFromPointEx(hwnd(), pt, CWP_SKIPINVISIBLE | CWP_SKIPDISABLED);
        if (target == nullptr || (target != hwnd() && !::IsChild(hwnd(), target))) target = hwnd();
        if (target != hwnd()) ::MapWindowPoints(hwnd(), target, &pt, 1);
        ::SendMessageW(target, msg, keys, MAKELPARAM(pt.x, pt.y));
    }
    void Move(int x, int y) { Mouse(WM_MOUSEMOVE, 0, x, y); }
    void Down(int x, int y) { Mouse(WM_LBUTTONDOWN, MK_LBUTTON, x, y); }
    void Up(int x, int y) { Mouse(WM_LBUTTONUP, 0, x, y); }
    // Move, press and release at one point.
    void Click(int x, int y)
    {
        Move(x, y);
        Down(x, y);
        Up(x, y);
        Pump();
    }
    void Key(WPARAM vk)
    {
        ::SendMessageW(hwnd(), WM_KEYDOWN, vk, 1);
        ::SendMessageW(hwnd(), WM_KEYUP, vk, 0xC0000001);
    }

    // A pixel of the last paint, 0x00RRGGBB.
    DWORD Pixel(int x, int y) { return SkinUITest::ReadWindowPixel(hwnd(), x, y); }

    NotifyLog log; // outlives the tree, which the host's manager deletes
    SkinUITest::ManagerHost host;
};

// The client area of a window copied once, read pixel by pixel as 0x00RRGGBB.
class Snapshot
{
public:
    explicit Snapshot(HWND hwnd)
    {
        RECT rc;
        ::GetClientRect(hwnd, &rc);
        width = rc.right;
        height = rc.bottom;
        drawtest::Surface copy(width, height, 0);
        HDC dc = ::GetDC(hwnd);
        ::BitBlt(copy.dc, 0, 0, width, height, dc, 0, 0, SRCCOPY);
        ::ReleaseDC(hwnd, dc);
        ::GdiFlush();
        if (copy.bits != nullptr)
            pixels.assign(copy.bits, copy.bits + width * height);
    }
    DWORD At(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width || y >= height || pixels.empty()) return 0xDEADBEEF;
        return pixels[y * width + x] & 0x00FFFFFF;
    }
    // Pixels of a rectangle that differ from a colour.
    int CountOther(RECT rc, DWORD color) const
    {
        int n = 0;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x) n += At(x, y) != color ? 1 : 0;
        return n;
    }
    int width = 0;
    int height = 0;
    std::vector<DWORD> pixels;
};

// Fixtures of the controls' tests.
inline std::wstring Fixture(const wchar_t* name)
{
    return std::wstring(SKINUI_FIXTURES_DIR) + L"controls\\" + name;
}

} // namespace ControlsTest
