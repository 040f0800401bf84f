#pragma once

#include "ui/controls/Container.h"

namespace SkinUI {

// Container arranging its children in a grid of equal cells.
class CTileLayoutUI : public CContainerUI
{
public:
    // "TileLayout" as class and interface name; other names go to CContainerUI.
    SKINUI_CONTROL_CLASS(L"TileLayout", CContainerUI)
};

} // namespace SkinUI
