#pragma once

#include "ui/controls/Control.h"

namespace SkinUI {

// A host for an embedded COM control. Hosts nothing for now: takes its attributes only.
class CActiveXUI : public CControlUI
{
public:
    // "ActiveX" as class and interface name; other names go to CControlUI.
    SKINUI_CONTROL_CLASS(L"ActiveX", CControlUI)
};

} // namespace SkinUI
