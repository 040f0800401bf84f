#pragma once

#include "ui/controls/Control.h"

namespace SkinUI {

// A host for an embedded COM control. Hosts nothing for now: takes its attributes only.
class CActiveXUI : public CControlUI
{
public:
    // "ActiveX".
    LPCWSTR GetClass() const override;
    // This control for "ActiveX", else the base answer.
    LPVOID GetInterface(LPCWSTR pstrName) override;
};

} // namespace SkinUI
