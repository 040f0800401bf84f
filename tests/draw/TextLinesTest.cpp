// Long plain texts are broken and drawn by our own line layout: for ordinary texts it must
// measure and paint exactly as the platform's DrawTextW, and it must stay linear in the text.
#include "ui/draw/TextLines.h"

#include "tests/draw/DrawSurface.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

using drawtest::Surface;
using SkinUI::CTextLines;

namespace {

struct Font
{
    const wchar_t* face;
    // A negative height asks CreateFontW for that character height, while a positive one would
    // mean the cell height with internal leading, so the height of a line has to come from the
    // text metrics and not from this field.
    int height;
    int weight;
    bool italic;
};

class TextLinesTest : public testing::Test
{
protected:
    // Compares whole 32-bit pixels, the top byte included, so a single differing bit fails. The
    // size is taken from `a` alone, so both surfaces must be equally large.
    static bool SamePixels(const Surface& a, const Surface& b)
    {
        // GDI may batch drawing calls, so the pixel memory can lag behind them until the batch is
        // flushed.
        GdiFlush();
        return std::memcmp(a.bits, b.bits, sizeof(std::uint32_t) * a.width * a.height) == 0;
    }
};

} // namespace

// Goes through 3 fonts, 8 texts, 7 widths and 7 styles, 1176 combinations. Each one is first
// measured and then painted, on two surfaces of equal size.
TEST_F(TextLinesTest, MeasuresAndPaintsAsThePlatformDoes)
{
    const Font fonts[] = {{L"Tahoma", -12, FW_NORMAL, false}, {L"Arial", -15, FW_NORMAL, true},
                          {L"Tahoma", -18, FW_BOLD, false}};
    const wchar_t* texts[] = {
        L"The quick brown fox jumps over the lazy dog and keeps running far away",
        L"averyveryverylongwordthatdoesnotfit and then some words",
        L"word averyveryverylongwordthatdoesnotfitinthebox end",
        L"Lines of a license,\r\nbroken by the author.\r\n\r\nA new paragraph\nand one more.",
        L"a\n",
        L"\nleading break",
        L"x",
        L"Other characters: 1,000.5% (caf\u00e9, na\u00efve) \"quoted\"; and more!",
    };
    // At width 1 no word fits, which forces the overlong-word case on each text. The widest box
    // ends at x = 10 + 380 = 390, still inside the 400 pixel surface.
    const int widths[] = {1, 30, 57, 80, 123, 200, 380};
    // Vertical placement applies to single lines only: the platform ignores it for paragraphs.
    const UINT styles[] = {DT_WORDBREAK, DT_WORDBREAK | DT_CENTER, DT_WORDBREAK | DT_RIGHT, 0, DT_CENTER,
                           DT_WORDBREAK | DT_VCENTER, DT_BOTTOM | DT_RIGHT};
    Surface platform(400, 300);
    Surface ours(400, 300);
    for (const Font& f : fonts) {
        HFONT font = CreateFontW(f.height, 0, 0, 0, f.weight, f.italic, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, f.face);
        ASSERT_NE(font, nullptr);
        HGDIOBJ oldPlatform = SelectObject(platform.dc, font);
        HGDIOBJ oldOurs = SelectObject(ours.dc, font);
        // Leaves the white fill between the glyph strokes untouched, so the comparison sees only
        // the text itself.
        SetBkMode(platform.dc, TRANSPARENT);
        SetBkMode(ours.dc, TRANSPARENT);
        for (const wchar_t* text : texts) {
            const int length = static_cast<int>(wcslen(text));
            for (int width : widths) {
                for (UINT style : styles) {
                    SCOPED_TRACE(testing::Message() << f.face << " " << f.height << " width " << width << " style 0x"
                                                    << std::hex << style << " \"" << text << "\"");
                    // DT_CALCRECT writes the result into the rectangle, so `measured` has to be
                    // copied before DrawTextW changes `expected`.
                    RECT expected = {10, 10, 10 + width, 290};
                    RECT measured = expected;
                    // DT_NOPREFIX is given to the platform only. Draw gets the bare style, and
                    // none of the texts holds an ampersand that could make the two differ.
                    DrawTextW(platform.dc, text, -1, &expected, style | DT_NOPREFIX | DT_CALCRECT);
                    CTextLines::Draw(ours.dc, measured, text, length, style | DT_CALCRECT);
                    EXPECT_EQ(measured.right, expected.right);
                    EXPECT_EQ(measured.bottom, expected.bottom);

                    // Both surfaces are reused by all combinations. Without a new fill, ink of the
                    // previous text would stay and could hide or fake a difference.
                    platform.Fill(0xFFFFFFFF);
                    ours.Fill(0xFFFFFFFF);
                    // Painting needs the full box again, because the measuring calls have already
                    // resized the earlier rectangles.
                    RECT box = {10, 10, 10 + width, 290};
                    RECT drawn = box;
                    DrawTextW(platform.dc, text, -1, &box, style | DT_NOPREFIX);
                    CTextLines::Draw(ours.dc, drawn, text, length, style);
                    EXPECT_TRUE(SamePixels(platform, ours));
                }
            }
        }
        // A font must not be deleted while it is selected into a device context, so the old
        // objects go back first.
        SelectObject(platform.dc, oldPlatform);
        SelectObject(ours.dc, oldOurs);
        DeleteObject(font);
    }
}

TEST_F(TextLinesTest, RunsOfBlanksHangPastTheLineEnd)
{
    // Two blanks after a full stop are common in license texts: a line never starts with the
    // rest of a run of blanks, and only a single word is wider than the box.
    const wchar_t text[] = L"First sentence.  Second one   follows    here     and at the end.";
    // The surface only supplies a device context to measure with. Nothing is painted, so 8 by 8
    // pixels are enough.
    Surface s(8, 8);
    HGDIOBJ old = SelectObject(s.dc, GetStockObject(DEFAULT_GUI_FONT));
    for (int width : {1, 20, 45, 70, 100, 160}) {
        for (UINT style : {UINT(DT_WORDBREAK), UINT(DT_WORDBREAK | DT_CENTER)}) {
            SCOPED_TRACE(testing::Message() << "width " << width << " style 0x" << std::hex << style);
            CTextLines lines;
            ASSERT_TRUE(lines.Layout(s.dc, text, static_cast<int>(wcslen(text)), width, style));
            // Index just past the text taken by the lines so far. For a line with start 0 and
            // length 16 it becomes 16, and the next line may start there or later, but not
            // earlier.
            int covered = 0;
            for (const SkinUI::TextLine& line : lines.Lines()) {
                // Only blanks after a word too wide for the box are left out of every line.
                EXPECT_GE(line.start, covered);
                for (int i = covered; i < line.start; ++i)
                    EXPECT_EQ(text[i], L' ');
                // The first line is exempt, since no break comes before it. Later lines must start
                // on a word, so the blanks at a break belong to the line before or to the gap
                // checked above.
                if (line.start > 0) {
                    EXPECT_NE(text[line.start], L' ');
                }
                const std::wstring shown(text + line.start, static_cast<size_t>(line.length));
                // True when there is no blank, or nothing but blanks after the first one. "here
                // " has its first blank at 4 and no other character after it, so it is one word.
                // "Second one" has the "o" at 7 and is not, so it must fit the width.
                const bool oneWord = shown.find(L' ') == std::wstring::npos ||
                                     shown.find_first_not_of(L' ', shown.find(L' ')) == std::wstring::npos;
                if (!oneWord) {
                    EXPECT_LE(line.width, width) << "\"" << shown << "\"";
                }
                covered = line.start + line.length;
            }
            // The last line has to reach the end of the text, which the checks inside the loop
            // would not notice.
            EXPECT_EQ(covered, static_cast<int>(wcslen(text)));
        }
    }
    SelectObject(s.dc, old);
}

// Uses 200000 copies of a five-character unit. The layout is checked first, then the measured
// height, then a clipped drawing against an unclipped one.
TEST_F(TextLinesTest, DrawsOnlyTheLinesThatMeetTheClip)
{
    // A million characters of words: the layout is built once and every line is found.
    std::wstring text;
    for (int i = 0; i < 200000; ++i)
        text += L"word ";
    Surface s(300, 200);
    HGDIOBJ old = SelectObject(s.dc, GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICW tm = {};
    GetTextMetricsW(s.dc, &tm);
    CTextLines lines;
    ASSERT_TRUE(lines.Layout(s.dc, text.c_str(), static_cast<int>(text.size()), 280, DT_WORDBREAK));
    ASSERT_GT(lines.Lines().size(), 1000u);
    size_t covered = 0;
    for (const SkinUI::TextLine& line : lines.Lines()) {
        // Stricter than the test of blank runs: 280 pixels hold more than one "word ", so no blank
        // is left out and each line starts exactly where the previous one ended.
        EXPECT_EQ(static_cast<size_t>(line.start), covered);
        EXPECT_LE(line.width, 280);
        covered = static_cast<size_t>(line.start + line.length);
    }
    EXPECT_EQ(covered, text.size());

    // Its true height, far beyond any fixed cap, and ink only where the rectangle is visible.
    RECT calc = {0, 0, 280, 100};
    // The width is again 280, so Draw must break the text into as many lines as the layout above.
    // The bottom of 100 is only a starting value that the result replaces.
    CTextLines::Draw(s.dc, calc, text.c_str(), static_cast<int>(text.size()), DT_WORDBREAK | DT_CALCRECT);
    EXPECT_EQ(calc.bottom, static_cast<LONG>(lines.Lines().size()) * tm.tmHeight);
    // Drawn far scrolled up under a clip band: the lines in the band are those of a drawing
    // without any clip, and nothing shows outside it.
    Surface whole(300, 200);
    HGDIOBJ oldWhole = SelectObject(whole.dc, GetStockObject(DEFAULT_GUI_FONT));
    RECT rc = {0, -1000 * tm.tmHeight - 3, 280, 200};
    RECT unclipped = rc;
    CTextLines::Draw(whole.dc, unclipped, text.c_str(), static_cast<int>(text.size()), DT_WORDBREAK);
    HRGN clip = CreateRectRgn(0, 50, 300, 80);
    // SelectClipRgn works on a copy of the region, so the handle stays ours and is deleted below.
    // Passing null later removes the clip again.
    SelectClipRgn(s.dc, clip);
    CTextLines::Draw(s.dc, rc, text.c_str(), static_cast<int>(text.size()), DT_WORDBREAK);
    SelectClipRgn(s.dc, nullptr);
    DeleteObject(clip);
    GdiFlush();
    int inside = 0, outside = 0, differing = 0;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            // The top byte is masked off because only the colour tells ink from paper. Neither
            // surface is filled in this test, so the count depends on new surfaces being white.
            const bool ink = (s.bits[y * s.width + x] & 0xFFFFFF) != 0xFFFFFF;
            // The region excludes its bottom edge, so the band covers rows 50 to 79.
            if (y >= 50 && y < 80) {
                inside += ink ? 1 : 0;
                differing += s.bits[y * s.width + x] != whole.bits[y * s.width + x] ? 1 : 0;
            } else {
                outside += ink ? 1 : 0;
            }
        }
    // Without this, a Draw that paints nothing under a clip would still pass the check for ink
    // outside the band.
    EXPECT_GT(inside, 0);
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(outside, 0);
    SelectObject(whole.dc, oldWhole);
    SelectObject(s.dc, old);
}

TEST_F(TextLinesTest, SingleLinesArePlacedAsThePlatformPlacesThem)
{
    // Labels and buttons: one line aligned in its box, cut with "..." when it does not fit.
    const Font fonts[] = {{L"Tahoma", -12, FW_NORMAL, false}, {L"Arial", -15, FW_BOLD, true}};
    const wchar_t* texts[] = {L"Next", L"Install Vantrel Demo now", L"trailing blanks  ", L"  leading blanks",
                              L"caf\u00e9 na\u00efve 1,000.5%", L"W", L"iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii"};
    const int widths[] = {1, 9, 20, 47, 120, 260};
    // 16 and 17 are neighbours on purpose: whatever the line height, one of them leaves an odd
    // remainder, so the rounding of DT_VCENTER is compared too.
    const int heights[] = {1, 16, 17, 30, 41};
    const UINT aligns[] = {0, DT_CENTER, DT_RIGHT};
    const UINT places[] = {0, DT_VCENTER, DT_BOTTOM};
    const UINT cuts[] = {0, DT_END_ELLIPSIS};
    Surface platform(300, 60);
    Surface ours(300, 60);
    for (const Font& f : fonts) {
        HFONT font = CreateFontW(f.height, 0, 0, 0, f.weight, f.italic, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, f.face);
        ASSERT_NE(font, nullptr);
        HGDIOBJ oldPlatform = SelectObject(platform.dc, font);
        HGDIOBJ oldOurs = SelectObject(ours.dc, font);
        SetBkMode(platform.dc, TRANSPARENT);
        SetBkMode(ours.dc, TRANSPARENT);
        TEXTMETRICW tm = {};
        // DrawSingleLine takes the line height from its caller, so it is read once per font, after
        // the font has been selected.
        GetTextMetricsW(ours.dc, &tm);
        for (const wchar_t* text : texts) {
            for (int width : widths) {
                for (int height : heights) {
                    for (UINT align : aligns) {
                        for (UINT place : places) {
                            for (UINT cut : cuts) {
                                const UINT style = DT_SINGLELINE | DT_NOPREFIX | align | place | cut;
                                SCOPED_TRACE(testing::Message() << f.face << " " << width << "x" << height
                                                                << " style 0x" << std::hex << style << " \"" << text
                                                                << "\"");
                                platform.Fill(0xFFFFFFFF);
                                ours.Fill(0xFFFFFFFF);
                                RECT box = {12, 8, 12 + width, 8 + height};
                                DrawTextW(platform.dc, text, -1, &box, style);
                                // A false result means that the text is left to the platform and
                                // `ours` has nothing to compare, so the test stops there.
                                ASSERT_TRUE(CTextLines::DrawSingleLine(ours.dc, box, text,
                                                                       static_cast<int>(wcslen(text)), style,
                                                                       tm.tmHeight));
                                EXPECT_TRUE(SamePixels(platform, ours));
                            }
                        }
                    }
                }
            }
        }
        SelectObject(platform.dc, oldPlatform);
        SelectObject(ours.dc, oldOurs);
        DeleteObject(font);
    }
    // What it leaves to the platform: several lines, tabs, shown prefixes, no clipping, nothing.
    Surface s(8, 8);
    const RECT box = {0, 0, 8, 8};
    EXPECT_FALSE(CTextLines::DrawSingleLine(s.dc, box, L"a\tb", 3, DT_SINGLELINE | DT_NOPREFIX, 10));
    EXPECT_FALSE(CTextLines::DrawSingleLine(s.dc, box, L"a\r\nb", 4, DT_SINGLELINE | DT_NOPREFIX, 10));
    EXPECT_FALSE(CTextLines::DrawSingleLine(s.dc, box, L"&ab", 3, DT_SINGLELINE, 10));
    EXPECT_FALSE(CTextLines::DrawSingleLine(s.dc, box, L"ab", 2, DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP, 10));
    // The text has no break, yet the call is refused: the DT_SINGLELINE flag has to be given and
    // is not concluded from the text.
    EXPECT_FALSE(CTextLines::DrawSingleLine(s.dc, box, L"ab", 2, DT_NOPREFIX, 10));
    EXPECT_FALSE(CTextLines::DrawSingleLine(s.dc, box, L"", 0, DT_SINGLELINE | DT_NOPREFIX, 10));
    // Two UTF-16 units that form one character, a surrogate pair, are left to the platform as
    // well.
    EXPECT_FALSE(CTextLines::DrawSingleLine(s.dc, box, L"\xD83D\xDE00", 2, DT_SINGLELINE | DT_NOPREFIX, 10));
}
