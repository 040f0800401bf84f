#include <gtest/gtest.h>

#include <string>

#include "tests/controls/BasicControlsHost.h"
#include "ui/controls/Control.h"
#include "ui/core/Dpi.h"
#include "ui/core/WindowManager.h"
#include "ui/markup/DialogBuilder.h"

// A layout authored at 96 DPI, built and painted for 96, 120, 144 and 192 DPI: every pixel
// quantity follows the DPI, included files and draw-string places too, and images come in the
// variant drawn for the DPI.

using namespace SkinUI;

namespace {

const int kDpis[] = {96, 120, 144, 192};

// Points the resource path at the appearance fixtures for one test.
class FixturePath
{
public:
    FixturePath() : m_saved(CWindowManagerUI::GetResourcePath())
    {
        CWindowManagerUI::SetResourcePath((std::wstring(SKINUI_FIXTURES_DIR) + L"appearance\\").c_str());
    }
    ~FixturePath() { CWindowManagerUI::SetResourcePath(m_saved.GetData()); }

private:
    CUIString m_saved;
};

// A window whose manager builds `layout` for `dpi`, attaches and paints it.
class ScaledWindow
{
public:
    ScaledWindow(const wchar_t* layout, int dpi, int width = 400, int height = 200) : host(width, height)
    {
        host.pm.SetDpi(dpi);
        CDialogBuilder builder;
        root = builder.Create(layout, nullptr, &host.pm, nullptr);
        if (root != nullptr) host.pm.AttachDialog(root);
        ::InvalidateRect(host.hwnd(), nullptr, FALSE);
        ::UpdateWindow(host.hwnd());
    }
    CControlUI* Find(const wchar_t* name) { return host.pm.FindControlByName(name); }
    ControlsTest::Snapshot Shot() const { return ControlsTest::Snapshot(host.hwnd()); }

    FixturePath path;
    SkinUITest::ManagerHost host;
    CControlUI* root = nullptr;
};

// The bounding box of the pixels of one colour.
RECT BoundsOf(const ControlsTest::Snapshot& shot, DWORD color)
{
    RECT rc = {LONG_MAX, LONG_MAX, -1, -1};
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            if (shot.At(x, y) != color) continue;
            if (x < rc.left) rc.left = x;
            if (y < rc.top) rc.top = y;
            if (x + 1 > rc.right) rc.right = x + 1;
            if (y + 1 > rc.bottom) rc.bottom = y + 1;
        }
    return rc;
}

// Leftmost column holding a reddish text pixel (anti-aliased text is not one colour).
int LeftmostRed(const ControlsTest::Snapshot& shot)
{
    for (int x = 0; x < shot.width; ++x)
        for (int y = 0; y < shot.height; ++y) {
            const DWORD c = shot.At(x, y);
            if (((c >> 16) & 0xFF) > 0xC0 && ((c >> 8) & 0xFF) < 0x90 && (c & 0xFF) < 0x90) return x;
        }
    return -1;
}

} // namespace

TEST(DpiScaling, CheckBoxGlyphAndTextKeepTheirProportions)
{
    const wchar_t* layout =
        L"<Window><VerticalLayout bkcolor=\"#FFFFFFFF\">"
        L"<CheckBox name=\"box\" text=\"Mm\" height=\"34\" align=\"left\" textpadding=\"32,0,0,0\" textcolor=\"#FFFF0000\""
        L" normalimage=\"file='check.png' dest='0,7,20,27'\" focusedimage=\"file='check.png' dest='0,7,20,27'\"/>"
        L"</VerticalLayout></Window>";
    for (int dpi : kDpis) {
        SCOPED_TRACE(dpi);
        ScaledWindow w(layout, dpi);
        ASSERT_NE(w.Find(L"box"), nullptr);
        EXPECT_EQ(w.Find(L"box")->GetHeight(), ScaleForDpi(34, dpi));
        const ControlsTest::Snapshot shot = w.Shot();
        const RECT glyph = BoundsOf(shot, 0x000000);
        EXPECT_EQ(glyph.left, 0);
        EXPECT_EQ(glyph.top, ScaleForDpi(7, dpi));
        EXPECT_EQ(glyph.right, ScaleForDpi(20, dpi));
        EXPECT_EQ(glyph.bottom, ScaleForDpi(27, dpi));
        // The text starts right after the scaled padding, as it does at 96 DPI.
        const int text = LeftmostRed(shot);
        EXPECT_GE(text, ScaleForDpi(32, dpi));
        EXPECT_LE(text, ScaleForDpi(32, dpi) + ScaleForDpi(4, dpi));
    }
}

TEST(DpiScaling, BarWithCornersOfHalfItsHeightDrawsAsOneBar)
{
    // An 8-pixel image whose 4-pixel borders leave no middle row: at every DPI the control's
    // rows are all drawn, none is left as a gap between the two borders.
    const wchar_t* layout =
        L"<Window><VerticalLayout bkcolor=\"#FFFFFFFF\">"
        L"<Control name=\"bar\" height=\"8\" bkimage=\"file='bar.png' corner='4,4,4,4'\"/>"
        L"<Control name=\"thin\" height=\"6\" width=\"40\" bkimage=\"file='bar.png' corner='4,4,4,4'\"/>"
        L"<Control/></VerticalLayout></Window>";
    for (int dpi : kDpis) {
        SCOPED_TRACE(dpi);
        ScaledWindow w(layout, dpi);
        const ControlsTest::Snapshot shot = w.Shot();
        for (const wchar_t* name : {L"bar", L"thin"}) {
            SCOPED_TRACE(name);
            const RECT rc = w.Find(name)->GetPos();
            const int height = std::wstring(name) == L"bar" ? 8 : 6;
            EXPECT_EQ(rc.bottom - rc.top, ScaleForDpi(height, dpi));
            for (int y = rc.top; y < rc.bottom; ++y) {
                EXPECT_EQ(shot.At((rc.left + rc.right) / 2, y), 0x204080u) << "row " << y;
                EXPECT_EQ(shot.At(rc.left, y), 0x204080u) << "row " << y;
            }
        }
    }
}

TEST(DpiScaling, IncludedFilesAndChildLayoutsAreScaledAsTheMainLayout)
{
    const wchar_t* layout =
        L"<Window><VerticalLayout>"
        L"<HorizontalLayout name=\"row\" height=\"10\"><Include source=\"include-part.xml\"/></HorizontalLayout>"
        L"<ChildLayout name=\"child\" xmlfile=\"child-part.xml\" height=\"40\"/>"
        L"</VerticalLayout></Window>";
    for (int dpi : kDpis) {
        SCOPED_TRACE(dpi);
        ScaledWindow w(layout, dpi);
        CControlUI* included = w.Find(L"included");
        ASSERT_NE(included, nullptr);
        EXPECT_EQ(included->GetFixedWidth(), ScaleForDpi(20, dpi));
        EXPECT_EQ(included->GetFixedHeight(), ScaleForDpi(10, dpi));
        EXPECT_EQ(included->GetPadding().left, ScaleForDpi(4, dpi));
        EXPECT_EQ(included->GetPos().left, ScaleForDpi(4, dpi));
        CControlUI* child = w.Find(L"childPart");
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->GetFixedHeight(), ScaleForDpi(12, dpi));
        EXPECT_EQ(w.Find(L"child")->GetHeight(), ScaleForDpi(40, dpi));
    }
}

TEST(DpiScaling, ImageVariantChosenForEachDpi)
{
    // variant: 1x red, @1.5x green, @2x blue. onlybig: 1x red, @2x blue.
    struct Case {
        int dpi;
        DWORD variant;
        DWORD onlyBig;
    } const cases[] = {
        {96, 0xFF0000, 0xFF0000},
        {120, 0x00FF00, 0x0000FF}, // no @1.25x: the nearest larger variant, drawn smaller
        {144, 0x00FF00, 0x0000FF},
        {192, 0x0000FF, 0x0000FF},
        {288, 0xFF0000, 0xFF0000}, // nothing as large: the 1x image drawn larger
    };
    const wchar_t* layout =
        L"<Window><HorizontalLayout>"
        L"<Control name=\"v\" width=\"10\" height=\"10\" bkimage=\"variant.png\"/>"
        L"<Control name=\"o\" width=\"10\" height=\"10\" bkimage=\"onlybig.png\"/>"
        L"<Control/></HorizontalLayout></Window>";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        ScaledWindow w(layout, c.dpi, 400, 100);
        const ControlsTest::Snapshot shot = w.Shot();
        const RECT v = w.Find(L"v")->GetPos();
        const RECT o = w.Find(L"o")->GetPos();
        EXPECT_EQ(v.right - v.left, ScaleForDpi(10, c.dpi));
        EXPECT_EQ(shot.At(v.left + 1, v.top + 1), c.variant);
        EXPECT_EQ(shot.At(v.right - 1, v.bottom - 1), c.variant);
        EXPECT_EQ(shot.At(o.left + 1, o.top + 1), c.onlyBig);
    }
}

TEST(DpiScaling, SourceAndCornerAreTakenInTheVariantsPixels)
{
    // source='0,0,10,5' names the top half of the 96-DPI image; in the 15-pixel 1.5x variant that
    // is its top 8 rows, drawn over the whole control.
    const wchar_t* layout =
        L"<Window><HorizontalLayout>"
        L"<Control name=\"v\" width=\"20\" height=\"20\" bkimage=\"file='variant.png' source='0,0,10,5'\"/>"
        L"<Control/></HorizontalLayout></Window>";
    ScaledWindow w(layout, 144, 200, 100);
    const ControlsTest::Snapshot shot = w.Shot();
    EXPECT_EQ(shot.At(1, 1), 0x00FF00u);
    EXPECT_EQ(shot.At(28, 28), 0x00FF00u);
}
