// The skin checker's file checks on layouts of 1,000 and 4,000 labels: the time per control must
// stay flat (a ratio near 1; a check that rescans the text per control would show 4).
#include <string>
#include <windows.h>
#include "bench/Bench.h"
#include "preview/CheckMarkup.h"

namespace {

// Writes a layout of the given number of labels into a folder under the temp directory and returns
// that folder without a trailing backslash, the form CheckOnce passes on. GetTempPathW's result
// already ends in a backslash, so the name is appended directly.
std::wstring MakeSkin(const wchar_t* name, int labels)
{
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + name;
    CreateDirectoryW(folder.c_str(), nullptr);
    std::string xml = "<Window size=\"720,480\">\n  <Font id=\"1\" name=\"Tahoma\" size=\"13\" default=\"true\"/>\n"
                      "  <VerticalLayout vscrollbar=\"true\">\n";
    for (int i = 0; i < labels; ++i) {
        xml += "    <Label name=\"l" + std::to_string(i) + "\" text=\"Item " + std::to_string(i) +
               "\" font=\"1\" textcolor=\"#FF202020\" height=\"20\"/>\n";
    }
    xml += "  </VerticalLayout>\n</Window>\n";
    // CREATE_ALWAYS replaces the layout of an earlier run, so a folder that already exists still
    // gets exactly this many labels.
    HANDLE file = CreateFileW((folder + L"\\layout-1033.xml").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, xml.data(), static_cast<DWORD>(xml.size()), &written, nullptr);
    CloseHandle(file);
    return folder;
}

double CheckOnce(Bench::Context& ctx, const char* label, const std::wstring& folder)
{
    return ctx.Measure(label, 0, [&] {
        // The result objects are created inside the operation, so each pass starts empty and no
        // repetition pays for what earlier ones collected.
        VantrelPreview::Findings findings;
        std::set<std::wstring> badImages;
        VantrelPreview::MarkupFacts facts;
        VantrelPreview::CheckMarkup(folder, L"layout-1033.xml", findings, badImages, facts);
        Bench::KeepAlive(static_cast<unsigned>(facts.controls.size()));
    });
}

}  // namespace

SKINUI_BENCH(check_markup_scaling)
{
    // Replaces the count main stored in the context, so --runs has no effect on this benchmark.
    ctx.runs = 5;
    const double small = CheckOnce(ctx, "1000 labels", MakeSkin(L"vantrel-check-bench-1000", 1000));
    const double large = CheckOnce(ctx, "4000 labels", MakeSkin(L"vantrel-check-bench-4000", 4000));
    // Both minimum times are divided by their label counts. If 1,000 labels take 2 ms and 4,000
    // take 8 ms, both cost 2 us per label and the ratio is 1; at 32 ms the larger costs 8 us and
    // the ratio is 4.
    const double ratio = small > 0 ? (large / 4000.0) / (small / 1000.0) : 0.0;
    std::printf("check: time per control at 4000 / at 1000 labels = %.2f (floor: below 2; linear is 1)\n", ratio);
}
