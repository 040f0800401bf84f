// The checker: the demo skin checks clean at every DPI; a skin broken one way gets the one finding
// that names the break, at its place.
#include <gtest/gtest.h>

#include <string>
#include "preview/SkinCheck.h"
#include "tests/core/ZipWriter.h"
#include "tests/preview/PreviewTestUtil.h"

using namespace VantrelPreview;
using namespace PreviewTest;

namespace {

// Keeps the characters 32 to 126 and turns each other one into '?', so a message can be printed
// whatever script it quotes. The cost is that two texts differing only in such characters come out
// the same. ZipOf also takes its entry names from here, so a skin file with a name outside ASCII
// would be packed under a changed name.
std::string Narrow(const std::wstring& w)
{
    std::string s;
    for (wchar_t c : w)
        s += (c >= 32 && c < 127) ? static_cast<char>(c) : '?';
    return s;
}

// Puts each finding's Format() text on a line of its own, in the order of the list. Two results
// with equal strings therefore agree in number, order and printable text, which is how the folder
// check and the zip check are compared below.
std::string All(const Findings& findings)
{
    std::string text;
    for (const Finding& f : findings)
        text += Narrow(f.Format()) + "\n";
    return text;
}

// Line (from 1) of the first occurrence of marker in text, 0 when it is not there.
int LineOf(const std::string& text, const std::string& marker)
{
    const size_t at = text.find(marker);
    if (at == std::string::npos)
        return 0;
    // Counts the line breaks before the match, so a marker that spans lines answers the line it
    // starts on: "<Control/>\n</Window>" gives the line of <Control/>, not that of the closing
    // tag.
    int line = 1;
    for (size_t i = 0; i < at; ++i)
        line += text[i] == '\n' ? 1 : 0;
    return line;
}

// One way to break the demo skin: its English layout with one text replaced (or extra files),
// and the finding that must come of it.
struct Broken {
    // Names the row in each failure message, since all rows run inside one test.
    const char* what;
    // Must occur in the demo layout, and only its first occurrence is replaced, so it needs enough
    // text around it to hit the intended element.
    const char* from;           // replaced in layout-1033.xml (empty: the layout stays)
    const char* to;
    const wchar_t* extraFile;   // a file written (or, with empty bytes, removed) beside it
    // May be null with extraFile set; the row's own layout text is then written under that name.
    const char* extraBytes;
    Severity severity;
    const wchar_t* file;        // where the finding points
    // Looked up after the break is made, so it has to be text of the broken file, such as "<Lable"
    // and not "<Label". The first occurrence counts here too, which is why some markers carry on
    // into the next attribute or line.
    const char* lineMarker;     // its line is the line of this text in that file (null: no line)
    // Searched for as a substring, so a row can leave out parts that depend on the rest of the
    // layout.
    const wchar_t* message;     // a part of the message
};

// The skin folder's files packed into one zip beside it (as an author packs it); answers its path.
std::wstring ZipOf(const SkinCopy& skin)
{
    // Packs only the files directly in the folder. The archive lies beside the folder and not in
    // it, so a second call does not pack the first archive. SkinCopy's destructor does not remove
    // it either; the caller has to delete it.
    SkinUITest::ZipWriter zip;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((skin.folder() + L"\\*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                zip.Add(Narrow(data.cFileName), ReadBytes(skin.path(data.cFileName)), SkinUITest::ZipWriter::Stored);
        } while (FindNextFileW(find, &data));
        FindClose(find);
    }
    const std::wstring path = skin.folder() + L".zip";
    WriteBytes(path, zip.Build());
    return path;
}

const Broken kBroken[] = {
    {"icon button without a name",
     "name=\"close\" accname=\"Close\" float=\"1,0,1,0\" pos=\"-48,8,-16,40\" keyboard=\"false\" text=\"\" tooltip=\"Close\"",
     "name=\"close\" float=\"1,0,1,0\" pos=\"-48,8,-16,40\" keyboard=\"false\" text=\"\"", nullptr, nullptr,
     Severity::Warning, L"layout-1033.xml", "<Button name=\"close\"", L"<Button> shows only a picture: give it an accname"},
    {"logo without a name", "name=\"brandLogo\" accname=\"Vantrel\"", "name=\"brandLogo\"", nullptr, nullptr,
     Severity::Warning, L"layout-1033.xml", "<BrandImage", L"<BrandImage> shows only a picture"},
    {"xml error", "</HorizontalLayout>\n      <!--", "</HorizontalLayot>\n      <!--", nullptr, nullptr,
     Severity::Error, L"layout-1033.xml", "</HorizontalLayot>", L"Unmatched closing tag"},
    {"not utf-8", "A calm, modern", "A calm\xFF modern", nullptr, nullptr, Severity::Error, L"layout-1033.xml",
     "A calm\xFF", L"not UTF-8 text (byte 0xFF)"},
    {"required control", "name=\"details\"", "name=\"detail\"", nullptr, nullptr, Severity::Error,
     L"layout-1033.xml", nullptr, L"no control named \"details\""},
    {"page container", "name=\"finishControls\"", "name=\"finish\"", nullptr, nullptr, Severity::Error,
     L"layout-1033.xml", nullptr, L"no control named \"finishControls\""},
    {"kind",
     "<Progress name=\"progress\" accname=\"Progress\" height=\"8\" min=\"0\" max=\"100\" value=\"0\" "
     "bkimage=\"file='progress_track.png' corner='4,4,4,4'\" foreimage=\"file='progress_fill.png' corner='4,4,4,4'\"",
     "<Label name=\"progress\" accname=\"Progress\" height=\"8\" bkimage=\"file='progress_track.png' corner='4,4,4,4'\"", nullptr, nullptr,
     Severity::Error,
     L"layout-1033.xml", "<Label name=\"progress\"", L"\"progress\" is a <Label>; the plug-in drives it as a <Progress>"},
    {"unknown element", "<Label text=\"Destination folder\"", "<Lable text=\"Destination folder\"", nullptr, nullptr,
     Severity::Error, L"layout-1033.xml", "<Lable", L"unknown element <Lable> (did you mean \"Label\"?)"},
    {"missing image", "file='edit_hot.png'", "file='edit_hott.png'", nullptr, nullptr, Severity::Error,
     L"layout-1033.xml", "edit_hott.png", L"\"edit_hott.png\", which is not in the skin folder (did you mean \"edit_hot.png\"?)"},
    {"undecodable image", "", "", L"details_bg.png", "not a picture", Severity::Error, L"layout-1033.xml",
     "details_bg.png", L"\"details_bg.png\" does not decode"},
    {"draw string quotes", "file='details_bg.png' corner='9,9,9,9'", "file=&quot;details_bg.png&quot;", nullptr,
     nullptr, Severity::Error, L"layout-1033.xml", "file=&quot;details_bg", L"not in single quotes"},
    {"draw string separator", "file='progress_track.png' corner='4,4,4,4'", "file='progress_track.png',corner='4,4,4,4'",
     nullptr, nullptr, Severity::Error, L"layout-1033.xml", "progress_track.png',", L"only blanks may separate"},
    {"draw string key", "file='details_bg.png' corner='9,9,9,9'", "file='details_bg.png' cornr='9,9,9,9'", nullptr,
     nullptr, Severity::Error, L"layout-1033.xml", "cornr=", L"unknown draw-string key \"cornr\" (did you mean \"corner\"?)"},
    {"draw string numbers", "file='details_bg.png' corner='9,9,9,9'", "file='details_bg.png' corner='9,9'", nullptr,
     nullptr, Severity::Error, L"layout-1033.xml", "corner='9,9'", L"corner='9,9' is not four integers"},
    {"font face", "name=\"Segoe UI\" size=\"26\"", "name=\"No Such Face 17\" size=\"26\"", nullptr, nullptr,
     Severity::Warning, L"layout-1033.xml", "No Such Face 17", L"\"No Such Face 17\" is not installed"},
    {"font id", "font=\"4\" textcolor=\"#FFFFFFFF\"", "font=\"9\" textcolor=\"#FFFFFFFF\"", nullptr, nullptr,
     Severity::Error, L"layout-1033.xml", "font=\"9\"", L"font 9 is not defined by any <Font id=\"9\">"},
    {"outside the window", "pos=\"-48,8,-16,40\"", "pos=\"-48,8,32,40\"", nullptr, nullptr, Severity::Error,
     L"layout-1033.xml", "name=\"close\"", L"\"close\" lies outside the window on pages"},
    {"overlap", "<Button name=\"back\" text=\"Back\" width=\"104\"/>",
     "<Button name=\"back\" text=\"Back\" width=\"104\" padding=\"0,0,-60,0\"/>", nullptr, nullptr, Severity::Error,
     L"layout-1033.xml", "name=\"next\"", L"\"next\" overlaps \"back\" on pages license, directory"},
    {"second root control", "  </HorizontalLayout>\n</Window>", "  </HorizontalLayout>\n  <Control/>\n</Window>",
     nullptr, nullptr, Severity::Error, L"layout-1033.xml", "<Control/>\n</Window>", L"only the first control under the root"},
    {"label holds children", "<Label name=\"space\" text=\"\" font=\"5\" textcolor=\"#FF5B6475\" height=\"20\"/>",
     "<Label name=\"space\" text=\"\" font=\"5\" textcolor=\"#FF5B6475\" height=\"20\"><Control/></Label>", nullptr,
     nullptr, Severity::Error, L"layout-1033.xml", "<Control/></Label>", L"<Label> holds no controls: <Control>"},
    {"name twice", "<Label name=\"tagline\"", "<Label name=\"productName\"", nullptr, nullptr, Severity::Error,
     L"layout-1033.xml", "<Label name=\"productName\" text=\"A calm", L"the name \"productName\" is used again"},
    {"include missing", "<Control height=\"22\"/>", "<Include source=\"parts.xml\"/>", nullptr, nullptr,
     Severity::Error, L"layout-1033.xml", "<Include", L"names a file that is not in the skin folder"},
    {"include broken", "<Control height=\"22\"/>", "<Include source=\"parts.xml\"/>", L"parts.xml",
     "<Window>\n  <Control height=\"22\">\n</Window>", Severity::Error, L"parts.xml", "</Window>",
     L"Unmatched closing tag"},
    {"default list", "font=&quot;0&quot; textcolor=", "font=&quot;0&quot;  textcolor=", nullptr, nullptr,
     Severity::Error, L"layout-1033.xml", "<Default name=\"Button\"", L"exactly one blank must stand between two pairs"},
    {"unknown attribute", "<Label name=\"space\" text=\"\" font=\"5\" textcolor=",
     "<Label name=\"space\" text=\"\" font=\"5\" textcolr=", nullptr, nullptr, Severity::Error, L"layout-1033.xml",
     "textcolr=", L"<Label> has no attribute \"textcolr\" (did you mean \"textcolor\"?)"},
    {"attribute of a base class", "<Label name=\"space\" text=\"\"", "<Label name=\"space\" text=\"\" normalimage=\"a.png\"",
     nullptr, nullptr, Severity::Error, L"layout-1033.xml", "text=\"\" normalimage=", L"<Label> has no attribute \"normalimage\""},
    {"colour", "textcolor=\"#FF5B6475\" height=\"20\"/>", "textcolor=\"#FF5B647G\" height=\"20\"/>", nullptr, nullptr,
     Severity::Warning, L"layout-1033.xml", "#FF5B647G", L"is \"#FF5B647G\", not a colour #AARRGGBB"},
    {"number", "<Button name=\"back\" text=\"Back\" width=\"104\"/>", "<Button name=\"back\" text=\"Back\" width=\"104px\"/>",
     nullptr, nullptr, Severity::Warning, L"layout-1033.xml", "104px", L"is \"104px\", not a whole number; it reads as 104"},
    {"window attribute", "<Window size=\"720,480\"", "<Window sise=\"720,480\"", nullptr, nullptr, Severity::Error,
     L"layout-1033.xml", "<Window", L"<Window> has no attribute \"sise\" (did you mean \"size\"?)"},
    {"window attribute case", "<Window size=\"720,480\"", "<Window size=\"720,480\" NoActivate=\"true\"", nullptr,
     nullptr, Severity::Error, L"layout-1033.xml", "<Window", L"<Window> has no attribute \"NoActivate\" (did you mean \"noactivate\"?)"},
    {"script of the face", "text=\"Welcome\"", "text=\"\xE6\xAC\xA2\xE8\xBF\x8E\"", nullptr, nullptr, Severity::Warning,
     L"layout-1033.xml", "name=\"title\"", L"has no glyphs for"},
    {"text measures itself", "<VerticalLayout name=\"licenseView\" height=\"158\"", "<VerticalLayout name=\"licenseView\"",
     nullptr, nullptr, Severity::Warning, L"layout-1033.xml", "<Text name=\"licenseText\"",
     L"a multi-line <Text> without both width and height sizes itself"},
    {"layout never picked", "", "", L"layout-01031.xml", nullptr, Severity::Warning, L"layout-01031.xml", nullptr,
     L"the plug-in never picks this file: language 01031 gets layout-1033.xml"},
};

}  // namespace

TEST(SkinCheck, DemoSkinIsCleanAtEveryDpi)
{
    const CheckResult result = CheckSkinFolder(DemoSkin(), CheckOptions());
    // The count shows that the layouts were gone through; an empty list of findings would not tell
    // a clean layout from one that was passed over.
    EXPECT_EQ(12u, result.layouts.size());  // six languages, each with its dark layout
    EXPECT_TRUE(result.findings.empty()) << All(result.findings);
    EXPECT_TRUE(result.badImages.empty());
}

// Each row is written to the one shared folder, checked as a folder and as a zip, and then undone.
// The EXPECT lines let the loop go on to the next row, while a failed ASSERT ends the whole test,
// since a row that could not be set up says nothing about the checker.
TEST(SkinCheck, EachBreakIsFoundAtItsPlace)
{
    SkinCopy skin(L"skin-check");
    CheckOptions options;
    // One DPI does for these rows, as none expects a message that names a DPI.
    options.dpis = {96};
    for (const Broken& c : kBroken) {
        std::string layout = skin.layout();
        // With an empty from, LayoutWith would match at position 0 and insert the replacement
        // there, so such a row keeps the plain layout.
        if (*c.from != '\0') {
            // Works on the text read when the folder was copied, not on the file as it now stands,
            // so the break of the row before is gone.
            layout = skin.LayoutWith(c.from, c.to);
            ASSERT_FALSE(layout.empty()) << c.what << ": the demo layout changed";
        }
        // Written for each row, also where the layout is unchanged, because the file on disk still
        // holds the previous row's break.
        ASSERT_TRUE(skin.Write(L"layout-1033.xml", layout));
        // Has to be read before the extra file is written over it. It stays empty when the file is
        // not there yet, and that decides at the end of the loop between removing and restoring.
        const std::string original = c.extraFile != nullptr ? ReadBytes(skin.path(c.extraFile)) : std::string();
        // Extra bytes null: a copy of the English layout.
        const std::string extra = c.extraFile == nullptr ? std::string() : c.extraBytes != nullptr ? c.extraBytes : layout;
        if (c.extraFile != nullptr) {
            ASSERT_TRUE(skin.Write(c.extraFile, extra));
        }
        // The marker is looked up in the file the finding points to: the extra file if the row
        // names it as such, otherwise the layout. A missing <Include> target, for example, is
        // reported in the layout.
        const std::string pointed = c.extraFile != nullptr && c.file == std::wstring(c.extraFile) ? extra : layout;
        const int line = c.lineMarker != nullptr ? LineOf(pointed, c.lineMarker) : 0;

        const CheckResult result = CheckSkinFolder(skin.folder(), options);
        bool found = false;
        for (const Finding& f : result.findings) {
            // Severity, file, line and message must all fit the same finding; parts spread over
            // several findings do not count.
            found = found || (f.severity == c.severity && f.file == c.file && (line == 0 || f.line == line) &&
                              f.message.find(c.message) != std::wstring::npos);
        }
        EXPECT_TRUE(found) << c.what << ": expected line " << line << " \"" << Narrow(c.message) << "\" in\n"
                           << All(result.findings);
        // One break, one finding (a missing required control also stops the build's other checks).
        EXPECT_EQ(1u, result.findings.size()) << c.what << ":\n" << All(result.findings);
        // The same skin as one zip is checked as the plug-in reads it: the same findings.
        const std::wstring zip = ZipOf(skin);
        // Comparing the joined text also demands the same order of findings from both readers.
        EXPECT_EQ(All(result.findings), All(CheckSkinFolder(zip, options).findings)) << c.what << " (zip)";
        // Removed in each round, because the folder's own cleanup does not reach a file beside it.
        DeleteFileW(zip.c_str());

        // Puts the folder back for the next row. parts.xml and layout-01031.xml are not part of
        // the copy and are deleted again; details_bg.png is, and its picture bytes are written
        // back, as a later row would otherwise get a second finding from the damaged image.
        if (c.extraFile != nullptr && original.empty()) {
            DeleteFileW(skin.path(c.extraFile).c_str());
        } else if (c.extraFile != nullptr) {
            skin.Write(c.extraFile, original);
        }
    }
    // The images that do not load are named, for the previewer's placeholders.
    ASSERT_TRUE(skin.Write(L"layout-1033.xml", skin.LayoutWith("file='edit_hot.png'", "file='gone.png'")));
    const CheckResult result = CheckSkinFolder(skin.folder(), options);
    // The set must hold just this one name, in the form the layout uses and without the folder.
    // The file edit_hot.png is still present but must not appear, since it loads.
    EXPECT_EQ(std::set<std::wstring>{L"gone.png"}, result.badImages);
}

TEST(SkinCheck, FolderLevelProblems)
{
    SkinCopy skin(L"skin-check-folder");
    // The copy was made without allLayouts, so this was its only layout; the images stay behind.
    DeleteFileW(skin.path(L"layout-1033.xml").c_str());
    CheckResult result = CheckSkinFolder(skin.folder(), CheckOptions());
    ASSERT_EQ(1u, result.findings.size()) << All(result.findings);
    EXPECT_NE(std::wstring::npos, result.findings[0].message.find(L"no layout file")) << All(result.findings);

    // skin.layout() still has the English text after the file is deleted, because the constructor
    // read it into memory.
    skin.Write(L"layout-2052.xml", skin.layout());
    result = CheckSkinFolder(skin.folder(), CheckOptions());
    ASSERT_FALSE(result.findings.empty());
    // The finding names the file that is absent, not the one that is there. It must come first in
    // the list; further findings may follow it, so their number is left open here.
    EXPECT_EQ(L"layout-1033.xml", result.findings[0].file);
    EXPECT_NE(std::wstring::npos, result.findings[0].message.find(L"installers in every language")) << All(result.findings);

    result = CheckSkinFolder(skin.folder() + L"\\missing", CheckOptions());
    ASSERT_EQ(1u, result.findings.size());
    EXPECT_NE(std::wstring::npos, result.findings[0].message.find(L"is neither a folder nor a zip skin"));

    // A file that is no zip is refused with the reader's reason.
    ASSERT_TRUE(skin.Write(L"not-a-skin.zip", "just text"));
    // Here the path of a file is passed where the other calls pass a folder. The layout written
    // above lies in the same folder but must not be looked at, so the refusal is the single
    // finding.
    result = CheckSkinFolder(skin.path(L"not-a-skin.zip"), CheckOptions());
    ASSERT_EQ(1u, result.findings.size());
    EXPECT_EQ(Severity::Error, result.findings[0].severity);
    EXPECT_NE(std::wstring::npos, result.findings[0].message.find(L"not a zip archive")) << All(result.findings);
}

TEST(SkinCheck, DarkAndContrastLayoutsBelongToTheirLanguage)
{
    SkinCopy skin(L"skin-check-variants");
    // Gives two variants a base layout to belong to: 1033-dark has the copied layout-1033.xml, and
    // 2052-contrast has the layout-2052.xml written next. Leaving out either base file would make
    // its variant one that is never picked.
    skin.Write(L"layout-1033-dark.xml", skin.layout());
    skin.Write(L"layout-2052.xml", skin.layout());
    skin.Write(L"layout-2052-contrast.xml", skin.layout());
    // German has no layout of its own, so neither has it a dark one.
    skin.Write(L"layout-1031-dark.xml", skin.layout());
    CheckOptions options;
    // All these files hold the English text, also the one for 2052, so comparing translations
    // would have no bearing on which file is picked.
    options.translations = false;
    const CheckResult result = CheckSkinFolder(skin.folder(), options);
    std::vector<std::wstring> unpicked;
    // Only the "never picks" findings are gathered; others do not affect the result.
    for (const Finding& f : result.findings)
        if (f.message.find(L"never picks") != std::wstring::npos)
            unpicked.push_back(f.file);
    // Compared as a whole list, so it checks both ways: the German variant is reported once, and
    // none of the variants with a base layout is.
    EXPECT_EQ(std::vector<std::wstring>{L"layout-1031-dark.xml"}, unpicked) << All(result.findings);
}

TEST(SkinCheck, TranslationsFollowTheEnglishLayout)
{
    // Copies all layouts, since the translations are compared with the English one.
    SkinCopy skin(L"skin-check-languages", true);
    CheckOptions options;
    options.dpis = {96};
    options.geometry = false;
    const std::string chinese = ReadBytes(skin.path(L"layout-2052.xml"));
    const size_t title = chinese.find("name=\"title\" text=\"");
    ASSERT_NE(std::string::npos, title);
    // Moves past the search text, which is 19 characters long, to the first byte of the value. The
    // next quote ends the value, as a quote inside it would have to be written as an entity.
    const size_t textStart = title + std::string("name=\"title\" text=\"").size();
    const size_t textEnd = chinese.find('"', textStart);
    skin.Write(L"layout-2052.xml", chinese.substr(0, textStart) + "Welcome" + chinese.substr(textEnd));
    CheckResult result = CheckSkinFolder(skin.folder(), options);
    ASSERT_EQ(1u, result.findings.size()) << All(result.findings);
    EXPECT_EQ(L"layout-2052.xml", result.findings[0].file);
    // The line may be looked up in the unchanged text because the replacement comes after the
    // marker and cannot move it.
    EXPECT_EQ(LineOf(chinese, "name=\"title\""), result.findings[0].line);
    EXPECT_NE(std::wstring::npos, result.findings[0].message.find(L"keeps the English text \"Welcome\"")) << All(result.findings);

    const size_t version = chinese.find("<Label name=\"version\"");
    ASSERT_NE(std::string::npos, version);
    // Starts from the original Chinese text again, which undoes the English title, so the one
    // finding can only come from the additional control.
    skin.Write(L"layout-2052.xml", chinese.substr(0, version) + "<Control/>" + chinese.substr(version));
    result = CheckSkinFolder(skin.folder(), options);
    ASSERT_EQ(1u, result.findings.size()) << All(result.findings);
    EXPECT_NE(std::wstring::npos, result.findings[0].message.find(L"the controls differ from layout-1033.xml"));
}
