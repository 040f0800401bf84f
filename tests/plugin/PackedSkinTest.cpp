// A skin packed into one zip file: Attach takes the file where it takes a folder, chooses the
// language and dark layouts from its entries as from a folder's files, and a damaged archive
// fails the way a damaged folder does.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>
#include <windows.h>
#include "plugin/BrandImage.h"
#include "plugin/LayoutSelect.h"
#include "plugin/PluginCore.h"
#include "plugin/PluginState.h"
#include "plugin/Skin.h"
#include "tests/core/ZipWriter.h"
#include "tests/plugin/NsisHost.h"
#include "tests/plugin/PluginFixture.h"
#include "tests/plugin/SkinFolder.h"
#include "tests/plugin/TestWizard.h"
#include "ui/core/ResourceFiles.h"
#include "ui/core/SkinArchive.h"

using namespace PluginTest;
using namespace Vantrel;
using SkinUITest::ZipWriter;

namespace {

// A zip file in the temporary folder, removed at the end.
class SkinZip {
public:
    // TempFolder returns a path that ends in a separator, so the name is appended directly. The
    // damage test uses one name for all its cases, which works because each object is gone before
    // the next one is made.
    explicit SkinZip(const wchar_t* name) : path_(TempFolder(L"packed-skins") + name) {}
    ~SkinZip() { DeleteFileW(path_.c_str()); }
    SkinZip(const SkinZip&) = delete;
    SkinZip& operator=(const SkinZip&) = delete;
    // A failed ASSERT in a helper returns only from the helper. The test that called Write records
    // the failure and runs on.
    void Write(const std::string& bytes) { ASSERT_TRUE(SkinUITest::WriteBytesTo(path_, bytes)); }
    const std::wstring& path() const { return path_; }

private:
    std::wstring path_;
};

// The reason a toolkit skin gives for the layout at path (empty when it loads).
std::wstring FailureReason(const std::wstring& skin, HWND host)
{
    // The inputs hold this record's address, so it is declared before the view and is destroyed
    // after it.
    PageState page;
    SkinInputs inputs;
    inputs.instance = GetModuleHandleW(nullptr);
    inputs.hostWindow = host;
    inputs.skinFolder = skin;
    // The layout name is fixed, so a skin without this one file gives the reason for a missing
    // entry, whatever other languages it holds.
    inputs.layoutPath = SkinFilePath(skin, L"layout-1033.xml");
    inputs.dpi = 96;
    inputs.page = &page;
    // The view comes from the factory the plug-in uses but is not entered in its state. This
    // function owns it and has to clean up both the window and the object.
    std::unique_ptr<ISkinView> view(CreateToolkitSkin());
    view->CreateView(inputs);
    const std::wstring reason = view->GetFailureReason();
    // A layout that fails may have no window at all. One that loads has a window, which has to go
    // while the view object still exists.
    if (view->GetHwnd() != nullptr)
        DestroyWindow(view->GetHwnd());
    return reason;
}

}  // namespace

// No expected file name is written down here. Each case puts the same names into a folder and into
// a zip, and the folder's answer is the expected one for the archive.
TEST(PackedSkin, LayoutChoiceFromAnArchiveIsTheFoldersChoice)
{
    // The ids are decimal Windows language ids, whose low ten bits are the primary language. 5127
    // is 0x1407 and shares 0x07 with 1031 (0x407), 2055 (0x807) and 3079 (0xC07), so several rows
    // offer only relatives of the language asked for. Other rows hold near misses: a .bak ending,
    // a leading zero, a subfolder, no English file, and no file at all.
    struct Case {
        std::vector<const wchar_t*> files;
        const wchar_t* id;
    } const cases[] = {
        {{L"layout-1033.xml", L"layout-2052.xml", L"layout-1041.xml"}, L"2052"},
        {{L"layout-1033.xml", L"Layout-1031.XML"}, L"1031"},
        {{L"layout-1033.xml", L"layout-3079.xml", L"layout-2055.xml"}, L"5127"},
        {{L"layout-1033.xml", L"layout-1031.xml", L"layout-2055.xml"}, L"3079"},
        {{L"layout-1033.xml", L"layout-1031.xml.bak", L"layout-01031.xml"}, L"2055"},
        {{L"layout-1033.xml", L"sub/layout-1031.xml"}, L"1031"},
        {{L"layout-1031.xml"}, L"1036"},
        {{}, L"1031"},
        {{L"layout-1033.xml", L"layout-1041-dark.xml", L"layout-1041.xml", L"layout-1041-contrast.xml"}, L"1041"},
        {{L"layout-1033.xml", L"layout-1033-dark.xml"}, L"1041"},
    };
    const SystemAppearance appearances[] = {AppearanceLight, AppearanceDark, AppearanceHighContrast};
    int n = 0;
    for (const Case& c : cases) {
        // The counter gives each case a folder and a zip of its own. It is raised only when the
        // zip is named below, so both carry the same number.
        const std::wstring folder = TempFolder((L"packed-select-" + std::to_wstring(n)).c_str());
        ZipWriter zip;
        std::vector<std::wstring> made;
        for (const wchar_t* file : c.files) {
            std::wstring name(file);
            // A zip entry keeps its forward slash, while the folder copy needs a real directory
            // and a backslash. "sub/layout-1031.xml" first creates "sub" and is then written as
            // "sub\layout-1031.xml".
            if (name.find(L'/') != std::wstring::npos) {
                CreateDirectoryW((folder + name.substr(0, name.find(L'/'))).c_str(), nullptr);
                std::replace(name.begin(), name.end(), L'/', L'\\');
            }
            ASSERT_TRUE(WriteFileBytes(folder + name, "<Window/>"));
            // The paths are kept because RemoveDirectoryW removes only an empty directory.
            made.push_back(folder + name);
            zip.Add(Narrow(file), "<Window/>");  // the names used here are ASCII
        }
        // A skin folder is passed without its trailing separator, the form in which a zip's path
        // comes as well.
        const std::wstring plain = folder.substr(0, folder.size() - 1);
        SkinZip packed((L"select-" + std::to_wstring(n++) + L".zip").c_str());
        packed.Write(zip.Build());
        // The mount is declared after the zip file object and is therefore destroyed first, before
        // the file is deleted.
        SkinUI::CArchiveMount mount;
        ASSERT_TRUE(mount.Mount(packed.path().c_str()));
        const std::wstring chosen = SelectLayoutFile(plain, c.id);
        // The two results are compared as they are, so the answer has to be independent of the
        // skin's own path.
        EXPECT_EQ(SelectLayoutFile(packed.path(), c.id), chosen) << Narrow(c.id) << " with " << c.files.size() << " files";
        for (SystemAppearance appearance : appearances) {
            // Both calls start from the folder's choice. A wrong first choice for the archive is
            // then reported once, above, and does not spread into these comparisons.
            EXPECT_EQ(SelectLayoutVariant(packed.path(), chosen, appearance), SelectLayoutVariant(plain, chosen, appearance))
                << Narrow(c.id) << " appearance " << appearance;
        }
        for (const std::wstring& file : made)
            DeleteFileW(file.c_str());
        // Only one case creates this directory; for the others the call fails and the result is
        // ignored. It has to come before the parent's removal, which needs an empty folder.
        RemoveDirectoryW((folder + L"sub").c_str());
        RemoveDirectoryW(plain.c_str());
    }
}

namespace {

// Runs the plug-in's entry functions against a live test wizard, with skins from the toolkit
// factory. Each test starts unattached and calls Attach itself, once its zip is written.
class PackedSkinAttach : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetPluginState(CreateToolkitSkin);
        wizard_.reset(new TestWizard());
    }
    void TearDown() override
    {
        // The order matters: the skin is detached while the wizard's window still exists, retired
        // skins are deleted next, and only then does the wizard go. The last reset leaves a fresh
        // state for the test that follows.
        Teardown();
        ReapRetiredSkins();
        wizard_.reset();
        ResetPluginState(CreateToolkitSkin);
    }
    // Passes skin, version and language so that the skin path is popped first, and returns what
    // DoAttach left on top: "ok" or an error text. If nothing was left, Pop gives "<empty>", which
    // matches neither.
    std::wstring Attach(const std::wstring& skin, const std::wstring& language = L"1033")
    {
        NsisStack stack;
        stack.PushArguments({skin, L"v1.2", language});
        // The extra parameters are null, so this attachment is offered no callback registration.
        DoAttach(wizard_->host(), stack.stringSize(), stack.top(), nullptr);
        return stack.Pop();
    }
    void Detach()
    {
        NsisStack stack;
        DoDetach(wizard_->host(), stack.stringSize(), stack.top(), nullptr);
    }
    // The cast holds because the fixture installs CreateToolkitSkin as the factory. It gives null
    // when no skin is attached, so tests check it before use.
    Skin* TheSkin() { return static_cast<Skin*>(State().skin); }

    std::unique_ptr<TestWizard> wizard_;
};

}  // namespace

TEST_F(PackedSkinAttach, AttachesFromAZipWithItsLanguageAndImagesAndFreesItAtDetach)
{
    ZipWriter zip;
    zip.Add("layout-1033.xml", TestLayout("size=\"640,400\""));
    zip.Add("layout-2052.xml", TestLayout("size=\"600,380\""));
    // The entry is stored in capitals while the layout asks for "logo.bmp", so the brand picture
    // loads only if entry names are matched without regard to case.
    zip.Add("LOGO.BMP", SolidBmp(8, 8, RGB(0, 200, 0)), ZipWriter::Stored);
    SkinZip packed(L"attach.zip");
    packed.Write(zip.Build());

    ASSERT_EQ(Attach(packed.path(), L"2052"), L"ok");
    EXPECT_EQ(State().layoutFileName, L"layout-2052.xml");
    ASSERT_NE(TheSkin(), nullptr);
    EXPECT_TRUE(TheSkin()->IsReady());
    BrandImage* brand = static_cast<BrandImage*>(TheSkin()->manager().FindControlByName(L"brandSidebar"));
    ASSERT_NE(brand, nullptr);
    EXPECT_TRUE(brand->picture().HasPicture()) << "the brand picture is read from the archive";
    std::vector<BYTE> bytes;
    // The zip's path is used like a folder's: a backslash and the entry name follow it. The same
    // read is repeated after Detach, where it has to fail.
    EXPECT_EQ(SkinUI::ReadResourceFile((packed.path() + L"\\layout-2052.xml").c_str(), 1u << 20, bytes),
              SkinUI::ResourceReadOk);

    // A second Attach of the same file, and one of an English installer.
    ASSERT_EQ(Attach(packed.path(), L"1033"), L"ok");
    // There was no Detach between the two calls, so the second Attach has to replace the first one
    // together with its language choice.
    EXPECT_EQ(State().layoutFileName, L"layout-1033.xml");
    Detach();
    // The zip file itself is still on disk here, because its object lives to the end of the test.
    // Not finding the entry therefore shows that the mount is gone, not the file.
    EXPECT_EQ(SkinUI::ReadResourceFile((packed.path() + L"\\layout-2052.xml").c_str(), 1u << 20, bytes),
              SkinUI::ResourceNotFound)
        << "the archive is freed at Detach";
}

TEST_F(PackedSkinAttach, TheDemoSkinAsTheBuildPacksItAttachesInEveryLanguage)
{
    SkinUI::CSkinArchive archive;
    ASSERT_TRUE(archive.LoadFromFile(VANTRELUI_DEMO_SKIN_ZIP));
    // Every entry reads (stored entries and their check sums).
    for (int i = 0; i < archive.GetEntryCount(); ++i) {
        // A new buffer for each entry, so that nothing read for one entry is carried over to the
        // next.
        std::vector<BYTE> bytes;
        EXPECT_EQ(archive.ReadEntry(i, SkinUI::CSkinArchive::MaxEntrySize, bytes), SkinUI::ResourceReadOk)
            << Narrow(archive.GetEntryName(i));
    }
    // The languages are attached one after another without a Detach, and TearDown ends the last
    // one.
    for (const wchar_t* language : {L"1033", L"2052", L"1041", L"1028", L"1031", L"1025"}) {
        EXPECT_EQ(Attach(VANTRELUI_DEMO_SKIN_ZIP, language), L"ok") << Narrow(language);
        // An "ok" alone would also come from a fallback to another language. The exact name shows
        // that the archive has a layout for each of these ids.
        EXPECT_EQ(State().layoutFileName, std::wstring(L"layout-") + language + L".xml") << Narrow(language);
    }
}

TEST_F(PackedSkinAttach, ADamagedZipFailsAsADamagedFolderDoes)
{
    const std::string layout = TestLayout("size=\"640,400\"");
    // Each case makes its own bytes through a plain function pointer. Its lambda therefore cannot
    // capture anything and gets the layout text as an argument.
    struct Case {
        const char* what;
        std::string (*make)(const std::string& layout);
        std::wstring reason;
    } const cases[] = {
        {"truncated",
         [](const std::string& l) {
             // A zip's end record stands at the end of the file, so keeping only the first half
             // cuts it off.
             ZipWriter zip;
             zip.Add("layout-1033.xml", l);
             const std::string bytes = zip.Build();
             return bytes.substr(0, bytes.size() / 2);
         },
         L"damaged.zip: not a zip archive (no end record; the file may be cut short)"},
        {"bad method",
         [](const std::string& l) {
             ZipWriter zip;
             // The 14 is the method number that the expected reason quotes back.
             zip.Add("layout-1033.xml", l, ZipWriter::Stored, 0, 14);
             return zip.Build();
         },
         L"damaged.zip: the entry \"layout-1033.xml\" is compressed with method 14; skins can use only stored or "
         L"deflated entries"},
        {"check sum",
         [](const std::string& l) {
             ZipWriter zip;
             zip.Add("layout-1033.xml", l);
             std::string bytes = zip.Build();
             // In a zip's central directory record the CRC-32 stands at offset 16. The data itself
             // is left intact, so only the comparison of the check sums can fail.
             ZipWriter::Set32(bytes, zip.CentralRecord(0) + 16, 0x12345678);
             return bytes;
         },
         L"damaged.zip: the entry \"layout-1033.xml\" is damaged (its data does not inflate to its size and check sum)"},
        {"no layout",
         [](const std::string&) {
             ZipWriter zip;
             // The archive is well formed and holds a layout, only not the one that FailureReason
             // asks for by name.
             zip.Add("layout-2052.xml", "<Window/>");
             return zip.Build();
         },
         L"damaged.zip: the archive holds no \"layout-1033.xml\""},
        {"not utf-8",
         [](const std::string& l) {
             ZipWriter zip;
             // The first line, "<Window>", ends with the line break, so the bad byte is the first
             // character of the second line. That gives the position 2:1 in the reason.
             zip.Add("layout-1033.xml", "<Window>\r\n\xFF" + l);
             return zip.Build();
         },
         L"layout-1033.xml:2:1: the file is not UTF-8 text (byte 0xFF)"},
    };
    for (const Case& c : cases) {
        SkinZip packed(L"damaged.zip");
        packed.Write(c.make(layout));
        // Attach answers with one general text for each kind of damage. The detailed reason is
        // checked separately below.
        EXPECT_EQ(Attach(packed.path()), L"Unable to load installer layout.xml") << c.what;
        EXPECT_EQ(State().skin, nullptr) << c.what;
        // After a failed Attach the wizard has to be usable without a skin, so its own button must
        // be showing.
        EXPECT_TRUE(wizard_->visible(IdNext)) << c.what;
        // The reason the log gets, as for a skin folder: what is wrong, and with which file.
        SkinUI::CArchiveMount mount;
        // The result is not checked, unlike in the layout choice test: these files are broken on
        // purpose and the reason is wanted in any case.
        mount.Mount(packed.path().c_str());
        EXPECT_EQ(Narrow(FailureReason(packed.path(), wizard_->host())), Narrow(c.reason)) << c.what;
    }
    // A folder skin with the same faults answers the same.
    SkinFolder folder(L"packed-damaged-folder");
    // The same bytes as in the "not utf-8" case, so the reason has to be the same word for word.
    folder.Write(L"layout-1033.xml", "<Window>\r\n\xFF" + layout);
    EXPECT_EQ(Attach(folder.path()), L"Unable to load installer layout.xml");
    EXPECT_EQ(Narrow(FailureReason(folder.path(), wizard_->host())),
              "layout-1033.xml:2:1: the file is not UTF-8 text (byte 0xFF)");
}
