// Plain and marked-up text on DIB sections: alignment, ellipsis, word break, tags, links, tokens.
#include "ui/controls/Control.h"
#include "ui/core/WindowManager.h"
#include "ui/draw/DrawEngine.h"

#include "tests/draw/DrawTestUtil.h"

#include <gtest/gtest.h>

#include <string>

using namespace SkinUI;
using drawtest::Surface;

namespace {

// Passed by tests that want one line. Tests that depend on line breaks pass 0 or DT_WORDBREAK
// instead, since a break tag is ignored on a single line.
const UINT kSingle = DT_SINGLELINE;

// Each test gets its own manager and a small probe DC for measuring. Expected positions are built
// from GDI extents and the line height of the manager's default font rather than from fixed pixel
// numbers, so the checks follow whatever font the machine supplies. Extent gives the plain GDI
// width, Measure and DrawLinks run the markup layout, and Ink and CountMatching read back what was
// painted.
class TextTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The resource path is static on the manager class and so outlives the test. It is saved
        // before the first assertion, because TearDown also runs when SetUp fails.
        m_savedPath = CWindowManagerUI::GetResourcePath();
        CWindowManagerUI::SetResourcePath(drawtest::FixtureDir().c_str());
        FontData* font = m_manager.GetDefaultFontInfo();
        // The font is dereferenced next. A fatal failure in SetUp also keeps the test body from
        // running.
        ASSERT_NE(font, nullptr);
        m_face = font->faceName;
        m_size = font->size;
        HGDIOBJ old = SelectObject(m_probe.dc, font->hFont);
        TEXTMETRICW tm = {};
        GetTextMetricsW(m_probe.dc, &tm);
        // The previous font goes back in at once, so the probe DC does not hold on to a font of
        // the manager between measurements.
        SelectObject(m_probe.dc, old);
        // Line positions in the tests are multiples of this sum, so the external leading has to be
        // part of it.
        m_lineHeight = tm.tmHeight + tm.tmExternalLeading;
        ASSERT_GT(m_lineHeight, 0);
    }
    void TearDown() override { CWindowManagerUI::SetResourcePath(m_savedPath); }

    // Width of a text in a font (the default font when null).
    int Extent(LPCWSTR text, HFONT font = nullptr)
    {
        // Index -1 asks the manager for its default font, the same index the drawing calls below
        // pass.
        HGDIOBJ old = SelectObject(m_probe.dc, font != nullptr ? font : m_manager.GetFont(-1));
        SIZE size = {0, 0};
        GetTextExtentPoint32W(m_probe.dc, text, static_cast<int>(wcslen(text)), &size);
        SelectObject(m_probe.dc, old);
        return size.cx;
    }

    // DT_CALCRECT of marked-up text in a box.
    RECT Measure(LPCWSTR text, UINT style = kSingle, RECT box = RECT{0, 0, 9999, 100})
    {
        // The link count is passed by reference. Zero, together with the null arrays, means that
        // no links are collected.
        int none = 0;
        // With DT_CALCRECT the call rewrites the box instead of painting. The box is a by-value
        // parameter, so the caller's rectangle stays as it was.
        CDrawEngine::DrawMarkupText(m_probe.dc, &m_manager, box, text, 0xFF000000, nullptr, nullptr, none, -1,
                                    style | DT_CALCRECT);
        return box;
    }
    // The right edge equals the width only because the default box starts at 0; a box with another
    // left edge needs Measure and a subtraction.
    int MeasureWidth(LPCWSTR text, UINT style = kSingle) { return Measure(text, style).right; }

    // Draws marked-up text, collecting up to `capacity` links.
    int DrawLinks(Surface& s, LPCWSTR text, RECT rc, UINT style, RECT* links, CUIString* texts, int capacity)
    {
        // The count goes in as the capacity of both arrays and comes back as the number of slots
        // filled. A link that wraps fills one slot per line.
        int count = capacity;
        CDrawEngine::DrawMarkupText(s.dc, &m_manager, rc, text, 0xFF000000, links, texts, count, -1, style);
        return count;
    }

    // Bounding box of the pixels that differ from the background.
    static RECT Ink(const Surface& s, std::uint32_t background = 0xFFFFFF)
    {
        // Starts inside out so that the first differing pixel sets all four edges. Without any ink
        // it stays that way, with left greater than right. The right and bottom found here are the
        // last inked pixels, not one past them as in a usual RECT.
        RECT box = {s.width, s.height, -1, -1};
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x)
                if (s.Rgb(x, y) != background) {
                    if (x < box.left) box.left = x;
                    if (y < box.top) box.top = y;
                    if (x > box.right) box.right = x;
                    if (y > box.bottom) box.bottom = y;
                }
        return box;
    }
    // The predicate is a plain function pointer, so only lambdas without captures can be passed.
    // It receives the colour with the alpha byte removed.
    static int CountMatching(const Surface& s, bool (*pred)(std::uint32_t))
    {
        int n = 0;
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x)
                if (pred(s.Rgb(x, y)))
                    ++n;
        return n;
    }

    CWindowManagerUI m_manager;
    // Used for measuring only, where no pixels are read, so its size does not matter.
    Surface m_probe{4, 4};
    // Face and size of the default font, kept to ask the manager for its bold, italic and
    // underlined variants.
    CUIString m_face;
    int m_size = 0;
    int m_lineHeight = 0;
    CUIString m_savedPath;
};

} // namespace

TEST_F(TextTest, PlainTextNeverTakesPrefixesAndExpandsTokens)
{
    auto calc = [&](LPCWSTR text) {
        RECT rc = {0, 0, 500, 100};
        CDrawEngine::DrawText(m_probe.dc, &m_manager, rc, text, 0xFF000000, -1, kSingle | DT_CALCRECT);
        return rc.right - rc.left;
    };
    // DrawTextW without DT_NOPREFIX would swallow the ampersand and underline the x. Here it has
    // to count as a character of its own.
    EXPECT_EQ(calc(L"&x"), Extent(L"&x"));
    EXPECT_GT(calc(L"&x"), calc(L"x"));
    CWindowManagerUI::AddMultiLanguageString(5, L"Next");
    EXPECT_EQ(calc(L"%{5} >"), Extent(L"Next >"));
    // A token whose number has no text stays in place as written.
    EXPECT_EQ(calc(L"%{77}"), Extent(L"%{77}"));

    Surface s(100, 30);
    RECT rc = {10, 5, 90, 25};
    CDrawEngine::DrawText(s.dc, &m_manager, rc, L"Hello", 0xFFFF0000, -1, kSingle);
    const RECT ink = Ink(s);
    EXPECT_GE(ink.left, 10);
    EXPECT_GE(ink.top, 5);
    // The ink edge is inclusive, so text of width w starting at 10 ends at column 9 + w. The bound
    // allows one more column for a glyph edge that reaches past its advance.
    EXPECT_LT(ink.right, 10 + Extent(L"Hello") + 1);
    // Missing text or manager: nothing.
    CDrawEngine::DrawText(s.dc, nullptr, rc, L"x", 0, -1, 0);
    CDrawEngine::DrawText(s.dc, &m_manager, rc, nullptr, 0, -1, 0);
}

TEST_F(TextTest, KeptExpansionsFollowChangedTokens)
{
    // Expansions are kept between paints: a changed or removed token text must still show at once,
    // for plain and marked-up text, also after more texts than are kept have been drawn.
    auto calc = [&](LPCWSTR text, bool markup) {
        RECT rc = {0, 0, 500, 100};
        int none = 0;
        if (markup)
            CDrawEngine::DrawMarkupText(m_probe.dc, &m_manager, rc, text, 0xFF000000, nullptr, nullptr, none, -1,
                                        kSingle | DT_CALCRECT);
        else
            CDrawEngine::DrawText(m_probe.dc, &m_manager, rc, text, 0xFF000000, -1, kSingle | DT_CALCRECT);
        return rc.right - rc.left;
    };
    // Both entry points run the same sequence. The second pass starts from an empty token table
    // because the first ends by removing all texts.
    for (bool markup : {false, true}) {
        SCOPED_TRACE(markup ? "markup" : "plain");
        CWindowManagerUI::AddMultiLanguageString(41, L"Short");
        EXPECT_EQ(calc(L"%{41}!", markup), Extent(L"Short!"));
        // The text to draw is the same as before and only the token behind it changes, so an
        // expansion looked up by the text alone would still give the width of "Short!".
        CWindowManagerUI::AddMultiLanguageString(41, L"A longer text");
        EXPECT_EQ(calc(L"%{41}!", markup), Extent(L"A longer text!"));
        // Forty different texts with the same token follow. The first text must then measure the
        // same, whether its expansion was kept or has to be made again.
        for (int i = 0; i < 40; ++i) {
            const std::wstring other = L"%{41} " + std::to_wstring(i);
            EXPECT_EQ(calc(other.c_str(), markup), Extent((L"A longer text " + std::to_wstring(i)).c_str()));
        }
        EXPECT_EQ(calc(L"%{41}!", markup), Extent(L"A longer text!"));
        // With its text gone the token must show literally, just like a number that was never
        // added.
        CWindowManagerUI::RemoveAllMultiLanguageString();
        EXPECT_EQ(calc(L"%{41}!", markup), Extent(L"%{41}!"));
    }
}

TEST_F(TextTest, MarkupMeasuresLikeThePlainText)
{
    // Each markup must be as wide as the plain text beside it. Inside r tags other tags are
    // literal, a bracket wrapped in the other kind of bracket stands for itself, a '<' that no '>'
    // closes is text, and an unknown tag such as q vanishes while its content stays.
    struct Case {
        const wchar_t* markup;
        const wchar_t* plain;
    } cases[] = {
        {L"hello world", L"hello world"},
        {L"<r><b></r>", L"<b>"},
        {L"{r}<i>x{/r}", L"<i>x"},
        {L"a <{> b", L"a { b"},
        {L"{<}x{>}<}>", L"<x>}"},
        {L"1 < 2", L"1 < 2"},
        {L"a<b", L"a<b"},
        {L"<q>x</q>y", L"xy"},
        // Closing tags with nothing open do nothing.
        {L"</b>x</c></a></p></s></v></i></f></u>y", L"xy"},
        {L"%{5}!", L"Next!"},
    };
    // Token texts are static on the manager class and other tests remove them, so this test adds
    // the one it uses.
    CWindowManagerUI::AddMultiLanguageString(5, L"Next");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        const RECT rc = Measure(c.markup);
        EXPECT_EQ(rc.right, Extent(c.plain));
        // Tags that only change state, or close nothing, must not add a line or alter its height.
        EXPECT_EQ(rc.bottom, m_lineHeight);
    }
}

TEST_F(TextTest, FontTagsPushAndPop)
{
    // Bold: the manager gets the bold variant once; nested bold keeps the text after it bold.
    const int plain = MeasureWidth(L"xx<b>bold</b>");
    // Asked for after measuring: it is the layout of the tag that registers the variant with the
    // manager, and GetFont then finds it.
    HFONT bold = m_manager.GetFont(m_face, m_size, true, false, false);
    ASSERT_NE(bold, nullptr);
    EXPECT_EQ(plain, Extent(L"xx") + Extent(L"bold", bold));
    // The inner closing tag undoes only its own level, so MMM is still measured in bold.
    EXPECT_EQ(MeasureWidth(L"<b><b>WWW</b>MMM</b>"), Extent(L"WWW", bold) + Extent(L"MMM", bold));
    EXPECT_EQ(MeasureWidth(L"<b>WWW</b>MMM"), Extent(L"WWW", bold) + Extent(L"MMM"));
    // The same handle after several more bold texts shows that no second bold font was made.
    EXPECT_EQ(m_manager.GetFont(m_face, m_size, true, false, false), bold);

    MeasureWidth(L"<i>it</i><u>un</u><b><i>both</i></b>");
    // The three flags of GetFont are bold, underline and italic in that order, which is why the
    // italic tag is looked up with the last one set.
    EXPECT_NE(m_manager.GetFont(m_face, m_size, false, false, true), nullptr);
    EXPECT_NE(m_manager.GetFont(m_face, m_size, false, true, false), nullptr);
    EXPECT_NE(m_manager.GetFont(m_face, m_size, true, false, true), nullptr);

    // A face, size and style words; made once, then found again.
    MeasureWidth(L"<f Arial 14 bold italic>x</f>");
    HFONT arial = m_manager.GetFont(L"Arial", 14, true, false, true);
    ASSERT_NE(arial, nullptr);
    FontData* info = m_manager.GetFontInfo(arial);
    EXPECT_TRUE(info->faceName == L"Arial");
    EXPECT_EQ(info->size, 14);
    MeasureWidth(L"<f Arial 14 bold italic>y</f>");
    EXPECT_EQ(m_manager.GetFont(L"Arial", 14, true, false, true), arial);
    MeasureWidth(L"<f Arial>z</f>");
    // A tag that names only a face gives a font of size 10 with no styles.
    EXPECT_NE(m_manager.GetFont(L"Arial", 10, false, false, false), nullptr);

    // A font index of the window.
    HFONT big = m_manager.AddFont(7, m_face, 30, false, false, false);
    ASSERT_NE(big, nullptr);
    // A number where the face would stand selects a font by its index, here the one added above.
    const RECT rc = Measure(L"a<f 7>b</f>c");
    EXPECT_EQ(rc.right, Extent(L"a") + Extent(L"b", big) + Extent(L"c"));
    // A line takes the height of its tallest font, so a single large letter raises the whole line.
    EXPECT_GT(rc.bottom, m_lineHeight);
}

TEST_F(TextTest, LineTagsBreaksParagraphsAndHeights)
{
    EXPECT_EQ(Measure(L"a<n>b", 0, RECT{0, 0, 500, 500}).bottom, 2 * m_lineHeight);
    EXPECT_EQ(Measure(L"a<n>b").bottom, m_lineHeight); // ignored on a single line
    // A newline character in the text breaks the line just as the n tag does.
    EXPECT_EQ(Measure(L"a\nb", 0, RECT{0, 0, 500, 500}).bottom, 2 * m_lineHeight);
    // The closing tag ends the line, so y falls on the second one, and the 10 is added once: with
    // a line height of 15 the bottom is 40.
    EXPECT_EQ(Measure(L"<p 10>x</p>y", 0, RECT{0, 0, 500, 500}).bottom, 2 * m_lineHeight + 10);
    // A paragraph that does not start a line breaks it first.
    EXPECT_EQ(Measure(L"a<p>b</p>", 0, RECT{0, 0, 500, 500}).bottom, 2 * m_lineHeight);
    // The y tag sets a height of its own for the line, above what the font needs.
    EXPECT_EQ(Measure(L"<y 40>x").bottom, 40);
    // The x tag leaves a gap of that many pixels, here 20, between the two letters.
    EXPECT_EQ(MeasureWidth(L"a<x 20>b"), Extent(L"a") + 20 + Extent(L"b"));

    // With DT_CALCRECT the right shrinks to the widest line and the bottom grows to the last line.
    const RECT rc = Measure(L"a\nabcdef\nab", 0, RECT{5, 5, 500, 6});
    // The box starts at 5, so both results carry that offset. Its bottom of 6 is too low for even
    // one line and has to grow to hold three.
    EXPECT_EQ(rc.right, 5 + Extent(L"abcdef"));
    EXPECT_EQ(rc.bottom, 5 + 3 * m_lineHeight);
}

TEST_F(TextTest, ColourSelectionAndVerticalAlignment)
{
    Surface s(120, 30);
    RECT rc = {0, 0, 120, 30};
    int none = 0;
    CDrawEngine::DrawMarkupText(s.dc, &m_manager, rc, L"<c #FF0000>WWW</c>", 0xFF000000, nullptr, nullptr, none,
                                -1, kSingle);
    // Smoothed glyph edges blend into the background, so one pixel at the full colour is enough as
    // proof.
    EXPECT_GT(CountMatching(s, [](std::uint32_t c) { return c == 0xFF0000; }), 0);
    // Black is the colour passed to the call. Finding it would mean that the tag did not override
    // it.
    EXPECT_EQ(CountMatching(s, [](std::uint32_t c) { return c == 0x000000; }), 0);

    // An opaque #AARRGGBB colour (above 0x7FFFFFFF) keeps its value rather than saturating to white.
    Surface w(120, 30, 0xFF000000);
    rc = RECT{0, 0, 120, 30};
    CDrawEngine::DrawMarkupText(w.dc, &m_manager, rc, L"<c #FFFF0000>WWW</c>", 0xFF000000, nullptr, nullptr, none,
                                -1, kSingle);
    EXPECT_GT(CountMatching(w, [](std::uint32_t c) { return c == 0xFF0000; }), 0);
    // The surface is black here, so a white pixel could only come from the text itself.
    EXPECT_EQ(CountMatching(w, [](std::uint32_t c) { return c == 0xFFFFFF; }), 0);

    // Selection paints the window's selected background behind the text.
    Surface sel(120, 30);
    rc = RECT{0, 0, 120, 30};
    CDrawEngine::DrawMarkupText(sel.dc, &m_manager, rc, L"ab<s>cd</s>ef", 0xFF000000, nullptr, nullptr, none, -1,
                                kSingle);
    const std::uint32_t selected = m_manager.GetDefaultSelectedBkColor() & 0xFFFFFF;
    int first = -1;
    for (int x = 0; x < 120 && first < 0; ++x)
        if (sel.Rgb(x, 1) == selected)
            first = x;
    // The selected background has to begin exactly where "ab" ends: the highlight belongs to the
    // tagged run, not to the whole line.
    EXPECT_EQ(first, Extent(L"ab"));

    // A 40-pixel line: text at the bottom by default, at the top or centred on request.
    int tops[3];
    // The upper-case CENTER also checks that the tag's word is matched without regard to case.
    const wchar_t* texts[3] = {L"<y 40>WWW", L"<y 40><v top>WWW</v>", L"<y 40><v CENTER>WWW</v>"};
    for (int i = 0; i < 3; ++i) {
        Surface v(120, 40);
        rc = RECT{0, 0, 120, 40};
        CDrawEngine::DrawMarkupText(v.dc, &m_manager, rc, texts[i], 0xFF000000, nullptr, nullptr, none, -1, 0);
        tops[i] = Ink(v).top;
    }
    EXPECT_LT(tops[1], tops[2]);
    EXPECT_LT(tops[2], tops[0]);
    // Text at the bottom occupies the last line height of the 40 pixels, so its ink cannot start
    // above that.
    EXPECT_GE(tops[0], 40 - m_lineHeight);
}

TEST_F(TextTest, InlineImagesPickTheirFrame)
{
    // The expectations describe a strip 8 pixels wide and 2 high. Divided into 4 frames, each is 2
    // wide: frame 0 is red, 1 green and 2 blue. A missing frame number, or one past the end such
    // as 9, falls back to frame 0. Without a frame count the whole strip is drawn.
    struct Case {
        const wchar_t* text;
        std::uint32_t colour;
        int width;
        std::uint32_t last; // colour of the rightmost column
    } cases[] = {
        {L"<i icons.png 4 2>", 0x0000FF, 2, 0x0000FF},
        {L"<i icons.png 4 9>", 0xFF0000, 2, 0xFF0000},
        {L"<i icons.png 4>", 0xFF0000, 2, 0xFF0000},
        {L"<i file='icons.png' 4 1>", 0x00FF00, 2, 0x00FF00},
        {L"<i icons.png>", 0xFF0000, 8, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        Surface s(40, 40);
        RECT rc = {0, 0, 40, 40};
        int none = 0;
        CDrawEngine::DrawMarkupText(s.dc, &m_manager, rc, c.text, 0xFF000000, nullptr, nullptr, none, -1, 0);
        // Bottom-aligned in a line of the font's height.
        EXPECT_EQ(s.Rgb(0, m_lineHeight - 1), c.colour);
        // For the undivided strip this is column 7, in the last frame, which is expected to be
        // white.
        EXPECT_EQ(s.Rgb(c.width - 1, m_lineHeight - 2), c.last);
        EXPECT_EQ(s.Rgb(c.width - 3, m_lineHeight - 2), c.width > 2 ? 0x0000FFu : 0xFFFFFFu);
        // The column right after the frame must be untouched, so no part of the next frame shows.
        EXPECT_EQ(s.Rgb(c.width, m_lineHeight - 1), 0xFFFFFFu);
        // Two rows of image sit at the bottom of the line, so the third row from the bottom is
        // still background.
        EXPECT_EQ(s.Rgb(0, m_lineHeight - 3), 0xFFFFFFu);
    }
    EXPECT_EQ(MeasureWidth(L"<i icons.png 4 2>a"), 2 + Extent(L"a"));
    // An image that cannot be loaded takes no width, and the text after it moves up to its place.
    EXPECT_EQ(MeasureWidth(L"<i missing.png>a"), Extent(L"a"));
}

TEST_F(TextTest, SingleLineAlignmentMovesTheRectangle)
{
    const int w = Extent(L"abc");
    // Horizontal styles move left and right and keep the full height, while vertical styles do the
    // reverse. The halves are integer divisions: with w = 21 the centred box runs from 90 to 111,
    // and with a line height of 15 it runs from 13 to 28.
    struct Case {
        UINT style;
        RECT expected;
    } cases[] = {
        {DT_CENTER, {100 - w / 2, 0, 100 - w / 2 + w, 40}},
        {DT_RIGHT, {200 - w, 0, 200, 40}},
        {DT_VCENTER, {0, 20 - m_lineHeight / 2, 200, 20 - m_lineHeight / 2 + m_lineHeight}},
        {DT_BOTTOM, {0, 40 - m_lineHeight, 200, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style);
        Surface s(200, 40);
        RECT rc = {0, 0, 200, 40};
        int none = 0;
        // The rectangle is rewritten even though this call draws and does not carry DT_CALCRECT.
        CDrawEngine::DrawMarkupText(s.dc, &m_manager, rc, L"abc", 0xFF000000, nullptr, nullptr, none, -1,
                                    kSingle | c.style);
        EXPECT_EQ(rc.left, c.expected.left);
        EXPECT_EQ(rc.top, c.expected.top);
        EXPECT_EQ(rc.right, c.expected.right);
        EXPECT_EQ(rc.bottom, c.expected.bottom);
        const RECT ink = Ink(s);
        EXPECT_GE(ink.left, rc.left);
        // Measured from the left edge plus w because the vertical styles leave the rectangle at
        // its full width of 200.
        EXPECT_LE(ink.right, rc.left + w);
        EXPECT_GE(ink.top, rc.top);
        EXPECT_LE(ink.bottom, rc.top + m_lineHeight);
    }
}

TEST_F(TextTest, MultiLineLinesAreCentredEachOnItsOwn)
{
    Surface s(200, 100);
    RECT rc = {0, 0, 200, 100};
    int none = 0;
    CDrawEngine::DrawMarkupText(s.dc, &m_manager, rc, L"WW\nWWWWWW", 0xFF000000, nullptr, nullptr, none, -1,
                                DT_CENTER);
    for (int line = 0; line < 2; ++line) {
        int left = 200, right = -1;
        // Only the pixel rows of one line are searched, so the wide second line cannot hide a
        // first line that is out of place.
        for (int y = line * m_lineHeight; y < (line + 1) * m_lineHeight; ++y)
            for (int x = 0; x < 200; ++x)
                if (s.Rgb(x, y) != 0xFFFFFF) {
                    left = x < left ? x : left;
                    right = x > right ? x : right;
                }
        // A line without ink keeps left at 200 and right at -1 and fails here, before a
        // meaningless centre is computed.
        ASSERT_LE(left, right) << line;
        // The edges are inclusive pixel columns: ink from 90 to 109 gives 99.5. The tolerance
        // covers that half pixel, rounding and the uneven space at the sides of glyphs.
        EXPECT_NEAR((left + right) / 2.0, 100.0, 3.0) << line;
    }
}

TEST_F(TextTest, EllipsisKeepsWhatFitsLessTwo)
{
    const wchar_t* text = L"abcdefghijklmnopqrstuvwxyz";
    // Ten letters fit and the eleventh does not. Less two, eight are kept and the dots follow.
    const int width = Extent(L"abcdefghij") + 1;
    Surface s(200, 30), expected(200, 30);
    RECT rc = {0, 0, width, 30};
    int none = 0;
    CDrawEngine::DrawMarkupText(s.dc, &m_manager, rc, text, 0xFF000000, nullptr, nullptr, none, -1,
                                kSingle | DT_END_ELLIPSIS);

    HGDIOBJ old = SelectObject(expected.dc, m_manager.GetFont(-1));
    // Keeps the background white around the glyphs. The text colour is left alone, since a new DC
    // already draws in black.
    SetBkMode(expected.dc, TRANSPARENT);
    // Three dots may need more room than the two letters they replace, so the expected image is
    // cut at the edge of the box.
    IntersectClipRect(expected.dc, 0, 0, width, 30);
    // Each piece with its glyphs where they measure, as the layout placed them.
    auto draw = [&](int x, const wchar_t* piece) {
        const int n = lstrlenW(piece);
        // Holds 16 advances, so a piece must not be longer than that; the longest one here has 8
        // letters.
        int advances[16] = {};
        SIZE size = {};
        GetTextExtentExPointW(expected.dc, piece, n, 0, nullptr, advances, &size);
        // GDI returns running totals, while ExtTextOutW wants the width of each character. Going
        // from the end keeps the previous total intact until it has been subtracted: 7, 15, 21
        // becomes 7, 8, 6.
        for (int i = n - 1; i > 0; --i)
            advances[i] -= advances[i - 1];
        ExtTextOutW(expected.dc, x, 0, 0, nullptr, piece, static_cast<UINT>(n), advances);
    };
    draw(0, L"abcdefgh");
    draw(Extent(L"abcdefgh"), L"...");
    SelectObject(expected.dc, old);
    // The whole surface is compared, beyond the box as well, and the first difference ends the
    // test so that one shift does not report thousands of pixels.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ(s.Rgb(x, y), expected.Rgb(x, y)) << x << "," << y;
}

TEST_F(TextTest, EllipsisInNarrowMultiLineBoxesEnds)
{
    // At most two characters fit: every line must still take a character, measuring or drawing.
    for (UINT extra : {0u, static_cast<UINT>(DT_WORDBREAK)}) {
        // Two letters fit, and less two for the dots leaves none. A line that took no character
        // would never move the layout forward.
        const int width = Extent(L"ab") + 1;
        const RECT rc = Measure(L"abcdefgh ijkl", DT_END_ELLIPSIS | extra, RECT{0, 0, width, 10});
        // More than one line shows that the layout went on through the text instead of stopping
        // after the first cut.
        EXPECT_GT(rc.bottom, m_lineHeight);
        Surface s(50, 300);
        RECT draw = {0, 0, width, 300};
        int none = 0;
        CDrawEngine::DrawMarkupText(s.dc, &m_manager, draw, L"abcdefgh ijkl", 0xFF000000, nullptr, nullptr, none,
                                    -1, DT_END_ELLIPSIS | extra);
        // A box narrower than one character as well.
        Measure(L"abc", DT_END_ELLIPSIS | extra, RECT{0, 0, 1, 10});
    }
}

TEST_F(TextTest, WordBreakCutsAfterTheLastBlank)
{
    // Three of the six b's would still fit on the first line, which is what separates breaking at
    // the blank from cutting inside the word.
    const int width = Extent(L"aaa bbb") + 1;
    RECT links[2] = {};
    CUIString texts[2];
    Surface s(200, 100);
    // Word break: "aaa " then the whole word on the next line; the link has a part on each.
    EXPECT_EQ(DrawLinks(s, L"{a w}aaa bbbbbb{/a}", RECT{0, 0, width, 100}, DT_WORDBREAK, links, texts, 2), 2);
    EXPECT_EQ(links[0].left, 0);
    EXPECT_EQ(links[0].top, 0);
    // The blank at the break stays on the first line and is part of the link's width.
    EXPECT_EQ(links[0].right, Extent(L"aaa "));
    EXPECT_EQ(links[0].bottom, m_lineHeight);
    EXPECT_EQ(links[1].left, 0);
    EXPECT_EQ(links[1].top, m_lineHeight);
    EXPECT_EQ(links[1].right, Extent(L"bbbbbb"));
    EXPECT_EQ(links[1].bottom, 2 * m_lineHeight);
    EXPECT_TRUE(texts[0] == L"w");
    EXPECT_TRUE(texts[1] == L"w");
    // The right edge is that of the widest line, here the second, which holds the whole word.
    EXPECT_EQ(Measure(L"aaa bbbbbb", DT_WORDBREAK, RECT{0, 0, width, 100}).right, Extent(L"bbbbbb"));

    // Without it the word is cut where it stops fitting.
    Surface t(200, 100);
    EXPECT_EQ(DrawLinks(t, L"{a w}aaa bbbbbb{/a}", RECT{0, 0, width, 100}, 0, links, texts, 2), 2);
    // Seven characters fit and are taken, leaving three for the second line, with no regard for
    // the blank.
    EXPECT_EQ(links[0].right, Extent(L"aaa bbb"));
    EXPECT_EQ(links[1].right, Extent(L"bbb"));

    // The break point belongs to the run being cut: a tag starts a new run without one.
    EXPECT_EQ(Measure(L"aaa <b></b>bbbbbb", DT_WORDBREAK, RECT{0, 0, width, 100}).right, Extent(L"aaa bbb"));
}

TEST_F(TextTest, TextAcrossTagsDrawsAsOneRun)
{
    // A tag that changes nothing visible must not move a glyph: each run is drawn at the
    // advances it was measured with, so a blank before the tag keeps its width.
    m_manager.AddFont(5, L"Segoe UI", 12, false, false, false);
    // The tags set black, which is already the text colour, so the tagged and the plain version
    // must agree pixel for pixel.
    struct Case {
        const wchar_t* tagged;
        const wchar_t* plain;
    } const cases[] = {
        {L"Please read these terms. More at <c #000000>www.example.org</c>.", L"Please read these terms. More at www.example.org."},
        {L"a license reads in a skin: paragraphs, <c #000000>bold terms</c> and", L"a license reads in a skin: paragraphs, bold terms and"},
        {L"<c #000000>It shows how</c> a license reads in a skin", L"It shows how a license reads in a skin"},
    };
    for (int font : {-1, 5}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "font " << font << ": " << c.plain);
            Surface tagged(500, 24), plain(500, 24);
            int none = 0;
            RECT rc = {4, 2, 496, 22};
            CDrawEngine::DrawMarkupText(tagged.dc, &m_manager, rc, c.tagged, 0xFF000000, nullptr, nullptr, none, font, DT_WORDBREAK);
            CDrawEngine::DrawMarkupText(plain.dc, &m_manager, rc, c.plain, 0xFF000000, nullptr, nullptr, none, font, DT_WORDBREAK);
            // Differences are counted rather than asserted one at a time, so each case gives a
            // single result.
            int differing = 0;
            for (int y = 0; y < 24; ++y)
                for (int x = 0; x < 500; ++x)
                    differing += tagged.Rgb(x, y) != plain.Rgb(x, y);
            EXPECT_EQ(differing, 0);
            // And the text ends where it was measured to end (no glyph drawn past it).
            const RECT ink = Ink(plain);
            // A fresh box, because DT_CALCRECT overwrites the one it is given.
            RECT measured = {4, 2, 496, 22};
            CDrawEngine::DrawMarkupText(m_probe.dc, &m_manager, measured, c.plain, 0xFF000000, nullptr, nullptr, none, font, DT_WORDBREAK | DT_CALCRECT);
            // The ink edge is the last inked column while the measured right lies one past the
            // text, so a small overhang at the end of a glyph is allowed.
            EXPECT_LE(ink.right, measured.right + 1);
        }
    }
}

TEST_F(TextTest, LongUnbrokenTextsWrapEveryLine)
{
    // Runs far longer than a line are measured in pieces; the wrapping must not change.
    const std::wstring text(3000, L'W');
    const int width = Extent(L"WWWWWWWWWW") + 1;
    for (UINT style : {0u, static_cast<UINT>(DT_WORDBREAK)}) {
        const RECT rc = Measure(text.c_str(), style, RECT{0, 0, width, 10});
        // 3000 letters at ten to a line make 300 lines. Word break gives the same count: without
        // any blank to break at, it has to cut inside the word.
        EXPECT_EQ(rc.bottom, 300 * m_lineHeight);
        EXPECT_EQ(rc.right, Extent(L"WWWWWWWWWW"));
    }
    // Many tag starts without a tag end are plain characters.
    std::wstring starts;
    for (int i = 0; i < 300; ++i)
        starts += L"<a ";
    // No '>' follows any of these starts, so each must be measured as the three characters it
    // consists of.
    EXPECT_EQ(MeasureWidth(starts.c_str()), Extent(starts.c_str()));
}

TEST_F(TextTest, LinksAreFoundByPosition)
{
    RECT links[4] = {};
    CUIString texts[4];
    Surface s(300, 60);
    const int count = DrawLinks(s, L"go {a page2}more{/a} or {a page3}less{/a}", RECT{0, 0, 300, 60}, 0, links,
                                texts, 4);
    // Laid out twice for drawing, yet each link counts once.
    ASSERT_EQ(count, 2);
    EXPECT_TRUE(texts[0] == L"page2");
    EXPECT_TRUE(texts[1] == L"page3");
    const RECT more = {Extent(L"go "), 0, Extent(L"go more"), m_lineHeight};
    EXPECT_EQ(links[0].left, more.left);
    // The link covers its own text from the end of "go " to the end of "go more" and the full
    // height of the line.
    EXPECT_EQ(links[0].right, more.right);
    EXPECT_EQ(links[0].top, 0);
    EXPECT_EQ(links[0].bottom, m_lineHeight);
    // Two pixels inside the second link, clear of the edge it starts at.
    const POINT onLess = {Extent(L"go more or ") + 2, m_lineHeight / 2};
    EXPECT_FALSE(PtInRect(&links[0], onLess));
    EXPECT_TRUE(PtInRect(&links[1], onLess));
    // Links draw in the window's link colour.
    const std::uint32_t link = m_manager.GetDefaultLinkFontColor() & 0xFFFFFF;
    bool found = false;
    // One pixel in the exact link colour inside the link's rectangle is enough; blended edges do
    // not match.
    for (int y = 0; y < m_lineHeight && !found; ++y)
        for (int x = more.left; x < more.right && !found; ++x)
            found = s.Rgb(x, y) == link;
    EXPECT_TRUE(found);
}

TEST_F(TextTest, LinesOutsideTheClipAreNotDrawnYetTheirLinksCount)
{
    // A text far taller than the window, painted through a clip band: the band shows what an
    // unclipped paint shows there, nothing is drawn outside it, and a link far below is found.
    std::wstring text;
    for (int i = 0; i < 400; ++i)
        text += L"line {b}" + std::to_wstring(i) + L"{/b} of the text{n}";
    text += L"the {a end}last{/a} link";
    // 400 lines that each end in a break, plus the line holding the link.
    const int height = 401 * m_lineHeight;
    Surface whole(200, 120);
    Surface banded(200, 120);
    RECT links[2] = {};
    CUIString texts[2];
    const RECT rc = {0, -100 * m_lineHeight, 200, -100 * m_lineHeight + height};
    ASSERT_EQ(DrawLinks(whole, text.c_str(), rc, 0, links, texts, 2), 1);
    HRGN band = CreateRectRgn(0, 40, 200, 70);
    // GDI works with a copy of the region, so the original is still the test's to delete below.
    SelectClipRgn(banded.dc, band);
    RECT bandLinks[2] = {};
    CUIString bandTexts[2];
    EXPECT_EQ(DrawLinks(banded, text.c_str(), rc, 0, bandLinks, bandTexts, 2), 1);
    SelectClipRgn(banded.dc, nullptr);
    DeleteObject(band);
    EXPECT_TRUE(bandTexts[0] == L"end");
    EXPECT_TRUE(EqualRect(&links[0], &bandLinks[0]));
    // The link is on the line with index 400, which is 300 line heights below the top of the
    // surface: well out of sight, yet recorded.
    EXPECT_EQ(bandLinks[0].top, rc.top + 400 * m_lineHeight);
    int differing = 0, outside = 0;
    for (int y = 0; y < banded.height; ++y)
        for (int x = 0; x < banded.width; ++x) {
            // A region leaves out its bottom edge, so the band covers rows 40 to 69.
            if (y >= 40 && y < 70)
                differing += banded.Rgb(x, y) != whole.Rgb(x, y) ? 1 : 0;
            else
                outside += banded.Rgb(x, y) != 0xFFFFFF ? 1 : 0;
        }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(outside, 0);
    // Rules out an empty band, where the comparison alone could pass without any text having been
    // drawn.
    EXPECT_GT(CountMatching(banded, [](std::uint32_t c) { return c != 0xFFFFFF; }), 0);
}

TEST_F(TextTest, LinkWritesStayWithinTheCapacity)
{
    RECT links[3];
    CUIString texts[3];
    // A layout in a box that starts at 0 does not produce these values, so any write to a slot
    // shows.
    const RECT sentinel = {-7, -7, -7, -7};
    auto reset = [&]() {
        for (int i = 0; i < 3; ++i) {
            links[i] = sentinel;
            texts[i] = L"untouched";
        }
    };
    Surface s(300, 100);
    reset();
    // Three links with a capacity of two: the count returned is what was stored, not what the text
    // contains.
    EXPECT_EQ(DrawLinks(s, L"{a 1}a{/a} {a 2}b{/a} {a 3}c{/a}", RECT{0, 0, 300, 100}, 0, links, texts, 2), 2);
    EXPECT_EQ(links[2].left, -7);
    EXPECT_TRUE(texts[2] == L"untouched");

    // A link that wraps needs a second slot, which a capacity of one does not have.
    reset();
    // Wide enough for one word and its blank, so the three words take three lines.
    const int width = Extent(L"aaaa ") + 1;
    // The arrays have three slots but the call is told of one, so the parts of the link on later
    // lines must be dropped.
    EXPECT_EQ(DrawLinks(s, L"{a p}aaaa bbbb cccc{/a}", RECT{0, 0, width, 100}, DT_WORDBREAK, links, texts, 1), 1);
    EXPECT_TRUE(texts[0] == L"p");
    EXPECT_EQ(links[1].left, -7);
    EXPECT_TRUE(texts[1] == L"untouched");

    // With room, the wrapped link fills one slot per line.
    reset();
    EXPECT_EQ(DrawLinks(s, L"{a p}aaaa bbbb cccc{/a}", RECT{0, 0, width, 100}, DT_WORDBREAK, links, texts, 3), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(texts[i] == L"p");
        EXPECT_EQ(links[i].top, i * m_lineHeight);
    }

    // A capacity of zero records nothing.
    reset();
    // The arrays are there, and the capacity alone has to keep the call from writing to them.
    EXPECT_EQ(DrawLinks(s, L"{a x}y{/a}", RECT{0, 0, 300, 100}, 0, links, texts, 0), 0);
    EXPECT_EQ(links[0].left, -7);
}

TEST(TextHover, TheLinkUnderTheMouseTakesTheHoverColour)
{
    // The manager needs a real window. STATIC is a system class, so nothing has to be registered,
    // and without WS_VISIBLE the window never appears on screen.
    HWND hwnd = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 300, 40, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    {
        // The inner scope ends the manager before the window it was initialised with is destroyed.
        CWindowManagerUI manager;
        manager.Init(hwnd);
        CControlUI* root = new CControlUI();
        ASSERT_TRUE(manager.AttachDialog(root));
        // The root control fills the window, so the mouse position used below lies over it.
        root->SetPos(RECT{0, 0, 300, 40}, false);

        const wchar_t* text = L"{a one}WWWW{/a} {a two}WWWW{/a}";
        RECT links[2] = {};
        CUIString texts[2];
        Surface first(300, 40);
        RECT rc = {0, 0, 300, 40};
        int count = 2;
        CDrawEngine::DrawMarkupText(first.dc, &manager, rc, text, 0xFF000000, links, texts, count, -1, kSingle);
        ASSERT_EQ(count, 2);

        // Move the mouse onto the second link; the next paint shows it hovered, the first not.
        LRESULT result = 0;
        // The centre of the second link as the first paint reported it, which is why that paint
        // has to come first.
        const POINT over = {(links[1].left + links[1].right) / 2, (links[1].top + links[1].bottom) / 2};
        // The message goes straight to the handler, so the test depends neither on the real cursor
        // nor on a message loop.
        manager.MessageHandler(WM_MOUSEMOVE, 0, MAKELPARAM(over.x, over.y), result);
        ASSERT_EQ(manager.GetMousePos().x, over.x);

        Surface second(300, 40);
        rc = RECT{0, 0, 300, 40};
        // The last paint wrote its result into the count, so the capacity is set again.
        count = 2;
        // The arrays go back in with the rectangles of the first paint. They are input as well as
        // output: the link under the mouse is found from them.
        CDrawEngine::DrawMarkupText(second.dc, &manager, rc, text, 0xFF000000, links, texts, count, -1, kSingle);
        const std::uint32_t hover = manager.GetDefaultLinkHoverFontColor() & 0xFFFFFF;
        const std::uint32_t normal = manager.GetDefaultLinkFontColor() & 0xFFFFFF;
        auto has = [&](const RECT& area, std::uint32_t colour) {
            for (int y = area.top; y < area.bottom; ++y)
                for (int x = area.left; x < area.right; ++x)
                    if (second.Rgb(x, y) == colour)
                        return true;
            return false;
        };
        EXPECT_TRUE(has(links[1], hover));
        // The hovered link must not keep any pixel of the normal colour, so the whole link changes
        // and not just a part of it.
        EXPECT_FALSE(has(links[1], normal));
        EXPECT_TRUE(has(links[0], normal));
        EXPECT_FALSE(has(links[0], hover));
    }
    DestroyWindow(hwnd);
}

// Slots past the links of the last paint must not keep rectangles of an older text: the mouse over
// where such a link once was would otherwise mark an equal link elsewhere as hovered.
TEST(TextHover, SlotsBeyondTheLinksOfThePaintAreCleared)
{
    HWND hwnd = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 300, 40, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    {
        CWindowManagerUI manager;
        manager.Init(hwnd);
        CControlUI* root = new CControlUI();
        ASSERT_TRUE(manager.AttachDialog(root));
        root->SetPos(RECT{0, 0, 300, 40}, false);

        RECT links[4] = {};
        CUIString texts[4];
        // Every paint shares the same arrays and offers four slots, so whatever one paint leaves
        // in them is seen by the next.
        auto draw = [&](Surface& surface, const wchar_t* text) {
            RECT rc = {0, 0, 300, 40};
            int count = 4;
            CDrawEngine::DrawMarkupText(surface.dc, &manager, rc, text, 0xFF000000, links, texts, count, -1, kSingle);
            return count;
        };
        Surface first(300, 40);
        ASSERT_EQ(draw(first, L"{a one}WWWW{/a} {a two}WWWW{/a}"), 2);
        // Copied, because the next paint overwrites the slot while the mouse stays over this place
        // for the rest of the test.
        const RECT oldSecond = links[1];
        LRESULT result = 0;
        const POINT over = {(oldSecond.left + oldSecond.right) / 2, (oldSecond.top + oldSecond.bottom) / 2};
        manager.MessageHandler(WM_MOUSEMOVE, 0, MAKELPARAM(over.x, over.y), result);

        // The text changes: "two" is now the only link, at the left, away from the mouse.
        Surface second(300, 40);
        ASSERT_EQ(draw(second, L"{a two}WWWW{/a}"), 1);
        // The mouse must be off the link's new place, otherwise hovering it would be right and the
        // colours below would prove nothing.
        EXPECT_FALSE(PtInRect(&links[0], over));
        // This paint filled slot 0 only. Slot 1 still held the old rectangle of "two" and has to
        // be emptied along with the unused ones.
        for (int i = 1; i < 4; ++i) {
            EXPECT_TRUE(IsRectEmpty(&links[i])) << i;
            EXPECT_TRUE(texts[i].IsEmpty()) << i;
        }

        Surface third(300, 40);
        // The colours are checked on a third paint because the second one still received the old
        // rectangle under the mouse. This is the first to start from the cleared slots.
        ASSERT_EQ(draw(third, L"{a two}WWWW{/a}"), 1);
        const std::uint32_t hover = manager.GetDefaultLinkHoverFontColor() & 0xFFFFFF;
        const std::uint32_t normal = manager.GetDefaultLinkFontColor() & 0xFFFFFF;
        bool hovered = false;
        bool plain = false;
        for (int y = links[0].top; y < links[0].bottom; ++y)
            for (int x = links[0].left; x < links[0].right; ++x) {
                hovered = hovered || third.Rgb(x, y) == hover;
                plain = plain || third.Rgb(x, y) == normal;
            }
        // A rectangle left in slot 1 would contain the mouse and carry the text "two", and so
        // would colour this link as hovered.
        EXPECT_FALSE(hovered);
        EXPECT_TRUE(plain);
    }
    DestroyWindow(hwnd);
}

TEST_F(TextTest, ParagraphsBreakWhereThePlatformBreaks)
{
    // Texts the platform breaks after signs, beside ones it breaks at blanks only: each paragraph
    // wraps, measures and paints as DrawTextW has it (in a font that has all their glyphs).
    const wchar_t* texts[] = {
        L"Install the program into the folder below and keep it up to date",
        L"A self-extracting, well-known re-install into C:/Program Files/Vantrel-Demo/bin",
        L"Really? Yes! It costs 5$ or 10% + tax | fees} more\\less",
        L"Caf\u00e9 na\u00efve \u00e0 la carte, \u0141\u00f3d\u017a and \u0160koda",
    };
    const int widths[] = {40, 75, 130, 260};
    const UINT styles[] = {DT_WORDBREAK, DT_WORDBREAK | DT_CENTER, DT_WORDBREAK | DT_RIGHT};
    HFONT font = m_manager.GetFont(-1);
    Surface platform(300, 400);
    Surface ours(300, 400);
    // The reference binds to the array element itself, so its address gives the index for the
    // trace.
    for (const wchar_t* const& text : texts) {
        for (int width : widths) {
            for (UINT style : styles) {
                SCOPED_TRACE(testing::Message() << "text " << (&text - texts) << " width " << width << " style 0x" << std::hex << style);
                RECT expected = {5, 5, 5 + width, 395};
                RECT measured = expected;
                HGDIOBJ old = SelectObject(platform.dc, font);
                // DT_NOPREFIX makes the platform treat an ampersand as text, as DrawText here
                // does. The length of -1 means that the text ends at its null.
                DrawTextW(platform.dc, text, -1, &expected, style | DT_NOPREFIX | DT_CALCRECT);
                CDrawEngine::DrawText(ours.dc, &m_manager, measured, text, 0xFF000000, -1, style | DT_CALCRECT);
                EXPECT_EQ(measured.right, expected.right);
                EXPECT_EQ(measured.bottom, expected.bottom);

                // Both surfaces are reused for all 48 combinations of text, width and style, so
                // each starts from white again.
                platform.Fill(0xFFFFFFFF);
                ours.Fill(0xFFFFFFFF);
                SetBkMode(platform.dc, TRANSPARENT);
                SetTextColor(platform.dc, RGB(0, 0, 0));
                // The measuring call has shrunk the expected rectangle. Drawing needs the full box
                // again, or centred and right-aligned lines would be placed within the smaller
                // one.
                RECT box = {5, 5, 5 + width, 395};
                RECT drawn = box;
                DrawTextW(platform.dc, text, -1, &box, style | DT_NOPREFIX);
                SelectObject(platform.dc, old);
                CDrawEngine::DrawText(ours.dc, &m_manager, drawn, text, 0xFF000000, -1, style);
                // The search stops at the first difference, which gives one failure per
                // combination with its trace. It covers the whole surface, so text drawn outside
                // the box counts too.
                bool same = true;
                for (int y = 0; y < platform.height && same; ++y)
                    for (int x = 0; x < platform.width && same; ++x)
                        same = platform.Rgb(x, y) == ours.Rgb(x, y);
                EXPECT_TRUE(same);
            }
        }
    }
}
