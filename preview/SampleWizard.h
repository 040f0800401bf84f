#pragma once
// The wizard the previewer and the checker show a skin on: real windows with the controls an
// installer's wizard has, under the ids the plug-in reads (plugin/HostContract.h), and a page
// model that moves through the pages as an installer does. The skin mirrors these controls
// exactly as it mirrors an installer's.
#include <string>
#include <vector>
#include <windows.h>
#include "plugin/SkinInputs.h"

namespace VantrelPreview {

// One page of the sample installer.
struct SamplePage {
    const wchar_t* name;  // the page name ShowPage receives
    bool installing;      // the progress page: the bar runs, the buttons wait for it
};

// The pages, in the order an installer shows them; the uninstaller's page last.
const std::vector<SamplePage>& SamplePages();
// Index of a page name in SamplePages, or -1.
int FindSamplePage(const std::wstring& name);

class SampleWizard {
public:
    // The wizard's main window (the skin's host) as a top-level window: with a frame and caption
    // when framed (the previewer's window), else hidden and frameless (the checker's). Its own
    // controls are never shown; the skin shows them. Messages the host receives go to owner's
    // window procedure first when owner is set (see Host).
    explicit SampleWizard(bool framed);
    ~SampleWizard();
    SampleWizard(const SampleWizard&) = delete;
    SampleWizard& operator=(const SampleWizard&) = delete;

    // The main window: the skin's parent and the host of buttons 1, 2, 3 and the header labels.
    HWND host() const { return host_; }
    // The page dialog: progress bar, status, detail list, path, browse, options, license, sections.
    HWND pageDialog() const { return page_; }
    // What ShowPage and Bind would have told the plug-in for the current page.
    Vantrel::PageState& page() { return state_; }
    // Index in SamplePages of the current page.
    int pageIndex() const { return pageIndex_; }

    // Texts of the installer in a language (1033 English, 2052, 1041, 1028); others are English.
    void SetLanguage(const std::wstring& languageId);
    // Makes a page current as the installer's page change does: texts, bindings and buttons;
    // the progress page starts its run from nothing.
    void ShowPage(int index);
    // One step of the running installation (every 100 ms on the progress page); false when
    // nothing changed.
    bool Tick();
    // Whether the installation of the progress page has finished.
    bool finished() const { return finished_; }
    // Whether the host's button (HostId::Next, Back, Close) is enabled, as PostHostCommand checks.
    bool ButtonEnabled(int id) const;

    // Receives the host's messages before the wizard handles them (the previewer's window).
    class Host {
    public:
        virtual ~Host() {}
        // true when handled, with result set.
        virtual bool OnHostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) = 0;
    };
    void SetHost(Host* host) { hostHandler_ = host; }

    // Window procedures of the main window and of the page dialog.
    static LRESULT CALLBACK HostProc(HWND, UINT, WPARAM, LPARAM);
    static LRESULT CALLBACK PageProc(HWND, UINT, WPARAM, LPARAM);

private:
    HWND Item(int id) const;
    void SetItemText(int id, const std::wstring& text);
    void Bind(const wchar_t* name, int id);
    void AddDetailLine(const std::wstring& line);
    void Browse();

    HWND host_ = nullptr;
    HWND page_ = nullptr;
    Host* hostHandler_ = nullptr;
    Vantrel::PageState state_;
    std::wstring language_ = L"1033";
    int pageIndex_ = 0;
    int progress_ = 0;
    bool finished_ = false;
};

}  // namespace VantrelPreview
