#pragma once

#include "ui/controls/Control.h"

namespace SkinUI {

class CContainerUI;

// Scroll bar: range, position, scroll unit and owner container. Geometry of its parts, painting
// and input are not built yet; a bar lays out, paints and hit-tests as a plain control.
class CScrollBarUI : public CControlUI
{
public:
    // A vertical bar 16 pixels wide, range 100, position 0.
    CScrollBarUI();

    // "ScrollBar" as class and interface name; other names go to CControlUI.
    SKINUI_CONTROL_CLASS(L"ScrollBar", CControlUI)
    // Stores the flag; no layout request (the owner shows and hides its bars).
    void SetVisible(bool bVisible = true) override;
    // "hor", "linesize", "range", "value", "scrollunit"; other names go to the base.
    void SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue) override;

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
    // Step of the bar's own buttons.
    int GetLineSize() const { return m_nLineSize; }
    // Scroll unit (positions snap to it when greater than 1).
    int GetScrollUnit() const { return m_nScrollUnit; }

protected:
    bool m_bHorizontal;
    int m_nRange;
    int m_nScrollPos;
    int m_nLineSize;
    int m_nScrollUnit;
    CContainerUI* m_pOwner;
};

} // namespace SkinUI
