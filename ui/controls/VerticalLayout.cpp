/*
 * Sets up the shared linear layout to run top to bottom.
 */
#include "ui/controls/VerticalLayout.h"

namespace SkinUI {

CVerticalLayoutUI::CVerticalLayoutUI() : CLinearLayoutUI(true)
{
}

} // namespace SkinUI
