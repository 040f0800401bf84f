#pragma once
// What the plug-in relies on in the installer's wizard and its window, named once: the control
// ids of the main window and of the page dialogs, and the system messages of the main window
// that the platform headers do not name.
#include <windows.h>

namespace Vantrel {

namespace HostId {

// Main window (the host window). WM_COMMAND with a button's id acts as a click on it.
const int Next = 1;           // next / install / finish: the wizard moves on
const int Close = 2;          // cancel / close: the installer asks to cancel
const int Back = 3;           // back: the previous page
const int HeaderTitle = 1037;  // header label: the page's title
const int HeaderText = 1038;   // header label: the page's subtitle

// Page dialogs.
const int LicenseText = 1000;       // license page: rich edit holding the license
const int Browse = 1001;            // directory page: browse button, runs the folder dialog
const int Progress = 1004;          // install page: progress bar
const int Status = 1006;            // install page: status line (license page: text below the license)
const int DetailList = 1016;        // install page: detail list view, one log line per item
const int InstallTypes = 1017;      // components page: install types combo box
const int Directory = 1019;         // directory page: directory edit
const int SpaceRequired = 1023;     // directory and components pages: space required text
const int ShowDetails = 1027;       // install page: show details button
const int ComponentsTree = 1032;    // components page: tree view of the components
const int LicenseAccept = 1034;     // license page: accept check box or radio button
const int LicenseDecline = 1035;    // license page: decline radio button
const int LicenseTopText = 1040;    // license page: text above the license
const int DescriptionTitle = 1042;  // components page: title of the description frame
const int DescriptionText = 1043;   // components page: description of the pointed-at component
const int InstTypesText = 1021;     // components page: text before the install types
const int ComponentsText = 1022;    // components page: text before the tree

// The start menu page: a dialog of its own in the place of the page dialog.
const int StartMenuFolder = 1002;       // edit: the folder's name
const int StartMenuText = 1003;         // text above the folder
const int StartMenuList = 1004;         // list box of the existing folders
const int StartMenuNoShortcuts = 1005;  // check box "do not create shortcuts"

}  // namespace HostId

// State image indexes of the components tree's rows (TVIS_STATEIMAGEMASK >> 12).
namespace HostTreeState {

const int Unchecked = 1;
const int Checked = 2;
const int Partial = 3;  // a group with some of its sections selected
const int ReadOnlyUnchecked = 4;
const int ReadOnlyChecked = 5;
const int ReadOnlyPartial = 6;

}  // namespace HostTreeState

// Non-client messages the system sends to a themed window without documenting them: through
// them the theme draws the window's caption (0x00AE) and frame (0x00AF), apart from WM_NCPAINT.
// While the skin lies over the window they are answered with 0, so no caption or frame is
// drawn over it.
const UINT MsgNcUahDrawCaption = 0x00AE;
const UINT MsgNcUahDrawFrame = 0x00AF;

// WM_NCACTIVATE's lParam that tells DefWindowProc to change the activation state without
// repainting the non-client area.
const LPARAM kNcActivateNoRepaint = -1;

}  // namespace Vantrel
