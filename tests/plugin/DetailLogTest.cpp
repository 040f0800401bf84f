#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include "plugin/DetailLog.h"
#include "tests/plugin/TestWizard.h"

using namespace Vantrel;
using namespace PluginTest;

namespace {

// Counts the list view messages the reader sends, to show what a tick costs.
struct MessageCounter {
    explicit MessageCounter(HWND list) : list_(list)
    {
        SetWindowSubclass(list_, &MessageCounter::Proc, 7, reinterpret_cast<DWORD_PTR>(this));
    }
    ~MessageCounter() { RemoveWindowSubclass(list_, &MessageCounter::Proc, 7); }
    static LRESULT CALLBACK Proc(HWND w, UINT m, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data)
    {
        if (m == LVM_GETITEMTEXTW)
            ++reinterpret_cast<MessageCounter*>(data)->textReads;
        return DefSubclassProc(w, m, wp, lp);
    }
    HWND list_;
    int textReads = 0;
};

void SetLine(HWND list, int index, const wchar_t* text)
{
    LVITEMW item = {};
    item.iSubItem = 0;
    item.pszText = const_cast<wchar_t*>(text);
    SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

}  // namespace

TEST(DetailLog, ReadsEveryLineAndOnlyWhatIsNew)
{
    TestWizard wizard;
    HWND list = wizard.item(IdDetails);
    DetailLogReader log;
    EXPECT_EQ(log.Read(list), DetailLogReader::Change::None);
    wizard.AddDetailLines(500);
    MessageCounter counter(list);
    EXPECT_EQ(log.Read(list), DetailLogReader::Change::Appended);
    ASSERT_EQ(log.lines().size(), 500u);
    EXPECT_EQ(log.lines()[0], L"line 0");
    EXPECT_EQ(log.lines()[499], L"line 499");
    EXPECT_EQ(log.firstChanged(), 0u);
    EXPECT_EQ(counter.textReads, 500);

    // An unchanged tick reads one line: the last, which the installer may rewrite.
    counter.textReads = 0;
    EXPECT_EQ(log.Read(list), DetailLogReader::Change::None);
    EXPECT_EQ(counter.textReads, 1);
    EXPECT_EQ(log.firstChanged(), 500u);

    // Three more: the last known line and the three new ones.
    counter.textReads = 0;
    wizard.AddDetailLines(3);
    EXPECT_EQ(log.Read(list), DetailLogReader::Change::Appended);
    EXPECT_EQ(counter.textReads, 4);
    EXPECT_EQ(log.firstChanged(), 500u);
    EXPECT_EQ(log.lines().size(), 503u);
    EXPECT_EQ(log.lines()[502], L"line 502");

    // The installer rewrites its last line (an extraction's percentage).
    SetLine(list, 502, L"Extract: data.bin... 100%");
    EXPECT_EQ(log.Read(list), DetailLogReader::Change::Appended);
    EXPECT_EQ(log.firstChanged(), 502u);
    EXPECT_EQ(log.lines()[502], L"Extract: data.bin... 100%");
}

TEST(DetailLog, AShorterOrOtherListStartsAgain)
{
    TestWizard wizard;
    HWND list = wizard.item(IdDetails);
    DetailLogReader log;
    wizard.AddDetailLines(5);
    log.Read(list);
    SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
    wizard.AddDetailLines(2);
    EXPECT_EQ(log.Read(list), DetailLogReader::Change::Restarted);
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.firstChanged(), 0u);

    TestWizard other;
    other.AddDetailLines(4);
    EXPECT_EQ(log.Read(other.item(IdDetails)), DetailLogReader::Change::Restarted);
    EXPECT_EQ(log.lines().size(), 4u);

    EXPECT_EQ(log.Read(nullptr), DetailLogReader::Change::Restarted);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(log.Read(nullptr), DetailLogReader::Change::None);
}

TEST(DetailLog, FollowsTheNewestLineUnlessScrolledUp)
{
    struct Case {
        int position, oldRange, newRange, slack, expected;
    } const cases[] = {
        {0, 0, 0, 4, 0},        // nothing to scroll yet
        {0, 0, 120, 4, 120},    // the first overflow follows
        {300, 300, 320, 4, 320},  // at the end: follows
        {297, 300, 320, 4, 320},  // within the slack of the end: follows
        {250, 300, 320, 4, 250},  // scrolled up: stays
        {0, 300, 320, 4, 0},      // at the top of a long log: stays
        {250, 300, 100, 4, 100},  // the log shrank under the view: kept in range
        {300, 300, -5, 4, 0},
        {299, 300, 320, -3, 299},  // a negative slack counts as none
    };
    for (const Case& c : cases)
        EXPECT_EQ(FollowLogPosition(c.position, c.oldRange, c.newRange, c.slack), c.expected)
            << c.position << " " << c.oldRange << " " << c.newRange;
}

TEST(DetailLog, LinesJoinForTheClipboard)
{
    std::vector<std::wstring> lines = {L"a", L"b", L"c"};
    EXPECT_EQ(JoinLogLines(lines, 0, 3), L"a\r\nb\r\nc");
    EXPECT_EQ(JoinLogLines(lines, 1, 2), L"b");
    EXPECT_EQ(JoinLogLines(lines, 2, 99), L"c");
    EXPECT_EQ(JoinLogLines(lines, 3, 3), L"");
}

TEST(DetailLogSerial, CopiesToTheClipboard)
{
    TestWizard wizard;
    ASSERT_TRUE(CopyTextToClipboard(wizard.host(), L"one\r\ntwo"));
    ASSERT_TRUE(OpenClipboard(wizard.host()));
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(GlobalLock(data))), L"one\r\ntwo");
    GlobalUnlock(data);
    CloseClipboard();
}
