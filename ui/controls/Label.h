#pragma once

#include "ui/controls/Control.h"

namespace SkinUI {

// A control showing a text.
class CLabelUI : public CControlUI
{
public:
    // "Label".
    LPCWSTR GetClass() const override;
    // This control for "Label", else the base answer.
    LPVOID GetInterface(LPCWSTR pstrName) override;
};

} // namespace SkinUI
