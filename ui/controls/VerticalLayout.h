#pragma once

#include "ui/controls/Container.h"

namespace SkinUI {

// Container laying its children out top to bottom.
class CVerticalLayoutUI : public CContainerUI
{
public:
    // "VerticalLayout".
    LPCWSTR GetClass() const override;
    // This control for "VerticalLayout", else the base answer.
    LPVOID GetInterface(LPCWSTR pstrName) override;
};

} // namespace SkinUI
