#pragma once
// Text in any script: where the font selected into a DC lacks glyphs for a run of text, or the
// run is read right to left, the run is measured and drawn through the system's Uniscribe
// (ScriptString operations with font fallback and font linking), so it still shows, shaped and
// in its reading order, in the size, weight and style of the selected font. Other runs take
// the plain GDI calls.
#include <windows.h>

namespace SkinUI {

class CTextRun
{
public:
    // Whether the run needs Uniscribe: read right to left, or some character has no glyph in the
    // selected font. False for ASCII-only runs without asking the font.
    static bool NeedsFallback(HDC hDC, LPCWSTR text, int length, bool rtl);
    // Width and height of the run as Draw draws it (GetTextExtentPoint32W where no fallback is needed).
    static SIZE Measure(HDC hDC, LPCWSTR text, int length, bool rtl);
    // Like GetTextExtentExPointW: how many units fit in maxExtent, the extent after each unit
    // (`extents` holds `length` values, may be null) and the whole size.
    static void MeasureFit(HDC hDC, LPCWSTR text, int length, int maxExtent, bool rtl, int* fit, int* extents,
                           SIZE* size);
    // Draws the run with its top-left at (x, y) in the DC's text colour (at the advances Measure
    // gives where no fallback is needed).
    static void Draw(HDC hDC, int x, int y, LPCWSTR text, int length, bool rtl);
    // Whether Uniscribe could be loaded from the system directory.
    static bool IsAvailable();

private:
    // Width of one piece shaped in left-to-right order.
    static int MeasurePiece(HDC hDC, LPCWSTR text, int length);
    // Draws one piece shaped in left-to-right order.
    static void DrawPiece(HDC hDC, int x, int y, LPCWSTR text, int length);
};

} // namespace SkinUI
