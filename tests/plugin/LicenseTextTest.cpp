/*
 * Checks the steps that turn a license into skin markup: ReduceRtf or DocumentFromPlainText builds
 * a LicenseDocument, DetectLinks marks the addresses in it, and DocumentToMarkup writes it out.
 * Describe flattens a document into one string, so that tables of cases can compare text, bold and
 * links at once. The last test reads a real rich edit control through ReadLicenseMarkup, after
 * FeedRtf has streamed RTF into it.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <richedit.h>
#include "plugin/LicenseText.h"
#include "tests/plugin/TestWizard.h"

using namespace Vantrel;

namespace {

// The document as one string: paragraphs split by '|', bold runs in [], links as (target:text).
std::wstring Describe(const LicenseDocument& document)
{
    std::wstring out;
    for (size_t p = 0; p < document.paragraphs.size(); ++p) {
        if (p > 0)
            out += L'|';
        for (const TextRun& run : document.paragraphs[p]) {
            std::wstring text = run.bold ? L"[" + run.text + L"]" : run.text;
            out += run.link.empty() ? text : L"(" + run.link + L":" + text + L")";
        }
    }
    return out;
}

// Borrows the text, which must stay alive until the streaming ends; at is the offset of the next
// byte to hand over.
struct StreamSource {
    const std::string* text;
    size_t at;
};

// Hands over at most count bytes per call. Once the text is used up it reports 0 bytes, which ends
// the stream; the return value 0 means no error.
DWORD CALLBACK FeedRtf(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* done)
{
    StreamSource& s = *reinterpret_cast<StreamSource*>(cookie);
    size_t n = s.text->size() - s.at;
    if (n > static_cast<size_t>(count))
        n = static_cast<size_t>(count);
    memcpy(buffer, s.text->data() + s.at, n);
    s.at += n;
    *done = static_cast<LONG>(n);
    return 0;
}

}  // namespace

// A closing \par ends its paragraph without opening another: "Hello\par World\par" gives two,
// while "a\par\par b" gives three with an empty one between.
TEST(LicenseText, RtfReducesToParagraphsBoldAndLinks)
{
    struct Case {
        const char* rtf;
        const wchar_t* expected;
    } const cases[] = {
        {"{\\rtf1\\ansi Hello\\par World\\par}", L"Hello|World"},
        {"{\\rtf1 {\\b Terms} of use}", L"[Terms] of use"},
        {"{\\rtf1 \\b bold\\b0  plain \\b on\\plain  off}", L"[bold] plain [on] off"},
        {"{\\rtf1 a\\par\\par b}", L"a||b"},
        {"{\\rtf1 one\\line two}", L"one|two"},
        // Tables of fonts, colours and styles, and document information, show nothing.
        {"{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red0\\green0\\blue0;}"
         "{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}}\\f0 Text}",
         L"Text"},
        // An ignorable destination the reader does not know is skipped whole.
        {"{\\rtf1 a{\\*\\unknowndest secret {nested}} b}", L"a b"},
        // Code page bytes, escaped markup characters, Unicode with its fallback skipped.
        {"{\\rtf1\\ansi\\ansicpg1252 caf\\'e9 \\{x\\} \\\\}", L"caf\xE9 {x} \\"},
        {"{\\rtf1 \\u8364?\\u-10179\\'3f\\u-8704? end}", L"\x20AC\xD83D\xDE00 end"},
        {"{\\rtf1\\uc2 \\u946xx|\\uc0 \\u947 y}", L"\x03B2|\x03B3y"},
        {"{\\rtf1\\ansi\\ansicpg932 \\'93\\'fa\\'96\\'7b}", L"\x65E5\x672C"},
        // A link field: the instruction gives the target, the result the text.
        {"{\\rtf1 See {\\field{\\*\\fldinst{HYPERLINK \"https://example.com/terms\"}}"
         "{\\fldrslt{\\ul our terms}}} now}",
         L"See (https://example.com/terms:our terms) now"},
        {"{\\rtf1 {\\field{\\*\\fldinst HYPERLINK http://a.example}{\\fldrslt x}}}", L"(http://a.example:x)"},
        {"{\\rtf1 {\\field{\\*\\fldinst PAGE}{\\fldrslt 3}}}", L"3"},
        {"{\\rtf1 \\emdash\\bullet\\ldblquote q\\rdblquote\\tab t}", L"\x2014\x2022\x201Cq\x201D t"},
        // Malformed: unbalanced groups, cut escapes, a lone backslash.
        {"{\\rtf1 open {\\b never closed", L"open [never closed]"},
        {"{\\rtf1 a}}} b", L"a b"},
        {"{\\rtf1 cut\\'4", L"cut"},
        {"{\\rtf1 end\\", L"end"},
        {"", L""},
        {"plain, no header", L"plain, no header"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Describe(ReduceRtf(c.rtf)), c.expected) << c.rtf;
}

TEST(LicenseText, DeepNestingAndLongTextsAreReadWithoutRecursion)
{
    std::string deep = "{\\rtf1 ";
    for (int i = 0; i < 100000; ++i)
        deep += "{\\b ";
    deep += "x";
    for (int i = 0; i < 100000; ++i)
        deep += "}";
    // The y stands after all the bold groups have closed, so it comes out plain only if each
    // closing brace restores the state from before its group.
    deep += " y}";
    EXPECT_EQ(Describe(ReduceRtf(deep)), L"[x] y");

    std::string longText = "{\\rtf1 ";
    for (int i = 0; i < 20000; ++i)
        longText += "line\\par ";
    longText += "}";
    // Each line ends in \par, so the count is 20000 and not 20001.
    EXPECT_EQ(ReduceRtf(longText).paragraphs.size(), 20000u);
}

TEST(LicenseText, PlainTextLinesAndLinks)
{
    // CR LF counts as one break, and a lone CR or LF as one each. The final break adds no empty
    // paragraph.
    LicenseDocument document = DocumentFromPlainText(L"First line\r\nSecond\n\nFourth\rFifth\r\n");
    EXPECT_EQ(Describe(document), L"First line|Second||Fourth|Fifth");

    struct Case {
        const wchar_t* text;
        const wchar_t* expected;
    } const cases[] = {
        {L"Visit http://example.com now.", L"Visit (http://example.com:http://example.com) now."},
        {L"(see https://a.example/x?y=1).", L"(see (https://a.example/x?y=1:https://a.example/x?y=1))."},
        {L"www.example.org, or", L"(http://www.example.org:www.example.org), or"},
        {L"mailto:me@example.com", L"(mailto:me@example.com:mailto:me@example.com)"},
        {L"HTTP://UPPER.example", L"(HTTP://UPPER.example:HTTP://UPPER.example)"},
        {L"nohttp://x and awww.x", L"nohttp://x and awww.x"},
        {L"http:// alone", L"http:// alone"},
        {L"two http://a.example http://b.example", L"two (http://a.example:http://a.example) (http://b.example:http://b.example)"},
    };
    for (const Case& c : cases) {
        LicenseDocument d = DocumentFromPlainText(c.text);
        DetectLinks(d);
        EXPECT_EQ(Describe(d), c.expected) << c.text;
    }
    // A link run of its own stays as it is; bold carries over to found links.
    LicenseDocument d = ReduceRtf("{\\rtf1 {\\b at www.example.com}}");
    DetectLinks(d);
    EXPECT_EQ(Describe(d), L"[at ](http://www.example.com:[www.example.com])");
}

TEST(LicenseText, MarkupEscapesAndTags)
{
    LicenseDocument d = ReduceRtf("{\\rtf1 a<b>{\\b c\\{d}\\par {\\field{\\*\\fldinst HYPERLINK \"http://x/>\\}y\"}{\\fldrslt go}}}");
    EXPECT_EQ(DocumentToMarkup(d), L"a{<}b><b>c<{>d</b>\n<a http://x/y>go</a>");
    EXPECT_EQ(DocumentToMarkup(LicenseDocument()), L"");
}

TEST(LicenseText, OnlyWebAndMailLinksOpen)
{
    // The scheme decides, whatever its case; a path without a scheme is refused like a foreign
    // scheme or empty text.
    EXPECT_TRUE(IsOpenableLink(L"https://example.com"));
    EXPECT_TRUE(IsOpenableLink(L"HTTP://example.com"));
    EXPECT_TRUE(IsOpenableLink(L"mailto:a@example.com"));
    EXPECT_FALSE(IsOpenableLink(L"file:///C:/Windows/System32/calc.exe"));
    EXPECT_FALSE(IsOpenableLink(L"C:\\Windows\\notepad.exe"));
    EXPECT_FALSE(IsOpenableLink(L"javascript:alert(1)"));
    EXPECT_FALSE(IsOpenableLink(L""));
}

TEST(LicenseText, ReadsTheWizardsRichEdit)
{
    // Loading this library registers the RICHEDIT_CLASSW window class; without it the control
    // could not be created.
    HMODULE riched = LoadLibraryW(L"riched20.dll");
    ASSERT_NE(riched, nullptr);
    PluginTest::TestWizard wizard;
    HWND edit = CreateWindowExW(0, RICHEDIT_CLASSW, L"", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY, 0, 0,
                                300, 200, wizard.page(), nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(edit, nullptr);
    // The wizard's dialog font; the control's own default (System) is bold.
    SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    // Loaded as the installer loads an RTF license.
    std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 {\\b Terms} of use\\par Visit http://example.com now.\\par}";
    StreamSource source = {&rtf, 0};
    EDITSTREAM stream = {};
    stream.dwCookie = reinterpret_cast<DWORD_PTR>(&source);
    stream.pfnCallback = &FeedRtf;
    // SendMessageW returns only after the streaming is done, so the callback can work on the local
    // source and rtf.
    SendMessageW(edit, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&stream));
    // The RTF has no link field, so the link here comes from detection in the text. The last \par
    // leaves no line break at the end.
    EXPECT_EQ(ReadLicenseMarkup(edit), L"<b>Terms</b> of use\nVisit <a http://example.com>http://example.com</a> now.");
    // A plain text license.
    SetWindowTextW(edit, L"Plain\r\nsecond <line>");
    EXPECT_EQ(ReadLicenseMarkup(edit), L"Plain\nsecond {<}line>");
    EXPECT_EQ(ReadLicenseMarkup(nullptr), L"");
    DestroyWindow(edit);
}
