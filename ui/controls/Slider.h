#pragma once

#include "ui/controls/Progress.h"

namespace SkinUI {

// A progress bar with a draggable thumb.
class CSliderUI : public CProgressUI
{
public:
    // "Slider".
    LPCWSTR GetClass() const override;
    // This control for "Slider", else the base answer.
    LPVOID GetInterface(LPCWSTR pstrName) override;
};

} // namespace SkinUI
