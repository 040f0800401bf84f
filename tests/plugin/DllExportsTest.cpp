// The built DLL, loaded and called as the installer calls it.
#include <gtest/gtest.h>

#include "tests/plugin/NsisHost.h"
#include "tests/plugin/TestWizard.h"

using namespace PluginTest;

namespace {

const wchar_t* const kExportNames[] = {L"Attach", L"ShowPage", L"Bind", L"Suspend", L"Detach"};

class PluginDll {
public:
    // A failed load leaves module_ null, which the destructor accepts.
    PluginDll() : module_(LoadLibraryW(VANTRELUI_DLL_PATH)) {}
    ~PluginDll()
    {
        if (module_ != nullptr)
            FreeLibrary(module_);
    }
    HMODULE module() const { return module_; }
    PluginExport get(const wchar_t* name) const
    {
        // GetProcAddress takes narrow names only. The export names are plain ASCII, so each
        // character can be cast; the limit of 31 keeps the last zero as terminator.
        char narrow[32] = {};
        for (int i = 0; name[i] != 0 && i < 31; ++i)
            narrow[i] = static_cast<char>(name[i]);
        return reinterpret_cast<PluginExport>(reinterpret_cast<void*>(GetProcAddress(module_, narrow)));
    }
    // Calls one export with arguments pushed as a script pushes them.
    void Call(const wchar_t* name, HWND parent, NsisStack& stack, const std::vector<std::wstring>& arguments,
              HostExtraParameters* extra)
    {
        stack.PushArguments(arguments);
        PluginExport function = get(name);
        // A failed ASSERT leaves only this helper, not the calling test, and the pushed arguments
        // stay on the stack.
        ASSERT_NE(function, nullptr) << "missing export";
        wchar_t variables[64] = {};
        function(parent, stack.stringSize(), variables, stack.top(), extra);
    }

private:
    HMODULE module_;
};

}  // namespace

TEST(PluginDll, ExportsTheFiveFunctionsUndecorated)
{
    PluginDll dll;
    ASSERT_NE(dll.module(), nullptr);
    for (const wchar_t* name : kExportNames)
        EXPECT_NE(dll.get(name), nullptr);
}

TEST(PluginDll, EveryExportRegistersTheUnloadCallback)
{
    // The installer frees a plug-in after each call unless it registered a callback; whatever
    // Attach leaves behind would then run freed code on the next message.
    TestWizard wizard;
    for (const wchar_t* name : kExportNames) {
        // A fresh DLL, parameter block and stack for each name, so that no export can profit from
        // a registration made by the one before.
        PluginDll dll;
        ASSERT_NE(dll.module(), nullptr);
        NsisExtra extra;
        NsisStack stack;
        // The exports take different numbers of arguments, so the stack depth is not checked here.
        dll.Call(name, wizard.host(), stack, {L"", L"", L""}, extra.get());
        ASSERT_EQ(NsisExtra::Registrations().size(), 1u) << "export without registration";
        EXPECT_EQ(NsisExtra::Registrations()[0].module, dll.module());
        // The installer's last word before it frees the DLL.
        NsisExtra::Registrations()[0].callback(Vantrel::HostPluginUnload);
    }
}

TEST(PluginDll, NoRegistrationWithoutTheCallbackApi)
{
    TestWizard wizard;
    PluginDll dll;
    NsisExtra extra;
    extra.get()->execFlags->pluginApiVersion = 0;  // an installer from before the callback API
    NsisStack stack;
    dll.Call(L"Detach", wizard.host(), stack, {}, extra.get());
    EXPECT_TRUE(NsisExtra::Registrations().empty());
    // Without any parameter block there is nothing to register with, and the call must still
    // return normally.
    dll.Call(L"Detach", wizard.host(), stack, {}, nullptr);
    EXPECT_EQ(stack.Depth(), 0u);
}

TEST(PluginDll, AttachWithoutALayoutAnswersTheFailureTextAndLeavesTheWizardAlone)
{
    TestWizard wizard;
    const LONG style = wizard.style();
    const LONG exStyle = GetWindowLongW(wizard.host(), GWL_EXSTYLE);
    const RECT before = wizard.rect();
    PluginDll dll;
    NsisExtra extra;
    NsisStack stack;
    // A marker under the arguments: it comes up right after the answer only if Attach took its
    // three and pushed one.
    stack.Push(L"left by the script");
    std::wstring folder = TempFolder(L"no-layout");
    dll.Call(L"Attach", wizard.host(), stack, {folder, L"1.0", L"1033"}, extra.get());
    EXPECT_EQ(stack.Pop(), L"Unable to load installer layout.xml");
    EXPECT_EQ(stack.Pop(), L"left by the script");  // exactly three arguments were taken
    EXPECT_EQ(stack.Depth(), 0u);
    EXPECT_EQ(wizard.style(), style);
    EXPECT_EQ(GetWindowLongW(wizard.host(), GWL_EXSTYLE), exStyle);
    RECT after = wizard.rect();
    EXPECT_TRUE(EqualRect(&before, &after));
    for (int id : {IdNext, IdClose, IdBack, IdHeaderTitle, IdHeaderText})
        EXPECT_TRUE(wizard.visible(id)) << id;
    EXPECT_EQ(wizard.text(IdHeaderTitle), L"Choose Install Location");
    EXPECT_EQ(FindWindowExW(wizard.host(), nullptr, L"VantrelProInstallerUI", nullptr), nullptr);
    // Nothing was left behind: the wizard works on after the installer frees the DLL.
    NsisExtra::Registrations()[0].callback(Vantrel::HostPluginUnload);
    // RemoveDirectoryW removes only an empty folder, which this one is unless something was
    // written to it.
    RemoveDirectoryW(folder.c_str());
}

TEST(PluginDll, AttachWithoutAWindowFails)
{
    // A silent installer has no wizard window to take over.
    PluginDll dll;
    NsisStack stack;
    dll.Call(L"Attach", nullptr, stack, {L"Z:\\nowhere", L"v", L"1033"}, nullptr);
    EXPECT_EQ(stack.Pop(), L"Unable to load installer layout.xml");
    // Detach after a failed Attach has nothing to undo and must neither take nor leave a stack
    // entry.
    dll.Call(L"Detach", nullptr, stack, {}, nullptr);
    EXPECT_EQ(stack.Depth(), 0u);
}

TEST(PluginDll, AttachResultIsCutToStringSize)
{
    TestWizard wizard;
    PluginDll dll;
    // The string size includes the terminating zero, so 5 leaves room for four characters: "Unab".
    NsisStack stack(5);
    dll.Call(L"Attach", wizard.host(), stack, {L"Z:\\nowhere", L"v", L"1033"}, nullptr);
    EXPECT_EQ(stack.Pop(), L"Unab");
}

TEST(PluginDll, CallsWhileDetachedOnlyTakeTheirArguments)
{
    TestWizard wizard;
    PluginDll dll;
    NsisStack stack;
    // The calls below push 0, 2, 4, 1 and 0 arguments. If one took too few or too many, this entry
    // would not be the next and last one popped.
    stack.Push(L"bottom");
    dll.Call(L"Detach", wizard.host(), stack, {}, nullptr);
    // Window handles travel as decimal text, since the script stack holds only strings.
    dll.Call(L"Bind", wizard.host(), stack, {L"path", std::to_wstring(reinterpret_cast<UINT_PTR>(wizard.item(IdPath)))},
             nullptr);
    dll.Call(L"ShowPage", wizard.host(), stack, {L"directory", L"0x10", L"Title", L"Description"}, nullptr);
    dll.Call(L"Suspend", wizard.host(), stack, {std::to_wstring(reinterpret_cast<UINT_PTR>(wizard.page()))}, nullptr);
    dll.Call(L"Detach", wizard.host(), stack, {}, nullptr);
    EXPECT_EQ(stack.Pop(), L"bottom");
    EXPECT_EQ(stack.Depth(), 0u);
    // ShowPage was given "Title", but without an attached skin it must not touch the wizard's
    // header.
    EXPECT_EQ(wizard.text(IdHeaderTitle), L"Choose Install Location");
    EXPECT_TRUE(wizard.visible(IdNext));
}
