#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "plugin/LayoutSelect.h"
#include "tests/plugin/TestWizard.h"
#include "ui/core/Win32Handles.h"

using namespace Vantrel;

namespace {

std::string Narrow(const std::wstring& text)
{
    std::string out;
    for (wchar_t c : text)
        out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

}  // namespace

TEST(LayoutSelect, LanguagePicksItsLayoutThenItsPrimaryLanguageThenEnglish)
{
    // Files present in each case's folder, and what a language id gets from them.
    struct Case {
        std::vector<const wchar_t*> files;
        const wchar_t* id;
        const wchar_t* chosen;
    } cases[] = {
        // The layouts the demo skin has keep working as they always did.
        {{L"layout-1033.xml", L"layout-2052.xml", L"layout-1041.xml", L"layout-1028.xml"}, L"2052", L"layout-2052.xml"},
        {{L"layout-1033.xml", L"layout-2052.xml", L"layout-1041.xml", L"layout-1028.xml"}, L"1041", L"layout-1041.xml"},
        {{L"layout-1033.xml", L"layout-2052.xml", L"layout-1041.xml", L"layout-1028.xml"}, L"1028", L"layout-1028.xml"},
        {{L"layout-1033.xml", L"layout-2052.xml"}, L"1031", L"layout-1033.xml"},
        // Any language with a file of its own gets it.
        {{L"layout-1033.xml", L"layout-1031.xml"}, L"1031", L"layout-1031.xml"},
        {{L"layout-1033.xml", L"layout-1025.xml"}, L"1025", L"layout-1025.xml"},
        // Else the same primary language: its default sub-language first, then the lowest id.
        {{L"layout-1033.xml", L"layout-1031.xml"}, L"2055", L"layout-1031.xml"},
        {{L"layout-1033.xml", L"layout-3079.xml", L"layout-2055.xml"}, L"5127", L"layout-2055.xml"},
        {{L"layout-1033.xml", L"layout-1031.xml", L"layout-2055.xml"}, L"3079", L"layout-1031.xml"},
        {{L"layout-1033.xml", L"layout-1028.xml"}, L"3076", L"layout-1028.xml"},
        {{L"layout-1033.xml"}, L"2057", L"layout-1033.xml"},
        // Else English, also when the folder has no English layout (Attach then fails).
        {{L"layout-1031.xml"}, L"1036", L"layout-1033.xml"},
        {{}, L"1031", L"layout-1033.xml"},
        // Only a canonical id names a file: no spaces, signs, leading zeros or path parts.
        {{L"layout-1033.xml", L"layout-2052.xml"}, L" 2052", L"layout-1033.xml"},
        {{L"layout-1033.xml", L"layout-2052.xml"}, L"2052 ", L"layout-1033.xml"},
        {{L"layout-1033.xml", L"layout-2052.xml"}, L"02052", L"layout-1033.xml"},
        {{L"layout-1033.xml", L"layout-2052.xml"}, L"+2052", L"layout-1033.xml"},
        {{L"layout-1033.xml", L"layout-x.xml"}, L"..\\x", L"layout-1033.xml"},
        {{L"layout-1033.xml", L"layout-0.xml"}, L"0", L"layout-1033.xml"},
        {{L"layout-1033.xml", L"layout-66567.xml"}, L"66567", L"layout-1033.xml"},
        {{L"layout-1033.xml"}, L"", L"layout-1033.xml"},
        // A dark or contrast variant is no layout of its own: it only replaces the chosen file.
        {{L"layout-1033.xml", L"layout-1031-dark.xml"}, L"1031", L"layout-1033.xml"},
        // Files that only look like layouts of the language are not taken.
        {{L"layout-1033.xml", L"layout-01031.xml", L"layout-1031.xml.bak"}, L"2055", L"layout-1033.xml"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::wstring folder = PluginTest::TempFolder((L"layout-select-" + std::to_wstring(n++)).c_str());
        for (const wchar_t* file : c.files)
            ASSERT_TRUE(PluginTest::WriteFileBytes(folder + file, "<Window/>"));
        const std::wstring path = folder.substr(0, folder.size() - 1);
        EXPECT_EQ(SelectLayoutFile(path, c.id), c.chosen) << Narrow(c.id) << " with " << c.files.size() << " files";
        for (const wchar_t* file : c.files)
            DeleteFileW((folder + file).c_str());
        RemoveDirectoryW(path.c_str());
    }
    // A folder of that name is not a layout.
    const std::wstring folder = PluginTest::TempFolder(L"layout-select-dir");
    CreateDirectoryW((folder + L"layout-1031.xml").c_str(), nullptr);
    EXPECT_EQ(SelectLayoutFile(folder.substr(0, folder.size() - 1), L"1031"), L"layout-1033.xml");
    RemoveDirectoryW((folder + L"layout-1031.xml").c_str());
    RemoveDirectoryW(folder.c_str());
}

TEST(LayoutSelect, ScaleForDpiRoundsHalvesAwayFromZero)
{
    struct Case {
        int value, dpi, scaled;
    } cases[] = {
        {7, 144, 11}, {1, 120, 1}, {2, 120, 3}, {-2, 120, -3}, {-1, 120, -1}, {-7, 144, -11},
        {0, 144, 0}, {720, 144, 1080}, {24, 144, 36}, {48, 120, 60}, {100, 96, 100},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScaleForDpi(c.value, c.dpi), c.scaled) << c.value << " at " << c.dpi;
        EXPECT_EQ(ScaleForDpi(c.value, c.dpi), MulDiv(c.value, c.dpi, 96)) << c.value << " at " << c.dpi;
    }
}

TEST(LayoutSelect, ScaleLayoutTextScalesOnlyMatchingAttributes)
{
    struct Case {
        int dpi;
        const wchar_t* in;
        const wchar_t* out;
    } cases[] = {
        {96, L"<Window size=\"7,9\" width=\"3\"/>", L"<Window size=\"7,9\" width=\"3\"/>"},
        {144, L"<Label width=\"7\"/>", L"<Label width=\"11\"/>"},
        {144, L"<Label padding=\"-7,0,1,2\"/>", L"<Label padding=\"-11,0,2,3\"/>"},
        {144, L"<Window size = &quot;100,20&quot;/>", L"<Window size = &quot;150,30&quot;/>"},
        {144, L"<Window size=&quot;100,20\"/>", L"<Window size=&quot;150,30\"/>"},
        {144, L"<X inset=\"10, -3\"/>", L"<X inset=\"15, -5\"/>"},
        {120, L"<X width=\"1\" height=\"2\"/>", L"<X width=\"1\" height=\"3\"/>"},
        {144, L"<Font size=\"12\"/>", L"<Font size=\"18\"/>"},
        // A slider's thumb grows with its track.
        {144, L"<Slider thumbsize=\"10,14\"/>", L"<Slider thumbsize=\"15,21\"/>"},
        // A list's rows, their text margins and grid lines grow with the text.
        {144, L"<List itemheight=\"20\" itemtextpadding=\"4,2,4,2\" itemhlinesize=\"1\" itemvlinesize=\"2\"/>",
         L"<List itemheight=\"30\" itemtextpadding=\"6,3,6,3\" itemhlinesize=\"2\" itemvlinesize=\"3\"/>"},
        // Not scaled: single quotes, upper case, glued to a longer word, letters in the value.
        {144, L"<X width='7'/>", L"<X width='7'/>"},
        {144, L"<X Width=\"7\"/>", L"<X Width=\"7\"/>"},
        {144, L"<X xtextpadding=\"4,4,4,4\"/>", L"<X xtextpadding=\"4,4,4,4\"/>"},
        {144, L"<X pos=\"0,0,10px,5\"/>", L"<X pos=\"0,0,10px,5\"/>"},
        {144, L"<X width=\"\"/>", L"<X width=\"\"/>"},
        {144, L"<X text=\"width=&quot;8&quot;\"/>", L"<X text=\"width=&quot;12&quot;\"/>"},
        // Names after a non-word character match; the value ends at the first quote.
        {144, L"<X a-height=\"8\" _width=\"8\"/>", L"<X a-height=\"12\" _width=\"8\"/>"},
        // Every separator keeps its place, stray minus signs included.
        {144, L"<X pos=\" 2 ,--4,- ,6-8 \"/>", L"<X pos=\" 3 ,--6,- ,9-12 \"/>"},
        // \s of the attribute syntax includes line breaks, no-break space and U+FEFF.
        {144, L"<X width\r\n=\x00A0\xFEFF\"8\"/>", L"<X width\r\n=\x00A0\xFEFF\"12\"/>"},
        // Several names and matches in a row, all of the listed names.
        {192,
         L"<W size=\"1\" mininfo=\"1\" roundcorner=\"1\" pos=\"1\" width=\"1\" height=\"1\" minwidth=\"1\" "
         L"minheight=\"1\" maxwidth=\"1\" maxheight=\"1\" padding=\"1\" textpadding=\"1\" inset=\"1\" "
         L"childpadding=\"1\" bordersize=\"1\" borderround=\"1\" other=\"1\"/>",
         L"<W size=\"2\" mininfo=\"2\" roundcorner=\"2\" pos=\"2\" width=\"2\" height=\"2\" minwidth=\"2\" "
         L"minheight=\"2\" maxwidth=\"2\" maxheight=\"2\" padding=\"2\" textpadding=\"2\" inset=\"2\" "
         L"childpadding=\"2\" bordersize=\"2\" borderround=\"2\" other=\"1\"/>"},
        // The further pixel quantities: window track and caption sizes, separators, scroll steps;
        // a name that begins with another scaled name ("sizebox", "size") still matches whole.
        {192,
         L"<W maxinfo=\"1\" caption=\"1\" sizebox=\"1\" sepwidth=\"1\" sepheight=\"1\" linesize=\"1\" "
         L"scrollunit=\"1\" sizeboxes=\"1\"/>",
         L"<W maxinfo=\"2\" caption=\"2\" sizebox=\"2\" sepwidth=\"2\" sepheight=\"2\" linesize=\"2\" "
         L"scrollunit=\"2\" sizeboxes=\"1\"/>"},
        // A number beyond 32 bits is kept as written; its neighbours are scaled.
        {144, L"<X pos=\"99999999999,2\"/>", L"<X pos=\"99999999999,3\"/>"},
        {144, L"<X pos=\"2147483647,-2147483648\"/>", L"<X pos=\"2147483647,-2147483648\"/>"},
        {144, L"<X pos=\"007\"/>", L"<X pos=\"11\"/>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScaleLayoutText(c.in, c.dpi), c.out) << Narrow(c.in) << " at " << c.dpi;
}

TEST(LayoutSelect, ScaleLayoutTextCopesWithAVeryLongValue)
{
    // A long value must neither exhaust the stack nor take quadratic time.
    std::wstring value;
    for (int i = 0; i < 20000; ++i)
        value += L"4,";
    value += L"4";
    std::wstring expected;
    for (int i = 0; i < 20000; ++i)
        expected += L"6,";
    expected += L"6";
    EXPECT_EQ(ScaleLayoutText(L"<X pos=\"" + value + L"\"/>", 144), L"<X pos=\"" + expected + L"\"/>");
    std::wstring unterminated = L"<X pos=\"" + value;
    EXPECT_EQ(ScaleLayoutText(unterminated, 144), unterminated);
}

TEST(LayoutSelect, LoadScaledLayoutDecodesUtf8OrGivesEmpty)
{
    const std::wstring folder = PluginTest::TempFolder(L"layout-load");
    struct Case {
        const char* name;
        std::string bytes;
        int dpi;
        std::wstring text;
    } cases[] = {
        {"plain.xml", "<Window size=\"100,20\"/>", 96, L"<Window size=\"100,20\"/>"},
        {"scaled.xml", "<Window size=\"100,20\">\r\n<Label width=\"7\"/></Window>", 144,
         L"<Window size=\"150,30\">\r\n<Label width=\"11\"/></Window>"},
        {"bom.xml", "\xEF\xBB\xBF<Window size=\"8\"/>", 144, L"\xFEFF<Window size=\"12\"/>"},
        {"utf8.xml", "<Label text=\"\xE4\xB8\xAD\" width=\"8\"/>", 120, L"<Label text=\"\x4E2D\" width=\"10\"/>"},
        {"invalid.xml", "<Window size=\"8\"/>\xFF", 96, L""},
        {"truncated.xml", "<Label text=\"\xE4\xB8\"/>", 96, L""},
        {"empty.xml", "", 96, L""},
    };
    for (const Case& c : cases) {
        std::wstring path = folder + std::wstring(c.name, c.name + strlen(c.name));
        ASSERT_TRUE(PluginTest::WriteFileBytes(path, c.bytes)) << c.name;
        EXPECT_EQ(LoadScaledLayout(path, c.dpi), c.text) << c.name;
        DeleteFileW(path.c_str());
    }
    EXPECT_EQ(LoadScaledLayout(folder + L"missing.xml", 96), L"");
    EXPECT_EQ(LoadScaledLayout(L"", 96), L"");
    RemoveDirectoryW(folder.c_str());
}

TEST(LayoutSelect, LoadScaledLayoutClosesAFileItCannotBuffer)
{
    // Just under the loader's size limit and sparse: a 32-bit process finds no buffer that large,
    // so the read ends in an exception.
    const std::wstring folder = PluginTest::TempFolder(L"layout-huge");
    const std::wstring path = folder + L"huge.xml";
    {
        SkinUI::CFileHandle file(
            CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(file.IsValid());
        LARGE_INTEGER end = {};
        end.QuadPart = INT_MAX - 16;
        ASSERT_TRUE(SetFilePointerEx(file, end, nullptr, FILE_BEGIN));
        ASSERT_TRUE(SetEndOfFile(file));
    }
    EXPECT_EQ(LoadScaledLayout(path, 96), L"");
    // Only a closed file can be opened without sharing.
    SkinUI::CFileHandle exclusive(
        CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    EXPECT_TRUE(exclusive.IsValid());
    exclusive.Reset();
    DeleteFileW(path.c_str());
    RemoveDirectoryW(folder.c_str());
}

TEST(LayoutSelect, TrimLayoutStartDropsByteOrderMarkAndSpaceOnly)
{
    EXPECT_EQ(TrimLayoutStart(L"\xFEFF<Window/>"), L"<Window/>");
    EXPECT_EQ(TrimLayoutStart(L" \r\n\t<Window/>"), L"<Window/>");
    EXPECT_EQ(TrimLayoutStart(L"\xFEFF \n<Window> x</Window>"), L"<Window> x</Window>");
    EXPECT_EQ(TrimLayoutStart(L"<Window/>"), L"<Window/>");
    EXPECT_EQ(TrimLayoutStart(L"layout.xml"), L"layout.xml");
    EXPECT_EQ(TrimLayoutStart(L""), L"");
}

TEST(LayoutSelect, WindowDpiFollowsTheSystem)
{
    PluginTest::TestWizard wizard;
    HDC screen = GetDC(nullptr);
    int systemDpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    // Wine answers the prefix's LogPixels for every window (no per-monitor DPI).
    EXPECT_EQ(GetWindowDpi(wizard.host()), systemDpi);
}
