#pragma once

#include "ui/controls/NativeOverlay.h"
#include "ui/core/WindowWnd.h"

namespace SkinUI {

class CDateTimeUI;

// The native date picker a CDateTimeUI lays over itself: a superclass of the system date-time
// picker that hands the picked date back to its owner when it loses the focus and then closes
// itself. It deletes itself after its window is gone.
class CDateTimeWnd : public CWindowWnd
{
public:
    // No owner, no window.
    CDateTimeWnd();

    // Opens the picker over the owner with the owner's date (today's when its text is empty) and
    // gives it the focus; the window is created when it does not exist yet. False when it could
    // not be created: this object then may already be gone, and nothing of it may be touched.
    bool Init(CDateTimeUI* pOwner);
    // The owning control, or null once detached.
    CDateTimeUI* GetOwner() const { return m_pOwner; }
    // Forgets the owner (its control is going away); later messages only get default handling.
    void Detach() { m_pOwner = nullptr; }
    // Unless the focus is in the picker or its drop-down calendar: takes the date and closes, as
    // a focus loss does. The object may be gone afterwards.
    void CloseUnlessFocused();

    // "DateTimeWnd".
    LPCWSTR GetWindowClassName() const override;
    // "SysDateTimePick32".
    LPCWSTR GetSuperClassName() const override;
    // Registration, focus loss, Delete/Backspace and Escape, the drop-down's closing.
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    // Unregisters the window, releases the owner and deletes this object.
    void OnFinalMessage(HWND hWnd) override;

protected:
    // Whether a window is the picker itself or one of its own windows (the drop-down calendar).
    bool IsOwnWindow(HWND hWnd) const;
    // The focus went to another window: takes the date (unless a key already decided), passes the
    // focus loss on to the manager's window and closes. The object is gone afterwards.
    void FocusLost(HWND hGaining, LPARAM lParam);

    CDateTimeUI* m_pOwner;
    bool m_bInit;
    bool m_bClosing; // being destroyed: a focus loss now does not close again
};

// A label showing a date as year-month-day. While it has the focus, or when it is clicked, the
// system date picker lies over it; when that loses the focus the picked date becomes the text.
// Delete or Backspace in the picker clear the text, Escape keeps it.
class CDateTimeUI : public CNativeOverlayUI
{
    friend class CDateTimeWnd;

public:
    // What UpdateText does.
    enum UpdateMode
    {
        UpdateNone = 0,   // nothing
        UpdateDate = 1,   // show the date
        UpdateClear = 2,  // clear the text
        UpdateCancel = 3, // nothing (Escape)
    };

    // Today's date (local time) as its text.
    CDateTimeUI();
    // Detaches and destroys a picker still open.
    ~CDateTimeUI() override;

    // "DateTime" as class and interface name; other names go to CLabelUI.
    SKINUI_CONTROL_CLASS(L"DateTime", CLabelUI)
    // Tab stop, whatever the state.
    UINT GetControlFlags() const override;
    // The picker's handle, or null.
    HWND GetNativeWindow() const override;
    // Focus and presses open the picker; the wheel is swallowed while it is open.
    void DoEvent(UIEvent& event) override;
    // A drop-down whose value is the date shown, named by its "accname" (or the label beside it).
    void GetAccessibleInfo(AccessibleInfo& info) override;

    // The date held (shown when the text was last updated from it).
    const SYSTEMTIME& GetTime() const { return m_sysTime; }
    // Stores a date and shows it.
    void SetTime(const SYSTEMTIME& time);
    // The current update mode.
    int GetUpdateMode() const { return m_nUpdateMode; }
    // Applies the update mode to the text.
    void UpdateText();
    // The item rectangle clipped by the ancestors' client areas; empty when an ancestor is hidden
    // or the control lies outside one.
    RECT CalcPickerRect() const;
    // The open picker object, or null.
    CDateTimeWnd* GetDateTimeWindow() const { return m_pWindow; }
    // Opens the picker (creating it when needed); false when it could not be created.
    bool OpenPicker();

protected:
    // The picker goes over the whole control, clipped to what the ancestors show.
    RECT CalcNativeWindowRect() override { return CalcPickerRect(); }
    // Whether a picker object is open.
    bool HasNativeWindowObject() const override { return m_pWindow != nullptr; }

    SYSTEMTIME m_sysTime;
    int m_nUpdateMode;
    CDateTimeWnd* m_pWindow;
};

} // namespace SkinUI
