// Lists in real windows: selection by clicks, keys and the wheel, "itemselect" when the selected
// row goes, expansion, the row bookkeeping across insertions, removals and moves, and rows and
// headers that leave the list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/controls/ListTestHost.h"
#include "ui/controls/Label.h"
#include "ui/controls/ScrollBar.h"

using namespace SkinUI;
using ListTest::BuiltList;
using ListTest::LabelRows;

namespace {

// Rows 20 high in a body 100 high (the header band is hidden: the rows have no columns).
const wchar_t kTenRows[] = L"itemheight=\"20\" vscrollbar=\"true\" height=\"100\" header=\"hidden\"";

std::vector<std::wstring> Only(const std::vector<std::wstring>& entries, const wchar_t* type)
{
    std::vector<std::wstring> kept;
    const std::wstring prefix = std::wstring(type) + L":";
    for (const std::wstring& e : entries) {
        if (e.compare(0, prefix.size(), prefix) == 0) kept.push_back(e);
    }
    return kept;
}

void DoubleClick(ControlsTest::Window& w, POINT pt)
{
    w.Click(pt.x, pt.y);
    w.Mouse(WM_LBUTTONDBLCLK, MK_LBUTTON, pt.x, pt.y);
    w.Up(pt.x, pt.y);
}

} // namespace

TEST(ListSelectionSerial, ClicksDoubleClicksArrowsPagesHomeAndEnd)
{
    BuiltList t(kTenRows, LabelRows(10));
    ASSERT_NE(nullptr, t.list);
    ASSERT_EQ(10, t.list->GetCount());
    ControlsTest::Window& w = *t.win;

    // A click reports "itemclick" before "itemselect" (new, previous); the row takes the focus.
    t.ClickRow(1);
    ASSERT_EQ((std::vector<std::wstring>{L"itemclick:0:0", L"itemselect:1:-1"}), t.log.entries);
    EXPECT_EQ(t.Row(1), t.log.senders[0]);
    EXPECT_EQ(t.list, t.log.senders[1]);
    EXPECT_EQ(1, t.list->GetSelectedIndex());
    EXPECT_TRUE(t.Item(1)->IsSelected());
    EXPECT_EQ(t.Row(1), w.pm().GetFocus());

    // Double-clicking it then activates it.
    t.log.Clear();
    DoubleClick(w, t.Centre(1));
    EXPECT_EQ(1u, Only(t.log.entries, L"itemactivate").size());

    // Keys pressed on the focused row move the selection; the body scrolls to show it.
    const struct
    {
        WPARAM key;
        int selected;
        int scroll; // vertical position afterwards
    } keys[] = {
        {VK_DOWN, 2, 0}, {VK_UP, 1, 0}, {VK_END, 9, 100}, {VK_DOWN, 9, 100}, // nothing below the last row
        {VK_HOME, 0, 0}, {VK_UP, 0, 0},   {VK_NEXT, 0, 100}, {VK_PRIOR, 0, 0}, // pages scroll, the selection stays
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(testing::Message() << "key " << k.key);
        w.Key(k.key);
        w.Paint();
        EXPECT_EQ(k.selected, t.list->GetSelectedIndex());
        EXPECT_EQ(k.scroll, t.list->GetScrollPos().cy);
        for (int i = 0; i < 10; ++i) EXPECT_EQ(i == k.selected, t.Item(i)->IsSelected()) << i;
    }
    // The last row shown by End lies inside the view.
    w.Key(VK_END);
    w.Paint();
    const RECT body = t.list->GetBody()->GetPos();
    EXPECT_LE(t.Row(9)->GetPos().bottom, body.bottom);
    EXPECT_GE(t.Row(9)->GetPos().top, body.top);
    // Return on the focused selected row activates it.
    t.log.Clear();
    w.Key(VK_RETURN);
    EXPECT_EQ((std::vector<std::wstring>{L"itemactivate:0:0"}), t.log.entries);
}

TEST(ListSelectionSerial, NavigationStopsAtDisabledEnds)
{
    // Past the last selectable row the selection stays where it is, also when the rows beyond it
    // cannot be selected.
    BuiltList t(kTenRows, LabelRows(3) + L"<ListLabelElement text=\"off\" enabled=\"false\"/>");
    ASSERT_NE(nullptr, t.list);
    t.ClickRow(2);
    ASSERT_EQ(2, t.list->GetSelectedIndex());
    t.win->Key(VK_DOWN);
    EXPECT_EQ(2, t.list->GetSelectedIndex());
    EXPECT_TRUE(t.Item(2)->IsSelected());
    t.win->Key(VK_END);
    EXPECT_EQ(2, t.list->GetSelectedIndex());
    // A disabled row refuses to be selected and ignores clicks.
    EXPECT_FALSE(t.list->SelectItem(3));
    EXPECT_EQ(-1, t.list->GetSelectedIndex());
    t.log.Clear();
    t.ClickRow(3);
    EXPECT_TRUE(t.log.entries.empty());
}

TEST(ListSelection, WheelScrollsOrMovesTheSelection)
{
    for (bool scrollSelect : {false, true}) {
        SCOPED_TRACE(scrollSelect ? "scrollselect" : "scrolls");
        BuiltList t(std::wstring(kTenRows) + (scrollSelect ? L" scrollselect=\"true\"" : L""), LabelRows(10));
        ASSERT_NE(nullptr, t.list);
        t.list->SelectItem(0);
        const POINT pt = t.Centre(0);
        POINT screen = pt;
        ::ClientToScreen(t.win->hwnd(), &screen);
        const LPARAM at = MAKELPARAM(screen.x, screen.y);
        for (int notch = 0; notch < 6; ++notch) {
            ::SendMessageW(t.win->hwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), at);
        }
        t.win->Paint();
        if (scrollSelect) {
            // One row per notch, scrolled only as far as the selection needs.
            EXPECT_EQ(6, t.list->GetSelectedIndex());
            EXPECT_EQ(40, t.list->GetScrollPos().cy);
        } else {
            EXPECT_EQ(0, t.list->GetSelectedIndex());
            EXPECT_EQ(100, t.list->GetScrollPos().cy); // six lines reach the end of the range
        }
    }
}

TEST(ListRemoval, TheSelectionMovesToANeighbourAndIsReported)
{
    const struct
    {
        const char* name;
        int selected;
        int removed;
        int selectedAfter;
        std::vector<std::wstring> reported;
    } cases[] = {
        {"selected middle row", 3, 3, 3, {L"itemselect:3:-1"}},
        {"selected last row", 4, 4, 3, {L"itemselect:3:-1"}},
        {"row before the selection", 3, 1, 2, {}},
        {"row after the selection", 1, 3, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BuiltList t(kTenRows, LabelRows(5));
        ASSERT_NE(nullptr, t.list);
        ASSERT_TRUE(t.list->SelectItem(c.selected));
        t.log.Clear();
        ASSERT_TRUE(t.list->RemoveAt(c.removed));
        EXPECT_EQ(c.selectedAfter, t.list->GetSelectedIndex());
        EXPECT_EQ(c.reported, t.log.entries);
        for (int i = 0; i < t.list->GetCount(); ++i) {
            EXPECT_EQ(i, t.Item(i)->GetIndex());
            EXPECT_EQ(i == c.selectedAfter, t.Item(i)->IsSelected()) << i;
        }
    }
}

TEST(ListRows, IndicesFollowInsertionsMovesAndRemovals)
{
    BuiltList t(kTenRows, LabelRows(5));
    ASSERT_NE(nullptr, t.list);
    t.list->SelectItem(2);
    CControlUI* selected = t.Row(2);

    // AddAt takes only list items as rows with an owner: any other control is a plain child.
    CLabelUI* plain = new CLabelUI;
    ASSERT_TRUE(t.list->AddAt(plain, 1));
    CListLabelElementUI* row = new CListLabelElementUI;
    ASSERT_TRUE(t.list->AddAt(row, 0));
    EXPECT_EQ(t.list, static_cast<IListItemUI*>(row)->GetOwner());
    CListLabelElementUI* stray = new CListLabelElementUI;
    EXPECT_FALSE(t.list->AddAt(stray, 99));
    EXPECT_EQ(nullptr, static_cast<IListItemUI*>(stray)->GetOwner());
    delete stray;
    EXPECT_EQ(7, t.list->GetCount());
    EXPECT_EQ(selected, t.Row(t.list->GetSelectedIndex()));

    // Moving the last two rows to the top renumbers all rows.
    const int last = t.list->GetCount() - 2;
    ASSERT_TRUE(t.list->SetMultiItemIndex(t.Row(last), 2, 0));
    EXPECT_EQ(selected, t.Row(t.list->GetSelectedIndex()));
    ASSERT_TRUE(t.list->SetItemIndex(selected, 0));
    EXPECT_EQ(0, t.list->GetSelectedIndex());
    for (int i = 0; i < t.list->GetCount(); ++i) {
        IListItemUI* item = t.Item(i);
        if (item != nullptr) {
            EXPECT_EQ(i, item->GetIndex()) << i;
        }
    }
    // Index errors change nothing.
    EXPECT_FALSE(t.list->SetItemIndex(selected, 99));
    EXPECT_FALSE(t.list->SetMultiItemIndex(t.Row(1), 99, 0));
    EXPECT_EQ(0, t.list->GetSelectedIndex());
    t.win->Paint();
}

TEST(ListRows, TheSelectedAttributeSelectsOnlyForTrue)
{
    const struct
    {
        const wchar_t* value;
        bool selects;
    } cases[] = {{L"true", true}, {L"false", false}, {L"1", false}, {L"", false}, {L"TRUE", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "selected=\"" << std::string(c.value, c.value + wcslen(c.value)) << "\"");
        BuiltList t(kTenRows, LabelRows(2) + L"<ListLabelElement text=\"x\" selected=\"" + c.value + L"\"/>");
        ASSERT_NE(nullptr, t.list);
        EXPECT_EQ(c.selects ? 2 : -1, t.list->GetSelectedIndex());
        EXPECT_EQ(c.selects, t.Item(2)->IsSelected());
    }
}

TEST(ListRows, ARemovedRowForgetsTheList)
{
    BuiltList t(kTenRows, LabelRows(4));
    ASSERT_NE(nullptr, t.list);
    CControlUI* row = t.Row(1);
    IListItemUI* item = t.Item(1);
    t.list->SelectItem(1);
    ASSERT_TRUE(t.list->Remove(row, true));
    EXPECT_EQ(nullptr, item->GetOwner());
    EXPECT_FALSE(item->IsSelected());
    EXPECT_EQ(1, t.list->GetSelectedIndex()); // the row that moved into its place
    EXPECT_EQ(nullptr, row->GetParent());
    // Selecting it or pressing keys on it no longer reaches the list.
    t.list->SelectItem(0);
    EXPECT_TRUE(item->Select(true));
    EXPECT_EQ(0, t.list->GetSelectedIndex());
    UIEvent key;
    key.type = EventKeyDown;
    key.keyChar = VK_DOWN;
    key.sender = row;
    row->Event(key);
    EXPECT_EQ(0, t.list->GetSelectedIndex());
    row->Delete();

    // The list going first leaves the rows that survive it without an owner.
    CControlUI* kept = t.Row(0);
    IListItemUI* keptItem = t.Item(0);
    t.list->GetBody()->SetAutoDestroy(false);
    t.win.reset();
    EXPECT_EQ(nullptr, keptItem->GetOwner());
    kept->SetManager(nullptr, nullptr, false); // its window is gone too
    kept->Delete();
}

TEST(ListHeader, RemovingTheHeaderLeavesNoLinkToIt)
{
    BuiltList t(kTenRows, L"<ListHeader><ListHeaderItem text=\"A\" width=\"100\"/><ListHeaderItem text=\"B\" "
                          L"width=\"100\"/></ListHeader>" +
                              LabelRows(3));
    ASSERT_NE(nullptr, t.list);
    CListHeaderUI* header = t.list->GetHeader();
    ASSERT_NE(nullptr, header);
    EXPECT_EQ(2, header->GetCount());
    EXPECT_EQ(2, t.list->GetListStyle()->columnCount);

    ASSERT_TRUE(t.list->Remove(header));
    ControlsTest::Window::Pump(); // the delayed destruction runs
    EXPECT_EQ(nullptr, t.list->GetHeader());
    EXPECT_EQ(0, t.list->GetListStyle()->columnCount);
    t.list->NeedUpdate();
    t.win->Paint(); // lays out and paints without the header
    // Without columns the rows take the body's whole width.
    EXPECT_EQ(t.list->GetBody()->GetPos().top, t.Row(0)->GetPos().top);
    EXPECT_EQ(t.list->GetBody()->GetClientPos().right, t.Row(0)->GetPos().right);

    // A header item given later gets a header of its own.
    t.list->Add(new CListHeaderItemUI);
    ASSERT_NE(nullptr, t.list->GetHeader());
    EXPECT_EQ(1, t.list->GetHeader()->GetCount());
    t.win->Paint();
}

TEST(ListExpansion, ExpandAndCollapseWithTheIndexKeptInStep)
{
    std::wstring rows;
    for (int i = 0; i < 4; ++i) rows += L"<ListContainerElement expandable=\"true\"/>";
    BuiltList t(kTenRows, rows);
    ASSERT_NE(nullptr, t.list);
    auto row = [&](int i) { return static_cast<CListContainerElementUI*>(t.Row(i)); };

    ASSERT_TRUE(row(2)->Expand(true));
    EXPECT_EQ(2, t.list->GetExpandedItem());
    EXPECT_EQ((std::vector<std::wstring>{L"itemexpand:0:0"}), t.log.entries);

    // An insertion before it moves the index with the row.
    CListContainerElementUI* inserted = new CListContainerElementUI;
    inserted->SetExpandable(true);
    ASSERT_TRUE(t.list->AddAt(inserted, 0));
    EXPECT_EQ(3, t.list->GetExpandedItem());

    // Expanding another row collapses the one that is expanded, not its former neighbour.
    t.log.Clear();
    ASSERT_TRUE(t.list->ExpandItem(1, true));
    EXPECT_FALSE(row(3)->IsExpanded());
    EXPECT_TRUE(row(1)->IsExpanded());
    EXPECT_FALSE(row(2)->IsExpanded());
    EXPECT_EQ(1, t.list->GetExpandedItem());
    EXPECT_EQ((std::vector<std::wstring>{L"itemcollapse:0:0", L"itemexpand:0:0"}), t.log.entries);

    // A removal before it moves it back; removing the expanded row clears it.
    ASSERT_TRUE(t.list->RemoveAt(0));
    EXPECT_EQ(0, t.list->GetExpandedItem());
    ASSERT_TRUE(t.list->RemoveAt(0));
    EXPECT_EQ(-1, t.list->GetExpandedItem());
    ASSERT_TRUE(t.list->ExpandItem(0, true)); // nothing to collapse, no row from before is touched
    EXPECT_EQ(0, t.list->GetExpandedItem());

    // Collapsing through the row clears the index; with several allowed, others stay expanded.
    t.log.Clear();
    ASSERT_TRUE(row(0)->Expand(false));
    EXPECT_EQ(-1, t.list->GetExpandedItem());
    EXPECT_EQ((std::vector<std::wstring>{L"itemcollapse:0:0"}), t.log.entries);
    t.list->SetAttribute(L"multiexpanding", L"true");
    ASSERT_TRUE(row(0)->Expand(true));
    ASSERT_TRUE(row(1)->Expand(true));
    EXPECT_TRUE(row(0)->IsExpanded());
    EXPECT_TRUE(row(1)->IsExpanded());

    // A row that is not expandable keeps its flag in step but never asks the list or reports.
    row(2)->SetExpandable(false);
    t.log.Clear();
    EXPECT_TRUE(row(2)->Expand(true));
    EXPECT_TRUE(row(2)->IsExpanded());
    EXPECT_TRUE(t.log.entries.empty());
    EXPECT_EQ(1, t.list->GetExpandedItem());
}

TEST(ListRows, HidingTheSelectedRowDeselectsIt)
{
    BuiltList t(kTenRows, LabelRows(3));
    ASSERT_NE(nullptr, t.list);
    t.list->SelectItem(1);
    t.Row(1)->SetVisible(false);
    EXPECT_EQ(-1, t.list->GetSelectedIndex());
    EXPECT_FALSE(t.Item(1)->IsSelected());
    EXPECT_FALSE(t.list->SelectItem(1)); // hidden rows cannot be selected
    // A selected row that is disabled is still deselected when another row is selected.
    t.list->SelectItem(0);
    t.Row(0)->SetEnabled(false);
    ASSERT_TRUE(t.list->SelectItem(2));
    EXPECT_FALSE(t.Item(0)->IsSelected());
    t.log.Clear();
    t.list->RemoveAll();
    EXPECT_EQ(-1, t.list->GetSelectedIndex());
    EXPECT_EQ(-1, t.list->GetExpandedItem());
    EXPECT_EQ(0, t.list->GetCount());
    t.win->Paint();
}

TEST(ListRowsSerial, AReceiverMayRemoveTheRowOrTheListInsideItsReport)
{
    const struct
    {
        const char* name;
        const wchar_t* type;
        bool wholeList;
    } cases[] = {
        {"row inside itemclick", L"itemclick", false},
        {"row inside itemselect", L"itemselect", false},
        {"list inside itemselect", L"itemselect", true},
        {"row inside itemactivate", L"itemactivate", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BuiltList t(kTenRows, LabelRows(4));
        ASSERT_NE(nullptr, t.list);
        CListUI* list = t.list;
        bool done = false;
        t.log.onNotify = [&](UINotify& msg) {
            if (done || msg.type != c.type) return;
            done = true;
            if (c.wholeList) {
                static_cast<IContainerUI*>(list->GetParent()->GetInterface(L"IContainer"))->Remove(list);
            } else {
                list->RemoveAt(1);
            }
        };
        const POINT pt = t.Centre(1);
        t.win->Click(pt.x, pt.y);
        t.win->Mouse(WM_LBUTTONDBLCLK, MK_LBUTTON, pt.x, pt.y);
        t.win->Up(pt.x, pt.y);
        t.win->Key(VK_DOWN);
        ControlsTest::Window::Pump();
        t.win->Paint();
        if (!c.wholeList) {
            EXPECT_EQ(3, list->GetCount());
            for (int i = 0; i < 3; ++i) EXPECT_EQ(i, t.Item(i)->GetIndex());
        }
    }
}
