#pragma once
// Pages the script did not announce with ShowPage (a Modern UI page without a skin macro, a
// custom nsDialogs page, a plug-in's page): the wizard's own page dialog is shown inside the
// skin's "nativePage" container, in the skin's colours, or, for a layout without that
// container, the wizard falls back to its own look as Suspend gives it. Never hidden.
#include <windows.h>

namespace Vantrel {

// Whether window is of the system's dialog class.
bool IsDialogWindow(HWND window);
// Whether window is one of the wizard's page dialogs: a dialog that is a direct child of the host.
bool IsPageDialog(HWND window);
// A page dialog asks to become visible: an unannounced one is checked once the message that
// shows it has returned (MsgCheckPage). Answers whether the dialog is left to the check.
bool NotePageShown(HWND dialog);
// MsgCheckPage: hosts the dialog that asked to be shown, or gives the wizard its own look,
// unless a ShowPage announced it meanwhile.
void CheckShownPage();
// Shows dialog in the skin's "nativePage" container (the layout must have one).
void HostNativePage(HWND dialog);
// Ends the hosting of the current unannounced page; hide hides its dialog again.
void EndNativePage(bool hide);
// Keeps the hosted page over its container, just above the skin (each mirroring tick).
void KeepNativePagePlaced();
// Whether window is the hosted page or lies inside it.
bool IsInHostedPage(HWND window);
// The colour messages (WM_CTLCOLOR*) of the hosted page and its descendants: the skin's text and
// background colours, unless the page chose colours of its own. False for any other message.
bool HostedPageColors(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
// Gives the keyboard focus to the hosted page's first tab stop unless it is inside the page already.
void FocusHostedPage();

}  // namespace Vantrel
