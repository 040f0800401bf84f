#pragma once
// Restyling, sizing and restoring the installer's main window, its subclass procedures and
// the thread hooks that keep its controls hidden behind the skin.
#include <windows.h>
#include <commctrl.h>

namespace Vantrel {

// Mirroring follows the changes the subclass procedures see (NoteHostChange); a slow tick on the
// host window mirrors anyway, for a change made some way they do not see.
const UINT_PTR kMirrorTimerId = 52305;     // the slow mirroring tick on the host window
const UINT kMirrorPeriodMs = 2000;
const UINT_PTR kSyncSoonTimerId = 52308;   // one-shot: mirrors the changes noticed within its delay
const UINT kSyncSoonDelayMs = 15;
const UINT_PTR kHostSubclassId = 52306;    // HostWindowProc
const UINT_PTR kChildSubclassId = 52307;   // HostChildProc
const UINT MsgRebuildSkin = WM_APP + 0x51;   // posted after a DPI change
const UINT MsgRelayoutHost = WM_APP + 0x52;  // posted after a style change
const UINT MsgCheckPage = WM_APP + 0x53;     // posted when a page dialog asks to be shown
const LONG kRemovedStyles = WS_CAPTION | WS_THICKFRAME | DS_MODALFRAME;  // the frame
const LONG kAddedStyle = WS_CLIPCHILDREN;
const LONG kStateStyles = WS_VISIBLE | WS_DISABLED | WS_MINIMIZE | WS_MAXIMIZE;  // kept as they are now
const LONG kRemovedExStyles = WS_EX_STATICEDGE | WS_EX_CLIENTEDGE | WS_EX_WINDOWEDGE | WS_EX_DLGMODALFRAME;
const COLORREF kFrameFillColor = 0x00221B18;
const int kCornerRadius = 24;                // at 96 DPI
const int kSkinWidth = 720;                  // skin creation size at 96 DPI
const int kSkinHeight = 480;

// Keeps a shown wizard from drawing while it is taken over, given back or rebuilt, then has it
// repainted once: hiding its controls one by one, resizing it and replacing the skin would
// otherwise each repaint what lies beneath. A hidden window (or none) is left as it is.
class RedrawPause {
public:
    // Pauses window's drawing when it is shown.
    explicit RedrawPause(HWND window);
    // Lets it draw again and invalidates it with everything inside.
    ~RedrawPause();
    // Whether the window was shown and is paused (its visible style is cleared meanwhile).
    bool IsPaused() const { return window_ != nullptr; }
    RedrawPause(const RedrawPause&) = delete;
    RedrawPause& operator=(const RedrawPause&) = delete;

private:
    HWND window_;
};

// Takes the host's frame away (from the saved styles, state bits as they are now) and asks DWM for no border, round corners.
void RestyleHostWindow();
// Sizes the host (when resize) and the skin to the skin's size; rounds the corners.
void LayoutHostWindow(bool resize);
// Keeps the window's current visibility, enabling and minimize/maximize state in a style.
LONG WithCurrentState(LONG style);
// What RestoreHostWindow does with the window's size: the skin's size stays while the wizard is only
// suspended (no jump); Detach gives back the size the wizard had at Attach. The place the user
// dragged the window to stays in both cases.
enum class HostSize { Keep, Restore };
// Gives the host back its saved styles (state bits as they are now) and frame.
void RestoreHostWindow(HostSize size);
// Gives back what the takeover hid and the header texts (windows that still exist).
void GiveBackHostControls();
// GiveBackHostControls, then shows dialog.
void RestoreHostControls(HWND dialog);
// Records, subclasses and hides one host window and its descendants.
void TakeOverHostWindow(HWND window);
// A mirrored host window may have changed: mirrors it after kSyncSoonDelayMs (once for all the
// changes within it). Nothing while no skin is shown.
void NoteHostChange();
// Runs kSyncSoonTimerId (when not running yet): it reaps retired skins and mirrors noticed changes.
void ScheduleSoonTick();
// Whether a message to a host window can change what the skin mirrors (text, enabling, check
// state, focus, a progress bar's range or position, a list's items).
bool ChangesMirroredState(UINT message);
// Stops the mirroring timers on host and removes the thread hooks.
void StopTimerAndHooks(HWND host);
// Records whether a host window is visible, unless the takeover has recorded it already.
void RecordHostVisibility(HWND window);
// Hides a host window on our own account (not recorded as the installer's wish).
void HideHostWindow(HWND window);
// The host size the skin wants: its layout size, or the creation size scaled when it has none.
SIZE EffectiveSkinSize(int dpi);
// Calls DwmSetWindowAttribute from the system's dwmapi; E_NOTIMPL without it.
HRESULT SetDwmAttribute(HWND window, DWORD attribute, DWORD value);

// Subclass procedure of the host's children and their descendants (id 52307).
LRESULT CALLBACK HostChildProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                               DWORD_PTR data);
// Subclass procedure of the host window (id 52306).
LRESULT CALLBACK HostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                DWORD_PTR data);
// Thread CBT hook: takes over child windows the installer creates later.
LRESULT CALLBACK CbtHookProc(int code, WPARAM wParam, LPARAM lParam);
// Thread GETMESSAGE hook: Tab, Enter and Escape for the skin.
LRESULT CALLBACK GetMessageHookProc(int code, WPARAM wParam, LPARAM lParam);

}  // namespace Vantrel
