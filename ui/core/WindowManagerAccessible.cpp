// The window manager's side of accessibility: answering WM_GETOBJECT with the tree's objects,
// passing the controls' changes on as WinEvents, the alert, and the default actions clients ask for.

#include "ui/core/WindowManager.h"

#include <new>

#include "ui/controls/Control.h"
#include "ui/core/AccessibleObject.h"
#include "ui/core/AccessibleTree.h"
#include "ui/core/OleAccApi.h"

namespace SkinUI {

CAccessibleTree* CWindowManagerUI::Accessible()
{
    if (m_pAccessible == nullptr && m_hWndPaint != nullptr) m_pAccessible = new (std::nothrow) CAccessibleTree(this);
    return m_pAccessible;
}

void CWindowManagerUI::DisconnectAccessible()
{
    if (m_pAccessible == nullptr) return;
    CAccessibleTree* tree = m_pAccessible;
    m_pAccessible = nullptr;
    tree->Disconnect();
    tree->Release();
}

bool CWindowManagerUI::AccessibleObjectRequest(CControlUI* pControl, WPARAM wParam, LPARAM lParam, LRESULT& lRes)
{
    try {
        if (static_cast<DWORD>(lParam) != static_cast<DWORD>(OBJID_CLIENT)) return false;
        const OleAccApi* api = OleAccApi::Get();
        CAccessibleTree* tree = api != nullptr ? Accessible() : nullptr;
        if (tree == nullptr) return false;
        LONG id = CAccessibleTree::ClientId;
        if (pControl != nullptr) {
            id = tree->IdOf(pControl);
            if (tree->ControlOf(id) == nullptr) return false;
        }
        CAccessibleObject* object = CAccessibleObject::Create(tree, id);
        if (object == nullptr) return false;
        const LRESULT result = api->LresultFromObject(__uuidof(IAccessible), wParam, object);
        object->Release();
        // A failure (no COM on this thread, say) leaves the window to the system's own object.
        if (FAILED(static_cast<HRESULT>(result))) return false;
        lRes = result;
        return true;
    } catch (...) {
        return false;
    }
}

void CWindowManagerUI::NotifyAccessibleEvent(DWORD dwEvent, CControlUI* pControl)
{
    if (pControl == nullptr || pControl->GetManager() != this) return;
    try {
        if (CAccessibleTree* tree = Accessible()) tree->Notify(dwEvent, pControl);
    } catch (...) {
    }
}

void CWindowManagerUI::RaiseAccessibleAlert(LPCWSTR pstrText)
{
    try {
        if (CAccessibleTree* tree = Accessible()) tree->SetAlert(pstrText);
    } catch (...) {
    }
}

LONG CWindowManagerUI::GetAccessibleId(CControlUI* pControl)
{
    try {
        CAccessibleTree* tree = pControl != nullptr ? Accessible() : nullptr;
        return tree != nullptr ? tree->IdOf(pControl) : 0;
    } catch (...) {
        return 0;
    }
}

void CWindowManagerUI::OnAccessibleWindowFocus()
{
    // While a focus move hands the window the platform focus, the move itself tells of the new control.
    if (!m_bFocusingWindow && m_pFocus != nullptr) NotifyAccessibleEvent(EVENT_OBJECT_FOCUS, m_pFocus);
}

void CWindowManagerUI::OnAccessibleAction(WPARAM wParam, DeliveryGuard& guard)
{
    if (m_pAccessible == nullptr) return;
    CControlUI* control = m_pAccessible->ControlOf(static_cast<LONG>(static_cast<LONG_PTR>(wParam)));
    if (control == nullptr || !m_pAccessible->IsShown(control)) return;
    // As a click: the control takes the focus, then its own activation runs (and notifies).
    guard.watched[0] = control;
    control->SetFocus();
    if (!guard.alive) return;
    control = guard.watched[0];
    if (control != nullptr) control->Activate();
}

} // namespace SkinUI
