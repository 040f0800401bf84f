#pragma once

#include <windows.h>

#include "ui/core/UIString.h"

namespace SkinUI {

struct ImageData;

// One image property of a control: its draw string, parsed once, with the image it names.
// The image belongs to the window manager's table; the record never frees it.
struct ImageAttr
{
    // Empty record, fade 255.
    ImageAttr() { Clear(); }

    // Forgets the draw string, the parse and the image, so the next DrawImageAttr starts over.
    void Clear()
    {
        drawString.Empty();
        imageName.Empty();
        attempted = false;
        image = nullptr;
        dest = RECT();
        source = RECT();
        corner = RECT();
        fade = 255;
        hole = false;
        xtiled = false;
        ytiled = false;
    }

    CUIString drawString;        // the property's value as set
    CUIString imageName;         // the name the image was fetched under
    bool attempted = false;      // parsing and loading have been tried
    ImageData* image = nullptr;  // loaded image (not owned)
    RECT dest = {};              // target relative to the item's left/top; all zero = whole item
    RECT source = {};            // part of the image; all zero = whole image
    RECT corner = {};            // unstretched border widths: left, top, right, bottom
    BYTE fade = 255;             // constant opacity of the whole picture
    bool hole = false;           // leave the middle out
    bool xtiled = false;         // tile the middle horizontally
    bool ytiled = false;         // tile the middle vertically
};

} // namespace SkinUI
