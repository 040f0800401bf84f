#pragma once

// The few oleacc and oleaut32 functions the accessibility tree needs, looked up at run time in the
// system folder (never by a bare name the search order could redirect), so the DLL imports neither.

#include <windows.h>
#include <oleauto.h>

namespace SkinUI {

struct OleAccApi
{
    // oleacc: hands an object to the client that sent WM_GETOBJECT.
    LRESULT(WINAPI* LresultFromObject)(REFIID riid, WPARAM wParam, LPUNKNOWN punk) = nullptr;
    // oleacc: the system's object for a window part (the window itself, for the client's parent).
    HRESULT(WINAPI* AccessibleObjectFromWindow)(HWND hwnd, DWORD dwId, REFIID riid, void** ppvObject) = nullptr;
    // oleaut32: strings the client frees with SysFreeString.
    BSTR(WINAPI* SysAllocString)(const OLECHAR* text) = nullptr;

    // The functions, loaded on first use; null when either library or a function is missing.
    static const OleAccApi* Get();
};

} // namespace SkinUI
