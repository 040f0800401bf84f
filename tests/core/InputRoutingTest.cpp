// Input routing on a real window, driven by the messages that user actions produce.

#include "tests/core/InputTestSupport.h"

#include <commctrl.h>

#include <string>

using namespace inputtest;

namespace {

// Wheel and context menu messages carry screen coordinates, so tests give client points and
// convert them here.
LPARAM ScreenPoint(HWND hwnd, int x, int y)
{
    POINT pt = { x, y };
    ::ClientToScreen(hwnd, &pt);
    return MAKELPARAM(pt.x, pt.y);
}

// Changes the key state table of the calling thread, not the real keyboard. The state lasts until
// it is set again, so a test that sets Shift has to clear it before it ends.
void SetShift(bool down)
{
    // The current table is read first so that only the Shift entries change when it is written
    // back. The high bit, 0x80, marks a key as down.
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    keys[VK_SHIFT] = down ? 0x80 : 0;
    keys[VK_LSHIFT] = down ? 0x80 : 0;
    ::SetKeyboardState(keys);
}

// Hands a message to the pre-translation step as a message loop would, without posting it. True
// means the message was consumed and would not be dispatched.
bool Translate(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam = 0)
{
    MSG msg = {};
    msg.hwnd = hwnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    return CWindowManagerUI::TranslateMessage(&msg);
}

HWND FindTooltipOf(HWND owner)
{
    HWND found = nullptr;
    // Tooltips are top-level windows, and other programs may have some open as well, so the search
    // walks all of them and compares owners. It returns null when the owner has none.
    for (HWND w = ::FindWindowExW(nullptr, nullptr, TOOLTIPS_CLASSW, nullptr); w != nullptr;
         w = ::FindWindowExW(nullptr, w, TOOLTIPS_CLASSW, nullptr)) {
        if (::GetWindow(w, GW_OWNER) == owner)
            found = w;
    }
    return found;
}

// The text the tooltip window holds for the tool of its owner window.
std::wstring TooltipText(HWND tip, HWND owner)
{
    // Starts out zeroed, so the result is an empty string if the tooltip knows no matching tool.
    // Texts are limited to what fits in 64 characters including the terminator.
    wchar_t text[64] = {};
    TOOLINFOW info = {};
    info.cbSize = sizeof(info);
    info.hwnd = owner;
    // A tool is looked up by the pair of hwnd and uId, so both have to match the values the
    // manager registered. Here both are the owner window.
    info.uId = reinterpret_cast<UINT_PTR>(owner);
    info.lpszText = text;
    ::SendMessageW(tip, TTM_GETTEXTW, 64, reinterpret_cast<LPARAM>(&info));
    return text;
}

}  // namespace

using InputMouse = InputFixture;

TEST_F(InputMouse, PressDragOutsideAndReleaseStayWithThePressedControl)
{
    window->Mouse(WM_MOUSEMOVE, 20, 20);
    window->Mouse(WM_LBUTTONDOWN, 20, 20, MK_LBUTTON);
    EXPECT_TRUE(pm().IsCaptured());
    EXPECT_EQ(::GetCapture(), hwnd);
    window->Mouse(WM_MOUSEMOVE, 120, 20, MK_LBUTTON);  // over B
    window->Mouse(WM_MOUSEMOVE, 190, 90, MK_LBUTTON);  // over no box
    window->Mouse(WM_LBUTTONUP, 120, 20);

    // Although the pointer passes over B and is released there, B gets nothing: during a capture
    // the moves and the release go to A and the hover does not change.
    EXPECT_EQ(log.Trace(true), "A.enter A.move A.setfocus A.down A.move A.move A.up");
    // The moves while pressed carry the real point, the button events the message's key state.
    ASSERT_EQ(log.events.size(), 7u);
    // Event 5 is the second drag move, after enter, move, setfocus, down and the first drag move.
    // Its x of 190 lies outside A and is passed on unclamped.
    EXPECT_EQ(log.events[5].pt.x, 190);
    EXPECT_EQ(log.events[3].keyState, MK_LBUTTON);
    EXPECT_EQ(log.events[6].sender, a);
    EXPECT_FALSE(pm().IsCaptured());
    EXPECT_EQ(::GetCapture(), nullptr);

    // Once released, hover follows the pointer again.
    log.Clear();
    window->Mouse(WM_MOUSEMOVE, 121, 21);
    EXPECT_EQ(log.Trace(), "A.leave B.enter");
}

TEST_F(InputMouse, MovingBetweenControlsLeavesEveryListedControlThenEnters)
{
    // None of the mouse points lie inside L, so any leave it receives comes from the list and not
    // from being hovered.
    TestBox* listed = new TestBox("L", &log, Rc(0, 60, 10, 70));
    root->Add(listed);
    EXPECT_TRUE(pm().AddMouseLeaveNeeded(listed));
    // Adding a control again reports success but does not list it twice, which the single
    // "L.leave" below confirms.
    EXPECT_TRUE(pm().AddMouseLeaveNeeded(listed));  // once only
    window->Mouse(WM_MOUSEMOVE, 20, 20);
    log.Clear();
    window->Mouse(WM_MOUSEMOVE, 120, 20);

    // Listed controls are told first, then the control being left, and only then does the new one
    // get its enter and move.
    EXPECT_EQ(log.Trace(true), "L.leave A.leave B.enter B.move");
    ASSERT_EQ(log.events.size(), 4u);
    // For both leaves the sender is A, the control the pointer came from, even for L. The enter
    // and the move name B.
    EXPECT_EQ(log.events[0].sender, a);
    EXPECT_EQ(log.events[1].sender, a);
    EXPECT_EQ(log.events[2].sender, b);
    EXPECT_EQ(log.events[3].sender, b);

    // True here shows that a delivered leave does not use up the listing. It stays until it is
    // removed, and a second removal finds nothing.
    EXPECT_TRUE(pm().RemoveMouseLeaveNeeded(listed));
    EXPECT_FALSE(pm().RemoveMouseLeaveNeeded(listed));
    log.Clear();
    window->Mouse(WM_MOUSEMOVE, 20, 20);
    EXPECT_EQ(log.Trace(), "B.leave A.enter");
}

TEST_F(InputMouse, LeavingTheWindowLeavesTheHoveredControl)
{
    window->Mouse(WM_MOUSEMOVE, 20, 20);  // arms tracking
    log.Clear();
    // The real pointer is away from the window (see OriginX), so the leave is not onto a child.
    ::SendMessageW(hwnd, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(log.Trace(), "A.leave");
    // (-1, -1) stands for no position, so code reading the last mouse position cannot take an old
    // point for a current one.
    EXPECT_EQ(pm().GetMousePos().x, -1);
    EXPECT_EQ(pm().GetMousePos().y, -1);
}

TEST_F(InputMouse, WheelDirectionAndHoverFollowsTheContent)
{
    struct Case
    {
        short delta;
        // Direction passed in the low word of the event's wParam: 0 for a positive delta, 1 for a
        // negative one. The size of the delta does not matter, so -1 counts the same as a full
        // notch.
        WPARAM expected;
    };
    const Case cases[] = { { WHEEL_DELTA, 0 }, { -WHEEL_DELTA, 1 }, { 2 * WHEEL_DELTA, 0 }, { -1, 1 } };
    for (const Case& c : cases) {
        log.Clear();
        const LPARAM where = ScreenPoint(hwnd, 30, 25);
        ::SendMessageW(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(c.delta)), where);
        ASSERT_FALSE(log.events.empty());
        // The wheel event comes first even in the first case, when A has not been entered yet.
        EXPECT_EQ(log.events[0].type, EventScrollWheel);
        EXPECT_EQ(log.events[0].control, "A");
        EXPECT_EQ(LOWORD(log.events[0].wParam), c.expected) << "delta " << c.delta;
        // The raw delta survives in the high word. For -1 it travels as 65535 and becomes -1 again
        // once read as a signed short.
        EXPECT_EQ(static_cast<short>(HIWORD(log.events[0].wParam)), c.delta);
        // The event keeps the message's screen point in lParam, while pt holds the same point in
        // client coordinates, here (30, 25).
        EXPECT_EQ(log.events[0].lParam, where);
        EXPECT_EQ(log.events[0].pt.x, 30);
        EXPECT_EQ(log.events[0].pt.y, 25);
        // The move sent afterwards lets the hover follow what scrolled under the pointer.
        EXPECT_EQ(log.events.back().type, EventMouseMove);
    }
    // A wheel message updates the stored mouse position too, although no mouse move message was
    // sent by the test.
    EXPECT_EQ(pm().GetMousePos().x, 30);
}

TEST_F(InputMouse, DoubleClickCapturesAndTheReleaseGoesToTheSameControl)
{
    window->Mouse(WM_LBUTTONDBLCLK, 110, 20, MK_LBUTTON);
    EXPECT_TRUE(pm().IsCaptured());
    window->Mouse(WM_LBUTTONUP, 20, 20);
    // The release at (20, 20) is over A but belongs to B, which was double-clicked. The double
    // click itself does not move the focus, so no "setfocus" appears.
    EXPECT_EQ(log.Trace(), "B.dblclick B.up");
    ASSERT_EQ(log.events.size(), 2u);
    // The key state and point of the original message are not copied into wParam and lParam of
    // this event.
    EXPECT_EQ(log.events[0].wParam, 0u);
    EXPECT_EQ(log.events[0].lParam, 0);
    EXPECT_FALSE(pm().IsCaptured());
}

TEST_F(InputMouse, RightButtonThenContextMenuGoesToThePressedControl)
{
    window->Mouse(WM_RBUTTONDOWN, 20, 20, MK_RBUTTON);
    // Unlike the left button, the right button does not capture. A capture here would block the
    // menu request that follows.
    EXPECT_FALSE(pm().IsCaptured());
    ::SendMessageW(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), ScreenPoint(hwnd, 22, 23));
    EXPECT_EQ(log.Trace(), "A.setfocus A.rdown A.menu");
    ASSERT_EQ(log.events.size(), 3u);
    // The menu event carries the pressed control in lParam, and its point is converted from screen
    // to client coordinates, giving 22 for x.
    EXPECT_EQ(log.events[2].lParam, reinterpret_cast<LPARAM>(a));
    EXPECT_EQ(log.events[2].wParam, 0u);
    EXPECT_EQ(log.events[2].pt.x, 22);

    // The pressed control is forgotten after the menu: a second request reaches nobody.
    log.Clear();
    ::SendMessageW(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), ScreenPoint(hwnd, 22, 23));
    EXPECT_EQ(log.Trace(), "");

    // No context menu while the mouse is captured.
    window->Mouse(WM_LBUTTONDOWN, 110, 20, MK_LBUTTON);
    log.Clear();
    ::SendMessageW(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), ScreenPoint(hwnd, 110, 20));
    EXPECT_EQ(log.Trace(), "");
    // Ends the capture so that it does not outlast the test.
    window->Mouse(WM_LBUTTONUP, 110, 20);
}

TEST_F(InputMouse, ClickFocusesTheControlAndTheWindow)
{
    window->Mouse(WM_LBUTTONDOWN, 20, 20, MK_LBUTTON);
    window->Mouse(WM_LBUTTONUP, 20, 20);
    EXPECT_EQ(pm().GetFocus(), a);
    EXPECT_TRUE(a->IsFocused());
    EXPECT_EQ(::GetFocus(), hwnd);
    log.Clear();
    window->Mouse(WM_LBUTTONDOWN, 110, 20, MK_LBUTTON);
    window->Mouse(WM_LBUTTONUP, 110, 20);
    // The focus moves completely, old control first, before B sees the press. A handler for the
    // press can therefore rely on B being focused.
    EXPECT_EQ(log.Trace(), "A.killfocus B.setfocus B.down B.up");
    ASSERT_GE(log.events.size(), 1u);
    EXPECT_EQ(log.events[0].sender, b);  // the kill-focus names the control that gets the focus
    EXPECT_FALSE(a->IsFocused());
}

TEST_F(InputMouse, NoActivateLeavesThePlatformFocusAlone)
{
    HWND other = ::CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                                   nullptr, nullptr);
    ASSERT_NE(other, nullptr);
    ::SetFocus(other);
    // The platform focus has to be on another window first, or the later check that it stayed
    // there would mean nothing.
    ASSERT_EQ(::GetFocus(), other);

    pm().SetWindowAttribute(L"noactivate", L"true");
    EXPECT_TRUE(pm().IsNoActivate());
    // MA_NOACTIVATE tells Windows to deliver the click without activating the window. The lParam
    // packs the hit-test result and the mouse message.
    EXPECT_EQ(::SendMessageW(hwnd, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
              MA_NOACTIVATE);
    window->Mouse(WM_LBUTTONDOWN, 20, 20, MK_LBUTTON);
    window->Mouse(WM_LBUTTONUP, 20, 20);
    // The manager keeps its own focus apart from the platform's: A becomes focused inside the
    // window while the keyboard stays with the other window.
    EXPECT_EQ(::GetFocus(), other);
    EXPECT_NE(::GetActiveWindow(), hwnd);
    // The control still gets the press and the release.
    EXPECT_EQ(log.Trace(), "A.setfocus A.down A.up");
    ::DestroyWindow(other);
}

TEST_F(InputMouse, MouseActivateIsLeftToThePlatformByDefault)
{
    LRESULT lRes = 0;
    // False passes the message on to the default processing, which then decides about activation.
    EXPECT_FALSE(pm().MessageHandler(WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(hwnd), 0, lRes));
}

TEST_F(InputMouse, ControlFromAnotherManagerUnderTheMouseGetsNothing)
{
    CWindowManagerUI foreign;
    // A stays in the tree under root, so hit testing can still find it, but it now reports a
    // different manager.
    a->SetManager(&foreign, root, false);
    window->Mouse(WM_MOUSEMOVE, 20, 20);
    window->Mouse(WM_LBUTTONDOWN, 20, 20, MK_LBUTTON);
    EXPECT_FALSE(pm().IsCaptured());
    EXPECT_EQ(log.Trace(true), "");
    // Has to happen before foreign goes out of scope, since A would otherwise be left pointing at
    // a destroyed manager.
    a->SetManager(&pm(), root, false);
}

TEST_F(InputMouse, HoverShowsTheTooltipOfAControlWithText)
{
    a->SetToolTip(L"Install here");
    window->Mouse(WM_MOUSEMOVE, 20, 20);
    log.Clear();
    // The tooltip window is created by the first hover that needs it, so there is none yet.
    EXPECT_EQ(FindTooltipOf(hwnd), nullptr);

    LRESULT lRes = 0;
    EXPECT_TRUE(pm().MessageHandler(WM_MOUSEHOVER, 0, MAKELPARAM(20, 20), lRes));
    EXPECT_EQ(log.Trace(), "A.hover");
    HWND tip = FindTooltipOf(hwnd);
    ASSERT_NE(tip, nullptr);

    EXPECT_EQ(TooltipText(tip, hwnd), L"Install here");
    EXPECT_EQ(::SendMessageW(tip, TTM_GETMAXTIPWIDTH, 0, 0), a->GetToolTipWidth());

    // Another control's text replaces it in the same tooltip window.
    b->SetToolTip(L"Second");
    b->SetToolTipWidth(120);
    window->Mouse(WM_MOUSEMOVE, 110, 20);
    EXPECT_TRUE(pm().MessageHandler(WM_MOUSEHOVER, 0, MAKELPARAM(110, 20), lRes));
    // The handle is unchanged: the window is reused, and its text and width are replaced with
    // those of the hovered control.
    EXPECT_EQ(FindTooltipOf(hwnd), tip);
    EXPECT_EQ(TooltipText(tip, hwnd), L"Second");
    EXPECT_EQ(::SendMessageW(tip, TTM_GETMAXTIPWIDTH, 0, 0), 120);

    // Closing the window destroys the tooltip window.
    ::SendMessageW(hwnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(::IsWindow(tip));
}

TEST_F(InputMouse, HoverOverAControlWithoutTextShowsNoTooltip)
{
    window->Mouse(WM_MOUSEMOVE, 20, 20);
    LRESULT lRes = 0;
    // The hover counts as handled because a control was found there. Having no text only prevents
    // the tooltip.
    EXPECT_TRUE(pm().MessageHandler(WM_MOUSEHOVER, 0, MAKELPARAM(20, 20), lRes));
    EXPECT_EQ(FindTooltipOf(hwnd), nullptr);
    // Hovering nothing at all is not handled.
    EXPECT_FALSE(pm().MessageHandler(WM_MOUSEHOVER, 0, MAKELPARAM(500, 500), lRes));
}

// Reads the real pointer's place, which windows of tests running beside it can cover: runs alone.
using InputCursorSerial = InputFixture;

TEST_F(InputCursorSerial, CursorRequestsGoToControlsThatAskForThem)
{
    // The cursor position comes from the platform: use the real pointer's place without moving it.
    POINT cursor = { 0, 0 };
    ::GetCursorPos(&cursor);
    ::SetWindowPos(hwnd, nullptr, cursor.x - 100, cursor.y - 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::ScreenToClient(hwnd, &cursor);
    // The window was moved so that the pointer lies 100 pixels right and 50 below its corner. This
    // box of 4 by 4 pixels surrounds that point in client coordinates.
    TestBox* under = new TestBox("C", &log, Rc(cursor.x - 2, cursor.y - 2, cursor.x + 2, cursor.y + 2));
    root->Add(under);
    LRESULT lRes = 0;
    // WM_SETCURSOR has the hit-test code in its low word and the triggering mouse message in its
    // high word. It carries no position, which is why the real pointer matters here.
    const LPARAM client = MAKELPARAM(HTCLIENT, WM_MOUSEMOVE);
    // Without the flag the request stays with the platform, even though the control is under the
    // pointer.
    EXPECT_FALSE(pm().MessageHandler(WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), client, lRes));
    under->m_flags = ControlFlagSetCursor;
    EXPECT_TRUE(pm().MessageHandler(WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), client, lRes));
    EXPECT_EQ(log.Trace(), "C.cursor");
    // Outside the client area the request is refused, so Windows can show its own cursors there,
    // for example over the caption.
    EXPECT_FALSE(pm().MessageHandler(WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(HTCAPTION, 0), lRes));
    // While captured the request is taken without an event.
    log.Clear();
    pm().SetCapture();
    // Reporting the request as handled keeps the cursor from changing in the middle of a drag.
    EXPECT_TRUE(pm().MessageHandler(WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), client, lRes));
    EXPECT_EQ(log.Trace(), "");
    pm().ReleaseCapture();
}

using InputKeys = InputFixture;

TEST_F(InputKeys, KeysGoToTheFocusAndTheReleaseToTheControlThatGotThePress)
{
    pm().SetFocus(a);
    log.Clear();
    ::SendMessageW(hwnd, WM_KEYDOWN, 'K', 0x00250001);
    ::SendMessageW(hwnd, WM_CHAR, 'k', 0x00250001);
    pm().SetFocus(b);
    ::SendMessageW(hwnd, WM_KEYUP, 'K', 0xC0250001);
    // The last entry is the point of the test: B has the focus when the key comes up, but the
    // release goes to A, which got the press. This keeps each press paired with its release.
    EXPECT_EQ(log.Trace(), "A.keydown A.char A.killfocus B.setfocus A.keyup");
    ASSERT_EQ(log.events.size(), 5u);
    EXPECT_EQ(log.events[0].keyChar, 'K');
    EXPECT_EQ(log.events[0].lParam, 0x00250001);
    EXPECT_EQ(log.events[1].keyChar, 'k');
    // A second release has no control that got a press.
    log.Clear();
    ::SendMessageW(hwnd, WM_KEYUP, 'K', 0xC0250001);
    // The remembered control is dropped after one release, so the same key-up again is not sent to
    // anyone, not even to the focused B.
    EXPECT_EQ(log.Trace(), "");
}

TEST_F(InputKeys, TabAndShiftTabWrapAroundTheTabStops)
{
    // Tree order: A, B, then C inside a nested panel; D is not a tab stop, E is hidden, F disabled.
    TestPanel* inner = new TestPanel(Rc(0, 50, 200, 100));
    TestBox* c = new TestBox("C", &log, Rc(10, 60, 30, 80), ControlFlagTabStop);
    TestBox* d = new TestBox("D", &log, Rc(40, 60, 60, 80));
    TestBox* e = new TestBox("E", &log, Rc(70, 60, 90, 80), ControlFlagTabStop);
    TestBox* f = new TestBox("F", &log, Rc(100, 60, 120, 80), ControlFlagTabStop);
    inner->Add(c);
    inner->Add(d);
    inner->Add(e);
    inner->Add(f);
    root->Add(inner);
    e->SetVisible(false);
    f->SetEnabled(false);
    // The layout has to be finished first, because Tab during a pending layout is postponed to the
    // next paint and the checks below expect the move at once.
    window->Settle();
    pm().SetFocus(nullptr, false);

    struct Step
    {
        bool shift;
        CControlUI* from;
        CControlUI* to;
    };
    // Going back from A wraps to the end of the tree and passes F (disabled), E (hidden) and D (no
    // tab stop) before it stops at C. Without a focus both directions start at A.
    const Step steps[] = {
        { false, nullptr, a }, { false, a, b }, { false, b, c }, { false, c, a },  // forward wraps
        { true, a, c },        { true, c, b },  { true, b, a },  { true, nullptr, a },
    };
    for (const Step& s : steps) {
        // Every step sets its own starting point, so one failed step does not shift the ones after
        // it.
        pm().SetFocus(s.from, false);
        SetShift(s.shift);
        EXPECT_TRUE(Translate(hwnd, WM_KEYDOWN, VK_TAB));
        EXPECT_EQ(pm().GetFocus(), s.to) << (s.shift ? "shift+tab from " : "tab from ")
                                         << (s.from ? static_cast<TestBox*>(s.from)->m_tag : "nothing");
    }
    // The key state belongs to the thread and would otherwise turn Tab into Shift+Tab in later
    // tests.
    SetShift(false);
    // Other keys are not taken by pre-translation.
    EXPECT_FALSE(Translate(hwnd, WM_KEYDOWN, 'A'));
}

TEST_F(InputKeys, TabWhileALayoutIsPendingMovesInTheNextPaint)
{
    pm().NeedUpdate();
    // The key is consumed at once even though the focus has not moved yet; the move itself waits
    // until the layout is done.
    EXPECT_TRUE(Translate(hwnd, WM_KEYDOWN, VK_TAB));
    EXPECT_EQ(pm().GetFocus(), nullptr);
    window->Settle();
    EXPECT_EQ(pm().GetFocus(), a);
}

TEST_F(InputKeys, FocusNeededMovesOntoTheControlInTheNextPaint)
{
    pm().SetFocusNeeded(b);
    EXPECT_EQ(pm().GetFocus(), a);  // parked on the tab stop before B, without events
    EXPECT_EQ(log.Trace(), "");
    window->Settle();
    EXPECT_EQ(pm().GetFocus(), b);
    // The paint finishes the move like a Tab from A to B. A therefore gets a kill-focus event
    // although it was never told that it had the focus.
    EXPECT_EQ(log.Trace(), "A.killfocus B.setfocus");
}

// SetFocus stops at the control that holds the focus already, SetFocusNeeded only at no control:
// each of the other cases takes the focus from the focused control first.
TEST_F(InputKeys, FocusMovesEndWhereTheirCallSays)
{
    struct Case
    {
        const char* name;
        bool needed;       // SetFocusNeeded instead of SetFocus
        bool targetIsA;    // the focused control, else null
        const char* trace; // events the call itself sends
        bool focusStays;   // A still holds the focus afterwards
    };
    const Case cases[] = {
        { "SetFocus(A)", false, true, "", true },
        { "SetFocus(null)", false, false, "A.killfocus", false },
        { "SetFocusNeeded(A)", true, true, "A.killfocus", false },
        { "SetFocusNeeded(null)", true, false, "", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Repeated for every case, because two of them leave A without the focus.
        pm().SetFocus(a);
        ASSERT_EQ(pm().GetFocus(), a);
        log.Clear();
        CControlUI* target = c.targetIsA ? a : nullptr;
        if (c.needed)
            pm().SetFocusNeeded(target);
        else
            pm().SetFocus(target);
        // Read before the paint, so it holds the events of the call itself and not those of a move
        // that is still pending.
        EXPECT_EQ(log.Trace(), c.trace);
        EXPECT_EQ(pm().GetFocus() == a, c.focusStays);
        // Lets a focus move requested by SetFocusNeeded finish here, so that it cannot happen in
        // the middle of the next case.
        window->Settle();
    }
}

TEST_F(InputKeys, AltLetterPastALabelFocusesAndActivatesTheNextControl)
{
    // Shortcut search visits children last to first: put the label after the edit in the tree so
    // that the edit follows the label in search order.
    TestBox* edit = new TestBox("Edit", &log, Rc(10, 60, 90, 80), ControlFlagTabStop);
    TestBox* label = new TestBox("Label", &log, Rc(100, 60, 190, 80));
    // The class name is what lets a plain test box pass for a label, whose shortcut is meant for
    // the control after it.
    label->m_class = L"TestLabel";
    label->SetShortcut(L's');
    root->Add(edit);
    root->Add(label);

    EXPECT_TRUE(Translate(hwnd, WM_SYSCHAR, L'S'));
    // The search meets the label first, and because a label does not take the focus itself, the
    // next control in search order gets it. The lower-case shortcut also matches an upper-case
    // letter.
    EXPECT_EQ(pm().GetFocus(), edit);
    ASSERT_EQ(log.marks.size(), 1u);
    EXPECT_EQ(log.marks[0], "Edit.activate");

    // A control with its own shortcut is chosen directly; an unknown letter is not handled.
    b->SetShortcut(L'N');
    log.Clear();
    EXPECT_TRUE(Translate(hwnd, WM_SYSCHAR, L'n'));
    EXPECT_EQ(pm().GetFocus(), b);
    EXPECT_EQ(log.marks.size(), 1u);
    EXPECT_FALSE(Translate(hwnd, WM_SYSCHAR, L'q'));

    // A hidden control is skipped.
    b->SetVisible(false);
    // The letter has no other owner, so skipping the hidden B leaves the key unhandled instead of
    // moving the focus.
    EXPECT_FALSE(Translate(hwnd, WM_SYSCHAR, L'n'));
}

TEST_F(InputKeys, SystemKeyGoesToTheFocusBeforeTranslation)
{
    pm().SetFocus(b);
    log.Clear();
    // False although B received the key: the focused control only gets to see it, and Windows
    // still does its own handling of F10.
    EXPECT_FALSE(Translate(hwnd, WM_SYSKEYDOWN, VK_F10, 0x20440001));
    EXPECT_EQ(log.Trace(), "B.syskey");
    ASSERT_EQ(log.events.size(), 1u);
    EXPECT_EQ(log.events[0].keyChar, VK_F10);
    // The event does not carry the message's key data; only the key code in keyChar is filled in.
    EXPECT_EQ(log.events[0].lParam, 0);
}

TEST_F(InputKeys, SetFocusSkipsIneligibleControlsAndNotifies)
{
    TestReceiver receiver;
    pm().AddNotifier(&receiver);
    pm().SetFocus(a);
    b->SetEnabled(false);
    pm().SetFocus(b);
    // A loses the focus before the target is found to be disabled, so the call ends with no focus
    // rather than going back to A.
    EXPECT_EQ(pm().GetFocus(), nullptr);
    EXPECT_EQ(receiver.Types(), L"setfocus killfocus");
    ASSERT_EQ(receiver.records.size(), 2u);
    EXPECT_EQ(receiver.records[0].sender, a);
    // In the notification the sender is the control that lost the focus, whereas the kill-focus
    // event names the control that gains it.
    EXPECT_EQ(receiver.records[1].sender, a);
}

using InputTimers = InputFixture;

TEST_F(InputTimers, FirstIdentifierIsSeventeenAndIsReusedAfterAKill)
{
    EXPECT_TRUE(pm().SetTimer(a, 5, 60000));
    EXPECT_FALSE(pm().SetTimer(a, 5, 60000));  // a running timer is not restarted

    ::SendMessageW(hwnd, WM_TIMER, 17, 0);
    EXPECT_EQ(log.Trace(), "A.timer");
    ASSERT_EQ(log.events.size(), 1u);
    // Two numbers are in play: the window's timer message carries the manager's identifier 17, and
    // the control gets back the 5 it chose itself.
    EXPECT_EQ(log.events[0].wParam, 5u);

    EXPECT_TRUE(pm().KillTimer(a, 5));
    EXPECT_FALSE(pm().KillTimer(a, 5));
    log.Clear();
    ::SendMessageW(hwnd, WM_TIMER, 17, 0);  // killed: nobody gets the tick
    EXPECT_EQ(log.Trace(), "");

    // Setting the same timer on the same control again brings back 17 instead of moving on to 18,
    // so B's timer below is the first to get 18.
    EXPECT_TRUE(pm().SetTimer(a, 5, 60000));
    ::SendMessageW(hwnd, WM_TIMER, 17, 0);
    EXPECT_EQ(log.Trace(), "A.timer");

    // A second timer takes the next identifier.
    log.Clear();
    // A timer belongs to a control and an id together, so B can use 5 while A's timer with that id
    // is running.
    EXPECT_TRUE(pm().SetTimer(b, 5, 60000));
    ::SendMessageW(hwnd, WM_TIMER, 18, 0);
    EXPECT_EQ(log.Trace(), "B.timer");

    // Without an id, all timers of the control are stopped.
    pm().KillTimer(a);
    log.Clear();
    ::SendMessageW(hwnd, WM_TIMER, 17, 0);
    EXPECT_EQ(log.Trace(), "");
    EXPECT_FALSE(pm().KillTimer(a, 5));
}

TEST_F(InputTimers, WrappedIdentifiersSkipThoseStillInUse)
{
    ASSERT_TRUE(pm().SetTimer(a, 1, 60000));  // identifier 17, kept running
    // 253 more timers take 18 ... 254 and 0 ... 15.
    for (UINT i = 0; i < 253; ++i)
        ASSERT_TRUE(pm().SetTimer(b, 100 + i, 60000)) << i;
    // 18 to 254 are 237 identifiers and 0 to 15 are 16, together 253. Freeing them leaves 17 in
    // use and the counter at 16.
    pm().KillTimer(b);

    TestBox* c = new TestBox("C", &log, Rc(0, 60, 10, 70));
    TestBox* d = new TestBox("D", &log, Rc(20, 60, 30, 70));
    root->Add(c);
    root->Add(d);
    ASSERT_TRUE(pm().SetTimer(c, 1, 60000));  // 16
    // 17 must be passed over, or A's tick and D's tick would share one identifier and one of them
    // would go to the wrong control.
    ASSERT_TRUE(pm().SetTimer(d, 1, 60000));  // 17 is A's: must take 18

    ::SendMessageW(hwnd, WM_TIMER, 16, 0);
    ::SendMessageW(hwnd, WM_TIMER, 17, 0);
    ::SendMessageW(hwnd, WM_TIMER, 18, 0);
    EXPECT_EQ(log.Trace(), "C.timer A.timer D.timer");
    pm().RemoveAllTimers();
}

TEST_F(InputTimers, AllIdentifiersInUseRefuseANewTimer)
{
    for (UINT i = 0; i < 255; ++i)
        ASSERT_TRUE(pm().SetTimer(a, i, 60000)) << i;
    // All 255 identifiers from 0 to 254 are taken, so the search for a free one has to end and
    // report failure instead of looping or reusing one.
    EXPECT_FALSE(pm().SetTimer(b, 1, 60000));
    pm().RemoveAllTimers();
    // Shows that the refusal was about space alone: the same request succeeds once the identifiers
    // are free.
    EXPECT_TRUE(pm().SetTimer(b, 1, 60000));
    pm().RemoveAllTimers();
}

using InputWindow = InputFixture;

TEST_F(InputWindow, SizeTellsTheFocusedControlAndAsksForLayout)
{
    pm().SetFocus(b);
    // Finishes any layout that is still pending, so the request for one found at the end can only
    // come from WM_SIZE.
    window->Settle();
    log.Clear();
    LRESULT lRes = 0;
    EXPECT_TRUE(pm().MessageHandler(WM_SIZE, SIZE_RESTORED, MAKELPARAM(200, 100), lRes));
    EXPECT_EQ(log.Trace(), "B.size");
    EXPECT_TRUE(pm().IsUpdateNeeded());
}

TEST_F(InputWindow, MinMaxInfoTakesOnlyPositiveSizes)
{
    pm().SetWindowAttribute(L"mininfo", L"120,0");
    pm().SetWindowAttribute(L"maxinfo", L"0,300");
    // Distinct start values show which fields were written. "120,0" sets the minimum width to 120
    // and leaves the height at 2, because zero means no limit.
    MINMAXINFO info = {};
    info.ptMinTrackSize.x = 1;
    info.ptMinTrackSize.y = 2;
    info.ptMaxTrackSize.x = 3;
    info.ptMaxTrackSize.y = 4;
    LRESULT lRes = 0;
    // False even though the structure was changed, so the default processing still gets to see the
    // message.
    EXPECT_FALSE(pm().MessageHandler(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info), lRes));
    EXPECT_EQ(info.ptMinTrackSize.x, 120);
    EXPECT_EQ(info.ptMinTrackSize.y, 2);
    EXPECT_EQ(info.ptMaxTrackSize.x, 3);
    EXPECT_EQ(info.ptMaxTrackSize.y, 300);
}

TEST_F(InputWindow, CloseLeavesTheHoverReleasesThePressAndDropsTheFocus)
{
    window->Mouse(WM_MOUSEMOVE, 20, 20);
    window->Mouse(WM_LBUTTONDOWN, 20, 20, MK_LBUTTON);
    log.Clear();
    LRESULT lRes = 0;
    EXPECT_FALSE(pm().MessageHandler(WM_CLOSE, 0, 0, lRes));
    // The order is fixed: the hover ends first, then the press is released, and the focus goes
    // last. A control holding all three is told about each of them.
    EXPECT_EQ(log.Trace(), "A.leave A.up A.killfocus");
    EXPECT_EQ(pm().GetFocus(), nullptr);
}

TEST_F(InputWindow, NotifyAndCommandsAreReflectedToTheirChildWindow)
{
    struct Reflector
    {
        static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l)
        {
            // A reflected message is the original number plus 0x2000. The answer encodes which
            // message arrived: WM_COMMAND, 0x0111, comes in as 0x2111 and returns 0x1111.
            if (m >= 0x2000 && m < 0x3000)
                return 0x1000 + static_cast<LRESULT>(m - 0x2000);
            return ::DefWindowProcW(h, m, w, l);
        }
    };
    WNDCLASSW wc = {};
    wc.lpfnWndProc = Reflector::Proc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"SkinUIInputReflector";
    ::RegisterClassW(&wc);
    HWND child = ::CreateWindowExW(0, L"SkinUIInputReflector", L"", WS_CHILD, 0, 0, 10, 10, hwnd, nullptr,
                                   wc.hInstance, nullptr);
    ASSERT_NE(child, nullptr);

    LRESULT lRes = 0;
    EXPECT_TRUE(pm().MessageHandler(WM_COMMAND, 0, reinterpret_cast<LPARAM>(child), lRes));
    EXPECT_EQ(lRes, 0x1000 + WM_COMMAND);
    EXPECT_TRUE(pm().MessageHandler(WM_CTLCOLOREDIT, 0, reinterpret_cast<LPARAM>(child), lRes));
    EXPECT_EQ(lRes, 0x1000 + WM_CTLCOLOREDIT);
    // A command from a menu or accelerator has no window in lParam, so there is no child to
    // reflect it to and it stays unhandled.
    EXPECT_FALSE(pm().MessageHandler(WM_COMMAND, 1, 0, lRes));

    NMHDR header = {};
    header.hwndFrom = child;
    EXPECT_TRUE(pm().MessageHandler(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header), lRes));
    EXPECT_EQ(lRes, 0x1000 + WM_NOTIFY);
    lRes = 77;
    EXPECT_TRUE(pm().MessageHandler(WM_NOTIFY, 0, 0, lRes));
    // A notification without a header is taken but has nowhere to go, so the result keeps the
    // value it had before the call.
    EXPECT_EQ(lRes, 77);
    ::DestroyWindow(child);
}

TEST_F(InputWindow, FocusMovingIntoANativeChildFocusesItsControl)
{
    HWND edit = ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 100, 10, 50, 30, hwnd, nullptr, nullptr,
                                  nullptr);
    ASSERT_NE(edit, nullptr);
    // Links the native window to B, which is how the manager knows which control to focus when the
    // edit window takes the keyboard.
    ASSERT_TRUE(pm().AddNativeWindow(b, edit));
    pm().SetFocus(a);
    log.Clear();
    LRESULT lRes = 0;
    // wParam of WM_KILLFOCUS names the window that gains the focus. It is the registered edit
    // here, so the manager moves its own focus along and leaves the message unhandled.
    EXPECT_FALSE(pm().MessageHandler(WM_KILLFOCUS, reinterpret_cast<WPARAM>(edit), 0, lRes));
    EXPECT_EQ(pm().GetFocus(), b);
    EXPECT_EQ(log.Trace(), "A.killfocus B.setfocus");
    // Removes the link before the window is destroyed, so that the manager does not keep a dead
    // handle.
    pm().RemoveNativeWindow(edit);
    ::DestroyWindow(edit);
}

TEST_F(InputWindow, MessagesBeforeARootAreMostlyUnhandled)
{
    CWindowManagerUI bare;
    LRESULT lRes = 0;
    // Before Init the manager has no window, so the handler has to return before it uses one.
    EXPECT_FALSE(bare.MessageHandler(WM_MOUSEMOVE, 0, 0, lRes));  // no window at all
    bare.Init(hwnd);
    // With a window but no root there is no tree to search. Mouse and key messages then find no
    // target, and the press must not capture the mouse.
    EXPECT_EQ(bare.FindControlAt(POINT{ 5, 5 }), nullptr);
    EXPECT_FALSE(bare.MessageHandler(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5), lRes));
    EXPECT_FALSE(bare.MessageHandler(WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5), lRes));
    EXPECT_FALSE(bare.MessageHandler(WM_KEYDOWN, 'A', 0, lRes));
    EXPECT_FALSE(bare.IsCaptured());
}

TEST_F(InputKeys, TranslateOffersKeysOfChildWindowsButLetsThemThrough)
{
    HWND edit = ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 10, 60, 80, 20, hwnd, nullptr, nullptr,
                                  nullptr);
    ASSERT_NE(edit, nullptr);
    SetShift(false);
    // The manager sees the Tab (the focus moves) but the child's message is not consumed.
    EXPECT_FALSE(Translate(edit, WM_KEYDOWN, VK_TAB));
    EXPECT_EQ(pm().GetFocus(), a);
    ::DestroyWindow(edit);

    // A top-level window without a manager is not ours.
    HWND stranger = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(Translate(stranger, WM_KEYDOWN, VK_TAB));
    EXPECT_FALSE(CWindowManagerUI::TranslateMessage(nullptr));
    ::DestroyWindow(stranger);
}

TEST_F(InputMouse, TooltipTextExpandsLanguageTokens)
{
    CWindowManagerUI::AddMultiLanguageString(7, L"Choose a folder");
    a->SetToolTip(L"%{7}");
    window->Mouse(WM_MOUSEMOVE, 20, 20);
    ::SendMessageW(hwnd, WM_MOUSEHOVER, 0, MAKELPARAM(20, 20));
    HWND tip = FindTooltipOf(hwnd);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(TooltipText(tip, hwnd), L"Choose a folder");
    // The string table is static and shared by all managers, so it is emptied here to keep the
    // text out of other tests.
    CWindowManagerUI::RemoveAllMultiLanguageString();
}

TEST_F(InputKeys, RichEditThatTakesTabKeepsIt)
{
    struct Case
    {
        const wchar_t* cls;
        bool wantTab;
        bool moves;
    };
    const Case cases[] = {
        { L"TestRichEdit", true, false },  // takes Tab itself
        { L"TestRichEdit", false, true },  // a rich edit that does not
        { L"TestBox", true, true },        // only rich edits may keep it
    };
    for (const Case& c : cases) {
        a->m_class = c.cls;
        a->m_wantTab = c.wantTab;
        pm().SetFocus(a, false);
        SetShift(false);
        // The return value and the focus go together: when the control keeps Tab the message is
        // not consumed, so it can still be dispatched, and the focus stays on A.
        EXPECT_EQ(Translate(hwnd, WM_KEYDOWN, VK_TAB), c.moves);
        EXPECT_EQ(pm().GetFocus(), c.moves ? static_cast<CControlUI*>(b) : a);
    }
}
