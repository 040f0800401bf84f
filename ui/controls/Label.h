#pragma once

#include "ui/controls/Control.h"

namespace SkinUI {

// A control showing one text: alignment, font, colours, padding, single or multiple lines,
// optional inline markup and optional text effects (gradient, glow, outline, shadow).
class CLabelUI : public CControlUI
{
public:
    // Vertically centred single line, the window's default font and colours, no effects.
    CLabelUI();
    // Shuts GDI+ down when the effects started it.
    ~CLabelUI() override;

    // "Label" as class and interface name; other names go to CControlUI.
    SKINUI_CONTROL_CLASS(L"Label", CControlUI)
    // Stores the text as the base does (no repaint when unchanged) and asks for a new estimate.
    void SetText(LPCWSTR pstrText) override;
    // Asks for a new estimate, then stores the fixed width.
    void SetFixedWidth(int cx) override;
    // Asks for a new estimate, then stores the fixed height.
    void SetFixedHeight(int cy) override;
    // Focus events only set or clear the focused flag; the rest goes to the base.
    void DoEvent(UIEvent& event) override;
    // The label's attributes; other names go to the base.
    void SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue) override;
    // Fixed size, or the measured text plus padding (cached until something changes).
    SIZE EstimateSize(SIZE szAvailable) override;
    // The text in the padded rectangle, plain, marked up, or through the effects.
    void PaintText(HDC hDC) override;
    // Static text (read-only) named by its words, markup left out; an image without text stays a graphic.
    void GetAccessibleInfo(AccessibleInfo& info) override;

    // DrawText style flags.
    UINT GetTextStyle() const { return m_uTextStyle; }
    // Stores the style flags; asks for a new estimate; repaints.
    void SetTextStyle(UINT uStyle);
    // Text colour (0: the window's default at the next paint).
    DWORD GetTextColor() const { return m_dwTextColor; }
    // Stores the text colour; repaints.
    void SetTextColor(DWORD dwTextColor);
    // Disabled text colour (0: the window's default at the next paint).
    DWORD GetDisabledTextColor() const { return m_dwDisabledTextColor; }
    // Stores the disabled text colour; repaints.
    void SetDisabledTextColor(DWORD dwTextColor);
    // Font index (-1: the window's default font).
    int GetFont() const { return m_iFont; }
    // Stores the font index; asks for a new estimate; repaints.
    void SetFont(int index);
    // Padding of the text inside the item rectangle.
    RECT GetTextPadding() const { return m_rcTextPadding; }
    // Stores the padding; asks for a new estimate; repaints.
    void SetTextPadding(RECT rc);
    // Whether the text carries inline markup.
    bool IsShowHtml() const { return m_bShowHtml; }
    // Switches markup; asks for a new estimate and repaints when changed.
    void SetShowHtml(bool bShowHtml = true);
    // Whether the effects path draws the text.
    bool IsEffectEnabled() const { return m_bEnableEffect; }
    // Switches the effects path; repaints.
    void SetEnabledEffect(bool bEnable);
    // Glow on/off.
    bool IsLuminousEnabled() const { return m_bEnableLuminous; }
    // Outline on/off.
    bool IsStrokeEnabled() const { return m_bEnableStroke; }
    // Shadow on/off.
    bool IsShadowEnabled() const { return m_bEnableShadow; }
    // Shadow offset (dx, dy) as computed from "shadowoffset".
    void GetShadowOffset(float& dx, float& dy) const { dx = m_fShadowDx; dy = m_fShadowDy; }
    // Shadow colours A and B.
    DWORD GetShadowColorA() const { return m_dwTextShadowColorA; }
    // Second shadow colour (0xFFFFFFFF: none).
    DWORD GetShadowColorB() const { return m_dwTextShadowColorB; }
    // Whether the next EstimateSize measures again.
    bool IsEstimateNeeded() const { return m_bNeedEstimateSize; }

protected:
    // Replaces colours of 0 by the window's defaults, for good.
    void DefaultTextColors();
    // The item rectangle shrunk by the text padding (its left and right swapped when mirrored).
    RECT TextRect() const;
    // The system colour of the text in high contrast (window text, gray text when disabled).
    virtual int HighContrastTextColor() const;
    // The text style to draw with: in a right-to-left tree the text reads right to left and,
    // for plain text, its horizontal alignment is mirrored (marked-up text mirrors its placement).
    UINT DrawStyle(bool markup) const;
    // Draws the text in a rectangle with the label's font and style, marked up when markup is on.
    void DrawLabelText(HDC hDC, RECT rc, LPCWSTR pstrText, DWORD dwColor);
    // A mouse event of a control that is not mouse-enabled goes to the parent, or to the label's
    // own handling without one; true when the event was passed on so.
    bool ForwardMouseWhenDisabled(UIEvent& event);
    // Image attribute rule shared by the label family: an unchanged string with a loaded image
    // does nothing; otherwise the record is cleared, takes the string and the control repaints.
    void SetImageRecord(ImageAttr& attr, LPCWSTR pstrImage);
    // The font height in pixels of the label's font (0 without a manager).
    int FontTextHeight() const;
    // The fixed size, with the font height + 8 as the height when none is fixed (one-line controls
    // that do not measure their text).
    SIZE FixedSizeOrFontLine() const;
    // Draws the text through GDI+ with the enabled effects; false when GDI+ is unavailable.
    bool PaintEffectText(HDC hDC, const RECT& rcText);
    // Shuts GDI+ down when the effects path started it.
    void ShutdownEffects();

    DWORD m_dwTextColor;
    DWORD m_dwDisabledTextColor;
    int m_iFont;
    UINT m_uTextStyle;
    RECT m_rcTextPadding;
    bool m_bShowHtml;
    SIZE m_szAvailableLast;
    SIZE m_cxyFixedLast;
    bool m_bNeedEstimateSize;
    float m_fLuminousFuzzy;
    int m_nGradientLength;
    int m_nGradientAngle;
    bool m_bEnableEffect;
    bool m_bEnableLuminous;
    bool m_bEnableStroke;
    bool m_bEnableShadow;
    DWORD m_dwTextColor1;
    DWORD m_dwTextShadowColorA;
    DWORD m_dwTextShadowColorB;
    DWORD m_dwStrokeColor;
    float m_fShadowDx;
    float m_fShadowDy;
    ULONG_PTR m_gdiplusToken; // 0 until the effects path first starts GDI+
};

} // namespace SkinUI
