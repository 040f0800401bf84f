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

extern "C" __declspec(dllexport) void __cdecl Attach(HWND hwndParent, int string_size, wchar_t* variables,
                                                     HostStackEntry** stacktop, HostExtraParameters* extra)
{
    (void)variables;
    Vantrel::DoAttach(hwndParent, string_size, stacktop, extra);
}

extern "C" __declspec(dllexport) void __cdecl ShowPage(HWND hwndParent, int string_size, wchar_t* variables,
                                                       HostStackEntry** stacktop, HostExtraParameters* extra)
{
    (void)variables;
    Vantrel::DoShowPage(hwndParent, string_size, stacktop, extra);
}

extern "C" __declspec(dllexport) void __cdecl Bind(HWND hwndParent, int string_size, wchar_t* variables,
                                                   HostStackEntry** stacktop, HostExtraParameters* extra)
{
    (void)variables;
    Vantrel::DoBind(hwndParent, string_size, stacktop, extra);
}

extern "C" __declspec(dllexport) void __cdecl Suspend(HWND hwndParent, int string_size, wchar_t* variables,
                                                      HostStackEntry** stacktop, HostExtraParameters* extra)
{
    (void)variables;
    Vantrel::DoSuspend(hwndParent, string_size, stacktop, extra);
}

extern "C" __declspec(dllexport) void __cdecl Detach(HWND hwndParent, int string_size, wchar_t* variables,
                                                     HostStackEntry** stacktop, HostExtraParameters* extra)
{
    (void)variables;
    Vantrel::DoDetach(hwndParent, string_size, stacktop, extra);
}
