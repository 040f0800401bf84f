#pragma once
// What the plug-in front needs of a skin window; the toolkit-based Skin implements it.
#include <string>
#include <windows.h>
#include "plugin/SkinInputs.h"

namespace Vantrel {

// The colours a page of the wizard's own is drawn in inside the skin (GDI colour values).
struct NativePageColors {
    COLORREF text = RGB(0, 0, 0);
    COLORREF back = RGB(255, 255, 255);
};

class ISkinView {
public:
    virtual ~ISkinView() {}

    // Keeps inputs, creates the 720 x 480 child window of inputs.hostWindow and builds the
    // layout; true when ready.
    virtual bool CreateView(const SkinInputs& inputs) = 0;
    // The skin window, null before creation.
    virtual HWND GetHwnd() const = 0;
    // Whether the layout was built and every required control exists.
    virtual bool IsReady() const = 0;
    // The layout's window "size" (already scaled), (0, 0) when it has none.
    virtual SIZE GetInitSize() const = 0;
    // Shows or hides the skin window without taking the focus.
    virtual void ShowView(bool show) = 0;
    // Adapts the controls to the current page (texts, sizes, visibility).
    virtual void ApplyPageControls() = 0;
    // Copies the host's buttons, bound controls and progress page into the controls.
    virtual void SyncControls() = 0;
    // Focuses the skin window and its "next" control.
    virtual void FocusNext() = 0;
    // Leaves no control of the skin focused (the keys go to a page of the wizard's own).
    virtual void ClearFocus() = 0;
    // Moves the focus to the next (or previous) tab stop.
    virtual void MoveTabFocus(bool forward) = 0;
    // Activates the focused control when it is a push button; false when there is none.
    virtual bool ActivateFocusedButton() = 0;
    // The window managers' common pre-translation of a retrieved message; true when consumed.
    virtual bool PreTranslate(MSG* message) = 0;
    // Why the last CreateView failed, one line per part ("file:line:column: message", then notes);
    // empty when it did not fail or the skin cannot tell.
    virtual std::wstring GetFailureReason() const { return std::wstring(); }
    // Sets "title" and "description" from the page's title and description alone.
    virtual void ApplyHeaderTexts() = 0;
    // Where the layout's "nativePage" container lies (skin client coordinates, laid out first);
    // false when the layout has none or it is not shown.
    virtual bool NativePageArea(RECT* area) = 0;
    // The background and text colours of the "nativePage" container.
    virtual NativePageColors GetNativePageColors() = 0;
    // Whether the layout can show a page the script announced: true, except for a page that
    // skins came to know late (license, components, start menu) when the layout lacks its
    // container; that page then shows as the wizard's own.
    virtual bool ShowsPage(const std::wstring& pageName) { return !pageName.empty(); }

    // Frames of this skin's handlers on the stack; the object is deleted only at zero.
    int activeHandlers = 0;
    // Set when the plug-in gave the skin up (its window is destroyed); a handler that ran the
    // installer's code finds out through it.
    bool retired = false;
};

// Counts a handler frame of a skin for as long as it lives.
class SkinHandlerScope {
public:
    explicit SkinHandlerScope(ISkinView* skin) : skin_(skin) { if (skin_) ++skin_->activeHandlers; }
    ~SkinHandlerScope() { if (skin_) --skin_->activeHandlers; }
    SkinHandlerScope(const SkinHandlerScope&) = delete;
    SkinHandlerScope& operator=(const SkinHandlerScope&) = delete;

private:
    ISkinView* skin_;
};

// Makes a new, not yet created skin; null when the build has none.
typedef ISkinView* (*SkinFactory)();

}  // namespace Vantrel
