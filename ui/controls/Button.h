#pragma once

#include "ui/controls/Label.h"

namespace SkinUI {

// A label that reacts to the mouse and the keyboard and reports "click".
class CButtonUI : public CLabelUI
{
public:
    // "Button".
    LPCWSTR GetClass() const override;
    // This control for "Button", else the base answer.
    LPVOID GetInterface(LPCWSTR pstrName) override;
};

} // namespace SkinUI
