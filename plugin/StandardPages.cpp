// The skin's side of the license, components and start menu pages and of the whole install log:
// the host controls these pages hold are read on every tick and acted on as the user would.
#include "plugin/StandardPages.h"

#include <shellapi.h>
#include "plugin/HostContract.h"
#include "plugin/LayoutSelect.h"
#include "plugin/LicenseText.h"
#include "plugin/PageMirror.h"
#include "plugin/PluginCore.h"
#include "plugin/Skin.h"
#include "plugin/SkinNames.h"
#include "ui/controls/Button.h"
#include "ui/controls/Container.h"
#include "ui/controls/HorizontalLayout.h"
#include "ui/controls/Label.h"
#include "ui/controls/List.h"
#include "ui/controls/ListElements.h"
#include "ui/controls/Option.h"
#include "ui/controls/Text.h"

namespace Vantrel {

namespace {

const int kDefaultIndent = 16;  // per group level at 96 DPI, when the expander's style gives no width
const wchar_t kLicenseGroup[] = L"vantrel.licenseChoice";

SkinUI::CContainerUI* AsContainer(SkinUI::CControlUI* control)
{
    return control != nullptr ? static_cast<SkinUI::CContainerUI*>(control->GetInterface(L"Container")) : nullptr;
}

SkinUI::COptionUI* AsOption(SkinUI::CControlUI* control)
{
    return control != nullptr ? static_cast<SkinUI::COptionUI*>(control->GetInterface(L"Option")) : nullptr;
}

SkinUI::CListUI* AsList(SkinUI::CControlUI* control)
{
    return control != nullptr ? static_cast<SkinUI::CListUI*>(control->GetInterface(L"List")) : nullptr;
}

// What a row of the plug-in holds: the row itself in a plain container; in a list, the one
// control the list's row element wraps.
SkinUI::CControlUI* RowContent(SkinUI::CControlUI* item)
{
    if (item == nullptr || item->GetInterface(L"IListItem") == nullptr)
        return item;
    SkinUI::CContainerUI* element = AsContainer(item);
    return element != nullptr && element->GetCount() > 0 ? element->GetItemAt(0) : nullptr;
}

// The expander and the check of a component row, side by side.
SkinUI::CContainerUI* ComponentParts(SkinUI::CControlUI* item)
{
    SkinUI::CContainerUI* parts = AsContainer(RowContent(item));
    return parts != nullptr && parts->GetCount() >= 2 ? parts : nullptr;
}

SkinUI::COptionUI* ComponentCheckOf(SkinUI::CControlUI* item)
{
    SkinUI::CContainerUI* parts = ComponentParts(item);
    return parts != nullptr ? AsOption(parts->GetItemAt(1)) : nullptr;
}

// A list's row element around `content`, as tall as the content asks; in a list the rows are the
// list's to select, scroll to and announce.
SkinUI::CControlUI* WrapForList(SkinUI::CControlUI* content)
{
    SkinUI::CListContainerElementUI* element = new SkinUI::CListContainerElementUI();
    element->SetTag(content->GetTag());
    if (content->GetFixedHeight() > 0)
        element->SetFixedHeight(content->GetFixedHeight());
    element->Add(content);
    return element;
}

bool IsRadioButton(HWND button)
{
    const LONG type = GetWindowLongW(button, GWL_STYLE) & BS_TYPEMASK;
    return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

HWND PageItem(const PageState& page, int id)
{
    return IsWindow(page.pageDialog) ? GetDlgItem(page.pageDialog, id) : nullptr;
}

// Rows of the same sections, names and depths: only their checks and looks may differ.
bool SameRows(const std::vector<ComponentRow>& a, const std::vector<ComponentRow>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].section != b[i].section || a[i].text != b[i].text || a[i].depth != b[i].depth ||
            a[i].group != b[i].group)
            return false;
    }
    return true;
}

SkinUI::CControlUI* CALLBACK FindNamed(SkinUI::CControlUI* control, LPVOID name)
{
    return control->GetName() == static_cast<const wchar_t*>(name) ? control : nullptr;
}

}  // namespace

bool IsTwoWayText(const std::wstring& name)
{
    return name == SkinControl::Path || name == SkinControl::StartMenuFolder;
}

SkinUI::CControlUI* Skin::MakeStyled(const wchar_t* cls, const wchar_t* name)
{
    SkinUI::CControlUI* control = nullptr;
    if (lstrcmpW(cls, L"Option") == 0)
        control = new SkinUI::COptionUI();
    else if (lstrcmpW(cls, L"Button") == 0)
        control = new SkinUI::CButtonUI();
    else if (lstrcmpW(cls, L"HorizontalLayout") == 0)
        control = new SkinUI::CHorizontalLayoutUI();
    else
        control = new SkinUI::CLabelUI();
    control->SetName(name);
    ApplyStyle(control, name);
    return control;
}

void Skin::ApplyStyle(SkinUI::CControlUI* control, const wchar_t* style)
{
    LPCWSTR list = manager_.GetDefaultAttributeList(style);
    if (list != nullptr && *list != L'\0')
        control->ApplyAttributeList(list);
}

bool Skin::ShowsPage(const std::wstring& pageName)
{
    if (pageName != PageName::License && pageName != PageName::Components && pageName != PageName::StartMenu)
        return true;
    return Find((pageName + SkinControl::PageControlsSuffix).c_str()) != nullptr;
}

SkinUI::CControlUI* Skin::FindOnPage(const wchar_t* name)
{
    // A name several pages use ("space" on the directory and components pages) means the one in
    // the current page's container.
    const std::wstring container = inputs_.page->pageName + SkinControl::PageControlsSuffix;
    if (SkinUI::CControlUI* page = Find(container.c_str()))
        if (SkinUI::CControlUI* found = page->FindControl(&FindNamed, const_cast<wchar_t*>(name), SkinUI::FindMeFirst))
            return found;
    return Find(name);
}

void Skin::ApplyStandardPages()
{
    const PageState& page = *inputs_.page;
    for (const wchar_t* name : {SkinControl::Accept, SkinControl::Decline, SkinControl::NoShortcuts})
        if (SkinUI::CControlUI* control = Find(name))
            control->SetVisible(OptionVisible(page.bindings, name));
    // Radio buttons in the wizard are one group in the skin; a check box stands alone, so that a
    // second click unticks it.
    auto accept = page.bindings.find(SkinControl::Accept);
    const bool radio = accept != page.bindings.end() && IsWindow(accept->second.hostWindow) &&
                       IsRadioButton(accept->second.hostWindow);
    for (const wchar_t* name : {SkinControl::Accept, SkinControl::Decline})
        if (SkinUI::COptionUI* option = AsOption(Find(name)))
            option->SetGroup(radio ? kLicenseGroup : nullptr);
    // A new page reads its license afresh and shows it from the top; a Bind on the same page keeps
    // what is shown.
    if (page.pageDialog == standard_.pageDialog)
        return;
    standard_.pageDialog = page.pageDialog;
    standard_.licenseSource = nullptr;
    standard_.installTypes = HostListReading();
    standard_.startMenuFolders = HostListReading();
    standard_.components.clear();
    for (const wchar_t* name : {SkinControl::ComponentList, SkinControl::InstallType, SkinControl::StartMenuList})
        if (SkinUI::CContainerUI* list = AsContainer(Find(name)))
            list->RemoveAll();
}

void Skin::SyncStandardPages()
{
    const PageState& page = *inputs_.page;
    if (!IsWindow(page.pageDialog))
        return;
    if (page.pageName == PageName::License) {
        SyncLicense();
    } else if (page.pageName == PageName::Components) {
        SyncComponents();
        SyncHostChoices(SkinControl::InstallType, SkinControl::InstallTypeRow, L"vantrel.installType",
                        PageItem(page, HostId::InstallTypes), true, standard_.installTypes);
        if (SkinUI::CControlUI* description = Find(SkinControl::ComponentDescription)) {
            HWND host = PageItem(page, HostId::DescriptionText);
            ReadWindowTextInto(host, standard_.scratch);
            description->SetText(standard_.scratch.c_str());
            description->SetEnabled(IsWindowEnabled(host) != FALSE);
        }
        NameChoiceList(SkinControl::ComponentList, PageItem(page, HostId::ComponentsText), standard_.namesComponentList);
    } else if (page.pageName == PageName::StartMenu) {
        SyncHostChoices(SkinControl::StartMenuList, SkinControl::StartMenuRow, L"vantrel.startMenu",
                        PageItem(page, HostId::StartMenuList), false, standard_.startMenuFolders);
        NameChoiceList(SkinControl::StartMenuList, PageItem(page, HostId::StartMenuText), standard_.namesStartMenuList);
    }
}

void Skin::NameChoiceList(const wchar_t* name, HWND host, bool ours)
{
    // A screen reader calls the list what the wizard's own text before its list says, in the
    // installer's language; a name the layout gives stays.
    SkinUI::CListUI* rows = ours && host != nullptr ? AsList(Find(name)) : nullptr;
    if (rows == nullptr)
        return;
    ReadWindowTextInto(host, standard_.scratch);
    rows->SetAccessibleName(standard_.scratch.c_str());
}

void Skin::SyncLicense()
{
    HWND source = PageItem(*inputs_.page, HostId::LicenseText);
    SkinUI::CControlUI* text = Find(SkinControl::LicenseText);
    if (text == nullptr || source == nullptr || source == standard_.licenseSource)
        return;
    // Read once per page: the installer loads the license before the page shows.
    const std::wstring markup = ReadLicenseMarkup(source);
    if (markup.empty())
        return;
    standard_.licenseSource = source;
    text->SetText(markup.c_str());
    for (SkinUI::CControlUI* at = text; at != nullptr; at = at->GetParent()) {
        if (SkinUI::CContainerUI* view = AsContainer(at)) {
            view->ScrollToTop();
            break;
        }
    }
}

SkinUI::CControlUI* Skin::MakeComponentRow(const ComponentRow& reading, int indent, bool inList)
{
    // In a list the row element takes the row's style; the expander and the check stand in a
    // layout inside it that leaves the pointer to them and to the row.
    SkinUI::CControlUI* row = nullptr;
    SkinUI::CContainerUI* box = nullptr;
    if (inList) {
        SkinUI::CListContainerElementUI* element = new SkinUI::CListContainerElementUI();
        element->SetName(SkinControl::ComponentRow);
        ApplyStyle(element, SkinControl::ComponentRow);
        element->OnEvent += SkinUI::MakeDelegate(this, &Skin::OnComponentEvent);
        SkinUI::CHorizontalLayoutUI* parts = new SkinUI::CHorizontalLayoutUI();
        parts->SetMouseEnabled(false);
        element->Add(parts);
        row = element;
        box = parts;
    } else {
        row = MakeStyled(L"HorizontalLayout", SkinControl::ComponentRow);
        box = AsContainer(row);
    }
    // Children stand one expander further in.
    RECT inset = box->GetInset();
    inset.left += reading.depth * indent;
    box->SetInset(inset);
    // A group's expander is a button; a section without children keeps the same room empty, so
    // names line up.
    SkinUI::CControlUI* expander = MakeStyled(reading.group ? L"Button" : L"Label", SkinControl::ComponentExpander);
    if (!reading.group)
        expander->SetText(L"");
    if (expander->GetFixedWidth() <= 0)
        expander->SetFixedWidth(indent);
    SkinUI::CControlUI* check = MakeStyled(L"Option", SkinControl::ComponentCheck);
    // The list is the one stop of the Tab key; its rows' checks answer the pointer.
    if (inList)
        check->SetKeyboardEnabled(false);
    for (SkinUI::CControlUI* part : {row, static_cast<SkinUI::CControlUI*>(box), expander, check})
        part->SetTag(static_cast<int>(reading.section));
    check->OnEvent += SkinUI::MakeDelegate(this, &Skin::OnComponentEvent);
    box->Add(expander);
    box->Add(check);
    return row;
}

void Skin::SyncComponentRow(SkinUI::CControlUI* row, const ComponentRow& reading)
{
    SkinUI::CContainerUI* box = ComponentParts(row);
    if (box == nullptr)
        return;
    SkinUI::CControlUI* expander = box->GetItemAt(0);
    SkinUI::COptionUI* check = AsOption(box->GetItemAt(1));
    if (check == nullptr)
        return;
    if (reading.group) {
        ApplyStyle(expander, SkinControl::ComponentExpander);
        if (reading.expanded)
            ApplyStyle(expander, SkinControl::ComponentExpanderOpen);
    }
    ApplyStyle(check, SkinControl::ComponentCheck);
    if (reading.check == ComponentCheck::Partial)
        ApplyStyle(check, SkinControl::ComponentCheckPartial);
    if (reading.readOnly)
        ApplyStyle(check, SkinControl::ComponentCheckReadOnly);
    if (reading.bold)
        ApplyStyle(check, SkinControl::ComponentCheckBold);
    check->SetText(reading.text.c_str());
    check->Selected(reading.check != ComponentCheck::Unchecked, false);
}

void Skin::SyncComponents()
{
    SkinUI::CContainerUI* list = AsContainer(Find(SkinControl::ComponentList));
    if (list == nullptr)
        return;
    HWND tree = PageItem(*inputs_.page, HostId::ComponentsTree);
    ReadComponentRows(tree, standard_.readRows);
    std::vector<ComponentRow>& shown = standard_.components;
    if (standard_.readRows == shown && list->GetCount() == static_cast<int>(shown.size()))
        return;
    const bool enabled = IsWindowEnabled(tree) != FALSE;
    if (SameRows(standard_.readRows, shown) && list->GetCount() == static_cast<int>(shown.size())) {
        for (size_t i = 0; i < shown.size(); ++i) {
            if (standard_.readRows[i] != shown[i])
                SyncComponentRow(list->GetItemAt(static_cast<int>(i)), standard_.readRows[i]);
        }
    } else {
        // Another set of rows (a group opened or closed): made anew, the focus (or the list's
        // selection) kept on its section.
        SkinUI::CListUI* rows = AsList(list);
        SkinUI::CControlUI* focus = manager_.GetFocus();
        int focusedSection = -1;
        bool listFocused = false;
        if (rows != nullptr) {
            for (SkinUI::CControlUI* at = focus; at != nullptr && !listFocused; at = at->GetParent())
                listFocused = at == rows;
            if (rows->GetSelectedIndex() >= 0 && rows->GetItemAt(rows->GetSelectedIndex()) != nullptr)
                focusedSection = rows->GetItemAt(rows->GetSelectedIndex())->GetTag();
        } else if (focus != nullptr && focus->GetName() == SkinControl::ComponentCheck) {
            focusedSection = focus->GetTag();
        }
        list->RemoveAll();
        SkinUI::CControlUI* probe = MakeStyled(L"Button", SkinControl::ComponentExpander);
        const int indent = probe->GetFixedWidth() > 0 ? probe->GetFixedWidth() : ScaleForDpi(kDefaultIndent, inputs_.dpi);
        probe->Delete();
        SkinUI::CControlUI* refocus = nullptr;
        int reselect = -1;
        for (const ComponentRow& reading : standard_.readRows) {
            SkinUI::CControlUI* row = MakeComponentRow(reading, indent, rows != nullptr);
            if (!list->Add(row)) {
                row->Delete();
                continue;
            }
            SyncComponentRow(row, reading);
            if (reading.section == focusedSection) {
                refocus = ComponentCheckOf(row);
                reselect = list->GetCount() - 1;
            }
        }
        if (rows != nullptr) {
            if (reselect >= 0)
                rows->SelectItem(reselect, listFocused, false);
            if (listFocused && reselect < 0)
                manager_.SetFocus(rows);
        } else if (refocus != nullptr) {
            manager_.SetFocus(refocus);
        }
    }
    for (int i = 0; i < list->GetCount(); ++i)
        if (SkinUI::COptionUI* check = ComponentCheckOf(list->GetItemAt(i)))
            check->SetEnabled(enabled);
    shown = standard_.readRows;
}

void Skin::SyncHostChoices(const wchar_t* listName, const wchar_t* rowName, const wchar_t* group, HWND box,
                           bool combo, HostListReading& shown)
{
    SkinUI::CContainerUI* list = AsContainer(Find(listName));
    if (list == nullptr)
        return;
    HostListReading& reading = standard_.scratchList;
    if (combo)
        ReadHostComboBox(box, reading);
    else
        ReadHostListBox(box, reading);
    const bool enabled = box != nullptr && IsWindowEnabled(box);
    list->SetVisible(!reading.items.empty());
    SkinUI::CListUI* rows = AsList(list);
    if (reading.items != shown.items || list->GetCount() != static_cast<int>(reading.items.size())) {
        list->RemoveAll();
        for (size_t i = 0; i < reading.items.size(); ++i) {
            SkinUI::CControlUI* row = MakeStyled(L"Option", rowName);
            SkinUI::COptionUI* option = AsOption(row);
            option->SetGroup(group);
            option->SetTag(static_cast<int>(i));
            option->SetText(reading.items[i].c_str());
            if (rows != nullptr) {
                // The list moves along its rows with the keyboard; the options answer the pointer.
                option->SetKeyboardEnabled(false);
                row = WrapForList(row);
            }
            if (!list->Add(row))
                row->Delete();
        }
        shown.selected = -2;  // every row takes its state below
    }
    if (reading.selected != shown.selected || enabled != standard_.listsEnabled) {
        for (int i = 0; i < list->GetCount(); ++i) {
            if (SkinUI::COptionUI* option = AsOption(RowContent(list->GetItemAt(i)))) {
                option->Selected(i == reading.selected, false);
                option->SetEnabled(enabled);
            }
        }
        // The list's own selection stands on the host's, so that the arrow keys go on from it.
        if (rows != nullptr && reading.selected >= 0 && reading.selected < rows->GetCount())
            rows->SelectItem(reading.selected, false, false);
    }
    standard_.listsEnabled = enabled;
    shown = reading;
}

void Skin::SyncDetails(HWND list)
{
    const DetailLogReader::Change change = standard_.log.Read(list);
    SkinUI::CControlUI* details = Find(SkinControl::Details);
    if (details == nullptr)
        return;
    if (AsContainer(details) != nullptr) {
        if (change != DetailLogReader::Change::None) {
            // Whether the view follows is decided on what it showed before the new lines came.
            FollowDetails();
            const int before = AsContainer(details)->GetCount();
            SyncDetailRows(details);
            // New rows are laid out now rather than at the next paint, so that the view reaches
            // the new end on this tick (a rewritten last line changes no layout).
            const RECT pos = details->GetPos();
            if (AsContainer(details)->GetCount() != before && details->IsVisible() && pos.bottom > pos.top &&
                pos.right > pos.left)
                details->SetPos(pos, false);
        }
        FollowDetails();
        return;
    }
    if (change == DetailLogReader::Change::None)
        return;
    // A text: the whole log, each line ended by a line feed.
    const std::vector<std::wstring>& lines = standard_.log.lines();
    std::wstring& text = standard_.detailText;
    if (change == DetailLogReader::Change::Restarted)
        text.clear();
    // Cut back to where the first changed line starts.
    size_t keep = 0;
    for (size_t i = 0; i < standard_.log.firstChanged() && change != DetailLogReader::Change::Restarted; ++i)
        keep += lines[i].size() + 1;
    text.resize(keep < text.size() ? keep : text.size());
    for (size_t i = standard_.log.firstChanged(); i < lines.size(); ++i) {
        text += lines[i];
        text += L'\n';
    }
    details->SetText(text.c_str());
}

void Skin::SyncDetailRows(SkinUI::CControlUI* details)
{
    SkinUI::CContainerUI* view = AsContainer(details);
    const std::vector<std::wstring>& lines = standard_.log.lines();
    size_t from = standard_.log.firstChanged();
    if (view->GetCount() != static_cast<int>(standard_.detailRows) || from > lines.size())
        from = 0;  // rows the log did not make: start again
    if (from == 0 && view->GetCount() > 0) {
        view->RemoveAll();
        standard_.detailsAnchor = -1;
        standard_.detailsSelectionEnd = -1;
    }
    for (size_t i = from; i < lines.size(); ++i) {
        if (i < static_cast<size_t>(view->GetCount())) {
            view->GetItemAt(static_cast<int>(i))->SetText(lines[i].c_str());
            continue;
        }
        SkinUI::CControlUI* row = MakeStyled(L"Label", SkinControl::DetailsLine);
        row->SetTag(static_cast<int>(i));
        row->SetText(lines[i].c_str());
        row->OnEvent += SkinUI::MakeDelegate(this, &Skin::OnDetailLineEvent);
        if (!view->Add(row)) {
            row->Delete();
            break;
        }
    }
    standard_.detailRows = static_cast<size_t>(view->GetCount());
}

void Skin::FollowDetails()
{
    SkinUI::CContainerUI* view = AsContainer(Find(SkinControl::Details));
    if (view == nullptr || !view->IsVisible())
        return;
    SIZE position = view->GetScrollPos();
    const int target =
        standard_.follower.Target(position.cy, view->GetScrollRange().cy, ScaleForDpi(kLogFollowSlack, inputs_.dpi));
    if (target != position.cy) {
        position.cy = target;
        view->SetScrollPos(position);
    }
}

void Skin::SelectDetailLine(int line, bool extend)
{
    SkinUI::CContainerUI* view = AsContainer(Find(SkinControl::Details));
    if (view == nullptr)
        return;
    if (!extend || standard_.detailsAnchor < 0)
        standard_.detailsAnchor = line;
    standard_.detailsSelectionEnd = line;
    const int first = standard_.detailsAnchor < line ? standard_.detailsAnchor : line;
    const int last = standard_.detailsAnchor < line ? line : standard_.detailsAnchor;
    for (int i = 0; i < view->GetCount(); ++i) {
        SkinUI::CControlUI* row = view->GetItemAt(i);
        ApplyStyle(row, SkinControl::DetailsLine);
        if (line >= 0 && i >= first && i <= last)
            ApplyStyle(row, SkinControl::DetailsLineSelected);
    }
}

bool Skin::OnDetailLineEvent(void* param)
{
    SkinUI::UIEvent* event = static_cast<SkinUI::UIEvent*>(param);
    if (event->type == SkinUI::EventButtonDown && event->sender != nullptr)
        SelectDetailLine(event->sender->GetTag(), (event->keyState & SkinUI::KeyStateShift) != 0);
    return true;
}

bool Skin::CopyDetails()
{
    SkinUI::CControlUI* details = Find(SkinControl::Details);
    if (details == nullptr || !details->IsVisible())
        return false;
    const std::vector<std::wstring>& lines = standard_.log.lines();
    size_t first = 0;
    size_t last = lines.size();
    if (standard_.detailsAnchor >= 0 && AsContainer(details) != nullptr) {
        const int a = standard_.detailsAnchor;
        const int b = standard_.detailsSelectionEnd < 0 ? a : standard_.detailsSelectionEnd;
        first = static_cast<size_t>(a < b ? a : b);
        last = static_cast<size_t>(a < b ? b : a) + 1;
    }
    return CopyTextToClipboard(GetHWND(), JoinLogLines(lines, first, last));
}

bool Skin::ScrollPageView(WPARAM key)
{
    if (key != VK_PRIOR && key != VK_NEXT && key != VK_HOME && key != VK_END && key != VK_UP && key != VK_DOWN)
        return false;
    SkinUI::CContainerUI* view = nullptr;
    const std::wstring& pageName = inputs_.page->pageName;
    if (pageName == PageName::License) {
        for (SkinUI::CControlUI* at = Find(SkinControl::LicenseText); at != nullptr && view == nullptr; at = at->GetParent())
            view = AsContainer(at);
    } else if (pageName == PageName::Progress) {
        view = AsContainer(Find(SkinControl::Details));
    }
    if (view == nullptr || !view->IsVisible() || !view->IsEnabled())
        return false;
    for (SkinUI::CControlUI* at = manager_.GetFocus(); at != nullptr; at = at->GetParent())
        if (at == view)
            return false;  // the manager hands it the key itself
    SkinUI::UIEvent event;
    event.type = SkinUI::EventKeyDown;
    event.sender = view;
    event.keyChar = static_cast<WORD>(key);
    event.timestamp = GetTickCount();
    view->Event(event);
    return true;
}

int Skin::ComponentIndex(LPARAM section)
{
    SkinUI::CContainerUI* list = AsContainer(Find(SkinControl::ComponentList));
    for (int i = 0; list != nullptr && i < list->GetCount(); ++i)
        if (list->GetItemAt(i)->GetTag() == static_cast<int>(section))
            return i;
    return -1;
}

void Skin::DescribeComponent(LPARAM section)
{
    // The installer shows the description of the row it has selected; its tree then takes the
    // keyboard focus, which stays the skin's.
    if (FocusComponent(PageItem(*inputs_.page, HostId::ComponentsTree), section)) {
        HWND focus = ::GetFocus();
        if (focus != nullptr && focus != GetHWND() && !IsChild(GetHWND(), focus))
            ::SetFocus(GetHWND());
    }
}

void Skin::ToggleComponentRow(LPARAM section)
{
    // The wizard's own tree decides: the row shows what it shows after the key press.
    ToggleComponent(PageItem(*inputs_.page, HostId::ComponentsTree), section);
    if (retired)
        return;
    SyncComponents();
    // The wizard may have refused (a read-only section): the row takes its state back.
    SkinUI::CContainerUI* list = AsContainer(Find(SkinControl::ComponentList));
    for (size_t i = 0; list != nullptr && i < standard_.components.size(); ++i)
        if (standard_.components[i].section == section && static_cast<int>(i) < list->GetCount())
            SyncComponentRow(list->GetItemAt(static_cast<int>(i)), standard_.components[i]);
}

bool Skin::ComponentKey(WORD key, LPARAM section)
{
    const int index = ComponentIndex(section);
    const ComponentRow* row =
        index >= 0 && index < static_cast<int>(standard_.components.size()) ? &standard_.components[index] : nullptr;
    if (row == nullptr)
        return false;
    if (key == VK_SPACE) {
        ToggleComponentRow(section);
        return true;
    }
    if (row->group && (key == VK_RIGHT || key == VK_LEFT)) {
        ExpandComponent(PageItem(*inputs_.page, HostId::ComponentsTree), section, key == VK_RIGHT);
        return true;
    }
    return false;
}

bool Skin::OnComponentEvent(void* param)
{
    SkinUI::UIEvent* event = static_cast<SkinUI::UIEvent*>(param);
    if (event->sender == nullptr || syncing_)
        return true;
    const LPARAM section = event->sender->GetTag();
    SkinUI::CListUI* rows = AsList(Find(SkinControl::ComponentList));
    switch (event->type) {
    case SkinUI::EventMouseEnter:
    case SkinUI::EventSetFocus:
        DescribeComponent(section);
        return true;
    case SkinUI::EventKeyDown: {
        if (rows != nullptr) {
            // A list row with the focus: Up, Down and the others are the list's.
            return !ComponentKey(event->keyChar, section);
        }
        SkinUI::CContainerUI* list = AsContainer(Find(SkinControl::ComponentList));
        if (list == nullptr)
            return true;
        const int index = ComponentIndex(section);
        int move = 0;
        if (event->keyChar == VK_UP)
            move = -1;
        else if (event->keyChar == VK_DOWN)
            move = 1;
        else if (event->keyChar == VK_RIGHT || event->keyChar == VK_LEFT)
            return !ComponentKey(event->keyChar, section);
        if (move != 0 && index >= 0) {
            const int to = index + move;
            if (to >= 0 && to < list->GetCount())
                if (SkinUI::COptionUI* next = ComponentCheckOf(list->GetItemAt(to)))
                    manager_.SetFocus(next);
            return false;
        }
        return true;
    }
    default:
        return true;
    }
}

bool Skin::OnChoiceListEvent(void* param)
{
    SkinUI::UIEvent* event = static_cast<SkinUI::UIEvent*>(param);
    SkinUI::CListUI* rows = event->sender != nullptr ? AsList(event->sender) : nullptr;
    if (rows == nullptr || syncing_)
        return true;
    const bool components = rows->GetName() == SkinControl::ComponentList;
    // Coming in with the keyboard, the components stand on a row at once (the first, if none), as
    // the wizard's tree does; the folders pick nothing until a key or click does.
    if (components && event->type == SkinUI::EventSetFocus && rows->GetSelectedIndex() < 0 && rows->GetCount() > 0) {
        rows->SelectItem(0, false, true);
        return true;
    }
    if (components && event->type == SkinUI::EventKeyDown) {
        const int selected = rows->GetSelectedIndex();
        if (selected >= 0 && rows->GetItemAt(selected) != nullptr)
            return !ComponentKey(event->keyChar, rows->GetItemAt(selected)->GetTag());
    }
    return true;
}

void Skin::HookChoiceLists()
{
    for (const wchar_t* name : {SkinControl::ComponentList, SkinControl::StartMenuList}) {
        SkinUI::CListUI* rows = AsList(Find(name));
        if (rows == nullptr)
            continue;
        // The plug-in's rows have no columns: a header without items would only take room.
        if (SkinUI::CListHeaderUI* header = rows->GetHeader())
            if (header->GetCount() == 0)
                header->SetVisible(false);
        rows->OnEvent += SkinUI::MakeDelegate(this, &Skin::OnChoiceListEvent);
        (name == SkinControl::ComponentList ? standard_.namesComponentList : standard_.namesStartMenuList) =
            rows->GetAccessibleName().IsEmpty();
    }
}

bool Skin::NotifyStandardPages(SkinUI::UINotify& msg, const std::wstring& name, const std::wstring& type)
{
    PageState& page = *inputs_.page;
    SkinUI::CControlUI* sender = msg.sender;
    if (name == SkinControl::ComponentCheck && type == L"selectchanged") {
        const int section = sender->GetTag();
        ToggleComponentRow(section);
        if (retired)
            return true;
        // A list goes on from the clicked row with the keyboard.
        if (SkinUI::CListUI* rows = AsList(Find(SkinControl::ComponentList))) {
            const int index = ComponentIndex(section);
            if (index >= 0)
                rows->SelectItem(index, true, false);
        }
        return true;
    }
    if (name == SkinControl::ComponentList && type == L"itemselect") {
        SkinUI::CListUI* rows = AsList(sender);
        const int index = static_cast<int>(msg.wParam);
        if (rows != nullptr && rows->GetItemAt(index) != nullptr)
            DescribeComponent(rows->GetItemAt(index)->GetTag());
        return true;
    }
    if (name == SkinControl::StartMenuList && type == L"itemselect") {
        // A row reached with the keyboard is picked, as in the wizard's list box.
        SkinUI::CListUI* rows = AsList(sender);
        SkinUI::COptionUI* option = rows != nullptr ? AsOption(RowContent(rows->GetItemAt(static_cast<int>(msg.wParam)))) : nullptr;
        if (option != nullptr && !option->IsSelected() && option->IsEnabled())
            option->Selected(true);
        return true;
    }
    if (name == SkinControl::ComponentExpander && type == L"click") {
        const LPARAM section = sender->GetTag();
        for (const ComponentRow& row : standard_.components)
            if (row.section == section)
                ExpandComponent(PageItem(page, HostId::ComponentsTree), section, !row.expanded);
        // The rows are made anew on the next tick, not under the button reporting this click.
        return true;
    }
    if (name == SkinControl::InstallTypeRow && type == L"selectchanged") {
        if (AsOption(sender) != nullptr && AsOption(sender)->IsSelected())
            PickHostComboBoxItem(PageItem(page, HostId::InstallTypes), sender->GetTag());
        return true;
    }
    if (name == SkinControl::StartMenuRow && type == L"selectchanged") {
        if (AsOption(sender) != nullptr && AsOption(sender)->IsSelected()) {
            PickHostListBoxItem(PageItem(page, HostId::StartMenuList), sender->GetTag());
            if (SkinUI::CListUI* rows = AsList(Find(SkinControl::StartMenuList)))
                rows->SelectItem(sender->GetTag(), false, false);
        }
        return true;
    }
    if (name == SkinControl::LicenseText && type == L"link") {
        SkinUI::CControlUI* text = Find(SkinControl::LicenseText);
        if (text != nullptr && text->GetInterface(L"Text") != nullptr) {
            const std::wstring target =
                static_cast<SkinUI::CTextUI*>(text->GetInterface(L"Text"))->GetLinkText(static_cast<int>(msg.wParam)).GetData();
            // Web and mail addresses only: a license names no programs to run.
            if (IsOpenableLink(target))
                ShellExecuteW(inputs_.hostWindow, L"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
        }
        return true;
    }
    if ((name == SkinControl::Accept || name == SkinControl::Decline) && type == L"selectchanged") {
        auto binding = page.bindings.find(name);
        SkinUI::COptionUI* option = AsOption(sender);
        if (binding == page.bindings.end() || option == nullptr || !IsWindow(binding->second.hostWindow))
            return true;
        HWND host = binding->second.hostWindow;
        if (!IsWindowEnabled(host))
            return true;  // the next tick puts the wizard's state back
        // As a click on the wizard's own button: it ticks, its radio partner unticks, and the page
        // hears the click and enables its next button as it would for the user.
        const bool selected = option->IsSelected();
        SendMessageW(host, BM_SETCHECK, selected ? BST_CHECKED : BST_UNCHECKED, 0);
        if (selected && IsRadioButton(host)) {
            auto partner = page.bindings.find(name == SkinControl::Accept ? SkinControl::Decline : SkinControl::Accept);
            if (partner != page.bindings.end() && IsWindow(partner->second.hostWindow))
                SendMessageW(partner->second.hostWindow, BM_SETCHECK, BST_UNCHECKED, 0);
        }
        if (IsWindow(host))
            SendMessageW(GetParent(host), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(host), BN_CLICKED),
                         reinterpret_cast<LPARAM>(host));
        return true;
    }
    return false;
}

}  // namespace Vantrel
