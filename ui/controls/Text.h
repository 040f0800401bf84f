#pragma once

#include "ui/controls/Label.h"

namespace SkinUI {

// A label whose marked-up text may hold links.
class CTextUI : public CLabelUI
{
public:
    // "Text".
    LPCWSTR GetClass() const override;
    // This control for "Text", else the base answer.
    LPVOID GetInterface(LPCWSTR pstrName) override;
};

} // namespace SkinUI
