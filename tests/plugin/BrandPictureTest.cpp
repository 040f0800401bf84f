#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "plugin/BrandPicture.h"
#include "tests/plugin/PluginFixture.h"
#include "tests/plugin/TestWizard.h"

using namespace Vantrel;
using PluginTest::SolidBmp;

namespace {

// A white 32-bit DIB to paint into.
class Canvas {
public:
    Canvas(int width, int height) : width_(width)
    {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
        old_ = SelectObject(dc_, bitmap_);
        for (int i = 0; i < width * height; ++i)
            bits_[i] = 0x00FFFFFF;
    }
    ~Canvas()
    {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    HDC dc() const { return dc_; }
    DWORD at(int x, int y) const
    {
        GdiFlush();
        return bits_[y * width_ + x] & 0x00FFFFFF;
    }

private:
    int width_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    DWORD* bits_ = nullptr;
};

const DWORD kWhite = 0x00FFFFFF;
const DWORD kRed = 0x00FF0000;  // as a DIB pixel (0x00RRGGBB)

}  // namespace

TEST(BrandPicture, FitKeepsProportionsAndCentres)
{
    struct Case {
        RECT item;
        UINT w, h;
        float x, y, width, height;
    } cases[] = {
        {{0, 0, 100, 100}, 200, 100, 0, 25, 100, 50},
        {{10, 20, 310, 120}, 100, 200, 135, 20, 50, 100},
        {{0, 0, 300, 100}, 30, 20, 75, 0, 150, 100},   // a small picture is enlarged
        {{5, 5, 105, 55}, 10, 10, 30, 5, 50, 50},
    };
    for (const Case& c : cases) {
        FittedRect fitted;
        ASSERT_TRUE(FitPicture(c.item, c.w, c.h, &fitted));
        EXPECT_FLOAT_EQ(fitted.x, c.x);
        EXPECT_FLOAT_EQ(fitted.y, c.y);
        EXPECT_FLOAT_EQ(fitted.width, c.width);
        EXPECT_FLOAT_EQ(fitted.height, c.height);
    }
    FittedRect fitted;
    EXPECT_FALSE(FitPicture({0, 0, 0, 100}, 10, 10, &fitted));
    EXPECT_FALSE(FitPicture({0, 0, 100, -5}, 10, 10, &fitted));
    EXPECT_FALSE(FitPicture({0, 0, 100, 100}, 0, 10, &fitted));
    EXPECT_FALSE(FitPicture({0, 0, 100, 100}, 10, 0, &fitted));
}

TEST(BrandPicture, PaintsTheFittedRectangleOnly)
{
    const std::wstring folder = PluginTest::TempFolder(L"brand");
    const std::wstring path = folder + L"wide.bmp";
    ASSERT_TRUE(PluginTest::WriteFileBytes(path, SolidBmp(200, 100, RGB(255, 0, 0))));
    BrandPicture picture;
    ASSERT_TRUE(picture.Load(path));
    EXPECT_EQ(picture.width(), 200u);
    EXPECT_EQ(picture.height(), 100u);
    Canvas canvas(120, 120);
    picture.Paint(canvas.dc(), {10, 10, 110, 110});  // drawn 100 x 50 at (10, 35)
    // Rectangles, not resampled edge pixels: GDI+ under Wine resamples differently.
    EXPECT_EQ(canvas.at(60, 20), kWhite);
    EXPECT_EQ(canvas.at(60, 40), kRed);
    EXPECT_EQ(canvas.at(60, 80), kRed);
    EXPECT_EQ(canvas.at(60, 100), kWhite);
    EXPECT_EQ(canvas.at(5, 60), kWhite);
    EXPECT_EQ(canvas.at(15, 60), kRed);
    EXPECT_EQ(canvas.at(115, 60), kWhite);
    DeleteFileW(path.c_str());
    RemoveDirectoryW(folder.c_str());
}

TEST(BrandPicture, PictureThatDoesNotLoadIsDroppedAndDrawsNothing)
{
    const std::wstring folder = PluginTest::TempFolder(L"brand-bad");
    const std::wstring good = folder + L"good.bmp";
    const std::wstring bad = folder + L"bad.png";
    ASSERT_TRUE(PluginTest::WriteFileBytes(good, SolidBmp(4, 4, RGB(255, 0, 0))));
    ASSERT_TRUE(PluginTest::WriteFileBytes(bad, "not a picture at all"));
    BrandPicture picture;
    ASSERT_TRUE(picture.Load(good));
    // Loading another source replaces the first; a failed one leaves no picture behind.
    EXPECT_FALSE(picture.Load(bad));
    EXPECT_FALSE(picture.HasPicture());
    EXPECT_FALSE(picture.Load(folder + L"missing.png"));
    Canvas canvas(20, 20);
    picture.Paint(canvas.dc(), {0, 0, 20, 20});
    EXPECT_EQ(canvas.at(10, 10), kWhite);
    ASSERT_TRUE(picture.Load(good));
    picture.Paint(canvas.dc(), {0, 0, 0, 0});  // an empty rectangle draws nothing
    picture.Paint(canvas.dc(), {10, 10, 5, 20});
    EXPECT_EQ(canvas.at(10, 10), kWhite);
    picture.Paint(canvas.dc(), {0, 0, 20, 20});
    EXPECT_EQ(canvas.at(10, 10), kRed);
    DeleteFileW(good.c_str());
    DeleteFileW(bad.c_str());
    RemoveDirectoryW(folder.c_str());
}
