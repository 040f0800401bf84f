// The accessibility tree of a real window built from a layout, read as a screen reader reads it:
// AccessibleObjectFromWindow on the window, then the client's children, properties and events.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/core/AccessibleTestSupport.h"
#include "tests/core/WindowManagerTestHost.h"
#include "ui/controls/Container.h"
#include "ui/controls/Control.h"
#include "ui/controls/Option.h"
#include "ui/controls/Progress.h"
#include "ui/core/Notify.h"
#include "ui/core/WindowManager.h"
#include "ui/markup/DialogBuilder.h"

using namespace AccessibleTest;
using SkinUI::CControlUI;

namespace {

// A column under a 30-pixel top band; "close" floats in that band but comes last in the layout.
const wchar_t kLayout[] =
    L"<Window size=\"400,300\"><VerticalLayout name=\"root\" inset=\"0,30,0,0\">"
    L"<Label name=\"title\" text=\"Welcome\" height=\"30\"/>"
    L"<Label name=\"markup\" showhtml=\"true\" text=\"Read {b}this{/b} first\" height=\"20\"/>"
    L"<Control height=\"10\"/>"
    L"<Label name=\"hidden\" text=\"Hidden\" visible=\"false\" height=\"20\"/>"
    L"<Control height=\"40\"/>"
    L"<Label name=\"pathLabel\" text=\"Destination folder\" height=\"20\"/>"
    L"<HorizontalLayout height=\"30\">"
    L"<Edit name=\"path\" text=\"C:\\Apps\"/><Button name=\"browse\" text=\"Browse\" width=\"80\"/>"
    L"</HorizontalLayout>"
    L"<VerticalLayout name=\"options\" accname=\"Options\" height=\"60\">"
    L"<CheckBox name=\"run\" text=\"Run it\" selected=\"true\" height=\"30\"/>"
    L"<Option name=\"a\" group=\"g\" text=\"A\" height=\"30\"/>"
    L"</VerticalLayout>"
    L"<Progress name=\"bar\" min=\"0\" max=\"200\" value=\"90\" height=\"10\"/>"
    L"<Button name=\"off\" text=\"Off\" enabled=\"false\" height=\"20\"/>"
    L"<Button name=\"close\" float=\"true\" pos=\"360,4,390,24\" tooltip=\"Close\" keyboard=\"false\"/>"
    L"</VerticalLayout></Window>";

// The notifications of the tree, as "type:name".
class Log : public SkinUI::INotifyUI
{
public:
    // Other types are left out, so the exact comparisons in the tests depend on clicks and
    // selection changes alone.
    void Notify(SkinUI::UINotify& msg) override
    {
        if (msg.type == L"click" || msg.type == L"selectchanged")
            entries.push_back(std::wstring(msg.type.GetData()) + L":" + msg.sender->GetName().GetData());
    }
    std::vector<std::wstring> entries;
};

// Gives each test a fresh window built from kLayout, already painted, and the client object a
// screen reader would get for it. The tests address elements in two ways: positive numbers are
// positions counted from 1, negative ones are the ids that events carry, and CHILDID_SELF means
// the object itself.
class AccessibleTree : public ::testing::Test
{
protected:
    // The order matters: the tree is attached before the paint that lays it out, and the client is
    // fetched only after that, so the rectangles and shown controls it reports are settled.
    void SetUp() override
    {
        m_host.reset(new SkinUITest::ManagerHost(400, 300, WS_POPUP | WS_VISIBLE, 0, nullptr, 50, 40));
        SkinUI::CDialogBuilder builder;
        CControlUI* root = builder.Create(kLayout, nullptr, &pm(), nullptr);
        ASSERT_NE(root, nullptr);
        pm().AttachDialog(root);
        // Attached once the tree is built, so the log holds nothing from applying the layout's
        // attributes, such as the check box that starts selected.
        pm().AddNotifier(&m_log);
        Paint();
        m_client = ClientOf(hwnd());
        ASSERT_TRUE(m_client);
    }
    // Releases the client while its window still exists. A test may have destroyed the host
    // already; resetting it again does nothing.
    void TearDown() override
    {
        m_client.Reset();
        m_host.reset();
    }
    SkinUI::CWindowManagerUI& pm() { return m_host->pm; }
    HWND hwnd() const { return m_host->hwnd(); }
    // UpdateWindow paints before it returns, but only if some area is invalid, hence the
    // invalidation first. No message pumping is needed, so no posted work runs by accident.
    void Paint()
    {
        ::InvalidateRect(hwnd(), nullptr, FALSE);
        ::UpdateWindow(hwnd());
    }
    CControlUI* Find(const wchar_t* name) { return pm().FindControlByName(name); }
    // The same id that events carry for the control. It is negative, so it cannot be mistaken for
    // a position among the children.
    LONG Id(const wchar_t* name) { return pm().GetAccessibleId(Find(name)); }
    IAccessible* client() { return m_client.Get(); }

    // Declared first and so destroyed last: COM has to stay initialised until the interface
    // pointers below are released.
    ComScope m_com;
    std::unique_ptr<SkinUITest::ManagerHost> m_host;
    Log m_log;
    Ref<IAccessible> m_client;
};

// One expected element: control is the name in the layout, used to find the control; name is what
// a screen reader would say.
struct Element
{
    const wchar_t* control;
    LONG role;
    const wchar_t* name;
};

// Compares the children of an object with a list, in order, asking for each name twice: from the
// child object and from the parent by position. A failed ASSERT here ends only this helper, not
// the test that called it.
void ExpectElements(HWND hwnd, SkinUI::CWindowManagerUI& pm, IAccessible* parent, const std::vector<Element>& expected)
{
    std::vector<Ref<IAccessible>> children = Children(parent);
    // Checked before the loop, which indexes both lists with the same counter.
    ASSERT_EQ(children.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const Element& e = expected[i];
        SCOPED_TRACE(e.control);
        ASSERT_TRUE(children[i]);
        EXPECT_EQ(Role(children[i].Get()), e.role);
        EXPECT_EQ(Name(children[i].Get()), e.name);
        // The same element by position on its parent, in screen coordinates of the control.
        EXPECT_EQ(Name(parent, static_cast<LONG>(i + 1)), e.name);
        // GetPos is relative to the window's client area while accLocation answers in screen
        // coordinates, so the expected side is converted.
        const RECT want = ScreenRect(hwnd, pm.FindControlByName(e.control)->GetPos());
        const RECT got = Location(children[i].Get());
        EXPECT_TRUE(::EqualRect(&want, &got)) << got.left << "," << got.top << " " << got.right << "," << got.bottom;
    }
}

} // namespace

TEST_F(AccessibleTree, ClientListsTheShownControlsInReadingOrder)
{
    EXPECT_EQ(Role(client()), ROLE_SYSTEM_CLIENT);
    // The float above the column is read first; spacers, layouts and the hidden label have no
    // element; the unnamed edit takes the label above it; the icon button its tooltip.
    ExpectElements(hwnd(), pm(), client(),
                   {{L"close", ROLE_SYSTEM_PUSHBUTTON, L"Close"},
                    {L"title", ROLE_SYSTEM_STATICTEXT, L"Welcome"},
                    {L"markup", ROLE_SYSTEM_STATICTEXT, L"Read this first"},
                    {L"pathLabel", ROLE_SYSTEM_STATICTEXT, L"Destination folder"},
                    {L"path", ROLE_SYSTEM_TEXT, L"Destination folder"},
                    {L"browse", ROLE_SYSTEM_PUSHBUTTON, L"Browse"},
                    {L"options", ROLE_SYSTEM_GROUPING, L"Options"},
                    {L"bar", ROLE_SYSTEM_PROGRESSBAR, L""},
                    {L"off", ROLE_SYSTEM_PUSHBUTTON, L"Off"}});
    // Position 7 is the "options" group. Its two buttons are listed only under it, whereas the
    // edit and the browse button, whose row has no element, are listed on the client directly.
    Ref<IAccessible> group = ChildObject(client(), 7);
    ASSERT_TRUE(group);
    ExpectElements(hwnd(), pm(), group.Get(),
                   {{L"run", ROLE_SYSTEM_CHECKBUTTON, L"Run it"}, {L"a", ROLE_SYSTEM_RADIOBUTTON, L"A"}});
}

TEST_F(AccessibleTree, EveryElementTellsItsStateValueAndDefaultAction)
{
    // The bits in set must all be on and those in clear all off; a bit named in neither is not
    // checked. The bar stands at 90 in a range of 0 to 200, hence "45%". The disabled button still
    // names its action, and the close button is not focusable because the layout sets keyboard to
    // false.
    struct Row
    {
        const wchar_t* control;
        const wchar_t* value;
        const wchar_t* action;
        LONG set;
        LONG clear;
    } const rows[] = {
        {L"title", L"", L"", STATE_SYSTEM_READONLY, STATE_SYSTEM_FOCUSABLE},
        {L"path", L"C:\\Apps", L"", STATE_SYSTEM_FOCUSABLE, STATE_SYSTEM_READONLY | STATE_SYSTEM_PROTECTED},
        {L"browse", L"", L"Press", STATE_SYSTEM_FOCUSABLE, STATE_SYSTEM_UNAVAILABLE},
        {L"run", L"", L"Uncheck", STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_CHECKED, 0},
        {L"a", L"", L"Select", STATE_SYSTEM_FOCUSABLE, STATE_SYSTEM_CHECKED},
        {L"bar", L"45%", L"", STATE_SYSTEM_READONLY, STATE_SYSTEM_FOCUSABLE},
        {L"off", L"", L"Press", STATE_SYSTEM_UNAVAILABLE, STATE_SYSTEM_FOCUSABLE},
        {L"close", L"", L"Press", 0, STATE_SYSTEM_FOCUSABLE},
        {L"hidden", L"", L"", STATE_SYSTEM_INVISIBLE, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.control);
        // Addressed by the id that events carry, as a client does after an event.
        const LONG id = Id(row.control);
        // The hidden label gets an id too: it is missing from the list of children but still
        // answers when addressed this way.
        ASSERT_LT(id, 0);
        const LONG state = State(client(), id);
        EXPECT_EQ(state & row.set, row.set);
        EXPECT_EQ(state & row.clear, 0);
        EXPECT_EQ(Value(client(), id), row.value);
        EXPECT_EQ(DefaultAction(client(), id), row.action);
    }
}

TEST_F(AccessibleTree, NavigationHitTestsAndParentsAgreeWithTheChildren)
{
    VARIANT end;
    ASSERT_EQ(client()->accNavigate(NAVDIR_FIRSTCHILD, Child(CHILDID_SELF), &end), S_OK);
    ASSERT_EQ(end.vt, VT_DISPATCH);
    Ref<IAccessible> first;
    // QueryInterface adds a reference of its own, so the one that came in the VARIANT is released
    // separately.
    end.pdispVal->QueryInterface(IID_IAccessible, first.Out());
    end.pdispVal->Release();
    EXPECT_EQ(Name(first.Get()), L"Close");
    // Starts from child 2, the title, so the next one is the third element.
    ASSERT_EQ(client()->accNavigate(NAVDIR_NEXT, Child(2), &end), S_OK);
    ASSERT_EQ(end.vt, VT_DISPATCH);
    EXPECT_EQ(Name(reinterpret_cast<IAccessible*>(end.pdispVal)), L"Read this first");
    end.pdispVal->Release();
    // There is nothing before the first child, which is told by S_FALSE and not by an error.
    EXPECT_EQ(client()->accNavigate(NAVDIR_PREVIOUS, Child(1), &end), S_FALSE);
    // The last element is the disabled button: the close button ends the layout but is read first.
    EXPECT_EQ(client()->accNavigate(NAVDIR_LASTCHILD, Child(CHILDID_SELF), &end), S_OK);
    EXPECT_EQ(Name(reinterpret_cast<IAccessible*>(end.pdispVal)), L"Off");
    end.pdispVal->Release();

    // The deepest element under a point; the client itself between elements; nothing outside.
    const RECT run = ScreenRect(hwnd(), Find(L"run")->GetPos());
    VARIANT hit;
    // The middle of the check box also lies inside the "Options" group, and the answer has to be
    // the inner of the two.
    ASSERT_EQ(client()->accHitTest((run.left + run.right) / 2, (run.top + run.bottom) / 2, &hit), S_OK);
    ASSERT_EQ(hit.vt, VT_DISPATCH);
    Ref<IAccessible> runObject;
    hit.pdispVal->QueryInterface(IID_IAccessible, runObject.Out());
    hit.pdispVal->Release();
    EXPECT_EQ(Name(runObject.Get()), L"Run it");
    // The column starts at 30; the title, the markup label and the first spacer take 60 pixels and
    // the hidden label none. The second spacer therefore covers 90 to 130, and y = 100 falls where
    // no element is.
    const RECT spacer = ScreenRect(hwnd(), RECT{10, 100, 20, 105});
    ASSERT_EQ(client()->accHitTest(spacer.left, spacer.top, &hit), S_OK);
    EXPECT_EQ(hit.vt, VT_I4);
    EXPECT_EQ(hit.lVal, CHILDID_SELF);
    // The check box starts at the left edge of the client area, so 100 pixels further left is
    // outside the window.
    EXPECT_EQ(client()->accHitTest(run.left - 100, run.top, &hit), S_FALSE);

    // Parents: the group, the client, and the system's object of the window.
    Ref<IDispatch> up;
    // Out releases what the pointer held before, so the same variable can serve for each step
    // upwards.
    ASSERT_EQ(runObject->get_accParent(reinterpret_cast<IDispatch**>(up.Out())), S_OK);
    Ref<IAccessible> group;
    up->QueryInterface(IID_IAccessible, group.Out());
    EXPECT_EQ(Name(group.Get()), L"Options");
    ASSERT_EQ(group->get_accParent(reinterpret_cast<IDispatch**>(up.Out())), S_OK);
    Ref<IAccessible> top;
    up->QueryInterface(IID_IAccessible, top.Out());
    EXPECT_EQ(Role(top.Get()), ROLE_SYSTEM_CLIENT);
    ASSERT_EQ(client()->get_accParent(reinterpret_cast<IDispatch**>(up.Out())), S_OK);
    Ref<IAccessible> window;
    up->QueryInterface(IID_IAccessible, window.Out());
    ASSERT_TRUE(window);
    // Wine's window object answers E_NOTIMPL for its role (Windows answers ROLE_SYSTEM_WINDOW).
    const LONG windowRole = Role(window.Get());
    EXPECT_TRUE(windowRole == ROLE_SYSTEM_WINDOW || windowRole == -1) << windowRole;

    // Children out of range, unknown ids and ids outside the object are refused.
    BSTR name = nullptr;
    // The client has nine children, so 10 is the first position out of range.
    EXPECT_EQ(client()->get_accName(Child(10), &name), E_INVALIDARG);
    EXPECT_EQ(client()->get_accName(Child(-9999), &name), E_INVALIDARG);
    // The id is valid on the client, but the browse button is not inside the group, and an object
    // answers only for itself and what it contains.
    EXPECT_EQ(group->get_accName(Child(Id(L"browse")), &name), E_INVALIDARG);
    // Refused calls must not hand out a string: the pointer is still null and reads as empty.
    EXPECT_EQ(TakeString(name), L"");
    EXPECT_EQ(Name(group.Get(), Id(L"run")), L"Run it");
}

TEST_F(AccessibleTree, DefaultActionDoesWhatAClickDoesOnceTheClientReturned)
{
    EXPECT_EQ(client()->accDoDefaultAction(Child(Id(L"browse"))), S_OK);
    EXPECT_TRUE(m_log.entries.empty()); // the client does not wait for what the click starts
    // Even with 0 the loop runs once and empties the queue, which is where the posted click is
    // carried out.
    PumpFor(0);
    EXPECT_EQ(m_log.entries, std::vector<std::wstring>{L"click:browse"});
    EXPECT_EQ(pm().GetFocus(), Find(L"browse"));

    m_log.entries.clear();
    EXPECT_EQ(client()->accDoDefaultAction(Child(Id(L"run"))), S_OK);
    PumpFor(0);
    // The click is reported before the change of selection that it causes.
    EXPECT_EQ(m_log.entries, (std::vector<std::wstring>{L"click:run", L"selectchanged:run"}));
    EXPECT_FALSE(static_cast<SkinUI::COptionUI*>(Find(L"run"))->IsSelected());
    // The action is named after what it would do next, so it turns from "Uncheck" to "Check" with
    // the state.
    EXPECT_EQ(DefaultAction(client(), Id(L"run")), L"Check");

    m_log.entries.clear();
    // The codes differ on purpose: a disabled button has an action that cannot run now, while a
    // label and the client have none at all.
    EXPECT_EQ(client()->accDoDefaultAction(Child(Id(L"off"))), E_FAIL);
    EXPECT_EQ(client()->accDoDefaultAction(Child(Id(L"title"))), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(client()->accDoDefaultAction(Child(CHILDID_SELF)), DISP_E_MEMBERNOTFOUND);
    // Gives a wrongly posted click the chance to arrive before the log is found empty.
    PumpFor(0);
    EXPECT_TRUE(m_log.entries.empty());
}

TEST_F(AccessibleTree, ObjectsOfGoneControlsAndOfAGoneManagerAnswerNotConnected)
{
    // These references outlive their controls below, as a screen reader's may. The objects must
    // then answer with an error instead of reaching a deleted control.
    Ref<IAccessible> browse = ChildObject(client(), Id(L"browse"));
    Ref<IAccessible> run = ChildObject(client(), Id(L"run"));
    Ref<IAccessible> bar = ChildObject(client(), Id(L"bar"));
    ASSERT_TRUE(browse && run && bar);
    CControlUI* browseControl = Find(L"browse");
    auto* row = static_cast<SkinUI::CContainerUI*>(browseControl->GetParent()->GetInterface(L"Container"));
    // The removed control is not deleted on the spot but in work the manager does later, so the
    // messages have to run before its object is asked.
    ASSERT_TRUE(row->Remove(browseControl));
    PumpFor(0); // the delayed cleanup deletes it
    BSTR text = nullptr;
    EXPECT_EQ(browse->get_accName(Child(CHILDID_SELF), &text), CO_E_OBJNOTCONNECTED);
    // Losing one control must not disconnect the objects of the others.
    EXPECT_EQ(Name(run.Get()), L"Run it");

    // A control taken out of the tree and destroyed without its manager leaves nothing behind.
    CControlUI* barControl = Find(L"bar");
    auto* column = static_cast<SkinUI::CContainerUI*>(barControl->GetParent()->GetInterface(L"Container"));
    // With true the control survives its removal, so the test can cut it off from the manager and
    // delete it by hand.
    ASSERT_TRUE(column->Remove(barControl, true));
    barControl->SetManager(nullptr, nullptr, false);
    barControl->Delete();
    EXPECT_EQ(bar->get_accValue(Child(CHILDID_SELF), &text), CO_E_OBJNOTCONNECTED);

    // Destroys the window and its manager while the client and the check box objects are still
    // held.
    m_host.reset();
    long count = 0;
    EXPECT_EQ(client()->get_accChildCount(&count), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(run->get_accName(Child(CHILDID_SELF), &text), CO_E_OBJNOTCONNECTED);
    VARIANT hit;
    EXPECT_EQ(client()->accHitTest(0, 0, &hit), CO_E_OBJNOTCONNECTED);
    // None of the failing calls wrote a string, so there is nothing to free.
    EXPECT_EQ(text, nullptr);
}

TEST_F(AccessibleTree, OtherThreadsAreTurnedAway)
{
    // The bare pointer is handed over without marshalling, so the call really runs on the other
    // thread and the object itself has to refuse it.
    IAccessible* direct = client();
    // Starts as success, so the expected error can only come from the call. It is read after join,
    // when the other thread can no longer write it.
    HRESULT hr = S_OK;
    std::thread other([&] {
        long count = 0;
        hr = direct->get_accChildCount(&count);
    });
    other.join();
    EXPECT_EQ(hr, RPC_E_WRONG_THREAD);
}

TEST_F(AccessibleTree, ChangesReachClientsAsEventsOfTheControlsIds)
{
    // Created after the window was set up, so the counts below start from the changes made in this
    // test.
    WinEventLog events;
    ASSERT_TRUE(events.IsHooked());
    Find(L"title")->SetText(L"Hello");
    // A control that is not shown has no element, so its new text must not be announced.
    Find(L"hidden")->SetText(L"Still hidden");
    Find(L"off")->SetEnabled(true);
    static_cast<SkinUI::COptionUI*>(Find(L"run"))->Selected(false, false); // as the mirroring sets it
    // The hook is out of context: its events reach the log only while this thread pumps messages.
    PumpFor(0);
    EXPECT_EQ(events.Count(hwnd(), EVENT_OBJECT_NAMECHANGE, Id(L"title")), 1);
    EXPECT_EQ(events.Count(hwnd(), EVENT_OBJECT_NAMECHANGE, Id(L"hidden")), 0);
    EXPECT_EQ(events.Count(hwnd(), EVENT_OBJECT_STATECHANGE, Id(L"off")), 1);
    EXPECT_EQ(events.Count(hwnd(), EVENT_OBJECT_STATECHANGE, Id(L"run")), 1);
    EXPECT_EQ(Name(client(), Id(L"title")), L"Hello");

    // A bar that moves many times at once is told of at once, then once more with where it ended.
    auto* bar = static_cast<SkinUI::CProgressUI*>(Find(L"bar"));
    // Five changes, from 100 to 180, give two events: one at once and one after a pause. The value
    // read at the end is the last one, 180 of 200, or 90%.
    for (int v = 100; v <= 180; v += 20) bar->SetValue(v);
    PumpFor(0);
    EXPECT_EQ(events.Count(hwnd(), EVENT_OBJECT_VALUECHANGE, Id(L"bar")), 1);
    // Waits long enough for the held-back event to be sent.
    PumpFor(600);
    EXPECT_EQ(events.Count(hwnd(), EVENT_OBJECT_VALUECHANGE, Id(L"bar")), 2);
    EXPECT_EQ(Value(client(), Id(L"bar")), L"90%");

    // Hiding a control reorders the client; the edit loses the label that no longer stands by it.
    events.Clear();
    Find(L"pathLabel")->SetVisible(false);
    // Hiding takes effect on the layout at the next paint, so the order of the children is looked
    // at again only after it.
    Paint();
    PumpFor(150);
    EXPECT_EQ(events.Count(hwnd(), EVENT_OBJECT_REORDER, CHILDID_SELF), 1);
    EXPECT_EQ(Name(client(), Id(L"path")), L"");

    // The alert is announced and stays the client's last child until it is withdrawn.
    const long before = ChildCount(client());
    pm().RaiseAccessibleAlert(L"Setup was completed successfully.");
    PumpFor(0);
    ASSERT_EQ(events.Of(hwnd(), EVENT_SYSTEM_ALERT).size(), 1u);
    // The alert belongs to no control that could be looked up by name, so its id is taken from the
    // event.
    const LONG alert = events.Of(hwnd(), EVENT_SYSTEM_ALERT)[0].child;
    EXPECT_EQ(Role(client(), alert), ROLE_SYSTEM_ALERT);
    EXPECT_EQ(Name(client(), alert), L"Setup was completed successfully.");
    EXPECT_EQ(ChildCount(client()), before + 1);
    EXPECT_EQ(Name(client(), before + 1), L"Setup was completed successfully.");
    // A null text withdraws the alert; its id then no longer answers, which State reports as -1.
    pm().RaiseAccessibleAlert(nullptr);
    EXPECT_EQ(ChildCount(client()), before);
    EXPECT_EQ(State(client(), alert), -1);
}

// Moves the real keyboard focus.
TEST_F(AccessibleTree, FocusSerialEventsAndAccFocusFollowTab)
{
    // The first paint already moved the focus to the first tab stop: start again from none.
    ::SetForegroundWindow(hwnd());
    pm().SetFocus(nullptr, true);
    // The window itself has to hold the system's focus, or the focus events below would not be
    // raised for it.
    ASSERT_EQ(::GetFocus(), hwnd());
    VARIANT none;
    ASSERT_EQ(client()->get_accFocus(&none), S_OK);
    EXPECT_EQ(none.vt, VT_I4); // the client itself
    WinEventLog events;
    // The edit takes the focus into its native window, which answers for the control it edits.
    pm().SetNextTabControl(true);
    // The edit is the first tab stop, because the close button does not take the keyboard.
    ASSERT_EQ(pm().GetFocus(), Find(L"path"));
    // Fetched only now that the edit has the focus, since its native window is what holds it.
    HWND native = Find(L"path")->GetNativeWindow();
    ASSERT_NE(native, nullptr);
    Ref<IAccessible> edit = ClientOf(native);
    ASSERT_TRUE(edit);
    EXPECT_EQ(Role(edit.Get()), ROLE_SYSTEM_TEXT);
    EXPECT_EQ(Name(edit.Get()), L"Destination folder");
    EXPECT_EQ(Value(edit.Get()), L"C:\\Apps");
    EXPECT_NE(State(edit.Get()) & STATE_SYSTEM_FOCUSED, 0);

    // The next two stops in the layout. Each has to be named by the latest focus event and by
    // get_accFocus alike.
    for (const wchar_t* name : {L"browse", L"run"}) {
        SCOPED_TRACE(name);
        pm().SetNextTabControl(true);
        PumpFor(0);
        ASSERT_EQ(pm().GetFocus(), Find(name));
        // Only the last event is compared, so earlier ones from the same run may stay in the log.
        const std::vector<WinEvent> focus = events.Of(hwnd(), EVENT_OBJECT_FOCUS);
        ASSERT_FALSE(focus.empty());
        EXPECT_EQ(focus.back().child, Id(name));
        VARIANT v;
        ASSERT_EQ(client()->get_accFocus(&v), S_OK);
        ASSERT_EQ(v.vt, VT_DISPATCH);
        EXPECT_NE(State(reinterpret_cast<IAccessible*>(v.pdispVal)) & STATE_SYSTEM_FOCUSED, 0);
        // The VARIANT carries a reference that belongs to the caller.
        v.pdispVal->Release();
    }
    // Coming back to the window names the control that kept the focus.
    HWND other = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ::SetFocus(other);
    // Cleared after the focus has left, so that what follows comes from the return alone.
    events.Clear();
    ::SetFocus(hwnd());
    PumpFor(0);
    const std::vector<WinEvent> back = events.Of(hwnd(), EVENT_OBJECT_FOCUS);
    ASSERT_FALSE(back.empty());
    EXPECT_EQ(back.back().child, Id(L"run"));
    ::DestroyWindow(other);
}

// A slider and a date picker under their labels: read by the label, their number and date as the
// value; a drag of the slider is told as a value change of its element.
TEST(AccessibleTreeFields, SliderAndDatePickerTellTheirValues)
{
    // Declared before the host and the client, so it ends after both: the client is released
    // first, then the window goes, then COM.
    ComScope com;
    SkinUITest::ManagerHost host(300, 200, WS_POPUP | WS_VISIBLE, 0, nullptr, 50, 40);
    SkinUI::CDialogBuilder builder;
    CControlUI* root = builder.Create(
        L"<Window size=\"300,200\"><VerticalLayout>"
        L"<Label text=\"Volume\" height=\"20\"/>"
        L"<Slider name=\"volume\" min=\"0\" max=\"100\" value=\"20\" width=\"200\" height=\"20\" thumbsize=\"10,10\"/>"
        L"<Label text=\"Start date\" height=\"20\"/>"
        L"<DateTime name=\"date\" text=\"2026-12-26\" width=\"120\" height=\"24\"/>"
        L"<Control/></VerticalLayout></Window>",
        nullptr, &host.pm, nullptr);
    ASSERT_NE(root, nullptr);
    host.pm.AttachDialog(root);
    ::InvalidateRect(host.hwnd(), nullptr, FALSE);
    ::UpdateWindow(host.hwnd());
    Ref<IAccessible> client = ClientOf(host.hwnd());
    ASSERT_TRUE(client);
    CControlUI* volume = host.pm.FindControlByName(L"volume");
    const LONG volumeId = host.pm.GetAccessibleId(volume);
    // The labels have no names in the layout; they are tied to the fields only by standing right
    // above them.
    const LONG dateId = host.pm.GetAccessibleId(host.pm.FindControlByName(L"date"));
    EXPECT_EQ(Role(client.Get(), volumeId), ROLE_SYSTEM_SLIDER);
    EXPECT_EQ(Name(client.Get(), volumeId), L"Volume");
    EXPECT_EQ(Value(client.Get(), volumeId), L"20");
    // The date picker is presented as a combo box whose value is its text.
    EXPECT_EQ(Role(client.Get(), dateId), ROLE_SYSTEM_COMBOBOX);
    EXPECT_EQ(Name(client.Get(), dateId), L"Start date");
    EXPECT_EQ(Value(client.Get(), dateId), L"2026-12-26");

    WinEventLog events;
    // The position is relative to the client area, as mouse messages expect, so it can be used
    // without conversion.
    const RECT rc = volume->GetPos();
    // The drag runs along the middle of the slider. It is 200 wide, so pressing at 100 is half way
    // and letting go at 150 is three quarters.
    const int y = (rc.top + rc.bottom) / 2;
    ::SendMessageW(host.hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(rc.left + 100, y));
    ::SendMessageW(host.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rc.left + 100, y));
    ::SendMessageW(host.hwnd(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(rc.left + 150, y));
    ::SendMessageW(host.hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(rc.left + 150, y));
    // Leaves time for a value event held back during the drag to be sent.
    PumpFor(600);
    const int value = static_cast<SkinUI::CProgressUI*>(volume)->GetValue();
    // Only "above half" is demanded, as the exact number depends on how the thumb's width enters
    // the sum. The accessible value is then compared with the number the control reports.
    EXPECT_GT(value, 50);
    EXPECT_EQ(Value(client.Get(), volumeId), std::to_wstring(value));
    // How many events a drag gives depends on timing, so one is enough.
    EXPECT_GE(events.Count(host.hwnd(), EVENT_OBJECT_VALUECHANGE, volumeId), 1);
}
