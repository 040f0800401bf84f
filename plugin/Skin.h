#pragma once
// The skin window over the installer's wizard.
#include "plugin/SkinView.h"

namespace Vantrel {

// A new toolkit skin (not yet created); null when the build carries no toolkit skin.
ISkinView* CreateToolkitSkin();

}  // namespace Vantrel
