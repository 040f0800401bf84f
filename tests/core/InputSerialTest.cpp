// The same routing driven by the real pointer through SendInput: the platform itself produces the
// capture, tracking and leave messages. These tests move the pointer and so run alone.

#include "tests/core/InputTestSupport.h"

using namespace inputtest;

namespace {

void Pump(int milliseconds)
{
    const DWORD end = ::GetTickCount() + static_cast<DWORD>(milliseconds);
    MSG msg;
    do {
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        ::Sleep(5);
    } while (static_cast<LONG>(end - ::GetTickCount()) > 0);
}

void SendMouse(DWORD flags, int x = 0, int y = 0, DWORD data = 0)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    if ((flags & MOUSEEVENTF_MOVE) != 0) {
        const int cx = ::GetSystemMetrics(SM_CXSCREEN);
        const int cy = ::GetSystemMetrics(SM_CYSCREEN);
        input.mi.dx = static_cast<LONG>((static_cast<long long>(x) * 65535 + (cx - 1) / 2) / (cx > 1 ? cx - 1 : 1));
        input.mi.dy = static_cast<LONG>((static_cast<long long>(y) * 65535 + (cy - 1) / 2) / (cy > 1 ? cy - 1 : 1));
        flags |= MOUSEEVENTF_ABSOLUTE;
    }
    input.mi.dwFlags = flags;
    input.mi.mouseData = data;
    ::SendInput(1, &input, sizeof(input));
}

void MoveTo(HWND hwnd, int clientX, int clientY)
{
    POINT pt = { clientX, clientY };
    ::ClientToScreen(hwnd, &pt);
    SendMouse(MOUSEEVENTF_MOVE, pt.x, pt.y);
    Pump(120);
}

}  // namespace

class InputSerial : public InputFixture
{
protected:
    void SetUp() override
    {
        InputFixture::SetUp();
        ::SetWindowPos(hwnd, HWND_TOP, 100, 100, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
        Pump(50);
        log.Clear();
    }
};

TEST_F(InputSerial, RealPressDragOutsideAndRelease)
{
    MoveTo(hwnd, 30, 25);
    SendMouse(MOUSEEVENTF_LEFTDOWN);
    Pump(120);
    EXPECT_TRUE(pm().IsCaptured());
    MoveTo(hwnd, 120, 25);   // over B
    MoveTo(hwnd, 400, 300);  // outside the window
    SendMouse(MOUSEEVENTF_LEFTUP);
    Pump(120);

    EXPECT_EQ(log.Trace(), "A.enter A.setfocus A.down A.up");
    bool movedOutside = false;
    for (const LoggedEvent& e : log.events) {
        EXPECT_EQ(e.control, "A");
        if (e.type == EventMouseMove && e.pt.x == 400)
            movedOutside = true;
    }
    EXPECT_TRUE(movedOutside) << "moves outside the window reach the pressed control";
    EXPECT_FALSE(pm().IsCaptured());
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(InputSerial, RealWheelOverTheHoveredControl)
{
    MoveTo(hwnd, 120, 25);
    SendMouse(MOUSEEVENTF_LEFTDOWN);  // the wheel goes to the focused window: click it first
    SendMouse(MOUSEEVENTF_LEFTUP);
    Pump(120);
    log.Clear();
    SendMouse(MOUSEEVENTF_WHEEL, 0, 0, static_cast<DWORD>(-WHEEL_DELTA));
    Pump(120);
    SendMouse(MOUSEEVENTF_WHEEL, 0, 0, WHEEL_DELTA);
    Pump(120);
    std::vector<WPARAM> directions;
    for (const LoggedEvent& e : log.events) {
        if (e.type == EventScrollWheel) {
            EXPECT_EQ(e.control, "B");
            directions.push_back(LOWORD(e.wParam));
        }
    }
    ASSERT_EQ(directions.size(), 2u);
    EXPECT_EQ(directions[0], 1u);  // towards the user
    EXPECT_EQ(directions[1], 0u);  // away from the user
}

TEST_F(InputSerial, LeavingOntoANativeChildKeepsTheRealPoint)
{
    HWND child = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 130, 10, 30, 30, hwnd, nullptr,
                                   nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    MoveTo(hwnd, 110, 25);
    SendMouse(MOUSEEVENTF_LEFTDOWN);  // make the window the active one
    SendMouse(MOUSEEVENTF_LEFTUP);
    Pump(120);
    ASSERT_EQ(::GetActiveWindow(), hwnd);
    log.Clear();

    MoveTo(hwnd, 140, 25);  // onto the child, which lies over B
    EXPECT_EQ(log.Trace(), "") << "B stays hovered: the point is still inside it";
    EXPECT_EQ(pm().GetMousePos().x, 140);

    // Leaving the window for good leaves B.
    MoveTo(hwnd, 110, 25);
    log.Clear();
    MoveTo(hwnd, 600, 500);
    Pump(400);  // the platform notices a leave by polling the pointer
    EXPECT_EQ(log.Trace(), "B.leave");
    ::DestroyWindow(child);
}
