#include "plugin/Skin.h"

namespace Vantrel {

ISkinView* CreateToolkitSkin()
{
    // The toolkit skin plugs in here once the window manager and builder exist.
    return nullptr;
}

}  // namespace Vantrel
