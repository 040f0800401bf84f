// Proves the test ground itself: a display is reachable from Wine, real windows can be
// created and destroyed, and painting into a DIB section can be read back pixel by pixel.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cwchar>

#include "tests/draw/DrawSurface.h"

namespace {

const wchar_t kClassName[] = L"SkinUIHarnessWindow";

// Marks the window with a property during WM_NCCREATE, which arrives before CreateWindowExW
// returns. The message still goes to DefWindowProcW, because returning zero for it would abort the
// creation.
LRESULT CALLBACK HarnessProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NCCREATE)
        SetPropW(hwnd, L"HarnessCreated", reinterpret_cast<HANDLE>(1));
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace

TEST(Harness, DisplayIsAvailable)
{
    EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);
    EXPECT_GT(GetSystemMetrics(SM_CYSCREEN), 0);
    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    EXPECT_GE(GetDeviceCaps(screen, BITSPIXEL), 24);
    ReleaseDC(nullptr, screen);
}

TEST(Harness, RealWindowIsCreatedAndDestroyed)
{
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = HarnessProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kClassName;
    ATOM atom = RegisterClassExW(&wc);
    ASSERT_NE(atom, 0);

    HWND hwnd = CreateWindowExW(0, kClassName, L"harness", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                10, 10, 300, 200, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_TRUE(IsWindow(hwnd));
    EXPECT_TRUE(IsWindowVisible(hwnd));
    // Finding the mark proves that HarnessProc itself received the creation message.
    EXPECT_EQ(GetPropW(hwnd, L"HarnessCreated"), reinterpret_cast<HANDLE>(1));

    RECT client = {};
    ASSERT_TRUE(GetClientRect(hwnd, &client));
    EXPECT_GT(client.right, 0);
    EXPECT_GT(client.bottom, 0);

    // Properties should be removed before their window is destroyed.
    RemovePropW(hwnd, L"HarnessCreated");
    EXPECT_TRUE(DestroyWindow(hwnd));
    EXPECT_FALSE(IsWindow(hwnd));
    // Succeeds only once no window of the class is left, so it must follow DestroyWindow.
    EXPECT_TRUE(UnregisterClassW(kClassName, wc.hInstance));
}

TEST(Harness, DibSectionPixelsReadBack)
{
    drawtest::Surface dib(8, 4, 0);
    ASSERT_NE(dib.bits, nullptr);
    ASSERT_NE(dib.old, nullptr);

    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    // FillRect leaves out the right and bottom edges, so red covers columns 0 to 3 and blue starts
    // at 4.
    RECT left = {0, 0, 4, 4};
    RECT right = {4, 0, 8, 4};
    FillRect(dib.dc, &left, red);
    FillRect(dib.dc, &right, blue);
    // GDI may batch drawing calls; without the flush, the pixels could be read before the fills
    // arrive.
    GdiFlush();
    DeleteObject(red);
    DeleteObject(blue);

    // Memory layout is BGRA; GDI leaves alpha at 0.
    EXPECT_EQ(dib.At(0, 0), 0x00FF0000u);
    EXPECT_EQ(dib.At(3, 3), 0x00FF0000u);
    EXPECT_EQ(dib.At(4, 0), 0x000000FFu);
    EXPECT_EQ(dib.At(7, 3), 0x000000FFu);
}

TEST(Harness, FixturesDirIsAWindowsFolder)
{
    const wchar_t* dir = SKINUI_FIXTURES_DIR;
    size_t len = wcslen(dir);
    // More than three characters rules out a bare drive root such as "C:\".
    ASSERT_GT(len, 3u);
    EXPECT_EQ(dir[1], L':');
    // The trailing backslash lets a file name be appended directly.
    EXPECT_EQ(dir[len - 1], L'\\');
    DWORD attrs = GetFileAttributesW(dir);
    ASSERT_NE(attrs, INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(attrs & FILE_ATTRIBUTE_DIRECTORY);
}
