#pragma once

#include "ui/controls/Control.h"

namespace SkinUI {

// A control showing an animated image.
class CGifAnimUI : public CControlUI
{
public:
    // "GifAnim" as class and interface name; other names go to CControlUI.
    SKINUI_CONTROL_CLASS(L"GifAnim", CControlUI)
};

} // namespace SkinUI
