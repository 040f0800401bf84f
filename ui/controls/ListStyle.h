#pragma once

#include <windows.h>

#include "ui/core/UIEvent.h"
#include "ui/draw/ImageAttr.h"

namespace SkinUI {

class CControlUI;
class CListHeaderUI;
class CListBodyUI;

// Most columns a list lays out; header items beyond it get no column.
const int ListMaxColumns = 64;
// Most links a text row records; further links are drawn but cannot be clicked.
const int ListMaxLinks = 8;

// What every row of a list reads for its look: colours, pictures, font, text layout, grid lines,
// and the column rectangles the list writes at each layout.
struct ListStyle
{
    int columnCount = 0;                      // valid entries of columns, at most ListMaxColumns
    RECT columns[ListMaxColumns] = {};        // window-client rectangles of the header items
    int itemHeight = 0;                       // default row height ("itemheight")
    int font = -1;                            // row font index, -1 the default ("itemfont")
    UINT textStyle = DT_VCENTER | DT_SINGLELINE; // DrawText flags of the row text
    RECT textPadding = {};                    // inner margins of the row text ("itemtextpadding")
    DWORD textColor = 0xFF000000;             // "itemtextcolor"
    DWORD bkColor = 0;                        // "itembkcolor"
    ImageAttr bkImage;                        // "itembkimage"
    bool alternateBk = false;                 // "itemaltbk": odd rows get no background
    DWORD selectedTextColor = 0xFF000000;     // "itemselectedtextcolor"
    DWORD selectedBkColor = 0xFFC1E3FF;       // "itemselectedbkcolor"
    ImageAttr selectedImage;                  // "itemselectedimage"
    DWORD hotTextColor = 0xFF000000;          // "itemhottextcolor"
    DWORD hotBkColor = 0xFFE9F5FF;            // "itemhotbkcolor"
    ImageAttr hotImage;                       // "itemhotimage"
    DWORD disabledTextColor = 0xFFCCCCCC;     // "itemdisabledtextcolor"
    DWORD disabledBkColor = 0xFFFFFFFF;       // "itemdisabledbkcolor"
    ImageAttr disabledImage;                  // "itemdisabledimage"
    int hLineSize = 0;                        // line under each row ("itemhlinesize")
    DWORD hLineColor = 0xFF3C3C3C;            // "itemhlinecolor"
    int vLineSize = 0;                        // lines between columns ("itemvlinesize")
    DWORD vLineColor = 0xFF3C3C3C;            // "itemvlinecolor"
    bool showHtml = false;                    // row texts are inline markup ("itemshowhtml")
    bool multiExpand = false;                 // several rows may be expanded ("multiexpanding")
};

// Supplies the texts of text rows; implemented by the application.
class IListTextProviderUI
{
public:
    // The text of a row's column; it must stay valid while the row draws it.
    virtual LPCWSTR GetItemText(CControlUI* pControl, int iIndex, int iSubItem) = 0;

protected:
    ~IListTextProviderUI() = default;
};

// What a row knows of the control it belongs to (interface name "IListOwner").
class IListOwnerUI
{
public:
    // The shared row style.
    virtual ListStyle* GetListStyle() = 0;
    // Index of the selected row, -1 for none.
    virtual int GetSelectedIndex() const = 0;
    // Selects a row (see CListUI::SelectItem).
    virtual bool SelectItem(int iIndex, bool bTakeFocus = false, bool bTriggerEvent = true) = 0;
    // Events a row does not handle itself.
    virtual void DoEvent(UIEvent& event) = 0;

protected:
    ~IListOwnerUI() = default;
};

// The list as its rows see it (interface name "IList").
class IListUI : public IListOwnerUI
{
public:
    // Expands or collapses a row.
    virtual bool ExpandItem(int iIndex, bool bExpand = true) = 0;
    // Index of the expanded row, -1 for none.
    virtual int GetExpandedItem() const = 0;
    // The header, or null once it was removed.
    virtual CListHeaderUI* GetHeader() const = 0;
    // The body holding the rows.
    virtual CListBodyUI* GetBody() const = 0;
    // The text provider, or null.
    virtual IListTextProviderUI* GetTextProvider() const = 0;
    // Stores the text provider (not owned).
    virtual void SetTextProvider(IListTextProviderUI* pProvider) = 0;

protected:
    ~IListUI() = default;
};

// A row of a list (interface name "IListItem").
class IListItemUI
{
public:
    // Position in the list body.
    virtual int GetIndex() const = 0;
    // Stores the position (the list keeps it).
    virtual void SetIndex(int iIndex) = 0;
    // Position among the rows of the last paint.
    virtual int GetDrawIndex() const = 0;
    // Stores the draw position.
    virtual void SetDrawIndex(int iIndex) = 0;
    // The owner, or null.
    virtual IListOwnerUI* GetOwner() = 0;
    // Takes the control's "IListOwner" part as owner (null: none).
    virtual void SetOwner(CControlUI* pOwner) = 0;
    // Selected flag.
    virtual bool IsSelected() const = 0;
    // Selects or deselects; false for a disabled row.
    virtual bool Select(bool bSelect = true, bool bTriggerEvent = true) = 0;
    // Expanded flag (false for text rows).
    virtual bool IsExpanded() const = 0;
    // Expands or collapses (false for text rows).
    virtual bool Expand(bool bExpand = true) = 0;
    // Draws the row's text into a rectangle.
    virtual void DrawItemText(HDC hDC, const RECT& rcItem) = 0;

protected:
    ~IListItemUI() = default;
};

} // namespace SkinUI
