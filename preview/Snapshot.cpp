/*
 * Copies what a window's client area shows into a 24-bit BMP file, by way of an off-screen bitmap
 * whose pixels can be written out directly.
 */
#include "preview/Snapshot.h"

#include <string>
#include "ui/core/Win32Handles.h"

namespace VantrelPreview {

bool SaveClientBitmap(HWND window, const std::wstring& path)
{
    // A minimised window has an empty client area and ends here, before any file is created.
    RECT client = {};
    if (window == nullptr || !GetClientRect(window, &client) || client.right <= 0 || client.bottom <= 0)
        return false;
    const int width = client.right;
    const int height = client.bottom;
    // 24 bits per pixel: GDI's text and fills leave alpha 0 in a 32-bit surface, and a saved
    // picture is meant to look as the screen does.
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // A positive height stores the bottom row first, which is also the row order of a BMP file.
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    // Rows are padded to a multiple of 4 bytes: a width of 101 needs 303 bytes and takes 304.
    const DWORD stride = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
    const DWORD pixelBytes = stride * static_cast<DWORD>(height);
    info.bmiHeader.biSizeImage = pixelBytes;

    SkinUI::CWindowDC screen(window);
    SkinUI::CMemoryDC memory(screen);
    void* bits = nullptr;
    SkinUI::CGdiObject<HBITMAP> bitmap(CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!memory.IsValid() || !bitmap.IsValid() || bits == nullptr)
        return false;
    {
        SkinUI::CSelectObject select(memory, bitmap);
        BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
        // GDI may batch drawing calls, so the copy has to be flushed before bits is read directly.
        GdiFlush();
    }

    BITMAPFILEHEADER header = {};
    header.bfType = 0x4D42;  // "BM"
    header.bfOffBits = sizeof(header) + sizeof(info.bmiHeader);
    header.bfSize = header.bfOffBits + pixelBytes;
    // Opened after the capture succeeded, so an earlier failure leaves an existing file alone.
    SkinUI::CFileHandle file(
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid())
        return false;
    DWORD written = 0;
    bool ok = WriteFile(file, &header, sizeof(header), &written, nullptr) && written == sizeof(header);
    ok = ok && WriteFile(file, &info.bmiHeader, sizeof(info.bmiHeader), &written, nullptr) &&
         written == sizeof(info.bmiHeader);
    ok = ok && WriteFile(file, bits, pixelBytes, &written, nullptr) && written == pixelBytes;
    return ok;
}

}  // namespace VantrelPreview
