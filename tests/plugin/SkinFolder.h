/*
 * Gives tests a skin folder on disk and the text of a layout to put into it. SkinFolder writes
 * files into a temporary folder, remembers their paths, and removes them with the folder when it
 * is destroyed. TestLayout only builds a string and touches no file, so a test can alter the text
 * before it hands it to Write.
 */
#pragma once
// A skin folder written by a test: layout files from text, removed again at the end.
#include <string>
#include <vector>
#include <windows.h>
#include "tests/plugin/TestWizard.h"

namespace PluginTest {

class SkinFolder {
public:
    explicit SkinFolder(const wchar_t* name) : folder_(TempFolder(name)) {}
    ~SkinFolder()
    {
        // The files go first, because RemoveDirectoryW removes only an empty folder. A file that
        // was put there without Write would keep the folder in place.
        for (const std::wstring& file : files_)
            DeleteFileW(file.c_str());
        RemoveDirectoryW(folder_.c_str());
    }
    // A copy would delete the files while the other object still uses them.
    SkinFolder(const SkinFolder&) = delete;
    SkinFolder& operator=(const SkinFolder&) = delete;

    // Writes a file of the folder (bytes as given, UTF-8 for layouts).
    void Write(const std::wstring& name, const std::string& bytes)
    {
        std::wstring path = folder_ + name;
        WriteFileBytes(path, bytes);
        // Writing a name again, as tests do to replace a layout, lists its path twice. The second
        // delete then finds nothing and does no harm.
        files_.push_back(path);
    }
    // The folder as Attach takes it: no trailing separator.
    std::wstring path() const { return folder_.substr(0, folder_.size() - 1); }

private:
    // Kept with the trailing separator that TempFolder gives: Write appends names directly to it,
    // and path() cuts off that one character.
    std::wstring folder_;
    std::vector<std::wstring> files_;
};

// A layout with every control the skin looks for, at fixed positions (96 DPI). windowAttributes
// go into the root element (e.g. size="640,400"); omit lists required names to leave out.
inline std::string TestLayout(const std::string& windowAttributes, const std::vector<std::string>& omit = {})
{
    // The name is the key that omit uses, and it is not always the control's own: "brand" stands
    // for brandSidebar, and "finishExtras" for the uninstallControls container. Leaving out a
    // container leaves out its children too. Positions inside a container count from its corner,
    // not from the window's.
    struct Element {
        const char* name;
        const char* xml;
    } const elements[] = {
        {"title", "<Label name=\"title\" float=\"true\" pos=\"20,60,400,90\"/>"},
        {"description", "<Label name=\"description\" float=\"true\" pos=\"20,90,400,110\"/>"},
        {"version", "<Label name=\"version\" float=\"true\" pos=\"20,370,200,390\"/>"},
        {"minimize", "<Button name=\"minimize\" float=\"true\" pos=\"560,8,590,38\"/>"},
        {"brand", "<BrandImage name=\"brandSidebar\" float=\"true\" pos=\"420,60,520,160\" source=\"logo.bmp\"/>"},
        {"welcomeIntro", "<Label name=\"welcomeIntro\" float=\"true\" pos=\"20,120,400,140\"/>"},
        {"directoryControls",
         "<Container name=\"directoryControls\" float=\"true\" pos=\"20,150,400,250\">"
         "<Edit name=\"path\" float=\"true\" pos=\"0,0,300,24\"/>"
         "<Button name=\"browse\" float=\"true\" pos=\"300,0,380,24\"/>"
         "<Label name=\"space\" float=\"true\" pos=\"0,30,300,50\"/></Container>"},
        {"progressControls",
         "<Container name=\"progressControls\" float=\"true\" pos=\"20,150,400,250\">"
         "<Label name=\"status\" float=\"true\" pos=\"0,20,300,40\"/>"
         "<Button name=\"detailsToggle\" float=\"true\" pos=\"300,20,380,40\"/></Container>"},
        {"progress", "<Progress name=\"progress\" float=\"true\" pos=\"20,140,400,148\"/>"},
        {"details", "<Text name=\"details\" float=\"true\" pos=\"20,260,400,330\"/>"},
        {"finishControls",
         "<Container name=\"finishControls\" float=\"true\" pos=\"20,150,400,250\">"
         "<CheckBox name=\"run\" float=\"true\" pos=\"0,0,300,24\"/></Container>"},
        {"finishExtras",
         "<Container name=\"uninstallControls\" float=\"true\" pos=\"20,150,400,250\">"
         "<Label name=\"folder\" float=\"true\" pos=\"0,0,300,20\"/>"
         "<Label name=\"folderLabel\" float=\"true\" pos=\"0,20,300,40\"/>"
         "<Button name=\"link\" float=\"true\" pos=\"0,40,300,60\"/></Container>"},
        {"nativePage",
         "<Container name=\"nativePage\" float=\"true\" pos=\"20,130,560,330\" textcolor=\"#FFE0E0E0\">"
         "</Container>"},
        {"cancel", "<Button name=\"cancel\" float=\"true\" pos=\"210,340,290,370\"/>"},
        {"back", "<Button name=\"back\" float=\"true\" pos=\"300,340,380,370\"/>"},
        {"next", "<Button name=\"next\" float=\"true\" pos=\"390,340,470,370\"/>"},
        {"close", "<Button name=\"close\" float=\"true\" pos=\"480,340,560,370\"/>"},
    };
    // Tests rely on the root's background colour, as the nativePage frame has none of its own.
    // With empty attributes the tag becomes "<Window >", which is still valid XML.
    std::string xml = "<Window " + windowAttributes + ">\r\n<Container name=\"root\" bkcolor=\"#FF102030\">\r\n";
    for (const Element& e : elements) {
        // The key has to match exactly. A name in omit that fits no element is ignored without a
        // message, so a misspelt one yields the full layout.
        bool skip = false;
        for (const std::string& name : omit)
            skip = skip || name == e.name;
        if (!skip)
            xml += std::string(e.xml) + "\r\n";
    }
    return xml + "</Container>\r\n</Window>\r\n";
}

}  // namespace PluginTest
