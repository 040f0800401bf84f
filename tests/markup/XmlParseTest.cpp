#include <gtest/gtest.h>

#include <windows.h>

#include <cwctype>

#include <string>
#include <vector>

#include "tests/markup/XmlTestUtil.h"
#include "ui/markup/XmlDocument.h"

using SkinUI::CXmlDocument;
using SkinUI::CXmlNode;
using XmlTest::Dump;
using XmlTest::Narrow;

namespace {

struct WellFormed
{
    const wchar_t* text;
    const wchar_t* tree; // Dump of the top-level chain; empty: no elements
};

const WellFormed kWellFormed[] = {
    { L"<a/>", L"a" },
    { L"<a />", L"a" },
    { L"<a x=\"1\"/>", L"a[x=1]" },
    { L"<a x = \"1\"  y=\"two words\" />", L"a[x=1;y=two words]" },
    { L"<a x=\"1\"y=\"\"/>", L"a[x=1;y=]" },
    { L"<a x=\"a/b>c\"/>", L"a[x=a/b>c]" },
    { L"<n:s_1 a:b_2=\"1\"/>", L"n:s_1[a:b_2=1]" },
    { L"< a\t/>", L"a" },
    { L"<a>text</a>", L"a(text)" },
    { L"<a>x<b/></a>", L"a(x){b}" },
    { L"<a>line1\r\n  line2 </a>", L"a(line1\r\n  line2 )" },
    { L"  <a>  <b/>  </a>  ", L"a(  ){b}" },
    { L"<r><a><b/><c/></a><d/></r>", L"r{a{b c} d}" },
    { L"<a/><b/>", L"a b" },
    { L"<Window></Window >", L"Window" },
    { L"<Window></ Window>", L"Window" },
    { L"<a/></b>junk", L"a" },
    { L"<a></a></b>junk", L"a" },
    { L"<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<!-- c --><a/>", L"a" },
    { L"<a><!-- c --><b/><!-- d --></a>", L"a{b}" },
    { L"<a><? pi ?><b/></a>", L"a{b}" },
    { L"<a><!--x--></a>", L"a" },
    // End tags missing at the end of the text: every open element is terminated properly.
    { L"<Window><Button>", L"Window{Button}" },
    { L"<Window><Button/>", L"Window{Button}" },
    { L"<Window>text", L"Window(text)" },
    { L"<Window x=\"1\"><Button y=\"2\">hi", L"Window[x=1]{Button(hi)[y=2]}" },
    { L"<Window>a&amp;b<Button>c&lt;d", L"Window(a&b){Button(c<d)}" },
    { L"<Window><A></A>", L"Window{A}" },
    { L"<a/><b>", L"a b" },
    // Non-ASCII names, values and combining marks.
    { L"<\u6807\u7b7e \u540d=\"\u503c\"/>", L"\u6807\u7b7e[\u540d=\u503c]" },
    { L"<a t=\"e\u0301\u00e9 \U0001F600\">\u0430\u0301</a>", L"a(\u0430\u0301)[t=e\u0301\u00e9 \U0001F600]" },
};

TEST(XmlParse, WellFormedDocumentsGiveTheirTree)
{
    for (const WellFormed& c : kWellFormed) {
        CXmlDocument doc;
        ASSERT_TRUE(doc.LoadFromString(c.text)) << Narrow(c.text) << ": " << Narrow(doc.GetLastErrorMessage());
        EXPECT_TRUE(doc.IsLoaded());
        EXPECT_EQ(std::wstring(c.tree), Dump(doc.GetRoot())) << Narrow(c.text);
        EXPECT_STREQ(L"", doc.GetLastErrorMessage());
    }
}

TEST(XmlParse, DocumentsWithoutElementsLoadEmpty)
{
    const wchar_t* texts[] = {
        L"",
        L"   \r\n\t ",
        L"<!-- only a comment -->",
        L"  <?xml version=\"1.0\"?>  ",
        L"<?xml version=\"1.0\"?><!-- c -->\r\n",
        L"<!DOCTYPE x><a/>",  // no "->" after "<!": the rest is swallowed
        L"<!-- unterminated",
        L"</a>",
    };
    for (const wchar_t* text : texts) {
        CXmlDocument doc;
        EXPECT_TRUE(doc.LoadFromString(text)) << Narrow(text) << ": " << Narrow(doc.GetLastErrorMessage());
        EXPECT_TRUE(doc.IsLoaded());
        EXPECT_FALSE(doc.GetRoot().IsValid()) << Narrow(text);
    }
}

struct Malformed
{
    const wchar_t* text;
    const wchar_t* message;
    const wchar_t* location;
};

const Malformed kMalformed[] = {
    { L"<a b='1'>", L"Expected attribute value", L"1'>" },
    { L"<a b>", L"Error while parsing attributes", L">" },
    { L"<a $ >", L"Error while parsing attributes", L"$ >" },
    { L"<a><b>t</b>x</a>", L"Expected start tag", L"x</a>" },
    { L"x<a/>", L"Expected start tag", L"x<a/>" },
    { L"<a><b/>junk", L"Expected start tag", L"junk" },
    { L"<r><a><b/>", L"Expected start tag", L"" },
    { L"<Window><A><B>", L"Expected end-tag start", L"" },
    { L"<Window></Windowx>", L"Unmatched closing tag", L">" },
    { L"<Window></Wind>", L"Unmatched closing tag", L"Wind>" },
    { L"<a><b></a>", L"Unmatched closing tag", L"a>" },
    { L"<a></A>", L"Unmatched closing tag", L"A>" },
    { L"<a", L"Error parsing element name", L"" },
    { L"<a x=\"1\"", L"Expected start-tag closing", L"" },
    { L"<a x=\"1\" / >", L"Expected start-tag closing", L"/ >" },
    { L"<a x=\"1", L"Error while parsing attribute string", L"" },
    // "Just after" the offending character, when that character is the end of the text.
    { L"<a x=", L"Expected attribute value", L"" },
    { L"<a></a", L"Unmatched closing tag", L"" },
    { L"<a></a ", L"Unmatched closing tag", L"" },
};

TEST(XmlParse, MalformedDocumentsFailWithTheirMessage)
{
    for (const Malformed& c : kMalformed) {
        CXmlDocument doc;
        EXPECT_FALSE(doc.LoadFromString(c.text)) << Narrow(c.text);
        EXPECT_STREQ(c.message, doc.GetLastErrorMessage()) << Narrow(c.text);
        EXPECT_STREQ(c.location, doc.GetLastErrorLocation()) << Narrow(c.text);
        EXPECT_FALSE(doc.IsLoaded());
        EXPECT_FALSE(doc.GetRoot().IsValid());
    }
}

// Where a failure happened, as an editor counts it: lines from 1 at LF, CR LF or a lone CR,
// columns from 1 in characters. The parse overwrites line breaks that end names with
// terminators and moves text after entities, so the place is found in the unparsed text.
struct Placed
{
    const wchar_t* text;
    int line;
    int column;
};

const Placed kPlaced[] = {
    { L"<a b='1'>", 1, 6 },                                        // at the quote, not after it
    { L"<Window>\n  <Label\n    text=\"x\" bad>\n</Window>", 3, 17 }, // name ends in a line break
    { L"<Window>\r\n<Label\r\ntext=\"x\"/>\r\n<a b>", 4, 5 },        // CR LF is one break
    { L"<Window>\r<a\rb>", 3, 2 },                                   // so is a lone CR
    { L"<a t=\"&amp;&lt;\n\"/>\n<b c=\"1\" / >", 3, 10 },              // entities before a break
    { L"<a t=\"\U0001F600\U0001F600\" \u00e9=x/>", 1, 13 },            // a pair is one column
    { L"<Window></Windowx>", 1, 17 },                              // the unit that is not '>'
    { L"<Window>\n\t<A><B>", 2, 8 },                                // the end of the text
    { L"<a x=\"1", 1, 8 },
    { L"<a", 1, 3 },
};

TEST(XmlParse, FailuresReportTheirLineAndColumn)
{
    for (const Placed& c : kPlaced) {
        CXmlDocument doc;
        EXPECT_FALSE(doc.LoadFromString(c.text)) << Narrow(c.text);
        EXPECT_EQ(c.line, doc.GetLastErrorLine()) << Narrow(c.text) << ": " << Narrow(doc.GetLastErrorMessage());
        EXPECT_EQ(c.column, doc.GetLastErrorColumn()) << Narrow(c.text) << ": " << Narrow(doc.GetLastErrorMessage());

        // The same bytes as UTF-8 with a mark: the mark is not a column.
        std::string bytes = "\xEF\xBB\xBF";
        const int n = WideCharToMultiByte(CP_UTF8, 0, c.text, -1, nullptr, 0, nullptr, nullptr);
        std::string utf8(static_cast<size_t>(n), '\0');
        WideCharToMultiByte(CP_UTF8, 0, c.text, -1, &utf8[0], n, nullptr, nullptr);
        bytes += utf8.substr(0, utf8.size() - 1);
        CXmlDocument fromBytes;
        EXPECT_FALSE(fromBytes.LoadFromMemory(reinterpret_cast<const BYTE*>(bytes.data()),
                                              static_cast<DWORD>(bytes.size())));
        EXPECT_EQ(c.line, fromBytes.GetLastErrorLine()) << Narrow(c.text);
        EXPECT_EQ(c.column, fromBytes.GetLastErrorColumn()) << Narrow(c.text);
    }

    // A success, and a failure with no place in the text, answer 0; a later failure its own place.
    CXmlDocument doc;
    EXPECT_TRUE(doc.LoadFromString(L"<a/>"));
    EXPECT_EQ(0, doc.GetLastErrorLine());
    EXPECT_FALSE(doc.LoadFromFile(L"no-such-layout.xml"));
    EXPECT_EQ(0, doc.GetLastErrorLine());
    EXPECT_EQ(0, doc.GetLastErrorColumn());
    EXPECT_FALSE(doc.LoadFromString(L"\n\n<a b>"));
    EXPECT_EQ(3, doc.GetLastErrorLine());
    EXPECT_EQ(5, doc.GetLastErrorColumn());
    // Text of the document itself that fails is located although it goes with the old document.
    CXmlDocument own(L"<Outer>\n&lt;a&gt;\n&lt;/b&gt;</Outer>");
    EXPECT_FALSE(own.LoadFromString(own.GetRoot().GetValue()));
    EXPECT_EQ(3, own.GetLastErrorLine());
    EXPECT_EQ(3, own.GetLastErrorColumn());
}

TEST(XmlParse, OffsetsAreTheirPlacesInTheUnparsedText)
{
    const std::wstring text = L"<Window a=\"&amp;&amp;\">\n  <Label\n   text=\"x\" name=\"n\"/></Window>";
    CXmlDocument doc(text.c_str());
    CXmlNode label = doc.GetRoot().GetChild();
    ASSERT_TRUE(label.IsValid());
    EXPECT_EQ(text.find(L"Label"), label.GetNameOffset());
    EXPECT_EQ(text.find(L"text"), label.GetAttributeOffset(0));
    EXPECT_EQ(text.find(L"name"), label.GetAttributeOffset(1));
    EXPECT_EQ(0u, label.GetAttributeOffset(2));
    int line = 0;
    int column = 0;
    CXmlDocument::GetLineColumn(text.c_str(), label.GetAttributeOffset(1), line, column);
    EXPECT_EQ(3, line);
    EXPECT_EQ(13, column);
    EXPECT_EQ(0u, CXmlNode().GetNameOffset());
}

TEST(XmlParse, ErrorLocationKeepsAtMostFortyNineCharacters)
{
    const std::wstring tail(200, L'z');
    CXmlDocument doc;
    EXPECT_FALSE(doc.LoadFromString((L"<a/>" + tail).c_str()));
    EXPECT_EQ(tail.substr(0, 49), doc.GetLastErrorLocation());
}

TEST(XmlParse, EntitiesDecodeInValuesAndText)
{
    struct Case { const wchar_t* raw; const wchar_t* decoded; };
    const Case cases[] = {
        { L"x&amp;y&lt;&gt;", L"x&y<>" },
        { L"&quot;q&quot; &apos;s&apos;", L"\"q\" 's'" },
        { L"&copy;&#65;", L"&copy;&#65;" },
        { L"&AMP;&lt&gt", L"&AMP;&lt&gt" },
        { L"&&amp;", L"&&" },
        { L"&amp;amp;", L"&amp;" },
        { L"tail&", L"tail&" },
        { L"&lt;&lt;&lt;&lt;", L"<<<<" },
        { L"no entities", L"no entities" },
    };
    for (const Case& c : cases) {
        const std::wstring text = std::wstring(L"<a v=\"") + c.raw + L"\" w=\"after\">" + c.raw + L"</a>";
        CXmlDocument doc;
        ASSERT_TRUE(doc.LoadFromString(text.c_str())) << Narrow(c.raw);
        CXmlNode a = doc.GetRoot();
        EXPECT_STREQ(c.decoded, a.GetValue()) << Narrow(c.raw);
        ASSERT_EQ(2, a.GetAttributeCount()) << Narrow(c.raw); // shortened values leave a scannable buffer
        EXPECT_STREQ(c.decoded, a.GetAttributeValue(0)) << Narrow(c.raw);
        EXPECT_STREQ(L"w", a.GetAttributeName(1));
        EXPECT_STREQ(L"after", a.GetAttributeValue(1));
    }
}

TEST(XmlParse, SeventyAttributesShowTheFirstSixtyFour)
{
    std::wstring text = L"<a";
    for (int i = 0; i < 70; ++i)
        text += L" k" + std::to_wstring(i) + L"=\"&lt;" + std::to_wstring(i) + L"\"";
    text += L"><b last=\"1\"/></a>";
    CXmlDocument doc;
    ASSERT_TRUE(doc.LoadFromString(text.c_str())) << Narrow(doc.GetLastErrorMessage());
    CXmlNode a = doc.GetRoot();
    ASSERT_EQ(64, a.GetAttributeCount());
    for (int i = 0; i < 64; ++i) {
        EXPECT_EQ(L"k" + std::to_wstring(i), a.GetAttributeName(i));
        EXPECT_EQ(L"<" + std::to_wstring(i), a.GetAttributeValue(i));
    }
    EXPECT_STREQ(L"", a.GetAttributeName(64));
    EXPECT_STREQ(L"", a.GetAttributeValue(-1));
    WCHAR buffer[8] = {};
    EXPECT_TRUE(a.CopyAttributeValue(L"k63", buffer, 7));
    EXPECT_STREQ(L"<63", buffer);
    EXPECT_FALSE(a.CopyAttributeValue(L"k65", buffer, 7)); // parsed, but beyond the handle's window
    EXPECT_EQ(L"b[last=1]", Dump(a.GetChild()));

    // Attributes past the window must still be well formed.
    std::wstring bad = L"<a";
    for (int i = 0; i < 69; ++i)
        bad += L" k" + std::to_wstring(i) + L"=\"v\"";
    bad += L" k69=v/>";
    EXPECT_FALSE(doc.LoadFromString(bad.c_str()));
    EXPECT_STREQ(L"Expected attribute value", doc.GetLastErrorMessage());
}

TEST(XmlParse, CopyAttributeValueFillsAndBounds)
{
    CXmlDocument doc(L"<a short=\"abc\" long=\"abcdef\" Short=\"X\"/>");
    CXmlNode a = doc.GetRoot();
    struct Case { const wchar_t* name; SIZE_T size; bool found; const wchar_t expected[9]; };
    const Case cases[] = {
        { L"short", 5, true, { L'a', L'b', L'c', 0, 0, L'#', L'#', L'#', 0 } },
        { L"long", 4, true, { L'a', L'b', L'c', L'd', L'#', L'#', L'#', L'#', 0 } }, // no terminator written
        { L"long", 6, true, { L'a', L'b', L'c', L'd', L'e', L'f', L'#', L'#', 0 } },
        { L"Short", 8, true, { L'X', 0, 0, 0, 0, 0, 0, 0, 0 } },
        { L"SHORT", 8, false, { L'#', L'#', L'#', L'#', L'#', L'#', L'#', L'#', 0 } },
    };
    for (const Case& c : cases) {
        WCHAR buffer[9];
        for (int i = 0; i < 8; ++i)
            buffer[i] = L'#';
        buffer[8] = 0;
        EXPECT_EQ(c.found, a.CopyAttributeValue(c.name, buffer, c.size)) << Narrow(c.name);
        EXPECT_EQ(0, memcmp(c.expected, buffer, sizeof(buffer))) << Narrow(c.name) << " " << c.size;
    }
}

TEST(XmlParse, InvalidHandleAnswersNeutrally)
{
    CXmlNode node;
    WCHAR buffer[4] = {};
    EXPECT_FALSE(node.IsValid());
    EXPECT_EQ(nullptr, node.GetName());
    EXPECT_FALSE(node.GetChild().IsValid());
    EXPECT_FALSE(node.GetSibling().IsValid());
    EXPECT_FALSE(node.HasChildren());
    EXPECT_FALSE(node.HasAttributes());
    EXPECT_EQ(0, node.GetAttributeCount());
    EXPECT_EQ(nullptr, node.GetAttributeName(0));
    EXPECT_EQ(nullptr, node.GetAttributeValue(0));
    EXPECT_FALSE(node.CopyAttributeValue(L"x", buffer, 3));
}

TEST(XmlParse, RecordsFollowDocumentOrderAcrossTableGrowth)
{
    // Enough elements to grow the table several times (500, 1250, 2375, ...).
    std::wstring text = L"<Window>";
    for (int i = 0; i < 3000; ++i)
        text += L"<Item id=\"" + std::to_wstring(i) + L"\"><Label text=\"" + std::to_wstring(i) + L"\"/></Item>";
    text += L"</Window>";
    CXmlDocument doc(text.c_str());
    ASSERT_TRUE(doc.IsLoaded()) << Narrow(doc.GetLastErrorMessage());
    int i = 0;
    for (CXmlNode item = doc.GetRoot().GetChild(); item.IsValid(); item = item.GetSibling(), ++i) {
        ASSERT_STREQ(L"Item", item.GetName());
        ASSERT_EQ(std::to_wstring(i), item.GetAttributeValue(L"id"));
        ASSERT_EQ(std::to_wstring(i), item.GetChild().GetAttributeValue(L"text"));
        ASSERT_FALSE(item.GetChild().GetSibling().IsValid());
    }
    EXPECT_EQ(3000, i);
}

std::wstring Nested(int depth)
{
    std::wstring text;
    for (int i = 0; i < depth; ++i)
        text += L"<a>";
    for (int i = 0; i < depth; ++i)
        text += L"</a>";
    return text;
}

TEST(XmlParse, NestingDepthIsBounded)
{
    CXmlDocument doc;
    ASSERT_TRUE(doc.LoadFromString(Nested(CXmlDocument::MaxDepth).c_str()));
    int depth = 0;
    for (CXmlNode n = doc.GetRoot(); n.IsValid(); n = n.GetChild())
        ++depth;
    EXPECT_EQ(static_cast<int>(CXmlDocument::MaxDepth), depth);

    // One level more, and the deep document that would overflow a recursive parser's stack.
    const int tooDeep[] = { CXmlDocument::MaxDepth + 1, 100000 };
    for (int levels : tooDeep) {
        EXPECT_FALSE(doc.LoadFromString(Nested(levels).c_str())) << levels;
        EXPECT_STREQ(L"Elements nested too deeply", doc.GetLastErrorMessage());
        EXPECT_EQ(L"a>", std::wstring(doc.GetLastErrorLocation()).substr(0, 2)); // the element one level too deep
        EXPECT_FALSE(doc.IsLoaded());
    }
}

TEST(XmlParse, ReloadingReplacesTheDocument)
{
    CXmlDocument doc(L"<a><b/></a>");
    ASSERT_EQ(L"a{b}", Dump(doc.GetRoot()));
    EXPECT_TRUE(doc.LoadFromString(L"<c/>"));
    EXPECT_EQ(L"c", Dump(doc.GetRoot()));
    EXPECT_FALSE(doc.LoadFromString(L"<c"));
    EXPECT_FALSE(doc.IsLoaded());
    EXPECT_TRUE(doc.LoadFromString(L"<d/>"));
    EXPECT_STREQ(L"", doc.GetLastErrorMessage()); // a new parse clears the old error
    doc.Release();
    EXPECT_FALSE(doc.IsLoaded());
    EXPECT_FALSE(doc.GetRoot().IsValid());
}

// Text that lives in the document itself (an element's decoded value holding markup) is copied
// before the old document is released. The text is large enough for its buffer to be given back
// to the system when freed, so reading it afterwards would fault.
TEST(XmlParse, ReloadingFromTheDocumentsOwnText)
{
    const std::wstring inner = L"<Inner name=\"" + std::wstring(400000, L'n') + L"\"><Leaf/></Inner>";
    std::wstring escaped;
    for (wchar_t c : inner)
        escaped += c == L'<' ? L"&lt;" : c == L'>' ? L"&gt;" : c == L'"' ? L"&quot;" : std::wstring(1, c);
    CXmlDocument doc((L"<Outer>" + escaped + L"</Outer>").c_str());
    ASSERT_EQ(inner, doc.GetRoot().GetValue());
    ASSERT_TRUE(doc.LoadFromString(doc.GetRoot().GetValue())) << Narrow(doc.GetLastErrorMessage());
    EXPECT_EQ(L"Inner[name=" + std::wstring(400000, L'n') + L"]{Leaf}", Dump(doc.GetRoot()));

    // The same for bytes: the document's text read back as UTF-16 with its mark.
    CXmlDocument wide((L"<Outer>\xFEFF&lt;Leaf n=&quot;" + std::wstring(400000, L'n') + L"&quot;/&gt;</Outer>").c_str());
    const wchar_t* value = wide.GetRoot().GetValue();
    ASSERT_TRUE(wide.LoadFromMemory(reinterpret_cast<const BYTE*>(value), static_cast<DWORD>(wcslen(value) * 2),
                                    SkinUI::EncodingUnicode))
        << Narrow(wide.GetLastErrorMessage());
    EXPECT_EQ(L"Leaf[n=" + std::wstring(400000, L'n') + L"]", Dump(wide.GetRoot()));

    // And for a file name taken from the document: it names no file, but is read before the release.
    CXmlDocument named((L"<Include source=\"" + std::wstring(400000, L'f') + L".xml\"/>").c_str());
    EXPECT_FALSE(named.LoadFromFile(named.GetRoot().GetAttributeValue(L"source")));
    EXPECT_STREQ(L"Error opening file", named.GetLastErrorMessage());
}

} // namespace

namespace {

// Walks every element and attribute; answers the number of elements.
int WalkAll(CXmlNode node, int depth)
{
    int count = 0;
    for (; node.IsValid(); node = node.GetSibling()) {
        ++count;
        EXPECT_NE(nullptr, node.GetName());
        for (int i = 0; i < node.GetAttributeCount(); ++i) {
            EXPECT_NE(nullptr, node.GetAttributeName(i));
            EXPECT_NE(nullptr, node.GetAttributeValue(i));
        }
        if (depth < CXmlDocument::MaxDepth)
            count += WalkAll(node.GetChild(), depth + 1);
    }
    return count;
}

} // namespace

// Every prefix and many single-unit mutations of a layout either load into a walkable tree or
// fail with a message; none may crash, hang or read past the text.
TEST(XmlParse, TruncatedAndMutatedLayoutsLoadOrFailCleanly)
{
    const std::wstring layout =
        L"<?xml version=\"1.0\"?><!-- skin -->\r\n<Window size=\"720,480\" caption=\"&lt;x&gt;\">\r\n"
        L"  <Font id=\"0\" name=\"Tahoma\"/>\r\n  <VerticalLayout bkimage=\"file='a.png' corner='4,4,4,4'\">\r\n"
        L"    <Button name=\"next\" text=\"Next &amp; go\" />\r\n    <Label text=\"\u00e9\u0301\">t&quot;</Label>\r\n"
        L"  </VerticalLayout>\r\n</Window>\r\n";
    const wchar_t replacements[] = { L'<', L'>', L'/', L'"', L'=', L'&', L' ', L'!', L'?', L'-', L'x', L'\u0301' };
    unsigned state = 99;
    for (size_t cut = 0; cut <= layout.size(); ++cut) {
        CXmlDocument doc;
        const std::wstring prefix = layout.substr(0, cut);
        if (doc.LoadFromString(prefix.c_str()))
            WalkAll(doc.GetRoot(), 1);
        else
            EXPECT_STRNE(L"", doc.GetLastErrorMessage()) << cut;
        for (int m = 0; m < 4; ++m) {
            state = state * 1103515245u + 12345u;
            std::wstring mutated = layout;
            mutated[(state >> 8) % mutated.size()] = replacements[(state >> 20) % 12];
            if (doc.LoadFromString(mutated.c_str())) {
                WalkAll(doc.GetRoot(), 1); // a mutation may also hide everything in a comment
            } else {
                EXPECT_STRNE(L"", doc.GetLastErrorMessage());
                EXPECT_EQ(std::wstring::npos, std::wstring(doc.GetLastErrorLocation()).find(L'\xFFFF')); // nothing read past the end
            }
        }
        if (HasFailure())
            break;
    }
    EXPECT_EQ(5, WalkAll(CXmlDocument(layout.c_str()).GetRoot(), 1));
}

namespace {

// Where a name starting at `s` ends when stepped over with the platform's CharNextW.
size_t PlatformNameEnd(const wchar_t* s)
{
    const wchar_t* p = s;
    while (*p != L'\0' && (iswalnum(*p) != 0 || *p == L'_' || *p == L':'))
        p = CharNextW(p);
    return static_cast<size_t>(p - s);
}

} // namespace

// Names end where stepping with CharNextW ends them: a combining mark that the platform keeps with a
// name character belongs to the name. (Wine's CharNextW keeps no marks, Windows' does: the expected
// names come from the platform itself.)
TEST(XmlParse, NamesEndWhereCharNextWEndsThem)
{
    const wchar_t* const names[] = {
        L"ab", L"\u00e9t\u00e9", L"a\u0301", L"a\u0301b", L"\u0430\u0301\u0431", L"x\u20dd",
        L"\u6807\u0301", L"a\u0301\u0302", L"a\U0001F600", L"_:\u00e9",
    };
    for (const wchar_t* name : names) {
        const std::wstring n(name);
        const size_t end = PlatformNameEnd((n + L" q=\"1\"/>").c_str());
        SCOPED_TRACE(Narrow(n));

        CXmlDocument element;
        const bool loaded = element.LoadFromString((L"<" + n + L" q=\"1\"/>").c_str());
        if (end == n.size()) {
            ASSERT_TRUE(loaded) << Narrow(element.GetLastErrorMessage());
            EXPECT_EQ(n, element.GetRoot().GetName());
            EXPECT_STREQ(L"1", element.GetRoot().GetAttributeValue(L"q"));
        } else if (loaded) {
            EXPECT_EQ(n.substr(0, end), element.GetRoot().GetName());
        }

        CXmlDocument attribute;
        const bool attributeLoaded = attribute.LoadFromString((L"<e " + n + L"=\"1\"/>").c_str());
        if (PlatformNameEnd((n + L"=").c_str()) == n.size()) {
            ASSERT_TRUE(attributeLoaded) << Narrow(attribute.GetLastErrorMessage());
            EXPECT_EQ(n, attribute.GetRoot().GetAttributeName(0));
        } else {
            EXPECT_FALSE(attributeLoaded);
            EXPECT_STREQ(L"Error while parsing attributes", attribute.GetLastErrorMessage());
        }
    }

    // A mark after a blank: kept with the blank by the platform, it is skipped with it.
    const wchar_t* const afterBlank = L" \u0301x=\"1\"/>";
    CXmlDocument doc;
    const bool loaded = doc.LoadFromString((std::wstring(L"<e") + afterBlank).c_str());
    if (CharNextW(afterBlank) == afterBlank + 2) {
        ASSERT_TRUE(loaded) << Narrow(doc.GetLastErrorMessage());
        EXPECT_STREQ(L"x", doc.GetRoot().GetAttributeName(0));
    } else if (loaded) {
        EXPECT_STRNE(L"x", doc.GetRoot().GetAttributeName(0));
    }
}
