#pragma once

#include "ui/controls/Label.h"

namespace SkinUI {

// A date picker shown as a label.
class CDateTimeUI : public CLabelUI
{
public:
    // "DateTime" as class and interface name; other names go to CLabelUI.
    SKINUI_CONTROL_CLASS(L"DateTime", CLabelUI)
};

} // namespace SkinUI
