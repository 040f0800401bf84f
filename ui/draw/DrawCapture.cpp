// A copy of what a window's control tree paints, for native child windows that show it through.
#include "ui/controls/Control.h"
#include "ui/core/Win32Handles.h"
#include "ui/core/WindowManager.h"
#include "ui/draw/DrawEngine.h"

namespace SkinUI {

HBITMAP CDrawEngine::CaptureBitmap(CWindowManagerUI* manager, const RECT& rc, CControlUI* stop, DWORD filterColor)
{
    if (manager == nullptr)
        return nullptr;
    const int width = rc.right - rc.left;
    const int height = rc.bottom - rc.top;
    if (width <= 0 || height <= 0 || rc.right <= 0 || rc.bottom <= 0)
        return nullptr;
    HDC paintDC = manager->GetPaintDC();
    CMemoryDC source(paintDC);
    if (!source.IsValid())
        return nullptr;

    // The off-screen surface already holds the painted window.
    HDC offscreen = stop == nullptr && !manager->IsLayered() ? manager->GetOffscreenDC() : nullptr;
    CBitmapHandle painted;
    if (offscreen == nullptr) {
        DWORD* bits = nullptr;
        painted.Reset(paintDC != nullptr ? CreateCompatibleBitmap(paintDC, rc.right, rc.bottom)
                                         : CreateArgbBitmap(nullptr, rc.right, rc.bottom, &bits));
        if (!painted.IsValid())
            return nullptr;
    }
    // Declared after `painted`: the bitmap is deselected before it is deleted.
    CSelectObject paintedSource(source, painted);
    if (painted.IsValid()) {
        if (CControlUI* root = manager->GetRoot())
            root->DoPaint(source, rc, stop);
    }

    DWORD* bits = nullptr;
    CBitmapHandle copy(CreateArgbBitmap(paintDC, width, height, &bits));
    if (!copy.IsValid())
        return nullptr;
    CMemoryDC target(paintDC);
    if (!target.IsValid())
        return nullptr;
    {
        CSelectObject selected(target, copy);
        BitBlt(target, 0, 0, width, height, offscreen != nullptr ? offscreen : source.Get(), rc.left, rc.top, SRCCOPY);
        if (filterColor > 0x00FFFFFF) {
            const RECT all = {0, 0, width, height};
            DrawColor(target, all, filterColor);
        }
    }
    GdiFlush();
    return copy.Detach();
}

} // namespace SkinUI
