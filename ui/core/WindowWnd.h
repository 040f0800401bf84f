#pragma once

#include <windows.h>

namespace SkinUI {

// Binds one object to one native window: registers the class on first use, routes every message of the
// window to HandleMessage and reports the end of the window through OnFinalMessage.
class CWindowWnd
{
public:
    // No window yet.
    CWindowWnd();
    // Unbinds a still existing window so that late messages no longer reach this object; does not destroy it.
    virtual ~CWindowWnd();

    // Class name of the window; every derived class gives its own.
    virtual LPCWSTR GetWindowClassName() const = 0;
    // Name of the class this one copies, or null for a class of our own.
    virtual LPCWSTR GetSuperClassName() const;
    // Class style bits for a class of our own.
    virtual UINT GetClassStyle() const;
    // Handles one message; the base forwards to the previous procedure (DefWindowProcW or the superclassed one).
    virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // Called once after WM_NCDESTROY has been processed; hwnd is already null. Derived classes may delete themselves.
    virtual void OnFinalMessage(HWND window);

    // The native window while it exists, else null.
    HWND GetHWND() const { return m_hWnd; }
    // Same as GetHWND, for passing the object where a window handle is expected.
    operator HWND() const { return m_hWnd; }

    // Registers the class if needed and creates the window with this object as creation parameter; null on failure.
    HWND Create(HWND parent, LPCWSTR name, DWORD style, DWORD exStyle, int x = CW_USEDEFAULT, int y = CW_USEDEFAULT,
                int cx = CW_USEDEFAULT, int cy = CW_USEDEFAULT, HMENU menu = nullptr);
    // Rectangle form of Create.
    HWND Create(HWND parent, LPCWSTR name, DWORD style, DWORD exStyle, const RECT& rc, HMENU menu = nullptr);

    // Posts WM_CLOSE with the result code when the window exists.
    void Close(UINT result = IDOK);
    // Shows (with or without taking the focus) or hides the window when it exists.
    void Show(bool show = true, bool takeFocus = true);
    // PostMessageW to the window.
    BOOL Post(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // SendMessageW to the window.
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Puts the previous window procedure back when a subclass is installed.
    void Unsubclass();

protected:
    // Registers the own class (procedure StaticWindowProc); an existing class counts as success.
    bool RegisterWindowClass();
    // Registers a copy of GetSuperClassName() with StaticControlProc in front; an existing class counts as success.
    bool RegisterSuperclass();

    // Procedure of own classes; the object lives in the user-data slot.
    static LRESULT CALLBACK StaticWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    // Procedure of superclasses; the object lives in the "WndX" property.
    static LRESULT CALLBACK StaticControlProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    // WM_NCDESTROY: the previous procedure first, then the binding goes, then OnFinalMessage.
    LRESULT FinishDestroy(HWND hWnd, WPARAM wParam, LPARAM lParam, bool boundByProperty);

    HWND m_hWnd;
    WNDPROC m_oldWndProc;
    bool m_subclassed;
};

} // namespace SkinUI
