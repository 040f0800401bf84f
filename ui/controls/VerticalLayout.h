#pragma once

#include "ui/controls/Container.h"

namespace SkinUI {

class CScrollBarUI;

// Separator state bit: the band is being dragged.
const UINT SeparatorDragging = 0x40;

// What both linear layouts share: the draggable separator band along one edge of the layout
// (its drag state, the tracking band drawn after each paint, the drag rule along the layout's
// axis) and the scroll state a layout pass starts from. The vertical and the horizontal layout
// differ only in the axis they work along.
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
    // The scroll bars as a layout pass finds them (position and range 0 for a hidden bar).
    struct ScrollState
    {
        bool vShown, hShown;
        int vPos, vRange, hPos, hRange;
    };
    // Positions the layout itself, then answers the area its children share (item less inset
    // and shown bars) and the scroll bars' state.
    RECT PlaceSelf(RECT rc, bool bNeedInvalidate, ScrollState& scroll);

    // A child's size limit along each axis: the fixed size, or the maximum when not fixed.
    static int WidthLimit(const CControlUI* c) { return c->GetFixedWidth() < 1 ? c->GetMaxWidth() : c->GetFixedWidth(); }
    static int HeightLimit(const CControlUI* c)
    {
        return c->GetFixedHeight() < 1 ? c->GetMaxHeight() : c->GetFixedHeight();
    }

    // A size kept within a child's minimum and maximum (the minimum checked first).
    static int ClampSize(int size, int minSize, int maxSize)
    {
        if (size < minSize) size = minSize;
        if (size > maxSize) size = maxSize;
        return size;
    }
    // A child's extent across the axis: its maximum, or all of `space` (the cross space less the
    // child's padding) when it has none; then at most `limit`, at least the minimum.
    static int CrossExtent(int maxSize, int space, int limit, int minSize);
    // Where a child of that extent starts across the axis between lo and hi: centred, at the end
    // (padEnd before it) or at the start (padStart after it), moved by the scroll bar across the axis.
    static int CrossStart(bool centre, bool end, int lo, int hi, bool shown, int range, int pos, int padStart,
                          int padEnd, int extent);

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

// Container laying its visible children out top to bottom; optionally a pane whose height is
// changed by dragging a separator band at its bottom (positive size) or top (negative size) edge.
class CVerticalLayoutUI : public CLinearLayoutUI
{
public:
    // No separator, delayed (tracking band) mode.
    CVerticalLayoutUI();

    // "VerticalLayout" as class and interface name; other names go to the container.
    SKINUI_CONTROL_CLASS(L"VerticalLayout", CLinearLayoutUI)
    // Fixed, estimated and stretched children one below the other; reports the space to the bars.
    void SetPos(RECT rc, bool bNeedInvalidate = true) override;

    // Stores the separator size ("sepheight") without any update.
    void SetSepHeight(int iHeight) { SetSeparatorSize(iHeight); }
};

} // namespace SkinUI
