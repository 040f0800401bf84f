// Notification delivery through a window manager on a real window: synchronous and queued delivery,
// merging, the private message, delayed cleanup and message filters.

#include "tests/core/InputTestSupport.h"

using namespace inputtest;

namespace {

// The message the manager posts to its window when notifications are queued. It has to match the
// manager's number, or the helpers below would find nothing to deliver.
const UINT kAsyncMessage = WM_APP + 1;

class NotifyManager : public InputFixture
{
protected:
    void SetUp() override
    {
        InputFixture::SetUp();
        pm().AddNotifier(&receiver);
        // Anything the set-up queued is delivered and then thrown away, so each test starts with
        // no records and no waiting post.
        window->DispatchPosted(kAsyncMessage, kAsyncMessage);
        receiver.records.clear();
    }
    // Dispatches every waiting post and returns how many there were. Dispatching is what delivers
    // the queue, so tests call this to trigger delivery as well as to count. A post made during a
    // dispatch is picked up by the same loop and counted too.
    int PendingAsyncPosts()
    {
        int n = 0;
        MSG msg;
        while (::PeekMessageW(&msg, hwnd, kAsyncMessage, kAsyncMessage, PM_REMOVE)) {
            ++n;
            ::DispatchMessageW(&msg);
        }
        return n;
    }
    TestReceiver receiver;
};

// Notes every message it is offered, then claims just the one equal to claim. The callback runs
// before that test, so it also sees messages that go on to be claimed.
class Filter : public IMessageFilterUI
{
public:
    LRESULT MessageHandler(UINT message, WPARAM, LPARAM, bool& handled) override
    {
        seen.push_back(message);
        if (onMessage)
            onMessage(message);
        if (message == claim) {
            handled = true;
            return answer;
        }
        return 0;
    }
    UINT claim = 0;
    LRESULT answer = 0;
    std::vector<UINT> seen;
    std::function<void(UINT)> onMessage;
};

struct DelegateTarget
{
    bool OnNotify(UINotify* msg)
    {
        // Stored as a separate string, so the list stays valid after the record is gone.
        types.push_back(msg->type.GetData());
        return answer;
    }
    std::vector<std::wstring> types;
    bool answer = false;
};

// Writes a made-up record into the receiver's own list, so that one Types() string shows
// destruction and deliveries in their relative order.
struct DestroyProbe
{
    bool Destroyed(CControlUI*)
    {
        TestReceiver::Record r = { L"destroyed", nullptr, 0, 0 };
        receiver->records.push_back(r);
        return true;
    }
    TestReceiver* receiver;
};

}  // namespace

TEST_F(NotifyManager, SynchronousNotificationsArriveInOrderBeforeSendReturns)
{
    pm().SendNotify(a, L"click");
    pm().SendNotify(a, L"click", 3, 4);
    ASSERT_EQ(receiver.records.size(), 2u);
    EXPECT_EQ(receiver.Types(), L"click click");
    EXPECT_EQ(receiver.records[0].sender, a);
    EXPECT_EQ(receiver.records[1].wParam, 3u);
    EXPECT_EQ(receiver.records[1].lParam, 4);
    EXPECT_EQ(PendingAsyncPosts(), 0);
}

TEST_F(NotifyManager, RecordCarriesTheLastMousePositionAndATimestamp)
{
    window->Mouse(WM_MOUSEMOVE, 33, 22);
    UINotify captured;
    // The record is copied out because msg is only a reference to what the manager is delivering.
    receiver.onNotify = [&](UINotify& msg) { captured = msg; };
    const DWORD before = ::GetTickCount();
    pm().SendNotify(b, L"click");
    EXPECT_EQ(captured.mousePos.x, 33);
    EXPECT_EQ(captured.mousePos.y, 22);
    // Equality is allowed: the tick count advances in steps of several milliseconds, so both
    // readings are often the same.
    EXPECT_GE(captured.timestamp, before);
    EXPECT_TRUE(captured.virtualWindow.IsEmpty());

    // With virtual windows in use the record names the sender's.
    b->SetVirtualWnd(L"page2");
    pm().SendNotify(b, L"click");
    EXPECT_STREQ(captured.virtualWindow.GetData(), L"page2");
}

TEST_F(NotifyManager, QueuedBurstsMergePerSenderAndType)
{
    // The last two arguments ask for queued delivery and, being false, allow merging with a
    // waiting record of the same sender and type. The five calls leave one record holding the
    // latest values, 5 and -5.
    for (int i = 1; i <= 5; ++i)
        pm().SendNotify(a, L"scroll", i, -i, true, false);
    pm().SendNotify(b, L"scroll", 7, 8, true, false);
    pm().SendNotify(a, L"Scroll", 9, 9, true, false);  // types compare case-sensitively
    EXPECT_TRUE(receiver.records.empty());

    EXPECT_EQ(PendingAsyncPosts(), 1);  // posted once until processed
    EXPECT_EQ(receiver.Types(), L"scroll scroll Scroll");
    ASSERT_EQ(receiver.records.size(), 3u);
    EXPECT_EQ(receiver.records[0].sender, a);
    EXPECT_EQ(receiver.records[0].wParam, 5u);
    EXPECT_EQ(receiver.records[0].lParam, -5);
    EXPECT_EQ(receiver.records[1].sender, b);
    EXPECT_EQ(receiver.records[1].wParam, 7u);
}

TEST_F(NotifyManager, RepeatableQueuedNotificationsAreAllDelivered)
{
    // Without the sixth argument the records do not merge: both arrive, in order, although a
    // single post serves them.
    pm().SendNotify(a, L"scroll", 1, 0, true);
    pm().SendNotify(a, L"scroll", 2, 0, true);
    EXPECT_EQ(PendingAsyncPosts(), 1);
    ASSERT_EQ(receiver.records.size(), 2u);
    EXPECT_EQ(receiver.records[1].wParam, 2u);
}

TEST_F(NotifyManager, ReceiverQueuingDuringDeliveryIsServedByTheSameMessage)
{
    receiver.onNotify = [&](UINotify& msg) {
        if (msg.type == L"first")
            pm().SendNotify(a, L"second", 0, 0, true);
    };
    pm().SendNotify(a, L"first", 0, 0, true);
    MSG msg;
    // One message is dispatched by hand, since PendingAsyncPosts would also run the follow-up's
    // post and hide which of the two delivered "second".
    ASSERT_TRUE(::PeekMessageW(&msg, hwnd, kAsyncMessage, kAsyncMessage, PM_REMOVE));
    ::DispatchMessageW(&msg);
    EXPECT_EQ(receiver.Types(), L"first second");
    // The follow-up was delivered by that same processing; the post it made finds an empty queue.
    receiver.records.clear();
    EXPECT_EQ(PendingAsyncPosts(), 1);
    EXPECT_TRUE(receiver.records.empty());
}

TEST_F(NotifyManager, QueuedRecordOfADestroyedControlArrivesWithANullSender)
{
    pm().SendNotify(b, L"scroll", 1, 2, true, false);
    // The waiting record still names b when b is destroyed. It must be kept with its parameters
    // but lose the pointer, because b's memory faults on any later access.
    root->DeleteChild(b);
    EXPECT_EQ(PendingAsyncPosts(), 1);
    ASSERT_EQ(receiver.records.size(), 1u);
    EXPECT_EQ(receiver.records[0].sender, nullptr);
    EXPECT_EQ(receiver.records[0].wParam, 1u);
}

TEST_F(NotifyManager, DelayedCleanupRunsAfterTheQueue)
{
    // Never added to the panel, so the delayed cleanup alone frees it.
    TestBox* doomed = new TestBox("D", &log, Rc(0, 60, 10, 70));
    // Starts as true so that the test also fails if the receiver is never called.
    bool deletedBeforeDelivery = true;
    receiver.onNotify = [&](UINotify&) {
        // Still alive while the queue is delivered: reading it must not fault.
        deletedBeforeDelivery = doomed->GetClass() == nullptr;
    };
    // Must outlive doomed, whose destruction calls back into it.
    DestroyProbe probe = { &receiver };
    doomed->OnDestroy += MakeDelegate(&probe, &DestroyProbe::Destroyed);
    pm().SendNotify(a, L"later", 0, 0, true);
    pm().AddDelayedCleanup(doomed);
    EXPECT_EQ(PendingAsyncPosts(), 1);
    EXPECT_FALSE(deletedBeforeDelivery);
    EXPECT_EQ(receiver.Types(), L"later destroyed");
}

TEST_F(NotifyManager, DelegateAnsweringFalseDoesNotStopTheReceivers)
{
    // Its answer stays false, which would end the firing of an event source; the manager's
    // receivers must get the record all the same.
    DelegateTarget target;
    a->OnNotify += MakeDelegate(&target, &DelegateTarget::OnNotify);
    pm().SendNotify(a, L"click");
    pm().SendNotify(b, L"click");
    ASSERT_EQ(target.types.size(), 1u);  // only the notifications of its own control
    EXPECT_EQ(receiver.Types(), L"click click");
}

TEST_F(NotifyManager, ReceiverAddedDuringDeliveryGetsTheSameRecord)
{
    TestReceiver late;
    receiver.onNotify = [&](UINotify&) {
        // The receiver stores a record before calling onNotify, so the size is 1 during the first
        // delivery and late is added once, while that record is still being handed round.
        if (late.records.empty() && receiver.records.size() == 1)
            pm().AddNotifier(&late);
    };
    pm().SendNotify(a, L"click");
    EXPECT_EQ(late.Types(), L"click");
    EXPECT_FALSE(pm().AddNotifier(nullptr));
}

TEST_F(NotifyManager, ReceiverThatDestroysTheWindowStopsTheQueue)
{
    // Registered after the fixture's receiver, so it shows that even the record being delivered
    // goes no further once the window is destroyed.
    TestReceiver later;
    receiver.onNotify = [&](UINotify& msg) {
        if (msg.type == L"close")
            ::DestroyWindow(hwnd);
    };
    pm().AddNotifier(&later);
    pm().SendNotify(a, L"close", 0, 0, true);
    pm().SendNotify(a, L"never", 0, 0, true);
    // The window is destroyed inside this call; peeking on the dead handle then fails, which ends
    // the loop. The fixture sets deleteOnFinal, so window and pm() must not be used from here on,
    // while hwnd is the fixture's own copy and can still be tested.
    PendingAsyncPosts();
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(receiver.Types(), L"close");
    EXPECT_TRUE(later.records.empty());
}

TEST_F(NotifyManager, FirstFilterThatClaimsAMessageEndsItsRouting)
{
    Filter first, second;
    first.claim = WM_LBUTTONDOWN;
    first.answer = 42;
    second.claim = WM_MOUSEMOVE;
    EXPECT_TRUE(pm().AddMessageFilter(&first));
    EXPECT_TRUE(pm().AddMessageFilter(&second));
    EXPECT_FALSE(pm().AddMessageFilter(nullptr));

    LRESULT lRes = 0;
    // Called directly instead of through SendMessage, so that both the handled result and the
    // filter's answer in lRes can be checked.
    EXPECT_TRUE(pm().MessageHandler(WM_LBUTTONDOWN, 0, MAKELPARAM(20, 21), lRes));
    EXPECT_EQ(lRes, 42);
    EXPECT_EQ(pm().GetMousePos().y, 21);  // the point is remembered even so
    EXPECT_EQ(second.seen.size(), 0u);
    EXPECT_EQ(log.Trace(true), "");       // the control saw nothing
    EXPECT_FALSE(pm().IsCaptured());

    // The first filter sees this message but does not claim it, so it passes to the second, which
    // does. The point lies over B, and B must still log nothing.
    EXPECT_TRUE(pm().MessageHandler(WM_MOUSEMOVE, 0, MAKELPARAM(120, 20), lRes));
    EXPECT_EQ(log.Trace(true), "");

    // Filters are locals of the test and have to be unregistered before they go out of scope. A
    // second removal of the same filter reports false.
    EXPECT_TRUE(pm().RemoveMessageFilter(&first));
    EXPECT_FALSE(pm().RemoveMessageFilter(&first));
    EXPECT_TRUE(pm().RemoveMessageFilter(&second));
    // With both filters gone, the same kind of press that was swallowed above reaches A again.
    window->Mouse(WM_LBUTTONDOWN, 20, 20, MK_LBUTTON);
    window->Mouse(WM_LBUTTONUP, 20, 20);
    EXPECT_EQ(log.Trace(), "A.setfocus A.down A.up");
}

TEST_F(NotifyManager, FilterThatRemovesAnotherFilterWhileRunning)
{
    Filter first, second;
    // The second filter is taken out before its turn, so it must not be offered even the message
    // already being routed.
    first.onMessage = [&](UINT) { pm().RemoveMessageFilter(&second); };
    pm().AddMessageFilter(&first);
    pm().AddMessageFilter(&second);
    window->Mouse(WM_MOUSEMOVE, 20, 20);
    EXPECT_EQ(first.seen.size(), 1u);
    EXPECT_TRUE(second.seen.empty());
    // TearDown destroys the window after this local is gone, and the messages that sends would
    // otherwise still be offered to it.
    pm().RemoveMessageFilter(&first);
}
