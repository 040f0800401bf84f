// Paint costs of the drawing engine against a floor measured in the same run: one BitBlt of the surface.
#include "bench/Bench.h"

#include "ui/core/WindowManager.h"
#include "ui/draw/DrawEngine.h"
#include "ui/draw/ImageAttr.h"
#include "ui/draw/ImageData.h"
#include "tests/draw/DrawSurface.h"

#include <string>
#include <vector>

using namespace SkinUI;

namespace {

// A 24 x 24 nine-part source with 8-pixel borders and a translucent middle.
ImageData* MakeNinePart()
{
    // Pixels are laid out row by row in R, G, B, A order. The colour ramps reach at most 23 * 10 =
    // 230, so they fit a byte without wrapping.
    std::vector<BYTE> rgba(24 * 24 * 4);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            BYTE* p = &rgba[(y * 24 + x) * 4];
            const bool border = x < 8 || x >= 16 || y < 8 || y >= 16;
            p[0] = static_cast<BYTE>(x * 10);
            p[1] = static_cast<BYTE>(y * 10);
            p[2] = 200;
            p[3] = border ? 255 : 160;
        }
    // Through the decoder's own path: a tiny uncompressed 32-bit TGA.
    std::vector<BYTE> tga(18, 0);
    // Type 2 is uncompressed true colour. Width and height are little-endian 16-bit fields at
    // offsets 12 and 14; 24 fits the low byte, so the high bytes stay zero.
    tga[2] = 2;
    tga[12] = 24;
    tga[14] = 24;
    tga[16] = 32;
    tga[17] = 0x28; // top-left origin, 8 alpha bits
    for (size_t i = 0; i < rgba.size(); i += 4) {
        // TGA stores blue first, so red and blue change places here while green and alpha keep
        // theirs.
        tga.push_back(rgba[i + 2]);
        tga.push_back(rgba[i + 1]);
        tga.push_back(rgba[i]);
        tga.push_back(rgba[i + 3]);
    }
    return CDrawEngine::DecodeImage(tga.data(), static_cast<DWORD>(tga.size()));
}

// Each line carries one link with its own number, 20 in all, which fits the 32-element link arrays
// of the caller.
std::wstring TwentyLines()
{
    std::wstring text;
    for (int i = 0; i < 20; ++i) {
        text += L"<b>Line</b> with <c #FF3366>colour</c>, a {a link";
        text += std::to_wstring(i);
        text += L"}link{/a}, <i>italic</i> and <u>underlined</u> words<n>";
    }
    return text;
}

} // namespace

// The text measurements come before the image is decoded, so their figures are still printed when
// decoding fails and the body returns early. The target surface and the manager are shared by the
// measurements that follow.
SKINUI_BENCH(draw_paint)
{
    const int W = 480, H = 400;
    drawtest::Surface target(W, H), source(W, H);
    CWindowManagerUI manager;

    ctx.Measure("floor_bitblt_surface", 0, [&] { BitBlt(target.dc, 0, 0, W, H, source.dc, 0, 0, SRCCOPY); });

    const std::wstring markup = TwentyLines();
    RECT links[32];
    CUIString linkTexts[32];
    // The rectangle and the count are set afresh in every operation, so no repetition starts from
    // values an earlier call may have changed. The count starts at the length of both arrays.
    ctx.Measure("markup_20_lines", 0, [&] {
        RECT rc = {0, 0, W, H};
        int count = 32;
        CDrawEngine::DrawMarkupText(target.dc, &manager, rc, markup.c_str(), 0xFF000000, links, linkTexts, count, -1,
                                    DT_WORDBREAK);
    });
    // The same markup with DT_CALCRECT, which asks for the extent instead of drawing; set against
    // the previous figure it shows how much of the time goes to layout. No links are collected,
    // hence the null arrays and the zero count.
    ctx.Measure("markup_20_lines_calcrect", 0, [&] {
        RECT rc = {0, 0, W, H};
        int count = 0;
        CDrawEngine::DrawMarkupText(target.dc, &manager, rc, markup.c_str(), 0xFF000000, nullptr, nullptr, count, -1,
                                    DT_WORDBREAK | DT_CALCRECT);
    });
    // The same visible words as the markup, without tags, so the gap between the two figures is
    // the price of markup and its font and colour changes.
    std::wstring plain;
    for (int i = 0; i < 20; ++i)
        plain += L"Line with colour, a link, italic and underlined words\n";
    ctx.Measure("plain_20_lines", 0, [&] {
        RECT rc = {0, 0, W, H};
        CDrawEngine::DrawText(target.dc, &manager, rc, plain.c_str(), 0xFF000000, -1, DT_WORDBREAK);
    });

    ImageData* nine = MakeNinePart();
    if (nine == nullptr)
        return;
    // The target is 300 x 60. With 8-pixel corners kept, the 8 x 8 middle of the source has to
    // cover 284 x 44.
    const RECT dest = {10, 10, 310, 70};
    const RECT paint = {0, 0, W, H};
    const RECT part = {0, 0, 24, 24};
    const RECT corner = {8, 8, 8, 8};
    ctx.Measure("nine_part_blend", 0, [&] {
        CDrawEngine::DrawImage(target.dc, nine->hBitmap, dest, paint, part, corner, true);
    });
    ctx.Measure("nine_part_opaque", 0, [&] {
        CDrawEngine::DrawImage(target.dc, nine->hBitmap, dest, paint, part, corner, false);
    });
    ctx.Measure("nine_part_tiled_blend", 0, [&] {
        CDrawEngine::DrawImage(target.dc, nine->hBitmap, dest, paint, part, corner, true, 255, false, true, true);
    });
    ctx.Measure("translucent_fill", 0, [&] { CDrawEngine::DrawColor(target.dc, dest, 0x80FF0000); });

    // A control's background property: parsed and fetched once, then only drawn.
    manager.GetOwnResources().PutImage(L"nine", nine);
    // The attribute lives outside the lambda so that what the first draw parses and fetches can be
    // kept. Measure's untimed warm-up call takes that first draw. The file name in the string must
    // match the key the image was stored under.
    ImageAttr attr;
    attr.drawString = L"file='nine' source='0,0,24,24' corner='8,8,8,8' fade='200'";
    // Again 300 x 60, like dest, so this figure can be read beside nine_part_blend.
    const RECT item = {10, 80, 310, 140};
    ctx.Measure("image_attr_cached", 0, [&] { CDrawEngine::DrawImageAttr(target.dc, &manager, item, paint, attr); });
}
