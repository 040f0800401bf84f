#pragma once

#include "ui/controls/NativeOverlay.h"
#include "ui/core/Win32Handles.h"
#include "ui/core/WindowWnd.h"

namespace SkinUI {

class CEditUI;

// The native edit window a focused CEditUI lays over its text area: a superclass of the system
// "Edit" class that copies every change back into its owner and closes itself when it loses the
// keyboard focus. It deletes itself after its window is gone.
class CEditWnd : public CWindowWnd
{
public:
    // No owner, no window.
    CEditWnd();
    // Deletes the background brush.
    ~CEditWnd() override;

    // Creates the window over the owner's text area and hands it the text and settings.
    void Init(CEditUI* pOwner);
    // The owner's text rectangle, clipped by its ancestors (empty when one is hidden).
    RECT CalcPos();
    // The owning control, or null once detached.
    CEditUI* GetOwner() const { return m_pOwner; }
    // Forgets the owner (its control is going away); later messages only get default handling.
    void Detach() { m_pOwner = nullptr; }

    // "EditWnd".
    LPCWSTR GetWindowClassName() const override;
    // "Edit".
    LPCWSTR GetSuperClassName() const override;
    // 0.
    UINT GetClassStyle() const override;
    // Change reports, Enter, focus loss, colours and the caret of layered windows.
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    // Repaints and releases the owner, unregisters the window and deletes this object.
    void OnFinalMessage(HWND hWnd) override;

protected:
    // Answer to the colour messages.
    LRESULT OnCtlColor(HDC hDC);
    // The reflected EN_CHANGE: copies the text into the owner and reports "textchanged".
    LRESULT OnEditChanged();

    CEditUI* m_pOwner;
    CBrushHandle m_hBkBrush;
    bool m_bInit;
    bool m_bDrawCaret;
};

// A one-line text field: painted like a label with state images while unfocused; a native edit
// window over its text area while focused. Reports "textchanged" and "return".
class CEditUI : public CNativeOverlayUI
{
    friend class CEditWnd;

public:
    // Padding 4, 3, 4, 3, white background, 255 characters at most.
    CEditUI();
    // Detaches and destroys a native window still open.
    ~CEditUI() override;

    // "Edit" as class and interface name; other names go to CLabelUI.
    SKINUI_CONTROL_CLASS(L"Edit", CLabelUI)
    // Tab stop and cursor while enabled, else 0.
    UINT GetControlFlags() const override;
    // The native window's handle, or null.
    HWND GetNativeWindow() const override;
    // Stores the text (no comparison), gives it to the native window, repaints.
    void SetText(LPCWSTR pstrText) override;
    // As the base; disabling clears the edit state.
    void SetEnabled(bool bEnable = true) override;
    // Focus opens the native window; presses go to it; hover state.
    void DoEvent(UIEvent& event) override;
    // The edit's attributes; other names go to the label.
    void SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue) override;
    // The fixed width with the font height + 8 when no height is fixed.
    SIZE EstimateSize(SIZE szAvailable) override;
    // Disabled, focused or hot image, else the normal image.
    void PaintStatusImage(HDC hDC) override;
    // High contrast: a field in the window colour, framed in window text (highlight while focused).
    void PaintHighContrast(HDC hDC) override;
    // The text on one line, masked in password mode.
    void PaintText(HDC hDC) override;
    // Editable text whose value is the text (never told in password mode), named by "accname".
    void GetAccessibleInfo(AccessibleInfo& info) override;

    // Maximum characters.
    UINT GetMaxChar() const { return m_uMaxChar; }
    // Stores the maximum characters; the native window is told.
    void SetMaxChar(UINT uMax);
    // Read-only flag.
    bool IsReadOnly() const { return m_bReadOnly; }
    // Stores the read-only flag; the native window is told.
    void SetReadOnly(bool bReadOnly);
    // Number-only flag (ES_NUMBER of the next native window).
    bool IsNumberOnly() const { return (m_iWindowStyles & ES_NUMBER) != 0; }
    // Sets or clears ES_NUMBER for the next native window.
    void SetNumberOnly(bool bNumberOnly);
    // Password mode.
    bool IsPasswordMode() const { return m_bPasswordMode; }
    // Switches password mode; repaints when changed.
    void SetPasswordMode(bool bPasswordMode);
    // The masking character.
    wchar_t GetPasswordChar() const { return m_cPasswordChar; }
    // Whether focusing selects the whole text.
    bool IsAutoSelAll() const { return m_bAutoSelAll; }
    // Stores the select-all flag.
    void SetAutoSelAll(bool bAutoSelAll) { m_bAutoSelAll = bAutoSelAll; }
    // Background colour of the native window (0xFFFFFFFF: system colours).
    DWORD GetNativeEditBkColor() const { return m_dwEditbkColor; }
    // Stores the native background colour.
    void SetNativeEditBkColor(DWORD dwBkColor) { m_dwEditbkColor = dwBkColor; }
    // Edit state flags: focused 0x01, disabled 0x04, hot 0x08.
    UINT GetEditState() const { return m_uEditState; }
    // The open native window object, or null.
    CEditWnd* GetEditWindow() const { return m_pWindow; }

protected:
    // Creates the native window when there is none and a manager to host it.
    void OpenNativeWindow();
    // The native window goes over the text area (see CEditWnd::CalcPos).
    RECT CalcNativeWindowRect() override;
    // Whether a native window object is open.
    bool HasNativeWindowObject() const override { return m_pWindow != nullptr; }

    CEditWnd* m_pWindow;
    UINT m_uMaxChar;
    bool m_bReadOnly;
    bool m_bPasswordMode;
    bool m_bAutoSelAll;
    wchar_t m_cPasswordChar;
    UINT m_uEditState;
    DWORD m_dwEditbkColor;
    int m_iWindowStyles;
    ImageAttr m_normalImage;
    ImageAttr m_hotImage;
    ImageAttr m_focusedImage;
    ImageAttr m_disabledImage;
};

} // namespace SkinUI
