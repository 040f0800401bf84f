// Skins that are broken in ways that once killed or froze the installer: Attach answers its error
// text, the wizard gets its own look back, and the next Attach with a good skin works.
#include <gtest/gtest.h>

#include "plugin/PluginCore.h"
#include "tests/plugin/NsisHost.h"
#include "tests/plugin/SkinFolder.h"
#include "tests/plugin/TestWizard.h"
#include "ui/markup/XmlDocument.h"

using namespace PluginTest;

namespace {

class DllReliability : public ::testing::Test {
protected:
    void SetUp() override
    {
        module_ = LoadLibraryW(VANTRELUI_DLL_PATH);
        ASSERT_NE(module_, nullptr);
        wizard_.reset(new TestWizard());
        style_ = wizard_->style();
    }
    void TearDown() override
    {
        Call(stack_, "Detach", {});
        FreeLibrary(module_);
        wizard_.reset();
    }
    void Call(NsisStack& stack, const char* name, const std::vector<std::wstring>& arguments)
    {
        stack.PushArguments(arguments);
        PluginExport function = reinterpret_cast<PluginExport>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
        ASSERT_NE(function, nullptr);
        wchar_t variables[64] = {};
        function(wizard_->host(), stack.stringSize(), variables, stack.top(), nullptr);
    }
    std::wstring Attach(const SkinFolder& folder)
    {
        Call(stack_, "Attach", {folder.path(), L"1.0", L"1033"});
        return stack_.Pop();
    }
    // The test layout with extra elements inside its root container.
    static std::string WithInside(const std::string& extra)
    {
        std::string layout = TestLayout("size=\"640,400\"");
        const size_t end = layout.rfind("</Container>");
        return layout.insert(end, extra);
    }

    HMODULE module_ = nullptr;
    std::unique_ptr<TestWizard> wizard_;
    NsisStack stack_;
    LONG style_ = 0;
};

}  // namespace

TEST_F(DllReliability, BrokenSkinsFailQuicklyAndAGoodOneWorksAfter)
{
    // A good layout, padded with blanks to one byte more than the document's file limit.
    std::string big = WithInside("");
    big.append(SkinUI::CXmlDocument::MaxFileSize + 1 - big.size(), ' ');
    struct Case {
        const char* what;
        std::string layout;
        std::vector<std::pair<std::wstring, std::string>> files;
    } cases[] = {
        {"a file including itself with count 100",
         WithInside("<Include source=\"self.xml\" count=\"100\"/>"),
         {{L"self.xml", "<Window><Control/><Include source=\"self.xml\" count=\"100\"/></Window>"}}},
        {"two files including each other with count 10",
         WithInside("<Include source=\"a.xml\" count=\"10\"/>"),
         {{L"a.xml", "<Window><Control/><Include source=\"b.xml\" count=\"10\"/></Window>"},
          {L"b.xml", "<Window><Control/><Include source=\"a.xml\" count=\"10\"/></Window>"}}},
        {"a child layout holding ten of itself",
         WithInside("<ChildLayout xmlfile=\"child.xml\"/>"),
         {{L"child.xml", "<Window><VerticalLayout>" + [] {
               std::string ten;
               for (int i = 0; i < 10; ++i)
                   ten += "<ChildLayout xmlfile=\"child.xml\"/>";
               return ten;
           }() + "</VerticalLayout></Window>"}}},
        {"a layout one byte above 4 MiB", big, {}},
        {"hundreds of brand pictures", WithInside([] {
             std::string many;
             for (int i = 0; i < 100; ++i)
                 many += "<BrandImage source=\"logo.bmp\"/>";
             return many;
         }()), {}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        SkinFolder folder(L"dll-reliability");
        folder.Write(L"layout-1033.xml", c.layout);
        for (const auto& file : c.files)
            folder.Write(file.first, file.second);
        EXPECT_EQ(Attach(folder), Vantrel::kAttachFailed);
        EXPECT_EQ(wizard_->style(), style_) << "the wizard has its own look back";
        EXPECT_TRUE(wizard_->visible(IdNext));
        EXPECT_EQ(stack_.Depth(), 0u);

        SkinFolder good(L"dll-reliability-good");
        good.Write(L"layout-1033.xml", TestLayout("size=\"640,400\""));
        EXPECT_EQ(Attach(good), L"ok") << "a good skin attaches after the broken one";
        Call(stack_, "Detach", {});
    }
}

TEST_F(DllReliability, AttachWithoutStringRoomStillAnswersOneEntry)
{
    // The installer's string size is its own; below 1 there is no room for text, yet the script
    // pops the answer: an empty entry keeps the entries below it where they were.
    for (int size : {0}) {
        NsisStack stack(size);
        stack.Push(L"below");
        Call(stack, "Attach", {L"folder", L"1.0", L"1033"});
        EXPECT_EQ(stack.Depth(), 2u) << "string size " << size;
        EXPECT_EQ(stack.Pop(), L"");
        Call(stack, "Detach", {});
        stack.Clear();
    }
}

namespace {

// Live GDI objects of the process. Wine-only way to count them: GetGuiResources is a stub there,
// and Wine accepts a handle whose high word is 0 for the object in that slot.
int LiveGdiObjects()
{
    int count = 0;
    for (UINT_PTR slot = 1; slot < 0x10000; ++slot) {
        if (GetObjectType(reinterpret_cast<HGDIOBJ>(slot)) != 0)
            ++count;
    }
    return count;
}

}  // namespace

TEST(DllReliabilityLoads, LoadingAndFreeingTheDllLeavesNoGdiObjectBehind)
{
    // Run with the other tests in one process (the runs at other DPIs), an earlier test may have
    // pinned the DLL the way an installer without the callback API makes it do.
    if (GetModuleHandleW(VANTRELUI_DLL_PATH) != nullptr)
        GTEST_SKIP() << "the DLL is already loaded in this process";
    TestWizard wizard;
    SkinFolder folder(L"dll-reliability-loads");
    folder.Write(L"layout-1033.xml", TestLayout("size=\"640,400\""));
    // An installer with the callback API: the DLL is freed after the installer's GUI ends.
    auto cycle = [&] {
        HMODULE module = LoadLibraryW(VANTRELUI_DLL_PATH);
        ASSERT_NE(module, nullptr);
        NsisExtra extra;
        NsisStack stack;
        stack.PushArguments({folder.path(), L"1.0", L"1033"});
        wchar_t variables[64] = {};
        PluginExport attach = reinterpret_cast<PluginExport>(reinterpret_cast<void*>(GetProcAddress(module, "Attach")));
        ASSERT_NE(attach, nullptr);
        attach(wizard.host(), stack.stringSize(), variables, stack.top(), extra.get());
        EXPECT_EQ(stack.Pop(), L"ok");
        Pump(50);
        ASSERT_EQ(NsisExtra::Registrations().size(), 1u);
        NsisExtra::Registrations()[0].callback(Vantrel::HostPluginGuiUnload);
        NsisExtra::Registrations()[0].callback(Vantrel::HostPluginUnload);
        FreeLibrary(module);
        ASSERT_EQ(GetModuleHandleW(VANTRELUI_DLL_PATH), nullptr) << "the DLL was freed";
    };
    cycle();  // the first load makes what the process keeps on its own (system fonts, classes)
    const int before = LiveGdiObjects();
    ASSERT_GT(before, 10) << "the count sees the process's objects";
    for (int i = 0; i < 5; ++i)
        cycle();
    EXPECT_EQ(LiveGdiObjects(), before) << "GDI objects left behind by five loads";
}
