/*
 * Ties a C++ object to a native window so that window messages become virtual calls. Create
 * registers a class and passes the object as creation parameter; the static procedure picks it up
 * at WM_NCCREATE, stores it on the window and looks it up for later messages. Own classes keep the
 * pointer in the user-data slot, superclassed controls in a window property. Messages go through a
 * guard to HandleMessage, except WM_NCDESTROY, which goes to FinishDestroy, where the binding
 * ends. m_hWnd and m_oldWndProc are the state these paths share.
 */
#include "ui/core/WindowWnd.h"

#include "ui/core/WindowManager.h"

namespace SkinUI {

namespace {

const wchar_t kObjectProperty[] = L"WndX";

HINSTANCE ModuleInstance()
{
    return CWindowManagerUI::GetInstance();
}

// Exceptions must not unwind through the platform's frames: a failing handler answers the processing of
// the previous procedure (taken before the handler runs, which may delete the object), so that a
// superclassed control still does its own work for the message.
LRESULT SafeHandle(CWindowWnd* object, WNDPROC previous, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    try {
        return object->HandleMessage(message, wParam, lParam);
    } catch (...) {
        return ::CallWindowProcW(previous, hWnd, message, wParam, lParam);
    }
}

// An exception is swallowed without a fallback: the previous procedure has already processed
// WM_NCDESTROY by then.
void SafeFinal(CWindowWnd* object, HWND hWnd)
{
    try {
        object->OnFinalMessage(hWnd);
    } catch (...) {
    }
}

} // namespace

// Starting with DefWindowProcW gives HandleMessage a valid procedure to forward to even when no
// superclass is involved.
CWindowWnd::CWindowWnd() : m_hWnd(nullptr), m_oldWndProc(::DefWindowProcW), m_subclassed(false)
{
}

CWindowWnd::~CWindowWnd()
{
    // After FinishDestroy m_hWnd is null, so an object deleted from OnFinalMessage skips this
    // block.
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd)) {
        ::SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, 0);
        // A superclass window finds its object through the property: drop it too, or the next message
        // would reach a freed object.
        if (::GetPropW(m_hWnd, kObjectProperty) == this)
            ::RemovePropW(m_hWnd, kObjectProperty);
    }
}

LPCWSTR CWindowWnd::GetSuperClassName() const
{
    return nullptr;
}

UINT CWindowWnd::GetClassStyle() const
{
    return 0;
}

LRESULT CWindowWnd::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::CallWindowProcW(m_oldWndProc, m_hWnd, message, wParam, lParam);
}

void CWindowWnd::OnFinalMessage(HWND)
{
}

HWND CWindowWnd::Create(HWND parent, LPCWSTR name, DWORD style, DWORD exStyle, int x, int y, int cx, int cy,
                        HMENU menu)
{
    // Registration runs on every call; from the second window of a class on, it succeeds through
    // the "already exists" answer.
    const bool registered = GetSuperClassName() != nullptr ? RegisterSuperclass() : RegisterWindowClass();
    if (!registered)
        return nullptr;
    m_hWnd = ::CreateWindowExW(exStyle, GetWindowClassName(), name, style, x, y, cx, cy, parent, menu,
                               ModuleInstance(), this);
    return m_hWnd;
}

HWND CWindowWnd::Create(HWND parent, LPCWSTR name, DWORD style, DWORD exStyle, const RECT& rc, HMENU menu)
{
    // Converts edges to a size: left 10, right 110 gives a width of 100.
    return Create(parent, name, style, exStyle, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, menu);
}

// Posting returns at once, so the window still exists when this returns; the result travels in
// wParam.
void CWindowWnd::Close(UINT result)
{
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return;
    ::PostMessageW(m_hWnd, WM_CLOSE, static_cast<WPARAM>(result), 0);
}

void CWindowWnd::Show(bool show, bool takeFocus)
{
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return;
    ::ShowWindow(m_hWnd, show ? (takeFocus ? SW_SHOWNORMAL : SW_SHOWNOACTIVATE) : SW_HIDE);
}

BOOL CWindowWnd::Post(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::PostMessageW(m_hWnd, message, wParam, lParam);
}

LRESULT CWindowWnd::Send(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::SendMessageW(m_hWnd, message, wParam, lParam);
}

void CWindowWnd::Unsubclass()
{
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd) || !m_subclassed)
        return;
    ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_oldWndProc));
    m_oldWndProc = ::DefWindowProcW;
    m_subclassed = false;
}

bool CWindowWnd::RegisterWindowClass()
{
    WNDCLASSW wc = {};
    wc.style = GetClassStyle();
    wc.lpfnWndProc = StaticWindowProc;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = 0;
    wc.hInstance = ModuleInstance();
    wc.hIcon = nullptr;
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    // With no class brush, default processing of WM_ERASEBKGND paints nothing; the background is
    // left to the window's own painting.
    wc.hbrBackground = nullptr;
    wc.lpszMenuName = nullptr;
    wc.lpszClassName = GetWindowClassName();
    if (::RegisterClassW(&wc) != 0)
        return true;
    // The error code must be read directly after the failed registration, before another API call
    // can change it.
    return ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

bool CWindowWnd::RegisterSuperclass()
{
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(WNDCLASSEXW);
    const HINSTANCE instance = ModuleInstance();
    // A null instance finds the system's classes; classes registered by this module need the
    // second lookup.
    if (!::GetClassInfoExW(nullptr, GetSuperClassName(), &wc)) {
        wc = WNDCLASSEXW();
        wc.cbSize = sizeof(WNDCLASSEXW);
        if (!::GetClassInfoExW(instance, GetSuperClassName(), &wc))
            return false;
    }
    // Stored before registering and on every call: a second object of the same class also needs
    // the original procedure, although its registration reports an existing class.
    m_oldWndProc = wc.lpfnWndProc;
    wc.lpfnWndProc = StaticControlProc;
    // The copy must belong to the module that Create passes to CreateWindowExW, or the class would
    // not be found there.
    wc.hInstance = instance;
    wc.lpszClassName = GetWindowClassName();
    if (::RegisterClassExW(&wc) != 0)
        return true;
    return ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

LRESULT CWindowWnd::FinishDestroy(HWND hWnd, WPARAM wParam, LPARAM lParam, bool boundByProperty)
{
    // The binding is still in place here, so messages sent during this call still reach the
    // object.
    const LRESULT result = ::CallWindowProcW(m_oldWndProc, hWnd, WM_NCDESTROY, wParam, lParam);
    if (!boundByProperty)
        ::SetWindowLongPtrW(hWnd, GWLP_USERDATA, 0);
    // Must come before m_hWnd is cleared, because Unsubclass returns early on a null handle.
    if (m_subclassed)
        Unsubclass();
    if (boundByProperty)
        ::RemovePropW(hWnd, kObjectProperty);
    m_hWnd = nullptr;
    // Nothing of the object is touched after this: OnFinalMessage may delete it.
    SafeFinal(this, hWnd);
    // A local value, so returning it is valid even when the object has been deleted.
    return result;
}

LRESULT CALLBACK CWindowWnd::StaticWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWindowWnd* object = nullptr;
    if (message == WM_NCCREATE) {
        const CREATESTRUCTW* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        object = static_cast<CWindowWnd*>(cs->lpCreateParams);
        if (object != nullptr) {
            // Set here, before CreateWindowExW returns, so handlers running during creation can
            // already use m_hWnd.
            object->m_hWnd = hWnd;
            ::SetWindowLongPtrW(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(object));
        }
    } else {
        object = reinterpret_cast<CWindowWnd*>(::GetWindowLongPtrW(hWnd, GWLP_USERDATA));
        if (message == WM_NCDESTROY && object != nullptr)
            return object->FinishDestroy(hWnd, wParam, lParam, false);
    }
    if (object != nullptr)
        return SafeHandle(object, object->m_oldWndProc, hWnd, message, wParam, lParam);
    // Reached without a bound object: messages that precede WM_NCCREATE, such as WM_GETMINMAXINFO,
    // or that follow the destructor's unbinding.
    return ::DefWindowProcW(hWnd, message, wParam, lParam);
}

LRESULT CALLBACK CWindowWnd::StaticControlProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWindowWnd* object = nullptr;
    if (message == WM_NCCREATE) {
        const CREATESTRUCTW* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        object = static_cast<CWindowWnd*>(cs->lpCreateParams);
        if (object != nullptr) {
            ::SetPropW(hWnd, kObjectProperty, object);
            object->m_hWnd = hWnd;
        }
    } else {
        // Using a property leaves the user-data slot free for the control's original procedure.
        object = static_cast<CWindowWnd*>(::GetPropW(hWnd, kObjectProperty));
        if (message == WM_NCDESTROY && object != nullptr)
            return object->FinishDestroy(hWnd, wParam, lParam, true);
    }
    if (object != nullptr)
        return SafeHandle(object, object->m_oldWndProc, hWnd, message, wParam, lParam);
    return ::DefWindowProcW(hWnd, message, wParam, lParam);
}

} // namespace SkinUI
