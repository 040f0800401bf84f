#pragma once

#include "ui/controls/Control.h"
#include "ui/controls/HorizontalLayout.h"

namespace SkinUI {

// Applies prefix + "align", "valign", "endellipsis" or "multiline" to DrawText flags; false for
// any other name.
bool ApplyListTextStyle(UINT& style, LPCWSTR name, LPCWSTR value, LPCWSTR prefix);

// The column heads of a list: a horizontal layout of CListHeaderItemUI.
class CListHeaderUI : public CHorizontalLayoutUI
{
public:
    // "ListHeader" as class and interface name; other names go to CHorizontalLayoutUI.
    SKINUI_CONTROL_CLASS(L"ListHeader", CHorizontalLayoutUI)
    // Width: the items' widths summed; height: the fixed one, else the tallest item and at
    // least one line of the default font.
    SIZE EstimateSize(SIZE szAvailable) override;
};

// State bits of a header item (the button state values).
enum : UINT
{
    HeaderItemFocused = 0x01,  // holds the focus (refreshed at paint)
    HeaderItemHot = 0x08,      // the pointer is over it
    HeaderItemPushed = 0x10,   // pressed outside the separator
    HeaderItemCaptured = 0x40, // its separator is being dragged
};

// One column head: a text, state pictures, and a separator band whose drag resizes the column.
class CListHeaderItemUI : public CControlUI
{
public:
    // Draggable, separator 4 wide at the right edge, centred single-line text, minimum width 16.
    CListHeaderItemUI();

    // "ListHeaderItem" as class and interface name; other names go to CControlUI.
    SKINUI_CONTROL_CLASS(L"ListHeaderItem", CControlUI)
    // ControlFlagSetCursor while enabled with a separator.
    UINT GetControlFlags() const override;
    // Enables or disables; a disabled item loses its state.
    void SetEnabled(bool bEnable = true) override;
    // Presses ("headerclick"), separator drags, hover and the sizing cursor.
    void DoEvent(UIEvent& event) override;
    // Header item attributes; other names go to CControlUI.
    void SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue) override;
    // Fixed width; with no fixed height one line of the default font.
    SIZE EstimateSize(SIZE szAvailable) override;
    // The state picture, then the separator picture or line.
    void PaintStatusImage(HDC hDC) override;
    // The text inside the padding.
    void PaintText(HDC hDC) override;

    // Whether the separator can be dragged.
    bool IsDragable() const { return m_bDragable; }
    // Stores the flag; clearing it ends a drag.
    void SetDragable(bool bDragable);
    // Width of the separator band (negative: at the left edge).
    int GetSepWidth() const { return m_iSepWidth; }
    // Stores the separator width.
    void SetSepWidth(int iWidth) { m_iSepWidth = iWidth; }
    // The separator band in window client coordinates.
    RECT GetSeparatorRect() const;
    // State bits (HeaderItem...).
    UINT GetState() const { return m_uButtonState; }
    // DrawText flags of the text.
    UINT GetTextStyle() const { return m_uTextStyle; }
    // Text colour (0: the window's default at the next paint).
    DWORD GetTextColor() const { return m_dwTextColor; }

protected:
    // Stores an image draw string unless it is the loaded one already; repaints.
    void SetImage(ImageAttr& attr, LPCWSTR pstrImage);
    // One drag step of the separator to the pointer.
    void DragTo(POINT pt);

    POINT m_ptLastMouse;
    bool m_bDragable;
    UINT m_uButtonState;
    int m_iSepWidth;
    DWORD m_dwTextColor;
    DWORD m_dwSepColor;
    int m_iFont;
    UINT m_uTextStyle;
    bool m_bShowHtml;
    RECT m_rcTextPadding;
    ImageAttr m_normalImage;
    ImageAttr m_hotImage;
    ImageAttr m_pushedImage;
    ImageAttr m_focusedImage;
    ImageAttr m_sepImage;
};

} // namespace SkinUI
