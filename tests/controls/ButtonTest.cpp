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

// Real 30 ms timers and the real pointer: runs alone.
TEST(ButtonFadeSerial, FadesInAndOutInFiveTicks)
{
    // The real pointer may rest over the window (left there by earlier input tests); its moves
    // would end the hover while the timer runs. Park it far away first.
    ::SetCursorPos(1270, 1010);
    OneButton<CountingButton> t;
    Window& w = *t.win;
    t.button->SetAttribute(L"fadedelta", L"51");
    t.button->SetAttribute(L"normalimage", L"color='#FF0000FF'");
    t.button->SetAttribute(L"hotimage", L"color='#FFFF0000'");
    EXPECT_EQ(255, t.button->GetFadeLevel());

    w.Move(50, 15); // the mouse enters: hot, and the timer starts
    ASSERT_TRUE(t.button->GetButtonState() & ButtonStateHot);
    for (int i = 0; i < 500 && t.button->GetFadeLevel() != 0; ++i) Window::PumpFor(20);
    EXPECT_EQ(0, t.button->GetFadeLevel());
    EXPECT_EQ(5, t.button->ticks);
    // The timer was stopped at the end: no further ticks arrive.
    Window::PumpFor(120);
    EXPECT_EQ(5, t.button->ticks);
    w.Paint();
    EXPECT_EQ(0xFF0000u, w.Pixel(50, 15)); // fully hot

    t.button->ticks = 0;
    w.Move(200, 150); // the mouse leaves
    ASSERT_FALSE(t.button->GetButtonState() & ButtonStateHot);
    for (int i = 0; i < 500 && t.button->GetFadeLevel() != 255; ++i) Window::PumpFor(20);
    EXPECT_EQ(255, t.button->GetFadeLevel());
    EXPECT_EQ(5, t.button->ticks);
    w.Paint();
    EXPECT_EQ(0x0000FFu, w.Pixel(50, 15));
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
