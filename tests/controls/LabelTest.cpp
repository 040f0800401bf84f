// Labels: alignment words, multi-line switches, estimates for single and multiple lines, the
// estimate cache, text colours on a real window, shadow offsets, and unchanged texts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/controls/BasicControlsHost.h"
#include "ui/controls/Label.h"
#include "ui/controls/ScrollBar.h"
#include "ui/controls/Text.h"
#include "ui/controls/VerticalLayout.h"
#include "ui/core/WindowManager.h"
#include "ui/draw/DrawEngine.h"

using namespace SkinUI;
using ControlsTest::Window;

// Each row gives a fresh label one starting style, applies one attribute and compares the whole
// style word, so a bit that is wrongly left over or wrongly cleared fails as surely as a missing
// one.
TEST(LabelAttributes, AlignmentWordsAppliedInTurn)
{
    struct Row
    {
        const wchar_t* name;
        const wchar_t* value;
        UINT start;
        UINT expected;
    };
    // DT_LEFT and DT_TOP are zero, so "left" and "top" can show only as the other alignment bits
    // being gone: "left" on base with DT_RIGHT gives plain base. Turning multiline off puts
    // DT_SINGLELINE back but leaves DT_WORDBREAK set, hence base | DT_WORDBREAK in the final row.
    const UINT base = DT_VCENTER | DT_SINGLELINE;
    const std::vector<Row> rows = {
        {L"align", L"center", base, base | DT_CENTER},
        {L"align", L"right", base | DT_CENTER, base | DT_RIGHT},
        {L"align", L"center right", base, base | DT_RIGHT},
        {L"align", L"right center", base, base | DT_RIGHT}, // order of the checks, not of the words
        {L"align", L"left", base | DT_RIGHT, base},
        {L"valign", L"top", base, DT_SINGLELINE},
        {L"valign", L"bottom", base, DT_SINGLELINE | DT_BOTTOM},
        {L"valign", L"vcenter", DT_SINGLELINE | DT_BOTTOM, base},
        {L"endellipsis", L"true", base, base | DT_END_ELLIPSIS},
        {L"endellipsis", L"false", base | DT_END_ELLIPSIS, base},
        {L"multiline", L"true", base, DT_VCENTER | DT_WORDBREAK},
        {L"multiline", L"false", DT_VCENTER | DT_WORDBREAK, base | DT_WORDBREAK},
    };
    for (const Row& r : rows) {
        CLabelUI label;
        label.SetTextStyle(r.start);
        label.SetAttribute(r.name, r.value);
        // The cast makes the message print the wide string's address, since a narrow stream has no
        // text output for wide characters.
        EXPECT_EQ(r.expected, label.GetTextStyle()) << static_cast<const void*>(r.value);
    }
}

// Colours are accepted with either a # or a 0x prefix, and the eight digits are read as alpha,
// red, green, blue.
TEST(LabelAttributes, ColoursPaddingFontAndEffects)
{
    CLabelUI label;
    EXPECT_STREQ(L"Label", label.GetClass());
    EXPECT_EQ(static_cast<void*>(&label), label.GetInterface(L"Label"));
    EXPECT_EQ(-1, label.GetFont());
    label.SetAttribute(L"textcolor", L"#FF112233");
    label.SetAttribute(L"disabledtextcolor", L"0xFF445566");
    label.SetAttribute(L"textpadding", L"1,2,3,4");
    label.SetAttribute(L"font", L"2");
    label.SetAttribute(L"showhtml", L"true");
    label.SetAttribute(L"enabledeffect", L"true");
    label.SetAttribute(L"enabledshadow", L"true");
    label.SetAttribute(L"textshadowcolorb", L"#FF00FF00");
    EXPECT_EQ(0xFF112233u, label.GetTextColor());
    EXPECT_EQ(0xFF445566u, label.GetDisabledTextColor());
    // The four padding numbers run left, top, right, bottom, so the third one is the right side.
    EXPECT_EQ(3, label.GetTextPadding().right);
    EXPECT_EQ(2, label.GetFont());
    EXPECT_TRUE(label.IsShowHtml());
    EXPECT_TRUE(label.IsEffectEnabled());
    EXPECT_TRUE(label.IsShadowEnabled());
    // Colour A was not set above, so this checks its default, opaque black, and that setting B
    // leaves A alone.
    EXPECT_EQ(0xFF000000u, label.GetShadowColorA());
    EXPECT_EQ(0xFF00FF00u, label.GetShadowColorB());
    // An unknown name becomes a custom attribute.
    label.SetAttribute(L"mirror", L"status");
    EXPECT_STREQ(L"status", label.GetCustomAttribute(L"mirror"));
}

// The value is "distance,angle". The labels never join a window, so their position stays at (0, 0)
// and the offset is the bare displacement. For "4,135" the angle lies in 0..180, giving dx -4, and
// beyond 90, giving dy +4.
TEST(LabelAttributes, ShadowOffsetFromDistanceAndAngle)
{
    struct Row
    {
        const wchar_t* value;
        float dx, dy;
    };
    // With the item at (0, 0): dx is +d for -179..-1, -d for 0..180, 0 at -180; dy is -d for
    // -89..90 except -90 (0 there) and +d otherwise. Out-of-range angles are ignored.
    const std::vector<Row> rows = {
        {L"4,45", -4.0f, -4.0f},  {L"4,-45", 4.0f, -4.0f}, {L"4,-180", 0.0f, 4.0f},
        {L"4,-90", 4.0f, 0.0f},   {L"4,135", -4.0f, 4.0f}, {L"4,90", -4.0f, -4.0f},
        {L"4,200", 0.0f, 0.0f},   {L"4,-181", 0.0f, 0.0f},
    };
    for (const Row& r : rows) {
        CLabelUI label;
        label.SetAttribute(L"shadowoffset", r.value);
        float dx = 0, dy = 0;
        label.GetShadowOffset(dx, dy);
        EXPECT_FLOAT_EQ(r.dx, dx) << static_cast<const void*>(r.value);
        EXPECT_FLOAT_EQ(r.dy, dy) << static_cast<const void*>(r.value);
    }
}

namespace {

// A 40 pixel high label alone in a real window. The tree is complete before the window is built,
// because the window already paints once while it is constructed. The raw pointers are for access
// only: the window takes the tree with it, so they must not be used after win is gone.
struct LabelWindow
{
    LabelWindow()
    {
        root = new CVerticalLayoutUI();
        label = new CLabelUI();
        label->SetFixedHeight(40);
        root->Add(label);
        win.reset(new Window(root));
    }
    CVerticalLayoutUI* root;
    CLabelUI* label;
    std::unique_ptr<Window> win;
};

// Measures independently of the label, so that the estimate has something to be compared with.
// DT_CALCRECT resizes the rectangle to the text without drawing, and DT_NOPREFIX counts an
// ampersand as an ordinary character. The old font goes back into the DC before the DC is
// released.
SIZE MeasureText(HWND hwnd, HFONT font, const wchar_t* text)
{
    HDC dc = ::GetDC(hwnd);
    HGDIOBJ old = ::SelectObject(dc, font);
    RECT rc = {0, 0, 9999, 100};
    ::DrawTextW(dc, text, -1, &rc, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
    ::SelectObject(dc, old);
    ::ReleaseDC(hwnd, dc);
    return SIZE{rc.right - rc.left, rc.bottom - rc.top};
}

} // namespace

TEST(LabelEstimate, SingleLineMeasuresTheTextPlusPadding)
{
    LabelWindow t;
    CLabelUI* label = t.label;
    // Clears the fixture's 40 pixels; a non-zero fixed height would be kept and the font's height
    // never seen.
    label->SetFixedHeight(0);
    label->SetText(L"Installing files");
    label->SetAttribute(L"textpadding", L"3,1,5,2");
    FontData* font = t.win->pm().GetFontInfo(-1);
    ASSERT_NE(nullptr, font);
    const SIZE text = MeasureText(t.win->hwnd(), font->hFont, L"Installing files");
    const SIZE sz = label->EstimateSize(SIZE{500, 500});
    // The 8 here is the left and right padding, 3 + 5. In the height below, the 8 is the label's
    // own extra on top of the font height, and the 3 is the top and bottom padding, 1 + 2.
    EXPECT_EQ(text.cx + 8, sz.cx);
    EXPECT_EQ(font->tm.tmHeight + 8 + 3, sz.cy);
    // A fixed width is kept; the height still comes from the font.
    label->SetFixedWidth(77);
    EXPECT_EQ(77, label->EstimateSize(SIZE{500, 500}).cx);
    // Both fixed: answered as they are.
    label->SetFixedHeight(9);
    EXPECT_EQ(9, label->EstimateSize(SIZE{500, 500}).cy);
}

// With multiline on, a fixed height does not bind the estimate: 5 pixels are set and the wrapped
// text's height comes back, while the width is simply the one offered.
TEST(LabelEstimate, MultiLineReplacesAFixedHeightWithTheMeasuredOne)
{
    LabelWindow t;
    CLabelUI* label = t.label;
    label->SetAttribute(L"multiline", L"true");
    label->SetFixedHeight(5);
    label->SetText(L"one two three four five six seven eight nine ten eleven twelve");
    const SIZE wide = label->EstimateSize(SIZE{1000, 100});
    EXPECT_EQ(1000, wide.cx);
    EXPECT_GT(wide.cy, 5);
    // A narrower offer wraps into more lines: the cache follows the available size.
    const SIZE narrow = label->EstimateSize(SIZE{60, 100});
    EXPECT_EQ(60, narrow.cx);
    // A cache that ignored the offered width would return the first height again and fail here.
    EXPECT_GT(narrow.cy, wide.cy);
}

TEST(LabelEstimate, LongWrappedTextsTakeTheirWholeHeight)
{
    // A license of thousands of lines in a scrolling page: the text is laid out as tall as its
    // lines measure, past the 9,999 pixels other controls stop at, and the bar scrolls all of it.
    struct Case
    {
        bool markup;
        const wchar_t* line;
    };
    const Case cases[] = {{false, L"Line of the license\r\n"}, {true, L"Line of the {b}license{/b}\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup ? "markup" : "plain");
        auto* page = new CVerticalLayoutUI();
        page->SetAttribute(L"vscrollbar", L"true");
        auto* text = new CTextUI();
        text->SetShowHtml(c.markup);
        page->Add(text);
        Window win(page, 300, 200);
        std::wstring body;
        for (int i = 0; i < 2000; ++i)
            body += c.line;
        text->SetText(body.c_str());
        win.Paint();
        // The text has to be measured at the width the control wraps at, or the line counts could
        // differ. The top is 0, so after measuring, the bottom is the height itself.
        RECT measured = {0, 0, text->GetPos().right - text->GetPos().left - 4, 1};
        HDC dc = win.pm().GetPaintDC();
        int links = 0;
        if (c.markup)
            CDrawEngine::DrawMarkupText(dc, &win.pm(), measured, body.c_str(), 0, nullptr, nullptr, links, -1,
                                        DT_WORDBREAK | DT_CALCRECT);
        else
            CDrawEngine::DrawText(dc, &win.pm(), measured, body.c_str(), 0, -1, DT_WORDBREAK | DT_CALCRECT);
        // Makes sure the case is a real one: 2000 lines of more than 10 pixels each lie well past
        // the 9,999 limit.
        ASSERT_GT(measured.bottom, 20000);
        EXPECT_EQ(measured.bottom, text->GetPos().bottom - text->GetPos().top);
        ASSERT_NE(page->GetVerticalScrollBar(), nullptr);
        // The range is the part that does not fit in the 200 pixel high window: a text 30,000
        // pixels high would give 29,800.
        EXPECT_EQ(page->GetVerticalScrollBar()->GetScrollRange(), measured.bottom - 200);
        // An author's own limit still holds.
        text->SetMaxHeight(5000);
        win.Paint();
        EXPECT_EQ(5000, text->GetPos().bottom - text->GetPos().top);
    }
}

// The order matters. The estimate clears the needed flag and the paint clears the update
// rectangle, so whatever appears after the second SetText was caused by it. The different text at
// the end shows that a repaint request would have been noticed.
TEST(LabelEstimate, SameTextAgainForcesANewEstimateWithoutRepaint)
{
    LabelWindow t;
    t.label->SetText(L"Ready");
    t.label->EstimateSize(SIZE{100, 100});
    EXPECT_FALSE(t.label->IsEstimateNeeded());
    t.win->Paint();
    ASSERT_FALSE(t.win->host.HasUpdateRect());
    t.label->SetText(L"Ready");
    EXPECT_TRUE(t.label->IsEstimateNeeded());
    EXPECT_FALSE(t.win->host.HasUpdateRect());
    t.label->SetText(L"Done");
    EXPECT_TRUE(t.win->host.HasUpdateRect());
}

TEST(LabelPaint, TextColourAndDisabledColour)
{
    LabelWindow t;
    // A plain white ground lets any pixel of another colour count as text.
    t.label->SetBkColor(0xFFFFFFFF);
    t.label->SetText(L"WWWWWWWW");
    t.label->SetAttribute(L"textcolor", L"#FFFF0000");
    t.label->SetAttribute(L"disabledtextcolor", L"#FF0000FF");
    t.win->Paint();
    const RECT area = {0, 0, 150, 40};
    {
        const ControlsTest::Snapshot shot(t.win->hwnd());
        int red = 0, blue = 0;
        // The mask drops the top byte, which is not part of the colour. Only pixels of the exact
        // text colour count; blended glyph edges do not.
        for (DWORD p : shot.pixels) {
            red += (p & 0xFFFFFF) == 0xFF0000 ? 1 : 0;
            blue += (p & 0xFFFFFF) == 0x0000FF ? 1 : 0;
        }
        EXPECT_GT(red, 0);
        EXPECT_EQ(0, blue);
        EXPECT_GT(shot.CountOther(area, 0xFFFFFF), 0);
    }
    t.label->SetEnabled(false);
    t.win->Paint();
    {
        const ControlsTest::Snapshot shot(t.win->hwnd());
        int red = 0, blue = 0;
        for (DWORD p : shot.pixels) {
            red += (p & 0xFFFFFF) == 0xFF0000 ? 1 : 0;
            blue += (p & 0xFFFFFF) == 0x0000FF ? 1 : 0;
        }
        EXPECT_EQ(0, red);
        EXPECT_GT(blue, 0);
    }
    // An empty text draws nothing.
    t.label->SetText(L"");
    t.win->Paint();
    const ControlsTest::Snapshot shot(t.win->hwnd());
    EXPECT_EQ(0, shot.CountOther(area, 0xFFFFFF));
}

// Both colours read as 0 until the first paint, after which the getters return the window's
// defaults. Code that reads them earlier must expect 0.
TEST(LabelPaint, DefaultColoursComeFromTheWindow)
{
    CVerticalLayoutUI* root = new CVerticalLayoutUI();
    CLabelUI* label = new CLabelUI();
    label->SetText(L"x");
    root->Add(label);
    EXPECT_EQ(0u, label->GetTextColor());
    EXPECT_EQ(0u, label->GetDisabledTextColor());
    Window w(root); // paints once
    EXPECT_EQ(w.pm().GetDefaultFontColor(), label->GetTextColor());
    EXPECT_EQ(w.pm().GetDefaultDisabledColor(), label->GetDisabledTextColor());
}

TEST(LabelEffects, ShadowDrawnOnlyWithAShadowColour)
{
    // Red text with a black shadow up and to the left: black pixels appear only while a shadow
    // colour is set. (GDI+ under Wine anti-aliases differently from Windows: pixels are counted,
    // not compared.)
    auto countDark = [](const ControlsTest::Snapshot& shot) {
        int n = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 200; ++x) {
                const DWORD p = shot.At(x, y);
                // Dark means red, green and blue all below 0x40. The red text and its edges
                // blended into white keep a high red channel, so they are not taken for shadow.
                n += ((p >> 16) & 0xFF) < 0x40 && ((p >> 8) & 0xFF) < 0x40 && (p & 0xFF) < 0x40 ? 1 : 0;
            }
        return n;
    };
    for (bool withShadow : {true, false}) {
        CVerticalLayoutUI* root = new CVerticalLayoutUI();
        root->SetBkColor(0xFFFFFFFF);
        CLabelUI* label = new CLabelUI();
        label->SetFixedHeight(40);
        label->SetText(L"MMMMMMMM");
        label->SetAttribute(L"textcolor", L"#FFFF0000");
        label->SetAttribute(L"enabledeffect", L"true");
        label->SetAttribute(L"enabledshadow", L"true");
        // Distance 3 at angle 0 moves the shadow by -3 in both directions, far enough to show
        // beside the letters.
        label->SetAttribute(L"shadowoffset", L"3,0");
        if (!withShadow) {
            // Colour A is opaque black by default, so leaving the attributes out would still draw
            // a shadow. Both colours are set to zero to have none.
            label->SetAttribute(L"textshadowcolora", L"#00000000");
            label->SetAttribute(L"textshadowcolorb", L"#00000000");
        }
        root->Add(label);
        Window w(root);
        w.Paint();
        const ControlsTest::Snapshot shot(w.hwnd());
        int red = 0;
        for (DWORD p : shot.pixels) red += ((p >> 16) & 0xFF) > 0xC0 && (p & 0xFFFF) < 0x4040 ? 1 : 0;
        EXPECT_GT(red, 0) << withShadow;
        if (withShadow) EXPECT_GT(countDark(shot), 0);
        else EXPECT_EQ(0, countDark(shot));
    }
}

// Both effects run with the same colours, but the glow is only required to leave something other
// than white in the label's area, while the stroke must also show its own colour.
TEST(LabelEffects, StrokeAndGlowPaintAroundTheText)
{
    for (const wchar_t* effect : {L"enabledstroke", L"enabledluminous"}) {
        CVerticalLayoutUI* root = new CVerticalLayoutUI();
        root->SetBkColor(0xFFFFFFFF);
        CLabelUI* label = new CLabelUI();
        label->SetFixedHeight(40);
        label->SetText(L"MMMM");
        label->SetAttribute(L"textcolor", L"#FF0000FF");
        label->SetAttribute(L"strokecolor", L"#FF00FF00");
        label->SetAttribute(L"enabledeffect", L"true");
        label->SetAttribute(effect, L"true");
        root->Add(label);
        Window w(root);
        w.Paint();
        const ControlsTest::Snapshot shot(w.hwnd());
        EXPECT_GT(shot.CountOther(RECT{0, 0, 300, 40}, 0xFFFFFF), 0) << static_cast<const void*>(effect);
        // Index 7 is the first letter after "enabled": 's' for the stroke, 'l' for the glow.
        if (effect[7] == L's') {
            int green = 0;
            // High green with low red picks out the stroke: white fails on red, and the blue text
            // fails on green.
            for (DWORD p : shot.pixels) green += ((p >> 8) & 0xFF) > 0xC0 && ((p >> 16) & 0xFF) < 0x40 ? 1 : 0;
            EXPECT_GT(green, 0);
        }
    }
}
