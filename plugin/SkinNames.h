#pragma once
// The names shared with the layouts and the installer script, named once: the controls the
// plug-in looks up in a layout, and the page names ShowPage receives.

namespace Vantrel {

namespace SkinControl {

// Required: a layout without any of these is refused.
const wchar_t Title[] = L"title";              // the page's title
const wchar_t Description[] = L"description";  // the page's description (not on "welcome")
const wchar_t Next[] = L"next";                // host button next
const wchar_t Back[] = L"back";                // host button back, shown while that is enabled
const wchar_t Close[] = L"close";              // host button close
const wchar_t Progress[] = L"progress";        // the host's progress bar
const wchar_t Details[] = L"details";          // the last lines of the host's detail list

// Optional.
const wchar_t Version[] = L"version";                  // the version text Attach received
const wchar_t Minimize[] = L"minimize";                // minimizes the host window
const wchar_t Browse[] = L"browse";                    // presses the host's browse button
const wchar_t DetailsToggle[] = L"detailsToggle";      // shows or hides "details"
const wchar_t Cancel[] = L"cancel";                    // host button close, with its text
const wchar_t NativePage[] = L"nativePage";            // frame of a page the script did not announce
const wchar_t Status[] = L"status";                    // the host's status line
const wchar_t Busy[] = L"busy";                        // shown while the host works on "progress"
const wchar_t BrandSidebar[] = L"brandSidebar";        // shown on every page
const wchar_t WelcomeIntro[] = L"welcomeIntro";        // shown on "welcome" only
const wchar_t ContentArea[] = L"contentArea";          // gets the page's "inset"
const wchar_t ContentTopSpace[] = L"contentTopSpace";  // gets the page's top space
// Bound controls with a role of their own (every bound control follows its host's enabling).
const wchar_t Path[] = L"path";    // two-way text with the host's edit
const wchar_t Space[] = L"space";  // the host's text, without accelerator markers

// The license, components and start menu pages.
const wchar_t LicenseText[] = L"licenseText";                    // the license, scrolled to its top
const wchar_t Accept[] = L"accept";                              // bound: the accept check box or radio button
const wchar_t Decline[] = L"decline";                            // bound: the decline radio button
const wchar_t ComponentList[] = L"componentList";                // list or container: a row per shown section
const wchar_t ComponentDescription[] = L"componentDescription";  // the pointed-at section's description
const wchar_t InstallType[] = L"installType";                    // container: an option per install type
const wchar_t StartMenuFolder[] = L"startMenuFolder";            // bound: two-way text with the folder edit
const wchar_t StartMenuList[] = L"startMenuList";                // list or container: an option per existing folder
const wchar_t NoShortcuts[] = L"noShortcuts";                    // bound: "do not create shortcuts"

// Controls the plug-in makes inside the containers above; each takes the attribute list of the
// layout's Default element of the same name, and the variants below on top when they apply.
const wchar_t ComponentRow[] = L"componentRow";                // a row: expander and check side by side
const wchar_t ComponentExpander[] = L"componentExpander";      // a group's expand button
const wchar_t ComponentCheck[] = L"componentCheck";            // the section's check and name
const wchar_t InstallTypeRow[] = L"installTypeRow";            // an install type's option
const wchar_t StartMenuRow[] = L"startMenuRow";                // an existing folder's option
const wchar_t DetailsLine[] = L"detailsLine";                  // a line of the log, when "details" is a container
// Variants.
const wchar_t ComponentExpanderOpen[] = L"componentExpanderOpen";    // the group is expanded
const wchar_t ComponentCheckPartial[] = L"componentCheckPartial";    // a partly selected group
const wchar_t ComponentCheckReadOnly[] = L"componentCheckReadOnly";  // a section the user cannot change
const wchar_t ComponentCheckBold[] = L"componentCheckBold";          // a section named with '!'
const wchar_t DetailsLineSelected[] = L"detailsLineSelected";        // a line selected for copying

// A page's container is the page name followed by this ("directoryControls").
const wchar_t PageControlsSuffix[] = L"Controls";

}  // namespace SkinControl

namespace PageName {

const wchar_t Welcome[] = L"welcome";
const wchar_t Directory[] = L"directory";
const wchar_t Maintenance[] = L"maintenance";
const wchar_t Progress[] = L"progress";
const wchar_t Finish[] = L"finish";
const wchar_t Uninstall[] = L"uninstall";
const wchar_t License[] = L"license";
const wchar_t Components[] = L"components";
const wchar_t StartMenu[] = L"startmenu";

}  // namespace PageName

// Pages with a container named page + "Controls", in the order they are shown or hidden.
const wchar_t* const kPagesWithControls[] = {PageName::Directory, PageName::Maintenance, PageName::Progress,
                                             PageName::Finish,    PageName::Uninstall,   PageName::License,
                                             PageName::Components, PageName::StartMenu};
// The Default styles of the controls the plug-in makes, with the element each is made as.
struct MadeControlStyle {
    const wchar_t* name;
    const wchar_t* element;
};
const MadeControlStyle kMadeControlStyles[] = {
    {SkinControl::ComponentRow, L"HorizontalLayout"},   {SkinControl::ComponentExpander, L"Button"},
    {SkinControl::ComponentExpanderOpen, L"Button"},    {SkinControl::ComponentCheck, L"Option"},
    {SkinControl::ComponentCheckPartial, L"Option"},    {SkinControl::ComponentCheckReadOnly, L"Option"},
    {SkinControl::ComponentCheckBold, L"Option"},       {SkinControl::InstallTypeRow, L"Option"},
    {SkinControl::StartMenuRow, L"Option"},             {SkinControl::DetailsLine, L"Label"},
    {SkinControl::DetailsLineSelected, L"Label"},
};
// Skin controls shown only when bound to a host control with a text: the options, and the
// finish page's readme check box and link.
const wchar_t* const kBoundOnlyNames[] = {L"choice1", L"choice2", L"run", L"shortcut", L"deleteData", L"readme", L"link"};

}  // namespace Vantrel
