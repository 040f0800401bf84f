// The previewer on a real window: a change to the skin folder shows within a second, a broken
// layout leaves the last good skin with the error beside it, and fixing it brings the skin back.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include "preview/PreviewWindow.h"
#include "tests/preview/PreviewTestUtil.h"
#include "ui/controls/Control.h"

using namespace VantrelPreview;
using namespace PreviewTest;

namespace {

// A point of the main column's own background, beside the page's content (right inset).
const int kMainX = 705;
const int kMainY = 300;
// A point of the sidebar's background image.
const int kSidebarX = 100;
const int kSidebarY = 300;
const char kMainColour[] = "<VerticalLayout name=\"main\" bkcolor=\"#FFFFFFFF\">";

// Pumps the preview until done() holds or ms have passed; answers done().
bool WaitFor(PreviewWindow& preview, DWORD ms, const std::function<bool()>& done)
{
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > ms)
            return false;
        preview.Pump(25);
    }
    return true;
}

std::uint32_t MainColour(PreviewWindow& preview)
{
    return preview.skinWindow() != nullptr ? PaintedPixel(preview.skinWindow(), kMainX, kMainY) : 0xDEADBEEF;
}

bool PanelSays(const PreviewWindow& preview, const std::wstring& text)
{
    for (const std::wstring& line : preview.PanelLines()) {
        if (line.find(text) != std::wstring::npos)
            return true;
    }
    return false;
}

}  // namespace

TEST(PreviewReload, ShowsAChangeKeepsTheLastGoodSkinAndComesBack)
{
    SkinCopy skin(L"preview-reload");
    PreviewWindow preview;
    PreviewOptions options;
    options.dpi = 96;  // the pixel positions below are the 96-DPI layout's
    options.folder = skin.folder();
    options.page = L"directory";
    ASSERT_TRUE(preview.Open(options));
    preview.Pump(200);
    ASSERT_NE(nullptr, preview.skinWindow());
    EXPECT_FALSE(preview.failed());
    EXPECT_TRUE(PanelSays(preview, L"No problems found.")) << "the demo skin checks clean";
    EXPECT_EQ(0xFFFFFFu, MainColour(preview));
    RECT placed = {};
    GetWindowRect(preview.window(), &placed);
    const int page = preview.pageIndex();

    // A colour changed in the layout file shows within a second.
    const std::string green = skin.LayoutWith(kMainColour, "<VerticalLayout name=\"main\" bkcolor=\"#FF00A000\">");
    ASSERT_FALSE(green.empty());
    ASSERT_TRUE(skin.Write(L"layout-1033.xml", green));
    EXPECT_TRUE(WaitFor(preview, 1000, [&] { return MainColour(preview) == 0x00A000; }))
        << "the change did not show within a second";
    EXPECT_EQ(page, preview.pageIndex());
    // The new skin mirrors the page as the old one did, the bound path included.
    preview.Pump(150);
    SkinUI::CControlUI* path = preview.skin()->manager().FindControlByName(L"path");
    ASSERT_NE(nullptr, path);
    EXPECT_STREQ(L"C:\\Program Files\\Sample App", path->GetText().GetData());
    RECT now = {};
    GetWindowRect(preview.window(), &now);
    EXPECT_EQ(placed.left, now.left);
    EXPECT_EQ(placed.top, now.top);

    // Broken: the error shows with its place, the last good skin stays.
    const int loads = preview.loads();
    const size_t close = green.find("</HorizontalLayout>\n      <!--");
    ASSERT_NE(std::string::npos, close);
    const std::string broken = green.substr(0, close) + "</HorizontalLayot>" + green.substr(close + 19);
    int line = 1;
    for (size_t i = 0; i < close; ++i)
        line += green[i] == '\n' ? 1 : 0;
    ASSERT_TRUE(skin.Write(L"layout-1033.xml", broken));
    EXPECT_TRUE(WaitFor(preview, 1000, [&] { return preview.loads() > loads && preview.failed(); }));
    EXPECT_NE(nullptr, preview.skinWindow());
    EXPECT_EQ(0x00A000u, MainColour(preview)) << "the last good skin stays on show";
    EXPECT_TRUE(PanelSays(preview, L"layout-1033.xml:" + std::to_wstring(line) + L":9: error: Unmatched closing tag"));
    EXPECT_TRUE(PanelSays(preview, L"the last good skin stays on show"));

    // Fixed: the skin comes back, as the file now says.
    ASSERT_TRUE(skin.Write(L"layout-1033.xml", skin.layout()));
    EXPECT_TRUE(WaitFor(preview, 1000, [&] { return !preview.failed() && MainColour(preview) == 0xFFFFFF; }));
    EXPECT_EQ(page, preview.pageIndex());
}

TEST(PreviewReload, AMissingImageShowsAPlaceholderAndAFinding)
{
    SkinCopy skin(L"preview-image");
    const std::string sidebar = ReadBytes(skin.path(L"sidebar.png"));
    ASSERT_FALSE(sidebar.empty());
    DeleteFileW(skin.path(L"sidebar.png").c_str());
    PreviewWindow preview;
    PreviewOptions options;
    options.dpi = 96;  // the pixel positions below are the 96-DPI layout's
    options.folder = skin.folder();
    ASSERT_TRUE(preview.Open(options));
    preview.Pump(200);
    ASSERT_NE(nullptr, preview.skinWindow());
    EXPECT_FALSE(preview.failed()) << "a missing image never keeps the skin from showing";
    const std::uint32_t tile = PaintedPixel(preview.skinWindow(), kSidebarX, kSidebarY);
    EXPECT_TRUE(tile == 0xFF00FF || tile == 0x3A0A3A) << std::hex << tile;
    EXPECT_TRUE(PanelSays(preview, L"\"sidebar.png\", which is not in the skin folder"));

    // The image is back: so is the picture.
    ASSERT_TRUE(skin.Write(L"sidebar.png", sidebar));
    EXPECT_TRUE(WaitFor(preview, 1000, [&] {
        const std::uint32_t pixel = PaintedPixel(preview.skinWindow(), kSidebarX, kSidebarY);
        return !preview.failed() && pixel != 0xFF00FF && pixel != 0x3A0A3A;
    }));
    EXPECT_TRUE(PanelSays(preview, L"No problems found."));
}

TEST(PreviewReload, ARightToLeftLanguageIsPreviewedMirrored)
{
    SkinCopy skin(L"preview-rtl", true);
    PreviewWindow preview;
    PreviewOptions options;
    options.dpi = 96;
    options.folder = skin.folder();
    options.languageId = L"1025";
    ASSERT_TRUE(preview.Open(options));
    preview.Pump(100);
    ASSERT_NE(nullptr, preview.skin());
    EXPECT_EQ(L"layout-1025.xml", preview.layoutFile());
    EXPECT_TRUE(preview.skin()->manager().IsRightToLeft());
    preview.StepLayout(2);  // past layout-1028-dark.xml
    EXPECT_EQ(L"layout-1028.xml", preview.layoutFile());
    ASSERT_NE(nullptr, preview.skin());
    EXPECT_FALSE(preview.skin()->manager().IsRightToLeft());
}

TEST(PreviewReload, PagesLanguagesAndDpisSwitchInPlace)
{
    SkinCopy skin(L"preview-switch", true);
    PreviewWindow preview;
    PreviewOptions options;
    options.dpi = 96;  // the sizes below are the 96-DPI layout's
    options.folder = skin.folder();
    options.page = L"maintenance";
    ASSERT_TRUE(preview.Open(options));
    preview.Pump(100);
    EXPECT_EQ(FindSamplePage(L"maintenance"), preview.pageIndex());
    RECT client = {};
    GetClientRect(preview.skinWindow(), &client);
    EXPECT_EQ(720, client.right);

    preview.SetDpi(144);
    GetClientRect(preview.skinWindow(), &client);
    EXPECT_EQ(1080, client.right);
    EXPECT_EQ(720, client.bottom);
    EXPECT_EQ(FindSamplePage(L"maintenance"), preview.pageIndex());

    // The dark variants are stepped through too: an author sees them without switching the system.
    preview.StepLayout(1);
    EXPECT_EQ(L"layout-1041-dark.xml", preview.layoutFile());  // after layout-1033 in name order
    preview.StepLayout(-2);
    EXPECT_EQ(L"layout-1033-dark.xml", preview.layoutFile());
    EXPECT_FALSE(preview.failed());

    // The skin's own "next" moves on, as in an installer.
    preview.ShowPage(FindSamplePage(L"directory"));
    preview.Pump(100);
    SendMessageW(preview.window(), WM_COMMAND, MAKEWPARAM(1, 0), 0);
    EXPECT_EQ(FindSamplePage(L"components"), preview.pageIndex());
}
