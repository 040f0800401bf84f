#pragma once

#include <memory>

#include "ui/controls/Control.h"

namespace SkinUI {

class CGdiPlusAnimation;

// A control showing an animated image (GIF) decoded by GDI+, stepping through its frames on the
// control timer with the delays stored in the image. It paints nothing but the image. Only an
// image of two or more frames plays, and only while the control and its ancestors are visible.
class CGifAnimUI : public CControlUI
{
public:
    // No image; auto play on, auto size off.
    CGifAnimUI();
    // Stops the timer and releases the image (before the GIF's own GDI+ start-up ends).
    ~CGifAnimUI() override;

    // "GifAnim" as class and interface name; other names go to CControlUI.
    SKINUI_CONTROL_CLASS(L"GifAnim", CControlUI)
    // As the base; showing plays the animation (also without auto play), hiding stops it.
    void SetVisible(bool bVisible = true) override;
    // As the base; a hidden ancestor pauses the animation, showing it again resumes it.
    void SetInternalVisible(bool bVisible = true) override;
    // Loads the image.
    void DoInit() override;
    // Timer ticks of the frame timer; every other event is ignored.
    void DoEvent(UIEvent& event) override;
    // "bkimage", "autoplay", "autosize"; other names go to the base.
    void SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue) override;
    // An animation, named by its "accname" (or its text).
    void GetAccessibleInfo(AccessibleInfo& info) override;
    // The current frame stretched to the item rectangle (loading the image first when needed).
    bool PaintContent(HDC hDC, const RECT& rcPaint, CControlUI* pStopControl) override;
    // Never: its frames, not its background attributes, are what it paints.
    bool PaintsOpaque() const override { return false; }

    // The image's file name.
    LPCWSTR GetBkImage() const { return m_sImageName.GetData(); }
    // Takes a new file name: stops and releases the current image; the next paint loads the new one.
    void SetBkImage(LPCWSTR pstrName);
    // Whether loading starts the animation.
    bool IsAutoPlay() const { return m_bAutoPlay; }
    // Stores the auto play flag.
    void SetAutoPlay(bool bAutoPlay) { m_bAutoPlay = bAutoPlay; }
    // Whether loading fixes the control's size to the image's.
    bool IsAutoSize() const { return m_bAutoSize; }
    // Stores the auto size flag.
    void SetAutoSize(bool bAutoSize) { m_bAutoSize = bAutoSize; }

    // Loads the image named by "bkimage" (path prefix first, then the name as given); false when it
    // cannot be read or decoded. Auto play starts the animation.
    bool LoadAnimation();
    // Loads the image once the control is in a window and shown, when it has none yet.
    void LoadWhenShown();
    // Plays from the current frame when the image has two or more frames (a still image never
    // plays); while the control is hidden it starts once shown.
    void StartAnimation();
    // Stops the timer and goes back to the first frame.
    void StopAnimation();
    // Releases the image.
    void ReleaseAnimation();
    // The frame timer's tick: the next frame, with its own delay.
    void OnTimer(UINT_PTR idEvent);

    // Whether the frame timer runs.
    bool IsPlaying() const { return m_bPlaying; }
    // Whether an image is loaded.
    bool HasImage() const;
    // Frames of the image (0 without one).
    UINT GetFrameCount() const;
    // The frame selected for the next paint.
    UINT GetCurrentFrame() const { return m_nCurrentFrame; }
    // How long a frame is shown, in milliseconds (100 for a delay of 0 or none).
    UINT GetFrameDelay(UINT frame) const;

    // The control timer id of the frames.
    static constexpr UINT FrameTimerId = 100;

private:
    // Starts the timer with the current frame's delay; false when it could not.
    bool ArmTimer();
    // Stops the timer, keeping the frame and the wish to play.
    void PauseAnimation();

    std::unique_ptr<CGdiPlusAnimation> m_pAnimation; // made at the first load; holds the GDI+ start-up
    UINT m_nCurrentFrame;
    UINT m_nTimerDelay; // the interval the running timer was started with
    CUIString m_sImageName;
    bool m_bAutoPlay;
    bool m_bAutoSize;
    bool m_bPlaying;   // the frame timer runs
    bool m_bWantPlay;  // started and not stopped: plays whenever visible
};

} // namespace SkinUI
