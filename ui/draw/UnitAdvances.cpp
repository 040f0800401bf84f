// Per-font tables of unit advances, a few kept for the GUI thread.
#include "ui/draw/UnitAdvances.h"

#include <cstring>
#include <new>

namespace SkinUI {

namespace {

// A skin's fonts, and more: a frame that draws with more fonts than are kept measures a block
// again for each text.
const int kTables = 16;

struct Tables
{
    // Slots start null and fill on demand; whatever they hold is deleted when the static object is
    // destroyed.
    CUnitAdvances* table[kTables] = {};
    unsigned clock = 0;
    unsigned serial = 0;
    ~Tables()
    {
        for (CUnitAdvances* t : table)
            delete t;
    }
};

Tables& AllTables()
{
    static Tables tables; // GUI thread only, as all drawing
    return tables;
}

bool IsSurrogate(wchar_t unit)
{
    // Covers high and low halves alike, so a whole pair is refused at its first unit.
    return unit >= 0xD800 && unit <= 0xDFFF;
}

} // namespace

CUnitAdvances* CUnitAdvances::ForSelectedFont(HDC hDC)
{
    LOGFONTW font = {};
    if (hDC == nullptr || ::GetObjectW(::GetCurrentObject(hDC, OBJ_FONT), sizeof(font), &font) == 0)
        return nullptr;
    Tables& tables = AllTables();
    int oldest = 0;
    for (int i = 0; i < kTables; ++i) {
        CUnitAdvances* t = tables.table[i];
        // The match is on the font's description, not its handle: two HFONTs with byte-identical
        // LOGFONTW data share one table.
        if (t != nullptr && std::memcmp(&t->m_font, &font, sizeof(font)) == 0) {
            t->m_used = ++tables.clock;
            return t;
        }
        // An empty slot beats any used one, and the last empty slot wins: the first font lands in
        // slot 15, the next in 14. Only with all 16 filled does the smallest m_used decide.
        if (t == nullptr || (tables.table[oldest] != nullptr && t->m_used < tables.table[oldest]->m_used))
            oldest = i;
    }
    CUnitAdvances*& slot = tables.table[oldest];
    if (slot == nullptr)
        slot = new (std::nothrow) CUnitAdvances();
    if (slot == nullptr)
        return nullptr;
    slot->m_font = font;
    // The evicted font's blocks must go, or Prepare would take its widths for the new font's. The
    // object itself is reused, so an old pointer still points at a table, and only the new serial
    // reveals the change.
    slot->Forget();
    slot->m_serial = ++tables.serial;
    slot->m_used = ++tables.clock;
    return slot;
}

CUnitAdvances::~CUnitAdvances()
{
    Forget();
}

void CUnitAdvances::Forget()
{
    for (unsigned short*& block : m_blocks) {
        delete[] block;
        block = nullptr;
    }
}

bool CUnitAdvances::MeasureBlock(HDC hDC, unsigned block)
{
    unsigned short* advances = new (std::nothrow) unsigned short[256];
    if (advances == nullptr)
        return false;
    wchar_t units[256];
    int extents[256];
    for (unsigned i = 0; i < 256; ++i)
        units[i] = static_cast<wchar_t>(block * 256 + i);
    SIZE size = {0, 0};
    if (!::GetTextExtentExPointW(hDC, units, 256, 0, nullptr, extents, &size)) {
        delete[] advances;
        return false;
    }
    // The extents are running totals from the start of the string, so each advance is the
    // difference from the one before: totals 7, 15, 15 give 7, 8, 0. The result is clamped to what
    // an unsigned short holds.
    int previous = 0;
    for (unsigned i = 0; i < 256; ++i) {
        const int advance = extents[i] - previous;
        advances[i] = static_cast<unsigned short>(advance < 0 ? 0 : (advance > 0xFFFF ? 0xFFFF : advance));
        previous = extents[i];
    }
    // Stored only once complete, so a non-null block is fully measured and a failed one is tried
    // again next time.
    m_blocks[block] = advances;
    return true;
}

bool CUnitAdvances::Prepare(HDC hDC, LPCWSTR text, int length)
{
    for (int i = 0; i < length; ++i) {
        const wchar_t unit = text[i];
        if (IsSurrogate(unit))
            return false;
        const unsigned block = static_cast<unsigned>(unit) >> 8;
        // Blocks measured before a later failure stay and serve the next call.
        if (m_blocks[block] == nullptr && !MeasureBlock(hDC, block))
            return false;
    }
    return true;
}

bool CUnitAdvances::IsPrepared(LPCWSTR text, int length) const
{
    for (int i = 0; i < length; ++i)
        if (IsSurrogate(text[i]) || m_blocks[static_cast<unsigned>(text[i]) >> 8] == nullptr)
            return false;
    return true;
}

long long CUnitAdvances::Width(LPCWSTR text, int length) const
{
    // An int could overflow: 40,000 units of 60,000 each already make 2.4 billion.
    long long width = 0;
    for (int i = 0; i < length; ++i)
        width += Advance(text[i]);
    return width;
}

} // namespace SkinUI
