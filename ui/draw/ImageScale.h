#pragma once

#include <windows.h>

namespace SkinUI {

// Resamples premultiplied 0xAARRGGBB pixels (rows from the top) to another size: each target
// pixel averages the source area it covers when shrinking, and blends its two nearest source
// pixels per axis when enlarging. Answers a top-down 32-bit DIB section of width x height that
// the caller owns, its pixels in `bits`; null for empty sizes or when memory runs out.
HBITMAP ScalePremultiplied(const DWORD* source, int sourceWidth, int sourceHeight, int width, int height,
                           DWORD** bits);

} // namespace SkinUI
