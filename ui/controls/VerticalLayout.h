#pragma once

#include "ui/controls/LinearLayout.h"

namespace SkinUI {

// Container laying its visible children out top to bottom; optionally a pane whose height is
// changed by dragging a separator band at its bottom (positive size) or top (negative size) edge.
class CVerticalLayoutUI : public CLinearLayoutUI
{
public:
    // No separator, delayed (tracking band) mode.
    CVerticalLayoutUI();

    // "VerticalLayout" as class and interface name; other names go to the container.
    SKINUI_CONTROL_CLASS(L"VerticalLayout", CLinearLayoutUI)

    // Stores the separator size ("sepheight") without any update.
    void SetSepHeight(int iHeight) { SetSeparatorSize(iHeight); }
};

} // namespace SkinUI
