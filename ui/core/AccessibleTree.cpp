/*
 * Presents the controls of one window as a tree of numbered accessibility elements and raises the
 * events that tell clients about changes. Two maps hold the numbering, from control to entry and
 * from id back to control; structure, names and states are read from the live controls on each
 * request. Controls that tell a client nothing are left out, and their children move up to the
 * nearest element above. Notify sends most events at once but holds back reorders and rapid value
 * changes, which OnTimer sends later. There is no locking, so callers on other threads must be
 * turned away with IsOwnerThread first.
 */
#include "ui/core/AccessibleTree.h"

#include "ui/controls/Container.h"
#include "ui/controls/Control.h"
#include "ui/core/WindowManager.h"

namespace SkinUI {

namespace {

// Value changes (a progress bar moving) reach clients at most this often per control.
const DWORD kValueEventInterval = 250;
// Period of the timer that sends held-back events.
const UINT kEventTimerPeriod = 50;

// Search callback for FindControl. It compares addresses only, so pData may point to a control
// that no longer exists.
CControlUI* CALLBACK SameControl(CControlUI* pControl, LPVOID pData)
{
    return pControl == pData ? pControl : nullptr;
}

bool HasArea(const RECT& rc)
{
    return rc.right > rc.left && rc.bottom > rc.top;
}

// a lies wholly above b: it is read first whatever the layout order says.
bool WhollyAbove(const RECT& a, const RECT& b)
{
    // The area tests keep out controls that have not been laid out: an empty rectangle at 0,0
    // would otherwise count as above nearly everything and jump to the front of the reading order.
    return HasArea(a) && HasArea(b) && a.bottom <= b.top;
}

// Roles that are only words or a picture: without a name (or the focus) they tell nothing.
bool IsWordsOrPicture(LONG role)
{
    return role == AccessibleRolePane || role == AccessibleRoleStaticText || role == AccessibleRoleGraphic ||
           role == AccessibleRoleGrouping;
}

// A label names a field it stands next to: to its left on the same row, or right above it.
bool LabelsField(const RECT& label, const RECT& field)
{
    // The rows need only overlap: a label at 10,10 to 80,30 names a field at 90,8 to 200,32, as
    // the heights cross and 80 is left of 90.
    const bool sameRow = label.top < field.bottom && field.top < label.bottom && label.right <= field.left;
    // Above means a gap smaller than the field's own height and some shared width: a label ending
    // at 30 over a field from 36 to 60 has a gap of 6 against a height of 24.
    const bool above = label.bottom <= field.top && field.top - label.bottom < field.bottom - field.top &&
                       label.left < field.right && field.left < label.right;
    return sameRow || above;
}

// Roles of fields that a label before them names.
bool TakesLabel(LONG role)
{
    return role == AccessibleRoleText || role == AccessibleRoleComboBox || role == AccessibleRoleSlider;
}

// Decides whether a control becomes an element. Role none loses even with a name; a nameless
// button stays, while a nameless pane that cannot take the focus is dropped and its children take
// its place.
bool TellsSomething(const AccessibleInfo& info)
{
    if (info.role == AccessibleRoleNone) return false;
    if (!info.name.IsEmpty() || (info.state & AccessibleStateFocusable) != 0) return true;
    return !IsWordsOrPicture(info.role);
}

bool WindowHasFocus(HWND hWnd)
{
    // GetFocus sees only the calling thread's windows. Native child windows count as well, so the
    // window still has the focus while one of them is being typed in.
    const HWND focus = ::GetFocus();
    return focus != nullptr && (focus == hWnd || ::IsChild(hWnd, focus));
}

} // namespace

CAccessibleTree::CAccessibleTree(CWindowManagerUI* pManager)
    : m_pManager(pManager), m_dwThread(::GetCurrentThreadId())
{
    // The thread that owns the window is the one that counts; the creating thread stands in only
    // when there is no window yet.
    const HWND hWnd = pManager != nullptr ? pManager->GetPaintWindow() : nullptr;
    if (hWnd != nullptr) m_dwThread = ::GetWindowThreadProcessId(hWnd, nullptr);
}

void CAccessibleTree::AddRef()
{
    ::InterlockedIncrement(&m_nRef);
}

void CAccessibleTree::Release()
{
    if (::InterlockedDecrement(&m_nRef) == 0) delete this;
}

// Cuts the tree off from its manager while clients may still hold objects on it. From then on
// Exists answers false for every id and those objects report that they are not connected.
void CAccessibleTree::Disconnect()
{
    // Must be read before m_pManager is cleared, because GetWindow goes through the manager and
    // the timer could then no longer be stopped.
    const HWND hWnd = GetWindow();
    if (m_bTimerArmed && hWnd != nullptr && ::IsWindow(hWnd)) ::KillTimer(hWnd, ACCESSIBLE_EVENT_TIMER_ID);
    m_bTimerArmed = false;
    m_pManager = nullptr;
    m_entries.clear();
    m_controls.clear();
    m_sAlert.Empty();
}

HWND CAccessibleTree::GetWindow() const
{
    return m_pManager != nullptr ? m_pManager->GetPaintWindow() : nullptr;
}

bool CAccessibleTree::IsOwnerThread() const
{
    return ::GetCurrentThreadId() == m_dwThread;
}

// ---------------------------------------------------------------------------------------- elements

LONG CAccessibleTree::IdOf(CControlUI* pControl)
{
    if (pControl == nullptr) return 0;
    // Looking up a new control creates its entry; an id of 0 marks it as not yet numbered.
    Entry& entry = m_entries[pControl];
    if (entry.id == 0) {
        entry.id = m_nNextId;
        m_controls[entry.id] = pControl;
        // Ids count downwards, which keeps them apart from child positions, and the guard stops
        // the count before LONG could overflow. Forget does not return a number to the counter.
        if (m_nNextId > LONG_MIN + 1) --m_nNextId;
    }
    return entry.id;
}

CControlUI* CAccessibleTree::ControlOf(LONG id) const
{
    // Ids from AlertId upwards are reserved for elements that have no control.
    if (m_pManager == nullptr || id >= AlertId) return nullptr;
    const auto found = m_controls.find(id);
    if (found == m_controls.end()) return nullptr;
    // The pointer is only compared until the live tree shows that it is still there: a control
    // destroyed without its manager never said goodbye.
    CControlUI* root = m_pManager->GetRoot();
    if (root == nullptr) return nullptr;
    // Each lookup searches the control tree from the root, so a control that was removed gives
    // null even though its entry is still in the maps.
    return root->FindControl(SameControl, found->second, 0) == found->second ? found->second : nullptr;
}

void CAccessibleTree::Forget(CControlUI* pControl)
{
    const auto found = m_entries.find(pControl);
    if (found == m_entries.end()) return;
    // The id is read from the entry, so this map has to be cleaned before the entry is erased.
    m_controls.erase(found->second.id);
    m_entries.erase(found);
}

bool CAccessibleTree::Exists(LONG id) const
{
    if (m_pManager == nullptr) return false;
    if (id == ClientId) return true;
    // The alert exists just as long as it has text; clearing the text makes its objects answer as
    // not connected.
    if (id == AlertId) return !m_sAlert.IsEmpty();
    return ControlOf(id) != nullptr;
}

// Every ancestor must be visible as well, and the climb must end at the manager's root: a control
// in a detached branch is not shown, whatever its own flag says.
bool CAccessibleTree::IsShown(CControlUI* pControl) const
{
    if (m_pManager == nullptr || pControl == nullptr) return false;
    CControlUI* top = pControl;
    for (CControlUI* c = pControl; c != nullptr; c = c->GetParent()) {
        if (!c->IsVisible()) return false;
        top = c;
    }
    return top == m_pManager->GetRoot();
}

bool CAccessibleTree::HasElement(CControlUI* pControl)
{
    // Asked afresh each time, so a control becomes an element as soon as it gains a name, and
    // stops being one when it loses it.
    AccessibleInfo info;
    pControl->GetAccessibleInfo(info);
    return TellsSomething(info);
}

LONG CAccessibleTree::ElementOf(CControlUI* pControl)
{
    // Starts with the control itself, unlike GetParent, which starts one level up.
    for (CControlUI* c = pControl; c != nullptr; c = c->GetParent()) {
        if (HasElement(c)) return IdOf(c);
    }
    return ClientId;
}

// ---------------------------------------------------------------------------------------- structure

void CAccessibleTree::VisibleChildren(CControlUI* pControl, std::vector<CControlUI*>& items) const
{
    items.clear();
    IContainerUI* container = static_cast<IContainerUI*>(pControl->GetInterface(L"IContainer"));
    // A control that is no container is a leaf and leaves the list empty.
    if (container == nullptr) return;
    const int count = container->GetCount();
    for (int i = 0; i < count; ++i) {
        CControlUI* item = container->GetItemAt(i);
        if (item == nullptr || !item->IsVisible()) continue;
        // Insertion keeps the layout order, moving a control only past siblings it lies wholly above.
        size_t at = items.size();
        while (at > 0 && WhollyAbove(item->GetPos(), items[at - 1]->GetPos())) --at;
        // Example: with A from 40 to 60 already listed, B from 10 to 30 is put before it. A
        // control that overlaps A in height stays behind it, in layout order.
        items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), item);
    }
}

void CAccessibleTree::CollectElements(CControlUI* pControl, std::vector<LONG>& out)
{
    std::vector<CControlUI*> items;
    VisibleChildren(pControl, items);
    for (CControlUI* item : items) {
        // Stops at the first element on each branch. An unnamed pane with two buttons therefore
        // adds both buttons to this level, in the pane's place.
        if (HasElement(item)) out.push_back(IdOf(item));
        else CollectElements(item, out);
    }
}

void CAccessibleTree::GetChildren(LONG id, std::vector<LONG>& children)
{
    children.clear();
    if (m_pManager == nullptr) return;
    if (id == ClientId) {
        CControlUI* root = m_pManager->GetRoot();
        if (root != nullptr && root->IsVisible()) {
            if (HasElement(root)) children.push_back(IdOf(root));
            else CollectElements(root, children);
        }
        // Placed last so that raising or clearing the alert does not shift the positions of the
        // other children.
        if (!m_sAlert.IsEmpty()) children.push_back(AlertId);
        return;
    }
    CControlUI* control = ControlOf(id);
    // A hidden control still exists and can be described, but it lists no children.
    if (control != nullptr && IsShown(control)) CollectElements(control, children);
}

LONG CAccessibleTree::GetParent(LONG id)
{
    // The client is the top, so it has no parent within this tree; neither has an id that is gone.
    if (id == ClientId || !Exists(id)) return NoElement;
    if (id == AlertId) return ClientId;
    CControlUI* control = ControlOf(id);
    // Climbs by the same HasElement rule that CollectElements descends by, so the parent found is
    // the one whose list holds this element. ControlOf cannot be null here, since Exists has just
    // found the control.
    for (CControlUI* c = control->GetParent(); c != nullptr; c = c->GetParent()) {
        if (HasElement(c)) return IdOf(c);
    }
    return ClientId;
}

bool CAccessibleTree::Contains(LONG ancestor, LONG id)
{
    if (!Exists(id) || !Exists(ancestor)) return false;
    // An element counts as containing itself, and the client contains every element that exists.
    if (ancestor == ClientId || ancestor == id) return true;
    for (LONG up = GetParent(id); up != NoElement; up = GetParent(up)) {
        if (up == ancestor) return true;
        if (up == ClientId) return false;
    }
    return false;
}

CUIString CAccessibleTree::BorrowedLabel(LONG id)
{
    std::vector<LONG> siblings;
    GetChildren(GetParent(id), siblings);
    // Starts at 1 because the first sibling has nothing before it to borrow from.
    for (size_t i = 1; i < siblings.size(); ++i) {
        if (siblings[i] != id) continue;
        CControlUI* before = ControlOf(siblings[i - 1]);
        if (before == nullptr) break;
        AccessibleInfo label;
        before->GetAccessibleInfo(label);
        CControlUI* field = ControlOf(id);
        // Only the element directly before the field can name it, and it must be static text in a
        // fitting place; a label further back is not tried.
        if (label.role == AccessibleRoleStaticText && field != nullptr && LabelsField(before->GetPos(), field->GetPos()))
            return label.name;
        break;
    }
    return CUIString();
}

bool CAccessibleTree::IsClippedOut(CControlUI* pControl) const
{
    RECT rc = pControl->GetPos();
    if (!HasArea(rc)) return true;
    for (CControlUI* parent = pControl->GetParent(); parent != nullptr; parent = parent->GetParent()) {
        RECT clipped;
        // The rectangle shrinks to what each ancestor lets through. A row from 200 to 220 in a
        // list that ends at 150 is lost at once, while one from 140 to 160 keeps its upper half
        // and goes on.
        if (!::IntersectRect(&clipped, &rc, &parent->GetPos())) return true;
        rc = clipped;
    }
    RECT client = {0, 0, 0, 0};
    ::GetClientRect(GetWindow(), &client);
    RECT visible;
    // What the ancestors leave must also meet the window's client area; a partly visible control
    // is not clipped out.
    return !::IntersectRect(&visible, &rc, &client);
}

bool CAccessibleTree::Describe(LONG id, AccessibleInfo& info)
{
    // Reset first, so an id that is gone leaves a default description and nothing from an earlier
    // use.
    info = AccessibleInfo();
    if (!Exists(id)) return false;
    const HWND hWnd = GetWindow();
    const LONG focused = FocusedElement();
    if (id == ClientId) {
        info.role = AccessibleRoleClient;
        CControlUI* root = m_pManager->GetRoot();
        if (root != nullptr) info.name = root->GetAccessibleName();
        // The window title serves only when the root control offers no name.
        if (info.name.IsEmpty()) {
            const int length = ::GetWindowTextLengthW(hWnd);
            if (length > 0) {
                std::vector<wchar_t> text(static_cast<size_t>(length) + 1, L'\0');
                ::GetWindowTextW(hWnd, text.data(), length + 1);
                info.name = text.data();
            }
        }
        info.state = AccessibleStateFocusable;
        if (focused == ClientId) info.state |= AccessibleStateFocused;
        if (!::IsWindowVisible(hWnd)) info.state |= AccessibleStateInvisible;
        return true;
    }
    if (id == AlertId) {
        info.role = AccessibleRoleAlert;
        info.name = m_sAlert;
        return true;
    }
    CControlUI* control = ControlOf(id);
    control->GetAccessibleInfo(info);
    // These three bits depend on the window and the ancestors, so whatever the control reported is
    // dropped and they are worked out here.
    info.state &= ~(AccessibleStateFocused | AccessibleStateInvisible | AccessibleStateOffscreen);
    if (focused == id) info.state |= AccessibleStateFocused;
    // Invisible and offscreen exclude each other: clipping is looked at only for a control that is
    // shown.
    if (!IsShown(control) || !::IsWindowVisible(hWnd)) info.state |= AccessibleStateInvisible;
    else if (IsClippedOut(control)) info.state |= AccessibleStateOffscreen;
    // A field's own name wins; only a nameless field of a fitting role looks for a label beside
    // it.
    if (info.name.IsEmpty() && TakesLabel(info.role)) info.name = BorrowedLabel(id);
    return true;
}

bool CAccessibleTree::GetScreenRect(LONG id, RECT& rc)
{
    rc = RECT{0, 0, 0, 0};
    if (!Exists(id)) return false;
    const HWND hWnd = GetWindow();
    // The alert has no control and so no position of its own; it is given the whole client area.
    if (id == ClientId || id == AlertId) ::GetClientRect(hWnd, &rc);
    else rc = ControlOf(id)->GetPos();
    ::MapWindowPoints(hWnd, nullptr, reinterpret_cast<POINT*>(&rc), 2);
    return true;
}

LONG CAccessibleTree::HitTest(LONG within, POINT ptScreen)
{
    RECT rc;
    // A miss here skips the whole subtree, so a child that sticks out of its parent is not hit
    // outside it. PtInRect leaves out the right and bottom edges.
    if (!GetScreenRect(within, rc) || !::PtInRect(&rc, ptScreen)) return NoElement;
    std::vector<LONG> children;
    GetChildren(within, children);
    // Later children are painted over earlier ones.
    for (size_t i = children.size(); i-- > 0;) {
        // The alert spans the client area and comes last, so without this skip it would take every
        // hit.
        if (children[i] == AlertId) continue;
        const LONG hit = HitTest(children[i], ptScreen);
        if (hit != NoElement) return hit;
    }
    return within;
}

LONG CAccessibleTree::FocusedElement()
{
    const HWND hWnd = GetWindow();
    if (hWnd == nullptr || !WindowHasFocus(hWnd)) return NoElement;
    CControlUI* focus = m_pManager->GetFocus();
    // The window has the focus but no shown control does, so the client element itself is the
    // focused one.
    if (focus == nullptr || !IsShown(focus)) return ClientId;
    return ElementOf(focus);
}

// ---------------------------------------------------------------------------------------- alert and events

void CAccessibleTree::SetAlert(LPCWSTR pstrText)
{
    // Remembered so that a reorder is noted only when the alert appears or goes. Replacing one
    // text by another keeps the structure but still raises the alert event.
    const bool had = !m_sAlert.IsEmpty();
    m_sAlert = pstrText;
    // The alert is the client's last child while it is raised.
    if (had != !m_sAlert.IsEmpty()) {
        m_bReorderPending = true;
        ArmTimer();
    }
    const HWND hWnd = GetWindow();
    if (!m_sAlert.IsEmpty() && hWnd != nullptr && ::IsWindowVisible(hWnd)) Send(EVENT_SYSTEM_ALERT, AlertId);
}

void CAccessibleTree::Send(DWORD dwEvent, LONG id) const
{
    const HWND hWnd = GetWindow();
    // The event names the window's client object and passes the element id as its child, which
    // Resolve later accepts from the client.
    if (hWnd != nullptr) ::NotifyWinEvent(dwEvent, hWnd, OBJID_CLIENT, id);
}

void CAccessibleTree::ArmTimer()
{
    const HWND hWnd = GetWindow();
    if (m_bTimerArmed || hWnd == nullptr) return;
    // If the timer cannot be set the flag stays false and the next call tries again.
    m_bTimerArmed = ::SetTimer(hWnd, ACCESSIBLE_EVENT_TIMER_ID, kEventTimerPeriod, nullptr) != 0;
}

void CAccessibleTree::Notify(DWORD dwEvent, CControlUI* pControl)
{
    const HWND hWnd = GetWindow();
    if (hWnd == nullptr || pControl == nullptr || !::IsWindowVisible(hWnd)) return;
    switch (dwEvent) {
    case EVENT_OBJECT_SHOW:
    case EVENT_OBJECT_HIDE:
        // The control's own visibility changed; its parent's decides whether anything is seen.
        if (pControl->GetParent() == nullptr || IsShown(pControl->GetParent())) {
            // Only a flag, so a dialog showing twenty controls at once causes one reorder event,
            // not twenty.
            m_bReorderPending = true;
            ArmTimer();
        }
        return;
    case EVENT_OBJECT_FOCUS:
        // A native child holding the platform focus announces itself; so does the window.
        if (::GetFocus() == hWnd && IsShown(pControl)) Send(EVENT_OBJECT_FOCUS, ElementOf(pControl));
        return;
    case EVENT_OBJECT_VALUECHANGE: {
        if (!IsShown(pControl)) return;
        // Numbers the control first, so the entry already has the id that OnTimer will send.
        const LONG id = IdOf(pControl);
        Entry& entry = m_entries[pControl];
        const DWORD now = ::GetTickCount();
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10A is
        // 282 ms. While an event is held back, further changes merge into it, so changes at 0, 100
        // and 200 ms send the first at once and one more from 250 ms on.
        if (!entry.valuePending && now - entry.lastValueTick >= kValueEventInterval) {
            entry.lastValueTick = now;
            Send(EVENT_OBJECT_VALUECHANGE, id);
        } else {
            entry.valuePending = true;
            ArmTimer();
        }
        return;
    }
    default:
        // Other events need an element of the control's own; they are not passed up to an
        // ancestor.
        if (IsShown(pControl) && HasElement(pControl)) Send(dwEvent, IdOf(pControl));
        return;
    }
}

void CAccessibleTree::OnTimer()
{
    const DWORD now = ::GetTickCount();
    bool waiting = false;
    const bool reorder = m_bReorderPending;
    // Cleared before anything is sent, so a reorder noted during a callback is kept for the next
    // tick.
    m_bReorderPending = false;
    // Ids are gathered before sending, because a callback may add or remove entries and break the
    // loop over m_entries.
    std::vector<LONG> due;
    for (auto& item : m_entries) {
        Entry& entry = item.second;
        if (!entry.valuePending) continue;
        if (now - entry.lastValueTick < kValueEventInterval) {
            waiting = true;
            continue;
        }
        entry.valuePending = false;
        entry.lastValueTick = now;
        due.push_back(entry.id);
    }
    // Stops the timer only when no value change is still too young to send. This comes before the
    // events so that a callback can arm it again.
    if (!waiting && m_bTimerArmed) {
        const HWND hWnd = GetWindow();
        if (hWnd != nullptr) ::KillTimer(hWnd, ACCESSIBLE_EVENT_TIMER_ID);
        m_bTimerArmed = false;
    }
    // Sent last: a client's in-process hook may call back into the tree (and change it) meanwhile.
    AddRef(); // the manager may go away in such a call
    if (reorder) Send(EVENT_OBJECT_REORDER, ClientId);
    for (LONG id : due) {
        // Looked up again for each id, as an earlier event in this loop may have led to the
        // control being hidden or destroyed.
        CControlUI* control = ControlOf(id);
        if (control != nullptr && IsShown(control)) Send(EVENT_OBJECT_VALUECHANGE, id);
    }
    // May delete the tree, so no member can be touched after it.
    Release();
}

} // namespace SkinUI
