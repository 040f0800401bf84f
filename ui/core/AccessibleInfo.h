#pragma once

// What a control tells accessibility clients (screen readers) about itself: the vocabulary of the
// control base's GetAccessibleInfo. Roles and state bits carry the platform's own values (the
// ROLE_SYSTEM_* and STATE_SYSTEM_* constants of oleacc), so the controls need no COM header.

#include <windows.h>

#include "ui/core/UIString.h"

namespace SkinUI {

// Roles a control can answer.
enum AccessibleRole : LONG
{
    AccessibleRoleNone = 0,            // no element of its own: its children stand in its place
    AccessibleRoleScrollBar = 0x03,    // scroll bar
    AccessibleRoleAlert = 0x08,        // an announcement
    AccessibleRoleClient = 0x0A,       // the window's client area (the tree's root)
    AccessibleRolePane = 0x10,         // a control that says nothing more specific about itself
    AccessibleRoleGrouping = 0x14,     // a named group of controls
    AccessibleRoleLink = 0x1E,         // a link
    AccessibleRoleList = 0x21,         // a list
    AccessibleRoleListItem = 0x22,     // an item of a list
    AccessibleRoleOutline = 0x23,      // a tree view
    AccessibleRoleOutlineItem = 0x24,  // an item of a tree view
    AccessibleRolePageTab = 0x25,      // a tab
    AccessibleRoleGraphic = 0x28,      // a picture
    AccessibleRoleStaticText = 0x29,   // read-only text
    AccessibleRoleText = 0x2A,         // editable text
    AccessibleRolePushButton = 0x2B,   // a button
    AccessibleRoleCheckButton = 0x2C,  // a check box
    AccessibleRoleRadioButton = 0x2D,  // an option of a group
    AccessibleRoleComboBox = 0x2E,     // a combo box
    AccessibleRoleProgressBar = 0x30,  // a progress bar
    AccessibleRoleSlider = 0x33,       // a slider
    AccessibleRoleAnimation = 0x36,    // an animation
    AccessibleRolePageTabList = 0x3C,  // a row of tabs
};

// State bits a control can answer.
enum : DWORD
{
    AccessibleStateUnavailable = 0x1,       // disabled
    AccessibleStateSelected = 0x2,          // selected (list items, tabs)
    AccessibleStateFocused = 0x4,           // has the keyboard focus
    AccessibleStatePressed = 0x8,           // pressed
    AccessibleStateChecked = 0x10,          // checked
    AccessibleStateReadOnly = 0x40,         // cannot be changed
    AccessibleStateHotTracked = 0x80,       // under the mouse
    AccessibleStateExpanded = 0x200,        // its children are shown
    AccessibleStateCollapsed = 0x400,       // its children are hidden
    AccessibleStateInvisible = 0x8000,      // hidden
    AccessibleStateOffscreen = 0x10000,     // scrolled or clipped out of view
    AccessibleStateFocusable = 0x100000,    // can take the keyboard focus
    AccessibleStateSelectable = 0x200000,   // can be selected
    AccessibleStateLinked = 0x400000,       // a link
    AccessibleStateProtected = 0x20000000,  // a password: its value is not told
};

// One control's answer. The base fills every field; a control family adjusts what differs.
struct AccessibleInfo
{
    LONG role = AccessibleRolePane;  // one of AccessibleRole
    CUIString name;                  // what a screen reader calls the control
    CUIString value;                 // the control's value (progress, edit text), when hasValue
    bool hasValue = false;           // whether the control has a value at all
    CUIString description;           // a longer text (the tooltip), empty when it would repeat the name
    CUIString defaultAction;         // what accDoDefaultAction does ("Press", "Check", ...), empty: nothing
    DWORD state = 0;                 // Accessible* state bits
};

} // namespace SkinUI
