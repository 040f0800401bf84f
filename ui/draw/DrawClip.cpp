// Clip guard: narrows a DC's clip for one paint operation and puts the old one back.
#include "ui/draw/DrawClip.h"

namespace SkinUI {

CDrawClip::~CDrawClip()
{
    Restore();
}

void CDrawClip::Restore()
{
    // A null previous clip selects none again, as before the guard.
    if (m_hDC != nullptr)
        SelectClipRgn(m_hDC, m_hOldRgn);
    m_hRgn.Reset();
    m_hOldRgn.Reset();
    m_hDC = nullptr;
}

void CDrawClip::ClipToRect(HDC hDC, const RECT& rc, CDrawClip& clip)
{
    clip.Take(hDC, rc, nullptr);
}

void CDrawClip::ClipToRoundRect(HDC hDC, const RECT& rc, const RECT& item, int width, int height, CDrawClip& clip)
{
    CRegionHandle round(CreateRoundRectRgn(item.left, item.top, item.right + 1, item.bottom + 1, width, height));
    clip.Take(hDC, rc, round);
}

void CDrawClip::Take(HDC hDC, const RECT& rc, HRGN shape)
{
    // A guard used twice gives back its first clip before taking the second.
    Restore();
    if (hDC == nullptr)
        return;
    RECT box = {};
    const int kind = GetClipBox(hDC, &box);
    if (shape == nullptr) {
        // Already inside the rectangle (a container around the part repainted), or nothing
        // drawable: the clip stays as it is, and the guard touches nothing.
        if (kind == NULLREGION ||
            (kind == SIMPLEREGION && box.left >= rc.left && box.top >= rc.top && box.right <= rc.right &&
             box.bottom <= rc.bottom))
            return;
        // The clip in force, kept exactly; none (answer 0) is put back as none.
        m_hOldRgn.Reset(CreateRectRgn(0, 0, 0, 0));
        if (m_hOldRgn.IsValid() && GetClipRgn(hDC, m_hOldRgn) != 1)
            m_hOldRgn.Reset();
        // Logical coordinates: the DC's origin (moved when a child is printed) applies by itself.
        IntersectClipRect(hDC, rc.left, rc.top, rc.right, rc.bottom);
        m_hDC = hDC;
        m_rcItem = rc;
        return;
    }
    // The clip box and the rectangles are logical; clip regions are in device units. Painting
    // uses no scaling, so the two differ by the DC's origin (moved when a child is printed).
    POINT origin = {0, 0};
    LPtoDP(hDC, &origin, 1);
    OffsetRect(&box, origin.x, origin.y);
    RECT device = rc;
    OffsetRect(&device, origin.x, origin.y);
    m_hOldRgn.Reset(CreateRectRgn(0, 0, 0, 0));
    if (m_hOldRgn.IsValid() && GetClipRgn(hDC, m_hOldRgn) != 1)
        m_hOldRgn.Reset();
    CRegionHandle current(CreateRectRgnIndirect(&box));
    m_hRgn.Reset(CreateRectRgnIndirect(&device));
    OffsetRgn(shape, origin.x, origin.y);
    if (m_hRgn.IsValid())
        CombineRgn(m_hRgn, m_hRgn, shape, RGN_AND);
    if (m_hRgn.IsValid() && current.IsValid())
        CombineRgn(m_hRgn, m_hRgn, current, RGN_AND);
    SelectClipRgn(hDC, m_hRgn);
    m_hDC = hDC;
    m_rcItem = rc;
}

void CDrawClip::SuspendClip(HDC hDC, CDrawClip& clip)
{
    if (hDC != nullptr && clip.m_hDC == hDC)
        SelectClipRgn(hDC, clip.m_hOldRgn);
}

void CDrawClip::ResumeClip(HDC hDC, CDrawClip& clip)
{
    if (hDC == nullptr || clip.m_hDC != hDC)
        return;
    if (clip.m_hRgn.IsValid())
        SelectClipRgn(hDC, clip.m_hRgn);
    else
        IntersectClipRect(hDC, clip.m_rcItem.left, clip.m_rcItem.top, clip.m_rcItem.right, clip.m_rcItem.bottom);
}

} // namespace SkinUI
