/*
 * Loads one picture and draws it centred in a rectangle with its proportions kept. Load tries the
 * toolkit's decoder first and GDI+ second, so the picture sits in decoded_ or in image_, and the
 * size getters and Paint choose by whether decoded_ is null. A decoded picture is scaled into a
 * bitmap kept between paints, while GDI+ scales at each paint.
 */
#include "plugin/BrandPicture.h"

#include <algorithm>
#include <new>
#include <vector>

#include "ui/core/ResourceFiles.h"
#include "ui/core/SkinArchive.h"
#include "ui/draw/DrawEngine.h"
#include "ui/draw/ImageData.h"
#include "ui/draw/ImageScale.h"

namespace Vantrel {

bool FitPicture(const RECT& item, UINT pictureWidth, UINT pictureHeight, FittedRect* fitted)
{
    const float W = static_cast<float>(item.right - item.left);
    const float H = static_cast<float>(item.bottom - item.top);
    if (W <= 0 || H <= 0 || pictureWidth == 0 || pictureHeight == 0)
        return false;
    const float w = static_cast<float>(pictureWidth);
    const float h = static_cast<float>(pictureHeight);
    // The smaller ratio makes both sides fit. A 200 by 100 picture in a 100 by 100 item gives
    // min(1, 0.5) = 0.5, so it is drawn 100 by 50, 25 below the top.
    const float s = std::min(H / h, W / w);
    fitted->width = w * s;
    fitted->height = h * s;
    fitted->x = static_cast<float>(item.left) + (W - w * s) * 0.5f;
    fitted->y = static_cast<float>(item.top) + (H - h * s) * 0.5f;
    return true;
}

BrandPicture::~BrandPicture()
{
    Reset();
}

void BrandPicture::Reset()
{
    SkinUI::CDrawEngine::FreeImage(decoded_);
    decoded_ = nullptr;
    scaled_.Reset();
    // Cleared together with the bitmap it describes; PaintDecoded asks for at least 1 by 1, so 0
    // by 0 never matches.
    scaledSize_ = SIZE{0, 0};
    image_.Reset();
}

bool BrandPicture::Load(const std::wstring& path)
{
    // Comes before the first attempt, so a failed load does not leave the old picture behind.
    Reset();
    // A full path: no resource folder or module takes part.
    decoded_ = SkinUI::CDrawEngine::LoadImageFrom(path.c_str(), nullptr, 0, L"", nullptr);
    if (decoded_ != nullptr)
        return true;
    // GDI+ is started only for a picture the toolkit's decoder did not take. Reset leaves the
    // session alone, so later loads reuse it.
    if (session_ == nullptr)
        session_.reset(new (std::nothrow) SkinUI::CGdiPlusSession());
    if (session_ == nullptr || !session_->IsStarted())
        return false;
    if (SkinUI::IsPlainFile(path.c_str()))
        return image_.LoadFromFile(path.c_str());
    // A picture packed in the skin's archive: GDI+ reads it from memory.
    std::vector<BYTE> bytes;
    if (SkinUI::ReadResourceFile(path.c_str(), SkinUI::CSkinArchive::MaxEntrySize, bytes) != SkinUI::ResourceReadOk)
        return false;
    return image_.LoadFromBytes(bytes.data(), static_cast<DWORD>(bytes.size()));
}

UINT BrandPicture::width() const
{
    return decoded_ != nullptr ? static_cast<UINT>(decoded_->width) : image_.GetWidth();
}

UINT BrandPicture::height() const
{
    return decoded_ != nullptr ? static_cast<UINT>(decoded_->height) : image_.GetHeight();
}

void BrandPicture::Paint(HDC dc, const RECT& item) const
{
    FittedRect fitted;
    if (dc == nullptr || !HasPicture() || !FitPicture(item, width(), height(), &fitted))
        return;
    if (decoded_ != nullptr)
        PaintDecoded(dc, fitted);
    else
        PaintWithGdiPlus(dc, fitted);
}

void BrandPicture::PaintDecoded(HDC dc, const FittedRect& fitted) const
{
    const int x = static_cast<int>(fitted.x + 0.5f);
    const int y = static_cast<int>(fitted.y + 0.5f);
    // Rounding can reach 0: a 1000 by 1 picture in an item 100 wide has height 0.1, which is
    // raised to one pixel.
    const int w = std::max(1, static_cast<int>(fitted.width + 0.5f));
    const int h = std::max(1, static_cast<int>(fitted.height + 0.5f));
    // Resampled once per size drawn: every later paint is one blend.
    if (!scaled_.IsValid() || scaledSize_.cx != w || scaledSize_.cy != h) {
        scaled_.Reset(SkinUI::ScalePremultiplied(decoded_->pBits, decoded_->width, decoded_->height, w, h, nullptr));
        // Stored even when scaling failed; the IsValid test above still makes the next paint try
        // again.
        scaledSize_ = SIZE{w, h};
        if (!scaled_.IsValid())
            return;
    }
    SkinUI::CMemoryDC memory(dc);
    SkinUI::CSelectObject selected(memory, scaled_);
    if (!selected.IsSelected())
        return;
    // AC_SRC_ALPHA expects colours already multiplied by their alpha, which is the form
    // ScalePremultiplied works in. The constant 255 adds no further fading.
    const BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    SkinUI::CDrawEngine::GetAlphaBlend()(dc, x, y, w, h, memory, 0, 0, w, h, blend);
}

void BrandPicture::PaintWithGdiPlus(HDC dc, const FittedRect& fitted) const
{
    const SkinUI::CGdiPlusApi& api = SkinUI::CGdiPlusApi::Get();
    SkinUI::CGpGraphicsHandle graphics;
    if (api.CreateFromHDC(dc, graphics.Receive()) != SkinUI::GdiPlus::Ok || !graphics.IsValid())
        return;
    api.SetInterpolationMode(graphics, SkinUI::GdiPlus::InterpolationModeHighQualityBicubic);
    api.SetPixelOffsetMode(graphics, SkinUI::GdiPlus::PixelOffsetModeHighQuality);
    SkinUI::CGpImageAttributesHandle attributes;
    // Bicubic sampling reads past the picture's edge; mirroring the picture there keeps the border
    // from blending with empty pixels.
    if (api.CreateImageAttributes(attributes.Receive()) == SkinUI::GdiPlus::Ok && attributes.IsValid())
        api.SetImageAttributesWrapMode(attributes, SkinUI::GdiPlus::WrapModeTileFlipXY, 0xFF000000, FALSE);
    // The source rectangle is the whole picture in pixels, so the resolution stored in the file
    // does not affect the size drawn.
    api.DrawImageRectRect(graphics, image_.Get(), fitted.x, fitted.y, fitted.width, fitted.height, 0.0f, 0.0f,
                          static_cast<float>(image_.GetWidth()), static_cast<float>(image_.GetHeight()),
                          SkinUI::GdiPlus::UnitPixel, attributes, nullptr, nullptr);
}

}  // namespace Vantrel
