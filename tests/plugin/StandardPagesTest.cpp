// The license, components and start menu pages and the whole install log, through the toolkit
// skin over a real wizard: what the skin shows and what its controls do to the wizard.
#include <gtest/gtest.h>

#include <memory>
#include <windows.h>
#include <commctrl.h>
#include <richedit.h>
#include "plugin/HostContract.h"
#include "plugin/PluginCore.h"
#include "plugin/PluginState.h"
#include "plugin/Skin.h"
#include "tests/plugin/InstallerTree.h"
#include "tests/plugin/NsisHost.h"
#include "tests/plugin/PluginFixture.h"
#include "tests/plugin/SkinFolder.h"
#include "tests/plugin/TestWizard.h"
#include "ui/controls/Container.h"
#include "ui/controls/List.h"
#include "ui/controls/Option.h"

using namespace PluginTest;
using namespace Vantrel;

namespace {

// Attribute sets for the rows the skin builds at run time. Every value is an attribute list inside
// another attribute, which is why its quotes are written as &quot;. The tests compare several of
// these numbers directly: the 10 wide expander and the 20 high row are scaled by dpi there, and
// the white, grey and blue backgrounds tell ticked from partly ticked and selected from
// unselected. A change here needs the same change in the expectations.
const char kDefaults[] =
    "<Default name=\"componentRow\" value=\"height=&quot;20&quot;\"/>\r\n"
    "<Default name=\"componentExpander\" value=\"text=&quot;+&quot; width=&quot;10&quot;\"/>\r\n"
    "<Default name=\"componentExpanderOpen\" value=\"text=&quot;-&quot;\"/>\r\n"
    "<Default name=\"componentCheck\" value=\"textpadding=&quot;18,0,0,0&quot; bkcolor=&quot;#FFFFFFFF&quot;\"/>\r\n"
    "<Default name=\"componentCheckPartial\" value=\"bkcolor=&quot;#FF808080&quot;\"/>\r\n"
    "<Default name=\"detailsLine\" value=\"height=&quot;16&quot; bkcolor=&quot;#FFFFFFFF&quot;\"/>\r\n"
    "<Default name=\"detailsLineSelected\" value=\"bkcolor=&quot;#FF3A63D8&quot;\"/>\r\n"
    "<Default name=\"installTypeRow\" value=\"height=&quot;20&quot;\"/>\r\n"
    "<Default name=\"startMenuRow\" value=\"height=&quot;20&quot;\"/>\r\n";

// The controls the pages fill, found by name. The componentsControls container holds a label
// called "space" of its own, and the components test depends on that name occurring a second time
// elsewhere in the layout. The two lists that one test turns into List elements are self-closing
// here, so that test can swap the start of the tag without touching an end tag.
const char kControls[] =
    "<Container name=\"licenseControls\" float=\"true\" pos=\"0,0,1,1\"/>\r\n"
    "<Container name=\"startmenuControls\" float=\"true\" pos=\"0,0,1,1\"/>\r\n"
    "<VerticalLayout name=\"licenseView\" float=\"true\" pos=\"20,150,400,250\" vscrollbar=\"true\">"
    "<Text name=\"licenseText\" showhtml=\"true\"/></VerticalLayout>\r\n"
    "<Option name=\"accept\" float=\"true\" pos=\"20,250,200,270\"/>\r\n"
    "<Option name=\"decline\" float=\"true\" pos=\"200,250,400,270\"/>\r\n"
    "<VerticalLayout name=\"componentList\" float=\"true\" pos=\"20,150,400,250\" vscrollbar=\"true\"/>\r\n"
    "<Label name=\"componentDescription\" float=\"true\" pos=\"400,150,600,250\"/>\r\n"
    "<Container name=\"componentsControls\" float=\"true\" pos=\"400,330,600,350\">"
    "<Label name=\"space\" float=\"true\" pos=\"0,0,200,20\"/></Container>\r\n"
    "<VerticalLayout name=\"installType\" float=\"true\" pos=\"400,250,600,330\"/>\r\n"
    "<Edit name=\"startMenuFolder\" float=\"true\" pos=\"20,120,400,140\"/>\r\n"
    "<VerticalLayout name=\"startMenuList\" float=\"true\" pos=\"20,150,400,250\" vscrollbar=\"true\"/>\r\n"
    "<CheckBox name=\"noShortcuts\" float=\"true\" pos=\"20,250,400,270\"/>\r\n"
    "<VerticalLayout name=\"details\" float=\"true\" pos=\"20,260,400,330\" vscrollbar=\"true\"/>\r\n";

// Splices both blocks into the shared test layout by searching for marker text: the defaults go in
// front of the root container, the controls in front of the title label. If TestLayout stopped
// producing either marker, find would give npos and insert would throw std::out_of_range, failing
// every test at SetUp.
std::string PagesLayout()
{
    // "details" is named here because kControls brings a scrolling container of that name; the
    // plain TestLayout, used by the text log test, has a details control that takes the log as
    // text.
    std::string layout = TestLayout("size=\"640,400\"", {"details"});
    layout.insert(layout.find("<Container name=\"root\""), kDefaults);
    layout.insert(layout.find("<Label name=\"title\""), kControls);
    return layout;
}

// Callback for FindControl: a non-null return is the match. Run from one container, it finds the
// "space" inside that container, where a lookup by name over the whole layout can give another
// one.
SkinUI::CControlUI* CALLBACK FindSpace(SkinUI::CControlUI* control, LPVOID)
{
    return control->GetName() == L"space" ? control : nullptr;
}

// Stream callback for EM_STREAMIN. The cookie is the address of a std::string that is consumed
// from the front: with "abcdef" and room for 4, the first call hands over "abcd", the next "ef",
// and the one after reports 0 bytes, which ends the stream. The caller's string is therefore empty
// afterwards, and it must outlive the SendMessage call.
DWORD CALLBACK FeedText(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* done)
{
    std::string& text = *reinterpret_cast<std::string*>(cookie);
    const size_t n = text.size() < static_cast<size_t>(count) ? text.size() : static_cast<size_t>(count);
    memcpy(buffer, text.data(), n);
    text.erase(0, n);
    *done = static_cast<LONG>(n);
    // Zero means no error; the end of the text is told by the count in done, not by this value.
    return 0;
}

class StandardPages : public ::testing::Test {
protected:
    // The layout is written before anything attaches, so a test that wants another one overwrites
    // the same file name first and then calls Attach. The 1033 in the name matches the language
    // argument Attach passes.
    void SetUp() override
    {
        ResetPluginState(CreateToolkitSkin);
        wizard_.reset(new TestWizard());
        folder_.reset(new SkinFolder(L"standard-pages"));
        folder_->Write(L"layout-1033.xml", PagesLayout());
    }
    // The order matters: the skin is detached and the retired ones reaped while the wizard's
    // windows still exist, then the tree goes before the wizard whose page it was built on. The
    // last reset leaves fresh plugin state for the next test in this process.
    void TearDown() override
    {
        Teardown();
        ReapRetiredSkins();
        tree_.reset();
        wizard_.reset();
        folder_.reset();
        ResetPluginState(CreateToolkitSkin);
    }
    // Drives the same entry the installer calls, with the arguments on an NSIS stack. The outcome
    // comes back on that stack as a string, and true here means it was "ok".
    bool Attach()
    {
        NsisStack stack;
        stack.PushArguments({folder_->path(), L"v1", L"1033"});
        DoAttach(wizard_->host(), stack.stringSize(), stack.top(), nullptr);
        return stack.Pop() == L"ok";
    }
    // Passes the dialog as text, since the stack carries strings. The title and description are
    // fixed because these tests look at the page's own controls.
    void ShowPage(const std::wstring& name, HWND dialog)
    {
        NsisStack stack;
        stack.PushArguments({name, Handle(dialog), L"Title", L"Description"});
        DoShowPage(wizard_->host(), stack.stringSize(), stack.top(), nullptr);
    }
    // Ties a named skin control to a window of the wizard. A null window is a legal argument: the
    // license test binds "decline" that way and expects the control to be hidden.
    void Bind(const std::wstring& name, HWND window)
    {
        NsisStack stack;
        stack.PushArguments({name, Handle(window)});
        DoBind(wizard_->host(), stack.stringSize(), stack.top(), nullptr);
    }
    // The cast holds because SetUp installs CreateToolkitSkin as the factory. It needs a
    // successful Attach first, which is why the tests assert on Attach before they look anything
    // up.
    Skin* TheSkin() { return static_cast<Skin*>(State().skin); }
    SkinUI::CControlUI* Find(const wchar_t* name) { return TheSkin()->manager().FindControlByName(name); }
    // Gives null both for a name the layout lacks and for a control that is no container. The
    // interface is asked for by name, so the same helper serves vertical layouts and the List
    // control.
    SkinUI::CContainerUI* List(const wchar_t* name)
    {
        SkinUI::CControlUI* control = Find(name);
        return control != nullptr ? static_cast<SkinUI::CContainerUI*>(control->GetInterface(L"Container")) : nullptr;
    }
    SkinUI::COptionUI* Option(SkinUI::CControlUI* control)
    {
        return control != nullptr ? static_cast<SkinUI::COptionUI*>(control->GetInterface(L"Option")) : nullptr;
    }
    // The check of component row i.
    SkinUI::COptionUI* Check(int i)
    {
        SkinUI::CContainerUI* row = static_cast<SkinUI::CContainerUI*>(List(L"componentList")->GetItemAt(i)->GetInterface(L"Container"));
        // Item 0 of a row is its expander, or an empty spacer of the same place when the section
        // has no children, so the check is at 1 in both cases. Rows of the List control have one
        // container more in between and need their own accessor.
        return Option(row->GetItemAt(1));
    }
    // For a child window the menu argument is its control id, and that id is how both GetDlgItem
    // and the recorded commands identify it. The page must be the parent, since WM_COMMAND goes
    // there.
    HWND PageControl(HWND page, const wchar_t* cls, const wchar_t* text, int id, DWORD style)
    {
        return CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 200, 100, page,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    }
    // Counts recorded commands with this id and notification code. The record keeps growing, so a
    // test clears commands() just before the action it measures.
    int Commands(WORD id, WORD code)
    {
        int n = 0;
        for (const WizardCommand& c : wizard_->commands())
            n += c.id == id && c.code == code;
        return n;
    }

    std::unique_ptr<TestWizard> wizard_;
    std::unique_ptr<SkinFolder> folder_;
    // Null except in the tests of the components page, which build it on the wizard's page before
    // showing that page.
    std::unique_ptr<InstallerTree> tree_;
};

}  // namespace

// Follows one license page from rich text to markup, from the skin's check to the wizard's button,
// and through keyboard scrolling.
TEST_F(StandardPages, LicenseTextAndACheckBoxToAccept)
{
    // Loading the library registers the rich edit window class; without it the CreateWindowExW for
    // RICHEDIT_CLASSW below would fail and give a null handle.
    LoadLibraryW(L"riched20.dll");
    HWND page = wizard_->CreatePage();
    HWND edit = PageControl(page, RICHEDIT_CLASSW, L"", HostId::LicenseText, ES_MULTILINE | ES_READONLY);
    SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    std::string rtf = "{\\rtf1\\ansi {\\b Terms}\\par see www.example.com\\par}";
    EDITSTREAM stream = {};
    stream.dwCookie = reinterpret_cast<DWORD_PTR>(&rtf);
    stream.pfnCallback = &FeedText;
    SendMessageW(edit, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&stream));
    HWND accept = PageControl(page, L"BUTTON", L"I &accept", HostId::LicenseAccept, BS_AUTOCHECKBOX);
    ASSERT_TRUE(Attach());
    ShowPage(L"license", page);
    Bind(L"accept", accept);
    Bind(L"decline", GetDlgItem(page, HostId::LicenseDecline));  // none: the handle 0
    SyncFromHost();
    // What the conversion has to do: bold runs become b tags, a paragraph break becomes a newline,
    // the closing break leaves nothing behind, and a bare web address gets its scheme in the link
    // target but not in the shown text.
    EXPECT_EQ(std::wstring(Find(L"licenseText")->GetText().GetData()),
              L"<b>Terms</b>\nsee <a http://www.example.com>www.example.com</a>");
    EXPECT_TRUE(Find(L"accept")->IsVisible());
    EXPECT_FALSE(Find(L"decline")->IsVisible());
    // The ampersand marks the access key in a Windows button text and must not show up in the
    // skin.
    EXPECT_EQ(std::wstring(Find(L"accept")->GetText().GetData()), L"I accept");
    // A check box: alone, so a second click unticks it.
    EXPECT_STREQ(Option(Find(L"accept"))->GetGroup(), L"");
    wizard_->commands().clear();
    Option(Find(L"accept"))->Selected(true);
    EXPECT_EQ(SendMessageW(accept, BM_GETCHECK, 0, 0), BST_CHECKED);
    // Exactly one: the wizard has to hear of the tick, but a second click message would toggle an
    // automatic check box back.
    EXPECT_EQ(Commands(HostId::LicenseAccept, BN_CLICKED), 1);
    Option(Find(L"accept"))->Selected(false);
    EXPECT_EQ(SendMessageW(accept, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    // The keyboard reads it to its end wherever the focus is (here on "next"), as the wizard's
    // "Press Page Down" says; the view starts at the top again when the page comes back.
    std::string longer = "{\\rtf1\\ansi ";
    // Sixty paragraphs are far more than the view, 100 units high in the layout, can show, so
    // there is a range to scroll.
    for (int i = 0; i < 60; ++i)
        longer += "Clause " + std::to_string(i) + "\\par ";
    longer += "The end.}";
    stream.dwCookie = reinterpret_cast<DWORD_PTR>(&longer);
    SendMessageW(edit, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&stream));
    ShowPage(L"license", wizard_->CreatePage());  // another page dialog: read afresh
    NsisStack again;
    again.PushArguments({L"license", Handle(page), L"Title", L"Description"});
    DoShowPage(wizard_->host(), again.stringSize(), again.top(), nullptr);
    SkinUI::CContainerUI* view = List(L"licenseView");
    HWND skin = TheSkin()->GetHwnd();
    // Paints now instead of when the message queue gets to it, so that the scroll range below is
    // read from a view that has been laid out.
    UpdateWindow(skin);
    ASSERT_GT(view->GetScrollRange().cy, 0);
    EXPECT_EQ(view->GetScrollPos().cy, 0);
    // The key goes to the skin's window with no call that focuses the view, so it reaches the text
    // by the page's own key handling.
    SendMessageW(skin, WM_KEYDOWN, VK_NEXT, 0);
    EXPECT_GT(view->GetScrollPos().cy, 0);
    SendMessageW(skin, WM_KEYDOWN, VK_END, 0);
    EXPECT_EQ(view->GetScrollPos().cy, view->GetScrollRange().cy);
    // Leaves for another page and returns to the same dialog. The position was at the end a moment
    // ago, so 0 can only come from a reset on showing.
    ShowPage(L"directory", wizard_->page());
    ShowPage(L"license", page);
    EXPECT_EQ(view->GetScrollPos().cy, 0);
}

// The same page with two buttons: here the skin's options must exclude each other, as the wizard's
// radio buttons do.
TEST_F(StandardPages, RadioButtonsToAcceptOrDecline)
{
    HWND page = wizard_->CreatePage();
    // WS_GROUP starts the radio group at accept, and decline, created next on the same page
    // without it, belongs to that group.
    HWND accept = PageControl(page, L"BUTTON", L"I accept", HostId::LicenseAccept, BS_AUTORADIOBUTTON | WS_GROUP);
    HWND decline = PageControl(page, L"BUTTON", L"I do not accept", HostId::LicenseDecline, BS_AUTORADIOBUTTON);
    SendMessageW(decline, BM_SETCHECK, BST_CHECKED, 0);
    ASSERT_TRUE(Attach());
    ShowPage(L"license", page);
    Bind(L"accept", accept);
    Bind(L"decline", decline);
    EXPECT_TRUE(Find(L"accept")->IsVisible());
    EXPECT_TRUE(Find(L"decline")->IsVisible());
    // No SyncFromHost has run yet, so showing and binding must already have read the wizard's
    // initial choice.
    EXPECT_TRUE(Option(Find(L"decline"))->IsSelected());
    // A group name makes the options exclusive; the lone check box in the previous test has an
    // empty one so that it can be unticked.
    EXPECT_STRNE(Option(Find(L"accept"))->GetGroup(), L"");
    wizard_->commands().clear();
    Option(Find(L"accept"))->Selected(true);
    EXPECT_EQ(SendMessageW(accept, BM_GETCHECK, 0, 0), BST_CHECKED);
    // Checked separately because setting accept with a bare BM_SETCHECK would leave decline on as
    // well; the two must change as they do on a real click.
    EXPECT_EQ(SendMessageW(decline, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(Commands(HostId::LicenseAccept, BN_CLICKED), 1);
    // The next tick agrees with the wizard: accept on, decline off.
    SyncFromHost();
    EXPECT_TRUE(Option(Find(L"accept"))->IsSelected());
    EXPECT_FALSE(Option(Find(L"decline"))->IsSelected());
}

// The wizard's tree owns the state: an action on a skin row goes to the tree, and the row then
// shows what the tree made of it. The rows used here are 0 a read-only section, 1 a group, 2 Docs
// and 3 Samples inside it, and 4 a collapsed group.
TEST_F(StandardPages, ComponentsFollowTheWizardsTree)
{
    tree_.reset(new InstallerTree(wizard_->page()));
    tree_->FillStandard();
    HWND description = PageControl(wizard_->page(), L"STATIC", L"Position your mouse", HostId::DescriptionText, 0);
    HWND space = PageControl(wizard_->page(), L"STATIC", L"Space required: 1.2 MB", HostId::SpaceRequired, 0);
    ASSERT_TRUE(Attach());
    ShowPage(L"components", wizard_->page());
    Bind(L"space", space);
    // "space" of this page's container, not the directory page's.
    SkinUI::CControlUI* pageSpace = Find(L"componentsControls")->FindControl(&FindSpace, nullptr, SkinUI::FindMeFirst);
    ASSERT_NE(pageSpace, nullptr);
    EXPECT_EQ(std::wstring(pageSpace->GetText().GetData()), L"Space required: 1.2 MB");
    // The lookup by name lands on the other "space", which must stay empty: filling it would mean
    // the text went to the wrong page's label.
    EXPECT_EQ(std::wstring(Find(L"space")->GetText().GetData()), L"");
    SkinUI::CContainerUI* list = List(L"componentList");
    // Six rows are the items in view in the tree. Inner is not counted, because its group is still
    // collapsed.
    ASSERT_EQ(list->GetCount(), 6);
    EXPECT_EQ(std::wstring(Check(2)->GetText().GetData()), L"Docs");
    // Children indented by one expander, its width scaled.
    const int dpi = TheSkin()->inputs().dpi;
    auto inset = [&](int i) {
        return static_cast<SkinUI::CContainerUI*>(list->GetItemAt(i)->GetInterface(L"Container"))->GetInset().left;
    };
    // The expander's width of 10 from the defaults, scaled as the skin scales it: 10 at 96 dpi, 15
    // at 144.
    EXPECT_EQ(inset(2) - inset(1), MulDiv(10, dpi, 96));
    EXPECT_TRUE(Check(0)->IsSelected());   // read-only, ticked
    // A partly selected group also reads as selected, so only the background, grey against white,
    // tells it from a full one.
    EXPECT_TRUE(Check(1)->IsSelected());   // partly
    EXPECT_EQ(Check(1)->GetBkColor(), 0xFF808080u);
    EXPECT_EQ(Check(2)->GetBkColor(), 0xFFFFFFFFu);
    EXPECT_FALSE(Check(3)->IsSelected());
    EXPECT_EQ(std::wstring(Find(L"componentDescription")->GetText().GetData()), L"Position your mouse");

    // Ticking Samples through the skin: the wizard's tree takes a Space and its logic runs; the
    // group is then wholly selected.
    Check(3)->Selected(true);
    // One Space, not two: a second would toggle the section back. The row and its group are
    // compared without a SyncFromHost in between, so the action itself must refresh them.
    EXPECT_EQ(tree_->spaces, 1);
    EXPECT_EQ(tree_->StateOf(3), HostTreeState::Checked);
    EXPECT_TRUE(Check(3)->IsSelected());
    EXPECT_EQ(Check(1)->GetBkColor(), 0xFFFFFFFFu);
    // Ticking Docs off and on: the installer's own rule unticks Samples, and the skin shows it.
    Check(2)->Selected(false);
    Check(2)->Selected(true);
    EXPECT_FALSE(Check(3)->IsSelected());
    // With Docs on and Samples off the group is mixed again, so the row of the parent has to be
    // updated too, not just the one clicked.
    EXPECT_EQ(Check(1)->GetBkColor(), 0xFF808080u);
    // A read-only section: the wizard refuses, the row stays ticked.
    Check(0)->Selected(false);
    // The tick shown is the tree's answer, not the skin's request; a row that kept what was asked
    // of it would read as unticked here.
    EXPECT_TRUE(Check(0)->IsSelected());

    // The collapsed group opens through its expander; the rows follow on the next tick.
    SkinUI::CControlUI* expander =
        static_cast<SkinUI::CContainerUI*>(list->GetItemAt(4)->GetInterface(L"Container"))->GetItemAt(0);
    EXPECT_EQ(std::wstring(expander->GetText().GetData()), L"+");
    // The notification a click would raise, built by hand, so the test needs no mouse position on
    // the expander.
    SkinUI::UINotify click;
    click.type = L"click";
    click.sender = expander;
    TheSkin()->Notify(click);
    SyncFromHost();
    // Inner takes index 5 and the rows after the opened group move down by one; rows 0 to 4 keep
    // their places, so Check(3) is still Samples further down.
    ASSERT_EQ(list->GetCount(), 7);
    EXPECT_EQ(std::wstring(Check(5)->GetText().GetData()), L"Inner");
    auto expanderOf = [&](int i) {
        return static_cast<SkinUI::CContainerUI*>(list->GetItemAt(i)->GetInterface(L"Container"))->GetItemAt(0);
    };
    EXPECT_EQ(std::wstring(expanderOf(4)->GetText().GetData()), L"-");
    EXPECT_EQ(std::wstring(expanderOf(5)->GetText().GetData()), L"");  // no children: an empty room
    // The spacer keeps the checks aligned but is no button, so nothing can be clicked where there
    // is nothing to open.
    EXPECT_EQ(expanderOf(5)->GetInterface(L"Button"), nullptr);

    // The pointer over a row selects it in the tree: the installer shows its description there.
    SkinUI::UIEvent enter;
    enter.type = SkinUI::EventMouseEnter;
    enter.sender = Check(3);
    Check(3)->Event(enter);
    EXPECT_EQ(reinterpret_cast<HTREEITEM>(SendMessageW(tree_->tree(), TVM_GETNEXTITEM, TVGN_CARET, 0)),
              FindComponentItem(tree_->tree(), 3));
    // The test plays the installer's part and writes the description itself; the skin picks it up
    // on the next tick.
    SetWindowTextW(description, L"Example files");
    SyncFromHost();
    EXPECT_EQ(std::wstring(Find(L"componentDescription")->GetText().GetData()), L"Example files");
}

// Two pages where the skin offers rows for a native list: the install types behind a combo box,
// then the folders of a list box on a separate dialog.
TEST_F(StandardPages, InstallTypesAndStartMenuFoldersArePicked)
{
    HWND combo = PageControl(wizard_->page(), L"COMBOBOX", L"", HostId::InstallTypes, CBS_DROPDOWNLIST);
    for (const wchar_t* type : {L"Full", L"Minimal", L"Custom"})
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(type));
    SendMessageW(combo, CB_SETCURSEL, 0, 0);
    ASSERT_TRUE(Attach());
    ShowPage(L"components", wizard_->page());
    SkinUI::CContainerUI* types = List(L"installType");
    ASSERT_EQ(types->GetCount(), 3);
    EXPECT_TRUE(Option(types->GetItemAt(0))->IsSelected());
    wizard_->commands().clear();
    Option(types->GetItemAt(1))->Selected(true);
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 1);
    // CB_SETCURSEL does not send CBN_SELCHANGE to the parent, so changing the index is not enough:
    // the skin has to deliver the notification too, and once.
    EXPECT_EQ(Commands(HostId::InstallTypes, CBN_SELCHANGE), 1);
    // The installer switches to "Custom" itself (a section was changed by hand).
    SendMessageW(combo, CB_SETCURSEL, 2, 0);
    SyncFromHost();
    EXPECT_TRUE(Option(types->GetItemAt(2))->IsSelected());
    EXPECT_FALSE(Option(types->GetItemAt(1))->IsSelected());

    // The start menu page: a dialog of its own, the folder two-way, the list picks a folder.
    HWND startMenu = wizard_->CreatePage();
    HWND folder = PageControl(startMenu, L"EDIT", L"Vantrel", HostId::StartMenuFolder, 0);
    // LBS_HASSTRINGS keeps the names in the list box, so they can be read back as text by the
    // handler below.
    HWND folders = PageControl(startMenu, L"LISTBOX", L"", HostId::StartMenuList, LBS_NOTIFY | LBS_HASSTRINGS);
    HWND none = PageControl(startMenu, L"BUTTON", L"Do not create shortcuts", HostId::StartMenuNoShortcuts,
                            BS_AUTOCHECKBOX);
    for (const wchar_t* name : {L"Accessories", L"StartUp"})
        SendMessageW(folders, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    // The handler runs when the wizard reports a command from the page. The edit changes only
    // here, so the check for "StartUp" below also proves that the pick was announced, not merely
    // set.
    wizard_->onPageCommand = [&](WORD id) {
        // As the start menu page does: a picked folder goes into the edit.
        if (id == HostId::StartMenuList) {
            wchar_t text[64] = {};
            SendMessageW(folders, LB_GETTEXT, SendMessageW(folders, LB_GETCURSEL, 0, 0), reinterpret_cast<LPARAM>(text));
            SetWindowTextW(folder, text);
        }
    };
    ShowPage(L"startmenu", startMenu);
    Bind(L"startMenuFolder", folder);
    Bind(L"noShortcuts", none);
    // Bind has already copied the wizard's text; no tick has run since.
    EXPECT_EQ(std::wstring(Find(L"startMenuFolder")->GetText().GetData()), L"Vantrel");
    EXPECT_TRUE(Find(L"noShortcuts")->IsVisible());
    SkinUI::CContainerUI* list = List(L"startMenuList");
    ASSERT_EQ(list->GetCount(), 2);
    Option(list->GetItemAt(1))->Selected(true);
    EXPECT_EQ(SendMessageW(folders, LB_GETCURSEL, 0, 0), 1);
    SyncFromHost();
    EXPECT_EQ(std::wstring(Find(L"startMenuFolder")->GetText().GetData()), L"StartUp");
    // Typing in the skin reaches the wizard's edit.
    Find(L"startMenuFolder")->SetText(L"My Apps");
    SkinUI::UINotify typed;
    typed.type = L"textchanged";
    typed.sender = Find(L"startMenuFolder");
    TheSkin()->Notify(typed);
    wchar_t text[64] = {};
    GetWindowTextW(folder, text, 64);
    EXPECT_STREQ(text, L"My Apps");
    // "Do not create shortcuts": the page disables its folder controls, the skin's follow.
    Option(Find(L"noShortcuts"))->Selected(true);
    EXPECT_EQ(SendMessageW(none, BM_GETCHECK, 0, 0), BST_CHECKED);
    // The page logic is played by the test: the handler above reacts to the list alone, so the
    // windows are disabled by hand.
    EnableWindow(folder, FALSE);
    EnableWindow(folders, FALSE);
    SyncFromHost();
    EXPECT_FALSE(Find(L"startMenuFolder")->IsEnabled());
    // The state has to reach the rows themselves, since they are what the user clicks.
    EXPECT_FALSE(list->GetItemAt(0)->IsEnabled());
}

// The rule for following: a view that stands at its end stays at the end when lines arrive, and
// one that stands elsewhere is left alone.
TEST_F(StandardPages, TheWholeLogFollowsItsNewestLineUnlessScrolledUp)
{
    HWND list = wizard_->item(IdDetails);
    // With redraw off the wizard's own list does not repaint while lines are added, so the skin's
    // copy must not depend on it being painted.
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    ASSERT_TRUE(Attach());
    ShowPage(L"progress", wizard_->page());
    Find(L"details")->SetVisible(true);
    wizard_->AddDetailLines(500);
    HWND skin = TheSkin()->GetHwnd();
    SkinUI::CContainerUI* view = List(L"details");
    SyncFromHost();
    ASSERT_EQ(view->GetCount(), 500);
    EXPECT_EQ(std::wstring(view->GetItemAt(499)->GetText().GetData()), L"line 499");
    // The first tick made the rows; painting lays them out, and the next tick sees the finished
    // view. At 96 dpi 500 rows of 16 come to 8000 units in a view 70 high.
    UpdateWindow(skin);
    SyncFromHost();
    const int range = view->GetScrollRange().cy;
    EXPECT_GT(range, 0);
    EXPECT_EQ(view->GetScrollPos().cy, range);
    // New lines: followed on the tick that brings them, not a tick later.
    wizard_->AddDetailLines(10);
    SyncFromHost();
    // Both the range and the position are read after a single tick with no paint between, so the
    // new rows must be measured before the view is moved to its end.
    EXPECT_GT(view->GetScrollRange().cy, range);
    EXPECT_EQ(view->GetScrollPos().cy, view->GetScrollRange().cy);
    UpdateWindow(skin);
    SyncFromHost();
    EXPECT_EQ(view->GetScrollPos().cy, view->GetScrollRange().cy);
    // The user scrolls up: the view stays there while lines keep coming.
    view->SetScrollPos(SIZE{0, 100});
    wizard_->AddDetailLines(10);
    SyncFromHost();
    UpdateWindow(skin);
    SyncFromHost();
    EXPECT_EQ(view->GetScrollPos().cy, 100);
    // Back at the end: it follows again.
    view->ScrollToBottom();
    wizard_->AddDetailLines(10);
    SyncFromHost();
    UpdateWindow(skin);
    SyncFromHost();
    EXPECT_EQ(view->GetScrollPos().cy, view->GetScrollRange().cy);
    // 500 lines and three batches of 10, with no line lost or repeated while the view was scrolled
    // up.
    EXPECT_EQ(view->GetCount(), 530);
}

// Uses the plain layout, where details is a single text and not a container of rows.
TEST_F(StandardPages, ATextDetailsShowsEveryLine)
{
    // Has to come before Attach, which is given the folder this file is in.
    folder_->Write(L"layout-1033.xml", TestLayout("size=\"640,400\""));
    ASSERT_TRUE(Attach());
    ShowPage(L"progress", wizard_->page());
    wizard_->AddDetailLines(20);
    SyncFromHost();
    std::wstring expected;
    // Here a newline ends each line, the last one included, unlike the copied log, which has
    // breaks only between lines.
    for (int i = 0; i < 20; ++i)
        expected += L"line " + std::to_wstring(i) + L"\n";
    EXPECT_EQ(std::wstring(Find(L"details")->GetText().GetData()), expected);
    // The installer rewrites its last line.
    LVITEMW item = {};
    item.pszText = const_cast<wchar_t*>(L"done");
    SendMessageW(wizard_->item(IdDetails), LVM_SETITEMTEXTW, 19, reinterpret_cast<LPARAM>(&item));
    SyncFromHost();
    expected.replace(expected.rfind(L"line 19"), 7, L"done");
    EXPECT_EQ(std::wstring(Find(L"details")->GetText().GetData()), expected);
}

// The clipboard is shared by the whole desktop session, so another process that writes to it
// during this test would change what is read back.
TEST_F(StandardPages, SerialCtrlCCopiesTheSelectedLines)
{
    ASSERT_TRUE(Attach());
    ShowPage(L"progress", wizard_->page());
    Find(L"details")->SetVisible(true);
    wizard_->AddDetailLines(5);
    SyncFromHost();
    HWND skin = TheSkin()->GetHwnd();
    UpdateWindow(skin);
    // Nothing selected: the whole log.
    ASSERT_TRUE(TheSkin()->CopyDetails());
    // Gives an empty string when the clipboard cannot be opened or holds no Unicode text, so the
    // comparison fails instead of reading through a null handle. The text is copied out before the
    // unlock, as the memory belongs to the clipboard.
    auto clipboard = [&] {
        std::wstring text;
        if (OpenClipboard(skin)) {
            if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
                text = static_cast<const wchar_t*>(GlobalLock(data));
                GlobalUnlock(data);
            }
            CloseClipboard();
        }
        return text;
    };
    EXPECT_EQ(clipboard(), L"line 0\r\nline 1\r\nline 2\r\nline 3\r\nline 4");
    // A click on line 1 and a shift-click on line 3.
    SkinUI::CContainerUI* view = List(L"details");
    // Presses and releases at the middle of a row, in the skin window's client coordinates. The
    // row must have been laid out and be in view, hence the UpdateWindow above.
    auto press = [&](int line, WPARAM keys) {
        RECT r = view->GetItemAt(line)->GetPos();
        LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        SendMessageW(skin, WM_LBUTTONDOWN, MK_LBUTTON | keys, at);
        SendMessageW(skin, WM_LBUTTONUP, keys, at);
    };
    press(1, 0);
    press(3, MK_SHIFT);
    // Row 2 was not clicked itself: the shift-click selects the range from row 1 to row 3, and row
    // 4 just past it stays plain.
    EXPECT_EQ(view->GetItemAt(2)->GetBkColor(), 0xFF3A63D8u);
    EXPECT_EQ(view->GetItemAt(4)->GetBkColor(), 0xFFFFFFFFu);
    ASSERT_TRUE(TheSkin()->CopyDetails());
    EXPECT_EQ(clipboard(), L"line 1\r\nline 2\r\nline 3");
    // Hidden details copy nothing.
    Find(L"details")->SetVisible(false);
    EXPECT_FALSE(TheSkin()->CopyDetails());
}

// The choice between skin and native page is made anew on each showing: license falls back to the
// wizard's dialog, and directory then goes back to the skin.
TEST_F(StandardPages, ALayoutWithoutThePageShowsTheWizardsOwn)
{
    // A skin made before it knew the license page: the page is the wizard's, in the skin's frame.
    folder_->Write(L"layout-1033.xml", TestLayout("size=\"640,400\""));
    HWND page = wizard_->CreatePage();
    ASSERT_TRUE(Attach());
    ShowPage(L"license", page);
    EXPECT_TRUE(State().nativePage);
    EXPECT_EQ(State().hostedPage, page);
    EXPECT_TRUE(IsWindowVisible(page));
    // A page the layout has stays the skin's.
    ShowPage(L"directory", wizard_->page());
    EXPECT_FALSE(State().nativePage);
    EXPECT_EQ(State().pageName, L"directory");
}

// Runs against the example skin on disk instead of the folder the fixture wrote.
TEST_F(StandardPages, DemoDetailsToggleShowsTheLog)
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    // Cuts the program's name and then its folder: C:\\out\\bin\\tests.exe becomes C:\\out, so the
    // examples folder has to stand beside the one that holds the test program.
    for (int up = 0; up < 2; ++up)
        folder = folder.substr(0, folder.find_last_of(L"\\/"));
    // Attach() passes the fixture's folder, so the call is spelled out here with another path.
    NsisStack stack;
    stack.PushArguments({folder + L"\\examples\\skin", L"v1", L"1033"});
    DoAttach(wizard_->host(), stack.stringSize(), stack.top(), nullptr);
    ASSERT_EQ(stack.Pop(), L"ok");
    ShowPage(L"progress", wizard_->page());
    wizard_->AddDetailLines(30);
    SyncFromHost();
    SkinUI::UINotify click;
    click.type = L"click";
    click.sender = Find(L"detailsToggle");
    TheSkin()->Notify(click);
    EXPECT_TRUE(Find(L"details")->IsVisible());
    UpdateWindow(TheSkin()->GetHwnd());
    SyncFromHost();
    RECT r = Find(L"details")->GetPos();
    // Being visible is not enough: the log could be shown with no height. The rectangle is printed
    // on failure to show what the layout gave it.
    EXPECT_GT(r.bottom - r.top, 100) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    // Asked again after the tick, which must not undo the user's toggle.
    EXPECT_TRUE(Find(L"details")->IsVisible());
}

// With rows in a vertical layout the checks themselves take the focus, and the arrow keys move it
// from check to check.
TEST_F(StandardPages, SerialArrowsMoveAlongTheComponentRows)
{
    tree_.reset(new InstallerTree(wizard_->page()));
    tree_->FillStandard();
    ASSERT_TRUE(Attach());
    ShowPage(L"components", wizard_->page());
    HWND skin = TheSkin()->GetHwnd();
    UpdateWindow(skin);
    TheSkin()->manager().SetFocus(Check(0));
    for (int row = 1; row <= 3; ++row) {
        SendMessageW(skin, WM_KEYDOWN, VK_DOWN, 0);
        EXPECT_EQ(TheSkin()->manager().GetFocus(), Check(row)) << row;
    }
    // Space on the focused row acts on the wizard's tree.
    SendMessageW(skin, WM_KEYDOWN, VK_SPACE, 0);
    SendMessageW(skin, WM_KEYUP, VK_SPACE, 0);
    EXPECT_EQ(tree_->spaces, 1);
    EXPECT_EQ(tree_->StateOf(3), HostTreeState::Checked);
    // Moving on to row 2 shows that the focus was still on row 3 after the toggle refreshed the
    // rows.
    SendMessageW(skin, WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(TheSkin()->manager().GetFocus(), Check(2));
}

TEST_F(StandardPages, SerialComponentAndFolderListsOnTheListControl)
{
    // The same pages with the components and the folders as lists: one Tab stop each, rows the
    // list selects and the keyboard walks, acting on the wizard as clicks and keys on its own.
    std::string layout = PagesLayout();
    for (const char* name : {"componentList", "startMenuList"}) {
        const std::string from = std::string("<VerticalLayout name=\"") + name + "\"";
        const size_t at = layout.find(from);
        ASSERT_NE(at, std::string::npos);
        // Replaces just the start of the tag, so the position and scrollbar attributes stay as
        // they were. The assertion before it stops the test if the layout no longer has the tag.
        layout.replace(at, from.size(), std::string("<List name=\"") + name + "\"");
    }
    folder_->Write(L"layout-1033.xml", layout);
    tree_.reset(new InstallerTree(wizard_->page()));
    tree_->FillStandard();
    ASSERT_TRUE(Attach());
    ShowPage(L"components", wizard_->page());
    SkinUI::CControlUI* components = Find(L"componentList");
    ASSERT_NE(components->GetInterface(L"List"), nullptr);
    SkinUI::CContainerUI* list = List(L"componentList");
    ASSERT_EQ(list->GetCount(), 6);
    // A row of the List control is a list item whose first child holds the expander and the check,
    // one level deeper than in the vertical layout. The checks inside run again for each use, so
    // rows made anew are tested as well. The height of 20 becomes 25 at 120 dpi.
    auto parts = [&](int i) {
        SkinUI::CControlUI* row = list->GetItemAt(i);
        EXPECT_NE(row->GetInterface(L"IListItem"), nullptr);
        EXPECT_EQ(std::wstring(row->GetName().GetData()), L"componentRow");
        EXPECT_EQ(row->GetFixedHeight(), MulDiv(20, TheSkin()->inputs().dpi, 96));  // the row's Default
        return static_cast<SkinUI::CContainerUI*>(
            static_cast<SkinUI::CContainerUI*>(row->GetInterface(L"Container"))->GetItemAt(0)->GetInterface(L"Container"));
    };
    auto check = [&](int i) { return Option(parts(i)->GetItemAt(1)); };
    EXPECT_EQ(std::wstring(check(2)->GetText().GetData()), L"Docs");
    EXPECT_EQ(parts(2)->GetInset().left - parts(1)->GetInset().left, MulDiv(10, TheSkin()->inputs().dpi, 96));
    EXPECT_TRUE(check(0)->IsSelected());
    EXPECT_EQ(check(1)->GetBkColor(), 0xFF808080u);  // partly selected
    EXPECT_FALSE(check(3)->IsSelected());
    EXPECT_EQ(check(0)->GetControlFlags() & SkinUI::ControlFlagTabStop, 0u);  // the list is the stop

    HWND skin = TheSkin()->GetHwnd();
    UpdateWindow(skin);
    // The rows start at the list's top: a header without columns takes no room.
    EXPECT_EQ(list->GetItemAt(0)->GetPos().top, components->GetPos().top);
    SkinUI::CListUI* rows = static_cast<SkinUI::CListUI*>(components->GetInterface(L"List"));
    auto caret = [&] { return reinterpret_cast<HTREEITEM>(SendMessageW(tree_->tree(), TVM_GETNEXTITEM, TVGN_CARET, 0)); };
    // Sends the key to the skin's window, which passes it to whatever has the focus; press and
    // release both, since a toggle may need the pair.
    auto key = [&](WPARAM vk) {
        SendMessageW(skin, WM_KEYDOWN, vk, 0);
        SendMessageW(skin, WM_KEYUP, vk, 0);
    };
    // Coming in, the list stands on its first row; the wizard's tree selects it (its description).
    TheSkin()->manager().SetFocus(components);
    EXPECT_EQ(rows->GetSelectedIndex(), 0);
    EXPECT_EQ(caret(), FindComponentItem(tree_->tree(), 0));
    // Down to Samples, Space: the tree takes the key, the installer's logic runs, the row shows it.
    for (int i = 0; i < 3; ++i)
        key(VK_DOWN);
    EXPECT_EQ(rows->GetSelectedIndex(), 3);
    EXPECT_EQ(caret(), FindComponentItem(tree_->tree(), 3));
    key(VK_SPACE);
    EXPECT_EQ(tree_->spaces, 1);
    EXPECT_EQ(tree_->StateOf(3), HostTreeState::Checked);
    EXPECT_TRUE(check(3)->IsSelected());
    EXPECT_EQ(check(1)->GetBkColor(), 0xFFFFFFFFu);  // the group wholly selected now
    // The read-only section: the wizard refuses, the row stays ticked.
    for (int i = 0; i < 3; ++i)
        key(VK_UP);
    EXPECT_EQ(rows->GetSelectedIndex(), 0);
    key(VK_SPACE);
    // Three steps up from row 3 reached row 0, and its tick survives the Space because the tree's
    // state is what gets shown.
    EXPECT_TRUE(check(0)->IsSelected());
    // Right opens the collapsed group; the rows are made anew with the list still on it.
    for (int i = 0; i < 4; ++i)
        key(VK_DOWN);
    ASSERT_EQ(rows->GetSelectedIndex(), 4);
    key(VK_RIGHT);
    SyncFromHost();
    ASSERT_EQ(list->GetCount(), 7);
    EXPECT_EQ(std::wstring(check(5)->GetText().GetData()), L"Inner");
    // The selection must be put back by the skin when the rows are rebuilt. The Down after this
    // relies on it: from row 4 it enters the group just opened, at Inner.
    EXPECT_EQ(rows->GetSelectedIndex(), 4);
    key(VK_DOWN);
    EXPECT_EQ(rows->GetSelectedIndex(), 5);
    // A click on a check toggles it and the list goes on from that row.
    check(2)->Selected(false);
    EXPECT_EQ(tree_->StateOf(2), HostTreeState::Unchecked);
    EXPECT_EQ(rows->GetSelectedIndex(), 2);

    // The folders: nothing is picked by coming in; Down picks the first, a click another.
    HWND startMenu = wizard_->CreatePage();
    HWND folder = PageControl(startMenu, L"EDIT", L"Vantrel", HostId::StartMenuFolder, 0);
    HWND folders = PageControl(startMenu, L"LISTBOX", L"", HostId::StartMenuList, LBS_NOTIFY | LBS_HASSTRINGS);
    PageControl(startMenu, L"STATIC", L"Pick a folder:", HostId::StartMenuText, 0);
    for (const wchar_t* name : {L"Accessories", L"StartUp", L"Tools"})
        SendMessageW(folders, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    ShowPage(L"startmenu", startMenu);
    Bind(L"startMenuFolder", folder);
    SyncFromHost();
    SkinUI::CControlUI* folderList = Find(L"startMenuList");
    // To a screen reader a list, called what the wizard's text before its own list says.
    SkinUI::AccessibleInfo folderInfo;
    folderList->GetAccessibleInfo(folderInfo);
    EXPECT_EQ(folderInfo.role, SkinUI::AccessibleRoleList);
    EXPECT_EQ(std::wstring(folderInfo.name.GetData()), L"Pick a folder:");
    SkinUI::CContainerUI* folderRows = List(L"startMenuList");
    ASSERT_EQ(folderRows->GetCount(), 3);
    // A folder row holds its option directly, one level less than a component row, and at index 0
    // because it has no expander.
    auto folderOption = [&](int i) {
        return Option(static_cast<SkinUI::CContainerUI*>(folderRows->GetItemAt(i)->GetInterface(L"Container"))->GetItemAt(0));
    };
    EXPECT_EQ(std::wstring(folderOption(1)->GetText().GetData()), L"StartUp");
    UpdateWindow(skin);
    TheSkin()->manager().SetFocus(folderList);
    // Unlike the components list, which selects its first row on focus, this one must not: a
    // selection here is a pick that would overwrite the folder name.
    EXPECT_EQ(SendMessageW(folders, LB_GETCURSEL, 0, 0), LB_ERR);
    key(VK_DOWN);
    EXPECT_EQ(SendMessageW(folders, LB_GETCURSEL, 0, 0), 0);
    EXPECT_TRUE(folderOption(0)->IsSelected());
    key(VK_DOWN);
    EXPECT_EQ(SendMessageW(folders, LB_GETCURSEL, 0, 0), 1);
    EXPECT_FALSE(folderOption(0)->IsSelected());
    // A click on the last row, followed by Up, which must go from there to row 1 and not on from
    // the row the keyboard had reached.
    folderOption(2)->Selected(true);
    EXPECT_EQ(SendMessageW(folders, LB_GETCURSEL, 0, 0), 2);
    key(VK_UP);
    EXPECT_EQ(SendMessageW(folders, LB_GETCURSEL, 0, 0), 1);
    // The wizard's own choice shows in the list too.
    SendMessageW(folders, LB_SETCURSEL, 0, 0);
    SyncFromHost();
    EXPECT_TRUE(folderOption(0)->IsSelected());
    EXPECT_EQ(static_cast<SkinUI::CListUI*>(folderList->GetInterface(L"List"))->GetSelectedIndex(), 0);
}
