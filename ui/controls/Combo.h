#pragma once

#include "ui/controls/Container.h"

namespace SkinUI {

// A drop-down list; its items are its children. No drop-down window yet.
class CComboUI : public CContainerUI
{
public:
    // "Combo".
    LPCWSTR GetClass() const override;
    // This control for "Combo", else the base answer.
    LPVOID GetInterface(LPCWSTR pstrName) override;
};

} // namespace SkinUI
