// A control's image property: parsed and fetched once, then drawn on every paint.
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
        if (IsZero(attr.source)) {
            attr.source.right = image->width;
            attr.source.bottom = image->height;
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
        target.left = item.left + attr.dest.left;
        target.top = item.top + attr.dest.top;
        target.right = item.left + attr.dest.right;
        if (target.right > item.right)
            target.right = item.right;
        target.bottom = item.top + attr.dest.bottom;
        if (target.bottom > item.bottom)
            target.bottom = item.bottom;
    }
    RECT tmp;
    if (!IntersectRect(&tmp, &target, &item) || !IntersectRect(&tmp, &target, &paint))
        return true;
    DrawImageData(hDC, image, target, paint, attr.source, attr.corner, attr.fade, attr.hole, attr.xtiled, attr.ytiled);
    return true;
}

} // namespace SkinUI
