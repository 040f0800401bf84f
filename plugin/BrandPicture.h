#pragma once
// The brand picture: a file drawn through GDI+ to fit a rectangle, proportions kept, centred.
#include <string>
#include <windows.h>
#include "ui/draw/GdiPlusApi.h"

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
    // Starts GDI+ for this picture.
    BrandPicture() = default;
    // Loads the file, replacing the current picture; a file GDI+ cannot load leaves none.
    bool Load(const std::wstring& path);
    // Whether a picture is loaded.
    bool HasPicture() const { return image_.Get() != nullptr; }
    // Picture size in pixels.
    UINT width() const { return image_.GetWidth(); }
    UINT height() const { return image_.GetHeight(); }
    // Draws the picture fitted into item with high-quality resampling; nothing without one.
    void Paint(HDC dc, const RECT& item) const;

private:
    SkinUI::CGdiPlusSession session_;  // declared first: outlives the image
    SkinUI::CGdiPlusImage image_;
};

}  // namespace Vantrel
