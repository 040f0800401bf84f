/*
 * Loads XML from files and from byte arrays and compares the resulting trees, written out as text
 * by Dump, with expected ones. Loads by file name depend on the process-wide resource path, so the
 * tests that use them set that path first, while loads from memory do not need it. Several failure
 * checks start from a document that already holds a tree, to show that a failed load drops the old
 * one too. The rest measures address space over repeated loads and takes MultiByteToWideChar as
 * the reference for UTF-8 decoding. Generated input comes from fixed seeds, so a failing round can
 * be repeated.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "tests/markup/XmlTestUtil.h"
#include "ui/core/WindowManager.h"
#include "ui/markup/XmlDocument.h"

using SkinUI::CWindowManagerUI;
using SkinUI::CXmlDocument;
using SkinUI::XmlEncoding;
using XmlTest::Dump;
using XmlTest::Narrow;

namespace {

// Dump writes an element as name(text)[attributes]{children}, so the line break and two blanks
// before the first child appear as the text of Window. The decomposed and the composed e with
// acute stay distinct, which shows that loading does not normalize characters.
const wchar_t kEncodingTree[] =
    L"Window(\r\n  )[size=720,480;caption=Gr\u00f6\u00dfe \u8bbe\u7f6e \U0001F600]"
    L"{Label[name=accent;text=e\u0301 & \u00e9] Button(\u6b22\u8fce)[text=<Next>]}";

// Answers an empty vector when the file cannot be opened, is empty or fails to read, so callers
// must check for emptiness before using the bytes.
std::vector<BYTE> ReadFixture(const wchar_t* name)
{
    std::vector<BYTE> bytes;
    const std::wstring path = std::wstring(SKINUI_FIXTURES_DIR) + L"markup\\" + name;
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return bytes;
    bytes.resize(GetFileSize(h, nullptr));
    DWORD read = 0;
    if (!bytes.empty() && !ReadFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr))
        bytes.clear();
    CloseHandle(h);
    return bytes;
}

// A scratch folder that serves as the resource path, removed with its files at the end.
class ScratchFolder
{
public:
    // The process id in the name keeps test processes running side by side out of each other's
    // folder. The trailing backslash lets file names be appended directly.
    ScratchFolder()
    {
        WCHAR temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        m_path = std::wstring(temp) + L"skinui-xml-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
        CreateDirectoryW(m_path.c_str(), nullptr);
    }
    ~ScratchFolder()
    {
        // The files go first because RemoveDirectoryW removes only an empty directory.
        for (const std::wstring& name : m_files)
            DeleteFileW((m_path + name).c_str());
        RemoveDirectoryW(m_path.c_str());
    }
    const std::wstring& Path() const { return m_path; }
    void Write(const wchar_t* name, const std::string& bytes)
    {
        // The name is recorded before the file is created, so the destructor tries to delete it
        // even if an assertion below leaves the function early.
        m_files.push_back(name);
        HANDLE h = CreateFileW((m_path + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, h);
        // Stays 0 for empty content, where WriteFile is skipped, so the size check at the end
        // holds for that case too.
        DWORD written = 0;
        if (!bytes.empty())
            WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(h);
        ASSERT_EQ(bytes.size(), written);
    }
    // True when nobody holds the file open: an exclusive open succeeds.
    bool IsClosed(const wchar_t* name) const
    {
        // Share mode 0 makes the open fail while another handle to the file exists. A file that
        // does not exist answers false as well, so ask only about files that were written.
        HANDLE h = CreateFileW((m_path + name).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            return false;
        CloseHandle(h);
        return true;
    }

private:
    std::wstring m_path;
    std::vector<std::wstring> m_files;
};

// A valid document of exactly `size` bytes: a root element padded with blanks.
std::string DocumentOfSize(size_t size)
{
    // The element takes 24 bytes, so a smaller size would cut into the markup. Blanks after the
    // root are accepted by the parser.
    std::string text = "<Window text=\"a&amp;b\"/>";
    text.resize(size, ' ');
    return text;
}

} // namespace

TEST(XmlLoad, EncodingsGiveTheSameDocument)
{
    CWindowManagerUI::SetResourcePath((std::wstring(SKINUI_FIXTURES_DIR) + L"markup\\").c_str());
    struct Case { const wchar_t* file; XmlEncoding encoding; };
    const Case cases[] = {
        { L"encoding-utf8.xml", SkinUI::EncodingUtf8 },
        { L"encoding-utf8-bom.xml", SkinUI::EncodingUtf8 },
        { L"encoding-utf16le.xml", SkinUI::EncodingUnicode },
        { L"encoding-utf16be.xml", SkinUI::EncodingUnicode },
    };
    // File and memory loads are held to one expected tree, so a difference between the two paths
    // shows up as well as a wrong decoding.
    for (const Case& c : cases) {
        CXmlDocument fromFile;
        ASSERT_TRUE(fromFile.LoadFromFile(c.file, c.encoding)) << Narrow(c.file) << ": " << Narrow(fromFile.GetLastErrorMessage());
        EXPECT_EQ(kEncodingTree, Dump(fromFile.GetRoot())) << Narrow(c.file);
        const std::vector<BYTE> bytes = ReadFixture(c.file);
        ASSERT_FALSE(bytes.empty());
        CXmlDocument fromMemory;
        ASSERT_TRUE(fromMemory.LoadFromMemory(bytes.data(), static_cast<DWORD>(bytes.size()), c.encoding));
        EXPECT_EQ(kEncodingTree, Dump(fromMemory.GetRoot())) << Narrow(c.file);
    }
}

TEST(XmlLoad, UnicodeBytesWithOddLengthOrNoMark)
{
    // An odd last byte is ignored.
    const BYTE odd[] = { 0xFF, 0xFE, '<', 0, 'a', 0, '/', 0, '>', 0, 'x' };
    CXmlDocument doc;
    // Eleven bytes hold the little-endian mark, the four units of <a/> and half a unit.
    ASSERT_TRUE(doc.LoadFromMemory(odd, sizeof(odd), SkinUI::EncodingUnicode));
    EXPECT_EQ(L"a", Dump(doc.GetRoot()));
    // Without a byte-order mark the order is unknown: rejected.
    const BYTE bare[] = { '<', 0, 'a', 0, '/', 0, '>', 0 };
    EXPECT_FALSE(doc.LoadFromMemory(bare, sizeof(bare), SkinUI::EncodingUnicode));
    // A single byte is only half of the mark.
    EXPECT_FALSE(doc.LoadFromMemory(odd, 1, SkinUI::EncodingUnicode));
    // The document held a tree after the first load, so this also shows that the rejected loads
    // released it.
    EXPECT_FALSE(doc.IsLoaded());
}

TEST(XmlLoad, AnsiAndUtf8Bytes)
{
    const char utf8[] = "\xEF\xBB\xBF<a t=\"\xC3\xA9\"/>";
    CXmlDocument doc;
    // The length leaves out the terminator that the compiler adds to the literal; otherwise a zero
    // byte would be part of the document.
    ASSERT_TRUE(doc.LoadFromMemory(reinterpret_cast<const BYTE*>(utf8), sizeof(utf8) - 1, SkinUI::EncodingUtf8));
    EXPECT_EQ(L"a[t=\u00e9]", Dump(doc.GetRoot()));
    // Plain ASCII keeps the expected value independent of the system's ANSI code page.
    const char ansi[] = "<a t=\"plain\"/>";
    ASSERT_TRUE(doc.LoadFromMemory(reinterpret_cast<const BYTE*>(ansi), sizeof(ansi) - 1, SkinUI::EncodingAnsi));
    EXPECT_EQ(L"a[t=plain]", Dump(doc.GetRoot()));
    // Just the mark: no elements.
    ASSERT_TRUE(doc.LoadFromMemory(reinterpret_cast<const BYTE*>(utf8), 3, SkinUI::EncodingUtf8));
    EXPECT_FALSE(doc.GetRoot().IsValid());
}

TEST(XmlLoad, FileLimitsAndErrorsCloseEveryHandle)
{
    ScratchFolder folder;
    CWindowManagerUI::SetResourcePath(folder.Path().c_str());
    // The limit is inclusive: exactly MaxFileSize bytes load, and one byte more is refused.
    folder.Write(L"limit.xml", DocumentOfSize(CXmlDocument::MaxFileSize));
    folder.Write(L"over.xml", DocumentOfSize(CXmlDocument::MaxFileSize + 1));
    folder.Write(L"empty.xml", "");
    folder.Write(L"broken.xml", "<Window><A><B>");
    folder.Write(L"small.xml", "<Window/>");

    struct Case { const wchar_t* file; bool ok; const wchar_t* message; };
    const Case cases[] = {
        { L"limit.xml", true, L"" },
        { L"over.xml", false, L"File too large" },
        { L"empty.xml", false, L"File is empty" },
        { L"broken.xml", false, L"Expected end-tag start" },
        { L"small.xml", true, L"" },
        { L"missing.xml", false, L"Error opening file" },
    };
    for (const Case& c : cases) {
        // Starts out loaded, so a failing case must also be seen to drop the old tree.
        CXmlDocument doc(L"<Old/>");
        EXPECT_EQ(c.ok, doc.LoadFromFile(c.file)) << Narrow(c.file);
        EXPECT_STREQ(c.message, doc.GetLastErrorMessage()) << Narrow(c.file);
        EXPECT_STREQ(L"", doc.GetLastErrorLocation()) << Narrow(c.file);
        EXPECT_EQ(c.ok, doc.IsLoaded()) << Narrow(c.file);
        // The tree of limit.xml also carries an attribute, so the dump is cut to the six letters
        // of the root name.
        EXPECT_EQ(c.ok ? L"Window" : L"", Dump(doc.GetRoot()).substr(0, c.ok ? 6 : 0)) << Narrow(c.file);
        // The document is still alive here, so the handle must have been closed by the load itself
        // and not by the destructor. The missing file is left out because IsClosed answers false
        // for it.
        if (c.ok || wcscmp(c.file, L"missing.xml") != 0) {
            EXPECT_TRUE(folder.IsClosed(c.file)) << Narrow(c.file);
        }
    }
    CXmlDocument doc;
    ASSERT_TRUE(doc.LoadFromFile(L"limit.xml"));
    EXPECT_STREQ(L"a&b", doc.GetRoot().GetAttributeValue(0));
    // The path outlives this test, so it is replaced before the scratch folder is removed.
    CWindowManagerUI::SetResourcePath(L"");
}

// Loading over a loaded document must free the old text and table. 150 loads of a document
// whose text takes 4 MB would exhaust the 32-bit address space if each one leaked.
TEST(XmlLoad, LoadingOverALoadedDocumentReleasesIt)
{
    // Each button adds 51 bytes, which gives about 39,000 elements, and the entities make the
    // decoder shorten a value in each of them.
    std::string text = "<Window>";
    while (text.size() < 2000000)
        text += "<Button name=\"b\" text=\"&lt;x&gt;\" pos=\"0,0,10,10\"/>";
    text += "</Window>";
    const BYTE* bytes = reinterpret_cast<const BYTE*>(text.data());
    const DWORD size = static_cast<DWORD>(text.size());

    CXmlDocument doc;
    ASSERT_TRUE(doc.LoadFromMemory(bytes, size));
    // Measured after the first load, so the memory of one loaded document is already part of the
    // baseline.
    MEMORYSTATUSEX before = {};
    before.dwLength = sizeof(before);
    GlobalMemoryStatusEx(&before);
    for (int i = 0; i < 150; ++i) {
        ASSERT_TRUE(doc.LoadFromMemory(bytes, size)) << i;
        // Ten bytes are the nine of the end tag and the last button's '>'. Dropping the end tag
        // alone would not do, since the parser accepts elements left open at the end of the text.
        ASSERT_FALSE(doc.LoadFromMemory(bytes, size - 10)) << i; // a failed load releases too
        ASSERT_FALSE(doc.IsLoaded());
        ASSERT_TRUE(doc.LoadFromMemory(bytes, size)) << i;
    }
    MEMORYSTATUSEX after = {};
    after.dwLength = sizeof(after);
    GlobalMemoryStatusEx(&after);
    // Signed, because the available space may also have grown, and an unsigned difference would
    // then wrap to a huge value.
    const long long usedGrowth = static_cast<long long>(before.ullAvailVirtual) - static_cast<long long>(after.ullAvailVirtual);
    // Leaking one 4 MB text per round would add up to about 600 MB, far above this allowance for
    // ordinary heap noise.
    EXPECT_LT(usedGrowth, 64LL * 1024 * 1024);
    EXPECT_EQ(L"Button", std::wstring(doc.GetRoot().GetChild().GetName()));
}

namespace {

// The first call only counts the units and the second fills the string. With flags 0, ill-formed
// bytes become replacement characters instead of failing the call. Empty input returns early
// because the function treats a length of 0 as an error.
std::wstring PlatformUtf8(const std::string& bytes)
{
    if (bytes.empty())
        return std::wstring();
    const int n = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), &out[0], n);
    return out;
}

// Loads the bytes as an attribute value and as text content; the document must read as the
// platform's conversion of the whole document does (decoders may treat ill-formed bytes
// differently depending on what follows them, so the whole document is converted).
void ExpectConvertedLikeThePlatform(const std::string& bytes, const std::string& label)
{
    // The bytes must not contain a quote or '<', which would end the value or the text early.
    const std::string document = "<a v=\"" + bytes + "\">" + bytes + "</a>";
    CXmlDocument doc;
    ASSERT_TRUE(doc.LoadFromMemory(reinterpret_cast<const BYTE*>(document.data()), static_cast<DWORD>(document.size())))
        << label;
    CXmlDocument reference;
    // Both documents go through the same parser, so a difference between them points to the
    // decoding.
    ASSERT_TRUE(reference.LoadFromString(PlatformUtf8(document).c_str())) << label;
    EXPECT_STREQ(reference.GetRoot().GetAttributeValue(0), doc.GetRoot().GetAttributeValue(0)) << label;
    EXPECT_STREQ(reference.GetRoot().GetValue(), doc.GetRoot().GetValue()) << label;
}

} // namespace

// Well-formed UTF-8 is decoded without a platform call; anything else must still come out
// exactly as MultiByteToWideChar makes it.
TEST(XmlLoad, Utf8ConversionMatchesThePlatform)
{
    // Some literals are split in two because a hex escape takes in every hex digit that follows:
    // "\xA9" directly before "0123" would be read as one oversized character.
    const char* const cases[] = {
        "plain ascii that is longer than sixteen bytes, twice over",
        "\xC3\xA9\xC3\xB6 two-byte", "\xE8\xAE\xBE\xE7\xBD\xAE three-byte", "\xF0\x9F\x98\x80 four-byte",
        "\xEF\xBF\xBF\xEF\xBF\xBE nonchar", "\xE2\x80\x8B zero width", "\xCC\x81 combining first",
        "\xC0\xAF overlong", "\xE0\x80\xAF overlong3", "\xF0\x80\x80\xAF overlong4", "\xED\xA0\x80 surrogate",
        "\xF4\x90\x80\x80 above max", "\xF5\x80 lead F5", "\xFF\xFE bytes", "\x80 lone continuation",
        "\xC3 truncated then ascii", "\xE8\xAE truncated3", "\xF0\x9F\x98 truncated4", "\xC3\xA9\x80\xC3\xA9 mixed",
        "0123456789abcdef\xC3\xA9" "0123456789abcdef\xE8\xAE" "0123456789abcdef", "end truncated \xE8\xAE",
        "end truncated \xF0", "\xE8\xAE\xBE\xE8\xAE\xBE\xE8\xAE\xBE\xE8\xAE\xBE\xE8\xAE\xBE\xE8\xAE\xBE",
    };
    for (const char* c : cases)
        ExpectConvertedLikeThePlatform(c, c);

    // Random well-formed text over all sequence lengths (decoded here), then random ill-formed
    // bytes at and above 0x80 mixed with a little ASCII (handed to the platform).
    unsigned seed = 777;
    for (int round = 0; round < 500; ++round) {
        std::string bytes;
        for (int i = 0; i < 1 + round % 40; ++i) {
            seed = seed * 1103515245u + 12345u;
            // The low bits of this generator repeat after very few steps, so they are dropped;
            // otherwise r % 4 would run through the lengths in a fixed cycle.
            const unsigned r = seed >> 8;
            unsigned cp = 0;
            // The remainder picks the sequence length and r / 4 the code point within it: 0x20 to
            // 0x7E, 0x80 to 0x7FF, 0x800 to 0xFFFF and 0x10000 to 0x10FFFF.
            switch (r % 4) {
            case 0: cp = 0x20 + r / 4 % 0x5F; break;
            case 1: cp = 0x80 + r / 4 % 0x780; break;
            case 2: cp = 0x800 + r / 4 % 0xF800; break;
            default: cp = 0x10000 + r / 4 % 0x100000; break;
            }
            // Surrogates have no well-formed UTF-8 encoding, and the three characters would act as
            // markup or start an entity.
            if ((cp >= 0xD800 && cp < 0xE000) || cp == '"' || cp == '<' || cp == '&')
                cp = 'x';
            if (cp < 0x80) {
                bytes += static_cast<char>(cp);
            } else if (cp < 0x800) {
                // U+00E9 gives 0xC0 | 3 = C3 and 0x80 | 0x29 = A9.
                bytes += static_cast<char>(0xC0 | (cp >> 6));
                bytes += static_cast<char>(0x80 | (cp & 0x3F));
            } else if (cp < 0x10000) {
                bytes += static_cast<char>(0xE0 | (cp >> 12));
                bytes += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
                bytes += static_cast<char>(0x80 | (cp & 0x3F));
            } else {
                // U+1F600 gives F0 9F 98 80.
                bytes += static_cast<char>(0xF0 | (cp >> 18));
                bytes += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
                bytes += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
                bytes += static_cast<char>(0x80 | (cp & 0x3F));
            }
        }
        ExpectConvertedLikeThePlatform(bytes, "well-formed round " + std::to_string(round));
        // A fatal assertion in the helper leaves only the helper, so the loop has to stop itself
        // after the first bad round.
        if (HasFailure())
            return;
    }
    // Random runs of bytes at and above 0x80 mixed with a little ASCII.
    unsigned state = 12345;
    for (int round = 0; round < 2000; ++round) {
        std::string bytes;
        const int length = 1 + round % 23;
        for (int i = 0; i < length; ++i) {
            state = state * 1103515245u + 12345u;
            const unsigned r = (state >> 16) & 0xFF;
            // Values below 40 become lowercase letters, so no markup character can appear. The
            // others keep their low seven bits with the top bit set: 41 gives A9 and 200 gives C8.
            bytes += (r < 40) ? static_cast<char>('a' + r % 26) : static_cast<char>(0x80 | (r & 0x7F));
        }
        ExpectConvertedLikeThePlatform(bytes, "round " + std::to_string(round));
        if (HasFailure())
            break;
    }
}
