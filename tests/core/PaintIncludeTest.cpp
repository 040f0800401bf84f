// A layout that includes the same image element twice: the controls of both copies still draw.
#include <gtest/gtest.h>

#include "tests/core/WindowManagerTestHost.h"
#include "ui/controls/Control.h"
#include "ui/core/WindowManager.h"
#include "ui/markup/DialogBuilder.h"

using namespace SkinUI;
using SkinUITest::ManagerHost;
using SkinUITest::ReadWindowPixel;

TEST(PaintImages, IncludedTwiceBothCopiesStillDrawTheirImage)
{
    // Each repetition of the include registers the image again; the controls of the first copy
    // keep the record they were built with and must still be able to draw it.
    CUIString oldPath = CWindowManagerUI::GetResourcePath();
    CWindowManagerUI::SetResourcePath(SkinUITest::CoreFixtures().c_str());
    {
        ManagerHost host(100, 40);
        CDialogBuilder builder;
        CControlUI* root = builder.Create(
            L"<Window><VerticalLayout bkcolor=\"#FFFFFFFF\">"
            L"<Include source=\"include-image.xml\" count=\"2\"/>"
            L"</VerticalLayout></Window>",
            nullptr, &host.pm, nullptr);
        ASSERT_NE(root, nullptr);
        host.pm.AttachDialog(root);
        host.Paint();
        EXPECT_EQ(ReadWindowPixel(host.hwnd(), 50, 5), 0xFF0000u) << "first copy";
        EXPECT_EQ(ReadWindowPixel(host.hwnd(), 50, 15), 0xFF0000u) << "second copy";
        EXPECT_EQ(ReadWindowPixel(host.hwnd(), 50, 30), 0xFFFFFFu);
    }
    CWindowManagerUI::SetResourcePath(oldPath.GetData());
}
