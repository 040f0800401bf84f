/*
 * Checks how CDialogBuilder turns markup into a control tree: which class a tag yields, how
 * default and own attributes combine, which control the caller receives, and what happens to
 * controls that find no place. Factories hand out Probes, whose live count reveals a discarded
 * control that was not deleted. Most trees are held by a Tree guard declared after the manager, so
 * the controls are deleted while the manager still exists. Name lookups in the manager then show
 * whether a deleted control left an entry behind.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/controls/ControlTestUtil.h"
#include "ui/controls/ChildLayout.h"
#include "ui/controls/Container.h"
#include "ui/controls/TreeView.h"
#include "ui/core/WindowManager.h"
#include "ui/markup/DialogBuilder.h"

using namespace SkinUI;
using ControlTest::Probe;

namespace {

// Creates a Probe for the names it is told to accept and remembers every name it was asked for.
class ProbeFactory : public IDialogBuilderCallback
{
public:
    // Without an argument only "Probe" is accepted; a test that needs other spellings has to list
    // each one.
    explicit ProbeFactory(std::vector<std::wstring> accepted = {L"Probe"}) : m_accepted(std::move(accepted)) {}
    CControlUI* CreateControl(LPCWSTR pstrClass) override
    {
        // Recorded before the decision, so refused names appear too, in the order the builder
        // asked for them.
        asked.push_back(pstrClass);
        for (const std::wstring& name : m_accepted) {
            // Compares the characters exactly, including case, so accepting "Probe" does not
            // accept "probe".
            if (name == pstrClass) return new Probe;
        }
        return nullptr;
    }
    std::vector<std::wstring> asked;

private:
    std::vector<std::wstring> m_accepted;
};

// Deletes a built tree at the end of a test (before the manager declared earlier goes).
struct Tree
{
    CControlUI* root;
    // Takes over the root: the test must not delete it as well.
    explicit Tree(CControlUI* r) : root(r) {}
    ~Tree()
    {
        // A failed build leaves null here, so a test may wrap the result of Create before checking
        // it.
        if (root != nullptr) root->Delete();
    }
    // Two guards on the same root would delete it twice, so copying is ruled out.
    Tree(const Tree&) = delete;
    Tree& operator=(const Tree&) = delete;
};

// Null stays null, so a test can pass the root of a failed build and needs just one assertion on
// the result.
CContainerUI* AsContainer(CControlUI* c)
{
    return c != nullptr ? static_cast<CContainerUI*>(c->GetInterface(L"Container")) : nullptr;
}

TEST(BuilderFactory, EveryTagBuildsItsClassUnderItsParent)
{
    // Pairs a tag with the class name expected from it. Spellings such as "BUTTON" and "tablayout"
    // show that case does not matter for them, and "vbox", "HBox", "ComboBox" and "tree" are
    // second names for a class that also has its own tag.
    struct Row
    {
        const wchar_t* tag;
        const wchar_t* cls;
    } rows[] = {
        {L"Control", L"Control"},
        {L"Container", L"Container"},
        {L"VerticalLayout", L"VerticalLayout"},
        {L"vbox", L"VerticalLayout"},
        {L"HorizontalLayout", L"HorizontalLayout"},
        {L"HBox", L"HorizontalLayout"},
        {L"TileLayout", L"TileLayout"},
        {L"tablayout", L"TabLayout"},
        {L"ChildLayout", L"ChildLayout"},
        {L"Label", L"Label"},
        {L"Text", L"Text"},
        {L"BUTTON", L"Button"},
        {L"Option", L"Option"},
        {L"CheckBox", L"CheckBox"},
        {L"Progress", L"Progress"},
        {L"Slider", L"Slider"},
        {L"Edit", L"Edit"},
        {L"RichEdit", L"RichEdit"},
        {L"ScrollBar", L"ScrollBar"},
        {L"List", L"List"},
        {L"ListHeader", L"ListHeader"},
        {L"ListHeaderItem", L"ListHeaderItem"},
        {L"ListLabelElement", L"ListLabelElement"},
        {L"ListTextElement", L"ListTextElement"},
        {L"ListHBoxElement", L"ListHBoxElement"},
        {L"ListContainerElement", L"ListContainerElement"},
        {L"Combo", L"Combo"},
        {L"ComboBox", L"Combo"},
        {L"DateTime", L"DateTime"},
        {L"ActiveX", L"ActiveX"},
        {L"GifAnim", L"GifAnim"},
        {L"TreeView", L"TreeView"},
        {L"tree", L"TreeView"},
    };
    std::wstring layout = L"<Window><VerticalLayout name=\"top\">";
    int i = 0;
    for (const Row& r : rows) {
        const std::wstring index = std::to_wstring(i);
        const std::wstring width = std::to_wstring(10 + i);
        // Name and width are derived from the row index, so a child that is misplaced or given
        // another element's attributes is noticed. The fourth row, "vbox", becomes c3 with width
        // 13. The source attribute is expected to come back as a custom attribute from each class
        // in the table.
        layout += std::wstring(L"<") + r.tag + L" name=\"c" + index + L"\" tooltip=\"" + r.tag + L"\" width=\"" +
                  width + L"\" source=\"custom\"/>";
        ++i;
    }
    layout += L"</VerticalLayout></Window>";

    CWindowManagerUI manager;
    CDialogBuilder builder;
    Tree tree(builder.Create(layout.c_str(), nullptr, &manager, nullptr));
    CContainerUI* top = AsContainer(tree.root);
    ASSERT_NE(nullptr, top);
    EXPECT_TRUE(top->GetName() == L"top");
    EXPECT_EQ(nullptr, top->GetParent());
    EXPECT_EQ(nullptr, top->GetManager()); // the manager is only lent while attributes apply
    // Equal counts mean that no tag was skipped, which also keeps the index into rows below within
    // range.
    ASSERT_EQ(static_cast<int>(sizeof(rows) / sizeof(rows[0])), top->GetCount());

    for (int n = 0; n < top->GetCount(); ++n) {
        CControlUI* c = top->GetItemAt(n);
        const Row& r = rows[n];
        // Names the failing row in the output. Copying wide characters one by one into a narrow
        // string works because the tags are plain ASCII.
        SCOPED_TRACE(std::string(r.tag, r.tag + wcslen(r.tag)));
        EXPECT_STREQ(r.cls, c->GetClass());
        // Asking for the interface under the class name must lead back to the same object.
        EXPECT_EQ(c, static_cast<CControlUI*>(c->GetInterface(r.cls)));
        EXPECT_EQ(top, c->GetParent());
        EXPECT_TRUE(c->GetName() == (L"c" + std::to_wstring(n)).c_str());
        EXPECT_TRUE(c->GetToolTip() == r.tag);
        EXPECT_EQ(10 + n, c->GetFixedWidth());
        EXPECT_STREQ(L"custom", c->GetCustomAttribute(L"source"));
    }
}

TEST(BuilderFactory, SubsystemNineContainersTakeChildrenAndTreeNodesNest)
{
    CDialogBuilder builder;
    Tree tree(builder.Create(L"<Window><VerticalLayout>"
                             L"<Combo><Label name=\"item\"/></Combo>"
                             L"<RichEdit><Button/></RichEdit>"
                             L"<ActiveX clsid=\"x\"><Label/></ActiveX>"
                             L"<TreeView><TreeNode text=\"root\"><Label name=\"rowLabel\"/>"
                             L"<TreeNode text=\"leaf\"/></TreeNode></TreeView>"
                             L"</VerticalLayout></Window>"));
    CContainerUI* top = AsContainer(tree.root);
    ASSERT_NE(nullptr, top);
    ASSERT_EQ(4, top->GetCount());
    // The child of the Combo and that of the RichEdit are kept as ordinary items, so both answer
    // as containers.
    EXPECT_EQ(1, AsContainer(top->GetItemAt(0))->GetCount());
    EXPECT_EQ(1, AsContainer(top->GetItemAt(1))->GetCount());
    EXPECT_STREQ(L"x", top->GetItemAt(2)->GetCustomAttribute(L"clsid")); // not a container: child dropped

    CTreeViewUI* view = static_cast<CTreeViewUI*>(top->GetItemAt(3)->GetInterface(L"TreeView"));
    ASSERT_NE(nullptr, view);
    // The view itself counts one item: the nested leaf belongs to the node, not to the view.
    ASSERT_EQ(1, view->GetCount());
    CTreeNodeUI* node = static_cast<CTreeNodeUI*>(view->GetItemAt(0)->GetInterface(L"TreeNode"));
    ASSERT_NE(nullptr, node);
    EXPECT_TRUE(node->GetText() == L"root");
    // What stands inside a TreeNode is split by kind: the Label goes into the node's row, while
    // the inner TreeNode becomes a child node.
    ASSERT_EQ(1, node->GetTreeNodeRow()->GetCount());
    EXPECT_TRUE(node->GetTreeNodeRow()->GetItemAt(0)->GetName() == L"rowLabel");
    ASSERT_EQ(1, node->GetChildNodeCount());
    EXPECT_TRUE(node->GetChildNode(0)->GetText() == L"leaf");
    EXPECT_EQ(node, node->GetChildNode(0)->GetParentNode());
}

TEST(BuilderFactory, UnknownTagsGoToTheCallbackOrAreSkippedWithTheirSubtree)
{
    const int before = Probe::Live();
    // The lower-case "gifanim" is not taken for the built-in GifAnim tag, unlike other tags that
    // ignore case, so it is treated as unknown. Together with Mystery and Probe this gives three
    // unknown elements at this level.
    const wchar_t* layout = L"<Window><VerticalLayout>"
                            L"<Mystery><Probe/></Mystery>"
                            L"<gifanim/>"
                            L"<Probe name=\"p\"/>"
                            L"</VerticalLayout></Window>";
    {
        CDialogBuilder builder;
        Tree tree(builder.Create(layout));
        ASSERT_NE(nullptr, AsContainer(tree.root));
        // With no callback to ask, all three are skipped, but the layout around them is still
        // built.
        EXPECT_EQ(0, AsContainer(tree.root)->GetCount());
    }
    {
        ProbeFactory factory;
        CDialogBuilder builder;
        Tree tree(builder.Create(layout, &factory));
        CContainerUI* top = AsContainer(tree.root);
        ASSERT_NE(nullptr, top);
        ASSERT_EQ(1, top->GetCount());
        EXPECT_TRUE(top->GetItemAt(0)->GetName() == L"p");
        // The Probe inside the skipped element was never asked for.
        EXPECT_EQ((std::vector<std::wstring>{L"Mystery", L"gifanim", L"Probe"}), factory.asked);
        // The layout holds two Probe elements, yet only one is alive, because the other stood
        // inside the refused Mystery.
        EXPECT_EQ(before + 1, Probe::Live());
    }
    EXPECT_EQ(before, Probe::Live());
}

TEST(BuilderAttributes, DefaultListsComeFirstAndMatchTheTagExactly)
{
    CWindowManagerUI manager;
    // Both spellings are accepted so that <probe/> is built at all; it is then the control that
    // shows the defaults do not apply to it.
    ProbeFactory factory({L"Probe", L"probe"});
    CDialogBuilder builder;
    // A Default value is itself a list of attributes, with its inner quotes written as entities.
    // The one for Probe decodes to a text and a tag.
    Tree tree(builder.Create(L"<Window>"
                             L"<Default name=\"Probe\" value=\"text=&quot;from default&quot; tag=&quot;7&quot;\"/>"
                             L"<Default name=\"Button\" value=\"tooltip=&quot;d&quot;\"/>"
                             L"<Font id=\"3\" name=\"Tahoma\" size=\"19\" default=\"true\"/>"
                             L"<Font name=\"Arial\" size=\"30\" default=\"true\"/>"
                             L"<VerticalLayout><Probe text=\"own\"/><probe/><Button/><button/></VerticalLayout>"
                             L"</Window>",
                             &factory, &manager, nullptr));
    CContainerUI* top = AsContainer(tree.root);
    ASSERT_NE(nullptr, top);
    ASSERT_EQ(4, top->GetCount());

    Probe* exact = static_cast<Probe*>(top->GetItemAt(0));
    // The recorded calls show the order: text is first set to "from default", then the tag to 7,
    // and the element's own text comes last. The own value therefore wins, while the tag remains
    // from the default.
    EXPECT_EQ((std::vector<std::wstring>{L"text=from default", L"tag=7", L"text=own"}), exact->calls);
    EXPECT_TRUE(exact->GetText() == L"own");
    EXPECT_EQ(7, exact->GetTag());
    // The name in a Default must match the case of the tag. The same holds for <button/> below,
    // which is built as a control but gets no tooltip.
    EXPECT_TRUE(static_cast<Probe*>(top->GetItemAt(1))->calls.empty());
    EXPECT_TRUE(top->GetItemAt(2)->GetToolTip() == L"d");
    EXPECT_TRUE(top->GetItemAt(3)->GetToolTip().IsEmpty());

    ASSERT_NE(nullptr, manager.GetDefaultAttributeList(L"Probe"));
    FontData* font = manager.GetDefaultFontInfo();
    ASSERT_NE(nullptr, font);
    EXPECT_TRUE(font->faceName == L"Tahoma"); // the Font without an id registered nothing
    EXPECT_EQ(19, font->size);
}

TEST(BuilderAttributes, CoverNeedsExactlyTrue)
{
    CDialogBuilder builder;
    // The two Labels differ only in the case of the cover value; "True" is not accepted, so the
    // second becomes an ordinary item.
    Tree tree(builder.Create(L"<Window><VerticalLayout>"
                             L"<Label name=\"over\" cover=\"true\"/><Label name=\"plain\" cover=\"True\"/>"
                             L"</VerticalLayout></Window>"));
    CContainerUI* top = AsContainer(tree.root);
    ASSERT_NE(nullptr, top);
    ASSERT_NE(nullptr, top->GetCover());
    EXPECT_TRUE(top->GetCover()->GetName() == L"over");
    // The cover is held apart from the items and is not included in their count.
    ASSERT_EQ(1, top->GetCount());
    EXPECT_TRUE(top->GetItemAt(0)->GetName() == L"plain");
}

TEST(BuilderOwnership, OnlyTheFirstTopLevelControlReachesTheCaller)
{
    const int before = Probe::Live();
    CWindowManagerUI manager;
    ProbeFactory factory;
    CDialogBuilder builder;
    // No parent is passed, so only one control can be handed back, and the other three have no
    // owner. Two of those are Probes, which is why the live count below can tell whether they were
    // deleted.
    CControlUI* first =
        builder.Create(L"<Window><Probe name=\"a\"/><Probe name=\"b\"/><Label name=\"c\"/><Probe/></Window>", &factory,
                       &manager, nullptr);
    ASSERT_NE(nullptr, first);
    EXPECT_TRUE(first->GetName() == L"a");
    EXPECT_EQ(before + 1, Probe::Live()); // the later ones were deleted, nothing holds them
    // Names they registered while their attributes applied do not outlive them.
    EXPECT_EQ(nullptr, manager.FindControlByName(L"b"));
    EXPECT_EQ(nullptr, manager.FindControlByName(L"c"));
    first->Delete();
    EXPECT_EQ(before, Probe::Live());
}

TEST(BuilderOwnership, ALevelWithoutContainerStopsAndLeaksNothing)
{
    const int before = Probe::Live();
    CWindowManagerUI manager;
    ProbeFactory factory;
    CDialogBuilder builder;
    // A Label cannot hold children, so "inner" has nowhere to go. The ChildLayout is a second
    // top-level control: it is still built along with its Probe and then thrown away, which
    // explains the second entry in the list of names asked for.
    Tree tree(builder.Create(L"<Window><Label name=\"outer\"><Probe name=\"inner\"/><Probe/><Label/></Label>"
                             L"<ChildLayout><Probe/></ChildLayout></Window>",
                             &factory, &manager, nullptr));
    ASSERT_NE(nullptr, tree.root);
    EXPECT_TRUE(tree.root->GetName() == L"outer");
    EXPECT_EQ(before, Probe::Live());
    EXPECT_EQ(nullptr, manager.FindControlByName(L"inner"));
    // Only the first inner Probe was built; the level stopped there.
    EXPECT_EQ((std::vector<std::wstring>{L"Probe", L"Probe"}), factory.asked);

    CDialogBuilder plain;
    Tree labels(plain.Create(L"<Window><Label name=\"a\"><Label name=\"b\"/></Label></Window>"));
    ASSERT_NE(nullptr, labels.root);
    EXPECT_TRUE(labels.root->GetName() == L"a");
    // The dropped child must not turn up as the cover of its parent either.
    EXPECT_EQ(nullptr, labels.root->GetCover());
}

// A container that refuses every Probe offered to it.
class PickyContainer : public CContainerUI
{
public:
    // Returning false leaves the control with the caller, which then has to dispose of it. Other
    // controls, and null, go on to the base class unchanged.
    bool Add(CControlUI* pControl) override
    {
        if (pControl != nullptr && wcscmp(pControl->GetClass(), L"Probe") == 0) return false;
        return CContainerUI::Add(pControl);
    }
};

// Supplies the refusing container and the Probe it refuses. Label is missing here because the
// builder makes it without asking.
class PickyFactory : public IDialogBuilderCallback
{
public:
    CControlUI* CreateControl(LPCWSTR pstrClass) override
    {
        if (wcscmp(pstrClass, L"Picky") == 0) return new PickyContainer;
        if (wcscmp(pstrClass, L"Probe") == 0) return new Probe;
        return nullptr;
    }
};

TEST(BuilderOwnership, ARefusedControlIsDeletedAndTheWalkGoesOn)
{
    const int before = Probe::Live();
    CWindowManagerUI manager;
    PickyFactory factory;
    CDialogBuilder builder;
    // A refusal by the container differs from a parent that is no container: here the walk
    // continues with the next sibling, so "kept" is added after the first Probe is turned away.
    // The Probe nested in the refused one must disappear with it.
    Tree tree(builder.Create(L"<Window><Picky><Probe name=\"refused\"><Probe/></Probe><Label name=\"kept\"/>"
                             L"<Probe/></Picky></Window>",
                             &factory, &manager, nullptr));
    CContainerUI* picky = AsContainer(tree.root);
    ASSERT_NE(nullptr, picky);
    ASSERT_EQ(1, picky->GetCount());
    EXPECT_TRUE(picky->GetItemAt(0)->GetName() == L"kept");
    EXPECT_EQ(before, Probe::Live()); // the refused ones went, with what they held
    EXPECT_EQ(nullptr, manager.FindControlByName(L"refused")); // no attributes were applied to it
}

TEST(BuilderOwnership, TreeNodesOutsideATreeAreDropped)
{
    const int before = Probe::Live();
    CWindowManagerUI manager;
    ProbeFactory factory;
    CDialogBuilder builder;
    {
        // A TreeNode has no place in a VerticalLayout or at the top level. The Probe inside the
        // first node is deleted with it, and the top-level node leaves the layout as the result.
        Tree tree(builder.Create(L"<Window><VerticalLayout><TreeNode><Probe/></TreeNode><Probe/></VerticalLayout>"
                                 L"<TreeNode/></Window>",
                                 &factory, &manager, nullptr));
        CContainerUI* top = AsContainer(tree.root);
        ASSERT_NE(nullptr, top);
        EXPECT_EQ(0, top->GetCount()); // the node stopped the level before the second Probe
        // Checked while the tree still exists, so a Probe wrongly kept in it would show. The same
        // check after the block covers the deletion of the tree.
        EXPECT_EQ(before, Probe::Live());
    }
    EXPECT_EQ(before, Probe::Live());
}

TEST(BuilderOwnership, ATreeThrownAwayUnattachedLeavesNoNamesBehind)
{
    // The names sit in different kinds of places: the root, a cover, a nested row, a control
    // inside that row, and the row of a tree node. Clearing names along the plain item lists alone
    // would not reach all of them.
    const wchar_t* layout = L"<Window><VerticalLayout name=\"top\"><Label name=\"cap\" cover=\"true\"/>"
                            L"<HorizontalLayout name=\"row\"><Button name=\"ok\"/></HorizontalLayout>"
                            L"<TreeView><TreeNode><Label name=\"nodeLabel\"/></TreeNode></TreeView>"
                            L"</VerticalLayout></Window>";
    const wchar_t* names[] = {L"top", L"cap", L"row", L"ok", L"nodeLabel"};
    CWindowManagerUI manager;
    {
        CDialogBuilder builder;
        Tree tree(builder.Create(layout, nullptr, &manager, nullptr));
        ASSERT_NE(nullptr, tree.root);
    }
    // Deleted without ever being attached: no entry may point at the deleted controls.
    for (const wchar_t* name : names) EXPECT_EQ(nullptr, manager.FindControlByName(name)) << name;

    // A tree that is attached is found under its names.
    CDialogBuilder builder;
    Tree tree(builder.Create(layout, nullptr, &manager, nullptr));
    ASSERT_NE(nullptr, tree.root);
    // Attaches the whole tree; from here on the names must lead to the controls themselves.
    manager.InitControls(tree.root);
    EXPECT_EQ(tree.root, manager.FindControlByName(L"top"));
    EXPECT_EQ(tree.root->GetCover(), manager.FindControlByName(L"cap"));
    for (const wchar_t* name : names) EXPECT_NE(nullptr, manager.FindControlByName(name)) << name;
    // Detaches the tree before the guard deletes it at the end of the test.
    tree.root->SetManager(nullptr, nullptr, false);
}

TEST(BuilderOwnership, ControlsBuiltIntoAnAttachedContainerStayAttached)
{
    CWindowManagerUI manager;
    CContainerUI* holder = new CContainerUI;
    // RemoveAll at the end is meant to delete the children on the spot, before the last lookups
    // run.
    holder->SetDelayedDestroy(false);
    manager.AttachDialog(holder);
    CDialogBuilder builder;
    // The parent already belongs to a manager, so the new controls must keep that manager after
    // the build, unlike a tree built without a parent. The holder owns the result, so there is no
    // Tree guard and no Delete here.
    CControlUI* built = builder.Create(L"<Window><VerticalLayout name=\"box\"><Label name=\"inner\"/></VerticalLayout>"
                                       L"<Label name=\"over\" cover=\"true\"/></Window>",
                                       nullptr, &manager, holder);
    ASSERT_NE(nullptr, built);
    ASSERT_EQ(built, holder->GetItemAt(0));
    EXPECT_EQ(&manager, built->GetManager());
    EXPECT_EQ(holder, built->GetParent());
    EXPECT_EQ(built, manager.FindControlByName(L"box"));
    CControlUI* inner = AsContainer(built)->GetItemAt(0);
    EXPECT_EQ(&manager, inner->GetManager());
    EXPECT_EQ(built, inner->GetParent());
    EXPECT_EQ(inner, manager.FindControlByName(L"inner"));
    // A cover must receive its manager and parent just as an ordinary item does, although it is
    // not found among the items.
    CControlUI* over = holder->GetCover();
    ASSERT_NE(nullptr, over);
    EXPECT_EQ(&manager, over->GetManager());
    EXPECT_EQ(holder, over->GetParent());
    EXPECT_EQ(over, manager.FindControlByName(L"over"));
    holder->RemoveAll();
    EXPECT_EQ(nullptr, manager.FindControlByName(L"box"));
    // Removing the box must also clear the names of controls nested inside it.
    EXPECT_EQ(nullptr, manager.FindControlByName(L"inner"));
}

TEST(BuilderLoading, FailuresAnswerNull)
{
    CDialogBuilder builder;
    // The Label is never closed, so the text is not well formed and parsing fails.
    EXPECT_EQ(nullptr, builder.Create(L"<Window><Label></Window>"));
    EXPECT_EQ(nullptr, builder.Create(L"builder\\no_such_file.xml"));
    // The message belongs to the Create just before it, so it is read before the builder is used
    // again.
    EXPECT_NE(L'\0', builder.GetMarkup()->GetLastErrorMessage()[0]);
    // Well-formed markup without a child element is no parse error, but there is no control to
    // return.
    EXPECT_EQ(nullptr, builder.Create(L"<Window/>"));
    EXPECT_EQ(nullptr, builder.Create(static_cast<LPCWSTR>(nullptr)));
}

} // namespace
