// The plug-in's text scanners (layout scaling, accelerator stripping), and the skin over a wizard
// of real windows: the mirror tick and Attach up to the first painted frame, with its floor.
#include "bench/Bench.h"

#include <commctrl.h>
#include <algorithm>
#include <set>
#include <vector>
#include <string>
#include "plugin/LayoutSelect.h"
#include "plugin/PageMirror.h"
#include "plugin/PluginCore.h"
#include "plugin/PluginState.h"
#include "plugin/Skin.h"
#include "tests/plugin/NsisHost.h"
#include "ui/controls/Control.h"
#include "tests/plugin/TestWizard.h"
#include "ui/core/WindowManager.h"
#include "ui/core/ResourceSet.h"
#include "ui/draw/DrawEngine.h"
#include "ui/draw/ImageData.h"

namespace {

// A layout of about 1 MB: many elements with scaled and unscaled attributes.
std::wstring BigLayout()
{
    std::wstring text = L"<Window size=\"720,480\" roundcorner=\"24,24\">\r\n";
    while (text.size() < 512 * 1024) {
        text += L"  <Label name=\"l\" width=\"120\" height=\"24\" padding=\"4,2,4,2\" textpadding=\"8,0,8,0\" "
                L"text=\"Some text with width=&quot;8&quot; inside\" itemtextpadding=\"1,1,1,1\" "
                L"normalimage=\"file='a.png' corner='4,4,4,4'\"/>\r\n";
    }
    return text + L"</Window>\r\n";
}

std::wstring ReadUtf8File(const std::wstring& path)
{
    std::wstring text;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return text;
    std::string bytes(static_cast<size_t>(GetFileSize(file, nullptr)), '\0');
    DWORD read = 0;
    if (!bytes.empty() && ReadFile(file, &bytes[0], static_cast<DWORD>(bytes.size()), &read, nullptr)) {
        const int units = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(read), nullptr, 0);
        text.resize(static_cast<size_t>(units > 0 ? units : 0));
        if (units > 0)
            MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(read), &text[0], units);
    }
    CloseHandle(file);
    return text;
}

// Every image file a layout names: the quoted or '-delimited runs ending in an image extension.
std::set<std::wstring> LayoutImageFiles(const std::wstring& layout)
{
    std::set<std::wstring> files;
    for (const wchar_t* extension : {L".png", L".bmp", L".jpg", L".gif"}) {
        for (size_t at = layout.find(extension); at != std::wstring::npos; at = layout.find(extension, at + 1)) {
            size_t start = at;
            while (start > 0 && layout[start - 1] != L'"' && layout[start - 1] != L'\'' &&
                   layout[start - 1] != L'=' && layout[start - 1] != L';')
                --start;
            files.insert(layout.substr(start, at + wcslen(extension) - start));
        }
    }
    return files;
}

// The skin attached to a test wizard of real windows, as the installer does it.
class AttachedWizard {
public:
    AttachedWizard() : folder_(Bench::DemoSkinFolder())
    {
        Vantrel::PluginState& s = Vantrel::State();
        s.moduleHandle = GetModuleHandleW(nullptr);
        s.skinFactory = Vantrel::CreateToolkitSkin;
        HWND bar = wizard_.item(PluginTest::IdProgress);
        SendMessageW(bar, PBM_SETRANGE32, 0, 1000);
        SendMessageW(bar, PBM_SETPOS, 100, 0);
        SetWindowTextW(wizard_.item(PluginTest::IdStatus), L"Extract: a.dll");
        wizard_.AddDetailLines(12);
    }
    ~AttachedWizard()
    {
        Vantrel::Teardown();
        Vantrel::ReapRetiredSkins();
    }
    // Attach through the export's code path; true on "ok".
    bool Attach()
    {
        PluginTest::NsisStack stack;
        stack.PushArguments({folder_, L"v1.0", L"1033"});
        Vantrel::DoAttach(wizard_.host(), stack.stringSize(), stack.top(), nullptr);
        Vantrel::ReapRetiredSkins();  // the skin this call replaced
        return stack.Pop() == L"ok";
    }
    // Detach through the export's code path.
    void Detach()
    {
        PluginTest::NsisStack stack;
        Vantrel::DoDetach(wizard_.host(), stack.stringSize(), stack.top(), nullptr);
        Vantrel::ReapRetiredSkins();
    }
    void ShowPage(const wchar_t* name)
    {
        PluginTest::NsisStack stack;
        stack.PushArguments({name, std::to_wstring(reinterpret_cast<UINT_PTR>(wizard_.page())), L"Installing",
                             L"Please wait"});
        Vantrel::DoShowPage(wizard_.host(), stack.stringSize(), stack.top(), nullptr);
    }
    HWND skinWindow() const { return Vantrel::State().skin != nullptr ? Vantrel::State().skin->GetHwnd() : nullptr; }
    PluginTest::TestWizard& wizard() { return wizard_; }
    const std::wstring& folder() const { return folder_; }

private:
    PluginTest::TestWizard wizard_;
    std::wstring folder_;
};

}  // namespace

SKINUI_BENCH(plugin_scale_layout_512k_chars)
{
    const std::wstring text = BigLayout();
    const double bytes = static_cast<double>(text.size() * sizeof(wchar_t));
    ctx.Measure("scale at 144 DPI", bytes,
                [&] { Bench::KeepAlive(static_cast<unsigned>(Vantrel::ScaleLayoutText(text, 144).size())); });
    ctx.Measure("copy at 96 DPI", bytes,
                [&] { Bench::KeepAlive(static_cast<unsigned>(Vantrel::ScaleLayoutText(text, 96).size())); });
}

SKINUI_BENCH(plugin_strip_mnemonic)
{
    const std::wstring shortText = L"Install (&I)";
    ctx.Measure("button text", 0,
                [&] { Bench::KeepAlive(static_cast<unsigned>(Vantrel::StripMnemonic(shortText).size())); });
    std::wstring longText;
    while (longText.size() < 64 * 1024)
        longText += L"Save && Exit (&S) ";
    ctx.Measure("64k chars", static_cast<double>(longText.size() * sizeof(wchar_t)),
                [&] { Bench::KeepAlive(static_cast<unsigned>(Vantrel::StripMnemonic(longText).size())); });
}

SKINUI_BENCH(plugin_mirror_tick)
{
    AttachedWizard attached;
    if (!attached.Attach()) {
        std::printf("plugin_mirror_tick: the demo skin in %ls did not attach\n", attached.folder().c_str());
        return;
    }
    attached.ShowPage(L"progress");
    HWND skin = attached.skinWindow();
    Vantrel::SyncFromHost();
    UpdateWindow(skin);
    ctx.Measure("unchanged host", 0, [&] { Vantrel::SyncFromHost(); });
    // An unchanged tick leaves nothing to paint; a stale update region here is a fault.
    if (GetUpdateRect(skin, nullptr, FALSE))
        std::printf("plugin_mirror_tick: an unchanged tick left the skin window to repaint\n");
    HWND bar = attached.wizard().item(PluginTest::IdProgress);
    HWND status = attached.wizard().item(PluginTest::IdStatus);
    int position = 0;
    auto change = [&] {
        position = (position + 1) % 1000;
        SendMessageW(bar, PBM_SETPOS, position, 0);
        SetWindowTextW(status, position % 2 ? L"Extract: program.exe" : L"Extract: library.dll");
    };
    ctx.Measure("changed status and progress", 0, [&] {
        change();
        Vantrel::SyncFromHost();
    });
    ctx.Measure("changed, tick and paint", 0, [&] {
        change();
        Vantrel::SyncFromHost();
        UpdateWindow(skin);
    });
}

namespace {

double ProcessCpuSeconds()
{
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user))
        return 0.0;
    const auto value = [](const FILETIME& t) {
        return static_cast<double>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime);
    };
    return (value(kernel) + value(user)) * 1e-7;
}

// Runs the thread's message loop for `ms`, calling `each` (when given) every `everyMs`, as an
// installer waiting on a page does; answers the share of one core the process used.
double IdleShare(DWORD ms, DWORD everyMs, void (*each)())
{
    const double cpu = ProcessCpuSeconds();
    const DWORD start = GetTickCount();
    DWORD last = start;
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        const DWORD now = GetTickCount();
        if (now - start >= ms)
            break;
        if (each != nullptr && now - last >= everyMs) {
            last = now;
            each();
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, each != nullptr ? everyMs : ms - (now - start), QS_ALLINPUT);
    }
    const double wall = (GetTickCount() - start) * 1e-3;
    return wall > 0 ? (ProcessCpuSeconds() - cpu) / wall : 0.0;
}

}  // namespace

// An installer waiting on an unchanged page: the process's CPU time over 10 s, next to the same
// wait with the wizard read every 100 ms; then how soon a change on the wizard's side shows.
SKINUI_BENCH(plugin_idle_page)
{
    (void)ctx;  // CPU shares and delays, not timed operations
    AttachedWizard attached;
    // The floor: the same process and wizard waiting without a skin.
    PluginTest::Pump(200);
    const double bare = IdleShare(5000, 0, nullptr);
    if (!attached.Attach()) {
        std::printf("plugin_idle_page: the demo skin in %ls did not attach\n", attached.folder().c_str());
        return;
    }
    attached.ShowPage(L"progress");
    UpdateWindow(attached.skinWindow());
    PluginTest::Pump(200);
    const double idle = IdleShare(10000, 0, nullptr);
    const double polled = IdleShare(3000, 100, [] { Vantrel::SyncFromHost(); });
    std::printf("plugin_idle_page: idle %.3f%% of a core over 10 s; reading the wizard every 100 ms %.3f%%; "
                "the wizard without a skin %.3f%%\n",
                idle * 100.0, polled * 100.0, bare * 100.0);
    Bench::PrintRatio("plugin_idle_page: idle, percent of a core", idle * 100.0, 0.2, true, "10 s");
    Bench::PrintRatio("plugin_idle_page: idle above the bare wizard, percent", (idle - bare) * 100.0, 0.2, true,
                      "10 s");
    Bench::PrintShare("plugin_idle_page: idle / reading every 100 ms", idle, polled);

    // Latency of a change: the status text set by the installer, until the skin shows it.
    SkinUI::CControlUI* status =
        static_cast<Vantrel::Skin*>(Vantrel::State().skin)->manager().FindControlByName(L"status");
    if (status == nullptr)
        return;
    std::vector<double> delays;
    for (int i = 0; i < 20; ++i) {
        const std::wstring text = L"Extract: file" + std::to_wstring(i) + L".dll";
        LARGE_INTEGER frequency, begin, now;
        QueryPerformanceFrequency(&frequency);
        QueryPerformanceCounter(&begin);
        SetWindowTextW(attached.wizard().item(PluginTest::IdStatus), text.c_str());
        double waited = 0;
        while (text != status->GetText().GetData() && waited < 1.0) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
            QueryPerformanceCounter(&now);
            waited = static_cast<double>(now.QuadPart - begin.QuadPart) / static_cast<double>(frequency.QuadPart);
        }
        delays.push_back(waited * 1e3);
        PluginTest::Pump(30);
    }
    std::sort(delays.begin(), delays.end());
    std::printf("plugin_idle_page: a status change shows after %.1f ms (median), %.1f ms (slowest of 20)\n",
                delays[delays.size() / 2], delays.back());
    Bench::PrintRatio("plugin_idle_page: slowest change shown / 100 ms", delays.back() / 100.0, 1.0, true, "of 20");
}

namespace {

// The images a manager holds decoded: its own and the shared ones, by name.
std::vector<std::wstring> DecodedImages(SkinUI::CWindowManagerUI& manager)
{
    std::vector<std::wstring> names;
    for (SkinUI::ResourceSet* set : {&manager.GetOwnResources(), &SkinUI::CWindowManagerUI::GetSharedResources()}) {
        for (int i = 0; i < set->images.GetSize(); ++i) {
            LPCWSTR key = set->images.GetAt(i);
            const SkinUI::ImageData* image =
                key != nullptr ? static_cast<const SkinUI::ImageData*>(set->images.Find(key, false)) : nullptr;
            if (image != nullptr && !image->pending && image->hBitmap != nullptr)
                names.push_back(key);
        }
    }
    return names;
}

// Decodes each named image file once, as the skin's first frame decodes it.
int DecodeAll(const std::vector<std::wstring>& images)
{
    int decoded = 0;
    for (const std::wstring& image : images) {
        SkinUI::ImageData* data = SkinUI::CDrawEngine::LoadImage(image.c_str());
        if (data != nullptr) {
            ++decoded;
            SkinUI::CDrawEngine::FreeImage(data);
        }
    }
    return decoded;
}

}  // namespace

SKINUI_BENCH(plugin_attach_first_frame)
{
    AttachedWizard attached;
    const std::wstring layout = ReadUtf8File(attached.folder() + L"\\layout-1033.xml");
    const std::set<std::wstring> named = LayoutImageFiles(layout);
    const std::vector<std::wstring> everyImage(named.begin(), named.end());
    if (!attached.Attach()) {
        std::printf("plugin_attach_first_frame: the demo skin in %ls did not attach\n", attached.folder().c_str());
        return;
    }
    UpdateWindow(attached.skinWindow());
    // The floor: decoding the images the first frame shows (those the skin decoded to draw it).
    std::vector<std::wstring> firstFrame =
        DecodedImages(static_cast<Vantrel::Skin*>(Vantrel::State().skin)->manager());
    const std::wstring brand = L"logo.png";  // the brand picture, drawn by its own control
    if (named.count(brand) != 0 && std::find(firstFrame.begin(), firstFrame.end(), brand) == firstFrame.end())
        firstFrame.push_back(brand);
    SkinUI::CWindowManagerUI::SetResourcePath(attached.folder().c_str());
    std::printf("plugin_attach_first_frame: the first frame shows %u of the layout's %u images (%d decode)\n",
                static_cast<unsigned>(firstFrame.size()), static_cast<unsigned>(everyImage.size()),
                DecodeAll(firstFrame));
    const Bench::Figures floor = ctx.Measure("floor: decode the first frame's images", 0,
                                             [&] { Bench::KeepAlive(static_cast<unsigned>(DecodeAll(firstFrame))); });
    const Bench::Figures all = ctx.Measure("decode every image of the layout", 0,
                                           [&] { Bench::KeepAlive(static_cast<unsigned>(DecodeAll(everyImage))); });
    // An installer's first Attach: the wizard has no skin yet (the detach before it is not timed).
    std::vector<double> times;
    for (int i = 0; i < ctx.runs; ++i) {
        attached.Detach();
        LARGE_INTEGER frequency, begin, end;
        QueryPerformanceFrequency(&frequency);
        QueryPerformanceCounter(&begin);
        attached.Attach();
        UpdateWindow(attached.skinWindow());
        QueryPerformanceCounter(&end);
        times.push_back(static_cast<double>(end.QuadPart - begin.QuadPart) / static_cast<double>(frequency.QuadPart));
    }
    std::sort(times.begin(), times.end());
    Bench::Figures first;
    first.best = times.front();
    first.median = times[times.size() / 2];
    std::printf("%-36s min %10.3f us  median %10.3f us  [%d runs x 1]\n",
                "plugin_attach_first_frame/attach to first painted frame", first.best * 1e6, first.median * 1e6,
                ctx.runs);
    // Each Attach replaces the skin of the one before, as a second Attach of an installer does.
    ctx.Measure("attach over a skin to first painted frame", 0, [&] {
        attached.Attach();
        UpdateWindow(attached.skinWindow());
    });
    ctx.Measure("attach, page, first painted frame", 0, [&] {
        attached.Attach();
        attached.ShowPage(L"welcome");
        UpdateWindow(attached.skinWindow());
    });
    Bench::PrintRatio("plugin_attach_first_frame: attach to first frame / its images", first, floor, 1.5, true);
    Bench::PrintShare("plugin_attach_first_frame: attach to first frame / every image", first.median, all.median);
}

namespace {

// Committed private memory of the process: the sum of its committed MEM_PRIVATE regions.
size_t PrivateBytes()
{
    size_t total = 0;
    MEMORY_BASIC_INFORMATION info;
    for (const char* at = nullptr; VirtualQuery(at, &info, sizeof(info)) == sizeof(info);
         at = static_cast<const char*>(info.BaseAddress) + info.RegionSize) {
        if (info.State == MEM_COMMIT && info.Type == MEM_PRIVATE)
            total += info.RegionSize;
        if (static_cast<const char*>(info.BaseAddress) + info.RegionSize < at)
            break;
    }
    return total;
}

// Live GDI objects of the process. The platform's count is a stub under Wine, whose GDI
// handles answer GetObjectType by their slot number alone (checked against a bitmap below).
int GdiObjects()
{
    int n = 0;
    for (UINT_PTR slot = 1; slot < 0x10000; ++slot)
        n += GetObjectType(reinterpret_cast<HGDIOBJ>(slot)) != 0;
    return n;
}

BOOL CALLBACK CountWindow(HWND window, LPARAM data)
{
    ++*reinterpret_cast<int*>(data);
    EnumChildWindows(window, CountWindow, data);
    return TRUE;
}

// Windows of this thread, children included (USER objects that leak are windows here).
int UserWindows()
{
    int n = 0;
    EnumThreadWindows(GetCurrentThreadId(), CountWindow, reinterpret_cast<LPARAM>(&n));
    return n;
}

void PrintUse(const char* what, int cycle, size_t bytes, int gdi, int windows)
{
    std::printf("plugin_memory: %-22s %5d  private %8.1f KB  GDI %4d  windows %3d\n", what, cycle, bytes / 1024.0, gdi,
                windows);
    std::fflush(stdout);
}

}  // namespace

// 1,000 Attach/Detach cycles and 1,000 page changes: private bytes, GDI objects and windows
// every 100, and the growth from the 100th to the last (the first ones fill caches).
SKINUI_BENCH(plugin_memory)
{
    (void)ctx;  // counts, not times
    {
        HDC screen = GetDC(nullptr);
        const int before = GdiObjects();
        HBITMAP probe = CreateCompatibleBitmap(screen, 1, 1);
        const bool counts = GdiObjects() == before + 1;
        DeleteObject(probe);
        ReleaseDC(nullptr, screen);
        if (!counts)
            std::printf("plugin_memory: GDI objects are not countable by slot here; the GDI column means nothing\n");
    }
    AttachedWizard attached;
    const int cycles = 1000;
    size_t bytes100 = 0;
    int gdi100 = 0, windows100 = 0;
    for (int i = 1; i <= cycles; ++i) {
        if (!attached.Attach()) {
            std::printf("plugin_memory: the demo skin in %ls did not attach\n", attached.folder().c_str());
            return;
        }
        attached.ShowPage(L"welcome");
        UpdateWindow(attached.skinWindow());
        attached.Detach();
        PluginTest::Pump();
        if (i % 100 == 0) {
            const size_t bytes = PrivateBytes();
            const int gdi = GdiObjects();
            const int windows = UserWindows();
            PrintUse("attach/detach cycle", i, bytes, gdi, windows);
            if (i == 100) {
                bytes100 = bytes;
                gdi100 = gdi;
                windows100 = windows;
            } else if (i == cycles) {
                std::printf("plugin_memory: attach/detach 100 -> %d: private %+.1f KB, GDI %+d, windows %+d\n", cycles,
                            (static_cast<double>(bytes) - static_cast<double>(bytes100)) / 1024.0, gdi - gdi100,
                            windows - windows100);
            }
        }
    }
    if (!attached.Attach())
        return;
    const wchar_t* const pages[] = {L"welcome", L"directory", L"progress", L"finish"};
    for (int i = 1; i <= cycles; ++i) {
        attached.ShowPage(pages[i % 4]);
        UpdateWindow(attached.skinWindow());
        PluginTest::Pump();
        if (i % 100 == 0) {
            const size_t bytes = PrivateBytes();
            const int gdi = GdiObjects();
            const int windows = UserWindows();
            PrintUse("page change", i, bytes, gdi, windows);
            if (i == 100) {
                bytes100 = bytes;
                gdi100 = gdi;
                windows100 = windows;
            } else if (i == cycles) {
                std::printf("plugin_memory: page changes 100 -> %d: private %+.1f KB, GDI %+d, windows %+d\n", cycles,
                            (static_cast<double>(bytes) - static_cast<double>(bytes100)) / 1024.0, gdi - gdi100,
                            windows - windows100);
            }
        }
    }
    attached.Detach();
}
