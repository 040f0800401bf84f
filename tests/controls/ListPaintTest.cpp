// Lists painted in real windows at 96 and 144 DPI: alternate backgrounds and the state colours'
// priority, grid lines, rows in columns that follow a header drag, the column limit, links in
// rows, and rows hit and painted where they are after scrolling.
#include <gtest/gtest.h>

#include <cwchar>
#include <functional>
#include <string>
#include <vector>

#include "tests/controls/ListTestHost.h"
#include "ui/controls/Label.h"
#include "ui/controls/ScrollBar.h"

using namespace SkinUI;
using ControlsTest::Snapshot;
using ListTest::BuiltList;
using ListTest::Px;
using ListTest::Scaled;

namespace {

// Pixels are compared as 0xRRGGBB with no alpha byte, so a row given the attribute "#FFC00000"
// must read back as 0xC00000.
const DWORD kWhite = 0xFFFFFF;
const DWORD kRed = 0xC00000;
const DWORD kGreen = 0x00C000;
const DWORD kBlue = 0x0000C0;
const DWORD kGrey = 0x808080;
const DWORD kBlack = 0x000000;

} // namespace

TEST(ListPaintSerial, AlternateBackgroundsAndStatePriorityAt96And144Dpi)
{
    for (int dpi : {96, 144}) {
        SCOPED_TRACE(testing::Message() << dpi << " DPI");
        // Sizes put into the markup and sizes used for probing are both scaled by the DPI: 20
        // stays 20 at 96 and becomes 30 at 144. The line size is passed as this very number, so
        // its rounding cannot differ between the layout and the probes.
        const int h = Px(20, dpi);
        const int line = Px(1, dpi);
        std::wstring rows;
        for (int i = 0; i < 7; ++i) rows += i == 3 ? L"<ListLabelElement visible=\"false\"/>" : L"<ListLabelElement/>";
        BuiltList t(L"header=\"hidden\" bkcolor=\"#FFFFFFFF\" itemheight=\"" + Scaled(20, dpi) +
                        L"\" itemaltbk=\"true\" itembkcolor=\"#FFC00000\" itemhotbkcolor=\"#FF00C000\" "
                        L"itemselectedbkcolor=\"#FF0000C0\" itemdisabledbkcolor=\"#FF808080\" itemhlinesize=\"" +
                        std::to_wstring(line) + L"\" itemhlinecolor=\"#FF000000\"",
                    rows, Px(300, dpi), Px(220, dpi));
        ASSERT_NE(nullptr, t.list);
        const int x = Px(150, dpi);
        // Shown rows in order (the hidden row 3 does not count) and the middle of each.
        const int shown[] = {0, 1, 2, 4, 5, 6};
        // Each shown row takes its height plus one line below it. At 96 DPI the middle of shown
        // row 1 is 1 * 21 + 10 = 31.
        auto middle = [&](int k) { return k * (h + line) + h / 2; };
        // Takes one expected colour per shown row, counted without the hidden one. It paints
        // first, so the snapshot holds the state set just before the call.
        auto check = [&](const char* what, const std::vector<DWORD>& colors) {
            SCOPED_TRACE(what);
            t.win->Paint();
            Snapshot snap(t.win->hwnd());
            for (int k = 0; k < 6; ++k) {
                EXPECT_EQ(colors[static_cast<size_t>(k)], snap.At(x, middle(k))) << "shown row " << k;
                // The hidden row takes up neither height nor a line: row 4 is the fourth one shown
                // and starts at 3 * 21 = 63 at 96 DPI, not at 84.
                EXPECT_EQ(k * (h + line), t.Row(shown[k])->GetPos().top) << k;
                // One line in each gap, in the line colour.
                EXPECT_EQ(kBlack, snap.At(x, k * (h + line) + h + line / 2)) << "line under shown row " << k;
            }
        };
        // The alternation counts shown rows, not indices. Row 4 has an even index but is shown
        // fourth, so it gets no item colour and the list's white shows through; by index it would
        // be red.
        check("plain", {kRed, kWhite, kRed, kWhite, kRed, kWhite});
        // Shown row 1 has no item colour of its own in the plain state, so green here proves that
        // the hot colour also reaches the rows left out by the alternation.
        t.win->Move(x, middle(1));
        check("hot over the alternate row", {kRed, kGreen, kRed, kWhite, kRed, kWhite});
        // Before the hidden row, index and shown position agree, so index 2 is also the third
        // entry of the expected colours. The mouse then moves onto it, which makes it selected and
        // hot at once and returns row 1 to white.
        t.list->SelectItem(2);
        t.win->Move(x, middle(2));
        check("selected over hot", {kRed, kWhite, kBlue, kWhite, kRed, kWhite});
        // The mouse has not moved since the last check and nothing else was selected, so the grey
        // has to win over both earlier states.
        t.Row(2)->SetEnabled(false);
        check("disabled over selected", {kRed, kWhite, kGrey, kWhite, kRed, kWhite});
        // The six rows end at 6 * 21 = 126 at 96 DPI, so this point lies below them all.
        t.win->Move(0, Px(219, dpi));
    }
}

TEST(ListPaint, ALabelRowTakesTheItemHeightOrItsFontsLine)
{
    BuiltList a(L"header=\"hidden\" itemheight=\"30\"", L"<ListLabelElement text=\"x\"/>");
    ASSERT_NE(nullptr, a.list);
    EXPECT_EQ(30, a.Row(0)->GetHeight());
    BuiltList b(L"header=\"hidden\"", L"<ListLabelElement text=\"x\"/>");
    ASSERT_NE(nullptr, b.list);
    // Without an item height the row is the default font's line plus 8. The expectation is read
    // from the manager because the font's metrics depend on the system.
    const int fontLine = b.win->pm().GetDefaultFontInfo()->tm.tmHeight + 8;
    EXPECT_EQ(fontLine, b.Row(0)->GetHeight());
}

namespace {

// Builds a header with equal columns, 80 wide with a 4-wide separator at 96 DPI. Three of them
// take 240 and fit the 300-wide windows used here. The extra text is put into each item as further
// attributes.
std::wstring Header(int dpi, int count = 3, const wchar_t* extra = L"")
{
    std::wstring header = L"<ListHeader>";
    for (int i = 0; i < count; ++i) {
        header += L"<ListHeaderItem text=\"H" + std::to_wstring(i) + L"\" width=\"" + Scaled(80, dpi) +
                  L"\" sepwidth=\"" + Scaled(4, dpi) + L"\" " + extra + L"/>";
    }
    return header + L"</ListHeader>";
}

} // namespace

TEST(ListColumnsSerial, HeaderDragResizesTheColumnAndTheRowsFollowAt96And144Dpi)
{
    for (int dpi : {96, 144}) {
        SCOPED_TRACE(testing::Message() << dpi << " DPI");
        std::wstring rows;
        // Cells are named by row and column, so "c12" is row 1, column 2. One digit for each keeps
        // the names distinct, which holds up to ten rows and ten columns.
        for (int i = 0; i < 3; ++i) {
            rows += L"<ListHBoxElement><Label name=\"c" + std::to_wstring(i) + L"0\"/><Label name=\"c" +
                    std::to_wstring(i) + L"1\"/><Label name=\"c" + std::to_wstring(i) + L"2\"/></ListHBoxElement>";
        }
        BuiltList t(L"itemheight=\"" + Scaled(20, dpi) + L"\"", Header(dpi) + rows, Px(300, dpi), Px(200, dpi));
        ASSERT_NE(nullptr, t.list);
        CListHeaderUI* header = t.list->GetHeader();
        ASSERT_NE(nullptr, header);
        ASSERT_EQ(3, t.list->GetListStyle()->columnCount);
        CControlUI* head0 = header->GetItemAt(0);
        CControlUI* head1 = header->GetItemAt(1);
        auto cell = [&](int row, int col) {
            return t.win->pm().FindControlByName((L"c" + std::to_wstring(row) + std::to_wstring(col)).c_str());
        };
        for (int r = 0; r < 3; ++r) {
            EXPECT_EQ(head1->GetPos().left, cell(r, 1)->GetPos().left) << r;
            EXPECT_EQ(head0->GetPos().right, cell(r, 0)->GetPos().right) << r;
        }
        // A press in the middle of a head reports "headerclick".
        const int hy = (head0->GetPos().top + head0->GetPos().bottom) / 2;
        // The press lands 40 into a head 80 wide, far from the separator at its right end, so it
        // counts as a click and not as the start of a drag.
        t.win->Click(head0->GetPos().left + Px(40, dpi), hy);
        EXPECT_EQ((std::vector<std::wstring>{L"headerclick:0:0"}), t.log.entries);

        // Drag the separator of the first head to the right: the column and every row follow.
        const int sepX = head0->GetPos().right - Px(2, dpi);
        t.win->Move(sepX, hy);
        t.win->Down(sepX, hy);
        t.win->Move(sepX + Px(30, dpi), hy);
        t.win->Up(sepX + Px(30, dpi), hy);
        t.win->Paint();
        // The single move carries the whole distance: 80 + 30 = 110 at 96 DPI, 120 + 45 = 165 at
        // 144. The sizes are read after a paint, so that the layout has caught up with the drag.
        EXPECT_EQ(Px(80, dpi) + Px(30, dpi), head0->GetWidth());
        EXPECT_EQ(head0->GetPos().right, head1->GetPos().left);
        for (int r = 0; r < 3; ++r) {
            EXPECT_EQ(head1->GetPos().left, cell(r, 1)->GetPos().left) << r;
            EXPECT_EQ(t.list->GetListStyle()->columns[1].left, cell(r, 1)->GetPos().left) << r;
        }
        // A step that would leave the column 16 wide or narrower is ignored.
        const int width = head0->GetWidth();
        const int sep2 = head0->GetPos().right - Px(2, dpi);
        t.win->Move(sep2, hy);
        t.win->Down(sep2, hy);
        // At 96 DPI the head is 110 wide and is pressed at 108 from its left edge. Moving to 10 is
        // a step of -98, which would leave 12. At 144 DPI it is 165 - 152 = 13. Both fall under
        // the limit, so the width must stay as it was.
        t.win->Move(head0->GetPos().left + 10, hy);
        t.win->Up(head0->GetPos().left + 10, hy);
        t.win->Paint();
        EXPECT_EQ(width, head0->GetWidth());
    }
}

TEST(ListColumns, TheHeaderAndTheCellsFollowHorizontalScrolling)
{
    std::wstring header = L"<ListHeader>";
    for (int i = 0; i < 3; ++i) header += L"<ListHeaderItem width=\"150\"/>";
    header += L"</ListHeader>";
    std::wstring rows;
    for (int i = 0; i < 3; ++i) rows += L"<ListHBoxElement><Label/><Label name=\"cell" + std::to_wstring(i) + L"\"/><Label/></ListHBoxElement>";
    BuiltList t(L"itemheight=\"20\" hscrollbar=\"true\" vscrollbar=\"true\"", header + rows, 300, 200);
    ASSERT_NE(nullptr, t.list);
    CScrollBarUI* hbar = t.list->GetHorizontalScrollBar();
    ASSERT_NE(nullptr, hbar);
    ASSERT_TRUE(hbar->IsVisible());
    // The range is what does not fit: three columns of 150 make 450, less the width of the body's
    // client area.
    EXPECT_EQ(450 - t.list->GetBody()->GetClientPos().right + t.list->GetBody()->GetClientPos().left,
              hbar->GetScrollRange());
    CControlUI* head1 = t.list->GetHeader()->GetItemAt(1);
    const int left = head1->GetPos().left;
    // The second pass sets the same position again and forces a new layout. That layout must apply
    // the offset exactly once: heads and cells stay at left - 40 and do not drift to left - 80.
    for (bool relayout : {false, true}) {
        SCOPED_TRACE(relayout ? "after a new layout" : "after the scroll");
        t.list->SetScrollPos(SIZE{40, 0});
        if (relayout) t.list->NeedUpdate();
        t.win->Paint();
        EXPECT_EQ(40, t.list->GetScrollPos().cx);
        EXPECT_EQ(left - 40, head1->GetPos().left);
        EXPECT_EQ(left - 40, t.list->GetListStyle()->columns[1].left);
        for (int i = 0; i < 3; ++i) {
            CControlUI* cell = t.win->pm().FindControlByName((L"cell" + std::to_wstring(i)).c_str());
            EXPECT_EQ(left - 40, cell->GetPos().left) << i;
        }
    }
    // Going back must restore the exact starting place, so no part of the offset may stay behind
    // in the heads.
    t.list->ScrollToLeft();
    t.win->Paint();
    EXPECT_EQ(left, head1->GetPos().left);
}

TEST(ListColumns, SixtyFourColumnsAtMostAndLinesBetweenThem)
{
    std::wstring many = L"<ListHeader>";
    for (int i = 0; i < 70; ++i) many += L"<ListHeaderItem width=\"20\"/>";
    many += L"</ListHeader>";
    BuiltList wide(L"itemheight=\"20\" hscrollbar=\"true\"", many + L"<ListTextElement/>", 400, 200);
    ASSERT_NE(nullptr, wide.list);
    // The header keeps all its items; only the list's column table is cut off. Index 63 is
    // therefore the last one that is valid in the table, and rows are 64 * 20 = 1280 wide, not
    // 1400.
    EXPECT_EQ(70, wide.list->GetHeader()->GetCount());
    EXPECT_EQ(64, wide.list->GetListStyle()->columnCount);
    EXPECT_EQ(wide.list->GetHeader()->GetItemAt(63)->GetPos().right, wide.list->GetListStyle()->columns[63].right);
    // The rows span the 64 columns.
    EXPECT_EQ(64 * 20, wide.Row(0)->GetWidth());

    // Three columns and vertical line size 1: two lines, none after the last column.
    BuiltList t(L"itemheight=\"20\" itemvlinesize=\"1\" itemvlinecolor=\"#FF000000\" bkcolor=\"#FFFFFFFF\"",
                Header(96) + L"<ListTextElement/>", 300, 200);
    ASSERT_NE(nullptr, t.list);
    t.win->Paint();
    Snapshot snap(t.win->hwnd());
    const ListStyle* style = t.list->GetListStyle();
    const int y = (t.Row(0)->GetPos().top + t.Row(0)->GetPos().bottom) / 2;
    // A column's right edge is exclusive, so the line is the first pixel after the column: 80 and
    // 160 from the start of the first column.
    EXPECT_EQ(kBlack, snap.At(style->columns[0].right, y));
    EXPECT_EQ(kBlack, snap.At(style->columns[1].right, y));
    // Both sides of the last edge are probed, 240 and 239 from the start, so a line drawn just
    // inside the third column would be noticed too.
    EXPECT_EQ(kWhite, snap.At(style->columns[2].right, y));
    EXPECT_EQ(kWhite, snap.At(style->columns[2].right - 1, y));
}

TEST(ListColumns, ATextRowWithoutColumnTextsShowsItsTextInTheFirstColumn)
{
    BuiltList t(L"itemheight=\"24\" bkcolor=\"#FFFFFFFF\" itemtextcolor=\"#FF000000\"",
                Header(96) + L"<ListTextElement text=\"Documentation\"/><ListTextElement text=\"Docs\"/>", 300, 200);
    ASSERT_NE(nullptr, t.list);
    // Only column 1 gets a text. Column 0 must then stay empty instead of falling back to the
    // row's own "Docs".
    static_cast<CListTextElementUI*>(t.Row(1))->SetColumnText(1, L"Second");
    t.win->Paint();
    Snapshot snap(t.win->hwnd());
    const ListStyle* style = t.list->GetListStyle();
    // Counts the pixels in one cell that differ from the white background. No grid lines or state
    // colours are set here, so what it finds is text.
    auto inked = [&](int row, int col) {
        const RECT& r = t.Row(row)->GetPos();
        return snap.CountOther(RECT{style->columns[col].left, r.top, style->columns[col].right, r.bottom}, kWhite);
    };
    EXPECT_GT(inked(0, 0), 0);
    EXPECT_EQ(0, inked(0, 1));
    // Once column texts are set, they are what the columns show.
    EXPECT_EQ(0, inked(1, 0));
    EXPECT_GT(inked(1, 1), 0);
}

namespace {

// Four links in every column's text.
struct LinkTexts : IListTextProviderUI
{
    // The same literal answers for each row and column. It has static storage, so the pointer
    // stays valid after the return.
    LPCWSTR GetItemText(CControlUI*, int, int) override { return L"{a}w{/a} {a}x{/a} {a}y{/a} {a}z{/a}"; }
};

} // namespace

TEST(ListLinksSerial, LinksAcrossColumnsStopAtEightAndReportTheirClick)
{
    // Declared before the list, whose provider it becomes by address, so that it is destroyed
    // after the list.
    LinkTexts texts;
    std::wstring header = L"<ListHeader>";
    for (int i = 0; i < 3; ++i) header += L"<ListHeaderItem width=\"90\"/>";
    header += L"</ListHeader>";
    BuiltList t(L"itemheight=\"24\" itemshowhtml=\"true\" itemalign=\"left\"", header + L"<ListTextElement/>", 300,
                200);
    ASSERT_NE(nullptr, t.list);
    // The provider is set after the list was built, so a new layout and a paint come before the
    // link rectangles are read: drawing the text is what records them.
    t.list->SetTextProvider(&texts);
    t.list->NeedUpdate();
    t.win->Paint();
    CListTextElementUI* row = static_cast<CListTextElementUI*>(t.Row(0));
    // Twelve links are drawn; the first eight are recorded, four per column.
    ASSERT_EQ(ListMaxLinks, row->GetLinkCount());
    const ListStyle* style = t.list->GetListStyle();
    for (int i = 0; i < ListMaxLinks; ++i) {
        const RECT rc = row->GetLinkRect(i);
        // Links are numbered through the columns in order: 0 to 3 lie in column 0, and 4 to 7 in
        // column 1.
        const RECT& col = style->columns[i / 4];
        EXPECT_GE(rc.left, col.left) << i;
        EXPECT_LE(rc.right, col.right) << i;
        EXPECT_LT(rc.left, rc.right) << i;
    }
    EXPECT_EQ(0x6u, row->GetControlFlags());

    // A click on a recorded link reports it (after the row's own click and selection).
    const RECT link5 = row->GetLinkRect(5);
    t.win->Click((link5.left + link5.right) / 2, (link5.top + link5.bottom) / 2);
    EXPECT_EQ((std::vector<std::wstring>{L"itemclick:0:0", L"itemselect:0:-1", L"link:5:0"}), t.log.entries);
    // The links of the third column were not recorded: a click there is only a row click.
    t.log.Clear();
    const RECT first = row->GetLinkRect(0);
    // Each column draws the same text, so the first link sits at the same offset in all three.
    // This point is 2 pixels into what would be link 8. The row is already selected, which is why
    // no "itemselect" follows the click.
    t.win->Click(style->columns[2].left + (first.left - style->columns[0].left) + 2, (first.top + first.bottom) / 2);
    EXPECT_EQ((std::vector<std::wstring>{L"itemclick:0:0"}), t.log.entries);
}

TEST(ListScrollSerial, RowsAreHitAndPaintedWhereTheyAreAfterScrolling)
{
    // 200 rows of their own colour, 20 high, in a body 100 high: after each scroll the rows in
    // view lie at their places, are painted there and are the ones a click selects.
    std::wstring rows;
    for (int i = 0; i < 200; ++i) {
        wchar_t color[16];
        // The red byte is the index itself, so all 200 colours differ and a wrong row cannot pass.
        // Row 100 gives 0x64 and 700 % 256 = 0xBC, thus "#FF64BC40".
        swprintf(color, 16, L"#FF%02X%02X40", i % 256, (i * 7) % 256);
        rows += std::wstring(L"<ListContainerElement bkcolor=\"") + color + L"\"/>";
    }
    BuiltList t(L"header=\"hidden\" itemheight=\"20\" vscrollbar=\"true\" height=\"100\"", rows, 300, 200);
    ASSERT_NE(nullptr, t.list);
    CScrollBarUI* bar = t.list->GetVerticalScrollBar();
    ASSERT_NE(nullptr, bar);
    ASSERT_EQ(200 * 20 - 100, bar->GetScrollRange());

    auto pageDown = [&] { t.list->PageDown(); };
    auto toEnd = [&] { t.list->ScrollToBottom(); };
    auto toTop = [&] { t.list->ScrollToTop(); };
    // 1234 is no multiple of 20, so the first row in view, 61, is cut: its top lies 14 above the
    // view.
    auto odd = [&] { t.list->SetScrollPos(SIZE{0, 1234}); };
    auto lineUp = [&] { t.list->LineUp(); };
    // The order matters, as each step starts where the one before ended, clicks included: the line
    // up begins near the odd place and not at a row's edge.
    const struct
    {
        const char* name;
        std::function<void()> scroll;
    } steps[] = {{"page down", pageDown}, {"page down", pageDown}, {"to the end", toEnd}, {"odd place", odd},
                 {"line up", lineUp},     {"to the top", toTop},   {"page down", pageDown}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        s.scroll();
        t.win->Paint();
        const int pos = t.list->GetScrollPos().cy;
        const int top = t.list->GetBody()->GetPos().top;
        Snapshot snap(t.win->hwnd());
        // Five probes, one per 20 pixels of the view. At position 1234 the first one gives (5 +
        // 1234) / 20 = 61; at the end, 3900, the last one gives (85 + 3900) / 20 = 199, still a
        // valid row.
        for (int y = top + 5; y < top + 100; y += 20) {
            const int index = (y - top + pos) / 20;
            ASSERT_LT(index, 200);
            EXPECT_EQ(top + index * 20 - pos, t.Row(index)->GetPos().top) << index;
            EXPECT_EQ(t.Row(index)->GetBkColor() & 0xFFFFFF, snap.At(50, y)) << index;
        }
        // A click selects the row under it (which may scroll a row cut by the view's edge into it).
        for (int y = top + 5; y < top + 100; y += 20) {
            // The position is read again before each click, since the previous click may have
            // scrolled. A value kept from the start of the step could name the wrong row.
            const int index = (y - top + t.list->GetScrollPos().cy) / 20;
            t.win->Click(50, y);
            t.win->Paint();
            EXPECT_EQ(index, t.list->GetSelectedIndex()) << y;
        }
    }
}
