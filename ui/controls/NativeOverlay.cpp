#include "ui/controls/NativeOverlay.h"

#include "ui/core/WindowManager.h"
#include "ui/core/WindowWnd.h"

namespace SkinUI {

RECT CNativeOverlayUI::ClipToAncestors(RECT rc) const
{
    const RECT empty = {0, 0, 0, 0};
    for (CControlUI* parent = GetParent(); parent != nullptr; parent = parent->GetParent()) {
        if (!parent->IsVisible()) return empty;
        const RECT client = parent->GetClientPos();
        RECT clipped;
        if (!::IntersectRect(&clipped, &rc, &client)) return empty;
        rc = clipped;
    }
    return rc;
}

void CNativeOverlayUI::PlaceNativeWindow()
{
    const HWND hWnd = GetNativeWindow();
    if (hWnd == nullptr) return;
    const RECT rc = CalcNativeWindowRect();
    // Hiding the focused window moves the focus, which may close it: nothing of it is touched after.
    if (::IsRectEmpty(&rc)) {
        ::ShowWindow(hWnd, SW_HIDE);
    } else {
        ::SetWindowPos(hWnd, nullptr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                       SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
}

void CNativeOverlayUI::SetPos(RECT rc, bool bNeedInvalidate)
{
    CLabelUI::SetPos(rc, bNeedInvalidate);
    PlaceNativeWindow();
}

void CNativeOverlayUI::Move(SIZE szOffset, bool bNeedInvalidate)
{
    CLabelUI::Move(szOffset, bNeedInvalidate);
    PlaceNativeWindow();
}

void CNativeOverlayUI::CloseIfHidden()
{
    // A native window left open over a hidden page would stay on screen over whatever replaces it.
    if (!IsVisible() && HasNativeWindowObject() && m_pManager != nullptr) m_pManager->SetFocus(nullptr, true);
}

void CNativeOverlayUI::SetVisible(bool bVisible)
{
    CLabelUI::SetVisible(bVisible);
    CloseIfHidden();
}

void CNativeOverlayUI::SetInternalVisible(bool bVisible)
{
    CLabelUI::SetInternalVisible(bVisible);
    CloseIfHidden();
}

bool CNativeOverlayUI::DoNativeOverlayEvent(const UIEvent& event)
{
    switch (event.type) {
    case EventSetCursor:
        if (!IsEnabled()) return false;
        UseSystemCursor(32513); // IDC_IBEAM
        return true;
    case EventWindowSize:
        // An open native window keeps the focus across the resize.
        if (HasNativeWindowObject() && m_pManager != nullptr) m_pManager->SetFocusNeeded(this);
        return false;
    case EventScrollWheel:
        // An open native window keeps the wheel from scrolling the page beneath it.
        return HasNativeWindowObject();
    default:
        return false;
    }
}

void CNativeOverlayUI::DestroyDetachedWindow(CWindowWnd* window)
{
    if (window == nullptr) return;
    const HWND hWnd = window->GetHWND();
    if (m_pManager != nullptr && hWnd != nullptr) m_pManager->RemoveNativeWindow(hWnd);
    if (hWnd != nullptr && ::IsWindow(hWnd)) ::DestroyWindow(hWnd); // deletes the object
    else delete window;
}

} // namespace SkinUI
