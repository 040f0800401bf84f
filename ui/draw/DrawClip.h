#pragma once

#include <windows.h>

#include "ui/core/Win32Handles.h"

namespace SkinUI {

// Clip guard for one paint operation: narrows the DC's clip and restores it when destroyed.
// Guards nest in the order they are created.
class CDrawClip
{
public:
    CDrawClip() = default;
    // Restores the clip that was in force before and deletes both regions.
    ~CDrawClip();
    CDrawClip(const CDrawClip&) = delete;
    CDrawClip& operator=(const CDrawClip&) = delete;

    // Clips the DC to `rc` within its current clip.
    static void ClipToRect(HDC hDC, const RECT& rc, CDrawClip& clip);
    // Clips the DC to `rc` and to the rounded rectangle of `item` with corner ellipses width x height.
    static void ClipToRoundRect(HDC hDC, const RECT& rc, const RECT& item, int width, int height, CDrawClip& clip);
    // Puts the previous clip back for drawing that must not be limited by the guard.
    static void SuspendClip(HDC hDC, CDrawClip& clip);
    // Selects the guard's clip again after SuspendClip.
    static void ResumeClip(HDC hDC, CDrawClip& clip);

private:
    // Selects rc (narrowed by `shape` when given) within the current clip.
    void Take(HDC hDC, const RECT& rc, HRGN shape);
    // Puts the previous clip back and deletes both regions.
    void Restore();

    RECT m_rcItem = {};          // the clipped rectangle
    HDC m_hDC = nullptr;         // the DC the guard clips; null: it changed nothing
    CRegionHandle m_hRgn;        // region selected for a shape (a rectangle is intersected instead)
    CRegionHandle m_hOldRgn;     // clip region in force before; null: there was none
};

} // namespace SkinUI
