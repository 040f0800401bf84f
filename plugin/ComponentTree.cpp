/*
 * Reads a tree view through window messages and turns actions on a section into messages to that
 * same tree. Both directions share one bounded depth-first walk: reading collects rows from it,
 * and the actions use it to find the item whose lParam equals the section. No item handle is kept
 * between calls, so each action looks its item up again. Toggling focuses the row first, because
 * the key press acts on the item that holds the caret.
 */
#include "plugin/ComponentTree.h"

#include "plugin/HostContract.h"

namespace Vantrel {

namespace {

HTREEITEM Next(HWND tree, HTREEITEM item, UINT relation)
{
    return reinterpret_cast<HTREEITEM>(
        SendMessageW(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
}

// Depth-first over every item (expanded or not), without recursion, at most kMaxComponentRows
// visits; visit(item, depth) answers whether to descend into the item's children.
template <typename Visit>
void WalkTree(HWND tree, Visit visit)
{
    HTREEITEM item = Next(tree, nullptr, TVGN_ROOT);
    int depth = 0;
    size_t visits = 0;
    // The limit counts visited items, whether or not the visitor kept them, so the loop ends even
    // if the tree keeps answering with items.
    while (item != nullptr && visits++ < kMaxComponentRows) {
        HTREEITEM child = visit(item, depth) ? Next(tree, item, TVGN_CHILD) : nullptr;
        if (child != nullptr) {
            item = child;
            ++depth;
            continue;
        }
        HTREEITEM next = Next(tree, item, TVGN_NEXT);
        // With no sibling left, climb until an ancestor has one. From a last child at depth 2
        // whose parent is also last, two steps up reach depth 0, and the walk goes on with that
        // top item's sibling.
        while (next == nullptr && depth > 0) {
            item = Next(tree, item, TVGN_PARENT);
            --depth;
            if (item == nullptr)
                return;
            next = Next(tree, item, TVGN_NEXT);
        }
        item = next;
    }
}

// Only the acting functions ask for an enabled tree; reading and finding work on a disabled one
// too.
bool CanAct(HWND tree)
{
    return tree != nullptr && IsWindow(tree) && IsWindowEnabled(tree);
}

}  // namespace

bool ComponentRow::operator==(const ComponentRow& other) const
{
    return section == other.section && depth == other.depth && check == other.check &&
           readOnly == other.readOnly && bold == other.bold && group == other.group &&
           expanded == other.expanded && text == other.text;
}

// Relies on the read-only states repeating the order of the plain ones: 5 is read-only, and (5 -
// 1) % 3 = 1 makes it Checked. A rejected index leaves both outputs untouched.
bool DecodeComponentState(int stateImage, ComponentCheck& check, bool& readOnly)
{
    if (stateImage < HostTreeState::Unchecked || stateImage > HostTreeState::ReadOnlyPartial)
        return false;
    readOnly = stateImage >= HostTreeState::ReadOnlyUnchecked;
    switch ((stateImage - HostTreeState::Unchecked) % 3) {
    case 0:
        check = ComponentCheck::Unchecked;
        break;
    case 1:
        check = ComponentCheck::Checked;
        break;
    default:
        check = ComponentCheck::Partial;
        break;
    }
    return true;
}

void ReadComponentRows(HWND tree, std::vector<ComponentRow>& rows)
{
    rows.clear();
    if (tree == nullptr || !IsWindow(tree))
        return;
    // One visited row without a valid state discards the whole reading, not just that row.
    bool unset = false;
    wchar_t text[1024];
    WalkTree(tree, [&](HTREEITEM item, int depth) {
        text[0] = L'\0';
        TVITEMW tv = {};
        tv.mask = TVIF_HANDLE | TVIF_STATE | TVIF_TEXT | TVIF_PARAM | TVIF_CHILDREN;
        tv.hItem = item;
        tv.stateMask = TVIS_STATEIMAGEMASK | TVIS_EXPANDED | TVIS_BOLD;
        tv.pszText = text;
        tv.cchTextMax = static_cast<int>(sizeof(text) / sizeof(text[0]));
        // An item that cannot be read is skipped with its children; its siblings are still
        // visited.
        if (!SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tv)))
            return false;
        text[sizeof(text) / sizeof(text[0]) - 1] = L'\0';
        ComponentRow row;
        if (!DecodeComponentState(static_cast<int>((tv.state & TVIS_STATEIMAGEMASK) >> 12), row.check,
                                  row.readOnly))
            unset = true;
        row.section = tv.lParam;
        // The tree may point pszText at text of its own instead of filling the buffer, so the
        // pointer is what gets read.
        row.text = tv.pszText != nullptr ? tv.pszText : L"";
        row.depth = depth;
        row.bold = (tv.state & TVIS_BOLD) != 0;
        row.group = tv.cChildren > 0 || Next(tree, item, TVGN_CHILD) != nullptr;
        row.expanded = row.group && (tv.state & TVIS_EXPANDED) != 0;
        rows.push_back(row);
        return row.expanded;
    });
    // The installer gives every row its state right after the page is shown; until then the
    // checks would all read as unticked.
    if (unset)
        rows.clear();
}

HTREEITEM FindComponentItem(HWND tree, LPARAM section)
{
    if (tree == nullptr || !IsWindow(tree))
        return nullptr;
    HTREEITEM found = nullptr;
    WalkTree(tree, [&](HTREEITEM item, int) {
        // Returning false only stops the descent, so the walk still passes the remaining siblings;
        // this test spares them the query and keeps the first match.
        if (found != nullptr)
            return false;
        TVITEMW tv = {};
        tv.mask = TVIF_HANDLE | TVIF_PARAM;
        tv.hItem = item;
        if (SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tv)) && tv.lParam == section) {
            found = item;
            return false;
        }
        // Descends whatever the expansion state, so sections inside collapsed groups are found as
        // well.
        return true;
    });
    return found;
}

bool FocusComponent(HWND tree, LPARAM section)
{
    if (!CanAct(tree))
        return false;
    HTREEITEM item = FindComponentItem(tree, section);
    if (item == nullptr)
        return false;
    if (Next(tree, nullptr, TVGN_CARET) != item)
        SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
    return true;
}

bool ToggleComponent(HWND tree, LPARAM section)
{
    if (!FocusComponent(tree, section))
        return false;
    // A key press as the message loop delivers it; the installer's tree reacts to the character.
    const LPARAM down = 0x00390001;  // repeat 1, scan code of Space
    // Same key with the previous-state and transition bits set, as a release carries them.
    const LPARAM up = static_cast<LPARAM>(0xC0390001u);
    SendMessageW(tree, WM_KEYDOWN, VK_SPACE, down);
    // Each send returns after the tree has handled it, and a handler may destroy the window, hence
    // the check before each further message.
    if (IsWindow(tree))
        SendMessageW(tree, WM_CHAR, L' ', down);
    if (IsWindow(tree))
        SendMessageW(tree, WM_KEYUP, VK_SPACE, up);
    return true;
}

bool ExpandComponent(HWND tree, LPARAM section, bool expand)
{
    if (!CanAct(tree))
        return false;
    HTREEITEM item = FindComponentItem(tree, section);
    if (item == nullptr || Next(tree, item, TVGN_CHILD) == nullptr)
        return false;
    SendMessageW(tree, TVM_EXPAND, expand ? TVE_EXPAND : TVE_COLLAPSE, reinterpret_cast<LPARAM>(item));
    return true;
}

}  // namespace Vantrel
