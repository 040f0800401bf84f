// The toolkit skin over a real wizard: creation from layout files, mirroring and notifications.
#include <gtest/gtest.h>

#include <memory>
#include <windows.h>
#include <commctrl.h>
#include "plugin/BrandImage.h"
#include "plugin/HostTakeover.h"
#include "plugin/LayoutSelect.h"
#include "plugin/PluginCore.h"
#include "plugin/PluginState.h"
#include "plugin/Skin.h"
#include "tests/plugin/NsisHost.h"
#include "tests/plugin/PluginFixture.h"
#include "tests/plugin/SkinFolder.h"
#include "tests/plugin/TestWizard.h"
#include "ui/controls/Control.h"
#include "ui/controls/Option.h"
#include "ui/controls/Progress.h"

using namespace PluginTest;
using namespace Vantrel;

namespace {

// A missing control gives a marker text, so a comparison fails with a readable message instead of
// a null access.
std::wstring Text(SkinUI::CControlUI* control)
{
    return control != nullptr ? std::wstring(control->GetText().GetData()) : L"<missing>";
}

// Sets up a wizard and a skin folder with a complete English layout, but does not attach. Tests
// can therefore change files, windows or texts first and then call Attach themselves.
class SkinWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        Reset();
        wizard_.reset(new TestWizard());
        folder_.reset(new SkinFolder(L"skin-window"));
        folder_->Write(L"layout-1033.xml", TestLayout("size=\"640,400\""));
    }
    void TearDown() override
    {
        // The skin goes while its host window still exists, and the folder goes only after the
        // skin that was loaded from it.
        Teardown();
        ReapRetiredSkins();
        wizard_.reset();
        folder_.reset();
        Reset();
    }
    static void Reset() { ResetPluginState(CreateToolkitSkin); }
    std::wstring Attach(const std::wstring& language = L"1033")
    {
        NsisStack stack;
        stack.PushArguments({folder_->path(), L"v1.2", language});
        DoAttach(wizard_->host(), stack.stringSize(), stack.top(), nullptr);
        return stack.Pop();
    }
    // Announces a page as the installer does: name, the page window's handle as decimal text,
    // title and description, with the name popped first. Anything left on the stack is freed
    // unread.
    void ShowPage(const std::wstring& name, const std::wstring& title = L"Title",
                  const std::wstring& description = L"Description")
    {
        NsisStack stack;
        stack.PushArguments({name, Handle(wizard_->page()), title, description});
        DoShowPage(wizard_->host(), stack.stringSize(), stack.top(), nullptr);
    }
    // Ties a skin control's name to the wizard control with this id, whose handle travels as
    // decimal text.
    void Bind(const std::wstring& name, int id)
    {
        NsisStack stack;
        stack.PushArguments({name, Handle(wizard_->item(id))});
        DoBind(wizard_->host(), stack.stringSize(), stack.top(), nullptr);
    }
    Skin* TheSkin() { return static_cast<Skin*>(State().skin); }
    // Looks the control up in the current skin's tree on each call, so after a rebuild it returns
    // the new control. It needs an attached skin, and gives null for an unknown name.
    SkinUI::CControlUI* Find(const wchar_t* name) { return TheSkin()->manager().FindControlByName(name); }
    // Hands the skin a notification directly, as if the control had raised it. The handler has run
    // when Send returns, and no mouse position or layout is involved.
    void Send(const wchar_t* type, SkinUI::CControlUI* sender)
    {
        SkinUI::UINotify msg;
        msg.type = type;
        msg.sender = sender;
        TheSkin()->Notify(msg);
    }
    // Counts the recorded commands for one window and id since the list was last cleared. The
    // target tells commands to the host apart from those to the page.
    int Commands(HWND target, WORD id)
    {
        int n = 0;
        for (const WizardCommand& c : wizard_->commands())
            n += c.target == target && c.id == id;
        return n;
    }

    std::unique_ptr<TestWizard> wizard_;
    std::unique_ptr<SkinFolder> folder_;
};

}  // namespace

TEST_F(SkinWindow, BuildsTheLayoutOverTheHost)
{
    ASSERT_EQ(Attach(), L"ok");
    ASSERT_NE(TheSkin(), nullptr);
    EXPECT_TRUE(TheSkin()->IsReady());
    wchar_t className[64] = {};
    GetClassNameW(TheSkin()->GetHwnd(), className, 64);
    // The class name is spelled out rather than taken from the constant, so a change of the
    // constant shows up here.
    EXPECT_STREQ(className, L"VantrelProInstallerUI");
    const int dpi = GetWindowDpi(wizard_->host());
    // Layout sizes are for 96 DPI and the test may run at any scaling: at 144 DPI the 640 x 400
    // window has to measure 960 x 600.
    EXPECT_EQ(WindowSize(wizard_->host()).cx, MulDiv(640, dpi, 96));
    EXPECT_EQ(WindowSize(wizard_->host()).cy, MulDiv(400, dpi, 96));
    EXPECT_EQ(WindowSize(TheSkin()->GetHwnd()).cx, MulDiv(640, dpi, 96));
    EXPECT_EQ(Text(Find(L"version")), L"v1.2");
}

TEST_F(SkinWindow, BuildsFromItsInputsAlone)
{
    // No Attach: the plug-in's state knows no folder, layout or version; the skin reads only
    // the record it is given, and the page it points to.
    folder_->Write(L"other-name.xml", TestLayout("size=\"640,400\""));
    folder_->Write(L"logo.bmp", SolidBmp(20, 10, RGB(255, 0, 0)));
    // The inputs only point to this record, so it has to outlive the skin's use of it.
    PageState page;
    page.pageName = L"directory";
    page.pageTitle = L"Where";
    SkinInputs inputs;
    inputs.instance = GetModuleHandleW(nullptr);
    inputs.hostWindow = wizard_->host();
    inputs.skinFolder = folder_->path();
    // The name does not follow the "layout-<id>.xml" pattern, so the skin cannot have found the
    // file by a language search.
    inputs.layoutPath = folder_->path() + L"\\other-name.xml";
    inputs.versionText = L"v9";
    inputs.dpi = 96;
    inputs.page = &page;
    // This skin belongs to the test and not to the plug-in's state. No Teardown will end it, so
    // its window is destroyed by hand below, before the object goes out of scope.
    Skin skin;
    ASSERT_TRUE(skin.CreateView(inputs));
    skin.ApplyPageControls();
    SkinUI::CWindowManagerUI& manager = skin.manager();
    EXPECT_EQ(Text(manager.FindControlByName(L"version")), L"v9");
    EXPECT_EQ(Text(manager.FindControlByName(L"title")), L"Where");
    EXPECT_TRUE(manager.FindControlByName(L"directoryControls")->IsVisible());
    // The DPI comes from the inputs, fixed at 96, so the height is exactly 64 whatever the scaling
    // of the host's screen.
    EXPECT_EQ(manager.FindControlByName(L"title")->GetFixedHeight(), 64);  // scaled for inputs.dpi
    auto* brand = static_cast<BrandImage*>(manager.FindControlByName(L"brandSidebar"));
    ASSERT_NE(brand, nullptr);
    EXPECT_TRUE(brand->picture().HasPicture());
    DestroyWindow(skin.GetHwnd());
    // Without a page to read there is no skin.
    inputs.page = nullptr;
    Skin pageless;
    EXPECT_FALSE(pageless.CreateView(inputs));
    EXPECT_EQ(pageless.GetHwnd(), nullptr);
}

TEST_F(SkinWindow, LayoutsThatDoNotBuildFail)
{
    // The cases cover a missing required control, text that is no XML, a bad byte after an
    // otherwise complete document, and a file without content. The bad byte at the very end shows
    // that the whole file is checked.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"no details", TestLayout("size=\"640,400\"", {"details"})},
        {"no next", TestLayout("size=\"640,400\"", {"next"})},
        {"not xml", "just text"},
        {"invalid utf-8", TestLayout("size=\"640,400\"") + "\xFF"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        // The same file is overwritten in each pass and the wizard stays the same, so a failed
        // Attach must also leave the host fit for the next try.
        folder_->Write(L"layout-1033.xml", c.bytes);
        EXPECT_EQ(Attach(), L"Unable to load installer layout.xml") << c.what;
        EXPECT_EQ(State().skin, nullptr) << c.what;
        // No half-built skin window may stay behind as a child of the host.
        EXPECT_EQ(FindWindowExW(wizard_->host(), nullptr, kSkinWindowClass, nullptr), nullptr) << c.what;
        EXPECT_TRUE(wizard_->visible(IdNext)) << c.what;
    }
}

TEST_F(SkinWindow, ByteOrderMarkAndLeadingSpaceStillBuild)
{
    // The first file starts with the three bytes of the UTF-8 mark followed by white space, the
    // second has white space alone. The second Attach runs over the first, without a Detach
    // between them.
    folder_->Write(L"layout-1033.xml", "\xEF\xBB\xBF \r\n\t" + TestLayout("size=\"640,400\""));
    EXPECT_EQ(Attach(), L"ok");
    folder_->Write(L"layout-1033.xml", "\r\n  " + TestLayout("size=\"640,400\""));
    EXPECT_EQ(Attach(), L"ok");
}

TEST_F(SkinWindow, LayoutWithoutSizeGetsTheCreationSize)
{
    folder_->Write(L"layout-1033.xml", TestLayout(""));
    ASSERT_EQ(Attach(), L"ok");
    // Without a size in the root element the window keeps the 720 x 480 it is created with, scaled
    // by the host's DPI.
    EXPECT_EQ(WindowSize(wizard_->host()).cx, MulDiv(720, GetWindowDpi(wizard_->host()), 96));
    EXPECT_EQ(WindowSize(wizard_->host()).cy, MulDiv(480, GetWindowDpi(wizard_->host()), 96));
}

TEST_F(SkinWindow, PagesShowTheirControls)
{
    ASSERT_EQ(Attach(), L"ok");
    ShowPage(L"directory", L"Choose Install Location", L"Pick a folder");
    EXPECT_EQ(Text(Find(L"title")), L"Choose Install Location");
    EXPECT_EQ(Text(Find(L"description")), L"Pick a folder");
    EXPECT_TRUE(Find(L"directoryControls")->IsVisible());
    EXPECT_FALSE(Find(L"progressControls")->IsVisible());
    // The toggle stands inside the progressControls container, so it has to count as hidden when
    // its container is.
    EXPECT_FALSE(Find(L"detailsToggle")->IsVisible());
    EXPECT_FALSE(Find(L"details")->IsVisible());
    EXPECT_TRUE(Find(L"description")->IsVisible());
    EXPECT_FALSE(Find(L"welcomeIntro")->IsVisible());
    EXPECT_EQ(Find(L"title")->GetFixedHeight(), MulDiv(64, GetWindowDpi(wizard_->host()), 96));
    ShowPage(L"welcome");
    // ShowPage did pass a description, but the welcome page shows its intro in that place.
    EXPECT_FALSE(Find(L"description")->IsVisible());
    EXPECT_TRUE(Find(L"welcomeIntro")->IsVisible());
    EXPECT_FALSE(Find(L"directoryControls")->IsVisible());
    ShowPage(L"progress");
    EXPECT_TRUE(Find(L"progressControls")->IsVisible());
    EXPECT_TRUE(Find(L"detailsToggle")->IsVisible());
    // Options appear only when bound to a host control with a text.
    ShowPage(L"finish");
    EXPECT_FALSE(Find(L"run")->IsVisible());
    Bind(L"run", IdCheckRun);
    EXPECT_TRUE(Find(L"run")->IsVisible());
    EXPECT_EQ(Text(Find(L"run")), L"Run the application");
}

TEST_F(SkinWindow, MirrorsTheHostButtonsAndProgressPage)
{
    ASSERT_EQ(Attach(), L"ok");
    ShowPage(L"progress");
    // The tests call the mirror step themselves instead of waiting for its timer, so the result
    // does not depend on time.
    SyncFromHost();
    EXPECT_EQ(Text(Find(L"next")), L"Next >");
    EXPECT_EQ(Text(Find(L"back")), L"< Back");
    EXPECT_TRUE(Find(L"back")->IsVisible());
    EnableWindow(wizard_->item(IdBack), FALSE);
    EnableWindow(wizard_->item(IdNext), FALSE);
    SetWindowTextW(wizard_->item(IdNext), L"&Install");
    HWND bar = wizard_->item(IdProgress);
    SendMessageW(bar, PBM_SETRANGE32, 0, 30000);
    SendMessageW(bar, PBM_SETPOS, 7500, 0);
    SetWindowTextW(wizard_->item(IdStatus), L"Extract: a&b.dll");
    wizard_->AddDetailLines(3);
    SyncFromHost();
    // A disabled Back button is hidden in the skin as well as disabled.
    EXPECT_FALSE(Find(L"back")->IsVisible());
    EXPECT_FALSE(Find(L"back")->IsEnabled());
    EXPECT_FALSE(Find(L"next")->IsEnabled());
    // Button texts lose their accelerator mark on the way. The status text below keeps its
    // ampersand, since there it is part of a file name.
    EXPECT_EQ(Text(Find(L"next")), L"Install");
    auto* progress = static_cast<SkinUI::CProgressUI*>(Find(L"progress")->GetInterface(L"Progress"));
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->GetMinValue(), 0);
    EXPECT_EQ(progress->GetMaxValue(), 30000);
    EXPECT_EQ(progress->GetValue(), 7500);
    EXPECT_EQ(Text(Find(L"status")), L"Extract: a&b.dll");
    // Each detail line ends with a line feed, the last one included.
    EXPECT_EQ(Text(Find(L"details")), L"line 0\nline 1\nline 2\n");
    // Away from the progress page those stay as they were.
    ShowPage(L"finish");
    SetWindowTextW(wizard_->item(IdStatus), L"Done");
    SyncFromHost();
    // Status is read from the wizard only on the progress page, so the new "Done" does not arrive.
    EXPECT_EQ(Text(Find(L"status")), L"Extract: a&b.dll");
}

TEST_F(SkinWindow, TheBusyAnimationShowsWhileTheInstallerWorks)
{
    std::string layout = TestLayout("size=\"640,400\"");
    // The animation goes in just before the status label, inside progressControls, so it can be
    // visible only while that container is.
    layout.insert(layout.find("<Label name=\"status\""), "<GifAnim name=\"busy\" float=\"true\" pos=\"300,0,320,20\"/>");
    folder_->Write(L"layout-1033.xml", layout);
    ASSERT_EQ(Attach(), L"ok");
    ShowPage(L"progress");
    SendMessageW(wizard_->item(IdProgress), PBM_SETRANGE32, 0, 30000);
    // The animation shows while both buttons are disabled and the bar is below its upper end of
    // 30000. The two rows with a button back keep the bar at 7500, so the button alone explains
    // the change, and the last row shows that the animation can return.
    struct Row {
        const char* name;
        BOOL next, close;
        int position;
        bool shown;
    } const rows[] = {
        {"working", FALSE, FALSE, 7500, true},
        {"the bar is full", FALSE, FALSE, 30000, false},
        {"next is back: the work ended", TRUE, FALSE, 7500, false},
        {"close is back: the work was aborted", FALSE, TRUE, 7500, false},
        {"working again", FALSE, FALSE, 100, true},
    };
    for (const Row& r : rows) {
        EnableWindow(wizard_->item(IdNext), r.next);
        EnableWindow(wizard_->item(IdClose), r.close);
        SendMessageW(wizard_->item(IdProgress), PBM_SETPOS, r.position, 0);
        SyncFromHost();
        EXPECT_EQ(Find(L"busy")->IsVisible(), r.shown) << r.name;
    }
}

TEST_F(SkinWindow, TicksOfAnUnchangedHostRepaintNothing)
{
    // The mirror timer ticks all the time; a tick that finds nothing new must leave the skin
    // window without an update region, on every page kind the tick writes into.
    ASSERT_EQ(Attach(), L"ok");
    // The bindings are made before the loop, so that the ticks also have a path and an option to
    // compare on their pages.
    Bind(L"path", IdPath);
    Bind(L"run", IdCheckRun);
    HWND skin = TheSkin()->GetHwnd();
    HWND bar = wizard_->item(IdProgress);
    SendMessageW(bar, PBM_SETRANGE32, 0, 1000);
    SendMessageW(bar, PBM_SETPOS, 250, 0);
    SetWindowTextW(wizard_->item(IdStatus), L"Extract: a.dll");
    wizard_->AddDetailLines(3);
    EnableWindow(wizard_->item(IdBack), FALSE);
    for (const wchar_t* page : {L"directory", L"finish", L"progress"}) {
        ShowPage(page);
        SyncFromHost();
        Pump();
        UpdateWindow(skin);  // the page's own changes are painted
        // This is the starting point: if something were still waiting to be painted, the ticks
        // below would prove nothing.
        ASSERT_FALSE(GetUpdateRect(skin, nullptr, FALSE)) << page;
        for (int tick = 0; tick < 3; ++tick) {
            SyncFromHost();
            EXPECT_FALSE(GetUpdateRect(skin, nullptr, FALSE)) << page << " tick " << tick;
            // Clears what a failing tick has invalidated, so that the next one is judged by
            // itself.
            UpdateWindow(skin);
        }
    }
    // A change does repaint.
    SendMessageW(bar, PBM_SETPOS, 500, 0);
    // The loop ended on the progress page, so the bar and the status are being mirrored now.
    SyncFromHost();
    EXPECT_TRUE(GetUpdateRect(skin, nullptr, FALSE));
    // Paints the first change away, so that the second check can only see the effect of the new
    // status text.
    UpdateWindow(skin);
    SetWindowTextW(wizard_->item(IdStatus), L"Extract: b.dll");
    SyncFromHost();
    EXPECT_TRUE(GetUpdateRect(skin, nullptr, FALSE));
}

TEST_F(SkinWindow, ClicksBecomeHostCommandsOfEnabledButtons)
{
    ASSERT_EQ(Attach(), L"ok");
    ShowPage(L"directory");
    // Drops what attaching and showing the page may have recorded, so that the counts start at
    // zero.
    wizard_->commands().clear();
    Send(L"click", Find(L"next"));
    Send(L"click", Find(L"back"));
    Send(L"click", Find(L"close"));
    // The commands are counted once waiting messages have been handled. The browse command in the
    // next test is there without this.
    Pump();
    EXPECT_EQ(Commands(wizard_->host(), IdNext), 1);
    EXPECT_EQ(Commands(wizard_->host(), IdBack), 1);
    EXPECT_EQ(Commands(wizard_->host(), IdClose), 1);
    EnableWindow(wizard_->item(IdNext), FALSE);
    Send(L"click", Find(L"next"));
    Pump();
    // The count is still the one from the first click, so the click on the disabled button sent
    // nothing.
    EXPECT_EQ(Commands(wizard_->host(), IdNext), 1);
    // A notification whose sender is gone does nothing.
    Send(L"click", nullptr);
    Pump();
    // The total is next, back and close once each. Neither the disabled button nor the missing
    // sender added a command to any window.
    EXPECT_EQ(wizard_->commands().size(), 3u);
}

TEST_F(SkinWindow, BrowsePressesTheHostButtonOnlyWhileItIsEnabled)
{
    ASSERT_EQ(Attach(), L"ok");
    ShowPage(L"directory");
    EnableWindow(wizard_->item(IdBrowse), FALSE);
    Send(L"click", Find(L"browse"));
    // This command goes to the page window, not to the host, and is recorded by the time Send
    // returns.
    EXPECT_EQ(Commands(wizard_->page(), IdBrowse), 0);
    EnableWindow(wizard_->item(IdBrowse), TRUE);
    Send(L"click", Find(L"browse"));
    EXPECT_EQ(Commands(wizard_->page(), IdBrowse), 1);
}

TEST_F(SkinWindow, DetachInsideANotificationLeavesTheSkinToBeDeletedLater)
{
    ASSERT_EQ(Attach(), L"ok");
    ShowPage(L"directory");
    // The page's browse handler ends the attachment (as a script callback may).
    wizard_->onPageCommand = [](WORD id) {
        if (id == IdBrowse)
            Teardown();
    };
    // Kept only for comparing addresses. Once the retired skins are reaped it must not be followed
    // any more.
    Skin* skin = TheSkin();
    // The page's handler, and with it Teardown, runs inside the skin's own Notify. Deleting the
    // skin at that point would pull the object away from under the running call, so it is moved to
    // the retired list instead.
    Send(L"click", Find(L"browse"));
    EXPECT_EQ(State().skin, nullptr);
    EXPECT_EQ(State().retiredSkins.size(), 1u);
    EXPECT_EQ(State().retiredSkins[0], skin);
    // Notify has returned by now, so the skin can be deleted.
    ReapRetiredSkins();
    EXPECT_TRUE(State().retiredSkins.empty());
    // WS_CAPTION consists of two style bits, so the masked value is compared with the whole
    // constant and not just with zero.
    EXPECT_EQ(wizard_->style() & WS_CAPTION, WS_CAPTION);
}

TEST_F(SkinWindow, TypedPathAndToggledOptionsReachEnabledHostControls)
{
    ASSERT_EQ(Attach(), L"ok");
    ShowPage(L"directory");
    Bind(L"path", IdPath);
    SyncFromHost();
    EXPECT_EQ(Text(Find(L"path")), L"C:\\Program Files\\Test");
    // The test sets the text and then sends the notification itself, standing in for a user who
    // types.
    Find(L"path")->SetText(L"D:\\Apps");
    Send(L"textchanged", Find(L"path"));
    EXPECT_EQ(wizard_->text(IdPath), L"D:\\Apps");
    // The binding remembers the text last passed on to the host.
    EXPECT_EQ(State().bindings.at(L"path").lastText, L"D:\\Apps");
    // A read-only host field takes nothing; the next tick shows the host's text again.
    SendMessageW(wizard_->item(IdPath), EM_SETREADONLY, TRUE, 0);
    Find(L"path")->SetText(L"E:\\Other");
    Send(L"textchanged", Find(L"path"));
    // The refused text never reaches the host, and the skin's field differs from it until the next
    // mirror step.
    EXPECT_EQ(wizard_->text(IdPath), L"D:\\Apps");
    SyncFromHost();
    EXPECT_EQ(Text(Find(L"path")), L"D:\\Apps");
    // The installer's own change (its browse dialog) shows up at the next tick.
    SendMessageW(wizard_->item(IdPath), EM_SETREADONLY, FALSE, 0);
    SetWindowTextW(wizard_->item(IdPath), L"F:\\Chosen");
    SyncFromHost();
    EXPECT_EQ(Text(Find(L"path")), L"F:\\Chosen");

    ShowPage(L"finish");
    Bind(L"run", IdCheckRun);
    auto* run = static_cast<SkinUI::COptionUI*>(Find(L"run")->GetInterface(L"Option"));
    ASSERT_NE(run, nullptr);
    wizard_->commands().clear();
    // The option is switched before the notification goes out, because the message carries only
    // the sender and the new state has to be read from the control.
    run->Selected(true, false);
    Send(L"selectchanged", run);
    // Both effects are needed: setting a check box by message sends no BN_CLICKED, so the wizard's
    // script would not learn of the change without the command checked below.
    EXPECT_TRUE(SendMessageW(wizard_->item(IdCheckRun), BM_GETCHECK, 0, 0) == BST_CHECKED);
    ASSERT_EQ(Commands(wizard_->page(), IdCheckRun), 1);
    EXPECT_EQ(wizard_->commands().back().code, BN_CLICKED);
    EnableWindow(wizard_->item(IdCheckRun), FALSE);
    run->Selected(false, false);
    Send(L"selectchanged", run);
    // The host's box is disabled and keeps its check, and no command is sent. The next mirror step
    // then selects the skin's option again.
    EXPECT_TRUE(SendMessageW(wizard_->item(IdCheckRun), BM_GETCHECK, 0, 0) == BST_CHECKED);
    EXPECT_EQ(Commands(wizard_->page(), IdCheckRun), 1);
    SyncFromHost();
    EXPECT_TRUE(run->IsSelected());
}

TEST_F(SkinWindow, TopBandDragsTheHostExceptOnButtons)
{
    ASSERT_EQ(Attach(), L"ok");
    ShowPage(L"directory");
    HWND skin = TheSkin()->GetHwnd();
    UpdateWindow(skin);  // lays the tree out
    const int dpi = GetWindowDpi(wizard_->host());
    // At 96 DPI the point (100, 10) lies in the top band, where the test layout has no control.
    SendMessageW(skin, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(MulDiv(100, dpi, 96), MulDiv(10, dpi, 96)));
    SendMessageW(skin, WM_LBUTTONUP, 0, MAKELPARAM(MulDiv(100, dpi, 96), MulDiv(10, dpi, 96)));
    EXPECT_EQ(wizard_->captionDrags, 1);
    // The point (570, 20) is as high up but inside the minimize button, which spans 560 to 590 and
    // 8 to 38. The third point, at height 60, is below the band. Neither may add a drag.
    SendMessageW(skin, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(MulDiv(570, dpi, 96), MulDiv(20, dpi, 96)));
    SendMessageW(skin, WM_LBUTTONUP, 0, MAKELPARAM(MulDiv(570, dpi, 96), MulDiv(20, dpi, 96)));
    SendMessageW(skin, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(MulDiv(100, dpi, 96), MulDiv(60, dpi, 96)));
    SendMessageW(skin, WM_LBUTTONUP, 0, MAKELPARAM(MulDiv(100, dpi, 96), MulDiv(60, dpi, 96)));
    EXPECT_EQ(wizard_->captionDrags, 1);
}

TEST_F(SkinWindow, NextKeepsTheFocusThroughTheFirstPaint)
{
    // The window manager moves the focus to a tab stop in the first paint after the tree was
    // attached; the page's focus on "next" must survive it, so Enter goes on at once.
    ShowWindow(wizard_->host(), SW_HIDE);  // the installer attaches before showing its window
    // At this moment the host is hidden, so the first paint has still to come when the page sets
    // its focus.
    ASSERT_EQ(Attach(), L"ok");
    ShowPage(L"welcome");
    ShowWindow(wizard_->host(), SW_SHOW);
    Pump(50);
    UpdateWindow(TheSkin()->GetHwnd());
    Pump(50);
    EXPECT_EQ(TheSkin()->manager().GetFocus(), Find(L"next"));
    // Later a Tab of the user moves it as usual.
    PostMessageW(TheSkin()->GetHwnd(), WM_KEYDOWN, VK_TAB, 0);
    Pump(50);
    UpdateWindow(TheSkin()->GetHwnd());
    EXPECT_NE(TheSkin()->manager().GetFocus(), Find(L"next"));
}

TEST_F(SkinWindow, FocusTakenByTheInstallerComesBackToTheSkinWindow)
{
    ASSERT_EQ(Attach(), L"ok");
    ShowPage(L"directory");
    // Confirms the manager's focus first, so that the last check shows it was kept and not newly
    // set.
    ASSERT_EQ(TheSkin()->manager().GetFocus(), Find(L"next"));
    // The installer focuses its own (hidden) next button on a page change; "next" is still the
    // manager's focus, but the keys would go to the installer's control.
    SetFocus(wizard_->item(IdNext));
    SyncFromHost();
    // There are two kinds of focus: Windows gives the keys to one window, and the manager picks a
    // control within the skin window. Only the first was lost, and the mirror step brings it back.
    EXPECT_EQ(GetFocus(), TheSkin()->GetHwnd());
    EXPECT_EQ(TheSkin()->manager().GetFocus(), Find(L"next"));
}

TEST_F(SkinWindow, KeysReachTheSkin)
{
    ASSERT_EQ(Attach(), L"ok");
    ShowPage(L"directory");
    wizard_->commands().clear();
    HWND skin = TheSkin()->GetHwnd();
    // "next" has the focus after the page was applied: Enter clicks it.
    ASSERT_EQ(TheSkin()->manager().GetFocus(), Find(L"next"));
    // Posted keys pass through the message loop before they reach the window. The Escape sent
    // further down skips the loop, so both routes are covered.
    PostMessageW(skin, WM_KEYDOWN, VK_RETURN, 0);
    Pump();
    EXPECT_EQ(Commands(wizard_->host(), IdNext), 1);
    PostMessageW(skin, WM_KEYDOWN, VK_TAB, 0);
    Pump();
    EXPECT_NE(TheSkin()->manager().GetFocus(), Find(L"next"));
    PostMessageW(skin, WM_KEYDOWN, VK_ESCAPE, 0);
    Pump();
    // Escape acts as the wizard's close button, whichever skin control has the focus after the
    // Tab.
    EXPECT_EQ(Commands(wizard_->host(), IdClose), 1);
    SendMessageW(skin, WM_KEYDOWN, VK_ESCAPE, 0);  // straight to the window
    Pump();
    EXPECT_EQ(Commands(wizard_->host(), IdClose), 2);
    EnableWindow(wizard_->item(IdClose), FALSE);
    SendMessageW(skin, WM_KEYDOWN, VK_ESCAPE, 0);
    Pump();
    // A disabled close button also blocks Escape, so the count stays at two.
    EXPECT_EQ(Commands(wizard_->host(), IdClose), 2);
}

TEST_F(SkinWindow, BrandImageIsCreatedByTheCallbackAndDrawsItsPicture)
{
    // A red 200 x 100 picture in the 100 x 100 control at (420, 60): drawn 100 x 50 at (420, 85).
    // The control's bkimage (blue) is never drawn.
    folder_->Write(L"logo.bmp", SolidBmp(200, 100, RGB(255, 0, 0)));
    folder_->Write(L"blue.bmp", SolidBmp(8, 8, RGB(0, 0, 255)));
    // A white window background, so that a spot the picture does not cover is neither red nor
    // blue.
    std::string layout = TestLayout("size=\"640,400\" bkcolor=\"#FFFFFFFF\"");
    const std::string plain = "source=\"logo.bmp\"";
    // Adds the second attribute right behind the source, leaving the rest of the element as it is.
    layout.replace(layout.find(plain), plain.size(), plain + " bkimage=\"blue.bmp\"");
    folder_->Write(L"layout-1033.xml", layout);
    ASSERT_EQ(Attach(), L"ok");
    SkinUI::CControlUI* brand = Find(L"brandSidebar");
    ASSERT_NE(brand, nullptr);
    // The control reports the plain class name, so a BrandImage cannot be told by its class; the
    // cast below relies on the layout element it was made from.
    EXPECT_STREQ(brand->GetClass(), L"Control");
    EXPECT_TRUE(static_cast<BrandImage*>(brand)->picture().HasPicture());
    // The callback matches names with their case and answers null for those it does not know.
    EXPECT_EQ(TheSkin()->CreateControl(L"brandimage"), nullptr);
    EXPECT_EQ(TheSkin()->CreateControl(L"Unknown"), nullptr);
    HWND skin = TheSkin()->GetHwnd();
    // Paints before returning, so that the pixels can be read straight away.
    RedrawWindow(skin, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const int dpi = GetWindowDpi(wizard_->host());
    // Takes layout coordinates for 96 DPI and scales them to the window.
    auto pixel = [&](int x, int y) {
        HDC dc = GetDC(skin);
        COLORREF c = GetPixel(dc, MulDiv(x, dpi, 96), MulDiv(y, dpi, 96));
        ReleaseDC(skin, dc);
        return c;
    };
    // The width limits the picture: 200 to 100 is a factor of 0.5, so the height is 50 and (100 -
    // 50) / 2 = 25 stays free above and below. The picture covers 85 to 135, so 110 is inside it,
    // while 70 and 150 are in the free strips.
    EXPECT_EQ(pixel(470, 110), RGB(255, 0, 0));
    EXPECT_NE(pixel(470, 70), RGB(255, 0, 0));
    EXPECT_NE(pixel(470, 70), RGB(0, 0, 255));
    EXPECT_NE(pixel(470, 150), RGB(255, 0, 0));
    // A source that does not load leaves the control empty; painting it draws nothing and does not fault.
    brand->SetAttribute(L"source", L"missing.png");
    EXPECT_FALSE(static_cast<BrandImage*>(brand)->picture().HasPicture());
    RedrawWindow(skin, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

TEST_F(SkinWindow, DpiChangeRebuildsFromTheLayout)
{
    ASSERT_EQ(Attach(), L"ok");
    ShowPage(L"directory", L"Choose", L"Where");
    // The old handle is kept to show that the window was really replaced and not just resized.
    HWND before = TheSkin()->GetHwnd();
    RECT suggested = wizard_->rect();
    SendMessageW(wizard_->host(), WM_DPICHANGED, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&suggested));
    Pump();
    ASSERT_NE(TheSkin(), nullptr);
    EXPECT_TRUE(TheSkin()->IsReady());
    EXPECT_FALSE(IsWindow(before));
    // Title and page are back without another ShowPage, so the rebuild takes them from what the
    // plug-in remembered.
    EXPECT_EQ(Text(Find(L"title")), L"Choose");
    EXPECT_TRUE(Find(L"directoryControls")->IsVisible());
    // The size is computed from the host's actual DPI, not from the 96 in the message.
    EXPECT_EQ(WindowSize(wizard_->host()).cx, MulDiv(640, GetWindowDpi(wizard_->host()), 96));
}

TEST_F(SkinWindow, CancelMirrorsTheWizardsCloseButtonAndActsAsIt)
{
    // The folder has only the English layout, so a German installer attaches with that one. The
    // button's text therefore has to come from the wizard.
    ASSERT_EQ(Attach(L"1031"), L"ok");
    ShowPage(L"directory");
    SetWindowTextW(wizard_->item(IdClose), L"Abbrechen");
    SyncFromHost();
    EXPECT_EQ(Text(Find(L"cancel")), L"Abbrechen");
    EXPECT_TRUE(Find(L"cancel")->IsEnabled());
    wizard_->commands().clear();
    Send(L"click", Find(L"cancel"));
    Pump();
    // The skin's cancel button has no command of its own and sends the one of the wizard's close
    // button.
    EXPECT_EQ(Commands(wizard_->host(), IdClose), 1);
    EnableWindow(wizard_->item(IdClose), FALSE);
    SyncFromHost();
    EXPECT_FALSE(Find(L"cancel")->IsEnabled());
    Send(L"click", Find(L"cancel"));
    Pump();
    // Disabling the wizard's button blocks the skin's click too, so the count does not grow.
    EXPECT_EQ(Commands(wizard_->host(), IdClose), 1);
}

TEST_F(SkinWindow, BoundLabelsAndLinksFollowTheirTextAndLinksAreClicked)
{
    ASSERT_EQ(Attach(), L"ok");
    ShowPage(L"uninstall");
    const int IdLink = 1300, IdLabel = 1301, IdPlain = 1302;
    HWND link = wizard_->CreatePageControl(L"BUTTON", L"&Show the readme", IdLink, BS_OWNERDRAW);
    HWND label = wizard_->CreatePageControl(L"STATIC", L"Uninstalling &from:", IdLabel, 0);
    // SS_NOPREFIX makes a static show the ampersand as it is, so its text must not be stripped
    // like that of the label above.
    HWND plain = wizard_->CreatePageControl(L"STATIC", L"R&D", IdPlain, SS_NOPREFIX);
    // The link is shown only while bound to a control with a text.
    EXPECT_FALSE(Find(L"link")->IsVisible());
    Bind(L"folder", IdPath);  // an edit: its text as it is
    // Binding is enough to show the link, as no mirror step runs between here and the check.
    Bind(L"link", IdLink);
    Bind(L"folderLabel", IdLabel);
    EXPECT_TRUE(Find(L"link")->IsVisible());
    struct Case {
        const wchar_t* name;
        const wchar_t* text;
    } cases[] = {
        {L"folder", L"C:\\Program Files\\Test"},
        {L"link", L"Show the readme"},
        {L"folderLabel", L"Uninstalling from:"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text(Find(c.name)), c.text) << std::string(c.name, c.name + wcslen(c.name));
    // A static that shows '&' as it is keeps it.
    Bind(L"folderLabel", IdPlain);
    // Binding the same name again replaces the earlier control, and its text appears at once.
    EXPECT_EQ(Text(Find(L"folderLabel")), L"R&D");
    // The wizard changes its texts: the next tick shows them.
    SetWindowTextW(wizard_->item(IdPath), L"D:\\Old");
    SetWindowTextW(plain, L"Gone");
    SyncFromHost();
    EXPECT_EQ(Text(Find(L"folder")), L"D:\\Old");
    EXPECT_EQ(Text(Find(L"folderLabel")), L"Gone");
    // A click on the link is a click on the wizard's link, while it is enabled.
    wizard_->commands().clear();
    Send(L"click", Find(L"link"));
    ASSERT_EQ(Commands(wizard_->page(), IdLink), 1);
    EXPECT_EQ(wizard_->commands().back().code, BN_CLICKED);
    // The command carries the handle of the wizard's link, as a real click on it would.
    EXPECT_EQ(wizard_->commands().back().control, link);
    EnableWindow(link, FALSE);
    Send(L"click", Find(L"link"));
    EXPECT_EQ(Commands(wizard_->page(), IdLink), 1);
    // A click on a bound label does nothing on the wizard.
    Send(L"click", Find(L"folderLabel"));
    // Counts all commands since the list was cleared, so a stray one to any window would show. The
    // single entry is the click on the enabled link.
    EXPECT_EQ(wizard_->commands().size(), 1u);
    (void)label;
}

TEST_F(SkinWindow, HeaderTextsOfTheWizardBecomeTitleAndDescription)
{
    ASSERT_EQ(Attach(), L"ok");
    ShowPage(L"progress", L"Uninstalling", L"Please wait while it is removed.");
    SetWindowTextW(wizard_->item(IdHeaderTitle), L"Uninstallation Complete");
    SetWindowTextW(wizard_->item(IdHeaderText), L"Uninstall was completed successfully.");
    // No mirror step runs in between: the skin has the new header text as soon as it is set.
    EXPECT_EQ(Text(Find(L"title")), L"Uninstallation Complete");
    EXPECT_EQ(Text(Find(L"description")), L"Uninstall was completed successfully.");
    // The wizard's own header control stays empty, because the text goes to the skin instead.
    EXPECT_EQ(wizard_->text(IdHeaderTitle), L"");
    // A line break in a title (Modern UI's German welcome title has one) becomes a blank, from
    // ShowPage and from the wizard's own header alike.
    ShowPage(L"welcome", L"Willkommen zur Installation\r\nvon Vantrel", L"");
    EXPECT_EQ(Text(Find(L"title")), L"Willkommen zur Installation von Vantrel");
    SetWindowTextW(wizard_->item(IdHeaderTitle), L"Fertig\r\n\r\nstellen\r\n");
    // A run of line breaks becomes one blank, and a break at the end leaves nothing behind.
    EXPECT_EQ(Text(Find(L"title")), L"Fertig stellen");
}

TEST_F(SkinWindow, EnterOnAFocusedCheckBoxPressesNextAndTogglesNothing)
{
    ASSERT_EQ(Attach(), L"ok");
    ShowPage(L"finish");
    Bind(L"run", IdCheckRun);
    auto* run = static_cast<SkinUI::COptionUI*>(Find(L"run")->GetInterface(L"Option"));
    ASSERT_NE(run, nullptr);
    // The first paint can move the focus, so it has to be over before the test puts the focus on
    // the check box.
    UpdateWindow(TheSkin()->GetHwnd());
    TheSkin()->manager().SetFocus(run, true);
    ASSERT_EQ(TheSkin()->manager().GetFocus(), run);
    wizard_->commands().clear();
    PostMessageW(TheSkin()->GetHwnd(), WM_KEYDOWN, VK_RETURN, 0);
    Pump();
    EXPECT_FALSE(run->IsSelected());
    EXPECT_NE(SendMessageW(wizard_->item(IdCheckRun), BM_GETCHECK, 0, 0), BST_CHECKED);
    // Enter goes to the wizard's next button and not to the focused option, so neither the skin's
    // box nor the wizard's box changes.
    EXPECT_EQ(Commands(wizard_->host(), IdNext), 1);
    EXPECT_EQ(Commands(wizard_->page(), IdCheckRun), 0);
    // Space toggles it, once, and the wizard's box with it.
    PostMessageW(TheSkin()->GetHwnd(), WM_KEYDOWN, VK_SPACE, 0);
    Pump();
    EXPECT_TRUE(run->IsSelected());
    EXPECT_EQ(SendMessageW(wizard_->item(IdCheckRun), BM_GETCHECK, 0, 0), BST_CHECKED);
    // One command in all shows that the skin's change is not sent back and forth between the two
    // boxes.
    EXPECT_EQ(Commands(wizard_->page(), IdCheckRun), 1);
}

TEST_F(SkinWindow, UnannouncedPageLiesOverTheNativePageFrameInItsColours)
{
    ASSERT_EQ(Attach(), L"ok");
    ShowPage(L"directory");
    // The header texts are set before the dialog appears, and the unannounced page has to take its
    // title and description from them.
    SetWindowTextW(wizard_->item(IdHeaderTitle), L"Choose Components");
    SetWindowTextW(wizard_->item(IdHeaderText), L"Choose which features you want.");
    // "#32770" is the Windows dialog class. The dialog is created hidden and shown only once its
    // label exists, so that it is complete when the plug-in notices it.
    HWND dialog = CreateWindowExW(WS_EX_CONTROLPARENT, L"#32770", L"", WS_CHILD, 10, 50, 470, 260, wizard_->host(),
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
    HWND label = CreateWindowExW(0, L"STATIC", L"Check the components", WS_CHILD | WS_VISIBLE, 5, 5, 300, 16, dialog,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
    ShowWindow(dialog, SW_SHOWNA);
    Pump();
    ASSERT_EQ(State().hostedPage, dialog);
    EXPECT_TRUE(Find(L"nativePage")->IsVisible());
    EXPECT_FALSE(Find(L"directoryControls")->IsVisible());
    EXPECT_EQ(Text(Find(L"title")), L"Choose Components");
    EXPECT_EQ(Text(Find(L"description")), L"Choose which features you want.");
    EXPECT_TRUE(Find(L"description")->IsVisible());
    const int dpi = GetWindowDpi(wizard_->host());
    RECT placed = {};
    GetWindowRect(dialog, &placed);
    // Turns the screen rectangle into client coordinates of the host; the two corners are passed
    // as two points.
    MapWindowPoints(nullptr, wizard_->host(), reinterpret_cast<POINT*>(&placed), 2);
    // These are the nativePage position from the test layout, scaled. At 144 DPI 20,130,560,330
    // becomes 30,195,840,495.
    const RECT frame = {MulDiv(20, dpi, 96), MulDiv(130, dpi, 96), MulDiv(560, dpi, 96), MulDiv(330, dpi, 96)};
    EXPECT_TRUE(EqualRect(&placed, &frame)) << placed.left << "," << placed.top << "," << placed.right << ","
                                            << placed.bottom;
    // The frame's text colour, and the background of the nearest container behind it.
    HDC dc = GetDC(label);
    // Sent as a static sends it when it is about to paint, with its device context and its window.
    // The colours are then read back from that context.
    SendMessageW(dialog, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(label));
    EXPECT_EQ(GetTextColor(dc), RGB(0xE0, 0xE0, 0xE0));
    // The frame itself has no background colour, so the one of the root container, #FF102030,
    // applies, without its alpha part.
    EXPECT_EQ(GetBkColor(dc), RGB(0x10, 0x20, 0x30));
    ReleaseDC(label, dc);
    // The skin's buttons still mirror the wizard's.
    EnableWindow(wizard_->item(IdNext), FALSE);
    SyncFromHost();
    EXPECT_FALSE(Find(L"next")->IsEnabled());
    // The next announced page hides the frame again.
    ShowPage(L"progress");
    EXPECT_FALSE(Find(L"nativePage")->IsVisible());
    EXPECT_TRUE(Find(L"progressControls")->IsVisible());
    // The dialog was made by the test, so the test removes it while its host still exists.
    DestroyWindow(dialog);
}
