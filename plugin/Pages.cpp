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
#include "ui/core/ParseUtil.h"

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

// The page's title and description as one line: a wizard's title may hold a line break
// (Modern UI's German welcome title does), which a single-line label would show as boxes.
std::wstring OneLine(const std::wstring& text)
{
    if (text.find_first_of(L"\r\n") == std::wstring::npos)
        return text;
    std::wstring line;
    line.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != L'\r' && text[i] != L'\n') {
            line += text[i];
        } else if (!line.empty() && line.back() != L' ' && i + 1 < text.size()) {
            line += L' ';
        }
    }
    while (!line.empty() && line.back() == L' ')
        line.pop_back();
    return line;
}

// A layout colour (0xAARRGGBB) as a GDI colour.
COLORREF ToColorRef(DWORD argb)
{
    return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

// Whether a host control shows an '&' as an accelerator marker: statics unless SS_NOPREFIX,
// buttons always, edits never.
bool HostShowsMnemonics(HWND host)
{
    wchar_t name[16] = {};
    GetClassNameW(host, name, 16);
    if (lstrcmpiW(name, L"Edit") == 0)
        return false;
    if (lstrcmpiW(name, L"Static") == 0)
        return (GetWindowLongW(host, GWL_STYLE) & SS_NOPREFIX) == 0;
    return true;
}

}  // namespace

void Skin::ApplyPageControls()
{
    const PageState& page = *inputs_.page;
    SetText(Find(SkinControl::Title), OneLine(page.pageTitle));
    SetText(Find(SkinControl::Description), OneLine(page.pageDescription));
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
    for (const wchar_t* name : kBoundOnlyNames)
        SetVisible(Find(name), OptionVisible(page.bindings, name));
    ApplyStandardPages();
    // A page no ShowPage announced is the wizard's own, shown in this frame.
    SetVisible(Find(SkinControl::NativePage), page.nativePage);
    if (page.pageDialog != watchedPage_ || page.pageName != watchedPageName_)
        WatchNewPage();
}

void Skin::WatchNewPage()
{
    const PageState& s = *inputs_.page;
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
    const PageState& s = *inputs_.page;
    if (s.pageName != PageName::Progress || installEndTold_)
        return;
    // While the installer works, its next and close buttons are both off; it ends with one of them
    // on: next when it succeeded, close when the script aborted.
    const int buttons = (IsWindowEnabled(GetDlgItem(inputs_.hostWindow, HostId::Next)) ? 1 : 0) |
                        (IsWindowEnabled(GetDlgItem(inputs_.hostWindow, HostId::Close)) ? 2 : 0);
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
    std::wstring text = ReadWindowText(GetDlgItem(s.pageDialog, HostId::Status));
    if (text.empty())
        text = s.pageTitle;
    manager_.RaiseAccessibleAlert(text.c_str());
}

void Skin::ApplyHeaderTexts()
{
    const PageState& page = *inputs_.page;
    SetText(Find(SkinControl::Title), OneLine(page.pageTitle));
    SetText(Find(SkinControl::Description), OneLine(page.pageDescription));
}

bool Skin::NativePageArea(RECT* area)
{
    SkinUI::CControlUI* frame = Find(SkinControl::NativePage);
    SkinUI::CControlUI* root = manager_.GetRoot();
    if (frame == nullptr || root == nullptr || !frame->IsVisible())
        return false;
    // Laid out now, without waiting for a paint: the window may not be visible yet.
    if (manager_.IsUpdateNeeded()) {
        RECT client = {};
        GetClientRect(GetHWND(), &client);
        if (!IsRectEmpty(&client))
            root->SetPos(client, true);
    }
    *area = frame->GetPos();
    return true;
}

NativePageColors Skin::GetNativePageColors()
{
    NativePageColors colors;
    SkinUI::CControlUI* frame = Find(SkinControl::NativePage);
    // The frame's own background, else the nearest one behind it.
    for (SkinUI::CControlUI* c = frame; c != nullptr; c = c->GetParent()) {
        if (c->GetBkColor() != 0) {
            colors.back = ToColorRef(c->GetBkColor());
            break;
        }
    }
    DWORD text = manager_.GetDefaultFontColor();
    if (frame != nullptr) {
        LPCWSTR own = frame->GetCustomAttribute(L"textcolor");
        if (own != nullptr && own[0] != L'\0')
            text = SkinUI::ParseColor(own);
    }
    colors.text = ToColorRef(text);
    return colors;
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
        bool text;  // the host button's text too
    } const buttons[] = {{SkinControl::Next, HostId::Next, true}, {SkinControl::Back, HostId::Back, true},
                         {SkinControl::Close, HostId::Close, false}, {SkinControl::Cancel, HostId::Close, true}};
    for (const HostButton& button : buttons) {
        HWND host = GetDlgItem(inputs_.hostWindow, button.id);
        SkinUI::CControlUI* control = Find(button.name);
        if (control == nullptr)
            continue;
        const bool enabled = IsWindowEnabled(host) != FALSE;
        control->SetEnabled(enabled);
        if (button.id == HostId::Back)
            control->SetVisible(enabled);
        if (button.text) {
            ReadWindowTextInto(host, hostText_);
            control->SetText(HostLabel());
        }
    }
    for (auto& entry : page.bindings) {
        SkinUI::CControlUI* control = FindOnPage(entry.first.c_str());
        HWND host = entry.second.hostWindow;
        if (control == nullptr || !IsWindow(host))
            continue;
        control->SetEnabled(IsWindowEnabled(host) != FALSE);
        if (IsTwoWayText(entry.first)) {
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
        } else {
            // A label, link or field of the page: its text as the wizard shows it.
            ReadLiveWindowText(host, hostText_);
            const wchar_t* shown = HostShowsMnemonics(host) ? HostLabel() : hostText_.c_str();
            // Compared first: an edit rewrites its native window on every SetText.
            if (wcscmp(control->GetText().GetData(), shown) != 0)
                control->SetText(shown);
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
        SyncDetails(GetDlgItem(page.pageDialog, HostId::DetailList));
    }
    SyncStandardPages();
    WatchInstallationEnd();
}

}  // namespace Vantrel
