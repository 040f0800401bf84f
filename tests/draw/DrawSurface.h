#pragma once
// The DIB-section surface the tests and benchmarks paint into; needs no fixture folder, so the
// benchmarks and the other test folders can include it on its own.
#include <windows.h>

#include <cstdint>

namespace drawtest {

// A 32-bit top-down DIB section (rows from the top) and its pixels.
inline HBITMAP CreateTopDownDib(int w, int h, void** raw)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    *raw = nullptr;
    return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, raw, nullptr, 0);
}

// A 32-bit top-down DIB section selected into a memory DC, readable pixel by pixel.
struct Surface
{
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    std::uint32_t* bits = nullptr;
    int width = 0;
    int height = 0;

    Surface(int w, int h, std::uint32_t fill = 0xFFFFFFFF) : width(w), height(h)
    {
        void* raw = nullptr;
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateTopDownDib(w, h, &raw);
        bits = static_cast<std::uint32_t*>(raw);
        if (dc != nullptr && bitmap != nullptr)
            old = SelectObject(dc, bitmap);
        Fill(fill);
    }
    ~Surface()
    {
        if (old != nullptr)
            SelectObject(dc, old);
        if (bitmap != nullptr)
            DeleteObject(bitmap);
        if (dc != nullptr)
            DeleteDC(dc);
    }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    void Fill(std::uint32_t value)
    {
        GdiFlush();
        for (int i = 0; bits != nullptr && i < width * height; ++i)
            bits[i] = value;
    }
    // The pixel as 0xAARRGGBB.
    std::uint32_t At(int x, int y) const
    {
        GdiFlush();
        return bits[y * width + x];
    }
    // The pixel without its alpha byte (GDI writes alpha 0 on its own).
    std::uint32_t Rgb(int x, int y) const { return At(x, y) & 0x00FFFFFF; }
};

} // namespace drawtest
