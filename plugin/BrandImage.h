#pragma once
// The layout element "BrandImage": a picture from the skin folder fitted into the control.
#include <string>
#include "plugin/BrandPicture.h"
#include "ui/controls/Control.h"

namespace Vantrel {

class BrandImage : public SkinUI::CControlUI {
public:
    // "source" files are read from skinFolder.
    explicit BrandImage(const std::wstring& skinFolder) : skinFolder_(skinFolder) {}
    // Frees the picture (and stops GDI+ if it drew it).
    ~BrandImage() override = default;
    // "source" loads a picture from the skin folder; everything else is the base's.
    void SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue) override;
    // Draws the picture in place of the background image.
    void PaintBkImage(HDC hDC) override;
    // Never: the picture is fitted into the control, not stretched over it.
    bool PaintsOpaque() const override { return false; }
    // A graphic, named by "accname".
    void GetAccessibleInfo(SkinUI::AccessibleInfo& info) override;
    // The brand stays in high contrast: it is the product's own picture.
    void PaintHighContrast(HDC hDC) override { PaintBkImage(hDC); }
    // The picture (for inspection).
    const BrandPicture& picture() const { return picture_; }

private:
    std::wstring skinFolder_;
    BrandPicture picture_;
};

}  // namespace Vantrel
