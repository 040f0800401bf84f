/*
 * Tests the tab layout's rule that one page at a time is visible, first on layouts without a
 * window and then inside a real one. The windowless tests read the selected index and the
 * visibility of the pages directly. The window tests go through Pages, which hosts three coloured
 * pages, and check the rule by pixel, hit test, click and Tab key. TabLog is attached to that
 * window's manager, so a test can tell a real change of selection from a repeated one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/controls/BasicControlsHost.h"
#include "tests/controls/ControlTestUtil.h"
#include "ui/controls/Button.h"
#include "ui/controls/TabLayout.h"
#include "ui/controls/VerticalLayout.h"
#include "ui/core/WindowManager.h"
#include "ui/markup/DialogBuilder.h"

using namespace SkinUI;
using ControlsTest::Window;

namespace {

// The "tabselect" notifications of a window.
struct TabLog : INotifyUI
{
    // wParam is logged as the new index and lParam as the old one: going from page 0 to page 2
    // gives "2<-0".
    void Notify(UINotify& msg) override
    {
        if (msg.type != L"tabselect") return;
        entries.push_back(std::to_wstring(msg.wParam) + L"<-" + std::to_wstring(static_cast<int>(msg.lParam)));
    }
    std::vector<std::wstring> entries;
};

// The index must name an existing page, since the item is used directly.
bool Shown(CTabLayoutUI* tab, int index) { return tab->GetItemAt(index)->IsVisible(); }

TEST(TabLayout, BuiltPagesShowTheFirstOrTheSelectedOne)
{
    CDialogBuilder builder;
    // What comes back answers for the TabLayout itself, so no search below a Window element is
    // needed. No manager takes the tree, so each one ends with Delete.
    CControlUI* built = builder.Create(L"<Window><TabLayout><Control/><Control/><Control/></TabLayout></Window>");
    ASSERT_NE(nullptr, built);
    CTabLayoutUI* tab = static_cast<CTabLayoutUI*>(built->GetInterface(L"TabLayout"));
    ASSERT_NE(nullptr, tab);
    EXPECT_EQ(0, tab->GetCurSel());
    EXPECT_TRUE(Shown(tab, 0));
    EXPECT_FALSE(Shown(tab, 1));
    EXPECT_FALSE(Shown(tab, 2));
    built->Delete();

    CDialogBuilder second;
    built = second.Create(L"<Window><TabLayout selectedid=\"2\"><Control/><Control/><Control/></TabLayout></Window>");
    tab = static_cast<CTabLayoutUI*>(built->GetInterface(L"TabLayout"));
    EXPECT_EQ(2, tab->GetCurSel());
    EXPECT_FALSE(Shown(tab, 0));
    EXPECT_TRUE(Shown(tab, 2));
    // Indices are zero-based, so 3 is one past the last page. A refused index must leave the old
    // selection standing.
    EXPECT_FALSE(tab->SelectItem(3));
    EXPECT_FALSE(tab->SelectItem(-1));
    EXPECT_EQ(2, tab->GetCurSel());
    built->Delete();
}

TEST(TabLayout, AddRemoveAndInsertKeepOnePageShown)
{
    CTabLayoutUI tab;
    // The layout has no manager, so nothing would carry out a destruction put off until later.
    tab.SetDelayedDestroy(false);
    CControlUI* a = new CControlUI;
    CControlUI* b = new CControlUI;
    CControlUI* c = new CControlUI;
    tab.Add(a);
    tab.Add(b);
    tab.Add(c);
    ASSERT_TRUE(tab.SelectItem(1, false));
    CControlUI* first = new CControlUI;
    ASSERT_TRUE(tab.AddAt(first, 0)); // before the selection: it names b still
    // The order is now first, a, b, c: b went from index 1 to 2 and the stored index has to follow
    // it.
    EXPECT_EQ(2, tab.GetCurSel());
    EXPECT_FALSE(first->IsVisible());
    EXPECT_TRUE(b->IsVisible());

    ASSERT_TRUE(tab.Remove(b)); // the selected page: the first one is shown
    // With b gone the order is first, a, c. Keeping index 2 would have shown c; the selection goes
    // back to 0 instead.
    EXPECT_EQ(0, tab.GetCurSel());
    EXPECT_TRUE(first->IsVisible());
    ASSERT_TRUE(tab.SelectItem(2, false)); // c
    ASSERT_TRUE(tab.Remove(first));        // below the selection
    // Only a and c are left, so c slides from index 2 to 1 and stays the selected page.
    EXPECT_EQ(1, tab.GetCurSel());
    EXPECT_EQ(c, tab.GetItemAt(tab.GetCurSel()));
    tab.Remove(a);
    tab.Remove(c);
    EXPECT_EQ(-1, tab.GetCurSel());
    EXPECT_FALSE(tab.Remove(nullptr));
}

TEST(TabLayout, PagesAddedWhileTheLayoutIsHiddenStillGetASelection)
{
    CTabLayoutUI tab;
    tab.SetDelayedDestroy(false);
    tab.SetVisible(false);
    CControlUI* a = new CControlUI;
    CControlUI* b = new CControlUI;
    tab.Add(a);
    tab.Add(b);
    tab.SetVisible(true);
    // The pages are judged after the layout is shown again: the result must be the same as if they
    // had been added to a visible layout.
    EXPECT_EQ(0, tab.GetCurSel());
    EXPECT_TRUE(a->IsVisible());
    EXPECT_FALSE(b->IsVisible());
}

// A window holding a tab layout of three pages, each a coloured page with one button.
struct Pages
{
    CVerticalLayoutUI* root = new CVerticalLayoutUI;
    CTabLayoutUI* tab = new CTabLayoutUI;
    std::vector<CButtonUI*> buttons;
    TabLog tabs; // outlives the window
    // Declared last and so destroyed first, while the notifier its manager points to still exists.
    std::unique_ptr<Window> win;
    Pages()
    {
        // The top byte is alpha. Pixels are compared without it, so 0xFFFF0000 is expected as
        // 0xFF0000.
        const DWORD colours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
        for (int i = 0; i < 3; ++i) {
            CVerticalLayoutUI* page = new CVerticalLayoutUI;
            page->SetBkColor(colours[i]);
            CButtonUI* button = new CButtonUI;
            button->SetFixedHeight(30);
            button->SetName((L"button" + std::to_wstring(i)).c_str());
            page->Add(button);
            // Takes the height left under the button. In a window 100 high the point (60, 15)
            // falls on the button and (60, 70) on the page's own colour.
            page->Add(new CControlUI);
            tab->Add(page);
            buttons.push_back(button);
        }
        root->Add(tab);
        win.reset(new Window(root, 120, 100));
        // Attached after the pages were added, so the first entry comes from the test's own
        // SelectItem.
        win->pm().AddNotifier(&tabs);
    }
    // Paints first, so that a selection made just before is already on the surface that is read.
    DWORD Pixel(int x, int y)
    {
        win->Paint();
        return win->Pixel(x, y);
    }
};

TEST(TabLayoutWindow, OnlyTheSelectedPageIsPaintedAndHit)
{
    Pages p;
    EXPECT_EQ(0xFF0000u, p.Pixel(60, 70));
    EXPECT_EQ(p.buttons[0], p.win->pm().FindControlAt(POINT{60, 15}));
    ASSERT_TRUE(p.tab->SelectItem(2));
    ASSERT_EQ(1u, p.tabs.entries.size());
    EXPECT_EQ(L"2<-0", p.tabs.entries[0]);
    EXPECT_EQ(0x0000FFu, p.Pixel(60, 70));
    // The hidden pages still hold their old places: hit testing must not find them there.
    EXPECT_EQ(p.buttons[2], p.win->pm().FindControlAt(POINT{60, 15}));
    p.win->Click(60, 15);
    EXPECT_EQ(1, p.win->log.Count(L"click"));
    EXPECT_EQ(L"click:button2", p.win->log.entries.back());
    EXPECT_TRUE(p.tab->SelectItem(2)); // already selected: nothing is reported
    EXPECT_EQ(1u, p.tabs.entries.size());
}

TEST(TabLayoutFocusSerial, TabReachesOnlyTheSelectedPage)
{
    Pages p;
    p.win->Paint();
    std::set<CControlUI*> reached;
    // Six presses are more than the three buttons, so a hidden page that took part in the tab
    // order would show up in the set.
    for (int i = 0; i < 6; ++i) {
        LRESULT lRes = 0;
        p.win->pm().PreMessageHandler(WM_KEYDOWN, VK_TAB, 0, lRes);
        reached.insert(p.win->pm().GetFocus());
    }
    // Comparing the whole set also rules out a press that left no control focused, as that would
    // add a null.
    EXPECT_EQ(std::set<CControlUI*>{p.buttons[0]}, reached);

    p.win->pm().SetFocus(p.buttons[0]);
    ASSERT_TRUE(p.tab->SelectItem(1));
    p.win->Paint(); // the focus moves on at the next paint
    EXPECT_EQ(p.buttons[1], p.win->pm().GetFocus());
    reached.clear();
    for (int i = 0; i < 6; ++i) {
        LRESULT lRes = 0;
        p.win->pm().PreMessageHandler(WM_KEYDOWN, VK_TAB, 0, lRes);
        reached.insert(p.win->pm().GetFocus());
    }
    EXPECT_EQ(std::set<CControlUI*>{p.buttons[1]}, reached);
}

TEST(TabLayoutWindow, RemovingTheSelectedPageOfALayoutKeptPastItsWindow)
{
    CTabLayoutUI* tab = nullptr;
    bool destroyed = false;
    // Records the destruction outside the page, so the test need not touch the page once it is
    // gone.
    struct Flag
    {
        bool* flag;
        bool Set(CControlUI*)
        {
            *flag = true;
            return true;
        }
    } watcher{&destroyed};
    CControlUI* second = new CControlUI;
    {
        Pages p;
        tab = p.tab;
        tab->Add(second);
        ASSERT_TRUE(tab->SelectItem(3, false));
        // The kept layout now belongs to the test, which deletes it at the end.
        ASSERT_TRUE(p.root->Remove(tab, true)); // kept apart from the tree
    } // the window and its manager are gone
    CControlUI* selected = tab->GetItemAt(3);
    selected->OnDestroy += MakeDelegate(&watcher, &Flag::Set);
    ASSERT_TRUE(tab->Remove(selected));
    EXPECT_TRUE(destroyed); // at once: no manager is left to destroy it later
    EXPECT_EQ(nullptr, tab->GetManager());
    EXPECT_EQ(0, tab->GetCurSel());
    EXPECT_TRUE(tab->GetItemAt(0)->IsVisible());
    // Changing pages must still work when there is no manager to go through.
    ASSERT_TRUE(tab->SelectItem(1));
    EXPECT_TRUE(tab->GetItemAt(1)->IsVisible());
    tab->Delete();
}

} // namespace
