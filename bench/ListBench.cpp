// Lists: building 1,000 and 10,000 rows from a layout (per row, against a vertical layout of as
// many plain controls built from a layout in the same run), selecting a row with its repaint, and
// scrolling by a page with its repaint, each in lists of 1,000 and 10,000 rows against the same
// operation in a list whose rows all fit in three pages: the cost must not grow with the rows
// outside the view.
#include <windows.h>

#include <cstdio>
#include <string>

#include "bench/Bench.h"
#include "bench/BenchHost.h"
#include "ui/controls/List.h"
#include "ui/core/WindowManager.h"
#include "ui/markup/DialogBuilder.h"

using namespace SkinUI;

namespace {

// A visible 400 x 300 window whose paint messages go to its manager.
struct ListBenchWindow : Bench::HostWindow {
    ListBenchWindow() : HostWindow(400, 300, true) {}
    void PaintNow() { Paint(); }
};

// A list of `rows` text rows in three columns, 20 high, with a vertical bar.
std::wstring ListLayout(int rows)
{
    std::wstring text = L"<Window><List name=\"list\" itemheight=\"20\" vscrollbar=\"true\" itemaltbk=\"true\" "
                        L"itembkcolor=\"#FFF4F4F4\"><ListHeader><ListHeaderItem text=\"Name\" width=\"160\"/>"
                        L"<ListHeaderItem text=\"Size\" width=\"100\"/><ListHeaderItem text=\"Kind\" width=\"100\"/>"
                        L"</ListHeader>";
    for (int i = 0; i < rows; ++i) text += L"<ListLabelElement text=\"Section " + std::to_wstring(i) + L"\"/>";
    return text + L"</List></Window>";
}

// The floor of building: as many plain controls in a vertical layout, from a layout.
std::wstring PlainLayout(int rows)
{
    std::wstring text = L"<Window><VerticalLayout>";
    for (int i = 0; i < rows; ++i) text += L"<Control height=\"20\" text=\"Section " + std::to_wstring(i) + L"\"/>";
    return text + L"</VerticalLayout></Window>";
}

// Builds the layout into the window and lays it out; the root, or null.
CControlUI* Build(ListBenchWindow& w, const std::wstring& layout)
{
    CDialogBuilder builder;
    CControlUI* root = builder.Create(layout.c_str(), nullptr, &w.pm, nullptr);
    if (root == nullptr) return nullptr;
    w.pm.AttachDialog(root);
    ::SetWindowPos(w.hwnd, nullptr, 0, 0, 400, 300, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    ::InvalidateRect(w.hwnd, nullptr, FALSE);
    w.PaintNow();
    return root;
}

double BuildOnce(Bench::Context& ctx, const char* label, const std::wstring& layout)
{
    ListBenchWindow w;
    // Each run also lets the tree the previous run replaced go (both for the list and its floor).
    return ctx.Measure(label, 0, [&] {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
        Bench::KeepAlive(Build(w, layout) != nullptr ? 1 : 0);
    }).best;
}

// Selecting the next row (the previous one is deselected) and painting what changed.
double SelectCost(Bench::Context& ctx, const char* label, int rows)
{
    ListBenchWindow w;
    if (Build(w, ListLayout(rows)) == nullptr) return 0;
    CListUI* list = static_cast<CListUI*>(w.pm.FindControlByName(L"list"));
    // Somewhere in the middle of the list, scrolled there once.
    const int base = rows / 2;
    list->SelectItem(base + 1);
    w.PaintNow();
    list->SelectItem(base);
    w.PaintNow();
    // What one step repaints: the union of the two rows that change.
    list->SelectItem(base + 1);
    RECT dirty = {};
    ::GetUpdateRect(w.hwnd, &dirty, FALSE);
    const RECT a = list->GetItemAt(base)->GetPos();
    const RECT b = list->GetItemAt(base + 1)->GetPos();
    std::printf("%-36s repaints %ldx%ld, the two rows span %ldx%ld\n", label, dirty.right - dirty.left,
                dirty.bottom - dirty.top, b.right - a.left, b.bottom - a.top);
    w.PaintNow();
    int k = 0;
    return ctx.Measure(label, 0, [&] {
        k ^= 1;
        list->SelectItem(base + k);
        w.PaintNow();
    }).best;
}

// Scrolling one page down and back up, each with its repaint.
double PageCost(Bench::Context& ctx, const char* label, int rows)
{
    ListBenchWindow w;
    if (Build(w, ListLayout(rows)) == nullptr) return 0;
    CListUI* list = static_cast<CListUI*>(w.pm.FindControlByName(L"list"));
    // From the middle of the range, so that rows lie outside the view above and below.
    list->SetScrollPos(SIZE{0, list->GetScrollRange().cy / 2 - 150});
    w.PaintNow();
    bool down = false;
    return ctx.Measure(label, 0, [&] {
        down = !down;
        if (down) list->PageDown();
        else list->PageUp();
        w.PaintNow();
    }).best;
}

void Ratio(const char* what, double value, double floor)
{
    if (floor > 0) std::printf("%-36s ratio %8.2f\n", what, value / floor);
}

} // namespace

SKINUI_BENCH(list_build_from_layout)
{
    ctx.runs = 9;
    ctx.minRunSeconds = 0.1;
    const std::wstring list1k = ListLayout(1000), list10k = ListLayout(10000);
    const std::wstring plain1k = PlainLayout(1000), plain10k = PlainLayout(10000);
    const double floor1k = BuildOnce(ctx, "floor_plain_1000", plain1k);
    const double build1k = BuildOnce(ctx, "list_1000", list1k);
    const double floor10k = BuildOnce(ctx, "floor_plain_10000", plain10k);
    const double build10k = BuildOnce(ctx, "list_10000", list10k);
    Ratio("list_1000 / floor_plain_1000", build1k, floor1k);
    Ratio("list_10000 / floor_plain_10000", build10k, floor10k);
    // Linear: ten times the rows cost ten times as much (1.00 per row).
    Ratio("per row: list_10000 / list_1000 / 10", build10k / 10, build1k);
}

SKINUI_BENCH(list_select_row)
{
    const double floor = SelectCost(ctx, "floor_select_45_rows", 45);
    const double k1 = SelectCost(ctx, "select_1000_rows", 1000);
    const double k10 = SelectCost(ctx, "select_10000_rows", 10000);
    Ratio("select_1000 / floor_45", k1, floor);
    Ratio("select_10000 / floor_45", k10, floor);
}

SKINUI_BENCH(list_scroll_page)
{
    const double floor = PageCost(ctx, "floor_page_45_rows", 45);
    const double k1 = PageCost(ctx, "page_1000_rows", 1000);
    const double k10 = PageCost(ctx, "page_10000_rows", 10000);
    Ratio("page_1000 / floor_45", k1, floor);
    Ratio("page_10000 / floor_45", k10, floor);
}
