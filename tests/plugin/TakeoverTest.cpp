// The takeover of a real wizard through the export entry points, with a recording skin.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "plugin/HostTakeover.h"
#include "plugin/LayoutSelect.h"
#include "plugin/PluginCore.h"
#include "plugin/PluginState.h"
#include "tests/plugin/FakeSkin.h"
#include "tests/plugin/NsisHost.h"
#include "tests/plugin/PluginFixture.h"
#include "tests/plugin/TestWizard.h"

using namespace PluginTest;
using namespace Vantrel;

namespace {

const LONG kFrameStyles = WS_CAPTION | WS_THICKFRAME | DS_MODALFRAME;

HRESULT WINAPI DwmRejects(HWND, DWORD, LPCVOID, DWORD)
{
    return E_INVALIDARG;
}

HRESULT WINAPI DwmAccepts(HWND, DWORD, LPCVOID, DWORD)
{
    return S_OK;
}

class Takeover : public ::testing::Test {
protected:
    void SetUp() override
    {
        FakeSkin::Config() = FakeSkinConfig();
        FakeSkin::Created() = 0;
        Reset();
        wizard_.reset(new TestWizard());
        originalStyle_ = wizard_->style();
        originalExStyle_ = GetWindowLongW(wizard_->host(), GWL_EXSTYLE);
        originalRect_ = wizard_->rect();
    }
    void TearDown() override
    {
        Teardown();
        ReapRetiredSkins();
        wizard_.reset();
        Reset();
        EXPECT_TRUE(FakeSkin::Live().empty()) << "a skin object was never deleted";
    }
    static void Reset()
    {
        ResetPluginState(FakeSkin::Make);
        PluginState& s = State();
        // DWM answers S_OK for everything under Wine; tests choose its answer.
        s.dwmResolved = true;
        s.dwmSetWindowAttribute = DwmAccepts;
    }

    std::wstring Attach(const std::wstring& language = L"1033")
    {
        NsisStack stack;
        stack.PushArguments({L"C:\\skin", L"v1.2", language});
        DoAttach(wizard_->host(), stack.stringSize(), stack.top(), nullptr);
        std::wstring result = stack.Pop();
        EXPECT_EQ(stack.Depth(), 0u);
        return result;
    }
    void ShowPage(const std::wstring& name, const std::wstring& dialog, const std::wstring& title = L"Title",
                  const std::wstring& description = L"Description")
    {
        NsisStack stack;
        stack.PushArguments({name, dialog, title, description});
        DoShowPage(wizard_->host(), stack.stringSize(), stack.top(), nullptr);
        EXPECT_EQ(stack.Depth(), 0u);
    }
    void ShowPage(const std::wstring& name) { ShowPage(name, Handle(wizard_->page())); }
    void Bind(const std::wstring& name, HWND window)
    {
        NsisStack stack;
        stack.PushArguments({name, Handle(window)});
        DoBind(wizard_->host(), stack.stringSize(), stack.top(), nullptr);
    }
    void Suspend(HWND dialog)
    {
        NsisStack stack;
        stack.PushArguments({Handle(dialog)});
        DoSuspend(wizard_->host(), stack.stringSize(), stack.top(), nullptr);
    }
    void Detach()
    {
        NsisStack stack;
        DoDetach(wizard_->host(), stack.stringSize(), stack.top(), nullptr);
    }
    FakeSkin* Skin() { return static_cast<FakeSkin*>(State().skin); }
    HWND SkinWindow() { return Skin() != nullptr ? Skin()->GetHwnd() : nullptr; }
    HWND Host() { return wizard_->host(); }
    // The host looks as before Attach: frame, styles and rectangle.
    void ExpectHostRestored() { ExpectHostOwnLook(originalRect_); }
    // The host has its frame and styles back, at the rectangle given (while suspended the window
    // keeps the skin's size and place).
    void ExpectHostOwnLook(const RECT& rect)
    {
        EXPECT_EQ(wizard_->style(), originalStyle_);
        EXPECT_EQ(GetWindowLongW(Host(), GWL_EXSTYLE), originalExStyle_);
        RECT now = wizard_->rect();
        EXPECT_TRUE(EqualRect(&now, &rect)) << now.left << "," << now.top << "," << now.right << "," << now.bottom;
    }
    // The original top-left with the fake skin's size.
    RECT SkinnedRect() const
    {
        return {originalRect_.left, originalRect_.top, originalRect_.left + 640, originalRect_.top + 400};
    }
    void ExpectHostTakenOver(SIZE size)
    {
        EXPECT_EQ(wizard_->style() & kFrameStyles, 0);
        EXPECT_NE(wizard_->style() & WS_CLIPCHILDREN, 0);
        EXPECT_EQ(GetWindowLongW(Host(), GWL_EXSTYLE) & 0x00020301, 0);
        SIZE host = WindowSize(Host());
        EXPECT_EQ(host.cx, size.cx);
        EXPECT_EQ(host.cy, size.cy);
    }

    std::unique_ptr<TestWizard> wizard_;
    LONG originalStyle_ = 0;
    LONG originalExStyle_ = 0;
    RECT originalRect_ = {};
};

// The cases that read where the keyboard focus is: the focus follows the active window, which a
// test running beside them can take, so they run alone.
class TakeoverSerial : public Takeover {
};

}  // namespace

TEST_F(Takeover, AttachTakesTheWizardOverAndAnswersOk)
{
    // The folder does not exist: every language gets the English layout's name.
    ASSERT_EQ(Attach(L"2052"), L"ok");
    PluginState& s = State();
    EXPECT_EQ(s.hostWindow, Host());
    EXPECT_EQ(s.layoutFileName, L"layout-1033.xml");
    EXPECT_EQ(s.skinFolder, L"C:\\skin");
    ASSERT_NE(Skin(), nullptr);
    EXPECT_EQ(GetParent(SkinWindow()), Host());
    ExpectHostTakenOver({640, 400});
    EXPECT_EQ(WindowSize(SkinWindow()).cx, 640);
    EXPECT_EQ(WindowSize(SkinWindow()).cy, 400);
    // Every host control is hidden and remembered as visible; the header labels are emptied.
    for (int id : {IdNext, IdClose, IdBack, IdHeaderTitle, IdHeaderText, IdPage}) {
        EXPECT_FALSE(wizard_->visible(id)) << id;
        EXPECT_TRUE(s.hiddenWindows.at(GetDlgItem(Host(), id))) << id;
    }
    EXPECT_EQ(wizard_->text(IdHeaderTitle), L"");
    EXPECT_EQ(wizard_->text(IdHeaderText), L"");
    EXPECT_EQ(s.savedHeaderTexts.at(wizard_->item(IdHeaderTitle)), L"Choose Install Location");
    // The skin is made from Attach's arguments and the current page.
    EXPECT_EQ(Skin()->inputs.versionText, L"v1.2");
    EXPECT_EQ(Skin()->inputs.skinFolder, L"C:\\skin");
    EXPECT_EQ(Skin()->inputs.layoutPath, L"C:\\skin\\layout-1033.xml");
    EXPECT_EQ(Skin()->inputs.hostWindow, Host());
    EXPECT_EQ(Skin()->inputs.page, static_cast<PageState*>(&s));
    EXPECT_NE(s.cbtHook, nullptr);
    EXPECT_NE(s.getMessageHook, nullptr);
    EXPECT_GE(Skin()->applyCount, 1);
    // The mirroring timer runs.
    int syncs = Skin()->syncCount;
    Pump(250);
    EXPECT_GT(Skin()->syncCount, syncs);
    EXPECT_TRUE(IsWindowVisible(SkinWindow()));
}

TEST_F(Takeover, AttachFailureAnswersTheTextAndLeavesTheWizardAsItWas)
{
    struct Case {
        bool failCreate, notReady;
    } cases[] = {{true, false}, {false, true}, {true, true}};
    for (const Case& c : cases) {
        FakeSkin::Config().failCreate = c.failCreate;
        FakeSkin::Config().notReady = c.notReady;
        EXPECT_EQ(Attach(), L"Unable to load installer layout.xml");
        EXPECT_EQ(State().hostWindow, nullptr);
        EXPECT_EQ(State().skin, nullptr);
        EXPECT_EQ(State().cbtHook, nullptr);
        ExpectHostRestored();
        EXPECT_TRUE(wizard_->visible(IdNext));
        EXPECT_EQ(wizard_->text(IdHeaderTitle), L"Choose Install Location");
        EXPECT_EQ(FindWindowExW(Host(), nullptr, kSkinWindowClass, nullptr), nullptr);
    }
}

TEST_F(Takeover, SecondAttachStartsAfresh)
{
    ASSERT_EQ(Attach(), L"ok");
    const int first = Skin()->serial;
    const LONG takenStyle = wizard_->style();
    ASSERT_EQ(Attach(), L"ok");
    EXPECT_NE(Skin()->serial, first);
    EXPECT_EQ(FakeSkin::Live().size(), 1u);
    EXPECT_EQ(FindWindowExW(Host(), SkinWindow(), kSkinWindowClass, nullptr), nullptr);
    EXPECT_EQ(FindWindowExW(Host(), nullptr, kSkinWindowClass, nullptr), SkinWindow());
    EXPECT_EQ(wizard_->style(), takenStyle);
    EXPECT_EQ(State().savedStyle, originalStyle_);
    EXPECT_EQ(wizard_->text(IdHeaderTitle), L"");
    EXPECT_EQ(State().savedHeaderTexts.at(wizard_->item(IdHeaderTitle)), L"Choose Install Location");
    Detach();
    ExpectHostRestored();
}

TEST_F(Takeover, SuspendGivesTheWizardBackAndShowPageTakesItAgain)
{
    ASSERT_EQ(Attach(), L"ok");
    ShowPage(L"directory");
    // The installer writes its header while the skin is active: the labels stay empty.
    SetWindowTextW(wizard_->item(IdHeaderTitle), L"Installing");
    SendMessageW(wizard_->item(IdHeaderText), WM_SETTEXT, 0, 0);
    EXPECT_EQ(wizard_->text(IdHeaderTitle), L"");
    EXPECT_EQ(State().savedHeaderTexts.at(wizard_->item(IdHeaderTitle)), L"Installing");
    EXPECT_EQ(State().savedHeaderTexts.at(wizard_->item(IdHeaderText)), L"");

    Suspend(wizard_->page());
    EXPECT_TRUE(State().suspended);
    EXPECT_FALSE(IsWindowVisible(SkinWindow()));
    // No jump: the window keeps the skin's size and place.
    ExpectHostOwnLook(SkinnedRect());
    for (int id : {IdNext, IdClose, IdBack, IdHeaderTitle, IdHeaderText, IdPage})
        EXPECT_TRUE(wizard_->visible(id)) << id;
    EXPECT_EQ(wizard_->text(IdHeaderTitle), L"Installing");
    // While suspended everything passes through.
    SetWindowTextW(wizard_->item(IdHeaderTitle), L"Finished");
    EXPECT_EQ(wizard_->text(IdHeaderTitle), L"Finished");
    int syncs = Skin()->syncCount;
    Pump(250);
    EXPECT_EQ(Skin()->syncCount, syncs);

    ShowPage(L"finish");
    EXPECT_FALSE(State().suspended);
    EXPECT_TRUE(IsWindowVisible(SkinWindow()));
    ExpectHostTakenOver({640, 400});
    EXPECT_EQ(wizard_->text(IdHeaderTitle), L"");
    EXPECT_FALSE(wizard_->visible(IdHeaderTitle));
    Pump(250);  // the next tick hides the other controls again
    for (int id : {IdNext, IdClose, IdBack, IdPage})
        EXPECT_FALSE(wizard_->visible(id)) << id;
    Suspend(wizard_->page());
    EXPECT_TRUE(wizard_->visible(IdNext));
}

TEST_F(Takeover, DetachLeavesAUsableWizard)
{
    ShowWindow(wizard_->item(IdBack), SW_HIDE);  // the installer's first page has no back button
    ASSERT_EQ(Attach(), L"ok");
    ShowPage(L"directory");
    SetWindowTextW(wizard_->item(IdHeaderTitle), L"Choose Components");
    Detach();
    EXPECT_EQ(State().hostWindow, nullptr);
    EXPECT_EQ(State().skin, nullptr);
    EXPECT_EQ(State().cbtHook, nullptr);
    EXPECT_EQ(State().getMessageHook, nullptr);
    ExpectHostRestored();
    for (int id : {IdNext, IdClose, IdHeaderTitle, IdHeaderText, IdPage})
        EXPECT_TRUE(wizard_->visible(id)) << id;
    EXPECT_FALSE(wizard_->visible(IdBack));
    EXPECT_EQ(wizard_->text(IdHeaderTitle), L"Choose Components");
    EXPECT_EQ(wizard_->text(IdHeaderText), L"Choose the folder in which to install.");
    EXPECT_EQ(FindWindowExW(Host(), nullptr, kSkinWindowClass, nullptr), nullptr);
    // Nothing of ours answers for the host any more.
    SetWindowTextW(wizard_->item(IdHeaderTitle), L"Plain");
    EXPECT_EQ(wizard_->text(IdHeaderTitle), L"Plain");
    HWND late = CreateWindowExW(0, L"BUTTON", L"late", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, Host(), nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    EXPECT_TRUE(IsWindowVisible(late));
    Detach();  // not attached: nothing happens
    ExpectHostRestored();
}

TEST_F(Takeover, WizardShownAfterAttachStaysVisibleThroughSuspendShowPageAndDetach)
{
    // The installer attaches in its GUI-init callback, before it shows its window.
    ShowWindow(Host(), SW_HIDE);
    originalStyle_ = wizard_->style();
    ASSERT_EQ(Attach(), L"ok");
    ShowWindow(Host(), SW_SHOWNA);
    ShowPage(L"directory");
    EXPECT_TRUE(IsWindowVisible(Host()));
    Suspend(wizard_->page());
    EXPECT_TRUE(IsWindowVisible(Host()));
    EXPECT_EQ(wizard_->style(), originalStyle_ | WS_VISIBLE);
    ShowPage(L"finish");
    EXPECT_TRUE(IsWindowVisible(Host()));
    EXPECT_EQ(wizard_->style() & kFrameStyles, 0);
    EnableWindow(Host(), FALSE);  // a modal message box of the installer
    Detach();
    EXPECT_TRUE(IsWindowVisible(Host()));
    EXPECT_FALSE(IsWindowEnabled(Host()));
    EXPECT_EQ(wizard_->style(), originalStyle_ | WS_VISIBLE | WS_DISABLED);
}

TEST_F(Takeover, SuspendKeepsAButtonTheInstallerHid)
{
    ShowWindow(wizard_->item(IdBack), SW_HIDE);
    ASSERT_EQ(Attach(), L"ok");
    EXPECT_FALSE(State().hiddenWindows.at(wizard_->item(IdBack)));
    Suspend(wizard_->page());
    EXPECT_FALSE(wizard_->visible(IdBack));
    EXPECT_TRUE(wizard_->visible(IdNext));
    EXPECT_TRUE(wizard_->visible(IdClose));
}

TEST_F(Takeover, HostControlShownWhileActiveStaysHiddenUntilSuspend)
{
    ShowWindow(wizard_->item(IdBack), SW_HIDE);
    ASSERT_EQ(Attach(), L"ok");
    ShowWindow(wizard_->item(IdBack), SW_SHOW);
    EXPECT_FALSE(wizard_->visible(IdBack));
    EXPECT_TRUE(State().hiddenWindows.at(wizard_->item(IdBack)));
    SetWindowPos(wizard_->item(IdNext), nullptr, 5, 5, 80, 30, SWP_NOZORDER | SWP_SHOWWINDOW);
    EXPECT_FALSE(wizard_->visible(IdNext));
    RECT r = {};
    GetWindowRect(wizard_->item(IdNext), &r);
    EXPECT_EQ(r.right - r.left, 80);  // moving and sizing still work
    Suspend(wizard_->page());
    EXPECT_TRUE(wizard_->visible(IdBack));
}

TEST_F(Takeover, HostControlHiddenByTheInstallerIsRemembered)
{
    ASSERT_EQ(Attach(), L"ok");
    ShowPage(L"directory");
    Suspend(wizard_->page());
    // Created while suspended: keeps its visibility, recorded as visible ...
    HWND onPage = wizard_->CreatePageControl(L"BUTTON", L"&Desktop shortcut", 1300, WS_VISIBLE | BS_AUTOCHECKBOX);
    EXPECT_TRUE(IsWindowVisible(onPage));
    EXPECT_TRUE(State().hiddenWindows.at(onPage));
    // ... then hidden by the page's own logic: giving the controls back must not show it.
    ShowWindow(onPage, SW_HIDE);
    EXPECT_FALSE(State().hiddenWindows.at(onPage));
    ShowPage(L"directory");
    Suspend(wizard_->page());
    EXPECT_FALSE(IsWindowVisible(onPage));
    EXPECT_TRUE(IsWindowVisible(wizard_->page()));
    // An installer hide that reaches a control while the skin is active is recorded as well.
    ShowPage(L"directory");
    HWND direct = GetDlgItem(Host(), IdNext);
    WINDOWPOS pos = {direct, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_HIDEWINDOW};
    SendMessageW(direct, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    EXPECT_FALSE(State().hiddenWindows.at(direct));
    Suspend(wizard_->page());
    EXPECT_FALSE(wizard_->visible(IdNext));
}

TEST_F(Takeover, NewHostControlsStartHiddenWhileActive)
{
    ASSERT_EQ(Attach(), L"ok");
    ShowPage(L"directory");
    Suspend(wizard_->page());
    ShowPage(L"directory");
    HWND direct = CreateWindowExW(0, L"STATIC", L"new", WS_CHILD | WS_VISIBLE, 0, 0, 60, 20, Host(), nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    HWND onPage = wizard_->CreatePageControl(L"BUTTON", L"&Desktop shortcut", 1300, WS_VISIBLE | BS_AUTOCHECKBOX);
    HWND hiddenOnPage = wizard_->CreatePageControl(L"BUTTON", L"no", 1301, BS_AUTOCHECKBOX);
    EXPECT_EQ(GetWindowLongW(direct, GWL_STYLE) & WS_VISIBLE, 0);
    EXPECT_FALSE(IsWindowVisible(onPage));
    EXPECT_TRUE(State().hiddenWindows.at(direct));
    EXPECT_TRUE(State().hiddenWindows.at(onPage));
    EXPECT_FALSE(State().hiddenWindows.at(hiddenOnPage));
    // The skin's own windows are none of the host's.
    HWND inSkin = CreateWindowExW(0, L"STATIC", L"mine", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, SkinWindow(), nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    EXPECT_TRUE(IsWindowVisible(inSkin));
    EXPECT_EQ(State().hiddenWindows.count(inSkin), 0u);
    Suspend(wizard_->page());
    EXPECT_TRUE(IsWindowVisible(direct));
    EXPECT_TRUE(IsWindowVisible(onPage));
    EXPECT_FALSE(IsWindowVisible(hiddenOnPage));
}

TEST_F(Takeover, KeysThroughTheMessageHook)
{
    ASSERT_EQ(Attach(), L"ok");
    ShowPage(L"directory");
    wizard_->commands().clear();
    auto press = [&](WPARAM key) {
        PostMessageW(SkinWindow(), WM_KEYDOWN, key, 0);
        Pump();
    };
    press(VK_TAB);
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_SHIFT] = 0x80;
    SetKeyboardState(keys);
    press(VK_TAB);
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
    EXPECT_EQ(Skin()->tabMoves, (std::vector<bool>{true, false}));

    press(VK_RETURN);  // no focused button: the host's next
    press(VK_ESCAPE);  // the host's close
    ASSERT_EQ(wizard_->commands().size(), 2u);
    EXPECT_EQ(wizard_->commands()[0].id, IdNext);
    EXPECT_EQ(wizard_->commands()[0].control, wizard_->item(IdNext));
    EXPECT_EQ(wizard_->commands()[1].id, IdClose);
    FakeSkin::Config().focusedButton = true;
    press(VK_RETURN);
    EXPECT_EQ(wizard_->commands().size(), 2u);
    EXPECT_EQ(Skin()->activateCount, 2);
    // Enter in a multi-line field of the skin is the field's: not taken, not the host's next.
    HWND field = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_WANTRETURN, 0, 0, 50, 40,
                                 SkinWindow(), nullptr, GetModuleHandleW(nullptr), nullptr);
    FakeSkin::Config().focusedButton = false;
    PostMessageW(field, WM_KEYDOWN, VK_RETURN, 0);
    Pump();
    EXPECT_EQ(wizard_->commands().size(), 2u);
    EXPECT_EQ(Skin()->activateCount, 2);
    DestroyWindow(field);
    // Only enabled host buttons take commands.
    EnableWindow(wizard_->item(IdNext), FALSE);
    EnableWindow(wizard_->item(IdClose), FALSE);
    press(VK_RETURN);
    press(VK_ESCAPE);
    EXPECT_EQ(wizard_->commands().size(), 2u);
    // Other messages go to the window managers' pre-translation.
    press('A');
    // (The multi-line field's Enter went there too.)
    EXPECT_EQ(std::count(Skin()->preTranslated.begin(), Skin()->preTranslated.end(), UINT(WM_KEYDOWN)), 2);
    // Keys for the host's own windows and keys while suspended are left alone.
    PostMessageW(wizard_->item(IdPath), WM_KEYDOWN, VK_TAB, 0);
    Pump();
    Suspend(wizard_->page());
    press(VK_TAB);
    EXPECT_EQ(Skin()->tabMoves.size(), 2u);
}

namespace {

// A page dialog of the wizard's own class, created hidden as the installer creates its pages,
// with a label and a field.
HWND CreatePageDialog(HWND host, HWND* label = nullptr)
{
    HWND dialog = CreateWindowExW(WS_EX_CONTROLPARENT, L"#32770", L"", WS_CHILD | WS_CLIPSIBLINGS, 10, 50, 470, 260,
                                  host, nullptr, GetModuleHandleW(nullptr), nullptr);
    HWND text = CreateWindowExW(0, L"STATIC", L"Please review the license terms.", WS_CHILD | WS_VISIBLE, 5, 5, 300,
                                16, dialog, reinterpret_cast<HMENU>(1040), GetModuleHandleW(nullptr), nullptr);
    CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER, 5, 30, 300, 20, dialog,
                    reinterpret_cast<HMENU>(1000), GetModuleHandleW(nullptr), nullptr);
    if (label != nullptr)
        *label = text;
    return dialog;
}

RECT RectInParent(HWND window)
{
    RECT r = {};
    GetWindowRect(window, &r);
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

}  // namespace

TEST_F(TakeoverSerial, PageNoShowPageAnnouncedIsShownInTheSkinsFrame)
{
    FakeSkin::Config().nativePage = true;
    FakeSkin::Config().nativeColors.text = RGB(1, 2, 3);
    FakeSkin::Config().nativeColors.back = RGB(40, 50, 60);
    ASSERT_EQ(Attach(), L"ok");
    ShowPage(L"welcome");
    // The next page's pre function sets its header, then the wizard shows the page: no ShowPage.
    SetWindowTextW(wizard_->item(IdHeaderTitle), L"License Agreement");
    SetWindowTextW(wizard_->item(IdHeaderText), L"Please review the license terms.");
    DestroyWindow(wizard_->page());
    HWND label = nullptr;
    HWND dialog = CreatePageDialog(Host(), &label);
    ShowWindow(dialog, SW_SHOWNA);
    EXPECT_FALSE(IsWindowVisible(dialog)) << "not before the show has returned";
    Pump();
    PluginState& s = State();
    ASSERT_EQ(s.hostedPage, dialog);
    EXPECT_TRUE(s.nativePage);
    EXPECT_FALSE(s.suspended);
    EXPECT_EQ(s.pageTitle, L"License Agreement");
    EXPECT_EQ(s.pageDescription, L"Please review the license terms.");
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_TRUE(IsWindowVisible(label));
    RECT placed = RectInParent(dialog);
    EXPECT_TRUE(EqualRect(&placed, &FakeSkin::Config().nativeArea));
    // Above the skin, the skin right below it; the keys go to the page.
    EXPECT_EQ(GetWindow(Host(), GW_CHILD), dialog);
    EXPECT_EQ(GetWindow(dialog, GW_HWNDNEXT), SkinWindow());
    EXPECT_TRUE(IsChild(dialog, GetFocus()));
    // The page's controls are drawn in the skin's colours.
    HDC dc = GetDC(label);
    LRESULT brush = SendMessageW(dialog, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(label));
    EXPECT_EQ(GetTextColor(dc), RGB(1, 2, 3));
    EXPECT_EQ(GetBkColor(dc), RGB(40, 50, 60));
    LOGBRUSH info = {};
    ASSERT_NE(GetObjectW(reinterpret_cast<HBRUSH>(brush), sizeof(info), &info), 0);
    EXPECT_EQ(info.lbColor, RGB(40, 50, 60));
    ReleaseDC(label, dc);
    // The mirroring keeps it where it is and shown; the skin still mirrors the wizard's buttons
    // (it runs when the wizard changes: the installer sets a button's text).
    const int syncs = Skin()->syncCount;
    wchar_t nextText[64] = {};
    GetWindowTextW(wizard_->item(IdNext), nextText, 64);
    SetWindowTextW(wizard_->item(IdNext), nextText);
    Pump(250);
    EXPECT_GT(Skin()->syncCount, syncs);
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_EQ(GetWindow(Host(), GW_CHILD), dialog);
    EXPECT_FALSE(wizard_->visible(IdNext));
    // Header texts set meanwhile become the skin's.
    SetWindowTextW(wizard_->item(IdHeaderTitle), L"Lizenzabkommen");
    EXPECT_EQ(Skin()->headers.back(), L"Lizenzabkommen|Please review the license terms.");
    // The next announced page is skinned again; the hosted one goes back where it was, hidden.
    HWND next = CreatePageDialog(Host());
    ShowPage(L"directory", Handle(next));
    ShowWindow(next, SW_SHOWNA);
    Pump();
    EXPECT_EQ(s.hostedPage, nullptr);
    EXPECT_FALSE(s.nativePage);
    EXPECT_FALSE(IsWindowVisible(dialog));
    EXPECT_FALSE(IsWindowVisible(next));
    placed = RectInParent(dialog);
    RECT original = {10, 50, 480, 310};
    EXPECT_TRUE(EqualRect(&placed, &original));
    // A hosted page the installer destroys is simply forgotten.
    DestroyWindow(next);
    HWND third = CreatePageDialog(Host());
    ShowWindow(third, SW_SHOWNA);
    Pump();
    ASSERT_EQ(s.hostedPage, third);
    DestroyWindow(third);
    EXPECT_EQ(s.hostedPage, nullptr);
    Pump(150);
    DestroyWindow(dialog);
}

TEST_F(Takeover, PageNoShowPageAnnouncedWithoutAFrameGetsTheWizardsOwnLookWithoutAJump)
{
    ASSERT_EQ(Attach(), L"ok");
    ShowPage(L"welcome");
    // The user dragged the window.
    SetWindowPos(Host(), nullptr, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    const RECT dragged = wizard_->rect();
    SetWindowTextW(wizard_->item(IdHeaderTitle), L"License Agreement");
    HWND dialog = CreatePageDialog(Host());
    ShowWindow(dialog, SW_SHOWNA);
    Pump();
    PluginState& s = State();
    EXPECT_TRUE(s.suspended);
    EXPECT_EQ(s.hostedPage, nullptr);
    EXPECT_FALSE(IsWindowVisible(SkinWindow()));
    EXPECT_TRUE(IsWindowVisible(dialog));
    ExpectHostOwnLook(dragged);
    EXPECT_EQ(wizard_->text(IdHeaderTitle), L"License Agreement");
    // A second page of the wizard's own: its header, not the first one's.
    SetWindowTextW(wizard_->item(IdHeaderTitle), L"Choose Components");
    DestroyWindow(dialog);
    dialog = CreatePageDialog(Host());
    Suspend(dialog);
    EXPECT_EQ(wizard_->text(IdHeaderTitle), L"Choose Components");
    ExpectHostOwnLook(dragged);
    // The next announced page takes the window over where it is.
    ShowPage(L"directory");
    EXPECT_FALSE(s.suspended);
    RECT skinned = wizard_->rect();
    EXPECT_EQ(skinned.left, dragged.left);
    EXPECT_EQ(skinned.top, dragged.top);
    ExpectHostTakenOver({640, 400});
    EXPECT_EQ(wizard_->text(IdHeaderTitle), L"");
}

TEST_F(Takeover, ShowPageBeforeItsDialogExistsAnnouncesTheNextPageDialog)
{
    FakeSkin::Config().nativePage = true;
    ASSERT_EQ(Attach(), L"ok");
    // A script that shows the page from its pre function: the dialog does not exist yet.
    ShowPage(L"maintenance", L"0");
    HWND dialog = CreatePageDialog(Host());
    ShowWindow(dialog, SW_SHOWNA);
    Pump();
    EXPECT_EQ(State().hostedPage, nullptr);
    EXPECT_EQ(State().pageDialog, dialog);
    EXPECT_FALSE(IsWindowVisible(dialog));
    // The page after it has no ShowPage: shown in the frame.
    DestroyWindow(dialog);
    dialog = CreatePageDialog(Host());
    ShowWindow(dialog, SW_SHOWNA);
    Pump();
    EXPECT_EQ(State().hostedPage, dialog);
}

TEST_F(Takeover, HeaderTextsSetWhileAttachedBecomeTheSkinsTitleAndDescription)
{
    ASSERT_EQ(Attach(), L"ok");
    ShowPage(L"progress", Handle(wizard_->page()), L"Uninstalling", L"Please wait");
    // The installer's completion header.
    SetWindowTextW(wizard_->item(IdHeaderTitle), L"Uninstallation Complete");
    SetWindowTextW(wizard_->item(IdHeaderText), L"Uninstall was completed successfully.");
    EXPECT_EQ(State().pageTitle, L"Uninstallation Complete");
    EXPECT_EQ(State().pageDescription, L"Uninstall was completed successfully.");
    ASSERT_FALSE(Skin()->headers.empty());
    EXPECT_EQ(Skin()->headers.back(), L"Uninstallation Complete|Uninstall was completed successfully.");
    EXPECT_EQ(wizard_->text(IdHeaderTitle), L"");
    // Other labels are the page's own business.
    const size_t forwarded = Skin()->headers.size();
    SetWindowTextW(wizard_->item(IdStatus), L"Completed");
    EXPECT_EQ(Skin()->headers.size(), forwarded);
    // A ShowPage afterwards wins again.
    ShowPage(L"finish", Handle(wizard_->page()), L"Done", L"");
    EXPECT_EQ(State().pageTitle, L"Done");
}

TEST_F(TakeoverSerial, FocusOnAHiddenHostControlGoesBackToTheSkin)
{
    ASSERT_EQ(Attach(), L"ok");
    ShowPage(L"directory");
    ASSERT_EQ(GetFocus(), SkinWindow());
    const int before = Skin()->focusNextCount;
    SyncFromHost();  // the focus is the skin's already
    EXPECT_EQ(Skin()->focusNextCount, before);
    // The installer focuses one of its own controls, or its window: the skin window keeps the focus
    // (not even a screen reader hears of the hidden control), so no tick has to bring it back.
    SetFocus(wizard_->item(IdPath));
    EXPECT_EQ(GetFocus(), SkinWindow());
    SetFocus(Host());
    EXPECT_EQ(GetFocus(), SkinWindow());
    SyncFromHost();
    EXPECT_EQ(Skin()->focusNextCount, before);
    EnableWindow(Host(), FALSE);  // a modal dialog of the installer owns the input
    SetFocus(Host());
    SyncFromHost();
    EXPECT_EQ(Skin()->focusNextCount, before);
    EnableWindow(Host(), TRUE);
}

TEST_F(Takeover, LayoutWithoutWindowSizeKeepsTheCreationSize)
{
    FakeSkin::Config().initSize = {0, 0};
    ASSERT_EQ(Attach(), L"ok");
    const int dpi = GetDeviceCaps(GetDC(nullptr), LOGPIXELSX);
    const SIZE expected = {MulDiv(720, dpi, 96), MulDiv(480, dpi, 96)};
    ExpectHostTakenOver(expected);
    EXPECT_EQ(WindowSize(SkinWindow()).cx, expected.cx);
    // The installer asks for another size: the skin's wins.
    SetWindowPos(Host(), nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(WindowSize(Host()).cx, expected.cx);
    EXPECT_EQ(WindowSize(Host()).cy, expected.cy);
}

TEST_F(Takeover, RoundCornersFallBackToARegionWhenDwmRefuses)
{
    State().dwmSetWindowAttribute = DwmRejects;
    ASSERT_EQ(Attach(), L"ok");
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(Host(), region), ERROR);
    RECT box = {};
    GetRgnBox(region, &box);
    // One pixel larger than the 640 x 400 window in each direction (the region's box ends inside).
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.top, 0);
    EXPECT_GE(box.right, 640);
    EXPECT_GE(box.bottom, 400);
    // Corner ellipse 24 at 96 DPI, 36 at 144 DPI: on the diagonal the edge lies at about 0.15 of it.
    const int dpi = GetWindowDpi(Host());
    const int r = MulDiv(24, dpi, 96);
    EXPECT_FALSE(PtInRegion(region, 0, 0));
    EXPECT_FALSE(PtInRegion(region, r * 12 / 100, r * 12 / 100)) << r;
    EXPECT_TRUE(PtInRegion(region, (r * 18 + 99) / 100, (r * 18 + 99) / 100)) << r;
    EXPECT_TRUE(PtInRegion(region, 320, 0));
    DeleteObject(region);
    // DWM accepting the attribute again removes the region.
    State().dwmSetWindowAttribute = DwmAccepts;
    LayoutHostWindow(false);
    HRGN after = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetWindowRgn(Host(), after), ERROR);
    DeleteObject(after);
}

TEST_F(Takeover, DpiChangeRebuildsTheSkin)
{
    ASSERT_EQ(Attach(), L"ok");
    ShowPage(L"directory");
    RECT suggested = {50, 60, 50 + 700, 60 + 500};
    SendMessageW(Host(), WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    Pump();
    ASSERT_NE(Skin(), nullptr);
    EXPECT_EQ(FakeSkin::Created(), 2);
    EXPECT_EQ(FakeSkin::Live().size(), 1u);
    RECT r = wizard_->rect();
    EXPECT_EQ(r.left, 50);
    EXPECT_EQ(r.top, 60);
    ExpectHostTakenOver({640, 400});
    EXPECT_FALSE(State().suspended);
}

TEST_F(Takeover, FailedRebuildGivesTheInstallerItsLookUntilASkinCanBeMade)
{
    ASSERT_EQ(Attach(), L"ok");
    ShowPage(L"directory");
    FakeSkin::Config().failCreate = true;
    RECT suggested = originalRect_;
    SendMessageW(Host(), WM_DPICHANGED, MAKEWPARAM(120, 120), reinterpret_cast<LPARAM>(&suggested));
    Pump();
    EXPECT_TRUE(State().suspended);
    EXPECT_EQ(State().skin, nullptr);
    ExpectHostOwnLook(SkinnedRect());
    EXPECT_TRUE(wizard_->visible(IdNext));
    EXPECT_TRUE(wizard_->visible(IdPage));
    // Still no skin can be made: the installer keeps its look, frame and visible controls.
    ShowPage(L"progress");
    EXPECT_TRUE(State().suspended);
    EXPECT_EQ(State().skin, nullptr);
    ExpectHostOwnLook(SkinnedRect());
    EXPECT_TRUE(wizard_->visible(IdNext));
    EXPECT_EQ(wizard_->text(IdHeaderTitle), L"Choose Install Location");
    // Once a skin can be made again, the next page brings it back.
    FakeSkin::Config().failCreate = false;
    ShowPage(L"finish");
    EXPECT_FALSE(State().suspended);
    ASSERT_NE(Skin(), nullptr);
    ExpectHostTakenOver({640, 400});
    EXPECT_EQ(wizard_->text(IdHeaderTitle), L"");
}

TEST_F(Takeover, DpiChangeWhileSuspendedRebuildsAtTheNextPage)
{
    ASSERT_EQ(Attach(), L"ok");
    ShowPage(L"directory");
    Suspend(wizard_->page());
    FakeSkin* before = Skin();
    RECT suggested = originalRect_;
    SendMessageW(Host(), WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    Pump();
    EXPECT_EQ(Skin(), before);
    EXPECT_EQ(FakeSkin::Created(), 1);
    ShowPage(L"finish");
    EXPECT_EQ(FakeSkin::Created(), 2);
    EXPECT_EQ(FakeSkin::Live().size(), 1u);
    EXPECT_FALSE(State().suspended);
    ShowPage(L"finish");
    EXPECT_EQ(FakeSkin::Created(), 2);
}

TEST_F(Takeover, SkinIsNotDeletedWhileItsHandlerRuns)
{
    ASSERT_EQ(Attach(), L"ok");
    ShowPage(L"directory");
    // A script callback detaches from inside a skin handler.
    FakeSkin::Config().onSync = [] { Teardown(); };
    FakeSkin::AliveAfterNested() = false;
    SyncFromHost();
    EXPECT_TRUE(FakeSkin::AliveAfterNested());
    EXPECT_EQ(State().skin, nullptr);
    EXPECT_EQ(State().hostWindow, nullptr);
    ExpectHostRestored();
    FakeSkin::Config().onSync = nullptr;
    ReapRetiredSkins();
    EXPECT_TRUE(FakeSkin::Live().empty());
}

TEST_F(Takeover, RebuildInsideANestedLoopLeavesTheRunningSkinAlive)
{
    ASSERT_EQ(Attach(), L"ok");
    ShowPage(L"directory");
    FakeSkin* first = Skin();
    // A folder dialog's message loop inside a handler dispatches a posted DPI rebuild.
    FakeSkin::Config().onSync = [this, first] {
        if (State().skin != first)
            return;
        RECT suggested = originalRect_;
        SendMessageW(Host(), WM_DPICHANGED, MAKEWPARAM(120, 120), reinterpret_cast<LPARAM>(&suggested));
        Pump();
    };
    FakeSkin::AliveAfterNested() = false;
    SyncFromHost();
    FakeSkin::Config().onSync = nullptr;
    EXPECT_TRUE(FakeSkin::AliveAfterNested());
    EXPECT_NE(Skin(), first);
    EXPECT_EQ(FakeSkin::Live().size(), 2u);
    Pump(250);  // the timer reaps it once nothing of it runs
    EXPECT_EQ(FakeSkin::Live().size(), 1u);
}

TEST_F(Takeover, BindingsLiveFromBindToTheNextShowPage)
{
    ASSERT_EQ(Attach(), L"ok");
    int applies = Skin()->applyCount;
    Bind(L"path", wizard_->item(IdPath));  // before any page
    EXPECT_EQ(State().bindings.at(L"path").hostWindow, wizard_->item(IdPath));
    EXPECT_EQ(Skin()->applyCount, applies + 1);
    State().bindings[L"path"].lastText = L"old";
    Bind(L"path", wizard_->item(IdPath));
    EXPECT_EQ(State().bindings.at(L"path").lastText, L"");
    Bind(L"choice1", nullptr);
    EXPECT_EQ(State().bindings.size(), 2u);
    ShowPage(L"directory", L"0x1F", L"T", L"D");
    EXPECT_TRUE(State().bindings.empty());
    EXPECT_EQ(State().pageDialog, reinterpret_cast<HWND>(0x1F));
    EXPECT_EQ(State().pageTitle, L"T");
    EXPECT_EQ(State().pageDescription, L"D");
    ShowPage(L"x", L"");
    EXPECT_EQ(State().pageDialog, nullptr);
    EXPECT_EQ(State().pageDescription, L"Description");
}

TEST_F(Takeover, HostWindowDestructionEndsTheAttachment)
{
    ASSERT_EQ(Attach(), L"ok");
    wizard_->Destroy();
    EXPECT_EQ(State().hostWindow, nullptr);
    EXPECT_EQ(State().skin, nullptr);
    EXPECT_EQ(State().cbtHook, nullptr);
    EXPECT_EQ(State().getMessageHook, nullptr);
    EXPECT_TRUE(FakeSkin::Live().empty());
}

TEST_F(Takeover, WhatAttachLeavesBehindKeepsTheModuleLoaded)
{
    // With the installer's callback the DLL stays until the installer says it unloads ...
    NsisExtra extra;
    NsisStack stack;
    stack.PushArguments({L"C:\\skin", L"v", L"1033"});
    DoAttach(Host(), stack.stringSize(), stack.top(), extra.get());
    EXPECT_EQ(stack.Pop(), L"ok");
    EXPECT_TRUE(State().callbackRegistered);
    EXPECT_FALSE(State().modulePinned);
    ASSERT_EQ(NsisExtra::Registrations().size(), 1u);
    EXPECT_EQ(NsisExtra::Registrations()[0].callback, &OnHostPluginMessage);
    NsisExtra::Registrations()[0].callback(HostPluginUnload);
    EXPECT_EQ(State().hostWindow, nullptr);
    ExpectHostRestored();
    // ... without it, an attachment pins the module, as the installer would free it after the call.
    EXPECT_EQ(Attach(), L"ok");
    EXPECT_TRUE(State().modulePinned);
}

TEST_F(Takeover, InstallerGuiEndTearsDown)
{
    ASSERT_EQ(Attach(), L"ok");
    OnHostPluginMessage(HostPluginGuiUnload);
    EXPECT_EQ(State().hostWindow, nullptr);
    EXPECT_TRUE(FakeSkin::Live().empty());
    ExpectHostRestored();
}
