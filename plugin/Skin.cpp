#include "plugin/Skin.h"

#include "plugin/BrandImage.h"
#include "plugin/HostTakeover.h"
#include "plugin/LayoutSelect.h"
#include "plugin/PluginCore.h"
#include "plugin/PluginState.h"
#include "ui/controls/Control.h"
#include "ui/controls/Option.h"

namespace Vantrel {

namespace {

const int kDragBandHeight = 48;  // at 96 DPI
const wchar_t* const kRequiredControls[] = {L"title", L"description", L"next", L"back",
                                            L"close", L"progress", L"details"};

bool IsPathSeparator(wchar_t c)
{
    return c == L'\\' || c == L'/';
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

bool Skin::CreateView(HWND parent)
{
    const PluginState& s = State();
    SkinUI::CWindowManagerUI::SetInstance(s.moduleHandle);
    std::wstring resourcePath = s.skinFolder;
    if (resourcePath.empty() || !IsPathSeparator(resourcePath.back()))
        resourcePath += L'\\';
    SkinUI::CWindowManagerUI::SetResourcePath(resourcePath.c_str());
    HWND window = Create(parent, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, 0,
                         kSkinWidth, kSkinHeight, nullptr);
    return window != nullptr && ready_;
}

LRESULT Skin::OnCreate()
{
    const PluginState& s = State();
    manager_.Init(GetHWND());
    // The builder scales the layout for this DPI, and with it every file the layout includes.
    manager_.SetDpi(GetWindowDpi(s.hostWindow));
    // A right-to-left language mirrors the skin (a layout may also ask for it with rtl="true").
    manager_.SetRightToLeft(s.rightToLeft);
    // Dark and high contrast take the skin's own variant when it has one; high contrast without
    // one draws the layout in the system's colours.
    const SystemAppearance appearance = ReadSystemAppearance();
    const std::wstring fileName = SelectLayoutVariant(s.skinFolder, s.layoutFileName, appearance);
    manager_.SetHighContrast(appearance == AppearanceHighContrast && fileName == s.layoutFileName);
    State().skinAppearance = appearance;
    const std::wstring path = s.skinFolder + L"\\" + fileName;
    // A byte-order mark or white space before the first element is still a layout: the builder
    // only takes text that starts with '<' for layout text.
    const std::wstring text = TrimLayoutStart(LoadLayoutText(path));
    if (text.empty())
        return -1;
    SkinUI::CControlUI* root = nullptr;
    {
        SkinUI::CDialogBuilder builder;
        root = builder.Create(text.c_str(), this, &manager_, nullptr);
    }
    if (root == nullptr)
        return -1;
    if (!manager_.AttachDialog(root)) {
        root->Delete();
        return -1;
    }
    for (const wchar_t* name : kRequiredControls) {
        if (Find(name) == nullptr)
            return -1;
    }
    manager_.AddNotifier(this);
    ready_ = true;
    return 0;
}

LRESULT Skin::HandleSkinMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    PluginState& s = State();
    switch (message) {
    case WM_CREATE:
        return OnCreate();
    case WM_LBUTTONDOWN: {
        POINT point = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        const int band = ScaleForDpi(kDragBandHeight, GetWindowDpi(s.hostWindow));
        if (point.y < band) {
            SkinUI::CControlUI* hit = manager_.FindControlAt(point);
            if (hit == nullptr || hit->GetInterface(L"Button") == nullptr) {
                ReleaseCapture();
                // The system's move loop runs inside this call.
                SendMessageW(s.hostWindow, WM_NCLBUTTONDOWN, HTCAPTION, 0);
                return 0;
            }
        }
        break;
    }
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE) {
            PostHostCommand(2);
            return 0;
        }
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

void Skin::SetControlText(const wchar_t* name, const std::wstring& text)
{
    if (SkinUI::CControlUI* control = Find(name))
        control->SetText(text.c_str());
}

void Skin::FocusNext()
{
    if (SkinUI::CControlUI* next = Find(L"next")) {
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
    if (focus == nullptr || focus->GetInterface(L"Button") == nullptr)
        return false;
    focus->Activate();
    return true;
}

SkinUI::CControlUI* Skin::CreateControl(LPCWSTR pstrClass)
{
    if (pstrClass != nullptr && lstrcmpW(pstrClass, L"BrandImage") == 0) {
        try {
            return new BrandImage();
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
        PluginState& s = State();
        // Changes the mirroring makes, and notifications of a control destroyed while queued, act on nothing.
        if (syncing_ || msg.sender == nullptr)
            return;
        SkinUI::CControlUI* sender = msg.sender;
        const std::wstring name = sender->GetName().GetData();
        const std::wstring type = msg.type.GetData();
        if (type == L"click") {
            if (name == L"next") {
                PostHostCommand(1);
            } else if (name == L"back") {
                PostHostCommand(3);
            } else if (name == L"close") {
                PostHostCommand(2);
            } else if (name == L"minimize") {
                ShowWindow(s.hostWindow, SW_MINIMIZE);
            } else if (name == L"browse") {
                // Like the host's own button: only while it is enabled. Its folder dialog runs a
                // message loop inside this call, in which the skin may be rebuilt or detached.
                HWND browse = GetDlgItem(s.pageDialog, 1001);
                if (IsWindowEnabled(browse))
                    SendMessageW(s.pageDialog, WM_COMMAND, 1001, reinterpret_cast<LPARAM>(browse));
                if (s.skin != this)
                    return;
            } else if (name == L"detailsToggle") {
                if (SkinUI::CControlUI* details = Find(L"details"))
                    details->SetVisible(!details->IsVisible());
            }
        }
        auto binding = s.bindings.find(name);
        if (binding == s.bindings.end() || !IsWindow(binding->second.hostWindow))
            return;
        HWND host = binding->second.hostWindow;
        const bool hostTakesInput = IsWindowEnabled(host) != FALSE;
        if (name == L"path" && type == L"textchanged") {
            if (hostTakesInput && !(GetWindowLongW(host, GWL_STYLE) & ES_READONLY)) {
                const std::wstring text = sender->GetText().GetData();
                binding->second.lastText = text;
                SetWindowTextW(host, text.c_str());
            } else {
                // Not taken: the next tick puts the installer's text back.
                binding->second.lastText.clear();
            }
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

