#pragma once
// The plug-in's one global state record.
#include <map>
#include <string>
#include <vector>
#include <windows.h>
#include "plugin/SkinView.h"

namespace Vantrel {

// A skin control's link to one of the page's native controls.
struct HostBinding {
    HWND hostWindow = nullptr;  // the host control mirrored and driven
    std::wstring lastText;      // text last copied between the two ("path")
};

typedef HRESULT(WINAPI* DwmSetWindowAttributeFn)(HWND, DWORD, LPCVOID, DWORD);

struct PluginState {
    HMODULE moduleHandle = nullptr;          // this DLL
    HWND hostWindow = nullptr;               // the installer's main window; null when detached
    ISkinView* skin = nullptr;               // owned; null when none exists
    std::wstring skinFolder;                 // folder of layout and images
    std::wstring versionText;                // text for "version"
    std::wstring layoutFileName;             // chosen by SelectLayoutFile
    bool rightToLeft = false;                // the language is read right to left: the skin is mirrored
    int skinAppearance = 0;                  // the SystemAppearance the skin was built for
    std::wstring pageName;                   // current page
    HWND pageDialog = nullptr;               // the host's inner page dialog
    std::wstring pageTitle;                  // current page title
    std::wstring pageDescription;            // current page description
    LONG savedStyle = 0;                     // host style at Attach
    LONG savedExStyle = 0;                   // host extended style at Attach
    RECT savedRect = {};                     // host rectangle (screen) at Attach
    HHOOK getMessageHook = nullptr;          // thread GETMESSAGE hook
    HHOOK cbtHook = nullptr;                 // thread CBT hook
    bool suspended = false;                  // skin hidden, host controls given back
    std::map<std::wstring, HostBinding> bindings;     // by skin control name
    std::map<HWND, bool> hiddenWindows;               // hidden by the takeover -> visible before
    std::map<HWND, std::wstring> savedHeaderTexts;    // header label -> installer's text

    bool rebuildPending = false;             // a DPI change arrived while suspended
    bool hidingHostWindow = false;           // our own hide is passing through HostChildProc
    bool callbackRegistered = false;         // the installer keeps the DLL until it says unload
    bool modulePinned = false;               // no callback: the DLL pinned itself instead
    std::vector<ISkinView*> retiredSkins;    // destroyed while a handler ran; deleted later
    SkinFactory skinFactory = nullptr;       // makes the skin object
    DwmSetWindowAttributeFn dwmSetWindowAttribute = nullptr;  // resolved on first use
    bool dwmResolved = false;                // dwmapi was looked up already
};

// The one instance.
PluginState& State();

}  // namespace Vantrel
