#pragma once

#include "ui/controls/Label.h"

namespace SkinUI {

// A date picker shown as a label.
class CDateTimeUI : public CLabelUI
{
public:
    // "DateTime".
    LPCWSTR GetClass() const override;
    // This control for "DateTime", else the base answer.
    LPVOID GetInterface(LPCWSTR pstrName) override;
};

} // namespace SkinUI
