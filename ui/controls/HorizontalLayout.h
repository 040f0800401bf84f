#pragma once

#include "ui/controls/LinearLayout.h"

namespace SkinUI {

// Container laying its visible children out left to right; optionally a pane whose width is
// changed by dragging a separator band at its right (positive size) or left (negative size) edge.
class CHorizontalLayoutUI : public CLinearLayoutUI
{
public:
    // No separator, delayed (tracking band) mode.
    CHorizontalLayoutUI();

    // "HorizontalLayout" as class and interface name; other names go to the container.
    SKINUI_CONTROL_CLASS(L"HorizontalLayout", CLinearLayoutUI)

    // Stores the separator size ("sepwidth") without any update.
    void SetSepWidth(int iWidth) { SetSeparatorSize(iWidth); }
};

} // namespace SkinUI
