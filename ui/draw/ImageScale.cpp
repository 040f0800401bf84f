/*
 * Resizes premultiplied pixels in two passes, first along rows and then down columns. Spans works
 * out once per axis which source pixels feed each target pixel and with what weights, and both
 * passes only apply those lists. Values stay in float between the passes, so rounding to bytes
 * happens once, at the end. The result goes into a new DIB section that is handed to the caller
 * only when everything has succeeded.
 */
#include "ui/draw/ImageScale.h"

#include <new>
#include <vector>

#include "ui/core/Win32Handles.h"

namespace SkinUI {

namespace {

// What one target pixel takes along an axis: source pixels from `first` with their weights.
struct Span
{
    // Entry k of the weights belongs to source pixel first + k.
    int first = 0;
    std::vector<float> weights;
};

// Builds one span per target pixel; both lengths must be positive. A step of 1 or more means
// shrinking or equal size, a smaller one enlarging. Shrinking 3 pixels to 2 has step 1.5: target 0
// takes pixels 0 and 1 with weights 0.667 and 0.333, target 1 takes pixels 1 and 2 with 0.333 and
// 0.667.
std::vector<Span> Spans(int sourceLength, int length)
{
    std::vector<Span> spans(static_cast<size_t>(length));
    const double step = static_cast<double>(sourceLength) / length;
    for (int i = 0; i < length; ++i) {
        Span& span = spans[static_cast<size_t>(i)];
        if (step >= 1.0) {
            // The source interval [i * step, (i + 1) * step), each pixel weighed by its overlap.
            const double begin = i * step;
            const double end = begin + step;
            int first = static_cast<int>(begin);
            int last = static_cast<int>(end);
            // The last interval ends at sourceLength itself, one past the last pixel, so the index
            // is pulled back into range.
            if (last >= sourceLength) last = sourceLength - 1;
            span.first = first;
            for (int j = first; j <= last; ++j) {
                const double from = j > begin ? j : begin;
                const double to = j + 1 < end ? j + 1 : end;
                // When an interval ends exactly on a pixel boundary, the pixel after it has no
                // overlap and gets weight 0. Shrinking 4 to 2, target 0 lists pixels 0, 1 and 2
                // with 0.5, 0.5 and 0.
                span.weights.push_back(to > from ? static_cast<float>((to - from) / step) : 0.0f);
            }
        } else {
            // Between the two source pixels whose centres lie around the target pixel's centre.
            double centre = (i + 0.5) * step - 0.5;
            // The first target centres can lie left of the first source centre. Enlarging 2 to 4,
            // target 0 gives -0.25 and is held at 0, while target 1 gives 0.25 and blends pixels 0
            // and 1 by 0.75 and 0.25.
            if (centre < 0) centre = 0;
            int first = static_cast<int>(centre);
            if (first > sourceLength - 1) first = sourceLength - 1;
            const float fraction = static_cast<float>(centre - first);
            span.first = first;
            span.weights.push_back(1.0f - fraction);
            if (first + 1 < sourceLength) span.weights.push_back(fraction);
        }
    }
    return spans;
}

// Rounds to nearest by adding a half and truncating, so 99.6 becomes 100. The limits are tested
// before the cast, which would be undefined for a float outside the byte's range.
BYTE ToChannel(float value)
{
    const float rounded = value + 0.5f;
    return static_cast<BYTE>(rounded <= 0 ? 0 : rounded >= 255 ? 255 : rounded);
}

} // namespace

HBITMAP ScalePremultiplied(const DWORD* source, int sourceWidth, int sourceHeight, int width, int height,
                           DWORD** bits)
{
    // Cleared first, so every failing return leaves the caller with a null pixel pointer as well.
    if (bits != nullptr) *bits = nullptr;
    if (source == nullptr || sourceWidth <= 0 || sourceHeight <= 0 || width <= 0 || height <= 0) return nullptr;
    try {
        const std::vector<Span> across = Spans(sourceWidth, width);
        const std::vector<Span> down = Spans(sourceHeight, height);
        // Rows first: every source row resampled to the target width, four channels a pixel.
        std::vector<float> rows(static_cast<size_t>(sourceHeight) * width * 4);
        for (int y = 0; y < sourceHeight; ++y) {
            // Source rows are taken as tightly packed, sourceWidth pixels each with no padding.
            const DWORD* in = source + static_cast<size_t>(y) * sourceWidth;
            float* out = &rows[static_cast<size_t>(y) * width * 4];
            for (int x = 0; x < width; ++x) {
                const Span& span = across[static_cast<size_t>(x)];
                float a = 0, r = 0, g = 0, b = 0;
                for (size_t k = 0; k < span.weights.size(); ++k) {
                    const DWORD p = in[span.first + static_cast<int>(k)];
                    const float w = span.weights[k];
                    a += w * static_cast<float>(p >> 24);
                    r += w * static_cast<float>((p >> 16) & 0xFF);
                    g += w * static_cast<float>((p >> 8) & 0xFF);
                    b += w * static_cast<float>(p & 0xFF);
                }
                // Channels are stored as alpha, red, green, blue; the column pass reads them back
                // in this order, with alpha at index 0.
                out[x * 4] = a;
                out[x * 4 + 1] = r;
                out[x * 4 + 2] = g;
                out[x * 4 + 3] = b;
            }
        }
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        // Negative for a top-down section, so target row 0 is the top row, as in the source.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* raw = nullptr;
        CBitmapHandle bitmap(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &raw, nullptr, 0));
        if (!bitmap.IsValid() || raw == nullptr) return nullptr;
        DWORD* target = static_cast<DWORD*>(raw);
        for (int y = 0; y < height; ++y) {
            const Span& span = down[static_cast<size_t>(y)];
            for (int x = 0; x < width; ++x) {
                float c[4] = {0, 0, 0, 0};
                for (size_t k = 0; k < span.weights.size(); ++k) {
                    // Walks down one column of the intermediate buffer: row first + k, same x,
                    // four floats a pixel.
                    const float* p = &rows[(static_cast<size_t>(span.first + static_cast<int>(k)) * width + x) * 4];
                    const float w = span.weights[k];
                    for (int n = 0; n < 4; ++n) c[n] += w * p[n];
                }
                // Premultiplied stays premultiplied: no colour may exceed its alpha.
                const BYTE a = ToChannel(c[0]);
                BYTE r = ToChannel(c[1]), g = ToChannel(c[2]), b = ToChannel(c[3]);
                // This also corrects source pixels that were not properly premultiplied: alpha 100
                // with red 120 comes out with red 100.
                if (r > a) r = a;
                if (g > a) g = a;
                if (b > a) b = a;
                target[static_cast<size_t>(y) * width + x] =
                    (static_cast<DWORD>(a) << 24) | (static_cast<DWORD>(r) << 16) | (static_cast<DWORD>(g) << 8) | b;
            }
        }
        // The pointer leads into the bitmap's own memory and is valid only until the caller
        // deletes the bitmap.
        if (bits != nullptr) *bits = target;
        return bitmap.Detach();
    } catch (...) {
        return nullptr; // std::bad_alloc: drawn without the picture
    }
}

} // namespace SkinUI
