#pragma once

#include "ui/controls/Container.h"

namespace SkinUI {

// Container laying its children out left to right.
class CHorizontalLayoutUI : public CContainerUI
{
public:
    // "HorizontalLayout".
    LPCWSTR GetClass() const override;
    // This control for "HorizontalLayout", else the base answer.
    LPVOID GetInterface(LPCWSTR pstrName) override;
};

} // namespace SkinUI
