#pragma once
// A window's client area saved as a picture: what `--shot` writes for authors and scripts that
// want the skin as it shows, without looking at the screen.
#include <string>
#include <windows.h>

namespace VantrelPreview {

// Writes the client area of window, as painted on screen, to path as an opaque 24-bit BMP;
// false when the window has no area or the file cannot be written.
bool SaveClientBitmap(HWND window, const std::wstring& path);

}  // namespace VantrelPreview
