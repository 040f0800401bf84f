// Line breaking and drawing of long plain texts from the advances of their units.
#include "ui/draw/TextLines.h"

#include "ui/draw/UnitAdvances.h"

#include <cstring>
#include <string>

namespace SkinUI {

namespace {

// Characters measured per GetTextExtentExPointW call.
const int kBatch = 4096;

bool IsBreak(wchar_t ch)
{
    return ch == L'\n' || ch == L'\r';
}

// Lines break after blanks and tabs.
bool IsBlank(wchar_t ch)
{
    return ch == L' ' || ch == L'\t';
}

unsigned short ClampAdvance(int advance)
{
    return static_cast<unsigned short>(advance < 0 ? 0 : (advance > 0xFFFF ? 0xFFFF : advance));
}

// The advance of every unit of the text in the DC's font (advances fit 16 bits: no glyph is
// 65,535 pixels wide). Units are looked up in the font's table; a text holding surrogate pairs,
// whose halves have no advance of their own, is measured in batches instead.
bool Advances(HDC hDC, LPCWSTR text, int length, std::vector<unsigned short>& advances)
{
    advances.assign(static_cast<size_t>(length), 0);
    bool surrogates = false;
    for (int i = 0; i < length && !surrogates; ++i)
        surrogates = text[i] >= 0xD800 && text[i] <= 0xDFFF;
    CUnitAdvances* table = surrogates ? nullptr : CUnitAdvances::ForSelectedFont(hDC);
    if (table != nullptr && table->Prepare(hDC, text, length)) {
        for (int i = 0; i < length; ++i)
            advances[static_cast<size_t>(i)] = table->Advance(text[i]);
        return true;
    }
    std::vector<int> extents(static_cast<size_t>(length < kBatch ? length : kBatch));
    for (int start = 0; start < length; start += kBatch) {
        const int count = length - start < kBatch ? length - start : kBatch;
        SIZE size = {0, 0};
        if (!::GetTextExtentExPointW(hDC, text + start, count, 0, nullptr, extents.data(), &size))
            return false;
        int previous = 0;
        for (int i = 0; i < count; ++i) {
            advances[static_cast<size_t>(start + i)] = ClampAdvance(extents[static_cast<size_t>(i)] - previous);
            previous = extents[static_cast<size_t>(i)];
        }
    }
    return true;
}

// The layout last measured or drawn, for the paint that follows a measure of the same text.
struct CachedLayout
{
    std::wstring text;
    LOGFONTW font = {};
    int width = 0;
    UINT style = 0;
    CTextLines lines;
    bool valid = false;
};

CachedLayout& Cache()
{
    static CachedLayout cache; // GUI thread only, as all drawing
    return cache;
}

// Style bits that change where lines break or how wide they count.
UINT LayoutBits(UINT style)
{
    return style & (DT_WORDBREAK | DT_CENTER | DT_RIGHT);
}

const CTextLines* LinesFor(HDC hDC, LPCWSTR text, int length, int width, UINT style)
{
    CachedLayout& cache = Cache();
    LOGFONTW font = {};
    ::GetObjectW(::GetCurrentObject(hDC, OBJ_FONT), sizeof(font), &font);
    if (cache.valid && cache.width == width && cache.style == LayoutBits(style) &&
        std::memcmp(&cache.font, &font, sizeof(font)) == 0 && cache.text.size() == static_cast<size_t>(length) &&
        std::wmemcmp(cache.text.data(), text, static_cast<size_t>(length)) == 0)
        return &cache.lines;
    cache.valid = false;
    cache.text.clear();
    if (!cache.lines.Layout(hDC, text, length, width, style))
        return nullptr;
    cache.text.assign(text, static_cast<size_t>(length));
    cache.font = font;
    cache.width = width;
    cache.style = LayoutBits(style);
    cache.valid = true;
    return &cache.lines;
}

} // namespace

bool CTextLines::Layout(HDC hDC, LPCWSTR text, int length, int width, UINT style)
{
    m_lines.clear();
    m_width = 0;
    std::vector<unsigned short> advance;
    if (hDC == nullptr || text == nullptr || length < 0 || !Advances(hDC, text, length, advance))
        return false;
    const bool wordBreak = (style & DT_WORDBREAK) != 0;
    // Blanks at the end of a right or centred line would push it off its place.
    const bool trimTrailing = (style & (DT_CENTER | DT_RIGHT)) != 0;
    int paragraph = 0;
    for (;;) {
        int end = paragraph;
        while (end < length && !IsBreak(text[end]))
            ++end;
        int at = paragraph;
        do {
            int fit = at;
            long long used = 0;
            while (fit < end && used + advance[static_cast<size_t>(fit)] <= width) {
                used += advance[static_cast<size_t>(fit)];
                ++fit;
            }
            int lineEnd = end;
            int next = end;
            bool brokenWord = false;
            if (wordBreak && fit < end) {
                int blank = fit - 1;
                while (blank >= at && !IsBlank(text[blank]))
                    --blank;
                if (blank >= at) {
                    // After the last blank that fits, with the rest of its run of blanks: they hang
                    // past the edge unseen, and the next line starts with its word.
                    while (blank + 1 < end && IsBlank(text[blank + 1]))
                        ++blank;
                    lineEnd = blank + 1;
                    next = blank + 1;
                } else {
                    // A word wider than the box is not cut: it takes the line, and the blanks after it go.
                    int word = fit;
                    while (word < end && !IsBlank(text[word]))
                        ++word;
                    lineEnd = word;
                    next = word;
                    while (next < end && IsBlank(text[next]))
                        ++next;
                    // Such a word running into a line break leaves the break a line of its own.
                    brokenWord = word == end && end < length;
                }
            }
            // A left line counts the blanks it ends with as far as they fit; others count none.
            int counted = lineEnd;
            const int keep = trimTrailing ? at : (wordBreak ? fit : lineEnd);
            while (counted > at && counted > keep && IsBlank(text[counted - 1]))
                --counted;
            long long lineWidth = 0;
            for (int i = at; i < counted; ++i)
                lineWidth += advance[static_cast<size_t>(i)];
            const int w = lineWidth > 0x3FFFFFFF ? 0x3FFFFFFF : static_cast<int>(lineWidth);
            m_lines.push_back(TextLine{at, lineEnd - at, w});
            if (w > m_width)
                m_width = w;
            if (brokenWord)
                m_lines.push_back(TextLine{end, 0, 0});
            at = next;
        } while (at < end);
        if (end >= length)
            break;
        paragraph = end + 1;
        if (text[end] == L'\r' && paragraph < length && text[paragraph] == L'\n')
            ++paragraph;
        if (paragraph >= length)
            break;
    }
    return true;
}

bool CTextLines::DrawSingleLine(HDC hDC, const RECT& rc, LPCWSTR text, int length, UINT style, int lineHeight)
{
    const UINT placed = DT_SINGLELINE | DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM | DT_NOPREFIX | DT_END_ELLIPSIS |
                        DT_WORDBREAK;
    // Prefix characters ("&") are shown as they are: underlined mnemonics are the platform's.
    if (hDC == nullptr || text == nullptr || length <= 0 || (style & DT_SINGLELINE) == 0 ||
        (style & DT_NOPREFIX) == 0 || (style & ~placed) != 0)
        return false;
    for (int i = 0; i < length; ++i)
        if (text[i] < L' ')
            return false; // tabs and breaks have rules of their own
    CUnitAdvances* table = CUnitAdvances::ForSelectedFont(hDC);
    if (table == nullptr || !table->Prepare(hDC, text, length) || !table->Prepare(hDC, L"...", 3))
        return false;
    const int boxWidth = rc.right - rc.left;
    // Unlike a line of a paragraph, a single line counts its trailing blanks wherever it is placed.
    long long width = table->Width(text, length);
    wchar_t cut[64];
    LPCWSTR shown = text;
    int shownLength = length;
    if ((style & DT_END_ELLIPSIS) != 0 && width > boxWidth) {
        // The longest start that fits with "..." after it, down to none at all.
        const long long dots = table->Width(L"...", 3);
        int keep = 0;
        long long used = 0;
        while (keep < length && used + table->Advance(text[keep]) + dots <= boxWidth)
            used += table->Advance(text[keep++]);
        if (keep > static_cast<int>(sizeof(cut) / sizeof(cut[0])) - 4)
            return false;
        std::wmemcpy(cut, text, static_cast<size_t>(keep));
        std::wmemcpy(cut + keep, L"...", 3);
        shown = cut;
        shownLength = keep + 3;
        width = used + dots;
    }
    const long long limit = 0x3FFFFFFF;
    const int w = width > limit ? static_cast<int>(limit) : static_cast<int>(width);
    int x = rc.left;
    if ((style & DT_CENTER) != 0)
        x = (rc.left + rc.right - w) / 2;
    else if ((style & DT_RIGHT) != 0)
        x = rc.right - w;
    int y = rc.top;
    if ((style & DT_VCENTER) != 0)
        y = rc.top + (rc.bottom - rc.top) / 2 - lineHeight / 2;
    else if ((style & DT_BOTTOM) != 0)
        y = rc.bottom - lineHeight;
    ::ExtTextOutW(hDC, x, y, ETO_CLIPPED, &rc, shown, static_cast<UINT>(shownLength), nullptr);
    return true;
}

void CTextLines::Draw(HDC hDC, RECT& rc, LPCWSTR text, int length, UINT style)
{
    if (hDC == nullptr || text == nullptr || length <= 0)
        return;
    const int width = rc.right - rc.left;
    const CTextLines* layout = LinesFor(hDC, text, length, width, style);
    if (layout == nullptr)
        return;
    TEXTMETRICW tm = {};
    ::GetTextMetricsW(hDC, &tm);
    const long long lineHeight = tm.tmHeight;
    const std::vector<TextLine>& lines = layout->Lines();
    if ((style & DT_CALCRECT) != 0) {
        const long long bottom = rc.top + lineHeight * static_cast<long long>(lines.size());
        rc.right = rc.left + layout->Width();
        rc.bottom = bottom > 0x3FFFFFFF ? 0x3FFFFFFF : static_cast<LONG>(bottom);
        return;
    }
    if (lineHeight <= 0)
        return;
    // Only the lines that meet the rectangle and the clip box are drawn.
    RECT visible = rc;
    RECT clip = {};
    if (::GetClipBox(hDC, &clip) != ERROR && !::IntersectRect(&visible, &visible, &clip))
        return;
    long long first = (static_cast<long long>(visible.top) - rc.top) / lineHeight;
    if (first < 0)
        first = 0;
    SIZE dots = {0, 0};
    const bool ellipsis = (style & DT_END_ELLIPSIS) != 0;
    if (ellipsis)
        ::GetTextExtentPoint32W(hDC, L"...", 3, &dots);
    std::wstring cut;
    for (size_t i = static_cast<size_t>(first); i < lines.size(); ++i) {
        const long long y = rc.top + lineHeight * static_cast<long long>(i);
        if (y >= visible.bottom)
            break;
        const TextLine& line = lines[i];
        LPCWSTR s = text + line.start;
        int n = line.length;
        int lineWidth = line.width;
        if (ellipsis && lineWidth > width) {
            // What fits before "..." is kept, at least one character.
            INT fit = 0;
            ::GetTextExtentExPointW(hDC, s, n, width - dots.cx > 0 ? width - dots.cx : 0, &fit, nullptr, nullptr);
            if (fit < 1)
                fit = n > 0 ? 1 : 0;
            cut.assign(s, static_cast<size_t>(fit));
            cut += L"...";
            s = cut.c_str();
            n = static_cast<int>(cut.size());
            SIZE size = {0, 0};
            ::GetTextExtentPoint32W(hDC, s, n, &size);
            lineWidth = size.cx;
        }
        int x = rc.left;
        if ((style & DT_CENTER) != 0)
            x = (rc.left + rc.right - lineWidth) / 2; // as the platform centres, in device units
        else if ((style & DT_RIGHT) != 0)
            x = rc.right - lineWidth;
        ::ExtTextOutW(hDC, x, static_cast<int>(y), ETO_CLIPPED, &rc, s, static_cast<UINT>(n), nullptr);
    }
}

} // namespace SkinUI
