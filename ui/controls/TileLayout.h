#pragma once

#include "ui/controls/Container.h"

namespace SkinUI {

// Container arranging its children in a grid of equal cells.
class CTileLayoutUI : public CContainerUI
{
public:
    // "TileLayout".
    LPCWSTR GetClass() const override;
    // This control for "TileLayout", else the base answer.
    LPVOID GetInterface(LPCWSTR pstrName) override;
};

} // namespace SkinUI
