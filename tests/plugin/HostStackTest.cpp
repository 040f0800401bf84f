#include <gtest/gtest.h>

#include "plugin/HostStack.h"
#include "tests/plugin/NsisHost.h"

using namespace Vantrel;
using PluginTest::NsisStack;

TEST(HostStack, PopTakesTopEntryInOrderAndEmptyStackGivesEmpty)
{
    NsisStack stack(64);
    stack.PushArguments({L"C:\\skin", L"1.2.3", L"2052"});
    EXPECT_EQ(PopString(stack.top(), 64), L"C:\\skin");
    EXPECT_EQ(PopString(stack.top(), 64), L"1.2.3");
    EXPECT_EQ(PopString(stack.top(), 64), L"2052");
    EXPECT_EQ(*stack.top(), nullptr);
    EXPECT_EQ(PopString(stack.top(), 64), L"");
    EXPECT_EQ(PopString(nullptr, 64), L"");
}

TEST(HostStack, PopNeverReadsPastTheEntry)
{
    // An entry whose text fills all string_size units without a terminator, followed by the
    // entry's spare bytes and whatever lies beyond: the copy stops inside the entry.
    const int size = 8;
    HostStackEntry* entry = static_cast<HostStackEntry*>(GlobalAlloc(GPTR, size * 2 + 8));
    ASSERT_NE(entry, nullptr);
    for (int i = 0; i < size + 2; ++i)
        entry->text[i] = L'A';
    HostStackEntry* top = entry;
    EXPECT_EQ(PopString(&top, size), std::wstring(size - 1, L'A'));
    EXPECT_EQ(top, nullptr);
}

TEST(HostStack, PushCutsToStringSizeAndLinksOnTop)
{
    struct Case {
        int size;
        const wchar_t* text;
        const wchar_t* stored;
    } cases[] = {
        {1024, L"ok", L"ok"},
        {5, L"Unable to load installer layout.xml", L"Unab"},
        {3, L"ok", L"ok"},
        {2, L"ok", L"o"},
        {1, L"ok", L""},
    };
    for (const Case& c : cases) {
        NsisStack stack(c.size);
        stack.Push(L"below");
        PushString(stack.top(), c.size, c.text);
        ASSERT_EQ(stack.Depth(), 2u) << c.size;
        EXPECT_EQ(stack.Pop(), c.stored) << c.size;
        EXPECT_EQ(stack.Pop(), std::wstring(L"below").substr(0, c.size - 1));
    }
    NsisStack stack(16);
    // No room for text: still one entry, empty, so that the script pops an answer and not what
    // lies below it.
    for (int size : {0, -5}) {
        PushString(stack.top(), size, L"x");
        ASSERT_EQ(stack.Depth(), 1u) << size;
        EXPECT_EQ(stack.Pop(), L"");
    }
    PushString(nullptr, 16, L"x");
    EXPECT_EQ(stack.Depth(), 0u);
}

TEST(HostStack, ParseHostIntegerFollowsTheBaseZeroConversion)
{
    struct Case {
        const wchar_t* text;
        UINT32 value;
    } cases[] = {
        {L"", 0},
        {L"abc", 0},
        {L"123456", 123456},
        {L"  \t42", 42},
        {L"+7", 7},
        {L"-1", 0xFFFFFFFFu},
        {L"-5", 0xFFFFFFFBu},
        {L"0x1A2b", 0x1A2B},
        {L"0X10", 16},
        {L"010", 8},
        {L"08", 0},
        {L"0x", 0},
        {L"0xg", 0},
        {L"12abc", 12},
        {L"4294967296", 0},           // low 32 bits of 2^32
        {L"4294967297", 1},
        {L"99999999999999999999", 0xFFFFFFFFu},  // out of range: the maximum
        {L"- 5", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseHostInteger(c.text), c.value) << "'" << std::string(c.text, c.text + wcslen(c.text)) << "'";
    EXPECT_EQ(ParseHostWindow(L"0x20"), reinterpret_cast<HWND>(0x20));
}
