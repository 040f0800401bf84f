/*
 * Checks how the string class stores, edits, searches, compares and formats text, and how integers
 * become decimal text. Text of up to 62 units lives inside the object and longer text on the heap,
 * so many cases cross that line by assigning, appending, replacing or formatting. Several pass a
 * string its own text, which would be lost if the old contents were overwritten or released too
 * early. Expected texts are built with std::wstring or literals, independently of the class under
 * test.
 */
#include <gtest/gtest.h>

#include <string>

#include "ui/core/NumberText.h"
#include "ui/core/UIString.h"

using SkinUI::CUIString;

namespace {

// Parentheses select the count-and-character constructor; braces would make a two-character
// string. n must not be negative, as the cast would turn it into a huge size.
std::wstring Units(int n, wchar_t ch = L'x') { return std::wstring(static_cast<size_t>(n), ch); }

// Inline storage is observable only through where GetData points.
bool IsInline(const CUIString& s)
{
    // Byte pointers let the text address be compared with the object's own extent, from its start
    // up to sizeof(CUIString).
    const char* self = reinterpret_cast<const char*>(&s);
    const char* data = reinterpret_cast<const char*>(s.GetData());
    return data >= self && data < self + sizeof(CUIString);
}

} // namespace

TEST(FoundationString, StorageMovesBetweenInlineAndHeapAtSixtyThreeUnits)
{
    struct Case { int length; bool inlineExpected; };
    // 62 is the longest text kept inline and 63 the shortest that goes to the heap.
    const Case cases[] = { { 0, true }, { 1, true }, { 62, true }, { 63, false }, { 64, false }, { 500, false } };
    for (const Case& c : cases) {
        CUIString s;
        s.Assign(Units(c.length).c_str());
        EXPECT_EQ(c.inlineExpected, IsInline(s)) << "length " << c.length;
        EXPECT_EQ(c.length, s.GetLength());
        EXPECT_EQ(Units(c.length), std::wstring(s.GetData()));
    }
}

TEST(FoundationString, ShortAssignmentReturnsInlineAndAppendKeepsText)
{
    // Starting on the heap gives the short assignment a block to leave behind; the later appends
    // then run on inline storage.
    CUIString s(Units(63).c_str());
    ASSERT_FALSE(IsInline(s));
    s = L"0123456789";
    EXPECT_TRUE(IsInline(s));
    s.Append(L"ab");
    EXPECT_EQ(std::wstring(L"0123456789ab"), s.GetData());
    s += L'!';
    EXPECT_EQ(std::wstring(L"0123456789ab!"), s.GetData());
}

TEST(FoundationString, AppendAcrossTheBoundaryPreservesOldText)
{
    CUIString s(Units(60, L'a').c_str());
    ASSERT_TRUE(IsInline(s));
    // 60 + 3 = 63 units, exactly the first length that needs the heap, so the 60 old units have to
    // be carried over.
    s.Append(L"bcd");
    EXPECT_FALSE(IsInline(s));
    EXPECT_EQ(Units(60, L'a') + L"bcd", s.GetData());
    // A heap block that fits a later long text stays in use.
    const wchar_t* block = s.GetData();
    // The block already held 63 units, so an equal address shows that the assignment reused it.
    s = Units(63, L'z').c_str();
    EXPECT_EQ(block, s.GetData());
    EXPECT_EQ(Units(63, L'z'), s.GetData());
}

TEST(FoundationString, AssignFromItsOwnTextAndSelfAppend)
{
    // Skipping 65 of 70 units leaves five, which belong inline, so they must be copied out before
    // the block goes.
    CUIString s(Units(70, L'q').c_str());
    s.Assign(s.GetData() + 65); // a tail of its own heap block, which is given up
    EXPECT_EQ(std::wstring(L"qqqqq"), s.GetData());
    EXPECT_TRUE(IsInline(s));
    CUIString t(Units(40, L'w').c_str());
    t.Append(t.GetData()); // grows onto the heap while reading itself
    EXPECT_EQ(Units(80, L'w'), t.GetData());
    CUIString u(L"abcdef");
    // Source units 2 to 4 and target units 0 to 2 overlap in the same buffer, so the copy has to
    // tolerate overlap.
    u.Assign(u.GetData() + 2, 3);
    EXPECT_EQ(std::wstring(L"cde"), u.GetData());
}

TEST(FoundationString, ConstructionAndAssignmentForms)
{
    EXPECT_TRUE(CUIString(nullptr).IsEmpty());
    // A count is an upper limit: 3 cuts "hello", -1 takes everything up to the terminator, and 10
    // stops at the end of "hi".
    EXPECT_EQ(std::wstring(L"hel"), CUIString(L"hello", 3).GetData());
    EXPECT_EQ(std::wstring(L"hello"), CUIString(L"hello", -1).GetData());
    EXPECT_EQ(std::wstring(L"hi"), CUIString(L"hi", 10).GetData()); // never reads past the source's end
    CUIString s(L"x");
    // The cast selects the wide-pointer assignment; a null pointer there means empty text.
    s = static_cast<const wchar_t*>(nullptr);
    EXPECT_TRUE(s.IsEmpty());
    CUIString big(Units(100).c_str());
    CUIString copy(big);
    // Different addresses show that the copy has its own block instead of sharing one.
    EXPECT_NE(big.GetData(), copy.GetData());
    EXPECT_TRUE(copy == big);
    s = big;
    EXPECT_EQ(Units(100), s.GetData());
    s.Empty();
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_TRUE(IsInline(s));
    // Length is measured at the terminator.
    const wchar_t embedded[] = { L'a', L'b', L'\0', L'c', L'\0' };
    // Four units are offered, but the null at index 2 ends the text, so "c" is dropped.
    EXPECT_EQ(2, CUIString(embedded, 4).GetLength());
}

TEST(FoundationString, Comparisons)
{
    CUIString s(L"Window");
    EXPECT_TRUE(s == L"Window");
    EXPECT_TRUE(L"Window" == s);
    EXPECT_TRUE(s != L"window");
    EXPECT_TRUE(s == CUIString(L"Window"));
    struct Case { const wchar_t* a; const wchar_t* b; int sign; };
    // The "[" row fixes the direction of folding: against lower case, 0x5b is below 0x61, whereas
    // folding to capitals would compare it with 0x41 and flip the sign. The accented pair stays
    // unequal because 0xc4 and 0xe4 are compared as they are.
    const Case cases[] = {
        { L"Window", L"wINDOW", 0 },
        { L"abc", L"ABD", -1 },
        { L"abd", L"ABC", 1 },
        { L"ab", L"abc", -1 },
        { L"abc", L"ab", 1 },
        { L"", L"", 0 },
        { L"\u00c4", L"\u00e4", -1 }, // only A-Z fold
        { L"[", L"a", -1 },           // '[' (0x5b) is below 'a' once 'A'..'Z' fold upward
    };
    for (const Case& c : cases) {
        const int r = CUIString(c.a).CompareNoCase(c.b);
        // Reduces the result to -1, 0 or 1, since only its sign is relied on.
        EXPECT_EQ(c.sign, (r > 0) - (r < 0)) << c.a << L" vs " << c.b;
    }
}

TEST(FoundationString, FindBounds)
{
    CUIString s(L"abx");
    struct Case { int start; int textForm; int charForm; };
    // Text form searches for the empty text, character form for 'x'.
    const Case cases[] = { { 0, 0, 2 }, { 2, 2, 2 }, { 3, 3, -1 }, { 4, -1, -1 }, { -1, -1, -1 } };
    for (const Case& c : cases) {
        EXPECT_EQ(c.textForm, s.Find(L"", c.start)) << "start " << c.start;
        EXPECT_EQ(c.charForm, s.Find(L'x', c.start)) << "start " << c.start;
    }
    EXPECT_EQ(1, s.Find(L"bx"));
    EXPECT_EQ(-1, s.Find(L"xb"));
    // The terminator isn't part of the searchable text.
    EXPECT_EQ(-1, s.Find(L'\0'));
    EXPECT_EQ(-1, CUIString().Find(L'a'));
    EXPECT_EQ(2, s.ReverseFind(L'x'));
}

TEST(FoundationString, LeftMidRight)
{
    CUIString s(L"hello");
    struct Case { int start; int count; const wchar_t* expected; };
    // For Mid a count of -1 means the rest of the text, and a count that is too large is clipped:
    // from 4, ten units yield just "o". A start equal to the length gives empty text.
    const Case mids[] = { { 2, -1, L"llo" }, { 4, 10, L"o" }, { 5, 3, L"" }, { 0, 5, L"hello" }, { 1, 2, L"el" }, { 0, 0, L"" } };
    for (const Case& c : mids)
        EXPECT_EQ(std::wstring(c.expected), s.Mid(c.start, c.count).GetData()) << c.start << "," << c.count;
    // Here a negative count means nothing, unlike the -1 of Mid.
    EXPECT_TRUE(s.Left(-1).IsEmpty());
    EXPECT_EQ(std::wstring(L"hello"), s.Left(99).GetData());
    EXPECT_EQ(std::wstring(L"he"), s.Left(2).GetData());
    EXPECT_EQ(std::wstring(L"lo"), s.Right(2).GetData());
}

TEST(FoundationString, Replace)
{
    struct Case { const wchar_t* text; const wchar_t* from; const wchar_t* to; int count; const wchar_t* expected; };
    // Scanning resumes after each match and doesn't look at inserted text, so "aaa" with "a" to
    // "aa" stops at 3 replacements and six units. In "abab" the match at 0 uses up three units,
    // leaving only "b". An empty search text matches nothing.
    const Case cases[] = {
        { L"aaa", L"a", L"aa", 3, L"aaaaaa" },
        { L"aaa", L"", L"b", 0, L"aaa" },
        { L"a,b,,c", L",", L"", 3, L"abc" },
        { L"xyzxyz", L"xyz", L"1", 2, L"11" },
        { L"abab", L"aba", L"X", 1, L"Xb" },
        { L"none", L"q", L"r", 0, L"none" },
    };
    for (const Case& c : cases) {
        CUIString s(c.text);
        EXPECT_EQ(c.count, s.Replace(c.from, c.to)) << c.text;
        EXPECT_EQ(std::wstring(c.expected), s.GetData()) << c.text;
    }
    // Growth past the inline buffer keeps everything.
    CUIString s(Units(40, L'a').c_str());
    // Each of the 40 units becomes two, so the result of 80 units no longer fits inline.
    EXPECT_EQ(40, s.Replace(L"a", L"bc"));
    std::wstring expected;
    for (int i = 0; i < 40; ++i)
        expected += L"bc";
    EXPECT_EQ(expected, s.GetData());

    // A heap text that shrinks below 63 units returns inline.
    CUIString longText(Units(70, L'z').c_str());
    EXPECT_EQ(70, longText.Replace(L"z", L""));
    EXPECT_TRUE(longText.IsEmpty());

    // The replacement may be the string's own text: it is read before the text changes.
    CUIString self(L"a-b");
    // The inserted "a-b" holds a "-" of its own, which isn't replaced again: "a" + "a-b" + "b"
    // gives "aa-bb" with a count of 1.
    EXPECT_EQ(1, self.Replace(L"-", self.GetData()));
    EXPECT_EQ(std::wstring(L"aa-bb"), self.GetData());
}

TEST(FoundationString, CaseMapping)
{
    // Only A-Z and a-z are mapped; the hyphen and the accented letter come through both calls
    // unchanged.
    CUIString s(L"AbC-\u00c4Z");
    s.MakeLower();
    EXPECT_EQ(std::wstring(L"abc-\u00c4z"), s.GetData());
    s.MakeUpper();
    EXPECT_EQ(std::wstring(L"ABC-\u00c4Z"), s.GetData());
}

TEST(FoundationString, FormatShortResults)
{
    // Begins with 80 units so that Format has to discard a longer heap text.
    CUIString s(Units(80).c_str());
    // The return value is the length of the result: 4 + 1 + 2 + 1 + 2 = 10.
    EXPECT_EQ(10, s.Format(L"%04d-%02d-%02d", 2026, 12, 22));
    EXPECT_EQ(std::wstring(L"2026-12-22"), s.GetData());
    EXPECT_EQ(7, s.Format(L"%s:%x", L"id", 0xbeef));
    EXPECT_EQ(std::wstring(L"id:beef"), s.GetData());
}

// wvsprintfW has no bound; a long result must neither overrun the formatting buffer nor
// the string: it is cut at 63 units. The canaries around the string catch a stray write.
TEST(FoundationString, FormatNeverOverrunsAndCutsAtSixtyThreeUnits)
{
    // Even the shortest argument gives 63 + 2 = 65 units with its brackets, so every case is cut.
    const std::wstring lengths[] = { Units(63, L'a'), Units(64, L'b'), Units(300, L'c'), Units(1023, L'd'), Units(5000, L'e') };
    for (const std::wstring& arg : lengths) {
        // Members are laid out in declaration order, so the arrays sit on either side of the
        // string, and their differing patterns tell which side was hit.
        struct Guarded { unsigned before[16]; CUIString s; unsigned after[16]; } g;
        for (unsigned& u : g.before) u = 0xA5A5A5A5u;
        for (unsigned& u : g.after) u = 0x5A5A5A5Au;
        const int n = g.s.Format(L"[%s]", arg.c_str());
        EXPECT_EQ(63, n) << arg.size();
        // The opening bracket uses one of the 63 units, leaving 62 for the argument; the closing
        // bracket is always lost.
        EXPECT_EQ((L"[" + arg).substr(0, 63), g.s.GetData()) << arg.size();
        for (unsigned u : g.before) EXPECT_EQ(0xA5A5A5A5u, u);
        for (unsigned u : g.after) EXPECT_EQ(0x5A5A5A5Au, u);
    }
}

TEST(NumberText, DecimalTextOfIntegers)
{
    // 4294967295 fails if the value is narrowed to signed 32 bits. The smallest value is written
    // as a subtraction because its magnitude, one above the largest long long, has no literal of
    // that type; negating it in that type would overflow too.
    const struct
    {
        long long value;
        const wchar_t* text;
    } cases[] = {
        {0, L"0"},
        {7, L"7"},
        {-12, L"-12"},
        {4294967295LL, L"4294967295"},
        {9223372036854775807LL, L"9223372036854775807"},
        {-9223372036854775807LL - 1, L"-9223372036854775808"}, // the magnitude of the smallest value
    };
    for (const auto& c : cases) EXPECT_EQ(std::wstring(c.text), SkinUI::DecimalText(c.value)) << c.value;
}
