#pragma once
// The advances of a font's UTF-16 units, measured 256 code points at a time as texts first need
// them. GDI's extents add up the glyphs' own advances (no kerning), so a unit is as wide anywhere
// and a run is as wide as the sum of its units: long texts are measured without a GDI call per
// run or per line.
#include <windows.h>

namespace SkinUI {

class CUnitAdvances
{
public:
    // The table of the font selected into the DC; a few fonts are kept, the least recently used
    // one is measured afresh for another font. Null when no memory could be had.
    static CUnitAdvances* ForSelectedFont(HDC hDC);

    // Measures the blocks `text` needs that are not measured yet, in the DC's font (which must
    // be this table's font). False when a unit is half of a surrogate pair, which has no advance
    // of its own, or GDI fails.
    bool Prepare(HDC hDC, LPCWSTR text, int length);
    // Whether every unit of the text is measured already (no surrogate among them).
    bool IsPrepared(LPCWSTR text, int length) const;
    // Sum of the advances of a prepared text.
    long long Width(LPCWSTR text, int length) const;
    // The advance of a prepared unit.
    unsigned short Advance(wchar_t unit) const
    {
        return m_blocks[static_cast<unsigned>(unit) >> 8][static_cast<unsigned>(unit) & 0xFF];
    }
    // Changes whenever the table is taken for another font: a pointer kept with this serial is
    // still this font's table while the serials agree.
    unsigned Serial() const { return m_serial; }

    // Frees the measured blocks.
    ~CUnitAdvances();

private:
    bool MeasureBlock(HDC hDC, unsigned block);
    // Forgets every measured block (the table is taken for another font).
    void Forget();

    LOGFONTW m_font = {};
    unsigned m_serial = 0;
    unsigned m_used = 0;
    // 256 units a block, made when first measured: a skin's texts use a few blocks of each font,
    // so many fonts are kept for the memory one full table would take.
    unsigned short* m_blocks[256] = {};
};

} // namespace SkinUI
