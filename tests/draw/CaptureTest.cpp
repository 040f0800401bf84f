// Capturing what a window's tree paints, plain and with a filter colour.
#include "ui/controls/Control.h"
#include "ui/core/WindowManager.h"
#include "ui/draw/DrawEngine.h"

#include <gtest/gtest.h>

using namespace SkinUI;

namespace {

// GetPixel reads from a DC, so the bitmap is selected into a temporary one; it must not be
// selected into another DC at the time.
COLORREF PixelOf(HBITMAP bitmap, int x, int y)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const COLORREF c = GetPixel(dc, x, y);
    // Deselect first, so the caller can delete the bitmap afterwards.
    SelectObject(dc, old);
    DeleteDC(dc);
    return c;
}

} // namespace

TEST(CaptureBitmap, CopiesThePaintedTreeAndFiltersIt)
{
    EXPECT_EQ(CDrawEngine::CaptureBitmap(nullptr, RECT{0, 0, 10, 10}), nullptr);

    HWND hwnd = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 60, 60, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    {
        CWindowManagerUI manager;
        manager.Init(hwnd);
        CControlUI* root = new CControlUI();
        root->SetBkColor(0xFF00FF00);
        ASSERT_TRUE(manager.AttachDialog(root));
        root->SetPos(RECT{0, 0, 60, 60}, false);

        HBITMAP plain = CDrawEngine::CaptureBitmap(&manager, RECT{10, 10, 30, 30}, nullptr, 0);
        ASSERT_NE(plain, nullptr);
        BITMAP info = {};
        GetObjectW(plain, sizeof(info), &info);
        EXPECT_EQ(info.bmWidth, 20);
        EXPECT_EQ(info.bmHeight, 20);
        EXPECT_EQ(info.bmBitsPixel, 32);
        // The 20-pixel capture has 19 as its last index, so these two probes are opposite corners.
        EXPECT_EQ(PixelOf(plain, 0, 0), RGB(0, 255, 0));
        EXPECT_EQ(PixelOf(plain, 19, 19), RGB(0, 255, 0));
        DeleteObject(plain);

        // Black at alpha 128 leaves 127/255 of the green: 255 becomes about 127, with 1 allowed
        // for rounding.
        HBITMAP dark = CDrawEngine::CaptureBitmap(&manager, RECT{10, 10, 30, 30}, nullptr, 0x80000000);
        ASSERT_NE(dark, nullptr);
        const COLORREF c = PixelOf(dark, 5, 5);
        EXPECT_NEAR(GetGValue(c), 127, 1);
        EXPECT_EQ(GetRValue(c), 0);
        DeleteObject(dark);

        // Left equals right, so the area has no width and there is no bitmap to return.
        EXPECT_EQ(CDrawEngine::CaptureBitmap(&manager, RECT{10, 10, 10, 30}), nullptr);
    }
    DestroyWindow(hwnd);
}
