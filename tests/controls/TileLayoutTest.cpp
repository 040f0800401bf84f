/*
 * Checks how a tile layout splits its width into columns, places children cell by cell and reports
 * the size it needs for scrolling. A table drives most of it: each case fills a fresh TileProbe,
 * lays it out once through SetPos and compares the columns, the needed size and chosen child
 * rectangles. The probe gets the needed size by overriding the call the layout makes to update its
 * scroll bars. The other tests cover attributes and setters, and scrolling with a real bar in a
 * window.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/controls/BasicControlsHost.h"
#include "tests/controls/ControlTestUtil.h"
#include "ui/controls/ScrollBar.h"
#include "ui/controls/TileLayout.h"

using namespace SkinUI;
using ControlTest::Rc;
using ControlTest::SameRect;

namespace {

std::string Show(const RECT& rc)
{
    return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + "," +
           std::to_string(rc.bottom);
}

// A tile layout that records what it reports to its scroll bars.
class TileProbe : public CTileLayoutUI
{
public:
    // Keeps the numbers, then passes them on unchanged, so the layout under test behaves as it
    // would without the probe.
    void UpdateScrollBars(RECT rc, int cxRequired, int cyRequired) override
    {
        widthNeeded = cxRequired;
        heightNeeded = cyRequired;
        CTileLayoutUI::UpdateScrollBars(rc, cxRequired, cyRequired);
    }
    // Starts at -1 because 0 is a valid answer, as with no children; -1 left over means nothing
    // was reported.
    int widthNeeded = -1;
    int heightNeeded = -1;
};

TEST(TileLayout, CellsForWidthsItemSizesColumnsAndHiddenChildren)
{
    // A child by its order of adding, and the rectangle it should get with the layout's corner at
    // 0,0.
    struct Placed
    {
        int index;
        RECT rc;
    };
    struct Case
    {
        const char* what;
        int width;
        int count;
        // Runs after the children are added and before the layout is placed, so it may change
        // either.
        std::function<void(TileProbe&, std::vector<CControlUI*>&)> setup;
        int columns;
        int widthNeeded;
        int heightNeeded;
        std::vector<Placed> placed;
    };
    const auto itemSize = [](int cx, int cy) {
        return [cx, cy](TileProbe& t, std::vector<CControlUI*>&) { t.SetItemSize(SIZE{cx, cy}); };
    };
    // Cases that set no item size expect cells of 80 x 80. In the first case 250 holds three such
    // columns; the 10 pixels left over make two gaps of 5, so columns start at 0, 85 and 170, and
    // seven children need three rows, 240 high. With a fixed gap of 10 three columns would need
    // 260, so only two fit.
    const std::vector<Case> cases = {
        {"250 wide, 80 x 80: three columns, gap 5", 250, 7, itemSize(80, 80), 3, 250, 240,
         {{1, Rc(85, 0, 165, 80)}, {2, Rc(170, 0, 250, 80)}, {6, Rc(0, 160, 80, 240)}}},
        {"item width 0: one column", 250, 3, itemSize(0, 80), 1, 0, 240, {{1, Rc(0, 80, 0, 160)}}},
        {"negative item width: one column", 250, 2, itemSize(-10, 80), 1, 0, 160, {{1, Rc(0, 80, 0, 160)}}},
        {"narrower than a cell: one column", 60, 2, itemSize(80, 80), 1, 80, 160, {{1, Rc(0, 80, 80, 160)}}},
        {"four columns, six children", 250, 6,
         [](TileProbe& t, std::vector<CControlUI*>&) {
             // Four cells of 50 leave 50 pixels for three gaps: 16 each, with the remainder of 2
             // dropped. The last column starts at 3 * 66 = 198 and the needed width is 248, not
             // 250.
             t.SetItemSize(SIZE{50, 50});
             t.SetColumns(4);
         },
         4, 3 * 16 + 4 * 50, 100, {{3, Rc(198, 0, 248, 50)}, {5, Rc(66, 50, 116, 100)}}},
        {"a hidden third child keeps its cell", 250, 5,
         [](TileProbe&, std::vector<CControlUI*>& kids) { kids[2]->SetVisible(false); }, 3, 250, 160,
         {{3, Rc(0, 80, 80, 160)}, {4, Rc(85, 80, 165, 160)}}},
        {"rows follow the last child placed, not the visible count", 250, 4,
         [](TileProbe&, std::vector<CControlUI*>& kids) {
             // Two children are visible, which would fit in one row, but child 3 still sits in the
             // fourth cell and so opens a second row.
             kids[1]->SetVisible(false);
             kids[2]->SetVisible(false);
         },
         3, 250, 160, {{3, Rc(0, 80, 80, 160)}}},
        {"columns used follow the cells placed", 250, 4,
         [](TileProbe& t, std::vector<CControlUI*>& kids) {
             // Four columns and gaps of 10 need 350, more than the 250 given. Child 3 sits at 3 *
             // 90 = 270, and the full width is reported although the first two cells are empty.
             t.SetColumns(4);
             t.SetChildPadding(10);
             kids[0]->SetVisible(false);
             kids[1]->SetVisible(false);
         },
         4, 4 * 80 + 3 * 10, 80, {{3, Rc(270, 0, 350, 80)}}},
        {"a fixed gap leaves room for it between the columns", 250, 3,
         [](TileProbe& t, std::vector<CControlUI*>&) { t.SetChildPadding(10); }, 2, 250, 160,
         {{1, Rc(90, 0, 170, 80)}, {2, Rc(0, 80, 80, 160)}}},
        {"padding taken off the cell once", 250, 1,
         [](TileProbe&, std::vector<CControlUI*>& kids) { kids[0]->SetPadding(Rc(4, 4, 4, 4)); }, 3, 250, 80,
         {{0, Rc(4, 4, 76, 76)}}},
        {"padding and centring of a narrower child", 250, 1,
         [](TileProbe& t, std::vector<CControlUI*>& kids) {
             // The padding leaves 4 to 76 of the cell on both axes. Centring 40 in those 72 pixels
             // gives a left edge of 4 + 16 = 20; aligning 30 to the bottom gives a top of 76 - 30
             // = 46.
             kids[0]->SetPadding(Rc(4, 4, 4, 4));
             kids[0]->SetMaxWidth(40);
             kids[0]->SetMaxHeight(30);
             t.SetAttribute(L"childalign", L"center");
             t.SetAttribute(L"childvalign", L"bottom");
         },
         3, 250, 80, {{0, Rc(20, 46, 60, 76)}}},
        {"a floating child keeps its cell empty", 250, 3,
         [](TileProbe&, std::vector<CControlUI*>& kids) { kids[0]->SetFloat(true); }, 3, 250, 80,
         {{1, Rc(85, 0, 165, 80)}, {2, Rc(170, 0, 250, 80)}}},
        {"row gap", 250, 4, [](TileProbe& t, std::vector<CControlUI*>&) { t.SetAttribute(L"childvpadding", L"10"); },
         3, 250, 170, {{3, Rc(0, 90, 80, 170)}}},
        {"no children", 250, 0, itemSize(80, 80), 1, 0, 0, {}},
    };
    for (const Case& c : cases) {
        TileProbe tile;
        tile.SetDelayedDestroy(false);
        std::vector<CControlUI*> kids;
        for (int i = 0; i < c.count; ++i) {
            kids.push_back(new CControlUI);
            tile.Add(kids.back());
        }
        c.setup(tile, kids);
        // A height of 400 is above the tallest need in the table, 240, so the rows always fit.
        tile.SetPos(Rc(0, 0, c.width, 400));
        EXPECT_EQ(c.columns, tile.GetColumnsInUse()) << c.what;
        EXPECT_EQ(c.widthNeeded, tile.widthNeeded) << c.what;
        EXPECT_EQ(c.heightNeeded, tile.heightNeeded) << c.what;
        for (const Placed& p : c.placed) {
            EXPECT_TRUE(SameRect(p.rc, kids[p.index]->GetPos())) << c.what << ": child " << p.index << " at "
                                                                 << Show(kids[p.index]->GetPos());
        }
    }
}

TEST(TileLayout, AttributesAndSetters)
{
    CTileLayoutUI tile;
    EXPECT_STREQ(L"TileLayout", tile.GetClass());
    EXPECT_EQ(&tile, tile.GetInterface(L"TileLayout"));
    EXPECT_NE(nullptr, tile.GetInterface(L"Container"));
    tile.SetAttribute(L"itemsize", L"30,40");
    EXPECT_EQ(30, tile.GetItemSize().cx);
    EXPECT_EQ(40, tile.GetItemSize().cy);
    tile.SetAttribute(L"columns", L"3");
    tile.SetAttribute(L"columns", L"-2"); // ignored
    EXPECT_EQ(3, tile.GetColumns());
    // A negative gap reads back as 0, so rows cannot overlap.
    tile.SetAttribute(L"childvpadding", L"-4");
    EXPECT_EQ(0, tile.GetChildVPadding());
}

TEST(TileLayout, ScrollsToItsLastRow)
{
    CTileLayoutUI* tile = new CTileLayoutUI;
    tile->SetAttribute(L"vscrollbar", L"true");
    tile->SetAttribute(L"itemsize", L"60,50");
    for (int i = 0; i < 20; ++i) {
        CControlUI* c = new CControlUI;
        c->SetBkColor(0xFF0000FF);
        tile->Add(c);
    }
    ControlsTest::Window win(tile, 200, 120);
    CScrollBarUI* bar = tile->GetVerticalScrollBar();
    ASSERT_TRUE(bar->IsVisible());
    // 184 wide: three columns; 20 children: seven rows of 50.
    EXPECT_EQ(3, tile->GetColumnsInUse());
    // The range is the part that does not fit, 230 pixels, which is also the scroll position at
    // the bottom.
    EXPECT_EQ(350 - 120, bar->GetScrollRange());
    tile->ScrollToBottom();
    EXPECT_EQ(120, tile->GetItemAt(19)->GetPos().bottom);
    tile->LineUp();
    EXPECT_LT(tile->GetScrollPos().cy, 230);
    // The step of LineUp is not fixed here. Whatever it is, the child moves down by as much as the
    // position drops: at 210 its bottom edge would be at 140.
    EXPECT_EQ(120 + 230 - tile->GetScrollPos().cy, tile->GetItemAt(19)->GetPos().bottom);
}

} // namespace
