#pragma once

#include <windows.h>

#include "ui/core/UIString.h"

namespace SkinUI {

// The image drawn in nine pieces at one size, kept so that drawing it again blends once
// instead of once per piece. Made by CDrawEngine::DrawImageData, freed with the image.
struct ComposedImage
{
    HBITMAP bitmap = nullptr;  // owned 32-bit DIB section of width x height; null: slot unused
    int width = 0;             // pixels
    int height = 0;            // pixels
    RECT source = {};          // part of the image it was drawn from
    RECT corner = {};          // its unstretched borders in the image
    RECT destCorner = {};      // and in the drawing
    bool hole = false;         // drawn without the middle
    RECT opaque = {};          // a part whose pixels are all opaque (copied, not blended); may be empty
    HDC dc = nullptr;          // owned memory DC the bitmap stays selected into: a draw selects nothing
    HGDIOBJ dcBitmap = nullptr;  // the DC's own bitmap, put back before the DC goes

    // Frees the DC, then the bitmap (a selected bitmap cannot be deleted), and empties the slot.
    void Release()
    {
        if (dc != nullptr) {
            SelectObject(dc, dcBitmap);
            DeleteDC(dc);
        }
        if (bitmap != nullptr)
            DeleteObject(bitmap);
        *this = ComposedImage();
    }
};

// A decoded picture: a 32-bit top-down DIB section with premultiplied alpha.
// Made by CDrawEngine::LoadImage, owned by the window manager's image tables. A record the layout
// only registered is pending (no pixels yet) until the manager's GetImage decodes it in place.
struct ImageData
{
    bool pending = false;        // registered by name, decoded on first use; then false
    HBITMAP hBitmap = nullptr;   // owned DIB section
    DWORD* pBits = nullptr;      // its pixels, width * height values 0xAARRGGBB, rows from the top
    int width = 0;               // pixels
    int height = 0;              // pixels
    bool alphaChannel = false;   // some pixel is not opaque (or was masked): draw by blending
    bool useHSL = false;         // the draw string's "hsl" request; stored only
    CUIString resType;           // resource type it was loaded with, empty for files
    DWORD mask = 0;              // mask colour it was loaded with
    int scale = 100;             // percent of its 96-DPI size the pixels were drawn for ("@1.5x": 150)
    static const int kComposedSlots = 4;
    ComposedImage composed[kComposedSlots];  // nine-part drawings at the sizes asked for last
    int composedNext = 0;                    // the slot a new size replaces
};

// A length in an image's pixels as drawn at `dpi`: pixels * dpi / 96 * 100 / scale, rounded.
inline int ImagePixelsAtDpi(const ImageData& image, int pixels, int dpi)
{
    const long long num = static_cast<long long>(pixels) * dpi * 100;
    const long long den = 96LL * (image.scale > 0 ? image.scale : 100);
    return static_cast<int>(num >= 0 ? (num + den / 2) / den : -((-num + den / 2) / den));
}

} // namespace SkinUI
