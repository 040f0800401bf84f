#pragma once

#include <windows.h>

#include <cwchar>

#include "ui/core/AccessibleInfo.h"
#include "ui/core/UIString.h"
#include "ui/core/StringMap.h"
#include "ui/core/UIEvent.h"
#include "ui/core/Notify.h"
#include "ui/draw/ImageAttr.h"

namespace SkinUI {

class CWindowManagerUI;
class CControlUI;
class CContainerUI;

// Control flags read by the window manager (GetControlFlags).
enum : UINT
{
    ControlFlagTabStop = 0x1,   // takes part in focus cycling
    ControlFlagSetCursor = 0x2, // receives EventSetCursor
};

// FindControl flags.
enum : UINT
{
    FindVisible = 0x1,           // skip invisible subtrees
    FindEnabled = 0x2,           // skip disabled subtrees
    FindHitTest = 0x4,           // data is a POINT; skip subtrees not containing it
    FindUpdateTest = 0x8,        // a non-null callback answer on a control ends its subtree
    FindTopFirst = 0x10,         // containers visit children last to first
    FindMeFirst = 0x80000000u,   // test the control before its cover and children
};

// Tree search callback: answers the control it accepts, or null to go on.
typedef CControlUI*(CALLBACK* FindControlProc)(CControlUI* pControl, LPVOID pData);

// Whether an interface query asks for `name` (a null query asks for nothing).
inline bool IsInterfaceName(LPCWSTR pstrQuery, LPCWSTR name)
{
    return pstrQuery != nullptr && wcscmp(pstrQuery, name) == 0;
}

// Put in the public part of a control's class body: GetClass answers `className`, and
// GetInterface answers the control itself for that same name and asks Base about any other.
// Base is the class whose answers the control keeps, normally its direct base.
#define SKINUI_CONTROL_CLASS(className, Base)                                                      \
    LPCWSTR GetClass() const override { return className; }                                        \
    LPVOID GetInterface(LPCWSTR pstrName) override                                                 \
    {                                                                                              \
        if (::SkinUI::IsInterfaceName(pstrName, className)) return this;                           \
        return Base::GetInterface(pstrName);                                                       \
    }

// SKINUI_CONTROL_CLASS for a control that also answers a second interface name, as the OtherType
// part of itself (an interface class it implements).
#define SKINUI_CONTROL_CLASS_ALSO(className, Base, otherName, OtherType)                           \
    LPCWSTR GetClass() const override { return className; }                                        \
    LPVOID GetInterface(LPCWSTR pstrName) override                                                 \
    {                                                                                              \
        if (::SkinUI::IsInterfaceName(pstrName, otherName)) return static_cast<OtherType*>(this);  \
        if (::SkinUI::IsInterfaceName(pstrName, className)) return this;                           \
        return Base::GetInterface(pstrName);                                                       \
    }

// Relative anchors of a floating control, as fractions of the parent's width and height.
struct FloatPercent
{
    double left = 0.0;   // left edge anchor
    double top = 0.0;    // top edge anchor
    double right = 0.0;  // right edge anchor
    double bottom = 0.0; // bottom edge anchor
};

// Base of every element of a control tree: geometry, layout constraints, colours, border, background
// image, text, flags, event sources, the common attributes, paint layers, default events and tree search.
class CControlUI
{
public:
    // Every field at its default: visible, enabled, no manager, parent or cover, needs an update.
    CControlUI();
    CControlUI(const CControlUI&) = delete;
    CControlUI& operator=(const CControlUI&) = delete;

    // ---- virtual operations, in slot order

    // Leaves the manager's mouse-leave list, then destroys the control.
    virtual void Delete();
    // Deletes the cover and custom attributes, fires OnDestroy, makes the manager forget the control.
    virtual ~CControlUI();
    // Copy of the name.
    virtual CUIString GetName() const;
    // Renames; an attached control is re-registered with its manager.
    virtual void SetName(LPCWSTR pstrName);
    // Class name ("Control").
    virtual LPCWSTR GetClass() const;
    // This control for "Control", else null; subclasses answer their own names.
    virtual LPVOID GetInterface(LPCWSTR pstrName);
    // ControlFlagTabStop / ControlFlagSetCursor bits (0 for the base).
    virtual UINT GetControlFlags() const;
    // The native window the control owns, or null.
    virtual HWND GetNativeWindow() const;
    // Whether the control may act: visible and enabled.
    virtual bool Activate();
    // The window manager of the tree, or null.
    virtual CWindowManagerUI* GetManager() const;
    // Passes the manager to the cover, stores manager and parent, runs Init when asked and parented.
    virtual void SetManager(CWindowManagerUI* pManager, CControlUI* pParent, bool bInit = true);
    // The parent container, or null.
    virtual CControlUI* GetParent() const;
    // The control laid over this one, or null.
    virtual CControlUI* GetCover() const;
    // Replaces (and deletes) the cover; the new one is attached with this control as parent.
    virtual void SetCover(CControlUI* pControl);
    // Copy of the text.
    virtual CUIString GetText() const;
    // Stores the text and repaints when it changed.
    virtual void SetText(LPCWSTR pstrText);

    // Item rectangle in window client coordinates.
    virtual const RECT& GetPos() const;
    // Item rectangle relative to the parent's top-left (0,0,0,0 without a parent).
    virtual RECT GetRelativePos() const;
    // Area available to content (the item rectangle for the base).
    virtual RECT GetClientPos() const;
    // Places the control; see the layout rules of floating controls and covers.
    virtual void SetPos(RECT rc, bool bNeedInvalidate = true);
    // Shifts the item rectangle (and a visible cover) by an offset.
    virtual void Move(SIZE szOffset, bool bNeedInvalidate = true);
    // Item width.
    virtual int GetWidth() const;
    // Item height.
    virtual int GetHeight() const;
    // Item left.
    virtual int GetX() const;
    // Item top.
    virtual int GetY() const;
    // Outer spacing used by the parent's layout.
    virtual RECT GetPadding() const;
    // Stores the padding; the parent lays out again.
    virtual void SetPadding(RECT rcPadding);
    // Position of a floating control relative to its parent.
    virtual SIZE GetFixedXY() const;
    // Stores the fixed position; the parent lays out again.
    virtual void SetFixedXY(SIZE szXY);
    // Anchors of a floating control.
    virtual FloatPercent GetFloatPercent() const;
    // Stores the anchors; the parent lays out again.
    virtual void SetFloatPercent(FloatPercent percent);
    // Fixed width (0: not fixed).
    virtual int GetFixedWidth() const;
    // Stores a non-negative fixed width; the parent lays out again.
    virtual void SetFixedWidth(int cx);
    // Fixed height (0: not fixed).
    virtual int GetFixedHeight() const;
    // Stores a non-negative fixed height; the parent lays out again.
    virtual void SetFixedHeight(int cy);
    // Minimum width.
    virtual int GetMinWidth() const;
    // Stores a new non-negative minimum width.
    virtual void SetMinWidth(int cx);
    // The larger of maximum and minimum width.
    virtual int GetMaxWidth() const;
    // Stores a new non-negative maximum width.
    virtual void SetMaxWidth(int cx);
    // Minimum height.
    virtual int GetMinHeight() const;
    // Stores a new non-negative minimum height.
    virtual void SetMinHeight(int cy);
    // The larger of maximum and minimum height.
    virtual int GetMaxHeight() const;
    // Stores a new non-negative maximum height.
    virtual void SetMaxHeight(int cy);

    // Copy of the tooltip.
    virtual CUIString GetToolTip() const;
    // Stores the tooltip with every "<n>" turned into a line break.
    virtual void SetToolTip(LPCWSTR pstrText);
    // Stores the tooltip's maximum width.
    virtual void SetToolTipWidth(int nWidth);
    // Maximum tooltip width.
    virtual int GetToolTipWidth() const;
    // Shortcut character.
    virtual wchar_t GetShortcut() const;
    // Stores the shortcut character.
    virtual void SetShortcut(wchar_t ch);
    // Whether the control reports "menu" on a context-menu request.
    virtual bool IsContextMenuUsed() const;
    // Stores the context-menu flag.
    virtual void SetContextMenuUsed(bool bMenuUsed);
    // The user data text.
    virtual const CUIString& GetUserData() const;
    // Stores the user data text.
    virtual void SetUserData(LPCWSTR pstrText);
    // The integer tag.
    virtual int GetTag() const;
    // Stores the integer tag.
    virtual void SetTag(int nTag);

    // Own and imposed visibility together.
    virtual bool IsVisible() const;
    // Shows or hides the control; the parent lays out again when the visibility changed.
    virtual void SetVisible(bool bVisible = true);
    // Visibility imposed by the owner; no layout or repaint follows.
    virtual void SetInternalVisible(bool bVisible = true);
    // Enabled flag.
    virtual bool IsEnabled() const;
    // Enables or disables; repaints when changed.
    virtual void SetEnabled(bool bEnable = true);
    // Whether hit testing may answer this control.
    virtual bool IsMouseEnabled() const;
    // Stores the mouse flag.
    virtual void SetMouseEnabled(bool bEnable = true);
    // Whether the control takes keys.
    virtual bool IsKeyboardEnabled() const;
    // Stores the keyboard flag.
    virtual void SetKeyboardEnabled(bool bEnable = true);
    // Whether the control has the keyboard focus.
    virtual bool IsFocused() const;
    // Asks the manager for the focus (the native window's focus is left alone).
    virtual void SetFocus();
    // Floating flag.
    virtual bool IsFloat() const;
    // Makes the control floating or flowing; the parent lays out again when changed.
    virtual void SetFloat(bool bFloat = true);

    // Tree search; see the Find* flags.
    virtual CControlUI* FindControl(FindControlProc Proc, LPVOID pData, UINT uFlags);

    // DoInit, then OnInit.
    virtual void Init();
    // Builds state that needs the manager (nothing for the base).
    virtual void DoInit();
    // OnEvent, then DoEvent when it lets the event through.
    virtual void Event(UIEvent& event);
    // Default event handling; unhandled kinds go to the parent.
    virtual void DoEvent(UIEvent& event);

    // Always an empty string.
    virtual CUIString GetAttribute(LPCWSTR pstrName);
    // Applies one layout attribute; unknown names become custom attributes.
    virtual void SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue);
    // Always an empty string.
    virtual CUIString GetAttributeList(bool bIgnoreDefault = true);
    // Applies name="value" pairs separated by one blank; stops at the first malformed pair.
    virtual void ApplyAttributeList(LPCWSTR pstrList);

    // Size the control asks for: its fixed size.
    virtual SIZE EstimateSize(SIZE szAvailable);

    // Paints the control and its cover; false when painting reached the stop control.
    virtual bool DoPaint(HDC hDC, const RECT& rcPaint, CControlUI* pStopControl);
    // Paints the layers (clipped to the border round when there is one).
    virtual bool PaintContent(HDC hDC, const RECT& rcPaint, CControlUI* pStopControl);
    // Whether the control's own paint covers every pixel of its rectangle with opaque colour
    // (an opaque background colour or picture), so that a parent need not fill what lies under
    // it. False wherever that is not certain.
    virtual bool PaintsOpaque() const;
    // Background colour or gradient.
    virtual void PaintBkColor(HDC hDC);
    // Background image.
    virtual void PaintBkImage(HDC hDC);
    // State images (nothing for the base).
    virtual void PaintStatusImage(HDC hDC);
    // Text (nothing for the base).
    virtual void PaintText(HDC hDC);
    // Border lines, rectangle or rounded rectangle.
    virtual void PaintBorder(HDC hDC);
    // A dotted 1-pixel frame on rc: the toolkit's own sign of the keyboard focus, for controls
    // whose skin gives no focused look for their current state. In the focus border colour when
    // one is set, else in color.
    void PaintFocusCue(HDC hDC, const RECT& rc, DWORD color);
    // Fires OnPostPaint.
    virtual void DoPostPaint(HDC hDC, const RECT& rcPaint);
    // In high contrast, in place of the colour, image, state and border layers: the control's
    // face in system colours (the window colour where it has a background, a window-text border).
    virtual void PaintHighContrast(HDC hDC);

    // What accessibility clients are told: a pane (a graphic for an image without text) named by
    // "accname" or the text, described by the tooltip, with the common states. Control families
    // answer their own role, value, states and default action.
    virtual void GetAccessibleInfo(AccessibleInfo& info);

    // ---- non-virtual operations

    // Repaints the item rectangle clipped by the ancestors.
    void Invalidate();
    // Flags the control and the manager for a new layout (visible controls only).
    void NeedUpdate();
    // Asks the parent (or this control without one) for a new layout.
    void NeedParentUpdate();
    // The need-update flag.
    bool IsUpdateNeeded() const { return m_bUpdateNeeded; }
    // Own virtual window name, else the parent's.
    CUIString GetVirtualWnd() const;
    // Stores the virtual window name and tells the manager virtual windows are in use.
    void SetVirtualWnd(LPCWSTR pstrValue);
    // The "accname" attribute: the name screen readers use instead of the text (empty: none).
    const CUIString& GetAccessibleName() const { return m_sAccName; }
    // Stores the accessible name.
    void SetAccessibleName(LPCWSTR pstrName);
    // Stores an unknown attribute; empty names or values and repeated names are ignored.
    void AddCustomAttribute(LPCWSTR pstrName, LPCWSTR pstrAttr);
    // A stored custom attribute, or null.
    LPCWSTR GetCustomAttribute(LPCWSTR pstrName) const;
    // Deletes every custom attribute.
    void RemoveAllCustomAttributes();
    // Colour after the window's hue/saturation/lightness adjustment (neutral: unchanged).
    DWORD AdjustColor(DWORD dwColor) const;

    // Background colour (0: none).
    DWORD GetBkColor() const { return m_dwBackColor; }
    // Stores the background colour; repaints when changed.
    void SetBkColor(DWORD dwBackColor);
    // Second gradient colour.
    DWORD GetBkColor2() const { return m_dwBackColor2; }
    // Stores the second gradient colour; repaints when changed.
    void SetBkColor2(DWORD dwBackColor);
    // Third gradient colour.
    DWORD GetBkColor3() const { return m_dwBackColor3; }
    // Stores the third gradient colour; repaints when changed.
    void SetBkColor3(DWORD dwBackColor);
    // Border colour.
    DWORD GetBorderColor() const { return m_dwBorderColor; }
    // Stores the border colour; repaints when changed.
    void SetBorderColor(DWORD dwBorderColor);
    // Border colour while focused.
    DWORD GetFocusBorderColor() const { return m_dwFocusBorderColor; }
    // Stores the focus border colour; repaints when changed.
    void SetFocusBorderColor(DWORD dwBorderColor);
    // Colour-adjust flag.
    bool IsColorHSL() const { return m_bColorHSL; }
    // Stores the colour-adjust flag; repaints when changed.
    void SetColorHSL(bool bColorHSL);
    // Border widths of the four sides.
    RECT GetBorderSize() const { return m_rcBorderSize; }
    // One width for all four sides; repaints.
    void SetBorderSize(int nSize);
    // Four side widths; repaints.
    void SetBorderSize(RECT rc);
    // Pen style of the border.
    int GetBorderStyle() const { return m_nBorderStyle; }
    // Stores the pen style; repaints.
    void SetBorderStyle(int nStyle);
    // Corner ellipse of the border.
    SIZE GetBorderRound() const { return m_cxyBorderRound; }
    // Stores the corner ellipse; repaints.
    void SetBorderRound(SIZE cxyRound);
    // Background image draw string.
    LPCWSTR GetBkImage() const;
    // Takes a new background image draw string, loading it when a manager is set.
    void SetBkImage(LPCWSTR pstrImage);
    // Background image record (parsed draw string and loaded image).
    ImageAttr& GetBkImageAttr() { return m_bkImage; }
    // Fore image record (used by buttons).
    ImageAttr& GetForeImageAttr() { return m_foreImage; }

    // ---- event sources

    CEventSource OnInit;      // fired by Init after DoInit
    CEventSource OnDestroy;   // fired when the control is destroyed
    // Names the scrolling container that placed this control in its content and the content origin
    // the item rectangle agrees with (null: placed directly). Such a control's rectangle follows the
    // container's scrolling lazily, when it is read or the control comes into view.
    void SetFlowOwner(CContainerUI* pOwner, POINT ptOrigin);
    // The scrolling container the item rectangle follows, or null.
    CContainerUI* GetFlowOwner() const { return m_pFlowOwner; }
    // Brings the item rectangle up to date with the scrolling of its flow owner.
    void UpdateFlowPos() const;

    CEventSource OnSize;      // fired by SetPos
    CEventSource OnEvent;     // consulted by Event before DoEvent
    CEventSource OnNotify;    // fired by the manager for each notification this control sends
    CEventSource OnPaint;     // consulted by DoPaint before painting
    CEventSource OnPostPaint; // fired by DoPostPaint

protected:
    // Shows one of the system's cursors (an IDC_ number). The platform asks on every pointer move:
    // the cursor is looked up once per number and set only when another one shows.
    static void UseSystemCursor(WORD id);
    // Repaints rcArea clipped against the ancestors; false (nothing repainted) when an ancestor is
    // hidden or the area vanishes, which ends the caller's operation.
    bool InvalidateThroughAncestors(RECT rcArea);
    // Places a visible cover after this control took rc.
    void LayoutCover(const RECT& rc);

    CWindowManagerUI* m_pManager;
    CControlUI* m_pParent;
    CControlUI* m_pCover;
    CUIString m_sVirtualWnd;
    CUIString m_sName;
    bool m_bUpdateNeeded;
    bool m_bMenuUsed;
    RECT m_rcItem;
    RECT m_rcPadding;
    SIZE m_cXY;
    SIZE m_cxyFixed;
    SIZE m_cxyMin;
    SIZE m_cxyMax;
    bool m_bVisible;
    bool m_bInternVisible;
    bool m_bEnabled;
    bool m_bMouseEnabled;
    bool m_bKeyboardEnabled;
    bool m_bFocused;
    bool m_bFloat;
    FloatPercent m_piFloatPercent;
    bool m_bSetPos; // size-notification guard
    CContainerUI* m_pFlowOwner; // container whose scrolling the item rectangle follows, or null
    POINT m_ptFlowOrigin;       // that container's content origin the item rectangle agrees with

    CUIString m_sText;
    CUIString m_sToolTip;
    wchar_t m_chShortcut;
    CUIString m_sUserData;
    int m_nTag;

    DWORD m_dwBackColor;
    DWORD m_dwBackColor2;
    DWORD m_dwBackColor3;
    ImageAttr m_bkImage;
    ImageAttr m_foreImage;
    DWORD m_dwBorderColor;
    DWORD m_dwFocusBorderColor;
    bool m_bColorHSL;
    int m_nBorderStyle;
    int m_nTooltipWidth;
    SIZE m_cxyBorderRound;
    RECT m_rcPaint;
    RECT m_rcBorderSize;

    CUIString m_sAccName;

    // Unknown attributes (name -> owned CUIString*), made on first use: most controls have none.
    CStringMapUI* m_pCustomAttrs;
};

} // namespace SkinUI
