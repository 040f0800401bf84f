// The five functions the installer calls, with its plug-in signature and undecorated names.
#include <windows.h>
#include "plugin/PluginCore.h"
#include "plugin/PluginState.h"
#include "plugin/Skin.h"

using Vantrel::HostExtraParameters;
using Vantrel::HostStackEntry;

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        Vantrel::PluginState& state = Vantrel::State();
        state.moduleHandle = instance;
        state.skinFactory = Vantrel::CreateToolkitSkin;
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}

// One export: the installer's plug-in signature, cdecl and undecorated (VantrelUI.def), handing
// its arguments to the work behind it. The installer's variables are not used.
#define VANTRELUI_EXPORT(name, work)                                                                  \
    extern "C" __declspec(dllexport) void __cdecl name(HWND hwndParent, int string_size,              \
                                                       wchar_t* variables, HostStackEntry** stacktop, \
                                                       HostExtraParameters* extra)                    \
    {                                                                                                 \
        (void)variables;                                                                              \
        work(hwndParent, string_size, stacktop, extra);                                               \
    }

VANTRELUI_EXPORT(Attach, Vantrel::DoAttach)
VANTRELUI_EXPORT(ShowPage, Vantrel::DoShowPage)
VANTRELUI_EXPORT(Bind, Vantrel::DoBind)
VANTRELUI_EXPORT(Suspend, Vantrel::DoSuspend)
VANTRELUI_EXPORT(Detach, Vantrel::DoDetach)
