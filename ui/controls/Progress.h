#pragma once

#include "ui/controls/Label.h"

namespace SkinUI {

// A label that also shows a bar for a value.
class CProgressUI : public CLabelUI
{
public:
    // "Progress".
    LPCWSTR GetClass() const override;
    // This control for "Progress", else the base answer.
    LPVOID GetInterface(LPCWSTR pstrName) override;
};

} // namespace SkinUI
