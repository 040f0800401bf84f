/*
 * Runs a skin folder through the plug-in DLL's exports as an NSIS installer would, with arguments
 * pushed on a stack and the answer popped from it. The constructor loads the DLL and makes one
 * wizard; each Run attaches to that same wizard, shows a page if Attach answered "ok", and calls
 * Detach either way.
 */
#include "fuzz/PluginRun.h"

#include "tests/plugin/NsisHost.h"
#include "tests/plugin/TestWizard.h"

namespace Fuzz {

namespace {

// The stack carries only strings, so a window handle travels as decimal text: 0x1A2B becomes
// "6699".
std::wstring Handle(HWND window)
{
    return std::to_wstring(reinterpret_cast<UINT_PTR>(window));
}

}  // namespace

PluginRun::PluginRun(const std::wstring& dllPath)
{
    module_ = LoadLibraryW(dllPath.c_str());
    if (module_ == nullptr)
        return;
    attach_ = reinterpret_cast<Export>(reinterpret_cast<void*>(GetProcAddress(module_, "Attach")));
    showPage_ = reinterpret_cast<Export>(reinterpret_cast<void*>(GetProcAddress(module_, "ShowPage")));
    detach_ = reinterpret_cast<Export>(reinterpret_cast<void*>(GetProcAddress(module_, "Detach")));
    // attach_ doubles as the flag behind Ready(), so one absent export clears it and no wizard is
    // made.
    if (showPage_ == nullptr || detach_ == nullptr)
        attach_ = nullptr;
    if (attach_ != nullptr)
        wizard_.reset(new PluginTest::TestWizard());
}

PluginRun::~PluginRun()
{
    // The wizard goes first, while the DLL's code is still loaded for anything its teardown calls.
    wizard_.reset();
    // Without the installer's callback the DLL pins itself once attached: FreeLibrary is harmless.
    if (module_ != nullptr)
        FreeLibrary(module_);
}

RunResult PluginRun::Run(const std::wstring& folder)
{
    RunResult result;
    if (!Ready())
        return result;
    const double start = NowMs();
    PluginTest::NsisStack stack;
    wchar_t variables[64] = {};
    auto call = [&](Export function, const std::vector<std::wstring>& arguments) {
        stack.PushArguments(arguments);
        function(wizard_->host(), stack.stringSize(), variables, reinterpret_cast<void**>(stack.top()), nullptr);
    };
    call(attach_, {folder, L"1.0", L"1033"});
    result.built = stack.Pop() == L"ok";
    if (result.built) {
        call(showPage_, {L"directory", Handle(wizard_->page()), L"Choose Install Location", L"Pick a folder"});
        HWND skin = FindWindowExW(wizard_->host(), nullptr, L"VantrelProInstallerUI", nullptr);
        if (skin != nullptr) {
            InvalidateRect(skin, nullptr, FALSE);
            UpdateWindow(skin);
            SendMessageW(skin, WM_MOUSEMOVE, 0, MAKELPARAM(300, 200));
        }
        PluginTest::Pump(0);
    }
    call(detach_, {});
    PluginTest::Pump(0);
    stack.Clear();
    // Only the total is measured here; buildMs and paintMs stay 0.
    result.ms = NowMs() - start;
    return result;
}

}  // namespace Fuzz
