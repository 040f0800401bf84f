#pragma once

#include "ui/controls/Control.h"
#include "ui/controls/ListBody.h"
#include "ui/controls/ListHeader.h"
#include "ui/controls/ListStyle.h"
#include "ui/controls/VerticalLayout.h"

namespace SkinUI {

// A scrollable list of rows with an optional header of resizable columns. Its own children are
// the header and the body; the rows it is given live in the body.
class CListUI : public CVerticalLayoutUI, public IListUI
{
public:
    // An empty header and an empty body, nothing selected or expanded.
    CListUI();
    // Unlinks the body and the rows from the list before they go.
    ~CListUI() override;

    // "List" as class and interface name; "IList" and "IListOwner" its IListUI part.
    LPCWSTR GetClass() const override { return L"List"; }
    LPVOID GetInterface(LPCWSTR pstrName) override;
    // A tab stop.
    UINT GetControlFlags() const override { return ControlFlagTabStop; }
    // A list to screen readers (not a group of controls), named as any control is.
    void GetAccessibleInfo(AccessibleInfo& info) override;

    // ---- IListOwnerUI / IListUI
    ListStyle* GetListStyle() override { return &m_style; }
    int GetSelectedIndex() const override { return m_iCurSel; }
    // Selects the row at an index; false (and nothing selected) for a hidden, disabled or non-row.
    bool SelectItem(int iIndex, bool bTakeFocus = false, bool bTriggerEvent = true) override;
    // Keys, the wheel and focus; the rest as a vertical layout.
    void DoEvent(UIEvent& event) override;
    // Expands or collapses a row (others collapse unless multiple expansion is on).
    bool ExpandItem(int iIndex, bool bExpand = true) override;
    int GetExpandedItem() const override { return m_iExpandedItem; }
    CListHeaderUI* GetHeader() const override { return m_pHeader; }
    CListBodyUI* GetBody() const override { return m_pBody; }
    IListTextProviderUI* GetTextProvider() const override { return m_pTextProvider; }
    void SetTextProvider(IListTextProviderUI* pProvider) override { m_pTextProvider = pProvider; }

    // ---- children: rows are the body's, headers and header items go to the header
    CControlUI* GetItemAt(int iIndex) const override;
    int GetItemIndex(CControlUI* pControl) const override;
    bool SetItemIndex(CControlUI* pControl, int iNewIndex) override;
    bool SetMultiItemIndex(CControlUI* pStartControl, int iCount, int iNewStartIndex) override;
    int GetCount() const override;
    bool Add(CControlUI* pControl) override;
    bool AddAt(CControlUI* pControl, int iIndex) override;
    bool Remove(CControlUI* pControl, bool bDoNotDestroy = false) override;
    bool RemoveAt(int iIndex, bool bDoNotDestroy = false) override;
    void RemoveAll() override;

    // ---- forwarded to the body
    int GetChildPadding() const override;
    void SetChildPadding(int iPadding) override;
    SIZE GetScrollPos() const override;
    SIZE GetScrollRange() const override;
    void SetScrollPos(SIZE szPos) override;
    void LineUp() override;
    void LineDown() override;
    void PageUp() override;
    void PageDown() override;
    void ScrollToTop() override;
    void ScrollToBottom() override;
    void LineLeft() override;
    void LineRight() override;
    void PageLeft() override;
    void PageRight() override;
    void ScrollToLeft() override;
    void ScrollToRight() override;
    void EnableScrollBar(bool bEnableVertical = true, bool bEnableHorizontal = false) override;
    CScrollBarUI* GetVerticalScrollBar() const override;
    CScrollBarUI* GetHorizontalScrollBar() const override;

    // Header and body, with the columns taken from the header items before and after.
    void SetPos(RECT rc, bool bNeedInvalidate = true) override;
    // Moves the list; a hidden header is moved along.
    void Move(SIZE szOffset, bool bNeedInvalidate = true) override;
    // List and row style attributes; scroll bar attributes go to the body.
    void SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue) override;

    // Whether the wheel moves the selection.
    bool GetScrollSelect() const { return m_bScrollSelect; }
    // Stores the wheel-selects flag.
    void SetScrollSelect(bool bScrollSelect) { m_bScrollSelect = bScrollSelect; }
    // Scrolls so that the selected row at an index lies in the view.
    void EnsureVisible(int iIndex);
    // Scrolls the body by an offset.
    void Scroll(int dx, int dy);

protected:
    // The header item test: a class name containing "ListHeaderItem".
    static bool IsHeaderItem(CControlUI* pControl);
    // Gives the rows from `from` through `to` (clamped) their body index.
    void Renumber(int from, int to);
    // The header, made anew when the layout removed the old one.
    CListHeaderUI* EnsureHeader();
    // Column rectangles from the header items, the header placed across (left, right) when hidden
    // or when `place` is set.
    void UpdateColumns(int left, int right, bool place);
    // Stores an image draw string of the style unless it is the loaded one; repaints.
    void SetStyleImage(ImageAttr& attr, LPCWSTR pstrImage);
    // The selection move of a navigation key: FindSelectable from an index in a direction.
    void SelectNear(int iIndex, bool bForward);

    bool m_bScrollSelect;
    int m_iCurSel;
    int m_iExpandedItem;
    IListTextProviderUI* m_pTextProvider;
    CListBodyUI* m_pBody;
    CListHeaderUI* m_pHeader;
    ListStyle m_style;
};

} // namespace SkinUI
