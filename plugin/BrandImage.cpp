/*
 * Ties a layout control to a BrandPicture: an attribute loads the picture, and painting the
 * background draws it into the control's rectangle.
 */
#include "plugin/BrandImage.h"

#include "plugin/SkinInputs.h"

namespace Vantrel {

void BrandImage::SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue)
{
    if (pstrName != nullptr && lstrcmpW(pstrName, L"source") == 0) {
        // Load drops the earlier picture even when the new one fails.
        picture_.Load(SkinFilePath(skinFolder_, pstrValue != nullptr ? pstrValue : L""));
        Invalidate();
        return;
    }
    CControlUI::SetAttribute(pstrName, pstrValue);
}

void BrandImage::PaintBkImage(HDC hDC)
{
    picture_.Paint(hDC, m_rcItem);
}

void BrandImage::GetAccessibleInfo(SkinUI::AccessibleInfo& info)
{
    CControlUI::GetAccessibleInfo(info);
    info.role = SkinUI::AccessibleRoleGraphic;
}

}  // namespace Vantrel
