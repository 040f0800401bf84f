// A layout's images decode when first drawn or measured: registered <Image> elements and the
// background images of controls on pages not shown yet cost nothing while the skin is built.
#include <gtest/gtest.h>

#include "tests/core/WindowManagerTestHost.h"
#include "tests/markup/BuilderTestUtil.h"
#include "ui/controls/Container.h"
#include "ui/core/WindowManager.h"
#include "ui/draw/ImageData.h"
#include "ui/markup/DialogBuilder.h"

using namespace SkinUI;
using BuilderTest::FixturePath;

namespace {

ImageData* Record(CWindowManagerUI& pm, LPCWSTR name)
{
    return static_cast<ImageData*>(pm.GetOwnResources().images.Find(name));
}

void PaintNow(SkinUITest::ManagerHost& host)
{
    host.pm.Invalidate();
    ::UpdateWindow(host.hwnd());
}

} // namespace

TEST(BuilderImages, DecodedWhenFirstDrawnAndPagesNotShownWait)
{
    FixturePath path;
    SkinUITest::ManagerHost host(60, 40);
    CDialogBuilder builder;
    CControlUI* root = builder.Create(L"<Window>"
                                      L"<Image name=\"builder\\green.png\"/>"
                                      L"<Image name=\"builder\\no-such.png\"/>"
                                      L"<Image name=\"builder\\nested.png\"/>"
                                      L"<VerticalLayout>"
                                      L"<Control name=\"shown\" height=\"20\" bkimage=\"builder\\green.png\"/>"
                                      L"<Control name=\"page\" height=\"20\" visible=\"false\" bkimage=\"core\\red.png\"/>"
                                      L"</VerticalLayout></Window>",
                                      nullptr, &host.pm);
    ASSERT_NE(root, nullptr);
    // Registered only: a record without pixels, and nothing of the hidden page's image.
    ImageData* green = Record(host.pm, L"builder\\green.png");
    ASSERT_NE(green, nullptr);
    EXPECT_TRUE(green->pending);
    EXPECT_EQ(green->hBitmap, nullptr);
    ASSERT_NE(Record(host.pm, L"builder\\no-such.png"), nullptr);
    EXPECT_EQ(Record(host.pm, L"core\\red.png"), nullptr);

    ASSERT_TRUE(host.pm.AttachDialog(root));
    PaintNow(host);
    // The shown image decoded into its registered record; the other registration still waits.
    EXPECT_EQ(Record(host.pm, L"builder\\green.png"), green);
    EXPECT_FALSE(green->pending);
    EXPECT_EQ(green->width, 6);
    EXPECT_NE(green->hBitmap, nullptr);
    EXPECT_TRUE(Record(host.pm, L"builder\\nested.png")->pending);
    EXPECT_EQ(Record(host.pm, L"core\\red.png"), nullptr);
    EXPECT_EQ(SkinUITest::ReadWindowPixel(host.hwnd(), 3, 10), 0x00FF00u);

    // A registration that does not decode is dropped on first use, as a failed load always was.
    EXPECT_EQ(host.pm.GetImage(L"builder\\no-such.png"), nullptr);
    EXPECT_EQ(Record(host.pm, L"builder\\no-such.png"), nullptr);

    // Shown, the page decodes its image and draws it.
    host.pm.FindControlByName(L"page")->SetVisible(true);
    PaintNow(host);
    ImageData* red = Record(host.pm, L"core\\red.png");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->width, 4);
    EXPECT_EQ(SkinUITest::ReadWindowPixel(host.hwnd(), 3, 30), 0xFF0000u);
}

TEST(BuilderImages, FloatingControlWithoutASizeMeasuresItsImageWhileBuilt)
{
    FixturePath path;
    CWindowManagerUI pm;
    CDialogBuilder builder;
    CControlUI* root = builder.Create(L"<Window><VerticalLayout>"
                                      L"<Control name=\"f\" float=\"true\" bkimage=\"builder\\green.png\"/>"
                                      L"</VerticalLayout></Window>",
                                      nullptr, &pm);
    ASSERT_NE(root, nullptr);
    CContainerUI* layout = static_cast<CContainerUI*>(root->GetInterface(L"Container"));
    ASSERT_NE(layout, nullptr);
    CControlUI* floating = layout->GetItemAt(0);
    ASSERT_NE(floating, nullptr);
    EXPECT_EQ(floating->GetFixedWidth(), 6);
    EXPECT_EQ(floating->GetFixedHeight(), 4);
    root->Delete();
}
