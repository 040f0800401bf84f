#pragma once

#include "ui/controls/VerticalLayout.h"

namespace SkinUI {


// Container laying its visible children out left to right; optionally a pane whose height is
// changed by dragging a separator band at its right (positive size) or left (negative size) edge.
class CHorizontalLayoutUI : public CContainerUI
{
public:
    // No separator, delayed (tracking band) mode.
    CHorizontalLayoutUI();
    // Leaves the manager's post-paint list when it is on it.
    ~CHorizontalLayoutUI() override;

    // "HorizontalLayout".
    LPCWSTR GetClass() const override;
    // This layout for "HorizontalLayout", else the container's answer.
    LPVOID GetInterface(LPCWSTR pstrName) override;
    // ControlFlagSetCursor while enabled with a separator, else 0.
    UINT GetControlFlags() const override;
    // Fixed, estimated and stretched children side by side; reports the space to the bars.
    void SetPos(RECT rc, bool bNeedInvalidate = true) override;
    // Separator dragging and cursor; everything else goes to the container.
    void DoEvent(UIEvent& event) override;
    // Draws the tracking band while a delayed drag is in progress.
    void DoPostPaint(HDC hDC, const RECT& rcPaint) override;
    // "sepwidth", "sepimm"; other names go to the container.
    void SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue) override;

    // Separator band size (0 none; negative: at the left edge).
    int GetSeparatorSize() const { return m_iSepWidth; }
    // Stores the separator size without any update.
    void SetSepWidth(int iWidth) { m_iSepWidth = iWidth; }
    // Whether the layout resizes at each mouse move of a drag.
    bool IsSeparatorImmediate() const { return m_bImmMode; }
    // Switches the drag mode; a delayed drag in progress stops drawing its band.
    void SetSeparatorImmediate(bool bImmediately);
    // The separator band, from the drag rectangle while dragging when bUseDragRect, else from the item.
    RECT GetSeparatorRect(bool bUseDragRect) const;
    // Whether a separator drag is in progress.
    bool IsDragging() const { return (m_uButtonState & SeparatorDragging) != 0; }
    // The layout's rectangle as the current drag would leave it.
    const RECT& GetDragRect() const { return m_rcNewPos; }

protected:
    // Joins the manager's post-paint list once.
    void JoinPostPaint();
    // Leaves the manager's post-paint list if on it.
    void LeavePostPaint();

    int m_iSepWidth;
    UINT m_uButtonState;
    POINT m_ptLastMouse;
    RECT m_rcNewPos;
    bool m_bImmMode;
    CWindowManagerUI* m_pPostPaintManager; // manager whose post-paint list holds this layout, or null
};

} // namespace SkinUI
