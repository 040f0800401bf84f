#pragma once
// The DPI rule: a pixel quantity authored at 96 DPI becomes value * dpi / 96, rounded to
// nearest with halves away from zero (as MulDiv rounds).
#include <windows.h>

#include <climits>

namespace SkinUI {

// The DPI at which layouts and images are authored; no scaling happens there.
const int kReferenceDpi = 96;

// value * dpi / 96, rounded as MulDiv rounds; clamped to the int range.
inline int ScaleForDpi(int value, int dpi)
{
    const long long product = static_cast<long long>(value) * dpi;
    const long long rounded = product >= 0 ? (product + 48) / 96 : -((-product + 48) / 96);
    if (rounded > INT_MAX) return INT_MAX;
    if (rounded < INT_MIN) return INT_MIN;
    return static_cast<int>(rounded);
}

// ScaleForDpi of each edge.
inline RECT ScaleRectForDpi(const RECT& rc, int dpi)
{
    RECT scaled = {ScaleForDpi(rc.left, dpi), ScaleForDpi(rc.top, dpi), ScaleForDpi(rc.right, dpi),
                   ScaleForDpi(rc.bottom, dpi)};
    return scaled;
}

// value * numerator / denominator rounded half away from zero; value itself for a denominator <= 0.
inline int ScaleByRatio(int value, int numerator, int denominator)
{
    if (denominator <= 0) return value;
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    const long long rounded = product >= 0 ? (product + half) / denominator : -((-product + half) / denominator);
    if (rounded > INT_MAX) return INT_MAX;
    if (rounded < INT_MIN) return INT_MIN;
    return static_cast<int>(rounded);
}

} // namespace SkinUI
