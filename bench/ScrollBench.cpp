// Scrolling: one wheel notch over a vertical layout of labels (hit test, scroll, hover, and the
// repaint of what is in view) for 100, 1,000 and 10,000 labels, and one step of a thumb drag,
// each against a floor measured in the same run: repainting the same view of a layout that holds
// only the labels in view.
#include <windows.h>

#include <string>

#include "bench/Bench.h"
#include "bench/BenchHost.h"
#include "ui/controls/Label.h"
#include "ui/controls/ScrollBar.h"
#include "ui/controls/VerticalLayout.h"
#include "ui/core/WindowManager.h"

using namespace SkinUI;

namespace {

const int kWidth = 400;
const int kHeight = 300;
const int kRowHeight = 20;

// A shown window whose manager owns a vertical layout of `rows` labels, with a vertical bar.
class ScrollHost : public Bench::HostWindow
{
public:
    explicit ScrollHost(int rows) : HostWindow(kWidth, kHeight, false)
    {
        root = new CVerticalLayoutUI();
        root->SetBkColor(0xFFFFFFFF);
        root->SetAttribute(L"vscrollbar", L"true");
        for (int i = 0; i < rows; ++i) {
            CLabelUI* label = new CLabelUI();
            label->SetFixedHeight(kRowHeight);
            label->SetText((L"Row " + std::to_wstring(i) + L" of the list").c_str());
            root->Add(label);
        }
        pm.AttachDialog(root);
        ::ShowWindow(hwnd, SW_SHOWNOACTIVATE);
        Paint();
    }
    // One notch, alternately down and up, so that the position stays inside the range.
    void WheelNotch()
    {
        down = !down;
        POINT pt = {kWidth / 2, kHeight / 2};
        ::ClientToScreen(hwnd, &pt);
        ::SendMessageW(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(down ? -WHEEL_DELTA : WHEEL_DELTA)),
                       MAKELPARAM(pt.x, pt.y));
        Paint();
    }
    CVerticalLayoutUI* root = nullptr;
    bool down = false;
};

// The floor: the view repainted, with only the labels that are in it.
double Floor(Bench::Context& ctx)
{
    ScrollHost host(kHeight / kRowHeight);
    // Painted as the manager paints a change made while it handles a message.
    return ctx.Measure("floor_repaint_view", 0, [&] {
        host.pm.BeginPaintBatch();
        host.root->Invalidate();
        host.pm.EndPaintBatch();
        ::GdiFlush();
    }).best;
}

} // namespace

SKINUI_BENCH(scroll_wheel_notch)
{
    const int counts[] = {100, 1000, 10000};
    double times[3] = {};
    for (int i = 0; i < 3; ++i) {
        ScrollHost host(counts[i]);
        const std::string label = "notch_" + std::to_string(counts[i]) + "_labels";
        times[i] = ctx.Measure(label.c_str(), 0, [&] { host.WheelNotch(); }).best;
    }
    // Measured after the first windows of the process, whose set-up costs (fonts, the first
    // DIB) would otherwise land on the floor alone.
    const double floor = Floor(ctx);
    for (int i = 0; i < 3; ++i) {
        const std::string label = "notch_" + std::to_string(counts[i]) + "_labels";
        ctx.Ratio(label.c_str(), times[i], "floor_repaint_view", floor);
    }
}

SKINUI_BENCH(scroll_thumb_drag)
{
    const double floor = Floor(ctx);
    ScrollHost host(1000);
    CScrollBarUI* bar = host.root->GetVerticalScrollBar();
    const RECT thumb = bar->GetThumbRect();
    const int x = (thumb.left + thumb.right) / 2;
    const int y = (thumb.top + thumb.bottom) / 2;
    ::SendMessageW(host.hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    ::SendMessageW(host.hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    int step = 0;
    // One drag step: the pointer moves, the bar's tick applies it, the view repaints.
    const double t = ctx.Measure("drag_step_1000_labels", 0, [&] {
        step = (step + 1) % 40;
        ::SendMessageW(host.hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y + step));
        UIEvent tick;
        tick.type = EventTimer;
        tick.sender = bar;
        tick.wParam = ScrollBarTimerId;
        bar->Event(tick);
        host.Paint();
    }).best;
    ::SendMessageW(host.hwnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    ctx.Ratio("drag_step_1000_labels", t, "floor_repaint_view", floor);
}
