// Shows a layout file as the skin would at a DPI and saves what it paints as a bitmap, for
// authors checking a layout: skin_preview LAYOUT.xml DPI OUT.bmp [X,Y to hover]
// Images are found next to the layout; sizes are scaled for the DPI as the plug-in scales them.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "plugin/LayoutSelect.h"
#include "ui/core/WindowManager.h"
#include "ui/markup/DialogBuilder.h"

using namespace SkinUI;

namespace {

// Null while the window is being created and again before it is destroyed. PreviewProc then leaves
// messages to the default handler instead of reaching a manager that is not ready or is about to
// go.
CWindowManagerUI* g_manager = nullptr;

LRESULT CALLBACK PreviewProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT lRes = 0;
    if (g_manager != nullptr && g_manager->GetPaintWindow() == hWnd && g_manager->MessageHandler(msg, wParam, lParam, lRes)) {
        return lRes;
    }
    return ::DefWindowProcW(hWnd, msg, wParam, lParam);
}

// Copies the client area from the window's own DC, so the window must be painted and still exist.
// Returns false for an empty client area, a file that cannot be opened, a missing bitmap or a
// short write.
bool SaveClient(HWND hwnd, const wchar_t* path)
{
    RECT rc;
    ::GetClientRect(hwnd, &rc);
    const int w = rc.right, h = rc.bottom;
    if (w <= 0 || h <= 0) return false;
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = w;
    // A negative height makes the rows run top-down, in memory and in the saved file alike.
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC screen = ::GetDC(hwnd);
    HBITMAP dib = ::CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC mem = ::CreateCompatibleDC(screen);
    HGDIOBJ old = ::SelectObject(mem, dib);
    ::BitBlt(mem, 0, 0, w, h, screen, 0, 0, SRCCOPY);
    ::GdiFlush();
    // At 32 bits a row needs no padding, so the size is a plain product: 720 by 480 gives
    // 1,382,400 bytes.
    const DWORD size = static_cast<DWORD>(w) * static_cast<DWORD>(h) * 4;
    BITMAPFILEHEADER fh = {};
    fh.bfType = 0x4D42;
    fh.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    fh.bfSize = fh.bfOffBits + size;
    bool ok = false;
    FILE* f = _wfopen(path, L"wb");
    if (f != nullptr && bits != nullptr) {
        // GDI's text and fills leave alpha 0 in a 32-bit surface: the saved picture is opaque.
        DWORD* px = static_cast<DWORD*>(bits);
        for (DWORD i = 0; i < size / 4; ++i) px[i] |= 0xFF000000u;
        ok = std::fwrite(&fh, sizeof(fh), 1, f) == 1 && std::fwrite(&bi.bmiHeader, sizeof(BITMAPINFOHEADER), 1, f) == 1 &&
             std::fwrite(bits, size, 1, f) == 1;
    }
    if (f != nullptr) std::fclose(f);
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
    ::DeleteObject(dib);
    ::ReleaseDC(hwnd, screen);
    return ok;
}

// Handles what is already queued and returns without waiting for more.
void Drain()
{
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: skin_preview LAYOUT.xml DPI OUT.bmp [X,Y]\n");
        return 2;
    }
    const std::wstring layoutPath = argv[1];
    // Text that is not a number gives 0, which SetDpi below gets as 96.
    const int dpi = _wtoi(argv[2]);
    // Keeps the separator: "skins\a.xml" gives "skins\". With no separator, npos + 1 wraps to 0
    // and the folder is empty.
    const std::wstring folder = layoutPath.substr(0, layoutPath.find_last_of(L"\\/") + 1);
    const std::wstring layout = Vantrel::LoadLayoutText(layoutPath);
    if (layout.empty()) {
        std::fprintf(stderr, "skin_preview: cannot read the layout\n");
        return 1;
    }
    // The instance and the folder are set before the build, since the layout's images are looked
    // up from that folder.
    CWindowManagerUI::SetInstance(::GetModuleHandleW(nullptr));
    CWindowManagerUI::SetResourcePath(folder.c_str());
    WNDCLASSW wc = {};
    wc.lpfnWndProc = &PreviewProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"SkinUIPreview";
    wc.style = CS_DBLCLKS;
    ::RegisterClassW(&wc);
    // A popup without a frame, so its client area starts out at the full 720 by 480.
    HWND hwnd = ::CreateWindowExW(0, wc.lpszClassName, L"preview", WS_POPUP | WS_VISIBLE, 0, 0, 720, 480, nullptr,
                                  nullptr, wc.hInstance, nullptr);
    CWindowManagerUI pm;
    g_manager = &pm;
    pm.Init(hwnd);
    // The builder scales the layout, its included files and its images for the manager's DPI.
    pm.SetDpi(dpi > 0 ? dpi : 96);
    CDialogBuilder builder;
    // Init and SetDpi must come first, because the builder scales by the manager it is given.
    CControlUI* root = builder.Create(layout.c_str(), nullptr, &pm, nullptr);
    if (root == nullptr) {
        std::fprintf(stderr, "skin_preview: the layout did not build\n");
        return 1;
    }
    pm.AttachDialog(root);
    ::InvalidateRect(hwnd, nullptr, FALSE);
    ::UpdateWindow(hwnd);
    // Lets messages posted by the first paint take effect before any hover or saving.
    Drain();
    if (argc >= 5) {
        int x = 0, y = 0;
        // Both numbers are needed, otherwise the hover is left out. The move is sent straight to
        // the window, so the real pointer stays where it is.
        if (swscanf(argv[4], L"%d,%d", &x, &y) == 2) {
            ::SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
            ::UpdateWindow(hwnd);
            Drain();
        }
    }
    ::InvalidateRect(hwnd, nullptr, FALSE);
    ::UpdateWindow(hwnd);
    // The window has just been painted in full, so the hover look is in the picture.
    const bool saved = SaveClient(hwnd, argv[3]);
    g_manager = nullptr;
    ::DestroyWindow(hwnd);
    return saved ? 0 : 1;
}
