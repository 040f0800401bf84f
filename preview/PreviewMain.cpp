// VantrelPreview.exe: the skin author's previewer, checker and reference writer.
#include <string>
#include <vector>
#include <windows.h>
#include "preview/Console.h"
#include "preview/PreviewWindow.h"
#include "preview/Reference.h"
#include "preview/SkinCheck.h"
#include "preview/Snapshot.h"
#include "ui/core/Win32Handles.h"

using namespace VantrelPreview;

namespace {

const wchar_t kUsage[] =
    L"Usage:\n"
    L"  VantrelPreview.exe SKIN_FOLDER [--lang ID] [--dpi N] [--page NAME]\n"
    L"      shows the skin on a sample wizard and reloads it whenever a file of the folder changes;\n"
    L"      --dpi builds it for that DPI (default: the screen's, as an installer here would)\n"
    L"  VantrelPreview.exe SKIN_FOLDER --shot FILE.bmp [--hover X,Y] [--lang ID] [--dpi N] [--page NAME]\n"
    L"      saves the skin as it shows that page (the pointer at X,Y of the skin) and exits;\n"
    L"      exit code 0 when the picture was written, 1 when the skin did not load\n"
    L"  VantrelPreview.exe --check SKIN_FOLDER|SKIN.zip [--dpi N]...\n"
    L"      checks every layout at 96, 120, 144 and 192 DPI (or the DPIs given), of the folder\n"
    L"      or of the zip the installer will carry;\n"
    L"      exit code 0 when there is no error, 1 with errors\n"
    L"  VantrelPreview.exe --reference [FILE]\n"
    L"      writes the layout reference (Markdown) to FILE or to the standard output\n"
    L"Pages: welcome, license, directory, components, maintenance, progress, finish, uninstall\n";

// Prints the problem, if there is one, then the usage text to standard error. Returns 2, which
// keeps a wrong command line apart from the 1 of a check with errors.
int Usage(const std::wstring& problem)
{
    if (!problem.empty())
        WriteErr(L"VantrelPreview: " + problem + L"\n");
    WriteErr(kUsage);
    return 2;
}

// Reads a DPI made of decimal digits only: a sign, a blank or a unit makes it fail. A number
// outside 48 to 480 is stored in value but still returns false, so callers must go by the result.
bool ReadNumber(const std::wstring& text, int* value)
{
    // At most six digits, so n stays below 1000000 and cannot overflow.
    if (text.empty() || text.size() > 6)
        return false;
    int n = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9')
            return false;
        n = n * 10 + (c - L'0');
    }
    *value = n;
    return n >= 48 && n <= 480;
}

int Check(const std::wstring& folder, const std::vector<int>& dpis)
{
    CheckOptions options;
    // Without --dpi the defaults of CheckOptions stay; the summary below reads options.dpis, so it
    // names the DPIs in either case.
    if (!dpis.empty())
        options.dpis = dpis;
    const CheckResult result = CheckSkinFolder(folder, options);
    for (const Finding& finding : result.findings)
        WriteOut(finding.Format() + L"\n");
    const int errors = CountErrors(result.findings);
    const int warnings = static_cast<int>(result.findings.size()) - errors;
    std::wstring dpiText;
    for (int dpi : options.dpis)
        dpiText += (dpiText.empty() ? L"" : L", ") + std::to_wstring(dpi);
    WriteOut(L"VantrelPreview: " + std::to_wstring(result.layouts.size()) + L" layout(s) at " + dpiText + L" DPI: " +
             std::to_wstring(errors) + L" error(s), " + std::to_wstring(warnings) + L" warning(s)\n");
    // Warnings alone leave the exit code at 0.
    return errors == 0 ? 0 : 1;
}

int WriteReference(const std::vector<std::wstring>& args)
{
    // args[0] is --reference itself, so two entries mean one file name.
    if (args.size() > 2)
        return Usage(L"--reference takes at most one file");
    const std::wstring text = LayoutReference();
    if (args.size() == 1) {
        WriteOut(text);
        return 0;
    }
    // The first call only measures. An n of 0, for an empty text or a failed conversion, leaves
    // bytes empty and skips the second call.
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), &bytes[0], n, nullptr, nullptr);
    SkinUI::CFileHandle file(
        CreateFileW(args[1].c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    // A short write counts as a failure too, so a cut-off reference is reported instead of
    // returning 0.
    if (!file.IsValid() || !WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
        written != bytes.size()) {
        WriteErr(L"VantrelPreview: cannot write \"" + args[1] + L"\"\n");
        return 2;
    }
    return 0;
}

// "X,Y" in pixels of the skin window.
bool ReadPoint(const std::wstring& text, POINT* point)
{
    const size_t comma = text.find(L',');
    // Each side has one to five digits: in "120,45" the comma is at 3, and 6 - 3 = 3 counts the
    // comma and two digits. The limit keeps the sums in values well within a long.
    if (comma == std::wstring::npos || comma == 0 || comma + 1 >= text.size() || comma > 5 || text.size() - comma > 6)
        return false;
    long values[2] = {0, 0};
    const std::wstring parts[2] = {text.substr(0, comma), text.substr(comma + 1)};
    for (int i = 0; i < 2; ++i) {
        for (wchar_t c : parts[i]) {
            if (c < L'0' || c > L'9')
                return false;
            values[i] = values[i] * 10 + (c - L'0');
        }
    }
    // point is written only when both parts are digits throughout; on failure it keeps its old
    // value.
    point->x = values[0];
    point->y = values[1];
    return true;
}

// Shows the skin, lets it paint (and the pointer's hover take effect), saves the skin window.
int Shot(PreviewWindow& preview, const std::wstring& file, const POINT* hover)
{
    // Pump handles messages for the given time, so the window's paints and timers run before the
    // skin is judged.
    preview.Pump(200);
    if (preview.failed() || preview.skinWindow() == nullptr) {
        WriteErr(L"VantrelPreview: the skin did not load\n");
        for (const Finding& finding : preview.lastCheck().findings)
            WriteErr(finding.Format() + L"\n");
        return 1;
    }
    if (hover != nullptr) {
        // Posted, not sent: the move goes through the message queue, and Pump below delivers it
        // and gives the hover time to show.
        PostMessageW(preview.skinWindow(), WM_MOUSEMOVE, 0, MAKELPARAM(hover->x, hover->y));
        preview.Pump(100);
    }
    // RDW_UPDATENOW paints before the call returns, so the picture shows the state after the
    // hover.
    RedrawWindow(preview.skinWindow(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    if (!SaveClientBitmap(preview.skinWindow(), file)) {
        WriteErr(L"VantrelPreview: cannot write \"" + file + L"\"\n");
        return 2;
    }
    return 0;
}

// Decides the mode from the first argument: help, --reference and --check must come first, while a
// preview takes its options and folder in any order. Returns the exit code of the process.
int Run(const std::vector<std::wstring>& args)
{
    if (args.empty() || args[0] == L"--help" || args[0] == L"-h" || args[0] == L"/?")
        return Usage(args.empty() ? L"no skin folder given" : L"");
    if (args[0] == L"--reference")
        return WriteReference(args);
    if (args[0] == L"--check") {
        std::wstring folder;
        std::vector<int> dpis;
        for (size_t i = 1; i < args.size(); ++i) {
            int dpi = 0;
            // A --dpi without a valid number does not match here; as it starts with "--" it ends
            // in the error branch as an unexpected argument. Several --dpi are collected.
            if (args[i] == L"--dpi" && i + 1 < args.size() && ReadNumber(args[i + 1], &dpi)) {
                dpis.push_back(dpi);
                ++i;
            } else if (folder.empty() && args[i].compare(0, 2, L"--") != 0) {
                folder = args[i];
            } else {
                return Usage(L"unexpected argument \"" + args[i] + L"\"");
            }
        }
        if (folder.empty())
            return Usage(L"--check needs a skin folder or zip");
        return Check(folder, dpis);
    }
    PreviewOptions options;
    std::wstring shot;
    POINT hover = {};
    bool hovering = false;
    for (size_t i = 0; i < args.size(); ++i) {
        // An option at the very end has no value, fails its own test and ends as an unexpected
        // argument.
        const bool hasValue = i + 1 < args.size();
        if (args[i] == L"--lang" && hasValue) {
            options.languageId = args[++i];
        } else if (args[i] == L"--dpi" && hasValue) {
            if (!ReadNumber(args[++i], &options.dpi))
                return Usage(L"--dpi takes a number from 48 to 480");
        } else if (args[i] == L"--page" && hasValue) {
            options.page = args[++i];
            // Open would fall back to the first page for an unknown name, so the mistake is caught
            // here.
            if (FindSamplePage(options.page) < 0)
                return Usage(L"unknown page \"" + options.page + L"\"");
        } else if (args[i] == L"--shot" && hasValue) {
            shot = args[++i];
        } else if (args[i] == L"--hover" && hasValue) {
            if (!ReadPoint(args[++i], &hover))
                return Usage(L"--hover takes X,Y in pixels of the skin");
            hovering = true;
        } else if (options.folder.empty() && args[i].compare(0, 2, L"--") != 0) {
            options.folder = args[i];
        } else {
            return Usage(L"unexpected argument \"" + args[i] + L"\"");
        }
    }
    if (hovering && shot.empty())
        return Usage(L"--hover goes with --shot");
    const DWORD attributes = GetFileAttributesW(options.folder.c_str());
    // A file is refused, so a zip can be checked but not previewed. An empty folder name, when
    // only options were given, fails here as well.
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return Usage(L"\"" + options.folder + L"\" is not a folder");
    if (!shot.empty()) {
        PreviewWindow preview;
        if (!preview.Open(options)) {
            WriteErr(L"VantrelPreview: the preview window could not be created\n");
            return 2;
        }
        return Shot(preview, shot, hovering ? &hover : nullptr);
    }
    // Only the window mode lets the console go; the modes above still have text to write to it.
    // From here on a failure to open is told in a message box.
    ReleaseOwnConsole();
    PreviewWindow preview;
    if (!preview.Open(options)) {
        MessageBoxW(nullptr, L"The preview window could not be created.", L"VantrelPreview", MB_ICONERROR);
        return 2;
    }
    return preview.Run();
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    // An exception from any mode ends here, with a message and exit code 2.
    try {
        std::vector<std::wstring> args;
        for (int i = 1; i < argc; ++i)
            args.push_back(argv[i]);
        return Run(args);
    } catch (...) {
        WriteErr(L"VantrelPreview: internal error\n");
        return 2;
    }
}
