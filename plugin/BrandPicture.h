#pragma once
// The brand picture: a file drawn to fit a rectangle, proportions kept, centred, resampled smoothly.
#include <memory>
#include <string>
#include <windows.h>
#include "ui/core/Win32Handles.h"
#include "ui/draw/GdiPlusApi.h"

namespace SkinUI {
struct ImageData;
}

namespace Vantrel {

// Where a w x h picture lands in item: scaled by min(H / h, W / w), centred.
struct FittedRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
};

// False (nothing to draw) for an empty rectangle or a picture without pixels.
bool FitPicture(const RECT& item, UINT pictureWidth, UINT pictureHeight, FittedRect* fitted);

class BrandPicture {
public:
    BrandPicture() = default;
    ~BrandPicture();
    BrandPicture(const BrandPicture&) = delete;
    BrandPicture& operator=(const BrandPicture&) = delete;
    // Loads the file, replacing the current picture; a file that cannot be decoded leaves none.
    // The toolkit's own decoder reads the common formats; GDI+ starts only for another format.
    bool Load(const std::wstring& path);
    // Whether a picture is loaded.
    bool HasPicture() const { return decoded_ != nullptr || image_.Get() != nullptr; }
    // Picture size in pixels.
    UINT width() const;
    UINT height() const;
    // Whether GDI+ holds the picture (a format the toolkit's decoder does not read).
    bool UsesGdiPlus() const { return image_.Get() != nullptr; }
    // Draws the picture fitted into item with high-quality resampling; nothing without one.
    void Paint(HDC dc, const RECT& item) const;

private:
    void Reset();
    void PaintDecoded(HDC dc, const FittedRect& fitted) const;
    void PaintWithGdiPlus(HDC dc, const FittedRect& fitted) const;

    SkinUI::ImageData* decoded_ = nullptr;           // owned; the toolkit's decoding
    mutable SkinUI::CBitmapHandle scaled_;           // decoded_ resampled to the size drawn last
    mutable SIZE scaledSize_ = {0, 0};
    std::unique_ptr<SkinUI::CGdiPlusSession> session_;  // started for the first GDI+ picture; outlives image_
    SkinUI::CGdiPlusImage image_;
};

}  // namespace Vantrel
