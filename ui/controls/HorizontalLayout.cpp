/*
 * Passes false to CLinearLayoutUI, which makes it lay out horizontally.
 */
#include "ui/controls/HorizontalLayout.h"

namespace SkinUI {

CHorizontalLayoutUI::CHorizontalLayoutUI() : CLinearLayoutUI(false)
{
}

} // namespace SkinUI
