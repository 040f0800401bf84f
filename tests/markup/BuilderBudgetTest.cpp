// Layouts whose includes, counts or size multiply: the build ends at its budget, answers nothing,
// frees what it made, and the next build works.
#include <gtest/gtest.h>

#include <string>

#include "tests/controls/ControlTestUtil.h"
#include "tests/markup/BuilderTestUtil.h"
#include "ui/controls/ChildLayout.h"
#include "ui/controls/Container.h"
#include "ui/core/BuildBudget.h"
#include "ui/core/WindowManager.h"
#include "ui/markup/DialogBuilder.h"

using namespace SkinUI;
using BuilderTest::FixturePath;
using BuilderTest::ProbeFactory;
using ControlTest::Probe;

namespace {

std::wstring Repeat(const std::wstring& unit, size_t copies)
{
    std::wstring text;
    text.reserve(unit.size() * copies);
    for (size_t i = 0; i < copies; ++i) text += unit;
    return text;
}

// Create returns the box and not the window: the tests below read the box's children straight from
// the returned root. The window still counts towards the control budget.
std::wstring InBox(const std::wstring& body)
{
    return L"<Window><VerticalLayout name=\"box\">" + body + L"</VerticalLayout></Window>";
}

// Counts the control itself and everything below it. Null counts as 0, and a control without the
// Container interface counts as 1 and ends the recursion.
int CountControls(CControlUI* control)
{
    if (control == nullptr) return 0;
    int count = 1;
    if (CContainerUI* container = static_cast<CContainerUI*>(control->GetInterface(L"Container"))) {
        for (int i = 0; i < container->GetCount(); ++i) count += CountControls(container->GetItemAt(i));
    }
    return count;
}

// A good layout builds after a failed one: the counters of the failed build are gone.
void ExpectAGoodBuildWorks(CWindowManagerUI& manager)
{
    CDialogBuilder builder;
    ProbeFactory factory;
    CControlUI* root = builder.Create(InBox(L"<Include source=\"builder\\item.xml\" count=\"3\"/>").c_str(), &factory,
                                      &manager);
    ASSERT_NE(root, nullptr);
    // Three copies give 6 children, so each copy of the file adds two controls directly to the
    // box.
    EXPECT_EQ(static_cast<CContainerUI*>(root->GetInterface(L"Container"))->GetCount(), 6);
    // The tree was never attached to the manager, so the caller has to free it.
    root->Delete();
}

} // namespace

TEST(BuilderBudget, MultiplyingLayoutsFailAndFreeWhatTheyBuilt)
{
    FixturePath path;
    // The leaves alone exceed the limit by one, even before the window and the box are counted.
    const std::wstring overBudget = Repeat(L"<Control/>", CBuildBudget::MaxControls + 1);
    struct Case
    {
        const char* what;
        std::wstring layout;
    } cases[] = {
        {"a file including itself with count 100", InBox(L"<Include source=\"builder\\budget\\self_count.xml\" count=\"100\"/>")},
        {"two files including each other with count 10", InBox(L"<Include source=\"builder\\budget\\mutual_a.xml\" count=\"10\"/>")},
        {"a good file with the largest count", InBox(L"<Include source=\"builder\\item.xml\" count=\"2147483647\"/>")},
        {"more controls than the budget", InBox(overBudget)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The number is taken per case and compared as a difference, so probes alive for other
        // reasons do not disturb the check.
        const int before = Probe::Live();
        CWindowManagerUI manager;
        ProbeFactory factory;
        CDialogBuilder builder;
        EXPECT_EQ(builder.Create(c.layout.c_str(), &factory, &manager), nullptr);
        EXPECT_EQ(Probe::Live(), before) << "the controls of a failed build are freed";
        // After a failure the manager must not find a control by a name from the freed tree.
        EXPECT_EQ(manager.FindControlByName(L"a"), nullptr);
        // The budget has to close on the failure path too, or the next build would go on with
        // spent counters.
        EXPECT_FALSE(CBuildBudget::IsOpen());
        // Uses the same manager again, so anything the failed build left in it would show here.
        ExpectAGoodBuildWorks(manager);
    }
}

TEST(BuilderBudget, BuildBelowTheBudgetsStillWorks)
{
    FixturePath path;
    CWindowManagerUI manager;
    CDialogBuilder builder;
    // Just under the control budget: the window and the box count too.
    CControlUI* root =
        builder.Create(InBox(Repeat(L"<Control/>", CBuildBudget::MaxControls - 2)).c_str(), nullptr, &manager);
    ASSERT_NE(root, nullptr);
    // MaxControls - 2 leaves plus the box make MaxControls - 1. The window is charged to the
    // budget but is not part of the returned tree.
    EXPECT_EQ(CountControls(root), static_cast<int>(CBuildBudget::MaxControls) - 1);
    root->Delete();
}

TEST(BuilderBudget, MissingIncludeIsTriedOnceWhateverItsCount)
{
    FixturePath path;
    CWindowManagerUI manager;
    CDialogBuilder builder;
    // Before, every copy tried to open the file again: this count never returned.
    CControlUI* root = builder.Create(InBox(L"<Include source=\"builder\\missing.xml\" count=\"2147483647\"/>"
                                            L"<Label name=\"after\"/>")
                                          .c_str(),
                                      nullptr, &manager);
    ASSERT_NE(root, nullptr);
    CContainerUI* box = static_cast<CContainerUI*>(root->GetInterface(L"Container"));
    // The missing file adds no control and does not fail the build, and the label after it is
    // still created.
    ASSERT_EQ(box->GetCount(), 1);
    EXPECT_TRUE(box->GetItemAt(0)->GetName() == L"after");
    root->Delete();
}

TEST(BuilderBudget, ChildLayoutsIncludingThemselvesShareOneBudget)
{
    FixturePath path;
    CWindowManagerUI manager;
    CDialogBuilder builder;
    // Ten child layouts of a file holding ten of itself: 10^8 builds without a budget.
    CControlUI* root = builder.Create(
        L"<Window><VerticalLayout><ChildLayout xmlfile=\"builder\\budget\\child_self.xml\"/></VerticalLayout></Window>",
        nullptr, &manager);
    ASSERT_NE(root, nullptr);
    {
        // Opened around the attach so that all nested builds charge the same counters. HasFailed
        // has to be asked before the scope ends.
        CBuildBudget::Scope budget;
        manager.AttachDialog(root); // initialising the tree builds the child layouts
        EXPECT_TRUE(CBuildBudget::HasFailed());
    }
    // Running out of budget here does not remove the tree: it stays attached, only with a bounded
    // size.
    EXPECT_LE(CountControls(root), static_cast<int>(CBuildBudget::MaxIncludedBuilds) * 2 + 10);
    EXPECT_FALSE(CBuildBudget::IsOpen());
}

TEST(BuilderBudget, RepeatedImageElementsKeepOneDecodedCopy)
{
    FixturePath path;
    CWindowManagerUI manager;
    CDialogBuilder builder;
    CControlUI* root = builder.Create(
        (L"<Window>" + Repeat(L"<Image name=\"builder\\green.png\"/>", 500) + L"<Control/></Window>").c_str(), nullptr,
        &manager);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(manager.GetOwnResources().images.GetSize(), 1);
    EXPECT_EQ(manager.GetOwnResources().retiredImages.GetSize(), 0) << "no older copies kept";
    // Loaded another way (a mask), the name still gets a record of its own.
    ImageData* first = manager.GetImage(L"builder\\green.png");
    // The same name with a mask colour needs different pixels, so it must not return the plain
    // record. Only the addresses are compared.
    ImageData* masked = manager.AddImage(L"builder\\green.png", nullptr, 0xFF00FF);
    ASSERT_NE(masked, nullptr);
    EXPECT_NE(masked, first);
    root->Delete();
}
