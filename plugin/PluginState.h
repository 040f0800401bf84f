#pragma once
// The plug-in's one global state record.
#include <map>
#include <string>
#include <vector>
#include <windows.h>
#include "plugin/SkinInputs.h"
#include "plugin/SkinView.h"
#include "ui/core/ResourceFiles.h"
#include "ui/core/Win32Handles.h"

namespace Vantrel {

typedef HRESULT(WINAPI* DwmSetWindowAttributeFn)(HWND, DWORD, LPCVOID, DWORD);

// The page part (pageName, pageDialog, pageTitle, pageDescription, bindings) is what a skin
// reads through its SkinInputs; everything else is the front's alone.
struct PluginState : PageState {
    HMODULE moduleHandle = nullptr;          // this DLL
    HWND hostWindow = nullptr;               // the installer's main window; null when detached
    ISkinView* skin = nullptr;               // owned; null when none exists
    std::wstring skinFolder;                 // folder of layout and images, or a zip archive of them
    SkinUI::CArchiveMount skinArchive;       // the archive while attached to one (read once, freed at teardown)
    std::wstring versionText;                // text for "version"
    std::wstring layoutFileName;             // chosen by SelectLayoutFile
    bool rightToLeft = false;                // the language is read right to left: the skin is mirrored
    int skinAppearance = 0;                  // the SystemAppearance the skin was built for
    LONG savedStyle = 0;                     // host style at Attach
    LONG savedExStyle = 0;                   // host extended style at Attach
    RECT savedRect = {};                     // host rectangle (screen) at Attach
    HHOOK getMessageHook = nullptr;          // thread GETMESSAGE hook
    HHOOK cbtHook = nullptr;                 // thread CBT hook
    bool suspended = false;                  // skin hidden, host controls given back
    std::map<HWND, bool> hiddenWindows;               // hidden by the takeover -> visible before
    std::map<HWND, std::wstring> savedHeaderTexts;    // header label -> installer's text

    HWND hostedPage = nullptr;               // an unannounced page dialog shown in the skin's frame
    RECT hostedOriginalRect = {};            // where the installer had put hostedPage (host client)
    HWND shownPage = nullptr;                // a page dialog that asked to be shown, checked by MsgCheckPage
    bool pageAnnounced = false;              // a ShowPage named no live dialog, and no page dialog was shown since
    bool placingHostedPage = false;          // our own move of hostedPage is passing through HostChildProc
    COLORREF hostedTextColor = 0;            // the skin's text colour for hostedPage's controls
    COLORREF hostedBackColor = 0;            // the skin's background behind them
    SkinUI::CBrushHandle hostedBackBrush;    // a brush of hostedBackColor while hosting

    bool rebuildPending = false;             // a DPI change arrived while suspended
    bool hostChanged = false;                // a mirrored host window changed since the last mirroring
    bool syncScheduled = false;              // kSyncSoonTimerId runs
    bool hidingHostWindow = false;           // our own hide is passing through HostChildProc
    bool restylingHost = false;              // our own restyle is passing through HostWindowProc
    bool relayoutPosted = false;             // MsgRelayoutHost waits in the host's queue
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
