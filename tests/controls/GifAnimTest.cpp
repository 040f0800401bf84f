// Animated GIFs: frames and delays read through GDI+, the frame timer stepping through them with
// the painted frame one step behind, still and broken images that never play, no timer while
// hidden, and the GIF's own GDI+ start-up outliving its image when every label is gone.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/controls/BasicControlsHost.h"
#include "tests/controls/ControlTestUtil.h"
#include "ui/controls/GifAnim.h"
#include "ui/controls/Label.h"
#include "ui/controls/VerticalLayout.h"
#include "ui/draw/GdiPlusAnimation.h"

using namespace SkinUI;
using ControlsTest::Fixture;
using ControlsTest::Window;

namespace {

const DWORD kRed = 0xFF0000;
const DWORD kGreen = 0x00FF00;
const DWORD kBlue = 0x0000FF;

std::vector<BYTE> ReadFixture(const wchar_t* name)
{
    std::vector<BYTE> bytes;
    HANDLE file = ::CreateFileW(Fixture(name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return bytes;
    bytes.resize(::GetFileSize(file, nullptr));
    DWORD read = 0;
    if (!bytes.empty() && !::ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr)) read = 0;
    bytes.resize(read);
    ::CloseHandle(file);
    return bytes;
}

// The timer event the window manager hands the GIF for its frame timer.
void Tick(CGifAnimUI* gif)
{
    UIEvent event;
    event.type = EventTimer;
    event.sender = gif;
    event.wParam = CGifAnimUI::FrameTimerId;
    gif->Event(event);
}

// A GIF of the fixture at 0,0 in its own 32 x 48 slot of a white window.
struct OneGif
{
    explicit OneGif(const wchar_t* fixture, bool autoPlay = true)
    {
        root = new CVerticalLayoutUI();
        root->SetBkColor(0xFFFFFFFF);
        holder = new CVerticalLayoutUI();
        holder->SetFixedHeight(48);
        gif = new CGifAnimUI();
        gif->SetFixedWidth(32);
        gif->SetFixedHeight(48);
        if (!autoPlay) gif->SetAttribute(L"autoplay", L"false");
        gif->SetAttribute(L"bkimage", Fixture(fixture).c_str());
        holder->Add(gif);
        root->Add(holder);
        win.reset(new Window(root, 100, 100));
    }
    DWORD Shown()
    {
        win->Paint();
        return win->Pixel(16, 24);
    }
    CVerticalLayoutUI* root;
    CVerticalLayoutUI* holder;
    CGifAnimUI* gif;
    std::unique_ptr<Window> win;
};

} // namespace

TEST(GifAnimFrames, DelaysForATableOfPropertyValues)
{
    struct Row
    {
        const char* name;
        std::vector<UINT> hundredths; // the property's entries
        UINT byteLength;              // as the property states it
        UINT frames;
        std::vector<UINT> expectedMs;
    };
    const std::vector<Row> rows = {
        {"delays as stored", {10, 5, 20}, 12, 3, {100, 50, 200}},
        {"a zero delay counts as 100 ms", {0, 7}, 8, 2, {100, 70}},
        {"fewer entries than frames", {30, 40}, 8, 4, {300, 400, 100, 100}},
        {"no property at all", {}, 0, 3, {100, 100, 100}},
        {"a length that ends inside an entry", {6, 9}, 7, 2, {60, 100}},
        {"more entries than frames", {1, 2, 3}, 12, 1, {10}},
        {"the longest timer interval caps a huge delay", {0xFFFFFFFFu}, 4, 1, {0x7FFFFFFFu}},
        {"no frames", {5}, 4, 0, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const void* values = r.hundredths.empty() ? nullptr : r.hundredths.data();
        EXPECT_EQ(r.expectedMs, CGdiPlusAnimation::FrameDelays(values, r.byteLength, r.frames));
    }
}

TEST(GifAnimFrames, ThreeFramesWithTheirColoursAndDelaysFromTheFile)
{
    const std::vector<BYTE> bytes = ReadFixture(L"gif3.gif");
    ASSERT_FALSE(bytes.empty());
    CGdiPlusAnimation animation;
    ASSERT_TRUE(animation.Load(bytes.data(), static_cast<DWORD>(bytes.size())));
    EXPECT_EQ(3u, animation.GetFrameCount());
    EXPECT_EQ(32u, animation.GetWidth());
    EXPECT_EQ(48u, animation.GetHeight());
    EXPECT_EQ(100u, animation.GetFrameDelay(0)); // stored as 0
    EXPECT_EQ(50u, animation.GetFrameDelay(1));
    EXPECT_EQ(200u, animation.GetFrameDelay(2));
    EXPECT_EQ(100u, animation.GetFrameDelay(3)); // past the last frame

    // At its own size, smaller, again at its own size, and too large to keep its frames.
    const DWORD colours[] = {kRed, kGreen, kBlue};
    const SIZE sizes[] = {{32, 48}, {16, 24}, {32, 48}, {1800, 1200}};
    for (const SIZE& size : sizes) {
        drawtest::Surface surface(size.cx, size.cy, 0);
        for (UINT frame : {0u, 1u, 2u, 1u}) {
            SCOPED_TRACE(testing::Message() << size.cx << "x" << size.cy << " frame " << frame);
            ASSERT_TRUE(animation.SelectFrame(frame));
            EXPECT_EQ(frame, animation.GetActiveFrame());
            ASSERT_TRUE(animation.Draw(surface.dc, RECT{0, 0, size.cx, size.cy}));
            ::GdiFlush();
            EXPECT_EQ(colours[frame], surface.Rgb(size.cx / 2, size.cy / 2));
        }
    }
    EXPECT_FALSE(animation.SelectFrame(3));
    EXPECT_EQ(1u, animation.GetActiveFrame());
}

TEST(GifAnimFrames, TransparentGroundShowsWhatLiesBeneath)
{
    const std::vector<BYTE> bytes = ReadFixture(L"gifalpha.gif");
    ASSERT_FALSE(bytes.empty());
    CGdiPlusAnimation animation;
    ASSERT_TRUE(animation.Load(bytes.data(), static_cast<DWORD>(bytes.size())));
    for (int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        drawtest::Surface surface(32 * scale + 20, 48 * scale + 20, 0xFF00FF00);
        ASSERT_TRUE(animation.Draw(surface.dc, RECT{10, 10, 10 + 32 * scale, 10 + 48 * scale}));
        ::GdiFlush();
        EXPECT_EQ(kGreen, surface.Rgb(12, 12));                                 // the ground
        EXPECT_EQ(kRed, surface.Rgb(10 + 16 * scale, 10 + 24 * scale));         // the square
        EXPECT_EQ(kGreen, surface.Rgb(32 * scale + 15, 48 * scale + 15));       // outside
    }
}

TEST(GifAnimFrames, StillBrokenAndEmptyInputs)
{
    struct Row
    {
        const wchar_t* fixture;
        bool loads;
        UINT frames;
    };
    const Row rows[] = {
        {L"gif1.gif", true, 1},
        {L"strip5.png", true, 1},
        {L"gifbroken.gif", false, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << static_cast<const void*>(r.fixture));
        const std::vector<BYTE> bytes = ReadFixture(r.fixture);
        ASSERT_FALSE(bytes.empty());
        CGdiPlusAnimation animation;
        EXPECT_EQ(r.loads, animation.Load(bytes.data(), static_cast<DWORD>(bytes.size())));
        EXPECT_EQ(r.loads, animation.IsLoaded());
        EXPECT_EQ(r.frames, animation.GetFrameCount());
    }
    CGdiPlusAnimation animation;
    EXPECT_FALSE(animation.Load(nullptr, 0));
    const BYTE one = 0;
    EXPECT_FALSE(animation.Load(&one, 1));
    EXPECT_FALSE(animation.Draw(nullptr, RECT{0, 0, 1, 1}));
}

TEST(GifAnimPlay, TimerStepsThroughTheFramesAndRepaintsOnlyTheGif)
{
    OneGif t(L"gif3.gif");
    ASSERT_TRUE(t.gif->HasImage());
    EXPECT_TRUE(t.gif->IsPlaying());
    EXPECT_EQ(3u, t.gif->GetFrameCount());
    // Each paint shows the frame the previous paint selected: one step behind the timer.
    const DWORD expected[] = {kRed, kRed, kGreen, kBlue, kRed, kGreen};
    const UINT frameAfterTick[] = {0, 1, 2, 0, 1, 2};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        if (i > 0) {
            Tick(t.gif);
            // The tick asks for a repaint of the GIF's rectangle alone.
            RECT dirty = {};
            ASSERT_TRUE(::GetUpdateRect(t.win->hwnd(), &dirty, FALSE));
            EXPECT_TRUE(ControlTest::SameRect(t.gif->GetPos(), dirty));
        }
        EXPECT_EQ(frameAfterTick[i], t.gif->GetCurrentFrame());
        EXPECT_TRUE(t.gif->IsPlaying());
        EXPECT_EQ(expected[i], t.Shown());
    }
    // The delay the timer runs with is the current frame's (0 stored: 100 ms).
    EXPECT_EQ(200u, t.gif->GetFrameDelay(2));
    EXPECT_EQ(100u, t.gif->GetFrameDelay(0));

    // The platform timer really runs: the frame moves on without any help.
    const UINT before = t.gif->GetCurrentFrame();
    const DWORD start = ::GetTickCount();
    while (t.gif->GetCurrentFrame() == before && ::GetTickCount() - start < 3000) {
        Window::Pump();
        ::Sleep(5);
    }
    EXPECT_NE(before, t.gif->GetCurrentFrame());
}

TEST(GifAnimPlay, StillAndUnreadableImagesNeverPlayAndTicksAreSafe)
{
    struct Row
    {
        const wchar_t* fixture;
        bool image;
        DWORD colour; // shown at the centre
    };
    const Row rows[] = {
        {L"gif1.gif", true, 0xFF00FF},
        {L"gifbroken.gif", false, 0xFFFFFF},
        {L"missing.gif", false, 0xFFFFFF},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << static_cast<const void*>(r.fixture));
        OneGif t(r.fixture);
        EXPECT_EQ(r.image, t.gif->HasImage());
        EXPECT_EQ(r.image ? 1u : 0u, t.gif->GetFrameCount());
        EXPECT_FALSE(t.gif->IsPlaying());
        // Showing plays an animation even without auto play, but a still image has none.
        t.gif->SetVisible(false);
        t.gif->SetVisible(true);
        t.gif->StartAnimation();
        EXPECT_FALSE(t.gif->IsPlaying());
        // A stray tick with one frame or none neither divides by zero nor starts a timer.
        Tick(t.gif);
        t.gif->OnTimer(CGifAnimUI::FrameTimerId);
        EXPECT_EQ(0u, t.gif->GetCurrentFrame());
        EXPECT_FALSE(t.gif->IsPlaying());
        EXPECT_EQ(r.colour, t.Shown());
    }
}

TEST(GifAnimPlay, NoTimerWhileTheGifOrAContainerIsHidden)
{
    OneGif t(L"gif3.gif");
    ASSERT_TRUE(t.gif->IsPlaying());
    Tick(t.gif);
    ASSERT_EQ(1u, t.gif->GetCurrentFrame());

    // A hidden container pauses it where it is; shown again it goes on from there.
    t.holder->SetVisible(false);
    EXPECT_FALSE(t.gif->IsPlaying());
    Tick(t.gif);
    EXPECT_EQ(1u, t.gif->GetCurrentFrame());
    t.holder->SetVisible(true);
    EXPECT_TRUE(t.gif->IsPlaying());
    EXPECT_EQ(1u, t.gif->GetCurrentFrame());

    // Hiding the GIF itself stops it and goes back to the first frame.
    t.gif->SetVisible(false);
    EXPECT_FALSE(t.gif->IsPlaying());
    EXPECT_EQ(0u, t.gif->GetCurrentFrame());
    t.gif->SetVisible(true);
    EXPECT_TRUE(t.gif->IsPlaying());

    // A GIF built inside a hidden container starts once the container is shown.
    CVerticalLayoutUI* root = new CVerticalLayoutUI();
    CVerticalLayoutUI* page = new CVerticalLayoutUI();
    page->SetVisible(false);
    CGifAnimUI* gif = new CGifAnimUI();
    gif->SetAttribute(L"bkimage", Fixture(L"gif3.gif").c_str());
    page->Add(gif);
    root->Add(page);
    Window w(root, 100, 100);
    // Not decoded while its page is hidden: a skin's other pages cost nothing at start.
    EXPECT_FALSE(gif->HasImage());
    EXPECT_FALSE(gif->IsPlaying());
    page->SetVisible(true);
    EXPECT_TRUE(gif->HasImage());
    EXPECT_TRUE(gif->IsPlaying());
}

TEST(GifAnimPlay, AutoPlayOffShowsTheImageStillUntilMadeVisible)
{
    OneGif t(L"gif3.gif", false);
    ASSERT_TRUE(t.gif->HasImage());
    EXPECT_FALSE(t.gif->IsPlaying());
    EXPECT_EQ(kRed, t.Shown());
    t.gif->SetVisible(true);
    EXPECT_TRUE(t.gif->IsPlaying());
    t.gif->StopAnimation();
    EXPECT_FALSE(t.gif->IsPlaying());
    t.gif->StartAnimation();
    EXPECT_TRUE(t.gif->IsPlaying());
}

TEST(GifAnimAttributes, ImageNameAutoSizeAndDefaults)
{
    CGifAnimUI plain;
    EXPECT_STREQ(L"GifAnim", plain.GetClass());
    EXPECT_EQ(static_cast<void*>(&plain), plain.GetInterface(L"GifAnim"));
    EXPECT_TRUE(plain.IsAutoPlay());
    EXPECT_FALSE(plain.IsAutoSize());
    plain.SetAttribute(L"autoplay", L"TRUE"); // exactly "true" only
    EXPECT_FALSE(plain.IsAutoPlay());

    OneGif t(L"gif3.gif");
    Tick(t.gif);
    // The same name again changes nothing.
    t.gif->SetAttribute(L"bkimage", Fixture(L"gif3.gif").c_str());
    EXPECT_TRUE(t.gif->HasImage());
    EXPECT_TRUE(t.gif->IsPlaying());
    EXPECT_EQ(1u, t.gif->GetCurrentFrame());
    // Another name stops and releases; the next paint shows the new image.
    t.gif->SetAttribute(L"bkimage", Fixture(L"gif1.gif").c_str());
    EXPECT_FALSE(t.gif->HasImage());
    EXPECT_FALSE(t.gif->IsPlaying());
    EXPECT_EQ(0xFF00FFu, t.Shown());
    EXPECT_EQ(1u, t.gif->GetFrameCount());

    // Auto size takes the image's size.
    CVerticalLayoutUI* root = new CVerticalLayoutUI();
    CGifAnimUI* sized = new CGifAnimUI();
    sized->SetAttribute(L"autosize", L"true");
    sized->SetAttribute(L"bkimage", Fixture(L"gif3.gif").c_str());
    root->Add(sized);
    Window w(root, 100, 100);
    EXPECT_EQ(32, sized->GetFixedWidth());
    EXPECT_EQ(48, sized->GetFixedHeight());
}

TEST(GifAnimEvents, WheelGoesToTheContainerOtherEventsStop)
{
    ControlTest::EventSink* sink = new ControlTest::EventSink();
    CGifAnimUI* gif = new CGifAnimUI();
    sink->Add(gif);
    Window w(sink, 100, 100);
    sink->kinds.clear();
    for (int type : {EventScrollWheel, EventButtonDown, EventMouseMove, EventKeyDown}) {
        UIEvent event;
        event.type = type;
        event.sender = gif;
        gif->Event(event);
    }
    EXPECT_EQ(std::vector<int>{EventScrollWheel}, sink->kinds);
}

TEST(GifAnimGdiPlus, TheGifKeepsGdiPlusStartedAfterEveryLabelIsGone)
{
    const int baseline = CGdiPlusApi::Get().GetStartedCount();
    CVerticalLayoutUI* root = new CVerticalLayoutUI();
    root->SetBkColor(0xFFFFFFFF);
    CLabelUI* label = new CLabelUI();
    label->SetFixedHeight(30);
    label->SetText(L"Effects");
    label->SetAttribute(L"enabledeffect", L"true");
    label->SetAttribute(L"enabledshadow", L"true");
    root->Add(label);
    CGifAnimUI* gif = new CGifAnimUI();
    gif->SetFixedWidth(32);
    gif->SetFixedHeight(48);
    gif->SetAttribute(L"bkimage", Fixture(L"gif3.gif").c_str());
    root->Add(gif);
    {
        Window w(root, 100, 100);
        ASSERT_TRUE(gif->HasImage());
        EXPECT_GE(CGdiPlusApi::Get().GetStartedCount(), baseline + 2); // the label's and the GIF's

        // The last label goes and shuts its start-up down; the GIF still holds one of its own.
        root->Remove(label);
        Window::Pump();
        EXPECT_EQ(baseline + 1, CGdiPlusApi::Get().GetStartedCount());
        Tick(gif);
        w.Paint();
        Tick(gif);
        w.Paint();
        const RECT pos = gif->GetPos();
        EXPECT_EQ(kGreen, w.Pixel((pos.left + pos.right) / 2, (pos.top + pos.bottom) / 2));
    }
    // The window took the tree with it: the image went first, then the GIF's start-up.
    EXPECT_EQ(baseline, CGdiPlusApi::Get().GetStartedCount());
}
