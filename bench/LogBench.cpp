// The mirror tick on the installing page with the whole log shown: a tick with 500 lines in the
// wizard's detail list must cost no more than one with 8, unchanged or with a rewritten last line,
// since a tick reads only what is new.
#include "bench/Bench.h"

#include <commctrl.h>
#include <memory>
#include <string>
#include "plugin/PluginCore.h"
#include "plugin/PluginState.h"
#include "plugin/Skin.h"
#include "tests/plugin/NsisHost.h"
#include "tests/plugin/SkinFolder.h"
#include "tests/plugin/TestWizard.h"
#include "ui/controls/Control.h"

namespace {

// A skin whose "details" is a scrolling list of lines.
std::string LogLayout()
{
    std::string layout = PluginTest::TestLayout("size=\"640,400\"", {"details"});
    layout.insert(layout.find("<Container name=\"root\""),
                  "<Default name=\"detailsLine\" value=\"height=&quot;16&quot;\"/>\r\n");
    layout.insert(layout.find("<Label name=\"title\""),
                  "<VerticalLayout name=\"details\" float=\"true\" pos=\"20,260,400,330\" vscrollbar=\"true\"/>\r\n");
    return layout;
}

struct LogTicks {
    double unchanged = 1e9;
    double rewritten = 1e9;
};

// The skin over a wizard on its installing page, "details" shown.
class LogSkin {
public:
    LogSkin() : folder_(L"bench-log")
    {
        folder_.Write(L"layout-1033.xml", LogLayout());
        Vantrel::PluginState& s = Vantrel::State();
        s.moduleHandle = GetModuleHandleW(nullptr);
        s.skinFactory = Vantrel::CreateToolkitSkin;
        SendMessageW(list(), WM_SETREDRAW, FALSE, 0);
        PluginTest::NsisStack attach;
        attach.PushArguments({folder_.path(), L"v1", L"1033"});
        Vantrel::DoAttach(wizard_.host(), attach.stringSize(), attach.top(), nullptr);
        ok_ = attach.Pop() == L"ok";
        if (!ok_)
            return;
        PluginTest::NsisStack show;
        show.PushArguments({L"progress", std::to_wstring(reinterpret_cast<UINT_PTR>(wizard_.page())), L"Installing",
                            L"Please wait"});
        Vantrel::DoShowPage(wizard_.host(), show.stringSize(), show.top(), nullptr);
        skin()->manager().FindControlByName(L"details")->SetVisible(true);
    }
    ~LogSkin()
    {
        Vantrel::Teardown();
        Vantrel::ReapRetiredSkins();
    }
    bool ok() const { return ok_; }
    HWND list() const { return wizard_.item(PluginTest::IdDetails); }
    Vantrel::Skin* skin() const { return static_cast<Vantrel::Skin*>(Vantrel::State().skin); }
    // Grows or shrinks the wizard's log to n lines and lets the skin show them.
    void Resize(int n)
    {
        int count = static_cast<int>(SendMessageW(list(), LVM_GETITEMCOUNT, 0, 0));
        if (count < n)
            wizard_.AddDetailLines(n - count);
        while (count > n)
            SendMessageW(list(), LVM_DELETEITEM, static_cast<WPARAM>(--count), 0);
        Vantrel::SyncFromHost();
        UpdateWindow(skin()->GetHwnd());
        Vantrel::SyncFromHost();
    }
    void Measure(Bench::Context& ctx, int lines, LogTicks& ticks)
    {
        Resize(lines);
        const std::string size = std::to_string(lines) + " lines";
        ticks.unchanged =
            std::min(ticks.unchanged, ctx.Measure((size + ", unchanged").c_str(), 0, [] { Vantrel::SyncFromHost(); }).best);
        // The installer rewrites its last line while it extracts a file: a changed tick of constant size.
        ticks.rewritten = std::min(ticks.rewritten, ctx.Measure((size + ", last line rewritten").c_str(), 0, [&] {
            percent_ = (percent_ + 1) % 100;
            text_ = L"Extract: data.bin... " + std::to_wstring(percent_) + L"%";
            LVITEMW item = {};
            item.pszText = &text_[0];
            SendMessageW(list(), LVM_SETITEMTEXTW, static_cast<WPARAM>(lines - 1), reinterpret_cast<LPARAM>(&item));
            Vantrel::SyncFromHost();
        }).best);
    }

private:
    PluginTest::SkinFolder folder_;
    PluginTest::TestWizard wizard_;
    bool ok_ = false;
    int percent_ = 0;
    std::wstring text_;
};

}  // namespace

SKINUI_BENCH(plugin_mirror_tick_log)
{
    LogSkin skin;
    if (!skin.ok()) {
        std::printf("plugin_mirror_tick_log: the log skin did not attach\n");
        return;
    }
    // Alternated, so that load on the machine weighs on both sizes alike; the best of each counts.
    LogTicks few, many;
    for (int round = 0; round < 2; ++round) {
        skin.Measure(ctx, 8, few);
        skin.Measure(ctx, 500, many);
    }
    // At most a quarter more: the same work, and a machine that others share.
    Bench::PrintRatio("plugin_mirror_tick_log: 500 / 8 lines, unchanged", many.unchanged / few.unchanged, 1.25, true,
                      "best of each");
    Bench::PrintRatio("plugin_mirror_tick_log: 500 / 8 lines, last line rewritten", many.rewritten / few.rewritten,
                      1.25, true, "best of each");
}
