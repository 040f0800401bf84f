#pragma once
// A layout handed to the plug-in's Attach over a wizard of real windows.
#include <windows.h>

#include <memory>
#include <string>

#include "fuzz/LayoutRun.h"

namespace PluginTest {
class TestWizard;
}

namespace Fuzz {

// The plug-in DLL over a wizard of real windows: Attach with the skin folder, a page shown, a
// few mirroring ticks, Detach.
class PluginRun {
public:
    // Loads the DLL; Ready() tells whether that worked.
    explicit PluginRun(const std::wstring& dllPath);
    ~PluginRun();
    PluginRun(const PluginRun&) = delete;
    PluginRun& operator=(const PluginRun&) = delete;

    // Whether the DLL loaded and has its exports.
    bool Ready() const { return attach_ != nullptr; }
    // Attach with the folder (layout-1033.xml in it), page, paint, Detach.
    RunResult Run(const std::wstring& folder);

private:
    std::unique_ptr<PluginTest::TestWizard> wizard_;
    typedef void(__cdecl* Export)(HWND, int, wchar_t*, void**, void*);
    HMODULE module_ = nullptr;
    Export attach_ = nullptr;
    Export showPage_ = nullptr;
    Export detach_ = nullptr;
};

}  // namespace Fuzz
