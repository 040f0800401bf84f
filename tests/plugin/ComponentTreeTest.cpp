/*
 * Checks how the components tree of an installer page is read into flat rows and how actions are
 * passed back to it. InstallerTree plays the installer: it holds a real tree control, applies its
 * own selection rule and counts the keys it receives. Rows are a snapshot, so the tests read them
 * again after each change. Sections are addressed by the installer's number, never by the row's
 * position.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include "plugin/ComponentTree.h"
#include "plugin/HostContract.h"
#include "tests/plugin/InstallerTree.h"
#include "tests/plugin/TestWizard.h"

using namespace Vantrel;
using namespace PluginTest;

namespace {

// Finds a row by section number, because its position shifts when groups open or close. The
// pointer leads into rows and is valid only until they are read again; a section without a row,
// such as one in a collapsed group, gives nullptr.
const ComponentRow* RowOf(const std::vector<ComponentRow>& rows, LPARAM section)
{
    for (const ComponentRow& row : rows) {
        if (row.section == section)
            return &row;
    }
    return nullptr;
}

}  // namespace

TEST(ComponentTree, StateImagesDecode)
{
    // Images 1 to 3 are unchecked, checked and partial, and 4 to 6 repeat them as read-only: 5 is
    // 2 + 3, so checked and read-only. Anything else is unknown, and then only the return value is
    // compared.
    struct Case {
        int image;
        bool known;
        ComponentCheck check;
        bool readOnly;
    } const cases[] = {
        {0, false, ComponentCheck::Unchecked, false},
        {1, true, ComponentCheck::Unchecked, false},
        {2, true, ComponentCheck::Checked, false},
        {3, true, ComponentCheck::Partial, false},
        {4, true, ComponentCheck::Unchecked, true},
        {5, true, ComponentCheck::Checked, true},
        {6, true, ComponentCheck::Partial, true},
        {7, false, ComponentCheck::Unchecked, false},
        {15, false, ComponentCheck::Unchecked, false},
    };
    for (const Case& c : cases) {
        ComponentCheck check = ComponentCheck::Unchecked;
        bool readOnly = false;
        EXPECT_EQ(DecodeComponentState(c.image, check, readOnly), c.known) << c.image;
        if (c.known) {
            EXPECT_EQ(check, c.check) << c.image;
            EXPECT_EQ(readOnly, c.readOnly) << c.image;
        }
    }
}

TEST(ComponentTree, RowsAsTheTreeShowsThem)
{
    TestWizard wizard;
    InstallerTree tree(wizard.page());
    tree.FillStandard();
    std::vector<ComponentRow> rows;
    ReadComponentRows(tree.tree(), rows);
    // Inner belongs to the collapsed group: no row.
    ASSERT_EQ(rows.size(), 6u);
    // Rows come in display order, with children straight after their group: Docs and Samples have
    // depth 1 under Extras, and Tools returns to 0.
    const wchar_t* const texts[] = {L"Core", L"Extras", L"Docs", L"Samples", L"Tools", L"Bold"};
    const int depths[] = {0, 0, 1, 1, 0, 0};
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].text, texts[i]);
        EXPECT_EQ(rows[i].depth, depths[i]) << i;
    }
    EXPECT_TRUE(rows[0].readOnly);
    EXPECT_EQ(rows[0].check, ComponentCheck::Checked);
    EXPECT_TRUE(rows[1].group);
    EXPECT_TRUE(rows[1].expanded);
    EXPECT_EQ(rows[1].check, ComponentCheck::Partial);
    EXPECT_FALSE(rows[2].group);
    EXPECT_EQ(rows[3].check, ComponentCheck::Unchecked);
    EXPECT_TRUE(rows[4].group);
    EXPECT_FALSE(rows[4].expanded);
    EXPECT_TRUE(rows[5].bold);
    EXPECT_FALSE(rows[4].bold);
    // The last row has index 5 but section 8, which shows that the number comes from the item and
    // is not counted from the rows.
    EXPECT_EQ(rows[5].section, 8);

    // Expanding the group shows its child; collapsing hides it again.
    ASSERT_TRUE(ExpandComponent(tree.tree(), 5, true));
    ReadComponentRows(tree.tree(), rows);
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[5].text, L"Inner");
    EXPECT_EQ(rows[5].depth, 1);
    EXPECT_TRUE(rows[4].expanded);
    ASSERT_TRUE(ExpandComponent(tree.tree(), 5, false));
    ReadComponentRows(tree.tree(), rows);
    EXPECT_EQ(rows.size(), 6u);
    EXPECT_FALSE(ExpandComponent(tree.tree(), 8, true));  // not a group
}

TEST(ComponentTree, NestedGroupsClimbBackToTheirParents)
{
    TestWizard wizard;
    InstallerTree tree(wizard.page());
    // A chain four levels deep followed by a root item: after D at depth 3 the reader has to climb
    // three levels at once to find E at depth 0.
    HTREEITEM a = tree.Add(TVI_ROOT, L"A", 0, HostTreeState::Checked, TVIS_EXPANDED);
    HTREEITEM b = tree.Add(a, L"B", 1, HostTreeState::Checked, TVIS_EXPANDED);
    HTREEITEM c = tree.Add(b, L"C", 2, HostTreeState::Checked, TVIS_EXPANDED);
    tree.Add(c, L"D", 3, HostTreeState::Checked);
    tree.Add(TVI_ROOT, L"E", 4, HostTreeState::Unchecked);
    // The groups are expanded only after their children exist, since there is nothing to open
    // before that. A group left closed would hide the rest of the chain from the rows.
    for (HTREEITEM item : {a, b, c})
        SendMessageW(tree.tree(), TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
    std::vector<ComponentRow> rows;
    ReadComponentRows(tree.tree(), rows);
    ASSERT_EQ(rows.size(), 5u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(rows[static_cast<size_t>(i)].depth, i);
    EXPECT_EQ(rows[4].text, L"E");
    EXPECT_EQ(rows[4].depth, 0);
    // Lookup goes by section number and reaches the deepest item; an unknown number gives nullptr.
    EXPECT_EQ(FindComponentItem(tree.tree(), 3) != nullptr, true);
    EXPECT_EQ(FindComponentItem(tree.tree(), 99), nullptr);
}

TEST(ComponentTree, NoRowsUntilTheInstallerSetTheStates)
{
    TestWizard wizard;
    InstallerTree tree(wizard.page());
    // State 0 means that no state image has been set yet. This single item is enough to hold back
    // all rows, even though Docs already has a valid state.
    tree.Add(TVI_ROOT, L"Core", 0, 0);
    tree.Add(TVI_ROOT, L"Docs", 1, HostTreeState::Checked);
    // Three leftover rows show that reading empties the vector instead of adding to it or leaving
    // it alone.
    std::vector<ComponentRow> rows(3);
    ReadComponentRows(tree.tree(), rows);
    EXPECT_TRUE(rows.empty());
    tree.SetStateOf(0, HostTreeState::Checked);
    ReadComponentRows(tree.tree(), rows);
    EXPECT_EQ(rows.size(), 2u);
    // A null tree also clears the two rows just read, so a caller does not keep old ones.
    ReadComponentRows(nullptr, rows);
    EXPECT_TRUE(rows.empty());
}

TEST(ComponentTree, ToggleRunsTheInstallersOwnLogic)
{
    TestWizard wizard;
    InstallerTree tree(wizard.page());
    tree.FillStandard();
    // Samples and its group are ticked first, so the group starts out fully checked and the change
    // to partial can come only from unticking Docs.
    tree.SetStateOf(3, HostTreeState::Checked);
    tree.SetStateOf(1, HostTreeState::Checked);
    // Unticking Docs: one Space, one run of the installer's rule; the group becomes partial.
    ASSERT_TRUE(ToggleComponent(tree.tree(), 2));
    EXPECT_EQ(tree.spaces, 1);
    EXPECT_EQ(tree.keyDowns, 1);
    EXPECT_EQ(tree.selectionRuns, 1);
    std::vector<ComponentRow> rows;
    ReadComponentRows(tree.tree(), rows);
    // The new states are read back from the tree, where the installer's rule put them.
    // ToggleComponent itself reports only success or failure.
    EXPECT_EQ(RowOf(rows, 2)->check, ComponentCheck::Unchecked);
    EXPECT_EQ(RowOf(rows, 1)->check, ComponentCheck::Partial);
    // Ticking it again: the installer unticks Samples.
    ASSERT_TRUE(ToggleComponent(tree.tree(), 2));
    ReadComponentRows(tree.tree(), rows);
    EXPECT_EQ(RowOf(rows, 2)->check, ComponentCheck::Checked);
    EXPECT_EQ(RowOf(rows, 3)->check, ComponentCheck::Unchecked);
    // A read-only section is offered the key too; the installer refuses it.
    ASSERT_TRUE(ToggleComponent(tree.tree(), 0));
    // Three keys were sent but the rule ran only twice. A true result therefore means that the key
    // was delivered, not that the check mark changed.
    EXPECT_EQ(tree.spaces, 3);
    EXPECT_EQ(tree.selectionRuns, 2);
    ReadComponentRows(tree.tree(), rows);
    EXPECT_EQ(RowOf(rows, 0)->check, ComponentCheck::Checked);
}

TEST(ComponentTree, ActionsNeedALiveEnabledTreeAndAKnownSection)
{
    TestWizard wizard;
    InstallerTree tree(wizard.page());
    tree.FillStandard();
    // Section 42 is not in the tree. The two calls after it pass no window at all and a non-null
    // handle that was made up, which a plain null check would let through.
    EXPECT_FALSE(ToggleComponent(tree.tree(), 42));
    EXPECT_FALSE(ToggleComponent(nullptr, 2));
    EXPECT_FALSE(FocusComponent(reinterpret_cast<HWND>(0x1234), 2));
    // A disabled tree takes no input from the user, so a toggle must not get round that by sending
    // the key itself. The count of 0 below covers the earlier refused toggles as well.
    EnableWindow(tree.tree(), FALSE);
    EXPECT_FALSE(ToggleComponent(tree.tree(), 2));
    EXPECT_EQ(tree.spaces, 0);
    EnableWindow(tree.tree(), TRUE);
    // Focusing selects the row (the installer shows its description then) and presses nothing.
    ASSERT_TRUE(FocusComponent(tree.tree(), 3));
    EXPECT_EQ(tree.spaces, 0);
    // TVGN_CARET returns the selected item, which must be the very item the lookup finds for
    // section 3.
    EXPECT_EQ(FindComponentItem(tree.tree(), 3),
              reinterpret_cast<HTREEITEM>(SendMessageW(tree.tree(), TVM_GETNEXTITEM, TVGN_CARET, 0)));
}

TEST(ComponentTree, ABigTreeIsReadUpToTheLimit)
{
    TestWizard wizard;
    InstallerTree tree(wizard.page());
    // With redraw off, the tree does not repaint for each of the many insertions.
    SendMessageW(tree.tree(), WM_SETREDRAW, FALSE, 0);
    for (int i = 0; i < static_cast<int>(kMaxComponentRows) + 10; ++i)
        tree.AddFirst(L"s", i, HostTreeState::Checked);  // inserting in front costs no walk
    std::vector<ComponentRow> rows;
    ReadComponentRows(tree.tree(), rows);
    // Ten items more than the limit exist. The rows are cut off at exactly the limit; the read is
    // neither refused nor left empty.
    EXPECT_EQ(rows.size(), kMaxComponentRows);
}
