/*
 * Builds the same markup left to right and right to left, paints both in real windows, and
 * requires each named rectangle in the second to be the reflection of the one in the first. The
 * expected places are therefore measured from the left-to-right tree and not written down as
 * numbers. Where rectangles cannot show the result, as with glyphs, text and clipping, the tests
 * read pixels from a snapshot of the painted window. Every tree goes through one helper that sets
 * the direction before the markup is built and lays out twice before a test looks at it.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/controls/BasicControlsHost.h"
#include "ui/controls/Container.h"
#include "ui/controls/Control.h"
#include "ui/controls/ScrollBar.h"
#include "ui/core/WindowManager.h"
#include "ui/markup/DialogBuilder.h"

// A right-to-left tree is the mirror image of its left-to-right layout: every control sits where
// its left-to-right place reflected about the window's vertical centre line would be; images
// placed in a control and text follow.

using namespace SkinUI;

namespace {

// Both the width of the host window and the axis used for the expected rectangles, so the two
// cannot drift apart.
const int kWidth = 400;

// The resource path is global to the window manager, so it is saved here and put back on
// destruction. Two instances may overlap if they end in reverse order, as locals do: the inner one
// restores the outer one's path, and the outer one the original.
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

// Builds a layout, mirrored or not, and paints it twice (a second layout pass must not move anything).
class Built
{
public:
    Built(const std::wstring& layout, bool rtl) : host(kWidth, 200)
    {
        // Set before the markup is parsed, so that a window attribute in the layout can still
        // change the direction afterwards.
        host.pm.SetRightToLeft(rtl);
        CDialogBuilder builder;
        CControlUI* root = builder.Create(layout.c_str(), nullptr, &host.pm, nullptr);
        if (root != nullptr) host.pm.AttachDialog(root);
        Paint();
        host.pm.NeedUpdate();
        Paint();
    }
    void Paint()
    {
        ::InvalidateRect(host.hwnd(), nullptr, FALSE);
        ::UpdateWindow(host.hwnd());
    }
    RECT Pos(const wchar_t* name)
    {
        CControlUI* c = host.pm.FindControlByName(name);
        // A missing control cannot pass unnoticed even if both trees lack it: the reflection of
        // this rectangle is 401,-1,401,-1, which differs from the -1 values found in the other
        // tree.
        return c != nullptr ? c->GetPos() : RECT{-1, -1, -1, -1};
    }

    // Declared before the host, so the fixture path is in force when the host is constructed and
    // is restored only after the host is destroyed.
    FixturePath path;
    SkinUITest::ManagerHost host;
};

// The edges swap roles, which keeps left below right: 10..50 becomes 350..390 in a width of 400.
// Top and bottom stay.
RECT Mirrored(const RECT& rc) { return RECT{kWidth - rc.right, rc.top, kWidth - rc.left, rc.bottom}; }

// RECT has no equality operator; comparing text also makes a failure print both rectangles.
std::string Show(const RECT& rc)
{
    return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + "," +
           std::to_string(rc.bottom);
}

} // namespace

TEST(RightToLeft, EveryLayoutIsTheMirrorOfItsLeftToRightPlace)
{
    // The insets and paddings differ from side to side, so reversing only the order of the
    // children would not pass. The centred child is 31 wide in a room of 400 - 12 = 388: the 357
    // pixels left over are odd, so the spare pixel has to change sides too.
    struct Case {
        const char* what;
        const wchar_t* body;
        std::vector<const wchar_t*> names;
    } const cases[] = {
        {"horizontal run with fixed, stretched and padded children",
         L"<HorizontalLayout name=\"row\" inset=\"10,0,30,0\" childpadding=\"5\">"
         L"<Control name=\"a\" width=\"40\"/><Control name=\"b\"/><Control name=\"c\" width=\"60\" padding=\"7,0,3,0\"/>"
         L"</HorizontalLayout>",
         {L"row", L"a", L"b", L"c"}},
        {"vertical layout aligning children left, right and centred",
         L"<VerticalLayout inset=\"12,4,0,0\">"
         L"<Control name=\"l\" width=\"50\" height=\"20\" padding=\"8,0,0,0\"/>"
         L"<VerticalLayout height=\"40\" childalign=\"right\"><Control name=\"r\" width=\"30\" height=\"20\"/></VerticalLayout>"
         L"<VerticalLayout height=\"40\" childalign=\"center\"><Control name=\"m\" width=\"31\" height=\"20\"/></VerticalLayout>"
         L"</VerticalLayout>",
         {L"l", L"r", L"m"}},
        {"floats anchored to either side",
         L"<Container>"
         L"<Control name=\"f1\" float=\"true\" pos=\"20,10,70,40\"/>"
         L"<Control name=\"f2\" float=\"1,0,1,0\" pos=\"-48,8,-16,40\"/>"
         L"<Control name=\"f3\" float=\"0.5,0,0.5,0\" pos=\"-30,50,10,60\"/>"
         L"</Container>",
         {L"f1", L"f2", L"f3"}},
        {"nested rows in a column",
         L"<VerticalLayout><HorizontalLayout height=\"30\" childpadding=\"4\">"
         L"<Control name=\"n1\" width=\"25\"/><HorizontalLayout name=\"inner\" width=\"120\" inset=\"6,0,0,0\">"
         L"<Control name=\"n2\" width=\"33\"/><Control name=\"n3\"/></HorizontalLayout></HorizontalLayout>"
         L"</VerticalLayout>",
         {L"n1", L"inner", L"n2", L"n3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::wstring layout = std::wstring(L"<Window>") + c.body + L"</Window>";
        Built ltr(layout, false);
        Built rtl(layout, true);
        for (const wchar_t* name : c.names) {
            const RECT l = ltr.Pos(name);
            const RECT r = rtl.Pos(name);
            EXPECT_EQ(Show(r), Show(Mirrored(l))) << "control " << std::string(name, name + wcslen(name));
        }
    }
}

TEST(RightToLeft, WindowAttributeMirrorsTheLayoutItself)
{
    // Carries the closing Window tag, so that each tree below only puts its own opening tag in
    // front.
    const std::wstring body = L"<HorizontalLayout><Control name=\"a\" width=\"40\"/><Control/></HorizontalLayout></Window>";
    Built plain(L"<Window>" + body, false);
    // The host is told left to right, so only the attribute can cause the mirroring.
    Built asked(L"<Window rtl=\"true\">" + body, false);
    EXPECT_TRUE(asked.host.pm.IsRightToLeft());
    EXPECT_EQ(Show(asked.Pos(L"a")), Show(Mirrored(plain.Pos(L"a"))));
}

TEST(RightToLeft, CheckBoxGlyphAndTextMoveToTheRight)
{
    const std::wstring layout =
        L"<Window><VerticalLayout bkcolor=\"#FFFFFFFF\">"
        L"<CheckBox name=\"box\" text=\"Mm\" height=\"34\" align=\"left\" textpadding=\"32,0,0,0\" textcolor=\"#FFFF0000\""
        L" normalimage=\"file='check.png' dest='0,7,20,27'\" focusedimage=\"file='check.png' dest='0,7,20,27'\"/><Control/>"
        L"</VerticalLayout></Window>";
    Built rtl(layout, true);
    ControlsTest::Snapshot shot(rtl.host.hwnd());
    // The glyph: mirrored to the control's right edge.
    EXPECT_EQ(shot.At(kWidth - 1, 17), 0x000000u);
    // The image's 0..20 reflects to 380..400: column 380 is its last one inside and 379 the first
    // outside.
    EXPECT_EQ(shot.At(kWidth - 20, 17), 0x000000u);
    EXPECT_NE(shot.At(kWidth - 21, 17), 0x000000u);
    EXPECT_NE(shot.At(0, 17), 0x000000u);
    // The text: right-aligned against the mirrored padding, nothing of it on the left half.
    int leftmost = kWidth, rightmost = -1;
    for (int y = 0; y < 34; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const DWORD c = shot.At(x, y);
            // Picks out the red text, including smoothed edges: white fails on green and the black
            // glyph on red, while an even blend of red and white, about FF8080, still counts.
            if (((c >> 16) & 0xFF) > 0xC0 && ((c >> 8) & 0xFF) < 0x90) {
                if (x < leftmost) leftmost = x;
                if (x > rightmost) rightmost = x;
            }
        }
    EXPECT_GT(leftmost, kWidth / 2);
    EXPECT_LT(rightmost, kWidth - 32);
    // Mirrored padding ends the text at 368, so its last column must lie in 361..367. This check
    // also fails when no text was painted, since rightmost is then still -1, which the two checks
    // above would accept.
    EXPECT_GT(rightmost, kWidth - 32 - 8);

    // Without a focused image the toolkit's focus cue (in the text colour) surrounds the mirrored
    // text: nothing of it on the left half either.
    const std::wstring plain =
        L"<Window><VerticalLayout bkcolor=\"#FFFFFFFF\">"
        L"<CheckBox name=\"box\" text=\"Mm\" height=\"34\" align=\"left\" textpadding=\"32,0,0,0\" textcolor=\"#FFFF0000\""
        L" normalimage=\"file='check.png' dest='0,7,20,27'\"/><Control/>"
        L"</VerticalLayout></Window>";
    Built cued(plain, true);
    cued.host.pm.SetFocus(cued.host.pm.FindControlByName(L"box"), false);
    cued.Paint();
    ControlsTest::Snapshot cuedShot(cued.host.hwnd());
    for (int y = 0; y < 34; ++y)
        for (int x = 0; x < kWidth / 2; ++x) {
            const DWORD c = cuedShot.At(x, y);
            // An assertion, so the first stray pixel ends the test instead of reporting up to 6800
            // of them.
            ASSERT_FALSE(((c >> 16) & 0xFF) > 0xC0 && ((c >> 8) & 0xFF) < 0x90) << x << "," << y;
        }
}

TEST(RightToLeft, VerticalScrollBarAndTheRoomBesideItAreMirrored)
{
    // A view whose content overflows: right to left its bar stands at the left and the content
    // shows, unclipped, between it and the mirrored insets.
    const std::wstring layout =
        L"<Window><VerticalLayout bkcolor=\"#FFFFFFFF\"><VerticalLayout name=\"view\" height=\"100\" inset=\"10,0,4,0\""
        L" vscrollbar=\"true\" vscrollbarstyle=\"width=&quot;8&quot; showbutton1=&quot;false&quot; showbutton2=&quot;false&quot;\">"
        L"<Control name=\"tall\" height=\"300\" bkcolor=\"#FFFF0000\"/></VerticalLayout><Control/></VerticalLayout></Window>";
    Built ltr(layout, false);
    Built rtl(layout, true);
    // A failed lookup stays null through the cast, and the assertions below catch it before any
    // use.
    auto view = [](Built& built) { return static_cast<CContainerUI*>(built.host.pm.FindControlByName(L"view")); };
    ASSERT_NE(nullptr, view(ltr));
    ASSERT_NE(nullptr, view(rtl));
    CScrollBarUI* ltrBar = view(ltr)->GetVerticalScrollBar();
    CScrollBarUI* rtlBar = view(rtl)->GetVerticalScrollBar();
    ASSERT_TRUE(ltrBar != nullptr && ltrBar->IsVisible());
    ASSERT_TRUE(rtlBar != nullptr && rtlBar->IsVisible());
    EXPECT_EQ(Show(Mirrored(ltrBar->GetPos())), Show(rtlBar->GetPos()));
    EXPECT_EQ(Show(Mirrored(ltr.Pos(L"tall"))), Show(rtl.Pos(L"tall")));
    EXPECT_EQ(Show(Mirrored(view(ltr)->GetClientPos())), Show(view(rtl)->GetClientPos()));
    // Painted: the content fills 12..390, between the bar (0..8) with the mirrored right inset
    // and the mirrored left inset (390..400); before, its right part was clipped away.
    ControlsTest::Snapshot shot(rtl.host.hwnd());
    // Columns 389 and 12 are the outermost of the content; the two checks after these take their
    // neighbours, 390 and 11, so a shift of one pixel either way fails.
    EXPECT_EQ(0xFF0000u, shot.At(kWidth - 10 - 1, 50));
    EXPECT_EQ(0xFF0000u, shot.At(8 + 4, 50));
    EXPECT_NE(0xFF0000u, shot.At(kWidth - 10, 50));
    EXPECT_NE(0xFF0000u, shot.At(8 + 4 - 1, 50));
}
