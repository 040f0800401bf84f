#pragma once

#include "ui/controls/Control.h"

namespace SkinUI {

// A control showing an animated image.
class CGifAnimUI : public CControlUI
{
public:
    // "GifAnim".
    LPCWSTR GetClass() const override;
    // This control for "GifAnim", else the base answer.
    LPVOID GetInterface(LPCWSTR pstrName) override;
};

} // namespace SkinUI
