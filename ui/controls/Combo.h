#pragma once

#include "ui/controls/Container.h"

namespace SkinUI {

// A drop-down list; its items are its children. No drop-down window yet.
class CComboUI : public CContainerUI
{
public:
    // "Combo" as class and interface name; other names go to CContainerUI.
    SKINUI_CONTROL_CLASS(L"Combo", CContainerUI)
};

} // namespace SkinUI
