// Controls and windows that go away while input is being delivered. Destroyed test objects live in
// memory that faults on any later access, so a stale pointer anywhere fails the test at once.

#include "tests/core/InputTestSupport.h"

#include <commctrl.h>

#include "ui/controls/Button.h"

using namespace inputtest;

namespace {

// Drives every message that would reach a remembered control.
void PokeEverything(TestWindow* window, HWND hwnd)
{
    // The three moves cross A, B and the spot where a control placed at (10, 60)-(60, 90) used to
    // be, so both a stale hover and a stale hit test would show up.
    window->Mouse(WM_MOUSEMOVE, 20, 20);
    window->Mouse(WM_MOUSEMOVE, 120, 20);
    window->Mouse(WM_MOUSEMOVE, 20, 75);
    // This release goes to whatever the manager still holds as pressed. It also ends a capture
    // left by an earlier press, which the caller checks right afterwards.
    window->Mouse(WM_LBUTTONUP, 20, 75);
    ::SendMessageW(hwnd, WM_KEYDOWN, 'K', 0);
    ::SendMessageW(hwnd, WM_KEYUP, 'K', 0);
    ::SendMessageW(hwnd, WM_CHAR, 'k', 0);
    // Timer identifiers run from 0 to 254 (see the InputTimers tests), so ticking them all hits
    // the victim's old timer without knowing which identifier it was given.
    for (UINT id = 0; id < 255; ++id)
        ::SendMessageW(hwnd, WM_TIMER, id, 0);
    ::SendMessageW(hwnd, WM_MOUSEHOVER, 0, MAKELPARAM(120, 20));
    // WM_CONTEXTMENU carries screen coordinates, unlike the client coordinates of the mouse
    // messages above.
    POINT screen = { 20, 75 };
    ::ClientToScreen(hwnd, &screen);
    ::SendMessageW(hwnd, WM_CONTEXTMENU, 0, MAKELPARAM(screen.x, screen.y));
    // The close goes straight to the manager's handler. Sent to the window it would reach the
    // default processing, which destroys the window that the next case still needs.
    LRESULT lRes = 0;
    window->manager.MessageHandler(WM_CLOSE, 0, 0, lRes);
}

}  // namespace

using InputLifetime = InputFixture;

// Each case makes the manager remember the victim in one way, removes it, and then sends every
// kind of message that could lead back to it.
TEST_F(InputLifetime, ControlDestroyedWhileRememberedIsForgottenEverywhere)
{
    struct Case
    {
        const char* what;
        // Handed to DeleteChild as its second argument. The "leave list" and "everything" cases
        // use false and the others true, so both ways of removal are covered.
        bool viaDelete;
    };
    const Case cases[] = {
        { "hovered", true },   { "pressed", true }, { "focused", true },      { "key", true },
        { "tooltip", true },   { "leave list", false }, { "timer", true },    { "everything", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new victim is needed per case because the previous one was removed. Its rectangle
        // contains (20, 75), the point used for its mouse messages here and in PokeEverything.
        TestBox* victim = new TestBox("V", &log, Rc(10, 60, 60, 90), ControlFlagTabStop);
        victim->SetToolTip(L"tip");
        root->Add(victim);
        const std::string what = c.what;
        // "everything" enters all the branches below in turn, so one control is hovered, pressed,
        // focused, listed and timed at the same moment.
        const bool all = what == "everything";
        if (what == "hovered" || all)
            window->Mouse(WM_MOUSEMOVE, 20, 75);
        if (what == "pressed" || all)
            window->Mouse(WM_LBUTTONDOWN, 20, 75, MK_LBUTTON);
        if (what == "focused" || all)
            pm().SetFocus(victim);
        if (what == "key" || all) {
            pm().SetFocus(victim);
            ::SendMessageW(hwnd, WM_KEYDOWN, 'K', 0);
            // Moving the focus to A leaves the remembered key press as the reference under test.
            // Without this the case would partly repeat "focused".
            if (!all)
                pm().SetFocus(a);
        }
        if (what == "tooltip" || all) {
            window->Mouse(WM_MOUSEMOVE, 20, 75);
            ::SendMessageW(hwnd, WM_MOUSEHOVER, 0, MAKELPARAM(20, 75));
            ::SendMessageW(hwnd, WM_MOUSEHOVER, 0, MAKELPARAM(20, 75));
            // Moving over A takes the hover off the victim, so the case is about what the tooltip
            // still remembers.
            if (!all)
                window->Mouse(WM_MOUSEMOVE, 20, 20);
        }
        if (what == "leave list" || all)
            pm().AddMouseLeaveNeeded(victim);
        if (what == "timer" || all) {
            // The period of a minute keeps real ticks out of the test; the WM_TIMER messages are
            // sent by hand instead.
            ASSERT_TRUE(pm().SetTimer(victim, 3, 60000));
        }

        root->DeleteChild(victim, c.viaDelete);

        // From here on the test uses victim as a bare address. The calls below may compare it with
        // what they hold but must not look inside it.
        EXPECT_NE(pm().GetFocus(), victim);
        EXPECT_FALSE(pm().RemoveMouseLeaveNeeded(victim));
        EXPECT_FALSE(pm().KillTimer(victim, 3));
        PokeEverything(window, hwnd);
        // In the cases with a press, the button-up inside PokeEverything has to end the capture
        // even though the pressed control no longer exists.
        EXPECT_FALSE(pm().IsCaptured());
        EXPECT_EQ(::GetCapture(), nullptr);
        // Clears focus and hover so that the next case starts without anything left over from this
        // one.
        pm().SetFocus(nullptr, false);
        window->Mouse(WM_MOUSEMOVE, 190, 95);
    }
}

TEST_F(InputLifetime, PressedControlDestroyedWhileCapturedStillReleasesTheCapture)
{
    TestBox* victim = new TestBox("V", &log, Rc(10, 60, 60, 90));
    root->Add(victim);
    window->Mouse(WM_LBUTTONDOWN, 20, 75, MK_LBUTTON);
    // Makes sure the press really captured the mouse, since otherwise the checks after the release
    // would pass without proving anything.
    ASSERT_TRUE(pm().IsCaptured());
    root->DeleteChild(victim);
    window->Mouse(WM_LBUTTONUP, 20, 75);
    EXPECT_FALSE(pm().IsCaptured());
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(InputLifetime, HandlerThatDestroysTheWindowInsideAClick)
{
    // The order of registration matters: destroyer is told first, so later shows whether the
    // notification loop stops once the window is gone.
    TestReceiver destroyer;
    TestReceiver later;
    destroyer.onNotify = [&](UINotify& msg) {
        if (msg.type == L"click")
            ::DestroyWindow(hwnd);
    };
    pm().AddNotifier(&destroyer);
    pm().AddNotifier(&later);
    // B is on the leave list as well as hovered, focused and pressed, so the window dies with
    // several references to B in place.
    pm().AddMouseLeaveNeeded(b);
    CWindowManagerUI* manager = &pm();
    b->onEvent = [manager, this](UIEvent& event) {
        if (event.type == EventButtonUp)
            manager->SendNotify(b, L"click");
    };
    // The press focuses B, which gives both receivers "setfocus". The release makes B send "click"
    // from inside its own event handler, and destroyer answers by destroying the window.
    window->Mouse(WM_MOUSEMOVE, 120, 20);
    window->Mouse(WM_LBUTTONDOWN, 120, 20, MK_LBUTTON);
    window->Mouse(WM_LBUTTONUP, 120, 20);

    // The window, its manager and its controls are gone; nothing touched them afterwards.
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(destroyer.Types(), L"setfocus click");
    // The missing "click" shows that the manager stopped calling receivers after the first one
    // destroyed the window.
    EXPECT_EQ(later.Types(), L"setfocus");
    EXPECT_EQ(::GetCapture(), nullptr);
}

// One script of messages runs for every case until the chosen event arrives and its handler
// destroys the window; the rest of the script is then skipped.
TEST_F(InputLifetime, HandlersThatDestroyTheWindowAtEachStage)
{
    // Each message kind gets a handler that destroys the window while its event is delivered.
    struct Case
    {
        const char* what;
        int eventType;
    };
    const Case cases[] = {
        { "enter", EventMouseEnter }, { "leave", EventMouseLeave }, { "down", EventButtonDown },
        { "setfocus", EventSetFocus }, { "killfocus", EventKillFocus }, { "key", EventKeyDown },
        { "wheel", EventScrollWheel }, { "timer", EventTimer },      { "hover", EventMouseHover },
        { "rdown", EventRButtonDown }, { "dblclick", EventDblClick }, { "menu", EventContextMenu },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EventLog caseLog;
        TestWindow* w = new TestWindow;
        // The test never deletes w itself. Once the window is destroyed w may be gone too, so
        // every use after the first move is guarded by IsWindow(h), which needs only the handle.
        w->deleteOnFinal = true;
        ASSERT_TRUE(w->Open(OriginX(), OriginY(), 200, 100));
        HWND h = w->GetHWND();
        TestPanel* panel = new TestPanel(Rc(0, 0, 200, 100));
        TestBox* x = new TestBox("X", &caseLog, Rc(10, 10, 60, 40), ControlFlagTabStop);
        TestBox* y = new TestBox("Y", &caseLog, Rc(100, 10, 150, 40), ControlFlagTabStop);
        panel->Add(x);
        panel->Add(y);
        ASSERT_TRUE(w->manager.AttachDialog(panel));
        w->Settle();
        // Starting without a focus guarantees that the press on Y has to send a set-focus event.
        w->manager.SetFocus(nullptr, false);
        w->manager.AddMouseLeaveNeeded(y);
        const int type = c.eventType;
        // The handle and type are captured by value, and nothing follows DestroyWindow, because
        // the box that holds this handler may be gone by the time the call returns.
        auto destroy = [h, type](UIEvent& event) {
            if (event.type == type)
                ::DestroyWindow(h);
        };
        x->onEvent = destroy;
        y->onEvent = destroy;

        w->Mouse(WM_MOUSEMOVE, 20, 20);
        if (::IsWindow(h))
            w->Mouse(WM_MOUSEMOVE, 120, 20);
        if (::IsWindow(h))
            ::SendMessageW(h, WM_MOUSEHOVER, 0, MAKELPARAM(120, 20));
        if (::IsWindow(h))
            w->Mouse(WM_LBUTTONDOWN, 120, 20, MK_LBUTTON);
        if (::IsWindow(h))
            w->Mouse(WM_LBUTTONUP, 120, 20);
        if (::IsWindow(h))
            ::SendMessageW(h, WM_KEYDOWN, 'K', 0);
        // Y took the focus from the earlier press, so pressing X is what produces the kill-focus
        // event.
        if (::IsWindow(h))
            w->Mouse(WM_LBUTTONDOWN, 20, 20, MK_LBUTTON);
        if (::IsWindow(h))
            w->Mouse(WM_LBUTTONUP, 20, 20);
        if (::IsWindow(h)) {
            POINT screen = { 20, 20 };
            ::ClientToScreen(h, &screen);
            ::SendMessageW(h, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(screen.x, screen.y));
        }
        // The manager is new, so its first timer gets identifier 17. Testing IsWindow first keeps
        // w from being touched after destruction.
        if (::IsWindow(h) && w->manager.SetTimer(x, 1, 60000))
            ::SendMessageW(h, WM_TIMER, 17, 0);
        if (::IsWindow(h))
            w->Mouse(WM_LBUTTONDBLCLK, 20, 20, MK_LBUTTON);
        // A double click captures the mouse, and no context menu is delivered during a capture, so
        // the button has to come up before the menu step.
        if (::IsWindow(h))
            w->Mouse(WM_LBUTTONUP, 20, 20);
        if (::IsWindow(h))
            w->Mouse(WM_RBUTTONDOWN, 20, 20, MK_RBUTTON);
        if (::IsWindow(h)) {
            POINT screen = { 20, 20 };
            ::ClientToScreen(h, &screen);
            ::SendMessageW(h, WM_CONTEXTMENU, 0, MAKELPARAM(screen.x, screen.y));
        }
        if (::IsWindow(h))
            w->manager.SetFocus(y);
        // A surviving window means the script never produced the event of this case. It is then
        // destroyed by hand so that it does not outlast the case.
        EXPECT_FALSE(::IsWindow(h)) << "the handler never ran";
        if (::IsWindow(h))
            ::DestroyWindow(h);
    }
}

TEST_F(InputLifetime, ReceiverThatDeletesTheSenderLeavesANullSenderForTheNext)
{
    TestReceiver deleter;
    TestReceiver later;
    deleter.onNotify = [&](UINotify& msg) {
        if (msg.type == L"click")
            root->DeleteChild(b);
    };
    pm().AddNotifier(&deleter);
    pm().AddNotifier(&later);
    pm().SendNotify(b, L"click");
    ASSERT_EQ(later.records.size(), 1u);
    // Deleting just the sender does not stop the notification, unlike destroying the window: the
    // next receiver is still called, with null in place of the dead control.
    EXPECT_EQ(later.records[0].sender, nullptr);
    ASSERT_EQ(deleter.records.size(), 1u);
    EXPECT_EQ(deleter.records[0].sender, b);
}

TEST_F(InputLifetime, LeaveHandlerThatDeletesTheNextControlStopsItsEnter)
{
    TestBox* listed = new TestBox("L", &log, Rc(0, 60, 10, 70));
    root->Add(listed);
    pm().AddMouseLeaveNeeded(listed);
    window->Mouse(WM_MOUSEMOVE, 20, 20);
    log.Clear();
    // The first leave deletes the listed control itself, the hovered one and the target.
    listed->onEvent = [&](UIEvent& event) {
        if (event.type == EventMouseLeave) {
            root->DeleteChild(b);
            root->DeleteChild(a);
        }
    };
    window->Mouse(WM_MOUSEMOVE, 120, 20);
    // The leave list is served first, so the handler runs before A's leave and B's enter. Both
    // controls are dead by then and neither event appears. Passing true includes move events in
    // the trace.
    EXPECT_EQ(log.Trace(true), "L.leave");
    window->Mouse(WM_MOUSEMOVE, 5, 65);
    // The log was not cleared, so the first leave is still in front. Nothing is sent for the
    // deleted A when the pointer enters L at (5, 65).
    EXPECT_EQ(log.Trace(true), "L.leave L.enter L.move");
}

TEST_F(InputLifetime, KillFocusHandlerThatDeletesTheNewTargetLeavesNoFocus)
{
    TestReceiver receiver;
    pm().AddNotifier(&receiver);
    pm().SetFocus(a);
    a->onEvent = [&](UIEvent& event) {
        if (event.type == EventKillFocus)
            root->DeleteChild(b);
    };
    log.Clear();
    pm().SetFocus(b);
    // The old focus is told before the new one is set, so B disappears halfway through the call.
    // The manager has to notice that and end with no focus.
    EXPECT_EQ(pm().GetFocus(), nullptr);
    EXPECT_EQ(log.Trace(), "A.killfocus");
    // The receiver has listened since before A was focused, so "setfocus" belongs to A. B adds
    // nothing.
    EXPECT_EQ(receiver.Types(), L"setfocus killfocus");
}

using InputCapture = InputFixture;

TEST_F(InputCapture, LosingTheCaptureCountsAsTheRelease)
{
    HWND other = ::CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                                   nullptr, nullptr);
    ASSERT_NE(other, nullptr);
    window->Mouse(WM_MOUSEMOVE, 20, 20);
    window->Mouse(WM_LBUTTONDOWN, 20, 20, MK_LBUTTON);
    ASSERT_TRUE(pm().IsCaptured());
    log.Clear();

    ::SetCapture(other);  // another window (a modal loop, a drag helper) takes the capture
    // Windows tells the old owner when the capture moves to another window, and the manager turns
    // that into the button-up the pressed control would otherwise miss.
    EXPECT_EQ(log.Trace(), "A.up");
    EXPECT_FALSE(pm().IsCaptured());
    ASSERT_EQ(log.events.size(), 1u);
    EXPECT_EQ(log.events[0].pt.x, -1);  // released nowhere: the press is cancelled
    EXPECT_EQ(log.events[0].pt.y, -1);

    // Hover works again and a late button-up reaches nobody.
    ::ReleaseCapture();
    log.Clear();
    window->Mouse(WM_MOUSEMOVE, 120, 20);
    window->Mouse(WM_LBUTTONUP, 120, 20);
    // A was still the hovered control until this move. No "up" follows, because the press had
    // already ended with the loss of the capture.
    EXPECT_EQ(log.Trace(), "A.leave B.enter");
    ::DestroyWindow(other);
}

TEST_F(InputCapture, OwnReleaseIsNotReportedTwice)
{
    window->Mouse(WM_LBUTTONDOWN, 20, 20, MK_LBUTTON);
    window->Mouse(WM_LBUTTONUP, 20, 20);
    // Releasing the capture on button-up makes Windows report a capture change too. A single
    // "A.up" shows that this report is not taken for a second release.
    EXPECT_EQ(log.Trace(), "A.setfocus A.down A.up");
    // Releasing our own capture from code does not fake a button-up either.
    window->Mouse(WM_LBUTTONDOWN, 20, 20, MK_LBUTTON);
    log.Clear();
    pm().ReleaseCapture();
    EXPECT_EQ(log.Trace(), "");
    window->Mouse(WM_LBUTTONUP, 20, 20);
    // ReleaseCapture gives up the mouse but does not forget the pressed control, so the real
    // button-up still reaches A.
    EXPECT_EQ(log.Trace(), "A.up");
}

namespace {

// Deletes the victim from inside the victim's own event delegate. It holds plain pointers and owns
// neither object.
struct EventKiller
{
    bool Kill(UIEvent* event)
    {
        if (event->type == EventButtonDown)
            root->DeleteChild(victim);
        return true;
    }
    TestPanel* root;
    CControlUI* victim;
};

}  // namespace

TEST_F(InputLifetime, EventDelegateThatDeletesItsOwnControl)
{
    EventKiller killer = { root, a };
    a->OnEvent += MakeDelegate(&killer, &EventKiller::Kill);
    window->Mouse(WM_LBUTTONDOWN, 20, 20, MK_LBUTTON);
    // The control's own handling of the press does not run on the dead control.
    EXPECT_EQ(log.Trace(), "A.setfocus");
    // With the pressed control deleted there is nobody to tell, yet this release still has to end
    // the capture.
    window->Mouse(WM_LBUTTONUP, 20, 20);
    EXPECT_FALSE(pm().IsCaptured());
    EXPECT_EQ(pm().GetFocus(), nullptr);
}

TEST_F(InputCapture, ButtonHeldWhenTheCaptureIsLostDoesNotClick)
{
    TestReceiver receiver;
    pm().AddNotifier(&receiver);
    CButtonUI* button = new CButtonUI;
    root->Add(button);
    button->SetPos(Rc(10, 60, 90, 90), false);
    HWND other = ::CreateWindowExW(0, L"STATIC", L"other", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr,
                                   nullptr);

    window->Mouse(WM_LBUTTONDOWN, 20, 70, MK_LBUTTON);
    ::SetCapture(other);
    ::ReleaseCapture();
    window->Mouse(WM_LBUTTONUP, 20, 70);
    // The lost capture is delivered as a release at (-1, -1), outside the button, so it does not
    // click. The late button-up finds nothing pressed.
    EXPECT_EQ(receiver.Types(), L"setfocus");

    // An ordinary press and release still clicks.
    window->Mouse(WM_LBUTTONDOWN, 20, 70, MK_LBUTTON);
    window->Mouse(WM_LBUTTONUP, 20, 70);
    // The button kept the focus from the first press, so the second one adds "click" without
    // another "setfocus".
    EXPECT_EQ(receiver.Types(), L"setfocus click");
    ::DestroyWindow(other);
}
