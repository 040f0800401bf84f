// Why a skin was refused: the reason names the file, line and column or the missing control, and an
// installer finds it in the log beside the plug-in.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <windows.h>
#include "plugin/AttachLog.h"
#include "plugin/Skin.h"
#include "tests/plugin/NsisHost.h"
#include "tests/plugin/PluginFixture.h"
#include "tests/plugin/SkinFolder.h"
#include "tests/plugin/TestWizard.h"

using namespace PluginTest;
using namespace Vantrel;

namespace {

// The reason a toolkit skin gives for the folder's layout-1033.xml at dpi (empty when it loads).
std::wstring FailureReason(const SkinFolder& folder, HWND host, int dpi)
{
    PageState page;
    SkinInputs inputs;
    inputs.instance = GetModuleHandleW(nullptr);
    inputs.hostWindow = host;
    inputs.skinFolder = folder.path();
    inputs.layoutPath = SkinFilePath(folder.path(), L"layout-1033.xml");
    inputs.dpi = dpi;
    inputs.page = &page;
    std::unique_ptr<ISkinView> skin(CreateToolkitSkin());
    const bool created = skin->CreateView(inputs);
    const std::wstring reason = skin->GetFailureReason();
    if (created) {
        EXPECT_EQ(L"", reason);
    }
    if (skin->GetHwnd() != nullptr)
        DestroyWindow(skin->GetHwnd());
    return reason;
}

}  // namespace

TEST(AttachReason, NamesTheFileLineColumnOrMissingControl)
{
    TestWizard wizard;
    SkinFolder folder(L"attach-reason");
    const std::string good = TestLayout("size=\"640,400\"");
    struct Case {
        const char* what;
        std::string layout;
        int dpi;
        std::wstring expected;  // the reason's first line
        std::wstring note;      // a note that must follow, if any
    } const cases[] = {
        {"empty", "", 96, L"layout-1033.xml: the file is empty", L""},
        {"not utf-8", "<Window>\r\n<Label/>\r\n  <Label text=\"\xC3\x28\"/>", 96,
         L"layout-1033.xml:3:16: the file is not UTF-8 text (byte 0xC3)", L""},
        {"unmatched", "<Window size=\"640,400\">\r\n  <Container>\r\n  </Containr>\r\n</Window>", 96,
         L"layout-1033.xml:3:5: Unmatched closing tag (at \"Containr>  </Window>\")", L""},
        // Scaled sizes before the error on its line do not move its column; a mark and blank
        // lines before the root do not move its line.
        {"scaled", "\xEF\xBB\xBF\r\n\r\n<Window size=\"640,400\"><Label width=\"7\" height=\"9\" text='x'/></Window>", 144,
         L"layout-1033.xml:3:57: Expected attribute value (at \"x'/></Window>\")", L""},
        {"no details", TestLayout("size=\"640,400\"", {"details"}), 96,
         L"layout-1033.xml: no control named \"details\" (every layout needs title, description, next, back, close, "
         L"progress and details)",
         L""},
        {"no control", "<Window size=\"640,400\"><Font id=\"0\" name=\"Tahoma\"/></Window>", 96,
         L"layout-1033.xml: no control is built from its root element", L""},
        {"include", "<Window><Container><Include source=\"parts.xml\"/></Container></Window>", 96,
         L"layout-1033.xml: no control named \"title\"", L"note: parts.xml:2:3: Unmatched closing tag"},
        {"unknown tag", "<Window><Container>\n  <Lable name=\"title\"/></Container></Window>", 96,
         L"layout-1033.xml: no control named \"title\"",
         L"note: layout-1033.xml:2:4: unknown element <Lable>, skipped with its children"},
    };
    folder.Write(L"parts.xml", "<Label name=\"a\">\n</Lbel>");
    for (const Case& c : cases) {
        folder.Write(L"layout-1033.xml", c.layout);
        const std::wstring reason = FailureReason(folder, wizard.host(), c.dpi);
        ASSERT_FALSE(reason.empty()) << c.what;
        if (!c.expected.empty()) {
            EXPECT_EQ(0u, reason.find(c.expected)) << c.what << ": " << Narrow(reason);
        }
        if (!c.note.empty()) {
            EXPECT_NE(std::wstring::npos, reason.find(L"\n" + c.note)) << c.what << ": " << Narrow(reason);
        }
    }
    folder.Write(L"layout-1033.xml", good);
    EXPECT_EQ(L"", FailureReason(folder, wizard.host(), 96));
    // A file that cannot be opened names its path.
    SkinFolder empty(L"attach-reason-none");
    EXPECT_EQ(0u, FailureReason(empty, wizard.host(), 96).find(L"cannot read " + empty.path() + L"\\layout-1033.xml"));
}

// The plug-in copied to a folder of its own, as an installer extracts it to $PLUGINSDIR: a refused
// skin leaves the reason beside it, a later skin that loads takes the log away.
TEST(AttachLog, LiesBesideThePluginAndGoesWhenASkinLoads)
{
    const std::wstring plugins = TempFolder(L"attach-log-plugins");
    const std::wstring dll = plugins + L"VantrelUI.dll";
    ASSERT_TRUE(CopyFileW(VANTRELUI_DLL_PATH, dll.c_str(), FALSE));
    const std::wstring log = plugins + kAttachLogName;
    {
        TestWizard wizard;
        SkinFolder folder(L"attach-log-skin");
        folder.Write(L"layout-1033.xml", "<Window>\r\n<Container>\r\n</Window>");
        HMODULE module = LoadLibraryW(dll.c_str());
        ASSERT_NE(nullptr, module);
        PluginExport attach = reinterpret_cast<PluginExport>(reinterpret_cast<void*>(GetProcAddress(module, "Attach")));
        PluginExport detach = reinterpret_cast<PluginExport>(reinterpret_cast<void*>(GetProcAddress(module, "Detach")));
        ASSERT_NE(nullptr, attach);
        NsisStack stack;
        wchar_t variables[64] = {};
        stack.PushArguments({folder.path(), L"1.0", L"1033"});
        attach(wizard.host(), stack.stringSize(), variables, stack.top(), nullptr);
        EXPECT_EQ(L"Unable to load installer layout.xml", stack.Pop());

        HANDLE file = CreateFileW(log.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, file);
        wchar_t buffer[1024] = {};
        DWORD read = 0;
        ReadFile(file, buffer, sizeof(buffer) - sizeof(wchar_t), &read, nullptr);
        CloseHandle(file);
        const std::wstring text(buffer);
        EXPECT_EQ(L"\xFEFFUnable to load installer layout.xml\r\nlayout: " + folder.path() +
                      L"\\layout-1033.xml\r\nlayout-1033.xml:3:3: Unmatched closing tag (at \"Window>\")\r\n",
                  text);

        folder.Write(L"layout-1033.xml", TestLayout("size=\"640,400\""));
        stack.PushArguments({folder.path(), L"1.0", L"1033"});
        attach(wizard.host(), stack.stringSize(), variables, stack.top(), nullptr);
        EXPECT_EQ(L"ok", stack.Pop());
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(log.c_str()));
        detach(wizard.host(), stack.stringSize(), variables, stack.top(), nullptr);
        FreeLibrary(module);
    }
    DeleteFileW(dll.c_str());
    DeleteFileW(log.c_str());
    RemoveDirectoryW(plugins.c_str());
}
