// The window manager's entry to image loading: its resource path and resource module.
#include "ui/draw/DrawEngine.h"
#include "ui/core/WindowManager.h"

namespace SkinUI {

ImageData* CDrawEngine::LoadImage(ImageSource bitmap, LPCWSTR type, DWORD mask)
{
    return LoadImageFrom(bitmap, type, mask, CWindowManagerUI::GetResourcePath(),
                         CWindowManagerUI::GetResourceInstance());
}

} // namespace SkinUI
