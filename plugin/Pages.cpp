// The skin's side of the page model: adapting the controls to the page and mirroring the host.
#include "plugin/PageMirror.h"
#include "plugin/LayoutSelect.h"
#include "plugin/PluginCore.h"
#include "plugin/PluginState.h"
#include "plugin/Skin.h"
#include "ui/controls/Control.h"
#include "ui/controls/Option.h"
#include "ui/controls/Progress.h"

namespace Vantrel {

namespace {

// Holds the syncing flag for the length of a mirroring pass.
class SyncingScope {
public:
    explicit SyncingScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~SyncingScope() { flag_ = false; }
    SyncingScope(const SyncingScope&) = delete;
    SyncingScope& operator=(const SyncingScope&) = delete;

private:
    bool& flag_;
};

void SetVisible(SkinUI::CControlUI* control, bool visible)
{
    if (control != nullptr)
        control->SetVisible(visible);
}

void SetText(SkinUI::CControlUI* control, const std::wstring& text)
{
    if (control != nullptr)
        control->SetText(text.c_str());
}

}  // namespace

void Skin::ApplyPageControls()
{
    const PluginState& s = State();
    SetText(Find(L"title"), s.pageTitle);
    SetText(Find(L"description"), s.pageDescription);
    SetText(Find(L"version"), s.versionText);
    const bool welcome = s.pageName == kPageWelcome;
    SetVisible(Find(L"brandSidebar"), true);
    SetVisible(Find(L"welcomeIntro"), welcome);
    SetVisible(Find(L"description"), !welcome);
    const int dpi = GetWindowDpi(s.hostWindow);
    if (SkinUI::CControlUI* title = Find(L"title"))
        title->SetFixedHeight(TitleHeight(welcome, dpi));
    if (SkinUI::CControlUI* content = Find(L"contentArea"))
        content->SetAttribute(L"inset", ContentInset(dpi).c_str());
    if (SkinUI::CControlUI* topSpace = Find(L"contentTopSpace"))
        topSpace->SetFixedHeight(ContentTopSpace(welcome, dpi));
    manager_.NeedUpdate();
    for (const wchar_t* page : kPagesWithControls)
        SetVisible(Find((std::wstring(page) + L"Controls").c_str()), s.pageName == page);
    SetVisible(Find(L"detailsToggle"), s.pageName == kPageProgress);
    SetVisible(Find(L"details"), false);
    for (const wchar_t* option : kOptionNames)
        SetVisible(Find(option), OptionVisible(option));
    if (s.pageDialog != watchedPage_ || s.pageName != watchedPageName_)
        WatchNewPage();
}

void Skin::WatchNewPage()
{
    const PluginState& s = State();
    const bool wentOnByItself = sawInstalling_ && !installEndTold_;
    watchedPage_ = s.pageDialog;
    watchedPageName_ = s.pageName;
    progressStartButtons_ = -1;
    sawInstalling_ = false;
    installEndTold_ = false;
    const std::wstring& words = s.pageTitle.empty() ? s.pageDescription : s.pageTitle;
    manager_.RaiseAccessibleAlert(wentOnByItself ? words.c_str() : nullptr);
}

void Skin::WatchInstallationEnd()
{
    const PluginState& s = State();
    if (s.pageName != kPageProgress || installEndTold_)
        return;
    // While the installer works, its next and close buttons are both off; it ends with one of them
    // on: next when it succeeded, close when the script aborted.
    const int buttons = (IsWindowEnabled(GetDlgItem(s.hostWindow, 1)) ? 1 : 0) |
                        (IsWindowEnabled(GetDlgItem(s.hostWindow, 2)) ? 2 : 0);
    if (progressStartButtons_ < 0)
        progressStartButtons_ = buttons;
    if (buttons == 0)
        sawInstalling_ = true;
    const bool ended = buttons == 1 || buttons == 2;
    // An installation faster than one tick is seen only by the buttons having changed.
    if (!ended || (!sawInstalling_ && buttons == progressStartButtons_))
        return;
    installEndTold_ = true;
    // The installer's own words: "Completed" (in its language), or what the script aborted with.
    std::wstring text = ReadWindowText(GetDlgItem(s.pageDialog, 1006));
    if (text.empty())
        text = s.pageTitle;
    manager_.RaiseAccessibleAlert(text.c_str());
}

const wchar_t* Skin::HostLabel()
{
    // Without an '&' there is no marker to strip.
    if (hostText_.find(L'&') == std::wstring::npos)
        return hostText_.c_str();
    StripMnemonic(hostText_, label_);
    return label_.c_str();
}

void Skin::SyncControls()
{
    PluginState& s = State();
    SyncingScope scope(syncing_);
    struct HostButton {
        const wchar_t* name;
        int id;
    } const buttons[] = {{L"next", 1}, {L"back", 3}, {L"close", 2}};
    for (const HostButton& button : buttons) {
        HWND host = GetDlgItem(s.hostWindow, button.id);
        SkinUI::CControlUI* control = Find(button.name);
        if (control == nullptr)
            continue;
        const bool enabled = IsWindowEnabled(host) != FALSE;
        control->SetEnabled(enabled);
        if (button.id == 3)
            control->SetVisible(enabled);
        if (button.id != 2) {
            ReadWindowTextInto(host, hostText_);
            control->SetText(HostLabel());
        }
    }
    for (auto& entry : s.bindings) {
        SkinUI::CControlUI* control = Find(entry.first.c_str());
        HWND host = entry.second.hostWindow;
        if (control == nullptr || !IsWindow(host))
            continue;
        control->SetEnabled(IsWindowEnabled(host) != FALSE);
        if (entry.first == L"path") {
            ReadLiveWindowText(host, hostText_);
            if (hostText_ != entry.second.lastText) {
                control->SetText(hostText_.c_str());
                entry.second.lastText = hostText_;
            }
        } else if (entry.first == L"space") {
            ReadLiveWindowText(host, hostText_);
            control->SetText(HostLabel());
        } else if (SkinUI::COptionUI* option = static_cast<SkinUI::COptionUI*>(control->GetInterface(L"Option"))) {
            ReadLiveWindowText(host, hostText_);
            option->SetText(HostLabel());
            option->Selected(IsHostChecked(host), false);
        }
    }
    if (s.pageName == kPageProgress && IsWindow(s.pageDialog)) {
        const ProgressReading reading = ReadHostProgress(GetDlgItem(s.pageDialog, 1004));
        if (SkinUI::CControlUI* control = Find(L"progress")) {
            if (SkinUI::CProgressUI* progress = static_cast<SkinUI::CProgressUI*>(control->GetInterface(L"Progress"))) {
                // The bar's setters repaint even for the value it has; a tick that finds the
                // installer's bar unchanged must repaint nothing.
                if (progress->GetMinValue() != reading.low)
                    progress->SetMinValue(reading.low);
                if (progress->GetMaxValue() != reading.high)
                    progress->SetMaxValue(reading.high);
                // Compared as the bar keeps it (clamped to its range, upper bound first), so a
                // position outside an odd range does not repaint on every tick.
                int kept = reading.position;
                if (kept > reading.high)
                    kept = reading.high;
                if (kept < reading.low)
                    kept = reading.low;
                if (progress->GetValue() != kept)
                    progress->SetValue(reading.position);
            }
        }
        ReadWindowTextInto(GetDlgItem(s.pageDialog, 1006), hostText_);
        SetText(Find(L"status"), hostText_);
        ReadDetailTail(GetDlgItem(s.pageDialog, 1016), detailText_, detailLine_);
        SetText(Find(L"details"), detailText_);
    }
    WatchInstallationEnd();
}

}  // namespace Vantrel
