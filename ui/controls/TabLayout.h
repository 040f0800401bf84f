#pragma once

#include "ui/controls/Container.h"

namespace SkinUI {

// Container showing one child at a time.
class CTabLayoutUI : public CContainerUI
{
public:
    // "TabLayout" as class and interface name; other names go to CContainerUI.
    SKINUI_CONTROL_CLASS(L"TabLayout", CContainerUI)
};

} // namespace SkinUI
