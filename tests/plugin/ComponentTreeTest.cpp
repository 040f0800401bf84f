#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <map>
#include "plugin/ComponentTree.h"
#include "plugin/HostContract.h"
#include "tests/plugin/TestWizard.h"

using namespace Vantrel;
using namespace PluginTest;

namespace {

// A components tree as the installer fills it: item data is the section index, the state image
// the check; its Space handler toggles the selected section and runs a selection rule of the
// installer's own (ticking "Docs" unticks "Samples"), then refreshes the group's check.
class InstallerTree {
public:
    InstallerTree()
    {
        INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_TREEVIEW_CLASSES};
        InitCommonControlsEx(&icc);
        tree_ = CreateWindowExW(0, WC_TREEVIEWW, L"", WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT,
                                0, 0, 300, 200, wizard_.page(),
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(HostId::ComponentsTree)),
                                GetModuleHandleW(nullptr), nullptr);
        images_ = ImageList_Create(16, 16, ILC_COLOR32, 7, 0);
        HDC screen = GetDC(nullptr);
        HBITMAP strip = CreateCompatibleBitmap(screen, 16 * 7, 16);
        ReleaseDC(nullptr, screen);
        ImageList_Add(images_, strip, nullptr);
        DeleteObject(strip);
        SendMessageW(tree_, TVM_SETIMAGELIST, TVSIL_STATE, reinterpret_cast<LPARAM>(images_));
        SetWindowSubclass(tree_, &InstallerTree::Proc, 1, reinterpret_cast<DWORD_PTR>(this));
    }
    ~InstallerTree()
    {
        RemoveWindowSubclass(tree_, &InstallerTree::Proc, 1);
        DestroyWindow(tree_);
        ImageList_Destroy(images_);
    }

    HTREEITEM Add(HTREEITEM parent, const wchar_t* text, LPARAM section, int state, UINT extra = 0)
    {
        TVINSERTSTRUCTW insert = {};
        insert.hParent = parent;
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_STATE;
        insert.item.pszText = const_cast<wchar_t*>(text);
        insert.item.lParam = section;
        insert.item.stateMask = TVIS_STATEIMAGEMASK | extra;
        insert.item.state = INDEXTOSTATEIMAGEMASK(state) | extra;
        HTREEITEM item = reinterpret_cast<HTREEITEM>(
            SendMessageW(tree_, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
        items_[section] = item;
        return item;
    }
    void AddFirst(const wchar_t* text, LPARAM section, int state)
    {
        TVINSERTSTRUCTW insert = {};
        insert.hParent = TVI_ROOT;
        insert.hInsertAfter = TVI_FIRST;
        insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_STATE;
        insert.item.pszText = const_cast<wchar_t*>(text);
        insert.item.lParam = section;
        insert.item.stateMask = TVIS_STATEIMAGEMASK;
        insert.item.state = INDEXTOSTATEIMAGEMASK(state);
        SendMessageW(tree_, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert));
    }
    void SetState(LPARAM section, int state)
    {
        TVITEMW tv = {};
        tv.mask = TVIF_HANDLE | TVIF_STATE;
        tv.hItem = items_[section];
        tv.stateMask = TVIS_STATEIMAGEMASK;
        tv.state = INDEXTOSTATEIMAGEMASK(state);
        SendMessageW(tree_, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&tv));
    }
    int State(LPARAM section) const
    {
        TVITEMW tv = {};
        tv.mask = TVIF_HANDLE | TVIF_STATE;
        tv.hItem = items_.at(section);
        tv.stateMask = TVIS_STATEIMAGEMASK;
        SendMessageW(tree_, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tv));
        return static_cast<int>((tv.state & TVIS_STATEIMAGEMASK) >> 12);
    }

    // The standard fill: Core (read-only, ticked), Extras (expanded group: Docs ticked, Samples
    // not, so partly selected), Tools (collapsed group with Inner), Bold (ticked).
    void FillStandard()
    {
        Add(TVI_ROOT, L"Core", 0, HostTreeState::ReadOnlyChecked);
        HTREEITEM extras = Add(TVI_ROOT, L"Extras", 1, HostTreeState::Partial);
        Add(extras, L"Docs", 2, HostTreeState::Checked);
        Add(extras, L"Samples", 3, HostTreeState::Unchecked);
        HTREEITEM tools = Add(TVI_ROOT, L"Tools", 5, HostTreeState::Checked);
        Add(tools, L"Inner", 6, HostTreeState::Checked);
        Add(TVI_ROOT, L"Bold", 8, HostTreeState::Checked, TVIS_BOLD);
        SendMessageW(tree_, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(extras));
    }

    HWND tree() const { return tree_; }
    int spaces = 0;          // Space characters handled
    int keyDowns = 0;        // WM_KEYDOWN seen
    int selectionRuns = 0;   // times the installer's selection rule ran

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data)
    {
        InstallerTree* self = reinterpret_cast<InstallerTree*>(data);
        if (message == WM_KEYDOWN)
            ++self->keyDowns;
        if (message == WM_CHAR && wParam == L' ') {
            ++self->spaces;
            self->OnSpace();
            return 0;
        }
        return DefSubclassProc(window, message, wParam, lParam);
    }

    void OnSpace()
    {
        HTREEITEM selected = reinterpret_cast<HTREEITEM>(SendMessageW(tree_, TVM_GETNEXTITEM, TVGN_CARET, 0));
        for (auto& entry : items_) {
            if (entry.second != selected)
                continue;
            const int state = State(entry.first);
            if (state >= HostTreeState::ReadOnlyUnchecked)
                return;
            SetState(entry.first, state == HostTreeState::Checked ? HostTreeState::Unchecked : HostTreeState::Checked);
            ++selectionRuns;
            if (entry.first == 2 && State(2) == HostTreeState::Checked)
                SetState(3, HostTreeState::Unchecked);
            const bool docs = State(2) == HostTreeState::Checked;
            const bool samples = State(3) == HostTreeState::Checked;
            SetState(1, docs && samples ? HostTreeState::Checked
                                        : (docs || samples ? HostTreeState::Partial : HostTreeState::Unchecked));
            return;
        }
    }

    TestWizard wizard_;
    HWND tree_ = nullptr;
    HIMAGELIST images_ = nullptr;
    std::map<LPARAM, HTREEITEM> items_;
};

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
    InstallerTree tree;
    tree.FillStandard();
    std::vector<ComponentRow> rows;
    ReadComponentRows(tree.tree(), rows);
    // Inner belongs to the collapsed group: no row.
    ASSERT_EQ(rows.size(), 6u);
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
    InstallerTree tree;
    HTREEITEM a = tree.Add(TVI_ROOT, L"A", 0, HostTreeState::Checked, TVIS_EXPANDED);
    HTREEITEM b = tree.Add(a, L"B", 1, HostTreeState::Checked, TVIS_EXPANDED);
    HTREEITEM c = tree.Add(b, L"C", 2, HostTreeState::Checked, TVIS_EXPANDED);
    tree.Add(c, L"D", 3, HostTreeState::Checked);
    tree.Add(TVI_ROOT, L"E", 4, HostTreeState::Unchecked);
    for (HTREEITEM item : {a, b, c})
        SendMessageW(tree.tree(), TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
    std::vector<ComponentRow> rows;
    ReadComponentRows(tree.tree(), rows);
    ASSERT_EQ(rows.size(), 5u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(rows[static_cast<size_t>(i)].depth, i);
    EXPECT_EQ(rows[4].text, L"E");
    EXPECT_EQ(rows[4].depth, 0);
    EXPECT_EQ(FindComponentItem(tree.tree(), 3) != nullptr, true);
    EXPECT_EQ(FindComponentItem(tree.tree(), 99), nullptr);
}

TEST(ComponentTree, NoRowsUntilTheInstallerSetTheStates)
{
    InstallerTree tree;
    tree.Add(TVI_ROOT, L"Core", 0, 0);
    tree.Add(TVI_ROOT, L"Docs", 1, HostTreeState::Checked);
    std::vector<ComponentRow> rows(3);
    ReadComponentRows(tree.tree(), rows);
    EXPECT_TRUE(rows.empty());
    tree.SetState(0, HostTreeState::Checked);
    ReadComponentRows(tree.tree(), rows);
    EXPECT_EQ(rows.size(), 2u);
    ReadComponentRows(nullptr, rows);
    EXPECT_TRUE(rows.empty());
}

TEST(ComponentTree, ToggleRunsTheInstallersOwnLogic)
{
    InstallerTree tree;
    tree.FillStandard();
    tree.SetState(3, HostTreeState::Checked);
    tree.SetState(1, HostTreeState::Checked);
    // Unticking Docs: one Space, one run of the installer's rule; the group becomes partial.
    ASSERT_TRUE(ToggleComponent(tree.tree(), 2));
    EXPECT_EQ(tree.spaces, 1);
    EXPECT_EQ(tree.keyDowns, 1);
    EXPECT_EQ(tree.selectionRuns, 1);
    std::vector<ComponentRow> rows;
    ReadComponentRows(tree.tree(), rows);
    EXPECT_EQ(RowOf(rows, 2)->check, ComponentCheck::Unchecked);
    EXPECT_EQ(RowOf(rows, 1)->check, ComponentCheck::Partial);
    // Ticking it again: the installer unticks Samples.
    ASSERT_TRUE(ToggleComponent(tree.tree(), 2));
    ReadComponentRows(tree.tree(), rows);
    EXPECT_EQ(RowOf(rows, 2)->check, ComponentCheck::Checked);
    EXPECT_EQ(RowOf(rows, 3)->check, ComponentCheck::Unchecked);
    // A read-only section is offered the key too; the installer refuses it.
    ASSERT_TRUE(ToggleComponent(tree.tree(), 0));
    EXPECT_EQ(tree.spaces, 3);
    EXPECT_EQ(tree.selectionRuns, 2);
    ReadComponentRows(tree.tree(), rows);
    EXPECT_EQ(RowOf(rows, 0)->check, ComponentCheck::Checked);
}

TEST(ComponentTree, ActionsNeedALiveEnabledTreeAndAKnownSection)
{
    InstallerTree tree;
    tree.FillStandard();
    EXPECT_FALSE(ToggleComponent(tree.tree(), 42));
    EXPECT_FALSE(ToggleComponent(nullptr, 2));
    EXPECT_FALSE(FocusComponent(reinterpret_cast<HWND>(0x1234), 2));
    EnableWindow(tree.tree(), FALSE);
    EXPECT_FALSE(ToggleComponent(tree.tree(), 2));
    EXPECT_EQ(tree.spaces, 0);
    EnableWindow(tree.tree(), TRUE);
    // Focusing selects the row (the installer shows its description then) and presses nothing.
    ASSERT_TRUE(FocusComponent(tree.tree(), 3));
    EXPECT_EQ(tree.spaces, 0);
    EXPECT_EQ(FindComponentItem(tree.tree(), 3),
              reinterpret_cast<HTREEITEM>(SendMessageW(tree.tree(), TVM_GETNEXTITEM, TVGN_CARET, 0)));
}

TEST(ComponentTree, ABigTreeIsReadUpToTheLimit)
{
    InstallerTree tree;
    SendMessageW(tree.tree(), WM_SETREDRAW, FALSE, 0);
    for (int i = 0; i < static_cast<int>(kMaxComponentRows) + 10; ++i)
        tree.AddFirst(L"s", i, HostTreeState::Checked);  // inserting in front costs no walk
    std::vector<ComponentRow> rows;
    ReadComponentRows(tree.tree(), rows);
    EXPECT_EQ(rows.size(), kMaxComponentRows);
}
