#pragma once
// An animated picture decoded by GDI+ from bytes in memory: its frames and their delays.
#include <windows.h>

#include <vector>

#include "ui/core/Win32Handles.h"
#include "ui/draw/GdiPlusApi.h"

namespace SkinUI {

// The frames of one animated picture (a GIF), decoded by GDI+. The object holds a GDI+ start-up
// of its own for as long as it lives and releases its image before that start-up ends, so it never
// uses GDI+ after a shutdown, whoever else started or stopped GDI+ meanwhile.
//
// Each frame is rendered once at the size it is drawn at and kept as a bitmap (while all frames
// at that size fit the cache budget): selecting a frame in GDI+ decodes it again, which costs far
// more than drawing it, and would be paid on every frame of every cycle.
class CGdiPlusAnimation {
public:
    // Starts GDI+ (when it is available); no picture yet.
    CGdiPlusAnimation();
    // Releases the picture, then ends the start-up.
    ~CGdiPlusAnimation();
    CGdiPlusAnimation(const CGdiPlusAnimation&) = delete;
    CGdiPlusAnimation& operator=(const CGdiPlusAnimation&) = delete;

    // Decodes a copy of the bytes; false (and no picture) when GDI+ or its animation functions are
    // missing or the bytes are not a picture GDI+ reads. The first frame is the active one.
    bool Load(const BYTE* bytes, DWORD size);
    // Releases the picture, its stream, its delays and its rendered frames.
    void Reset();
    // Whether a picture is loaded.
    bool IsLoaded() const { return m_image.IsValid(); }
    // Frames in the picture's first frame dimension (0 without a picture or without a dimension).
    UINT GetFrameCount() const { return m_frameCount; }
    // How long a frame is shown, in milliseconds: its delay, or 100 when the delay is 0 or missing.
    UINT GetFrameDelay(UINT frame) const;
    // Picture size in pixels (0 without a picture).
    UINT GetWidth() const { return m_width; }
    UINT GetHeight() const { return m_height; }
    // Draws the active frame stretched to the rectangle; false without a picture or on a GDI+ error.
    bool Draw(HDC hDC, const RECT& rc);
    // Makes a frame the active one; false without a picture or for a frame out of range.
    bool SelectFrame(UINT frame);
    // The active frame.
    UINT GetActiveFrame() const { return m_active; }

    // The delays in milliseconds of frameCount frames from the value bytes of a frame-delay
    // property (one 32-bit count of hundredths per frame): an entry that is 0 or missing (the
    // property has fewer than frameCount entries, or none) counts as 100 ms; long delays are
    // capped at the longest timer interval.
    static std::vector<UINT> FrameDelays(const void* values, UINT byteLength, UINT frameCount);
    // Bytes the rendered frames of one size may take; larger sizes draw through GDI+ every time.
    static constexpr unsigned long long CacheBudget = 16u * 1024u * 1024u;

private:
    // Reads the frame count and the delays of the loaded image.
    void ReadFrames();
    // Makes the active frame GDI+'s own (decoding it); false on an error.
    bool SelectInImage();
    // Renders the active frame at the cache size into its bitmap; false on an error.
    bool RenderActiveFrame();
    // Drops the rendered frames.
    void ClearCache();

    CGdiPlusSession m_session;  // declared first: ends after everything below is released
    CStreamHandle m_stream;     // the bytes; GDI+ reads from it while the image lives
    CGpImageHandle m_image;
    GUID m_dimension = {};
    UINT m_frameCount = 0;
    UINT m_width = 0;
    UINT m_height = 0;
    std::vector<UINT> m_delays;  // per frame, milliseconds
    UINT m_active = 0;           // the frame Draw shows
    UINT m_selected = 0;         // the frame selected in the GDI+ image
    SIZE m_cacheSize = {0, 0};   // the size the rendered frames have
    std::vector<CBitmapHandle> m_frames;  // per frame, rendered at m_cacheSize (null: not yet)
    std::vector<bool> m_frameAlpha;       // per rendered frame: some pixel is not opaque
};

}  // namespace SkinUI
