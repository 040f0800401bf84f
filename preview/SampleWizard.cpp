/*
 * Builds an installer-like wizard from real Windows controls and keeps a page state in step with
 * them, in four languages. The constructor registers the window classes, creates the main window,
 * the page window and their controls once, then fills in texts through SetLanguage and ShowPage.
 * ShowPage is the centre: it records the current page, rewrites title, description, bindings and
 * buttons, and resets the run on the progress page. Tick then drives that run up to 100 and
 * enables the Next button at the end. Messages reach HostProc and PageProc, which find their
 * wizard through a pointer stored in the window.
 */
#include "preview/SampleWizard.h"

#include <commctrl.h>
#include <shlobj.h>
#include "plugin/HostContract.h"

namespace VantrelPreview {

namespace HostId = Vantrel::HostId;

namespace {

const wchar_t kHostClass[] = L"VantrelPreviewWizard";
const wchar_t kPageClass[] = L"VantrelPreviewWizardPage";

// Check boxes of the sample pages (the installer's own pages number theirs from 1200).
enum SampleId { IdChoice1 = 1201, IdChoice2 = 1202, IdRun = 1203, IdShortcut = 1204, IdDeleteData = 1205 };

// Everything the sample installer says, in one language.
struct Texts {
    // Decimal language id, which TextsFor compares as a whole string.
    const wchar_t* language;
    const wchar_t* back;
    const wchar_t* next;
    const wchar_t* cancel;
    const wchar_t* install;
    const wchar_t* finish;
    const wchar_t* uninstall;
    const wchar_t* pages[8][2];  // title and description, in SamplePages order
    const wchar_t* options[5];   // choice1, choice2, run, shortcut, deleteData
    const wchar_t* space;
    const wchar_t* extract;      // status and log prefix of a file being installed
    const wchar_t* completed;
};

// English has to stay first, because TextsFor falls back to the first entry. The page rows are
// read with the page index, so a page added to SamplePages needs a row in all four languages and a
// larger bound in Texts::pages.
const Texts kTexts[] = {
    {L"1033", L"< &Back", L"&Next >", L"Cancel", L"&Install", L"&Finish", L"&Uninstall",
     {{L"Welcome to Sample App Setup", L"Setup will guide you through the installation of Sample App."},
      {L"License Agreement", L"Please review the license terms before installing Sample App."},
      {L"Choose Install Location", L"Choose the folder in which to install Sample App."},
      {L"Choose Components", L"Choose which features of Sample App you want to install."},
      {L"Options", L"Choose how Sample App is set up."},
      {L"Installing", L"Please wait while Sample App is being installed."},
      {L"Completing Sample App Setup", L"Sample App has been installed on your computer."},
      {L"Uninstall Sample App", L"Remove Sample App from your computer."}},
     {L"Install the example data", L"Keep an install log", L"&Run Sample App", L"Create a desktop &shortcut",
      L"Also delete my &settings"},
     L"Space required: 12.4 MB", L"Extract: ", L"Completed"},
    {L"2052", L"< 上一步(&B)", L"下一步(&N) >", L"取消", L"安装(&I)", L"完成(&F)", L"卸载(&U)",
     {{L"欢迎使用 Sample App 安装向导", L"此向导将引导你完成 Sample App 的安装。"},
      {L"许可协议", L"安装 Sample App 之前，请阅读许可条款。"},
      {L"选择安装位置", L"选择 Sample App 的安装文件夹。"},
      {L"选择组件", L"选择你想安装的 Sample App 功能。"},
      {L"选项", L"选择 Sample App 的设置方式。"},
      {L"正在安装", L"Sample App 正在安装，请稍候。"},
      {L"正在完成 Sample App 安装向导", L"Sample App 已安装在你的计算机上。"},
      {L"卸载 Sample App", L"从你的计算机中删除 Sample App。"}},
     {L"安装示例数据", L"保留安装日志", L"运行 Sample App(&R)", L"创建桌面快捷方式(&S)", L"同时删除我的设置(&S)"},
     L"所需空间: 12.4 MB", L"解压缩: ", L"已完成"},
    {L"1041", L"< 戻る(&B)", L"次へ(&N) >", L"キャンセル", L"インストール(&I)", L"完了(&F)", L"アンインストール(&U)",
     {{L"Sample App セットアップへようこそ", L"このウィザードは Sample App のインストールをご案内します。"},
      {L"使用許諾契約書", L"Sample App をインストールする前に、ライセンス条項をお読みください。"},
      {L"インストール先を選んでください", L"Sample App をインストールするフォルダーを選んでください。"},
      {L"コンポーネントを選んでください", L"インストールする Sample App の機能を選んでください。"},
      {L"オプション", L"Sample App の設定方法を選んでください。"},
      {L"インストールしています", L"Sample App をインストールしています。しばらくお待ちください。"},
      {L"Sample App セットアップの完了", L"Sample App はこのコンピューターにインストールされました。"},
      {L"Sample App のアンインストール", L"Sample App をこのコンピューターから削除します。"}},
     {L"サンプル データをインストールする", L"インストール ログを残す", L"Sample App を実行する(&R)",
      L"デスクトップにショートカットを作成する(&S)", L"設定も削除する(&S)"},
     L"必要な空き容量: 12.4 MB", L"展開: ", L"完了しました"},
    {L"1028", L"< 上一步(&B)", L"下一步(&N) >", L"取消", L"安裝(&I)", L"完成(&F)", L"解除安裝(&U)",
     {{L"歡迎使用 Sample App 安裝精靈", L"此精靈將引導您完成 Sample App 的安裝。"},
      {L"授權合約", L"安裝 Sample App 之前，請閱讀授權條款。"},
      {L"選擇安裝位置", L"選擇 Sample App 的安裝資料夾。"},
      {L"選擇元件", L"選擇您要安裝的 Sample App 功能。"},
      {L"選項", L"選擇 Sample App 的設定方式。"},
      {L"正在安裝", L"正在安裝 Sample App，請稍候。"},
      {L"正在完成 Sample App 安裝精靈", L"Sample App 已安裝在您的電腦上。"},
      {L"解除安裝 Sample App", L"從您的電腦移除 Sample App。"}},
     {L"安裝範例資料", L"保留安裝記錄", L"執行 Sample App(&R)", L"建立桌面捷徑(&S)", L"同時刪除我的設定(&S)"},
     L"所需空間: 12.4 MB", L"解壓縮: ", L"已完成"},
};

const wchar_t kLicense[] =
    L"SAMPLE APP LICENSE\r\n\r\nThis is the license text of the sample installer. An installer shows its own "
    L"license here; the skin's license page mirrors it.\r\n\r\n1. You may install and use the software on any "
    L"number of computers.\r\n2. The software comes without warranty of any kind.";
const wchar_t* const kSections[] = {L"Sample App (required)", L"Example data", L"Desktop shortcut",
                                    L"Start menu entries"};
const wchar_t kSamplePath[] = L"C:\\Program Files\\Sample App";

// An id that matches no entry gets the first one. The reference points into the static table, so
// it stays valid after the call.
const Texts& TextsFor(const std::wstring& language)
{
    for (const Texts& texts : kTexts) {
        if (language == texts.language)
            return texts;
    }
    return kTexts[0];
}

// The body runs once per process, since a class name cannot be registered twice. The flag is set
// before the work, so a failed registration is not tried again.
void RegisterClasses()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // The progress bar, list view and tree view classes have to be registered before the
    // constructor creates windows of them.
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_PROGRESS_CLASS | ICC_LISTVIEW_CLASSES | ICC_TREEVIEW_CLASSES |
                                                 ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&icc);
    WNDCLASSW wc = {};
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hIcon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
    // A system colour passes for a brush when 1 is added to its index, which keeps index 0 apart
    // from a null brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
    // Room for one pointer per window, at offset 0, where FromWindow keeps the SampleWizard.
    // Without it the procedures could not find their wizard.
    wc.cbWndExtra = sizeof(void*);
    wc.lpszClassName = kHostClass;
    wc.lpfnWndProc = &SampleWizard::HostProc;
    RegisterClassW(&wc);
    // The same structure is registered again with another name and procedure, so page windows get
    // the pointer slot too.
    wc.lpszClassName = kPageClass;
    wc.lpfnWndProc = &SampleWizard::PageProc;
    RegisterClassW(&wc);
}

// For a child window the menu argument carries the control id, which is what GetDlgItem looks up
// later. The style leaves out WS_VISIBLE, and the size is a nominal one.
HWND Child(HWND parent, const wchar_t* cls, const wchar_t* text, int id, DWORD style)
{
    // Never shown: the skin shows what they hold.
    return CreateWindowExW(0, cls, text, WS_CHILD | style, 0, 0, 200, 24, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
}

// WM_NCCREATE brings the last argument of CreateWindowExW, which is stored and then read back. A
// message that arrives earlier, such as WM_GETMINMAXINFO, yields null, so both window procedures
// test for that.
SampleWizard* FromWindow(HWND window, UINT message, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        CREATESTRUCTW* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, 0, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    }
    return reinterpret_cast<SampleWizard*>(GetWindowLongPtrW(window, 0));
}

}  // namespace

const std::vector<SamplePage>& SamplePages()
{
    // The position here is the page index used throughout. Progress is index 5, which makes
    // maintenance, index 4, the page that offers the Install button.
    static const std::vector<SamplePage> pages = {
        {L"welcome", false},     {L"license", false},  {L"directory", false}, {L"components", false},
        {L"maintenance", false}, {L"progress", true},  {L"finish", false},    {L"uninstall", false},
    };
    return pages;
}

// The match is exact. The -1 for an unknown name can be handed to ShowPage, which ignores it.
int FindSamplePage(const std::wstring& name)
{
    const std::vector<SamplePage>& pages = SamplePages();
    for (size_t i = 0; i < pages.size(); ++i) {
        if (name == pages[i].name)
            return static_cast<int>(i);
    }
    return -1;
}

// When the handler returns false, or none is set, the system's default handling follows. An
// exception must not unwind through the system's call into this procedure, so it stops here and
// the message is answered with 0.
LRESULT CALLBACK SampleWizard::HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    SampleWizard* self = FromWindow(window, message, lParam);
    try {
        LRESULT result = 0;
        if (self != nullptr && self->hostHandler_ != nullptr &&
            self->hostHandler_->OnHostMessage(window, message, wParam, lParam, result))
            return result;
    } catch (...) {
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// The low word of wParam is the id of the control that sent the command. Commands other than
// Browse get the default handling.
LRESULT CALLBACK SampleWizard::PageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    SampleWizard* self = FromWindow(window, message, lParam);
    if (message == WM_COMMAND && self != nullptr && LOWORD(wParam) == HostId::Browse) {
        try {
            self->Browse();
        } catch (...) {
        }
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Both windows receive this pointer, so the object must stay at its address while they exist.
// Order matters: the page needs host_ as its parent, and the controls need host_ or page_. If the
// main window cannot be created, the handles stay null and host() tells the caller so.
SampleWizard::SampleWizard(bool framed)
{
    RegisterClasses();
    // Neither style contains WS_VISIBLE, so it is left to the caller to show a framed window.
    const DWORD style = framed ? WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN
                               : WS_POPUP | WS_CLIPCHILDREN;
    host_ = CreateWindowExW(0, kHostClass, L"VantrelPreview", style, CW_USEDEFAULT, CW_USEDEFAULT, 720, 480, nullptr,
                            nullptr, GetModuleHandleW(nullptr), this);
    if (host_ == nullptr)
        return;
    Child(host_, L"BUTTON", L"", HostId::Next, WS_TABSTOP | BS_PUSHBUTTON);
    Child(host_, L"BUTTON", L"", HostId::Close, WS_TABSTOP | BS_PUSHBUTTON);
    Child(host_, L"BUTTON", L"", HostId::Back, WS_TABSTOP | BS_PUSHBUTTON);
    Child(host_, L"STATIC", L"", HostId::HeaderTitle, 0);
    Child(host_, L"STATIC", L"", HostId::HeaderText, 0);
    // The page has a pointer slot of its own and so gets this pointer again. WS_EX_CONTROLPARENT
    // lets dialog navigation reach the controls inside it.
    page_ = CreateWindowExW(WS_EX_CONTROLPARENT, kPageClass, L"", WS_CHILD, 0, 0, 500, 300, host_,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(1018)), GetModuleHandleW(nullptr), this);
    Child(page_, L"EDIT", kSamplePath, HostId::Directory, WS_BORDER | ES_AUTOHSCROLL);
    Child(page_, L"BUTTON", L"B&rowse...", HostId::Browse, BS_PUSHBUTTON);
    Child(page_, L"STATIC", L"", HostId::SpaceRequired, 0);
    Child(page_, PROGRESS_CLASSW, L"", HostId::Progress, 0);
    Child(page_, L"STATIC", L"", HostId::Status, 0);
    HWND list = Child(page_, WC_LISTVIEWW, L"", HostId::DetailList, LVS_REPORT | LVS_NOCOLUMNHEADER);
    // A report list view needs a column to show item texts in, even with its header hidden.
    LVCOLUMNW column = {};
    column.mask = LVCF_WIDTH;
    column.cx = 400;
    SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    Child(page_, L"EDIT", kLicense, HostId::LicenseText, ES_MULTILINE | ES_READONLY | WS_VSCROLL);
    Child(page_, L"BUTTON", L"I &accept the terms of the License Agreement", HostId::LicenseAccept, BS_AUTOCHECKBOX);
    HWND tree = Child(page_, WC_TREEVIEWW, L"", HostId::ComponentsTree, TVS_CHECKBOXES | TVS_HASLINES);
    for (const wchar_t* section : kSections) {
        // The parent stays null, which makes each section a root item, and TVI_LAST keeps the
        // order of kSections.
        TVINSERTSTRUCTW item = {};
        item.hInsertAfter = TVI_LAST;
        item.item.mask = TVIF_TEXT;
        item.item.pszText = const_cast<wchar_t*>(section);
        SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    for (int id : {IdChoice1, IdChoice2, IdRun, IdShortcut, IdDeleteData})
        Child(page_, L"BUTTON", L"", id, BS_AUTOCHECKBOX);
    // The starting check marks are set here and not in ShowPage, so a page or language change
    // leaves the user's choices alone.
    SendMessageW(Item(IdChoice1), BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(Item(IdRun), BM_SETCHECK, BST_CHECKED, 0);
    // The labels, buttons and option boxes were created without text and get it from here on.
    SetLanguage(language_);
    ShowPage(0);
}

// The window may be gone already, since the default handling of WM_CLOSE destroys it. Destroying
// the main window takes the page and the controls with it. Messages sent meanwhile still reach the
// handler given to SetHost, so that handler has to be alive here or be reset to null first.
SampleWizard::~SampleWizard()
{
    if (host_ != nullptr && IsWindow(host_))
        DestroyWindow(host_);
}

// GetDlgItem finds direct children, so the main window is searched first and then the page. An id
// used in both would give the main window's control.
HWND SampleWizard::Item(int id) const
{
    HWND item = GetDlgItem(host_, id);
    return item != nullptr ? item : GetDlgItem(page_, id);
}

void SampleWizard::SetItemText(int id, const std::wstring& text)
{
    SetWindowTextW(Item(id), text.c_str());
}

// Points a named entry of the page state at an existing control. The controls live as long as the
// wizard's windows, so the handle stays good across page changes.
void SampleWizard::Bind(const wchar_t* name, int id)
{
    Vantrel::HostBinding& binding = state_.bindings[name];
    binding.hostWindow = Item(id);
    binding.lastText.clear();
}

// Looks in the main window alone, without Item's fallback to the page. An id that is not there
// counts as disabled.
bool SampleWizard::ButtonEnabled(int id) const
{
    return IsWindowEnabled(GetDlgItem(host_, id)) != FALSE;
}

// Goes through ShowPage to refresh title, description and buttons. On the progress page this also
// restarts the run from 0.
void SampleWizard::SetLanguage(const std::wstring& languageId)
{
    language_ = languageId;
    const Texts& texts = TextsFor(language_);
    SetItemText(HostId::SpaceRequired, texts.space);
    // Same order as Texts::options, since one index reads both arrays.
    const int options[] = {IdChoice1, IdChoice2, IdRun, IdShortcut, IdDeleteData};
    for (int i = 0; i < 5; ++i)
        SetItemText(options[i], texts.options[i]);
    ShowPage(pageIndex_);
}

void SampleWizard::ShowPage(int index)
{
    const std::vector<SamplePage>& pages = SamplePages();
    // An index outside the list leaves the current page and its state untouched.
    if (index < 0 || index >= static_cast<int>(pages.size()))
        return;
    pageIndex_ = index;
    const Texts& texts = TextsFor(language_);
    const SamplePage& page = pages[static_cast<size_t>(index)];
    state_.pageName = page.name;
    state_.pageDialog = page_;
    state_.pageTitle = texts.pages[index][0];
    state_.pageDescription = texts.pages[index][1];
    SetItemText(HostId::HeaderTitle, state_.pageTitle);
    SetItemText(HostId::HeaderText, state_.pageDescription);
    // Bindings belong to one page, so the previous page's entries go first. Welcome, license,
    // components and progress end up with none.
    state_.bindings.clear();
    const std::wstring name = page.name;
    if (name == L"directory") {
        Bind(L"path", HostId::Directory);
        Bind(L"space", HostId::SpaceRequired);
    } else if (name == L"maintenance") {
        Bind(L"choice1", IdChoice1);
        Bind(L"choice2", IdChoice2);
    } else if (name == L"finish") {
        Bind(L"run", IdRun);
        Bind(L"shortcut", IdShortcut);
    } else if (name == L"uninstall") {
        Bind(L"deleteData", IdDeleteData);
    }
    // The buttons as the installer sets them for the page.
    const bool first = index == 0 || name == L"uninstall";
    const bool last = name == L"finish";
    // Looks one page ahead, with a bounds check for the last page. For maintenance, 4 + 1 = 5 is
    // the installing page, so Next reads Install there.
    const bool beforeInstall = index + 1 < static_cast<int>(pages.size()) && pages[index + 1].installing;
    SetItemText(HostId::Back, texts.back);
    SetItemText(HostId::Close, texts.cancel);
    SetItemText(HostId::Next, last ? texts.finish : name == L"uninstall" ? texts.uninstall
                                   : beforeInstall ? texts.install : texts.next);
    // Welcome and uninstall leave Back disabled, finish leaves Back and Cancel disabled, and
    // progress disables all three buttons until Tick enables Next.
    EnableWindow(Item(HostId::Back), !first && !last && !page.installing);
    EnableWindow(Item(HostId::Next), !page.installing);
    EnableWindow(Item(HostId::Close), !last && !page.installing);
    // Entering the page again repeats the installation from an empty list. On other pages
    // finished_ keeps the result of the last run.
    if (page.installing) {
        progress_ = 0;
        finished_ = false;
        SendMessageW(Item(HostId::Progress), PBM_SETRANGE32, 0, 100);
        SendMessageW(Item(HostId::Progress), PBM_SETPOS, 0, 0);
        SendMessageW(Item(HostId::DetailList), LVM_DELETEALLITEMS, 0, 0);
        SetItemText(HostId::Status, L"");
    }
}

// Needs 100 calls from ShowPage to the end of the run. Away from the progress page, or once
// finished, it changes nothing, so a timer may keep calling it.
bool SampleWizard::Tick()
{
    if (!SamplePages()[static_cast<size_t>(pageIndex_)].installing || finished_)
        return false;
    const Texts& texts = TextsFor(language_);
    ++progress_;
    SendMessageW(Item(HostId::Progress), PBM_SETPOS, static_cast<WPARAM>(progress_), 0);
    // Integer division gives a new file name every four steps. The log gets a line at steps 1, 5,
    // 9 and so on to 97, which are 25 lines from sample-1.dat to sample-25.dat.
    const std::wstring file = L"sample-" + std::to_wstring(progress_ / 4 + 1) + L".dat";
    if (progress_ % 4 == 1)
        AddDetailLine(texts.extract + file);
    // Step 100 writes the completed text to the status and the log in place of a file name, and
    // enables Next. Back and Cancel stay disabled.
    if (progress_ >= 100) {
        finished_ = true;
        SetItemText(HostId::Status, texts.completed);
        AddDetailLine(texts.completed);
        EnableWindow(Item(HostId::Next), TRUE);
    } else {
        SetItemText(HostId::Status, texts.extract + file + L"... " + std::to_wstring(progress_) + L"%");
    }
    return true;
}

void SampleWizard::AddDetailLine(const std::wstring& line)
{
    HWND list = Item(HostId::DetailList);
    // The item structure wants a writable pointer, hence the copy. Using the current item count as
    // the index appends the line at the end.
    std::wstring text = line;
    LVITEMW item = {};
    item.mask = LVIF_TEXT;
    item.iItem = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    item.pszText = &text[0];
    SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

void SampleWizard::Browse()
{
    // The directory page's own browse button: the system's folder dialog, its answer in the path.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    BROWSEINFOW info = {};
    info.hwndOwner = host_;
    info.lpszTitle = L"Choose the folder in which to install Sample App.";
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    // Cancelling returns null and keeps the old path. A chosen folder gets the application's own
    // folder appended: D:\Tools becomes D:\Tools\Sample App. The returned item list belongs to the
    // caller and is freed here.
    if (PIDLIST_ABSOLUTE folder = SHBrowseForFolderW(&info)) {
        wchar_t path[MAX_PATH] = {};
        if (SHGetPathFromIDListW(folder, path))
            SetItemText(HostId::Directory, std::wstring(path) + L"\\Sample App");
        CoTaskMemFree(folder);
    }
    // CoInitializeEx also succeeds when COM was already initialised on this thread in the same
    // mode, and that call has to be balanced too. After a failure, such as a different mode, there
    // is nothing to undo.
    if (SUCCEEDED(com))
        CoUninitialize();
}

}  // namespace VantrelPreview
