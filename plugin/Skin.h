#pragma once
// The skin window over the installer's wizard: a child of the host window running the layout's
// control tree through its own window manager.
#include <string>
#include <vector>
#include <windows.h>
#include "plugin/SkinInputs.h"
#include "plugin/SkinView.h"
#include "plugin/StandardPages.h"
#include "ui/core/Notify.h"
#include "ui/core/WindowManager.h"
#include "ui/core/WindowWnd.h"
#include "ui/markup/DialogBuilder.h"

namespace Vantrel {

// A new toolkit skin (not yet created); null when it cannot be allocated.
ISkinView* CreateToolkitSkin();

class Skin : public SkinUI::CWindowWnd,
             public SkinUI::INotifyUI,
             public SkinUI::IDialogBuilderCallback,
             public ISkinView {
public:
    Skin() = default;
    // Destroys the window manager (and the tree it owns), then the window part.
    ~Skin() override = default;

    // ---- ISkinView (each as documented there)
    bool CreateView(const SkinInputs& inputs) override;
    HWND GetHwnd() const override { return GetHWND(); }
    bool IsReady() const override { return ready_; }
    SIZE GetInitSize() const override { return manager_.GetInitSize(); }
    void ShowView(bool show) override { Show(show, false); }
    void ApplyPageControls() override;
    bool ShowsPage(const std::wstring& pageName) override;
    void SyncControls() override;
    void FocusNext() override;
    void ClearFocus() override { manager_.SetFocus(nullptr, false); }
    void MoveTabFocus(bool forward) override;
    bool ActivateFocusedButton() override;
    bool PreTranslate(MSG* message) override { return SkinUI::CWindowManagerUI::TranslateMessage(message); }
    std::wstring GetFailureReason() const override { return failure_; }
    void ApplyHeaderTexts() override;
    bool NativePageArea(RECT* area) override;
    NativePageColors GetNativePageColors() override;

    // ---- CWindowWnd
    // "VantrelProInstallerUI".
    LPCWSTR GetWindowClassName() const override;
    // Null: a class of its own.
    LPCWSTR GetSuperClassName() const override { return nullptr; }
    // No class style bits.
    UINT GetClassStyle() const override { return 0; }
    // Creation, the drag band, Escape; everything else through the window manager.
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Nothing: DestroySkin deletes the object, never its window.
    void OnFinalMessage(HWND) override {}

    // ---- INotifyUI: turns the controls' notifications into actions on the host.
    void Notify(SkinUI::UINotify& msg) override;
    // ---- IDialogBuilderCallback: "BrandImage" elements.
    SkinUI::CControlUI* CreateControl(LPCWSTR pstrClass) override;

    // The window manager running the tree.
    SkinUI::CWindowManagerUI& manager() { return manager_; }
    // What the skin was made from (empty before CreateView).
    const SkinInputs& inputs() const { return inputs_; }
    // Whether SyncControls is writing into the controls.
    bool syncing() const { return syncing_; }
    // Ctrl+C on the skin: the selected log lines (all when none is selected) to the clipboard;
    // false when "details" is not shown.
    bool CopyDetails();
    // A navigation key (page up and down, home, end, the arrows) for the page's scrolling view: the
    // license on "license", the shown log on "progress"; false when the page has none or the key
    // reaches it anyway (the focus is inside it).
    bool ScrollPageView(WPARAM key);

private:
    LRESULT OnCreate();
    // Refuses the window's creation for a reason (kept for GetFailureReason).
    LRESULT Refuse(const std::wstring& reason);
    LRESULT HandleSkinMessage(UINT message, WPARAM wParam, LPARAM lParam);
    SkinUI::CControlUI* Find(const wchar_t* name) { return manager_.FindControlByName(name); }
    // The text in hostText_ without accelerator markers; hostText_ itself when it has none.
    const wchar_t* HostLabel();
    // On the progress page: raises the alert screen readers announce once the installation ends.
    void WatchInstallationEnd();
    // A page shown for the first time: the watch starts again; an installation that went on to
    // this page by itself (auto close) ended well, which this page's title announces.
    void WatchNewPage();

    // ---- the license, components and start menu pages and the install log (StandardPages.cpp)
    // The control of that name inside the current page's container, else the first of the name.
    SkinUI::CControlUI* FindOnPage(const wchar_t* name);
    // Shows the pages' bound options, sets the license choice's grouping, reads the license.
    void ApplyStandardPages();
    // Mirrors the page's license, components, install types and folders.
    void SyncStandardPages();
    // Every line of the host's detail list into "details".
    void SyncDetails(HWND list);
    // Acts on a notification from these pages' controls; true when it was theirs.
    bool NotifyStandardPages(SkinUI::UINotify& msg, const std::wstring& name, const std::wstring& type);
    void SyncLicense();
    void SyncComponents();
    void SyncComponentRow(SkinUI::CControlUI* row, const ComponentRow& reading);
    // A row for a section: a layout of expander and check, wrapped in a list row when the
    // components are a list.
    SkinUI::CControlUI* MakeComponentRow(const ComponentRow& reading, int indent, bool inList);
    // Position of a section's row, or -1.
    int ComponentIndex(LPARAM section);
    // Has the installer show a section's description.
    void DescribeComponent(LPARAM section);
    // Toggles a section as Space in the wizard's tree does, then shows what the tree shows.
    void ToggleComponentRow(LPARAM section);
    // Space toggles, Right and Left open and close a group; true when the key was used.
    bool ComponentKey(WORD key, LPARAM section);
    // The component and folder lists' own events: focus and keys.
    bool OnChoiceListEvent(void* param);
    // Hears the component and folder lists' events (once, when the layout is built).
    void HookChoiceLists();
    // Names a choice list from the wizard's text before its own list, when the layout does not.
    void NameChoiceList(const wchar_t* name, HWND host, bool ours);
    void SyncHostChoices(const wchar_t* listName, const wchar_t* rowName, const wchar_t* group, HWND box,
                         bool combo, HostListReading& shown);
    void SyncDetailRows(SkinUI::CControlUI* details);
    void FollowDetails();
    void SelectDetailLine(int line, bool extend);
    bool OnComponentEvent(void* param);
    bool OnDetailLineEvent(void* param);
    // A new control of a class with the attribute list of the Default named name (and variant).
    SkinUI::CControlUI* MakeStyled(const wchar_t* cls, const wchar_t* name);
    void ApplyStyle(SkinUI::CControlUI* control, const wchar_t* style);

    SkinInputs inputs_;
    SkinUI::CWindowManagerUI manager_;
    int brandImages_ = 0;  // brand pictures this skin's layout made
    bool ready_ = false;
    bool syncing_ = false;
    std::wstring failure_;
    // What the mirroring tick reads from the host, kept between ticks so an unchanged one allocates nothing.
    std::wstring hostText_;
    std::wstring label_;
    StandardPagesState standard_;
    // The installer's next and close buttons as the progress page found them (bit 0 next, bit 1 close),
    // -1 before its first tick; whether they were both off (installing); whether the end was told.
    // The page the watch belongs to: its dialog and name.
    HWND watchedPage_ = nullptr;
    std::wstring watchedPageName_;
    int progressStartButtons_ = -1;
    bool sawInstalling_ = false;
    bool installEndTold_ = false;
};

}  // namespace Vantrel
