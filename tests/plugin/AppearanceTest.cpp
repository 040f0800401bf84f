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
    const std::string root = "<Container name=\"root\" bkcolor=\"#FF102030\">";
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
    void ShowPage(const std::wstring& name, const std::wstring& title = L"Title",
                  const std::wstring& description = L"Description")
    {
        NsisStack stack;
        stack.PushArguments({name, Handle(wizard_->page()), title, description});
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

namespace {

// Writes the skin window's pixels as a 24-bit BMP (the README's high-contrast picture is made so,
// since Wine has no high contrast of its own: SKINUI_SHOT_DIR names the folder).
void SaveWindow(HWND window, const std::wstring& path)
{
    RECT rc = {};
    GetClientRect(window, &rc);
    const int w = rc.right, h = rc.bottom;
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HDC screen = GetDC(window);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bmp);
    BitBlt(memory, 0, 0, w, h, screen, 0, 0, SRCCOPY);
    GdiFlush();
    const DWORD stride = (static_cast<DWORD>(w) * 3 + 3) & ~3u;
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(file) + sizeof(bi.bmiHeader);
    file.bfSize = file.bfOffBits + stride * h;
    std::string bytes(reinterpret_cast<const char*>(&file), sizeof(file));
    bytes.append(reinterpret_cast<const char*>(&bi.bmiHeader), sizeof(bi.bmiHeader));
    bytes.append(static_cast<const char*>(bits), stride * h);
    WriteFileBytes(path, bytes);
    SelectObject(memory, old);
    DeleteObject(bmp);
    DeleteDC(memory);
    ReleaseDC(window, screen);
}

}  // namespace

TEST_F(AppearanceSerial, DemoSkinInHighContrastKeepsEveryControlVisible)
{
    // The demo skin has no contrast layout: its own layout drawn in the system's colours.
    const std::wstring demo = std::wstring(SKINUI_FIXTURES_DIR) + L"..\\..\\examples\\skin";
    wchar_t folder[MAX_PATH] = {};
    const bool picture = GetEnvironmentVariableW(L"SKINUI_SHOT_DIR", folder, MAX_PATH) > 0;
    // For the picture, the colours of the system's "High Contrast Black" scheme (Wine keeps its
    // light ones otherwise); the checks below read whichever colours are in force.
    const int elements[] = {COLOR_WINDOW, COLOR_WINDOWTEXT, COLOR_BTNFACE, COLOR_BTNTEXT, COLOR_HIGHLIGHT,
                            COLOR_HIGHLIGHTTEXT, COLOR_HOTLIGHT, COLOR_GRAYTEXT};
    const COLORREF contrast[] = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 0), RGB(255, 255, 255),
                                 RGB(26, 235, 255), RGB(0, 0, 0), RGB(255, 255, 0), RGB(63, 242, 63)};
    COLORREF saved[8];
    for (int i = 0; i < 8; ++i) saved[i] = GetSysColor(elements[i]);
    if (picture) SetSysColors(8, elements, contrast);
    g_highContrast = true;
    NsisStack stack;
    stack.PushArguments({demo, L"1.0.0", L"1033"});
    DoAttach(wizard_->host(), stack.stringSize(), stack.top(), nullptr);
    ASSERT_EQ(stack.Pop(), L"ok");
    // The demo installer's own texts, so the picture shows the page as an installer has it.
    SetWindowTextW(wizard_->item(IdCheckRun), L"Install the example data");
    SetWindowTextW(wizard_->item(IdCheckShortcut), L"Keep a log of this installation");
    ShowPage(L"maintenance", L"Options", L"Choose how Vantrel Demo is set up.");
    Bind(L"choice1", IdCheckRun);
    Bind(L"choice2", IdCheckShortcut);
    SendMessageW(wizard_->item(IdCheckRun), BM_SETCHECK, BST_CHECKED, 0);
    SyncFromHost();
    ASSERT_TRUE(TheSkin()->manager().IsHighContrast());
    HWND skin = TheSkin()->GetHwnd();
    RedrawWindow(skin, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const RECT next = Find(L"next")->GetPos();
    const RECT box = Find(L"choice1")->GetPos();
    HDC dc = GetDC(skin);
    // The primary button: a button face framed in button text, no accent image.
    EXPECT_EQ(GetPixel(dc, (next.left + next.right) / 2, next.top + 4), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(GetPixel(dc, (next.left + next.right) / 2, next.top), GetSysColor(COLOR_BTNTEXT));
    // The selected check box: its box filled with the highlight colour.
    const int dpi = GetWindowDpi(wizard_->host());
    EXPECT_EQ(GetPixel(dc, box.left + MulDiv(5, dpi, 96), box.top + MulDiv(12, dpi, 96)), GetSysColor(COLOR_HIGHLIGHT));
    ReleaseDC(skin, dc);
    if (picture) {
        SaveWindow(skin, std::wstring(folder) + L"\\high-contrast.bmp");
        SetSysColors(8, elements, saved);
    }
}
