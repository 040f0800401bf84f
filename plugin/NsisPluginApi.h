#pragma once
// The installer's side of the plug-in calling convention, declared here by layout only.
#include <windows.h>

namespace Vantrel {

// One entry of the installer's string stack: a next pointer followed by string_size UTF-16 units.
struct HostStackEntry {
    HostStackEntry* next;  // toward the bottom of the stack, null at the bottom
    wchar_t text[1];       // really string_size units, NUL-terminated when the installer wrote it
};

// Flags block the installer shares with plug-ins; only the API version is read.
struct HostExecFlags {
    int autoclose;
    int allUserVar;
    int execError;
    int abort;
    int execReboot;
    int rebootCalled;
    int curInstType;
    int pluginApiVersion;  // 0x00010000 and up offers RegisterPluginCallback
    int silent;
    int instdirError;
    int rtl;
    int errlvl;
    int alterRegView;
    int statusUpdate;
};

// Messages the installer sends to a registered plug-in callback.
enum HostPluginMessage {
    HostPluginUnload = 0,     // the DLL is about to be freed
    HostPluginGuiUnload = 1,  // the installer's GUI has ended
};

// Plug-in callback; the installer calls it with a HostPluginMessage.
typedef UINT_PTR (__cdecl* HostPluginCallback)(int message);

// Fifth export argument: services of the installer.
struct HostExtraParameters {
    HostExecFlags* execFlags;
    int (__stdcall* executeCodeSegment)(int position, HWND parent);
    void (__stdcall* validateFilename)(wchar_t* path);
    // Registering keeps the DLL loaded until HostPluginUnload; answers 0 (new), 1 (known), < 0 (error).
    int (__stdcall* registerPluginCallback)(HMODULE module, HostPluginCallback callback);
};

// First plug-in API version that carries registerPluginCallback.
const int HostPluginApiVersion1 = 0x00010000;

}  // namespace Vantrel
