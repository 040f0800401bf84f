// Clip guard: narrows a DC's clip for one paint operation and puts the old one back.
#include "ui/draw/DrawClip.h"

namespace SkinUI {

CDrawClip::~CDrawClip()
{
    Restore();
}

void CDrawClip::Restore()
{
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
    // The clip box and the rectangles are logical; clip regions are in device units. Painting
    // uses no scaling, so the two differ by the DC's origin (moved when a child is printed).
    POINT origin = {0, 0};
    LPtoDP(hDC, &origin, 1);
    RECT box = {};
    GetClipBox(hDC, &box);
    OffsetRect(&box, origin.x, origin.y);
    RECT device = rc;
    OffsetRect(&device, origin.x, origin.y);
    m_hOldRgn.Reset(CreateRectRgnIndirect(&box));
    m_hRgn.Reset(CreateRectRgnIndirect(&device));
    if (m_hRgn.IsValid() && shape != nullptr) {
        OffsetRgn(shape, origin.x, origin.y);
        CombineRgn(m_hRgn, m_hRgn, shape, RGN_AND);
    }
    if (m_hRgn.IsValid() && m_hOldRgn.IsValid())
        CombineRgn(m_hRgn, m_hRgn, m_hOldRgn, RGN_AND);
    SelectClipRgn(hDC, m_hRgn);
    m_hDC = hDC;
    m_rcItem = rc;
}

void CDrawClip::SuspendClip(HDC hDC, CDrawClip& clip)
{
    if (hDC != nullptr && clip.m_hOldRgn.IsValid())
        SelectClipRgn(hDC, clip.m_hOldRgn);
}

void CDrawClip::ResumeClip(HDC hDC, CDrawClip& clip)
{
    if (hDC != nullptr && clip.m_hRgn.IsValid())
        SelectClipRgn(hDC, clip.m_hRgn);
}

} // namespace SkinUI
