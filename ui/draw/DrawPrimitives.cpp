// Fills, gradients, outlines, ARGB bitmaps and the msimg32 entry points with our fallbacks.
#include "ui/draw/DrawEngine.h"

#include <new>

#include "ui/core/Win32Handles.h"

#ifndef LOAD_LIBRARY_SEARCH_SYSTEM32
#define LOAD_LIBRARY_SEARCH_SYSTEM32 0x00000800 // SDKs that gate it behind Windows 8
#endif

namespace SkinUI {

namespace {

typedef BOOL(WINAPI* GradientFillFn)(HDC, PTRIVERTEX, ULONG, PVOID, ULONG, ULONG);

// Read at call time by GetAlphaBlend and GetGradientFill, not inside the cached lookups, so a
// change takes effect at the next call even after msimg32 has been loaded.
bool g_forceFallbacks = false;

COLORREF ToColorRef(DWORD argb)
{
    // COLORREF keeps red in its low byte while our colours keep it in bits 16-23, so the channels
    // are reordered and the alpha dropped: 0x80FF0000 becomes 0x000000FF.
    return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

// msimg32 from the system directory only, loaded once per process and never released.
HMODULE SystemMsimg32()
{
    // A failed load is remembered too: the null stays for the life of the process, and callers
    // then take the fallbacks.
    static HMODULE module = []() -> HMODULE {
        HMODULE m = LoadLibraryExW(L"msimg32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (m != nullptr)
            return m;
        // Systems without the search flags: the full path of the system copy.
        wchar_t path[MAX_PATH + 16] = {};
        UINT len = GetSystemDirectoryW(path, MAX_PATH);
        // On success the length leaves out the terminator; a value of MAX_PATH or more is the size
        // needed, with no path written. A length of at most 259 leaves room in the buffer for the
        // separator, the 11 characters of the name and the terminator.
        if (len == 0 || len >= MAX_PATH)
            return nullptr;
        // The returned path ends in a backslash only when it is a root directory.
        if (path[len - 1] != L'\\')
            path[len++] = L'\\';
        lstrcpyW(path + len, L"msimg32.dll");
        return LoadLibraryExW(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    }();
    return module;
}

AlphaBlendFn PlatformAlphaBlend()
{
    static AlphaBlendFn fn = []() -> AlphaBlendFn {
        HMODULE m = SystemMsimg32();
        return m != nullptr ? reinterpret_cast<AlphaBlendFn>(reinterpret_cast<void (*)()>(GetProcAddress(m, "AlphaBlend"))) : nullptr;
    }();
    return fn;
}

GradientFillFn PlatformGradientFill()
{
    static GradientFillFn fn = []() -> GradientFillFn {
        HMODULE m = SystemMsimg32();
        return m != nullptr ? reinterpret_cast<GradientFillFn>(reinterpret_cast<void (*)()>(GetProcAddress(m, "GradientFill"))) : nullptr;
    }();
    return fn;
}

GradientFillFn GetGradientFill()
{
    return g_forceFallbacks ? nullptr : PlatformGradientFill();
}

// The 1 x 1 source of translucent fills, made once and rewritten per fill; freed with the module.
struct PixelSource
{
    // Must stay declared before the bitmap: members are initialised in declaration order, and the
    // bitmap's initialiser writes the pixel address here. The other way round, the null default
    // would overwrite it.
    DWORD* bits = nullptr;
    CBitmapHandle bitmap{CDrawEngine::CreateArgbBitmap(nullptr, 1, 1, &bits)};
};

HBITMAP PixelBitmap(DWORD** bits)
{
    static PixelSource source;
    *bits = source.bits;
    return source.bitmap;
}

// One platform gradient over `rc`, first colour at its left or top, opaque vertex alpha.
void FillGradient(GradientFillFn gradientFill, HDC dc, const RECT& rc, DWORD first, DWORD second, bool vertical)
{
    TRIVERTEX v[2] = {};
    const DWORD colors[2] = {first, second};
    for (int i = 0; i < 2; ++i) {
        // Vertex 0 is the upper-left corner and vertex 1 the lower-right; the mode passed below
        // chooses the axis along which the colour changes.
        v[i].x = i == 0 ? rc.left : rc.right;
        v[i].y = i == 0 ? rc.top : rc.bottom;
        // Vertex channels are 16 bits wide with the intensity in the high byte, so 0x80 becomes
        // 0x8000.
        v[i].Red = static_cast<COLOR16>(((colors[i] >> 16) & 0xFF) << 8);
        v[i].Green = static_cast<COLOR16>(((colors[i] >> 8) & 0xFF) << 8);
        v[i].Blue = static_cast<COLOR16>((colors[i] & 0xFF) << 8);
        v[i].Alpha = 0xFF00;
    }
    GRADIENT_RECT gr = {0, 1};
    gradientFill(dc, v, 2, &gr, 1, vertical ? GRADIENT_FILL_RECT_V : GRADIENT_FILL_RECT_H);
}

// Opaque gradient bands written straight into 32-bit pixels (rows bottom-up), alpha 255,
// so that a later blend sees them as opaque.
void FillBands(DWORD* bits, int width, int height, DWORD first, DWORD second, bool vertical, int steps)
{
    // The band count is rounded down to a power of two between 2 and 64, so that mixing can divide
    // by shifting: 20 steps give shift 4 and 16 bands, and anything below 4 gives 2 bands.
    int shift = 1;
    if (steps >= 64)
        shift = 6;
    else if (steps >= 32)
        shift = 5;
    else if (steps >= 16)
        shift = 4;
    else if (steps >= 8)
        shift = 3;
    else if (steps >= 4)
        shift = 2;
    const int bands = 1 << shift;
    const int extent = vertical ? height : width;
    for (int i = 0; i < bands; ++i) {
        // Band 0 is exactly the second colour; the last band only comes close to the first. With 4
        // bands from 0 to 255, band 3 gets 255 * 3 >> 2 = 191.
        const DWORD r = ((((second >> 16) & 0xFF) * (bands - i)) + (((first >> 16) & 0xFF) * i)) >> shift;
        const DWORD g = ((((second >> 8) & 0xFF) * (bands - i)) + (((first >> 8) & 0xFF) * i)) >> shift;
        const DWORD b = (((second & 0xFF) * (bands - i)) + ((first & 0xFF) * i)) >> shift;
        const DWORD value = 0xFF000000 | ((r & 0xFF) << 16) | ((g & 0xFF) << 8) | (b & 0xFF);
        // Band i runs from the far (second colour) edge towards the first colour's edge.
        const int from = extent - static_cast<int>((static_cast<long long>(i + 1) * extent) >> shift);
        // Each band ends where the one before it began, so rounding leaves neither gaps nor
        // overlaps. An extent of 10 with 4 bands gives 8-10, 5-8, 3-5 and 0-3. With fewer pixels
        // than bands, some bands are empty.
        const int to = extent - static_cast<int>((static_cast<long long>(i) * extent) >> shift);
        for (int p = from; p < to; ++p) {
            if (vertical) {
                // Bottom-up rows: top-down row p is stored at row height - 1 - p.
                DWORD* row = bits + static_cast<size_t>(height - 1 - p) * width;
                for (int x = 0; x < width; ++x)
                    row[x] = value;
            } else {
                for (int y = 0; y < height; ++y)
                    bits[static_cast<size_t>(y) * width + p] = value;
            }
        }
    }
}

} // namespace

AlphaBlendFn CDrawEngine::GetAlphaBlend()
{
    // The result is never null, so callers invoke it without a check.
    AlphaBlendFn fn = g_forceFallbacks ? nullptr : PlatformAlphaBlend();
    return fn != nullptr ? fn : &CDrawEngine::AlphaBlendFallback;
}

void CDrawEngine::ForceFallbacks(bool force)
{
    g_forceFallbacks = force;
}

DWORD CDrawEngine::MixColors(DWORD c1, double w1, DWORD c2, double w2)
{
    DWORD result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        // The weights should add up to no more than 1: the sum is truncated and only its low byte
        // kept, so 127.5 gives 127 but 300 would give 44. The loop stops at shift 16, which leaves
        // the result's alpha at 0.
        const double v = ((c1 >> shift) & 0xFF) * w1 + ((c2 >> shift) & 0xFF) * w2;
        result |= (static_cast<DWORD>(static_cast<long long>(v)) & 0xFF) << shift;
    }
    return result;
}

// Has the platform function's signature, so either can stand behind the same pointer. Source and
// destination are copied into two 32-bit bitmaps of the target size, mixed in memory, and the
// result is copied back.
BOOL WINAPI CDrawEngine::AlphaBlendFallback(HDC hdcDest, int x, int y, int w, int h, HDC hdcSrc, int sx, int sy,
                                            int sw, int sh, BLENDFUNCTION blend)
{
    if (hdcDest == nullptr || hdcSrc == nullptr || w <= 0 || h <= 0 || sw <= 0 || sh <= 0)
        return FALSE;
    CMemoryDC work(hdcDest);
    if (!work.IsValid())
        return FALSE;
    DWORD* srcBits = nullptr;
    DWORD* dstBits = nullptr;
    CBitmapHandle srcBitmap(CreateArgbBitmap(hdcSrc, w, h, &srcBits));
    CBitmapHandle dstBitmap(CreateArgbBitmap(hdcDest, w, h, &dstBits));
    if (!srcBitmap.IsValid() || !dstBitmap.IsValid())
        return FALSE;
    {
        CSelectObject source(work, srcBitmap);
        // This mode repeats or drops whole pixels when stretching instead of averaging neighbours.
        SetStretchBltMode(work, COLORONCOLOR);
        StretchBlt(work, 0, 0, w, h, hdcSrc, sx, sy, sw, sh, SRCCOPY);
    }
    CSelectObject destination(work, dstBitmap);
    BitBlt(work, 0, 0, w, h, hdcDest, x, y, SRCCOPY);
    // GDI may still hold the copies above in its batch; they must be finished before the pixels
    // are read directly.
    GdiFlush();

    // Our images are premultiplied, as the platform call expects: the colour channels are
    // scaled by the constant alpha only, the destination by what the source leaves.
    const DWORD constant = blend.SourceConstantAlpha;
    const bool perPixel = (blend.AlphaFormat & AC_SRC_ALPHA) != 0;
    const int count = w * h;
    for (int i = 0; i < count; ++i) {
        const DWORD src = srcBits[i];
        const DWORD dst = dstBits[i];
        // How much of the destination is hidden, with 127 added to round to nearest. For source
        // alpha 128 and constant 128 this is 64; a source channel of 100 over 200 then gives 50 +
        // 150 = 200.
        const DWORD covered = ((perPixel ? (src >> 24) : 255) * constant + 127) / 255;
        DWORD out = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            DWORD c = (((src >> shift) & 0xFF) * constant + 127) / 255 + (((dst >> shift) & 0xFF) * (255 - covered) + 127) / 255;
            // Without per-pixel alpha the source's top byte carries no meaning, so the resulting
            // alpha is built from the coverage instead.
            if (shift == 24 && !perPixel)
                c = covered + (((dst >> 24) & 0xFF) * (255 - covered) + 127) / 255;
            // A source whose colour exceeds its alpha can push the sum past 255; unclamped, it
            // would spill into the next channel.
            out |= (c > 255 ? 255 : c) << shift;
        }
        dstBits[i] = out;
    }

    BitBlt(hdcDest, x, y, w, h, work, 0, 0, SRCCOPY);
    return TRUE;
}

void CDrawEngine::DrawColor(HDC hDC, const RECT& rc, DWORD color)
{
    // True exactly when the alpha byte is 0, so a plain 0xRRGGBB value without alpha draws
    // nothing.
    if (hDC == nullptr || color <= 0x00FFFFFF)
        return;
    if (color >= 0xFF000000) {
        // The background colour stays set as before, for what draws with it (dotted lines).
        SetBkColor(hDC, ToColorRef(color));
        // A pattern copy with the DC's own brush: an opaque text call costs three times as much.
        const int left = rc.left < rc.right ? rc.left : rc.right;
        // Rectangles with swapped edges are put in order, so they fill the same area as their
        // normal form.
        const int top = rc.top < rc.bottom ? rc.top : rc.bottom;
        const int width = rc.left < rc.right ? rc.right - rc.left : rc.left - rc.right;
        const int height = rc.top < rc.bottom ? rc.bottom - rc.top : rc.top - rc.bottom;
        if (width == 0 || height == 0)
            return;
        // The stock DC brush takes its colour from the DC, so no brush is created or deleted per
        // fill.
        CSelectObject brush(hDC, GetStockObject(DC_BRUSH));
        SetDCBrushColor(hDC, ToColorRef(color));
        PatBlt(hDC, left, top, width, height, PATCOPY);
        return;
    }
    DWORD* bits = nullptr;
    HBITMAP pixel = PixelBitmap(&bits);
    if (pixel == nullptr)
        return;
    // The blend expects premultiplied colour channels.
    const DWORD a = color >> 24;
    // For 0x80FF0000 alpha is 128 and red becomes 255 * 128 / 255 = 128, so the pixel stored is
    // 0x80800000.
    const DWORD r = ((color >> 16) & 0xFF) * a / 255;
    const DWORD g = ((color >> 8) & 0xFF) * a / 255;
    const DWORD b = (color & 0xFF) * a / 255;
    // The pixel is shared by all translucent fills: an earlier blend still in the batch must read
    // its own colour before this one replaces it.
    GdiFlush();
    *bits = (a << 24) | (r << 16) | (g << 8) | b;
    const RECT part = {0, 0, 1, 1};
    const RECT none = {0, 0, 0, 0};
    DrawImage(hDC, pixel, rc, rc, part, none, true, 255);
}

void CDrawEngine::DrawGradient(HDC hDC, const RECT& rc, DWORD first, DWORD second, bool vertical, int steps)
{
    if (hDC == nullptr)
        return;
    // One alpha, the mean of both ends, applies to the whole gradient: 0xFF and 0x00 give an even
    // 127, not a fade. The step count matters only when the bands are drawn by our own code.
    const DWORD alpha = ((first >> 24) + (second >> 24)) / 2;
    if (alpha == 0)
        return;
    const int width = rc.right - rc.left;
    const int height = rc.bottom - rc.top;
    if (width <= 0 || height <= 0)
        return;

    GradientFillFn gradientFill = GetGradientFill();
    if (alpha == 255 && gradientFill != nullptr) {
        FillGradient(gradientFill, hDC, rc, first, second, vertical);
        return;
    }

    // Through a 32-bit surface of the rectangle's size, so the pixels carry opaque alpha.
    CMemoryDC work(hDC);
    if (!work.IsValid())
        return;
    DWORD* bits = nullptr;
    HBITMAP surface = CreateArgbBitmap(hDC, width, height, &bits);
    if (surface == nullptr)
        return;
    // Declared after the memory DC, so it is destroyed first, while that DC still exists.
    CSelectOwnedObject selected(work, surface);
    if (gradientFill != nullptr) {
        const RECT surfaceRect = {0, 0, width, height};
        FillGradient(gradientFill, work, surfaceRect, first, second, vertical);
    } else {
        GdiFlush();
        FillBands(bits, width, height, first, second, vertical, steps);
    }
    if (alpha == 255) {
        BitBlt(hDC, rc.left, rc.top, width, height, work, 0, 0, SRCCOPY);
    } else {
        // The surface's pixels are opaque, so the constant alpha alone sets the translucency.
        BLENDFUNCTION bf = {AC_SRC_OVER, 0, static_cast<BYTE>(alpha), AC_SRC_ALPHA};
        GetAlphaBlend()(hDC, rc.left, rc.top, width, height, work, 0, 0, width, height, bf);
    }
}

void CDrawEngine::DrawLine(HDC hDC, const RECT& rc, int penWidth, DWORD color, int penStyle)
{
    if (hDC == nullptr)
        return;
    LOGPEN lp = {};
    lp.lopnStyle = static_cast<UINT>(penStyle);
    lp.lopnWidth.x = penWidth;
    lp.lopnColor = ToColorRef(color);
    HPEN pen = CreatePenIndirect(&lp);
    if (pen == nullptr)
        return;
    CSelectOwnedObject selected(hDC, pen);
    POINT old = {};
    // The rectangle serves as two end points, not as a box. The DC's current position is saved
    // here and put back after the line, whose last pixel LineTo leaves out.
    MoveToEx(hDC, rc.left, rc.top, &old);
    LineTo(hDC, rc.right, rc.bottom);
    MoveToEx(hDC, old.x, old.y, nullptr);
}

namespace {

// Solid outlines are kept inside the rectangle; other styles keep their pattern.
int OutlineStyle(int penStyle)
{
    // PS_SOLID is 0, so the result is PS_INSIDEFRAME with any other flags kept. Doing the same to
    // PS_DOT (2 | 6 = 6) would lose the dots.
    return (penStyle & PS_STYLE_MASK) == PS_SOLID ? (penStyle | PS_INSIDEFRAME) : penStyle;
}

// Outlines a rectangle, or a rounded one when `round`, with a hollow brush.
void DrawOutline(HDC hDC, const RECT& rc, int penWidth, DWORD color, int penStyle, bool round, int width, int height)
{
    if (hDC == nullptr)
        return;
    HPEN pen = CreatePen(OutlineStyle(penStyle), penWidth, ToColorRef(color));
    if (pen == nullptr)
        return;
    CSelectOwnedObject selected(hDC, pen);
    // The hollow brush leaves the inside untouched; the DC's own brush would fill it.
    CSelectObject brush(hDC, GetStockObject(NULL_BRUSH));
    if (round)
        RoundRect(hDC, rc.left, rc.top, rc.right, rc.bottom, width, height);
    else
        Rectangle(hDC, rc.left, rc.top, rc.right, rc.bottom);
}

} // namespace

void CDrawEngine::DrawRect(HDC hDC, const RECT& rc, int penWidth, DWORD color, int penStyle)
{
    DrawOutline(hDC, rc, penWidth, color, penStyle, false, 0, 0);
}

void CDrawEngine::DrawRoundRect(HDC hDC, const RECT& rc, int penWidth, int width, int height, DWORD color,
                                int penStyle)
{
    DrawOutline(hDC, rc, penWidth, color, penStyle, true, width, height);
}

// The caller owns the bitmap and must delete it; the pixel pointer is valid only as long as the
// bitmap is.
HBITMAP CDrawEngine::CreateArgbBitmap(HDC hDC, int width, int height, DWORD** bits)
{
    // Cleared before any check, so every failure leaves the caller with null instead of a stale
    // pointer.
    if (bits != nullptr)
        *bits = nullptr;
    if (width <= 0 || height <= 0)
        return nullptr;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A positive height stores the rows bottom-up, which FillBands relies on. At 32 bits a row
    // needs no padding, so pixel x of stored row y is at y * width + x.
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* raw = nullptr;
    HBITMAP bitmap = CreateDIBSection(hDC, &info, DIB_RGB_COLORS, &raw, nullptr, 0);
    if (bitmap == nullptr)
        return nullptr;
    if (bits != nullptr)
        *bits = static_cast<DWORD*>(raw);
    return bitmap;
}

} // namespace SkinUI
