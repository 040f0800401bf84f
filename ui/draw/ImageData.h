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
    RECT corner = {};          // its unstretched borders
    bool hole = false;         // drawn without the middle
};

// A decoded picture: a 32-bit top-down DIB section with premultiplied alpha.
// Made by CDrawEngine::LoadImage, owned by the window manager's image tables.
struct ImageData
{
    HBITMAP hBitmap = nullptr;   // owned DIB section
    DWORD* pBits = nullptr;      // its pixels, width * height values 0xAARRGGBB, rows from the top
    int width = 0;               // pixels
    int height = 0;              // pixels
    bool alphaChannel = false;   // some pixel is not opaque (or was masked): draw by blending
    bool useHSL = false;         // the draw string's "hsl" request; stored only
    CUIString resType;           // resource type it was loaded with, empty for files
    DWORD mask = 0;              // mask colour it was loaded with
    static const int kComposedSlots = 4;
    ComposedImage composed[kComposedSlots];  // nine-part drawings at the sizes asked for last
    int composedNext = 0;                    // the slot a new size replaces
};

} // namespace SkinUI
