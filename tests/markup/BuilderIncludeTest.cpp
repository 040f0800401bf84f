/*
 * Exercises CDialogBuilder where a layout refers to something outside itself: Include elements,
 * ChildLayout files, reports about skipped parts, images, and root attributes meant for the
 * window. A case usually builds from an inline string or a fixture file, then compares child
 * names, counts or recorded report lines with expected values. Cases that read fixtures hold a
 * FixturePath for their whole body, because it switches the process-wide resource path and
 * restores it on destruction. Roots built without a parent belong to the test and are deleted by
 * hand, while controls built into a holder go with that holder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/controls/ControlTestUtil.h"
#include "tests/markup/BuilderTestUtil.h"
#include "ui/controls/ChildLayout.h"
#include "ui/controls/Container.h"
#include "ui/core/WindowManager.h"
#include "ui/markup/DialogBuilder.h"

using namespace SkinUI;
using BuilderTest::FixturePath;
using BuilderTest::ProbeFactory;
using ControlTest::Probe;

namespace {

// Passes null through, so the result of a failed Create can be handed in directly and a single
// null check afterwards covers it.
CContainerUI* AsContainer(CControlUI* c)
{
    return c != nullptr ? static_cast<CContainerUI*>(c->GetInterface(L"Container")) : nullptr;
}

// Looks at direct children only, in index order, so one comparison checks both number and order.
// Unnamed controls contribute an empty string instead of being left out.
std::vector<std::wstring> Names(CContainerUI* c)
{
    std::vector<std::wstring> names;
    for (int i = 0; i < c->GetCount(); ++i) names.push_back(c->GetItemAt(i)->GetName().GetData());
    return names;
}

TEST(BuilderInclude, CountInsertsThatManyCopiesIntoTheSameContainer)
{
    FixturePath path;
    ProbeFactory factory;
    CDialogBuilder builder;
    // Only the first Include adds anything: 3 copies of the two controls in item.xml, plus the two
    // Labels, make 8 entries. A count of 0 or -2, an absent source and an unreadable file each add
    // nothing, and the walk still reaches the last Label.
    CControlUI* root = builder.Create(L"<Window><VerticalLayout name=\"list\">"
                                      L"<Label name=\"before\"/>"
                                      L"<Include source=\"builder\\item.xml\" count=\"3\"/>"
                                      L"<Include source=\"builder\\item.xml\" count=\"0\"/>"
                                      L"<Include source=\"builder\\item.xml\" count=\"-2\"/>"
                                      L"<Include count=\"2\"/>"
                                      L"<Include source=\"builder\\missing.xml\" count=\"2\"/>"
                                      L"<Include/>"
                                      L"<Label name=\"after\"/>"
                                      L"</VerticalLayout></Window>",
                                      &factory);
    CContainerUI* list = AsContainer(root);
    ASSERT_NE(nullptr, list);
    EXPECT_EQ((std::vector<std::wstring>{L"before", L"row", L"", L"row", L"", L"row", L"", L"after"}), Names(list));
    // Index 2 is the second control of the first copy: 0 is "before" and 1 is "row".
    EXPECT_TRUE(list->GetItemAt(2)->GetText() == L"copy");
    EXPECT_STREQ(L"Probe", list->GetItemAt(1)->GetClass()); // the callback reaches included layouts
    root->Delete();
}

TEST(BuilderInclude, LongSourcesAreReadWhole)
{
    // An inline layout as the source, far longer than any fixed buffer would hold.
    const std::wstring text(900, L'x');
    // The inner layout travels inside an attribute value, so its brackets and quotes are written
    // as entities. Once decoded, the source is markup again rather than a file name.
    const std::wstring layout = L"<Window><VerticalLayout><Include count=\"2\" source=\"&lt;Window&gt;&lt;Label "
                                L"name=&quot;long&quot; text=&quot;" +
                                text + L"&quot;/&gt;&lt;/Window&gt;\"/></VerticalLayout></Window>";
    CDialogBuilder builder;
    CControlUI* root = builder.Create(layout.c_str());
    CContainerUI* list = AsContainer(root);
    ASSERT_NE(nullptr, list);
    ASSERT_EQ(2, list->GetCount());
    // Index 1 is the second copy, which shows that repeating the source does not shorten or alter
    // it.
    EXPECT_TRUE(list->GetItemAt(1)->GetName() == L"long");
    EXPECT_EQ(text, std::wstring(list->GetItemAt(1)->GetText().GetData()));
    root->Delete();
}

TEST(BuilderInclude, WithoutAParentIncludedControlsDoNotLeak)
{
    FixturePath path;
    // Taken as a baseline, so the later comparison concerns only the Probes this test makes.
    const int before = Probe::Live();
    ProbeFactory factory;
    CDialogBuilder builder;
    CControlUI* root = builder.Create(L"<Window><Include source=\"builder\\item.xml\" count=\"2\"/>"
                                      L"<Label name=\"first\"/></Window>",
                                      &factory);
    ASSERT_NE(nullptr, root);
    EXPECT_TRUE(root->GetName() == L"first"); // an Include never is the first result
    // Compared while the root is still alive: the root is a Label and does not count as a Probe,
    // so the included Probes must already be gone at this point.
    EXPECT_EQ(before, Probe::Live());
    root->Delete();
}

TEST(BuilderInclude, SelfAndMutualInclusionStopAtTheNestingBound)
{
    FixturePath path;
    const int before = Probe::Live();
    ProbeFactory factory;
    struct Case
    {
        const wchar_t* file;
    } cases[] = {{L"builder\\self_include.xml"}, {L"builder\\mutual_a.xml"}};
    for (const Case& c : cases) {
        CContainerUI holder;
        // The baseline is not taken again for the second file, so the first holder's Probes must
        // be gone as soon as it leaves scope.
        holder.SetDelayedDestroy(false);
        CDialogBuilder builder;
        // The holder is passed as parent, so the outer build and the nested ones add to the same
        // container. That makes its item count equal to the number of builds, whether one file
        // names itself or two name each other.
        builder.Create(c.file, &factory, nullptr, &holder);
        // Every nested build added one Probe to the holder until the bound stopped it.
        EXPECT_EQ(static_cast<int>(CDialogBuilder::MaxBuildNesting), holder.GetCount());
        EXPECT_EQ(before + holder.GetCount(), Probe::Live());
    }
    EXPECT_EQ(before, Probe::Live());

    // The bound is per nesting, not per process: a later build works normally.
    CContainerUI holder;
    CDialogBuilder builder;
    builder.Create(L"builder\\item.xml", &factory, nullptr, &holder);
    EXPECT_EQ(2, holder.GetCount());
}

TEST(BuilderInclude, ChildLayoutNamingItselfStopsAtTheNestingBound)
{
    FixturePath path;
    CWindowManagerUI manager;
    CContainerUI holder;
    // Set before the Add below, so the child meets a manager at the moment it is attached.
    holder.SetManager(&manager, nullptr, false);
    CChildLayoutUI* child = new CChildLayoutUI;
    child->SetLayoutFile(L"builder\\child_self.xml");
    ASSERT_TRUE(holder.Add(child)); // attaching initialises it, which builds its file

    int depth = 0;
    CControlUI* level = child;
    // Follows the first child downwards while it is again a ChildLayout. The class check comes
    // before the cast in the loop body, and an empty level ends the walk with null.
    while (level != nullptr && wcscmp(level->GetClass(), L"ChildLayout") == 0) {
        ++depth;
        level = static_cast<CChildLayoutUI*>(level)->GetItemAt(0);
    }
    // More than one level proves that the file really nested itself; the upper limit proves that
    // it stopped.
    EXPECT_GT(depth, 1);
    EXPECT_LE(depth, static_cast<int>(CDialogBuilder::MaxBuildNesting));
    holder.SetDelayedDestroy(false);
    holder.RemoveAll();
}

TEST(BuilderInclude, ChildLayoutIsBuiltAtItsFirstInitialisationOnly)
{
    FixturePath path;
    CWindowManagerUI manager;
    CContainerUI holder;
    holder.SetDelayedDestroy(false);
    holder.SetManager(&manager, nullptr, false);
    CChildLayoutUI* child = new CChildLayoutUI;
    child->SetLayoutFile(L"builder\\item.xml");
    ASSERT_TRUE(holder.Add(child));
    // No callback is involved here, so the Probe in item.xml is an unknown element and is skipped.
    // Of the file's two controls only the one with the text "copy" remains.
    ASSERT_EQ(1, child->GetCount());
    EXPECT_TRUE(child->GetItemAt(0)->GetText() == L"copy");

    // Moved to another place and initialised again: the content stays as it was, not doubled.
    ASSERT_TRUE(holder.Remove(child, true));
    ASSERT_TRUE(holder.Add(child));
    manager.InitControls(child, &holder);
    EXPECT_EQ(1, child->GetCount());
    holder.RemoveAll();
}

// Records what builds report, one line each: kind, source, element or message, line.
class RecordingReport : public IDialogBuilderReport
{
public:
    void OnLoadFailed(LPCWSTR source, const CXmlDocument& document) override
    {
        lines.push_back(L"load " + std::wstring(source) + L" " + document.GetLastErrorMessage() + L" " +
                        std::to_wstring(document.GetLastErrorLine()));
    }
    void OnUnknownElement(LPCWSTR source, const CXmlNode& element) override
    {
        // The source is empty for inline markup, which leaves two spaces in a row in the recorded
        // line.
        lines.push_back(L"unknown " + std::wstring(source) + L" " + element.GetName());
    }
    void OnNoContainer(LPCWSTR source, const CXmlNode& element) override
    {
        lines.push_back(L"nocontainer " + std::wstring(source) + L" " + element.GetName());
    }
    std::vector<std::wstring> lines;
};

TEST(BuilderReport, SkippedPartsAreReportedWithTheirSource)
{
    FixturePath path;
    ProbeFactory factory;
    RecordingReport report;
    CContainerUI holder;
    {
        // The builders are not handed the report; it applies to them because they run while this
        // scope object lives. The closing brace of the block ends it.
        CDialogBuilder::ReportScope scope(&report);
        CDialogBuilder builder;
        CControlUI* root = builder.Create(L"<Window><VerticalLayout>"
                                          L"<Probe/><Buton name=\"next\"><Label/></Buton>"
                                          L"<Include source=\"builder\\missing.xml\"/>"
                                          L"<Label><Label name=\"inner\"/><Button/></Label>"
                                          L"</VerticalLayout></Window>",
                                          &factory);
        ASSERT_NE(nullptr, root);
        root->Delete();
        // An included file is named by its source; one that fails to parse says where.
        CDialogBuilder file;
        EXPECT_EQ(nullptr, file.Create(L"builder\\broken.png", nullptr, nullptr, &holder));
    }
    // The Label inside Buton leaves no entry because it is skipped along with its parent. The
    // Label level that cannot hold children gives one entry, although two children stand in it.
    EXPECT_EQ((std::vector<std::wstring>{L"unknown  Buton", L"load builder\\missing.xml Error opening file 0",
                                         L"nocontainer  Label", L"load builder\\broken.png Expected start tag 1"}),
              report.lines);

    // Outside the scope nothing is reported.
    CDialogBuilder quiet;
    CControlUI* root = quiet.Create(L"<Window><Buton/></Window>");
    EXPECT_EQ(nullptr, root);
    EXPECT_EQ(4u, report.lines.size());
}

TEST(BuilderResources, BrokenImagesAreSkippedSilently)
{
    FixturePath path;
    CWindowManagerUI manager;
    CDialogBuilder builder;
    CControlUI* root = builder.Create(L"<Window><Image name=\"builder\\broken.png\"/><Image name=\"builder\\green.png\"/>"
                                      L"<VerticalLayout><Image name=\"builder\\nested.png\"/>"
                                      L"<Control bkimage=\"builder\\broken.png\"/>"
                                      L"<Control bkimage=\"file='builder\\missing.png' corner='1,1,1,1'\"/>"
                                      L"</VerticalLayout></Window>",
                                      nullptr, &manager, nullptr);
    CContainerUI* top = AsContainer(root);
    ASSERT_NE(nullptr, top);
    EXPECT_EQ(nullptr, manager.GetImage(L"builder\\broken.png"));
    EXPECT_NE(nullptr, manager.GetImage(L"builder\\green.png"));
    EXPECT_EQ(nullptr, manager.GetImage(L"builder\\nested.png")); // only the root's children are resources
    // The two Control elements are the only children; the nested Image does not become a control.
    ASSERT_EQ(2, top->GetCount());
    // The attribute keeps its text even though the picture cannot be used.
    EXPECT_STREQ(L"builder\\broken.png", top->GetItemAt(0)->GetBkImage());

    // Attached and painted, the broken pictures draw nothing and stop nothing.
    manager.InitControls(root);
    ControlTest::Dib dib(50, 50);
    top->SetPos(ControlTest::Rc(0, 0, 50, 50));
    EXPECT_TRUE(top->DoPaint(dib.dc, ControlTest::Rc(0, 0, 50, 50), nullptr));
    EXPECT_EQ(0u, dib.Rgb(25, 25));
    // InitControls attached the tree, so it is detached from the manager before it is deleted.
    root->SetManager(nullptr, nullptr, false);
    root->Delete();
}

LRESULT CALLBACK PlainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

TEST(BuilderResources, RootAttributesGoToTheWindowOnlyForWindowRoots)
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = PlainProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"BuilderRootAttributeHost";
    RegisterClassW(&wc);
    HWND hwnd = CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, wc.hInstance,
                                nullptr);
    ASSERT_NE(nullptr, hwnd);
    {
        // The inner block makes the manager go before the window it was initialised with is
        // destroyed.
        CWindowManagerUI manager;
        manager.Init(hwnd);
        CDialogBuilder other;
        // The root is named Dialog, so its size must not reach the manager and the initial width
        // stays 0.
        CControlUI* ignored = other.Create(L"<Dialog size=\"300,200\"><Label/></Dialog>", nullptr, &manager, nullptr);
        EXPECT_EQ(0, manager.GetInitSize().cx);
        ignored->Delete();

        CDialogBuilder builder;
        // The lower-case root name still counts as a window root, so 320 by 240 arrives at the
        // manager.
        CControlUI* root = builder.Create(L"<window size=\"320,240\"><Label/></window>", nullptr, &manager, nullptr);
        ASSERT_NE(nullptr, root);
        EXPECT_EQ(320, manager.GetInitSize().cx);
        EXPECT_EQ(240, manager.GetInitSize().cy);
        root->Delete();
    }
    DestroyWindow(hwnd);
}

} // namespace
