#include "plugin/Skin.h"

#include "plugin/BrandImage.h"
#include "plugin/HostContract.h"
#include "plugin/HostTakeover.h"
#include "plugin/LayoutSelect.h"
#include "plugin/PluginCore.h"
#include "plugin/SkinDiagnosis.h"
#include "plugin/SkinNames.h"
#include "ui/controls/Control.h"
#include "ui/controls/Option.h"
#include "ui/core/BuildBudget.h"
#include "ui/core/NumberText.h"

namespace Vantrel {

namespace {

const int kDragBandHeight = 48;  // at 96 DPI
// Brand pictures one layout may hold: a skin shows one or two; each costs a decode and its pixels.
const int kMaxBrandImages = 64;

// A button of the page that is not a check box or radio button: a push button, or a link
// (nsDialogs draws its links as owner-drawn buttons).
bool IsHostPushButton(HWND host)
{
    wchar_t name[16] = {};
    if (GetClassNameW(host, name, 16) == 0 || lstrcmpiW(name, L"Button") != 0)
        return false;
    const LONG type = GetWindowLongW(host, GWL_STYLE) & BS_TYPEMASK;
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_OWNERDRAW || type == BS_USERBUTTON;
}
const wchar_t* const kRequiredControls[] = {SkinControl::Title, SkinControl::Description, SkinControl::Next,
                                            SkinControl::Back,  SkinControl::Close,       SkinControl::Progress,
                                            SkinControl::Details};

// Why a layout past the build budget is refused; typically an include with a count that
// multiplies, or a file including itself.
std::wstring OverBudget(const std::wstring& layoutPath)
{
    return FileNameOf(layoutPath) +
           L": the layout is too large to build (with its includes and their counts: more than 25,000 controls, "
           L"1,000 included layouts or 8 million characters; or more than 64 MB of images or 64 brand pictures)";
}

}  // namespace

ISkinView* CreateToolkitSkin()
{
    try {
        return new Skin();
    } catch (...) {
        return nullptr;
    }
}

LPCWSTR Skin::GetWindowClassName() const
{
    return kSkinWindowClass;
}

bool Skin::CreateView(const SkinInputs& inputs)
{
    if (inputs.page == nullptr)
        return false;
    inputs_ = inputs;
    SkinUI::CWindowManagerUI::SetInstance(inputs_.instance);
    SkinUI::CWindowManagerUI::SetResourcePath(inputs_.skinFolder.c_str());
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    failure_.clear();
    HWND window = Create(inputs_.hostWindow, L"", style, 0, 0, 0, kSkinWidth, kSkinHeight, nullptr);
    if (window == nullptr && failure_.empty())
        failure_ = L"the skin window could not be created (error " + SkinUI::DecimalText(GetLastError()) + L")";
    return window != nullptr && ready_;
}

LRESULT Skin::Refuse(const std::wstring& reason)
{
    failure_ = reason;
    return -1;
}

LRESULT Skin::OnCreate()
{
    manager_.Init(GetHWND());
    // The builder scales the layout for this DPI, and with it every file the layout includes.
    manager_.SetDpi(inputs_.dpi);
    // A right-to-left language mirrors the skin (a layout may also ask for it with rtl="true").
    manager_.SetRightToLeft(inputs_.rightToLeft);
    // High contrast without a contrast layout of the skin's own: its layout in the system's colours.
    manager_.SetHighContrast(inputs_.highContrast);
    const std::wstring fileText = LoadLayoutText(inputs_.layoutPath);
    // A byte-order mark or white space before the first element is still a layout: the builder
    // only takes text that starts with '<' for layout text.
    const std::wstring text = TrimLayoutStart(fileText);
    if (text.empty())
        return Refuse(DescribeLayoutFileProblem(inputs_.layoutPath));
    // What the build leaves out explains a missing control; the notes cost nothing unless it fails.
    const bool marked = fileText[0] == 0xFEFF;
    BuildNotes notes(FileNameOf(inputs_.layoutPath), marked ? fileText.substr(1) : fileText,
                     fileText.size() - text.size() - (marked ? 1 : 0),
                     SkinUI::CWindowManagerUI::GetResourcePath().GetData());
    SkinUI::CDialogBuilder::ReportScope report(&notes);
    SkinUI::CControlUI* root = nullptr;
    // One budget for the layout, what it includes and the child layouts its tree builds; past it
    // the skin fails and the installer keeps its own look.
    SkinUI::CBuildBudget::Scope budget;
    {
        SkinUI::CDialogBuilder builder;
        root = builder.Create(text.c_str(), this, &manager_, nullptr);
        if (root == nullptr && !builder.GetMarkup()->IsLoaded())
            return Refuse(DescribeLayoutParseFailure(inputs_.layoutPath, *builder.GetMarkup()));
    }
    std::wstring noteLines;
    for (const std::wstring& note : notes.notes())
        noteLines += L"\nnote: " + note;
    if (root == nullptr && SkinUI::CBuildBudget::HasFailed())
        return Refuse(OverBudget(inputs_.layoutPath));
    if (root == nullptr)
        return Refuse(FileNameOf(inputs_.layoutPath) + L": no control is built from its root element" + noteLines);
    if (!manager_.AttachDialog(root)) {
        root->Delete();
        return Refuse(L"the control tree could not be attached to the skin window");
    }
    if (SkinUI::CBuildBudget::HasFailed())
        return Refuse(OverBudget(inputs_.layoutPath));
    for (const wchar_t* name : kRequiredControls) {
        if (Find(name) == nullptr) {
            // Child layouts built while the tree was attached may have added notes.
            noteLines.clear();
            for (const std::wstring& note : notes.notes())
                noteLines += L"\nnote: " + note;
            return Refuse(FileNameOf(inputs_.layoutPath) + L": no control named \"" + name +
                          L"\" (every layout needs title, description, next, back, close, progress and details)" +
                          noteLines);
        }
    }
    manager_.AddNotifier(this);
    HookChoiceLists();
    ready_ = true;
    return 0;
}

LRESULT Skin::HandleSkinMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        return OnCreate();
    case WM_LBUTTONDOWN: {
        POINT point = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        const int band = ScaleForDpi(kDragBandHeight, inputs_.dpi);
        if (point.y < band) {
            SkinUI::CControlUI* hit = manager_.FindControlAt(point);
            if (hit == nullptr || hit->GetInterface(L"Button") == nullptr) {
                ReleaseCapture();
                // The system's move loop runs inside this call.
                SendMessageW(inputs_.hostWindow, WM_NCLBUTTONDOWN, HTCAPTION, 0);
                return 0;
            }
        }
        break;
    }
    case WM_GETDLGCODE:
        // The wizard's dialog loop would take the arrows for its own focus moves: the skin's
        // lists and views use them.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE) {
            PostHostCommand(HostId::Close);
            return 0;
        }
        if (wParam == 'C' && (GetKeyState(VK_CONTROL) & 0x8000) != 0 && CopyDetails())
            return 0;
        if (ScrollPageView(wParam))
            return 0;
        break;
    default:
        break;
    }
    LRESULT result = 0;
    if (manager_.MessageHandler(message, wParam, lParam, result))
        return result;
    return CWindowWnd::HandleMessage(message, wParam, lParam);
}

LRESULT Skin::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    SkinHandlerScope scope(this);
    try {
        return HandleSkinMessage(message, wParam, lParam);
    } catch (...) {
        return message == WM_CREATE ? -1 : DefWindowProcW(GetHWND(), message, wParam, lParam);
    }
}

void Skin::FocusNext()
{
    if (SkinUI::CControlUI* next = Find(SkinControl::Next)) {
        // The manager focuses its window only when its focused control changes; the installer
        // may have taken the platform focus while "next" stayed the manager's focus.
        HWND window = GetHWND();
        HWND focus = ::GetFocus();
        if (window != nullptr && focus != window && !IsChild(window, focus))
            ::SetFocus(window);
        // An explicit focus also cancels the tab move the manager schedules for a new tree's
        // first layout, so "next" keeps the focus through the first paint.
        manager_.SetFocus(next, true);
    }
}

void Skin::MoveTabFocus(bool forward)
{
    manager_.SetNextTabControl(forward);
}

bool Skin::ActivateFocusedButton()
{
    SkinUI::CControlUI* focus = manager_.GetFocus();
    // Enter on a check box or option presses the default button, as on Windows.
    if (focus == nullptr || focus->GetInterface(L"Button") == nullptr || focus->GetInterface(L"Option") != nullptr)
        return false;
    focus->Activate();
    return true;
}

SkinUI::CControlUI* Skin::CreateControl(LPCWSTR pstrClass)
{
    if (pstrClass != nullptr && lstrcmpW(pstrClass, L"BrandImage") == 0) {
        // Each picture is a decode of its own: far more than a skin shows fails the build.
        if (brandImages_ >= kMaxBrandImages) {
            SkinUI::CBuildBudget::Fail();
            return nullptr;
        }
        ++brandImages_;
        try {
            return new BrandImage(inputs_.skinFolder);
        } catch (...) {
            return nullptr;
        }
    }
    return nullptr;
}

}  // namespace Vantrel

namespace Vantrel {

void Skin::Notify(SkinUI::UINotify& msg)
{
    SkinHandlerScope scope(this);
    try {
        PageState& page = *inputs_.page;
        // Changes the mirroring makes, and notifications of a control destroyed while queued, act on nothing.
        if (syncing_ || msg.sender == nullptr)
            return;
        SkinUI::CControlUI* sender = msg.sender;
        const std::wstring name = sender->GetName().GetData();
        const std::wstring type = msg.type.GetData();
        if (NotifyStandardPages(msg, name, type))
            return;
        if (type == L"click") {
            if (name == SkinControl::Next) {
                PostHostCommand(HostId::Next);
            } else if (name == SkinControl::Back) {
                PostHostCommand(HostId::Back);
            } else if (name == SkinControl::Close || name == SkinControl::Cancel) {
                PostHostCommand(HostId::Close);
            } else if (name == SkinControl::Minimize) {
                ShowWindow(inputs_.hostWindow, SW_MINIMIZE);
            } else if (name == SkinControl::Browse) {
                // Like the host's own button: only while it is enabled. Its folder dialog runs a
                // message loop inside this call, in which the skin may be rebuilt or detached.
                HWND browse = GetDlgItem(page.pageDialog, HostId::Browse);
                if (IsWindowEnabled(browse))
                    SendMessageW(page.pageDialog, WM_COMMAND, HostId::Browse, reinterpret_cast<LPARAM>(browse));
                if (retired)
                    return;
            } else if (name == SkinControl::DetailsToggle) {
                if (SkinUI::CControlUI* details = Find(SkinControl::Details))
                    details->SetVisible(!details->IsVisible());
            }
        }
        auto binding = page.bindings.find(name);
        if (binding == page.bindings.end() || !IsWindow(binding->second.hostWindow))
            return;
        HWND host = binding->second.hostWindow;
        const bool hostTakesInput = IsWindowEnabled(host) != FALSE;
        if (IsTwoWayText(name) && type == L"textchanged") {
            if (hostTakesInput && !(GetWindowLongW(host, GWL_STYLE) & ES_READONLY)) {
                const std::wstring text = sender->GetText().GetData();
                binding->second.lastText = text;
                SetWindowTextW(host, text.c_str());
            } else {
                // Not taken: the next tick puts the installer's text back.
                binding->second.lastText.clear();
            }
        } else if (type == L"click" && sender->GetInterface(L"Option") == nullptr && IsHostPushButton(host)) {
            // A link or button of the page: clicked as the wizard's own. Its handler is the
            // script's, which may do anything, detaching included.
            if (!hostTakesInput)
                return;
            SendMessageW(GetParent(host), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(host), BN_CLICKED),
                         reinterpret_cast<LPARAM>(host));
            if (retired)
                return;
        } else if (type == L"selectchanged" && sender->GetInterface(L"Option") != nullptr) {
            if (!hostTakesInput)
                return;  // the next tick puts the installer's state back
            SkinUI::COptionUI* option = static_cast<SkinUI::COptionUI*>(sender->GetInterface(L"Option"));
            SendMessageW(host, BM_SETCHECK, option->IsSelected() ? BST_CHECKED : BST_UNCHECKED, 0);
            SendMessageW(GetParent(host), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(host), BN_CLICKED),
                         reinterpret_cast<LPARAM>(host));
        }
    } catch (...) {
    }
}

}  // namespace Vantrel

