#pragma once

#include "ui/controls/Container.h"

namespace SkinUI {

// Container showing one child at a time.
class CTabLayoutUI : public CContainerUI
{
public:
    // "TabLayout".
    LPCWSTR GetClass() const override;
    // This control for "TabLayout", else the base answer.
    LPVOID GetInterface(LPCWSTR pstrName) override;
};

} // namespace SkinUI
