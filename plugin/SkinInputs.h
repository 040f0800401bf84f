#pragma once
// What a skin is made from, handed to it when it is created. The skin, its pages code and its
// brand images read these; the rest of the plug-in's state is the plug-in front's.
#include <map>
#include <string>
#include <windows.h>

namespace Vantrel {

// A skin control's link to one of the page's native controls.
struct HostBinding {
    HWND hostWindow = nullptr;  // the host control mirrored and driven
    std::wstring lastText;      // text last copied between the two ("path")
};

// Bindings by skin control name.
typedef std::map<std::wstring, HostBinding> HostBindings;

// The installer's current page, as ShowPage and Bind set it. The plug-in's state holds it; a
// skin reads it and writes only the bindings' lastText.
struct PageState {
    std::wstring pageName;           // current page
    HWND pageDialog = nullptr;       // the host's inner page dialog
    std::wstring pageTitle;          // current page title
    std::wstring pageDescription;    // current page description
    HostBindings bindings;           // by skin control name
    bool nativePage = false;         // pageDialog is a page no ShowPage announced, shown in "nativePage"
};

struct SkinInputs {
    HINSTANCE instance = nullptr;  // module the window managers load resources from (this DLL)
    HWND hostWindow = nullptr;     // the installer's main window: the skin window's parent
    std::wstring skinFolder;       // folder of the layout and its images, as Attach received it
    std::wstring layoutPath;       // the layout file for the installer's language (and the system's appearance)
    std::wstring versionText;      // text for "version"
    int dpi = 96;                  // DPI of the host window at creation; the layout is scaled for it
    bool rightToLeft = false;      // the language is read right to left: the skin is mirrored
    bool highContrast = false;     // high contrast without a contrast layout: drawn in system colours
    int appearance = 0;            // the SystemAppearance the layout was chosen for
    PageState* page = nullptr;     // the installer's current page; outlives the skin
};

// A file of the skin folder: folder, a backslash, name.
inline std::wstring SkinFilePath(const std::wstring& folder, const std::wstring& name)
{
    return folder + L"\\" + name;
}

}  // namespace Vantrel
