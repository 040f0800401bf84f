#pragma once
// Small helpers the plug-in's window tests share: handles as the installer passes them, window
// sizes, image bytes, and a clean plug-in state for each test.
#include <string>
#include <windows.h>
#include "plugin/PluginCore.h"
#include "plugin/PluginState.h"

namespace PluginTest {

// A text for a test's messages: printable ASCII kept, anything else as "?".
inline std::string Narrow(const std::wstring& w)
{
    std::string s;
    for (wchar_t c : w)
        s += (c >= 32 && c < 127) ? static_cast<char>(c) : '?';
    return s;
}

// A window handle as the installer pushes it: its decimal value.
inline std::wstring Handle(HWND window)
{
    return std::to_wstring(reinterpret_cast<UINT_PTR>(window));
}

// Outer size of a window.
inline SIZE WindowSize(HWND window)
{
    RECT r = {};
    GetWindowRect(window, &r);
    return {r.right - r.left, r.bottom - r.top};
}

// A 24-bit bottom-up BMP of one colour.
inline std::string SolidBmp(int width, int height, COLORREF color)
{
    const int stride = (width * 3 + 3) & ~3;
    const DWORD pixels = static_cast<DWORD>(stride * height);
    BITMAPFILEHEADER file = {};
    BITMAPINFOHEADER info = {};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(file) + sizeof(info);
    file.bfSize = file.bfOffBits + pixels;
    info.biSize = sizeof(info);
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biSizeImage = pixels;
    std::string bytes(reinterpret_cast<const char*>(&file), sizeof(file));
    bytes.append(reinterpret_cast<const char*>(&info), sizeof(info));
    std::string row(static_cast<size_t>(stride), '\0');
    for (int x = 0; x < width; ++x) {
        row[x * 3] = static_cast<char>(GetBValue(color));
        row[x * 3 + 1] = static_cast<char>(GetGValue(color));
        row[x * 3 + 2] = static_cast<char>(GetRValue(color));
    }
    for (int y = 0; y < height; ++y)
        bytes += row;
    return bytes;
}

// Tears down whatever a test left and starts the plug-in afresh, its skins made by factory.
inline void ResetPluginState(Vantrel::SkinFactory factory)
{
    Vantrel::Teardown();
    Vantrel::ReapRetiredSkins();
    Vantrel::PluginState& s = Vantrel::State();
    s = Vantrel::PluginState();
    // The fake skin and the toolkit skin register the same class name in this program.
    UnregisterClassW(Vantrel::kSkinWindowClass, GetModuleHandleW(nullptr));
    s.moduleHandle = GetModuleHandleW(nullptr);
    s.skinFactory = factory;
}

}  // namespace PluginTest
