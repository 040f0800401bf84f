// Text in scripts a Latin-only font lacks: measured and drawn through font fallback, plain and
// marked up, keeping the markup's styles. The font is a Basic-Latin subset loaded for the process;
// the fallback faces are the ones the test prefix provides (DejaVu Sans, Droid Sans Fallback).
#include "ui/core/WindowManager.h"
#include "ui/draw/DrawEngine.h"
#include "ui/draw/FontFallback.h"

#include "tests/draw/DrawTestUtil.h"

#include <gtest/gtest.h>

#include <string>

using namespace SkinUI;
using drawtest::Surface;

namespace {

// Checks that text the selected font has no glyphs for is still measured and drawn with real ones.
// The font file is loaded once for the suite, and each test then registers the face in its own
// manager before running the same four samples. One test draws them plain and as markup, one
// measures them through CTextRun, and one compares tagged markup with untagged. Drawing is judged
// by counting or comparing pixels on white surfaces, so no reference pictures are needed.
const wchar_t* const kFace = L"SkinUI Latin";

struct Sample {
    const char* script;
    const wchar_t* text;
};
// A \x escape takes in every hex digit that follows it, so a letter from a to f typed straight
// after one would join the code point. Here each escape is followed by a backslash, a space or the
// closing quote.
const Sample kSamples[] = {
    {"Arabic", L"\x0645\x0631\x062D\x0628\x0627 \x0628\x0643"},
    {"Hebrew", L"\x05E9\x05DC\x05D5\x05DD \x05E2\x05D5\x05DC\x05DD"},
    {"Japanese", L"\x65E5\x672C\x8A9E\x306E\x30C6\x30AD\x30B9\x30C8"},
    {"Cyrillic", L"\x041F\x0440\x0438\x0432\x0435\x0442 \x043C\x0438\x0440"},
};

class FontFallbackTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        const std::wstring path = std::wstring(SKINUI_FIXTURES_DIR) + L"appearance\\latin-only.ttf";
        // FR_PRIVATE limits the font to this process and Windows drops it at exit, so the suite
        // has no teardown. The call returns the number of fonts added, 0 on failure.
        s_added = AddFontResourceExW(path.c_str(), FR_PRIVATE, nullptr) > 0;
    }
    void SetUp() override
    {
        // GDI quietly substitutes another face when the named one is absent, and that face might
        // have the glyphs. Stopping here keeps the tests from running with the wrong font.
        ASSERT_TRUE(s_added);
        ASSERT_TRUE(CTextRun::IsAvailable());
        ASSERT_NE(m_manager.AddFont(1, kFace, 20, false, false, false, false), nullptr);
        ASSERT_NE(m_manager.AddFont(2, kFace, 20, true, false, false, false), nullptr);
    }

    // Pixels of a surface darker than the white background.
    static int Ink(const Surface& s)
    {
        int n = 0;
        // The mask drops the top byte because GDI text output does not maintain alpha in a 32-bit
        // bitmap.
        for (int i = 0; i < s.width * s.height; ++i) n += (s.bits[i] & 0xFFFFFF) != 0xFFFFFF ? 1 : 0;
        return n;
    }
    static bool Same(const Surface& a, const Surface& b)
    {
        // Both surfaces must have the same size, since the bounds come from the first alone.
        for (int i = 0; i < a.width * a.height; ++i)
            if ((a.bits[i] & 0xFFFFFF) != (b.bits[i] & 0xFFFFFF)) return false;
        return true;
    }
    // What the plain GDI call shows for the text in the Latin-only font: boxes.
    void DrawBoxes(Surface& s, const wchar_t* text)
    {
        HGDIOBJ old = SelectObject(s.dc, m_manager.GetFont(1));
        SetBkMode(s.dc, TRANSPARENT);
        RECT rc = {0, 0, s.width, s.height};
        ::DrawTextW(s.dc, text, -1, &rc, DT_SINGLELINE | DT_NOPREFIX);
        SelectObject(s.dc, old);
    }

    CWindowManagerUI m_manager;
    static bool s_added;
};

bool FontFallbackTest::s_added = false;

} // namespace

TEST_F(FontFallbackTest, TextInOtherScriptsMeasuresAndDrawsItsOwnGlyphs)
{
    for (const Sample& sample : kSamples) {
        SCOPED_TRACE(sample.script);
        Surface boxes(400, 40);
        DrawBoxes(boxes, sample.text);

        struct Way {
            const char* name;
            bool markup;
            UINT style;
        } const ways[] = {{"plain line", false, DT_SINGLELINE}, {"plain wrapped", false, DT_WORDBREAK},
                          {"markup", true, DT_SINGLELINE}};
        for (const Way& way : ways) {
            SCOPED_TRACE(way.name);
            Surface s(400, 40);
            RECT rc = {0, 0, 400, 40};
            // DT_CALCRECT makes the call write its result into the rectangle, so measuring works
            // on a copy and drawing still gets the full 400 x 40.
            RECT measured = rc;
            int links = 0;
            if (way.markup) {
                CDrawEngine::DrawMarkupText(s.dc, &m_manager, measured, sample.text, 0xFF000000, nullptr, nullptr,
                                            links, 1, way.style | DT_CALCRECT);
                CDrawEngine::DrawMarkupText(s.dc, &m_manager, rc, sample.text, 0xFF000000, nullptr, nullptr, links,
                                            1, way.style);
            } else {
                CDrawEngine::DrawText(s.dc, &m_manager, measured, sample.text, 0xFF000000, 1, way.style | DT_CALCRECT);
                CDrawEngine::DrawText(s.dc, &m_manager, rc, sample.text, 0xFF000000, 1, way.style);
            }
            EXPECT_GT(measured.right - measured.left, 0);
            EXPECT_GT(measured.bottom - measured.top, 0);
            EXPECT_GT(Ink(s), 50);
            // Not the boxes of missing glyphs.
            EXPECT_FALSE(Same(s, boxes));
        }
    }
}

TEST_F(FontFallbackTest, MeasuringMatchesTheFallbackGlyphs)
{
    Surface probe(10, 10);
    // The CTextRun calls below take no font argument, so the font has to be selected into the DC
    // first.
    HGDIOBJ old = SelectObject(probe.dc, m_manager.GetFont(1));
    for (const Sample& sample : kSamples) {
        SCOPED_TRACE(sample.script);
        const int length = static_cast<int>(wcslen(sample.text));
        EXPECT_TRUE(CTextRun::NeedsFallback(probe.dc, sample.text, length, false));
        SIZE boxes = {0, 0};
        GetTextExtentPoint32W(probe.dc, sample.text, length, &boxes);
        const SIZE real = CTextRun::Measure(probe.dc, sample.text, length, false);
        EXPECT_GT(real.cx, 0);
        // Equal widths would suggest that the missing-glyph boxes had been measured instead of the
        // fallback glyphs.
        EXPECT_NE(real.cx, boxes.cx);
        // Fitting agrees with the measured width.
        int fit = 0;
        SIZE whole = {0, 0};
        std::vector<int> extents(static_cast<size_t>(length));
        // With the limit set to exactly the measured width, every character must fit and the last
        // running extent must equal that width. At half the width, some but not all may fit.
        CTextRun::MeasureFit(probe.dc, sample.text, length, real.cx, false, &fit, extents.data(), &whole);
        EXPECT_EQ(fit, length);
        EXPECT_EQ(extents.back(), real.cx);
        CTextRun::MeasureFit(probe.dc, sample.text, length, real.cx / 2, false, &fit, nullptr, nullptr);
        EXPECT_GT(fit, 0);
        EXPECT_LT(fit, length);
    }
    // Latin text the font has takes the plain path.
    EXPECT_FALSE(CTextRun::NeedsFallback(probe.dc, L"Latin", 5, false));
    SelectObject(probe.dc, old);
}

TEST_F(FontFallbackTest, MarkedUpTextKeepsItsStyles)
{
    for (const Sample& sample : kSamples) {
        SCOPED_TRACE(sample.script);
        Surface regular(400, 40), bold(400, 40), red(400, 40);
        RECT rc = {0, 0, 400, 40};
        int links = 0;
        const std::wstring text = sample.text;
        RECT r1 = rc, r2 = rc, r3 = rc;
        CDrawEngine::DrawMarkupText(regular.dc, &m_manager, r1, text.c_str(), 0xFF000000, nullptr, nullptr, links, 1,
                                    DT_SINGLELINE);
        CDrawEngine::DrawMarkupText(bold.dc, &m_manager, r2, (L"<b>" + text + L"</b>").c_str(), 0xFF000000, nullptr,
                                    nullptr, links, 1, DT_SINGLELINE);
        CDrawEngine::DrawMarkupText(red.dc, &m_manager, r3, (L"<c #FF0000>" + text + L"</c>").c_str(), 0xFF000000,
                                    nullptr, nullptr, links, 1, DT_SINGLELINE);
        EXPECT_GT(Ink(bold), Ink(regular));
        int reds = 0;
        for (int i = 0; i < red.width * red.height; ++i) {
            const std::uint32_t c = red.bits[i] & 0xFFFFFF;
            // Counts clearly red pixels: 0xFF0000 passes, while a pale edge such as 0xFFC0C0 fails
            // because its green, 192, is not below 128.
            reds += ((c >> 16) & 0xFF) > 0xC0 && ((c >> 8) & 0xFF) < 0x80 && (c & 0xFF) < 0x80 ? 1 : 0;
        }
        EXPECT_GT(reds, 20);
    }
}
