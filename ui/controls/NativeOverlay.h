#pragma once

#include "ui/controls/Label.h"

namespace SkinUI {

class CWindowWnd;

// A label that lays a native window of its own over itself while it is in use (the edit field, the
// date picker): keeps that window over the control as it moves and closes it when the control hides.
class CNativeOverlayUI : public CLabelUI
{
public:
    // As the base, then moves the native window, or hides it when the control is out of view.
    void SetPos(RECT rc, bool bNeedInvalidate = true) override;
    // As the base, then moves the native window, or hides it when the control is out of view.
    void Move(SIZE szOffset, bool bNeedInvalidate = true) override;
    // As the base; hiding closes the native window.
    void SetVisible(bool bVisible = true) override;
    // As the base; hiding closes the native window.
    void SetInternalVisible(bool bVisible = true) override;

    // A rectangle clipped by the ancestors' client areas; empty when an ancestor is hidden or the
    // rectangle lies outside one.
    RECT ClipToAncestors(RECT rc) const;

protected:
    // Where the native window goes; an empty rectangle hides it.
    virtual RECT CalcNativeWindowRect() = 0;
    // Whether a native window object is open (its window may not exist yet).
    virtual bool HasNativeWindowObject() const = 0;

    // Moves the native window over the control, or hides it when the control is out of view.
    void PlaceNativeWindow();
    // Closes the native window when the control is no longer visible.
    void CloseIfHidden();
    // The events both controls answer alike (cursor, window size, wheel); true when the event ends there.
    bool DoNativeOverlayEvent(const UIEvent& event);
    // Ends a native window object its owner has already detached: unregisters and destroys its
    // window (which deletes the object), or deletes the object when it has no window.
    void DestroyDetachedWindow(CWindowWnd* window);
};

} // namespace SkinUI
