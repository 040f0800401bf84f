#pragma once
// The plug-in's one global state record.
#include <map>
#include <string>
#include <vector>
#include <windows.h>
#include "plugin/SkinInputs.h"
#include "plugin/SkinView.h"

namespace Vantrel {

typedef HRESULT(WINAPI* DwmSetWindowAttributeFn)(HWND, DWORD, LPCVOID, DWORD);

// The page part (pageName, pageDialog, pageTitle, pageDescription, bindings) is what a skin
// reads through its SkinInputs; everything else is the front's alone.
struct PluginState : PageState {
    HMODULE moduleHandle = nullptr;          // this DLL
    HWND hostWindow = nullptr;               // the installer's main window; null when detached
    ISkinView* skin = nullptr;               // owned; null when none exists
    std::wstring skinFolder;                 // folder of layout and images
    std::wstring versionText;                // text for "version"
    std::wstring layoutFileName;             // chosen by SelectLayoutFile
    LONG savedStyle = 0;                     // host style at Attach
    LONG savedExStyle = 0;                   // host extended style at Attach
    RECT savedRect = {};                     // host rectangle (screen) at Attach
    HHOOK getMessageHook = nullptr;          // thread GETMESSAGE hook
    HHOOK cbtHook = nullptr;                 // thread CBT hook
    bool suspended = false;                  // skin hidden, host controls given back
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
