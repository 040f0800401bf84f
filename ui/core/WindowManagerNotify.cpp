// Notifications of the window manager: receivers, message filters, synchronous and queued delivery
// with merging, and the private message that flushes the queue and the delayed cleanup.
//
// A receiver or an OnNotify delegate may delete controls or destroy the window and its manager; the
// delivery loops check their DeliveryGuard after every callback (see WindowManagerInput.cpp).

#include "ui/core/WindowManager.h"

#include <memory>

#include "ui/controls/Control.h"
#include "ui/core/Notify.h"

namespace SkinUI {

bool CWindowManagerUI::AddNotifier(INotifyUI* pControl)
{
    if (pControl == nullptr)
        return false;
    return m_aNotifiers.Add(pControl);
}

bool CWindowManagerUI::AddMessageFilter(IMessageFilterUI* pFilter)
{
    if (pFilter == nullptr)
        return false;
    return m_aMessageFilters.Add(pFilter);
}

bool CWindowManagerUI::RemoveMessageFilter(IMessageFilterUI* pFilter)
{
    const int index = m_aMessageFilters.Find(pFilter);
    if (index < 0)
        return false;
    return m_aMessageFilters.Remove(index);
}

void CWindowManagerUI::SendNotify(CControlUI* pControl, LPCWSTR pstrMessage, WPARAM wParam, LPARAM lParam,
                                  bool bAsync, bool bAllowRepeat)
{
    UINotify msg;
    msg.type = pstrMessage;
    msg.sender = pControl;
    msg.wParam = wParam;
    msg.lParam = lParam;
    SendNotify(msg, bAsync, bAllowRepeat);
}

void CWindowManagerUI::SendNotify(UINotify& Msg, bool bAsync, bool bAllowRepeat)
{
    Msg.mousePos = m_ptLastMousePos;
    Msg.timestamp = ::GetTickCount();
    if (m_bUsedVirtualWnd && Msg.sender != nullptr)
        Msg.virtualWindow = Msg.sender->GetVirtualWnd();

    if (!bAsync) {
        DeliverNotify(Msg);
        return;
    }

    if (!bAllowRepeat) {
        // A burst collapses into the queued record of the same sender and type, with the latest values.
        for (int i = 0; i < m_aAsyncNotify.GetSize(); ++i) {
            UINotify* queued = static_cast<UINotify*>(m_aAsyncNotify[i]);
            if (queued->sender != Msg.sender || queued->type != Msg.type)
                continue;
            queued->wParam = Msg.wParam;
            queued->lParam = Msg.lParam;
            queued->mousePos = Msg.mousePos;
            queued->timestamp = Msg.timestamp;
            if (m_bUsedVirtualWnd)
                queued->virtualWindow = Msg.virtualWindow;
            return;
        }
    }

    UINotify* copy = new UINotify(Msg);
    if (!m_aAsyncNotify.Add(copy)) {
        delete copy;
        return;
    }
    PostAsyncNotify();
}

void CWindowManagerUI::PostAsyncNotify()
{
    if (m_bAsyncNotifyPosted || m_hWndPaint == nullptr)
        return;
    // Remember the post only when it was made, or a failed post would block every later one.
    m_bAsyncNotifyPosted = ::PostMessageW(m_hWndPaint, WM_SKINUI_ASYNC, 0, 0) != FALSE;
}

bool CWindowManagerUI::DeliverNotify(UINotify& Msg)
{
    DeliveryGuard guard(this);
    // A callback may destroy the sender: the record then goes on with a null sender.
    CControlUI* sender = Msg.sender;
    guard.watched[0] = sender;
    if (sender != nullptr && sender->OnNotify.HasDelegates()) {
        sender->OnNotify.Fire(&Msg);
        if (!guard.alive)
            return false;
        if (guard.watched[0] == nullptr && Msg.sender == sender)
            Msg.sender = nullptr;
    }
    for (int i = 0; i < m_aNotifiers.GetSize(); ++i) {
        INotifyUI* receiver = static_cast<INotifyUI*>(m_aNotifiers[i]);
        sender = Msg.sender;
        guard.watched[0] = sender;
        receiver->Notify(Msg);
        if (!guard.alive)
            return false;
        if (guard.watched[0] == nullptr && Msg.sender == sender)
            Msg.sender = nullptr;
    }
    return true;
}

void CWindowManagerUI::ProcessAsyncNotify()
{
    DeliveryGuard guard(this);
    m_bAsyncNotifyPosted = false;
    // Records queued by the handlers are delivered by this same loop.
    while (!m_aAsyncNotify.IsEmpty()) {
        std::unique_ptr<UINotify> record(static_cast<UINotify*>(m_aAsyncNotify[0]));
        m_aAsyncNotify.Remove(0);
        if (!DeliverNotify(*record))
            return;
    }
    while (!m_aDelayedCleanup.IsEmpty()) {
        CControlUI* control = static_cast<CControlUI*>(m_aDelayedCleanup[0]);
        m_aDelayedCleanup.Remove(0);
        control->Delete();
        if (!guard.alive)
            return;
    }
}

} // namespace SkinUI
