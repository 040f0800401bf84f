// Proves the test ground itself: a display is reachable from Wine, real windows can be
// created and destroyed, and painting into a DIB section can be read back pixel by pixel.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cwchar>

namespace {

const wchar_t kClassName[] = L"SkinUIHarnessWindow";

LRESULT CALLBACK HarnessProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NCCREATE)
        SetPropW(hwnd, L"HarnessCreated", reinterpret_cast<HANDLE>(1));
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// 32-bit top-down DIB section whose bits can be read directly.
struct Dib {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    std::uint32_t* bits = nullptr;
    int width = 0;

    Dib(int w, int h) : width(w)
    {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = w;
        info.bmiHeader.biHeight = -h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* raw = nullptr;
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &raw, nullptr, 0);
        bits = static_cast<std::uint32_t*>(raw);
        if (dc != nullptr && bitmap != nullptr)
            old = SelectObject(dc, bitmap);
    }
    ~Dib()
    {
        if (old != nullptr)
            SelectObject(dc, old);
        if (bitmap != nullptr)
            DeleteObject(bitmap);
        if (dc != nullptr)
            DeleteDC(dc);
    }
    std::uint32_t At(int x, int y) const { return bits[y * width + x]; }
};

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
    EXPECT_EQ(GetPropW(hwnd, L"HarnessCreated"), reinterpret_cast<HANDLE>(1));

    RECT client = {};
    ASSERT_TRUE(GetClientRect(hwnd, &client));
    EXPECT_GT(client.right, 0);
    EXPECT_GT(client.bottom, 0);

    RemovePropW(hwnd, L"HarnessCreated");
    EXPECT_TRUE(DestroyWindow(hwnd));
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_TRUE(UnregisterClassW(kClassName, wc.hInstance));
}

TEST(Harness, DibSectionPixelsReadBack)
{
    Dib dib(8, 4);
    ASSERT_NE(dib.bits, nullptr);
    ASSERT_NE(dib.old, nullptr);

    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    RECT left = {0, 0, 4, 4};
    RECT right = {4, 0, 8, 4};
    FillRect(dib.dc, &left, red);
    FillRect(dib.dc, &right, blue);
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
    ASSERT_GT(len, 3u);
    EXPECT_EQ(dir[1], L':');
    EXPECT_EQ(dir[len - 1], L'\\');
    DWORD attrs = GetFileAttributesW(dir);
    ASSERT_NE(attrs, INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(attrs & FILE_ATTRIBUTE_DIRECTORY);
}
