/*
 * Runs a list as a vertical layout with two children of its own, a header above a body, and keeps
 * the rows inside the body. Child methods look at what kind of control they get and route headers
 * to the base layout, header items to the header and the rest to the body. The current selection
 * and the expanded row are held as body indices, so insertions, removals and moves must correct
 * both and renumber the rows. Layout copies the header items' rectangles into the shared style as
 * columns, and key and wheel input ends in selection changes or body scrolling.
 */
#include "ui/controls/List.h"

#include <cwchar>

#include "ui/controls/ScrollBar.h"
#include "ui/core/ParseUtil.h"
#include "ui/core/WindowManager.h"

namespace SkinUI {

namespace {

// Gives null for a null control, and callers also test the result because the body may hold
// controls that are not list items. GetInterface returns an untyped pointer, so it has to hold the
// address of the IListItemUI part itself: the cast back adjusts nothing.
IListItemUI* AsItem(CControlUI* pControl)
{
    return pControl != nullptr ? static_cast<IListItemUI*>(pControl->GetInterface(L"IListItem")) : nullptr;
}

bool IsShown(const CScrollBarUI* bar) { return bar != nullptr && bar->IsVisible(); }

bool IsHeader(CControlUI* pControl) { return pControl->GetInterface(L"ListHeader") != nullptr; }

int MinI(int a, int b) { return a < b ? a : b; }
int MaxI(int a, int b) { return a > b ? a : b; }

} // namespace

// ================================================================ list

CListUI::CListUI()
    : m_bScrollSelect(false), m_iCurSel(-1), m_iExpandedItem(-1), m_pTextProvider(nullptr), m_pBody(nullptr),
      m_pHeader(nullptr)
{
    m_pBody = new CListBodyUI(this);
    m_pHeader = new CListHeaderUI;
    // The base's Add is named on purpose: the list's own Add would treat the body as a row and
    // hand it to itself. The header goes first so that it is laid out above the body.
    CVerticalLayoutUI::Add(m_pHeader);
    CVerticalLayoutUI::Add(m_pBody);
}

CListUI::~CListUI()
{
    // The rows and the body may outlive this object (delayed destruction): none may call back.
    if (m_pBody != nullptr) {
        for (int i = 0; i < m_pBody->GetCount(); ++i) {
            IListItemUI* item = AsItem(m_pBody->GetItemAt(i));
            if (item != nullptr) item->SetOwner(nullptr);
        }
        m_pBody->SetOwner(nullptr);
    }
}

void CListUI::GetAccessibleInfo(AccessibleInfo& info)
{
    // The base fills the record first; the role is then replaced, so the two steps cannot change
    // places.
    CVerticalLayoutUI::GetAccessibleInfo(info);
    info.role = AccessibleRoleList;
}

// Each interface is cast to its own base before it becomes an untyped pointer, because with
// several bases their addresses can differ. A caller must cast the result back to exactly the type
// it asked for.
LPVOID CListUI::GetInterface(LPCWSTR pstrName)
{
    if (IsInterfaceName(pstrName, L"List")) return this;
    if (IsInterfaceName(pstrName, L"IList")) return static_cast<IListUI*>(this);
    if (IsInterfaceName(pstrName, L"IListOwner")) return static_cast<IListOwnerUI*>(this);
    return CVerticalLayoutUI::GetInterface(pstrName);
}

// Matches part of the class name, so a class whose name merely contains "ListHeaderItem" counts as
// well. The control must not be null; callers check that first.
bool CListUI::IsHeaderItem(CControlUI* pControl)
{
    return wcsstr(pControl->GetClass(), L"ListHeaderItem") != nullptr;
}

// Recreates the header after it was removed. Index 0 keeps it above the body, and callers that add
// items through it refresh the column count themselves.
CListHeaderUI* CListUI::EnsureHeader()
{
    if (m_pHeader == nullptr) {
        m_pHeader = new CListHeaderUI;
        CVerticalLayoutUI::AddAt(m_pHeader, 0);
    }
    return m_pHeader;
}

// Both ends are inclusive and cut to the rows that exist: with 5 rows, 3 to 9 renumbers rows 3 and
// 4. A range that is empty after the cut does nothing, which lets callers pass the row after the
// last one. Controls that are not list items still take up an index.
void CListUI::Renumber(int from, int to)
{
    if (from < 0) from = 0;
    const int count = m_pBody->GetCount();
    if (to >= count) to = count - 1;
    for (int i = from; i <= to; ++i) {
        IListItemUI* item = AsItem(m_pBody->GetItemAt(i));
        if (item != nullptr) item->SetIndex(i);
    }
}

// ---------------------------------------------------------------- children

CControlUI* CListUI::GetItemAt(int iIndex) const { return m_pBody->GetItemAt(iIndex); }

// Counts the body's children only, so header and header items never shift a row index.
int CListUI::GetCount() const { return m_pBody->GetCount(); }

// The index refers to the container the control belongs to: the list's own children for a header,
// the header for a header item, the body for anything else. Only the last kind can be compared
// with m_iCurSel.
int CListUI::GetItemIndex(CControlUI* pControl) const
{
    if (pControl == nullptr) return -1;
    if (IsHeader(pControl)) return CVerticalLayoutUI::GetItemIndex(pControl);
    if (IsHeaderItem(pControl)) return m_pHeader != nullptr ? m_pHeader->GetItemIndex(pControl) : -1;
    return m_pBody->GetItemIndex(pControl);
}

bool CListUI::Add(CControlUI* pControl)
{
    if (pControl == nullptr) return false;
    if (IsHeader(pControl)) return AddAt(pControl, 0);
    if (IsHeaderItem(pControl)) {
        const bool added = EnsureHeader()->Add(pControl);
        // The count is capped because it bounds the entries of m_style.columns that UpdateColumns
        // fills; header items past the cap get no column.
        m_style.columnCount = MinI(m_pHeader->GetCount(), ListMaxColumns);
        return added;
    }
    IListItemUI* item = AsItem(pControl);
    if (item != nullptr) {
        item->SetOwner(this);
        // The count before the insertion is the index the appended row will have: with rows 0 to 2
        // present, the new one gets 3. Nothing behind it needs renumbering, and selection and
        // expansion keep their indices.
        item->SetIndex(GetCount());
    }
    return m_pBody->Add(pControl);
}

// For a header the index is ignored, as it always goes to position 0. For a header item it counts
// within the header, for anything else among the rows.
bool CListUI::AddAt(CControlUI* pControl, int iIndex)
{
    if (pControl == nullptr) return false;
    if (IsHeader(pControl)) {
        // A control already among the list's own children is not taken twice.
        if (CVerticalLayoutUI::GetItemIndex(pControl) >= 0) return false;
        CListHeaderUI* header = static_cast<CListHeaderUI*>(pControl->GetInterface(L"ListHeader"));
        if (m_pHeader != nullptr && m_pHeader->GetCount() == 0) {
            // The empty default header gives way; a header with items stays beside the new one.
            CListHeaderUI* old = m_pHeader;
            // The link is cleared before the removal, which may destroy the old header, and so
            // that the new header is taken as the current one below.
            m_pHeader = nullptr;
            CVerticalLayoutUI::Remove(old);
        }
        if (m_pHeader == nullptr) m_pHeader = header;
        m_style.columnCount = MinI(m_pHeader->GetCount(), ListMaxColumns);
        return CVerticalLayoutUI::AddAt(pControl, 0);
    }
    if (IsHeaderItem(pControl)) {
        const bool added = EnsureHeader()->AddAt(pControl, iIndex);
        m_style.columnCount = MinI(m_pHeader->GetCount(), ListMaxColumns);
        return added;
    }
    if (!m_pBody->AddAt(pControl, iIndex)) return false;
    // Only list items learn their owner: any other control is a plain child of the body.
    IListItemUI* item = AsItem(pControl);
    if (item != nullptr) {
        item->SetOwner(this);
        item->SetIndex(iIndex);
    }
    Renumber(iIndex + 1, GetCount() - 1);
    // The selected and expanded rows move down when the new row lands at or before them. With row
    // 2 selected, inserting at 2 makes the selection 3, while inserting at 3 leaves it at 2. The
    // value -1 for none stays as it is for any valid index.
    if (m_iCurSel >= iIndex) ++m_iCurSel;
    if (m_iExpandedItem >= iIndex) ++m_iExpandedItem;
    return true;
}

bool CListUI::Remove(CControlUI* pControl, bool bDoNotDestroy)
{
    if (pControl == nullptr) return false;
    if (IsHeader(pControl)) {
        if (pControl == m_pHeader) {
            // No link to a header that is gone; without a header there are no columns.
            m_pHeader = nullptr;
            m_style.columnCount = 0;
        }
        return CVerticalLayoutUI::Remove(pControl, bDoNotDestroy);
    }
    if (IsHeaderItem(pControl)) {
        if (m_pHeader == nullptr) return false;
        const bool removed = m_pHeader->Remove(pControl, bDoNotDestroy);
        m_style.columnCount = MinI(m_pHeader->GetCount(), ListMaxColumns);
        return removed;
    }
    // Rows leave through RemoveAt, so that owner, numbering, selection and expansion are corrected
    // in one place.
    const int index = m_pBody->GetItemIndex(pControl);
    if (index < 0) return false;
    return RemoveAt(index, bDoNotDestroy);
}

bool CListUI::RemoveAt(int iIndex, bool bDoNotDestroy)
{
    CControlUI* pControl = GetItemAt(iIndex);
    if (pControl == nullptr) return false;
    IListItemUI* item = AsItem(pControl);
    // A row that leaves the list forgets it: it may live on, or wait for delayed destruction.
    // One that lives on does not keep showing a selection it no longer has.
    if (item != nullptr) {
        // The owner goes first, so the deselection that follows runs on a row that no longer knows
        // the list. It also raises no events.
        item->SetOwner(nullptr);
        if (iIndex == m_iCurSel) item->Select(false, false);
    }
    // The row may be destroyed once this succeeds, so its item pointer is used again only on
    // failure, where the row stays and gets its owner back.
    if (!m_pBody->RemoveAt(iIndex, bDoNotDestroy)) {
        if (item != nullptr) item->SetOwner(this);
        return false;
    }
    Renumber(iIndex, GetCount() - 1);
    if (iIndex == m_iExpandedItem) m_iExpandedItem = -1;
    else if (iIndex < m_iExpandedItem) --m_iExpandedItem;
    if (iIndex == m_iCurSel) {
        // Cleared before the new choice: the index now belongs to the next row, and SelectItem
        // would otherwise take that row as already selected. With A, B, C and B selected, removing
        // B starts the search at index 1, where C now is. If nothing is selectable, SelectItem(-1)
        // finds -1 already stored and does nothing.
        m_iCurSel = -1;
        SelectItem(m_pBody->FindSelectable(iIndex, false), false, true);
    } else if (iIndex < m_iCurSel) {
        // A row before the selected one is gone: selection 4 becomes 3 when row 1 is removed.
        --m_iCurSel;
    }
    return true;
}

void CListUI::RemoveAll()
{
    // Selection and expansion are dropped without calling the rows or sending a notification. The
    // rows lose their owner while they are still in the body, as they cannot be reached from there
    // afterwards. The header and its columns stay.
    m_iCurSel = -1;
    m_iExpandedItem = -1;
    for (int i = 0; i < m_pBody->GetCount(); ++i) {
        IListItemUI* item = AsItem(m_pBody->GetItemAt(i));
        if (item != nullptr) item->SetOwner(nullptr);
    }
    m_pBody->RemoveAll();
}

bool CListUI::SetItemIndex(CControlUI* pControl, int iNewIndex)
{
    if (pControl == nullptr) return false;
    if (IsHeader(pControl)) return CVerticalLayoutUI::SetItemIndex(pControl, iNewIndex);
    if (IsHeaderItem(pControl)) return m_pHeader != nullptr && m_pHeader->SetItemIndex(pControl, iNewIndex);
    const int oldIndex = m_pBody->GetItemIndex(pControl);
    if (oldIndex < 0) return false;
    if (oldIndex == iNewIndex) return true;
    // The controls themselves are remembered because a move shifts the indices in between. Moving
    // row 1 to 3 renumbers rows 1 to 3, and a selection at 2 is found again at 1.
    CControlUI* selected = GetItemAt(m_iCurSel);
    CControlUI* expanded = GetItemAt(m_iExpandedItem);
    if (!m_pBody->SetItemIndex(pControl, iNewIndex)) return false;
    Renumber(MinI(oldIndex, iNewIndex), MaxI(oldIndex, iNewIndex));
    if (selected != nullptr) m_iCurSel = m_pBody->GetItemIndex(selected);
    if (expanded != nullptr) m_iExpandedItem = m_pBody->GetItemIndex(expanded);
    return true;
}

bool CListUI::SetMultiItemIndex(CControlUI* pStartControl, int iCount, int iNewStartIndex)
{
    if (pStartControl == nullptr || iCount < 0 || iNewStartIndex < 0) return false;
    if (IsHeader(pStartControl)) return CVerticalLayoutUI::SetMultiItemIndex(pStartControl, iCount, iNewStartIndex);
    if (IsHeaderItem(pStartControl)) {
        return m_pHeader != nullptr && m_pHeader->SetMultiItemIndex(pStartControl, iCount, iNewStartIndex);
    }
    const int oldIndex = m_pBody->GetItemIndex(pStartControl);
    if (oldIndex < 0) return false;
    if (oldIndex == iNewStartIndex) return true;
    // The block must fit both where it is and where it goes; a block already in place was accepted
    // above without this check.
    if (oldIndex + iCount > GetCount() || iNewStartIndex + iCount > GetCount()) return false;
    CControlUI* selected = GetItemAt(m_iCurSel);
    CControlUI* expanded = GetItemAt(m_iExpandedItem);
    if (!m_pBody->SetMultiItemIndex(pStartControl, iCount, iNewStartIndex)) return false;
    // Covers the old place, the new place and everything between. Moving 2 rows from 5 to 1
    // renumbers 1 to 6, since 5 + 2 - 1 = 6 is the last index touched.
    Renumber(MinI(oldIndex, iNewStartIndex), MaxI(oldIndex, iNewStartIndex) + iCount - 1);
    if (selected != nullptr) m_iCurSel = m_pBody->GetItemIndex(selected);
    if (expanded != nullptr) m_iExpandedItem = m_pBody->GetItemIndex(expanded);
    return true;
}

// ---------------------------------------------------------------- selection and expansion

bool CListUI::SelectItem(int iIndex, bool bTakeFocus, bool bTriggerEvent)
{
    // Selecting the current row again succeeds without events, scrolling or focus.
    if (iIndex == m_iCurSel) return true;
    const int previous = m_iCurSel;
    if (m_iCurSel >= 0) {
        IListItemUI* item = AsItem(GetItemAt(m_iCurSel));
        // The index is cleared before the row is told, so code that the row calls back into sees
        // no selection instead of the outgoing one.
        m_iCurSel = -1;
        if (item != nullptr) item->Select(false, bTriggerEvent);
    }
    // A negative index is the way to clear the selection, and it returns false. The old row is
    // already deselected here, so a failed choice also ends with none: with row 2 selected, asking
    // for a disabled row 5 leaves -1.
    if (iIndex < 0) return false;
    CControlUI* pControl = GetItemAt(iIndex);
    if (pControl == nullptr || !pControl->IsVisible() || !pControl->IsEnabled()) return false;
    IListItemUI* item = AsItem(pControl);
    if (item == nullptr) return false;
    // Stored before the row is told, so that the row finds itself current during Select; taken
    // back when it refuses. EnsureVisible below also needs it, as it does nothing without a
    // selection.
    m_iCurSel = iIndex;
    if (!item->Select(true, bTriggerEvent)) {
        m_iCurSel = -1;
        return false;
    }
    EnsureVisible(iIndex);
    if (bTakeFocus) pControl->SetFocus();
    if (bTriggerEvent && m_pManager != nullptr) {
        // Carries the new index and the one before it, -1 when nothing was selected.
        m_pManager->SendNotify(this, L"itemselect", static_cast<WPARAM>(iIndex), static_cast<LPARAM>(previous));
    }
    return true;
}

void CListUI::SelectNear(int iIndex, bool bForward)
{
    // With nothing selectable in that direction the selection stays where it is.
    const int target = m_pBody->FindSelectable(iIndex, bForward);
    if (target >= 0) SelectItem(target, true, true);
}

bool CListUI::ExpandItem(int iIndex, bool bExpand)
{
    // A row expanding itself calls back here once it holds the flag: it is expanded already.
    if (bExpand && iIndex >= 0 && iIndex == m_iExpandedItem) {
        NeedUpdate();
        return true;
    }
    // In single mode the open row is closed first, whichever index was passed. Its index is
    // cleared before Expand(false), so a callback from the row does not close it a second time. In
    // multiple mode earlier rows stay open and the index records only the latest: after 2 and then
    // 4, it is 4.
    if (m_iExpandedItem >= 0 && !m_style.multiExpand) {
        IListItemUI* item = AsItem(GetItemAt(m_iExpandedItem));
        m_iExpandedItem = -1;
        if (item != nullptr) item->Expand(false);
    }
    if (!bExpand && iIndex == m_iExpandedItem) m_iExpandedItem = -1;
    if (bExpand) {
        CControlUI* pControl = GetItemAt(iIndex);
        IListItemUI* item = AsItem(pControl);
        if (item != nullptr && pControl->IsVisible()) {
            // Set before the row expands, which is what lets the check at the top recognise a row
            // calling back. A refusal resets it and returns false; a hidden row or a control that
            // is not a list item is passed over and the result is still true.
            m_iExpandedItem = iIndex;
            if (!item->Expand(true)) {
                m_iExpandedItem = -1;
                return false;
            }
        }
    }
    NeedUpdate();
    return true;
}

void CListUI::EnsureVisible(int iIndex)
{
    if (m_iCurSel < 0) return;
    CControlUI* pControl = GetItemAt(iIndex);
    if (pControl == nullptr) return;
    // Has to precede GetPos, whose rectangle decides the scroll distance.
    m_pBody->SyncRow(pControl);
    const RECT rcItem = pControl->GetPos();
    const RECT rcBody = m_pBody->GetPos();
    const RECT inset = m_pBody->GetInset();
    const int top = rcBody.top + inset.top;
    int bottom = rcBody.bottom - inset.bottom;
    CScrollBarUI* hbar = m_pBody->GetHorizontalScrollBar();
    // A shown horizontal bar covers the lower edge of the body, so rows behind it do not count as
    // visible.
    if (IsShown(hbar)) bottom -= hbar->GetFixedHeight();
    if (rcItem.top >= top && rcItem.bottom < bottom) return;
    // The distance is just enough to bring the row to the nearer edge. With a view from 100 to
    // 300, a row at 310 to 340 gives 40 and a row at 80 to 110 gives -20. For a row that sticks
    // out at both ends the bottom edge decides. A row ending exactly at 300 gives 0, which Scroll
    // ignores.
    int dy = 0;
    if (rcItem.top < top) dy = rcItem.top - top;
    if (rcItem.bottom > bottom) dy = rcItem.bottom - bottom;
    Scroll(0, dy);
}

void CListUI::Scroll(int dx, int dy)
{
    if (dx == 0 && dy == 0) return;
    SIZE sz = m_pBody->GetScrollPos();
    sz.cx += dx;
    sz.cy += dy;
    m_pBody->SetScrollPos(sz);
}

// ---------------------------------------------------------------- input

void CListUI::DoEvent(UIEvent& event)
{
    // With the mouse disabled the parent handles mouse events, and without a parent the base
    // layout does. This comes before the switch, so the wheel cannot scroll or select here if it
    // counts as a mouse event.
    if (!IsMouseEnabled() && IsMouseEvent(event.type)) {
        if (m_pParent != nullptr) m_pParent->DoEvent(event);
        else CVerticalLayoutUI::DoEvent(event);
        return;
    }
    switch (event.type) {
    case EventSetFocus:
        m_bFocused = true;
        return;
    case EventKillFocus:
        m_bFocused = false;
        return;
    case EventKeyDown:
        if (!IsKeyboardEnabled() || !IsEnabled()) break;
        switch (event.keyChar) {
        case VK_RETURN:
            if (m_iCurSel >= 0) {
                CControlUI* selected = GetItemAt(m_iCurSel);
                // Return activates the selected row and leaves the selection unchanged.
                if (selected != nullptr) selected->Activate();
            }
            break;
        case VK_PRIOR: PageUp(); break;
        case VK_NEXT: PageDown(); break;
        case VK_END: SelectNear(GetCount() - 1, true); break;
        case VK_HOME: SelectNear(0, false); break;
        case VK_UP: SelectNear(m_iCurSel - 1, false); break;
        // Without a selection, -1 + 1 starts the search at row 0.
        case VK_DOWN: SelectNear(m_iCurSel + 1, true); break;
        default: break;
        }
        // An enabled list consumes every key press, including keys without an action. Only a list
        // that is disabled or has its keyboard off passes them to the base.
        return;
    case EventScrollWheel: {
        if (!IsEnabled()) break;
        // The low word gives the direction, 0 for up and 1 for down. Other values never move the
        // selection and go on to the scrolling below.
        const WORD direction = LOWORD(event.wParam);
        if (m_bScrollSelect && (direction == 0 || direction == 1)) {
            if (direction == 0) SelectNear(m_iCurSel - 1, false);
            else SelectNear(m_iCurSel + 1, true);
            return;
        }
        // The body scrolls by the turn's real amount (a notch is one line; touchpads send parts).
        CScrollBarUI* vbar = m_pBody->GetVerticalScrollBar();
        CScrollBarUI* hbar = m_pBody->GetHorizontalScrollBar();
        if ((IsShown(vbar) && vbar->IsEnabled()) || (IsShown(hbar) && hbar->IsEnabled())) {
            // The qualified call runs the container's own handler, bypassing any override in the
            // body's class. If neither bar is shown and enabled, the event goes to the list's base
            // instead.
            m_pBody->CContainerUI::DoEvent(event);
            return;
        }
        break;
    }
    default:
        break;
    }
    CVerticalLayoutUI::DoEvent(event);
}

// ---------------------------------------------------------------- forwarded to the body

int CListUI::GetChildPadding() const { return m_pBody->GetChildPadding(); }
// Spacing and scrolling concern the rows, so the body holds these settings; the list's own layout,
// which only stacks header and body, keeps its values.
void CListUI::SetChildPadding(int iPadding) { m_pBody->SetChildPadding(iPadding); }
SIZE CListUI::GetScrollPos() const { return m_pBody->GetScrollPos(); }
SIZE CListUI::GetScrollRange() const { return m_pBody->GetScrollRange(); }
void CListUI::SetScrollPos(SIZE szPos) { m_pBody->SetScrollPos(szPos); }
void CListUI::LineUp() { m_pBody->LineUp(); }
void CListUI::LineDown() { m_pBody->LineDown(); }
void CListUI::PageUp() { m_pBody->PageUp(); }
void CListUI::PageDown() { m_pBody->PageDown(); }
void CListUI::ScrollToTop() { m_pBody->ScrollToTop(); }
void CListUI::ScrollToBottom() { m_pBody->ScrollToBottom(); }
void CListUI::LineLeft() { m_pBody->LineLeft(); }
void CListUI::LineRight() { m_pBody->LineRight(); }
void CListUI::PageLeft() { m_pBody->PageLeft(); }
void CListUI::PageRight() { m_pBody->PageRight(); }
void CListUI::ScrollToLeft() { m_pBody->ScrollToLeft(); }
void CListUI::ScrollToRight() { m_pBody->ScrollToRight(); }
void CListUI::EnableScrollBar(bool bEnableVertical, bool bEnableHorizontal)
{
    m_pBody->EnableScrollBar(bEnableVertical, bEnableHorizontal);
}
CScrollBarUI* CListUI::GetVerticalScrollBar() const { return m_pBody->GetVerticalScrollBar(); }
CScrollBarUI* CListUI::GetHorizontalScrollBar() const { return m_pBody->GetHorizontalScrollBar(); }

// ---------------------------------------------------------------- layout

void CListUI::UpdateColumns(int left, int right, bool place)
{
    CListHeaderUI* header = m_pHeader;
    const int count = MinI(header->GetCount(), ListMaxColumns);
    m_style.columnCount = count;
    const bool hidden = !header->IsVisible();
    // A hidden header still defines the columns: its items are laid out while imposed visible.
    if (hidden) {
        for (int i = header->GetCount() - 1; i >= 0; --i) header->GetItemAt(i)->SetInternalVisible(true);
    }
    // A visible header is placed here only in the first pass, as the base layout places it before
    // the second; a hidden one is placed in both. Either way the items start from unscrolled
    // positions, so the shift below is not applied twice. The height is 0 because only the
    // horizontal edges are wanted.
    if (place || hidden) header->SetPos(RECT{left, 0, right, 0}, false);
    const int x = m_pBody->GetScrollPos().cx;
    for (int i = 0; i < count; ++i) {
        CControlUI* item = header->GetItemAt(i);
        if (!item->IsVisible() || item->IsFloat()) continue;
        // Columns follow the body's horizontal scrolling: scrolled by 30, an item at 100 to 180
        // moves to 70 to 150, and the header stays in line with the rows.
        if (x > 0) {
            RECT rc = item->GetPos();
            ::OffsetRect(&rc, -x, 0);
            item->SetPos(rc, false);
        }
        m_style.columns[i] = item->GetPos();
    }
    if (hidden) {
        // Takes back the visibility imposed above, so that measuring does not make a hidden header
        // appear.
        for (int i = header->GetCount() - 1; i >= 0; --i) header->GetItemAt(i)->SetInternalVisible(false);
        header->SetInternalVisible(false);
    }
}

void CListUI::SetPos(RECT rc, bool bNeedInvalidate)
{
    // The columns are needed before the base places the body, because rows may read them while
    // being laid out. m_rcItem still holds the old rectangle here, so the edges come from rc.
    if (m_pHeader != nullptr) UpdateColumns(rc.left + m_rcInset.left, rc.right - m_rcInset.right, true);
    CVerticalLayoutUI::SetPos(rc, bNeedInvalidate);
    if (m_pHeader == nullptr) return;
    // Reads the columns again now that the base has placed the header and the body, whose scroll
    // position may have changed on the way.
    UpdateColumns(m_rcItem.left + m_rcInset.left, m_rcItem.right - m_rcInset.right, false);
}

void CListUI::Move(SIZE szOffset, bool bNeedInvalidate)
{
    CVerticalLayoutUI::Move(szOffset, bNeedInvalidate);
    // Only a hidden header is moved here; a visible one moves with the base and would otherwise be
    // shifted twice.
    if (m_pHeader != nullptr && !m_pHeader->IsVisible()) m_pHeader->Move(szOffset, false);
}

// ---------------------------------------------------------------- attributes

void CListUI::SetStyleImage(ImageAttr& attr, LPCWSTR pstrImage)
{
    // An unchanged string whose image is loaded keeps it. The same string without an image goes
    // through the reset.
    if (attr.drawString == pstrImage && attr.image != nullptr) return;
    attr.Clear();
    attr.drawString = pstrImage;
    Invalidate();
}

void CListUI::SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue)
{
    if (pstrName == nullptr) return;
    // The comparisons and parsers below may then rely on a real string; a null value acts as an
    // empty one.
    if (pstrValue == nullptr) pstrValue = L"";
    struct ColorField
    {
        LPCWSTR name;
        // A member pointer lets one loop serve every colour: "itemhotbkcolor" leads to
        // m_style.hotBkColor. A new colour needs only a table row. Colours do not affect sizes, so
        // a repaint is enough.
        DWORD ListStyle::*field;
    };
    static const ColorField colors[] = {
        {L"itemtextcolor", &ListStyle::textColor},
        {L"itembkcolor", &ListStyle::bkColor},
        {L"itemselectedtextcolor", &ListStyle::selectedTextColor},
        {L"itemselectedbkcolor", &ListStyle::selectedBkColor},
        {L"itemhottextcolor", &ListStyle::hotTextColor},
        {L"itemhotbkcolor", &ListStyle::hotBkColor},
        {L"itemdisabledtextcolor", &ListStyle::disabledTextColor},
        {L"itemdisabledbkcolor", &ListStyle::disabledBkColor},
        {L"itemhlinecolor", &ListStyle::hLineColor},
        {L"itemvlinecolor", &ListStyle::vLineColor},
    };
    for (const ColorField& c : colors) {
        if (wcscmp(pstrName, c.name) == 0) {
            m_style.*c.field = ParseBorderColor(pstrValue);
            Invalidate();
            return;
        }
    }
    struct ImageField
    {
        LPCWSTR name;
        ImageAttr ListStyle::*field;
    };
    static const ImageField images[] = {
        {L"itembkimage", &ListStyle::bkImage},
        {L"itemselectedimage", &ListStyle::selectedImage},
        {L"itemhotimage", &ListStyle::hotImage},
        {L"itemdisabledimage", &ListStyle::disabledImage},
    };
    for (const ImageField& im : images) {
        if (wcscmp(pstrName, im.name) == 0) {
            // Image attributes share the reload rule of SetStyleImage, which also does the
            // repaint.
            SetStyleImage(m_style.*im.field, pstrValue);
            return;
        }
    }
    // Scroll bars and child spacing belong to the body.
    static const wchar_t* const bodyNames[] = {L"vscrollbar", L"hscrollbar", L"vscrollbarstyle", L"hscrollbarstyle",
                                               L"childpadding"};
    for (const wchar_t* name : bodyNames) {
        if (wcscmp(pstrName, name) == 0) {
            m_pBody->SetAttribute(pstrName, pstrValue);
            return;
        }
    }
    // The text style names are tried first, under the prefix "item"; a true result means the name
    // was used up. From here on, settings that can change row sizes ask for a new layout, while
    // those that only change the drawing ask for a repaint.
    if (ApplyListTextStyle(m_style.textStyle, pstrName, pstrValue, L"item")) {
        NeedUpdate();
    } else if (wcscmp(pstrName, L"header") == 0) {
        // Only the exact value "hidden" hides the header; anything else, even an empty value,
        // shows it. A missing header is created in either case.
        EnsureHeader()->SetVisible(wcscmp(pstrValue, L"hidden") != 0);
    } else if (wcscmp(pstrName, L"headerbkimage") == 0) {
        EnsureHeader()->SetBkImage(pstrValue);
    } else if (wcscmp(pstrName, L"scrollselect") == 0) {
        SetScrollSelect(ParseBool(pstrValue));
    } else if (wcscmp(pstrName, L"multiexpanding") == 0) {
        // Takes effect at the next ExpandItem; rows already open are left as they are.
        m_style.multiExpand = ParseBool(pstrValue);
    } else if (wcscmp(pstrName, L"itemheight") == 0) {
        m_style.itemHeight = ParseInt(pstrValue);
        NeedUpdate();
    } else if (wcscmp(pstrName, L"itemfont") == 0) {
        m_style.font = ParseInt(pstrValue);
        NeedUpdate();
    } else if (wcscmp(pstrName, L"itemtextpadding") == 0) {
        m_style.textPadding = ParseRect(pstrValue);
        NeedUpdate();
    } else if (wcscmp(pstrName, L"itemhlinesize") == 0) {
        m_style.hLineSize = ParseInt(pstrValue);
        Invalidate();
    } else if (wcscmp(pstrName, L"itemvlinesize") == 0) {
        m_style.vLineSize = ParseInt(pstrValue);
        Invalidate();
    } else if (wcscmp(pstrName, L"itemaltbk") == 0) {
        m_style.alternateBk = ParseBool(pstrValue);
        Invalidate();
    } else if (wcscmp(pstrName, L"itemshowhtml") == 0) {
        const bool show = ParseBool(pstrValue);
        // Switching markup can change the measured text, so a new layout is requested, but only on
        // a real change.
        if (show != m_style.showHtml) {
            m_style.showHtml = show;
            NeedUpdate();
        }
    } else {
        CVerticalLayoutUI::SetAttribute(pstrName, pstrValue);
    }
}

} // namespace SkinUI
