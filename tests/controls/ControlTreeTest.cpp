/*
 * Builds small control trees and checks their geometry, searching, event flow, painting and
 * teardown. Many tests run without a window manager; there SetManager with null arguments serves
 * to link children to their parent. Searches go through FindControl with a callback that accepts
 * or refuses each control offered, and painting goes to a Dib whose pixels are read back. The
 * tests with a CWindowManagerUI cover what needs one: the name registry, the focus and
 * invalidation. Children and covers are created with new and handed to their owner.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/controls/ControlTestUtil.h"
#include "ui/core/Notify.h"

using namespace SkinUI;
using ControlTest::EventSink;
using ControlTest::Probe;
using ControlTest::Rc;
using ControlTest::SameRect;

namespace {

// Returning the control accepts it and ends a search; null lets the search go on. The unused
// LPVOID is the pointer given to FindControl, which in hit tests is also the point to test.
CControlUI* CALLBACK AcceptAll(CControlUI* control, LPVOID) { return control; }

CControlUI* CALLBACK AcceptNamed(CControlUI* control, LPVOID)
{
    return control->GetName().IsEmpty() ? nullptr : control;
}

TEST(ControlGeometry, SetPosNormalisesAndFloatingWithoutParentKeepsItsRectangle)
{
    CControlUI c;
    c.SetPos(Rc(50, 40, 10, 20));
    // A right or bottom edge before its opposite is pulled up to it, not swapped: right 10 becomes
    // 50 and bottom 20 becomes 40, which leaves an empty rectangle.
    EXPECT_TRUE(SameRect(Rc(50, 40, 50, 40), c.GetPos()));
    EXPECT_TRUE(c.IsUpdateNeeded()); // no manager: nothing but the rectangle changes

    CControlUI floating;
    floating.SetPos(Rc(1, 2, 3, 4));
    floating.SetFloat(true);
    // A floating control's place is worked out from its parent. Without one this call changes
    // nothing, so the rectangle set before SetFloat remains.
    floating.SetPos(Rc(10, 10, 20, 20));
    EXPECT_TRUE(SameRect(Rc(1, 2, 3, 4), floating.GetPos()));
}

TEST(ControlGeometry, FloatingChildIsPlacedFromItsAnchors)
{
    CContainerUI parent;
    CControlUI* child = new CControlUI;
    parent.Add(child);
    parent.SetManager(nullptr, nullptr, false); // links the child to its parent
    FloatPercent pct;
    pct.left = 0.5;
    pct.right = 0.5;
    child->SetFloatPercent(pct);
    SIZE xy = {-20, 10};
    child->SetFixedXY(xy);
    child->SetFixedWidth(40);
    child->SetFixedHeight(30);
    child->SetFloat(true);

    parent.SetPos(Rc(100, 50, 300, 250));
    // An edge is the parent's edge plus the anchored share of its size plus the fixed offset. Left
    // is 100 + 0.5 * 200 - 20 = 180 and right is 180 + 40 = 220. The top anchor is 0, so top is 50
    // + 10 = 60 and bottom 90.
    EXPECT_TRUE(SameRect(Rc(180, 60, 220, 90), child->GetPos()));
    parent.SetPos(Rc(100, 50, 500, 250));
    // The parent is now 400 wide: 100 + 0.5 * 400 - 20 = 280.
    EXPECT_TRUE(SameRect(Rc(280, 60, 320, 90), child->GetPos())); // still centred
    // Placing the child must not write the result back into its fixed values, or each new layout
    // would start from shifted numbers.
    EXPECT_EQ(-20, child->GetFixedXY().cx);
    EXPECT_EQ(40, child->GetFixedWidth());
}

TEST(ControlTree, CoverIsSearchedBeforeTheControlAndFollowsIt)
{
    CControlUI owner;
    owner.SetName(L"owner");
    CControlUI* cover = new CControlUI;
    cover->SetName(L"cover");
    owner.SetCover(cover);
    // The cover's parent is set here, not by SetCover alone as far as this test relies on it.
    owner.SetManager(nullptr, nullptr, false);
    EXPECT_EQ(&owner, cover->GetParent());

    owner.SetPos(Rc(0, 0, 100, 100));
    POINT pt = {10, 10};
    // Without a manager SetPos stops before laying out the cover: place it by hand.
    cover->SetPos(Rc(0, 0, 100, 100));
    EXPECT_EQ(cover, owner.FindControl(AcceptAll, &pt, FindHitTest));
    // FindMeFirst reverses the order, so the owner answers before its cover is asked.
    EXPECT_EQ(&owner, owner.FindControl(AcceptAll, &pt, FindHitTest | FindMeFirst));

    owner.SetVisible(false);
    EXPECT_FALSE(cover->IsVisible()); // hidden through its internal visibility
    owner.SetVisible(true);
    EXPECT_TRUE(cover->IsVisible());
}

// Records the names of the controls offered; answers the control named "stop", if any.
struct VisitLog
{
    std::vector<std::wstring> names;
    static CControlUI* CALLBACK Visit(CControlUI* control, LPVOID data)
    {
        // The search passes its data pointer through untouched, so this callback works only with a
        // VisitLog given to FindControl.
        VisitLog* log = static_cast<VisitLog*>(data);
        log->names.push_back(control->GetName().GetData());
        return control->GetName() == L"stop" ? control : nullptr;
    }
};

// Without flags the cover comes first, then the children in the order added, each after its own
// subtree, and the control itself last. FindTopFirst walks the children backwards. With
// FindUpdateTest a control is offered before its subtree and again after it, which is why the
// leaves c and a appear twice in a row.
TEST(ControlTree, SearchOrderFollowsTheFlags)
{
    // root (cover c) holding a, and b holding b1; with "stop" the name of b for the update test.
    struct Case
    {
        UINT flags;
        const wchar_t* bName;
        std::vector<std::wstring> expected;
        // True when the search must return b; otherwise it must return null.
        bool answersB;
    } cases[] = {
        {0, L"b", {L"c", L"a", L"b1", L"b", L"root"}, false},
        {FindMeFirst, L"b", {L"root", L"c", L"a", L"b", L"b1"}, false},
        {FindTopFirst, L"b", {L"c", L"b1", L"b", L"a", L"root"}, false},
        // Each control is asked first; b answers, so its subtree is skipped and b is no result.
        {FindUpdateTest, L"stop", {L"root", L"c", L"c", L"a", L"a", L"stop", L"root"}, false},
        // Without the update test the answering control ends the search.
        {0, L"stop", {L"c", L"a", L"b1", L"stop"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        CContainerUI root;
        root.SetName(L"root");
        CControlUI* cover = new CControlUI;
        cover->SetName(L"c");
        root.SetCover(cover);
        CControlUI* a = new CControlUI;
        a->SetName(L"a");
        CContainerUI* b = new CContainerUI;
        b->SetName(c.bName);
        CControlUI* b1 = new CControlUI;
        b1->SetName(L"b1");
        b->Add(b1);
        root.Add(a);
        root.Add(b);
        VisitLog log;
        // No positions or parent links are set up, because a search without FindHitTest looks at
        // neither.
        CControlUI* found = root.FindControl(&VisitLog::Visit, &log, c.flags);
        EXPECT_EQ(c.expected, log.names);
        EXPECT_EQ(c.answersB ? static_cast<CControlUI*>(b) : nullptr, found);
    }
}

TEST(ControlTree, HitTestFlagsSkipHiddenDisabledAndMouseDisabledControls)
{
    CContainerUI root;
    CControlUI* a = new CControlUI;
    CControlUI* b = new CControlUI;
    root.Add(a);
    root.Add(b);
    root.SetPos(Rc(0, 0, 100, 100));
    POINT pt = {5, 5};

    // Both children cover the client area; the first visited wins, top-first visits b first.
    EXPECT_EQ(a, root.FindControl(AcceptAll, &pt, FindHitTest));
    EXPECT_EQ(b, root.FindControl(AcceptAll, &pt, FindHitTest | FindTopFirst));

    // A hit test skips a control closed to the mouse without further flags, but a disabled one
    // only when FindEnabled is given too. With both children out, the point falls to the root.
    a->SetMouseEnabled(false);
    EXPECT_EQ(b, root.FindControl(AcceptAll, &pt, FindHitTest));
    b->SetEnabled(false);
    EXPECT_EQ(&root, root.FindControl(AcceptAll, &pt, FindHitTest | FindEnabled));
    // This closes the subtree as a whole: without FindEnabled the disabled b would otherwise still
    // be hit.
    root.SetMouseChildEnabled(false);
    EXPECT_EQ(&root, root.FindControl(AcceptAll, &pt, FindHitTest));

    // The root spans x from 0 up to but not including 100, so 99 is its last column.
    POINT outside = {100, 50}; // right edge is exclusive
    EXPECT_EQ(nullptr, root.FindControl(AcceptAll, &outside, FindHitTest));

    // flags 0: every control is offered, the first non-null answer wins
    a->SetName(L"a");
    // Only a has a name. It is found although its mouse input is off, since that counts in hit
    // tests only.
    EXPECT_EQ(a, root.FindControl(AcceptNamed, nullptr, 0));
}

TEST(ControlTree, HitTestIgnoresChildPartsScrolledOutOfTheClientArea)
{
    CContainerUI root;
    // Leaves the client area from y = 20 to 100. The point at y = 10 is inside the root but
    // outside that area.
    root.SetInset(Rc(0, 20, 0, 0));
    CControlUI* child = new CControlUI;
    CControlUI* floating = new CControlUI;
    root.Add(child);
    root.Add(floating);
    root.SetPos(Rc(0, 0, 100, 100));
    // Set after the root's SetPos, whose layout places the children itself.
    child->SetPos(Rc(0, 0, 100, 100));    // reaches into the inset
    floating->SetPos(Rc(0, 0, 100, 100)); // no parent link: takes the rectangle as given
    // Floating is switched on last: without a parent, SetPos would no longer move the control.
    floating->SetFloat(true);
    POINT inInset = {50, 10};
    POINT inClient = {50, 50};
    // Ordinary children are hit only inside the client area, floating ones over the whole control,
    // so the later child wins here.
    EXPECT_EQ(floating, root.FindControl(AcceptAll, &inInset, FindHitTest));
    // With the floating child hidden, the inset point goes to the root and the client point to the
    // ordinary child.
    floating->SetVisible(false);
    EXPECT_EQ(&root, root.FindControl(AcceptAll, &inInset, FindHitTest | FindVisible));
    EXPECT_EQ(child, root.FindControl(AcceptAll, &inClient, FindHitTest | FindVisible));
}

TEST(ControlEvents, UnhandledEventsBubbleAndOnEventCanStopThem)
{
    EventSink parent;
    CControlUI* child = new CControlUI;
    parent.Add(child);
    parent.SetManager(nullptr, nullptr, false);

    UIEvent menu;
    menu.type = EventContextMenu;
    child->Event(menu);
    UIEvent key;
    key.type = EventKeyDown;
    child->Event(key);
    // ASSERT, because the next check reads the first element.
    ASSERT_EQ(2u, parent.kinds.size());
    EXPECT_EQ(EventContextMenu, parent.kinds[0]);

    UIEvent focus;
    focus.type = EventSetFocus;
    child->Event(focus);
    EXPECT_TRUE(child->IsFocused());
    EXPECT_EQ(2u, parent.kinds.size()); // handled by the control itself

    struct Gate
    {
        // Returning false ends the event before the control handles it, so it can't bubble to the
        // parent either.
        bool Block(UIEvent*) { return false; }
    } gate;
    child->OnEvent += MakeDelegate(&gate, &Gate::Block);
    // The same key event that reached the parent before; the count stays at 2.
    child->Event(key);
    EXPECT_EQ(2u, parent.kinds.size());
}

TEST(ControlPaint, StopControlEndsPaintingAndEmptyIntersectionsPaintNothing)
{
    ControlTest::Dib dib(20, 20);
    CControlUI c;
    c.SetBkColor(0xFFFF0000);
    c.SetPos(Rc(0, 0, 10, 10));
    // Reaching the stop control gives false and leaves its own pixels untouched. An empty
    // intersection also paints nothing but gives true, so painting goes on with other controls.
    EXPECT_FALSE(c.DoPaint(dib.dc, Rc(0, 0, 20, 20), &c));
    EXPECT_EQ(0u, dib.Rgb(5, 5));
    // The rectangles touch at (10, 10) but share no pixel, as right and bottom are exclusive.
    EXPECT_TRUE(c.DoPaint(dib.dc, Rc(10, 10, 20, 20), nullptr));
    EXPECT_EQ(0u, dib.Rgb(5, 5));
}

TEST(ControlPaint, BackgroundColourLayers)
{
    ControlTest::Dib dib(40, 40);
    {
        CControlUI c; // only the second colour: nothing
        c.SetBkColor2(0xFF00FF00);
        c.SetPos(Rc(0, 0, 40, 40));
        c.DoPaint(dib.dc, Rc(0, 0, 40, 40), nullptr);
        EXPECT_EQ(0u, dib.Rgb(20, 20));
    }
    {
        CControlUI c; // opaque: only the paint rectangle is filled
        c.SetBkColor(0xFFFF0000);
        c.SetPos(Rc(0, 0, 40, 40));
        // The control is 40 wide but only x below 20 is to be painted, so (10, 10) turns red and
        // (30, 10) stays black.
        c.DoPaint(dib.dc, Rc(0, 0, 20, 40), nullptr);
        EXPECT_EQ(0xFF0000u, dib.Rgb(10, 10));
        EXPECT_EQ(0u, dib.Rgb(30, 10));
    }
    // The blocks share one surface. Without clearing it, the red left here would spoil the check
    // for an unpainted pixel below.
    dib.Fill(0);
    {
        CControlUI c; // no alpha byte: DrawColor paints nothing
        c.SetBkColor(0x00FF0000);
        c.SetPos(Rc(0, 0, 40, 40));
        c.DoPaint(dib.dc, Rc(0, 0, 40, 40), nullptr);
        EXPECT_EQ(0u, dib.Rgb(10, 10));
    }
}

TEST(ControlPaint, BorderWidthsDecideTheShape)
{
    ControlTest::Dib dib(40, 40);
    {
        CControlUI c; // widths only on top and bottom: no border at all
        c.SetBorderColor(0xFF0000FF);
        c.SetBorderSize(Rc(0, 1, 0, 1));
        c.SetPos(Rc(0, 0, 40, 40));
        c.DoPaint(dib.dc, Rc(0, 0, 40, 40), nullptr);
        EXPECT_EQ(0u, dib.Rgb(20, 0));
    }
    {
        CControlUI c; // one width: a rectangle inside the item
        c.SetBorderColor(0xFF0000FF);
        // The overload with one number sets the four widths alike.
        c.SetBorderSize(2);
        c.SetPos(Rc(0, 0, 40, 40));
        c.DoPaint(dib.dc, Rc(0, 0, 40, 40), nullptr);
        EXPECT_EQ(0x0000FFu, dib.Rgb(20, 0));
        // Column 39 is the last one of the control, so the border lies within its rectangle and
        // not around it.
        EXPECT_EQ(0x0000FFu, dib.Rgb(39, 20));
        EXPECT_EQ(0u, dib.Rgb(20, 20));
    }
    dib.Fill(0);
    {
        CControlUI c; // with a border round: a rounded outline, the corners stay empty
        c.SetBorderColor(0xFF0000FF);
        c.SetBorderSize(2);
        c.SetBorderRound(ControlTest::Sz(12, 12));
        c.SetPos(Rc(0, 0, 40, 40));
        c.DoPaint(dib.dc, Rc(0, 0, 40, 40), nullptr);
        EXPECT_EQ(0x0000FFu, dib.Rgb(20, 0));
        EXPECT_EQ(0x0000FFu, dib.Rgb(0, 20));
        EXPECT_EQ(0u, dib.Rgb(0, 0));
        EXPECT_EQ(0u, dib.Rgb(20, 20));
    }
    dib.Fill(0);
    {
        CControlUI c; // four different widths: four lines
        c.SetBorderColor(0xFF00FF00);
        // Left and right are 1 wide, top and bottom 2. The top line covers rows 0 and 1 and the
        // bottom line rows 38 and 39, so y = 1 and y = 38 are the inner rows that prove the width.
        c.SetBorderSize(Rc(1, 2, 1, 2));
        c.SetPos(Rc(0, 0, 40, 40));
        c.DoPaint(dib.dc, Rc(0, 0, 40, 40), nullptr);
        EXPECT_EQ(0x00FF00u, dib.Rgb(0, 20));
        EXPECT_EQ(0x00FF00u, dib.Rgb(20, 1));
        EXPECT_EQ(0x00FF00u, dib.Rgb(20, 38));
        EXPECT_EQ(0u, dib.Rgb(20, 20));
    }
    dib.Fill(0);
    {
        CControlUI c; // focused with focus colour 0: the border colour is used
        c.SetBorderColor(0xFF00FF00);
        c.SetBorderSize(1);
        c.SetPos(Rc(0, 0, 40, 40));
        // The focus comes as an event, which sets the control's own focused state without a
        // manager.
        UIEvent focus;
        focus.type = EventSetFocus;
        c.Event(focus);
        c.DoPaint(dib.dc, Rc(0, 0, 40, 40), nullptr);
        EXPECT_EQ(0x00FF00u, dib.Rgb(20, 0));
    }
}

TEST(ControlLifecycle, OnDestroyFiresAndTheCoverGoesWithTheControl)
{
    // The counter is shared by the whole test program, so only the difference to this value
    // counts.
    const int before = Probe::Live();
    struct Counter
    {
        int fired = 0;
        bool Count(CControlUI*) { ++fired; return true; }
    } counter;
    // Created with new because Delete ends the object; owner must not be used after that call.
    CControlUI* owner = new CControlUI;
    owner->SetCover(new Probe);
    owner->OnDestroy += MakeDelegate(&counter, &Counter::Count);
    EXPECT_EQ(before + 1, Probe::Live());
    owner->Delete();
    EXPECT_EQ(1, counter.fired);
    EXPECT_EQ(before, Probe::Live());
}

} // namespace

#include "ui/core/WindowManager.h"

namespace {

LRESULT CALLBACK PlainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// A plain popup window for a manager to paint into.
struct HostWindow
{
    // Stays null when the window can't be created; the test asserts on it and the destructor
    // checks it.
    HWND hwnd = nullptr;
    HostWindow()
    {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = PlainProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"ControlTreeTestHost";
        // The result is ignored: a second HostWindow finds the class already registered, and
        // creating the window still works.
        RegisterClassW(&wc);
        // A bare popup has no frame, so its client area is the full 200 x 200 and control
        // coordinates equal client coordinates.
        hwnd = CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, nullptr,
                               wc.hInstance, nullptr);
    }
    ~HostWindow()
    {
        if (hwnd != nullptr) DestroyWindow(hwnd);
    }
};

TEST(ControlWithManager, RenamingFollowsTheRegistryAndHidingDropsTheFocus)
{
    CWindowManagerUI manager;
    CContainerUI* root = new CContainerUI;
    CControlUI* child = new CControlUI;
    child->SetName(L"old");
    root->Add(child);
    // Enters the controls under the names they have now and links them to their parents; later
    // renames must update that registry.
    ASSERT_TRUE(manager.InitControls(root));
    EXPECT_EQ(root, child->GetParent());
    EXPECT_EQ(child, manager.FindControlByName(L"old"));

    child->SetName(L"new");
    // Both lookups matter: a rename that only added the new name would leave the old one pointing
    // to the control.
    EXPECT_EQ(nullptr, manager.FindControlByName(L"old"));
    EXPECT_EQ(child, manager.FindControlByName(L"new"));

    manager.SetFocus(child, false);
    EXPECT_EQ(child, manager.GetFocus());
    // A hidden control can't keep the focus, so the manager is left with none.
    child->SetVisible(false);
    EXPECT_EQ(nullptr, manager.GetFocus());

    // Deleting the root takes the child with it, and its name must leave the registry, or the
    // lookup would return a dangling pointer.
    root->Delete();
    EXPECT_EQ(nullptr, manager.FindControlByName(L"new"));
}

TEST(ControlWithManager, InvalidateIsClippedByTheAncestors)
{
    HostWindow host;
    ASSERT_NE(nullptr, host.hwnd);
    CWindowManagerUI manager;
    manager.Init(host.hwnd);
    CContainerUI* root = new CContainerUI;
    CControlUI* inside = new CControlUI;
    CControlUI* outside = new CControlUI;
    root->Add(inside);
    root->Add(outside);
    manager.InitControls(root);
    root->SetPos(Rc(0, 0, 100, 100), false);
    // The children are placed by hand after the root, because the root's own layout would move
    // them.
    inside->SetPos(Rc(50, 50, 150, 150), false);
    outside->SetPos(Rc(120, 0, 180, 40), false);

    // Clears what showing the window and the steps above may have left to repaint, so only the
    // following calls count.
    ValidateRect(host.hwnd, nullptr);
    // Starts at x = 120, beyond the root's right edge of 100, so nothing is left to repaint. It
    // goes first because the update region accumulates.
    outside->Invalidate();
    RECT dirty = {};
    EXPECT_FALSE(GetUpdateRect(host.hwnd, &dirty, FALSE));

    inside->Invalidate();
    ASSERT_TRUE(GetUpdateRect(host.hwnd, &dirty, FALSE));
    // The control's 50,50,150,150 cut by the root's 0,0,100,100 leaves 50,50,100,100.
    EXPECT_TRUE(SameRect(Rc(50, 50, 100, 100), dirty));
    // The root goes while the manager and the window still exist; host is declared first and so
    // destroyed last.
    root->Delete();
}

} // namespace

namespace {

// The sum of the three channels, from 0 for black to 765 for white.
int Brightness(std::uint32_t rgb) { return static_cast<int>((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF); }

TEST(ControlPaint, ThreeColoursMakeTwoGradientsSplitAtTheMiddle)
{
    // An odd height, so that 101 / 2 = 50 gives a middle row with 50 rows on either side.
    ControlTest::Dib dib(10, 101);
    CControlUI c;
    c.SetBkColor(0xFF000000);
    c.SetBkColor2(0xFFFFFFFF);
    c.SetBkColor3(0xFF000000);
    c.SetPos(Rc(0, 0, 10, 101));
    c.DoPaint(dib.dc, Rc(0, 0, 10, 101), nullptr);
    // Dark at both ends, brightest where the second gradient starts (y = 50).
    EXPECT_LT(Brightness(dib.Rgb(5, 0)), Brightness(dib.Rgb(5, 45)));
    EXPECT_GT(Brightness(dib.Rgb(5, 50)), Brightness(dib.Rgb(5, 45)));
    EXPECT_GT(Brightness(dib.Rgb(5, 50)), Brightness(dib.Rgb(5, 100)));
    // White would be 765. The margin down to 600 allows for rounding in the gradient but still
    // rules out a mere grey.
    EXPECT_GT(Brightness(dib.Rgb(5, 50)), 600);
}

} // namespace
