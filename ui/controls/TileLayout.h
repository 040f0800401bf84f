#pragma once

#include "ui/controls/Container.h"

namespace SkinUI {

// Container arranging its children in a grid of equal cells ("itemsize"), with a fixed number
// of columns or as many as fit, row after row; it reports the grid's size to its scroll bars.
// Hidden and floating children keep their cells, which stay empty.
class CTileLayoutUI : public CContainerUI
{
public:
    // Cells of 80 x 80, columns from the width, no row gap.
    CTileLayoutUI();

    // "TileLayout" as class and interface name; other names go to CContainerUI.
    SKINUI_CONTROL_CLASS(L"TileLayout", CContainerUI)

    // "itemsize", "columns", "childvpadding"; other names go to the container.
    void SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue) override;
    // Places the children in their cells and reports the grid's size to the bars.
    void SetPos(RECT rc, bool bNeedInvalidate = true) override;

    // Width and height of one cell.
    SIZE GetItemSize() const { return m_szItem; }
    // Stores the cell size; lays out again when it changed.
    void SetItemSize(SIZE szItem);
    // The "columns" setting (0: as many as fit the width).
    int GetColumns() const { return m_nColumns; }
    // Stores a column count (negative values ignored); lays out again.
    void SetColumns(int nCols);
    // Vertical gap between rows.
    int GetChildVPadding() const { return m_iChildVPadding; }
    // Stores the row gap (0 when negative); lays out again.
    void SetChildVPadding(int iPadding);
    // Columns the last layout pass used.
    int GetColumnsInUse() const { return m_nColumnsInUse; }

protected:
    SIZE m_szItem;
    int m_nColumnsInUse;
    int m_nColumns;
    int m_iChildVPadding;
};

} // namespace SkinUI
