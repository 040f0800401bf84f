#pragma once

#include "ui/controls/Container.h"

namespace SkinUI {

// A multi-line rich text field. A plain container for now: takes its attributes, holds children.
class CRichEditUI : public CContainerUI
{
public:
    // "RichEdit".
    LPCWSTR GetClass() const override;
    // This control for "RichEdit", else the base answer.
    LPVOID GetInterface(LPCWSTR pstrName) override;
};

} // namespace SkinUI
