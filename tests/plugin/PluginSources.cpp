// The plug-in's code, compiled into the test program so its internal
// functions (not exported by the DLL) can be called directly.
#include "plugin/HostStack.cpp"
#include "plugin/HostTakeover.cpp"
#include "plugin/LayoutSelect.cpp"
#include "plugin/PluginCore.cpp"
#include "plugin/PageMirror.cpp"
#include "plugin/BrandPicture.cpp"
#include "plugin/BrandImage.cpp"
#include "plugin/Skin.cpp"
#include "plugin/Pages.cpp"
