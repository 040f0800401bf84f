#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/draw/DrawTestUtil.h"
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

// The drawing tests' DIB surface, cleared to 0 (black, alpha 0) for the control tests.
struct Dib : drawtest::Surface
{
    Dib(int w, int h) : drawtest::Surface(w, h, 0) {}
};

} // namespace ControlTest
