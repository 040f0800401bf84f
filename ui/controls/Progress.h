#pragma once

#include "ui/controls/Label.h"

namespace SkinUI {

// A label showing a bar: its fore image covers the part of the control proportional to the value
// between minimum and maximum, from the left (horizontal) or from the bottom (vertical).
class CProgressUI : public CLabelUI
{
public:
    // Horizontal, range 0 ... 100, value 0, centred single-line text, fixed height 12.
    CProgressUI();

    // "Progress" as class and interface name; other names go to CLabelUI.
    SKINUI_CONTROL_CLASS(L"Progress", CLabelUI)
    // "foreimage", "hor", "min", "max", "value"; other names go to the label.
    void SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue) override;
    // The fore image over the filled part (the stored range and value stay as set).
    void PaintStatusImage(HDC hDC) override;
    // A progress bar whose value is the filled share in percent ("45%").
    void GetAccessibleInfo(AccessibleInfo& info) override;
    // High contrast: a window-text frame, the filled part in the highlight colour.
    void PaintHighContrast(HDC hDC) override;

    // Whether the bar fills from the left.
    bool IsHorizontal() const { return m_bHorizontal; }
    // Switches the direction; repaints when changed.
    void SetHorizontal(bool bHorizontal = true);
    // The minimum.
    int GetMinValue() const { return m_nMin; }
    // Stores the minimum (nothing clamped); repaints.
    void SetMinValue(int nMin);
    // The maximum.
    int GetMaxValue() const { return m_nMax; }
    // Stores the maximum (nothing clamped); repaints.
    void SetMaxValue(int nMax);
    // The value.
    int GetValue() const { return m_nValue; }
    // Stores the value lowered to the maximum, then raised to the minimum; repaints.
    void SetValue(int nValue);
    // The fore image draw string.
    LPCWSTR GetForeImage() const { return m_foreImageAttr.drawString; }
    // Takes a new fore image draw string; repaints unless unchanged and loaded.
    void SetForeImage(LPCWSTR pStrImage);
    // The fore image record (its destination is rewritten at each paint).
    ImageAttr& GetProgressImageAttr() { return m_foreImageAttr; }

    // The filled part relative to the item's top-left for a range, a value and a size. 64-bit
    // intermediates, so large ranges and a maximum of INT_MAX do not overflow; a maximum at or
    // below the minimum counts as minimum + 1, and the value is taken into the range.
    static RECT FilledRect(bool bHorizontal, int nMin, int nMax, int nValue, int nWidth, int nHeight);
    // The filled share in whole percent, 0 for an empty range.
    int GetPercent() const;
    // The span the arithmetic divides by: maximum - minimum, at least 1, in 64 bits.
    static long long RangeSpan(int nMin, int nMax);
    // A value clamped as SetValue clamps: lowered to the maximum, then raised to the minimum.
    static int ClampValue(long long value, int nMin, int nMax);

protected:
    // Tells accessibility clients that the value (or the range) changed.
    void NotifyValueChange();

    bool m_bHorizontal;
    int m_nMax;
    int m_nMin;
    int m_nValue;
    ImageAttr m_foreImageAttr;
};

} // namespace SkinUI
