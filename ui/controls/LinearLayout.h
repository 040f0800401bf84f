#pragma once

#include "ui/controls/Container.h"

namespace SkinUI {

// Separator state bit: the band is being dragged.
const UINT SeparatorDragging = 0x40;

// A container laying its visible children out one after another along one axis, top to bottom
// or left to right; optionally a pane whose size along that axis is changed by dragging a
// separator band at its far (positive size) or near (negative size) edge. The vertical and the
// horizontal layout are this class with the axis chosen; one placement and one drag rule serve both.
class CLinearLayoutUI : public CContainerUI
{
public:
    // No separator, delayed (tracking band) mode, along the vertical or the horizontal axis.
    explicit CLinearLayoutUI(bool bVertical);
    // Leaves the manager's post-paint list when it is on it.
    ~CLinearLayoutUI() override;

    // ControlFlagSetCursor while enabled with a separator, else 0.
    UINT GetControlFlags() const override;
    // Separator dragging and cursor; everything else goes to the container.
    void DoEvent(UIEvent& event) override;
    // Draws the tracking band while a delayed drag is in progress.
    void DoPostPaint(HDC hDC, const RECT& rcPaint) override;
    // "sepheight" (vertical) or "sepwidth" (horizontal), "sepimm"; other names go to the container.
    void SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue) override;
    // Fixed, estimated and stretched children one after another along the axis; reports the space to the bars.
    void SetPos(RECT rc, bool bNeedInvalidate = true) override;

    // Separator band size (0 none; negative: at the top or left edge).
    int GetSeparatorSize() const { return m_iSepSize; }
    // Stores the separator size without any update.
    void SetSeparatorSize(int iSize) { m_iSepSize = iSize; }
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
    // One mouse move of a drag along the axis; false when the move is ignored.
    bool DragTo(POINT pt);

    const bool m_bVertical;
    int m_iSepSize;
    UINT m_uButtonState;
    POINT m_ptLastMouse;
    RECT m_rcNewPos;
    bool m_bImmMode;
    CWindowManagerUI* m_pPostPaintManager; // manager whose post-paint list holds this layout, or null
};

} // namespace SkinUI
