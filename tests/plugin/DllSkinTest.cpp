// The built DLL with a real layout, called as the installer calls it.
#include <gtest/gtest.h>

#include "tests/plugin/NsisHost.h"
#include "tests/plugin/SkinFolder.h"
#include "tests/plugin/TestWizard.h"

using namespace PluginTest;

namespace {

// Loads the DLL and gives each test a fresh wizard and a skin folder with three layouts. The
// layouts differ in size, so the host's size after Attach tells which one was loaded.
class Plugin : public ::testing::Test {
protected:
    void SetUp() override
    {
        module_ = LoadLibraryW(VANTRELUI_DLL_PATH);
        ASSERT_NE(module_, nullptr);
        folder_.reset(new SkinFolder(L"dll-skin"));
        folder_->Write(L"layout-1033.xml", TestLayout("size=\"640,400\""));
        folder_->Write(L"layout-2052.xml", TestLayout("size=\"600,380\""));
        folder_->Write(L"layout-1036.xml", TestLayout("size=\"620,390\""));
        wizard_.reset(new TestWizard());
        // Taken before any Attach, as the state ExpectRestored compares with.
        style_ = wizard_->style();
        rect_ = wizard_->rect();
    }
    void TearDown() override
    {
        // Null when loading failed in SetUp; the wizard does not exist then either, so Call must
        // not run.
        if (module_ != nullptr) {
            // Detach needs both the DLL and the wizard's window, so it comes before either is
            // released.
            Call(L"Detach", {});
            FreeLibrary(module_);
        }
        wizard_.reset();
        folder_.reset();
    }
    // Without extra parameters the DLL sees an installer that lacks the callback API.
    void Call(const wchar_t* name, const std::vector<std::wstring>& arguments, HostExtraParameters* extra = nullptr)
    {
        stack_.PushArguments(arguments);
        char narrow[32] = {};
        for (int i = 0; name[i] != 0 && i < 31; ++i)
            narrow[i] = static_cast<char>(name[i]);
        PluginExport function =
            reinterpret_cast<PluginExport>(reinterpret_cast<void*>(GetProcAddress(module_, narrow)));
        ASSERT_NE(function, nullptr);
        wchar_t variables[64] = {};
        function(wizard_->host(), stack_.stringSize(), variables, stack_.top(), extra);
    }
    // Pops the one answer, so the stack is level again after each Attach.
    std::wstring Attach(const std::wstring& language = L"1033", HostExtraParameters* extra = nullptr)
    {
        Call(L"Attach", {folder_->path(), L"2.0", language}, extra);
        return stack_.Pop();
    }
    std::wstring H(HWND window) { return std::to_wstring(reinterpret_cast<UINT_PTR>(window)); }
    SIZE HostSize()
    {
        RECT r = wizard_->rect();
        return {r.right - r.left, r.bottom - r.top};
    }
    static int Dpi()
    {
        HDC screen = GetDC(nullptr);
        int dpi = GetDeviceCaps(screen, LOGPIXELSX);
        ReleaseDC(nullptr, screen);
        return dpi;
    }
    HWND SkinWindow() { return FindWindowExW(wizard_->host(), nullptr, L"VantrelProInstallerUI", nullptr); }
    void ExpectRestored()
    {
        EXPECT_EQ(wizard_->style(), style_);
        RECT r = wizard_->rect();
        EXPECT_TRUE(EqualRect(&r, &rect_));
    }

    HMODULE module_ = nullptr;
    NsisStack stack_;
    std::unique_ptr<SkinFolder> folder_;
    std::unique_ptr<TestWizard> wizard_;
    LONG style_ = 0;
    RECT rect_ = {};
};

}  // namespace

TEST_F(Plugin, AttachAnswersOkWithTheLayoutOfTheLanguage)
{
    // The layout's size is authored at 96 DPI and scaled for the window's DPI.
    struct Case {
        const wchar_t* language;
        // 1031 and the empty language have no layout and get the one for 1033. 3084 has none
        // either but gets 620 by 390 from 1036: both ids share the primary language in their low
        // ten bits, 0x0C.
        LONG cx, cy;
    } cases[] = {{L"1033", 640, 400}, {L"2052", 600, 380}, {L"1031", 640, 400}, {L"", 640, 400},
                 {L"1036", 620, 390}, {L"3084", 620, 390}};
    const int dpi = Dpi();
    for (const Case& c : cases) {
        ASSERT_EQ(Attach(c.language), L"ok");
        // At 144 DPI, for example, a width of 640 becomes 640 * 144 / 96 = 960.
        EXPECT_EQ(HostSize().cx, MulDiv(c.cx, dpi, 96)) << dpi;
        EXPECT_EQ(HostSize().cy, MulDiv(c.cy, dpi, 96)) << dpi;
        EXPECT_NE(SkinWindow(), nullptr);
        EXPECT_FALSE(wizard_->visible(IdNext));
        EXPECT_EQ(wizard_->text(IdHeaderTitle), L"");
        // Each round must start from the wizard's own frame, so the skin is taken off before the
        // next language.
        Call(L"Detach", {});
        ExpectRestored();
        EXPECT_TRUE(wizard_->visible(IdNext));
        EXPECT_EQ(wizard_->text(IdHeaderTitle), L"Choose Install Location");
    }
    // A language whose layout the folder lacks gets the English one.
    ASSERT_EQ(Attach(L"1041"), L"ok");
    EXPECT_EQ(HostSize().cx, MulDiv(640, dpi, 96));
    Call(L"Detach", {});
    ExpectRestored();
}

TEST_F(Plugin, SecondAttachSuspendShowPageAndDetach)
{
    ASSERT_EQ(Attach(), L"ok");
    ASSERT_EQ(Attach(), L"ok");
    // Searches on from the first skin window among its siblings: the second Attach must not leave
    // two of them.
    EXPECT_EQ(FindWindowExW(wizard_->host(), SkinWindow(), L"VantrelProInstallerUI", nullptr), nullptr);
    Call(L"ShowPage", {L"directory", H(wizard_->page()), L"Choose", L"Where"});
    Call(L"Bind", {L"path", H(wizard_->item(IdPath))});
    Pump(250);
    // Measured before Suspend, which brings back the frame but not the old size.
    const RECT skinned = wizard_->rect();
    Call(L"Suspend", {H(wizard_->page())});
    // The wizard's frame is back, at the skin's size and place.
    EXPECT_EQ(wizard_->style(), style_);
    RECT suspended = wizard_->rect();
    EXPECT_TRUE(EqualRect(&suspended, &skinned));
    EXPECT_FALSE(IsWindowVisible(SkinWindow()));
    EXPECT_TRUE(wizard_->visible(IdNext));
    EXPECT_TRUE(wizard_->visible(IdPage));
    Call(L"ShowPage", {L"finish", H(wizard_->page()), L"Done", L""});
    EXPECT_TRUE(IsWindowVisible(SkinWindow()));
    EXPECT_EQ(HostSize().cx, MulDiv(640, Dpi(), 96));
    Pump(250);
    EXPECT_FALSE(wizard_->visible(IdNext));
    Call(L"Detach", {});
    // Detach goes back to the rectangle from before the first Attach, although Suspend had kept
    // the skin's.
    ExpectRestored();
    EXPECT_EQ(SkinWindow(), nullptr);
    EXPECT_TRUE(wizard_->visible(IdNext));
    EXPECT_EQ(stack_.Depth(), 0u);
}

TEST_F(Plugin, InstallerThatFreesTheDllAfterEachCallKeepsWorking)
{
    // An installer without the callback API frees the DLL after the call.
    ASSERT_EQ(Attach(), L"ok");
    // Gives up the fixture's own reference. The handle lookup that follows adds none, so a result
    // other than null means the DLL holds itself in memory.
    FreeLibrary(module_);
    HMODULE still = GetModuleHandleW(VANTRELUI_DLL_PATH);
    EXPECT_NE(still, nullptr);
    // Takes a new reference for the one given up, so that TearDown has one to free.
    module_ = LoadLibraryW(VANTRELUI_DLL_PATH);
    EXPECT_EQ(module_, still);
    // Timer ticks, hooks and subclasses still find their code.
    Pump(300);
    // Posted, not sent, so it passes through the message loop; Escape in the skin has to end up as
    // a command to the wizard.
    PostMessageW(SkinWindow(), WM_KEYDOWN, VK_ESCAPE, 0);
    Pump(50);
    EXPECT_FALSE(wizard_->commands().empty());
}

TEST_F(Plugin, InstallerGuiEndTearsDownBeforeUnloading)
{
    NsisExtra extra;
    ASSERT_EQ(Attach(L"1033", extra.get()), L"ok");
    ASSERT_EQ(NsisExtra::Registrations().size(), 1u);
    EXPECT_EQ(NsisExtra::Registrations()[0].module, module_);
    Pump(250);
    // This callback alone has to take the skin off, as no Detach was called.
    NsisExtra::Registrations()[0].callback(Vantrel::HostPluginGuiUnload);
    ExpectRestored();
    EXPECT_EQ(SkinWindow(), nullptr);
    NsisExtra::Registrations()[0].callback(Vantrel::HostPluginUnload);
    // The wizard keeps working on its own after the DLL is gone.
    FreeLibrary(module_);
    module_ = nullptr;
    // A subclass or timer left behind would now run code that is no longer loaded, so the wizard
    // gets a message and some time to show it.
    SetWindowTextW(wizard_->item(IdHeaderTitle), L"Plain");
    Pump(250);
    EXPECT_EQ(wizard_->text(IdHeaderTitle), L"Plain");
    // TearDown calls Detach and frees the module; on this fresh load Detach finds nothing
    // attached.
    module_ = LoadLibraryW(VANTRELUI_DLL_PATH);
}
