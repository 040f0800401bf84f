#pragma once
// The work behind the five exports, and skin creation and destruction.
#include <string>
#include <windows.h>
#include "plugin/NsisPluginApi.h"

namespace Vantrel {

const wchar_t kAttachOk[] = L"ok";
const wchar_t kAttachFailed[] = L"Unable to load installer layout.xml";
const wchar_t kSkinWindowClass[] = L"VantrelProInstallerUI";

// Pops skin folder, version text and language id; takes the host over; pushes the result.
void DoAttach(HWND parent, int stringSize, HostStackEntry** stacktop, HostExtraParameters* extra);
// Pops page name, page dialog, title and description; applies the page.
void DoShowPage(HWND parent, int stringSize, HostStackEntry** stacktop, HostExtraParameters* extra);
// Pops a skin control name and a host window; binds them.
void DoBind(HWND parent, int stringSize, HostStackEntry** stacktop, HostExtraParameters* extra);
// Pops a host dialog; hides the skin and gives the host its look back.
void DoSuspend(HWND parent, int stringSize, HostStackEntry** stacktop, HostExtraParameters* extra);
// Undoes the takeover.
void DoDetach(HWND parent, int stringSize, HostStackEntry** stacktop, HostExtraParameters* extra);

// Stops the timer, hooks and subclasses, destroys the skin and restores the host.
void Teardown();
// Makes a ready skin window over the host; false (and no skin) otherwise.
bool CreateSkin();
// Destroys the skin window; the object is deleted at once unless one of its handlers is running.
void DestroySkin();
// Deletes destroyed skins whose handlers have all returned.
void ReapRetiredSkins();
// Adapts the skin to the current page, then mirrors the host.
void ApplyPage();
// Mirrors the host's controls into the skin and keeps the host's own controls hidden.
void SyncFromHost();
// Hides the skin and gives the wizard its own look with dialog shown, keeping the window's size
// and place; the next ShowPage takes the wizard over again.
void SuspendWizard(HWND dialog);
// A header label (HostId::HeaderTitle or HeaderText) got a text while the skin is active: it
// becomes the skin's title or description.
void ForwardHeaderText(int id, const std::wstring& text);
// Posts a host command (HostId::Next, Close or Back) when the host's button is enabled.
void PostHostCommand(int id);
// Window text as the mirroring reads it; empty for a dead window.
std::wstring ReadWindowText(HWND window);
// ReadWindowText into text, reusing its storage (the mirroring tick reads into buffers it keeps).
void ReadWindowTextInto(HWND window, std::wstring& text);
// ReadWindowTextInto for a window the caller has just found alive.
void ReadLiveWindowText(HWND window, std::wstring& text);
// Callback the installer calls when its GUI ends or before it frees the DLL.
UINT_PTR __cdecl OnHostPluginMessage(int message);

}  // namespace Vantrel
