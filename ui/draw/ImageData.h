#pragma once

#include <windows.h>

#include "ui/core/UIString.h"

namespace SkinUI {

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
};

} // namespace SkinUI
