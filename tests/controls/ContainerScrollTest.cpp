// Containers that scroll in real windows: the wheel, the keys, the bar's parts, the last pixel,
// positions kept across layouts, layouts whose needs flip, and pixels at 96 and 144 DPI.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/controls/BasicControlsHost.h"
#include "tests/controls/ControlTestUtil.h"
#include "ui/controls/HorizontalLayout.h"
#include "ui/controls/ScrollBar.h"
#include "ui/controls/Text.h"
#include "ui/controls/TileLayout.h"
#include "ui/controls/VerticalLayout.h"
#include "ui/core/WindowManager.h"

using namespace SkinUI;
using ControlTest::Rc;
using ControlTest::SameRect;
using ControlsTest::Snapshot;
using ControlsTest::Window;

namespace {

// The "scroll" notifications of a window.
struct ScrollLog : INotifyUI
{
    void Notify(UINotify& msg) override
    {
        if (msg.type == L"scroll") values.push_back(static_cast<int>(msg.wParam));
    }
    std::vector<int> values;
};

// A window of w x h whose root is a vertical layout with a vertical bar and `count` children of
// `rowHeight`, each with a colour of its own.
struct Scrolled
{
    CVerticalLayoutUI* root = new CVerticalLayoutUI;
    std::vector<CControlUI*> rows;
    std::unique_ptr<Window> win;
    ScrollLog scrolls;
    Scrolled(int count, int rowHeight, int w, int h, LPCWSTR barStyle = nullptr)
    {
        root->SetAttribute(L"vscrollbar", L"true");
        if (barStyle != nullptr) root->SetAttribute(L"vscrollbarstyle", barStyle);
        for (int i = 0; i < count; ++i) {
            CControlUI* row = new CControlUI;
            row->SetFixedHeight(rowHeight);
            row->SetBkColor(RowColor(i));
            root->Add(row);
            rows.push_back(row);
        }
        win.reset(new Window(root, w, h));
        win->pm().AddNotifier(&scrolls);
    }
    static DWORD RowColor(int i) { return 0xFF000000u | ((0x40u + 0x10u * i) << 16) | ((0x10u * i) << 8) | 0x80u; }
    CScrollBarUI* bar() const { return root->GetVerticalScrollBar(); }
    int Pos() const { return root->GetScrollPos().cy; }
    int Step() { return 8 + win->pm().GetDefaultFontInfo()->tm.tmHeight; }
    void Wheel(int delta, int x = 20, int y = 20)
    {
        POINT pt = {x, y};
        ::ClientToScreen(win->hwnd(), &pt);
        ::SendMessageW(win->hwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(delta))),
                       MAKELPARAM(pt.x, pt.y));
    }
    void Tick(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            UIEvent e;
            e.type = EventTimer;
            e.sender = bar();
            e.wParam = ScrollBarTimerId;
            bar()->Event(e);
        }
    }
};

TEST(ContainerWheel, NotchesAndTheirFractionsScrollByTheirShare)
{
    Scrolled s(20, 30, 200, 100); // 600 of content in 100: range 500
    ASSERT_TRUE(s.bar()->IsVisible());
    ASSERT_EQ(500, s.bar()->GetScrollRange());
    const int step = s.Step();
    s.Wheel(-WHEEL_DELTA);
    EXPECT_EQ(step, s.Pos());
    // A precision touchpad: four quarters make one notch, each moving by its share.
    for (int k = 1; k <= 4; ++k) {
        s.Wheel(-WHEEL_DELTA / 4);
        EXPECT_EQ(step + k * step / 4, s.Pos()) << k;
    }
    EXPECT_EQ(2 * step, s.Pos());
    s.Wheel(-2 * WHEEL_DELTA); // two notches in one message
    EXPECT_EQ(4 * step, s.Pos());
    s.Wheel(WHEEL_DELTA);
    EXPECT_EQ(3 * step, s.Pos());
    EXPECT_EQ(-3 * step, s.rows[0]->GetPos().top); // the content moved with the bar

    // With a scroll unit the wheel moves whole units, carrying the fractions.
    s.bar()->SetAttribute(L"scrollunit", L"25");
    s.root->ScrollToTop();
    s.Wheel(-WHEEL_DELTA / 2);
    EXPECT_EQ(0, s.Pos());
    s.Wheel(-WHEEL_DELTA / 2);
    EXPECT_EQ(25, s.Pos());

    // The changes went out as one merged "scroll" with the latest position.
    Window::Pump();
    ASSERT_EQ(1u, s.scrolls.values.size());
    EXPECT_EQ(25, s.scrolls.values[0]);
}

TEST(ContainerKeysSerial, TheFocusedContainerScrollsWithTheKeys)
{
    Scrolled s(20, 30, 200, 100);
    s.root->SetInset(Rc(0, 5, 0, 5)); // a page is 90
    s.win->Paint();
    s.win->pm().SetFocus(s.root);
    ASSERT_EQ(s.root, s.win->pm().GetFocus());
    const int range = s.bar()->GetScrollRange();
    ASSERT_EQ(600 - 90, range);
    struct Step
    {
        WPARAM key;
        int expected;
    };
    const int line = s.Step();
    const Step steps[] = {{VK_NEXT, 90}, {VK_DOWN, 90 + line}, {VK_UP, 90}, {VK_PRIOR, 0}, {VK_END, range},
                          {VK_NEXT, range}, {VK_HOME, 0}};
    for (const Step& st : steps) {
        s.win->Key(st.key);
        EXPECT_EQ(st.expected, s.Pos()) << st.key;
    }
}

TEST(ContainerScroll, TheLastPixelOfTheContentIsReachable)
{
    Scrolled s(7, 33, 150, 100); // 231 of content
    s.root->ScrollToBottom();
    s.win->Paint();
    const RECT client = s.root->GetClientPos();
    EXPECT_EQ(client.bottom, s.rows.back()->GetPos().bottom);
    Snapshot shot(s.win->hwnd());
    EXPECT_EQ(Scrolled::RowColor(6) & 0xFFFFFF, shot.At(20, client.bottom - 1));
    EXPECT_EQ(Scrolled::RowColor(5) & 0xFFFFFF, shot.At(20, client.bottom - 34));
}

TEST(ContainerScroll, ThePositionSurvivesARelayoutAndAResize)
{
    Scrolled s(20, 30, 200, 100);
    s.root->SetScrollPos(SIZE{0, 120});
    ASSERT_EQ(120, s.Pos());
    s.root->NeedUpdate();
    s.win->Paint();
    EXPECT_EQ(120, s.Pos());
    EXPECT_EQ(-120, s.rows[0]->GetPos().top);
    // Taller: the range shrinks to 400, the position stays inside it.
    ::SetWindowPos(s.win->hwnd(), nullptr, 0, 0, 200, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    s.win->Paint();
    EXPECT_EQ(400, s.bar()->GetScrollRange());
    EXPECT_EQ(120, s.Pos());
    EXPECT_EQ(-120, s.rows[0]->GetPos().top);
    // Taller than the content: the bar goes, and the content is back at the top.
    ::SetWindowPos(s.win->hwnd(), nullptr, 0, 0, 200, 700, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    s.win->Paint();
    EXPECT_FALSE(s.bar()->IsVisible());
    EXPECT_EQ(0, s.rows[0]->GetPos().top);
}

// A log view: a wrapped text as tall as its lines in a view of fixed height. The wheel over the
// text scrolls the view, and a longer text keeps the position while the range follows it.
TEST(ContainerScroll, AGrowingTextKeepsItsViewsPosition)
{
    CVerticalLayoutUI* root = new CVerticalLayoutUI;
    root->SetAttribute(L"vscrollbar", L"true");
    CTextUI* text = new CTextUI;
    text->SetAttribute(L"minheight", L"60");
    std::wstring lines;
    for (int i = 0; i < 12; ++i) lines += L"Line " + std::to_wstring(i) + L"\n";
    text->SetText(lines.c_str());
    root->Add(text);
    Window win(root, 200, 60);
    win.Paint();
    CScrollBarUI* bar = root->GetVerticalScrollBar();
    ASSERT_TRUE(bar->IsVisible());
    const int range = bar->GetScrollRange();
    ASSERT_GT(range, 0);
    POINT pt = {20, 30};
    ::ClientToScreen(win.hwnd(), &pt);
    ::SendMessageW(win.hwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), MAKELPARAM(pt.x, pt.y));
    win.Paint();
    const int pos = root->GetScrollPos().cy;
    EXPECT_GT(pos, 0);
    text->SetText((lines + L"Line 12\nLine 13\n").c_str());
    win.Paint();
    EXPECT_GT(bar->GetScrollRange(), range);
    EXPECT_EQ(pos, root->GetScrollPos().cy);
    EXPECT_EQ(-pos, text->GetPos().top);
}

TEST(ContainerScroll, TheBarsPartsScrollTheirOwner)
{
    // Bar at 184 ... 200: buttons 16, thumb 16 long (range 500), travelling 52 pixels.
    Scrolled s(20, 30, 200, 100);
    ASSERT_TRUE(SameRect(Rc(184, 16, 200, 32), s.bar()->GetThumbRect()));
    const int line = s.Step();
    s.win->Move(192, 92);
    s.win->Down(192, 92); // button 2: a line down now, more from the sixth tick
    EXPECT_EQ(line, s.Pos());
    s.Tick(6);
    EXPECT_EQ(2 * line, s.Pos());
    s.win->Up(192, 92);
    s.root->ScrollToTop();

    s.win->Move(192, 20); // the thumb
    s.win->Down(192, 20);
    s.win->Move(192, 33); // 13 of 52 pixels: a quarter of 500
    s.Tick();
    EXPECT_EQ(125, s.Pos());
    EXPECT_EQ(-125, s.rows[0]->GetPos().top);
    s.win->Up(192, 33);

    s.win->Down(192, 80); // the background below the thumb: a page (the client height)
    s.win->Up(192, 80);
    EXPECT_EQ(225, s.Pos());
}

// A child whose width follows the space it is offered: much of it asks for little, little asks
// for much. Offered to a horizontal layout with both bars, its needs flip at every pass.
class Flipper : public CControlUI
{
public:
    SIZE EstimateSize(SIZE szAvailable) override
    {
        ++calls;
        SIZE sz = {szAvailable.cx > 4500 ? 3000 : 6000, 20};
        return sz;
    }
    int calls = 0;
};

TEST(ContainerScroll, NeedsThatFlipWithTheOfferedSpaceEndInAConsistentLayout)
{
    CHorizontalLayoutUI* root = new CHorizontalLayoutUI;
    root->EnableScrollBar(true, true);
    Flipper* child = new Flipper;
    child->SetFixedWidth(8000);
    child->SetFixedHeight(20);
    root->Add(child);
    Window win(root, 300, 200); // laid out and painted: without a bound the passes never end
    CScrollBarUI* hbar = root->GetHorizontalScrollBar();
    ASSERT_TRUE(hbar->IsVisible());
    EXPECT_LT(child->calls, 40);
    const RECT client = root->GetClientPos();
    // The bar's range is what the child's last place needs, so the content ends at the edge.
    EXPECT_EQ(child->GetWidth() - (client.right - client.left), hbar->GetScrollRange());
    root->ScrollToRight();
    EXPECT_EQ(client.right, child->GetPos().right);
}

// A control placed in scrolled content: where it was first laid out, its colour, and which of the
// views it lies in (index into a table of scroll offsets and views).
struct Placed
{
    CControlUI* control;
    RECT first;
    DWORD color;
    bool inner; // inside the nested view
};

DWORD PlacedColor(int k) { return 0xFF000000u | (0x010305u * static_cast<DWORD>(k + 1)); }

// A plain control of w x h in its own colour, added to `parent` and to `placed`.
CControlUI* AddPlaced(CContainerUI* parent, int w, int h, bool inner, std::vector<Placed>& placed)
{
    CControlUI* c = new CControlUI;
    if (w > 0) c->SetFixedWidth(w);
    if (h > 0) c->SetFixedHeight(h);
    c->SetBkColor(PlacedColor(static_cast<int>(placed.size())));
    parent->Add(c);
    placed.push_back(Placed{c, RECT{}, c->GetBkColor(), inner});
    return c;
}

// Every control is at its first rectangle moved by the scroll offsets (`outer`, and `inner` too for
// those in the nested view), whether it is in view or not; where it shows through the views
// (`view`, and `innerView` for the nested ones, both in window coordinates) the pointer hits it
// and its colour is painted.
void ExpectWhereScrolled(Window& win, const std::vector<Placed>& placed, SIZE outer, SIZE inner, const RECT& view,
                         const RECT& innerView, const std::string& where)
{
    win.Paint();
    Snapshot shot(win.hwnd());
    for (const Placed& p : placed) {
        RECT expected = p.first;
        ::OffsetRect(&expected, -outer.cx, -outer.cy);
        if (p.inner) ::OffsetRect(&expected, -inner.cx, -inner.cy);
        RECT shown;
        bool showing = ::IntersectRect(&shown, &expected, &view) != FALSE;
        if (showing && p.inner) showing = ::IntersectRect(&shown, &shown, &innerView) != FALSE;
        if (showing) {
            const POINT mid = {(shown.left + shown.right) / 2, (shown.top + shown.bottom) / 2};
            EXPECT_EQ(p.control, win.pm().FindControlAt(mid)) << where << " at " << mid.x << "," << mid.y;
            EXPECT_EQ(p.color & 0xFFFFFF, shot.At(mid.x, mid.y)) << where << " at " << mid.x << "," << mid.y;
        }
    }
    // Read after hitting and painting, which bring what is in view up to date on their own.
    for (const Placed& p : placed) {
        RECT expected = p.first;
        ::OffsetRect(&expected, -outer.cx, -outer.cy);
        if (p.inner) ::OffsetRect(&expected, -inner.cx, -inner.cy);
        EXPECT_TRUE(SameRect(expected, p.control->GetPos())) << where;
    }
}

void RecordFirstPlaces(std::vector<Placed>& placed)
{
    for (Placed& p : placed) p.first = p.control->GetPos();
}

// A scrolling grid of three columns of 60 x 30 cells holding 60 children, with paddings that
// differ from child to child when `uneven`.
CContainerUI* Tiles(std::vector<Placed>& placed, bool uneven)
{
    CTileLayoutUI* c = new CTileLayoutUI;
    c->SetAttribute(L"vscrollbar", L"true");
    c->SetAttribute(L"columns", L"3");
    c->SetAttribute(L"itemsize", L"60,30");
    for (int i = 0; i < 60; ++i) {
        CControlUI* child = AddPlaced(c, 0, 0, false, placed);
        const int pad = uneven ? (i * 5) % 7 : 0;
        if (uneven) child->SetPadding(RECT{pad, pad, 1, 1});
    }
    return c;
}

// Containers that scroll along one axis, with their children in order along it or not: a jump
// far down the content, a step back, past the end and to the start leave every child where the
// position puts it.
TEST(ContainerScroll, EveryChildIsWhereThePositionPutsItInViewOrNot)
{
    struct Case
    {
        const char* name;
        std::function<CContainerUI*(std::vector<Placed>&)> make;
        bool horizontal;
    };
    const Case cases[] = {
        {"vertical layout",
         [](std::vector<Placed>& placed) {
             CContainerUI* c = new CVerticalLayoutUI;
             c->SetAttribute(L"vscrollbar", L"true");
             c->SetAttribute(L"inset", L"3,5,2,4");
             for (int i = 0; i < 60; ++i) AddPlaced(c, 0, 20 + i % 3 * 7, false, placed);
             return c;
         },
         false},
        {"horizontal layout",
         [](std::vector<Placed>& placed) {
             CContainerUI* c = new CHorizontalLayoutUI;
             c->SetAttribute(L"hscrollbar", L"true");
             for (int i = 0; i < 60; ++i) AddPlaced(c, 25 + i % 4 * 5, 0, false, placed);
             return c;
         },
         true},
        {"tile layout", [](std::vector<Placed>& placed) { return Tiles(placed, false); }, false},
        // Tops within a row differ: the places are not in order along either axis.
        {"tile layout, uneven paddings", [](std::vector<Placed>& placed) { return Tiles(placed, true); }, false},
    };
    for (const Case& tc : cases) {
        std::vector<Placed> placed;
        CContainerUI* root = tc.make(placed);
        Window win(root, 200, 150);
        RecordFirstPlaces(placed);
        const RECT view = root->GetClientPos();
        const int positions[] = {35, 400, 390, 100000, 7, 0};
        for (int pos : positions) {
            root->SetScrollPos(tc.horizontal ? SIZE{pos, 0} : SIZE{0, pos});
            const SIZE at = root->GetScrollPos();
            ExpectWhereScrolled(win, placed, at, SIZE{0, 0}, view, view,
                                std::string(tc.name) + " at " + std::to_string(pos));
        }
    }
}

// A scrolling view inside a scrolling view: the inner view moves with the outer one's content,
// its children with both positions, and the pointer and the paint find each where it shows.
TEST(ContainerScroll, NestedViewsPlaceHitAndPaintEveryChildWhereBothPositionsPutIt)
{
    std::vector<Placed> placed;
    CVerticalLayoutUI* outer = new CVerticalLayoutUI;
    outer->SetAttribute(L"vscrollbar", L"true");
    for (int i = 0; i < 3; ++i) AddPlaced(outer, 0, 40, false, placed);
    CVerticalLayoutUI* inner = new CVerticalLayoutUI;
    inner->SetAttribute(L"vscrollbar", L"true");
    inner->SetFixedHeight(100);
    outer->Add(inner);
    for (int i = 0; i < 30; ++i) AddPlaced(inner, 0, 20, true, placed);
    for (int i = 0; i < 20; ++i) AddPlaced(outer, 0, 40, false, placed);
    Window win(outer, 200, 150);
    RecordFirstPlaces(placed);
    const RECT view = outer->GetClientPos();
    const RECT firstInner = inner->GetClientPos();

    struct Step
    {
        bool innerView;
        int pos;
    };
    // Inner content scrolled while the inner view is in view, partly out of it and out of it.
    const Step steps[] = {{true, 70},  {false, 50}, {false, 150}, {true, 300},   {false, 0},
                          {true, 10},  {false, 160}, {true, 200},  {false, 10000}, {true, 10000},
                          {false, 60}, {true, 0}};
    for (const Step& st : steps) {
        (st.innerView ? static_cast<CContainerUI*>(inner) : outer)->SetScrollPos(SIZE{0, st.pos});
        const SIZE o = outer->GetScrollPos();
        const SIZE i = inner->GetScrollPos();
        RECT innerView = firstInner;
        ::OffsetRect(&innerView, 0, -o.cy);
        ExpectWhereScrolled(win, placed, o, i, view, innerView,
                            (st.innerView ? "inner " : "outer ") + std::to_string(st.pos));
        RECT innerAt = firstInner;
        ::OffsetRect(&innerAt, 0, -o.cy);
        EXPECT_TRUE(SameRect(innerAt, inner->GetClientPos()));
    }
}

// A scrolled container at a DPI: every size of the layout scaled as the plug-in scales it.
class ContainerScrollDpi : public ::testing::TestWithParam<int>
{
protected:
    int S(int v) const { return ::MulDiv(v, GetParam(), 96); }
};

std::wstring Band(int index)
{
    return L"file='" + ControlsTest::Fixture(L"scroll8.png") + L"' source='" + std::to_wstring(index * 8) + L",0," +
           std::to_wstring(index * 8 + 8) + L",8'";
}

TEST_P(ContainerScrollDpi, ContentMovesByTheScrolledAmountAndTheBarShowsItsPictures)
{
    const std::wstring style = L"width=\"" + std::to_wstring(S(12)) + L"\" bknormalimage=\"" + Band(0) +
                               L"\" thumbnormalimage=\"" + Band(2) + L"\" button1normalimage=\"" + Band(5) +
                               L"\" button2normalimage=\"" + Band(6) + L"\" railnormalimage=\"" + Band(7) + L"\"";
    Scrolled s(10, S(40), S(200), S(120), style.c_str());
    CScrollBarUI* bar = s.bar();
    ASSERT_TRUE(bar->IsVisible());
    ASSERT_EQ(S(12), bar->GetFixedWidth());
    EXPECT_EQ(S(400) - S(120), bar->GetScrollRange());
    const RECT client = s.root->GetClientPos();
    EXPECT_EQ(S(200) - S(12), client.right);

    const int x = S(20);
    Snapshot before(s.win->hwnd());
    const int amounts[] = {S(50), s.Step()};
    int scrolled = 0;
    for (int amount : amounts) {
        if (scrolled == 0) s.root->SetScrollPos(SIZE{0, amount});
        else s.Wheel(-WHEEL_DELTA);
        scrolled += amount;
        ASSERT_EQ(scrolled, s.Pos());
        s.win->Paint();
        Snapshot after(s.win->hwnd());
        int differing = 0;
        for (int y = 0; y + scrolled < client.bottom; ++y) differing += after.At(x, y) != before.At(x, y + scrolled);
        EXPECT_EQ(0, differing) << "scrolled by " << scrolled;
    }

    Snapshot shot(s.win->hwnd());
    const RECT thumb = bar->GetThumbRect();
    const int mid = (bar->GetPos().left + bar->GetPos().right) / 2;
    EXPECT_EQ(0xFFFF00u, shot.At(mid, bar->GetButton1Rect().top + S(6)));
    EXPECT_EQ(0x00FFFFu, shot.At(mid, bar->GetButton2Rect().top + S(6)));
    EXPECT_EQ(0xFF0000u, shot.At(mid, thumb.top + 1));
    EXPECT_EQ(0xFF00FFu, shot.At(mid, (thumb.top + thumb.bottom) / 2));
    EXPECT_EQ(0x202020u, shot.At(mid, thumb.bottom + 1));

    s.root->ScrollToBottom();
    s.win->Paint();
    Snapshot end(s.win->hwnd());
    EXPECT_EQ(client.bottom, s.rows.back()->GetPos().bottom);
    EXPECT_EQ(Scrolled::RowColor(9) & 0xFFFFFF, end.At(x, client.bottom - 1));
}

// A wrapped text in a view with an inset and a bar whose rail is not painted (a license or a log):
// the first lines wrap beside the bar, not under it, and content scrolled by part of a line shows
// only inside the inset.
TEST_P(ContainerScrollDpi, ScrolledTextStaysInsideTheInsetAndBesideTheBar)
{
    const DWORD white = 0xFFFFFF;
    CVerticalLayoutUI* view = new CVerticalLayoutUI;
    view->SetInset(RECT{S(14), S(10), S(6), S(10)});
    view->SetBkColor(0xFF000000u | white);
    view->SetAttribute(L"vscrollbar", L"true");
    const std::wstring style = L"width=\"" + std::to_wstring(S(8)) +
                               L"\" showbutton1=\"false\" showbutton2=\"false\" thumbcolor=\"#FF2040C0\"";
    view->SetAttribute(L"vscrollbarstyle", style.c_str());
    CTextUI* text = new CTextUI;
    text->SetAttribute(L"showhtml", L"true");
    text->SetTextColor(0xFF000000);
    std::wstring words;
    for (int i = 0; i < 60; ++i) words += L"Wwww mmmm ";
    view->Add(text);
    Window win(view, S(240), S(120));
    // The text comes after the first layout, as a page's text does when the page shows.
    text->SetText(words.c_str());
    win.Paint();
    CScrollBarUI* bar = view->GetVerticalScrollBar();
    ASSERT_TRUE(bar->IsVisible());
    const RECT item = view->GetPos();
    const RECT client = view->GetClientPos();
    const RECT rail = bar->GetPos();
    EXPECT_LE(text->GetPos().right, rail.left);

    // Nothing but the thumb is painted over the rail, beside the first lines as further down.
    auto inkBesideThumb = [&](const Snapshot& shot) {
        const RECT thumb = bar->GetThumbRect();
        int n = 0;
        for (int y = rail.top; y < rail.bottom; ++y) {
            if (y >= thumb.top && y < thumb.bottom) continue;
            for (int x = rail.left; x < rail.right; ++x) n += shot.At(x, y) != white;
        }
        return n;
    };
    Snapshot top(win.hwnd());
    EXPECT_EQ(0, inkBesideThumb(top));

    // Part of a line scrolled out at the top: the inset bands stay the view's own.
    view->SetScrollPos(SIZE{0, S(7)});
    win.Paint();
    Snapshot scrolled(win.hwnd());
    EXPECT_EQ(0, inkBesideThumb(scrolled));
    EXPECT_EQ(0, scrolled.CountOther(RECT{item.left, item.top, rail.left, client.top}, white));
    EXPECT_EQ(0, scrolled.CountOther(RECT{item.left, client.bottom, rail.left, item.bottom}, white));
    // The text itself shows in the client area.
    EXPECT_LT(0, scrolled.CountOther(client, white));
}

INSTANTIATE_TEST_SUITE_P(Dpi, ContainerScrollDpi, ::testing::Values(96, 144));

} // namespace
