#pragma once

#include "ui/controls/Progress.h"

namespace SkinUI {

// A progress bar with a draggable thumb: pressing, dragging or turning the wheel sets the value,
// and the control reports "valuechanged".
class CSliderUI : public CProgressUI
{
public:
    // Thumb 10 x 10, step 1, not immediate, centred single-line text.
    CSliderUI();

    // "Slider" as class and interface name; other names go to CProgressUI.
    SKINUI_CONTROL_CLASS(L"Slider", CProgressUI)
    // Tab stop and cursor while enabled, else 0.
    UINT GetControlFlags() const override;
    // As the base; disabling clears the thumb state.
    void SetEnabled(bool bEnable = true) override;
    // Presses, drags, the wheel, the hand cursor over the thumb and the hot state.
    void DoEvent(UIEvent& event) override;
    // "thumbimage", "thumbhotimage", "thumbpushedimage", "thumbsize", "step", "imm"; other names
    // go to the progress bar.
    void SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue) override;
    // The bar, then the thumb in its pushed, hot or normal image.
    void PaintStatusImage(HDC hDC) override;

    // A slider whose value is the number it holds ("40").
    void GetAccessibleInfo(AccessibleInfo& info) override;

    // The thumb's rectangle in window client coordinates.
    RECT GetThumbRect() const;
    // The value a press or drag at a point of the window's client area sets.
    int ValueAt(POINT pt) const;
    // Thumb size.
    SIZE GetThumbSize() const { return m_szThumb; }
    // Stores the thumb size; repaints.
    void SetThumbSize(SIZE szThumb);
    // Wheel step.
    int GetChangeStep() const { return m_nStep; }
    // Stores the wheel step.
    void SetChangeStep(int step) { m_nStep = step; }
    // Whether a drag reports every move.
    bool IsImmMode() const { return m_bImmMode; }
    // Stores the immediate flag.
    void SetImmMode(bool bImmMode) { m_bImmMode = bImmMode; }
    // Thumb state flags: hot 0x08, captured 0x40.
    UINT GetThumbState() const { return m_uButtonState; }
    // The thumb image draw strings.
    LPCWSTR GetThumbImage() const { return m_thumbImage.drawString; }
    LPCWSTR GetThumbHotImage() const { return m_thumbHotImage.drawString; }
    LPCWSTR GetThumbPushedImage() const { return m_thumbPushedImage.drawString; }

    // Thumb state bits.
    static constexpr UINT StateHot = 0x08;
    static constexpr UINT StateCaptured = 0x40;

protected:
    // Draws one thumb image at the thumb; false when it has no image.
    bool DrawThumb(HDC hDC, ImageAttr& attr, const RECT& rcThumb);
    // Stores a value from the mouse (clamped as SetValue clamps) and repaints.
    void TakeValue(int value);

    SIZE m_szThumb;
    UINT m_uButtonState;
    int m_nStep;
    bool m_bImmMode;
    ImageAttr m_thumbImage;
    ImageAttr m_thumbHotImage;
    ImageAttr m_thumbPushedImage;
};

} // namespace SkinUI
