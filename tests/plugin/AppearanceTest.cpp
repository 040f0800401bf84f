// The skin follows the system's appearance while a page is shown: dark <-> light and into and
// out of high contrast, with the system state set as the system sets it and the messages it sends.
#include <gtest/gtest.h>

#include <memory>
#include <windows.h>
#include "plugin/LayoutSelect.h"
#include "plugin/PluginCore.h"
#include "plugin/PluginState.h"
#include "plugin/Skin.h"
#include "tests/plugin/NsisHost.h"
#include "tests/plugin/PluginFixture.h"
#include "tests/plugin/SkinFolder.h"
#include "tests/plugin/TestWizard.h"
#include "ui/controls/Option.h"

using namespace PluginTest;
using namespace Vantrel;

namespace {

const wchar_t kPersonalize[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

// The apps theme as the Settings app stores it.
void SetAppsTheme(bool dark)
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kPersonalize, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return;
    const DWORD light = dark ? 0 : 1;
    RegSetValueExW(key, L"AppsUseLightTheme", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&light), sizeof(light));
    RegCloseKey(key);
}

// High contrast as SPI_GETHIGHCONTRAST reports it. Wine keeps no high-contrast state
// (SPI_SETHIGHCONTRAST fails and SPI_GETHIGHCONTRAST always answers the flag clear), so the test
// answers that query itself: it replaces this program's import of SystemParametersInfoW. The
// plug-in's code is unchanged and asks the system exactly as it does on Windows.
bool g_highContrast = false;
typedef BOOL(WINAPI* SystemParametersInfoFn)(UINT, UINT, PVOID, UINT);
SystemParametersInfoFn g_realSpi = nullptr;

BOOL WINAPI FakeSystemParametersInfo(UINT action, UINT param, PVOID data, UINT winIni)
{
    if (action == SPI_GETHIGHCONTRAST && data != nullptr) {
        HIGHCONTRASTW* hc = static_cast<HIGHCONTRASTW*>(data);
        hc->dwFlags = HCF_AVAILABLE | (g_highContrast ? HCF_HIGHCONTRASTON : 0);
        hc->lpszDefaultScheme = nullptr;
        return TRUE;
    }
    return g_realSpi(action, param, data, winIni);
}

// Points this program's import of user32!SystemParametersInfoW at `replacement`; answers the old one.
SystemParametersInfoFn PatchImport(SystemParametersInfoFn replacement)
{
    BYTE* base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
    auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* imp = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); imp->Name != 0; ++imp) {
        if (lstrcmpiA(reinterpret_cast<const char*>(base + imp->Name), "user32.dll") != 0)
            continue;
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + imp->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + imp->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                continue;
            auto* byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (lstrcmpA(reinterpret_cast<const char*>(byName->Name), "SystemParametersInfoW") != 0)
                continue;
            DWORD old = 0;
            VirtualProtect(&slots->u1.Function, sizeof(slots->u1.Function), PAGE_READWRITE, &old);
            auto previous = reinterpret_cast<SystemParametersInfoFn>(slots->u1.Function);
            slots->u1.Function = reinterpret_cast<decltype(slots->u1.Function)>(replacement);
            VirtualProtect(&slots->u1.Function, sizeof(slots->u1.Function), old, &old);
            return previous;
        }
    }
    return nullptr;
}

// A layout whose root shows `colour`, with a label naming the variant.
std::string Layout(const char* colour, const char* variant)
{
    std::string xml = TestLayout("size=\"640,400\"");
    const std::string root = "<Container name=\"root\">";
    xml.replace(xml.find(root), root.size(),
                "<Container name=\"root\" bkcolor=\"" + std::string(colour) + "\">"
                "<Label name=\"variant\" float=\"true\" pos=\"0,0,10,10\" text=\"" + variant + "\"/>");
    return xml;
}

// "Serial": the apps theme is the prefix's registry, shared by the tests that run in parallel.
class AppearanceSerial : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetPluginState(CreateToolkitSkin);
        g_realSpi = PatchImport(FakeSystemParametersInfo);
        ASSERT_NE(g_realSpi, nullptr);
        g_highContrast = false;
        SetAppsTheme(false);
        wizard_.reset(new TestWizard());
        folder_.reset(new SkinFolder(L"appearance"));
        folder_->Write(L"layout-1033.xml", Layout("#FF336699", "light"));
        folder_->Write(L"layout-1033-dark.xml", Layout("#FF202428", "dark"));
    }
    void TearDown() override
    {
        Teardown();
        ReapRetiredSkins();
        wizard_.reset();
        folder_.reset();
        SetAppsTheme(false);
        g_highContrast = false;
        PatchImport(g_realSpi);
        ResetPluginState(CreateToolkitSkin);
    }
    std::wstring Attach()
    {
        NsisStack stack;
        stack.PushArguments({folder_->path(), L"v1", L"1033"});
        DoAttach(wizard_->host(), stack.stringSize(), stack.top(), nullptr);
        return stack.Pop();
    }
    void ShowPage(const std::wstring& name)
    {
        NsisStack stack;
        stack.PushArguments({name, Handle(wizard_->page()), L"Title", L"Description"});
        DoShowPage(wizard_->host(), stack.stringSize(), stack.top(), nullptr);
    }
    void Bind(const std::wstring& name, int id)
    {
        NsisStack stack;
        stack.PushArguments({name, Handle(wizard_->item(id))});
        DoBind(wizard_->host(), stack.stringSize(), stack.top(), nullptr);
    }
    // What the system sends the top-level windows after the apps theme changed.
    void SendThemeChange()
    {
        SendMessageW(wizard_->host(), WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"ImmersiveColorSet"));
        SendMessageW(wizard_->host(), WM_THEMECHANGED, 0, 0);
        Pump();
    }
    // What it sends after high contrast was switched on or off.
    void SendContrastChange()
    {
        SendMessageW(wizard_->host(), WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0);
        SendMessageW(wizard_->host(), WM_SYSCOLORCHANGE, 0, 0);
        SendMessageW(wizard_->host(), WM_THEMECHANGED, 0, 0);
        Pump();
    }
    Skin* TheSkin() { return static_cast<Skin*>(State().skin); }
    SkinUI::CControlUI* Find(const wchar_t* name) { return TheSkin()->manager().FindControlByName(name); }
    std::wstring Variant() { return Find(L"variant") != nullptr ? Find(L"variant")->GetText().GetData() : L"-"; }
    // The root's colour where nothing else is drawn.
    COLORREF Background()
    {
        HWND skin = TheSkin()->GetHwnd();
        RedrawWindow(skin, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        const int dpi = GetWindowDpi(wizard_->host());
        HDC dc = GetDC(skin);
        const COLORREF c = GetPixel(dc, MulDiv(600, dpi, 96), MulDiv(300, dpi, 96));
        ReleaseDC(skin, dc);
        return c;
    }
    void TypePath(const wchar_t* text)
    {
        Find(L"path")->SetText(text);
        SkinUI::UINotify msg;
        msg.type = L"textchanged";
        msg.sender = Find(L"path");
        TheSkin()->Notify(msg);
    }
    SkinUI::COptionUI* Run() { return static_cast<SkinUI::COptionUI*>(Find(L"run")->GetInterface(L"Option")); }

    std::unique_ptr<TestWizard> wizard_;
    std::unique_ptr<SkinFolder> folder_;
};

}  // namespace

TEST_F(AppearanceSerial, DarkAndLightSwitchWhileAPageIsShownKeepingTheTypedPath)
{
    ASSERT_EQ(Attach(), L"ok");
    ShowPage(L"directory");
    Bind(L"path", IdPath);
    TypePath(L"D:\\Typed");
    EXPECT_EQ(Variant(), L"light");
    EXPECT_EQ(Background(), RGB(0x33, 0x66, 0x99));

    SetAppsTheme(true);
    SendThemeChange();
    ASSERT_NE(TheSkin(), nullptr);
    EXPECT_EQ(Variant(), L"dark");
    EXPECT_EQ(Background(), RGB(0x20, 0x24, 0x28));
    EXPECT_TRUE(Find(L"directoryControls")->IsVisible());
    EXPECT_EQ(std::wstring(Find(L"path")->GetText().GetData()), L"D:\\Typed");

    // A change that leaves the appearance as it is rebuilds nothing.
    HWND dark = TheSkin()->GetHwnd();
    SendThemeChange();
    EXPECT_EQ(TheSkin()->GetHwnd(), dark);

    SetAppsTheme(false);
    SendThemeChange();
    EXPECT_EQ(Variant(), L"light");
    EXPECT_TRUE(Find(L"directoryControls")->IsVisible());
    EXPECT_EQ(std::wstring(Find(L"path")->GetText().GetData()), L"D:\\Typed");
}

TEST_F(AppearanceSerial, HighContrastDrawsWithSystemColoursAndKeepsTheOptions)
{
    ASSERT_EQ(Attach(), L"ok");
    ShowPage(L"finish");
    Bind(L"run", IdCheckRun);
    Run()->Selected(true, false);
    SkinUI::UINotify msg;
    msg.type = L"selectchanged";
    msg.sender = Run();
    TheSkin()->Notify(msg);
    ASSERT_TRUE(SendMessageW(wizard_->item(IdCheckRun), BM_GETCHECK, 0, 0) == BST_CHECKED);
    EXPECT_FALSE(TheSkin()->manager().IsHighContrast());

    // Without a contrast layout of its own the skin keeps its layout in the system's colours.
    g_highContrast = true;
    SendContrastChange();
    ASSERT_NE(TheSkin(), nullptr);
    EXPECT_TRUE(TheSkin()->manager().IsHighContrast());
    EXPECT_EQ(Variant(), L"light");
    EXPECT_EQ(Background(), GetSysColor(COLOR_WINDOW));
    EXPECT_TRUE(Find(L"finishControls")->IsVisible());
    EXPECT_TRUE(Run()->IsSelected());

    g_highContrast = false;
    SendContrastChange();
    EXPECT_FALSE(TheSkin()->manager().IsHighContrast());
    EXPECT_EQ(Background(), RGB(0x33, 0x66, 0x99));
    EXPECT_TRUE(Find(L"finishControls")->IsVisible());
    EXPECT_TRUE(Run()->IsSelected());
}

TEST_F(AppearanceSerial, HighContrastTakesTheSkinsContrastLayoutAndWinsOverDark)
{
    folder_->Write(L"layout-1033-contrast.xml", Layout("#FF000000", "contrast"));
    SetAppsTheme(true);
    g_highContrast = true;
    ASSERT_EQ(Attach(), L"ok");
    ShowPage(L"directory");
    EXPECT_EQ(Variant(), L"contrast");
    EXPECT_FALSE(TheSkin()->manager().IsHighContrast());
    EXPECT_EQ(Background(), RGB(0, 0, 0));
    g_highContrast = false;
    SendContrastChange();
    EXPECT_EQ(Variant(), L"dark");
    EXPECT_TRUE(Find(L"directoryControls")->IsVisible());
}

TEST(LayoutVariant, ChosenWhenTheSkinHasIt)
{
    SkinFolder folder(L"variants");
    folder.Write(L"layout-1041-dark.xml", "<Window/>");
    EXPECT_EQ(SelectLayoutVariant(folder.path(), L"layout-1041.xml", AppearanceDark), L"layout-1041-dark.xml");
    EXPECT_EQ(SelectLayoutVariant(folder.path(), L"layout-1041.xml", AppearanceHighContrast), L"layout-1041.xml");
    EXPECT_EQ(SelectLayoutVariant(folder.path(), L"layout-1041.xml", AppearanceLight), L"layout-1041.xml");
    EXPECT_EQ(SelectLayoutVariant(folder.path(), L"layout-1033.xml", AppearanceDark), L"layout-1033.xml");
}

TEST(LayoutVariant, RightToLeftLanguages)
{
    struct Case {
        const wchar_t* id;
        bool rtl;
    } const cases[] = {{L"1025", true},  {L"14337", true}, {L"1037", true}, {L"1065", true}, {L"1056", true},
                       {L"1033", false}, {L"1041", false}, {L"2052", false}, {L"", false},    {L"abc", false},
                       {L"99999999999", false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsRightToLeftLanguage(c.id), c.rtl) << std::string(c.id, c.id + wcslen(c.id));
}
