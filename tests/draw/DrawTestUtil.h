#pragma once
// Helpers shared by the drawing tests: a DIB-section surface and fixture paths.
#include <windows.h>

#include <cstdint>
#include <string>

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

// A 32-bit top-down DIB section filled from 0xAARRGGBB values, rows from the top.
inline HBITMAP MakeBitmap(int w, int h, const std::uint32_t* pixels)
{
    void* raw = nullptr;
    HBITMAP bmp = CreateTopDownDib(w, h, &raw);
    if (bmp != nullptr)
        for (int i = 0; i < w * h; ++i)
            static_cast<std::uint32_t*>(raw)[i] = pixels[i];
    return bmp;
}

// Folder of the drawing fixtures, with a trailing backslash.
inline std::wstring FixtureDir()
{
    return std::wstring(SKINUI_FIXTURES_DIR) + L"draw\\";
}

// Full path of one drawing fixture.
inline std::wstring Fixture(const wchar_t* name)
{
    return FixtureDir() + name;
}

// Channel distance within a tolerance, for blends whose rounding differs by one.
inline bool Near(std::uint32_t a, std::uint32_t b, int tolerance = 1)
{
    for (int shift = 0; shift < 32; shift += 8) {
        int ca = static_cast<int>((a >> shift) & 0xFF);
        int cb = static_cast<int>((b >> shift) & 0xFF);
        if (ca - cb > tolerance || cb - ca > tolerance)
            return false;
    }
    return true;
}

} // namespace drawtest
