/*
 * Shows a skin from a folder inside a sample wizard window, with a panel beside it that lists what
 * the checks found. Open sets up the wizard, the panel, the folder watch and a timer, then calls
 * Reload, which checks the folder and swaps in a new skin only if it builds. Pump drives
 * everything afterwards: a folder change starts a delay timer, keys go through TranslateKey, and
 * host messages reach OnHostMessage. The panel is drawn from the state Reload leaves (check_,
 * failed_, failure_, loadedAt_), so these must be updated together.
 */
#include "preview/PreviewWindow.h"

#include <algorithm>
#include "plugin/HostContract.h"
#include "plugin/HostTakeover.h"
#include "plugin/LayoutSelect.h"
#include "plugin/SkinDiagnosis.h"
#include "plugin/SkinNames.h"
#include "ui/controls/Control.h"
#include "ui/core/Win32Handles.h"

namespace VantrelPreview {

namespace {

namespace HostId = Vantrel::HostId;

const wchar_t kPanelClass[] = L"VantrelPreviewPanel";
const UINT_PTR kMirrorTimer = 1;   // the installer's mirroring tick, and the sample installation's step
const UINT kMirrorPeriodMs = 100;
const UINT_PTR kReloadTimer = 2;   // a change in the folder, once it has settled
const UINT kReloadDelayMs = 200;   // editors write a file in several steps
const int kPanelWidth = 380;       // at 96 DPI of the screen
const int kPanelMinHeight = 320;

enum LineKind { LineTitle, LineStatusGood, LineStatusBad, LineError, LineWarning, LineNote, LineKeys };

struct PanelLine {
    LineKind kind;
    std::wstring text;
};

// DPI of the screen, which scales the panel; the skin follows dpi_, which can differ. Falls back
// to 96 when the device gives no usable value.
int ScreenDpi()
{
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

// The seven characters of "layout-" and the four of ".xml" make 11, so a longer name has something
// between them. Any other file name counts as 1033, the language of the default layout.
std::wstring LanguageOf(const std::wstring& layoutFile)
{
    // "layout-2052.xml" is language 2052, and so is its dark variant.
    if (layoutFile.size() > 11 && layoutFile.compare(0, 7, L"layout-") == 0)
        return LanguageOfLayout(layoutFile);
    return L"1033";
}

bool FileExists(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring TimeNow()
{
    SYSTEMTIME now = {};
    GetLocalTime(&now);
    wchar_t text[16] = {};
    wsprintfW(text, L"%02d:%02d:%02d", now.wHour, now.wMinute, now.wSecond);
    return text;
}

// Collects the panel's lines in display order, for painting and for copying alike. PaintPanel
// relies on the key lines coming last: it places the others while the start of the keys is still
// unchanged.
std::vector<PanelLine> BuildLines(const PreviewWindow& preview, const std::wstring& folder,
                                  const std::wstring& failure, const std::wstring& loadedAt, bool hasSkin)
{
    std::vector<PanelLine> lines;
    const std::vector<SamplePage>& pages = SamplePages();
    const int page = preview.pageIndex();
    lines.push_back({LineTitle, folder});
    lines.push_back({LineTitle, preview.layoutFile() + L" \x00B7 " + std::to_wstring(preview.dpi()) + L" DPI \x00B7 page \"" +
                                    pages[static_cast<size_t>(page)].name + L"\" (" + std::to_wstring(page + 1) + L"/" +
                                    std::to_wstring(pages.size()) + L")"});
    if (!preview.failed()) {
        lines.push_back({LineStatusGood, L"Loaded at " + loadedAt + L"; it reloads when a file of the folder changes."});
    } else if (hasSkin) {
        lines.push_back({LineStatusBad, L"The skin does not load: the last good skin stays on show."});
    } else {
        lines.push_back({LineStatusBad, L"The skin does not load yet."});
    }
    const Findings& findings = preview.lastCheck().findings;
    if (preview.failed() && CountErrors(findings) == 0 && !failure.empty()) {
        // The plug-in's own reason, when the checks saw nothing.
        size_t start = 0;
        while (start < failure.size()) {
            size_t end = failure.find(L'\n', start);
            if (end == std::wstring::npos)
                end = failure.size();
            lines.push_back({LineError, failure.substr(start, end - start)});
            start = end + 1;
        }
    }
    for (const Finding& finding : findings)
        lines.push_back({finding.severity == Severity::Error ? LineError : LineWarning, finding.Format()});
    if (findings.empty() && !preview.failed())
        lines.push_back({LineNote, L"No problems found."});
    const std::wstring pageName = pages[static_cast<size_t>(page)].name;
    bool ownPage = pageName == L"welcome";
    for (const wchar_t* name : Vantrel::kPagesWithControls)
        ownPage = ownPage || pageName == name;
    if (!ownPage)
        lines.push_back({LineNote, L"The skin has no page of its own for \"" + pageName +
                                       L"\": it shows the title and description only."});
    lines.push_back({LineKeys, L"Ctrl+PgDn / Ctrl+PgUp: next / previous page"});
    lines.push_back({LineKeys, L"Ctrl+L / Ctrl+Shift+L: next / previous layout (language)"});
    lines.push_back({LineKeys, L"Ctrl++ / Ctrl+- / Ctrl+0: DPI up / down / 96"});
    lines.push_back({LineKeys, L"F5: reload   Ctrl+Shift+C: copy the findings"});
    return lines;
}

}  // namespace

const std::vector<int>& PreviewDpis()
{
    static const std::vector<int> dpis = {96, 120, 144, 192};
    return dpis;
}

PreviewWindow::PreviewWindow() = default;

// The skin goes before the wizard, because it was given a pointer to the wizard's page. IsWindow
// is asked since closing the host may have taken the skin's window with it.
PreviewWindow::~PreviewWindow()
{
    if (skin_ && skin_->GetHWND() != nullptr && IsWindow(skin_->GetHWND()))
        DestroyWindow(skin_->GetHWND());
    skin_.reset();
    wizard_.reset();
    if (panelFont_ != nullptr)
        DeleteObject(panelFont_);
}

// Builds the window for options and returns true even if the skin does not load; the panel then
// shows why. False means that the wizard has no host window.
bool PreviewWindow::Open(const PreviewOptions& options)
{
    wchar_t full[MAX_PATH] = {};
    const DWORD n = GetFullPathNameW(options.folder.c_str(), MAX_PATH, full, nullptr);
    folder_ = n > 0 && n < MAX_PATH ? std::wstring(full, n) : options.folder;
    // Stops at three characters, so that a drive root such as "C:\" keeps its separator.
    while (folder_.size() > 3 && (folder_.back() == L'\\' || folder_.back() == L'/'))
        folder_.pop_back();
    dpi_ = options.dpi > 0 ? options.dpi : ScreenDpi();
    if (!options.languageId.empty()) {
        layoutFile_ = Vantrel::SelectLayoutFile(folder_, options.languageId);
    } else {
        // Without a language the 1033 layout is preferred, then the first one found. If there is
        // none, the name stays as it is for Reload to try.
        layoutFile_ = L"layout-1033.xml";
        const std::vector<std::wstring> layouts = FindLayoutFiles(folder_);
        if (!FileExists(Vantrel::SkinFilePath(folder_, layoutFile_)) && !layouts.empty())
            layoutFile_ = layouts.front();
    }

    wizard_.reset(new SampleWizard(true));
    if (wizard_->host() == nullptr)
        return false;
    wizard_->SetHost(this);
    wizard_->SetLanguage(options.languageId.empty() ? LanguageOf(layoutFile_) : options.languageId);

    static bool registered = false;
    // The window class is registered once per process, however many preview windows are opened.
    if (!registered) {
        registered = true;
        WNDCLASSW wc = {};
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        wc.lpszClassName = kPanelClass;
        wc.lpfnWndProc = &PreviewWindow::PanelProc;
        // Room for the object's pointer, which is set once the window exists. Messages that arrive
        // during creation find zero there, and PanelProc does not use the object for them.
        wc.cbWndExtra = sizeof(void*);
        RegisterClassW(&wc);
    }
    panel_ = CreateWindowExW(0, kPanelClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, kPanelWidth, kPanelMinHeight,
                             wizard_->host(), nullptr, GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(panel_, 0, reinterpret_cast<LONG_PTR>(this));
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof(metrics);
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
        panelFont_ = CreateFontIndirectW(&metrics.lfMessageFont);

    const int page = FindSamplePage(options.page);
    // Before Reload, which hands the wizard's current page to the new skin. A negative answer from
    // FindSamplePage becomes the first page.
    wizard_->ShowPage(page >= 0 ? page : 0);
    watch_.Start(folder_);
    SetTimer(wizard_->host(), kMirrorTimer, kMirrorPeriodMs, nullptr);
    Reload();
    ShowWindow(wizard_->host(), SW_SHOW);
    if (skin_)
        skin_->FocusNext();
    return true;
}

// Checks the folder and builds a fresh skin next to the one on show, which is replaced only when
// the new one is complete. On failure the old skin stays and failure_ takes the reason; either way
// the layout, panel and title are refreshed.
void PreviewWindow::Reload()
{
    if (!wizard_)
        return;
    ++loads_;
    CheckOptions options;
    // Just what is on show is checked, one DPI and one layout without translations, which keeps a
    // reload short.
    options.dpis = {dpi_};
    options.layoutFile = layoutFile_;
    options.translations = false;
    check_ = CheckSkinFolder(folder_, options);
    // Must come before CreateView, so that the new skin finds tiles for the images that are
    // missing.
    placeholders_.Update(check_.badImages);

    std::unique_ptr<Vantrel::Skin> fresh(new Vantrel::Skin());
    Vantrel::SkinInputs inputs;
    inputs.instance = GetModuleHandleW(nullptr);
    inputs.hostWindow = wizard_->host();
    inputs.skinFolder = folder_;
    inputs.layoutPath = Vantrel::SkinFilePath(folder_, layoutFile_);
    inputs.versionText = L"1.0";
    inputs.dpi = dpi_;
    // An Arabic or Hebrew layout is previewed mirrored, as the installer shows it.
    inputs.rightToLeft = Vantrel::IsRightToLeftLanguage(LanguageOf(layoutFile_));
    inputs.page = &wizard_->page();
    if (fresh->CreateView(inputs)) {
        // The old window is destroyed while skin_ still refers to the old skin; after the move its
        // handle could no longer be reached.
        if (skin_ && skin_->GetHWND() != nullptr)
            DestroyWindow(skin_->GetHWND());
        skin_ = std::move(fresh);
        skin_->manager().AddNotifier(this);
        // As the plug-in does for a new skin: the next mirroring copies the bound texts afresh.
        for (auto& binding : wizard_->page().bindings)
            binding.second.lastText.clear();
        failed_ = false;
        failure_.clear();
        loadedAt_ = TimeNow();
        Layout();
        skin_->ApplyPageControls();
        skin_->SyncControls();
        // A reload often follows a save in an editor; the focus is moved only when the preview is
        // the foreground window.
        if (GetForegroundWindow() == wizard_->host())
            skin_->FocusNext();
    } else {
        failure_ = fresh->GetFailureReason();
        // A failed build can still have made a window, which would otherwise be left behind.
        if (fresh->GetHWND() != nullptr)
            DestroyWindow(fresh->GetHWND());
        failed_ = true;
        Layout();
    }
    InvalidateRect(panel_, nullptr, TRUE);
    InvalidateRect(wizard_->host(), nullptr, TRUE);
    UpdateTitle();
}

// Places the skin at the left and the panel at its right, then fits the host around both. The
// skin's size follows its own DPI and the panel's the screen's: at 144 the panel is 380 * 144 / 96
// = 570 wide and at least 480 high.
void PreviewWindow::Layout()
{
    SIZE size = skin_ ? skin_->GetInitSize() : SIZE{0, 0};
    if (size.cx <= 0)
        size.cx = Vantrel::ScaleForDpi(Vantrel::kSkinWidth, dpi_);
    if (size.cy <= 0)
        size.cy = Vantrel::ScaleForDpi(Vantrel::kSkinHeight, dpi_);
    const int screenDpi = ScreenDpi();
    const int panelWidth = MulDiv(kPanelWidth, screenDpi, 96);
    const int height = std::max<int>(size.cy, MulDiv(kPanelMinHeight, screenDpi, 96));
    if (skin_)
        MoveWindow(skin_->GetHWND(), 0, 0, size.cx, size.cy, TRUE);
    MoveWindow(panel_, size.cx, 0, panelWidth, height, TRUE);
    HWND host = wizard_->host();
    RECT frame = {0, 0, size.cx + panelWidth, height};
    // Turns the client size into the outer one. The borders make left and top negative, so the
    // size is the difference of the edges.
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(host, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongW(host, GWL_EXSTYLE)));
    // The window keeps its place; only its size follows the skin.
    SetWindowPos(host, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void PreviewWindow::UpdateTitle()
{
    const std::wstring folderName = Vantrel::FileNameOf(folder_);
    const std::wstring title = L"VantrelPreview \x2014 " + folderName + L" \x2014 " + layoutFile_ + L", " +
                               std::to_wstring(dpi_) + L" DPI, " + SamplePages()[static_cast<size_t>(pageIndex())].name +
                               (failed_ ? L" (does not load)" : L"");
    SetWindowTextW(wizard_->host(), title.c_str());
}

// Wraps at both ends: with 8 pages, index -1 gives (-1 % 8 + 8) % 8 = 7 and index 8 gives 0.
// Adding count is needed because % keeps the sign of a negative index.
void PreviewWindow::ShowPage(int index)
{
    const int count = static_cast<int>(SamplePages().size());
    wizard_->ShowPage(((index % count) + count) % count);
    if (skin_) {
        skin_->ApplyPageControls();
        skin_->SyncControls();
        skin_->FocusNext();
    }
    InvalidateRect(panel_, nullptr, TRUE);
    UpdateTitle();
}

// Steps in the order FindLayoutFiles gives, and wraps as ShowPage does. When the current layout is
// no longer in the folder, the first one is taken whatever the step.
void PreviewWindow::StepLayout(int step)
{
    const std::vector<std::wstring> layouts = FindLayoutFiles(folder_);
    if (layouts.empty())
        return;
    auto at = std::find(layouts.begin(), layouts.end(), layoutFile_);
    const int count = static_cast<int>(layouts.size());
    int index = at == layouts.end() ? 0 : static_cast<int>(at - layouts.begin()) + step;
    index = ((index % count) + count) % count;
    layoutFile_ = layouts[static_cast<size_t>(index)];
    wizard_->SetLanguage(LanguageOf(layoutFile_));
    Reload();
}

void PreviewWindow::SetDpi(int dpi)
{
    if (dpi <= 0 || dpi == dpi_)
        return;
    dpi_ = dpi;
    Reload();
}

// Runs a wizard button, whether it came from a click in the skin or from Enter. The button's state
// is checked here again because the command was posted and the page may have changed since.
void PreviewWindow::Command(int id)
{
    if (!wizard_->ButtonEnabled(id))
        return;
    if (id == HostId::Next)
        ShowPage(pageIndex() + 1);
    else if (id == HostId::Back)
        ShowPage(pageIndex() - 1);
    // Close asks an installer to cancel; the previewer stays (its own window closes it).
}

// Takes clicks on the skin's named buttons and ignores other events and names. Exceptions are held
// back here, as the caller is the UI library.
void PreviewWindow::Notify(SkinUI::UINotify& msg)
{
    try {
        if (msg.sender == nullptr || !wizard_ || std::wstring(msg.type.GetData()) != L"click")
            return;
        const std::wstring name = msg.sender->GetName().GetData();
        int id = 0;
        if (name == Vantrel::SkinControl::Next)
            id = HostId::Next;
        else if (name == Vantrel::SkinControl::Back)
            id = HostId::Back;
        else if (name == Vantrel::SkinControl::Close)
            id = HostId::Close;
        // As the skin posts the installer's commands: after the click, not inside it.
        if (id != 0 && wizard_->ButtonEnabled(id))
            PostMessageW(wizard_->host(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
    } catch (...) {
    }
}

// True means the message is dealt with, and result is its answer; false leaves it to the caller. A
// timer or command leaves result as the caller set it.
bool PreviewWindow::OnHostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case WM_TIMER:
        if (wParam == kMirrorTimer) {
            wizard_->Tick();
            if (skin_)
                skin_->SyncControls();
            return true;
        }
        if (wParam == kReloadTimer) {
            // A Windows timer repeats until killed; without this the skin would reload every 200
            // ms.
            KillTimer(window, kReloadTimer);
            Reload();
            return true;
        }
        return false;
    case WM_COMMAND:
        // Zero in both places marks commands such as those posted by Notify and TranslateKey; a
        // child control's notification carries its window in lParam and is left alone.
        if (lParam == 0 && HIWORD(wParam) == 0) {
            Command(LOWORD(wParam));
            return true;
        }
        return false;
    case WM_PAINT: {
        SkinUI::CPaintDC paint(window);
        RECT client = {};
        GetClientRect(window, &client);
        FillRect(paint, &client, GetSysColorBrush(COLOR_APPWORKSPACE));
        if (!skin_) {
            RECT area = client;
            RECT panelRect = {};
            GetWindowRect(panel_, &panelRect);
            area.right -= panelRect.right - panelRect.left;
            SetBkMode(paint, TRANSPARENT);
            SetTextColor(paint, GetSysColor(COLOR_WINDOW));
            SkinUI::CSelectObject font(paint, panelFont_ != nullptr ? panelFont_ : GetStockObject(DEFAULT_GUI_FONT));
            DrawTextW(paint, L"No skin to show yet: the errors are listed beside.", -1, &area,
                      DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
        result = 0;
        return true;
    }
    case WM_ERASEBKGND:
        result = 1;
        return true;
    case WM_CLOSE:
        // Destroying sends WM_DESTROY at once, which sets closed_ and so ends Pump.
        DestroyWindow(window);
        result = 0;
        return true;
    case WM_DESTROY:
        closed_ = true;
        watch_.Stop();
        return false;
    default:
        return false;
    }
}

std::vector<std::wstring> PreviewWindow::PanelLines() const
{
    std::vector<std::wstring> texts;
    for (const PanelLine& line : BuildLines(*this, folder_, failure_, loadedAt_, skin_ != nullptr))
        texts.push_back(line.text);
    return texts;
}

// Draws in two passes: the first measures the key lines to find where they start, the second
// draws. A line that does not fit is passed over without moving y, so a shorter one after it can
// still appear.
void PreviewWindow::PaintPanel(HDC dc, const RECT& client)
{
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    SkinUI::CSelectObject font(dc, panelFont_ != nullptr ? panelFont_ : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    const int margin = MulDiv(10, ScreenDpi(), 96);
    RECT area = {client.left + margin, client.top + margin, client.right - margin, client.bottom - margin};
    const std::vector<PanelLine> lines = BuildLines(*this, folder_, failure_, loadedAt_, skin_ != nullptr);
    // The keys stay at the bottom; the rest fills from the top and says what did not fit.
    int keysHeight = 0;
    for (const PanelLine& line : lines) {
        if (line.kind == LineKeys) {
            RECT measure = area;
            keysHeight += DrawTextW(dc, line.text.c_str(), -1, &measure, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        }
    }
    int y = area.top;
    int keysY = area.bottom - keysHeight;
    size_t shown = 0;
    size_t findings = 0;
    for (const PanelLine& line : lines) {
        if (line.kind == LineKeys) {
            SetTextColor(dc, RGB(0x60, 0x66, 0x70));
            RECT r = {area.left, keysY, area.right, area.bottom};
            keysY += DrawTextW(dc, line.text.c_str(), -1, &r, DT_WORDBREAK | DT_NOPREFIX);
            continue;
        }
        const bool finding = line.kind == LineError || line.kind == LineWarning;
        findings += finding ? 1 : 0;
        // With DT_CALCRECT the text is wrapped to the given width and only measured, so the return
        // value is the height to reserve.
        RECT measure = {area.left, 0, area.right, 0};
        const int height = DrawTextW(dc, line.text.c_str(), -1, &measure, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        if (y + height > keysY - margin) {
            continue;  // counted below as not shown
        }
        COLORREF color = RGB(0x20, 0x24, 0x30);
        if (line.kind == LineStatusGood)
            color = RGB(0x1B, 0x7A, 0x3A);
        else if (line.kind == LineStatusBad || line.kind == LineError)
            color = RGB(0xC0, 0x1C, 0x28);
        else if (line.kind == LineWarning)
            color = RGB(0x9A, 0x5B, 0x00);
        SetTextColor(dc, color);
        RECT r = {area.left, y, area.right, y + height};
        DrawTextW(dc, line.text.c_str(), -1, &r, DT_WORDBREAK | DT_NOPREFIX);
        y += height + margin / 3;
        shown += finding ? 1 : 0;
    }
    if (shown < findings) {
        SetTextColor(dc, RGB(0x20, 0x24, 0x30));
        const std::wstring more = L"\x2026 and " + std::to_wstring(findings - shown) +
                                  L" more (Ctrl+Shift+C copies them all; --check lists them)";
        RECT r = {area.left, std::min(y, keysY - margin - 20), area.right, keysY};
        DrawTextW(dc, more.c_str(), -1, &r, DT_WORDBREAK | DT_NOPREFIX);
    }
}

LRESULT CALLBACK PreviewWindow::PanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    PreviewWindow* self = reinterpret_cast<PreviewWindow*>(GetWindowLongPtrW(window, 0));
    try {
        if (message == WM_PAINT && self != nullptr) {
            SkinUI::CPaintDC paint(window);
            RECT client = {};
            GetClientRect(window, &client);
            // Painted off screen: a reload repaints the whole panel without flicker.
            SkinUI::CMemoryDC memory(paint);
            SkinUI::CBitmapHandle bitmap(CreateCompatibleBitmap(paint, client.right, client.bottom));
            // Without an off-screen bitmap the panel is painted straight to the window, which may
            // flicker but shows the same.
            if (!memory.IsValid() || !bitmap.IsValid()) {
                self->PaintPanel(paint, client);
                return 0;
            }
            SkinUI::CSelectObject selected(memory, bitmap);
            self->PaintPanel(memory, client);
            BitBlt(paint, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
            return 0;
        }
        if (message == WM_ERASEBKGND)
            return 1;
    } catch (...) {
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void PreviewWindow::CopyFindings()
{
    std::wstring text;
    for (const std::wstring& line : PanelLines())
        text += line + L"\r\n";
    if (!OpenClipboard(wizard_->host()))
        return;
    EmptyClipboard();
    const SIZE_T bytes = (text.size() + 1) * sizeof(wchar_t);
    // The clipboard takes movable memory, and the text with its ending zero. After
    // SetClipboardData succeeds the system owns the block, so it is freed here only on failure.
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        if (void* p = GlobalLock(memory)) {
            memcpy(p, text.c_str(), bytes);
            GlobalUnlock(memory);
            if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr)
                GlobalFree(memory);
        } else {
            GlobalFree(memory);
        }
    }
    CloseClipboard();
}

// Gives the preview's own keys precedence over the skin's and returns true when the message is
// used up, so Pump must not dispatch it. F5 and the Ctrl combinations work wherever the focus is;
// Tab, Enter and Escape only in the skin's window or its children.
bool PreviewWindow::TranslateKey(MSG& msg)
{
    if (msg.message != WM_KEYDOWN)
        return skin_ && skin_->GetHWND() != nullptr &&
               (msg.hwnd == skin_->GetHWND() || IsChild(skin_->GetHWND(), msg.hwnd)) && skin_->PreTranslate(&msg);
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const WPARAM key = msg.wParam;
    if (key == VK_F5) {
        Reload();
        return true;
    }
    if (control) {
        const std::vector<int>& dpis = PreviewDpis();
        // The nearest steps around dpi_, which need not be in the list: for 110, next is 120 and
        // previous points at 120 with 96 before it. At 96 there is nothing before, at 192 nothing
        // after.
        auto next = std::upper_bound(dpis.begin(), dpis.end(), dpi_);
        auto previous = std::lower_bound(dpis.begin(), dpis.end(), dpi_);
        switch (key) {
        case VK_NEXT:
            ShowPage(pageIndex() + 1);
            return true;
        case VK_PRIOR:
            ShowPage(pageIndex() - 1);
            return true;
        case 'L':
            StepLayout(shift ? -1 : 1);
            return true;
        case VK_OEM_PLUS:
        case VK_ADD:
            if (next != dpis.end())
                SetDpi(*next);
            return true;
        case VK_OEM_MINUS:
        case VK_SUBTRACT:
            if (previous != dpis.begin())
                SetDpi(*(previous - 1));
            return true;
        case '0':
        case VK_NUMPAD0:
            SetDpi(96);
            return true;
        case 'C':
            if (shift) {
                CopyFindings();
                return true;
            }
            break;
        default:
            break;
        }
    }
    // The installer's keys in the skin, as the plug-in takes them before the installer's loop.
    if (!skin_ || skin_->GetHWND() == nullptr ||
        (msg.hwnd != skin_->GetHWND() && !IsChild(skin_->GetHWND(), msg.hwnd)))
        return false;
    if (key == VK_TAB) {
        skin_->MoveTabFocus(!shift);
        return true;
    }
    if (key == VK_RETURN) {
        // Enter presses the focused button if there is one; otherwise it stands for Next. Command
        // still refuses it when Next is disabled.
        if (!skin_->ActivateFocusedButton())
            PostMessageW(wizard_->host(), WM_COMMAND, MAKEWPARAM(HostId::Next, 0), 0);
        return true;
    }
    if (key == VK_ESCAPE) {
        PostMessageW(wizard_->host(), WM_COMMAND, MAKEWPARAM(HostId::Close, 0), 0);
        return true;
    }
    return skin_->PreTranslate(&msg);
}

// Handles messages and folder changes for ms milliseconds, or until the host closes; false means
// closed. With ms 0 the queue is still emptied once.
bool PreviewWindow::Pump(DWORD ms)
{
    const DWORD start = GetTickCount();
    while (!closed_) {
        // Unsigned subtraction stays right when the tick count wraps to zero.
        const DWORD elapsed = GetTickCount() - start;
        const DWORD left = elapsed >= ms ? 0 : ms - elapsed;
        // Read anew each time round, since Rearm may have ended the watch; with no handle the wait
        // is for messages only.
        HANDLE change = watch_.handle();
        const DWORD count = change != nullptr ? 1 : 0;
        // MWMO_INPUTAVAILABLE also wakes for messages already seen in the queue but not removed;
        // otherwise they could wait until new input comes.
        const DWORD woken = MsgWaitForMultipleObjectsEx(count, &change, left, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (count == 1 && woken == WAIT_OBJECT_0) {
            // Without this the handle would stay signalled and the loop would spin.
            watch_.Rearm();
            // Restarted by every change, so a burst of writes reloads once, after the last.
            SetTimer(wizard_->host(), kReloadTimer, kReloadDelayMs, nullptr);
        }
        MSG msg;
        // A message may close the host, so closed_ is asked before the next one is fetched.
        while (!closed_ && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (TranslateKey(msg))
                continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (left == 0)
            break;
    }
    return !closed_;
}

int PreviewWindow::Run()
{
    // Pump returns true when its time is up, and INFINITE too is only a number to it, so it is
    // called again until the host is closed.
    while (Pump(INFINITE)) {
    }
    return 0;
}

}  // namespace VantrelPreview
