#pragma once

#include "ui/controls/Container.h"

namespace SkinUI {

// A multi-line rich text field. A plain container for now: takes its attributes, holds children.
class CRichEditUI : public CContainerUI
{
public:
    // "RichEdit" as class and interface name; other names go to CContainerUI.
    SKINUI_CONTROL_CLASS(L"RichEdit", CContainerUI)
};

} // namespace SkinUI
