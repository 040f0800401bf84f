/*
 * Builds a real tree view on a given page and subclasses it, so that a Space character runs the
 * toggle and the selection rule here instead of the control's own handling. The section index is
 * both an item's lParam and its key in items_, the map that the state accessors and the Space
 * handler share. Checks are kept nowhere but in the control's state image bits. A toggle needs a
 * selected item and sections 1, 2 and 3 in the map, as FillStandard adds them.
 */
#pragma once
// A stand-in for the installer's components tree, for the plug-in's tests.
#include <map>
#include <windows.h>
#include <commctrl.h>
#include "plugin/HostContract.h"

namespace PluginTest {

// A components tree as the installer fills it: item data is the section index, the state image
// the check; its Space handler toggles the selected section and runs a selection rule of the
// installer's own (ticking "Docs" unticks "Samples"), then refreshes the group's check.
class InstallerTree {
public:
    // The page must outlive this object, because destroying a parent window destroys its children
    // too.
    explicit InstallerTree(HWND page)
    {
        INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_TREEVIEW_CLASSES};
        InitCommonControlsEx(&icc);
        tree_ = CreateWindowExW(0, WC_TREEVIEWW, L"", WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT,
                                0, 0, 300, 200, page,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(Vantrel::HostId::ComponentsTree)),
                                GetModuleHandleW(nullptr), nullptr);
        images_ = ImageList_Create(16, 16, ILC_COLOR32, 7, 0);
        HDC screen = GetDC(nullptr);
        // One strip 112 pixels wide adds seven images, indexes 0 to 6. A tree view shows nothing
        // for state image 0, so 1 to 6 are usable. The list copies the bitmap, which can then be
        // deleted.
        HBITMAP strip = CreateCompatibleBitmap(screen, 16 * 7, 16);
        ReleaseDC(nullptr, screen);
        ImageList_Add(images_, strip, nullptr);
        DeleteObject(strip);
        SendMessageW(tree_, TVM_SETIMAGELIST, TVSIL_STATE, reinterpret_cast<LPARAM>(images_));
        // The subclass keeps a bare pointer to this object, which therefore has to stay at one
        // address while the window exists.
        SetWindowSubclass(tree_, &InstallerTree::Proc, 1, reinterpret_cast<DWORD_PTR>(this));
    }
    // The subclass goes first, so that messages sent during destruction no longer reach Proc. The
    // image list goes last: the tree uses it but does not free it.
    ~InstallerTree()
    {
        RemoveWindowSubclass(tree_, &InstallerTree::Proc, 1);
        DestroyWindow(tree_);
        ImageList_Destroy(images_);
    }

    // Bits in extra, such as TVIS_BOLD, go into both the mask and the state, since a bit outside
    // the mask is ignored. Adding a section index again makes items_ point to the newer item.
    HTREEITEM Add(HTREEITEM parent, const wchar_t* text, LPARAM section, int state, UINT extra = 0)
    {
        TVINSERTSTRUCTW insert = {};
        insert.hParent = parent;
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_STATE;
        insert.item.pszText = const_cast<wchar_t*>(text);
        insert.item.lParam = section;
        insert.item.stateMask = TVIS_STATEIMAGEMASK | extra;
        insert.item.state = INDEXTOSTATEIMAGEMASK(state) | extra;
        HTREEITEM item = reinterpret_cast<HTREEITEM>(
            SendMessageW(tree_, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
        items_[section] = item;
        return item;
    }
    // The item is not recorded in items_, so a Space on it matches no entry and changes nothing.
    void AddFirst(const wchar_t* text, LPARAM section, int state)
    {
        TVINSERTSTRUCTW insert = {};
        insert.hParent = TVI_ROOT;
        insert.hInsertAfter = TVI_FIRST;
        insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_STATE;
        insert.item.pszText = const_cast<wchar_t*>(text);
        insert.item.lParam = section;
        insert.item.stateMask = TVIS_STATEIMAGEMASK;
        insert.item.state = INDEXTOSTATEIMAGEMASK(state);
        SendMessageW(tree_, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert));
    }
    // The section must have been added through Add.
    void SetStateOf(LPARAM section, int state)
    {
        TVITEMW tv = {};
        tv.mask = TVIF_HANDLE | TVIF_STATE;
        tv.hItem = items_[section];
        tv.stateMask = TVIS_STATEIMAGEMASK;
        tv.state = INDEXTOSTATEIMAGEMASK(state);
        SendMessageW(tree_, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&tv));
    }
    // The state image index sits in bits 12 to 15, so 0x3000 reads as 3. An unknown section makes
    // at() throw.
    int StateOf(LPARAM section) const
    {
        TVITEMW tv = {};
        tv.mask = TVIF_HANDLE | TVIF_STATE;
        tv.hItem = items_.at(section);
        tv.stateMask = TVIS_STATEIMAGEMASK;
        SendMessageW(tree_, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tv));
        return static_cast<int>((tv.state & TVIS_STATEIMAGEMASK) >> 12);
    }

    // The standard fill: Core (read-only, ticked), Extras (expanded group: Docs ticked, Samples
    // not, so partly selected), Tools (collapsed group with Inner), Bold (ticked).
    void FillStandard()
    {
        // Indexes 4 and 7 are left out, so a section index cannot be taken for a position in the
        // tree.
        Add(TVI_ROOT, L"Core", 0, Vantrel::HostTreeState::ReadOnlyChecked);
        HTREEITEM extras = Add(TVI_ROOT, L"Extras", 1, Vantrel::HostTreeState::Partial);
        Add(extras, L"Docs", 2, Vantrel::HostTreeState::Checked);
        Add(extras, L"Samples", 3, Vantrel::HostTreeState::Unchecked);
        HTREEITEM tools = Add(TVI_ROOT, L"Tools", 5, Vantrel::HostTreeState::Checked);
        Add(tools, L"Inner", 6, Vantrel::HostTreeState::Checked);
        Add(TVI_ROOT, L"Bold", 8, Vantrel::HostTreeState::Checked, TVIS_BOLD);
        // Expanding has to wait until the children exist, as an item without children does not
        // expand.
        SendMessageW(tree_, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(extras));
    }

    HWND tree() const { return tree_; }
    int spaces = 0;          // Space characters handled
    int keyDowns = 0;        // WM_KEYDOWN seen
    int selectionRuns = 0;   // times the installer's selection rule ran

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data)
    {
        InstallerTree* self = reinterpret_cast<InstallerTree*>(data);
        if (message == WM_KEYDOWN)
            ++self->keyDowns;
        // The character is swallowed, while key presses are counted and passed on. A WM_CHAR sent
        // alone raises spaces but not keyDowns.
        if (message == WM_CHAR && wParam == L' ') {
            ++self->spaces;
            self->OnSpace();
            return 0;
        }
        return DefSubclassProc(window, message, wParam, lParam);
    }

    void OnSpace()
    {
        HTREEITEM selected = reinterpret_cast<HTREEITEM>(SendMessageW(tree_, TVM_GETNEXTITEM, TVGN_CARET, 0));
        for (auto& entry : items_) {
            if (entry.second != selected)
                continue;
            const int state = StateOf(entry.first);
            // States from ReadOnlyUnchecked upwards count as locked: the Space is counted, but
            // selectionRuns stays the same.
            if (state >= Vantrel::HostTreeState::ReadOnlyUnchecked)
                return;
            SetStateOf(entry.first, state == Vantrel::HostTreeState::Checked ? Vantrel::HostTreeState::Unchecked : Vantrel::HostTreeState::Checked);
            ++selectionRuns;
            if (entry.first == 2 && StateOf(2) == Vantrel::HostTreeState::Checked)
                SetStateOf(3, Vantrel::HostTreeState::Unchecked);
            // The states are read again after the rule has run. With only Samples ticked, ticking
            // Docs clears Samples and leaves Extras partial; ticking Samples afterwards makes it
            // checked. A toggle of Extras itself is overwritten by this result.
            const bool docs = StateOf(2) == Vantrel::HostTreeState::Checked;
            const bool samples = StateOf(3) == Vantrel::HostTreeState::Checked;
            SetStateOf(1, docs && samples ? Vantrel::HostTreeState::Checked
                                        : (docs || samples ? Vantrel::HostTreeState::Partial : Vantrel::HostTreeState::Unchecked));
            return;
        }
    }

    HWND tree_ = nullptr;
    HIMAGELIST images_ = nullptr;
    std::map<LPARAM, HTREEITEM> items_;
};

}  // namespace PluginTest
