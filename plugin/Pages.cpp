// The skin's side of the page model: adapting the controls to the page and mirroring the host.
#include "plugin/PageMirror.h"
#include "plugin/HostContract.h"
#include "plugin/LayoutSelect.h"
#include "plugin/PluginCore.h"
#include "plugin/Skin.h"
#include "plugin/SkinNames.h"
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
    const PageState& page = *inputs_.page;
    SetText(Find(SkinControl::Title), page.pageTitle);
    SetText(Find(SkinControl::Description), page.pageDescription);
    SetText(Find(SkinControl::Version), inputs_.versionText);
    const bool welcome = page.pageName == PageName::Welcome;
    SetVisible(Find(SkinControl::BrandSidebar), true);
    SetVisible(Find(SkinControl::WelcomeIntro), welcome);
    SetVisible(Find(SkinControl::Description), !welcome);
    const int dpi = inputs_.dpi;
    if (SkinUI::CControlUI* title = Find(SkinControl::Title))
        title->SetFixedHeight(TitleHeight(welcome, dpi));
    if (SkinUI::CControlUI* content = Find(SkinControl::ContentArea))
        content->SetAttribute(L"inset", ContentInset(dpi).c_str());
    if (SkinUI::CControlUI* topSpace = Find(SkinControl::ContentTopSpace))
        topSpace->SetFixedHeight(ContentTopSpace(welcome, dpi));
    manager_.NeedUpdate();
    for (const wchar_t* name : kPagesWithControls)
        SetVisible(Find((name + std::wstring(SkinControl::PageControlsSuffix)).c_str()), page.pageName == name);
    SetVisible(Find(SkinControl::DetailsToggle), page.pageName == PageName::Progress);
    SetVisible(Find(SkinControl::Details), false);
    for (const wchar_t* option : kOptionNames)
        SetVisible(Find(option), OptionVisible(page.bindings, option));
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
    PageState& page = *inputs_.page;
    SyncingScope scope(syncing_);
    struct HostButton {
        const wchar_t* name;
        int id;
    } const buttons[] = {{SkinControl::Next, HostId::Next}, {SkinControl::Back, HostId::Back},
                         {SkinControl::Close, HostId::Close}};
    for (const HostButton& button : buttons) {
        HWND host = GetDlgItem(inputs_.hostWindow, button.id);
        SkinUI::CControlUI* control = Find(button.name);
        if (control == nullptr)
            continue;
        const bool enabled = IsWindowEnabled(host) != FALSE;
        control->SetEnabled(enabled);
        if (button.id == HostId::Back)
            control->SetVisible(enabled);
        if (button.id != HostId::Close) {
            ReadWindowTextInto(host, hostText_);
            control->SetText(HostLabel());
        }
    }
    for (auto& entry : page.bindings) {
        SkinUI::CControlUI* control = Find(entry.first.c_str());
        HWND host = entry.second.hostWindow;
        if (control == nullptr || !IsWindow(host))
            continue;
        control->SetEnabled(IsWindowEnabled(host) != FALSE);
        if (entry.first == SkinControl::Path) {
            ReadLiveWindowText(host, hostText_);
            if (hostText_ != entry.second.lastText) {
                control->SetText(hostText_.c_str());
                entry.second.lastText = hostText_;
            }
        } else if (entry.first == SkinControl::Space) {
            ReadLiveWindowText(host, hostText_);
            control->SetText(HostLabel());
        } else if (SkinUI::COptionUI* option = static_cast<SkinUI::COptionUI*>(control->GetInterface(L"Option"))) {
            ReadLiveWindowText(host, hostText_);
            option->SetText(HostLabel());
            option->Selected(IsHostChecked(host), false);
        }
    }
    if (page.pageName == PageName::Progress && IsWindow(page.pageDialog)) {
        const ProgressReading reading = ReadHostProgress(GetDlgItem(page.pageDialog, HostId::Progress));
        if (SkinUI::CControlUI* control = Find(SkinControl::Progress)) {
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
        // The busy animation plays while the installer works: its bar not yet full and its next
        // and close buttons disabled (one of them comes back when the work ends or is aborted).
        SetVisible(Find(SkinControl::Busy), reading.position < reading.high &&
                                                !IsWindowEnabled(GetDlgItem(inputs_.hostWindow, HostId::Next)) &&
                                                !IsWindowEnabled(GetDlgItem(inputs_.hostWindow, HostId::Close)));
        ReadWindowTextInto(GetDlgItem(page.pageDialog, HostId::Status), hostText_);
        SetText(Find(SkinControl::Status), hostText_);
        ReadDetailTail(GetDlgItem(page.pageDialog, HostId::DetailList), detailText_, detailLine_);
        SetText(Find(SkinControl::Details), detailText_);
    }
}

}  // namespace Vantrel
