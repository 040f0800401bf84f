/*
 * Feeds text to the value readers and to controls, and checks the numbers, flags and strings that
 * come out. The first tests call the readers directly; the later ones send text of the same kinds
 * through SetAttribute and look at the getters, so a broken reader tends to show up in both
 * groups. Whole lists of pairs go through ApplyAttributeList on a Probe, which logs each
 * SetAttribute call before handing it to CControlUI. No window or manager is involved. Within a
 * test the same control is often reused, so the order of its lines matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/controls/ControlTestUtil.h"
#include "ui/core/ParseUtil.h"

using namespace SkinUI;
using ControlTest::Probe;
using ControlTest::Rc;
using ControlTest::SameRect;

namespace {

// Adjacent literals join into one array, so the digits behind the terminator are readable memory.
// A reader that stepped over the terminator as if it were a separator would show up as cy = 99
// instead of 0.
TEST(ValueReaders, ShortListsStopAtTheTerminator)
{
    // Text stored right behind the terminator must never be read as further numbers.
    const wchar_t size[] = L"720\0" L"99,98,97";
    const SIZE sz = ParseSize(size);
    EXPECT_EQ(720, sz.cx);
    EXPECT_EQ(0, sz.cy);

    // Here the terminator is met one step later: the third number is empty, and dropping one more
    // character as its separator would make 55 the bottom.
    const wchar_t trailing[] = L"1,2,\0" L"55,66";
    const RECT rc = ParseRect(trailing);
    EXPECT_TRUE(SameRect(Rc(1, 2, 0, 0), rc));

    // Starting at 9 shows that the reader writes 0 into the entries the text doesn't reach,
    // although it counts only one number.
    double d[4] = {9, 9, 9, 9};
    const wchar_t pct[] = L"0.5\0" L"0.25,0.75,1";
    EXPECT_EQ(1, ParseDoubleList(pct, d, 4));
    EXPECT_DOUBLE_EQ(0.5, d[0]);
    EXPECT_DOUBLE_EQ(0.0, d[1]);
    EXPECT_DOUBLE_EQ(0.0, d[3]);

    EXPECT_TRUE(SameRect(Rc(0, 0, 0, 0), ParseRect(L"")));
    EXPECT_TRUE(SameRect(Rc(0, 0, 0, 0), ParseRect(nullptr)));
}

// After a number one character is dropped, whatever it is, and the next number starts right there.
// "1,,2,3" gives 1, drops a comma, finds no digits at the second comma and gives 0, drops that
// one, then reads 2 and 3. A fifth number has no field in the RECT and is ignored.
TEST(ValueReaders, OneSeparatorBetweenNumbers)
{
    struct Case
    {
        const wchar_t* text;
        RECT expected;
    } cases[] = {
        {L"1,2,3,4", {1, 2, 3, 4}},
        {L" 1, 2, -3, 4", {1, 2, -3, 4}}, // blanks before a number are skipped by the reader
        {L"1;2;3;4", {1, 2, 3, 4}},       // any single character separates
        {L"1,,2,3", {1, 0, 2, 3}},        // the second separator is read as an empty number
        {L"10,20,30,40,50", {10, 20, 30, 40}},
    };
    for (const Case& c : cases) {
        // The character-by-character narrowing is good enough for these ASCII texts and serves
        // only the failure message.
        EXPECT_TRUE(SameRect(c.expected, ParseRect(c.text))) << std::string(c.text, c.text + wcslen(c.text));
    }
}

TEST(ValueReaders, DecimalNumbersInTheFormsWcstodReads)
{
    struct Case
    {
        const wchar_t* text;
        double first;
        double second; // the number after one separator, 0 when the text ended
        // Counts the numbers started before the text ended, including those without digits. "3e,7"
        // gives 3, drops the "e", finds no digits at the comma and gives 0, so the count is 2 and
        // the 7 is not reached.
        int parsed;
    } cases[] = {
        {L"0.5,0.25", 0.5, 0.25, 2},
        {L" -1.75;+2", -1.75, 2.0, 2},  // blanks and a sign before the digits
        {L".5,5.", 0.5, 5.0, 2},       // digits on one side of the point are enough
        {L"1e2,2.5E-1", 100.0, 0.25, 2},
        {L"3e,7", 3.0, 0.0, 2},        // "e" without digits ends the number; its separator is the "e"
        {L"0.1", 0.1, 0.0, 1},
        {L"123456789012345678901234", 1.2345678901234568e23, 0.0, 1}, // more digits than 64 bits hold
        {L"0.000000000000000000000000125", 1.25e-25, 0.0, 1},
        {L"x4", 0.0, 4.0, 2},          // no digits: 0, and the next number one character later
        {L"inf,1", 0.0, 0.0, 2},       // infinities are no number; "nf" is read as the second (0)
    };
    for (const Case& c : cases) {
        double v[2] = {9, 9};
        EXPECT_EQ(c.parsed, ParseDoubleList(c.text, v, 2)) << std::string(c.text, c.text + wcslen(c.text));
        // EXPECT_DOUBLE_EQ tolerates a difference of up to four units in the last place, so tiny
        // rounding differences in long numbers still pass.
        EXPECT_DOUBLE_EQ(c.first, v[0]) << std::string(c.text, c.text + wcslen(c.text));
        EXPECT_DOUBLE_EQ(c.second, v[1]) << std::string(c.text, c.text + wcslen(c.text));
    }
}

TEST(ValueReaders, ColoursAndBooleans)
{
    EXPECT_EQ(0x00FF0000u, ParseColor(L"#FF0000")); // six digits: alpha 0
    EXPECT_EQ(0xFFFF0000u, ParseColor(L"  #FFFF0000"));
    EXPECT_EQ(0x80112233u, ParseColor(L"0x80112233"));
    EXPECT_EQ(0u, ParseColor(L"#zz"));
    // The border reader differs from ParseColor only in front of the text: ParseColor skips blanks
    // there, this one does not.
    EXPECT_EQ(0xFF00FF00u, ParseBorderColor(L"#FF00FF00"));
    EXPECT_EQ(0u, ParseBorderColor(L" #FF00FF00")); // blanks before the # make it 0
    EXPECT_TRUE(ParseBool(L"true"));
    EXPECT_FALSE(ParseBool(L"True"));
    EXPECT_FALSE(ParseBool(L""));
    // Reading stops at the first character that is no digit, so a unit behind the number is
    // harmless; a unit alone gives 0.
    EXPECT_EQ(-12, ParseInt(L"  -12px"));
    EXPECT_EQ(0, ParseInt(L"px"));
}

TEST(ControlAttributes, CommonAttributesReachTheirSetters)
{
    CControlUI c;
    // pos is left, top, right, bottom, but the control stores a place and a size: width 110 - 10 =
    // 100, height 70 - 20 = 50.
    c.SetAttribute(L"pos", L"10,20,110,70");
    EXPECT_EQ(10, c.GetFixedXY().cx);
    EXPECT_EQ(20, c.GetFixedXY().cy);
    EXPECT_EQ(100, c.GetFixedWidth());
    EXPECT_EQ(50, c.GetFixedHeight());

    c.SetAttribute(L"padding", L"1,2,3,4");
    EXPECT_TRUE(SameRect(Rc(1, 2, 3, 4), c.GetPadding()));
    c.SetAttribute(L"bkcolor", L"#FF0000");
    EXPECT_EQ(0x00FF0000u, c.GetBkColor());
    // bkcolor1 writes the same colour as bkcolor, so the later of the two wins.
    c.SetAttribute(L"bkcolor1", L"#FF00FF00");
    EXPECT_EQ(0xFF00FF00u, c.GetBkColor());
    c.SetAttribute(L"bkcolor2", L"#FF0000FF");
    c.SetAttribute(L"bkcolor3", L"#FF000001");
    EXPECT_EQ(0xFF0000FFu, c.GetBkColor2());
    EXPECT_EQ(0xFF000001u, c.GetBkColor3());
    // The leading blank gives 0 here as it does in ParseBorderColor; bkcolor would accept the same
    // text.
    c.SetAttribute(L"bordercolor", L" #FF123456");
    EXPECT_EQ(0u, c.GetBorderColor());
    c.SetAttribute(L"focusbordercolor", L"#FF654321");
    EXPECT_EQ(0xFF654321u, c.GetFocusBorderColor());

    // A number alone sets the four sides; a list sets left, top, right and bottom one by one.
    c.SetAttribute(L"bordersize", L"2");
    EXPECT_TRUE(SameRect(Rc(2, 2, 2, 2), c.GetBorderSize()));
    c.SetAttribute(L"bordersize", L"1,2,1,2");
    EXPECT_TRUE(SameRect(Rc(1, 2, 1, 2), c.GetBorderSize()));
    c.SetAttribute(L"borderround", L"4,6");
    EXPECT_EQ(4, c.GetBorderRound().cx);
    EXPECT_EQ(6, c.GetBorderRound().cy);
    c.SetAttribute(L"borderstyle", L"1");
    EXPECT_EQ(1, c.GetBorderStyle());

    c.SetAttribute(L"minwidth", L"50");
    // The minimum of 50 is set first, so the requested 20 is read back as 50.
    c.SetAttribute(L"maxwidth", L"20");
    EXPECT_EQ(50, c.GetMaxWidth()); // never below the minimum
    c.SetAttribute(L"minheight", L"-5");
    EXPECT_EQ(0, c.GetMinHeight()); // negative values are ignored

    c.SetAttribute(L"name", L"ok");
    c.SetAttribute(L"text", L"Next");
    // The tooltip turns the mark <n> into a line break of carriage return and line feed.
    c.SetAttribute(L"tooltip", L"one<n>two");
    c.SetAttribute(L"userdata", L"ud");
    c.SetAttribute(L"tag", L"42");
    c.SetAttribute(L"shortcut", L"N");
    c.SetAttribute(L"menu", L"true");
    EXPECT_TRUE(c.GetName() == L"ok");
    EXPECT_TRUE(c.GetText() == L"Next");
    EXPECT_TRUE(c.GetToolTip() == L"one\r\ntwo");
    EXPECT_TRUE(c.GetUserData() == L"ud");
    EXPECT_EQ(42, c.GetTag());
    EXPECT_EQ(L'N', c.GetShortcut());
    EXPECT_TRUE(c.IsContextMenuUsed());

    c.SetAttribute(L"enabled", L"false");
    c.SetAttribute(L"mouse", L"false");
    c.SetAttribute(L"keyboard", L"false");
    EXPECT_FALSE(c.IsEnabled());
    EXPECT_FALSE(c.IsMouseEnabled());
    EXPECT_FALSE(c.IsKeyboardEnabled());
    c.SetAttribute(L"visible", L"True"); // only exactly "true" is true
    EXPECT_FALSE(c.IsVisible());

    c.SetAttribute(L"virtualwnd", L"page1");
    EXPECT_TRUE(c.GetVirtualWnd() == L"page1");
}

// Anchors are fractions in the order left, top, right, bottom. Giving them also switches floating
// on, so no separate "true" is needed, while a plain "true" leaves the anchors at 0.
TEST(ControlAttributes, FloatTakesABooleanOrFourAnchors)
{
    CControlUI plain;
    plain.SetAttribute(L"float", L"true");
    EXPECT_TRUE(plain.IsFloat());
    EXPECT_DOUBLE_EQ(0.0, plain.GetFloatPercent().right);

    CControlUI anchored;
    anchored.SetAttribute(L"float", L"0.5,0,0.5,1");
    EXPECT_TRUE(anchored.IsFloat());
    EXPECT_DOUBLE_EQ(0.5, anchored.GetFloatPercent().left);
    EXPECT_DOUBLE_EQ(0.5, anchored.GetFloatPercent().right);
    EXPECT_DOUBLE_EQ(1.0, anchored.GetFloatPercent().bottom);

    CControlUI shortList;
    // A trailing comma is enough for the text to count as anchors: left becomes 0.5 and the
    // missing ones 0.
    shortList.SetAttribute(L"float", L"0.5,");
    EXPECT_TRUE(shortList.IsFloat());
    EXPECT_DOUBLE_EQ(0.5, shortList.GetFloatPercent().left);
    EXPECT_DOUBLE_EQ(0.0, shortList.GetFloatPercent().bottom);
}

TEST(ControlAttributes, UnknownNamesBecomeCustomAttributesAndTheFirstValueStays)
{
    CControlUI c;
    EXPECT_EQ(nullptr, c.GetCustomAttribute(L"source"));
    c.SetAttribute(L"source", L"logo.png");
    c.SetAttribute(L"source", L"other.png");
    // Attribute names are case-sensitive, so "Text" is stored as a custom attribute and the
    // control's text stays empty.
    c.SetAttribute(L"Text", L"case matters");
    // An empty value is not stored, so a lookup can't tell it from a name that was not given.
    c.AddCustomAttribute(L"empty", L"");
    ASSERT_NE(nullptr, c.GetCustomAttribute(L"source"));
    EXPECT_STREQ(L"logo.png", c.GetCustomAttribute(L"source"));
    EXPECT_STREQ(L"case matters", c.GetCustomAttribute(L"Text"));
    EXPECT_TRUE(c.GetText().IsEmpty());
    EXPECT_EQ(nullptr, c.GetCustomAttribute(L"empty"));
    // The first value holds only while it is stored; after clearing, the name can be set anew.
    c.RemoveAllCustomAttributes();
    EXPECT_EQ(nullptr, c.GetCustomAttribute(L"source"));
    c.SetAttribute(L"source", L"again.png");
    EXPECT_STREQ(L"again.png", c.GetCustomAttribute(L"source"));
}

// A pair is name="value", and one blank must separate it from the next. Pairs applied before the
// malformed spot stay applied. In the two-blank case only the first blank is dropped, so the
// second becomes part of the name " text".
TEST(ControlAttributes, AttributeListsApplyPairsUntilTheFirstMalformedOne)
{
    struct Case
    {
        const wchar_t* list;
        std::vector<std::wstring> calls;
    } cases[] = {
        {L"name=\"a\" text=\"b c\"", {L"name=a", L"text=b c"}},
        {L"name=\"a\"text=\"b\"", {L"name=a"}},              // no blank between pairs
        {L"name=\"a\"  text=\"b\"", {L"name=a", L" text=b"}}, // two blanks: the next name starts with one
        {L"name=\"a\" text=\"b\"c\"", {L"name=a", L"text=b"}}, // a quote inside a value ends the list
        {L"name=a", {}},
        {L"name=\"unterminated", {}},
        {L"", {}},
        {L"name=\"a\" ", {L"name=a"}},
    };
    for (const Case& c : cases) {
        // A fresh Probe for each case, because its log keeps growing.
        Probe p;
        p.ApplyAttributeList(c.list);
        EXPECT_EQ(c.calls, p.calls) << std::string(c.list, c.list + wcslen(c.list));
    }
}

TEST(ControlAttributes, LongNamesAndValuesAreReadWhole)
{
    const std::wstring longName(700, L'n');
    const std::wstring longValue(5000, L'v');
    Probe p;
    // The second pair shows that reading resumes at the right place after 5000 characters, and
    // both lengths would expose truncation by a smaller fixed buffer.
    const std::wstring list = longName + L"=\"" + longValue + L"\" text=\"" + longValue + L"\"";
    p.ApplyAttributeList(list.c_str());
    ASSERT_EQ(2u, p.calls.size());
    // ASSERT, because building a std::wstring from a null pointer on the next line would be
    // undefined.
    ASSERT_NE(nullptr, p.GetCustomAttribute(longName.c_str()));
    EXPECT_EQ(longValue, std::wstring(p.GetCustomAttribute(longName.c_str())));
    EXPECT_EQ(longValue, std::wstring(p.GetText().GetData()));
}

TEST(ControlAttributes, ShortPositionListsLeaveTheMissingNumbersZero)
{
    const wchar_t pos[] = L"5,6\0" L"200,300";
    CControlUI c;
    c.SetAttribute(L"pos", pos);
    EXPECT_EQ(5, c.GetFixedXY().cx);
    EXPECT_EQ(6, c.GetFixedXY().cy);
    // right and bottom are 0, so the sizes would be negative and are ignored
    EXPECT_EQ(0, c.GetFixedWidth());
    // The list gives the rectangle 5,6,0,0, so the width would be 0 - 5 = -5 and the height 0 - 6
    // = -6; both stay 0.
    EXPECT_EQ(0, c.GetFixedHeight());

    const wchar_t border[] = L"3,\0" L"9,9";
    // With a comma behind it the 3 is the left width only, unlike "2" alone, which sets the four
    // sides.
    c.SetAttribute(L"bordersize", border);
    EXPECT_TRUE(SameRect(Rc(3, 0, 0, 0), c.GetBorderSize()));
}

} // namespace
