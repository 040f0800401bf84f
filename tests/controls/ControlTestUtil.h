#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ui/controls/Container.h"
#include "ui/controls/Control.h"

namespace ControlTest {

// A control that counts its live instances and records every attribute it is given, in order.
class Probe : public SkinUI::CControlUI
{
public:
    Probe() { ++Live(); }
    ~Probe() override { --Live(); }
    LPCWSTR GetClass() const override { return L"Probe"; }
    void SetAttribute(LPCWSTR name, LPCWSTR value) override
    {
        calls.push_back(std::wstring(name) + L"=" + value);
        SkinUI::CControlUI::SetAttribute(name, value);
    }
    static int& Live()
    {
        static int live = 0;
        return live;
    }

    std::vector<std::wstring> calls;
};

// A container that records the kinds of the events that reach its DoEvent.
class EventSink : public SkinUI::CContainerUI
{
public:
    void DoEvent(SkinUI::UIEvent& event) override
    {
        kinds.push_back(event.type);
        SkinUI::CContainerUI::DoEvent(event);
    }
    std::vector<int> kinds;
};

inline RECT Rc(int l, int t, int r, int b)
{
    RECT rc = {l, t, r, b};
    return rc;
}

inline SIZE Sz(int cx, int cy)
{
    SIZE sz = {cx, cy};
    return sz;
}

inline bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// 32-bit top-down DIB section selected into a memory DC, readable pixel by pixel.
struct Dib
{
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    std::uint32_t* bits = nullptr;
    int width = 0;
    int height = 0;

    Dib(int w, int h) : width(w), height(h)
    {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = w;
        info.bmiHeader.biHeight = -h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* raw = nullptr;
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &raw, nullptr, 0);
        bits = static_cast<std::uint32_t*>(raw);
        if (dc != nullptr && bitmap != nullptr) old = SelectObject(dc, bitmap);
        Fill(0);
    }
    ~Dib()
    {
        if (old != nullptr) SelectObject(dc, old);
        if (bitmap != nullptr) DeleteObject(bitmap);
        if (dc != nullptr) DeleteDC(dc);
    }
    Dib(const Dib&) = delete;
    Dib& operator=(const Dib&) = delete;

    void Fill(std::uint32_t value)
    {
        GdiFlush();
        for (int i = 0; i < width * height; ++i) bits[i] = value;
    }
    // Red, green and blue of a pixel as 0xRRGGBB (alpha dropped: GDI writes 0 there).
    std::uint32_t Rgb(int x, int y) const
    {
        GdiFlush();
        return bits[y * width + x] & 0x00FFFFFF;
    }
};

} // namespace ControlTest
