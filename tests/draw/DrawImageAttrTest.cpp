// Image properties drawn through the window manager's image cache: the draw-string cases.
#include "ui/core/WindowManager.h"
#include "ui/draw/DrawEngine.h"
#include "ui/draw/ImageAttr.h"
#include "ui/draw/ImageData.h"

#include "tests/draw/DrawTestUtil.h"

#include <gtest/gtest.h>

using namespace SkinUI;
using drawtest::Near;
using drawtest::Surface;

namespace {

// Red is in the high byte here, the reverse of a COLORREF.
const std::uint32_t kWhite = 0xFFFFFF;
const std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kYellow = 0xFFFF00;

// Each test gets a new fixture object and so its own m_manager, which keeps images cached by one
// test out of the next.
class ImageAttrTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The resource path is shared by all managers, so it is saved here and put back in
        // TearDown, even after a failed assertion.
        m_savedPath = CWindowManagerUI::GetResourcePath();
        CWindowManagerUI::SetResourcePath(drawtest::FixtureDir().c_str());
    }
    void TearDown() override { CWindowManagerUI::SetResourcePath(m_savedPath); }

    // Draws a draw string over an item of the surface; answers DrawImageAttr's result.
    bool Draw(Surface& s, LPCWSTR drawString, const RECT& item)
    {
        // A new record per call means the string is parsed each time, though the image can still
        // come from m_manager's cache. The item doubles as the paint rectangle, so the latter cuts
        // nothing off.
        ImageAttr attr;
        attr.drawString = drawString;
        return CDrawEngine::DrawImageAttr(s.dc, &m_manager, item, item, attr);
    }

    CWindowManagerUI m_manager;
    CUIString m_savedPath;
};

} // namespace

TEST_F(ImageAttrTest, BareNameStretchesOverTheItem)
{
    Surface s(10, 10);
    // The 2 x 2 image covers 8 x 8 pixels, four per source pixel: columns 1 to 4 show its left
    // half, 5 to 8 its right. Right and bottom are exclusive, so 9 stays white.
    ASSERT_TRUE(Draw(s, L"quad.png", RECT{1, 1, 9, 9}));
    EXPECT_EQ(s.Rgb(1, 1), kRed);
    EXPECT_EQ(s.Rgb(4, 4), kRed);
    EXPECT_EQ(s.Rgb(5, 1), kGreen);
    EXPECT_EQ(s.Rgb(1, 8), kBlue);
    EXPECT_EQ(s.Rgb(8, 8), kYellow);
    EXPECT_EQ(s.Rgb(0, 0), kWhite);
    EXPECT_EQ(s.Rgb(9, 9), kWhite);
}

TEST_F(ImageAttrTest, SourceAndCornerMakeANinePartImage)
{
    Surface s(20, 20);
    // Corners keep their 2 pixels, so the middle grows from 2 to 16 and the right border starts at
    // column 18.
    ASSERT_TRUE(Draw(s, L"file='nine.png' source='0,0,6,6' corner='2,2,2,2'", RECT{0, 0, 20, 20}));
    EXPECT_EQ(s.Rgb(1, 1), 0x100000u);
    EXPECT_EQ(s.Rgb(10, 0), 0x200000u);
    EXPECT_EQ(s.Rgb(18, 1), 0x300000u);
    EXPECT_EQ(s.Rgb(10, 10), 0x002000u);
    EXPECT_EQ(s.Rgb(19, 19), 0x000030u);
    // scale9 is the same as corner; a source part picks the middle only.
    Surface m(4, 4);
    ASSERT_TRUE(Draw(m, L"file='nine.png' source='2,2,4,4' scale9='0,0,0,0'", RECT{0, 0, 4, 4}));
    EXPECT_EQ(m.Rgb(0, 0), 0x002000u);
    EXPECT_EQ(m.Rgb(3, 3), 0x002000u);
}

TEST_F(ImageAttrTest, DestIsRelativeAndCutAtTheItem)
{
    Surface s(30, 30);
    // The item's left and top are added to dest: 10 + 2 = 12 and 5 + 2 = 7, while 26 + 2 = 28 and
    // 21 + 2 = 23 are both cut to 22.
    ASSERT_TRUE(Draw(s, L"file='quad.png' dest='10,5,26,21'", RECT{2, 2, 22, 22}));
    // Target {12, 7, 22, 22}: cut at the item's right and bottom.
    EXPECT_EQ(s.Rgb(11, 10), kWhite);
    EXPECT_EQ(s.Rgb(12, 7), kRed);
    EXPECT_EQ(s.Rgb(21, 21), kYellow);
    EXPECT_EQ(s.Rgb(22, 21), kWhite);
    EXPECT_EQ(s.Rgb(21, 22), kWhite);
}

TEST_F(ImageAttrTest, FadeColourAndMask)
{
    Surface s(4, 4);
    ASSERT_TRUE(Draw(s, L"file='quad.png' fade='128'", RECT{0, 0, 4, 4}));
    // Red at 128/255 over white: red stays 255, green and blue keep 255 - 128 = 127. Near allows
    // for the blend's rounding.
    EXPECT_TRUE(Near(s.At(0, 0) & 0xFFFFFF, 0xFF7F7F)) << std::hex << s.At(0, 0);
    // fade='300' keeps the low eight bits: 44.
    Surface f(4, 4, 0xFF000000);
    // 300 & 0xFF is 44, or 0x2C. Over black the pixel shows just the faded red, so that value can
    // be read directly.
    ASSERT_TRUE(Draw(f, L"file='quad.png' fade='300'", RECT{0, 0, 4, 4}));
    EXPECT_TRUE(Near(f.At(0, 0) & 0xFFFFFF, 0x2C0000)) << std::hex << f.At(0, 0);

    Surface c(6, 6);
    // With no file named, the colour alone fills the item and the draw still succeeds.
    ASSERT_TRUE(Draw(c, L"color='#FF00FF00'", RECT{1, 1, 5, 5}));
    EXPECT_EQ(c.Rgb(1, 1), kGreen);
    EXPECT_EQ(c.Rgb(4, 4), kGreen);
    EXPECT_EQ(c.Rgb(5, 5), kWhite);

    // A mask of opaque red makes the red quadrant transparent (a fresh cache: images are kept by name).
    CWindowManagerUI fresh;
    // At the image's own size each surface pixel is one quadrant, so the masked one shows the
    // white behind it.
    Surface k(2, 2);
    ImageAttr masked;
    masked.drawString = L"file='quad.png' mask='#FFFF0000'";
    ASSERT_TRUE(CDrawEngine::DrawImageAttr(k.dc, &fresh, RECT{0, 0, 2, 2}, RECT{0, 0, 2, 2}, masked));
    EXPECT_TRUE(masked.image->alphaChannel);
    EXPECT_EQ(k.Rgb(0, 0), kWhite);
    EXPECT_EQ(k.Rgb(1, 0), kGreen);
}

TEST_F(ImageAttrTest, WideSourceIsCutToTheImageOnEveryDraw)
{
    Surface s(4, 4);
    ImageAttr attr;
    attr.drawString = L"file='quad.png' source='0,0,50,2'";
    ASSERT_TRUE(CDrawEngine::DrawImageAttr(s.dc, &m_manager, RECT{0, 0, 4, 4}, RECT{0, 0, 4, 4}, attr));
    EXPECT_EQ(attr.source.right, 2);
    // Puts a too wide source into the already parsed record. The second draw must cut it again,
    // which shows that the limit is not applied at parsing alone.
    attr.source.right = 40;
    ASSERT_TRUE(CDrawEngine::DrawImageAttr(s.dc, &m_manager, RECT{0, 0, 4, 4}, RECT{0, 0, 4, 4}, attr));
    EXPECT_EQ(attr.source.right, 2);
    // Yellow in the last corner means the whole image was stretched, not a part of a 40-pixel
    // source.
    EXPECT_EQ(s.Rgb(3, 3), kYellow);
}

TEST_F(ImageAttrTest, FailedLoadsAnswerFalseOncePerClear)
{
    Surface s(4, 4);
    // Double quotes make the whole string a name, which no file has.
    EXPECT_FALSE(Draw(s, L"file=\"quad.png\"", RECT{0, 0, 4, 4}));
    ImageAttr attr;
    attr.drawString = L"missing.png";
    // The first failure sets attempted; the later draws, before and after Clear, must answer false
    // as well.
    EXPECT_FALSE(CDrawEngine::DrawImageAttr(s.dc, &m_manager, RECT{0, 0, 4, 4}, RECT{0, 0, 4, 4}, attr));
    EXPECT_TRUE(attr.attempted);
    EXPECT_FALSE(CDrawEngine::DrawImageAttr(s.dc, &m_manager, RECT{0, 0, 4, 4}, RECT{0, 0, 4, 4}, attr));
    attr.Clear();
    EXPECT_FALSE(CDrawEngine::DrawImageAttr(s.dc, &m_manager, RECT{0, 0, 4, 4}, RECT{0, 0, 4, 4}, attr));
    // An empty draw string has nothing to load.
    ImageAttr empty;
    EXPECT_FALSE(CDrawEngine::DrawImageAttr(s.dc, &m_manager, RECT{0, 0, 4, 4}, RECT{0, 0, 4, 4}, empty));
}

TEST_F(ImageAttrTest, WithoutAManagerTheRecordStaysUntried)
{
    ImageAttr attr;
    attr.drawString = L"quad.png";
    EXPECT_FALSE(CDrawEngine::DrawImageAttr(nullptr, nullptr, RECT{0, 0, 4, 4}, RECT{0, 0, 4, 4}, attr));
    // Had the failed draw set attempted, the later draw with a manager could take the image as
    // already tried and not load it.
    EXPECT_FALSE(attr.attempted);
    // Once the control has a manager, the image loads.
    EXPECT_TRUE(CDrawEngine::DrawImageAttr(nullptr, &m_manager, RECT{0, 0, 4, 4}, RECT{0, 0, 4, 4}, attr));
    ASSERT_NE(attr.image, nullptr);
    // No source was given, so it becomes the whole 2 x 2 image.
    EXPECT_EQ(attr.source.right, 2);
    EXPECT_EQ(attr.source.bottom, 2);
    EXPECT_TRUE(attr.imageName == L"quad.png");
}

TEST_F(ImageAttrTest, ImagesComeFromTheCacheOnce)
{
    ImageAttr a, b;
    a.drawString = L"file='quad.png' fade='10'";
    b.drawString = L"quad.png";
    // A null DC is enough here: loading and the answer do not depend on drawing.
    ASSERT_TRUE(CDrawEngine::DrawImageAttr(nullptr, &m_manager, RECT{0, 0, 4, 4}, RECT{0, 0, 4, 4}, a));
    ASSERT_TRUE(CDrawEngine::DrawImageAttr(nullptr, &m_manager, RECT{0, 0, 4, 4}, RECT{0, 0, 4, 4}, b));
    // The same pointer despite different draw strings: the cache goes by the file name, and fade
    // belongs to the record.
    EXPECT_EQ(a.image, b.image);
    EXPECT_EQ(m_manager.GetImage(L"quad.png"), a.image);
    // Later draws use the stored parse and image: the draw string is not read again.
    a.drawString = L"garbage";
    Surface s(4, 4);
    EXPECT_TRUE(CDrawEngine::DrawImageAttr(s.dc, &m_manager, RECT{0, 0, 4, 4}, RECT{0, 0, 4, 4}, a));
}

TEST_F(ImageAttrTest, NothingOutsideTheItemOrPaintRectangle)
{
    Surface s(10, 10);
    ImageAttr attr;
    attr.drawString = L"file='quad.png' dest='20,20,30,30'";
    // The target lies wholly outside the item, yet the answer is true: it tells that the image is
    // available, not that pixels were drawn.
    EXPECT_TRUE(CDrawEngine::DrawImageAttr(s.dc, &m_manager, RECT{0, 0, 10, 10}, RECT{0, 0, 10, 10}, attr));
    ImageAttr other;
    other.drawString = L"quad.png";
    // The item and the paint rectangle do not meet, which is likewise no failure.
    EXPECT_TRUE(CDrawEngine::DrawImageAttr(s.dc, &m_manager, RECT{0, 0, 5, 5}, RECT{6, 6, 10, 10}, other));
    // Checks the whole surface after both draws and stops at the first pixel that is not white.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(s.Rgb(x, y), kWhite) << x << "," << y;
}
