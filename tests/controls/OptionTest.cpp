// Options and check boxes under real window messages: toggling alone, groups, selection without
// notification, disabled looks, and group membership across builders and deletion.
#include <gtest/gtest.h>

#include <memory>

#include "tests/controls/BasicControlsHost.h"
#include "ui/controls/Option.h"
#include "ui/controls/VerticalLayout.h"
#include "ui/core/PtrArray.h"
#include "ui/markup/DialogBuilder.h"

using namespace SkinUI;
using ControlsTest::Window;

namespace {

// Three 100 x 30 options one under the other: a and b in group "g", c alone.
struct ThreeOptions
{
    ThreeOptions()
    {
        root = new CVerticalLayoutUI();
        a = Make(L"a", L"g");
        b = Make(L"b", L"g");
        c = new CCheckBoxUI();
        c->SetName(L"c");
        c->SetFixedWidth(100);
        c->SetFixedHeight(30);
        root->Add(c);
        win.reset(new Window(root));
    }
    COptionUI* Make(const wchar_t* name, const wchar_t* group)
    {
        COptionUI* o = new COptionUI();
        o->SetName(name);
        o->SetGroup(group);
        o->SetFixedWidth(100);
        o->SetFixedHeight(30);
        root->Add(o);
        return o;
    }
    CVerticalLayoutUI* root;
    COptionUI* a;
    COptionUI* b;
    CCheckBoxUI* c;
    std::unique_ptr<Window> win;
};

} // namespace

TEST(OptionInput, AloneItTogglesAndReportsEachTime)
{
    ThreeOptions t;
    Window& w = *t.win;
    w.Click(50, 75); // the check box
    EXPECT_TRUE(t.c->IsSelected());
    EXPECT_TRUE(t.c->GetCheck());
    w.Click(50, 75);
    EXPECT_FALSE(t.c->IsSelected());
    ASSERT_EQ(4u, w.log.entries.size());
    EXPECT_EQ(L"click:c", w.log.entries[0]);
    EXPECT_EQ(L"selectchanged:c", w.log.entries[1]);
    EXPECT_EQ(L"click:c", w.log.entries[2]);
    EXPECT_EQ(L"selectchanged:c", w.log.entries[3]);
}

TEST(OptionInput, GroupSelectsOneAndReportsOnlyTheNewOne)
{
    ThreeOptions t;
    Window& w = *t.win;
    w.Click(50, 15); // a
    EXPECT_TRUE(t.a->IsSelected());
    w.log.Clear();
    w.Click(50, 45); // b
    EXPECT_TRUE(t.b->IsSelected());
    EXPECT_FALSE(t.a->IsSelected());
    ASSERT_EQ(2u, w.log.entries.size());
    EXPECT_EQ(L"click:b", w.log.entries[0]);
    EXPECT_EQ(L"selectchanged:b", w.log.entries[1]);

    // Clicking the selected one again: only the click.
    w.log.Clear();
    w.Click(50, 45);
    EXPECT_TRUE(t.b->IsSelected());
    ASSERT_EQ(1u, w.log.entries.size());
    EXPECT_EQ(L"click:b", w.log.entries[0]);
}

// Keyboard focus is shared with other processes under Wine/X11: runs alone.
TEST(OptionFocusSerial, SpaceOnTheFocusedOptionSelectsIt)
{
    ThreeOptions t;
    Window& w = *t.win;
    t.b->Selected(true, false);
    t.a->SetFocus();
    w.Key(VK_SPACE);
    w.Pump();
    EXPECT_TRUE(t.a->IsSelected());
    EXPECT_FALSE(t.b->IsSelected());
    EXPECT_EQ(1, w.log.Count(L"selectchanged"));
    EXPECT_EQ(1, w.log.Count(L"click"));
}

// Enter on a focused check box is the default button's (the window's owner decides what that
// is): it neither toggles nor clicks the box; Space does, once per press.
TEST(OptionFocusSerial, EnterLeavesTheCheckBoxSpaceTogglesIt)
{
    ThreeOptions t;
    Window& w = *t.win;
    t.c->SetFocus();
    ASSERT_TRUE(t.c->IsFocused());
    w.Key(VK_RETURN);
    w.Pump();
    EXPECT_FALSE(t.c->IsSelected());
    EXPECT_TRUE(w.log.entries.empty());
    w.Key(VK_SPACE);
    w.Pump();
    EXPECT_TRUE(t.c->IsSelected());
    w.Key(VK_SPACE);
    w.Pump();
    EXPECT_FALSE(t.c->IsSelected());
    EXPECT_EQ(2, w.log.Count(L"selectchanged"));
}

// The skin gives a focused image for the plain state only; in every other state (checked, hot)
// the toolkit draws its own cue, a dotted frame in the focus border colour.
TEST(OptionPaintSerial, FocusCueShowsInEveryStateTheSkinGivesNoFocusedLookFor)
{
    ThreeOptions t;
    Window& w = *t.win;
    CCheckBoxUI* c = t.c;  // at (0, 60)-(100, 90), no text: the cue goes inside its edge
    c->SetAttribute(L"normalimage", L"color='#FF0000FF'");
    c->SetAttribute(L"focusedimage", L"color='#FF00FF00'");
    c->SetAttribute(L"selectedimage", L"color='#FFFF0000'");
    c->SetAttribute(L"focusbordercolor", L"#FFFF00FF");
    auto cueDots = [&]() {
        w.Paint();
        int n = 0;
        for (int x = 3; x < 97; ++x)
            n += w.Pixel(x, 63) == 0xFF00FFu;
        return n;
    };
    w.pm().SetFocus(nullptr);
    EXPECT_EQ(0, cueDots()) << "not focused";
    c->SetFocus();
    ASSERT_TRUE(c->IsFocused());
    EXPECT_EQ(0, cueDots()) << "focused: the skin's focused image shows it";
    EXPECT_EQ(0x00FF00u, w.Pixel(50, 75));
    c->Selected(true, false);
    EXPECT_GT(cueDots(), 10) << "focused and checked";
    EXPECT_EQ(0xFF0000u, w.Pixel(50, 75));
    c->Selected(false, false);
    w.Move(50, 75);
    EXPECT_GT(cueDots(), 10) << "focused and hot";
    w.Move(200, 200);
    // With a text, the cue frames the text.
    c->SetText(L"Agree");
    c->SetAttribute(L"textpadding", L"30,0,0,0");
    c->Selected(true, false);
    w.Paint();
    int left = 0, right = 0;
    for (int x = 0; x < 100; ++x) {
        for (int y = 60; y < 90; ++y) {
            if (w.Pixel(x, y) == 0xFF00FFu) {
                left += x < 28;
                right += x >= 28;
            }
        }
    }
    EXPECT_EQ(0, left);
    EXPECT_GT(right, 10);
}

// A button with a focused image shows it at rest; pressed or hot, the toolkit's cue shows the focus.
TEST(OptionPaintSerial, FocusedButtonShowsTheCueWhenHot)
{
    ThreeOptions t;
    Window& w = *t.win;
    CButtonUI* button = new CButtonUI();
    button->SetFixedHeight(30);
    button->SetAttribute(L"normalimage", L"color='#FF0000FF'");
    button->SetAttribute(L"hotimage", L"color='#FF000080'");
    button->SetAttribute(L"focusedimage", L"color='#FF00FF00'");
    button->SetAttribute(L"focusbordercolor", L"#FFFF00FF");
    t.root->Add(button);  // at (0, 90)-(w, 120)
    w.Paint();
    button->SetFocus();
    w.Paint();
    EXPECT_EQ(0x00FF00u, w.Pixel(50, 105));
    EXPECT_NE(0xFF00FFu, w.Pixel(3, 93));
    w.Move(50, 105);
    w.Paint();
    int dots = 0;
    for (int x = 3; x < 90; ++x)
        dots += w.Pixel(x, 93) == 0xFF00FFu;
    EXPECT_GT(dots, 10);
}

TEST(OptionSelect, WithoutNotificationChangesStateAndLookOnly)
{
    ThreeOptions t;
    Window& w = *t.win;
    t.a->SetAttribute(L"selectedbkcolor", L"#FF00FF00");
    t.a->SetBkColor(0xFFFFFFFF);
    w.Paint();
    EXPECT_EQ(0xFFFFFFu, w.Pixel(50, 15));
    t.a->Selected(true, false);
    t.b->Selected(true, false); // deselects a silently
    t.a->Selected(true, false);
    w.Pump();
    EXPECT_TRUE(t.a->IsSelected());
    EXPECT_FALSE(t.b->IsSelected());
    EXPECT_TRUE(w.log.entries.empty());
    w.Paint();
    EXPECT_EQ(0x00FF00u, w.Pixel(50, 15));
    EXPECT_TRUE(t.a->GetButtonState() & ButtonStateSelected);
}

TEST(OptionSelect, DisabledSelectedKeepsItsLookAndLosesHot)
{
    ThreeOptions t;
    Window& w = *t.win;
    t.a->SetAttribute(L"selectedimage", L"color='#FF112233'");
    w.Move(50, 15);
    t.a->Selected(true, false);
    ASSERT_TRUE(t.a->GetButtonState() & ButtonStateHot);
    t.a->SetEnabled(false);
    EXPECT_EQ(static_cast<UINT>(ButtonStateSelected), t.a->GetButtonState());
    w.Paint();
    EXPECT_EQ(0x112233u, w.Pixel(50, 15));
}

TEST(OptionSelect, NeverShowsThePushedImage)
{
    ThreeOptions t;
    Window& w = *t.win;
    t.c->SetAttribute(L"normalimage", L"color='#FF0000FF'");
    t.c->SetAttribute(L"pushedimage", L"color='#FFFF0000'");
    w.Move(50, 75);
    w.Down(50, 75);
    w.Paint();
    EXPECT_EQ(0x0000FFu, w.Pixel(50, 75));
    w.Up(50, 75);
}

TEST(OptionSelect, SelectedAttributeBeforeAManagerSendsNothing)
{
    COptionUI* o = new COptionUI();
    o->SetAttribute(L"selected", L"true");
    EXPECT_TRUE(o->IsSelected());
    CVerticalLayoutUI* root = new CVerticalLayoutUI();
    root->Add(o);
    Window w(root);
    w.Pump();
    EXPECT_TRUE(w.log.entries.empty());
}

TEST(OptionBasics, ClassesAndInterfaces)
{
    CCheckBoxUI box;
    EXPECT_STREQ(L"CheckBox", box.GetClass());
    EXPECT_EQ(static_cast<void*>(&box), box.GetInterface(L"CheckBox"));
    EXPECT_EQ(static_cast<void*>(static_cast<COptionUI*>(&box)), box.GetInterface(L"Option"));
    EXPECT_EQ(static_cast<void*>(static_cast<CButtonUI*>(&box)), box.GetInterface(L"Button"));
    COptionUI option;
    EXPECT_STREQ(L"Option", option.GetClass());
    EXPECT_EQ(nullptr, option.GetInterface(L"CheckBox"));
}

TEST(OptionGroup, DeletedMemberLeavesTheGroupOfTheManagerItJoined)
{
    // The layout builder lends its manager while attributes are applied and takes it back; an
    // option given its group then sits in that manager's table without a manager of its own.
    ThreeOptions t;
    Window& w = *t.win;
    CWindowManagerUI& pm = w.pm();
    COptionUI* orphan = new COptionUI();
    orphan->SetManager(&pm, nullptr, false);
    orphan->SetAttribute(L"group", L"g");
    orphan->SetManager(nullptr, nullptr, false);
    ASSERT_EQ(3, pm.GetOptionGroup(L"g")->GetSize());
    EXPECT_EQ(&pm, orphan->GetGroupManager());

    orphan->Delete(); // never attached: deleted on its own
    ASSERT_NE(nullptr, pm.GetOptionGroup(L"g"));
    EXPECT_EQ(2, pm.GetOptionGroup(L"g")->GetSize());
    // The next grouped selection walks the group: it must meet live options only.
    w.Click(50, 15);
    w.Click(50, 45);
    EXPECT_TRUE(t.b->IsSelected());
    EXPECT_FALSE(t.a->IsSelected());
}

TEST(OptionGroup, ChangingOrClearingTheGroupMovesTheEntry)
{
    ThreeOptions t;
    CWindowManagerUI& pm = t.win->pm();
    t.a->SetGroup(L"h");
    EXPECT_EQ(1, pm.GetOptionGroup(L"g")->GetSize());
    ASSERT_NE(nullptr, pm.GetOptionGroup(L"h"));
    EXPECT_EQ(1, pm.GetOptionGroup(L"h")->GetSize());
    t.a->SetGroup(nullptr);
    EXPECT_EQ(nullptr, pm.GetOptionGroup(L"h"));
    EXPECT_STREQ(L"", t.a->GetGroup());
    // Without a group the option toggles again.
    t.win->Click(50, 15);
    t.win->Click(50, 15);
    EXPECT_FALSE(t.a->IsSelected());
    EXPECT_EQ(2, t.win->log.Count(L"selectchanged"));
}

TEST(OptionGroup, RemovedFromItsContainerLeavesTheGroup)
{
    ThreeOptions t;
    CWindowManagerUI& pm = t.win->pm();
    t.root->Remove(t.a); // destroyed (possibly after the current message)
    Window::Pump();
    ASSERT_NE(nullptr, pm.GetOptionGroup(L"g"));
    EXPECT_EQ(1, pm.GetOptionGroup(L"g")->GetSize());
    t.b->Selected(true, true);
    EXPECT_EQ(1, t.win->log.Count(L"selectchanged"));
}

TEST(OptionGroup, BuiltButNeverAttachedTreeLeavesTheGroupWhenDeleted)
{
    // A layout built with the window's manager but thrown away before it is attached: its
    // options joined the group while the builder lent them the manager.
    ThreeOptions t;
    Window& w = *t.win;
    CDialogBuilder builder;
    CControlUI* spare = builder.Create(
        L"<Window><VerticalLayout><Option name=\"x\" group=\"g\"/><CheckBox name=\"y\" group=\"g\"/>"
        L"</VerticalLayout></Window>",
        nullptr, &w.pm());
    ASSERT_NE(nullptr, spare);
    ASSERT_EQ(4, w.pm().GetOptionGroup(L"g")->GetSize());
    spare->Delete();
    EXPECT_EQ(2, w.pm().GetOptionGroup(L"g")->GetSize());
    w.Click(50, 15);
    w.Click(50, 45);
    EXPECT_TRUE(t.b->IsSelected());
    EXPECT_FALSE(t.a->IsSelected());
}

TEST(OptionGroup, BuiltThenAttachedTreeStaysGroupedOnce)
{
    ControlsTest::NotifyLog log; // outlives the manager and its tree
    SkinUITest::ManagerHost host(300, 200);
    CWindowManagerUI* pm = &host.pm;
    pm->AddNotifier(&log);
    CDialogBuilder builder;
    CControlUI* root = builder.Create(
        L"<Window><VerticalLayout><Option name=\"x\" group=\"g\" height=\"30\" selected=\"true\"/>"
        L"<Option name=\"y\" group=\"g\" height=\"30\"/><Control/></VerticalLayout></Window>",
        nullptr, pm);
    ASSERT_NE(nullptr, root);
    pm->AttachDialog(root);
    ::UpdateWindow(host.hwnd());
    ASSERT_NE(nullptr, pm->GetOptionGroup(L"g"));
    EXPECT_EQ(2, pm->GetOptionGroup(L"g")->GetSize());
    COptionUI* x = static_cast<COptionUI*>(pm->FindControlByName(L"x"));
    COptionUI* y = static_cast<COptionUI*>(pm->FindControlByName(L"y"));
    ASSERT_NE(nullptr, x);
    ASSERT_NE(nullptr, y);
    EXPECT_TRUE(x->IsSelected());
    log.Clear(); // "selected" applied while the builder lent the manager was reported
    y->Selected(true, true);
    EXPECT_FALSE(x->IsSelected());
    EXPECT_EQ(1, log.Count(L"selectchanged"));
    pm->AttachDialog(new CVerticalLayoutUI()); // the old tree goes after this message
    SkinUITest::ManagerHost::Pump();
    EXPECT_EQ(nullptr, pm->GetOptionGroup(L"g"));
}

TEST(OptionSelect, UnchangedTextCostsNoRepaint)
{
    // The installer's mirroring sets the options' texts ten times a second, mostly unchanged.
    ThreeOptions t;
    Window& w = *t.win;
    for (COptionUI* o : {t.a, static_cast<COptionUI*>(t.c)}) {
        o->SetText(L"Create a shortcut");
        w.Paint();
        ASSERT_FALSE(w.host.HasUpdateRect());
        o->SetText(L"Create a shortcut");
        EXPECT_FALSE(w.host.HasUpdateRect()) << o->GetClass();
        o->SetText(L"Run the program");
        EXPECT_TRUE(w.host.HasUpdateRect()) << o->GetClass();
    }
}
