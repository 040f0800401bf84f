#pragma once
// The previewer's window: the skin on the sample wizard, as an installer shows it, with a panel
// beside it that lists what the checker finds. It reloads whenever a file of the skin folder
// changes, keeping the page and the window's place; a skin that no longer builds leaves the last
// good one on show, with the errors beside it.
#include <memory>
#include <string>
#include <vector>
#include <windows.h>
#include "plugin/Skin.h"
#include "preview/FolderWatch.h"
#include "preview/Placeholders.h"
#include "preview/SampleWizard.h"
#include "preview/SkinCheck.h"
#include "ui/core/Notify.h"

namespace VantrelPreview {

struct PreviewOptions {
    std::wstring folder;       // the skin folder
    std::wstring languageId;   // picks the layout as the plug-in does; empty: 1033
    int dpi = 0;               // the skin is built for this DPI; 0: the screen's, as an installer here would
    std::wstring page;         // first page shown; empty: welcome
};

class PreviewWindow : public SampleWizard::Host, public SkinUI::INotifyUI {
public:
    PreviewWindow();
    ~PreviewWindow() override;
    PreviewWindow(const PreviewWindow&) = delete;
    PreviewWindow& operator=(const PreviewWindow&) = delete;

    // Opens the window on the folder and loads the skin; false when the window cannot be made.
    bool Open(const PreviewOptions& options);
    // Runs until the window is closed; answers the exit code.
    int Run();
    // Runs the window's messages (and the folder watch) for ms milliseconds; false once closed.
    bool Pump(DWORD ms);

    // Loads the skin again now (what a change in the folder does after a short pause).
    void Reload();
    // Shows another page (index in SamplePages, wrapping around).
    void ShowPage(int index);
    // Switches to the next (or previous) layout file of the folder.
    void StepLayout(int step);
    // Rebuilds the skin for another DPI.
    void SetDpi(int dpi);

    // The main window, and the skin window on show (null while there is none).
    HWND window() const { return wizard_ ? wizard_->host() : nullptr; }
    HWND skinWindow() const { return skin_ ? skin_->GetHWND() : nullptr; }
    // The skin on show (null while there is none).
    Vantrel::Skin* skin() const { return skin_.get(); }
    // The panel beside the skin.
    HWND panel() const { return panel_; }
    // What the last check found, and whether the last load failed (the skin on show is older).
    const CheckResult& lastCheck() const { return check_; }
    bool failed() const { return failed_; }
    // Loads that have run (the first one included).
    int loads() const { return loads_; }
    const std::wstring& layoutFile() const { return layoutFile_; }
    int dpi() const { return dpi_; }
    int pageIndex() const { return wizard_ ? wizard_->pageIndex() : 0; }
    // The panel's text: the status, the findings and the keys, one line each.
    std::vector<std::wstring> PanelLines() const;

    // ---- SampleWizard::Host: the main window's messages.
    bool OnHostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    // ---- INotifyUI: "next", "back" and "close" move through the sample pages.
    void Notify(SkinUI::UINotify& msg) override;

private:
    static LRESULT CALLBACK PanelProc(HWND, UINT, WPARAM, LPARAM);
    // The previewer's keys (page, language, DPI, reload, copy) and the installer's Tab, Enter and
    // Escape; true when the message was taken.
    bool TranslateKey(MSG& msg);
    void Layout();
    void UpdateTitle();
    void PaintPanel(HDC dc, const RECT& client);
    void CopyFindings();
    void Command(int id);

    std::unique_ptr<SampleWizard> wizard_;
    std::unique_ptr<Vantrel::Skin> skin_;
    HWND panel_ = nullptr;
    HFONT panelFont_ = nullptr;
    FolderWatch watch_;
    Placeholders placeholders_;
    CheckResult check_;
    std::wstring folder_;
    std::wstring layoutFile_;
    std::wstring failure_;  // the plug-in's reason when the last load failed without a finding
    std::wstring loadedAt_;
    int dpi_ = 96;
    int loads_ = 0;
    bool failed_ = false;
    bool closed_ = false;
};

// The DPIs the keys step through.
const std::vector<int>& PreviewDpis();

}  // namespace VantrelPreview
