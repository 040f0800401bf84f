#pragma once

#include "ui/controls/Button.h"

namespace SkinUI {

// A button with a selected state.
class COptionUI : public CButtonUI
{
public:
    // "Option".
    LPCWSTR GetClass() const override;
    // This control for "Option", else the base answer.
    LPVOID GetInterface(LPCWSTR pstrName) override;
};

// An option answering to "CheckBox" as well.
class CCheckBoxUI : public COptionUI
{
public:
    // "CheckBox".
    LPCWSTR GetClass() const override;
    // This control for "CheckBox", else the base answer.
    LPVOID GetInterface(LPCWSTR pstrName) override;
};

} // namespace SkinUI
