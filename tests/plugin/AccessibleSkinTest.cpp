// The skin over a real wizard as a screen reader meets it: the tree of every page through
// AccessibleObjectFromWindow, the default action of "next", focus events, and the alert that ends
// an installation.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>
#include <windows.h>
#include <commctrl.h>
#include "plugin/PluginCore.h"
#include "plugin/PluginState.h"
#include "plugin/Skin.h"
#include "tests/core/AccessibleTestSupport.h"
#include "tests/plugin/NsisHost.h"
#include "tests/plugin/PluginFixture.h"
#include "tests/plugin/SkinFolder.h"
#include "tests/plugin/TestWizard.h"
#include "ui/controls/Control.h"

using namespace AccessibleTest;
using namespace PluginTest;
using namespace Vantrel;

namespace {

// The test layout with the names an author gives image-only controls and unlabelled fields.
std::string NamedLayout()
{
    std::string xml = TestLayout("size=\"640,400\"");
    // Each search key includes the closing quote, so a longer name that merely starts the same
    // does not match. Each addition starts with a blank to keep the attributes apart: name="path"
    // becomes name="path" accname="Destination folder".
    const struct {
        const char* after;
        const char* add;
    } names[] = {
        {"name=\"minimize\"", " accname=\"Minimize\""},
        {"name=\"close\"", " accname=\"Close\""},
        {"name=\"brandSidebar\"", " accname=\"Vantrel\""},
        {"name=\"path\"", " accname=\"Destination folder\""},
        {"name=\"browse\"", " text=\"Browse\""},
        {"name=\"detailsToggle\"", " text=\"Details\""},
    };
    for (const auto& n : names) {
        // Only the first occurrence is extended, and a key the layout lacks is skipped, leaving
        // that control without the added attribute.
        const size_t at = xml.find(n.after);
        if (at != std::string::npos)
            xml.insert(at + strlen(n.after), n.add);
    }
    return xml;
}

// Drives the plug-in through the same calls an installer script makes, with arguments on an NSIS
// stack, against a fresh wizard and skin folder for each test. Attach has to succeed before the
// helpers that reach into the skin are used, which is why the tests assert its result first.
class AccessibleSkin : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetPluginState(CreateToolkitSkin);
        wizard_.reset(new TestWizard());
        folder_.reset(new SkinFolder(L"accessible-skin"));
        folder_->Write(L"layout-1033.xml", NamedLayout());
        folder_->Write(L"logo.bmp", SolidBmp(8, 8, RGB(40, 90, 200)));
    }
    std::wstring Attach(const std::wstring& folder, const std::wstring& language = L"1033")
    {
        NsisStack stack;
        stack.PushArguments({folder, L"v1.2", language});
        // The call takes its arguments from the stack and leaves its result there, so the value
        // popped afterwards is the plug-in's answer, "ok" on success.
        DoAttach(wizard_->host(), stack.stringSize(), stack.top(), nullptr);
        return stack.Pop();
    }
    void TearDown() override
    {
        // The skin is taken down and retired skins are reaped while the wizard's windows and the
        // skin folder still exist. Only then are those two released and the shared plug-in state
        // reset for the next test.
        Teardown();
        ReapRetiredSkins();
        wizard_.reset();
        folder_.reset();
        ResetPluginState(CreateToolkitSkin);
    }
    void ShowPage(const std::wstring& name, const std::wstring& title)
    {
        NsisStack stack;
        // The description is derived from the title, so the title PAGE makes the description
        // control read "Description of PAGE", which the page test expects.
        stack.PushArguments({name, Handle(wizard_->page()), title, L"Description of " + title});
        DoShowPage(wizard_->host(), stack.stringSize(), stack.top(), nullptr);
        UpdateWindow(SkinHwnd());  // lays the page out
    }
    void Bind(const std::wstring& name, int id)
    {
        NsisStack stack;
        stack.PushArguments({name, Handle(wizard_->item(id))});
        DoBind(wizard_->host(), stack.stringSize(), stack.top(), nullptr);
        UpdateWindow(SkinHwnd());
    }
    // The downcast relies on the state having been reset with CreateToolkitSkin. The pointer is
    // fetched anew on each call instead of being kept, so the helpers follow whichever skin is
    // current.
    Skin* TheSkin() { return static_cast<Skin*>(State().skin); }
    HWND SkinHwnd() { return TheSkin()->GetHwnd(); }
    SkinUI::CControlUI* Find(const wchar_t* name) { return TheSkin()->manager().FindControlByName(name); }
    LONG Id(const wchar_t* name) { return TheSkin()->manager().GetAccessibleId(Find(name)); }
    int Commands(WORD id)
    {
        int n = 0;
        // Adds one for each recorded command that has this id and was sent to the host window;
        // commands to other windows do not count.
        for (const WizardCommand& c : wizard_->commands())
            n += c.target == wizard_->host() && c.id == id;
        return n;
    }
    // 3 enables both buttons, 1 only next, 2 only close and 0 neither. The skin's own buttons are
    // not touched here; the tests call SyncFromHost when the skin is to take the change over.
    void SetHostButtons(int buttons)  // bit 0 next, bit 1 close
    {
        EnableWindow(wizard_->item(IdNext), (buttons & 1) != 0);
        EnableWindow(wizard_->item(IdClose), (buttons & 2) != 0);
    }

    // Declared first, so it is constructed before the other members and destroyed after them.
    ComScope com_;
    std::unique_ptr<TestWizard> wizard_;
    std::unique_ptr<SkinFolder> folder_;
};

struct Seen {
    const wchar_t* control;
    LONG role;
    const wchar_t* name;
};

}  // namespace

// Compares the accessible children with an ordered list: the top rows, the page's own controls,
// then the bottom rows. Order matters as well as content, because children are matched by index.
TEST_F(AccessibleSkin, EveryPageShowsItsControlsToScreenReaders)
{
    ASSERT_EQ(Attach(folder_->path()), L"ok");
    Bind(L"path", IdPath);
    const Seen top[] = {{L"minimize", ROLE_SYSTEM_PUSHBUTTON, L"Minimize"},
                        {L"title", ROLE_SYSTEM_STATICTEXT, L"PAGE"},
                        {L"description", ROLE_SYSTEM_STATICTEXT, L"Description of PAGE"},
                        {L"brandSidebar", ROLE_SYSTEM_GRAPHIC, L"Vantrel"},
                        {L"progress", ROLE_SYSTEM_PROGRESSBAR, L""}};
    // The skin's cancel button carries the wizard's cancel text.
    const Seen bottom[] = {{L"cancel", ROLE_SYSTEM_PUSHBUTTON, L"Cancel"},
                           {L"back", ROLE_SYSTEM_PUSHBUTTON, L"< Back"},
                           {L"next", ROLE_SYSTEM_PUSHBUTTON, L"Next >"},
                           {L"close", ROLE_SYSTEM_PUSHBUTTON, L"Close"},
                           {L"version", ROLE_SYSTEM_STATICTEXT, L"v1.2"}};
    struct Page {
        const wchar_t* name;
        std::vector<Seen> own;  // between the top and the bottom rows
    } const pages[] = {
        {L"welcome", {}},
        {L"directory",
         {{L"path", ROLE_SYSTEM_TEXT, L"Destination folder"}, {L"browse", ROLE_SYSTEM_PUSHBUTTON, L"Browse"}}},
        {L"progress",
         {{L"status", ROLE_SYSTEM_STATICTEXT, L"Extract: app.exe"},
          {L"detailsToggle", ROLE_SYSTEM_PUSHBUTTON, L"Details"}}},
        {L"finish", {}},
    };
    for (const Page& page : pages) {
        SCOPED_TRACE(page.name);
        ShowPage(page.name, L"PAGE");
        if (std::wstring(page.name) == L"directory")
            Bind(L"path", IdPath);
        // Built afresh for each page because welcome removes an entry. Welcome expects 5 - 1 + 0 +
        // 5 = 9 children, directory and progress 5 + 2 + 5 = 12, and finish 10.
        std::vector<Seen> expected(std::begin(top), std::end(top));
        if (std::wstring(page.name) == L"welcome")
            expected.erase(expected.begin() + 2);  // the welcome page has no description
        expected.insert(expected.end(), page.own.begin(), page.own.end());
        expected.insert(expected.end(), std::begin(bottom), std::end(bottom));
        Ref<IAccessible> client = ClientOf(SkinHwnd());
        ASSERT_TRUE(client);
        std::vector<Ref<IAccessible>> children = Children(client.Get());
        // Stops the test on a different count, since the loop below indexes children by the
        // positions of the expected list.
        ASSERT_EQ(children.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(expected[i].control);
            ASSERT_TRUE(children[i]);
            EXPECT_EQ(Role(children[i].Get()), expected[i].role);
            EXPECT_EQ(Name(children[i].Get()), expected[i].name);
            // The control's position is relative to the skin window while accessible locations are
            // in screen coordinates, so it is converted before the two rectangles are compared.
            const RECT want = ScreenRect(SkinHwnd(), Find(expected[i].control)->GetPos());
            const RECT got = Location(children[i].Get());
            EXPECT_TRUE(EqualRect(&want, &got));
            // Masks out the other state bits, such as focused or focusable, which may differ
            // between controls; only hidden or disabled ones fail.
            EXPECT_EQ(State(children[i].Get()) & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_UNAVAILABLE), 0);
        }
    }
    // The page's states follow the wizard's: its own next button off, the skin's unavailable.
    Ref<IAccessible> client = ClientOf(SkinHwnd());
    // Disabling the wizard's button alone is not enough: SyncFromHost carries the state over to
    // the skin, and only then is the accessible state read.
    EnableWindow(wizard_->item(IdNext), FALSE);
    SyncFromHost();
    EXPECT_NE(State(client.Get(), Id(L"next")) & STATE_SYSTEM_UNAVAILABLE, 0);
    EXPECT_EQ(Value(client.Get(), Id(L"progress")), L"0%");
}

TEST_F(AccessibleSkin, DefaultActionOfNextMovesTheWizard)
{
    ASSERT_EQ(Attach(folder_->path()), L"ok");
    ShowPage(L"directory", L"Choose");
    Ref<IAccessible> client = ClientOf(SkinHwnd());
    ASSERT_TRUE(client);
    // Drops whatever showing the page may have recorded, so the counts below start from zero.
    wizard_->commands().clear();
    EXPECT_EQ(DefaultAction(client.Get(), Id(L"next")), L"Press");
    EXPECT_EQ(client->accDoDefaultAction(Child(Id(L"next"))), S_OK);
    // The command is counted only after messages have been pumped, so the check does not depend on
    // the action delivering it before it returns.
    Pump(20);
    EXPECT_EQ(Commands(IdNext), 1);
    EXPECT_EQ(client->accDoDefaultAction(Child(Id(L"close"))), S_OK);
    Pump(20);
    EXPECT_EQ(Commands(IdClose), 1);
    // A skin control the wizard has switched off does nothing.
    EnableWindow(wizard_->item(IdNext), FALSE);
    SyncFromHost();
    EXPECT_EQ(client->accDoDefaultAction(Child(Id(L"next"))), E_FAIL);
    Pump(20);
    // Still 1 from the first press: a command sent despite the failure code would make it 2.
    EXPECT_EQ(Commands(IdNext), 1);
}

// Moves the real keyboard focus.
TEST_F(AccessibleSkin, FocusSerialEventsFollowTabAndNeverNameTheWizardsHiddenControls)
{
    ASSERT_EQ(Attach(folder_->path()), L"ok");
    ShowPage(L"directory", L"Choose");
    Bind(L"path", IdPath);
    SetForegroundWindow(wizard_->host());
    TheSkin()->FocusNext();
    ASSERT_EQ(GetFocus(), SkinHwnd());
    // Created only after the skin has the focus, so the log is about the Tab key and what follows,
    // not about the setup.
    WinEventLog events;
    // Tab from "next" goes on to "close", then round to the page's edit.
    PostMessageW(SkinHwnd(), WM_KEYDOWN, VK_TAB, 0);
    Pump(20);
    ASSERT_EQ(TheSkin()->manager().GetFocus(), Find(L"close"));
    // Guards the call to back() below, which must not be made on an empty list.
    ASSERT_FALSE(events.Of(SkinHwnd(), EVENT_OBJECT_FOCUS).empty());
    EXPECT_EQ(events.Of(SkinHwnd(), EVENT_OBJECT_FOCUS).back().child, Id(L"close"));
    Ref<IAccessible> client = ClientOf(SkinHwnd());
    VARIANT focus;
    ASSERT_EQ(client->get_accFocus(&focus), S_OK);
    // A focused child is reported as an object of its own, not as a child id. The caller owns the
    // reference in the VARIANT and releases it after reading the name.
    ASSERT_EQ(focus.vt, VT_DISPATCH);
    EXPECT_EQ(Name(reinterpret_cast<IAccessible*>(focus.pdispVal)), L"Close");
    focus.pdispVal->Release();

    // The installer focuses its own (hidden) controls on a page change: the skin keeps the focus.
    events.Clear();
    // Two controls in a row, so the skin has to win the focus back from more than a single
    // attempt. Afterwards both the window focus and the skin's inner focus must be as before, and
    // no focus event may have come from either wizard control.
    SetFocus(wizard_->item(IdNext));
    SetFocus(wizard_->item(IdPath));
    Pump(20);
    EXPECT_EQ(GetFocus(), SkinHwnd());
    for (int id : {IdNext, IdPath})
        EXPECT_EQ(events.CountFor(wizard_->item(id), EVENT_OBJECT_FOCUS), 0) << id;
    EXPECT_EQ(TheSkin()->manager().GetFocus(), Find(L"close"));
}

TEST_F(AccessibleSkin, TheEndOfAnInstallationIsAnnouncedOnce)
{
    ASSERT_EQ(Attach(folder_->path()), L"ok");
    // Host buttons tick by tick (bit 0 next, bit 1 close) and the alert the last tick raises.
    struct Case {
        const char* what;
        // The first entry is the state in force before the progress page is shown; the loop plays
        // the rest, one sync each. In "completed", 3 is the start, the two 0s are work in
        // progress, the first 1 is the end and the second 1 must not announce it again.
        std::vector<int> ticks;
        const wchar_t* status;
        const wchar_t* alert;  // null: none
    } const cases[] = {
        {"completed", {3, 0, 0, 1, 1}, L"Completed", L"Completed"},
        {"aborted", {3, 0, 2, 2}, L"Could not write the file", L"Could not write the file"},
        {"faster than a tick", {3, 1}, L"Completed", L"Completed"},
        {"no status line", {3, 0, 1}, L"", L"PAGE"},
        {"still working", {3, 0, 0}, L"Extract: app.exe", nullptr},
        {"nothing changed", {1, 1}, L"Completed", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Leaving the progress page between cases makes each case enter it anew, with its buttons
        // and status text set beforehand.
        ShowPage(L"directory", L"Choose");  // the page before
        SetHostButtons(c.ticks.front());
        SetWindowTextW(wizard_->item(IdStatus), L"Extract: app.exe");
        ShowPage(L"progress", L"PAGE");
        Ref<IAccessible> client = ClientOf(SkinHwnd());
        // Starts after the progress page is up, so events from showing it are not counted among
        // those of the ticks.
        WinEventLog events;
        for (size_t i = 1; i < c.ticks.size(); ++i) {
            // Exactly one enabled button marks the end, next for success and close for failure.
            // While the value is 0 the status keeps its "Extract" text.
            if (c.ticks[i] == 1 || c.ticks[i] == 2)  // the installer has ended: its last words
                SetWindowTextW(wizard_->item(IdStatus), c.status);
            SetHostButtons(c.ticks[i]);
            SyncFromHost();
        }
        Pump(0);
        const std::vector<WinEvent> alerts = events.Of(SkinHwnd(), EVENT_SYSTEM_ALERT);
        // "still working" never leaves 0, and "nothing changed" already had next alone enabled
        // when the page appeared, so neither counts as an end.
        if (c.alert == nullptr) {
            EXPECT_TRUE(alerts.empty());
            continue;
        }
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(Role(client.Get(), alerts[0].child), ROLE_SYSTEM_ALERT);
        // With an empty status line the alert falls back to the page title, hence PAGE in that
        // case.
        EXPECT_EQ(Name(client.Get(), alerts[0].child), c.alert);
        // The status line's new words were told as a name change too.
        if (c.status[0] != L'\0') {
            // Exactly one, even where two ticks write the same status text, as in "completed":
            // repeating the words must not be told again.
            EXPECT_EQ(events.Count(SkinHwnd(), EVENT_OBJECT_NAMECHANGE, Id(L"status")), 1);
        }
    }
    // The next page withdraws the alert.
    SetHostButtons(3);
    ShowPage(L"finish", L"Done");
    Ref<IAccessible> client = ClientOf(SkinHwnd());
    for (const Ref<IAccessible>& child : Children(client.Get()))
        EXPECT_NE(Role(child.Get()), ROLE_SYSTEM_ALERT);

    // An installer that closes its progress page by itself when done goes on to the next page: that
    // page's title tells of the end.
    ShowPage(L"progress", L"Installing");
    SetHostButtons(0);
    SyncFromHost();
    WinEventLog events;
    // There is deliberately no SyncFromHost after this, so the change from 0 to 1 is first met
    // while the next page is being shown, and the alert carries the new page's title instead of
    // the old status.
    SetHostButtons(1);
    ShowPage(L"finish", L"Completing Test Setup");
    Pump(0);
    const std::vector<WinEvent> alerts = events.Of(SkinHwnd(), EVENT_SYSTEM_ALERT);
    ASSERT_EQ(alerts.size(), 1u);
    client = ClientOf(SkinHwnd());
    EXPECT_EQ(Name(client.Get(), alerts[0].child), L"Completing Test Setup");
}

namespace {

// Every element below an object, depth first: how many, the unnamed ones, the names of the pictures.
struct Survey {
    int seen = 0;
    std::vector<std::wstring> unnamed;
    std::vector<std::wstring> graphics;
};

// Visits each child before its own children and adds to the one survey passed down. The starting
// object itself is not counted, and null children are skipped.
void Walk(IAccessible* object, Survey& survey)
{
    for (const Ref<IAccessible>& child : Children(object)) {
        if (!child)
            continue;
        ++survey.seen;
        const std::wstring name = Name(child.Get());
        // An element without a name can only be identified by its role number and top edge, so a
        // text field at height 310 is listed as "42 at 310".
        if (name.empty())
            survey.unnamed.push_back(std::to_wstring(Role(child.Get())) + L" at " +
                                     std::to_wstring(Location(child.Get()).top));
        if (Role(child.Get()) == ROLE_SYSTEM_GRAPHIC)
            survey.graphics.push_back(name);
        Walk(child.Get(), survey);
    }
}

}  // namespace

TEST_F(AccessibleSkin, DemoSkinNamesEveryElementOfEveryPageInEveryLanguage)
{
    const std::wstring demo = std::wstring(SKINUI_FIXTURES_DIR) + L"..\\..\\examples\\skin";
    for (const wchar_t* language : {L"1033", L"2052", L"1041", L"1028"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(language)));
        // Attaches again for each language within the same test, without a teardown in between, so
        // later languages replace a skin that is already in place.
        ASSERT_EQ(Attach(demo, language), L"ok");
        for (const wchar_t* page : {L"welcome", L"directory", L"maintenance", L"progress", L"finish", L"uninstall"}) {
            SCOPED_TRACE(testing::PrintToString(std::wstring(page)));
            ShowPage(page, L"PAGE");
            // The same binds run on each page, whichever controls it shows, and their results are
            // not checked. Three option names share one wizard check box, which is enough to give
            // them a text.
            Bind(L"path", IdPath);
            Bind(L"choice1", IdCheckRun);
            Bind(L"run", IdCheckRun);
            Bind(L"deleteData", IdCheckRun);
            Ref<IAccessible> client = ClientOf(SkinHwnd());
            ASSERT_TRUE(client);
            Survey survey;
            Walk(client.Get(), survey);
            // Keeps the next check from passing on an empty or nearly empty tree, where nothing
            // could be unnamed.
            EXPECT_GT(survey.seen, 8);
            EXPECT_TRUE(survey.unnamed.empty()) << testing::PrintToString(survey.unnamed);
            // The logo is no decoration: it is there, and named.
            EXPECT_EQ(survey.graphics, std::vector<std::wstring>{L"Vantrel"});
        }
    }
}

