#pragma once

#include "ui/controls/Progress.h"

namespace SkinUI {

// A progress bar with a draggable thumb.
class CSliderUI : public CProgressUI
{
public:
    // "Slider" as class and interface name; other names go to CProgressUI.
    SKINUI_CONTROL_CLASS(L"Slider", CProgressUI)
};

} // namespace SkinUI
