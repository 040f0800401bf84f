/*
 * Checks how BrandPicture loads, scales and paints a picture, reading the result back pixel by
 * pixel. Each painting test writes a small picture built in memory to a temporary folder, loads
 * it, paints it into a white Canvas and compares pixels at points chosen inside and outside the
 * fitted rectangle. White therefore means "nothing was drawn here". The bitmap and icon builders
 * lay out their bytes by hand, which fixes the format and the alpha of the input and so which
 * decoder has to handle it.
 */
#include <gtest/gtest.h>

#include <cstring>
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
        // A negative height makes the rows run from the top down, so at() can use y * width_ + x
        // directly. With a positive height y would count from the bottom edge.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
        old_ = SelectObject(dc_, bitmap_);
        // A new DIB section starts as zeros, which is black. Filling it with white makes untouched
        // pixels differ from the black stripes and from the red and blue pictures.
        for (int i = 0; i < width * height; ++i)
            bits_[i] = 0x00FFFFFF;
    }
    ~Canvas()
    {
        // GDI does not delete a bitmap that is still selected into a DC, so the old one goes back
        // first.
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    HDC dc() const { return dc_; }
    DWORD at(int x, int y) const
    {
        // GDI may batch its drawing calls. Flushing makes sure they have reached the memory that
        // is read directly below.
        GdiFlush();
        // The top byte is not a colour and drawing may leave anything there, so it is masked off
        // before the comparison. Rows of 32-bit pixels need no padding, so the width is also the
        // stride.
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
    // The smaller of the two side ratios is the scale, and the spare space is halved. In the
    // second case the ratios are 300/100 = 3 and 100/200 = 0.5, so the picture becomes 50 x 100
    // and x is 10 + (300 - 50) / 2 = 135. The last case gives 10 x 10 a scale of 5 and shifts it
    // by the item's own corner: x = 5 + 25 = 30.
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
    // No scale exists for a rectangle without width or with its bottom above its top, nor for a
    // picture with a zero side. Each of these is reported as false.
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
    // The picture covers x 10 to 109 and y 35 to 84. The points at y 20 and y 100 lie inside the
    // item but in the bands left free above and below the picture; those at x 5 and x 115 lie
    // outside the item altogether.
    picture.Paint(canvas.dc(), {10, 10, 110, 110});  // drawn 100 x 50 at (10, 35)
    // Rectangles, not resampled edge pixels: GDI+ under Wine resamples differently.
    EXPECT_EQ(canvas.at(60, 20), kWhite);
    EXPECT_EQ(canvas.at(60, 40), kRed);
    EXPECT_EQ(canvas.at(60, 80), kRed);
    EXPECT_EQ(canvas.at(60, 100), kWhite);
    EXPECT_EQ(canvas.at(5, 60), kWhite);
    EXPECT_EQ(canvas.at(15, 60), kRed);
    EXPECT_EQ(canvas.at(115, 60), kWhite);
    // RemoveDirectoryW removes only an empty folder, so the file has to go first.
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
    // A good picture is loaded first so that the failing load has something to drop.
    ASSERT_TRUE(picture.Load(good));
    // Loading another source replaces the first; a failed one leaves no picture behind.
    EXPECT_FALSE(picture.Load(bad));
    EXPECT_FALSE(picture.HasPicture());
    EXPECT_FALSE(picture.Load(folder + L"missing.png"));
    Canvas canvas(20, 20);
    picture.Paint(canvas.dc(), {0, 0, 20, 20});
    EXPECT_EQ(canvas.at(10, 10), kWhite);
    // The same object can load again after failures. With a picture present, the white pixel below
    // is due to the rectangles alone.
    ASSERT_TRUE(picture.Load(good));
    picture.Paint(canvas.dc(), {0, 0, 0, 0});  // an empty rectangle draws nothing
    // Here the right edge, 5, lies left of the left edge, 10, so the width is negative.
    picture.Paint(canvas.dc(), {10, 10, 5, 20});
    EXPECT_EQ(canvas.at(10, 10), kWhite);
    picture.Paint(canvas.dc(), {0, 0, 20, 20});
    EXPECT_EQ(canvas.at(10, 10), kRed);
    DeleteFileW(good.c_str());
    DeleteFileW(bad.c_str());
    RemoveDirectoryW(folder.c_str());
}

namespace {

// A 32-bit top-down BMP of rows of 0xAARRGGBB pixels, alpha kept.
std::string ArgbBmp(int width, int height, const std::vector<DWORD>& pixels)
{
    // The pixels start at byte 122, right after both headers. 32-bit rows need no padding, so the
    // caller passes exactly width * height pixels.
    const DWORD header = 14 + 108;  // file header and a BITMAPV4HEADER with its alpha mask
    const DWORD size = header + static_cast<DWORD>(pixels.size() * 4);
    std::string bytes(size, '\0');
    // Fields are copied by byte offset because several, such as the size at 2, are not aligned for
    // their type.
    auto put16 = [&](size_t at, WORD v) { memcpy(&bytes[at], &v, 2); };
    auto put32 = [&](size_t at, DWORD v) { memcpy(&bytes[at], &v, 4); };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, size);
    put32(10, header);
    put32(14, 108);
    put32(18, static_cast<DWORD>(width));
    put32(22, static_cast<DWORD>(-height));
    put16(26, 1);
    put16(28, 32);
    // With BI_BITFIELDS the channel masks at 54 to 62 decide where each colour sits; the fourth
    // one, at 66, declares the top byte as alpha.
    put32(30, BI_BITFIELDS);
    put32(34, static_cast<DWORD>(pixels.size() * 4));
    put32(54, 0x00FF0000);
    put32(58, 0x0000FF00);
    put32(62, 0x000000FF);
    put32(66, 0xFF000000);
    memcpy(&bytes[header], pixels.data(), pixels.size() * 4);
    return bytes;
}

// A 2 x 2 icon of one opaque colour (32-bit, with its mask): a format only GDI+ reads here.
std::string SolidIcon(DWORD argb)
{
    // The parts are the directory header, one directory entry, the bitmap header, four 4-byte
    // pixels, and two mask rows padded to 4 bytes each: 86 bytes in all.
    std::string bytes(6 + 16 + 40 + 16 + 8, '\0');
    auto put16 = [&](size_t at, WORD v) { memcpy(&bytes[at], &v, 2); };
    auto put32 = [&](size_t at, DWORD v) { memcpy(&bytes[at], &v, 4); };
    put16(2, 1);  // icon
    put16(4, 1);  // one image
    bytes[6] = 2;
    bytes[7] = 2;
    put16(10, 1);
    put16(12, 32);
    put32(14, 40 + 16 + 8);
    put32(18, 6 + 16);
    put32(22, 40);
    put32(26, 2);
    put32(30, 4);  // colour and mask rows
    put16(34, 1);
    put16(36, 32);
    // Pixels start at 6 + 16 + 40 = 62. The mask after them stays zero, which marks every pixel as
    // opaque.
    for (int i = 0; i < 4; ++i)
        put32(62 + i * 4, argb);
    return bytes;
}

}  // namespace

TEST(BrandPicture, CommonFormatsDrawWithoutGdiPlusAndShrinkSmoothly)
{
    const std::wstring folder = PluginTest::TempFolder(L"brand-smooth");
    // Black and white columns: shrunk to half, each target pixel averages a pair (a grey), where
    // taking one source pixel would give black or white.
    std::vector<DWORD> stripes;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            stripes.push_back(x % 2 == 0 ? 0xFF000000 : 0xFFFFFFFF);
    // Half transparent red over the white canvas: pink.
    std::vector<DWORD> glass(16, 0x80FF0000);
    // An even mix of 0x00 and 0xFF is about 0x7F, and the range around it leaves room for
    // rounding. The wide item scales 8 x 8 down to 4 x 4 at x = 18, so the point (19, 2) is the
    // picture's pixel (1, 2). For the glass, red must stay at 0xFF while green and blue keep about
    // half of the white.
    struct Case {
        const wchar_t* file;
        std::string bytes;
        RECT item;
        int x, y;
        DWORD low, high;  // each channel of the pixel at x, y within [low, high]
    } cases[] = {
        {L"stripes.bmp", ArgbBmp(8, 8, stripes), {0, 0, 4, 4}, 1, 1, 0x707070, 0x909090},
        {L"stripes-wide.bmp", ArgbBmp(8, 8, stripes), {0, 0, 40, 4}, 19, 2, 0x707070, 0x909090},
        {L"glass.bmp", ArgbBmp(4, 4, glass), {0, 0, 16, 16}, 8, 8, 0xFF7070, 0xFF9090},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::string(c.file, c.file + wcslen(c.file)));
        const std::wstring path = folder + c.file;
        ASSERT_TRUE(PluginTest::WriteFileBytes(path, c.bytes));
        BrandPicture picture;
        ASSERT_TRUE(picture.Load(path));
        EXPECT_FALSE(picture.UsesGdiPlus());
        Canvas canvas(40, 20);
        picture.Paint(canvas.dc(), c.item);
        const DWORD pixel = canvas.at(c.x, c.y);
        // Channels are compared one at a time, since comparing whole pixels would let a high red
        // hide a wrong green or blue.
        for (int shift : {0, 8, 16}) {
            const DWORD v = (pixel >> shift) & 0xFF;
            EXPECT_GE(v, (c.low >> shift) & 0xFF) << std::hex << pixel;
            EXPECT_LE(v, (c.high >> shift) & 0xFF) << std::hex << pixel;
        }
        DeleteFileW(path.c_str());
    }
    // Another format is still read, by GDI+.
    const std::wstring icon = folder + L"brand.ico";
    ASSERT_TRUE(PluginTest::WriteFileBytes(icon, SolidIcon(0xFF0000FF)));
    BrandPicture picture;
    // A failed load is recorded without leaving the test, so the clean-up below still runs.
    if (picture.Load(icon)) {
        EXPECT_TRUE(picture.UsesGdiPlus());
        Canvas canvas(20, 20);
        picture.Paint(canvas.dc(), {0, 0, 20, 20});
        EXPECT_EQ(canvas.at(10, 10), 0x000000FFu);
    } else {
        ADD_FAILURE() << "GDI+ did not read the icon";
    }
    DeleteFileW(icon.c_str());
    RemoveDirectoryW(folder.c_str());
}
