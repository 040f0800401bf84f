// Buttons under real window messages: clicks, a press dragged out, Space and Enter, the fade
// timer, state images and colours, the five-state strip, the size estimate, and unchanged texts.
#include <gtest/gtest.h>

#include <memory>

#include "tests/controls/BasicControlsHost.h"
#include "ui/controls/Button.h"
#include "ui/controls/VerticalLayout.h"
#include "ui/draw/ImageData.h"

using namespace SkinUI;
using ControlsTest::Window;

namespace {

// Counts the fade ticks the button receives.
class CountingButton : public CButtonUI
{
public:
    int ticks = 0;
    void DoEvent(UIEvent& event) override
    {
        if (event.type == EventTimer && event.wParam == ButtonFadeTimerId) ++ticks;
        CButtonUI::DoEvent(event);
    }
};

// A vertical root holding one 100 x 30 button at the top-left.
template <class B = CButtonUI>
struct OneButton
{
    OneButton()
    {
        root = new CVerticalLayoutUI();
        button = new B();
        button->SetName(L"ok");
        button->SetFixedWidth(100);
        button->SetFixedHeight(30);
        root->Add(button);
        win.reset(new Window(root));
    }
    CVerticalLayoutUI* root;
    B* button;
    std::unique_ptr<Window> win;
};

} // namespace

TEST(ButtonInput, ClickPressDragOutAndBackIn)
{
    OneButton<> t;
    Window& w = *t.win;
    w.Click(50, 15);
    EXPECT_EQ(1, w.log.Count(L"click"));

    // Pressed inside, released outside: no click.
    w.log.Clear();
    w.Move(50, 15);
    w.Down(50, 15);
    EXPECT_TRUE(t.button->GetButtonState() & ButtonStatePushed);
    w.Move(50, 100);
    EXPECT_FALSE(t.button->GetButtonState() & ButtonStatePushed);
    w.Up(50, 100);
    w.Pump();
    EXPECT_EQ(0, w.log.Count(L"click"));
    EXPECT_EQ(0u, t.button->GetButtonState() & (ButtonStatePushed | ButtonStateCaptured));

    // Out and back in before the release: a click.
    w.Move(50, 15);
    w.Down(50, 15);
    w.Move(50, 100);
    w.Move(60, 20);
    w.Up(60, 20);
    w.Pump();
    EXPECT_EQ(1, w.log.Count(L"click"));
    EXPECT_EQ(L"click:ok", w.log.entries.back());
}

// Keyboard focus is shared with other processes under Wine/X11: runs alone.
TEST(ButtonFocusSerial, SpaceAndEnterActivateTheFocusedButton)
{
    OneButton<> t;
    Window& w = *t.win;
    t.button->SetFocus();
    ASSERT_TRUE(t.button->IsFocused());
    w.Key(VK_SPACE);
    w.Key(VK_RETURN);
    w.Key('A');
    w.Pump();
    EXPECT_EQ(2, w.log.Count(L"click"));

    // Neither a disabled nor a keyboard-disabled button reacts.
    w.log.Clear();
    t.button->SetKeyboardEnabled(false);
    w.Key(VK_SPACE);
    t.button->SetKeyboardEnabled(true);
    t.button->SetEnabled(false);
    w.Key(VK_RETURN);
    w.Pump();
    EXPECT_EQ(0, w.log.Count(L"click"));
}

TEST(ButtonInput, DisabledButtonIgnoresTheMouse)
{
    OneButton<> t;
    t.button->SetEnabled(false);
    t.win->Click(50, 15);
    EXPECT_EQ(0, t.win->log.Count(L"click"));
    EXPECT_EQ(0u, t.button->GetButtonState() & (ButtonStateHot | ButtonStatePushed | ButtonStateCaptured));
}

namespace {

// The platform timer the window manager handed out for the button's fade: the one id whose
// WM_TIMER reaches the button (the tree holds no other timer). That first delivery is a tick.
UINT FindFadeTimer(Window& w, CountingButton* button)
{
    for (UINT id = 1; id < 0x10000; ++id) {
        const int before = button->ticks;
        ::SendMessageW(w.hwnd(), WM_TIMER, id, 0);
        if (button->ticks != before) return id;
    }
    return 0;
}

} // namespace

// The ticks are sent as WM_TIMER messages and nothing pumps the queue meanwhile, so neither the
// real 30 ms timer nor the real pointer can add or skip a step, however loaded the machine is.
TEST(ButtonFade, FadesInAndOutInFiveTicks)
{
    OneButton<CountingButton> t;
    Window& w = *t.win;
    t.button->SetAttribute(L"fadedelta", L"51");
    t.button->SetAttribute(L"normalimage", L"color='#FF0000FF'");
    t.button->SetAttribute(L"hotimage", L"color='#FFFF0000'");
    EXPECT_EQ(255, t.button->GetFadeLevel());

    w.Move(50, 15); // the mouse enters: hot, and the timer starts
    ASSERT_TRUE(t.button->GetButtonState() & ButtonStateHot);
    const UINT id = FindFadeTimer(w, t.button);
    ASSERT_NE(0u, id) << "no fade timer was started";
    const BYTE fadeIn[] = {204, 153, 102, 51, 0};
    EXPECT_EQ(fadeIn[0], t.button->GetFadeLevel());
    for (int k = 1; k < 5; ++k) {
        // Halfway, both images show: neither pure colour is left in the middle of the button.
        if (k == 2) {
            w.Paint();
            const DWORD mixed = w.Pixel(50, 15);
            EXPECT_NE(0xFF0000u, mixed);
            EXPECT_NE(0x0000FFu, mixed);
        }
        ::SendMessageW(w.hwnd(), WM_TIMER, id, 0);
        EXPECT_EQ(fadeIn[k], t.button->GetFadeLevel()) << "tick " << k + 1;
    }
    EXPECT_EQ(5, t.button->ticks);
    // The timer was stopped at the end: a late tick no longer reaches the button.
    ::SendMessageW(w.hwnd(), WM_TIMER, id, 0);
    EXPECT_EQ(5, t.button->ticks);
    w.Paint();
    EXPECT_EQ(0xFF0000u, w.Pixel(50, 15)); // fully hot

    t.button->ticks = 0;
    w.Move(200, 150); // the mouse leaves: the same timer runs again, back up to 255
    ASSERT_FALSE(t.button->GetButtonState() & ButtonStateHot);
    const BYTE fadeOut[] = {51, 102, 153, 204, 255};
    for (int k = 0; k < 5; ++k) {
        ::SendMessageW(w.hwnd(), WM_TIMER, id, 0);
        EXPECT_EQ(fadeOut[k], t.button->GetFadeLevel()) << "tick " << k + 1;
    }
    ::SendMessageW(w.hwnd(), WM_TIMER, id, 0);
    EXPECT_EQ(5, t.button->ticks);
    w.Paint();
    EXPECT_EQ(0x0000FFu, w.Pixel(50, 15));
}

TEST(ButtonFade, DeltaClearedWhileRunningEndsTheFade)
{
    // A timer left running with no step to make would repaint the button every 30 ms for ever.
    OneButton<CountingButton> t;
    Window& w = *t.win;
    t.button->SetAttribute(L"fadedelta", L"51");
    w.Move(50, 15);
    const UINT id = FindFadeTimer(w, t.button);
    ASSERT_NE(0u, id);
    t.button->SetAttribute(L"fadedelta", L"0");
    ::SendMessageW(w.hwnd(), WM_TIMER, id, 0);
    EXPECT_EQ(0, t.button->GetFadeLevel()); // the end of the way it was going
    const int ticks = t.button->ticks;
    ::SendMessageW(w.hwnd(), WM_TIMER, id, 0);
    EXPECT_EQ(ticks, t.button->ticks);
}

TEST(ButtonPaint, StateImagesAndTextColours)
{
    OneButton<> t;
    Window& w = *t.win;
    CButtonUI* b = t.button;
    b->SetAttribute(L"normalimage", L"color='#FF0000FF'");
    b->SetAttribute(L"hotimage", L"color='#FFFF0000'");
    b->SetAttribute(L"pushedimage", L"color='#FF00FF00'");
    w.Paint();
    EXPECT_EQ(0x0000FFu, w.Pixel(50, 15));
    w.Move(50, 15);
    w.Paint();
    EXPECT_EQ(0xFF0000u, w.Pixel(50, 15));
    w.Down(50, 15);
    w.Paint();
    EXPECT_EQ(0x00FF00u, w.Pixel(50, 15));
    w.Up(50, 15);
    // A disabled button without a disabled image shows its normal image.
    b->SetEnabled(false);
    w.Paint();
    EXPECT_EQ(0x0000FFu, w.Pixel(50, 15));
    b->SetAttribute(L"disabledimage", L"color='#FF808080'");
    w.Paint();
    EXPECT_EQ(0x808080u, w.Pixel(50, 15));
}

TEST(ButtonPaint, HotBackgroundColourReplacesTheForeImage)
{
    OneButton<> t;
    Window& w = *t.win;
    t.button->SetAttribute(L"normalimage", L"color='#FF0000FF'");
    t.button->SetAttribute(L"hotbkcolor", L"#FF00FFFF");
    w.Move(50, 15);
    w.Paint();
    EXPECT_EQ(0x00FFFFu, w.Pixel(50, 15));
}

TEST(ButtonPaintSerial, FiveStatusStripIsCutInFifths)
{
    OneButton<> t;
    Window& w = *t.win;
    const std::wstring strip = L"file='" + ControlsTest::Fixture(L"strip5.png") + L"'";
    t.button->SetAttribute(L"fivestatusimage", strip.c_str());
    const ImageAttr& normal = t.button->GetStateImageAttr(0);
    ASSERT_NE(nullptr, normal.image) << "fixture strip5.png did not load";
    ASSERT_EQ(500, normal.image->width);
    for (int k = 0; k < 5; ++k) {
        const RECT s = t.button->GetStateImageAttr(k).source;
        EXPECT_EQ(k * 100, s.left) << k;
        EXPECT_EQ((k + 1) * 100, s.right) << k;
        EXPECT_EQ(40, s.bottom) << k;
    }
    // Bands: red, green, blue, yellow, grey (normal, pushed, hot, focused, disabled). The first
    // paint gave the focus to the button, the only tab stop.
    w.Paint();
    EXPECT_EQ(0xFFFF00u, w.Pixel(50, 15));
    w.pm().SetFocus(nullptr);
    w.Paint();
    EXPECT_EQ(0xFF0000u, w.Pixel(50, 15));
    w.Move(50, 15);
    w.Paint();
    EXPECT_EQ(0x0000FFu, w.Pixel(50, 15));
    w.Down(50, 15);
    w.Paint();
    EXPECT_EQ(0x00FF00u, w.Pixel(50, 15));
    w.Up(50, 15);
    w.Move(200, 150);
    t.button->SetFocus();
    w.Paint();
    EXPECT_EQ(0xFFFF00u, w.Pixel(50, 15));
    t.button->SetEnabled(false);
    w.Paint();
    EXPECT_EQ(0x808080u, w.Pixel(50, 15));
}

TEST(ButtonLayout, EstimateIgnoresTheText)
{
    OneButton<> t;
    CButtonUI* b = t.button;
    FontData* font = t.win->pm().GetFontInfo(-1);
    ASSERT_NE(nullptr, font);
    b->SetFixedHeight(0);
    b->SetFixedWidth(0);
    b->SetText(L"a rather long caption that is never measured");
    SIZE sz = b->EstimateSize(SIZE{1000, 1000});
    EXPECT_EQ(0, sz.cx);
    EXPECT_EQ(font->tm.tmHeight + 8, sz.cy);
    b->SetFixedHeight(44);
    sz = b->EstimateSize(SIZE{1000, 1000});
    EXPECT_EQ(44, sz.cy);
}

TEST(ButtonBasics, ClassFlagsAndInterface)
{
    CButtonUI b;
    EXPECT_STREQ(L"Button", b.GetClass());
    EXPECT_EQ(static_cast<void*>(&b), b.GetInterface(L"Button"));
    EXPECT_NE(nullptr, b.GetInterface(L"Label"));
    EXPECT_EQ(static_cast<UINT>(ControlFlagSetCursor | ControlFlagTabStop), b.GetControlFlags());
    b.SetEnabled(false);
    EXPECT_EQ(static_cast<UINT>(ControlFlagTabStop), b.GetControlFlags());
    EXPECT_EQ(static_cast<UINT>(DT_CENTER | DT_VCENTER | DT_SINGLELINE), b.GetTextStyle());
}

TEST(ButtonPaint, UnchangedTextCostsNoRepaint)
{
    OneButton<> t;
    Window& w = *t.win;
    t.button->SetText(L"Next");
    w.Paint();
    ASSERT_FALSE(w.host.HasUpdateRect());
    t.button->SetText(L"Next");
    EXPECT_FALSE(w.host.HasUpdateRect());
    t.button->SetText(L"Install");
    EXPECT_TRUE(w.host.HasUpdateRect());
}

TEST(ButtonInput, ContextMenuReportsMenuOnlyWhenUsed)
{
    OneButton<> t;
    Window& w = *t.win;
    POINT screen = {50, 15};
    ::ClientToScreen(w.hwnd(), &screen);
    // A right click: the press picks the control, the context-menu request follows.
    auto rightClick = [&] {
        ::SendMessageW(w.hwnd(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(50, 15));
        ::SendMessageW(w.hwnd(), WM_RBUTTONUP, 0, MAKELPARAM(50, 15));
        ::SendMessageW(w.hwnd(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(w.hwnd()), MAKELPARAM(screen.x, screen.y));
        Window::Pump();
    };
    rightClick();
    EXPECT_EQ(0, w.log.Count(L"menu"));
    t.button->SetAttribute(L"menu", L"true");
    rightClick();
    EXPECT_EQ(1, w.log.Count(L"menu"));
    t.button->SetEnabled(false);
    rightClick();
    EXPECT_EQ(1, w.log.Count(L"menu"));
    EXPECT_EQ(0, w.log.Count(L"click"));
}
