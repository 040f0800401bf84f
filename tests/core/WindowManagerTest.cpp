// Binding to a window, tree attachment, the registries and the window attributes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/core/WindowManagerTestHost.h"
#include "ui/controls/Container.h"
#include "ui/controls/Control.h"
#include "ui/core/Notify.h"
#include "ui/core/WindowManager.h"

using namespace SkinUI;
using SkinUITest::ManagerHost;

namespace {

// A control that reports its destruction.
class TrackedControl : public CControlUI
{
public:
    // The destructor writes through the flag pointer, so the flag must outlive the control. Null
    // is accepted and switches the report off.
    explicit TrackedControl(bool* destroyed, LPCWSTR name = nullptr) : m_destroyed(destroyed)
    {
        if (name != nullptr) SetName(name);
    }
    ~TrackedControl() override
    {
        if (m_destroyed != nullptr) *m_destroyed = true;
    }

private:
    bool* m_destroyed;
};

// Returns a heap control that nobody owns yet. The caller hands it on, usually by adding it to a
// container.
CControlUI* Named(LPCWSTR name)
{
    CControlUI* control = new CControlUI();
    control->SetName(name);
    return control;
}

// Notifier that appends to two vectors in step, so types[i] and senders[i] describe the same
// notification. A test that clears one has to clear the other as well.
class Recorder : public INotifyUI
{
public:
    void Notify(UINotify& msg) override
    {
        // The text is copied into a wstring, so the record stays readable after the message object
        // is gone.
        types.push_back(msg.type.GetData());
        senders.push_back(msg.sender);
    }
    std::vector<std::wstring> types;
    std::vector<CControlUI*> senders;
};

} // namespace

TEST(WindowManagerInit, AnotherWindowReleasesTheFirstDcAndListsTheManagerOnce)
{
    ManagerHost first;
    ManagerHost second;
    ASSERT_NE(first.hwnd(), nullptr);
    ASSERT_NE(second.hwnd(), nullptr);
    // Both hosts have already listed their own managers, so the later checks compare against this
    // count and not against fixed numbers.
    int listed = CWindowManagerUI::GetManagerCount();
    {
        CWindowManagerUI pm;
        pm.Init(first.hwnd(), L"one");
        HDC firstDc = pm.GetPaintDC();
        ASSERT_NE(firstDc, nullptr);
        EXPECT_EQ(CWindowManagerUI::GetManagerCount(), listed + 1);

        // Binding the same manager to another window replaces the window, DC and name but must not
        // add a second list entry.
        pm.Init(second.hwnd(), L"two");
        EXPECT_EQ(pm.GetPaintWindow(), second.hwnd());
        EXPECT_NE(pm.GetPaintDC(), nullptr);
        EXPECT_STREQ(pm.GetName(), L"two");
        EXPECT_EQ(CWindowManagerUI::GetManagerCount(), listed + 1) << "listed once";
        // A DC that was already given back cannot be released a second time.
        EXPECT_EQ(::ReleaseDC(first.hwnd(), firstDc), 0) << "the first window's DC was released";

        HDC secondDc = pm.GetPaintDC();
        // Binding again to the same window takes the other path: the DC is kept, and a null name
        // reads back as an empty string.
        pm.Init(second.hwnd(), nullptr);
        EXPECT_EQ(pm.GetPaintDC(), secondDc) << "the same window keeps its DC";
        EXPECT_STREQ(pm.GetName(), L"");
        EXPECT_EQ(CWindowManagerUI::GetManagerCount(), listed + 1);
    }
    EXPECT_EQ(CWindowManagerUI::GetManagerCount(), listed) << "destruction leaves the list";
}

TEST(WindowManagerInit, InitResetsThePerWindowTables)
{
    ManagerHost host;
    CWindowManagerUI& pm = host.pm;
    bool destroyed = false;
    // This control never joins a tree, so no container will free it. The group only refers to it,
    // and the test deletes it at the end.
    TrackedControl* option = new TrackedControl(&destroyed);
    pm.AddFont(1, L"Tahoma", 12, false, false, false);
    pm.AddDefaultAttributeList(L"Button", L"x=\"1\"");
    pm.AddWindowCustomAttribute(L"mine", L"1");
    ASSERT_TRUE(pm.AddOptionGroup(L"g", option));
    // The host constructor has already called Init once. This second call on the same window has
    // to clear everything registered since then.
    pm.Init(host.hwnd());
    EXPECT_EQ(pm.GetOwnResources().fonts.GetSize(), 0);
    EXPECT_EQ(pm.GetDefaultAttributeList(L"Button"), nullptr);
    EXPECT_EQ(pm.GetWindowCustomAttribute(L"mine"), nullptr);
    EXPECT_EQ(pm.GetOptionGroup(L"g"), nullptr);
    EXPECT_FALSE(destroyed) << "groups never own their controls";
    delete option;
}

// Two controls share a name under one root. The lookup gives the one added last, while the earlier
// one stays in the tree and still gets its manager.
TEST(WindowManagerNames, LastRegisteredOfTwoEqualNamesWins)
{
    ManagerHost host;
    CContainerUI* root = new CContainerUI();
    CControlUI* a = Named(L"ok");
    CControlUI* b = Named(L"ok");
    root->Add(a);
    root->Add(b);
    root->Add(Named(L"cancel"));
    ASSERT_TRUE(host.pm.AttachDialog(root));
    EXPECT_EQ(host.pm.FindControlByName(L"ok"), b);
    EXPECT_NE(host.pm.FindControlByName(L"cancel"), nullptr);
    EXPECT_EQ(host.pm.FindControlByName(L"missing"), nullptr);
    EXPECT_EQ(host.pm.GetRoot(), root);
    EXPECT_EQ(a->GetManager(), &host.pm);
}

TEST(WindowManagerNames, SecondRootReplacesNamesAndTheOldTreeDiesAfterTheMessage)
{
    ManagerHost host;
    bool oldDestroyed = false;
    CContainerUI* oldRoot = new CContainerUI();
    // The flag shows when the old tree is really freed, and the name exists only in that tree, so
    // a stale entry would be found by looking it up.
    oldRoot->Add(new TrackedControl(&oldDestroyed, L"oldonly"));
    oldRoot->Add(Named(L"both"));
    ASSERT_TRUE(host.pm.AttachDialog(oldRoot));

    CContainerUI* newRoot = new CContainerUI();
    CControlUI* newBoth = Named(L"both");
    newRoot->Add(newBoth);
    // The second attach swaps the name table at once but puts off deleting the old tree, since
    // code of that tree may still be running in the current message.
    ASSERT_TRUE(host.pm.AttachDialog(newRoot));
    EXPECT_EQ(host.pm.FindControlByName(L"both"), newBoth);
    EXPECT_EQ(host.pm.FindControlByName(L"oldonly"), nullptr);
    EXPECT_FALSE(oldDestroyed) << "not before the current message is done";
    // Dispatching the queued messages lets the postponed deletion run.
    ManagerHost::Pump();
    EXPECT_TRUE(oldDestroyed);
}

TEST(WindowManagerNames, RenameRules)
{
    ManagerHost host;
    CContainerUI* root = new CContainerUI();
    CControlUI* a = Named(L"a");
    CControlUI* b = Named(L"b");
    root->Add(a);
    root->Add(b);
    host.pm.AttachDialog(root);

    // A refused rename must leave both entries as they were, which the next two lookups confirm.
    EXPECT_FALSE(host.pm.RenameControl(a, L"b")) << "name held by another control";
    EXPECT_EQ(host.pm.FindControlByName(L"a"), a);
    EXPECT_EQ(host.pm.FindControlByName(L"b"), b);
    EXPECT_TRUE(host.pm.RenameControl(a, L"a")) << "its own name";
    EXPECT_EQ(host.pm.FindControlByName(L"a"), a);
    EXPECT_FALSE(host.pm.RenameControl(a, L""));
    EXPECT_FALSE(host.pm.RenameControl(a, nullptr));
    EXPECT_FALSE(host.pm.RenameControl(nullptr, L"z"));

    // SetName on an attached control also moves its registry entry, so the new name is found and
    // the old one is dropped.
    a->SetName(L"c");
    EXPECT_EQ(host.pm.FindControlByName(L"c"), a);
    EXPECT_EQ(host.pm.FindControlByName(L"a"), nullptr);

    // This control lives on the stack and was never attached, so the host's manager is not its
    // manager and must refuse to rename it.
    CControlUI stranger;
    stranger.SetName(L"s");
    EXPECT_FALSE(host.pm.RenameControl(&stranger, L"t")) << "a control of no or another manager";
}

TEST(WindowManagerNames, RenamingTouchesOnlyTheControlsOwnEntry)
{
    ManagerHost host;
    CContainerUI* root = new CContainerUI();
    CControlUI* a = Named(L"a");
    CControlUI* b = Named(L"b");
    CControlUI* c = Named(L"c");
    root->Add(a);
    root->Add(b);
    root->Add(c);
    host.pm.AttachDialog(root);

    c->SetName(L"b"); // taken: the control carries the name, the registry keeps b's entry
    // The control's current name is "b", but that entry belongs to another control. Removing the
    // old entry by name alone would make b impossible to find, so the owner has to be compared
    // too.
    c->SetName(L"z");
    EXPECT_EQ(host.pm.FindControlByName(L"b"), b) << "another control's entry survives the rename";
    EXPECT_EQ(host.pm.FindControlByName(L"z"), c);

    a->SetName(L"");
    EXPECT_EQ(host.pm.FindControlByName(L"a"), nullptr) << "a control left without a name leaves no entry";
    // The control has no name by now, so taking it out of the tree must not bring back or leave an
    // entry under its earlier name.
    root->Remove(a);
    EXPECT_EQ(host.pm.FindControlByName(L"a"), nullptr);
}

// A control is given focus, a name, a timer and a queued notification, and is then deleted. The
// manager must drop each of these links, since any one left over would point to freed memory.
TEST(WindowManagerNames, DestroyedControlIsForgotten)
{
    ManagerHost host;
    Recorder recorder;
    host.pm.AddNotifier(&recorder);
    CContainerUI* root = new CContainerUI();
    CControlUI* victim = Named(L"victim");
    root->Add(victim);
    host.pm.AttachDialog(root);
    host.pm.SetFocus(victim, false);
    EXPECT_EQ(host.pm.GetFocus(), victim);
    // One second is long enough that the timer is not expected to fire during the test. It only
    // has to be registered.
    ASSERT_TRUE(host.pm.SetTimer(victim, 1, 1000));
    // The last argument queues the notification, so it is still waiting when its sender is
    // deleted.
    host.pm.SendNotify(victim, L"queued", 0, 0, true);
    // Drops whatever was recorded so far, so that the loop below sees only what the pump delivers.
    recorder.types.clear();
    recorder.senders.clear();

    // Passing true leaves the control alive after it is taken out of the tree, which the explicit
    // Delete on the next line depends on.
    root->Remove(victim, true);
    victim->Delete();
    EXPECT_EQ(host.pm.GetFocus(), nullptr);
    EXPECT_EQ(host.pm.FindControlByName(L"victim"), nullptr);
    // False means the manager found no timer for this control and id.
    EXPECT_FALSE(host.pm.KillTimer(victim, 1)) << "its timers are gone";
    ManagerHost::Pump();
    int queued = 0;
    for (size_t i = 0; i < recorder.types.size(); ++i) {
        if (recorder.types[i] != L"queued") continue; // the pump also paints ("windowinit")
        ++queued;
        // The queued notification is still delivered, but its sender has been cleared, so
        // receivers must be ready for a null sender.
        EXPECT_EQ(recorder.senders[i], nullptr);
    }
    EXPECT_EQ(queued, 1);
}

TEST(WindowManagerRegistries, DelayedCleanupDeletesAfterTheMessage)
{
    ManagerHost host;
    bool destroyed = false;
    TrackedControl* control = new TrackedControl(&destroyed);
    host.pm.AddDelayedCleanup(control);
    // Handing a control over for cleanup also ties it to this manager, even though it was never
    // part of a tree.
    EXPECT_EQ(control->GetManager(), &host.pm);
    EXPECT_FALSE(destroyed);
    ManagerHost::Pump();
    EXPECT_TRUE(destroyed);
}

TEST(WindowManagerRegistries, OptionGroups)
{
    CWindowManagerUI pm;
    // Stack controls will do here because a group only refers to its members and does not delete
    // them.
    CControlUI a, b;
    EXPECT_FALSE(pm.AddOptionGroup(nullptr, &a));
    EXPECT_FALSE(pm.AddOptionGroup(L"g", nullptr));
    EXPECT_TRUE(pm.AddOptionGroup(L"g", &a));
    EXPECT_FALSE(pm.AddOptionGroup(L"g", &a)) << "already in the group";
    EXPECT_TRUE(pm.AddOptionGroup(L"g", &b));
    ASSERT_NE(pm.GetOptionGroup(L"g"), nullptr);
    EXPECT_EQ(pm.GetOptionGroup(L"g")->GetSize(), 2);
    pm.RemoveOptionGroup(L"g", &a);
    EXPECT_EQ(pm.GetOptionGroup(L"g")->GetSize(), 1);
    // Taking out the last member removes the group itself, so the lookup gives null and not an
    // empty array.
    pm.RemoveOptionGroup(L"g", &b);
    EXPECT_EQ(pm.GetOptionGroup(L"g"), nullptr) << "the emptied group is removed";
    // The group is already gone here. The call must simply do nothing, so there is no result to
    // check.
    pm.RemoveOptionGroup(L"g", &b);
}

TEST(WindowManagerRegistries, NativeWindowsStayParallelAndUnique)
{
    // The host sits at (100, 100) so that client and screen coordinates differ. The child's left
    // edge is 10 in client coordinates but 110 on the screen.
    ManagerHost host(200, 100, WS_POPUP | WS_VISIBLE, 0, nullptr, 100, 100);
    HWND child = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 10, 20, 30, 40, host.hwnd(), nullptr,
                                   nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    CControlUI owner;
    EXPECT_FALSE(host.pm.AddNativeWindow(nullptr, child));
    EXPECT_FALSE(host.pm.AddNativeWindow(&owner, nullptr));
    EXPECT_TRUE(host.pm.AddNativeWindow(&owner, child));
    EXPECT_FALSE(host.pm.AddNativeWindow(&owner, child)) << "already registered";
    // The rectangle is relative to the host's client area: left 10 and top 20 as created, right 10
    // + 30 = 40, bottom 20 + 40 = 60.
    RECT rc = host.pm.GetNativeWindowRect(child);
    EXPECT_EQ(rc.left, 10);
    EXPECT_EQ(rc.top, 20);
    EXPECT_EQ(rc.right, 40);
    EXPECT_EQ(rc.bottom, 60);
    EXPECT_TRUE(host.pm.RemoveNativeWindow(child));
    // The first removal cleared the entry, so the second finds nothing and reports false.
    EXPECT_FALSE(host.pm.RemoveNativeWindow(child));
    ::DestroyWindow(child);
}

TEST(WindowManagerRegistries, PostPaintList)
{
    CWindowManagerUI pm;
    CControlUI a;
    EXPECT_FALSE(pm.AddPostPaint(nullptr));
    EXPECT_TRUE(pm.AddPostPaint(&a));
    EXPECT_TRUE(pm.AddPostPaint(&a)) << "no duplicate test";
    // The control was added twice and each removal takes out one entry, so two calls succeed and
    // the third fails.
    EXPECT_TRUE(pm.RemovePostPaint(&a));
    EXPECT_TRUE(pm.RemovePostPaint(&a));
    EXPECT_FALSE(pm.RemovePostPaint(&a));
}

// Checks how attribute names and values are matched. Most names here ignore case, colours may be
// written with or without the leading #, and a name that is not recognised is kept as a custom
// attribute.
TEST(WindowManagerAttributes, NamesAndValues)
{
    ManagerHost host;
    CWindowManagerUI& pm = host.pm;

    pm.SetWindowAttribute(L"ShowDirty", L"TRUE");
    EXPECT_TRUE(pm.IsShowDirty());
    // The value is not "true", so the flag goes back to off, which also shows that the upper-case
    // name was recognised.
    pm.SetWindowAttribute(L"SHOWDIRTY", L"yes");
    EXPECT_FALSE(pm.IsShowDirty()) << "only true is true";

    pm.SetWindowAttribute(L"noactivate", L"true");
    EXPECT_TRUE(pm.IsNoActivate());
    pm.SetWindowAttribute(L"NoActivate", L"false");
    EXPECT_TRUE(pm.IsNoActivate()) << "noactivate matches exactly";
    // The differently cased name is not taken as the built-in attribute, so it lands among the
    // custom ones with its value.
    EXPECT_STREQ(pm.GetWindowCustomAttribute(L"NoActivate"), L"false");

    pm.SetWindowAttribute(L"defaultfontcolor", L"#FF336699");
    EXPECT_EQ(pm.GetDefaultFontColor(), 0xFF336699u);
    pm.SetWindowAttribute(L"DisabledFontColor", L"FF336699");
    EXPECT_EQ(pm.GetDefaultDisabledColor(), 0xFF336699u);
    pm.SetWindowAttribute(L"linkfontcolor", L"#80112233");
    EXPECT_EQ(pm.GetDefaultLinkFontColor(), 0x80112233u);
    pm.SetWindowAttribute(L"linkhoverfontcolor", L"FF010203");
    EXPECT_EQ(pm.GetDefaultLinkHoverFontColor(), 0xFF010203u);
    pm.SetWindowAttribute(L"selectedcolor", L"#FFABCDEF");
    EXPECT_EQ(pm.GetDefaultSelectedBkColor(), 0xFFABCDEFu);

    pm.SetWindowAttribute(L"custom", L"first");
    pm.SetWindowAttribute(L"custom", L"second");
    EXPECT_STREQ(pm.GetWindowCustomAttribute(L"custom"), L"first") << "the first value wins";
    // An empty value is not stored, so the lookup gives null, just as for a name that was never
    // set.
    pm.SetWindowAttribute(L"emptyvalue", L"");
    EXPECT_EQ(pm.GetWindowCustomAttribute(L"emptyvalue"), nullptr);
    pm.RemoveAllWindowCustomAttribute();
    EXPECT_EQ(pm.GetWindowCustomAttribute(L"custom"), nullptr);
}

TEST(WindowManagerAttributes, NumberListsNeverReadPastTheirEnd)
{
    struct Case
    {
        const wchar_t* value;
        // Serves as the four expected numbers in order. The size attributes use only the first
        // two, left as cx and top as cy.
        RECT rect;
    };
    // Missing numbers are 0, also when the text ends right after a separator.
    const Case cases[] = {
        {L"1,2,3,4", {1, 2, 3, 4}}, {L"1,2", {1, 2, 0, 0}}, {L"7", {7, 0, 0, 0}},
        {L"", {0, 0, 0, 0}},        {L"5,", {5, 0, 0, 0}},  {L"-1,-2,-3,-4", {-1, -2, -3, -4}},
    };
    for (const Case& c : cases) {
        // A new manager for each case, so that a number left from an earlier case cannot hide one
        // that was not reset to 0.
        CWindowManagerUI pm;
        pm.SetWindowAttribute(L"caption", c.value);
        pm.SetWindowAttribute(L"sizebox", c.value);
        pm.SetWindowAttribute(L"roundcorner", c.value);
        pm.SetWindowAttribute(L"mininfo", c.value);
        pm.SetWindowAttribute(L"maxinfo", c.value);
        RECT caption = pm.GetCaptionRect();
        RECT sizebox = pm.GetSizeBox();
        EXPECT_TRUE(EqualRect(&caption, &c.rect)) << "caption";
        EXPECT_TRUE(EqualRect(&sizebox, &c.rect)) << "sizebox";
        // Attributes that hold a size ignore the third and fourth numbers: "1,2,3,4" gives cx 1
        // and cy 2, and "5," gives cx 5 and cy 0.
        EXPECT_EQ(pm.GetRoundCorner().cx, c.rect.left);
        EXPECT_EQ(pm.GetRoundCorner().cy, c.rect.top);
        EXPECT_EQ(pm.GetMinInfo().cx, c.rect.left);
        EXPECT_EQ(pm.GetMinInfo().cy, c.rect.top);
        EXPECT_EQ(pm.GetMaxInfo().cx, c.rect.left);
        EXPECT_EQ(pm.GetMaxInfo().cy, c.rect.top);
    }
}

TEST(WindowManagerAttributes, NumberListStopsAtTheTerminator)
{
    // Digits stored after the terminator must not be taken for the missing numbers.
    const wchar_t value[] = L"7\0" L"9,9,9";
    CWindowManagerUI pm;
    // A parser that steps over the terminator to look for the next number would read the 9s behind
    // it and give a top of 9 instead of 0.
    pm.SetWindowAttribute(L"caption", value);
    RECT caption = pm.GetCaptionRect();
    RECT expected = {7, 0, 0, 0};
    EXPECT_TRUE(EqualRect(&caption, &expected))
        << caption.left << "," << caption.top << "," << caption.right << "," << caption.bottom;
    pm.SetWindowAttribute(L"mininfo", value);
    EXPECT_EQ(pm.GetMinInfo().cy, 0);
}

TEST(WindowManagerAttributes, SizeResizesTheWindowOnlyBeforeARootExists)
{
    ManagerHost host(200, 100);
    // There is no root yet, so the attribute resizes the real window at once. The single number is
    // the width.
    host.pm.SetWindowAttribute(L"size", L"150");
    RECT rc;
    ::GetWindowRect(host.hwnd(), &rc);
    EXPECT_EQ(rc.right - rc.left, 150);
    EXPECT_EQ(rc.bottom - rc.top, 0) << "a short list gives 0 for the height";

    host.pm.SetWindowAttribute(L"Size", L"120,80");
    ::GetWindowRect(host.hwnd(), &rc);
    EXPECT_EQ(rc.right - rc.left, 120);
    EXPECT_EQ(rc.bottom - rc.top, 80);

    // From here on a root exists, so SetInitSize stores 300 by 200 while the window stays at 120
    // by 80.
    host.pm.AttachDialog(new CControlUI());
    host.pm.SetInitSize(300, 200);
    EXPECT_EQ(host.pm.GetInitSize().cx, 300);
    EXPECT_EQ(host.pm.GetInitSize().cy, 200);
    ::GetWindowRect(host.hwnd(), &rc);
    EXPECT_EQ(rc.right - rc.left, 120) << "with a root only the stored size changes";
}

TEST(WindowManagerAttributes, OpacityTakesTheLowByteAndFadesThroughThePlatform)
{
    ManagerHost host;
    // Starts with per-pixel layering on, so the test can show that setting an opacity switches it
    // off.
    host.pm.SetLayered(true);
    ASSERT_TRUE(host.pm.IsLayered());
    // 384 is 256 + 128, so keeping only the low byte leaves 128.
    host.pm.SetWindowAttribute(L"Opacity", L"384"); // 0x180: low byte 128
    EXPECT_EQ(host.pm.GetOpacity(), 128);
    EXPECT_FALSE(host.pm.IsLayered()) << "per-pixel layering is off";
    // KillTimer returns 0 when the window has no timer with this id, so false here proves it was
    // already stopped.
    EXPECT_FALSE(::KillTimer(host.hwnd(), LAYERED_UPDATE_TIMER_ID)) << "its 10 ms repaint timer stopped with it";
    // The extended style must stay on although per-pixel layering is off, because a constant alpha
    // needs a layered window too.
    EXPECT_NE(::GetWindowLongW(host.hwnd(), GWL_EXSTYLE) & WS_EX_LAYERED, 0);
    BYTE alpha = 0;
    DWORD flags = 0;
    COLORREF key = 0;
    // This call succeeds only for a window whose alpha was set through SetLayeredWindowAttributes,
    // so it also shows which way of layering is in use.
    ASSERT_TRUE(::GetLayeredWindowAttributes(host.hwnd(), &key, &alpha, &flags));
    EXPECT_EQ(alpha, 128);
    EXPECT_NE(flags & LWA_ALPHA, 0u);
}
