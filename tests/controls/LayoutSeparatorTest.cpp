// Separator dragging through real mouse messages: the delayed mode with its tracking band, the
// immediate mode, thresholds, size limits, and the post-paint list across lost releases and
// destruction.
#include <gtest/gtest.h>

#include <memory>

#include "tests/controls/BasicControlsHost.h"
#include "ui/controls/HorizontalLayout.h"
#include "ui/controls/VerticalLayout.h"

using namespace SkinUI;
using ControlsTest::Window;

namespace {

// Counts how often the window manager runs the layout's post-paint step.
template <class Base>
class CountingPane : public Base
{
public:
    int postPaints = 0;
    void DoPostPaint(HDC hDC, const RECT& rcPaint) override
    {
        ++postPaints;
        Base::DoPostPaint(hDC, rcPaint);
    }
};

// A 300 x 200 window: a pane 100 high with a 4-pixel band at its bottom, a filler below.
struct VerticalPane
{
    explicit VerticalPane(bool immediate)
    {
        root = new CVerticalLayoutUI();
        root->SetBkColor(0xFFFFFFFF);
        pane = new CountingPane<CVerticalLayoutUI>();
        pane->SetFixedHeight(100);
        pane->SetAttribute(L"sepheight", L"4");
        pane->SetAttribute(L"sepimm", immediate ? L"true" : L"false");
        pane->SetMaxHeight(150);
        pane->SetMinHeight(20);
        below = new CControlUI();
        root->Add(pane);
        root->Add(below);
        win.reset(new Window(root));
    }
    CVerticalLayoutUI* root;
    CountingPane<CVerticalLayoutUI>* pane;
    CControlUI* below;
    std::unique_ptr<Window> win;
};

} // namespace

TEST(LayoutSeparator, DelayedModeTracksABandAndAppliesOnRelease)
{
    VerticalPane t(false);
    Window& w = *t.win;
    ASSERT_EQ(100, t.pane->GetPos().bottom);
    w.Move(50, 98);
    w.Down(50, 98);
    ASSERT_TRUE(t.pane->IsDragging());

    // 98 -> 101 is inside the threshold (101 < 100 + 4): ignored, but remembered.
    w.Move(50, 101);
    EXPECT_EQ(100, t.pane->GetDragRect().bottom);
    // 101 -> 108: the bottom moves by 7.
    w.Move(50, 108);
    EXPECT_EQ(107, t.pane->GetDragRect().bottom);
    EXPECT_EQ(107, t.pane->GetFixedHeight());
    EXPECT_EQ(100, t.pane->GetPos().bottom); // the item waits for the release

    // Listed once: one post-paint step per paint (the moves painted the band already).
    t.pane->postPaints = 0;
    w.Paint();
    EXPECT_EQ(1, t.pane->postPaints);
    const ControlsTest::Snapshot shot(w.hwnd());
    const DWORD band = shot.At(50, 105);
    EXPECT_LT(band & 0xFF, 0xC0u) << "translucent black band expected at the new edge";
    EXPECT_GT(band & 0xFF, 0x20u);
    EXPECT_EQ(0xFFFFFFu, shot.At(50, 120));

    w.Up(50, 108);
    EXPECT_FALSE(t.pane->IsDragging());
    EXPECT_EQ(107, t.pane->GetPos().bottom);
    t.pane->postPaints = 0;
    w.Paint();
    EXPECT_EQ(0, t.pane->postPaints);
    EXPECT_EQ(107, t.below->GetPos().top);
}

TEST(LayoutSeparator, OneStepMoveAppliesTheWholeDistance)
{
    VerticalPane t(false);
    Window& w = *t.win;
    w.Move(50, 98);
    w.Down(50, 98);
    w.Move(50, 108);
    EXPECT_EQ(110, t.pane->GetDragRect().bottom);
    EXPECT_EQ(110, t.pane->GetFixedHeight());
    w.Up(50, 108);
}

TEST(LayoutSeparator, ImmediateModeResizesAtEachMove)
{
    VerticalPane t(true);
    Window& w = *t.win;
    w.Move(50, 98);
    w.Down(50, 98);
    w.Move(50, 118);
    EXPECT_EQ(120, t.pane->GetPos().bottom);
    w.Paint();
    EXPECT_EQ(0, t.pane->postPaints);
    EXPECT_EQ(120, t.below->GetPos().top);
    w.Move(50, 88);
    w.Paint();
    EXPECT_EQ(90, t.pane->GetPos().bottom);
    EXPECT_EQ(90, t.below->GetPos().top);
    w.Up(50, 88);
    EXPECT_EQ(90, t.pane->GetFixedHeight());
}

TEST(LayoutSeparator, DragStopsAtTheLimits)
{
    VerticalPane t(true);
    Window& w = *t.win;
    w.Move(50, 98);
    w.Down(50, 98);
    w.Move(50, 198);
    EXPECT_EQ(150, t.pane->GetFixedHeight());
    w.Move(50, 199); // already at the maximum: ignored
    EXPECT_EQ(150, t.pane->GetFixedHeight());
    w.Move(50, 5);
    EXPECT_EQ(20, t.pane->GetFixedHeight());
    w.Up(50, 5);
}

TEST(LayoutSeparator, PressOutsideTheBandIsNoDrag)
{
    VerticalPane t(false);
    t.win->Move(50, 50);
    t.win->Down(50, 50);
    EXPECT_FALSE(t.pane->IsDragging());
    t.win->Up(50, 50);
    t.pane->SetEnabled(false);
    t.win->Move(50, 98);
    t.win->Down(50, 98);
    EXPECT_FALSE(t.pane->IsDragging());
    t.win->Up(50, 98);
}

TEST(LayoutSeparator, LostReleaseDoesNotListThePaneTwice)
{
    VerticalPane t(false);
    Window& w = *t.win;
    w.Move(50, 98);
    w.Down(50, 98);
    // The release never arrives (the capture was taken away); the next press starts over.
    ::SendMessageW(w.hwnd(), WM_CAPTURECHANGED, 0, 0);
    w.Move(50, 98);
    w.Down(50, 98);
    w.Paint();
    EXPECT_EQ(1, t.pane->postPaints);
    w.Up(50, 98);
    t.pane->postPaints = 0;
    w.Paint();
    EXPECT_EQ(0, t.pane->postPaints);
}

TEST(LayoutSeparator, SecondPressWithoutAReleaseDoesNotListThePaneTwice)
{
    // A press whose release never reached the layout (it went to another control or window):
    // the next press must not add a second entry, which would outlive the release.
    VerticalPane t(false);
    Window& w = *t.win;
    UIEvent down;
    down.type = EventButtonDown;
    down.sender = t.pane;
    down.mousePos = POINT{50, 98};
    t.pane->Event(down);
    t.pane->Event(down);
    w.Paint();
    EXPECT_EQ(1, t.pane->postPaints);
    UIEvent up = down;
    up.type = EventButtonUp;
    t.pane->Event(up);
    t.pane->postPaints = 0;
    w.Paint();
    EXPECT_EQ(0, t.pane->postPaints);
}

TEST(LayoutSeparator, DestroyedWhileDraggingLeavesThePostPaintList)
{
    VerticalPane t(false);
    Window& w = *t.win;
    w.Move(50, 98);
    w.Down(50, 98);
    w.Move(50, 108);
    const CControlUI* gone = t.pane;
    t.root->Remove(t.pane);
    Window::Pump();
    // The list no longer holds the pane (only the address is compared, nothing is read from it).
    EXPECT_FALSE(w.pm().RemovePostPaint(const_cast<CControlUI*>(gone)));
    w.Paint(); // must not reach the destroyed pane
    w.Up(50, 108);
}

TEST(LayoutSeparator, SwitchingModeDuringADragStopsTheBand)
{
    VerticalPane t(false);
    Window& w = *t.win;
    w.Move(50, 98);
    w.Down(50, 98);
    w.Paint();
    EXPECT_EQ(1, t.pane->postPaints);
    t.pane->SetSeparatorImmediate(true);
    t.pane->postPaints = 0;
    w.Paint();
    EXPECT_EQ(0, t.pane->postPaints);
    w.Up(50, 98);
}

TEST(LayoutSeparator, HorizontalLeftEdgeInBothModes)
{
    for (bool immediate : {false, true}) {
        CHorizontalLayoutUI* root = new CHorizontalLayoutUI();
        CControlUI* left = new CControlUI();
        CountingPane<CHorizontalLayoutUI>* pane = new CountingPane<CHorizontalLayoutUI>();
        pane->SetFixedWidth(100);
        pane->SetAttribute(L"sepwidth", L"-4");
        pane->SetAttribute(L"sepimm", immediate ? L"true" : L"false");
        root->Add(left);
        root->Add(pane);
        Window w(root);
        ASSERT_EQ(200, pane->GetPos().left);
        w.Move(201, 50);
        w.Down(201, 50);
        ASSERT_TRUE(pane->IsDragging());
        w.Move(181, 50); // the left edge moves 20 to the left
        EXPECT_EQ(180, pane->GetDragRect().left);
        EXPECT_EQ(120, pane->GetFixedWidth());
        EXPECT_EQ(immediate ? 180 : 200, pane->GetPos().left);
        pane->postPaints = 0;
        w.Paint();
        EXPECT_EQ(immediate ? 0 : 1, pane->postPaints);
        w.Up(181, 50);
        w.Paint();
        // The horizontal layout puts the wider pane at the right again: the left part shrinks.
        EXPECT_EQ(180, pane->GetPos().left);
        EXPECT_EQ(180, left->GetPos().right);
    }
}
