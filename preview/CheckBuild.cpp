/*
 * Builds a skin layout on a sample wizard window and turns what the built control tree shows into
 * findings. CheckBuild takes one Builder through the DPIs: Build makes a skin, CheckContract
 * compares its named controls with the tables below, CheckPages lays out the sample pages, and
 * Discard ends that skin before the next DPI. Contract problems reach the findings at once.
 * Geometry problems gather in sightings_, merged over pages and DPIs, and become findings in
 * ReportSightings after the last DPI. The place of a finding comes from the facts of the markup
 * check, looked up by control name.
 */
#include "preview/CheckBuild.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include "plugin/HostTakeover.h"
#include "plugin/LayoutSelect.h"
#include "plugin/Skin.h"
#include "plugin/SkinNames.h"
#include "preview/SampleWizard.h"
#include "ui/controls/Container.h"
#include "ui/controls/Control.h"
#include "ui/controls/ScrollBar.h"

namespace VantrelPreview {

namespace {

using namespace Vantrel;

// The controls every layout needs; without one of them the plug-in refuses the skin.
const wchar_t* const kRequired[] = {SkinControl::Title, SkinControl::Description, SkinControl::Next,
                                    SkinControl::Back,  SkinControl::Close,       SkinControl::Progress,
                                    SkinControl::Details};

// Controls a page needs to do its work, and what is lost without them.
struct Optional {
    const wchar_t* name;
    const wchar_t* role;
};
const Optional kOptional[] = {
    {SkinControl::Path, L"the directory page cannot show or take the install folder"},
    {SkinControl::Browse, L"the directory page has no way to browse for a folder"},
    {SkinControl::Space, L"the directory page does not show the space required"},
    {SkinControl::Status, L"the progress page does not show what is being installed"},
    {SkinControl::DetailsToggle, L"the progress page cannot show the details"},
    {SkinControl::Minimize, L"the window cannot be minimized (it has no caption of its own)"},
    {L"choice1", L"a script's first option (VantrelUI_OptionsPage) is not shown"},
    {L"choice2", L"a script's second option (VantrelUI_OptionsPage) is not shown"},
    {L"run", L"the finish page's \"run\" option is not shown"},
    {L"shortcut", L"the finish page's \"shortcut\" option is not shown"},
    {L"deleteData", L"the uninstall page's \"deleteData\" option is not shown"},
};

// The interface a named control must answer for the plug-in to drive it.
struct Kind {
    const wchar_t* name;
    const wchar_t* interfaceName;
};
// A control listed here must return an object from GetInterface for this name. A name may stand in
// this table and in kRequired or kOptional: those ask whether the control exists, this one asks
// what it is.
const Kind kKinds[] = {
    {SkinControl::Next, L"Button"},     {SkinControl::Back, L"Button"},          {SkinControl::Close, L"Button"},
    {SkinControl::Minimize, L"Button"}, {SkinControl::Browse, L"Button"},        {SkinControl::DetailsToggle, L"Button"},
    {SkinControl::Progress, L"Progress"}, {SkinControl::Path, L"Edit"},          {L"choice1", L"Option"},
    {L"choice2", L"Option"},            {L"run", L"Option"},                     {L"shortcut", L"Option"},
    {L"deleteData", L"Option"},         {SkinControl::Cancel, L"Button"},        {SkinControl::NativePage, L"Container"},
    {SkinControl::Accept, L"Option"}, {SkinControl::Decline, L"Option"}, {SkinControl::NoShortcuts, L"Option"},
    {SkinControl::StartMenuFolder, L"Edit"}, {SkinControl::ComponentList, L"Container"},
    {SkinControl::InstallType, L"Container"}, {SkinControl::StartMenuList, L"Container"},
};

// Controls a person clicks or types in: none may cover another.
const wchar_t* const kClickable[] = {SkinControl::Next,   SkinControl::Back, SkinControl::Close, SkinControl::Cancel, SkinControl::Minimize,
                                     SkinControl::Browse, SkinControl::Path, SkinControl::DetailsToggle,
                                     L"choice1", L"choice2", L"run", L"shortcut", L"deleteData",
                                     SkinControl::Accept, SkinControl::Decline, SkinControl::StartMenuFolder,
                                     SkinControl::NoShortcuts, SkinControl::ComponentList, SkinControl::InstallType,
                                     SkinControl::StartMenuList};
// Controls that must have a size when their page shows them.
const wchar_t* const kSized[] = {SkinControl::Details, SkinControl::Progress, SkinControl::Path, SkinControl::Next,
                                 SkinControl::Browse,  L"choice1", L"choice2", L"run", L"shortcut", L"deleteData",
                                 SkinControl::ComponentList, SkinControl::StartMenuFolder, SkinControl::StartMenuList};

// The edges in the order left, top, right, bottom: a control at 10,20 that is 100 wide and 30 high
// reads "10,20,110,50".
std::wstring RectText(const RECT& r)
{
    return std::to_wstring(r.left) + L"," + std::to_wstring(r.top) + L"," + std::to_wstring(r.right) + L"," +
           std::to_wstring(r.bottom);
}

// Zero width or height counts as empty, and so does a rectangle whose edges are reversed, so
// 10,10,10,40 is empty although it is 30 high.
bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// A geometry problem seen on some pages at some DPIs; reported once.
struct Sighting {
    Finding finding;                  // place and message without pages and DPIs
    // A set, so that the DPIs come out once each and in ascending order in the message.
    std::set<int> dpis;
    std::vector<std::wstring> pages;  // in page order
    std::wstring detail;              // the numbers of the first sighting
};

// Holds one skin at a time, on one wizard that serves all of them. facts_ and findings_ are
// references to the caller's objects and must outlive the builder. CheckContract and CheckPages
// use skin_ without testing it, so they may run only between a Build that returned true and the
// next Discard.
class Builder {
public:
    Builder(const std::wstring& folder, const std::wstring& layoutFile, const MarkupFacts& facts, Findings& findings)
        : folder_(folder), layoutFile_(layoutFile), facts_(facts), findings_(findings)
    {
    }

    // False when the skin did not build at dpi (reported once).
    bool Build(int dpi);
    void CheckContract();
    void CheckPages(int dpi);
    void ReportSightings();
    void Discard();

private:
    // Null when the built layout has no control of that name, which callers must test before use.
    SkinUI::CControlUI* Find(const wchar_t* name) { return skin_->manager().FindControlByName(name); }
    // Where a built control was written, and how to call it.
    void Describe(SkinUI::CControlUI* control, Finding& place, std::wstring& who) const;
    void Place(const std::wstring& name, Finding& finding) const;
    void Report(Severity severity, const std::wstring& name, const std::wstring& message);
    void Sight(SkinUI::CControlUI* control, const std::wstring& what, const std::wstring& page, int dpi,
               const std::wstring& detail);

    std::wstring folder_;
    std::wstring layoutFile_;
    const MarkupFacts& facts_;
    Findings& findings_;
    // Declared before skin_, so that the skin is destroyed first, while the wizard whose host
    // window and page it was given still exists.
    std::unique_ptr<SampleWizard> wizard_;
    std::unique_ptr<Skin> skin_;
    // Covers all DPIs: a layout that fails at the first DPI usually fails at the next ones for the
    // same reason, and one report is enough.
    bool failureReported_ = false;
    std::vector<Sighting> sightings_;
    SIZE size_ = {0, 0};
};

// Leaves the finding on the layout file, without a line, when the facts do not know the name.
// Callers pass an empty name to get just that, since the markup check records no empty names. For
// a name used several times the facts hold its first use, so that is the place given.
void Builder::Place(const std::wstring& name, Finding& finding) const
{
    finding.file = layoutFile_;
    auto found = facts_.byName.find(name);
    if (found != facts_.byName.end()) {
        const ControlFact& fact = facts_.controls[found->second];
        finding.file = fact.file;
        finding.line = fact.line;
        finding.column = fact.column;
    }
}

void Builder::Report(Severity severity, const std::wstring& name, const std::wstring& message)
{
    Finding finding;
    finding.severity = severity;
    Place(name, finding);
    finding.message = message;
    findings_.push_back(finding);
}

// Calls a control by its own name if it has one, otherwise by its class and the nearest named
// ancestor, otherwise by its class alone. An unnamed control inside "footer" is thus described as
// lying in "footer" and placed where "footer" was written.
void Builder::Describe(SkinUI::CControlUI* control, Finding& place, std::wstring& who) const
{
    const std::wstring name = control->GetName().GetData();
    if (!name.empty()) {
        Place(name, place);
        who = L"\"" + name + L"\"";
        return;
    }
    for (SkinUI::CControlUI* parent = control->GetParent(); parent != nullptr; parent = parent->GetParent()) {
        const std::wstring parentName = parent->GetName().GetData();
        if (!parentName.empty()) {
            Place(parentName, place);
            who = std::wstring(L"a <") + control->GetClass() + L"> in \"" + parentName + L"\"";
            return;
        }
    }
    Place(L"", place);
    who = std::wstring(L"a <") + control->GetClass() + L">";
}

// Merges a problem into an earlier sighting when message, line and file agree. The rectangles stay
// out of that comparison because they change with the DPI: an overlap found at 96 and at 144 DPI
// is one sighting with two DPIs and the numbers seen at 96. Two unnamed controls of one class
// under the same named parent merge as well.
void Builder::Sight(SkinUI::CControlUI* control, const std::wstring& what, const std::wstring& page, int dpi,
                    const std::wstring& detail)
{
    Finding place;
    std::wstring who;
    Describe(control, place, who);
    place.message = who + L" " + what;
    for (Sighting& s : sightings_) {
        if (s.finding.message == place.message && s.finding.line == place.line && s.finding.file == place.file) {
            s.dpis.insert(dpi);
            if (std::find(s.pages.begin(), s.pages.end(), page) == s.pages.end())
                s.pages.push_back(page);
            return;
        }
    }
    Sighting s;
    s.finding = place;
    s.dpis.insert(dpi);
    s.pages.push_back(page);
    s.detail = L"at " + std::to_wstring(dpi) + L" DPI on \"" + page + L"\": " + detail;
    sightings_.push_back(s);
}

// The window goes first, while the Skin object behind it is still there. Calling this without a
// skin, or with one whose window was not created, is harmless, so Build can call it every time.
void Builder::Discard()
{
    if (skin_ && skin_->GetHWND() != nullptr)
        DestroyWindow(skin_->GetHWND());
    skin_.reset();
}

// Replaces the current skin by one built at dpi. After a failure no skin is left, so the caller
// must not run the checks for that DPI.
bool Builder::Build(int dpi)
{
    if (!wizard_)
        wizard_.reset(new SampleWizard(false));
    Discard();
    skin_.reset(new Skin());
    SkinInputs inputs;
    inputs.instance = GetModuleHandleW(nullptr);
    inputs.hostWindow = wizard_->host();
    inputs.skinFolder = folder_;
    inputs.layoutPath = SkinFilePath(folder_, layoutFile_);
    inputs.versionText = L"1.0";
    inputs.dpi = dpi;
    inputs.page = &wizard_->page();
    if (skin_->CreateView(inputs))
        return true;
    // Copied before Discard, which deletes the skin that gives the reason.
    const std::wstring reason = skin_->GetFailureReason();
    Discard();
    if (failureReported_)
        return false;
    failureReported_ = true;
    // A layout that did not parse is reported with its place already; a missing required
    // control is reported for each one missing.
    if (!facts_.parsed)
        return false;
    // Judged by the names written in the markup, as there is no built tree to ask after a failure.
    bool missing = false;
    for (const wchar_t* name : kRequired) {
        if (facts_.byName.count(name) == 0) {
            missing = true;
            Report(Severity::Error, L"",
                   std::wstring(L"no control named \"") + name +
                       L"\": every layout needs title, description, next, back, close, progress and details");
        }
    }
    // Every required name is written in the layout, so the cause lies elsewhere and the skin's own
    // reason is passed on.
    if (!missing) {
        Finding finding;
        finding.file = layoutFile_;
        const std::wstring prefix = layoutFile_ + L": ";
        // Keeps the first line of the reason, or all of it when there is no line break. The file
        // name in front is cut because the finding carries the file itself: "layout.xml: no root"
        // becomes "no root".
        std::wstring first = reason.substr(0, reason.find(L'\n'));
        if (first.compare(0, prefix.size(), prefix) == 0)
            first.erase(0, prefix.size());
        finding.message = L"the plug-in refuses the skin: " + first;
        findings_.push_back(finding);
    }
    return false;
}

// A control of the wrong kind or a page without its container is an error, while a missing
// optional control is a warning that tells what the user loses.
void Builder::CheckContract()
{
    for (const Kind& kind : kKinds) {
        // A control that does not exist passes here; its absence is the business of the required
        // and optional tables.
        SkinUI::CControlUI* control = Find(kind.name);
        if (control != nullptr && control->GetInterface(kind.interfaceName) == nullptr)
            Report(Severity::Error, kind.name,
                   std::wstring(L"\"") + kind.name + L"\" is a <" + control->GetClass() + L">; the plug-in drives it as a <" +
                       kind.interfaceName + L">");
    }
    for (const wchar_t* page : kPagesWithControls) {
        const std::wstring name = std::wstring(page) + SkinControl::PageControlsSuffix;
        // A layout without the license, components or start menu page shows it as the wizard's own.
        if (!skin_->ShowsPage(page))
            continue;
        if (Find(name.c_str()) == nullptr)
            Report(Severity::Error, L"",
                   L"no control named \"" + name + L"\": the " + page + L" page has no controls of its own");
    }
    for (const Optional& optional : kOptional) {
        if (Find(optional.name) == nullptr)
            Report(Severity::Warning, L"", std::wstring(L"no control named \"") + optional.name + L"\": " + optional.role);
    }
}

// Steps the sample wizard through its pages, lets the skin mirror each, lays the tree out at the
// window's size and looks for three things: controls outside the window, controls without room,
// and clickable controls that overlap. The dpi must be the one the skin was built with, since it
// labels the sightings and scales the fallback size.
void Builder::CheckPages(int dpi)
{
    // The size the plug-in gives the window for this layout.
    size_ = skin_->GetInitSize();
    // Width and height fall back separately. Only the fallback is scaled by the DPI; a size from
    // the skin is used as it stands.
    if (size_.cx <= 0)
        size_.cx = ScaleForDpi(kSkinWidth, dpi);
    if (size_.cy <= 0)
        size_.cy = ScaleForDpi(kSkinHeight, dpi);
    MoveWindow(skin_->GetHWND(), 0, 0, size_.cx, size_.cy, FALSE);
    const RECT window = {0, 0, size_.cx, size_.cy};
    const std::wstring windowText = std::to_wstring(size_.cx) + L"x" + std::to_wstring(size_.cy);
    const std::vector<SamplePage>& pages = SamplePages();
    for (size_t i = 0; i < pages.size(); ++i) {
        // The order matters: the wizard must show the page before the skin adapts to it, and both
        // skin calls must come before SetPos, so that the layout works with this page's visible
        // controls and texts.
        wizard_->ShowPage(static_cast<int>(i));
        skin_->ApplyPageControls();
        skin_->SyncControls();
        if (pages[i].installing) {
            if (SkinUI::CControlUI* details = Find(SkinControl::Details))
                details->SetVisible(true);  // as the details toggle shows it
        }
        SkinUI::CControlUI* root = skin_->manager().GetRoot();
        // Lays the tree out directly instead of waiting for a paint, so that the GetPos calls
        // below give this page's positions.
        root->SetPos(window, false);
        std::vector<SkinUI::CControlUI*> shown;
        struct Collect {
            static SkinUI::CControlUI* CALLBACK Proc(SkinUI::CControlUI* control, LPVOID data)
            {
                static_cast<std::vector<SkinUI::CControlUI*>*>(data)->push_back(control);
                // Null means "not this one", so the search goes on to the end and serves as a walk
                // over the visible controls.
                return nullptr;
            }
        };
        root->FindControl(&Collect::Proc, &shown, SkinUI::FindVisible);
        const std::wstring page = pages[i].name;
        for (SkinUI::CControlUI* control : shown) {
            const RECT& r = control->GetPos();
            // The root was just given the whole window, and an empty rectangle covers nothing; the
            // controls that must not be empty are checked from kSized below.
            if (control == root || IsEmpty(r))
                continue;
            // Content that scrolls may lie beyond its container by design.
            bool scrolled = false;
            // One ancestor with a visible scroll bar is enough and ends the climb. A row at y 600
            // in a window 480 high is accepted when a list around it scrolls.
            for (SkinUI::CControlUI* p = control->GetParent(); p != nullptr && !scrolled; p = p->GetParent()) {
                if (SkinUI::CContainerUI* c = static_cast<SkinUI::CContainerUI*>(p->GetInterface(L"Container"))) {
                    SkinUI::CScrollBarUI* v = c->GetVerticalScrollBar();
                    SkinUI::CScrollBarUI* h = c->GetHorizontalScrollBar();
                    scrolled = (v != nullptr && v->IsVisible()) || (h != nullptr && h->IsVisible());
                }
            }
            // Touching the edge is allowed: in a window 720 wide a right edge of 720 passes and
            // 721 is reported.
            if (!scrolled && (r.left < 0 || r.top < 0 || r.right > window.right || r.bottom > window.bottom))
                Sight(control, L"lies outside the window", page, dpi, RectText(r) + L" in " + windowText);
        }
        std::set<SkinUI::CControlUI*> visible(shown.begin(), shown.end());
        for (const wchar_t* name : kSized) {
            SkinUI::CControlUI* control = Find(name);
            if (control != nullptr && visible.count(control) != 0 && IsEmpty(control->GetPos()))
                Sight(control, L"has no room (it is laid out empty)", page, dpi, RectText(control->GetPos()));
        }
        // Hidden and empty controls stay out, so controls that take turns at one spot do not count
        // as overlapping.
        std::vector<SkinUI::CControlUI*> clickable;
        for (const wchar_t* name : kClickable) {
            SkinUI::CControlUI* control = Find(name);
            if (control != nullptr && visible.count(control) != 0 && !IsEmpty(control->GetPos()))
                clickable.push_back(control);
        }
        for (size_t a = 0; a < clickable.size(); ++a) {
            // Starting at a + 1 compares each pair once and no control with itself. IntersectRect
            // returns zero for rectangles that only share an edge, so buttons placed side by side
            // pass.
            for (size_t b = a + 1; b < clickable.size(); ++b) {
                RECT overlap;
                if (IntersectRect(&overlap, &clickable[a]->GetPos(), &clickable[b]->GetPos()))
                    Sight(clickable[a],
                          std::wstring(L"overlaps \"") + clickable[b]->GetName().GetData() + L"\"", page, dpi,
                          RectText(clickable[a]->GetPos()) + L" and " + RectText(clickable[b]->GetPos()));
            }
        }
    }
}

// Adds the collected pages and DPIs to each message, giving for example: on pages welcome,
// directory at 96, 144 DPI, followed by the numbers of the first sighting in brackets.
void Builder::ReportSightings()
{
    for (const Sighting& s : sightings_) {
        Finding finding = s.finding;
        std::wstring pages;
        for (const std::wstring& page : s.pages)
            pages += (pages.empty() ? L"" : L", ") + page;
        std::wstring dpis;
        for (int dpi : s.dpis)
            dpis += (dpis.empty() ? L"" : L", ") + std::to_wstring(dpi);
        finding.message += L" on page" + std::wstring(s.pages.size() > 1 ? L"s " : L" ") + pages + L" at " + dpis +
                           L" DPI (" + s.detail + L")";
        findings_.push_back(finding);
    }
}

}  // namespace

// A DPI at which the skin does not build is skipped and the others are still tried. With no DPIs
// nothing is built and nothing is reported.
void CheckBuild(const std::wstring& folder, const std::wstring& layoutFile, const std::vector<int>& dpis,
                bool geometry, const MarkupFacts& facts, Findings& findings)
{
    Builder builder(folder, layoutFile, facts, findings);
    bool contractChecked = false;
    for (int dpi : dpis) {
        if (!builder.Build(dpi))
            continue;
        // Set only after a successful build, so when the first DPI fails the contract is still
        // checked at the next one that builds.
        if (!contractChecked) {
            builder.CheckContract();
            contractChecked = true;
        }
        if (geometry)
            builder.CheckPages(dpi);
        builder.Discard();
    }
    // Must follow the loop: a sighting is complete only when the last DPI has been laid out.
    builder.ReportSightings();
}

}  // namespace VantrelPreview
