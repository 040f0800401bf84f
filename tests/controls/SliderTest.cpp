// Sliders: the thumb and the value under the mouse for a table of ranges (also ranges that overflow
// 32 bits and empty ones), presses, drags and the wheel under real window messages at the sizes a
// layout has at 96 and 144 DPI, "valuechanged" as immediate mode asks, a disabled slider leaving
// the wheel to its container, a press cancelled by a lost capture, and the thumb's images.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/controls/BasicControlsHost.h"
#include "tests/controls/ControlTestUtil.h"
#include "ui/controls/Slider.h"
#include "ui/controls/VerticalLayout.h"
#include "ui/markup/DialogBuilder.h"

using namespace SkinUI;
using ControlTest::Rc;
using ControlsTest::Window;

namespace {

// The wheel as the system sends it: screen coordinates (the test window lies at the screen's origin).
void Wheel(Window& w, int x, int y, bool awayFromUser)
{
    ::SendMessageW(w.hwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, awayFromUser ? WHEEL_DELTA : -WHEEL_DELTA), MAKELPARAM(x, y));
}

// A slider built from a layout authored at 96 DPI, with its sizes as the plug-in scales them for
// a DPI, inside a container that records the events reaching it.
struct BuiltSlider
{
    BuiltSlider(int dpi, const wchar_t* extra = L"") : dpi(dpi)
    {
        const std::wstring layout = L"<Window><VerticalLayout><Slider name=\"s\" width=\"" + Scaled(210) +
                                    L"\" height=\"" + Scaled(20) + L"\" thumbsize=\"" + Scaled(10) + L"," +
                                    Scaled(10) + L"\" min=\"0\" max=\"100\" " + extra +
                                    L"/><Control/></VerticalLayout></Window>";
        CDialogBuilder builder;
        CControlUI* built = builder.Create(layout.c_str());
        sink = new ControlTest::EventSink();
        if (built != nullptr) sink->Add(built);
        win.reset(new Window(sink, 400, 200));
        slider = static_cast<CSliderUI*>(win->pm().FindControlByName(L"s"));
    }
    std::wstring Scaled(int value) const { return std::to_wstring(::MulDiv(value, dpi, 96)); }
    int Px(int value) const { return ::MulDiv(value, dpi, 96); }
    int dpi;
    ControlTest::EventSink* sink = nullptr;
    CSliderUI* slider = nullptr;
    std::unique_ptr<Window> win;
};

} // namespace

TEST(SliderGeometry, ThumbAndValueUnderTheMouseForATableOfRanges)
{
    struct Row
    {
        const char* name;
        bool horizontal;
        int min, max, value;
        RECT item;
        POINT press;
        int pressed;      // the value under the press
        RECT thumb;       // for `value`
    };
    const std::vector<Row> rows = {
        {"middle of 0..100 on 210 with a 10-pixel thumb", true, 0, 100, 50, {0, 0, 210, 20}, {105, 10}, 50,
         {100, 5, 110, 15}},
        {"within half a thumb of the left end", true, 0, 100, 0, {0, 0, 210, 20}, {5, 10}, 0, {0, 5, 10, 15}},
        {"within half a thumb of the right end", true, 0, 100, 100, {0, 0, 210, 20}, {205, 10}, 100,
         {200, 5, 210, 15}},
        {"offset item and minimum", true, -50, 50, 0, {100, 40, 310, 60}, {205, 50}, 0, {200, 45, 210, 55}},
        {"vertical: the top end is the maximum", false, 0, 100, 100, {0, 0, 20, 210}, {10, 4}, 100, {5, 0, 15, 10}},
        {"vertical middle", false, 0, 100, 50, {0, 0, 20, 210}, {10, 105}, 50, {5, 100, 15, 110}},
        {"vertical bottom end", false, 0, 100, 0, {0, 0, 20, 210}, {10, 206}, 0, {5, 200, 15, 210}},
        // (value - min) * track passes 2^31 here; with 32 bits the thumb and the value went wrong.
        {"maximum INT_MAX", true, 0, INT_MAX, INT_MAX, {0, 0, 210, 20}, {105, 10}, INT_MAX / 2,
         {200, 5, 210, 15}},
        {"range wider than INT_MAX", true, INT_MIN, INT_MAX, 0, {0, 0, 210, 20}, {105, 10}, -1, {100, 5, 110, 15}},
        {"vertical large range", false, 0, 10000000, 2500000, {0, 0, 20, 210}, {10, 55}, 7500000,
         {5, 150, 15, 160}},
        // An empty or reversed range divides by 1 and keeps the value at the minimum.
        {"maximum equals minimum", true, 5, 5, 5, {0, 0, 210, 20}, {105, 10}, 5, {0, 5, 10, 15}},
        {"maximum below minimum", true, 10, 0, 10, {0, 0, 210, 20}, {150, 10}, 10, {0, 5, 10, 15}},
        {"vertical, maximum equals minimum", false, 3, 3, 3, {0, 0, 20, 210}, {10, 105}, 3, {5, 200, 15, 210}},
        // A track no longer than the thumb has no middle: each half gives an end.
        {"track as long as the thumb", true, 0, 100, 0, {0, 0, 10, 20}, {5, 10}, 100, {0, 5, 10, 15}},
        {"track shorter than the thumb", true, 0, 100, 0, {0, 0, 6, 20}, {1, 10}, 100, {0, 5, 10, 15}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        CSliderUI slider;
        slider.SetHorizontal(r.horizontal);
        slider.SetMinValue(r.min);
        slider.SetMaxValue(r.max);
        slider.SetValue(r.value);
        slider.SetPos(r.item);
        EXPECT_EQ(r.pressed, slider.ValueAt(r.press));
        EXPECT_TRUE(ControlTest::SameRect(r.thumb, slider.GetThumbRect()))
            << slider.GetThumbRect().left << "," << slider.GetThumbRect().top << ","
            << slider.GetThumbRect().right << "," << slider.GetThumbRect().bottom;
        // The stored range stays as set.
        EXPECT_EQ(r.min, slider.GetMinValue());
        EXPECT_EQ(r.max, slider.GetMaxValue());
    }
}

TEST(SliderInput, PressesDragsAndTheWheelAt96And144Dpi)
{
    for (int dpi : {96, 144}) {
        SCOPED_TRACE(testing::Message() << dpi << " DPI");
        BuiltSlider t(dpi);
        ASSERT_NE(nullptr, t.slider);
        Window& w = *t.win;
        const RECT rc = t.slider->GetPos();
        ASSERT_EQ(t.Px(210), rc.right - rc.left);
        EXPECT_EQ(t.Px(10), t.slider->GetThumbSize().cx);
        const int y = (rc.top + rc.bottom) / 2;

        // A press in the middle sets 50 at once, without a report; the release reports once.
        w.Move(rc.left + t.Px(105), y);
        w.Down(rc.left + t.Px(105), y);
        EXPECT_EQ(50, t.slider->GetValue());
        EXPECT_EQ(0, w.log.Count(L"valuechanged"));
        w.Up(rc.left + t.Px(105), y);
        EXPECT_EQ(1, w.log.Count(L"valuechanged"));

        // Near the ends: the ends.
        w.Click(rc.left + t.Px(3), y);
        EXPECT_EQ(0, t.slider->GetValue());
        w.Click(rc.right - t.Px(3), y);
        EXPECT_EQ(100, t.slider->GetValue());

        // A drag follows the mouse, past the end too, and reports only at the release.
        w.log.Clear();
        w.Down(rc.left + t.Px(105), y);
        w.Move(rc.left + t.Px(55), y);
        EXPECT_EQ(25, t.slider->GetValue());
        w.Move(rc.right + 50, y);
        EXPECT_EQ(100, t.slider->GetValue());
        w.Move(rc.left + t.Px(155), y);
        EXPECT_EQ(75, t.slider->GetValue());
        EXPECT_EQ(0, w.log.Count(L"valuechanged"));
        w.Up(rc.left + t.Px(155), y);
        EXPECT_EQ(75, t.slider->GetValue());
        EXPECT_EQ(1, w.log.Count(L"valuechanged"));

        // The wheel: a step up or down, clamped, reported even when the value stays.
        w.log.Clear();
        t.slider->SetAttribute(L"step", L"20");
        Wheel(w, rc.left + 10, y, true);
        EXPECT_EQ(95, t.slider->GetValue());
        Wheel(w, rc.left + 10, y, true);
        EXPECT_EQ(100, t.slider->GetValue());
        Wheel(w, rc.left + 10, y, false);
        EXPECT_EQ(80, t.slider->GetValue());
        EXPECT_EQ(3, w.log.Count(L"valuechanged"));
    }
}

TEST(SliderInput, ImmediateModeReportsEveryMoveOfADrag)
{
    for (bool immediate : {false, true}) {
        SCOPED_TRACE(immediate ? "imm" : "not imm");
        BuiltSlider t(96, immediate ? L"imm=\"true\"" : L"");
        ASSERT_NE(nullptr, t.slider);
        EXPECT_EQ(immediate, t.slider->IsImmMode());
        Window& w = *t.win;
        w.Down(105, 10);
        w.Move(55, 10);
        w.Move(75, 10);
        w.Move(155, 10);
        EXPECT_EQ(immediate ? 3 : 0, w.log.Count(L"valuechanged"));
        w.Up(155, 10);
        EXPECT_EQ(immediate ? 4 : 1, w.log.Count(L"valuechanged"));
        // Moves after the release are no drag.
        w.Move(20, 10);
        EXPECT_EQ(75, t.slider->GetValue());
        EXPECT_EQ(immediate ? 4 : 1, w.log.Count(L"valuechanged"));
    }
}

TEST(SliderInput, ADisabledSliderLeavesTheWheelToItsContainer)
{
    BuiltSlider t(96, L"value=\"40\"");
    ASSERT_NE(nullptr, t.slider);
    Window& w = *t.win;
    Wheel(w, 50, 10, true);
    EXPECT_EQ(41, t.slider->GetValue());
    t.sink->kinds.clear();
    w.log.Clear();

    t.slider->SetEnabled(false);
    EXPECT_EQ(0u, t.slider->GetControlFlags());
    Wheel(w, 50, 10, true);
    EXPECT_EQ(41, t.slider->GetValue());
    EXPECT_EQ(0, w.log.Count(L"valuechanged"));
    EXPECT_EQ(1, static_cast<int>(std::count(t.sink->kinds.begin(), t.sink->kinds.end(), EventScrollWheel)));
    // Nor does a press move it.
    w.Click(150, 10);
    EXPECT_EQ(41, t.slider->GetValue());
    EXPECT_EQ(0u, t.slider->GetThumbState());
}

TEST(SliderInput, APressCancelledByALostCaptureKeepsTheDraggedValue)
{
    BuiltSlider t(96);
    ASSERT_NE(nullptr, t.slider);
    Window& w = *t.win;
    HWND other = ::CreateWindowExW(0, L"STATIC", L"other", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, other);
    w.Move(105, 10);
    w.Down(105, 10);
    w.Move(165, 10);
    ASSERT_EQ(80, t.slider->GetValue());
    // Another window takes the capture: the manager releases the press nowhere. The drag keeps
    // its value (nowhere would be the minimum) and ends with its report.
    ::SetCapture(other);
    EXPECT_EQ(80, t.slider->GetValue());
    EXPECT_EQ(1, w.log.Count(L"valuechanged"));
    EXPECT_EQ(0u, t.slider->GetThumbState() & CSliderUI::StateCaptured);
    ::ReleaseCapture();
    w.Move(20, 10);
    EXPECT_EQ(80, t.slider->GetValue());
    ::DestroyWindow(other);
}

namespace {
std::vector<std::unique_ptr<unsigned char[]>> g_poison;
// A receiver that removes the slider when it reports, then refills freed blocks of its size with
// garbage: code of the slider still running after the report would read nonsense.
void RemoveOnValueChanged(UINotify& msg)
{
    if (msg.type != L"valuechanged" || msg.sender == nullptr || msg.sender->GetParent() == nullptr) return;
    CContainerUI* parent = static_cast<CContainerUI*>(msg.sender->GetParent()->GetInterface(L"Container"));
    if (parent == nullptr) return;
    parent->SetDelayedDestroy(false); // deleted at once, inside the report
    parent->Remove(msg.sender);
    for (int i = 0; i < 64; ++i) {
        g_poison.emplace_back(new unsigned char[sizeof(CSliderUI)]);
        memset(g_poison.back().get(), 0xFF, sizeof(CSliderUI));
    }
}
} // namespace

TEST(SliderInput, AReceiverMayRemoveTheSliderWhenItReports)
{
    // Release, an immediate drag and the wheel each report last, with nothing of the slider
    // touched after the report.
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        BuiltSlider t(96, way == 1 ? L"imm=\"true\"" : L"");
        ASSERT_NE(nullptr, t.slider);
        Window& w = *t.win;
        w.log.onNotify = &RemoveOnValueChanged;
        w.Move(105, 10);
        if (way == 2) {
            Wheel(w, 105, 10, true);
        } else {
            w.Down(105, 10);
            w.Move(150, 10);
            w.Up(150, 10);
        }
        Window::Pump();
        EXPECT_EQ(nullptr, w.pm().FindControlByName(L"s"));
        EXPECT_EQ(1, w.log.Count(L"valuechanged"));
        w.Click(105, 10);
        g_poison.clear();
    }
}

TEST(SliderPaint, BarAndThumbInTheirStateImages)
{
    // Normal thumb red, hot green, pushed blue over a grey bar; thumb 10 x 20 at the value.
    BuiltSlider t(96, L"value=\"50\" bkcolor=\"#FFFFFFFF\" foreimage=\"color='#FF808080'\" "
                      L"thumbimage=\"color='#FFFF0000'\" thumbhotimage=\"color='#FF00FF00'\" "
                      L"thumbpushedimage=\"color='#FF0000FF'\"");
    ASSERT_NE(nullptr, t.slider);
    Window& w = *t.win;
    t.slider->SetThumbSize(SIZE{10, 20});
    w.Paint();
    EXPECT_EQ(0x808080u, w.Pixel(50, 10));  // filled
    EXPECT_EQ(0xFFFFFFu, w.Pixel(160, 10)); // not filled
    EXPECT_EQ(0xFF0000u, w.Pixel(105, 10)); // thumb at x 100..110
    w.Move(105, 10);
    w.Paint();
    EXPECT_EQ(0x00FF00u, w.Pixel(105, 10));
    w.Down(105, 10);
    w.Paint();
    EXPECT_EQ(0x0000FFu, w.Pixel(105, 10));
    w.Move(55, 10);
    w.Paint();
    EXPECT_EQ(0x0000FFu, w.Pixel(55, 10)); // the thumb follows the drag
    w.Up(55, 10);
    w.Move(300, 100);
    w.Paint();
    EXPECT_EQ(0xFF0000u, w.Pixel(55, 10));
}

TEST(SliderAttributes, DefaultsAndAttributes)
{
    CSliderUI s;
    EXPECT_STREQ(L"Slider", s.GetClass());
    EXPECT_EQ(static_cast<void*>(&s), s.GetInterface(L"Slider"));
    EXPECT_NE(nullptr, s.GetInterface(L"Progress"));
    EXPECT_EQ(static_cast<UINT>(ControlFlagTabStop | ControlFlagSetCursor), s.GetControlFlags());
    EXPECT_EQ(10, s.GetThumbSize().cx);
    EXPECT_EQ(10, s.GetThumbSize().cy);
    EXPECT_EQ(1, s.GetChangeStep());
    EXPECT_FALSE(s.IsImmMode());
    EXPECT_EQ(static_cast<UINT>(DT_SINGLELINE | DT_CENTER), s.GetTextStyle());
    s.SetAttribute(L"thumbsize", L"14,18");
    s.SetAttribute(L"step", L"5");
    s.SetAttribute(L"imm", L"true");
    s.SetAttribute(L"thumbimage", L"thumb.png");
    EXPECT_EQ(14, s.GetThumbSize().cx);
    EXPECT_EQ(18, s.GetThumbSize().cy);
    EXPECT_EQ(5, s.GetChangeStep());
    EXPECT_TRUE(s.IsImmMode());
    EXPECT_STREQ(L"thumb.png", s.GetThumbImage());
    s.SetAttribute(L"imm", L"yes");
    EXPECT_FALSE(s.IsImmMode());
    s.SetAttribute(L"thumbsize", L"-3,-4"); // no inside-out track
    EXPECT_EQ(0, s.GetThumbSize().cx);
    EXPECT_EQ(0, s.GetThumbSize().cy);
    s.SetAttribute(L"max", L"50"); // the progress bar's own
    EXPECT_EQ(50, s.GetMaxValue());
}
