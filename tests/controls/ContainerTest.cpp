/*
 * Drives CContainerUI objects without a real window and compares child order, rectangles, scroll
 * positions and pixels with literal numbers. The tests build a small tree on the stack or through
 * one of two helpers, change it by direct calls, attributes or hand-made events, and read the
 * result back from the container, its bars and its children. Children are created with new and
 * pass to the container once an add succeeds; a refused one stays with the test. Where delayed
 * destruction is turned off, a removed child is deleted before the call returns, so pointers to it
 * must not be used afterwards. Painting goes to a memory bitmap whose pixels are then read.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/controls/ControlTestUtil.h"
#include "ui/controls/ScrollBar.h"
#include "ui/core/Notify.h"
#include "ui/core/WindowManager.h"

using namespace SkinUI;
using ControlTest::Probe;
using ControlTest::Rc;
using ControlTest::SameRect;

namespace {

// A container of n plain children with no manager (removals delete at once).
struct Family
{
    CContainerUI parent;
    // Keeps creation order whatever happens to the parent's list, so kids[1] names the same child
    // after any move. Removals do not update it: the pointer of a deleted child stays here and
    // dangles.
    std::vector<CControlUI*> kids;
    explicit Family(int n)
    {
        parent.SetDelayedDestroy(false);
        for (int i = 0; i < n; ++i) {
            kids.push_back(new CControlUI);
            parent.Add(kids.back());
        }
    }
    // Reads the list back through the parent's own indices, so comparing two results checks both
    // which children are there and where they stand.
    std::vector<CControlUI*> Order() const
    {
        std::vector<CControlUI*> order;
        for (int i = 0; i < parent.GetCount(); ++i) order.push_back(parent.GetItemAt(i));
        return order;
    }
};

TEST(ContainerChildren, InterfaceQueriesAnswerTheRightParts)
{
    CContainerUI c;
    IContainerUI* asInterface = static_cast<IContainerUI*>(c.GetInterface(L"IContainer"));
    // The result is untyped, so it must be cast to exactly the type the name asks for. The
    // IContainerUI part may lie at another address than the object itself, which is why &c is
    // converted before comparing.
    EXPECT_EQ(static_cast<IContainerUI*>(&c), asInterface);
    EXPECT_EQ(&c, static_cast<CContainerUI*>(c.GetInterface(L"Container")));
    EXPECT_EQ(static_cast<CControlUI*>(&c), static_cast<CControlUI*>(c.GetInterface(L"Control")));
    EXPECT_EQ(nullptr, c.GetInterface(L"Label"));
    EXPECT_STREQ(L"Container", c.GetClass());
}

TEST(ContainerChildren, BadIndicesLeaveTheListUnchanged)
{
    Family f(4);
    const std::vector<CControlUI*> original = f.Order();

    // Moving needs an index of an existing place, 0 to 3 for four children. The count itself is
    // refused here, while AddAt accepts it as the end.
    EXPECT_FALSE(f.parent.SetItemIndex(f.kids[1], 4));
    EXPECT_FALSE(f.parent.SetItemIndex(f.kids[1], -1));
    EXPECT_EQ(original, f.Order()); // the child stays where it was
    CControlUI stranger;
    EXPECT_FALSE(f.parent.SetItemIndex(&stranger, 0));

    // The index is the place the child has afterwards: 0,1,2,3 with child 0 moved to 3 becomes
    // 1,2,3,0.
    EXPECT_TRUE(f.parent.SetItemIndex(f.kids[0], 3));
    EXPECT_EQ((std::vector<CControlUI*>{f.kids[1], f.kids[2], f.kids[3], f.kids[0]}), f.Order());

    EXPECT_FALSE(f.parent.SetMultiItemIndex(f.kids[1], 2, 3)); // 3 + 2 > 4
    EXPECT_FALSE(f.parent.SetMultiItemIndex(&stranger, 1, 0));
    EXPECT_FALSE(f.parent.SetMultiItemIndex(nullptr, 1, 0));
    EXPECT_EQ((std::vector<CControlUI*>{f.kids[1], f.kids[2], f.kids[3], f.kids[0]}), f.Order());
    // Moves a run of two, children 1 and 2, so that it starts at index 2 of the resulting list:
    // 1,2,3,0 becomes 3,0,1,2. Start plus length is 4, the largest sum that still fits.
    EXPECT_TRUE(f.parent.SetMultiItemIndex(f.kids[1], 2, 2));
    EXPECT_EQ((std::vector<CControlUI*>{f.kids[3], f.kids[0], f.kids[1], f.kids[2]}), f.Order());
    EXPECT_TRUE(f.parent.SetMultiItemIndex(f.kids[3], 4, 0)); // already there

    EXPECT_EQ(nullptr, f.parent.GetItemAt(4));
    EXPECT_FALSE(f.parent.RemoveAt(4));
    Probe* extra = new Probe;
    EXPECT_FALSE(f.parent.AddAt(extra, 9));
    // The refused AddAt did not take ownership, so the control must be freed here.
    delete extra;
}

TEST(ContainerChildren, AddAtABadIndexTouchesNeitherTheControlNorTheRegistry)
{
    CWindowManagerUI manager;
    CContainerUI parent;
    parent.SetDelayedDestroy(false);
    // With a manager set on the parent, a child is registered by name as it is added; the lookups
    // below depend on that.
    parent.SetManager(&manager, nullptr, false);
    CControlUI* ok = new CControlUI;
    ok->SetName(L"ok");
    ASSERT_TRUE(parent.Add(ok));
    ASSERT_EQ(ok, manager.FindControlByName(L"ok"));

    // With one child the valid places are 0 and 1, so 2 is the nearest index past the end.
    for (int index : {-1, 2, 9}) {
        CControlUI* stray = new CControlUI;
        // The stray shares the name of the registered child on purpose. Had the refused add
        // registered it, the lookup would find the stray, or deleting the stray would drop the
        // entry of the real child.
        stray->SetName(L"ok");
        EXPECT_FALSE(parent.AddAt(stray, index)) << index;
        EXPECT_EQ(nullptr, stray->GetManager());
        EXPECT_EQ(nullptr, stray->GetParent());
        EXPECT_EQ(ok, manager.FindControlByName(L"ok"));
        stray->Delete();
        EXPECT_EQ(ok, manager.FindControlByName(L"ok")) << index;
    }
    EXPECT_EQ(1, parent.GetCount());
    CControlUI* last = new CControlUI;
    EXPECT_TRUE(parent.AddAt(last, 1)); // the end is a valid place
    EXPECT_EQ(last, parent.GetItemAt(1));
    parent.SetManager(nullptr, nullptr, false);
}

TEST(ContainerChildren, RemoveUnlinksTheChildBeforeDestroyingIt)
{
    Family f(3);
    struct Watcher
    {
        CContainerUI* parent = nullptr;
        // 99 is a value no correct run produces, so a handler that was not called fails the
        // checks.
        int indexSeen = 99;
        int countSeen = 99;
        bool Look(CControlUI* dying)
        {
            indexSeen = parent->GetItemIndex(dying);
            countSeen = parent->GetCount();
            return true;
        }
    } watcher;
    watcher.parent = &f.parent;
    // The delegate keeps the address of the watcher, which is destroyed before the family because
    // it is declared later. That holds because both watched children are deleted within the test.
    f.kids[1]->OnDestroy += MakeDelegate(&watcher, &Watcher::Look);
    EXPECT_TRUE(f.parent.Remove(f.kids[1]));
    EXPECT_EQ(-1, watcher.indexSeen);
    EXPECT_EQ(2, watcher.countSeen);

    f.kids[2]->OnDestroy += MakeDelegate(&watcher, &Watcher::Look);
    // Children 0 and 2 are left. A count of 0 seen while child 2 dies means the list was already
    // empty at that moment; the change from 2 also shows that the handler ran again.
    f.parent.RemoveAll();
    EXPECT_EQ(-1, watcher.indexSeen);
    EXPECT_EQ(0, watcher.countSeen);
}

TEST(ContainerChildren, DoNotDestroyKeepsTheChildForAnotherParent)
{
    // Probes are counted relative to this start, so others alive elsewhere do not disturb the
    // result.
    const int before = Probe::Live();
    CContainerUI first;
    CContainerUI second;
    Probe* p = new Probe;
    first.Add(p);
    EXPECT_TRUE(first.Remove(p, true));
    EXPECT_EQ(before + 1, Probe::Live());
    EXPECT_TRUE(second.Add(p));
    EXPECT_EQ(0, second.GetItemIndex(p));

    // Without automatic destruction RemoveAll just unlinks. Two probes are then alive: the first,
    // now owned by the second container, and this one, which the test must delete itself.
    first.SetAutoDestroy(false);
    Probe* kept = new Probe;
    first.Add(kept);
    first.RemoveAll();
    EXPECT_EQ(before + 2, Probe::Live());
    delete kept;
}

TEST(ContainerChildren, HiddenContainerHidesNewChildrenUntilShown)
{
    CContainerUI c;
    c.SetVisible(false);
    CControlUI* child = new CControlUI;
    c.Add(child);
    // Hiding came before the child was added, so the add itself has to pass on the hidden state.
    EXPECT_FALSE(child->IsVisible());
    c.SetVisible(true);
    EXPECT_TRUE(child->IsVisible());
}

TEST(ContainerLayout, VisibleChildrenShareTheClientAreaWithinTheirLimits)
{
    Family f(3);
    f.parent.SetInset(Rc(10, 5, 10, 5));
    f.kids[1]->SetMaxWidth(50);
    f.kids[2]->SetMinHeight(200);
    f.parent.SetPos(Rc(0, 0, 200, 100));
    EXPECT_TRUE(SameRect(Rc(10, 5, 190, 95), f.kids[0]->GetPos()));
    // The children overlap, each starting at the client corner 10,5. The maximum width cuts this
    // one to 10 + 50 = 60, while the minimum height takes the next to 5 + 200 = 205, past the
    // client bottom of 95.
    EXPECT_TRUE(SameRect(Rc(10, 5, 60, 95), f.kids[1]->GetPos()));
    EXPECT_TRUE(SameRect(Rc(10, 5, 190, 205), f.kids[2]->GetPos()));
    EXPECT_TRUE(SameRect(Rc(10, 5, 190, 95), f.parent.GetClientPos()));
}

TEST(ContainerAttributes, OwnNamesFirstOthersToTheBase)
{
    CContainerUI c;
    c.SetAttribute(L"inset", L"1,2,3,4");
    c.SetAttribute(L"childpadding", L"-3");
    c.SetAttribute(L"childalign", L"center");
    c.SetAttribute(L"childvalign", L"bottom");
    c.SetAttribute(L"mousechild", L"false");
    c.SetAttribute(L"text", L"base");
    EXPECT_TRUE(SameRect(Rc(1, 2, 3, 4), c.GetInset()));
    // A negative padding is stored as 0.
    EXPECT_EQ(0, c.GetChildPadding());
    EXPECT_EQ(1u, c.GetChildAlign());
    EXPECT_EQ(8u, c.GetChildVAlign());
    EXPECT_FALSE(c.IsMouseChildEnabled());
    EXPECT_TRUE(c.GetText() == L"base");
    c.SetAttribute(L"childalign", L"middle"); // unknown words change nothing
    EXPECT_EQ(1u, c.GetChildAlign());

    c.SetAttribute(L"vscrollbar", L"true");
    ASSERT_NE(nullptr, c.GetVerticalScrollBar());
    EXPECT_EQ(nullptr, c.GetHorizontalScrollBar());
    // A style alone is enough to create the bar: hscrollbar was not set before this.
    c.SetAttribute(L"hscrollbarstyle", L"scrollunit=\"20\" height=\"12\"");
    ASSERT_NE(nullptr, c.GetHorizontalScrollBar());
    EXPECT_TRUE(c.GetHorizontalScrollBar()->IsHorizontal());
    EXPECT_EQ(20, c.GetHorizontalScrollBar()->GetScrollUnit());
    EXPECT_EQ(12, c.GetHorizontalScrollBar()->GetFixedHeight());
    // Switching one bar off removes it and leaves the other in place. A pointer to the removed bar
    // must not be kept across this call.
    c.SetAttribute(L"vscrollbar", L"false");
    EXPECT_EQ(nullptr, c.GetVerticalScrollBar());
    EXPECT_NE(nullptr, c.GetHorizontalScrollBar());
}

// A container 300 high with a content of 1000 and a shown vertical bar, without a manager.
struct Scroller
{
    CContainerUI c;
    CControlUI* child = new CControlUI;
    Scroller()
    {
        c.SetDelayedDestroy(false);
        c.Add(child);
        c.SetInset(Rc(0, 10, 0, 10));
        c.EnableScrollBar(true, false);
        c.GetVerticalScrollBar()->SetVisible(false); // a new bar is shown; start from hidden
        c.SetPos(Rc(0, 0, 200, 300));
        // The last two arguments are the width and height the content needs. The client is 300 -
        // 10 - 10 = 280 high, so 1000 leaves a range of 720 and shows the bar; 184 is the width
        // left beside a bar of 16.
        c.UpdateScrollBars(c.GetClientPos(), 184, 1000);
    }
    int Pos() const { return c.GetScrollPos().cy; }
};

TEST(ContainerScrolling, ShowingTheBarRelaysOutWithTheNarrowerClientArea)
{
    Scroller s;
    CScrollBarUI* bar = s.c.GetVerticalScrollBar();
    ASSERT_NE(nullptr, bar);
    EXPECT_TRUE(bar->IsVisible());
    EXPECT_EQ(1000 - 280, bar->GetScrollRange());
    EXPECT_EQ(0, bar->GetScrollPos());
    EXPECT_EQ(200 - 16, s.c.GetClientPos().right);
    // The base layout stretches the child over the scrolled area.
    EXPECT_EQ(10 + 280 + 720, s.child->GetPos().bottom);
}

TEST(ContainerScrolling, StepsMoveTheBarAndTheFlowingChildren)
{
    Scroller s;
    const int top = s.child->GetPos().top;
    // A page is the client height, 280, not the full 300 of the container.
    s.c.PageDown();
    EXPECT_EQ(280, s.Pos());
    EXPECT_EQ(top - 280, s.child->GetPos().top);
    s.c.LineDown(); // no manager: 8
    EXPECT_EQ(288, s.Pos());
    s.c.GetVerticalScrollBar()->SetAttribute(L"scrollunit", L"20");
    s.c.LineDown(); // without a manager the step stays 8; the bar snaps 296 to 300
    EXPECT_EQ(300, s.Pos());
    s.c.ScrollToBottom();
    EXPECT_EQ(720, s.Pos());
    s.c.LineDown();
    EXPECT_EQ(720, s.Pos()); // clamped by the bar
    s.c.ScrollToTop();
    EXPECT_EQ(0, s.Pos());
    // The child is back at its exact first place, so the page, the snapped step and the clamped
    // one left no offset behind.
    EXPECT_EQ(top, s.child->GetPos().top);
}

TEST(ContainerScrolling, FloatingChildrenDoNotScroll)
{
    Scroller s;
    CControlUI* floating = new CControlUI;
    s.c.Add(floating);
    floating->SetPos(Rc(5, 5, 25, 25));
    floating->SetFloat(true);
    // The bar moves by 280 and takes flowing children up with it; the floating flag must be set
    // before this for the child to be left out.
    s.c.PageDown();
    EXPECT_TRUE(SameRect(Rc(5, 5, 25, 25), floating->GetPos()));
}

TEST(ContainerScrolling, KeysAndTheWheelPickTheDirectionOfTheShownBars)
{
    CContainerUI c;
    c.SetDelayedDestroy(false);
    c.Add(new CControlUI);
    c.EnableScrollBar(false, true);
    c.SetPos(Rc(0, 0, 200, 100));
    // Needs 1000 of width in 200, so the horizontal range is 800. The height of 84 is what remains
    // of 100 under a bar of 16, so nothing has to scroll vertically.
    c.UpdateScrollBars(c.GetClientPos(), 1000, 84);
    ASSERT_TRUE(c.GetHorizontalScrollBar()->IsVisible());

    UIEvent down;
    down.type = EventKeyDown;
    down.keyChar = VK_DOWN;
    c.Event(down);
    EXPECT_EQ(8, c.GetScrollPos().cx); // only a horizontal bar: down scrolls right
    down.keyChar = VK_END;
    c.Event(down);
    EXPECT_EQ(800, c.GetScrollPos().cx);

    c.EnableScrollBar(true, true);
    // No layout runs for the new vertical bar here, so its visibility and range are set by hand.
    // The horizontal bar gets a rectangle of 84 to 100, because the wheel compares the pointer
    // with it to pick the direction.
    c.GetVerticalScrollBar()->SetVisible(true);
    c.GetVerticalScrollBar()->SetScrollRange(500);
    c.GetHorizontalScrollBar()->SetPos(Rc(0, 84, 184, 100));
    UIEvent wheel;
    wheel.type = EventScrollWheel;
    wheel.wParam = 0; // up
    wheel.mousePos.x = 50;
    wheel.mousePos.y = 90; // over the horizontal bar
    c.Event(wheel);
    // From the end at 800, one step of 8 back to the left; the vertical position is untouched.
    EXPECT_EQ(792, c.GetScrollPos().cx);
    EXPECT_EQ(0, c.GetScrollPos().cy);
    wheel.wParam = 1;
    wheel.mousePos.y = 40; // elsewhere: vertical wins
    c.Event(wheel);
    EXPECT_EQ(792, c.GetScrollPos().cx);
    EXPECT_EQ(8, c.GetScrollPos().cy);
}

} // namespace

namespace {

TEST(ContainerPaint, ChildrenAreClippedToTheClientAreaExceptFloatingOnes)
{
    ControlTest::Dib dib(40, 40);
    CContainerUI c;
    c.SetDelayedDestroy(false);
    c.SetInset(Rc(10, 10, 10, 10));
    CControlUI* wide = new CControlUI;
    wide->SetBkColor(0xFFFF0000);
    CControlUI* floating = new CControlUI;
    floating->SetBkColor(0xFF0000FF);
    c.Add(wide);
    c.Add(floating);
    c.SetPos(Rc(0, 0, 40, 40));
    // Must follow the container's SetPos, which lays out its flowing children and would replace
    // this rectangle.
    wide->SetPos(Rc(0, 0, 40, 40));    // reaches over the inset
    floating->SetPos(Rc(0, 0, 5, 5));  // no parent link: taken as given
    floating->SetFloat(true);
    EXPECT_TRUE(c.DoPaint(dib.dc, Rc(0, 0, 40, 40), nullptr));
    EXPECT_EQ(0xFF0000u, dib.Rgb(20, 20));
    // The container has no background colour, so a pixel that the clip keeps from the child still
    // has the bitmap's initial 0.
    EXPECT_EQ(0u, dib.Rgb(7, 20));        // in the inset: clipped away
    EXPECT_EQ(0x0000FFu, dib.Rgb(2, 2));  // floating: drawn over the inset
    EXPECT_FALSE(c.DoPaint(dib.dc, Rc(0, 0, 40, 40), floating)); // painting stops at the stop control
}

TEST(ContainerPaint, TheBackgroundIsLeftOutOnlyUnderOpaqueChildren)
{
    // The surface starts in a colour nobody paints: wherever it still shows, the container left
    // out a part of its background that no child covered.
    const std::uint32_t kUnpainted = 0x00FF00FF;
    const DWORD kGreen = 0xFF00C000, kRed = 0xFFE00000, kBlue = 0xFF0000E0;
    struct Child {
        RECT pos;
        DWORD color;
        // Width and height of the corner rounding; 0,0 gives square corners.
        SIZE round;
        bool visible;
    };
    struct Case {
        const char* what;
        RECT inset;
        Child children[2];
        // How many entries of the array are used; the rest are zero-filled and must not be turned
        // into children.
        int count;
        POINT probe;
        std::uint32_t expected;  // 0: the container's green under a half-transparent red
    } const cases[] = {
        {"left half opaque: the right half is the container's", {0, 0, 0, 0}, {{{0, 0, 30, 40}, kRed, {0, 0}, true}}, 1, {45, 20}, 0x00C000},
        {"left half opaque: its own colour", {0, 0, 0, 0}, {{{0, 0, 30, 40}, kRed, {0, 0}, true}}, 1, {10, 20}, 0xE00000},
        {"two halves: all the children's", {0, 0, 0, 0}, {{{0, 0, 30, 40}, kRed, {0, 0}, true}, {{30, 0, 60, 40}, kBlue, {0, 0}, true}}, 2, {45, 20}, 0x0000E0},
        {"the inset stays the container's", {4, 4, 4, 4}, {{{0, 0, 60, 40}, kRed, {0, 0}, true}}, 1, {2, 20}, 0x00C000},
        {"half-transparent: blended over the container", {0, 0, 0, 0}, {{{0, 0, 60, 40}, 0x80E00000, {0, 0}, true}}, 1, {30, 20}, 0},
        {"rounded corners: the container shows in them", {0, 0, 0, 0}, {{{0, 0, 60, 40}, kRed, {12, 12}, true}}, 1, {0, 0}, 0x00C000},
        {"hidden: the container's", {0, 0, 0, 0}, {{{0, 0, 60, 40}, kRed, {0, 0}, false}}, 1, {30, 20}, 0x00C000},
        {"a band across the middle: above and below the container's", {0, 0, 0, 0}, {{{0, 10, 60, 30}, kRed, {0, 0}, true}}, 1, {30, 35}, 0x00C000},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ControlTest::Dib dib(60, 40);
        dib.Fill(kUnpainted);
        CContainerUI c;
        c.SetDelayedDestroy(false);
        c.SetBkColor(kGreen);
        c.SetInset(k.inset);
        std::vector<CControlUI*> children;
        for (int i = 0; i < k.count; ++i) {
            CControlUI* child = new CControlUI;
            child->SetBkColor(k.children[i].color);
            child->SetBorderRound(k.children[i].round);
            c.Add(child);
            children.push_back(child);
        }
        c.SetPos(Rc(0, 0, 60, 40));
        // Places and visibility are applied after the container's layout, which would otherwise
        // stretch the flowing children over the client area and undo the gaps these cases need.
        for (int i = 0; i < k.count; ++i) {
            children[static_cast<size_t>(i)]->SetPos(k.children[i].pos);
            children[static_cast<size_t>(i)]->SetVisible(k.children[i].visible);
        }
        EXPECT_TRUE(c.DoPaint(dib.dc, Rc(0, 0, 60, 40), nullptr));
        // GDI may batch its drawing, so it has to be flushed before the bitmap's memory is read
        // directly.
        GdiFlush();
        // Checks the whole surface, since a gap in the background may lie far from the probe
        // point. The probe then tells whose colour is on top.
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x)
                ASSERT_NE(dib.Rgb(x, y), kUnpainted) << x << "," << y;
        const std::uint32_t got = dib.Rgb(k.probe.x, k.probe.y);
        // Zero can serve as the marker for the blended case because no case expects black.
        if (k.expected != 0) {
            EXPECT_EQ(got, k.expected);
        } else {
            // Red at half strength over the green, not over the unpainted colour.
            EXPECT_NEAR(static_cast<int>((got >> 8) & 0xFF), 0xC0 / 2, 2);
            // The unpainted colour has full blue and no green. Blending over it would leave blue
            // near 0x80 and green at 0, whereas over the container green is about 0xC0 / 2 = 96
            // and blue stays 0.
            EXPECT_EQ(got & 0xFF, 0u);
        }
    }
}

} // namespace
