/*
 * Reads a layout and the files it includes as XML, without building a control, and reports what
 * the skin would reject, ignore or read otherwise than it was written. CheckLayout loads the file,
 * checks the window attributes and resource elements, then walks the controls depth first through
 * WalkChildren, which passes includes to CheckInclude and attributes to CheckControl and
 * CheckValue. Uses of fonts and the texts are gathered during the walk and judged at the end by
 * CheckFontsAndTexts, when the font definitions are known. The walk also fills MarkupFacts with
 * the place and name of the controls, and the set of image names that do not load.
 */
#include "preview/CheckMarkup.h"

#include <algorithm>
#include <cwctype>
#include <memory>
#include <windows.h>
#include "plugin/BrandPicture.h"
#include "plugin/SkinDiagnosis.h"
#include "plugin/SkinInputs.h"
#include "plugin/SkinNames.h"
#include "preview/Vocabulary.h"
#include "ui/controls/Control.h"
#include "ui/core/ParseUtil.h"
#include "ui/core/ResourceFiles.h"
#include "ui/core/Win32Handles.h"
#include "ui/draw/DrawEngine.h"
#include "ui/draw/ImageData.h"
#include "ui/markup/DialogBuilder.h"
#include "ui/markup/XmlDocument.h"

namespace VantrelPreview {

namespace {

using SkinUI::CXmlDocument;
using SkinUI::CXmlNode;
using SkinUI::EqualsNoCase;

// A file of the skin as the checker read it: its pristine text (positions are found in it) and
// its parse.
struct Source {
    std::wstring file;
    // Without a byte order mark, and the very text the document parses, so that node offsets point
    // into it.
    std::wstring text;
    CXmlDocument document;

    // Line and column (from 1) of a character offset, as CXmlDocument::GetLineColumn counts
    // them; the line starts are found once, so that placing every control stays linear.
    void Locate(size_t offset, int& line, int& column) const
    {
        if (lineStarts.empty()) {
            lineStarts.push_back(0);
            for (size_t i = 0; i < text.size(); ++i) {
                // In a CR LF pair only the LF ends the line, so the pair counts once, while a CR
                // on its own counts too. For "a", CR, LF, "b" the starts are 0 and 3.
                if (text[i] == L'\n' || (text[i] == L'\r' && (i + 1 >= text.size() || text[i + 1] != L'\n')))
                    lineStarts.push_back(i + 1);
            }
        }
        // An offset past the end is placed at the end of the text.
        const size_t end = offset < text.size() ? offset : text.size();
        const auto after = std::upper_bound(lineStarts.begin(), lineStarts.end(), end);
        const size_t index = static_cast<size_t>(after - lineStarts.begin()) - 1;
        line = static_cast<int>(index) + 1;
        int ignored = 0;
        // Gets the text from the start of the line on, so only the column it returns is of use.
        CXmlDocument::GetLineColumn(text.c_str() + lineStarts[index], end - lineStarts[index], ignored, column);
    }

private:
    // Mutable because the const Locate fills it on demand; one Source must therefore not be
    // located in from several threads at once.
    mutable std::vector<size_t> lineStarts;
};

// A skin file's bytes, from the folder or from the zip mounted for the check.
bool ReadFileBytes(const std::wstring& path, std::string& bytes)
{
    std::vector<BYTE> raw;
    // The size limit of the XML document applies here to pictures as well. An empty file is a
    // success with no bytes, so that Load can tell it from a file that cannot be read.
    const SkinUI::ResourceReadResult result =
        SkinUI::ReadResourceFile(path.c_str(), static_cast<DWORD>(CXmlDocument::MaxFileSize), raw);
    if (result == SkinUI::ResourceEmpty) {
        bytes.clear();
        return true;
    }
    if (result != SkinUI::ResourceReadOk)
        return false;
    bytes.assign(reinterpret_cast<const char*>(raw.data()), raw.size());
    return true;
}

// Asks for the length first and converts in a second call. With flags 0 bytes that are not UTF-8
// do not make the call fail, so Load has to look for them before it comes here.
std::wstring Utf8ToWide(const std::string& bytes)
{
    if (bytes.empty())
        return std::wstring();
    const int n = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(static_cast<size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), &text[0], n);
    return text;
}

// The files of a folder or zip skin (names only), for "did you mean".
std::vector<std::wstring> FolderFiles(const std::wstring& folder)
{
    return SkinUI::ListResourceFiles(folder.c_str(), L"*");
}

// "#" and one to eight hexadecimal digits, as authors write colours.
bool IsColorText(const std::wstring& value)
{
    // The "#" may be missing and fewer than eight digits will do: "#FF8800" and "FF" pass, while
    // "#" alone, nine digits or a colour word do not.
    const size_t start = !value.empty() && value[0] == L'#' ? 1 : 0;
    if (value.size() == start || value.size() - start > 8)
        return false;
    for (size_t i = start; i < value.size(); ++i) {
        if (!iswxdigit(value[i]))
            return false;
    }
    return true;
}

// Accepts an optional minus and decimal digits: "-12" passes, but "", "-", "+5" and "12px" do not.
// The size of the number is not checked.
bool IsIntegerText(const std::wstring& value)
{
    const size_t start = !value.empty() && value[0] == L'-' ? 1 : 0;
    if (value.size() == start)
        return false;
    for (size_t i = start; i < value.size(); ++i) {
        if (value[i] < L'0' || value[i] > L'9')
            return false;
    }
    return true;
}

// Asks the same resource layer that ReadFileBytes reads through, so both agree on what is there.
bool FileExists(const std::wstring& path)
{
    return SkinUI::ResourceFileExists(path.c_str());
}

// Elements that register something for the layout instead of becoming a control. They are compared
// without regard to case, unlike most attribute names of controls below.
bool IsResourceTag(LPCWSTR tag)
{
    return EqualsNoCase(tag, L"Image") || EqualsNoCase(tag, L"Font") || EqualsNoCase(tag, L"Default") ||
           EqualsNoCase(tag, L"MultiLanguage");
}

// Whether a face is installed (or mapped to one by the system's font substitutes).
bool FontFaceExists(const std::wstring& face)
{
    struct Found {
        static int CALLBACK Proc(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM data)
        {
            *reinterpret_cast<bool*>(data) = true;
            // One match answers the question; returning 0 ends the enumeration.
            return 0;
        }
    };
    LOGFONTW lf = {};
    // With DEFAULT_CHARSET the face is looked for in all character sets, not just the system's.
    lf.lfCharSet = DEFAULT_CHARSET;
    // Cuts a longer name to the 31 characters and terminator that lfFaceName holds.
    lstrcpynW(lf.lfFaceName, face.c_str(), LF_FACESIZE);
    bool found = false;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(screen, &lf, &Found::Proc, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}

// The characters of text a face has no glyph for (at most a few, for the message).
std::wstring MissingGlyphs(const std::wstring& face, const std::wstring& text)
{
    LOGFONTW lf = {};
    lf.lfCharSet = DEFAULT_CHARSET;
    // The size hardly matters, since the font is only asked which glyphs it has.
    lf.lfHeight = -16;
    lstrcpynW(lf.lfFaceName, face.c_str(), LF_FACESIZE);
    SkinUI::CFontHandle font(CreateFontIndirectW(&lf));
    HDC screen = GetDC(nullptr);
    std::wstring missing;
    {
        // The block ends the selection before the DC is released, so the DC goes back with its
        // former font and the created font is no longer selected when its handle is deleted.
        SkinUI::CSelectObject selected(screen, font);
        std::vector<WORD> glyphs(text.size());
        // Gives one entry for each UTF-16 unit, with 0xFFFF where the face has no glyph. If the
        // call fails, nothing counts as missing.
        if (GetGlyphIndicesW(screen, text.c_str(), static_cast<int>(text.size()), glyphs.data(),
                             GGI_MARK_NONEXISTING_GLYPHS) != GDI_ERROR) {
            for (size_t i = 0; i < text.size() && missing.size() < 6; ++i) {
                // Letters beyond ASCII are what tells a script's face from another; ASCII and
                // punctuation are in nearly every face (a face without them is a system's quirk).
                const wchar_t c = text[i];
                // Values from 0xD800 to 0xDFFF are halves of a surrogate pair, for which an entry
                // says nothing about the character they form. Each missing letter is listed once,
                // up to six.
                if (glyphs[i] == 0xFFFF && c >= 0x80 && std::iswalpha(c) && (c < 0xD800 || c >= 0xE000) &&
                    missing.find(c) == std::wstring::npos)
                    missing += c;
            }
        }
    }
    ReleaseDC(nullptr, screen);
    return missing;
}

// Serves one layout: the maps below pile up over the walk and are not reset. findings_, badImages_
// and facts_ are references into the caller's data. inFixedScrollView_ and page_ tell where the
// walk stands, and WalkChildren saves and restores them around the children of each control.
class MarkupChecker {
public:
    MarkupChecker(const std::wstring& folder, Findings& findings, std::set<std::wstring>& badImages,
                  MarkupFacts& facts)
        : folder_(folder), findings_(findings), badImages_(badImages), facts_(facts), files_(FolderFiles(folder))
    {
    }

    void CheckLayout(const std::wstring& layoutFile);

private:
    // A font id as it was written and where, kept until the font definitions are all read.
    struct FontUse {
        int id;
        std::wstring file;
        int line;
        int column;
    };
    // A text with the font it asks for; an id below 0 means that neither the element nor its
    // default list names one.
    struct TextUse {
        std::wstring file;
        int line;
        int column;
        std::wstring text;
        int fontId;
    };

    void Report(Severity severity, const Source& source, ULONG offset, const std::wstring& message);
    void ReportAt(Severity severity, const std::wstring& file, int line, int column, const std::wstring& message);
    // Reads and parses a file of the folder; false (reported) when it does not parse.
    bool Load(const std::wstring& file, Source& source, bool layout);
    void CheckWindowAttributes(const Source& source, const CXmlNode& root);
    void CheckResource(const Source& source, const CXmlNode& node);
    void CheckDefault(const Source& source, const CXmlNode& node);
    // Children of parent, built into a control of tag parentTag ("" at the root's level).
    void WalkChildren(const Source& source, const CXmlNode& parent, const std::wstring& parentTag, bool rootLevel,
                      const std::wstring& namedParent, std::vector<std::wstring>& chain);
    void CheckInclude(const Source& source, const CXmlNode& node, const std::wstring& parentTag, bool rootLevel,
                      const std::wstring& namedParent, std::vector<std::wstring>& chain);
    void CheckControl(const Source& source, const CXmlNode& node, const std::wstring& tag, ControlFact& fact);
    // A warning for a control that shows only a picture and has no accname.
    void CheckAccessibleName(const Source& source, const CXmlNode& node, const std::wstring& tag,
                             const ControlFact& fact);
    bool inFixedScrollView_ = false; // the control being checked sits directly in a fixed-height vertical scroll view
    // One attribute value of a tag, wherever it was written (an element or a default list).
    void CheckValue(const Source& source, ULONG offset, const std::wstring& tag, const std::wstring& name,
                    const std::wstring& value, int* fontId);
    void CheckDrawString(const Source& source, ULONG offset, const std::wstring& where, const std::wstring& value);
    void CheckImageFile(const Source& source, ULONG offset, const std::wstring& where, const std::wstring& image);
    void CheckBrandPicture(const Source& source, ULONG offset, const std::wstring& file);
    void CheckFontsAndTexts();

    std::wstring folder_;
    Findings& findings_;
    // Holds image names as the markup spells them, not paths.
    std::set<std::wstring>& badImages_;
    MarkupFacts& facts_;
    // Listed once when the checker is made, as it serves only to suggest similar names.
    std::vector<std::wstring> files_;
    std::map<std::wstring, bool> imageOk_;     // image name -> decodes
    std::set<std::wstring> missingFaces_;      // reported once each
    std::set<std::wstring> includedFiles_;     // checked once each
    // Page container + "/" + control name -> "file:line:column" of its first use: the plug-in looks
    // a name up in the current page's container first, so each page may use a name once.
    std::map<std::wstring, std::wstring> names_;
    std::wstring page_;  // the page container the walk is in, empty outside them
    std::map<std::wstring, std::wstring> defaultLists_;  // tag -> list (for font ids of texts)
    std::vector<FontUse> fontUses_;
    std::vector<TextUse> texts_;
};

// Line and column 0 stand for the file as a whole, as for a file that is missing or empty.
void MarkupChecker::ReportAt(Severity severity, const std::wstring& file, int line, int column,
                             const std::wstring& message)
{
    Finding finding;
    finding.severity = severity;
    finding.file = file;
    finding.line = line;
    finding.column = column;
    finding.message = message;
    findings_.push_back(finding);
}

// The offset counts characters in this source's text, so source must be the file the node came
// from; another one would give a place that has nothing to do with the problem.
void MarkupChecker::Report(Severity severity, const Source& source, ULONG offset, const std::wstring& message)
{
    int line = 0;
    int column = 0;
    source.Locate(offset, line, column);
    ReportAt(severity, source.file, line, column, message);
}

// Gives up at the first thing that leaves no usable tree: a file that is missing, unreadable,
// empty, not UTF-8, not well formed or without an element. A wrong root name or extra elements
// after the root are reported but still return true, so that the rest is checked. With layout
// false the root may have any name, as in an included file.
bool MarkupChecker::Load(const std::wstring& file, Source& source, bool layout)
{
    source.file = file;
    std::string bytes;
    if (!ReadFileBytes(Vantrel::SkinFilePath(folder_, file), bytes)) {
        ReportAt(Severity::Error, file, 0, 0,
                 FileExists(Vantrel::SkinFilePath(folder_, file)) ? L"the file cannot be read (or is larger than 4 MB)"
                                                                  : L"the file is not in the skin folder");
        return false;
    }
    if (bytes.empty()) {
        ReportAt(Severity::Error, file, 0, 0, L"the file is empty");
        return false;
    }
    int line = 0;
    int column = 0;
    unsigned char byte = 0;
    // Runs on the raw bytes, ahead of the conversion, which would pass over a bad byte without a
    // word and lose its place.
    if (Vantrel::LocateBadUtf8(bytes, line, column, byte)) {
        wchar_t hex[8] = {};
        wsprintfW(hex, L"0x%02X", byte);
        ReportAt(Severity::Error, file, line, column,
                 std::wstring(L"the file is not UTF-8 text (byte ") + hex + L"); save it as UTF-8");
        return false;
    }
    source.text = Utf8ToWide(bytes);
    // The byte order mark is an invisible character that would shift the columns of the first line
    // by one.
    if (!source.text.empty() && source.text[0] == 0xFEFF)
        source.text.erase(0, 1);
    // Parses the text just stored, after the mark is gone; editing source.text later would put the
    // places of findings off.
    if (!source.document.LoadFromString(source.text.c_str())) {
        ReportAt(Severity::Error, file, source.document.GetLastErrorLine(), source.document.GetLastErrorColumn(),
                 source.document.GetLastErrorMessage());
        return false;
    }
    CXmlNode root = source.document.GetRoot();
    if (!root.IsValid()) {
        ReportAt(Severity::Error, file, 0, 0, L"the file holds no element");
        return false;
    }
    if (layout && !EqualsNoCase(root.GetName(), L"Window")) {
        Report(Severity::Error, source, root.GetNameOffset(),
               std::wstring(L"the root element is <") + root.GetName() +
                   L">; a layout's root is <Window> (its attributes set up the window)");
    }
    for (CXmlNode extra = root.GetSibling(); extra.IsValid(); extra = extra.GetSibling()) {
        Report(Severity::Warning, source, extra.GetNameOffset(),
               std::wstring(L"<") + extra.GetName() + L"> stands after the root element and is ignored");
    }
    return true;
}

// An included file whose root is not a Window has no window attributes to check, so it is left
// alone here.
void MarkupChecker::CheckWindowAttributes(const Source& source, const CXmlNode& root)
{
    if (!EqualsNoCase(root.GetName(), L"Window"))
        return;
    for (int i = 0; i < root.GetAttributeCount(); ++i) {
        const std::wstring name = root.GetAttributeName(i);
        const std::wstring value = root.GetAttributeValue(i);
        AttributeKind kind;
        if (!LookupWindowAttribute(name, &kind)) {
            Report(Severity::Error, source, root.GetAttributeOffset(i),
                   L"<Window> has no attribute \"" + name + L"\"" + DidYouMean(name, WindowAttributeNames()));
            continue;
        }
        if (kind == AttributeKind::DrawString)
            CheckDrawString(source, root.GetAttributeOffset(i), L"<Window " + name + L">", value);
        // Read with the toolkit's own ParseSize. One bad number is enough for the warning: "0,480"
        // gets it although the height is fine.
        if (EqualsNoCase(name.c_str(), L"size")) {
            const SIZE size = SkinUI::ParseSize(value.c_str());
            if (size.cx <= 0 || size.cy <= 0)
                Report(Severity::Warning, source, root.GetAttributeOffset(i),
                       L"window size \"" + value + L"\" is not a width and a height above 0; the skin takes 720,480");
        }
    }
}

// Gathers the attributes first and then checks what this kind of element needs. An unknown
// attribute is reported and left out, so the checks below treat it as missing.
void MarkupChecker::CheckResource(const Source& source, const CXmlNode& node)
{
    const std::wstring tag = node.GetName();
    std::wstring canonical;
    const std::vector<std::wstring>& known = ResourceAttributeNames(tag, &canonical);
    std::map<std::wstring, std::wstring> values;
    std::map<std::wstring, ULONG> offsets;
    for (int i = 0; i < node.GetAttributeCount(); ++i) {
        std::wstring name = node.GetAttributeName(i);
        bool found = false;
        for (const std::wstring& k : known) {
            if (EqualsNoCase(k.c_str(), name.c_str())) {
                found = true;
                // Takes over the spelling of the vocabulary, so that the lookups below, which are
                // exact, also find an attribute written "Name" or "ID".
                name = k;
            }
        }
        if (!found) {
            Report(Severity::Error, source, node.GetAttributeOffset(i),
                   L"<" + canonical + L"> has no attribute \"" + name + L"\"" + DidYouMean(name, known));
            continue;
        }
        values[name] = node.GetAttributeValue(i);
        offsets[name] = node.GetAttributeOffset(i);
    }
    const ULONG at = node.GetNameOffset();
    if (canonical == L"Image") {
        // Indexing with [] adds an empty entry for a missing key, so the tests for whether an
        // attribute was written at all use count instead.
        if (values[L"name"].empty()) {
            Report(Severity::Error, source, at, L"<Image> without a name registers nothing");
        } else if (values.count(L"restype") == 0) {
            // An image with a restype is not looked for as a file. The offset is known here,
            // because a name that is not empty was stored together with it.
            CheckImageFile(source, offsets[L"name"], L"<Image>", values[L"name"]);
        }
    } else if (canonical == L"Font") {
        // A missing id becomes -1 and so ends in the same error as a negative one.
        const int id = values.count(L"id") ? SkinUI::ParseInt(values[L"id"].c_str()) : -1;
        const std::wstring face = values[L"name"];
        if (id < 0 || face.empty()) {
            Report(Severity::Error, source, at, L"<Font> needs an id of 0 or more and a name; this one registers nothing");
            return;
        }
        // Defining an id twice with the same face passes; only a change of face is reported.
        if (facts_.fontFaces.count(id) != 0 && facts_.fontFaces[id] != face)
            Report(Severity::Warning, source, at,
                   L"font " + std::to_wstring(id) + L" is defined again; the last definition wins");
        facts_.fontFaces[id] = face;
        // A later font marked as default replaces an earlier one in the facts.
        if (SkinUI::ParseBool(values[L"default"].c_str()) || EqualsNoCase(values[L"default"].c_str(), L"true"))
            facts_.defaultFace = face;
        // The conditions run in this order so that a face already reported is not looked up again,
        // and a face enters the set only when it was found missing.
        if (missingFaces_.count(face) == 0 && !FontFaceExists(face) && missingFaces_.insert(face).second)
            Report(Severity::Warning, source, offsets[L"name"],
                   L"font face \"" + face + L"\" is not installed on this system; text falls back to another face");
        if (values.count(L"size") && SkinUI::ParseInt(values[L"size"].c_str()) <= 0)
            Report(Severity::Error, source, offsets[L"size"], L"font size \"" + values[L"size"] + L"\" is not above 0");
    } else if (canonical == L"Default") {
        CheckDefault(source, node);
    } else if (canonical == L"MultiLanguage") {
        if (!values.count(L"id") || SkinUI::ParseInt(values[L"id"].c_str()) < 0 || values[L"value"].empty())
            Report(Severity::Error, source, at, L"<MultiLanguage> needs an id of 0 or more and a value");
    }
}

// Checks that the name stands for a control or for one of the styles of controls the plug-in
// makes, keeps the list for CheckControl, then reads its pairs as strictly as the controls do. A
// break in the form ends the reading, while a bad value or a stray blank is reported and the next
// pair is still read.
void MarkupChecker::CheckDefault(const Source& source, const CXmlNode& node)
{
    const wchar_t* nameText = node.GetAttributeValue(L"name");
    const wchar_t* listText = node.GetAttributeValue(L"value");
    if (nameText == nullptr || *nameText == L'\0') {
        Report(Severity::Error, source, node.GetNameOffset(), L"<Default> without a name applies to nothing");
        return;
    }
    const std::wstring tag = nameText;
    // Findings about the list point at the value attribute; without one they stay at the element's
    // name.
    ULONG at = node.GetNameOffset();
    for (int i = 0; i < node.GetAttributeCount(); ++i) {
        if (EqualsNoCase(node.GetAttributeName(i), L"value"))
            at = node.GetAttributeOffset(i);
    }
    std::wstring canonical = CanonicalControlTag(tag);
    // The styles of the controls the plug-in makes (a row per component, per log line...).
    bool made = false;
    // Style names are compared exactly, and a match sets the element whose attributes the list may
    // use.
    for (const Vantrel::MadeControlStyle& style : Vantrel::kMadeControlStyles) {
        if (tag == style.name) {
            canonical = style.element;
            made = true;
        }
    }
    if (canonical.empty()) {
        Report(Severity::Error, source, node.GetNameOffset(),
               L"<Default name=\"" + tag + L"\"> names no control" + DidYouMean(tag, ControlTags()));
        return;
    }
    if (canonical != tag && !made)
        Report(Severity::Warning, source, node.GetNameOffset(),
               L"<Default name=\"" + tag + L"\"> applies only to elements written <" + tag + L">, not <" + canonical +
                   L">: the name is compared exactly");
    // Kept under the name as written, not the canonical one, because a list applies only to
    // elements spelled the same way. A later list for the same name replaces the earlier one.
    defaultLists_[tag] = listText != nullptr ? listText : L"";
    // The list's form, read as the control reads it: name="value" pairs, one blank between them.
    const std::wstring list = listText != nullptr ? listText : L"";
    // For a="1" b="2" the first round finds the equals sign at 1 and the closing quote at 4. p
    // moves to 5, where the blank must stand, and then to 6, the start of the next name.
    size_t p = 0;
    while (p < list.size()) {
        const size_t equals = list.find(L'=', p);
        if (equals == std::wstring::npos) {
            // Blanks left over at the end are no error; any other remainder without an equals sign
            // is.
            if (list.find_first_not_of(L' ', p) != std::wstring::npos)
                Report(Severity::Error, source, at,
                       L"the default list for <" + tag + L"> stops at \"" + list.substr(p, 20) +
                           L"\": it is name=\"value\" pairs (write &quot; for each quote), one blank between them");
            return;
        }
        std::wstring name = list.substr(p, equals - p);
        // The quote must follow the equals sign directly, so a="1" is read and a= "1" stops the
        // list.
        if (equals + 1 >= list.size() || list[equals + 1] != L'"') {
            Report(Severity::Error, source, at,
                   L"the default list for <" + tag + L"> stops at \"" + list.substr(p, 20) +
                       L"\": it is name=\"value\" pairs (write &quot; for each quote), one blank between them");
            return;
        }
        const size_t close = list.find(L'"', equals + 2);
        if (close == std::wstring::npos) {
            Report(Severity::Error, source, at, L"the default list for <" + tag + L"> ends inside the value of \"" + name + L"\"");
            return;
        }
        // Two blanks between pairs leave one at the front of the next name. Such a pair is not
        // looked up in the vocabulary, and reading goes on after its closing quote.
        if (name.find(L' ') != std::wstring::npos) {
            Report(Severity::Error, source, at,
                   L"the default list for <" + tag + L"> has the name \"" + name +
                       L"\": exactly one blank must stand between two pairs, or the blank becomes part of a name");
        } else {
            // Needed because CheckValue writes a font id through the pointer; the value itself is
            // not used here. The use is still recorded, so an undefined font in a list is reported
            // too.
            int fontId = -1;
            CheckValue(source, at, canonical, name, list.substr(equals + 2, close - equals - 2), &fontId);
        }
        p = close + 1;
        if (p < list.size() && list[p] != L' ') {
            Report(Severity::Error, source, at,
                   L"the default list for <" + tag + L"> stops after \"" + name +
                       L"\": only a blank may stand between two pairs");
            return;
        }
        // Steps over the blank. After the last pair p lands beyond the end, which ends the loop.
        ++p;
    }
}

// Finds out what kind of value the attribute takes on this tag and checks the value by that kind.
// An attribute the tag does not have is an error and its value is not looked at. fontId is written
// for a font attribute alone, so null may be passed only where the attribute cannot be one.
void MarkupChecker::CheckValue(const Source& source, ULONG offset, const std::wstring& tag, const std::wstring& name,
                               const std::wstring& value, int* fontId)
{
    AttributeKind kind;
    if (!LookupAttribute(tag, name, &kind)) {
        Report(Severity::Error, source, offset,
               L"<" + tag + L"> has no attribute \"" + name + L"\"" + DidYouMean(name, AttributeNames(tag)));
        return;
    }
    const std::wstring where = L"<" + tag + L" " + name + L">";
    switch (kind) {
    case AttributeKind::DrawString:
        CheckDrawString(source, offset, where, value);
        break;
    // Whether the id is defined is not asked here, since an included file may still define it
    // later in the walk; the place is kept for CheckFontsAndTexts.
    case AttributeKind::FontId: {
        *fontId = SkinUI::ParseInt(value.c_str());
        int line = 0;
        int column = 0;
        source.Locate(offset, line, column);
        fontUses_.push_back({*fontId, source.file, line, column});
        break;
    }
    case AttributeKind::Boolean:
        // An exact comparison: "True" and "1" get the warning as well.
        if (value != L"true" && value != L"false")
            Report(Severity::Warning, source, offset,
                   where + L" is \"" + value + L"\": only \"true\" is true, every other value is false");
        break;
    case AttributeKind::Color:
        if (!IsColorText(value))
            Report(Severity::Warning, source, offset,
                   where + L" is \"" + value + L"\", not a colour #AARRGGBB");
        break;
    case AttributeKind::Integer:
        // The message shows the number the toolkit's ParseInt makes of the text, so the author
        // sees what the skin will use.
        if (!IsIntegerText(value))
            Report(Severity::Warning, source, offset,
                   where + L" is \"" + value + L"\", not a whole number; it reads as " +
                       std::to_wstring(SkinUI::ParseInt(value.c_str())));
        break;
    default:
        break;
    }
}

// Tests an image once and remembers the result under its name. The first use of a bad image gets
// the exact reason; later ones get a short error at their own place, so each spot that needs a
// change is listed.
void MarkupChecker::CheckImageFile(const Source& source, ULONG offset, const std::wstring& where,
                                   const std::wstring& image)
{
    auto known = imageOk_.find(image);
    if (known != imageOk_.end()) {
        if (!known->second)
            Report(Severity::Error, source, offset, where + L" names the image \"" + image + L"\", which does not load");
        return;
    }
    const std::wstring path = Vantrel::SkinFilePath(folder_, image);
    std::string bytes;
    bool ok = false;
    if (!FileExists(path)) {
        // Not in the skin folder, but found when the name is taken as a path by itself. This is a
        // warning and counts as loading, without a try at decoding it.
        if (FileExists(image)) {
            Report(Severity::Warning, source, offset,
                   where + L" names \"" + image + L"\" outside the skin folder; installers extract only the skin folder");
            ok = true;
        } else {
            Report(Severity::Error, source, offset,
                   where + L" names the image \"" + image + L"\", which is not in the skin folder" +
                       DidYouMean(image, files_));
        }
    } else if (!ReadFileBytes(path, bytes)) {
        Report(Severity::Error, source, offset, where + L": the image \"" + image + L"\" cannot be read");
    } else if (SkinUI::ImageData* data =
                   SkinUI::CDrawEngine::DecodeImage(reinterpret_cast<const BYTE*>(bytes.data()),
                                                    static_cast<DWORD>(bytes.size()))) {
        // The decode is only a test, so the picture is given back at once.
        SkinUI::CDrawEngine::FreeImage(data);
        ok = true;
    } else {
        Report(Severity::Error, source, offset,
               where + L": the image \"" + image + L"\" does not decode (PNG, JPEG, BMP, GIF, PSD, TGA, PIC or PNM)");
    }
    // Stored under the name as written: the same file spelled differently is tested again.
    imageOk_[image] = ok;
    if (!ok)
        badImages_.insert(image);
}

// ReadDrawString takes the value apart. Its problems become errors, its doubts become warnings,
// and the file it names, if any, goes on to CheckImageFile. An empty value is accepted.
void MarkupChecker::CheckDrawString(const Source& source, ULONG offset, const std::wstring& where,
                                    const std::wstring& value)
{
    if (value.empty())
        return;
    DrawStringReport report;
    ReadDrawString(value, &report);
    for (const std::wstring& problem : report.problems)
        Report(Severity::Error, source, offset, where + L": " + problem);
    for (const std::wstring& problem : report.doubts)
        Report(Severity::Warning, source, offset, where + L": " + problem);
    if (!report.file.empty())
        CheckImageFile(source, offset, where, report.file);
}

// Loads the picture through the plug-in's BrandPicture rather than the decoder for skin images.
// The result is neither remembered nor added to badImages_, so a file named twice is loaded twice.
void MarkupChecker::CheckBrandPicture(const Source& source, ULONG offset, const std::wstring& file)
{
    const std::wstring path = Vantrel::SkinFilePath(folder_, file);
    if (!FileExists(path)) {
        Report(Severity::Error, source, offset,
               L"<BrandImage source> names \"" + file + L"\", which is not in the skin folder" + DidYouMean(file, files_));
        return;
    }
    Vantrel::BrandPicture picture;
    if (!picture.Load(path))
        Report(Severity::Error, source, offset, L"<BrandImage source>: \"" + file + L"\" does not load as a picture");
}

// Handles the attributes that do not follow the tag's own vocabulary and leaves the others to
// CheckValue. It fills name, text and font id of the fact. The caller must have set the fact's
// line and column before, as they are copied with the text for the glyph check.
void MarkupChecker::CheckControl(const Source& source, const CXmlNode& node, const std::wstring& tag, ControlFact& fact)
{
    const wchar_t* ownName = node.GetAttributeValue(L"name");
    // Found out before the loop, because the name may be written after the textcolor it affects.
    const bool nativeFrame = ownName != nullptr && wcscmp(ownName, Vantrel::SkinControl::NativePage) == 0;
    for (int i = 0; i < node.GetAttributeCount(); ++i) {
        const std::wstring name = node.GetAttributeName(i);
        const std::wstring value = node.GetAttributeValue(i);
        const ULONG offset = node.GetAttributeOffset(i);
        if (nativeFrame && name == L"textcolor") {
            // The plug-in gives a page shown in this frame its text colour.
            CheckValue(source, offset, L"Label", name, value, nullptr);
            continue;
        }
        if (name == L"cover") {
            // The builder's own attribute; only the exact value makes a cover.
            if (value != L"true" && value != L"false")
                Report(Severity::Warning, source, offset, L"cover=\"" + value + L"\": only \"true\" makes a cover");
            continue;
        }
        if (tag == L"BrandImage" && name == L"source") {
            CheckBrandPicture(source, offset, value);
            continue;
        }
        if (name == L"name" && !value.empty()) {
            int line = 0;
            int column = 0;
            source.Locate(offset, line, column);
            // Outside the page containers page_ is empty and the key is "/next". Inside a
            // container named "finishControls" it would be "finishControls/next", so the two do
            // not clash, while a second "next" in the same container is reported with the place of
            // the first.
            const std::wstring key = page_ + L"/" + value;
            auto first = names_.find(key);
            if (first != names_.end())
                Report(Severity::Error, source, offset,
                       L"the name \"" + value + L"\" is used again (first at " + first->second +
                           L"); the skin finds only the first");
            else
                names_[key] = source.file + L":" + std::to_wstring(line) + L":" + std::to_wstring(column);
            fact.name = value;
        }
        if (name == L"text")
            fact.text = value;
        CheckValue(source, offset, tag, name, value, &fact.fontId);
    }
    // A font from the tag's default list, when the element names none.
    if (fact.fontId < 0) {
        // Looked up by the element name as written, because that is how default lists are matched.
        auto list = defaultLists_.find(node.GetName());
        if (list != defaultLists_.end()) {
            const size_t at = list->second.find(L"font=\"");
            // The match has to start the list or follow a blank, or the tail of a longer attribute
            // name ending in "font" would be taken for it. The 6 skips the name, the equals sign
            // and the quote, so the number is read from its first digit.
            if (at != std::wstring::npos && (at == 0 || list->second[at - 1] == L' '))
                fact.fontId = SkinUI::ParseInt(list->second.c_str() + at + 6);
        }
    }
    // Multi-line texts measure their height unless both sizes are fixed, moving what follows.
    const bool multiline = tag == L"Text" || (node.GetAttributeValue(L"multiline") != nullptr &&
                                              wcscmp(node.GetAttributeValue(L"multiline"), L"true") == 0);
    // A pos settles the size alone; otherwise width and height are both needed, and one of them is
    // not enough.
    const bool fixed = node.GetAttributeValue(L"pos") != nullptr ||
                       (node.GetAttributeValue(L"width") != nullptr && node.GetAttributeValue(L"height") != nullptr);
    // A text directly in a scroll view of fixed height may grow, since the view takes up the extra
    // height, and a floating one is exempt too.
    if (multiline && !fixed && !inFixedScrollView_ && node.GetAttributeValue(L"float") == nullptr)
        Report(Severity::Warning, source, node.GetNameOffset(),
               L"a multi-line <" + tag + L"> without both width and height sizes itself to its text, "
               L"moving what follows it: give it both");
    if (!fact.text.empty()) {
        texts_.push_back({source.file, fact.line, fact.column, fact.text, fact.fontId});
    }
    CheckAccessibleName(source, node, tag, fact);
}

// Comes after the attributes have been read, since it relies on the name and text in the fact. A
// tooltip spares a Button the warning, but not a BrandImage or GifAnim, for which only an accname
// counts.
void MarkupChecker::CheckAccessibleName(const Source& source, const CXmlNode& node, const std::wstring& tag,
                                        const ControlFact& fact)
{
    // A screen reader names a control by its text; a picture without an accname goes unread.
    const wchar_t* accname = node.GetAttributeValue(L"accname");
    if (accname != nullptr && *accname != L'\0')
        return;
    const wchar_t* tooltip = node.GetAttributeValue(L"tooltip");
    // "next", "back", "cancel" and the bound controls (the finish page's link) take the installer's
    // texts; any other button without text is only a picture.
    bool textFromWizard = fact.name == Vantrel::SkinControl::Next || fact.name == Vantrel::SkinControl::Back ||
                          fact.name == Vantrel::SkinControl::Cancel;
    // Names the plug-in binds to wizard texts count the same way, so such a Button without text of
    // its own is not taken for an icon.
    for (const wchar_t* bound : Vantrel::kBoundOnlyNames)
        textFromWizard = textFromWizard || fact.name == bound;
    const bool iconButton = tag == L"Button" && fact.text.empty() && !textFromWizard &&
                            (tooltip == nullptr || *tooltip == L'\0');
    if (iconButton || tag == L"BrandImage" || tag == L"GifAnim")
        Report(Severity::Warning, source, node.GetNameOffset(),
               L"<" + tag + L"> shows only a picture: give it an accname, or screen readers cannot name it");
}

// Checks the included file as if its controls stood in place of the Include, which is why the
// parent's tag, root level and named parent are handed through. The chain lists the files being
// walked, from the layout inward. If layout.xml includes a.xml and that includes layout.xml, the
// chain holds both names at the second Include and the walk stops there instead of recursing
// without end.
void MarkupChecker::CheckInclude(const Source& source, const CXmlNode& node, const std::wstring& parentTag,
                                 bool rootLevel, const std::wstring& namedParent, std::vector<std::wstring>& chain)
{
    const wchar_t* sourceText = node.GetAttributeValue(L"source");
    for (int i = 0; i < node.GetAttributeCount(); ++i) {
        const std::wstring name = node.GetAttributeName(i);
        if (name != L"source" && name != L"count")
            Report(Severity::Error, source, node.GetAttributeOffset(i),
                   L"<Include> has no attribute \"" + name + L"\"" + DidYouMean(name, {L"source", L"count"}));
    }
    if (sourceText == nullptr || *sourceText == L'\0') {
        Report(Severity::Error, source, node.GetNameOffset(), L"<Include> without a source includes nothing");
        return;
    }
    const wchar_t* countText = node.GetAttributeValue(L"count");
    // Only a warning: the file is still loaded and checked below.
    if (countText != nullptr && SkinUI::ParseInt(countText) <= 0)
        Report(Severity::Warning, source, node.GetNameOffset(), L"<Include count=\"" + std::wstring(countText) +
                                                                    L"\"> includes nothing");
    const std::wstring file = sourceText;
    for (const std::wstring& open : chain) {
        // Compared without regard to case, as Windows file names are, so "A.xml" does not slip
        // past "a.xml".
        if (EqualsNoCase(open.c_str(), file.c_str())) {
            Report(Severity::Error, source, node.GetNameOffset(),
                   L"\"" + file + L"\" includes itself (through " + chain.back() +
                       L"); the build repeats it until a nesting bound stops it");
            return;
        }
    }
    if (!FileExists(Vantrel::SkinFilePath(folder_, file))) {
        Report(Severity::Error, source, node.GetNameOffset(),
               L"<Include source=\"" + file + L"\"> names a file that is not in the skin folder" +
                   DidYouMean(file, files_));
        return;
    }
    std::unique_ptr<Source> included(new Source);
    if (!Load(file, *included, false))
        return;
    // True the first time this name is included, whichever file the Include stands in.
    const bool first = includedFiles_.insert(file).second;
    CXmlNode root = included->document.GetRoot();
    // Stays in the chain for just this walk. The same file may therefore be included twice side by
    // side, and only nesting in itself is an error.
    chain.push_back(file);
    // Its resources and window attributes count as the layout's; its controls land in the
    // Include's parent. Checked once, however often it is included; its controls count each time.
    if (first)
        CheckWindowAttributes(*included, root);
    // Marks where this file's findings begin. For a repeated include they are cut off again below,
    // so nothing is told twice, while the controls added to the facts stay.
    const size_t before = findings_.size();
    for (CXmlNode child = root.GetChild(); child.IsValid(); child = child.GetSibling()) {
        if (IsResourceTag(child.GetName()))
            CheckResource(*included, child);
    }
    WalkChildren(*included, root, parentTag, rootLevel, namedParent, chain);
    if (!first)
        findings_.resize(before);
    // Undoes the push above; an early return between the two would leave the file listed as open
    // and turn later includes of it into false errors.
    chain.pop_back();
}

// Takes the children in written order. An Include or TreeNode passes its children to a further
// walk, an unknown element is skipped with its content, and any other element becomes a
// ControlFact whose own children are walked next. namedParent is the nearest ancestor with a name,
// handed down unchanged through unnamed controls.
void MarkupChecker::WalkChildren(const Source& source, const CXmlNode& parent, const std::wstring& parentTag,
                                 bool rootLevel, const std::wstring& namedParent, std::vector<std::wstring>& chain)
{
    const bool container = rootLevel || ControlHoldsChildren(parentTag);
    int builtAtRoot = 0;
    for (CXmlNode node = parent.GetChild(); node.IsValid(); node = node.GetSibling()) {
        const std::wstring written = node.GetName();
        if (IsResourceTag(written.c_str())) {
            if (!rootLevel)
                Report(Severity::Warning, source, node.GetNameOffset(),
                       L"<" + written + L"> counts only as a child of the root element; here it is ignored");
            continue;
        }
        if (EqualsNoCase(written.c_str(), L"Include")) {
            CheckInclude(source, node, parentTag, rootLevel, namedParent, chain);
            continue;
        }
        if (EqualsNoCase(written.c_str(), L"TreeNode")) {
            WalkChildren(source, node, L"TreeNode", false, namedParent, chain);
            continue;
        }
        std::wstring tag = CanonicalControlTag(written);
        if (tag.empty()) {
            Report(Severity::Error, source, node.GetNameOffset(),
                   L"unknown element <" + written + L">" + DidYouMean(written, ControlTags()) +
                       L"; it is skipped with everything inside it");
            continue;
        }
        const wchar_t* cover = node.GetAttributeValue(L"cover");
        const bool isCover = cover != nullptr && wcscmp(cover, L"true") == 0;
        // A cover is let through even where the parent holds no children. For any other control
        // the loop ends, matching the message that the later elements are not built either.
        if (!rootLevel && !container && !isCover) {
            Report(Severity::Error, source, node.GetNameOffset(),
                   L"<" + parentTag + L"> holds no controls: <" + written +
                       L"> and the elements after it in there are not built");
            break;
        }
        // Tests for exactly 2, so a third and fourth control add no further errors.
        if (rootLevel && ++builtAtRoot == 2)
            Report(Severity::Error, source, node.GetNameOffset(),
                   L"only the first control under the root element is shown: wrap <" + written +
                       L"> and the ones after it into one layout");
        // Both spellings build the control, but default lists are matched by the written one, so
        // the difference is worth a warning.
        if (tag != written)
            Report(Severity::Warning, source, node.GetNameOffset(),
                   L"<" + written + L"> is built as <" + tag + L">, but default lists for <" + tag +
                       L"> do not apply to it: write <" + tag + L">");
        ControlFact fact;
        fact.tag = tag;
        fact.file = source.file;
        // Must come before CheckControl, which copies the place into the list of texts.
        source.Locate(node.GetNameOffset(), fact.line, fact.column);
        fact.namedParent = namedParent;
        CheckControl(source, node, tag, fact);
        // Added before the children are walked, so parents stand ahead of their children in the
        // facts.
        facts_.controls.push_back(fact);
        // The first use of a name wins. An index is kept rather than a pointer, as the vector
        // moves its elements when it grows.
        if (!fact.name.empty() && facts_.byName.count(fact.name) == 0)
            facts_.byName[fact.name] = facts_.controls.size() - 1;
        // Changed only after CheckControl has run, so a page container's own name is filed under
        // what surrounds it and its descendants' names under the container. The old value is put
        // back below.
        const std::wstring outerPage = page_;
        for (const wchar_t* page : Vantrel::kPagesWithControls)
            if (fact.name == std::wstring(page) + Vantrel::SkinControl::PageControlsSuffix)
                page_ = fact.name;
        // A view of fixed height that scrolls vertically: its texts may measure their height.
        const wchar_t* vscroll = node.GetAttributeValue(L"vscrollbar");
        const bool scrolls = vscroll != nullptr && wcscmp(vscroll, L"true") == 0 &&
                             (node.GetAttributeValue(L"height") != nullptr || node.GetAttributeValue(L"pos") != nullptr);
        // Each level sets its own value, so the exemption reaches direct children only: a text in
        // a layout inside the scroll view is checked as usual.
        const bool outer = inFixedScrollView_;
        inFixedScrollView_ = scrolls;
        WalkChildren(source, node, tag, false, fact.name.empty() ? namedParent : fact.name, chain);
        inFixedScrollView_ = outer;
        page_ = outerPage;
    }
}

// Has to run after the walk, because a font may be defined after the place that uses it. It first
// reports ids without a definition, then faces that lack letters of the texts drawn with them.
void MarkupChecker::CheckFontsAndTexts()
{
    for (const FontUse& use : fontUses_) {
        if (use.id >= 0 && facts_.fontFaces.count(use.id) == 0)
            ReportAt(Severity::Error, use.file, use.line, use.column,
                     L"font " + std::to_wstring(use.id) + L" is not defined by any <Font id=\"" +
                         std::to_wstring(use.id) + L"\">; the default font is used");
    }
    // Faces that lack the script of a layout's texts: reported once per face, at its first text.
    std::wstring systemFace;
    {
        // The face of the system's GUI font is assumed when the layout defines neither the text's
        // font nor a default one.
        LOGFONTW lf = {};
        GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
        systemFace = lf.lfFaceName;
    }
    std::set<std::wstring> reported;
    for (const TextUse& use : texts_) {
        if (use.text.find(L"%{") != std::wstring::npos)
            continue;
        // The text's own font comes first, then the default font, then the system face. An id that
        // is not defined takes the same way as none at all.
        auto face = facts_.fontFaces.find(use.fontId);
        const std::wstring name = face != facts_.fontFaces.end()
                                      ? face->second
                                      : (!facts_.defaultFace.empty() ? facts_.defaultFace : systemFace);
        // For a face that is not installed GDI would select a substitute, and the test would then
        // judge the wrong font.
        if (reported.count(name) != 0 || !FontFaceExists(name))
            continue;
        const std::wstring missing = MissingGlyphs(name, use.text);
        if (!missing.empty()) {
            // Entered only when something is missing, so a face that covers one text is still
            // tested with the next.
            reported.insert(name);
            ReportAt(Severity::Warning, use.file, use.line, use.column,
                     L"font \"" + name + L"\" has no glyphs for \"" + missing +
                         L"\" of this text (and maybe others); they show in a fallback face: pick a face with the "
                         L"script's glyphs");
        }
    }
}

// When the file does not load, facts_.parsed is not set. The build check reads that flag and then
// adds no second report about the same failure.
void MarkupChecker::CheckLayout(const std::wstring& layoutFile)
{
    Source source;
    if (!Load(layoutFile, source, true))
        return;
    facts_.parsed = true;
    const CXmlNode root = source.document.GetRoot();
    CheckWindowAttributes(source, root);
    // The resources come before the controls, so that a default list counts for every control
    // here, even one written above it.
    for (CXmlNode child = root.GetChild(); child.IsValid(); child = child.GetSibling()) {
        if (IsResourceTag(child.GetName()))
            CheckResource(source, child);
    }
    // Starts with the layout itself, so that an included file that includes the layout again is
    // caught.
    std::vector<std::wstring> chain(1, layoutFile);
    WalkChildren(source, root, L"", true, L"", chain);
    CheckFontsAndTexts();
}

}  // namespace

// Adds to findings and badImages and keeps nothing between calls. facts should be fresh for each
// layout, since the first entry for a name or a control's index there would otherwise come from an
// earlier one.
void CheckMarkup(const std::wstring& folder, const std::wstring& layoutFile, Findings& findings,
                 std::set<std::wstring>& badImages, MarkupFacts& facts)
{
    MarkupChecker checker(folder, findings, badImages, facts);
    checker.CheckLayout(layoutFile);
}

}  // namespace VantrelPreview
