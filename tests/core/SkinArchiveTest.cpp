// The skin archive: entries found and read, malformed archives refused with a reason, and skin
// files read through one place from a folder or a mounted archive alike.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/core/WindowManagerTestHost.h"
#include "tests/core/ZipWriter.h"
#include "ui/controls/Control.h"
#include "ui/controls/GifAnim.h"
#include "ui/core/ResourceFiles.h"
#include "ui/core/SkinArchive.h"
#include "ui/core/WindowManager.h"
#include "ui/markup/DialogBuilder.h"

using namespace SkinUI;
using SkinUITest::ZipWriter;

namespace {

// The tests hand in temporaries from ZipWriter::Build and read entries after those strings are
// gone, so LoadFromMemory has to keep the bytes itself.
bool Load(CSkinArchive& archive, const std::string& bytes)
{
    return archive.LoadFromMemory(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size());
}

// Copies by iterator rather than as a C string, so a zero byte inside the data does not cut the
// comparison short.
std::string Text(const std::vector<BYTE>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// An unknown name goes through as index -1, which ReadEntry answers with ResourceNotFound. The
// returned text is "" for a missing, an empty and a damaged entry alike, so a test that cares
// which it was must pass result.
std::string ReadEntryText(const CSkinArchive& archive, const wchar_t* name, ResourceReadResult* result = nullptr)
{
    std::vector<BYTE> bytes;
    const ResourceReadResult r = archive.ReadEntry(archive.FindEntry(name), CSkinArchive::MaxEntrySize, bytes);
    if (result != nullptr)
        *result = r;
    return Text(bytes);
}

// GetTempPathW ends the folder with a backslash, so the name is appended without a separator.
std::wstring TempPath(const wchar_t* name)
{
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    return std::wstring(folder) + name;
}

}  // namespace

TEST(SkinArchive, FindsEntriesByNameInAnyCaseWithEitherSeparator)
{
    ZipWriter zip;
    zip.Add("layout-1033.xml", "<Window/>", ZipWriter::Stored);
    // A deflate block that holds its bytes raw has a 16-bit length, at most 65535, so 70000 bytes
    // cannot fit in one and the reader has to go on after the first block ends.
    zip.Add("images/Button.PNG", std::string(70000, 'b'), ZipWriter::Deflated);  // two deflate blocks
    zip.Add("images/", "", ZipWriter::Stored);                                   // a folder: not listed
    zip.Add("empty.txt", "", ZipWriter::Deflated);
    CSkinArchive archive;
    // The archive comment follows the end record, so the reader must search back for that record
    // instead of expecting it at a fixed distance from the end.
    ASSERT_TRUE(Load(archive, zip.Build("a comment")));
    // Four adds give three entries: the folder record "images/" is dropped, while the file of zero
    // length still counts.
    EXPECT_EQ(archive.GetEntryCount(), 3);
    EXPECT_EQ(ReadEntryText(archive, L"layout-1033.xml"), "<Window/>");
    EXPECT_EQ(ReadEntryText(archive, L"IMAGES\\button.png"), std::string(70000, 'b'));
    // Dot segments are resolved on the text of the path alone: "other" is in no entry, and
    // "other/.." still cancels out to images/button.png.
    EXPECT_GE(archive.FindEntry(L"images/./other/../button.png"), 0);
    EXPECT_GE(archive.FindEntry(L"/images//button.png"), 0);
    EXPECT_EQ(archive.FindEntry(L"images"), -1) << "a folder is no entry";
    // A path that climbs above the root must fail, not stop at the root; if it stopped there, this
    // lookup would find layout-1033.xml.
    EXPECT_EQ(archive.FindEntry(L"../layout-1033.xml"), -1) << "nothing lies above the root";
    EXPECT_EQ(archive.FindEntry(L"button.png"), -1);
    ResourceReadResult result = ResourceReadOk;
    EXPECT_EQ(ReadEntryText(archive, L"empty.txt", &result), "");
    // A file without content has its own result, so callers can tell it from a successful read and
    // from a missing name.
    EXPECT_EQ(result, ResourceEmpty);
    std::vector<BYTE> bytes;
    // The limit is the caller's, per read: 70000 bytes against 1000 is refused, though the same
    // entry read in full above.
    EXPECT_EQ(archive.ReadEntry(archive.FindEntry(L"images/button.png"), 1000, bytes), ResourceTooLarge);
    EXPECT_EQ(archive.ReadEntry(-1, 1000, bytes), ResourceNotFound);
    // Valid indexes here are 0 to 2. Both -1, which is what a failed FindEntry returns, and an
    // index past the end must be caught before the entry list is touched.
    EXPECT_EQ(archive.ReadEntry(99, 1000, bytes), ResourceNotFound);
}

TEST(SkinArchive, AnArchiveOfTheFolderItselfReadsAsItsContents)
{
    ZipWriter zip;
    zip.Add("MySkin/", "", ZipWriter::Stored);
    zip.Add("MySkin/layout-1033.xml", "<Window/>");
    // The folder is spelled in another case here and must still count as the same top folder;
    // otherwise the entries would share no common folder and the prefix would stay.
    zip.Add("mYsKIN/images/a.png", "png");
    CSkinArchive archive;
    ASSERT_TRUE(Load(archive, zip.Build()));
    EXPECT_EQ(ReadEntryText(archive, L"layout-1033.xml"), "<Window/>");
    EXPECT_EQ(ReadEntryText(archive, L"images\\a.png"), "png");
    // Once the common folder is taken off, the names with it no longer exist; an entry answers to
    // one path only.
    EXPECT_EQ(archive.FindEntry(L"MySkin/layout-1033.xml"), -1);
}

TEST(SkinArchive, NamesAreUtf8WhenFlaggedOrWellFormedElseTheOemCodePage)
{
    ZipWriter zip;
    // 0x0800 is the ZIP flag that declares the name UTF-8. The bytes C3 A9 are a small e-acute and
    // the lookup below uses the capital, so case folding has to reach beyond ASCII.
    zip.Add("caf\xC3\xA9.png", "utf8", ZipWriter::Stored, 0x0800);
    zip.Add("na\xC3\xAFve.png", "unflagged utf8", ZipWriter::Stored);
    // 0x84 is a UTF-8 continuation byte and cannot start a character, so the unflagged name fails
    // the well-formed test and falls through to the OEM code page.
    zip.Add("\x84.png", "oem", ZipWriter::Stored);  // 0x84 is a-umlaut in code page 437
    CSkinArchive archive;
    ASSERT_TRUE(Load(archive, zip.Build()));
    EXPECT_EQ(ReadEntryText(archive, L"CAF\u00C9.png"), "utf8");
    EXPECT_EQ(ReadEntryText(archive, L"na\u00EFve.png"), "unflagged utf8");
    EXPECT_EQ(ReadEntryText(archive, L"\u00E4.png"), "oem");
}

TEST(SkinArchive, MalformedArchivesAreRefusedWithAReason)
{
    // The makers are lambdas without captures, which convert to plain function pointers; a maker
    // therefore has to build its whole archive itself.
    struct Case {
        const char* what;
        std::string (*make)();
        const wchar_t* reason;  // a part of the error text
    };
    // After the first two, a case spoils one aspect of an archive that is otherwise well formed,
    // so the reason text shows which check refused it. The numeric offsets are those of the fields
    // in the ZIP records.
    static const Case cases[] = {
        {"no bytes", [] { return std::string(); }, L"no end record"},
        {"not a zip", [] { return std::string(300, 'x'); }, L"no end record"},
        {"truncated before the end record",
         [] {
             ZipWriter zip;
             zip.Add("a.png", "aaaa");
             const std::string bytes = zip.Build();
             // The end record is 22 bytes long without a comment. Cutting 5 leaves its signature
             // in place but only 17 bytes, so finding the signature alone must not be enough.
             return bytes.substr(0, bytes.size() - 5);
         },
         L"no end record"},
        {"comment length past the end",
         [] {
             ZipWriter zip;
             zip.Add("a.png", "aaaa");
             std::string bytes = zip.Build("ab");
             // Offset 20 is the comment length. Two bytes follow the record but it claims 40, so
             // it cannot be accepted as the end record.
             ZipWriter::Set16(bytes, zip.EndRecord() + 20, 40);
             return bytes;
         },
         L"no end record"},
        {"directory offset past the end",
         [] {
             ZipWriter zip;
             zip.Add("a.png", "aaaa");
             std::string bytes = zip.Build();
             // Offset 16 is where the directory starts. The value still fits a signed 32-bit
             // integer, but adding even one 46-byte record gives 0x8000001E, which does not, so
             // the bounds check must not add in that type.
             ZipWriter::Set32(bytes, zip.EndRecord() + 16, 0x7FFFFFF0);
             return bytes;
         },
         L"past the end of the file"},
        {"directory size past the end",
         [] {
             ZipWriter zip;
             zip.Add("a.png", "aaaa");
             std::string bytes = zip.Build();
             // Offset 12 is the directory's size. Its start stays right here, so only a check of
             // start and size together finds the fault.
             ZipWriter::Set32(bytes, zip.EndRecord() + 12, 0x10000);
             return bytes;
         },
         L"past the end of the file"},
        {"more entries than records",
         [] {
             ZipWriter zip;
             zip.Add("a.png", "aaaa");
             std::string bytes = zip.Build();
             // The count for this disk and the total count are raised together. They still agree,
             // so what fails is the search for a second record after the only one.
             ZipWriter::Set16(bytes, zip.EndRecord() + 8, 2);
             ZipWriter::Set16(bytes, zip.EndRecord() + 10, 2);
             return bytes;
         },
         L"ends early"},
        {"a name longer than its record",
         [] {
             ZipWriter zip;
             zip.Add("a.png", "aaaa");
             std::string bytes = zip.Build();
             // Offset 28 is the name length: 500 is claimed where "a.png" has 5 characters, which
             // would read on beyond the directory.
             ZipWriter::Set16(bytes, zip.CentralRecord(0) + 28, 500);
             return bytes;
         },
         L"runs past the directory"},
        {"local header offset past the data",
         [] {
             ZipWriter zip;
             zip.Add("a.png", "aaaa");
             std::string bytes = zip.Build();
             // Offset 42 points to the local header. The value is close to the 32-bit limit but is
             // not 0xFFFFFFFF, which would mean ZIP64 and give a different reason.
             ZipWriter::Set32(bytes, zip.CentralRecord(0) + 42, 0xFFFFFF00u);
             return bytes;
         },
         L"lies past the end of its data"},
        {"packed size past the data",
         [] {
             ZipWriter zip;
             zip.Add("a.png", "aaaa");
             std::string bytes = zip.Build();
             // Offset 20 is the packed size in the directory; the local header keeps the true one.
             ZipWriter::Set32(bytes, zip.CentralRecord(0) + 20, 5000);
             return bytes;
         },
         L"runs past the end of its data"},
        {"stored sizes that differ",
         [] {
             ZipWriter zip;
             zip.Add("a.png", "aaaa", ZipWriter::Stored);
             std::string bytes = zip.Build();
             // Offset 24 is the unpacked size. Stored data is not compressed, so 4 packed bytes
             // cannot yield 3, and the contradiction shows without reading the data.
             ZipWriter::Set32(bytes, zip.CentralRecord(0) + 24, 3);
             return bytes;
         },
         L"gives two sizes"},
        {"local name differs from the directory's",
         [] {
             ZipWriter zip;
             zip.Add("a.png", "aaaa");
             std::string bytes = zip.Build();
             // The name starts right after the 30 fixed bytes of the local header, so this turns
             // a.png into b.png there while the directory still says a.png.
             bytes[zip.LocalHeader(0) + 30] = 'b';
             return bytes;
         },
         L"differs from its directory record"},
        {"local method differs from the directory's",
         [] {
             ZipWriter zip;
             zip.Add("a.png", "aaaa");
             std::string bytes = zip.Build();
             // Offset 8 of the local header is the method, and 0 means stored. This differs from
             // the directory because Add deflates when no method is given.
             ZipWriter::Set16(bytes, zip.LocalHeader(0) + 8, 0);
             return bytes;
         },
         L"differs from its directory record"},
        {"bad method",
         [] {
             ZipWriter zip;
             zip.Add("a.png", "aaaa", ZipWriter::Stored, 0, 14);
             return zip.Build();
         },
         L"method 14"},
        {"encrypted",
         [] {
             ZipWriter zip;
             // Bit 0 of the flags marks an encrypted entry, and the refusal comes at load time,
             // before anything tries to read the data.
             zip.Add("a.png", "aaaa", ZipWriter::Deflated, 0x0001);
             return zip.Build();
         },
         L"is encrypted"},
        {"duplicate names",
         [] {
             ZipWriter zip;
             zip.Add("img/a.png", "aaaa");
             zip.Add("IMG\\A.png", "bbbb");
             // An entry at the root keeps "img" from being a top folder common to all, so it is
             // not taken off. The two names above differ only in case and separator and fold to
             // the same path.
             zip.Add("x.png", "x");
             return zip.Build();
         },
         L"twice"},
        {"ZIP64 sizes",
         [] {
             ZipWriter zip;
             zip.Add("a.png", "aaaa");
             std::string bytes = zip.Build();
             // 0xFFFFFFFF in a size field is the ZIP64 sign that the real size is kept elsewhere;
             // it must not be taken as a length.
             ZipWriter::Set32(bytes, zip.CentralRecord(0) + 24, 0xFFFFFFFFu);
             return bytes;
         },
         L"ZIP64"},
        {"several disks",
         [] {
             ZipWriter zip;
             zip.Add("a.png", "aaaa");
             std::string bytes = zip.Build();
             ZipWriter::Set16(bytes, zip.EndRecord() + 4, 1);
             return bytes;
         },
         L"several disks"},
        {"a name above the root",
         [] {
             ZipWriter zip;
             // One such name refuses the whole archive; the entry is not just skipped.
             zip.Add("../a.png", "aaaa");
             return zip.Build();
         },
         L"outside the archive's root"},
        {"a flagged name that is not UTF-8",
         [] {
             ZipWriter zip;
             // FF and FE occur nowhere in UTF-8. Since the flag promises UTF-8, there is no
             // fallback to the OEM code page as there is for an unflagged name.
             zip.Add("\xFF\xFE.png", "aaaa", ZipWriter::Deflated, 0x0800);
             return zip.Build();
         },
         L"no readable name"},
    };
    for (const Case& c : cases) {
        // A new archive for each case, so no error text or entry can be left over from the case
        // before.
        CSkinArchive archive;
        EXPECT_FALSE(Load(archive, c.make())) << c.what;
        EXPECT_FALSE(archive.IsLoaded()) << c.what;
        EXPECT_NE(archive.GetError().find(c.reason), std::wstring::npos)
            << c.what << ": " << std::string(archive.GetError().begin(), archive.GetError().end());
        // A refused archive lists nothing, even when records ahead of the bad one were fine, as
        // with the first of the duplicate names.
        EXPECT_EQ(archive.GetEntryCount(), 0) << c.what;
    }
}

TEST(SkinArchive, EntriesWhoseDataLiesAreDamaged)
{
    struct Case {
        const char* what;
        void (*damage)(std::string& bytes, const ZipWriter& zip);
    };
    // The data follows 30 header bytes and the 5 of "a.png". Its raw block opens with 5 bytes: one
    // of block bits, a 16-bit length and that length's complement. So +5+5+2 is the third data
    // byte, 'c', which becomes 'b', and +5+1 is the length, whose 8 turns into 0x4000 and no
    // longer matches its complement. The true unpacked size is 8, which 12 and 4 miss on either
    // side.
    static const Case cases[] = {
        {"check sum", [](std::string& b, const ZipWriter& z) { ZipWriter::Set32(b, z.CentralRecord(0) + 16, 1); }},
        {"a flipped data byte", [](std::string& b, const ZipWriter& z) { b[z.LocalHeader(0) + 30 + 5 + 5 + 2] ^= 1; }},
        {"inflated size larger than the stream makes",
         [](std::string& b, const ZipWriter& z) { ZipWriter::Set32(b, z.CentralRecord(0) + 24, 12); }},
        {"inflated size smaller than the stream makes",
         [](std::string& b, const ZipWriter& z) { ZipWriter::Set32(b, z.CentralRecord(0) + 24, 4); }},
        {"a block length that lies",
         [](std::string& b, const ZipWriter& z) { ZipWriter::Set16(b, z.LocalHeader(0) + 30 + 5 + 1, 0x4000); }},
    };
    for (const Case& c : cases) {
        ZipWriter zip;
        // The offsets in the cases above depend on this five-letter name and on the data being
        // longer than two bytes; change them together.
        zip.Add("a.png", "abcdefgh", ZipWriter::Deflated);
        std::string bytes = zip.Build();
        c.damage(bytes, zip);
        CSkinArchive archive;
        // Loading checks the structure only and must succeed here. Lies about the content come out
        // when the entry is read.
        ASSERT_TRUE(Load(archive, bytes)) << c.what;
        ResourceReadResult result = ResourceReadOk;
        // No partial output may remain, even where the stream unpacks and only the check sum or
        // the size is wrong.
        EXPECT_EQ(ReadEntryText(archive, L"a.png", &result), "") << c.what;
        EXPECT_EQ(result, ResourceDamaged) << c.what;
    }
}

TEST(SkinArchive, ArchivesTheBuildPacksRead)
{
    // Made by CMake's own archiver with real deflate streams.
    CSkinArchive archive;
    ASSERT_TRUE(archive.LoadFromFile(SKINUI_PACKED_ZIP)) << std::string(archive.GetError().begin(), archive.GetError().end());
    // Every entry, as the folder holds it (deflate streams that end tight on their last bits included).
    ASSERT_EQ(archive.GetEntryCount(), 4);
    // The loop goes from the archive to the folder, so a file missing from the archive is noticed
    // only by the count above. That number has to change when the packed files do.
    for (int i = 0; i < archive.GetEntryCount(); ++i) {
        const std::wstring& name = archive.GetEntryName(i);
        std::vector<BYTE> packed;
        ASSERT_EQ(archive.ReadEntry(i, CSkinArchive::MaxEntrySize, packed), ResourceReadOk) << i;
        std::vector<BYTE> plain;
        ASSERT_EQ(ReadResourceFile((std::wstring(SKINUI_FIXTURES_DIR) + L"packed\\" + name).c_str(), 1u << 20, plain),
                  ResourceReadOk)
            << i;
        EXPECT_EQ(packed, plain) << i;
    }
}

TEST(ResourceFiles, AMountedArchiveAnswersPathsBelowItUntilUnmounted)
{
    ZipWriter zip;
    zip.Add("layout-1033.xml", "<Window/>");
    zip.Add("layout-1031.xml", "<Window/>");
    zip.Add("layout-2052-dark.xml", "<Window/>");
    zip.Add("sub/layout-1040.xml", "<Window/>");
    zip.Add("sub/a.png", "png");
    const std::wstring path = TempPath(L"vantrel-mount-test.zip");
    ASSERT_TRUE(SkinUITest::WriteBytesTo(path, zip.Build()));
    {
        // The mount lives in this inner block so that its destructor unmounts the archive; the
        // checks after the block depend on that.
        CArchiveMount mount;
        ASSERT_TRUE(mount.Mount(path.c_str())) << std::string(mount.GetError().begin(), mount.GetError().end());
        std::vector<BYTE> bytes;
        // The archive's own path acts as a folder: what follows it is looked up as an entry name,
        // with the same freedom in case and separators.
        EXPECT_EQ(ReadResourceFile((path + L"\\SUB/a.png").c_str(), 100, bytes), ResourceReadOk);
        EXPECT_EQ(Text(bytes), "png");
        EXPECT_EQ(ReadResourceFile((path + L"\\sub\\..\\layout-1033.xml").c_str(), 100, bytes), ResourceReadOk);
        // "<Window/>" has 9 bytes against a limit of 3, so the limit holds for mounted entries
        // too.
        EXPECT_EQ(ReadResourceFile((path + L"\\layout-1033.xml").c_str(), 3, bytes), ResourceTooLarge);
        EXPECT_EQ(ReadResourceFile((path + L"\\missing.png").c_str(), 100, bytes), ResourceNotFound);
        EXPECT_TRUE(ResourceFileExists((path + L"\\Layout-1031.XML").c_str()));
        EXPECT_FALSE(ResourceFileExists((path + L"\\sub").c_str()));
        EXPECT_FALSE(ResourceFileExists((path + L"\\layout-1032.xml").c_str()));
        // The result is sorted before comparing, so the test demands no listing order.
        // layout-1040.xml must be absent, as a listing does not go down into subfolders.
        std::vector<std::wstring> root = ListResourceFiles(path.c_str(), L"layout-*.xml");
        std::sort(root.begin(), root.end());
        EXPECT_EQ(root, (std::vector<std::wstring>{L"layout-1031.xml", L"layout-1033.xml", L"layout-2052-dark.xml"}));
        // The folder may end in a separator, the pattern ignores case, and the names come back
        // without their folder.
        EXPECT_EQ(ListResourceFiles((path + L"\\sub\\").c_str(), L"LAYOUT-????.xml"),
                  (std::vector<std::wstring>{L"layout-1040.xml"}));
        EXPECT_EQ(DescribeArchiveProblem((path + L"\\layout-1033.xml").c_str()), L"");
        EXPECT_NE(DescribeArchiveProblem((path + L"\\nothing.xml").c_str()).find(L"holds no \"nothing.xml\""),
                  std::wstring::npos);
    }
    std::vector<BYTE> bytes;
    // The same path now goes to the file system, where the archive is an ordinary file with
    // nothing below it.
    EXPECT_EQ(ReadResourceFile((path + L"\\sub\\a.png").c_str(), 100, bytes), ResourceNotFound) << "unmounted";
    EXPECT_FALSE(ResourceFileExists((path + L"\\sub\\a.png").c_str()));
    EXPECT_TRUE(ResourceFileExists(path.c_str())) << "the archive itself is a file";
    DeleteFileW(path.c_str());
}

TEST(ResourceFiles, ADamagedArchiveMountsNothingAndSaysWhy)
{
    ZipWriter zip;
    zip.Add("layout-1033.xml", "<Window/>", ZipWriter::Stored, 0, 12);
    const std::wstring path = TempPath(L"vantrel-damaged-test.zip");
    ASSERT_TRUE(SkinUITest::WriteBytesTo(path, zip.Build()));
    CArchiveMount mount;
    EXPECT_FALSE(mount.Mount(path.c_str()));
    EXPECT_FALSE(mount.IsMounted());
    // The whole message is pinned, so it also shows that the archive is named by its file name
    // without the temporary folder.
    EXPECT_EQ(mount.GetError(),
              L"vantrel-damaged-test.zip: the entry \"layout-1033.xml\" is compressed with method 12; skins can use only "
              L"stored or deflated entries");
    // Described again from the file when nothing is mounted (the failure path of a skin).
    EXPECT_EQ(DescribeArchiveProblem((path + L"\\layout-1033.xml").c_str()), mount.GetError());
    EXPECT_EQ(DescribeArchiveProblem((std::wstring(SKINUI_FIXTURES_DIR) + L"packed\\part.xml").c_str()), L"")
        << "a folder is no archive";
    // This second attempt replaces the error text, so it has to come after the comparison with
    // mount.GetError() above.
    EXPECT_FALSE(mount.Mount((path + L".missing").c_str()));
    EXPECT_NE(mount.GetError().find(L"cannot be opened"), std::wstring::npos);
    DeleteFileW(path.c_str());
}

namespace {

// The window's client pixels as its tree paints them, row by row (0x00RRGGBB).
std::vector<DWORD> CaptureWindow(HWND hwnd, int width, int height)
{
    // The window paints into this surface on request, through WM_PRINTCLIENT. GDI may batch its
    // calls, so GdiFlush must run before the pixels are read.
    drawtest::Surface surface(width, height);
    ::SendMessageW(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(surface.dc), PRF_CLIENT);
    ::GdiFlush();
    std::vector<DWORD> pixels(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[static_cast<size_t>(y) * width + x] = surface.Rgb(x, y);
    return pixels;
}

// Paints a layout with an include, images in the folder and below it, and a GIF, from the
// resource path given.
std::vector<DWORD> PaintPackedLayout(const std::wstring& resourcePath)
{
    // The resource path is shared by the whole process, so it is put back at the end; otherwise
    // later tests would look for their files here.
    CUIString oldPath = CWindowManagerUI::GetResourcePath();
    CWindowManagerUI::SetResourcePath(resourcePath.c_str());
    // Stays empty when the layout cannot be built, so callers must check before they index into
    // it.
    std::vector<DWORD> pixels;
    {
        // The inner block destroys the host and its controls while the resource path is still the
        // one they were built with.
        SkinUITest::ManagerHost host(100, 80);
        CDialogBuilder builder;
        // The file names are relative, so the same markup serves folder and archive. With autoplay
        // off the GIF stays on one frame, which lets two captures be compared pixel by pixel.
        CControlUI* root = builder.Create(
            L"<Window><VerticalLayout bkcolor=\"#FFFFFFFF\">"
            L"<Image name=\"red.png\"/>"
            L"<Control bkimage=\"red.png\" height=\"10\"/>"
            L"<Include source=\"part.xml\"/>"
            L"<GifAnim bkimage=\"anim.gif\" autoplay=\"false\" height=\"48\" width=\"32\"/>"
            L"</VerticalLayout></Window>",
            nullptr, &host.pm, nullptr);
        if (root != nullptr) {
            host.pm.AttachDialog(root);
            host.Paint();
            pixels = CaptureWindow(host.hwnd(), 100, 80);
        }
    }
    CWindowManagerUI::SetResourcePath(oldPath.GetData());
    return pixels;
}

}  // namespace

TEST(ResourceFiles, ALayoutFromAnArchivePaintsAsFromItsFolder)
{
    // Painted before anything is mounted, so the reference image comes from the files on disk.
    const std::vector<DWORD> fromFolder = PaintPackedLayout(std::wstring(SKINUI_FIXTURES_DIR) + L"packed");
    ASSERT_FALSE(fromFolder.empty());
    // The folder's layout does draw its parts: red, the included blue, the GIF's first frame.
    EXPECT_EQ(fromFolder[5 * 100 + 50], 0xFF0000u);
    // The index is row * 100 + column, so this is column 50 of row 15.
    EXPECT_EQ(fromFolder[15 * 100 + 50], 0x0000FFu);
    EXPECT_NE(fromFolder[40 * 100 + 10], 0xFFFFFFu) << "the GIF";
    CArchiveMount mount;
    ASSERT_TRUE(mount.Mount(SKINUI_PACKED_ZIP));
    const std::vector<DWORD> fromArchive = PaintPackedLayout(SKINUI_PACKED_ZIP);
    // The sizes must agree before the loop, which indexes both captures with one counter.
    ASSERT_EQ(fromArchive.size(), fromFolder.size());
    for (size_t i = 0; i < fromFolder.size(); ++i)
        ASSERT_EQ(fromArchive[i], fromFolder[i]) << "pixel " << i % 100 << "," << i / 100;
    mount.Unmount();
    const std::vector<DWORD> unmounted = PaintPackedLayout(SKINUI_PACKED_ZIP);
    // The path is the one just painted from, so red here would mean an image kept from the mounted
    // run. White is the layout's own background; an empty capture yields 0 and fails without being
    // indexed.
    EXPECT_EQ(unmounted.empty() ? 0u : unmounted[5 * 100 + 50], 0xFFFFFFu) << "nothing to read once unmounted";
}
