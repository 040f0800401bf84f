#pragma once
// Reading the components page's tree of sections, and acting on it as the user would, so the
// installer's own selection logic (.onSelChange, install types, groups, read-only sections) runs.
#include <string>
#include <vector>
#include <windows.h>
#include <commctrl.h>

namespace Vantrel {

// A row's check as the tree draws it.
enum class ComponentCheck { Unchecked, Checked, Partial };

// One row of the tree as it shows: children of collapsed groups are not rows.
struct ComponentRow {
    LPARAM section = -1;                          // the installer's section index (the item's data)
    std::wstring text;                            // the section's name
    int depth = 0;                                // 0 at the top, one more per enclosing group
    ComponentCheck check = ComponentCheck::Unchecked;
    bool readOnly = false;                        // the user cannot change it
    bool bold = false;                            // a section named with a leading '!'
    bool group = false;                           // has children
    bool expanded = false;                        // a group whose children show

    bool operator==(const ComponentRow& other) const;
    bool operator!=(const ComponentRow& other) const { return !(*this == other); }
};

// Most rows read from one tree; a bigger tree shows its first rows only.
const size_t kMaxComponentRows = 4096;

// The check and read-only flag of a state image index (1 to 6); false for any other index,
// which the installer has not set yet.
bool DecodeComponentState(int stateImage, ComponentCheck& check, bool& readOnly);

// The rows the tree shows, top to bottom, into rows (reusing its storage). A missing tree, or one
// whose states the installer has not set yet, gives no rows.
void ReadComponentRows(HWND tree, std::vector<ComponentRow>& rows);

// The tree item of a section, or null.
HTREEITEM FindComponentItem(HWND tree, LPARAM section);

// Selects the section's row and presses Space on it, as the user would; false when the tree is
// missing or disabled or has no such section.
bool ToggleComponent(HWND tree, LPARAM section);
// Selects the section's row (the installer then shows its description); false as above.
bool FocusComponent(HWND tree, LPARAM section);
// Expands or collapses a group; false as above or when the section has no children.
bool ExpandComponent(HWND tree, LPARAM section, bool expand);

}  // namespace Vantrel
