/*
 * Checks the log reader, the scroll follower, the line joiner and the clipboard copy by their
 * results. The reader cases fill a test wizard's details list and call Read once per simulated
 * tick. Each Read is judged against the lines kept from the Read before, so the steps inside a
 * case depend on their order. The follower and the joiner need no window and run on plain numbers
 * and strings, while the last case goes through the real system clipboard.
 */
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
        // Proc and the id 7 together identify the subclass, so the destructor must pass the same
        // pair. The list keeps this object's address, so the counter has to go before the list
        // does; locals declared after the wizard do.
        SetWindowSubclass(list_, &MessageCounter::Proc, 7, reinterpret_cast<DWORD_PTR>(this));
    }
    ~MessageCounter() { RemoveWindowSubclass(list_, &MessageCounter::Proc, 7); }
    static LRESULT CALLBACK Proc(HWND w, UINT m, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data)
    {
        // Only text reads count, and every message is still passed on, so the reader gets real
        // answers.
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
    // LVM_SETITEMTEXTW takes the row from WPARAM and uses only the column and the text of the
    // structure; column 0 is the item's own label.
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
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);  // filled faster
    wizard.AddDetailLines(500);
    // Installed after the first Read and the filling, so it counts only what the next Read asks
    // for.
    MessageCounter counter(list);
    EXPECT_EQ(log.Read(list), DetailLogReader::Change::Appended);
    // Must stop the test on failure, because the lines below index up to 499.
    ASSERT_EQ(log.lines().size(), 500u);
    EXPECT_EQ(log.lines()[0], L"line 0");
    EXPECT_EQ(log.lines()[499], L"line 499");
    EXPECT_EQ(log.firstChanged(), 0u);
    EXPECT_EQ(counter.textReads, 500);

    // An unchanged tick reads one line: the last, which the installer may rewrite.
    counter.textReads = 0;
    EXPECT_EQ(log.Read(list), DetailLogReader::Change::None);
    EXPECT_EQ(counter.textReads, 1);
    // With nothing changed, firstChanged equals the line count, so the range from it to the end is
    // empty.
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
    // A rewritten line also counts as Appended although the count stays at 503; firstChanged tells
    // the caller from which line to replace its copy.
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
    // No Read happens between emptying and refilling, so the reader sees the count drop from 5
    // straight to 2.
    SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
    wizard.AddDetailLines(2);
    EXPECT_EQ(log.Read(list), DetailLogReader::Change::Restarted);
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.firstChanged(), 0u);

    TestWizard other;
    other.AddDetailLines(4);
    // This list has 4 lines and the reader knows 2, so by count alone it could pass for growth.
    // The different window has to be what restarts the log.
    EXPECT_EQ(log.Read(other.item(IdDetails)), DetailLogReader::Change::Restarted);
    EXPECT_EQ(log.lines().size(), 4u);

    // A null list drops the kept lines, which is a restart once; the second call finds nothing
    // left to drop and reports None.
    EXPECT_EQ(log.Read(nullptr), DetailLogReader::Change::Restarted);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(log.Read(nullptr), DetailLogReader::Change::None);
}

TEST(DetailLog, FollowsTheNewestLineUnlessScrolledUp)
{
    // Ticks of one view: where it is and how far it can scroll, and where the follower sends it.
    struct Tick {
        int position, range, expected;
        bool following;
    };
    // Largest distance from the end that still counts as being there: 97 of 100 is 3 away, so the
    // view goes to 100, while 40 of 100 is 60 away and stays.
    const int slack = 4;
    struct Scenario {
        const char* name;
        std::vector<Tick> ticks;
    } const scenarios[] = {
        {"nothing to scroll, then the log overflows and grows",
         {{0, 0, 0, true}, {0, 120, 120, true}, {120, 300, 300, true}, {300, 300, 300, true}}},
        {"within the slack of the end counts as the end", {{0, 100, 100, true}, {97, 100, 100, true}}},
        {"scrolled up: stays, also while the log grows, and clamps when it shrinks",
         {{0, 100, 100, true}, {40, 100, 40, false}, {40, 200, 40, false}, {40, 30, 30, true}}},
        {"back at the end: follows again",
         {{0, 100, 100, true}, {10, 100, 10, false}, {200, 200, 200, true}, {200, 260, 260, true}}},
        {"grown twice before a layout showed the view: still where the follower put it",
         {{0, 100, 100, true}, {100, 180, 180, true}, {180, 400, 400, true}}},
        {"at the top of a long log from the start: the first tick follows",
         {{0, 5000, 5000, true}}},
        {"negative values", {{-5, -10, 0, false}}},
    };
    for (const Scenario& scenario : scenarios) {
        // The follower remembers between ticks where it last sent the view, so each scenario needs
        // a fresh one. That memory is why position 100 with range 180 still follows: 100 is where
        // the tick before put it.
        LogFollower follower;
        for (size_t i = 0; i < scenario.ticks.size(); ++i) {
            const Tick& t = scenario.ticks[i];
            // Target has to run before following(), which reports the state this tick left.
            EXPECT_EQ(follower.Target(t.position, t.range, slack), t.expected) << scenario.name << ", tick " << i;
            EXPECT_EQ(follower.following(), t.following) << scenario.name << ", tick " << i;
        }
    }
}

TEST(DetailLog, LinesJoinForTheClipboard)
{
    std::vector<std::wstring> lines = {L"a", L"b", L"c"};
    // The end index is exclusive, and breaks stand only between lines, with none after the last.
    EXPECT_EQ(JoinLogLines(lines, 0, 3), L"a\r\nb\r\nc");
    EXPECT_EQ(JoinLogLines(lines, 1, 2), L"b");
    // An end past the last line is cut to the line count, here from 99 to 3.
    EXPECT_EQ(JoinLogLines(lines, 2, 99), L"c");
    EXPECT_EQ(JoinLogLines(lines, 3, 3), L"");
}

TEST(DetailLogSerial, CopiesToTheClipboard)
{
    TestWizard wizard;
    ASSERT_TRUE(CopyTextToClipboard(wizard.host(), L"one\r\ntwo"));
    ASSERT_TRUE(OpenClipboard(wizard.host()));
    // The handle stays the clipboard's property: it is locked and unlocked here but must not be
    // freed.
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(GlobalLock(data))), L"one\r\ntwo");
    GlobalUnlock(data);
    CloseClipboard();
}
