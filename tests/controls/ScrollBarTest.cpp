#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "tests/controls/BasicControlsHost.h"
#include "tests/controls/ControlTestUtil.h"
#include "ui/controls/HorizontalLayout.h"
#include "ui/controls/ScrollBar.h"

using namespace SkinUI;
using ControlTest::Rc;
using ControlTest::SameRect;
using ControlsTest::Window;

namespace {

std::string Show(const RECT& rc)
{
    return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + "," +
           std::to_string(rc.bottom);
}

// ---------------------------------------------------------------------------------- geometry

TEST(ScrollBarGeometry, PartsFollowLengthRangeAndPosition)
{
    struct Case
    {
        const char* what;
        RECT item;
        bool horizontal;
        bool button1;
        int range;
        int pos;
        RECT b1, b2, thumb;
    };
    const Case cases[] = {
        {"position 0", Rc(0, 0, 16, 100), false, true, 100, 0, Rc(0, 0, 16, 16), Rc(0, 84, 16, 100), Rc(0, 16, 16, 50)},
        {"position 50", Rc(0, 0, 16, 100), false, true, 100, 50, Rc(0, 0, 16, 16), Rc(0, 84, 16, 100),
         Rc(0, 33, 16, 67)},
        {"position 100 ends at button 2", Rc(0, 0, 16, 100), false, true, 100, 100, Rc(0, 0, 16, 16),
         Rc(0, 84, 16, 100), Rc(0, 50, 16, 84)},
        {"a large range gives the least length", Rc(0, 0, 16, 100), false, true, 10000, 0, Rc(0, 0, 16, 16),
         Rc(0, 84, 16, 100), Rc(0, 16, 16, 32)},
        {"range 0 fills the rail", Rc(0, 0, 16, 100), false, true, 0, 0, Rc(0, 0, 16, 16), Rc(0, 84, 16, 100),
         Rc(0, 16, 16, 84)},
        {"40 high: no thumb", Rc(0, 0, 16, 40), false, true, 100, 0, Rc(0, 0, 16, 16), Rc(0, 24, 16, 40),
         Rc(0, 0, 0, 0)},
        {"24 high: half each", Rc(0, 0, 16, 24), false, true, 100, 0, Rc(0, 0, 16, 12), Rc(0, 12, 16, 24),
         Rc(0, 0, 0, 0)},
        {"button 1 hidden", Rc(10, 20, 26, 120), false, false, 100, 0, Rc(10, 20, 10, 20), Rc(10, 104, 26, 120),
         Rc(10, 20, 26, 62)},
        {"horizontal", Rc(0, 0, 100, 16), true, true, 100, 0, Rc(0, 0, 16, 16), Rc(84, 0, 100, 16),
         Rc(16, 0, 50, 16)},
        // (rail - length) x position is 952 x 10^9: beyond 32 bits.
        {"range beyond 32-bit products", Rc(0, 0, 16, 1000), false, true, 2000000000, 1000000000, Rc(0, 0, 16, 16),
         Rc(0, 984, 16, 1000), Rc(0, 492, 16, 508)},
    };
    for (const Case& c : cases) {
        CScrollBarUI bar;
        bar.SetHorizontal(c.horizontal);
        bar.SetShowButton1(c.button1);
        bar.SetScrollRange(c.range);
        bar.SetScrollPos(c.pos, false);
        bar.SetPos(c.item);
        EXPECT_TRUE(SameRect(c.b1, bar.GetButton1Rect())) << c.what << ": " << Show(bar.GetButton1Rect());
        EXPECT_TRUE(SameRect(c.b2, bar.GetButton2Rect())) << c.what << ": " << Show(bar.GetButton2Rect());
        EXPECT_TRUE(SameRect(c.thumb, bar.GetThumbRect())) << c.what << ": " << Show(bar.GetThumbRect());
    }
}

TEST(ScrollBarPosition, SnapsToTheUnitAndStaysWithinTheRange)
{
    struct Case
    {
        int unit, range, start, set, expected;
    };
    const Case cases[] = {
        {10, 100, 0, 14, 10},
        {10, 100, 0, 15, 20},
        {10, 17, 0, 25, 17},
        {1, 100, 50, -5, 0},
        {1, 100, 0, 500, 100},
        // Rounding up to the next unit passes the top of the integer range.
        {1000, INT_MAX, 0, INT_MAX - 1, INT_MAX},
    };
    for (const Case& c : cases) {
        CScrollBarUI bar;
        bar.SetAttribute(L"scrollunit", std::to_wstring(c.unit).c_str());
        bar.SetScrollRange(c.range);
        bar.SetScrollPos(c.start, false);
        bar.SetScrollPos(c.set, false);
        EXPECT_EQ(c.expected, bar.GetScrollPos()) << c.unit << " " << c.range << " " << c.set;
    }
    CScrollBarUI bar;
    bar.SetScrollRange(-5);
    EXPECT_EQ(0, bar.GetScrollRange());
}

TEST(ScrollBarAttributes, PicturesColoursAndSettings)
{
    CScrollBarUI bar;
    const wchar_t* const parts[] = {L"button1", L"button2", L"thumb", L"rail", L"bk"};
    const wchar_t* const states[] = {L"normalimage", L"hotimage", L"pushedimage", L"disabledimage"};
    for (const wchar_t* part : parts) {
        for (int s = 0; s < 4; ++s) {
            const std::wstring name = std::wstring(part) + states[s];
            bar.SetAttribute(name.c_str(), (name + L".png").c_str());
        }
    }
    for (int s = 0; s < 4; ++s) {
        const ScrollPartImage state = static_cast<ScrollPartImage>(s);
        EXPECT_EQ(std::wstring(L"button1") + states[s] + L".png", bar.GetButton1Image(state));
        EXPECT_EQ(std::wstring(L"button2") + states[s] + L".png", bar.GetButton2Image(state));
        EXPECT_EQ(std::wstring(L"thumb") + states[s] + L".png", bar.GetThumbImage(state));
        EXPECT_EQ(std::wstring(L"rail") + states[s] + L".png", bar.GetRailImage(state));
        EXPECT_EQ(std::wstring(L"bk") + states[s] + L".png", bar.GetBkStateImage(state));
    }
    EXPECT_STREQ(L"", bar.GetBkImage()); // the control's own background image is another thing
    bar.SetAttribute(L"button3normalimage", L"x.png");
    EXPECT_STREQ(L"x.png", bar.GetCustomAttribute(L"button3normalimage"));

    bar.SetAttribute(L"linesize", L"-3");
    EXPECT_EQ(8, bar.GetLineSize());
    bar.SetAttribute(L"linesize", L"12");
    EXPECT_EQ(12, bar.GetLineSize());
    bar.SetAttribute(L"scrollunit", L"-1");
    EXPECT_EQ(1, bar.GetScrollUnit());
    bar.SetAttribute(L"showbutton2", L"false");
    EXPECT_FALSE(bar.GetShowButton2());
    bar.SetAttribute(L"range", L"50");
    bar.SetAttribute(L"value", L"70");
    EXPECT_EQ(50, bar.GetScrollPos());
    bar.SetAttribute(L"hor", L"true");
    EXPECT_TRUE(bar.IsHorizontal());
    EXPECT_EQ(0, bar.GetFixedWidth());
    EXPECT_EQ(16, bar.GetFixedHeight());
}

// ---------------------------------------------------------------------------------- windows

// The "scroll" notifications of a window, with their values.
struct ScrollLog : INotifyUI
{
    void Notify(UINotify& msg) override
    {
        if (msg.type != L"scroll") return;
        newPos.push_back(static_cast<int>(msg.wParam));
        oldPos.push_back(static_cast<int>(msg.lParam));
    }
    std::vector<int> newPos;
    std::vector<int> oldPos;
};

// A window 100 x 100 whose horizontal layout holds a bar 16 wide at its left and a plain
// control beside it; the bar has no owner.
struct BarWindow
{
    CHorizontalLayoutUI* root = new CHorizontalLayoutUI;
    CScrollBarUI* bar = new CScrollBarUI;
    CControlUI* beside = new CControlUI;
    std::unique_ptr<Window> win;
    ScrollLog scrolls;
    explicit BarWindow(int range = 100, const std::vector<std::pair<std::wstring, std::wstring>>& attrs = {})
    {
        root->SetBkColor(0xFFFFFFFF);
        bar->SetScrollRange(range);
        for (const auto& a : attrs) bar->SetAttribute(a.first.c_str(), a.second.c_str());
        root->Add(bar);
        root->Add(beside);
        win.reset(new Window(root, 100, 100));
        win->pm().AddNotifier(&scrolls);
    }
    // One tick of the bar's timer, as the window manager hands it over.
    void Tick(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            UIEvent e;
            e.type = EventTimer;
            e.sender = bar;
            e.wParam = ScrollBarTimerId;
            bar->Event(e);
        }
    }
    DWORD Pixel(int x, int y)
    {
        win->Paint();
        return win->Pixel(x, y);
    }
};

std::wstring Band(int index)
{
    return L"file='" + ControlsTest::Fixture(L"scroll8.png") + L"' source='" + std::to_wstring(index * 8) + L",0," +
           std::to_wstring(index * 8 + 8) + L",8'";
}

TEST(ScrollBarPaint, EachPartIsDrawnFromThePictureOfItsState)
{
    BarWindow w(100, {{L"bknormalimage", Band(0)},
                      {L"bkhotimage", Band(1)},
                      {L"thumbnormalimage", Band(2)},
                      {L"thumbhotimage", Band(3)},
                      {L"thumbpushedimage", Band(4)},
                      {L"button1normalimage", Band(5)},
                      {L"button2normalimage", Band(6)},
                      {L"railnormalimage", Band(7)}});
    ASSERT_TRUE(SameRect(Rc(0, 16, 16, 50), w.bar->GetThumbRect()));
    // Rail: a 16-pixel square on the thumb's middle (33): 25 to 41.
    EXPECT_EQ(0xFFFF00u, w.Pixel(8, 8));   // button 1
    EXPECT_EQ(0x00FFFFu, w.Pixel(8, 92));  // button 2
    EXPECT_EQ(0xFF0000u, w.Pixel(8, 18));  // thumb
    EXPECT_EQ(0xFF00FFu, w.Pixel(8, 33));  // rail
    EXPECT_EQ(0x202020u, w.Pixel(8, 70));  // background
    EXPECT_EQ(0xFFFFFFu, w.Pixel(50, 50)); // beside the bar

    w.win->Move(8, 20); // over the thumb: thumb and background hot
    EXPECT_EQ(0x0000FFu, w.Pixel(8, 18));
    EXPECT_EQ(0x404040u, w.Pixel(8, 70));
    EXPECT_EQ(0xFFFF00u, w.Pixel(8, 8)); // no hot picture for the button: its normal one
    w.win->Down(8, 20);
    EXPECT_EQ(0x00FF00u, w.Pixel(8, 18));
    EXPECT_EQ(0x202020u, w.Pixel(8, 70)); // no pushed background: the normal one
    EXPECT_EQ(0xFF00FFu, w.Pixel(8, 33));
    w.win->Up(8, 20);
    EXPECT_EQ(0x0000FFu, w.Pixel(8, 18));
}

TEST(ScrollBarPaint, WithoutPicturesOrColoursThePlainBarShows)
{
    BarWindow w(100);
    const DWORD track = w.Pixel(1, 70);
    EXPECT_NE(0xFFFFFFu, track);           // a track under the whole bar
    EXPECT_EQ(track, w.Pixel(1, 1));       // button 1's corner
    const DWORD arrow = w.Pixel(8, 8);     // the middle of button 1: its arrow
    EXPECT_NE(track, arrow);
    const DWORD thumb = w.Pixel(8, 30);
    EXPECT_NE(track, thumb);
    EXPECT_NE(arrow, thumb);
    EXPECT_EQ(track, w.Pixel(0, 30)); // the thumb is narrower than the bar
    w.win->Move(8, 30);
    EXPECT_NE(thumb, w.Pixel(8, 30)); // hot
    w.bar->SetAttribute(L"thumbcolor", L"#FF00FF00");
    EXPECT_EQ(0x00FF00u, w.Pixel(0, 30)); // a colour of the layout ends the plain look
}

// ---------------------------------------------------------------------------------- input

TEST(ScrollBarInput, HeldButtonStepsAtThePressThenFromTheSixthTick)
{
    BarWindow w(100);
    w.win->Move(8, 92);
    w.win->Down(8, 92); // button 2: one line forward now
    EXPECT_EQ(8, w.bar->GetScrollPos());
    w.Tick(5);
    EXPECT_EQ(8, w.bar->GetScrollPos());
    w.Tick();
    EXPECT_EQ(16, w.bar->GetScrollPos());
    w.Tick();
    EXPECT_EQ(24, w.bar->GetScrollPos());
    w.win->Up(8, 92);
    w.Tick(8);
    EXPECT_EQ(24, w.bar->GetScrollPos());
    EXPECT_EQ(0u, w.bar->GetButton2State() & ScrollPartPushed);

    // The three changes were queued as one "scroll" with the latest values.
    Window::Pump();
    ASSERT_EQ(1u, w.scrolls.newPos.size());
    EXPECT_EQ(24, w.scrolls.newPos[0]);
    EXPECT_EQ(16, w.scrolls.oldPos[0]);

    w.win->Down(8, 8); // button 1: one line back
    w.win->Up(8, 8);
    EXPECT_EQ(16, w.bar->GetScrollPos());
}

TEST(ScrollBarInput, AReleaseThatNeverArrivesEndsTheRepeatAtTheNextTick)
{
    BarWindow w(1000);
    w.win->Move(8, 92);
    w.win->Down(8, 92);
    ASSERT_EQ(8, w.bar->GetScrollPos());
    // The right button goes down on the control beside the bar: the left button's release then
    // goes to that control, and the window lets the capture go. The bar never hears of it.
    w.win->Mouse(WM_RBUTTONDOWN, MK_RBUTTON | MK_LBUTTON, 60, 50);
    w.win->Up(60, 50);
    ASSERT_NE(w.win->hwnd(), ::GetCapture());
    w.Tick(10);
    EXPECT_EQ(8, w.bar->GetScrollPos());
    EXPECT_EQ(0u, w.bar->GetButton2State() & ScrollPartPushed);
}

TEST(ScrollBarInput, ThumbDragIsAppliedAtTheTickAndAZeroTrackMovesNothing)
{
    // 16 x 100, range 1,000,000,000 (the drag's product exceeds 32 bits): thumb 16 long, track 52.
    BarWindow w(1000000000);
    ASSERT_TRUE(SameRect(Rc(0, 16, 16, 32), w.bar->GetThumbRect()));
    w.win->Move(8, 20);
    w.win->Down(8, 20);
    EXPECT_NE(0u, w.bar->GetThumbState() & ScrollPartCaptured);
    w.win->Move(8, 33); // 13 of 52 pixels: a quarter
    EXPECT_EQ(0, w.bar->GetScrollPos()); // applied by the next tick only
    w.Tick();
    EXPECT_EQ(250000000, w.bar->GetScrollPos());
    w.win->Move(8, 500); // beyond the end
    w.Tick();
    EXPECT_EQ(1000000000, w.bar->GetScrollPos());
    w.win->Up(8, 500);
    EXPECT_EQ(0u, w.bar->GetThumbState() & (ScrollPartCaptured | ScrollPartPushed));

    BarWindow full(0); // the thumb fills the rail: nothing to travel
    full.win->Move(8, 50);
    full.win->Down(8, 50);
    ASSERT_NE(0u, full.bar->GetThumbState() & ScrollPartCaptured);
    full.win->Move(8, 70);
    full.Tick();
    EXPECT_EQ(0, full.bar->GetScrollPos());
    full.win->Up(8, 70);
}

TEST(ScrollBarInput, DisabledBarIgnoresPresses)
{
    BarWindow w(100, {{L"thumbnormalimage", Band(2)}, {L"thumbdisabledimage", Band(6)}});
    w.bar->SetEnabled(false);
    w.win->Move(8, 92);
    w.win->Down(8, 92);
    w.win->Up(8, 92);
    EXPECT_EQ(0, w.bar->GetScrollPos());
    EXPECT_EQ(0x00FFFFu, w.Pixel(8, 20));
}

TEST(ScrollBarInputSerial, HeldBackgroundPagesTowardsThePointer)
{
    // 16 x 100, range 1000: thumb 16 long, travelling 52 pixels; a page is the bar's length.
    BarWindow w(1000);
    w.win->Move(8, 80);
    w.win->Down(8, 80);
    EXPECT_EQ(100, w.bar->GetScrollPos());
    POINT pt = {8, 80};
    ::ClientToScreen(w.win->hwnd(), &pt);
    ::SetCursorPos(pt.x, pt.y);
    w.Tick(5);
    EXPECT_EQ(100, w.bar->GetScrollPos());
    w.Tick();
    EXPECT_EQ(200, w.bar->GetScrollPos());
    // The thumb (now 16 + 52 * 200 / 1000 = 26 to 42) under the pointer: no paging.
    pt.x = 8;
    pt.y = 30;
    ::ClientToScreen(w.win->hwnd(), &pt);
    ::SetCursorPos(pt.x, pt.y);
    w.Tick();
    EXPECT_EQ(200, w.bar->GetScrollPos());
    w.win->Up(8, 30);
}

} // namespace
