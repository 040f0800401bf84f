/*
 * Draws plain faces, focus rectangles and check marks through CDrawEngine, turning system colour
 * indexes into its opaque ARGB values.
 */
#include "ui/draw/HighContrast.h"

#include "ui/draw/DrawEngine.h"

namespace SkinUI {

DWORD CHighContrast::Color(int index)
{
    // COLORREF keeps red in the low byte, so red and blue trade places: 0x00D77800 becomes
    // 0xFF0078D7.
    const COLORREF c = ::GetSysColor(index);
    return 0xFF000000 | (static_cast<DWORD>(GetRValue(c)) << 16) | (static_cast<DWORD>(GetGValue(c)) << 8) |
           GetBValue(c);
}

void CHighContrast::Frame(HDC hDC, const RECT& rc, int fill, int border, int width)
{
    // A negative index skips that part. The fill comes first so that it cannot cover the border.
    if (fill >= 0) CDrawEngine::DrawColor(hDC, rc, Color(fill));
    if (border >= 0 && width > 0) CDrawEngine::DrawRect(hDC, rc, width, Color(border));
}

void CHighContrast::FocusCue(HDC hDC, const RECT& rc, int color)
{
    if (rc.right - rc.left < 2 || rc.bottom - rc.top < 2) return;
    CDrawEngine::DrawRect(hDC, rc, 1, Color(color), PS_DOT);
}

void CHighContrast::CheckMark(HDC hDC, const RECT& rc, int color)
{
    const int w = rc.right - rc.left;
    const int h = rc.bottom - rc.top;
    if (w < 4 || h < 4) return;
    const int pen = w >= 16 ? 2 : 1;
    const DWORD c = Color(color);
    // Both strokes share a corner: a 20 by 20 box at the origin gives (4,10) to (8,15) to (16,5).
    const RECT down = {rc.left + w / 5, rc.top + h / 2, rc.left + w * 2 / 5, rc.top + h * 3 / 4};
    const RECT up = {rc.left + w * 2 / 5, rc.top + h * 3 / 4, rc.left + w * 4 / 5, rc.top + h / 4};
    CDrawEngine::DrawLine(hDC, down, pen, c);
    CDrawEngine::DrawLine(hDC, up, pen, c);
}

} // namespace SkinUI
