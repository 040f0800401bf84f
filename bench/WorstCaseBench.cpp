// The time bound of hostile layouts: parse, build, first layout and first paint (and a second
// layout at another size) of the worst layouts known, each at most the 4 MiB a layout file may
// hold, next to the demo skin's layout measured the same way in the same run.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/Bench.h"
#include "fuzz/LayoutRun.h"
#include "ui/core/BuildBudget.h"
#include "ui/markup/XmlDocument.h"

namespace {

// The size of the generated layouts: the file limit, or SKINUI_WORST_BYTES (a developer
// comparing growth at smaller sizes).
size_t LayoutBytes()
{
    // An unset, empty, zero, negative or non-numeric value falls through to the file limit. atoi
    // stops at the first character that is not a digit, so "65536" gives 65536 bytes but "64K"
    // gives 64.
    char text[32] = {};
    if (GetEnvironmentVariableA("SKINUI_WORST_BYTES", text, sizeof(text)) > 0 && std::atoi(text) > 0)
        return static_cast<size_t>(std::atoi(text));
    return SkinUI::CXmlDocument::MaxFileSize;
}

// The process id keeps two benches running at once out of each other's files. The trailing
// backslash is part of the result, since callers append file names directly. The caller removes
// the folder with DeleteFolder.
std::wstring BenchFolder()
{
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    std::wstring folder = std::wstring(temp) + L"skinui-worst-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

// head + as many copies of unit as fit with tail in `bytes` (ASCII, so bytes = characters) + tail.
std::string Fill(const std::string& head, const std::string& unit, const std::string& tail, size_t bytes)
{
    std::string text = head;
    // The sizes are unsigned, so the comparison has to come before the subtraction, which would
    // otherwise wrap to a huge room. When head and tail alone exceed bytes, no unit is added and
    // the result is longer than bytes.
    const size_t room = bytes > head.size() + tail.size() ? bytes - head.size() - tail.size() : 0;
    // Rounds down, so only whole units are written, and unit must not be empty. For "<Window>",
    // "<Control/>", "</Window>" and 100 bytes: room is 100 - 8 - 9 = 83, which takes 8 copies, 97
    // bytes in all.
    const size_t copies = room / unit.size();
    text.reserve(head.size() + copies * unit.size() + tail.size());
    for (size_t i = 0; i < copies; ++i)
        text += unit;
    return text + tail;
}

// Takes a count where Fill takes a size, so nothing here holds the result to the file limit.
std::string Repeat(const std::string& unit, size_t copies)
{
    std::string text;
    text.reserve(unit.size() * copies);
    for (size_t i = 0; i < copies; ++i)
        text += unit;
    return text;
}

// An uncompressed 24-bit bitmap of the given size, one colour.
std::string BmpBytes(int width, int height)
{
    // Bitmap rows are padded to a multiple of 4 bytes. A width of 5 needs 15 bytes and gets (15 +
    // 3) & ~3 = 16; the 380 used below needs 1140, already a multiple.
    const int row = (width * 3 + 3) & ~3;
    const DWORD imageBytes = static_cast<DWORD>(row) * static_cast<DWORD>(height);
    BITMAPFILEHEADER file = {};
    BITMAPINFOHEADER info = {};
    file.bfType = 0x4D42;
    // A 24-bit bitmap has no colour table, so the pixels start right after the two headers, at 14
    // + 40 = 54.
    file.bfOffBits = sizeof(file) + sizeof(info);
    file.bfSize = file.bfOffBits + imageBytes;
    info.biSize = sizeof(info);
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biSizeImage = imageBytes;
    std::string bytes(reinterpret_cast<const char*>(&file), sizeof(file));
    bytes.append(reinterpret_cast<const char*>(&info), sizeof(info));
    // The same byte fills all three channels and any row padding, which gives a uniform grey
    // without writing pixel by pixel.
    bytes.append(imageBytes, '\x60');
    return bytes;
}

// The name labels the result line and is what SKINUI_WORST_CASES is matched against. It is a bare
// pointer, so it has to be a string literal or otherwise outlive the case.
struct Case {
    const char* name;
    std::string layout;
};

std::string Controls(size_t count, const std::string& element)
{
    return "<Window size=\"720,480\"><VerticalLayout>" + Repeat(element, count) + "</VerticalLayout></Window>";
}

// The hostile layouts, with the files they include written into folder.
std::vector<Case> WorstCases(const std::wstring& folder)
{
    const std::string open = "<Window size=\"720,480\">";
    const std::string box = "<VerticalLayout>";
    const std::string window = open + box;
    const std::string end = "</VerticalLayout></Window>";
    const size_t maxControls = SkinUI::CBuildBudget::MaxControls;
    const size_t kFileLimit = LayoutBytes();
    // These files have to exist before a case runs, because includes are looked up in the folder
    // handed to RunOnce. Each include of this one brings in two controls.
    Fuzz::WriteFileBytes(folder + L"item.xml", "<Window><Label name=\"row\" text=\"copy\"/><Control/></Window>");
    Fuzz::WriteFileBytes(folder + L"empty.xml", "<Window/>");
    // Every level asks for 100 more copies of itself, so the work would multiply by 100 per level
    // if nothing stopped it.
    Fuzz::WriteFileBytes(folder + L"self.xml", "<Window><Control/><Include source=\"self.xml\" count=\"100\"/></Window>");
    Fuzz::WriteFileBytes(folder + L"mutual_a.xml",
                         "<Window><Control/><Include source=\"mutual_b.xml\" count=\"10\"/></Window>");
    Fuzz::WriteFileBytes(folder + L"mutual_b.xml",
                         "<Window><Control/><Include source=\"mutual_a.xml\" count=\"10\"/></Window>");
    Fuzz::WriteFileBytes(folder + L"child_self.xml",
                         "<Window><VerticalLayout>" + Repeat("<ChildLayout xmlfile=\"child_self.xml\"/>", 10) +
                             "</VerticalLayout></Window>");
    // At 4 MiB this holds (4194304 - 17) / 10 = 419428 controls, and include_big_count1000 asks
    // for it 1000 times.
    Fuzz::WriteFileBytes(folder + L"big.xml", Fill("<Window>", "<Control/>", "</Window>", kFileLimit));
    // Stays at 64 KiB whatever SKINUI_WORST_BYTES says: 1770 definitions of the same font id and
    // not one control.
    Fuzz::WriteFileBytes(folder + L"fonts.xml", Fill("<Window>", "<Font id=\"1\" name=\"Arial\" size=\"12\"/>",
                                                     "</Window>", 64 * 1024));
    Fuzz::WriteFileBytes(folder + L"picture.bmp", BmpBytes(380, 280));

    std::vector<Case> cases;
    cases.push_back({"elements_4mib", Fill(window, "<Control/>", end, kFileLimit)});
    // With the VerticalLayout around them the labels come to MaxControls - 1, so this measures a
    // full tree rather than an early refusal.
    cases.push_back({"labels_below_budget", Controls(maxControls - 2, "<Label text=\"x\"/>")});
    // Same count as the labels above, but each control has its own name, n0, n1 and so on, so name
    // handling sees no repeats. Writing i + 2 on the left avoids an unsigned subtraction.
    cases.push_back({"named_below_budget", [&] {
                         std::string text = window;
                         for (size_t i = 0; i + 2 < maxControls; ++i)
                             text += "<Control name=\"n" + std::to_string(i) + "\"/>";
                         return text + end;
                     }()});
    // The outermost HorizontalLayout is the root here; there is no Window around it.
    cases.push_back({"nesting_deepest", Repeat("<HorizontalLayout>", 250) + "<Label text=\"deep\"/>" +
                                            Repeat("</HorizontalLayout>", 250)});
    cases.push_back({"include_self_count100", window + "<Include source=\"self.xml\" count=\"100\"/>" + end});
    cases.push_back({"include_mutual_count10", window + "<Include source=\"mutual_a.xml\" count=\"10\"/>" + end});
    cases.push_back({"include_missing_maxcount",
                     window + "<Include source=\"missing.xml\" count=\"2147483647\"/>" + end});
    // Unlike missing.xml, which is never written, this file opens and parses but adds no control,
    // so a limit that counted only controls would not end the repeat.
    cases.push_back({"include_empty_maxcount", window + "<Include source=\"empty.xml\" count=\"2147483647\"/>" + end});
    cases.push_back({"include_elements_4mib", Fill(window, "<Include source=\"item.xml\"/>", end, kFileLimit)});
    cases.push_back({"include_big_count1000", window + "<Include source=\"big.xml\" count=\"1000\"/>" + end});
    cases.push_back({"include_fonts_maxcount", window + "<Include source=\"fonts.xml\" count=\"2147483647\"/>" + end});
    cases.push_back({"child_layout_self_x10", window + "<ChildLayout xmlfile=\"child_self.xml\"/>" + end});
    // The brace is never closed. A scan that searched for the closing brace from every percent
    // sign would run to the end of the text each time, making the work quadratic.
    cases.push_back({"percent_text_4mib", Fill(window + "<Label text=\"%{", "%", "\"/>" + end, kFileLimit)});
    cases.push_back({"percent_html_4mib",
                     Fill(window + "<Label showhtml=\"true\" text=\"%{", "%", "\"/>" + end, kFileLimit)});
    cases.push_back({"tokens_4mib", Fill(open + "<MultiLanguage id=\"1\" value=\"ab\"/>" +
                                             box + "<Label text=\"",
                                         "%{1}", "\"/>" + end, kFileLimit)});
    // The text of id 1 is 1000 references to id 1. One round of replacement turns a label's single
    // token into 1000, and a second round would make 1,000,000.
    cases.push_back({"tokens_selfref", open + "<MultiLanguage id=\"1\" value=\"" +
                                           Repeat("%{1}", 1000) + "\"/>" + box +
                                           Repeat("<Label text=\"%{1}\"/>", 1000) + end});
    cases.push_back({"markup_bold_4mib", Fill(window + "<Label showhtml=\"true\" text=\"", "{b}", "x\"/>" + end,
                                              kFileLimit)});
    // Two runs of three-byte tags, each limit / 8 copies long, take 6/8 of the limit and leave
    // ample room for the surrounding markup. At 4 MiB that is 524288 of each.
    cases.push_back({"markup_bold_lines_4mib",
                     window + "<Text showhtml=\"true\" text=\"" + Repeat("{b}", kFileLimit / 8) +
                         Repeat("{n}", kFileLimit / 8) + "x\"/>" + end});
    cases.push_back({"markup_tags_4mib", Fill(window + "<Text showhtml=\"true\" text=\"",
                                              "{c #FF0000}{i}{u}{x 1}a{/u}{/i}{/c}{f 1}{/f}{p}{/p}{a l}b{/a} ",
                                              "\"/>" + end, kFileLimit)});
    cases.push_back({"markup_words_4mib", Fill(window + "<Text showhtml=\"true\" text=\"", "word {b}bold{/b} ",
                                               "\"/>" + end, kFileLimit)});
    cases.push_back({"plain_words_4mib", Fill(window + "<Text text=\"", "word ", "\"/>" + end, kFileLimit)});
    cases.push_back({"plain_lines_4mib", Fill(window + "<Text text=\"", "w&#10;\n", "\"/>" + end, kFileLimit)});
    cases.push_back({"unbroken_text_4mib", Fill(window + "<Label text=\"", "x", "\"/>" + end, kFileLimit)});
    cases.push_back({"autocalc_html_4mib", Fill(window + "<Label autocalcwidth=\"true\" showhtml=\"true\" text=\"",
                                                "word ", "\"/>" + end, kFileLimit)});
    cases.push_back({"images_same_name", open +
                                             Repeat("<Image name=\"picture.bmp\"/>", 2000) + box +
                                             "<Control bkimage=\"picture.bmp\"/>" + end});
    // One file with 2000 different masks, #0 to #1999, so no two bkimage strings are equal, in
    // contrast to images_same_name.
    cases.push_back({"images_masks", open + [&] {
                         std::string text;
                         for (int i = 0; i < 2000; ++i)
                             text += "<Control bkimage=\"file='picture.bmp' mask='#" + std::to_string(i) + "'\"/>";
                         return box + text;
                     }() + end});
    cases.push_back({"fonts_4mib", Fill(open, "<Font id=\"7\" name=\"Arial\" size=\"12\" bold=\"true\"/>",
                                        box + end, kFileLimit)});
    cases.push_back({"attributes_64", Fill(window, "<Label " + [] {
                         std::string attributes;
                         for (int i = 0; i < 64; ++i)
                             attributes += "a" + std::to_string(i) + "=\"v\" ";
                         return attributes;
                     }() + "/>", end, kFileLimit)});
    // The default is itself an attribute list inside an attribute, hence the escaped quotes. The
    // single Label at the end is there to use the defaults.
    cases.push_back({"defaults_4mib", Fill(open, "<Default name=\"Label\" value=\"text=&quot;x&quot;\"/>",
                                           box + "<Label/>" + end, kFileLimit)});
    return cases;
}

// One full run of a layout: the bench's operation.
double RunOnce(const std::string& layout, const std::wstring& folder, bool* built)
{
    const Fuzz::RunResult result = Fuzz::ToolkitRun::Run(Fuzz::LayoutText(layout), folder);
    if (built != nullptr)
        *built = result.built;
    // Any non-empty value turns the phase line on, even "0".
    char verbose[8] = {};
    if (GetEnvironmentVariableA("SKINUI_WORST_PHASES", verbose, sizeof(verbose)) > 0)
        std::printf("    build %.1f ms, first layout and paint %.1f ms, the rest %.1f ms\n", result.buildMs,
                    result.paintMs, result.ms - result.buildMs - result.paintMs);
    return result.ms;
}

// Deletes only files directly in the folder, which must end in a backslash. The directory test
// also skips the "." and ".." entries. RemoveDirectoryW needs an empty folder, so a subfolder
// would leave it in place.
void DeleteFolder(const std::wstring& folder)
{
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder + L"*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
                DeleteFileW((folder + data.cFileName).c_str());
        } while (FindNextFileW(find, &data));
        // Closed before the removal, since an open search handle keeps the directory in use.
        FindClose(find);
    }
    RemoveDirectoryW(folder.c_str());
}

}  // namespace

SKINUI_BENCH(worst_case_layouts)
{
    const std::wstring demoFolder = Bench::DemoSkinFolder() + L"\\";
    const std::string demo = Fuzz::ReadFileBytes(demoFolder + L"layout-1033.xml");
    // Checked before BenchFolder, so this early return leaves no folder behind.
    if (demo.empty()) {
        std::printf("worst_case_layouts: demo layout not found under %ls\n", demoFolder.c_str());
        return;
    }
    const std::wstring folder = BenchFolder();
    const std::vector<Case> cases = WorstCases(folder);

    // The floor: the demo skin, the same whole way (its images decoded on every run).
    bool demoBuilt = false;
    // The time of this first run is dropped so that first-use costs stay out of the floor; only
    // its built flag is kept.
    RunOnce(demo, demoFolder, &demoBuilt);
    std::vector<double> floor;
    for (int i = 0; i < 9; ++i)
        floor.push_back(RunOnce(demo, demoFolder, nullptr));
    std::sort(floor.begin(), floor.end());
    // The fifth of nine sorted times. The cases below report their fastest run instead, so each
    // ratio sets a minimum against this median.
    const double floorMs = floor[floor.size() / 2];
    std::printf("worst_case_layouts/demo_layout   median %9.1f ms  (%s)\n", floorMs, demoBuilt ? "built" : "NOT BUILT");

    double worst = 0;
    const char* worstName = "";
    // SKINUI_WORST_CASES=name,name runs only those cases (a developer looking at one of them).
    char only[512] = {};
    GetEnvironmentVariableA("SKINUI_WORST_CASES", only, sizeof(only));
    for (const Case& c : cases) {
        // Looks for the case name anywhere in the list, so a name contained in a longer one
        // matches too: "include_elements_4mib" also selects elements_4mib.
        if (only[0] != '\0' && std::strstr(only, c.name) == nullptr)
            continue;
        bool built = false;
        // Each run is long: the minimum of three stands for the case.
        double best = 1e300;
        for (int i = 0; i < 3; ++i)
            best = std::min(best, RunOnce(c.layout, folder, &built));
        // "refused" is a valid outcome, and its time counts towards the worst like any other,
        // because turning a layout down must be quick as well.
        std::printf("worst_case_layouts/%-28s %9.1f ms  %6.1fx demo  %-9s (%zu bytes)\n", c.name, best,
                    best / floorMs, built ? "built" : "refused", c.layout.size());
        // Pushes each line out at once, so finished results are visible while a long case is still
        // running.
        std::fflush(stdout);
        if (best > worst) {
            worst = best;
            worstName = c.name;
        }
    }
    // The bound is only printed for the reader; nothing here compares it with the result.
    std::printf("worst_case_layouts/worst: %s %.1f ms = %.1fx the demo layout (bound: about 1000 ms)\n", worstName,
                worst, worst / floorMs);
    // Has to follow the last run, as the cases read their includes and pictures from this folder
    // every time.
    DeleteFolder(folder);
    (void)ctx;
}
