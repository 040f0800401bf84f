#pragma once

// The accessibility tree of one window manager: which controls screen readers see, in which order,
// what each of them is, and the events that wait for their turn. The COM objects that clients hold
// (AccessibleObject.h) name their element by id and share this record with the manager by reference
// count, so an object may outlive the manager and its controls and then answers "not connected".
//
// Elements: the window's client (id 0), the alert while one is raised, and the controls shown. A
// control is shown when it and every ancestor up to the root are visible; it has an element of its own
// when its GetAccessibleInfo says something (a role other than none, and a name or the focus for the
// roles that are only words or pictures); a control without one lends its place to its children.
// Children follow the layout order, except that a control lying wholly above a sibling comes first
// (floating controls are read where they are seen). Controls carry negative ids, given on first use and
// never reused, so an event names the same control however the tree changes until a client asks.
//
// Everything runs on the window's thread; the COM objects check that they are called there.

#include <windows.h>

#include <map>
#include <vector>

#include "ui/core/AccessibleInfo.h"

namespace SkinUI {

class CControlUI;
class CWindowManagerUI;

class CAccessibleTree
{
public:
    static constexpr LONG ClientId = 0;   // the window's client (CHILDID_SELF)
    static constexpr LONG AlertId = -1;   // the alert raised last
    static constexpr LONG NoElement = 1;  // no element (positive ids are positions, never elements)

    // A tree for the manager, with one reference (the manager's).
    explicit CAccessibleTree(CWindowManagerUI* pManager);
    CAccessibleTree(const CAccessibleTree&) = delete;
    CAccessibleTree& operator=(const CAccessibleTree&) = delete;

    // One more holder.
    void AddRef();
    // One holder less; the last one deletes the record.
    void Release();

    // ---- connection

    // The manager is going away: every element answers "not connected" from now on.
    void Disconnect();
    // The manager, null once disconnected.
    CWindowManagerUI* GetManager() const { return m_pManager; }
    // The managed window, null once disconnected.
    HWND GetWindow() const;
    // Whether the caller runs on the window's thread.
    bool IsOwnerThread() const;

    // ---- elements

    // The id of a control (assigned on first use); 0 for null.
    LONG IdOf(CControlUI* pControl);
    // The control of an id when it still lives in the attached tree, else null.
    CControlUI* ControlOf(LONG id) const;
    // Drops a control being destroyed.
    void Forget(CControlUI* pControl);
    // Whether an id names an element that exists: the client, the raised alert, a control of the tree.
    bool Exists(LONG id) const;
    // Whether the control and all its ancestors are visible and it belongs to the attached tree.
    bool IsShown(CControlUI* pControl) const;
    // Whether the control has an element of its own (it must also be shown to be seen).
    bool HasElement(CControlUI* pControl);
    // The element standing for a control: its own, else its nearest ancestor's, else the client's.
    LONG ElementOf(CControlUI* pControl);

    // ---- structure

    // The children of an element in reading order.
    void GetChildren(LONG id, std::vector<LONG>& children);
    // The element an element belongs to: the client for the top level, NoElement for the client.
    LONG GetParent(LONG id);
    // Whether id is ancestor itself or lies below it.
    bool Contains(LONG ancestor, LONG id);
    // Everything a client asks about an element, states of the tree (focus, visibility, clipping) and
    // a borrowed label name included; false when the element does not exist.
    bool Describe(LONG id, AccessibleInfo& info);
    // The element's rectangle in screen coordinates; false when it does not exist.
    bool GetScreenRect(LONG id, RECT& rc);
    // The deepest element under a screen point within an element; NoElement outside it.
    LONG HitTest(LONG within, POINT ptScreen);
    // The element with the keyboard focus, NoElement while the window (or a child of it) has none.
    LONG FocusedElement();

    // ---- alert

    // Raises (text) or withdraws (null or empty) the alert; a raised one is announced at once.
    void SetAlert(LPCWSTR pstrText);
    // The alert's text, empty when none is raised.
    const CUIString& GetAlertText() const { return m_sAlert; }

    // ---- events

    // An event about a control (see CWindowManagerUI::NotifyAccessibleEvent).
    void Notify(DWORD dwEvent, CControlUI* pControl);
    // ACCESSIBLE_EVENT_TIMER_ID: sends what was held back and is due.
    void OnTimer();

private:
    ~CAccessibleTree() = default;

    struct Entry
    {
        LONG id = 0;
        DWORD lastValueTick = 0;    // when the last value change went out
        bool valuePending = false;  // a value change waits for its turn
    };

    // The visible children of a control, in reading order, elements or not.
    void VisibleChildren(CControlUI* pControl, std::vector<CControlUI*>& items) const;
    // Appends the elements among pControl's children, lending the place of those without one.
    void CollectElements(CControlUI* pControl, std::vector<LONG>& out);
    // A name for an unnamed field: the static text right before it that stands next to it.
    CUIString BorrowedLabel(LONG id);
    // Whether the control's rectangle is cut away by its ancestors or the window.
    bool IsClippedOut(CControlUI* pControl) const;
    // Sends one event for an element.
    void Send(DWORD dwEvent, LONG id) const;
    // Starts the timer for held-back events unless it runs.
    void ArmTimer();

    LONG m_nRef = 1;
    CWindowManagerUI* m_pManager;
    DWORD m_dwThread;
    LONG m_nNextId = -2;
    std::map<CControlUI*, Entry> m_entries;
    std::map<LONG, CControlUI*> m_controls;
    CUIString m_sAlert;
    bool m_bReorderPending = false;
    bool m_bTimerArmed = false;
};

} // namespace SkinUI
