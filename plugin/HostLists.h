#pragma once
// Reading and picking the items of the wizard's list boxes and combo boxes (the start menu
// folders, the install types) the way the user's choice reaches the page: the selection
// changes and the page hears the box's selection-change notification.
#include <string>
#include <vector>
#include <windows.h>

namespace Vantrel {

// The items and the selection of a host list or combo box.
struct HostListReading {
    std::vector<std::wstring> items;
    int selected = -1;  // -1: none

    bool operator==(const HostListReading& other) const
    {
        return selected == other.selected && items == other.items;
    }
    bool operator!=(const HostListReading& other) const { return !(*this == other); }
};

// Most items read from one box.
const int kMaxHostListItems = 4096;

// A list box's items and selection (nothing for a missing window).
void ReadHostListBox(HWND list, HostListReading& reading);
// A combo box's items and selection (nothing for a missing window).
void ReadHostComboBox(HWND combo, HostListReading& reading);

// Selects item index of a list box and tells its parent (LBN_SELCHANGE); false for a missing or
// disabled box or an index outside it.
bool PickHostListBoxItem(HWND list, int index);
// Selects item index of a combo box and tells its parent (CBN_SELCHANGE); false as above.
bool PickHostComboBoxItem(HWND combo, int index);

}  // namespace Vantrel
