#pragma once
// What the skin keeps between mirroring ticks for the license, components and start menu pages
// and for the whole install log, so that a tick reads and writes only what changed.
#include <string>
#include <vector>
#include <windows.h>
#include "plugin/ComponentTree.h"
#include "plugin/DetailLog.h"
#include "plugin/HostLists.h"

namespace Vantrel {

// How close to its end (in pixels at 96 DPI) a log view counts as showing the newest line.
const int kLogFollowSlack = 4;

struct StandardPagesState {
    HWND licenseSource = nullptr;           // the rich edit whose text "licenseText" shows
    std::vector<ComponentRow> components;   // the rows "componentList" shows
    std::vector<ComponentRow> readRows;     // this tick's reading
    HWND pageDialog = nullptr;              // the page these readings belong to
    HostListReading installTypes;           // what "installType" shows
    HostListReading startMenuFolders;       // what "startMenuList" shows
    HostListReading scratchList;            // this tick's reading
    bool listsEnabled = true;               // enabled state the folder rows were given
    DetailLogReader log;                    // every line of the host's detail list
    size_t detailRows = 0;                  // lines "details" shows
    LogFollower follower;                   // keeps "details" on its newest line
    int detailsAnchor = -1;                 // first line of the selection, or -1
    int detailsSelectionEnd = -1;           // the line the selection was extended to
    std::wstring detailText;                // the log as one text, for a "details" that is a text
    std::wstring scratch;                   // a host text read this tick
    bool namesComponentList = false;        // the layout gave "componentList" no "accname": the wizard's text names it
    bool namesStartMenuList = false;        // the same for "startMenuList"
};

// Two-way text controls: typing copies the text to the bound host edit, the host's changes come back.
bool IsTwoWayText(const std::wstring& name);

}  // namespace Vantrel
