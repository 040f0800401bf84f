#pragma once

#include "ui/controls/Container.h"

namespace SkinUI {

// Separator state bit: the band is being dragged.
const UINT SeparatorDragging = 0x40;

// Container laying its visible children out top to bottom; optionally a pane whose height is
// changed by dragging a separator band at its bottom (positive size) or top (negative size) edge.
class CVerticalLayoutUI : public CContainerUI
{
public:
    // No separator, delayed (tracking band) mode.
    CVerticalLayoutUI();
    // Leaves the manager's post-paint list when it is on it.
    ~CVerticalLayoutUI() override;

    // "VerticalLayout".
    LPCWSTR GetClass() const override;
    // This layout for "VerticalLayout", else the container's answer.
    LPVOID GetInterface(LPCWSTR pstrName) override;
    // ControlFlagSetCursor while enabled with a separator, else 0.
    UINT GetControlFlags() const override;
    // Fixed, estimated and stretched children one below the other; reports the space to the bars.
    void SetPos(RECT rc, bool bNeedInvalidate = true) override;
    // Separator dragging and cursor; everything else goes to the container.
    void DoEvent(UIEvent& event) override;
    // Draws the tracking band while a delayed drag is in progress.
    void DoPostPaint(HDC hDC, const RECT& rcPaint) override;
    // "sepheight", "sepimm"; other names go to the container.
    void SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue) override;

    // Separator band size (0 none; negative: at the top edge).
    int GetSeparatorSize() const { return m_iSepHeight; }
    // Stores the separator size without any update.
    void SetSepHeight(int iHeight) { m_iSepHeight = iHeight; }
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

    int m_iSepHeight;
    UINT m_uButtonState;
    POINT m_ptLastMouse;
    RECT m_rcNewPos;
    bool m_bImmMode;
    CWindowManagerUI* m_pPostPaintManager; // manager whose post-paint list holds this layout, or null
};

} // namespace SkinUI
