#pragma once

#include "ui/controls/Label.h"

namespace SkinUI {

// A one-line text field.
class CEditUI : public CLabelUI
{
public:
    // "Edit".
    LPCWSTR GetClass() const override;
    // This control for "Edit", else the base answer.
    LPVOID GetInterface(LPCWSTR pstrName) override;
};

} // namespace SkinUI
