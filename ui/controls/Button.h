#pragma once

#include "ui/controls/Label.h"

namespace SkinUI {

// Button state flags (shared with the option).
enum : UINT
{
    ButtonStateFocused = 0x01,  // has the keyboard focus (refreshed at each paint)
    ButtonStateSelected = 0x02, // an option is selected
    ButtonStateDisabled = 0x04, // disabled (refreshed at each paint)
    ButtonStateHot = 0x08,      // the mouse is over the control
    ButtonStatePushed = 0x10,   // the left button is down and the mouse inside
    ButtonStateCaptured = 0x40, // the left button went down inside and is not yet released
};

// Timer id of the hot-image fade, and its period in milliseconds.
const UINT ButtonFadeTimerId = 11;
const UINT ButtonFadeElapse = 30;

// A label that reacts to the mouse and the keyboard: an image and a text colour per state, an
// optional five-state image strip, an optional cross-fade between normal and hot images, and
// "click" when activated.
class CButtonUI : public CLabelUI
{
public:
    // Centred single-line text, no images, no fading.
    CButtonUI();

    // "Button" as class and interface name; other names go to CLabelUI.
    SKINUI_CONTROL_CLASS(L"Button", CLabelUI)
    // ControlFlagSetCursor while enabled, ControlFlagTabStop while keyboard-enabled.
    UINT GetControlFlags() const override;
    // Sends "click" when the control may act; false otherwise.
    bool Activate() override;
    // As the base; disabling clears every state flag.
    void SetEnabled(bool bEnable = true) override;
    // Press, release, hover, fade ticks, Space/Enter; the rest goes to the label.
    void DoEvent(UIEvent& event) override;
    // The button's attributes; other names go to the label.
    void SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue) override;
    // The fixed width with the font height + 8 when no height is fixed; the text is not measured.
    SIZE EstimateSize(SIZE szAvailable) override;
    // The image of the current state, then the fore image.
    void PaintStatusImage(HDC hDC) override;
    // The text in the colour of the current state.
    void PaintText(HDC hDC) override;
    // A push button ("Press"), pressed and hot as shown; without words the tooltip names it.
    void GetAccessibleInfo(AccessibleInfo& info) override;
    // High contrast: button face and text colours, a hot-track or highlight frame for the state,
    // the focus always dotted; a button without text keeps its image, its only content.
    void PaintHighContrast(HDC hDC) override;

    // Current state flags.
    UINT GetButtonState() const { return m_uButtonState; }
    // Current fade level (255 at rest, 0 fully hot).
    BYTE GetFadeLevel() const { return m_uFadeAlpha; }
    // Fade step per tick (0: no fading).
    BYTE GetFadeDelta() const { return m_uFadeAlphaDelta; }
    // Stores the fade step.
    void SetFadeDelta(BYTE uDelta) { m_uFadeAlphaDelta = uDelta; }
    // Draw string of the normal image.
    LPCWSTR GetNormalImage() const { return m_normalImage.drawString; }
    // Sets the normal image.
    void SetNormalImage(LPCWSTR pStrImage) { SetImageRecord(m_normalImage, pStrImage); }
    // Sets the hot image.
    void SetHotImage(LPCWSTR pStrImage) { SetImageRecord(m_hotImage, pStrImage); }
    // Sets the pushed image.
    void SetPushedImage(LPCWSTR pStrImage) { SetImageRecord(m_pushedImage, pStrImage); }
    // Sets the focused image.
    void SetFocusedImage(LPCWSTR pStrImage) { SetImageRecord(m_focusedImage, pStrImage); }
    // Sets the disabled image.
    void SetDisabledImage(LPCWSTR pStrImage) { SetImageRecord(m_disabledImage, pStrImage); }
    // One strip for the normal, pushed, hot, focused and disabled images, cut in fifths.
    void SetFiveStatusImage(LPCWSTR pStrImage);
    // The records of the five state images, for inspection: 0 normal, 1 pushed, 2 hot, 3 focused, 4 disabled.
    const ImageAttr& GetStateImageAttr(int index) const;
    // Hot background colour (0: none).
    void SetHotBkColor(DWORD dwColor) { m_dwHotBkColor = dwColor; }
    // Hot text colour (0: none).
    void SetHotTextColor(DWORD dwColor) { m_dwHotTextColor = dwColor; }
    // Pushed text colour (0: none).
    void SetPushedTextColor(DWORD dwColor) { m_dwPushedTextColor = dwColor; }
    // Focused text colour (0: none).
    void SetFocusedTextColor(DWORD dwColor) { m_dwFocusedTextColor = dwColor; }

protected:
    // Whether Enter activates the control as Space does (an option leaves Enter to the default button).
    virtual bool ActivatesOnEnter() const { return true; }
    // Where the toolkit's focus cue goes: inside the button's edge.
    virtual RECT FocusCueRect(HDC hDC);
    // The focus cue, when the control has the focus and the skin drew no focused look for it.
    void PaintFocusCueIfNeeded(HDC hDC, DWORD color);
    // Refreshes the focused and disabled flags from the control.
    void RefreshStateFlags();
    // Draws a record at the item; whether something was drawn.
    bool DrawRecord(HDC hDC, ImageAttr& attr);
    // Draws a record with a given fade value instead of its own.
    bool DrawRecordFaded(HDC hDC, ImageAttr& attr, BYTE fade);
    // The colour the text is drawn in for the current state.
    DWORD StateTextColor() const;
    // Button text on its face; highlight text while pushed, gray text when disabled.
    int HighContrastTextColor() const override;

    UINT m_uButtonState;
    DWORD m_dwHotBkColor;
    DWORD m_dwHotTextColor;
    DWORD m_dwPushedTextColor;
    DWORD m_dwFocusedTextColor;
    BYTE m_uFadeAlpha;
    BYTE m_uFadeAlphaDelta;
    ImageAttr m_normalImage;
    ImageAttr m_hotImage;
    ImageAttr m_hotForeImage;
    ImageAttr m_pushedImage;
    ImageAttr m_focusedImage;
    ImageAttr m_disabledImage;
    // Set by PaintStatusImage when the skin's focused image was drawn for the current state.
    bool m_bFocusedImageShown;
};

} // namespace SkinUI
