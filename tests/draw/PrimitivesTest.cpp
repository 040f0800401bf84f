// Fills, gradients, outlines, ARGB bitmaps, the blend fallback and clip guards, on DIB sections.
#include "ui/draw/DrawClip.h"
#include "ui/draw/DrawEngine.h"

#include "tests/draw/DrawTestUtil.h"

#include <gtest/gtest.h>

using namespace SkinUI;
using drawtest::Near;
using drawtest::Surface;

namespace {

// Runs a check once with the platform's msimg32 and once with our fallbacks.
struct FallbackMode
{
    explicit FallbackMode(bool force) { CDrawEngine::ForceFallbacks(force); }
    ~FallbackMode() { CDrawEngine::ForceFallbacks(false); }
};

const bool kModes[] = {false, true};

int CountRgb(const Surface& s, std::uint32_t rgb, const RECT& area)
{
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (s.Rgb(x, y) == rgb)
                ++n;
    return n;
}

} // namespace

TEST(DrawColor, OpaqueTransparentAndTranslucent)
{
    for (bool fallback : kModes) {
        SCOPED_TRACE(fallback ? "fallback" : "msimg32");
        FallbackMode mode(fallback);
        Surface s(8, 8);
        const RECT rc = {2, 2, 6, 6};
        CDrawEngine::DrawColor(s.dc, rc, 0x00FF0000);
        EXPECT_EQ(s.At(3, 3), 0xFFFFFFFFu);

        CDrawEngine::DrawColor(s.dc, rc, 0xFFFF0000);
        EXPECT_EQ(s.Rgb(2, 2), 0xFF0000u);
        EXPECT_EQ(s.Rgb(5, 5), 0xFF0000u);
        EXPECT_EQ(s.Rgb(6, 6), 0xFFFFFFu);
        EXPECT_EQ(s.Rgb(1, 1), 0xFFFFFFu);

        // Half red over white and over black: the one-pixel source must be premultiplied.
        s.Fill(0xFFFFFFFF);
        CDrawEngine::DrawColor(s.dc, rc, 0x80FF0000);
        EXPECT_TRUE(Near(s.At(3, 3), 0xFFFF7F7F)) << std::hex << s.At(3, 3);
        EXPECT_EQ(s.At(1, 1), 0xFFFFFFFFu);
        s.Fill(0xFF000000);
        CDrawEngine::DrawColor(s.dc, rc, 0x80FF0000);
        EXPECT_TRUE(Near(s.At(3, 3), 0xFF800000)) << std::hex << s.At(3, 3);
    }
}

TEST(AlphaBlendFallback, MatchesThePlatformOnPremultipliedSources)
{
    // Premultiplied pixels: opaque blue, half red, transparent, half grey; with a fade too.
    const std::uint32_t pixels[4] = {0xFF0000FF, 0x80800000, 0x00000000, 0x80404040};
    HBITMAP bmp = drawtest::MakeBitmap(4, 1, pixels);
    ASSERT_NE(bmp, nullptr);
    const RECT dest = {0, 0, 4, 1};
    const RECT part = {0, 0, 4, 1};
    const RECT none = {0, 0, 0, 0};
    for (BYTE fade : {BYTE(255), BYTE(128)}) {
        Surface platform(4, 1), ours(4, 1);
        {
            FallbackMode mode(false);
            CDrawEngine::DrawImage(platform.dc, bmp, dest, dest, part, none, true, fade);
        }
        {
            FallbackMode mode(true);
            CDrawEngine::DrawImage(ours.dc, bmp, dest, dest, part, none, true, fade);
        }
        for (int x = 0; x < 4; ++x)
            EXPECT_TRUE(Near(platform.At(x, 0), ours.At(x, 0), 2))
                << "fade " << int(fade) << " x " << x << std::hex << " " << platform.At(x, 0) << " " << ours.At(x, 0);
    }
    // Half red over white is not darkened twice.
    Surface s(4, 1);
    {
        FallbackMode mode(true);
        CDrawEngine::DrawImage(s.dc, bmp, dest, dest, part, none, true, 255);
    }
    EXPECT_TRUE(Near(s.At(1, 0), 0xFFFF7F7F)) << std::hex << s.At(1, 0);
    DeleteObject(bmp);
}

TEST(AlphaBlendFallback, ConstantAlphaOnlyAndBadSizes)
{
    Surface src(1, 1, 0xFF0000FF), dst(1, 1, 0xFFFFFFFF);
    BLENDFUNCTION bf = {AC_SRC_OVER, 0, 128, 0};
    EXPECT_TRUE(CDrawEngine::AlphaBlendFallback(dst.dc, 0, 0, 1, 1, src.dc, 0, 0, 1, 1, bf));
    EXPECT_TRUE(Near(dst.At(0, 0), 0xFF7F7FFF)) << std::hex << dst.At(0, 0);
    EXPECT_FALSE(CDrawEngine::AlphaBlendFallback(dst.dc, 0, 0, 0, 1, src.dc, 0, 0, 1, 1, bf));
    EXPECT_FALSE(CDrawEngine::AlphaBlendFallback(dst.dc, 0, 0, 1, 1, src.dc, 0, 0, 1, -1, bf));
}

TEST(MixColors, WeightsEachChannelAndDropsAlpha)
{
    EXPECT_EQ(CDrawEngine::MixColors(0xFF204080, 0.5, 0xFF000000, 0.5), 0x00102040u);
    EXPECT_EQ(CDrawEngine::MixColors(0x00FFFFFF, 1.0, 0x00010101, 1.0), 0x00000000u); // 256 & 0xFF
    EXPECT_EQ(CDrawEngine::MixColors(0x00FF0000, 0.25, 0x0000FF00, 0.75), 0x003FBF00u);
}

TEST(DrawGradient, TransparentDrawsNothingOpaqueFillsBands)
{
    for (bool fallback : kModes) {
        SCOPED_TRACE(fallback ? "fallback" : "msimg32");
        FallbackMode mode(fallback);
        Surface s(16, 16);
        const RECT rc = {0, 0, 16, 16};
        CDrawEngine::DrawGradient(s.dc, rc, 0x00000000, 0x00FFFFFF, true, 8);
        EXPECT_EQ(s.At(8, 8), 0xFFFFFFFFu);

        // Red at the top to blue at the bottom.
        CDrawEngine::DrawGradient(s.dc, rc, 0xFFFF0000, 0xFF0000FF, true, 64);
        EXPECT_GT(s.Rgb(8, 0) >> 16, 0xE0u);
        EXPECT_GT(s.Rgb(8, 15) & 0xFF, 0xE0u);
        EXPECT_EQ(s.Rgb(0, 7), s.Rgb(15, 7));
        // Horizontal: green at the left.
        CDrawEngine::DrawGradient(s.dc, rc, 0xFF00FF00, 0xFF000000, false, 64);
        EXPECT_GT((s.Rgb(0, 8) >> 8) & 0xFF, 0xE0u);
        EXPECT_LT((s.Rgb(15, 8) >> 8) & 0xFF, 0x20u);
        EXPECT_EQ(s.Rgb(3, 0), s.Rgb(3, 15));
    }
}

TEST(DrawGradient, FallbackBandsFollowTheSteps)
{
    FallbackMode mode(true);
    Surface s(16, 16, 0);
    const RECT rc = {0, 0, 16, 16};
    // 8 steps: 8 bands of 2 rows, from the second colour at the bottom upwards.
    CDrawEngine::DrawGradient(s.dc, rc, 0xFF000000, 0xFFF8F8F8, true, 8);
    EXPECT_EQ(s.At(0, 15), 0xFFF8F8F8u); // the band at the second colour's edge has exactly it
    EXPECT_EQ(s.At(0, 14), 0xFFF8F8F8u);
    EXPECT_EQ(s.At(0, 0), 0xFF1F1F1Fu); // 1/8 of the second colour left at the first colour's edge
    EXPECT_EQ(s.At(0, 13), 0xFFD9D9D9u); // (0xF8 * 7) >> 3
    int distinct = 1;
    for (int y = 1; y < 16; ++y)
        if (s.At(0, y) != s.At(0, y - 1))
            ++distinct;
    EXPECT_EQ(distinct, 8);

    // 3 steps: 2 bands; horizontal bands run from the right.
    CDrawEngine::DrawGradient(s.dc, rc, 0xFF000000, 0xFF0000FE, false, 3);
    EXPECT_EQ(s.At(15, 0), 0xFF0000FEu);
    EXPECT_EQ(s.At(8, 0), 0xFF0000FEu);
    EXPECT_EQ(s.At(7, 0), 0xFF00007Fu);
    EXPECT_EQ(s.At(0, 9), 0xFF00007Fu);
}

TEST(DrawGradient, TranslucentBlendsAtTheMeanAlpha)
{
    for (bool fallback : kModes) {
        SCOPED_TRACE(fallback ? "fallback" : "msimg32");
        FallbackMode mode(fallback);
        Surface s(8, 8);
        const RECT rc = {0, 0, 8, 4};
        // Alphas 0xFF and 0x80 give 191: black over white leaves 255 - 191 = 64.
        CDrawEngine::DrawGradient(s.dc, rc, 0xFF000000, 0x80000000, true, 64);
        EXPECT_TRUE(Near(s.At(3, 2), 0xFF404040, 2)) << std::hex << s.At(3, 2);
        EXPECT_EQ(s.At(3, 5), 0xFFFFFFFFu);
    }
}

TEST(DrawLine, DrawsBetweenTheCorners)
{
    Surface s(10, 10);
    CDrawEngine::DrawLine(s.dc, RECT{1, 4, 9, 4}, 1, 0xFF00FF00);
    EXPECT_EQ(s.Rgb(1, 4), 0x00FF00u);
    EXPECT_EQ(s.Rgb(8, 4), 0x00FF00u);
    EXPECT_EQ(s.Rgb(9, 4), 0xFFFFFFu); // the end point is not drawn
    EXPECT_EQ(s.Rgb(4, 3), 0xFFFFFFu);
    CDrawEngine::DrawLine(s.dc, RECT{2, 0, 2, 10}, 1, 0xFFFF0000, PS_NULL);
    EXPECT_EQ(s.Rgb(2, 5), 0xFFFFFFu);
}

TEST(DrawRect, EveryBorderStyle)
{
    struct Case {
        int style;
        int width;
        bool drawn;
        bool gaps;
    } cases[] = {
        {PS_SOLID, 1, true, false},     {PS_SOLID, 3, true, false},     {PS_DASH, 1, true, true},
        {PS_DOT, 1, true, true},        {PS_DASHDOT, 1, true, true},    {PS_DASHDOTDOT, 1, true, true},
        {PS_NULL, 1, false, false},     {PS_INSIDEFRAME, 2, true, false},
    };
    const std::uint32_t red = 0xFF0000;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << " width " << c.width);
        Surface s(60, 20);
        const RECT rc = {5, 5, 55, 15};
        CDrawEngine::DrawRect(s.dc, rc, c.width, 0xFFFF0000, c.style);
        // Wide pens may round the outermost corner pixels.
        const RECT top = {rc.left + 1, rc.top, rc.right - 1, rc.top + 1};
        const int onTop = CountRgb(s, red, top);
        if (!c.drawn) {
            EXPECT_EQ(CountRgb(s, red, RECT{0, 0, 60, 20}), 0);
            continue;
        }
        if (c.gaps) {
            EXPECT_GT(onTop, 0);
            EXPECT_LT(onTop, rc.right - rc.left - 2);
        } else {
            EXPECT_EQ(onTop, rc.right - rc.left - 2);
            // Solid outlines stay inside: nothing outside the rectangle, the full width inside.
            EXPECT_EQ(s.Rgb(rc.left - 1, 10), 0xFFFFFFu);
            EXPECT_EQ(s.Rgb(30, rc.top - 1), 0xFFFFFFu);
            EXPECT_EQ(s.Rgb(rc.right, 10), 0xFFFFFFu);
            EXPECT_EQ(s.Rgb(rc.left + c.width - 1, 10), red);
            EXPECT_EQ(s.Rgb(rc.left + c.width, 10), 0xFFFFFFu);
            EXPECT_EQ(s.Rgb(rc.right - c.width, 10), red);
        }
        // Hollow: the middle is untouched.
        EXPECT_EQ(s.Rgb(30, 10), 0xFFFFFFu);
    }
}

TEST(DrawRoundRect, CornersAreRounded)
{
    Surface s(40, 40);
    const RECT rc = {5, 5, 35, 35};
    CDrawEngine::DrawRoundRect(s.dc, rc, 1, 12, 12, 0xFF0000FF);
    EXPECT_EQ(s.Rgb(20, 5), 0x0000FFu);
    EXPECT_EQ(s.Rgb(5, 20), 0x0000FFu);
    EXPECT_EQ(s.Rgb(5, 5), 0xFFFFFFu);
    EXPECT_EQ(s.Rgb(34, 34), 0xFFFFFFu);
    EXPECT_EQ(s.Rgb(20, 20), 0xFFFFFFu);
    // A dashed rounded outline keeps its gaps.
    Surface d(40, 40);
    CDrawEngine::DrawRoundRect(d.dc, rc, 1, 12, 12, 0xFF0000FF, PS_DASH);
    const int top = CountRgb(d, 0x0000FF, RECT{12, 5, 28, 6});
    EXPECT_GT(top, 0);
    EXPECT_LT(top, 16);
}

TEST(CreateArgbBitmap, BottomUpThirtyTwoBits)
{
    DWORD* bits = nullptr;
    HBITMAP bmp = CDrawEngine::CreateArgbBitmap(nullptr, 3, 2, &bits);
    ASSERT_NE(bmp, nullptr);
    ASSERT_NE(bits, nullptr);
    DIBSECTION dib = {};
    ASSERT_EQ(GetObjectW(bmp, sizeof(dib), &dib), static_cast<int>(sizeof(dib)));
    EXPECT_EQ(dib.dsBm.bmBitsPixel, 32);
    EXPECT_EQ(dib.dsBmih.biHeight, 2);
    // Bottom-up: the first stored row is the bottom one.
    bits[0] = 0x00FF0000;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bmp);
    EXPECT_EQ(GetPixel(dc, 0, 1), RGB(255, 0, 0));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bmp);
    EXPECT_EQ(CDrawEngine::CreateArgbBitmap(nullptr, 0, 5, &bits), nullptr);
    EXPECT_EQ(bits, nullptr);
}

TEST(DrawClip, GuardsNestAndRestore)
{
    Surface s(20, 20);
    const RECT all = {0, 0, 20, 20};
    {
        CDrawClip outer;
        CDrawClip::ClipToRect(s.dc, RECT{0, 0, 10, 20}, outer);
        {
            CDrawClip inner;
            CDrawClip::ClipToRect(s.dc, RECT{5, 0, 20, 10}, inner);
            CDrawEngine::DrawColor(s.dc, all, 0xFFFF0000);
            EXPECT_EQ(CountRgb(s, 0xFF0000, all), 5 * 10);
            EXPECT_EQ(s.Rgb(5, 0), 0xFF0000u);
            EXPECT_EQ(s.Rgb(4, 0), 0xFFFFFFu);
            EXPECT_EQ(s.Rgb(10, 0), 0xFFFFFFu);

            CDrawClip::SuspendClip(s.dc, inner);
            CDrawEngine::DrawColor(s.dc, all, 0xFF00FF00);
            EXPECT_EQ(CountRgb(s, 0x00FF00, all), 10 * 20);
            CDrawClip::ResumeClip(s.dc, inner);
            CDrawEngine::DrawColor(s.dc, all, 0xFF0000FF);
            EXPECT_EQ(CountRgb(s, 0x0000FF, all), 5 * 10);
        }
        s.Fill(0xFFFFFFFF);
        CDrawEngine::DrawColor(s.dc, all, 0xFFFF0000);
        EXPECT_EQ(CountRgb(s, 0xFF0000, all), 10 * 20);
    }
    s.Fill(0xFFFFFFFF);
    CDrawEngine::DrawColor(s.dc, all, 0xFFFF0000);
    EXPECT_EQ(CountRgb(s, 0xFF0000, all), 20 * 20);
}

TEST(DrawClip, RoundRectCutsTheCorners)
{
    Surface s(20, 20);
    const RECT all = {0, 0, 20, 20};
    {
        CDrawClip clip;
        CDrawClip::ClipToRoundRect(s.dc, RECT{0, 0, 20, 20}, RECT{2, 2, 17, 17}, 8, 8, clip);
        CDrawEngine::DrawColor(s.dc, all, 0xFFFF0000);
    }
    EXPECT_EQ(s.Rgb(9, 9), 0xFF0000u);
    EXPECT_EQ(s.Rgb(9, 2), 0xFF0000u);
    EXPECT_EQ(s.Rgb(2, 2), 0xFFFFFFu);  // cut corner
    EXPECT_EQ(s.Rgb(1, 9), 0xFFFFFFu);  // outside the item
    EXPECT_EQ(s.Rgb(16, 9), 0xFF0000u); // the item's last column is inside
    EXPECT_EQ(s.Rgb(18, 9), 0xFFFFFFu);
}

// Clip regions are in device units, guard rectangles in the DC's logical units: a DC whose window
// origin is moved (as when a child window is printed into its parent's DC) still clips where it draws.
TEST(DrawClip, FollowsAMovedWindowOrigin)
{
    Surface s(40, 40);
    const RECT all = {0, 0, 40, 40};
    SetWindowOrgEx(s.dc, -10, -10, nullptr); // logical (0, 0) is device (10, 10)
    {
        CDrawClip rect;
        CDrawClip::ClipToRect(s.dc, RECT{0, 0, 5, 5}, rect);
        CDrawEngine::DrawColor(s.dc, all, 0xFFFF0000);
        {
            CDrawClip round;
            CDrawClip::ClipToRoundRect(s.dc, RECT{0, 0, 20, 20}, RECT{0, 0, 3, 3}, 0, 0, round);
            CDrawEngine::DrawColor(s.dc, all, 0xFF00FF00);
        }
    }
    SetWindowOrgEx(s.dc, 0, 0, nullptr);
    // Red fills the 5 x 5 device square at (10, 10); green only its corner at the item.
    EXPECT_EQ(CountRgb(s, 0xFF0000, all) + CountRgb(s, 0x00FF00, all), 5 * 5);
    EXPECT_EQ(CountRgb(s, 0xFF0000, RECT{10, 10, 15, 15}) + CountRgb(s, 0x00FF00, RECT{10, 10, 15, 15}), 5 * 5);
    EXPECT_EQ(s.Rgb(11, 11), 0x00FF00u);
    EXPECT_EQ(s.Rgb(14, 14), 0xFF0000u);
    EXPECT_EQ(s.Rgb(9, 9), 0xFFFFFFu);
    EXPECT_EQ(s.Rgb(15, 10), 0xFFFFFFu);
}

TEST(AlphaBlendFallback, PlatformEntryComesFromTheSystemDirectory)
{
    AlphaBlendFn platform = CDrawEngine::GetAlphaBlend();
    EXPECT_NE(platform, &CDrawEngine::AlphaBlendFallback);
    HMODULE owner = nullptr;
    ASSERT_TRUE(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                   reinterpret_cast<LPCWSTR>(reinterpret_cast<void*>(platform)), &owner));
    wchar_t path[MAX_PATH] = {}, system[MAX_PATH] = {};
    GetModuleFileNameW(owner, path, MAX_PATH);
    GetSystemDirectoryW(system, MAX_PATH);
    EXPECT_EQ(_wcsnicmp(path, system, wcslen(system)), 0);
    {
        FallbackMode mode(true);
        EXPECT_EQ(CDrawEngine::GetAlphaBlend(), &CDrawEngine::AlphaBlendFallback);
    }
}

// A clip that is not a rectangle (the paint's region of several parts) is put back as it was,
// not as its bounding box; a guard around the whole clip, or inside it, keeps its shape.
TEST(DrawClip, IrregularClipComesBackExactly)
{
    struct Case
    {
        RECT guard;
        int insideGuard; // pixels painted while the guard holds
    };
    const Case cases[] = {
        {{0, 0, 20, 20}, 10 * 20 + 10 * 10}, // around the whole clip
        {{0, 0, 10, 20}, 10 * 20},           // the left part only
        {{12, 12, 18, 18}, 6 * 6},           // inside the lower right part
    };
    const RECT all = {0, 0, 20, 20};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.guard.left * 100 + c.guard.top);
        Surface s(20, 20);
        // An L: the left half, and the lower right quarter.
        CRegionHandle shape(CreateRectRgn(0, 0, 10, 20));
        CRegionHandle quarter(CreateRectRgn(10, 10, 20, 20));
        CombineRgn(shape, shape, quarter, RGN_OR);
        SelectClipRgn(s.dc, shape);
        {
            CDrawClip clip;
            CDrawClip::ClipToRect(s.dc, c.guard, clip);
            CDrawEngine::DrawColor(s.dc, all, 0xFFFF0000);
            EXPECT_EQ(CountRgb(s, 0xFF0000, all), c.insideGuard);
        }
        s.Fill(0xFFFFFFFF);
        CDrawEngine::DrawColor(s.dc, all, 0xFF00FF00);
        EXPECT_EQ(CountRgb(s, 0x00FF00, all), 10 * 20 + 10 * 10);
        EXPECT_EQ(s.Rgb(15, 5), 0xFFFFFFu) << "the missing quarter stays out";
        SelectClipRgn(s.dc, nullptr);
    }
}
