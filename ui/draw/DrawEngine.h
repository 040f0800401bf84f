#pragma once

#include <windows.h>

#include "ui/core/UIString.h"

// Note: windows.h maps LoadImage and DrawText to their W forms; the members below are renamed
// with them consistently, so CDrawEngine::LoadImage and CDrawEngine::DrawText work as written.

namespace SkinUI {

class CWindowManagerUI;
class CControlUI;
struct ImageData;
struct ImageAttr;

// An image source: a name, or a numeric resource id (MAKEINTRESOURCEW).
struct ImageSource
{
    // A file or resource name (null allowed: loads nothing).
    ImageSource(LPCWSTR name) : text(name) {}
    // A numeric resource id.
    ImageSource(UINT id) : text(MAKEINTRESOURCEW(id)) {}
    // True when this is a numeric id rather than a text.
    bool IsId() const { return IS_INTRESOURCE(text); }

    LPCWSTR text;
};

// Blend function of "AlphaBlend" and its fallback.
typedef BOOL(WINAPI* AlphaBlendFn)(HDC, int, int, int, int, HDC, int, int, int, int, BLENDFUNCTION);

// Every drawing operation of the toolkit; all static, stateless apart from the msimg32 entries.
class CDrawEngine
{
public:
    // ---- images ------------------------------------------------------------------------
    // Loads and decodes an image: a file under the resource path or by its plain name (type
    // null), a colour (type "*COLOR*"), or a resource of `type` in the resource module with the
    // plain file name as fallback. Null on any failure; the caller owns the record.
    static ImageData* LoadImage(ImageSource bitmap, LPCWSTR type = nullptr, DWORD mask = 0);
    // LoadImage with the resource path and module given instead of the window manager's.
    static ImageData* LoadImageFrom(ImageSource bitmap, LPCWSTR type, DWORD mask, LPCWSTR resourcePath,
                                    HMODULE resourceModule);
    // Decodes image file bytes (PNG, JPEG, BMP, GIF, PSD, TGA, PIC, PNM) into a record; null on failure.
    static ImageData* DecodeImage(const BYTE* bytes, DWORD size, DWORD mask = 0);
    // Deletes the image's bitmap and, when `deleteRecord` is set, the record.
    static void FreeImage(ImageData* image, bool deleteRecord = true);

    // Blits `source` of a bitmap into `dest` in nine pieces (corners unstretched, middle
    // stretched or tiled), opaque or blended, drawing only pieces that meet `paint`.
    static void DrawImage(HDC hDC, HBITMAP hBitmap, const RECT& dest, const RECT& paint, const RECT& source,
                          const RECT& corner, bool alpha, BYTE fade = 255, bool hole = false, bool xtiled = false,
                          bool ytiled = false);
    // DrawImage with the border widths in the bitmap (sourceCorner) and in the target (destCorner)
    // given apart; borders wider or taller than the target shrink in proportion.
    static void DrawImage(HDC hDC, HBITMAP hBitmap, const RECT& dest, const RECT& paint, const RECT& source,
                          const RECT& sourceCorner, const RECT& destCorner, bool alpha, BYTE fade, bool hole,
                          bool xtiled, bool ytiled);
    // DrawImage of a loaded image. A blended nine-part drawing without tiling is composed once
    // per size (kept with the image) and then blended in one call, not one per piece.
    static void DrawImageData(HDC hDC, ImageData* image, const RECT& dest, const RECT& paint, const RECT& source,
                              const RECT& corner, BYTE fade = 255, bool hole = false, bool xtiled = false,
                              bool ytiled = false);
    // DrawImageData with the border widths in the bitmap and in the target given apart.
    static void DrawImageData(HDC hDC, ImageData* image, const RECT& dest, const RECT& paint, const RECT& source,
                              const RECT& sourceCorner, const RECT& destCorner, BYTE fade, bool hole, bool xtiled,
                              bool ytiled);
    // Parses the record's draw string once, fetches its image from the manager, and draws it
    // (a null DC only parses and loads). False when no image can be had.
    static bool DrawImageAttr(HDC hDC, CWindowManagerUI* manager, const RECT& item, const RECT& paint,
                              ImageAttr& attr);
    // Parses a draw string into `attr` (dest, source, corner, fade, flags, image name) and the
    // lookup arguments. Answers whether a resource type applies.
    static bool ParseDrawString(LPCWSTR drawString, ImageAttr& attr, CUIString& resType, DWORD& mask, bool& hsl);

    // ---- primitives --------------------------------------------------------------------
    // Fills a rectangle with a colour 0xAARRGGBB; alpha 0 draws nothing, alpha below 255 blends.
    static void DrawColor(HDC hDC, const RECT& rc, DWORD color);
    // Two-colour gradient, first colour at the top (vertical) or left.
    static void DrawGradient(HDC hDC, const RECT& rc, DWORD first, DWORD second, bool vertical, int steps);
    // A line from (left, top) to (right, bottom).
    static void DrawLine(HDC hDC, const RECT& rc, int penWidth, DWORD color, int penStyle = PS_SOLID);
    // A rectangle outline (solid outlines stay inside the rectangle).
    static void DrawRect(HDC hDC, const RECT& rc, int penWidth, DWORD color, int penStyle = PS_SOLID);
    // A rounded-rectangle outline with corner ellipses width x height.
    static void DrawRoundRect(HDC hDC, const RECT& rc, int penWidth, int width, int height, DWORD color,
                              int penStyle = PS_SOLID);
    // A bottom-up 32-bit DIB section of width x height; its pixels go to `bits`. Null on failure.
    static HBITMAP CreateArgbBitmap(HDC hDC, int width, int height, DWORD** bits);
    // Copy of what the manager's tree paints in `rc` (optionally stopping at `stop`), with a
    // translucent filter colour laid over it when above 0x00FFFFFF. Caller owns the bitmap.
    static HBITMAP CaptureBitmap(CWindowManagerUI* manager, const RECT& rc, CControlUI* stop = nullptr,
                                 DWORD filterColor = 0);
    // Our own "AlphaBlend" for when msimg32 lacks it; the source is premultiplied as for the platform call.
    static BOOL WINAPI AlphaBlendFallback(HDC hdcDest, int x, int y, int w, int h, HDC hdcSrc, int sx, int sy,
                                          int sw, int sh, BLENDFUNCTION blend);
    // Per channel trunc(c1 * w1 + c2 * w2) & 0xFF for red, green and blue; alpha 0.
    static DWORD MixColors(DWORD c1, double w1, DWORD c2, double w2);
    // "AlphaBlend" from the system's msimg32, or the fallback when it is missing.
    static AlphaBlendFn GetAlphaBlend();
    // Test hook: forces the fallbacks for "AlphaBlend" and "GradientFill" (true) or the platform's (false).
    static void ForceFallbacks(bool force);

    // ---- text ----------------------------------------------------------------------------
    // Plain text through DrawTextW (never prefix processing), multi-language tokens replaced.
    static void DrawText(HDC hDC, CWindowManagerUI* manager, RECT& rc, LPCWSTR text, DWORD color, int font,
                         UINT style);
    // Text with inline markup; reports up to `linkCount` link rectangles and texts and sets
    // `linkCount` to the number found. With DT_CALCRECT only measures into `rc`.
    static void DrawMarkupText(HDC hDC, CWindowManagerUI* manager, RECT& rc, LPCWSTR text, DWORD color,
                               RECT* links, CUIString* linkTexts, int& linkCount, int font, UINT style);
};

} // namespace SkinUI
