#pragma once

#include <windows.h>

namespace SkinUI {

// A RECT with the few helpers the toolkit needs; converts to and from RECT freely.
class CUIRect : public RECT
{
public:
    // The empty rectangle (0, 0, 0, 0).
    CUIRect() { left = top = right = bottom = 0; }
    // Copy of a RECT.
    CUIRect(const RECT& src) { left = src.left; top = src.top; right = src.right; bottom = src.bottom; }
    // Rectangle from its four edges.
    CUIRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }

    // right - left.
    int GetWidth() const { return right - left; }
    // bottom - top.
    int GetHeight() const { return bottom - top; }
    // True when width or height is not positive.
    bool IsEmpty() const { return right <= left || bottom <= top; }
    // Sets all four edges to 0.
    void Empty() { left = top = right = bottom = 0; }
    // Moves the rectangle by dx, dy.
    void Offset(int dx, int dy) { left += dx; right += dx; top += dy; bottom += dy; }
    // Moves the rectangle so that left and top become 0.
    void ResetOffset() { Offset(-left, -top); }
    // Widens this rectangle to cover `other` too (no special case for empty rectangles).
    void Join(const RECT& other);
};

// A SIZE built from cx, cy.
class CUISize : public SIZE
{
public:
    // The size (0, 0).
    CUISize() { cx = cy = 0; }
    // Copy of a SIZE.
    CUISize(const SIZE& src) { cx = src.cx; cy = src.cy; }
    // Size from width and height.
    CUISize(int w, int h) { cx = w; cy = h; }
};

// A POINT built from x, y.
class CUIPoint : public POINT
{
public:
    // The point (0, 0).
    CUIPoint() { x = y = 0; }
    // Copy of a POINT.
    CUIPoint(const POINT& src) { x = src.x; y = src.y; }
    // Point from its coordinates.
    CUIPoint(int px, int py) { x = px; y = py; }
};

// RECT from its four edges.
inline RECT MakeRect(int l, int t, int r, int b) { RECT rc = { l, t, r, b }; return rc; }
// SIZE from width and height.
inline SIZE MakeSize(int cx, int cy) { SIZE sz = { cx, cy }; return sz; }
// Height of a rectangle (bottom - top).
inline int RectHeight(const RECT& rc) { return rc.bottom - rc.top; }
// Width of a rectangle (right - left).
inline int RectWidth(const RECT& rc) { return rc.right - rc.left; }
// Moves a rectangle by dx, dy.
inline void OffsetRectBy(RECT& rc, int dx, int dy) { rc.left += dx; rc.right += dx; rc.top += dy; rc.bottom += dy; }
// Moves a rectangle so that left and top become 0.
inline void ResetRectOffset(RECT& rc) { OffsetRectBy(rc, -rc.left, -rc.top); }
// Widens `rc` to cover `other` (smaller left/top, larger right/bottom; empty rectangles not special).
inline void JoinRect(RECT& rc, const RECT& other)
{
    if (other.left < rc.left) rc.left = other.left;
    if (other.top < rc.top) rc.top = other.top;
    if (other.right > rc.right) rc.right = other.right;
    if (other.bottom > rc.bottom) rc.bottom = other.bottom;
}

inline void CUIRect::Join(const RECT& other) { JoinRect(*this, other); }

} // namespace SkinUI
