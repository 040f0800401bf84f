// A control's image property: parsed and fetched once, then drawn on every paint.
#include "ui/core/Dpi.h"
#include "ui/core/WindowManager.h"
#include "ui/draw/DrawEngine.h"
#include "ui/draw/ImageAttr.h"
#include "ui/draw/ImageData.h"

namespace SkinUI {

namespace {

bool IsZero(const RECT& rc)
{
    return rc.left == 0 && rc.top == 0 && rc.right == 0 && rc.bottom == 0;
}

} // namespace

bool CDrawEngine::DrawImageAttr(HDC hDC, CWindowManagerUI* manager, const RECT& item, const RECT& paint,
                                ImageAttr& attr)
{
    if (attr.image == nullptr) {
        if (attr.attempted)
            return false;
        // Without a manager there is no image table yet: stay untried so a later call loads it.
        if (manager == nullptr)
            return false;
        attr.attempted = true;
        if (attr.drawString.IsEmpty())
            return false;
        ImageData* image = nullptr;
        try {
            CUIString resType;
            DWORD mask = 0;
            bool hsl = false;
            const bool typeApplies = ParseDrawString(attr.drawString, attr, resType, mask, hsl);
            image = manager->GetImageEx(attr.imageName, typeApplies ? resType.GetData() : nullptr, mask, hsl);
        } catch (...) {
            return false; // paints run inside window procedures: nothing may escape
        }
        if (image == nullptr)
            return false;
        attr.image = image;
        // dest is a place in the control, authored at 96 DPI; source is in the image's pixels at
        // its 96-DPI size, so a variant drawn for another scale takes it in its own pixels.
        attr.dest = ScaleRectForDpi(attr.dest, manager->GetDpi());
        if (IsZero(attr.source)) {
            attr.source.right = image->width;
            attr.source.bottom = image->height;
        } else if (image->scale != 100) {
            attr.source = RECT{ScaleByRatio(attr.source.left, image->scale, 100),
                               ScaleByRatio(attr.source.top, image->scale, 100),
                               ScaleByRatio(attr.source.right, image->scale, 100),
                               ScaleByRatio(attr.source.bottom, image->scale, 100)};
        }
    }

    ImageData* image = attr.image;
    if (attr.source.right > image->width)
        attr.source.right = image->width;
    if (attr.source.bottom > image->height)
        attr.source.bottom = image->height;
    if (hDC == nullptr)
        return true;

    RECT target = item;
    if (!IsZero(attr.dest)) {
        RECT dest = attr.dest;
        if (manager != nullptr && manager->IsRightToLeft()) {
            // Mirrored within the control, as the whole tree is.
            const int width = item.right - item.left;
            dest.left = width - attr.dest.right;
            dest.right = width - attr.dest.left;
        }
        target.left = item.left + dest.left;
        target.top = item.top + dest.top;
        target.right = item.left + dest.right;
        if (target.right > item.right)
            target.right = item.right;
        target.bottom = item.top + dest.bottom;
        if (target.bottom > item.bottom)
            target.bottom = item.bottom;
    }
    RECT tmp;
    if (!IntersectRect(&tmp, &target, &item) || !IntersectRect(&tmp, &target, &paint))
        return true;
    // Corners are authored in the image's 96-DPI pixels: taken in the variant's pixels, drawn at the DPI.
    const int dpi = manager != nullptr ? manager->GetDpi() : kReferenceDpi;
    const RECT& c = attr.corner;
    const RECT sourceCorner = {ScaleByRatio(c.left, image->scale, 100), ScaleByRatio(c.top, image->scale, 100),
                               ScaleByRatio(c.right, image->scale, 100), ScaleByRatio(c.bottom, image->scale, 100)};
    DrawImageData(hDC, image, target, paint, attr.source, sourceCorner, ScaleRectForDpi(c, dpi), attr.fade, attr.hole,
                  attr.xtiled, attr.ytiled);
    return true;
}

} // namespace SkinUI
