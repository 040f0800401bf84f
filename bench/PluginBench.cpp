// The plug-in's text scanners (layout scaling, accelerator stripping), and the skin over a wizard
// of real windows: the mirror tick and Attach up to the first painted frame, with its floor.
#include "bench/Bench.h"

#include <commctrl.h>
#include <set>
#include <string>
#include "plugin/LayoutSelect.h"
#include "plugin/PageMirror.h"
#include "plugin/PluginCore.h"
#include "plugin/PluginState.h"
#include "plugin/Skin.h"
#include "tests/plugin/NsisHost.h"
#include "tests/plugin/TestWizard.h"
#include "ui/core/WindowManager.h"
#include "ui/draw/DrawEngine.h"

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

SKINUI_BENCH(plugin_attach_first_frame)
{
    AttachedWizard attached;
    // The floor: decoding each image file the layout names, as the first frame's images are.
    const std::wstring layout = ReadUtf8File(attached.folder() + L"\\layout-1033.xml");
    const std::set<std::wstring> images = LayoutImageFiles(layout);
    SkinUI::CWindowManagerUI::SetResourcePath(attached.folder().c_str());
    int decoded = 0;
    for (const std::wstring& image : images) {
        if (SkinUI::ImageData* data = SkinUI::CDrawEngine::LoadImage(image.c_str())) {
            ++decoded;
            SkinUI::CDrawEngine::FreeImage(data);
        }
    }
    std::printf("plugin_attach_first_frame: %d of %u layout images decode\n", decoded,
                static_cast<unsigned>(images.size()));
    ctx.Measure("floor: decode the layout's images", 0, [&] {
        for (const std::wstring& image : images) {
            SkinUI::ImageData* data = SkinUI::CDrawEngine::LoadImage(image.c_str());
            if (data != nullptr)
                SkinUI::CDrawEngine::FreeImage(data);
            Bench::KeepAlive(data != nullptr ? 1 : 0);
        }
    });
    if (!attached.Attach()) {
        std::printf("plugin_attach_first_frame: the demo skin in %ls did not attach\n", attached.folder().c_str());
        return;
    }
    // Each Attach replaces the skin of the one before, as a second Attach of an installer does.
    ctx.Measure("attach to first painted frame", 0, [&] {
        attached.Attach();
        UpdateWindow(attached.skinWindow());
    });
    ctx.Measure("attach, page, first painted frame", 0, [&] {
        attached.Attach();
        attached.ShowPage(L"welcome");
        UpdateWindow(attached.skinWindow());
    });
}
