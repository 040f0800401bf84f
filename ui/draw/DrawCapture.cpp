// A copy of what a window's control tree paints, for native child windows that show it through.
#include "ui/controls/Control.h"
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
    HDC source = CreateCompatibleDC(paintDC);
    if (source == nullptr)
        return nullptr;

    // The off-screen bitmap already holds the painted window, unless it is busy in another DC.
    HGDIOBJ oldSource = nullptr;
    HBITMAP painted = nullptr;
    HBITMAP offscreen = manager->GetOffscreenBitmap();
    if (stop == nullptr && !manager->IsLayered() && offscreen != nullptr)
        oldSource = SelectObject(source, offscreen);
    if (oldSource == nullptr) {
        DWORD* bits = nullptr;
        painted = paintDC != nullptr ? CreateCompatibleBitmap(paintDC, rc.right, rc.bottom)
                                     : CreateArgbBitmap(nullptr, rc.right, rc.bottom, &bits);
        if (painted == nullptr) {
            DeleteDC(source);
            return nullptr;
        }
        oldSource = SelectObject(source, painted);
        if (CControlUI* root = manager->GetRoot())
            root->DoPaint(source, rc, stop);
    }

    DWORD* bits = nullptr;
    HBITMAP copy = CreateArgbBitmap(paintDC, width, height, &bits);
    HDC target = copy != nullptr ? CreateCompatibleDC(paintDC) : nullptr;
    if (target != nullptr) {
        HGDIOBJ oldTarget = SelectObject(target, copy);
        BitBlt(target, 0, 0, width, height, source, rc.left, rc.top, SRCCOPY);
        if (filterColor > 0x00FFFFFF) {
            const RECT all = {0, 0, width, height};
            DrawColor(target, all, filterColor);
        }
        SelectObject(target, oldTarget);
        DeleteDC(target);
    } else if (copy != nullptr) {
        DeleteObject(copy);
        copy = nullptr;
    }

    SelectObject(source, oldSource);
    DeleteDC(source);
    if (painted != nullptr)
        DeleteObject(painted);
    GdiFlush();
    return copy;
}

} // namespace SkinUI
