// The nine-part blitter: corners, stretching, tiling, holes, fade and paint-rectangle culling;
// the composed drawings kept with an image.
#include "ui/draw/DrawEngine.h"
#include "ui/draw/ImageData.h"

#include "tests/draw/DrawTestUtil.h"

#include <gtest/gtest.h>

#include <vector>

using namespace SkinUI;
using drawtest::Near;
using drawtest::Surface;

namespace {

const std::uint32_t kWhite = 0xFFFFFF;

// Region colours of a 6 x 6 nine-part source with 2-pixel borders.
enum : std::uint32_t {
    TL = 0xFF100000, T = 0xFF200000, TR = 0xFF300000,
    L = 0xFF001000, M = 0xFF002000, R = 0xFF003000,
    BL = 0xFF000010, B = 0xFF000020, BR = 0xFF000030,
};

struct Bitmap
{
    HBITMAP handle;
    explicit Bitmap(int w, int h, const std::vector<std::uint32_t>& px) : handle(drawtest::MakeBitmap(w, h, px.data())) {}
    ~Bitmap() { DeleteObject(handle); }
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;
};

std::vector<std::uint32_t> NinePart()
{
    std::vector<std::uint32_t> px(36);
    const std::uint32_t rows[3][3] = {{TL, T, TR}, {L, M, R}, {BL, B, BR}};
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            px[y * 6 + x] = rows[y / 2][x / 2];
    return px;
}

// Distinct opaque values along x and y.
std::vector<std::uint32_t> Ramp(int w, int h)
{
    std::vector<std::uint32_t> px(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[y * w + x] = 0xFF000000 | (static_cast<std::uint32_t>(x * 20) << 16) | (static_cast<std::uint32_t>(y * 20) << 8);
    return px;
}

const RECT kNone = {0, 0, 0, 0};

} // namespace

TEST(DrawImage, NinePartKeepsCornersAndStretchesTheRest)
{
    Bitmap bmp(6, 6, NinePart());
    for (bool alpha : {false, true}) {
        SCOPED_TRACE(alpha ? "blend" : "opaque");
        Surface s(20, 20);
        const RECT dest = {0, 0, 20, 20};
        CDrawEngine::DrawImage(s.dc, bmp.handle, dest, dest, RECT{0, 0, 6, 6}, RECT{2, 2, 2, 2}, alpha);
        struct { int x, y; std::uint32_t c; } probes[] = {
            {0, 0, TL}, {1, 1, TL}, {10, 0, T}, {19, 1, TR}, {18, 0, TR}, {0, 10, L}, {2, 2, M},
            {10, 10, M}, {17, 17, M}, {19, 10, R}, {0, 19, BL}, {10, 18, B}, {19, 19, BR},
        };
        for (const auto& p : probes)
            EXPECT_EQ(s.Rgb(p.x, p.y), p.c & 0xFFFFFF) << p.x << "," << p.y;
    }
}

TEST(DrawImage, HoleLeavesTheMiddleOut)
{
    Bitmap bmp(6, 6, NinePart());
    Surface s(20, 20);
    const RECT dest = {0, 0, 20, 20};
    CDrawEngine::DrawImage(s.dc, bmp.handle, dest, dest, RECT{0, 0, 6, 6}, RECT{2, 2, 2, 2}, false, 255, true);
    EXPECT_EQ(s.Rgb(10, 10), kWhite);
    EXPECT_EQ(s.Rgb(10, 0), T & 0xFFFFFF);
    EXPECT_EQ(s.Rgb(19, 19), BR & 0xFFFFFF);

    // Without corners and at the image's size the hole is moot in opaque mode (one copy)...
    Bitmap small(4, 4, Ramp(4, 4));
    Surface same(4, 4);
    CDrawEngine::DrawImage(same.dc, small.handle, RECT{0, 0, 4, 4}, RECT{0, 0, 4, 4}, RECT{0, 0, 4, 4}, kNone, false,
                           255, true);
    EXPECT_EQ(same.At(3, 3) & 0xFFFFFF, Ramp(4, 4)[15] & 0xFFFFFF);
    // ...while blend mode draws nothing at all.
    Surface blended(4, 4);
    CDrawEngine::DrawImage(blended.dc, small.handle, RECT{0, 0, 4, 4}, RECT{0, 0, 4, 4}, RECT{0, 0, 4, 4}, kNone, true,
                           255, true);
    EXPECT_EQ(blended.Rgb(3, 3), kWhite);
}

TEST(DrawImage, TilesTheMiddleAndCutsTheLastTile)
{
    const std::vector<std::uint32_t> ramp = Ramp(10, 4);
    Bitmap bmp(10, 4, ramp);
    for (bool alpha : {false, true}) {
        SCOPED_TRACE(alpha ? "blend" : "opaque");
        // xtiled: a 10-pixel middle over 25 pixels gives columns at 0, 10 and 20 (5 wide).
        Surface x(25, 4);
        CDrawEngine::DrawImage(x.dc, bmp.handle, RECT{0, 0, 25, 4}, RECT{0, 0, 25, 4}, RECT{0, 0, 10, 4}, kNone, alpha,
                               255, false, true, false);
        for (int px : {0, 9, 10, 15, 20, 24})
            EXPECT_EQ(x.Rgb(px, 2), ramp[2 * 10 + px % 10] & 0xFFFFFF) << px;

        // ytiled: rows of the source's 4-pixel height, each spanning the full width (stretched).
        Surface y(10, 10);
        CDrawEngine::DrawImage(y.dc, bmp.handle, RECT{0, 0, 10, 10}, RECT{0, 0, 10, 10}, RECT{0, 0, 10, 4}, kNone,
                               alpha, 255, false, false, true);
        for (int py : {0, 3, 4, 7, 8, 9})
            EXPECT_EQ(y.Rgb(5, py), ramp[(py % 4) * 10 + 5] & 0xFFFFFF) << py;

        // Both: a grid of unstretched tiles.
        Surface g(25, 10);
        CDrawEngine::DrawImage(g.dc, bmp.handle, RECT{0, 0, 25, 10}, RECT{0, 0, 25, 10}, RECT{0, 0, 10, 4}, kNone,
                               alpha, 255, false, true, true);
        for (int py : {0, 5, 9})
            for (int px : {0, 13, 24})
                EXPECT_EQ(g.Rgb(px, py), ramp[(py % 4) * 10 + px % 10] & 0xFFFFFF) << px << "," << py;
    }
}

TEST(DrawImage, TiledWithCornersStartsInsideTheBorders)
{
    Bitmap bmp(6, 6, NinePart());
    Surface s(20, 20);
    const RECT dest = {0, 0, 20, 20};
    CDrawEngine::DrawImage(s.dc, bmp.handle, dest, dest, RECT{0, 0, 6, 6}, RECT{2, 2, 2, 2}, false, 255, false, true,
                           true);
    EXPECT_EQ(s.Rgb(2, 2), M & 0xFFFFFF);
    EXPECT_EQ(s.Rgb(17, 17), M & 0xFFFFFF);
    EXPECT_EQ(s.Rgb(1, 10), L & 0xFFFFFF);
}

TEST(DrawImage, BordersWithoutASourceMiddleFillTheTarget)
{
    Bitmap bmp(6, 6, NinePart());
    for (bool xtiled : {false, true}) {
        SCOPED_TRACE(xtiled ? "tiled" : "stretched");
        Surface s(20, 20);
        const RECT dest = {0, 0, 20, 20};
        // 4 + 4 > 6: no middle, edges or top/bottom to stretch; the corners meet in the middle
        // instead of leaving a gap (and no piece gets a negative source size).
        CDrawEngine::DrawImage(s.dc, bmp.handle, dest, dest, RECT{0, 0, 6, 6}, RECT{4, 4, 4, 4}, false, 255, false,
                               xtiled, xtiled);
        EXPECT_EQ(s.Rgb(0, 0), TL & 0xFFFFFF);
        EXPECT_EQ(s.Rgb(19, 19), BR & 0xFFFFFF);
        EXPECT_NE(s.Rgb(9, 9), kWhite);
        EXPECT_NE(s.Rgb(10, 10), kWhite);
        EXPECT_NE(s.Rgb(10, 1), kWhite);
    }
    // A middle of zero width (2 + 2 of a 4-pixel source) tiles nothing instead of dividing by
    // zero; the borders cover the width between them.
    Bitmap four(4, 4, Ramp(4, 4));
    Surface z(20, 20);
    CDrawEngine::DrawImage(z.dc, four.handle, RECT{0, 0, 20, 20}, RECT{0, 0, 20, 20}, RECT{0, 0, 4, 4},
                           RECT{2, 0, 2, 0}, false, 255, false, true, true);
    EXPECT_NE(z.Rgb(10, 10), kWhite);
    EXPECT_NE(z.Rgb(0, 10), kWhite);
}

TEST(DrawImage, BordersWiderThanTheTargetShrinkInProportion)
{
    // A 9 x 8 bar whose 4-pixel borders are larger than half of a 6-pixel-high target: the
    // borders shrink to 3 + 3 rows and meet, with no row drawn twice or left out.
    Bitmap bmp(6, 6, NinePart());
    Surface s(20, 20);
    const RECT dest = {0, 0, 20, 6};
    CDrawEngine::DrawImage(s.dc, bmp.handle, dest, dest, RECT{0, 0, 6, 6}, RECT{1, 2, 1, 2}, RECT{4, 4, 4, 4},
                           false, 255, false, false, false);
    EXPECT_EQ(s.Rgb(0, 0), TL & 0xFFFFFF);
    EXPECT_EQ(s.Rgb(3, 2), TL & 0xFFFFFF);
    EXPECT_EQ(s.Rgb(0, 3), BL & 0xFFFFFF);
    EXPECT_EQ(s.Rgb(19, 5), BR & 0xFFFFFF);
    EXPECT_EQ(s.Rgb(10, 6), kWhite);
}

TEST(DrawImage, FadeBlendsEvenOpaqueImages)
{
    Bitmap bmp(2, 2, std::vector<std::uint32_t>(4, 0xFF000000));
    Surface s(4, 4);
    CDrawEngine::DrawImage(s.dc, bmp.handle, RECT{0, 0, 4, 4}, RECT{0, 0, 4, 4}, RECT{0, 0, 2, 2}, kNone, false, 128);
    EXPECT_TRUE(Near(s.At(1, 1), 0xFF7F7F7F)) << std::hex << s.At(1, 1);

    // A premultiplied half-red pixel over white.
    Bitmap half(1, 1, std::vector<std::uint32_t>(1, 0x80800000));
    Surface h(2, 2);
    CDrawEngine::DrawImage(h.dc, half.handle, RECT{0, 0, 2, 2}, RECT{0, 0, 2, 2}, RECT{0, 0, 1, 1}, kNone, true);
    EXPECT_TRUE(Near(h.At(0, 0), 0xFFFF7F7F)) << std::hex << h.At(0, 0);
}

TEST(DrawImage, OnlyWhatMeetsThePaintRectangle)
{
    const std::vector<std::uint32_t> ramp = Ramp(8, 8);
    Bitmap bmp(8, 8, ramp);
    // Same size, opaque: only the visible part is copied, from the matching source offset.
    Surface s(12, 12);
    CDrawEngine::DrawImage(s.dc, bmp.handle, RECT{2, 2, 10, 10}, RECT{6, 6, 12, 12}, RECT{0, 0, 8, 8}, kNone, false);
    EXPECT_EQ(s.Rgb(5, 5), kWhite);
    EXPECT_EQ(s.Rgb(6, 6), ramp[4 * 8 + 4] & 0xFFFFFF);
    EXPECT_EQ(s.Rgb(9, 9), ramp[7 * 8 + 7] & 0xFFFFFF);

    // Nine-part: a border piece outside the paint rectangle is skipped whole.
    Bitmap nine(6, 6, NinePart());
    Surface n(20, 20);
    CDrawEngine::DrawImage(n.dc, nine.handle, RECT{0, 0, 20, 20}, RECT{0, 10, 20, 20}, RECT{0, 0, 6, 6},
                           RECT{2, 2, 2, 2}, false);
    EXPECT_EQ(n.Rgb(10, 0), kWhite);
    EXPECT_EQ(n.Rgb(0, 0), kWhite);
    EXPECT_EQ(n.Rgb(10, 19), B & 0xFFFFFF);
    // A piece that meets the paint rectangle is drawn whole, also outside it.
    EXPECT_EQ(n.Rgb(0, 5), L & 0xFFFFFF);
    EXPECT_EQ(n.Rgb(10, 5), M & 0xFFFFFF);

    // A source part: its middle only.
    Surface p(2, 2);
    CDrawEngine::DrawImage(p.dc, nine.handle, RECT{0, 0, 2, 2}, RECT{0, 0, 2, 2}, RECT{2, 2, 4, 4}, kNone, false);
    EXPECT_EQ(p.Rgb(1, 1), M & 0xFFFFFF);
}

// An opaque middle (and opaque edges next to it) of a large drawing is copied, the rest
// blended: the drawing is the same as blending every piece.
TEST(DrawImageData, ComposedOpaquePartIsCopiedAndLooksTheSame)
{
    struct Image {
        const char* what;
        bool opaqueEdges;  // the top and bottom edges opaque too, the corners and sides not
        RECT core;         // the part copied at 180 x 160
    } const images[] = {
        {"opaque middle", false, {2, 2, 178, 158}},
        {"opaque middle and edges", true, {2, 0, 178, 160}},
    };
    const RECT source = {0, 0, 6, 6};
    const RECT corner = {2, 2, 2, 2};
    for (const Image& im : images) {
        SCOPED_TRACE(im.what);
        std::vector<std::uint32_t> px = NinePart();
        for (std::uint32_t& p : px) {
            const std::uint32_t rgb = p & 0x00FFFFFF;
            const bool opaque = rgb == (M & 0x00FFFFFF) ||
                                (im.opaqueEdges && (rgb == (T & 0x00FFFFFF) || rgb == (B & 0x00FFFFFF)));
            p = opaque ? (p | 0xFF000000) : (p & 0x007F7F7F) | 0x80000000;
        }
        ImageData image;
        image.hBitmap = drawtest::MakeBitmap(6, 6, px.data());
        image.width = image.height = 6;
        image.alphaChannel = true;
        struct Case {
            const char* what;
            RECT dest, paint;
            BYTE fade;
        } const cases[] = {
            {"whole", {1, 1, 181, 161}, {0, 0, 200, 200}, 255},
            {"part of it to paint", {1, 1, 181, 161}, {40, 0, 160, 150}, 255},
            {"small part of it to paint (blended in one call)", {1, 1, 181, 161}, {0, 0, 30, 30}, 255},
            {"faded", {1, 1, 181, 161}, {0, 0, 200, 200}, 100},
            // Below 128 x 128 pixels, but with enough opaque middle to be worth a copy.
            {"button-sized", {3, 5, 107, 45}, {0, 0, 200, 200}, 255},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            Surface pieces(200, 200), composed(200, 200);
            CDrawEngine::DrawImage(pieces.dc, image.hBitmap, c.dest, c.dest, source, corner, true, c.fade, false);
            CDrawEngine::DrawImageData(composed.dc, &image, c.dest, c.paint, source, corner, c.fade, false);
            for (int y = 0; y < 200; ++y) {
                for (int x = 0; x < 200; ++x) {
                    const POINT pt = {x, y};
                    const std::uint32_t want = PtInRect(&c.paint, pt) != FALSE ? pieces.At(x, y) : 0xFFFFFFFF;
                    ASSERT_TRUE(Near(composed.At(x, y), want)) << x << "," << y << ": " << std::hex
                                                               << composed.At(x, y) << " against " << want;
                }
            }
        }
        const RECT& core = image.composed[0].opaque;
        EXPECT_EQ(core.left, im.core.left);
        EXPECT_EQ(core.top, im.core.top);
        EXPECT_EQ(core.right, im.core.right);
        EXPECT_EQ(core.bottom, im.core.bottom);
        CDrawEngine::FreeImage(&image, false);
    }
}

TEST(DrawImageData, ComposedNinePartBlendsLikeItsPieces)
{
    // Translucent premultiplied borders around a half-transparent middle.
    std::vector<std::uint32_t> px = NinePart();
    for (std::uint32_t& p : px)
        p = (p & 0x00FFFFFF) == (M & 0x00FFFFFF) ? 0x80004000 : (p & 0x007F7F7F) | 0xC0000000;
    ImageData image;
    image.hBitmap = drawtest::MakeBitmap(6, 6, px.data());
    image.width = image.height = 6;
    image.alphaChannel = true;
    const RECT source = {0, 0, 6, 6};
    const RECT corner = {2, 2, 2, 2};
    struct Case {
        const char* what;
        RECT dest, paint;
        BYTE fade;
        bool hole;
    } const cases[] = {
        {"whole", {1, 1, 19, 15}, {0, 0, 20, 20}, 255, false},
        {"faded", {1, 1, 19, 15}, {0, 0, 20, 20}, 128, false},
        {"hole", {0, 0, 20, 20}, {0, 0, 20, 20}, 255, true},
        {"part of it to paint", {0, 0, 20, 20}, {5, 3, 12, 18}, 255, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Surface pieces(20, 20), composed(20, 20);
        CDrawEngine::DrawImage(pieces.dc, image.hBitmap, c.dest, c.dest, source, corner, true, c.fade, c.hole);
        CDrawEngine::DrawImageData(composed.dc, &image, c.dest, c.paint, source, corner, c.fade, c.hole);
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 20; ++x) {
                const POINT pt = {x, y};
                const bool painted = PtInRect(&c.paint, pt) != FALSE;
                const std::uint32_t want = painted ? pieces.At(x, y) : 0xFFFFFFFF;
                ASSERT_TRUE(Near(composed.At(x, y), want)) << x << "," << y << ": " << std::hex << composed.At(x, y)
                                                           << " against " << want;
            }
        }
    }
    // Drawn again at a size it has: the same drawing; a fifth size replaces the oldest.
    HBITMAP kept = image.composed[0].bitmap;
    ASSERT_NE(kept, nullptr);
    // The DC that holds a drawing selected goes with it (a selected bitmap cannot be deleted).
    HDC keptDc = image.composed[0].dc;
    ASSERT_NE(keptDc, nullptr);
    Surface again(40, 40);
    CDrawEngine::DrawImageData(again.dc, &image, RECT{1, 1, 19, 15}, RECT{0, 0, 40, 40}, source, corner);
    EXPECT_EQ(image.composed[0].bitmap, kept);
    for (int size = 21; size < 25; ++size)
        CDrawEngine::DrawImageData(again.dc, &image, RECT{0, 0, size, size}, RECT{0, 0, 40, 40}, source, corner);
    EXPECT_EQ(GetObjectType(kept), 0u) << "replaced and freed";
    EXPECT_EQ(GetObjectType(keptDc), 0u) << "replaced and freed";
    std::vector<HBITMAP> slots;
    std::vector<HDC> slotDcs;
    for (const ComposedImage& slot : image.composed) {
        slots.push_back(slot.bitmap);
        slotDcs.push_back(slot.dc);
    }
    CDrawEngine::FreeImage(&image, false);
    for (HBITMAP slot : slots)
        EXPECT_EQ(GetObjectType(slot), 0u) << "freed with the image";
    for (HDC slot : slotDcs)
        EXPECT_EQ(GetObjectType(slot), 0u) << "freed with the image";
    EXPECT_EQ(image.composed[0].bitmap, nullptr);
}
