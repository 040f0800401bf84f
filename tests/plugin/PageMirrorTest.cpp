/*
 * Checks the helpers that turn the wizard's own controls into what the skin shows: label texts
 * without accelerator marks, progress and check readings, page measures for a DPI, and whether an
 * option is visible. The text and measure tests pass plain values, while the others build a
 * TestWizard and read its controls. The options test works on the plug-in state shared by the
 * whole program, so it clears the bindings before and after itself.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include "plugin/PageMirror.h"
#include "plugin/PluginState.h"
#include "tests/plugin/TestWizard.h"

using namespace Vantrel;
using namespace PluginTest;

TEST(PageMirror, StripMnemonicRemovesAcceleratorMarkers)
{
    // A doubled ampersand becomes one and a single one is dropped, so "a&&&b" gives "a&b". A group
    // runs from "(&" to the first closing parenthesis, plain or full-width, and takes the blanks
    // before it along: "A (&x(y) z" loses " (&x(y)" and becomes "A z". Blanks without a group
    // stay.
    struct Case {
        const wchar_t* in;
        const wchar_t* out;
    } cases[] = {
        {L"&Next >", L"Next >"},
        {L"Save && Exit", L"Save & Exit"},
        {L"Install (&I)", L"Install"},
        {L"\x5B89\x88C5\xFF08&I\xFF09", L"\x5B89\x88C5"},
        {L"Next (&N\xFF09 >", L"Next >"},
        {L"\x5B89\x88C5 \x3000(&I)", L"\x5B89\x88C5"},
        {L"Back\xFEFF(&B)", L"Back"},
        {L"(&)", L"()"},  // a group needs a character inside
        {L"A (&) B", L"A () B"},
        {L"A (&x", L"A (x"},  // and a closing parenthesis
        {L"A (&x(y) z", L"A z"},
        {L"A (x) B", L"A (x) B"},
        {L"a&&&b", L"a&b"},
        {L"end&", L"end"},
        {L"&&", L"&"},
        {L"", L""},
        {L"   ", L"   "},
        {L"a (&1) b (&2)", L"a b"},
    };
    for (const Case& c : cases) {
        std::wstring got = StripMnemonic(c.in);
        EXPECT_EQ(got, c.out) << "case " << (&c - cases);
    }
}

TEST(PageMirror, StripMnemonicCopesWithLongTexts)
{
    std::wstring open;
    for (int i = 0; i < 20000; ++i)
        open += L"(&";
    // No group is ever closed here, so each "&" is dropped as a plain mark and each parenthesis
    // stays.
    EXPECT_EQ(StripMnemonic(open), std::wstring(20000, L'('));
    std::wstring spaces(20000, L' ');
    EXPECT_EQ(StripMnemonic(spaces + L"(&A)x"), L"x");
}

TEST(PageMirror, ProgressAndCheckReadings)
{
    TestWizard wizard;
    HWND bar = wizard.item(IdProgress);
    SendMessageW(bar, PBM_SETRANGE32, 5, 30000);
    SendMessageW(bar, PBM_SETPOS, 1200, 0);
    ProgressReading reading = ReadHostProgress(bar);
    // The low end is not zero, which shows that the position is read as it is and not as a
    // distance from the low end.
    EXPECT_EQ(reading.low, 5);
    EXPECT_EQ(reading.high, 30000);
    EXPECT_EQ(reading.position, 1200);
    // A missing bar is allowed and reads as an empty range.
    reading = ReadHostProgress(nullptr);
    EXPECT_EQ(reading.high, 0);
    HWND check = wizard.item(IdCheckRun);
    EXPECT_FALSE(IsHostChecked(check));
    SendMessageW(check, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_TRUE(IsHostChecked(check));
    EXPECT_FALSE(IsHostChecked(nullptr));
}

TEST(PageMirror, PageSizesScale)
{
    // The measures are given for 96 DPI and scaled: at 144 the 32,12,32,28 grows by 1.5 to
    // 48,18,48,42, and at 120 by 1.25 to 40,15,40,35.
    EXPECT_EQ(ContentInset(96), L"32,12,32,28");
    EXPECT_EQ(ContentInset(144), L"48,18,48,42");
    EXPECT_EQ(ContentInset(120), L"40,15,40,35");
    EXPECT_EQ(TitleHeight(true, 144), 114);
    EXPECT_EQ(TitleHeight(false, 120), 80);
    EXPECT_EQ(ContentTopSpace(true, 96), 68);
    EXPECT_EQ(ContentTopSpace(false, 144), 54);
}

TEST(PageMirror, OptionsShowOnlyWhenBoundToALabelledHostControl)
{
    TestWizard wizard;
    PluginState& s = State();
    s.bindings.clear();
    EXPECT_FALSE(OptionVisible(s.bindings, L"run"));
    s.bindings[L"run"].hostWindow = wizard.item(IdCheckRun);
    s.bindings[L"shortcut"].hostWindow = wizard.item(IdCheckShortcut);  // no text
    s.bindings[L"choice1"].hostWindow = reinterpret_cast<HWND>(0x1234);  // no window
    EXPECT_TRUE(OptionVisible(s.bindings, L"run"));
    EXPECT_FALSE(OptionVisible(s.bindings, L"shortcut"));
    EXPECT_FALSE(OptionVisible(s.bindings, L"choice1"));
    // The handles belong to this test's wizard and are worthless once it is destroyed.
    s.bindings.clear();
}
