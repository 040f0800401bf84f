#pragma once

#include "ui/controls/Control.h"

namespace SkinUI {

class CContainerUI;

// State bits of a scroll bar's buttons and thumb (the button state values).
enum : UINT
{
    ScrollPartDisabled = 0x04, // the bar is disabled (refreshed at each paint)
    ScrollPartHot = 0x08,      // buttons: the pointer is over the bar; thumb: over the thumb
    ScrollPartPushed = 0x10,   // the left button went down on this part and is not yet released
    ScrollPartCaptured = 0x40, // thumb only: being dragged
};

// The bar's control timer: auto-repeat of a held press, and the drag applied once per tick.
const UINT ScrollBarTimerId = 10;
// Its interval in milliseconds.
const UINT ScrollBarTimerElapse = 50;
// Ticks of a held press before it starts to repeat.
const int ScrollBarRepeatDelayTicks = 5;

// The four state pictures of one part of the bar, in the order normal, hot, pushed, disabled.
enum ScrollPartImage
{
    ScrollImageNormal = 0,
    ScrollImageHot = 1,
    ScrollImagePushed = 2,
    ScrollImageDisabled = 3,
};

// Scroll bar: two arrow buttons at its ends, a thumb showing the visible share and the position
// of the content, a grip picture (the rail) on the thumb's middle, and a background. A bar with
// an owner container asks the owner to scroll; a bar without one scrolls itself and reports
// "scroll". Each part is drawn from its state pictures; a part the layout gives no picture or
// colour for is drawn plainly, so a bar is always visible and usable.
class CScrollBarUI : public CControlUI
{
public:
    // A vertical bar 16 pixels wide, range 100, position 0, both buttons shown.
    CScrollBarUI();

    // "ScrollBar" as class and interface name; other names go to CControlUI.
    SKINUI_CONTROL_CLASS(L"ScrollBar", CControlUI)
    // Places the bar, then its buttons and thumb.
    void SetPos(RECT rc, bool bNeedInvalidate = true) override;
    // Stores the flag; no layout request (the owner shows and hides its bars).
    void SetVisible(bool bVisible = true) override;
    // Enables or disables; a disabled bar's parts lose every state.
    void SetEnabled(bool bEnable = true) override;
    // With an owner the owner takes the focus; a bar is no focus target of its own.
    void SetFocus() override;
    // Presses, drags, auto-repeat, hover; keys and the wheel go on to the owner.
    void DoEvent(UIEvent& event) override;
    // Bar attributes; other names go to the base.
    void SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue) override;
    // Background, buttons, thumb, rail, border; always true.
    bool PaintContent(HDC hDC, const RECT& rcPaint, CControlUI* pStopControl) override;

    // The container this bar scrolls, or null.
    CContainerUI* GetOwner() const { return m_pOwner; }
    // Stores the owner (not owned).
    void SetOwner(CContainerUI* pOwner) { m_pOwner = pOwner; }
    // Orientation.
    bool IsHorizontal() const { return m_bHorizontal; }
    // Switches orientation, swapping a zero thickness to 16.
    void SetHorizontal(bool bHorizontal = true);
    // Largest scroll position.
    int GetScrollRange() const { return m_nRange; }
    // New range (never negative); the position is lowered into it.
    void SetScrollRange(int nRange);
    // Current position.
    int GetScrollPos() const { return m_nScrollPos; }
    // New position, snapped to the scroll unit and clamped to the range; reports "scroll" when asked.
    void SetScrollPos(int nPos, bool bTriggerEvent = true);
    // Step of the bar's own buttons when it has no owner.
    int GetLineSize() const { return m_nLineSize; }
    // Scroll unit (positions snap to it when greater than 1).
    int GetScrollUnit() const { return m_nScrollUnit; }
    // Thickness: the fixed width of a vertical bar, the fixed height of a horizontal one.
    int GetThickness() const { return m_bHorizontal ? m_cxyFixed.cy : m_cxyFixed.cx; }

    // Whether the first (top or left) button is shown.
    bool GetShowButton1() const { return m_button1.shown; }
    // Shows or hides the first button; the parts are placed again.
    void SetShowButton1(bool bShow);
    // Whether the second (bottom or right) button is shown.
    bool GetShowButton2() const { return m_button2.shown; }
    // Shows or hides the second button; the parts are placed again.
    void SetShowButton2(bool bShow);
    // Fill colours under the parts' pictures (0: none).
    void SetButton1Color(DWORD dwColor);
    void SetButton2Color(DWORD dwColor);
    void SetThumbColor(DWORD dwColor);

    // The pictures, one setter per part and state (draw strings, loaded at the first paint).
    void SetButton1Image(ScrollPartImage state, LPCWSTR pStrImage);
    void SetButton2Image(ScrollPartImage state, LPCWSTR pStrImage);
    void SetThumbImage(ScrollPartImage state, LPCWSTR pStrImage);
    void SetRailImage(ScrollPartImage state, LPCWSTR pStrImage);
    void SetBkStateImage(ScrollPartImage state, LPCWSTR pStrImage);
    // The draw string of a picture.
    LPCWSTR GetButton1Image(ScrollPartImage state) const { return m_button1.images[state].drawString; }
    LPCWSTR GetButton2Image(ScrollPartImage state) const { return m_button2.images[state].drawString; }
    LPCWSTR GetThumbImage(ScrollPartImage state) const { return m_thumb.images[state].drawString; }
    LPCWSTR GetRailImage(ScrollPartImage state) const { return m_railImages[state].drawString; }
    LPCWSTR GetBkStateImage(ScrollPartImage state) const { return m_bkImages[state].drawString; }

    // Where the parts lie after the last SetPos (window client coordinates; an empty rectangle
    // for a hidden button, all zero for a thumb without room).
    const RECT& GetButton1Rect() const { return m_button1.rc; }
    const RECT& GetButton2Rect() const { return m_button2.rc; }
    const RECT& GetThumbRect() const { return m_thumb.rc; }
    // State bits of the parts.
    UINT GetButton1State() const { return m_button1.state; }
    UINT GetButton2State() const { return m_button2.state; }
    UINT GetThumbState() const { return m_thumb.state; }

protected:
    // A button or the thumb: place, state, fill colour and the four state pictures.
    struct Part
    {
        bool shown = true;
        RECT rc = {};
        UINT state = 0;
        DWORD color = 0;
        ImageAttr images[4];
    };

    // Stores a picture's draw string unless it is the loaded one already; repaints.
    void SetPartImage(ImageAttr& attr, LPCWSTR pStrImage);
    // The actions of the buttons and the background: with an owner its steps, else the bar's own.
    void LineBack();
    void LineForward();
    void PageBack();
    void PageForward();
    // The page action for a pointer before or behind the thumb (nothing over it).
    void PageTowards(POINT pt);
    // The release of a press: timer stopped, pressed and captured states cleared; repaints when
    // something was pressed.
    void Release();
    // Whether the press the timer serves has ended without its release reaching the bar: the
    // primary button is up and the window no longer holds the capture.
    bool PressLost() const;
    // Length of the bar along its axis.
    int Length() const;
    // What the thumb can travel: the rail less the thumb's length.
    int Track() const;
    // Draws one part: its fill colour, then its state picture (the normal one when the state's
    // cannot be drawn) placed on rc; false when no picture was drawn.
    bool PaintPart(HDC hDC, const RECT& rc, UINT state, DWORD color, ImageAttr* images);
    // The plain look of a part without pictures or colour.
    void PaintPlainButton(HDC hDC, const RECT& rc, UINT state, bool forward);
    void PaintPlainThumb(HDC hDC, const RECT& rc, UINT state);
    // Whether a part has any picture.
    static bool HasImages(const ImageAttr* images);

    bool m_bHorizontal;
    int m_nRange;
    int m_nScrollPos;
    int m_nLineSize;
    int m_nScrollUnit;
    CContainerUI* m_pOwner;
    POINT m_ptLastMouse; // press point of the thumb
    int m_nLastScrollPos; // position when the thumb was pressed
    int m_nLastScrollOffset; // position change the drag asks for
    int m_nScrollRepeatDelay; // ticks since the press
    bool m_bPressed; // a press is held (from the button-down to its release)
    Part m_button1;
    Part m_button2;
    Part m_thumb;
    ImageAttr m_railImages[4];
    ImageAttr m_bkImages[4];
};

} // namespace SkinUI
