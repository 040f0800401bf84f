#pragma once
// Helpers shared by the drawing tests: a DIB-section surface and fixture paths.
#include <windows.h>

#include <cstdint>
#include <string>

#include "tests/draw/DrawSurface.h"

namespace drawtest {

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
