// Plain text through DrawTextW and text with inline markup laid out line by line.
#include "ui/core/Win32Handles.h"
#include "ui/core/WindowManager.h"
#include "ui/draw/DrawClip.h"
#include "ui/draw/DrawEngine.h"
#include "ui/draw/FontFallback.h"
#include "ui/draw/ImageAttr.h"
#include "ui/draw/ImageData.h"
#include "ui/draw/TextLines.h"
#include "ui/draw/UnitAdvances.h"

#include <cwchar>
#include <new>
#include <string>
#include <vector>

namespace SkinUI {

namespace {

COLORREF ToColorRef(DWORD argb)
{
    return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

bool IsBlank(wchar_t ch)
{
    return ch >= 1 && ch <= 32;
}

bool IsAsciiLetter(wchar_t ch)
{
    return (ch >= L'A' && ch <= L'Z') || (ch >= L'a' && ch <= L'z');
}

// A letter (or mark) of an alphabet written with spaces between words: Latin beyond ASCII,
// Greek, Cyrillic, Hebrew, Arabic and the like. A line does not break after one; it may after
// CJK characters, which have no spaces between words.
bool IsWordLetter(wchar_t ch)
{
    if (IsAsciiLetter(ch))
        return true;
    if (ch < 0x00C0 || ch >= 0x2E80)
        return false;
    WORD type = 0;
    if (::GetStringTypeW(CT_CTYPE3, &ch, 1, &type) && (type & (C3_NONSPACING | C3_DIACRITIC)) != 0)
        return true;
    return ::IsCharAlphaW(ch) != FALSE;
}

// Expansions of the texts drawn last. A text is expanded again only when it or the tokens
// change, not on every measure and paint: a thousand labels showing a token that expands to
// tens of thousands of characters cost one expansion, not one per label and paint.
class ExpansionCache
{
public:
    // The expansion of `text` (which holds "%{"), made now or kept from before; null when it
    // cannot be kept (a long source text is expanded by the caller every time).
    const CUIString* Find(LPCWSTR text)
    {
        const size_t length = wcslen(text);
        if (length > kMaxSource)
            return nullptr;
        const unsigned generation = CWindowManagerUI::GetMultiLanguageGeneration();
        Entry* oldest = &m_entries[0];
        for (Entry& entry : m_entries) {
            if (entry.used != 0 && entry.generation == generation &&
                static_cast<size_t>(entry.source.GetLength()) == length && wcscmp(entry.source, text) == 0) {
                entry.used = ++m_clock;
                return &entry.expanded;
            }
            if (entry.used < oldest->used)
                oldest = &entry;
        }
        oldest->used = 0;
        oldest->source = text;
        oldest->expanded = text;
        CWindowManagerUI::ProcessMultiLanguageTokens(oldest->expanded);
        oldest->generation = generation;
        oldest->used = ++m_clock;
        return &oldest->expanded;
    }

private:
    enum { kEntries = 16, kMaxSource = 4096 };
    struct Entry
    {
        CUIString source;
        CUIString expanded;
        unsigned generation = 0;
        unsigned used = 0; // 0: empty
    };
    Entry m_entries[kEntries];
    unsigned m_clock = 0;
};

ExpansionCache& Expansions()
{
    static ExpansionCache cache; // GUI thread only, as all drawing
    return cache;
}

// The text with multi-language tokens expanded; copies only when a token may be present.
class ExpandedText
{
public:
    explicit ExpandedText(LPCWSTR text) : m_text(text)
    {
        if (wcsstr(text, L"%{") == nullptr)
            return;
        if (const CUIString* kept = Expansions().Find(text)) {
            m_text = kept->GetData();
            return;
        }
        m_copy = text;
        CWindowManagerUI::ProcessMultiLanguageTokens(m_copy);
        m_text = m_copy.GetData();
    }
    LPCWSTR Get() const { return m_text; }

private:
    LPCWSTR m_text;
    CUIString m_copy;
};

// The entries of one kind of tag stack for a whole call, in the order they were pushed.
template <typename T>
struct StackStore
{
    struct Entry
    {
        T value;
        int below; // the entry under it, -1 for none
    };
    std::vector<Entry> entries;
};

// A stack of tag values: the index of its top entry in the call's store. A line's start state is
// kept and restored by copying that index, whatever the depth: a text that opens thousands of tags
// and then breaks thousands of lines stays linear.
template <typename T>
class TagStack
{
public:
    TagStack() = default;
    explicit TagStack(StackStore<T>* store) : m_store(store) {}
    void Push(const T& value)
    {
        m_store->entries.push_back(typename StackStore<T>::Entry{value, m_top});
        m_top = static_cast<int>(m_store->entries.size()) - 1;
    }
    // Pops; false when empty.
    bool Pop()
    {
        if (m_top < 0)
            return false;
        m_top = m_store->entries[static_cast<size_t>(m_top)].below;
        return true;
    }
    bool Empty() const { return m_top < 0; }
    const T& Top() const { return m_store->entries[static_cast<size_t>(m_top)].value; }

private:
    StackStore<T>* m_store = nullptr;
    int m_top = -1;
};

enum VAlign { AlignBottom, AlignCenter, AlignTop };

// Everything restored when a line is laid out a second time for drawing.
struct LineState
{
    int pos = 0;
    TagStack<FontData*> fonts;
    TagStack<DWORD> colors;
    TagStack<int> spacing;
    TagStack<int> valign;
    bool inRaw = false;
    bool inSelected = false;
    bool inLink = false;
    int linkIndex = 0;
    POINT linkStart = {0, 0};
    int linkTextPos = 0; // the open link's text, as a span of the laid-out text
    int linkTextLen = 0;
};

// One measured piece of a line, kept from the measuring pass for the drawing pass.
struct Measure
{
    int cut;       // units taken
    int width;     // pixels
    bool ellipsis; // "..." follows
    bool lineEnd;  // the line ends after it
};

// Fonts made by markup tags get ids from here, one counter for the process.
int g_nextMarkupFont = 30000;

class MarkupRenderer
{
public:
    MarkupRenderer(HDC dc, CWindowManagerUI* manager, RECT& rc, LPCWSTR text, DWORD color, RECT* links,
                   CUIString* linkTexts, int& linkCount, int font, UINT style)
        : m_dc(dc), m_manager(manager), m_rc(rc), m_text(text), m_len(static_cast<int>(wcslen(text))),
          m_color(color), m_links(links), m_linkTexts(linkTexts), m_linkCount(linkCount), m_style(style)
    {
        m_capacity = (links != nullptr && linkTexts != nullptr && linkCount > 0) ? linkCount : 0;
        m_drawing = (style & DT_CALCRECT) == 0;
        m_singleLine = (style & DT_SINGLELINE) != 0;
        m_rtl = (style & DT_RTLREADING) != 0;
        m_baseFont = manager->GetFontInfo(font);
        m_cur.fonts = TagStack<FontData*>(&m_fontStore);
        m_cur.colors = TagStack<DWORD>(&m_colorStore);
        m_cur.spacing = TagStack<int>(&m_spacingStore);
        m_cur.valign = TagStack<int>(&m_valignStore);
    }

    void Run();

private:
    // ---- state helpers
    FontData* CurrentFont() const { return m_cur.fonts.Empty() ? m_baseFont : m_cur.fonts.Top(); }
    DWORD CurrentColor() const { return m_cur.colors.Empty() ? m_color : m_cur.colors.Top(); }
    int CurrentSpacing() const { return m_cur.spacing.Empty() ? 0 : m_cur.spacing.Top(); }
    VAlign CurrentAlign() const { return m_cur.valign.Empty() ? AlignBottom : static_cast<VAlign>(m_cur.valign.Top()); }
    bool FinalPass() const { return !m_drawing || !m_measuring; }
    bool Painting() const { return m_drawing && !m_measuring; }
    // The drawing pass of a line that meets the visible band: only such lines reach the DC.
    bool Inking() const { return Painting() && m_lineVisible; }
    const TEXTMETRICW& Metrics() const { return m_tm; }
    int FontLineHeight() const { return m_tm.tmHeight + m_tm.tmExternalLeading; }

    void SelectCurrentFont();
    void ApplyDeviceState();
    // The current font and colour into the DC, when they changed since the last text call: a run
    // of tags with no text between them costs no calls at all.
    void UseFont();
    void UseColor();
    void RaiseLineHeight();
    void PushFontWith(bool bold, bool underline, bool italic);
    void PushFont(FontData* font);
    void PopFont();
    FontData* FindOrMakeFont(LPCWSTR face, int size, bool bold, bool underline, bool italic);
    void ToggleSelection(bool on);

    // ---- layout steps
    bool ParseTag(int pos, int& end, wchar_t& letter, bool& closing, int& argStart, int& argEnd) const;
    bool ParseEscape(int pos, wchar_t& ch) const;
    int NextTagEnd(int from) const;
    bool IsRawEnd(int pos) const;
    bool StartsUnit(int pos) const;
    void ApplyOpening(wchar_t letter, int argStart, int argEnd, int end);
    void ApplyClosing(wchar_t letter, int end);
    void InlineImage(int argStart, int argEnd, int end);
    void DrawSingle(wchar_t ch, int advance);
    void TextRun();
    Measure MeasureRun(int start, int n);
    int Extent(const wchar_t* s, int n);
    // The unit advances of the current font when the run can be measured from them (no
    // fallback glyphs, not right to left); null when it takes the GDI calls.
    CUnitAdvances* AdvancesFor(const wchar_t* s, int n);
    int DrawX(int x, int width) const;
    int BlankWidth();
    int TextTop() const;
    void BeginLine();
    void EndLine(bool atEnd);
    void CloseLink(int right);

    HDC m_dc;
    CWindowManagerUI* m_manager;
    RECT& m_rc;
    LPCWSTR m_text;
    int m_len;
    DWORD m_color;
    RECT* m_links;
    CUIString* m_linkTexts;
    int& m_linkCount;
    int m_capacity = 0;
    UINT m_style;
    bool m_drawing = true;
    bool m_singleLine = false;
    bool m_rtl = false; // right-to-left reading: runs are read so and placed mirrored in the rectangle
    FontData* m_baseFont = nullptr;

    StackStore<FontData*> m_fontStore;
    StackStore<DWORD> m_colorStore;
    StackStore<int> m_spacingStore;
    StackStore<int> m_valignStore;
    LineState m_cur;
    LineState m_lineStart;
    TEXTMETRICW m_tm = {};
    int m_x = 0;
    int m_y = 0;
    int m_lineHeight = 0;
    int m_lineStartHeight = 0;
    int m_measuredHeight = 0;
    int m_measuredWidth = 0;
    int m_lineOffset = 0;
    bool m_lineEnd = false;
    bool m_measuring = false;
    bool m_lineVisible = true; // the line being drawn meets [m_visibleTop, m_visibleBottom)
    int m_visibleTop = 0;
    int m_visibleBottom = 0;
    bool m_unitStart = true;
    bool m_stop = false;
    int m_maxX = 0;
    int m_imageBottom = 0;
    bool m_hovered = false;
    CUIString m_hoverText; // a copy: the link slots are rewritten while laying out

    std::vector<Measure>* m_measures = nullptr;
    size_t m_measureIndex = 0;

    HFONT m_selectedFont = nullptr; // what this call last put into the DC
    COLORREF m_appliedColor = 0;
    bool m_colorApplied = false;

    mutable int m_scanFrom = -1; // [from, end]: no tag end before end
    mutable int m_scanEnd = -1;

    enum { kMaxImageLoads = 8 };
    int m_imageLoads = 0;

    enum { kDerivedCache = 16 };
    struct DerivedFont {
        FontData* base;
        int style;
        FontData* font; // null: none could be had
    } m_derived[kDerivedCache] = {};
    int m_derivedCount = 0;

    enum { kFontTables = 16 };
    struct FontTable {
        FontData* font;
        CUnitAdvances* table;
        unsigned serial;
    } m_tables[kFontTables] = {};
    int m_tableCount = 0;

    enum { kOverhangCache = 8 };
    struct Overhang {
        FontData* font;
        int half;
    } m_overhangs[kOverhangCache] = {};
    int m_overhangCount = 0;

    enum { kBlankCache = 8 };
    struct BlankEntry {
        HFONT font;
        int width;
    } m_blanks[kBlankCache] = {};
    int m_blankCount = 0;
};

// Widths measured in a line's first pass, replayed in its drawing pass (GUI thread only).
std::vector<Measure>& MeasureScratch()
{
    static std::vector<Measure> scratch;
    return scratch;
}

std::vector<int>& ExtentScratch()
{
    static std::vector<int> scratch;
    return scratch;
}

void MarkupRenderer::SelectCurrentFont()
{
    FontData* font = CurrentFont();
    if (font == nullptr || font->hFont == nullptr)
        return;
    // Metrics are read once per font; without a paint DC the manager leaves them to us. The font
    // itself goes into the DC with the next text call.
    if (font->tm.tmHeight == 0) {
        SelectObject(m_dc, font->hFont);
        m_selectedFont = font->hFont;
        GetTextMetricsW(m_dc, &font->tm);
    }
    m_tm = font->tm;
}

void MarkupRenderer::UseFont()
{
    FontData* font = CurrentFont();
    if (font == nullptr || font->hFont == nullptr || font->hFont == m_selectedFont)
        return;
    SelectObject(m_dc, font->hFont);
    m_selectedFont = font->hFont;
}

void MarkupRenderer::UseColor()
{
    const COLORREF color = ToColorRef(CurrentColor());
    if (m_colorApplied && color == m_appliedColor)
        return;
    SetTextColor(m_dc, color);
    m_appliedColor = color;
    m_colorApplied = true;
}

void MarkupRenderer::ApplyDeviceState()
{
    SelectCurrentFont();
    SetBkMode(m_dc, m_cur.inSelected ? OPAQUE : TRANSPARENT);
}

void MarkupRenderer::RaiseLineHeight()
{
    const int h = FontLineHeight() + CurrentSpacing();
    if (h > m_lineHeight)
        m_lineHeight = h;
}

FontData* MarkupRenderer::FindOrMakeFont(LPCWSTR face, int size, bool bold, bool underline, bool italic)
{
    FontData* font = m_manager->FindFontInfo(face, size, bold, underline, italic);
    if (font != nullptr)
        return font;
    // A window makes a bounded number of fonts for markup; past it a tag keeps the current font.
    if (!m_manager->ReserveMarkupFont())
        return nullptr;
    if (m_manager->AddFont(g_nextMarkupFont++, face, size, bold, underline, italic, false) == nullptr)
        return nullptr;
    return m_manager->FindFontInfo(face, size, bold, underline, italic);
}

void MarkupRenderer::PushFont(FontData* font)
{
    // A font that cannot be had keeps the current one, still paired with its closing tag.
    if (font == nullptr)
        font = CurrentFont();
    if (font == nullptr)
        return;
    m_cur.fonts.Push(font);
    SelectCurrentFont();
    RaiseLineHeight();
}

void MarkupRenderer::PushFontWith(bool bold, bool underline, bool italic)
{
    FontData* cur = CurrentFont();
    if (cur == nullptr)
        return;
    // The same few derivations recur in every tag of a text: they are remembered for the call.
    const int style = (bold ? 1 : 0) | (underline ? 2 : 0) | (italic ? 4 : 0);
    for (int i = 0; i < m_derivedCount; ++i) {
        if (m_derived[i].base == cur && m_derived[i].style == style) {
            PushFont(m_derived[i].font);
            return;
        }
    }
    FontData* font = FindOrMakeFont(cur->faceName, cur->size, cur->bold || bold, cur->underline || underline,
                                    cur->italic || italic);
    if (m_derivedCount < kDerivedCache) {
        m_derived[m_derivedCount].base = cur;
        m_derived[m_derivedCount].style = style;
        m_derived[m_derivedCount].font = font;
        ++m_derivedCount;
    }
    PushFont(font);
}

void MarkupRenderer::PopFont()
{
    FontData* before = CurrentFont();
    if (!m_cur.fonts.Pop())
        return;
    FontData* after = CurrentFont();
    if (before != nullptr && after != nullptr && before->italic && !after->italic) {
        // Leaving italic: make room for the slanted glyphs' overhang, measured in the italic font
        // once per call.
        int half = -1;
        for (int i = 0; i < m_overhangCount; ++i)
            if (m_overhangs[i].font == before)
                half = m_overhangs[i].half;
        if (half < 0) {
            if (before->hFont != nullptr && before->hFont != m_selectedFont) {
                SelectObject(m_dc, before->hFont);
                m_selectedFont = before->hFont;
            }
            ABC abc = {};
            half = 0;
            if (GetCharABCWidthsW(m_dc, L' ', L' ', &abc)) {
                const int c = abc.abcC < 0 ? -abc.abcC : abc.abcC;
                half = c / 2;
            }
            if (m_overhangCount < kOverhangCache) {
                m_overhangs[m_overhangCount].font = before;
                m_overhangs[m_overhangCount].half = half;
                ++m_overhangCount;
            }
        }
        m_x += half;
    }
    SelectCurrentFont();
    RaiseLineHeight();
}

void MarkupRenderer::ToggleSelection(bool on)
{
    m_cur.inSelected = on;
    SetBkMode(m_dc, on ? OPAQUE : TRANSPARENT);
}

bool MarkupRenderer::ParseTag(int pos, int& end, wchar_t& letter, bool& closing, int& argStart, int& argEnd) const
{
    const wchar_t ch = m_text[pos];
    if (ch != L'<' && ch != L'{')
        return false;
    int p = pos + 1;
    closing = m_text[p] == L'/';
    if (closing)
        ++p;
    letter = m_text[p];
    if (letter < L'a' || letter > L'z')
        return false;
    ++p;
    if (!closing && m_text[p] != L' ' && m_text[p] != L'>' && m_text[p] != L'}')
        return false;
    const int e = NextTagEnd(p);
    if (e >= m_len)
        return false;
    while (p < e && IsBlank(m_text[p]))
        ++p;
    argStart = p;
    argEnd = e;
    end = e + 1;
    return true;
}

int MarkupRenderer::NextTagEnd(int from) const
{
    // Many tag starts before one end would rescan the same span: the last scan is remembered.
    if (from >= m_scanFrom && from <= m_scanEnd)
        return m_scanEnd;
    int e = from;
    while (e < m_len && m_text[e] != L'>' && m_text[e] != L'}')
        ++e;
    m_scanFrom = from;
    m_scanEnd = e;
    return e;
}

bool MarkupRenderer::ParseEscape(int pos, wchar_t& ch) const
{
    if (pos + 2 >= m_len)
        return false;
    const wchar_t a = m_text[pos], b = m_text[pos + 1], c = m_text[pos + 2];
    if (a == L'<' && c == L'>' && (b == L'{' || b == L'}')) {
        ch = b;
        return true;
    }
    if (a == L'{' && c == L'}' && (b == L'<' || b == L'>')) {
        ch = b;
        return true;
    }
    return false;
}

bool MarkupRenderer::IsRawEnd(int pos) const
{
    if (pos + 3 >= m_len)
        return false;
    return (m_text[pos] == L'<' || m_text[pos] == L'{') && m_text[pos + 1] == L'/' && m_text[pos + 2] == L'r' &&
           (m_text[pos + 3] == L'>' || m_text[pos + 3] == L'}');
}

// A tag or escape begins here (outside raw text), which ends a text run.
bool MarkupRenderer::StartsUnit(int pos) const
{
    int end, argStart, argEnd;
    wchar_t letter, ch;
    bool closing;
    return ParseTag(pos, end, letter, closing, argStart, argEnd) || ParseEscape(pos, ch);
}

CUnitAdvances* MarkupRenderer::AdvancesFor(const wchar_t* s, int n)
{
    FontData* font = CurrentFont();
    if (m_rtl || font == nullptr || font->hFont == nullptr)
        return nullptr;
    CUnitAdvances* table = nullptr;
    FontTable* kept = nullptr;
    for (int i = 0; i < m_tableCount && kept == nullptr; ++i)
        if (m_tables[i].font == font)
            kept = &m_tables[i];
    if (kept != nullptr && kept->table != nullptr && kept->table->Serial() == kept->serial)
        table = kept->table;
    if (table == nullptr) {
        UseFont();
        table = CUnitAdvances::ForSelectedFont(m_dc);
        if (table == nullptr)
            return nullptr;
        if (kept == nullptr && m_tableCount < kFontTables)
            kept = &m_tables[m_tableCount++];
        if (kept != nullptr) {
            kept->font = font;
            kept->table = table;
            kept->serial = table->Serial();
        }
    }
    // Units not measured yet are measured in the font itself; glyphs the font lacks take the
    // fallback fonts' measure.
    if (!table->IsPrepared(s, n)) {
        UseFont();
        if (!table->Prepare(m_dc, s, n))
            return nullptr;
    }
    for (int i = 0; i < n; ++i) {
        if (s[i] >= 0x80) {
            UseFont();
            return CTextRun::NeedsFallback(m_dc, s, n, false) ? nullptr : table;
        }
    }
    return table;
}

int MarkupRenderer::Extent(const wchar_t* s, int n)
{
    if (n <= 0)
        return 0;
    if (CUnitAdvances* table = AdvancesFor(s, n)) {
        const long long width = table->Width(s, n);
        return width > 0x3FFFFFFF ? 0x3FFFFFFF : static_cast<int>(width);
    }
    UseFont();
    return CTextRun::Measure(m_dc, s, n, m_rtl).cx;
}

int MarkupRenderer::DrawX(int x, int width) const
{
    // Mirrored within the rectangle, as the right-to-left layout around the text is.
    return m_rtl ? m_rc.left + m_rc.right - (x + width) : x;
}

int MarkupRenderer::TextTop() const
{
    const int room = m_measuredHeight - FontLineHeight();
    switch (CurrentAlign()) {
    case AlignTop:
        return m_y;
    case AlignCenter:
        return m_y + room / 2;
    default:
        return m_y + room;
    }
}

int MarkupRenderer::BlankWidth()
{
    // Blanks between tags are frequent; their width is kept per font for the call.
    FontData* font = CurrentFont();
    const HFONT handle = font != nullptr ? font->hFont : nullptr;
    for (int i = 0; i < m_blankCount; ++i)
        if (m_blanks[i].font == handle)
            return m_blanks[i].width;
    const int width = Extent(L" ", 1);
    if (m_blankCount < kBlankCache) {
        m_blanks[m_blankCount].font = handle;
        m_blanks[m_blankCount].width = width;
        ++m_blankCount;
    }
    return width;
}

void MarkupRenderer::DrawSingle(wchar_t ch, int advance)
{
    int width;
    if (Painting() && m_measureIndex < m_measures->size()) {
        width = (*m_measures)[m_measureIndex++].width;
    } else {
        width = ch == L' ' ? BlankWidth() : Extent(&ch, 1);
        if (m_drawing && m_measuring)
            m_measures->push_back(Measure{1, width, false, false});
    }
    // A blank shows only on the selection background.
    if (Inking() && (ch != L' ' || m_cur.inSelected)) {
        UseFont();
        UseColor();
        CTextRun::Draw(m_dc, DrawX(m_x + m_lineOffset, width), TextTop(), &ch, 1, m_rtl);
    }
    m_x += width;
    if (m_x > m_maxX)
        m_maxX = m_x;
    m_cur.pos += advance;
}

Measure MarkupRenderer::MeasureRun(int start, int n)
{
    const wchar_t* s = m_text + start;
    Measure m = {n, 0, false, false};
    const int room = m_rc.right - m_x;

    std::vector<int>& dx = ExtentScratch();
    int fit = 0;
    if (CUnitAdvances* table = AdvancesFor(s, n)) {
        // From the font's unit advances: no GDI call for the run.
        const long long width = table->Width(s, n);
        if (width <= room) {
            m.width = static_cast<int>(width);
            return m;
        }
        if (static_cast<int>(dx.size()) < n)
            dx.resize(static_cast<size_t>(n));
        long long total = 0;
        for (int i = 0; i < n; ++i) {
            total += table->Advance(s[i]);
            dx[static_cast<size_t>(i)] = total > 0x3FFFFFFF ? 0x3FFFFFFF : static_cast<int>(total);
            if (total <= room && fit == i)
                fit = i + 1;
        }
    } else {
        // The estimate from the widest character decides whether an exact fit is needed at all.
        int clusters = 0;
        for (const wchar_t* p = s; p < s + n; p = CharNextW(p))
            ++clusters;
        if (static_cast<long long>(clusters) * m_tm.tmMaxCharWidth < room) {
            m.width = Extent(s, n);
            if (m.width <= room)
                return m;
        }
        if (static_cast<int>(dx.size()) < n)
            dx.resize(static_cast<size_t>(n));
        SIZE size = {0, 0};
        UseFont();
        CTextRun::MeasureFit(m_dc, s, n, room > 0 ? room : 0, m_rtl, &fit, dx.data(), &size);
        if (fit >= n) {
            m.width = size.cx;
            return m;
        }
    }

    // Overflow: keep whole characters (with their marks) that fit, and the last break point.
    int keep = 0;
    int lastBreak = 0;
    int firstEnd = 0;
    for (const wchar_t* p = s; p < s + n;) {
        const wchar_t* next = CharNextW(p);
        if (next == p)
            next = p + 1;
        const int ce = static_cast<int>(next - s);
        if (firstEnd == 0)
            firstEnd = ce;
        if (ce > fit)
            break;
        keep = ce;
        if (!IsWordLetter(*p))
            lastBreak = ce;
        p = next;
    }
    if (keep == 0)
        keep = firstEnd; // a lone character is drawn even though it does not fit
    if ((m_style & DT_WORDBREAK) != 0 && lastBreak > 0)
        keep = lastBreak;
    if ((m_style & DT_END_ELLIPSIS) != 0) {
        // Drop the last two characters for the "...".
        int count = 0;
        int bounds[3] = {0, 0, 0};
        for (const wchar_t* p = s; p < s + keep;) {
            const wchar_t* next = CharNextW(p);
            if (next == p)
                next = p + 1;
            bounds[0] = bounds[1];
            bounds[1] = bounds[2];
            bounds[2] = static_cast<int>(next - s);
            ++count;
            p = next;
        }
        int cut = count >= 2 ? (count == 2 ? 0 : bounds[0]) : 0;
        // At a line's start the line must still take a character, or the next one starts here again.
        if (cut == 0 && m_x == m_rc.left)
            cut = firstEnd;
        keep = cut;
        m.ellipsis = true;
    }
    m.cut = keep;
    m.lineEnd = true;
    if (keep > 0 && keep <= fit && !CTextRun::NeedsFallback(m_dc, s, keep, m_rtl))
        m.width = dx[static_cast<size_t>(keep - 1)];
    else
        m.width = Extent(s, keep); // shaped text is as wide as its own shaping makes it
    return m;
}

void MarkupRenderer::TextRun()
{
    const int start = m_cur.pos;
    int end = start;
    while (end < m_len && m_text[end] != L'\n') {
        if (m_cur.inRaw ? IsRawEnd(end) : (end > start && StartsUnit(end)))
            break;
        ++end;
    }
    if (end == start)
        end = start + 1;
    // Far more characters than pixels left cannot fit: measuring them all on every line
    // would make long unbroken texts quadratic. The rest starts a run of its own.
    const int room = m_rc.right - m_x;
    const int limit = start + 2 * (room > 0 ? room : 0) + 16;
    if (end > limit) {
        end = limit;
        if (IS_HIGH_SURROGATE(m_text[end - 1]))
            ++end;
    }

    Measure m;
    if (Painting() && m_measureIndex < m_measures->size()) {
        m = (*m_measures)[m_measureIndex++];
    } else {
        m = MeasureRun(start, end - start);
        if (m_drawing && m_measuring)
            m_measures->push_back(m);
    }
    if (Inking()) {
        const int top = TextTop();
        UseFont();
        UseColor();
        if (m.cut > 0)
            CTextRun::Draw(m_dc, DrawX(m_x + m_lineOffset, m.width), top, m_text + start, m.cut, m_rtl);
        if (m.ellipsis) {
            const int dots = m_rtl ? Extent(L"...", 3) : 0;
            CTextRun::Draw(m_dc, DrawX(m_x + m_lineOffset + m.width, dots), top, L"...", 3, m_rtl);
        }
    }
    m_x += m.width;
    if (m.ellipsis)
        m_x = m_rc.right;
    if (m_x > m_maxX)
        m_maxX = m_x;
    m_cur.pos = start + m.cut;
    if (m.lineEnd)
        m_lineEnd = true;
    m_unitStart = false;
}

void MarkupRenderer::InlineImage(int argStart, int argEnd, int end)
{
    CUIString content(m_text + argStart, argEnd - argStart);
    CUIString name;
    CUIString resType;
    bool typeApplies = false;
    const wchar_t* numbers = nullptr;
    if (content.Find(L"file='") >= 0 || content.Find(L"res='") >= 0) {
        ImageAttr pairs;
        DWORD mask = 0;
        bool hsl = false;
        typeApplies = CDrawEngine::ParseDrawString(content, pairs, resType, mask, hsl);
        name = pairs.imageName;
        const int lastQuote = content.ReverseFind(L'\'');
        numbers = content.GetData() + (lastQuote >= 0 ? lastQuote + 1 : content.GetLength());
    } else {
        int n = 0;
        while (n < content.GetLength() && !IsBlank(content[n]))
            ++n;
        name = content.Left(n);
        numbers = content.GetData() + n;
    }
    // Images not loaded yet are tried a few per call: a text naming thousands of missing files would
    // look for each of them on every paint.
    ImageData* image = m_manager->GetImage(name);
    if (image == nullptr && m_imageLoads < kMaxImageLoads) {
        ++m_imageLoads;
        image = m_manager->GetImageEx(name, typeApplies && !resType.IsEmpty() ? resType.GetData() : nullptr);
    }
    if (image == nullptr || image->width <= 0) {
        m_cur.pos = end;
        return;
    }
    wchar_t* after = nullptr;
    long frames = wcstol(numbers, &after, 10);
    if (frames < 1)
        frames = 1;
    long index = wcstol(after, nullptr, 10);
    if (index < 0 || index >= frames)
        index = 0;
    const int sourceWidth = frames > 1 ? image->width / static_cast<int>(frames) : image->width;
    // Drawn at its 96-DPI size scaled for the window, whatever variant was loaded.
    const int dpi = m_manager->GetDpi();
    const int frameWidth = ImagePixelsAtDpi(*image, sourceWidth, dpi);
    const int height = ImagePixelsAtDpi(*image, image->height, dpi);

    if (m_x + frameWidth > m_rc.right && m_x > m_rc.left && !m_singleLine) {
        m_lineEnd = true; // again on the next line
        return;
    }
    if (Inking()) {
        int top = m_y + m_measuredHeight - height;
        if (height < m_measuredHeight) {
            if (CurrentAlign() == AlignCenter)
                top = m_y + (m_measuredHeight - height) / 2;
            else if (CurrentAlign() == AlignTop)
                top = m_y;
        }
        const int left = DrawX(m_x + m_lineOffset, frameWidth);
        const RECT dest = {left, top, left + frameWidth, top + height};
        const RECT source = {index * sourceWidth, 0, (index + 1) * sourceWidth, image->height};
        const RECT none = {0, 0, 0, 0};
        CDrawEngine::DrawImage(m_dc, image->hBitmap, dest, dest, source, none, image->alphaChannel, 255);
    }
    if (height > m_lineHeight)
        m_lineHeight = height;
    m_x += frameWidth;
    if (m_x > m_maxX)
        m_maxX = m_x;
    if (m_y + height > m_imageBottom)
        m_imageBottom = m_y + height;
    m_cur.pos = end;
}

void MarkupRenderer::ApplyOpening(wchar_t letter, int argStart, int argEnd, int end)
{
    const wchar_t* arg = m_text + argStart;
    const bool hasArg = argEnd > argStart;
    switch (letter) {
    case L'a': {
        if (m_cur.inLink)
            break;
        const int len = argEnd - argStart;
        const bool hovered = m_hovered && m_hoverText.GetLength() == len && wcsncmp(m_hoverText, arg, len) == 0;
        m_cur.colors.Push(hovered ? m_manager->GetDefaultLinkHoverFontColor() : m_manager->GetDefaultLinkFontColor());
        PushFontWith(false, true, false);
        m_cur.inLink = true;
        m_cur.linkStart.x = m_x;
        m_cur.linkStart.y = m_y;
        m_cur.linkTextPos = argStart;
        m_cur.linkTextLen = len;
        if (FinalPass() && m_cur.linkIndex < m_capacity)
            m_linkTexts[m_cur.linkIndex].Assign(arg, len);
        break;
    }
    case L'b':
        PushFontWith(true, false, false);
        break;
    case L'c': {
        const wchar_t* p = arg;
        if (*p == L'#')
            ++p;
        m_cur.colors.Push(static_cast<DWORD>(wcstoul(p, nullptr, 16)));
        break;
    }
    case L'f': {
        if (*arg >= L'0' && *arg <= L'9') {
            PushFont(m_manager->GetFontInfo(static_cast<int>(wcstol(arg, nullptr, 10))));
            break;
        }
        int faceEnd = argStart;
        while (faceEnd < argEnd && !IsBlank(m_text[faceEnd]))
            ++faceEnd;
        CUIString face(arg, faceEnd - argStart);
        CUIString rest(m_text + faceEnd, argEnd - faceEnd);
        wchar_t* after = nullptr;
        long size = wcstol(rest, &after, 10);
        if (after == rest.GetData())
            size = 10;
        if (!face.IsEmpty())
            PushFont(FindOrMakeFont(face, static_cast<int>(size), rest.Find(L"bold") >= 0,
                                    rest.Find(L"underline") >= 0, rest.Find(L"italic") >= 0));
        break;
    }
    case L'i':
        if (hasArg) {
            InlineImage(argStart, argEnd, end);
            return; // it decides whether the tag is consumed
        }
        PushFontWith(false, false, true);
        break;
    case L'n':
        if (!m_singleLine)
            m_lineEnd = true;
        break;
    case L'p':
        if (m_x != m_rc.left) {
            m_lineEnd = true; // the paragraph starts on the next line
            return;
        }
        m_cur.spacing.Push(static_cast<int>(wcstol(arg, nullptr, 10)));
        RaiseLineHeight();
        break;
    case L'r':
        m_cur.inRaw = true;
        break;
    case L's':
        ToggleSelection(!m_cur.inSelected);
        break;
    case L'u':
        PushFontWith(false, true, false);
        break;
    case L'v': {
        CUIString value(arg, argEnd - argStart);
        m_cur.valign.Push(value.CompareNoCase(L"center") == 0 ? AlignCenter
                          : value.CompareNoCase(L"top") == 0  ? AlignTop
                                                              : AlignBottom);
        break;
    }
    case L'x':
        m_x += static_cast<int>(wcstol(arg, nullptr, 10));
        if (m_x > m_maxX)
            m_maxX = m_x;
        break;
    case L'y':
        m_lineHeight = static_cast<int>(wcstol(arg, nullptr, 10));
        break;
    default:
        break;
    }
    m_cur.pos = end;
}

void MarkupRenderer::CloseLink(int bottom)
{
    if (FinalPass() && m_cur.linkIndex < m_capacity) {
        RECT& rc = m_links[m_cur.linkIndex];
        rc.left = m_cur.linkStart.x;
        rc.top = m_cur.linkStart.y;
        rc.right = m_x < m_rc.right ? m_x : m_rc.right;
        rc.bottom = bottom;
        if (m_rtl) {
            const int left = rc.left;
            rc.left = m_rc.left + m_rc.right - rc.right;
            rc.right = m_rc.left + m_rc.right - left;
        }
    }
    ++m_cur.linkIndex;
}

void MarkupRenderer::ApplyClosing(wchar_t letter, int end)
{
    m_cur.pos = end;
    // A closing tag with nothing open does nothing.
    switch (letter) {
    case L'a':
        if (!m_cur.inLink)
            break;
        CloseLink(m_y + FontLineHeight());
        m_cur.inLink = false;
        m_cur.colors.Pop();
        PopFont();
        break;
    case L'b':
    case L'f':
    case L'i':
    case L'u':
        PopFont();
        break;
    case L'c':
        m_cur.colors.Pop();
        break;
    case L'p':
        if (!m_cur.spacing.Pop())
            break;
        if (m_x != m_rc.left)
            m_lineEnd = true;
        break;
    case L's':
        if (m_cur.inSelected)
            ToggleSelection(false);
        break;
    case L'v':
        m_cur.valign.Pop();
        break;
    default:
        break;
    }
}

void MarkupRenderer::BeginLine()
{
    m_x = m_rc.left;
    m_lineHeight = FontLineHeight() + CurrentSpacing();
    m_lineStartHeight = m_lineHeight;
    m_lineStart = m_cur;
    m_measuring = m_drawing;
    m_measures->clear();
    m_measureIndex = 0;
    m_lineOffset = 0;
    m_unitStart = true;
    if (!m_drawing)
        m_measuredHeight = 0;
}

void MarkupRenderer::EndLine(bool atEnd)
{
    m_lineEnd = false;
    if (m_drawing && m_measuring) {
        // Lay the same line out again, now drawing, from its start.
        m_measuredHeight = m_lineHeight;
        m_measuredWidth = m_x - m_rc.left;
        m_cur = m_lineStart;
        ApplyDeviceState();
        m_x = m_rc.left;
        m_lineHeight = m_lineStartHeight;
        m_measuring = false;
        m_measureIndex = 0;
        m_unitStart = true;
        // Lines outside the clip are laid out (their links still count) but not drawn.
        m_lineVisible = m_y < m_visibleBottom && m_y + m_measuredHeight > m_visibleTop;
        if (!m_singleLine) {
            const int width = m_rc.right - m_rc.left;
            if ((m_style & DT_CENTER) != 0)
                m_lineOffset = (width - m_measuredWidth) / 2;
            else if ((m_style & DT_RIGHT) != 0)
                m_lineOffset = width - m_measuredWidth;
        }
        return;
    }

    const int lineBottom = m_y + m_lineHeight;
    const int firstLink = m_lineStart.linkIndex;
    if (m_cur.inLink)
        CloseLink(lineBottom); // the part of the link on this line
    const int lastLink = m_cur.linkIndex < m_capacity ? m_cur.linkIndex : m_capacity;
    for (int i = firstLink; i < lastLink; ++i)
        m_links[i].bottom = lineBottom;

    if (atEnd || m_singleLine) {
        m_stop = true;
        return;
    }
    const int startPos = m_lineStart.pos;
    m_y = lineBottom;
    if (m_drawing && m_y >= m_rc.bottom) {
        m_stop = true;
        return;
    }
    // Below the clip only links could still be found: without room for more, drawing ends.
    if (m_drawing && m_y >= m_visibleBottom && m_cur.linkIndex >= m_capacity) {
        m_stop = true;
        return;
    }
    // A line that took nothing would be laid out again forever.
    if (m_cur.pos == startPos) {
        m_stop = true;
        return;
    }
    if (m_cur.inLink) {
        // The rest of the link continues in a slot of its own on the next line.
        m_cur.linkStart.x = m_rc.left;
        m_cur.linkStart.y = m_y;
        if (m_cur.linkIndex < m_capacity)
            m_linkTexts[m_cur.linkIndex].Assign(m_text + m_cur.linkTextPos, m_cur.linkTextLen);
    }
    BeginLine();
}

void MarkupRenderer::Run()
{
    const int savedBkMode = GetBkMode(m_dc);
    const COLORREF savedText = GetTextColor(m_dc);
    const COLORREF savedBk = GetBkColor(m_dc);
    // The caller's font comes back at the end, whatever the markup selects in between
    // (selecting the current font itself changes nothing).
    CSelectObject savedFont(m_dc, GetCurrentObject(m_dc, OBJ_FONT));

    // The link under the mouse, from the rectangles of the previous paint.
    const POINT mouse = m_manager->GetMousePos();
    for (int i = 0; i < m_capacity; ++i) {
        if (PtInRect(&m_links[i], mouse)) {
            m_hoverText = m_linkTexts[i];
            m_hovered = true;
            break;
        }
    }

    m_measures = &MeasureScratch();
    m_visibleTop = m_rc.top;
    m_visibleBottom = m_rc.bottom;
    RECT clip = {};
    if (m_drawing && GetClipBox(m_dc, &clip) != ERROR) {
        if (clip.top > m_visibleTop)
            m_visibleTop = clip.top;
        if (clip.bottom < m_visibleBottom)
            m_visibleBottom = clip.bottom;
    }
    SetBkColor(m_dc, ToColorRef(m_manager->GetDefaultSelectedBkColor()));
    ApplyDeviceState();
    m_y = m_rc.top;
    m_maxX = m_rc.left;
    m_imageBottom = 0;
    BeginLine();

    while (!m_stop) {
        const int pos = m_cur.pos;
        if (pos >= m_len) {
            EndLine(true);
            continue;
        }
        if (m_x >= m_rc.right) {
            EndLine(false);
            continue;
        }
        if (m_text[pos] == L'\n') {
            m_cur.pos = pos + 1;
            EndLine(false);
            continue;
        }
        if (m_lineEnd) {
            EndLine(false);
            continue;
        }
        if (m_cur.inRaw) {
            if (IsRawEnd(pos)) {
                m_cur.inRaw = false;
                m_cur.pos = pos + 4;
                m_unitStart = true;
            } else {
                TextRun();
            }
            continue;
        }
        int end, argStart, argEnd;
        wchar_t letter;
        bool closing;
        if (ParseTag(pos, end, letter, closing, argStart, argEnd)) {
            if (closing)
                ApplyClosing(letter, end);
            else
                ApplyOpening(letter, argStart, argEnd, end);
            m_unitStart = true;
            continue;
        }
        wchar_t escaped;
        if (ParseEscape(pos, escaped)) {
            DrawSingle(escaped, 3);
            m_unitStart = true;
            continue;
        }
        if (m_text[pos] == L' ' && m_unitStart) {
            DrawSingle(L' ', 1);
            m_unitStart = false;
            continue;
        }
        TextRun();
    }

    const int found = m_cur.linkIndex < m_capacity ? m_cur.linkIndex : m_capacity;
    m_linkCount = found;
    // The next paint finds the hovered link among all the slots: those this text did not fill
    // must not keep the places of an earlier text's links.
    for (int i = found; i < m_capacity; ++i) {
        SetRectEmpty(&m_links[i]);
        m_linkTexts[i].Empty();
    }
    if (!m_drawing) {
        const int bottom = m_y + m_lineHeight;
        m_rc.bottom = bottom > m_imageBottom ? bottom : m_imageBottom;
        if (m_maxX < m_rc.right)
            m_rc.right = m_maxX;
    }
    m_measures->clear();

    SetBkMode(m_dc, savedBkMode);
    SetTextColor(m_dc, savedText);
    SetBkColor(m_dc, savedBk);
}

void DrawMarkupExpanded(HDC hDC, CWindowManagerUI* manager, RECT& rc, LPCWSTR text, DWORD color, RECT* links,
                        CUIString* linkTexts, int& linkCount, int font, UINT style)
{
    const bool drawing = (style & DT_CALCRECT) == 0;
    CDrawClip clip;
    if (drawing)
        CDrawClip::ClipToRect(hDC, rc, clip);

    if (drawing && (style & (DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM)) != 0) {
        const int width = rc.right - rc.left;
        const int height = rc.bottom - rc.top;
        RECT box = {0, 0, 9999, 100};
        if ((style & DT_SINGLELINE) == 0) {
            box.right = width;
            box.bottom = height;
        }
        int none = 0;
        DrawMarkupExpanded(hDC, manager, box, text, color, nullptr, nullptr, none, font, style | DT_CALCRECT);
        const int textWidth = box.right - box.left;
        const int textHeight = box.bottom - box.top;
        if ((style & DT_SINGLELINE) != 0) {
            if ((style & DT_CENTER) != 0) {
                rc.left = rc.left + width / 2 - textWidth / 2;
                rc.right = rc.left + textWidth;
            }
            if ((style & DT_RIGHT) != 0)
                rc.left = rc.right - textWidth;
        }
        if ((style & DT_VCENTER) != 0) {
            rc.top = rc.top + height / 2 - textHeight / 2;
            rc.bottom = rc.top + textHeight;
        }
        if ((style & DT_BOTTOM) != 0)
            rc.top = rc.bottom - textHeight;
    }

    MarkupRenderer renderer(hDC, manager, rc, text, color, links, linkTexts, linkCount, font, style);
    renderer.Run();
}

} // namespace

namespace {

// Plain multi-line texts from this length on are laid out by CTextLines; shorter ones (nearly every
// text of a skin) keep the platform's own drawing.
const int kLongPlainText = 1024;

// A short paragraph our line layout breaks exactly where the platform does: it breaks at blanks
// and line breaks only, while the platform also breaks after signs such as "-", "/" or "?" and
// between ideographs. So: line breaks as the only control characters, and otherwise Latin
// letters, digits, blanks and the signs that never end a line early (long texts take our layout
// whatever they hold).
bool IsPlainParagraph(LPCWSTR text, int length)
{
    static const wchar_t kBreakingSigns[] = L"!$%+-/?\\|}";
    for (int i = 0; i < length; ++i) {
        const wchar_t c = text[i];
        if (c == L'\r' || c == L'\n')
            continue;
        if (c < L' ' || (c > L'~' && (c < 0x00C0 || c > 0x024F)) || wcschr(kBreakingSigns, c) != nullptr)
            return false;
    }
    return length > 0;
}

// One line of plain text whose font lacks glyphs for it, laid out as DrawTextW lays out a
// single line: aligned in the rectangle, cut with "..." on request, or only measured.
void DrawFallbackLine(HDC hDC, RECT& rc, LPCWSTR text, int length, UINT style)
{
    const bool rtl = (style & DT_RTLREADING) != 0;
    TEXTMETRICW tm = {};
    ::GetTextMetricsW(hDC, &tm);
    SIZE size = CTextRun::Measure(hDC, text, length, rtl);
    if (size.cy < tm.tmHeight)
        size.cy = tm.tmHeight;
    if ((style & DT_CALCRECT) != 0) {
        rc.right = rc.left + size.cx;
        rc.bottom = rc.top + size.cy;
        return;
    }
    const int width = rc.right - rc.left;
    std::wstring cut;
    if (size.cx > width && (style & DT_END_ELLIPSIS) != 0) {
        const int dots = CTextRun::Measure(hDC, L"...", 3, rtl).cx;
        int fit = 0;
        std::vector<int> extents(static_cast<size_t>(length));
        CTextRun::MeasureFit(hDC, text, length, width - dots > 0 ? width - dots : 0, rtl, &fit, extents.data(),
                             nullptr);
        cut.assign(text, static_cast<size_t>(fit));
        cut += L"...";
        text = cut.c_str();
        length = static_cast<int>(cut.size());
        size.cx = CTextRun::Measure(hDC, text, length, rtl).cx;
    }
    int x = rc.left;
    if ((style & DT_CENTER) != 0)
        x = rc.left + (width - size.cx) / 2;
    else if ((style & DT_RIGHT) != 0)
        x = rc.right - size.cx;
    int y = rc.top;
    if ((style & DT_VCENTER) != 0)
        y = rc.top + (rc.bottom - rc.top - size.cy) / 2;
    else if ((style & DT_BOTTOM) != 0)
        y = rc.bottom - size.cy;
    CDrawClip clip;
    CDrawClip::ClipToRect(hDC, rc, clip);
    CTextRun::Draw(hDC, x, y, text, length, rtl);
}

} // namespace

void CDrawEngine::DrawText(HDC hDC, CWindowManagerUI* manager, RECT& rc, LPCWSTR text, DWORD color, int font,
                           UINT style)
{
    if (hDC == nullptr || manager == nullptr || text == nullptr)
        return;
    try {
        ExpandedText expanded(text);
        SetBkMode(hDC, TRANSPARENT);
        SetTextColor(hDC, ToColorRef(color));
        FontData* info = manager->GetFontInfo(font);
        // In a frame the font stays selected for the next text, which often shares it: the frame
        // puts the surface's own font back when it ends. Selecting a font costs more than most texts.
        const bool inFrame = manager->IsDrawingFrameInto(hDC);
        if (inFrame && GetCurrentObject(hDC, OBJ_FONT) != info->hFont)
            SelectObject(hDC, info->hFont);
        CSelectObject selected(hDC, inFrame ? nullptr : info->hFont);
        const int length = static_cast<int>(wcslen(expanded.Get()));
        // Glyphs the font lacks come from fallback fonts (DrawTextW would show boxes), and
        // right-to-left text is measured as it is shaped, so that alignment and "..." fit it.
        if (CTextRun::NeedsFallback(hDC, expanded.Get(), length, (style & DT_RTLREADING) != 0)) {
            if ((style & DT_SINGLELINE) != 0) {
                DrawFallbackLine(hDC, rc, expanded.Get(), length, style);
                return;
            }
            // Lines are broken as the markup renderer breaks them, the text taken literally.
            std::wstring raw = L"<r>";
            for (int i = 0; i < length; ++i)
                if (!(expanded.Get()[i] == L'\r' && expanded.Get()[i + 1] == L'\n')) raw += expanded.Get()[i];
            if (raw.find(L"/r>") == std::wstring::npos && raw.find(L"/r}") == std::wstring::npos) {
                // Plain right-to-left text comes with its alignment mirrored already; the
                // markup renderer mirrors the placement itself.
                UINT markupStyle = style;
                if ((style & DT_RTLREADING) != 0 && (style & DT_CENTER) == 0)
                    markupStyle = (style & DT_RIGHT) != 0 ? (style & ~DT_RIGHT) : (style | DT_RIGHT);
                int links = 0;
                DrawMarkupExpanded(hDC, manager, rc, raw.c_str(), color, nullptr, nullptr, links, font, markupStyle);
                return;
            }
        }
        // DrawTextW measures the rest of a paragraph again for every line it wraps, and measures
        // every line even to draw a few: long texts take our own line layout, linear in the text.
        if ((style & (DT_SINGLELINE | DT_EXPANDTABS | DT_EXTERNALLEADING | DT_NOCLIP)) == 0 &&
            length >= kLongPlainText) {
            CTextLines::Draw(hDC, rc, expanded.Get(), length, style);
            return;
        }
        // Painted labels and buttons: placed from the font's kept advances and metrics, without
        // the platform measuring the text again on every paint.
        if ((style & (DT_CALCRECT | DT_SINGLELINE)) == DT_SINGLELINE) {
            // The font's metrics were read on the surface's own device; another DC reads them anew.
            TEXTMETRICW tm = info->tm;
            if (!inFrame || tm.tmHeight == 0)
                GetTextMetricsW(hDC, &tm);
            if (CTextLines::DrawSingleLine(hDC, rc, expanded.Get(), length, style | DT_NOPREFIX, tm.tmHeight))
                return;
        } else if ((style & DT_CALCRECT) == 0) {
            // Vertical placement applies to single lines only.
            const UINT paragraph = DT_WORDBREAK | DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM | DT_NOPREFIX;
            if ((style & (DT_SINGLELINE | ~paragraph)) == 0 && IsPlainParagraph(expanded.Get(), length)) {
                CTextLines::Draw(hDC, rc, expanded.Get(), length, style);
                return;
            }
        }
        ::DrawTextW(hDC, expanded.Get(), -1, &rc, style | DT_NOPREFIX);
    } catch (...) {
    }
}

void CDrawEngine::DrawMarkupText(HDC hDC, CWindowManagerUI* manager, RECT& rc, LPCWSTR text, DWORD color,
                                 RECT* links, CUIString* linkTexts, int& linkCount, int font, UINT style)
{
    if (hDC == nullptr || manager == nullptr || text == nullptr || IsRectEmpty(&rc)) {
        linkCount = 0;
        return;
    }
    try {
        ExpandedText expanded(text);
        DrawMarkupExpanded(hDC, manager, rc, expanded.Get(), color, links, linkTexts, linkCount, font, style);
    } catch (...) {
        linkCount = 0;
    }
}

} // namespace SkinUI
