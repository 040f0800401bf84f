// The layout fuzz driver: seeded mutations of the demo and fixture layouts, each run in process
// the whole way a skin runs (parse, build, attach, layout, paint, input, resize), every 50th also
// through the plug-in's Attach over a test wizard. Every 10th input is a skin archive instead: a
// zip of the mutated layout with damaged records, read entry by entry (every 100th of them also
// attached as a zip skin). A crash, a hang or an exception leaving the
// toolkit saves the input that caused it; so does an input slower than the slow limit.
//
//   skinui_fuzz --seeds DIR [--seeds DIR ...] --work DIR [--findings DIR] [--seed N] [--count N]
//               [--minutes M] [--slow-ms MS] [--plugin DLL] [--skin DIR]
//   skinui_fuzz --replay DIR --work DIR [--slow-ms MS]      (runs every *.xml and *.zip of DIR once)
//
// Exit code: 0 when nothing was found, 1 when something was (the findings folder holds it).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/ArchiveRun.h"
#include "fuzz/Findings.h"
#include "fuzz/LayoutRun.h"
#include "fuzz/Mutator.h"
#include "fuzz/PluginRun.h"
#include "ui/markup/XmlDocument.h"

namespace {

struct Options {
    std::vector<std::wstring> seedFolders;
    std::wstring work;
    std::wstring findings;
    std::wstring replay;
    std::wstring plugin;
    std::wstring skin;
    unsigned long long seed = 1;
    unsigned long long count = 5000;
    double minutes = 0;  // 0: no time limit
    double slowMs = 2000;
    double hangMs = 30000;
};

// What the crash handler and the watchdog need: the input being run and where to save it.
struct Current {
    std::string input;
    const char* extension = "xml";  // "zip" for an archive input
    std::wstring findings;
    unsigned long long seed = 0;
    unsigned long long index = 0;
    volatile LONG running = 0;
    volatile double startedMs = 0;
};

Current g_current;
int g_findings = 0;

std::wstring Widen(const char* text)
{
    std::wstring wide;
    for (const char* p = text; *p != '\0'; ++p)
        wide += static_cast<wchar_t>(static_cast<unsigned char>(*p));
    return wide;
}

std::wstring WithSlash(std::wstring folder)
{
    if (!folder.empty() && folder.back() != L'\\' && folder.back() != L'/')
        folder += L'\\';
    return folder;
}

// Creates the folder and the folders above it that are missing.
void CreateFolders(const std::wstring& folder)
{
    for (size_t at = folder.find_first_of(L"\\/", 3); at != std::wstring::npos; at = folder.find_first_of(L"\\/", at + 1))
        CreateDirectoryW(folder.substr(0, at).c_str(), nullptr);
    CreateDirectoryW(folder.c_str(), nullptr);
}

// Saves the current input as findings/<kind>-<seed>-<index>.xml; usable from the crash handler.
void SaveCurrent(const char* kind)
{
    if (g_current.findings.empty())
        return;
    CreateFolders(g_current.findings);
    wchar_t name[128];
    wsprintfW(name, L"%S-%lu-%lu.%S", kind, static_cast<unsigned long>(g_current.seed),
              static_cast<unsigned long>(g_current.index), g_current.extension);
    const std::wstring path = g_current.findings + name;
    Fuzz::WriteFileBytes(path, g_current.input);
    std::fprintf(stderr, "fuzz: %s, input saved as %ls\n", kind, path.c_str());
    std::fflush(stderr);
}

LONG WINAPI OnCrash(EXCEPTION_POINTERS* info)
{
    std::fprintf(stderr, "fuzz: crash 0x%08lx at input %lu\n",
                 static_cast<unsigned long>(info->ExceptionRecord->ExceptionCode),
                 static_cast<unsigned long>(g_current.index));
    SaveCurrent("crash");
    TerminateProcess(GetCurrentProcess(), 3);
    return EXCEPTION_EXECUTE_HANDLER;
}

void OnFinding(const char* what)
{
    std::fprintf(stderr, "fuzz: %s\n", what);
    ++g_findings;
    SaveCurrent("exception");
}

// Ends the process when one input runs longer than the hang limit: a stalled installer.
DWORD WINAPI Watchdog(LPVOID parameter)
{
    const double hangMs = *static_cast<double*>(parameter);
    for (;;) {
        Sleep(250);
        if (g_current.running != 0 && Fuzz::NowMs() - g_current.startedMs > hangMs) {
            std::fprintf(stderr, "fuzz: input %lu runs longer than %.0f ms\n",
                         static_cast<unsigned long>(g_current.index), hangMs);
            SaveCurrent("hang");
            TerminateProcess(GetCurrentProcess(), 4);
        }
    }
}

// Committed private memory of the process, from the address space walk (Wine reports no counters).
size_t PrivateBytes()
{
    size_t total = 0;
    MEMORY_BASIC_INFORMATION info;
    for (const char* at = nullptr; VirtualQuery(at, &info, sizeof(info)) == sizeof(info);) {
        if (info.State == MEM_COMMIT && info.Type == MEM_PRIVATE)
            total += info.RegionSize;
        const char* next = static_cast<const char*>(info.BaseAddress) + info.RegionSize;
        if (next <= at)
            break;
        at = next;
    }
    return total;
}

void ListXml(const std::wstring& folder, std::vector<std::wstring>& files)
{
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder + L"*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::wstring name = data.cFileName;
        if (name == L"." || name == L"..")
            continue;
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            ListXml(folder + name + L"\\", files);
        else if (name.size() > 4 && (_wcsicmp(name.c_str() + name.size() - 4, L".xml") == 0 ||
                                     _wcsicmp(name.c_str() + name.size() - 4, L".zip") == 0))
            files.push_back(folder + name);
    } while (FindNextFileW(find, &data));
    FindClose(find);
}

void CopyFolderFiles(const std::wstring& from, const std::wstring& to)
{
    CreateDirectoryW(to.c_str(), nullptr);
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((from + L"*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
            CopyFileW((from + data.cFileName).c_str(), (to + data.cFileName).c_str(), FALSE);
    } while (FindNextFileW(find, &data));
    FindClose(find);
}

// The files mutated layouts include or show: an item, a file including itself, a picture.
void PrepareWork(const Options& options)
{
    CreateFolders(options.work);
    Fuzz::WriteFileBytes(options.work + L"item.xml", "<Window><Label name=\"row\" text=\"copy\"/><Control/></Window>");
    Fuzz::WriteFileBytes(options.work + L"self.xml",
                         "<Window><Control/><Include source=\"self.xml\" count=\"100\"/></Window>");
    if (!options.skin.empty()) {
        CopyFileW((options.skin + L"logo.png").c_str(), (options.work + L"picture.png").c_str(), FALSE);
        CopyFolderFiles(options.skin, options.work + L"plugin\\");
    }
}

bool ParseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (i + 1 >= argc)
            return false;
        const char* value = argv[++i];
        if (name == "--seeds")
            options.seedFolders.push_back(WithSlash(Widen(value)));
        else if (name == "--work")
            options.work = WithSlash(Widen(value));
        else if (name == "--findings")
            options.findings = WithSlash(Widen(value));
        else if (name == "--replay")
            options.replay = WithSlash(Widen(value));
        else if (name == "--plugin")
            options.plugin = Widen(value);
        else if (name == "--skin")
            options.skin = WithSlash(Widen(value));
        else if (name == "--seed")
            options.seed = std::strtoull(value, nullptr, 10);
        else if (name == "--count")
            options.count = std::strtoull(value, nullptr, 10);
        else if (name == "--minutes")
            options.minutes = std::atof(value);
        else if (name == "--slow-ms")
            options.slowMs = std::atof(value);
        else if (name == "--hang-ms")
            options.hangMs = std::atof(value);
        else
            return false;
    }
    return !options.work.empty() && (!options.replay.empty() || !options.seedFolders.empty());
}

struct Figures {
    unsigned long long runs = 0;
    unsigned long long built = 0;
    unsigned long long pluginRuns = 0;
    unsigned long long archives = 0;        // of the runs: skin archives
    unsigned long long archivesOpened = 0;  // of those: opened as archives
    unsigned long long slow = 0;
    double slowestMs = 0;
    unsigned long long slowestIndex = 0;
    size_t peakBytes = 0;
};

bool IsArchiveFile(const std::wstring& path)
{
    return path.size() > 4 && _wcsicmp(path.c_str() + path.size() - 4, L".zip") == 0;
}

// Runs one archive input, watched (with the plug-in: attached as a zip skin too); answers its time.
double RunArchive(const std::string& input, unsigned long long index, const Options& options, Fuzz::PluginRun* plugin,
                  Figures& figures)
{
    g_current.input = input;
    g_current.extension = "zip";
    g_current.index = index;
    g_current.startedMs = Fuzz::NowMs();
    InterlockedExchange(&g_current.running, 1);
    const double start = Fuzz::NowMs();
    if (Fuzz::ArchiveRun::Run(input))
        ++figures.archivesOpened;
    double ms = Fuzz::NowMs() - start;
    if (plugin != nullptr && plugin->Ready()) {
        Fuzz::WriteFileBytes(options.work + L"plugin.zip", input);
        ms += plugin->Run(options.work + L"plugin.zip").ms;
        ++figures.pluginRuns;
    }
    InterlockedExchange(&g_current.running, 0);
    g_current.extension = "xml";
    ++figures.runs;
    ++figures.archives;
    if (ms > figures.slowestMs) {
        figures.slowestMs = ms;
        figures.slowestIndex = index;
    }
    if (ms > options.slowMs) {
        ++figures.slow;
        g_current.extension = "zip";
        SaveCurrent("slow");
        g_current.extension = "xml";
    }
    return ms;
}

// Runs one input, watched; answers its time.
double RunInput(const std::string& input, unsigned long long index, const Options& options, Fuzz::PluginRun* plugin,
                Figures& figures)
{
    g_current.input = input;
    g_current.index = index;
    g_current.startedMs = Fuzz::NowMs();
    InterlockedExchange(&g_current.running, 1);
    Fuzz::RunResult result = Fuzz::ToolkitRun::Run(Fuzz::LayoutText(input), options.work);
    if (plugin != nullptr && plugin->Ready()) {
        Fuzz::WriteFileBytes(options.work + L"plugin\\layout-1033.xml", input);
        const Fuzz::RunResult attach = plugin->Run(options.work + L"plugin");
        result.ms += attach.ms;
        ++figures.pluginRuns;
    }
    InterlockedExchange(&g_current.running, 0);
    ++figures.runs;
    if (result.built)
        ++figures.built;
    if (result.ms > figures.slowestMs) {
        figures.slowestMs = result.ms;
        figures.slowestIndex = index;
    }
    if (result.ms > options.slowMs) {
        ++figures.slow;
        SaveCurrent("slow");
    }
    return result.ms;
}

void PrintFigures(const char* what, const Figures& figures, double elapsedMs)
{
    std::printf("%s: %llu inputs (%llu built, %llu skin archives of which %llu opened, %llu also through Attach) in "
                "%.1f s, %d exceptions, %llu slower than the limit, slowest %.1f ms (input %llu), peak private memory "
                "%.1f MB, crashes 0\n",
                what, figures.runs, figures.built, figures.archives, figures.archivesOpened, figures.pluginRuns,
                elapsedMs / 1000.0, g_findings, figures.slow,
                figures.slowestMs, figures.slowestIndex, static_cast<double>(figures.peakBytes) / (1024.0 * 1024.0));
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: skinui_fuzz --seeds DIR... --work DIR [--findings DIR] [--seed N] [--count N] "
                     "[--minutes M] [--slow-ms MS] [--hang-ms MS] [--plugin DLL] [--skin DIR]\n"
                     "       skinui_fuzz --replay DIR --work DIR [--slow-ms MS]\n");
        return 2;
    }
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    SetUnhandledExceptionFilter(OnCrash);
    Fuzz::SetFindingHandler(OnFinding);
    g_current.findings = options.findings.empty() ? options.work + L"findings\\" : options.findings;
    g_current.seed = options.seed;
    CreateThread(nullptr, 64 * 1024, Watchdog, &options.hangMs, 0, nullptr);
    PrepareWork(options);
    const double start = Fuzz::NowMs();
    Figures figures;

    if (!options.replay.empty()) {
        // Replay: every saved input once; a finding here is a regression.
        std::vector<std::wstring> files;
        ListXml(options.replay, files);
        g_current.findings = options.work + L"replay-findings\\";
        for (size_t i = 0; i < files.size(); ++i) {
            const std::string bytes = Fuzz::ReadFileBytes(files[i]);
            const double ms = IsArchiveFile(files[i]) ? RunArchive(bytes, i, options, nullptr, figures)
                                                      : RunInput(bytes, i, options, nullptr, figures);
            std::printf("  %-60ls %8.1f ms\n", files[i].c_str() + options.replay.size(), ms);
        }
        figures.peakBytes = PrivateBytes();
        PrintFigures("replay", figures, Fuzz::NowMs() - start);
        return g_findings == 0 && figures.slow == 0 ? 0 : 1;
    }

    std::vector<std::string> seeds;
    for (const std::wstring& folder : options.seedFolders) {
        std::vector<std::wstring> files;
        ListXml(folder, files);
        for (const std::wstring& file : files) {
            std::string bytes = Fuzz::ReadFileBytes(file);
            if (!bytes.empty())
                seeds.push_back(bytes);
        }
    }
    if (seeds.empty()) {
        std::fprintf(stderr, "fuzz: no seed layouts found\n");
        return 2;
    }
    std::unique_ptr<Fuzz::PluginRun> plugin;
    if (!options.plugin.empty()) {
        plugin.reset(new Fuzz::PluginRun(options.plugin));
        if (!plugin->Ready())
            std::fprintf(stderr, "fuzz: %ls not loaded; the plug-in road is skipped\n", options.plugin.c_str());
    }

    Fuzz::Random random(options.seed);
    Fuzz::Mutator mutator(seeds);
    const size_t maxBytes = SkinUI::CXmlDocument::MaxFileSize;
    for (unsigned long long i = 0; options.minutes > 0 || i < options.count; ++i) {
        if (options.minutes > 0 && Fuzz::NowMs() - start > options.minutes * 60000.0)
            break;
        const std::string& seed = seeds[random.Below(seeds.size())];
        const std::string input = mutator.Mutate(seed, random, maxBytes);
        if (i % 10 == 3)
            RunArchive(Fuzz::ArchiveRun::MakeInput(input, random), i, options, (i % 1000 == 3) ? plugin.get() : nullptr,
                       figures);
        else
            RunInput(input, i, options, (i % 50 == 49) ? plugin.get() : nullptr, figures);
        if (i % 50 == 0) {
            const size_t bytes = PrivateBytes();
            if (bytes > figures.peakBytes)
                figures.peakBytes = bytes;
        }
        if (i % 10000 == 9999)
            PrintFigures("fuzz (so far)", figures, Fuzz::NowMs() - start);
    }
    const size_t bytes = PrivateBytes();
    if (bytes > figures.peakBytes)
        figures.peakBytes = bytes;
    char label[64];
    std::snprintf(label, sizeof(label), "fuzz seed %llu", options.seed);
    PrintFigures(label, figures, Fuzz::NowMs() - start);
    return g_findings == 0 && figures.slow == 0 ? 0 : 1;
}
