#pragma once

#include <vector>

#include "ui/controls/Container.h"
#include "ui/controls/Control.h"
#include "ui/controls/ListStyle.h"

namespace SkinUI {

// State bit of a row: the pointer is over it (the button state value).
const UINT ListRowHot = 0x08;

// Where a row stands in its list: what every row class keeps.
struct ListRowState
{
    int index = -1;                  // position in the list body
    int drawIndex = 0;               // position among the rows of the last paint
    bool selected = false;           // selected flag
    UINT state = 0;                  // ListRowHot
    IListOwnerUI* owner = nullptr;   // the list, not owned
    IListUI* list = nullptr;         // the owner's "IList" part (expansion, texts), not owned
};

// State handling shared by the text rows of a list: selection, hot state, activation and the
// background taken from the list's style.
class CListElementUI : public CControlUI, public IListItemUI
{
public:
    CListElementUI();

    // "ListElement" as class and interface name, "IListItem" the IListItemUI part.
    SKINUI_CONTROL_CLASS_ALSO(L"ListElement", CControlUI, L"IListItem", IListItemUI)
    // 0x4: neither a tab stop nor a cursor setter.
    UINT GetControlFlags() const override { return 0x4; }

    // ---- IListItemUI
    int GetIndex() const override { return m_row.index; }
    void SetIndex(int iIndex) override { m_row.index = iIndex; }
    int GetDrawIndex() const override { return m_row.drawIndex; }
    void SetDrawIndex(int iIndex) override { m_row.drawIndex = iIndex; }
    IListOwnerUI* GetOwner() override { return m_row.owner; }
    void SetOwner(CControlUI* pOwner) override;
    bool IsSelected() const override { return m_row.selected; }
    bool Select(bool bSelect = true, bool bTriggerEvent = true) override;
    bool IsExpanded() const override { return false; }
    bool Expand(bool /*bExpand*/ = true) override { return false; }

    // Sends "itemactivate" when visible and enabled.
    bool Activate() override;
    // Hiding a selected row deselects it in the list.
    void SetVisible(bool bVisible = true) override;
    // A disabled row loses its hot state.
    void SetEnabled(bool bEnable = true) override;
    // "selected" (exactly "true" selects); other names go to CControlUI.
    void SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue) override;
    // Double click and return activate; the rest goes to the list.
    void DoEvent(UIEvent& event) override;

    // Hot state bits (ListRowHot).
    UINT GetState() const { return m_row.state; }
    // Repaints the row within the list's view, never over its scroll bars.
    void InvalidateInList();
    // The style background: colour and picture for the row's state.
    void DrawItemBackground(HDC hDC, const RECT& rcItem, const RECT& rcPaint);

protected:
    ListRowState m_row;
};

// A list row with one text across it.
class CListLabelElementUI : public CListElementUI
{
public:
    CListLabelElementUI();

    // "ListLabelElement" as class and interface name; other names go to CListElementUI.
    SKINUI_CONTROL_CLASS(L"ListLabelElement", CListElementUI)
    // Asks for a new measurement, then takes the owner.
    void SetOwner(CControlUI* pOwner) override;
    // Asks for a new measurement, then stores the text.
    void SetText(LPCWSTR pstrText) override;
    // Asks for a new measurement, then stores the width.
    void SetFixedWidth(int cx) override;
    // Asks for a new measurement, then stores the height.
    void SetFixedHeight(int cy) override;
    // Clicks send "itemclick" and select; hover sets the hot state.
    void DoEvent(UIEvent& event) override;
    // Fixed size, the list's item height, or the measured text (cached).
    SIZE EstimateSize(SIZE szAvailable) override;
    // Background from the list's style, then the text.
    bool PaintContent(HDC hDC, const RECT& rcPaint, CControlUI* pStopControl) override;
    // Never: the list's style, not its own background attributes, is what it paints.
    bool PaintsOpaque() const override { return false; }
    // The text in the style's colour for the row's state.
    void DrawItemText(HDC hDC, const RECT& rcItem) override;

protected:
    // The list's style, or null without an owner.
    ListStyle* Style() const { return m_row.owner != nullptr ? m_row.owner->GetListStyle() : nullptr; }
    // The text colour of the row's state.
    DWORD StateTextColor(const ListStyle& style) const;
    // The text the measurement uses.
    virtual CUIString MeasuredText() { return m_sText; }
    // The width a measurement starts from (the fixed width for label rows).
    virtual int MeasureWidth() const { return m_cxyFixed.cx; }
    // The label row's input handling (text rows reach it after their links).
    void LabelEvent(UIEvent& event);

    SIZE m_szMeasured;
    bool m_bNeedEstimate;
    SIZE m_szAvailableLast;
    int m_iItemHeightLast;
    int m_iFontLast;
    UINT m_uTextStyleLast;
    RECT m_rcTextPaddingLast;
};

// A list row with one text per column, whose texts may carry links.
class CListTextElementUI : public CListLabelElementUI
{
public:
    CListTextElementUI();

    // "ListTextElement" as class and interface name; other names go to CListLabelElementUI.
    SKINUI_CONTROL_CLASS(L"ListTextElement", CListLabelElementUI)
    // 0x6 while enabled with links (a cursor setter), else 0x4.
    UINT GetControlFlags() const override;
    // Links: the hand cursor, "link" on release, the hot link; then the label row's handling.
    void DoEvent(UIEvent& event) override;
    // As the label row, measuring column 0's text across the columns.
    SIZE EstimateSize(SIZE szAvailable) override;
    // One text per column (or one across the row without columns), links recorded.
    void DrawItemText(HDC hDC, const RECT& rcItem) override;

    // The text of a column, or null when there is none.
    LPCWSTR GetColumnText(int iIndex) const;
    // Stores the text of a column (columns before it that have none get an empty one); repaints.
    void SetColumnText(int iIndex, LPCWSTR pstrText);
    // Links found by the last paint.
    int GetLinkCount() const { return m_nLinks; }
    // Rectangle of a recorded link (empty outside 0 ... count - 1).
    RECT GetLinkRect(int iIndex) const;
    // The link under the pointer, -1 for none.
    int GetHotLink() const { return m_nHoverLink; }

protected:
    // The text drawn for a column: the provider's, else the column text; a row without column
    // texts shows its own text (in column 0).
    CUIString ColumnText(int iColumn, bool bWithColumns) const;
    CUIString MeasuredText() override;
    int MeasureWidth() const override;
    // Draws one text with links collected into the free slots.
    void DrawLinkedText(HDC hDC, RECT rc, LPCWSTR pstrText, DWORD dwColor, const ListStyle& style);
    // The link under a point, -1 for none.
    int LinkAt(POINT pt) const;

    int m_nLinks;
    RECT m_rcLinks[ListMaxLinks];
    CUIString m_sLinks[ListMaxLinks];
    int m_nHoverLink;
    std::vector<CUIString> m_columnTexts;
    CUIString m_sLastMeasured;
    int m_iLastSpan;
};

// A list row holding any child controls; it can expand.
class CListContainerElementUI : public CContainerUI, public IListItemUI
{
public:
    CListContainerElementUI();

    // "ListContainerElement" as class and interface name, "IListItem" the IListItemUI part.
    SKINUI_CONTROL_CLASS_ALSO(L"ListContainerElement", CContainerUI, L"IListItem", IListItemUI)
    // 0x4: neither a tab stop nor a cursor setter.
    UINT GetControlFlags() const override { return 0x4; }

    // ---- IListItemUI
    int GetIndex() const override { return m_row.index; }
    void SetIndex(int iIndex) override { m_row.index = iIndex; }
    int GetDrawIndex() const override { return m_row.drawIndex; }
    void SetDrawIndex(int iIndex) override { m_row.drawIndex = iIndex; }
    IListOwnerUI* GetOwner() override { return m_row.owner; }
    void SetOwner(CControlUI* pOwner) override;
    bool IsSelected() const override { return m_row.selected; }
    bool Select(bool bSelect = true, bool bTriggerEvent = true) override;
    bool IsExpanded() const override { return m_bExpanded; }
    bool Expand(bool bExpand = true) override;
    void DrawItemText(HDC /*hDC*/, const RECT& /*rcItem*/) override {}

    // Whether the row asks the list and reports when it expands.
    bool IsExpandable() const { return m_bExpandable; }
    // Stores the expandable flag.
    void SetExpandable(bool bExpandable) { m_bExpandable = bExpandable; }
    // Hot state bits (ListRowHot).
    UINT GetState() const { return m_row.state; }

    // Sends "itemactivate" when visible and enabled.
    bool Activate() override;
    // Hiding a selected row deselects it in the list.
    void SetVisible(bool bVisible = true) override;
    // A disabled row loses its hot state.
    void SetEnabled(bool bEnable = true) override;
    // "selected" (exactly "true" selects), "expandable"; other names go to CContainerUI.
    void SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue) override;
    // Clicks, double clicks, return and hover; the rest goes to the list.
    void DoEvent(UIEvent& event) override;
    // Fixed size, with the list's item height when no height is fixed.
    SIZE EstimateSize(SIZE szAvailable) override;
    // Background from the list's style, then the container's layers and children.
    bool PaintContent(HDC hDC, const RECT& rcPaint, CControlUI* pStopControl) override;

    // Repaints the row within the list's view, never over its scroll bars.
    void InvalidateInList();

protected:
    // The list's style, or null without an owner.
    ListStyle* Style() const { return m_row.owner != nullptr ? m_row.owner->GetListStyle() : nullptr; }

    ListRowState m_row;
    bool m_bExpandable;
    bool m_bExpanded;
};

// A list row placing its children in the list's columns.
class CListHBoxElementUI : public CListContainerElementUI
{
public:
    // "ListHBoxElement" as class and interface name; other names go to CListContainerElementUI.
    SKINUI_CONTROL_CLASS(L"ListHBoxElement", CListContainerElementUI)
    // The k-th child in column k (or every child across the row without columns).
    void SetPos(RECT rc, bool bNeedInvalidate = true) override;
    // Background, the lines between columns, then the children.
    bool PaintContent(HDC hDC, const RECT& rcPaint, CControlUI* pStopControl) override;
};

} // namespace SkinUI
