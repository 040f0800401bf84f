#pragma once
// Drawing with the system's colours in high-contrast mode: the controls replace the skin's
// colours and images by these plain faces, with focus cues always shown.
#include <windows.h>

namespace SkinUI {

class CHighContrast
{
public:
    // A system colour (COLOR_WINDOW, COLOR_WINDOWTEXT, ...) as 0xAARRGGBB, opaque.
    static DWORD Color(int index);
    // Fills rc with a system colour and frames it with another, `width` pixels wide (0: no frame).
    static void Frame(HDC hDC, const RECT& rc, int fill, int border, int width);
    // A dotted rectangle inside rc in a system colour: the keyboard focus.
    static void FocusCue(HDC hDC, const RECT& rc, int color);
    // A check mark filling rc, in a system colour.
    static void CheckMark(HDC hDC, const RECT& rc, int color);
};

} // namespace SkinUI
