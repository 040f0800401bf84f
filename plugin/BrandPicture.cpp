#include "plugin/BrandPicture.h"

#include <algorithm>

namespace Vantrel {

bool FitPicture(const RECT& item, UINT pictureWidth, UINT pictureHeight, FittedRect* fitted)
{
    const float W = static_cast<float>(item.right - item.left);
    const float H = static_cast<float>(item.bottom - item.top);
    if (W <= 0 || H <= 0 || pictureWidth == 0 || pictureHeight == 0)
        return false;
    const float w = static_cast<float>(pictureWidth);
    const float h = static_cast<float>(pictureHeight);
    const float s = std::min(H / h, W / w);
    fitted->width = w * s;
    fitted->height = h * s;
    fitted->x = static_cast<float>(item.left) + (W - w * s) * 0.5f;
    fitted->y = static_cast<float>(item.top) + (H - h * s) * 0.5f;
    return true;
}

bool BrandPicture::Load(const std::wstring& path)
{
    if (!session_.IsStarted()) {
        image_.Reset();
        return false;
    }
    return image_.LoadFromFile(path.c_str());
}

void BrandPicture::Paint(HDC dc, const RECT& item) const
{
    FittedRect fitted;
    if (dc == nullptr || !HasPicture() || !FitPicture(item, image_.GetWidth(), image_.GetHeight(), &fitted))
        return;
    const SkinUI::CGdiPlusApi& api = SkinUI::CGdiPlusApi::Get();
    SkinUI::CGpGraphicsHandle graphics;
    if (api.CreateFromHDC(dc, graphics.Receive()) != SkinUI::GdiPlus::Ok || !graphics.IsValid())
        return;
    api.SetInterpolationMode(graphics, SkinUI::GdiPlus::InterpolationModeHighQualityBicubic);
    api.SetPixelOffsetMode(graphics, SkinUI::GdiPlus::PixelOffsetModeHighQuality);
    SkinUI::CGpImageAttributesHandle attributes;
    if (api.CreateImageAttributes(attributes.Receive()) == SkinUI::GdiPlus::Ok && attributes.IsValid())
        api.SetImageAttributesWrapMode(attributes, SkinUI::GdiPlus::WrapModeTileFlipXY, 0xFF000000, FALSE);
    api.DrawImageRectRect(graphics, image_.Get(), fitted.x, fitted.y, fitted.width, fitted.height, 0.0f, 0.0f,
                          static_cast<float>(image_.GetWidth()), static_cast<float>(image_.GetHeight()),
                          SkinUI::GdiPlus::UnitPixel, attributes, nullptr, nullptr);
}

}  // namespace Vantrel
