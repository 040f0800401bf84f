/*
 * The first call fills a static table from two system libraries, and callers get it only if every
 * lookup succeeded; a failure is remembered, not retried.
 */
#include "ui/core/OleAccApi.h"

namespace SkinUI {

namespace {

HMODULE LoadFromSystemFolder(const wchar_t* name)
{
    wchar_t path[MAX_PATH] = {};
    UINT length = ::GetSystemDirectoryW(path, MAX_PATH);
    // Zero means failure; a result of MAX_PATH or more means the buffer was too small.
    if (length == 0 || length >= MAX_PATH)
        return nullptr;
    const UINT nameLength = static_cast<UINT>(::lstrlenW(name));
    // Counts a separator and leaves room for the terminating null: 19 + 1 + 12 characters fit
    // easily.
    if (length + 1 + nameLength >= MAX_PATH)
        return nullptr;
    if (path[length - 1] != L'\\')
        path[length++] = L'\\';
    ::lstrcpyW(path + length, name);
    return ::LoadLibraryW(path);
}

template <typename F>
bool Resolve(HMODULE module, const char* name, F& function)
{
    // A library that did not load yields a null pointer here, so callers need no check of their
    // own.
    function = module != nullptr ? reinterpret_cast<F>(reinterpret_cast<void*>(::GetProcAddress(module, name)))
                                 : nullptr;
    return function != nullptr;
}

} // namespace

const OleAccApi* OleAccApi::Get()
{
    // Loaded once and kept: clients may hold objects marshalled through oleacc until the process ends.
    static OleAccApi api;
    static bool loaded = false;
    static bool available = false;
    if (!loaded) {
        loaded = true;
        const HMODULE oleacc = LoadFromSystemFolder(L"oleacc.dll");
        const HMODULE oleaut = LoadFromSystemFolder(L"oleaut32.dll");
        bool ok = Resolve(oleacc, "LresultFromObject", api.LresultFromObject);
        // Unlike &&, &= still runs the remaining lookups after a miss.
        ok &= Resolve(oleacc, "AccessibleObjectFromWindow", api.AccessibleObjectFromWindow);
        ok &= Resolve(oleaut, "SysAllocString", api.SysAllocString);
        available = ok;
    }
    return available ? &api : nullptr;
}

} // namespace SkinUI
