// Linear layouts: fixed, estimated, stretched and bounded children, the remainder rule, paddings,
// alignment, nested layouts, floating children and the space reported to the scroll bars.
#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

#include "tests/controls/BasicControlsHost.h"
#include "ui/controls/HorizontalLayout.h"
#include "ui/controls/ScrollBar.h"
#include "ui/controls/VerticalLayout.h"

using namespace SkinUI;

namespace {

// A child whose EstimateSize answers a set size (or its fixed size when none is set).
class Probe : public CControlUI
{
public:
    // A negative cx is the mark for "not set"; cy is not looked at. An estimate such as {0, 40},
    // which ApplyVertical builds for a child without a fixed width, therefore counts as set and is
    // returned unchanged.
    SIZE estimate = {-1, -1};
    int estimateCalls = 0;
    SIZE EstimateSize(SIZE szAvailable) override
    {
        ++estimateCalls;
        if (estimate.cx < 0) return CControlUI::EstimateSize(szAvailable);
        return estimate;
    }
};

// Remembers what the layout reports to the scroll bars.
template <class Base>
class Reporting : public Base
{
public:
    // Starts at -1, a size that no table row expects, so a layout pass that reports nothing fails
    // the comparison even where the expected value is 0.
    SIZE required = {-1, -1};
    void UpdateScrollBars(RECT rc, int cxRequired, int cyRequired) override
    {
        // Taken down before the call is passed on to the base, which still has to run so that the
        // real scroll bar handling takes place.
        required = SIZE{cxRequired, cyRequired};
        Base::UpdateScrollBars(rc, cxRequired, cyRequired);
    }
};

// Describes a child without naming a direction: the same values become heights in ApplyVertical
// and widths in ApplyHorizontal. A zero size or limit means the setter is not called and the
// control keeps its own default.
struct ChildSetup
{
    int fixed = 0;     // fixed size along the axis
    int cross = 0;     // fixed size across the axis
    int minAxis = 0;   // minimum along the axis
    int maxAxis = 0;   // maximum along the axis (0: default)
    int estimate = -1; // estimated size along the axis (-1: the fixed size)
    // Unlike the sizes above, this is not turned with the axis: left, top, right and bottom mean
    // the same in both layouts.
    RECT padding = {0, 0, 0, 0};
    int minCross = 0;  // minimum across the axis
};

// One row of the tables below. Rows are filled by position, so adding a field or changing the
// order here means changing every row in both tests.
struct Case
{
    const char* name;
    SIZE size;          // the layout's size
    RECT inset;
    int childPadding;
    UINT align;         // child align (vertical layout) or child vertical align (horizontal)
    std::vector<ChildSetup> children;
    // One rectangle per child, in the order the children are added. The layout is placed at 0,0,
    // so these are also offsets from its corner.
    std::vector<RECT> expected;
    // The content without the inset: a 100 high layout with 20 and 40 inset reports 40. Across the
    // axis a child adds its paddings and its fixed or minimum size, so a row of purely stretched
    // children reports 0 there.
    SIZE required;      // reported to UpdateScrollBars
};

void ApplyVertical(Probe* p, const ChildSetup& s)
{
    if (s.fixed) p->SetFixedHeight(s.fixed);
    if (s.cross) p->SetFixedWidth(s.cross);
    if (s.minAxis) p->SetMinHeight(s.minAxis);
    if (s.maxAxis) p->SetMaxHeight(s.maxAxis);
    // Tested with >= 0 because -1 is the unset value here, while 0 would be a valid estimate. The
    // size across the axis goes in as cx, and its default of 0 is still accepted by Probe as a set
    // estimate.
    if (s.estimate >= 0) p->estimate = SIZE{s.cross, s.estimate};
    if (s.minCross) p->SetMinWidth(s.minCross);
    p->SetPadding(s.padding);
}

// Mirror of ApplyVertical with width and height exchanged; the estimate along the axis is now cx,
// the very member Probe tests to see whether an estimate was set.
void ApplyHorizontal(Probe* p, const ChildSetup& s)
{
    if (s.fixed) p->SetFixedWidth(s.fixed);
    if (s.cross) p->SetFixedHeight(s.cross);
    if (s.minAxis) p->SetMinWidth(s.minAxis);
    if (s.maxAxis) p->SetMaxWidth(s.maxAxis);
    if (s.estimate >= 0) p->estimate = SIZE{s.estimate, s.cross};
    if (s.minCross) p->SetMinHeight(s.minCross);
    p->SetPadding(s.padding);
}

// Builds a fresh layout for each row, so no size, alignment or child carries over to the next one.
// It needs no window: SetPos alone has to place the children and make the report to the scroll
// bars.
template <class Layout>
void RunCase(const Case& c, void (*apply)(Probe*, const ChildSetup&))
{
    SCOPED_TRACE(c.name);
    Reporting<Layout> layout;
    layout.SetInset(c.inset);
    layout.SetChildPadding(c.childPadding);
    // An ordinary run-time if, so both branches are compiled for both layouts and each class must
    // offer both setters. It only decides which direction the row's align value applies to.
    if (std::is_same<Layout, CVerticalLayoutUI>::value) layout.SetChildAlign(c.align);
    else layout.SetChildVAlign(c.align);
    std::vector<Probe*> probes;
    for (const ChildSetup& s : c.children) {
        Probe* p = new Probe();
        apply(p, s);
        layout.Add(p);
        // Kept to read the positions afterwards; the pointers are used only while the layout is
        // alive, and nothing here deletes them.
        probes.push_back(p);
    }
    layout.SetPos(RECT{0, 0, c.size.cx, c.size.cy}, false);
    // Guards the indexing of expected below. A mismatch leaves only this function, so the
    // remaining rows of the table still run.
    ASSERT_EQ(c.expected.size(), probes.size());
    for (size_t i = 0; i < probes.size(); ++i) {
        const RECT& got = probes[i]->GetPos();
        const RECT& want = c.expected[i];
        EXPECT_EQ(want.left, got.left) << "child " << i;
        EXPECT_EQ(want.top, got.top) << "child " << i;
        EXPECT_EQ(want.right, got.right) << "child " << i;
        EXPECT_EQ(want.bottom, got.bottom) << "child " << i;
    }
    EXPECT_EQ(c.required.cx, layout.required.cx);
    EXPECT_EQ(c.required.cy, layout.required.cy);
}

ChildSetup Fixed(int axis) { ChildSetup s; s.fixed = axis; return s; }
// With no size along the axis, the child shares what the fixed children, paddings and gaps leave
// over.
ChildSetup Stretch() { return ChildSetup(); }
ChildSetup Padded(RECT p, int cross = 0) { ChildSetup s; s.padding = p; s.cross = cross; return s; }

} // namespace

TEST(LayoutVertical, TableOfChildSizesPaddingsAndAlignment)
{
    ChildSetup minStretch;
    // The equal share is not worked out again after a minimum is applied. With three children in
    // 100 the share is 33: the first is raised to 80, the second still gets 33, and the last, with
    // nothing left, gets 0. The report is 113.
    minStretch.minAxis = 80;
    ChildSetup maxStretch;
    // The room a bounded child gives up goes to the last stretched one: two children in 100 would
    // get 50 each, but 30 is the limit here, so the other takes 70.
    maxStretch.maxAxis = 30;
    ChildSetup estimated;
    estimated.estimate = 40;
    ChildSetup clampedFixed;
    clampedFixed.fixed = 10;
    // The minimum wins over the fixed height of 10, and has to do so before the rest is shared
    // out: 100 - 25 leaves 75 for the stretched child.
    clampedFixed.minAxis = 25;
    // In a 200 wide layout the right edge is 200 - 7 = 193 and the left one 193 - 50 = 143. The
    // padding is part of the reported width, 57.
    ChildSetup right = Padded(RECT{0, 0, 7, 0}, 50);
    right.fixed = 20;
    ChildSetup tallEstimate;
    tallEstimate.estimate = 60;
    // The limit must hold both when the free space is counted and when the child is placed.
    // Counting the full 60 would leave 40 to share instead of the expected 70.
    tallEstimate.maxAxis = 30;
    ChildSetup wideMinimum = Fixed(20);
    wideMinimum.minCross = 250;

    // The remainder row shows the whole sum: 101 less the fixed 20 and two gaps of 3 leaves 75.
    // Half of that, rounded down, is 37 for the first stretched child, and the last stretched one
    // gets 38, although a fixed child follows it. In the centred row, (200 - 100) / 2 gives 50
    // whatever the side paddings are, yet they still count in the reported 110.
    const std::vector<Case> cases = {
        {"fixed then two stretched share the rest", {100, 300}, {0, 0, 0, 0}, 0, 0,
         {Fixed(50), Stretch(), Stretch()},
         {{0, 0, 100, 50}, {0, 50, 100, 175}, {0, 175, 100, 300}}, {0, 300}},
        {"three stretched: the last takes the remainder", {100, 100}, {0, 0, 0, 0}, 0, 0,
         {Stretch(), Stretch(), Stretch()},
         {{0, 0, 100, 33}, {0, 33, 100, 66}, {0, 66, 100, 100}}, {0, 100}},
        {"child padding between fixed children", {100, 200}, {0, 0, 0, 0}, 10, 0,
         {Fixed(20), Fixed(20), Fixed(20)},
         {{0, 0, 100, 20}, {0, 30, 100, 50}, {0, 60, 100, 80}}, {0, 80}},
        {"own padding, left aligned, no fixed width", {200, 100}, {0, 0, 0, 0}, 0, 0,
         {Padded(RECT{5, 5, 5, 5})},
         {{5, 5, 195, 95}}, {10, 100}},
        {"centred fixed width ignores paddings", {200, 100}, {0, 0, 0, 0}, 0, DT_CENTER,
         {Padded(RECT{5, 5, 5, 5}, 100)},
         {{50, 5, 150, 95}}, {110, 100}},
        {"right aligned keeps the right padding", {200, 100}, {0, 0, 0, 0}, 0, DT_RIGHT,
         {right},
         {{143, 0, 193, 20}}, {57, 20}},
        {"stretched child below its minimum gets the minimum; later children move down", {100, 100},
         {0, 0, 0, 0}, 0, 0,
         {minStretch, Stretch(), Stretch()},
         {{0, 0, 100, 80}, {0, 80, 100, 113}, {0, 113, 100, 113}}, {0, 113}},
        {"stretched child bounded by its maximum", {100, 100}, {0, 0, 0, 0}, 0, 0,
         {maxStretch, Stretch()},
         {{0, 0, 100, 30}, {0, 30, 100, 100}}, {0, 100}},
        {"estimated height counts as fixed", {100, 100}, {0, 0, 0, 0}, 0, 0,
         {estimated, Stretch()},
         {{0, 0, 100, 40}, {0, 40, 100, 100}}, {0, 100}},
        {"fixed height raised to the minimum before it is subtracted", {100, 100}, {0, 0, 0, 0}, 0, 0,
         {clampedFixed, Stretch()},
         {{0, 0, 100, 25}, {0, 25, 100, 100}}, {0, 100}},
        {"inset shrinks the area", {100, 100}, {10, 20, 30, 40}, 0, 0,
         {Stretch()},
         {{10, 20, 70, 60}}, {0, 40}},
        {"remainder with fixed children after the last stretched one", {100, 101}, {0, 0, 0, 0}, 3, 0,
         {Stretch(), Stretch(), Fixed(20)},
         {{0, 0, 100, 37}, {0, 40, 100, 78}, {0, 81, 100, 101}}, {0, 101}},
        {"not enough room: stretched children get nothing", {100, 50}, {0, 0, 0, 0}, 0, 0,
         {Fixed(40), Fixed(40), Stretch()},
         {{0, 0, 100, 40}, {0, 40, 100, 80}, {0, 80, 100, 80}}, {0, 80}},
        {"estimate above the maximum is cut to it, in both passes", {100, 100}, {0, 0, 0, 0}, 0, 0,
         {tallEstimate, Stretch()},
         {{0, 0, 100, 30}, {0, 30, 100, 100}}, {0, 100}},
        {"minimum width wider than the layout overflows and is reported", {200, 100}, {0, 0, 0, 0}, 0, 0,
         {wideMinimum},
         {{0, 0, 250, 20}}, {250, 20}},
    };
    for (const Case& c : cases) RunCase<CVerticalLayoutUI>(c, &ApplyVertical);
}

TEST(LayoutHorizontal, TableOfChildSizesPaddingsAndAlignment)
{
    ChildSetup minStretch;
    minStretch.minAxis = 80;
    ChildSetup maxStretch;
    maxStretch.maxAxis = 30;
    ChildSetup estimatedFixed;
    estimatedFixed.fixed = 10;
    // A horizontal layout uses the estimate only for a child that also has a fixed width, which is
    // why both are set. The 40 then replaces the 10 and leaves 60 for the stretched child.
    estimatedFixed.estimate = 40;
    ChildSetup vcenter = Padded(RECT{0, 0, 0, 0}, 20);
    vcenter.fixed = 30;
    // The bottom edge is 100 - 6 = 94 and the top 74; the report is 20 + 6 = 26.
    ChildSetup bottom = Padded(RECT{0, 0, 0, 6}, 20);
    bottom.fixed = 30;
    ChildSetup wideEstimate;
    wideEstimate.fixed = 10;
    wideEstimate.estimate = 60;
    // The estimate of 60 replaces the fixed 10 and is then cut to 25, leaving 75 for the stretched
    // neighbour.
    wideEstimate.maxAxis = 25;
    ChildSetup tallMinimum = Fixed(20);
    tallMinimum.minCross = 70;

    // In the row with paddings on both axes, the width is 200 - 5 - 7 = 188 and the height 100 - 6
    // - 8 = 86. The report is 200 along the axis, but only the paddings, 6 + 8 = 14, across it.
    const std::vector<Case> cases = {
        {"fixed then two stretched share the rest", {300, 40}, {0, 0, 0, 0}, 0, 0,
         {Fixed(50), Stretch(), Stretch()},
         {{0, 0, 50, 40}, {50, 0, 175, 40}, {175, 0, 300, 40}}, {300, 0}},
        {"three stretched: the last takes the remainder", {100, 40}, {0, 0, 0, 0}, 0, 0,
         {Stretch(), Stretch(), Stretch()},
         {{0, 0, 33, 40}, {33, 0, 66, 40}, {66, 0, 100, 40}}, {100, 0}},
        {"child padding is reported along the axis", {200, 40}, {0, 0, 0, 0}, 10, 0,
         {Fixed(20), Fixed(20), Fixed(20)},
         {{0, 0, 20, 40}, {30, 0, 50, 40}, {60, 0, 80, 40}}, {80, 0}},
        {"own padding on both axes", {200, 100}, {0, 0, 0, 0}, 0, 0,
         {Padded(RECT{5, 6, 7, 8})},
         {{5, 6, 193, 92}}, {200, 14}},
        {"vertical centre", {100, 100}, {0, 0, 0, 0}, 0, DT_VCENTER,
         {vcenter},
         {{0, 40, 30, 60}}, {30, 20}},
        {"bottom keeps the bottom padding", {100, 100}, {0, 0, 0, 0}, 0, DT_BOTTOM,
         {bottom},
         {{0, 74, 30, 94}}, {30, 26}},
        {"stretched child below its minimum gets the minimum", {100, 40}, {0, 0, 0, 0}, 0, 0,
         {minStretch, Stretch()},
         {{0, 0, 80, 40}, {80, 0, 100, 40}}, {100, 0}},
        {"stretched child bounded by its maximum", {100, 40}, {0, 0, 0, 0}, 0, 0,
         {maxStretch, Stretch()},
         {{0, 0, 30, 40}, {30, 0, 100, 40}}, {100, 0}},
        {"a fixed width child takes its estimate", {100, 40}, {0, 0, 0, 0}, 0, 0,
         {estimatedFixed, Stretch()},
         {{0, 0, 40, 40}, {40, 0, 100, 40}}, {100, 0}},
        {"estimate above the maximum is cut to it, in both passes", {100, 40}, {0, 0, 0, 0}, 0, 0,
         {wideEstimate, Stretch()},
         {{0, 0, 25, 40}, {25, 0, 100, 40}}, {100, 0}},
        {"minimum height taller than the layout overflows and is reported", {100, 40}, {0, 0, 0, 0}, 0, 0,
         {tallMinimum},
         {{0, 0, 20, 70}}, {20, 70}},
    };
    for (const Case& c : cases) RunCase<CHorizontalLayoutUI>(c, &ApplyHorizontal);
}

TEST(LayoutHorizontal, ChildWithoutFixedWidthStretchesWhateverItEstimates)
{
    CHorizontalLayoutUI layout;
    Probe* a = new Probe();
    // No fixed width goes with this estimate, so it must have no effect: the child gets 200 - 20 =
    // 180, not 70.
    a->estimate = SIZE{70, 0};
    Probe* b = new Probe();
    b->SetFixedWidth(20);
    layout.Add(a);
    layout.Add(b);
    layout.SetPos(RECT{0, 0, 200, 30}, false);
    EXPECT_EQ(0, a->GetPos().left);
    EXPECT_EQ(180, a->GetPos().right);
    EXPECT_EQ(180, b->GetPos().left);
    EXPECT_EQ(200, b->GetPos().right);
}

TEST(LayoutVertical, InvisibleAndFloatingChildrenTakeNoSpace)
{
    // On a real window, so that the floating child is placed relative to its parent.
    Reporting<CVerticalLayoutUI>* layout = new Reporting<CVerticalLayoutUI>();
    Probe* hidden = new Probe();
    hidden->SetFixedHeight(30);
    hidden->SetVisible(false);
    Probe* floating = new Probe();
    floating->SetFloat(true);
    floating->SetFixedXY(SIZE{10, 10});
    floating->SetFixedWidth(20);
    floating->SetFixedHeight(20);
    Probe* a = new Probe();
    Probe* b = new Probe();
    layout->Add(hidden);
    layout->Add(floating);
    layout->Add(a);
    layout->Add(b);
    // Two children take part, so there is one gap: (104 - 4) / 2 = 50 each. Counting a gap for the
    // hidden or the floating child would make both smaller and move them down.
    layout->SetChildPadding(4);
    ControlsTest::Window w(layout, 50, 104);
    EXPECT_EQ(0, a->GetPos().top);
    EXPECT_EQ(50, a->GetPos().bottom);
    EXPECT_EQ(54, b->GetPos().top);
    EXPECT_EQ(104, b->GetPos().bottom);
    // 50 + 4 + 50: neither the hidden 30 nor the floating 20 is in the sum.
    EXPECT_EQ(104, layout->required.cy);
    EXPECT_EQ(10, floating->GetPos().left);
    EXPECT_EQ(10, floating->GetPos().top);
    EXPECT_EQ(30, floating->GetPos().bottom);
}

TEST(LayoutNested, VerticalOfHorizontalsOfVerticals)
{
    // A window-like tree: a title bar, a body with a side bar and a content column, a footer.
    CVerticalLayoutUI root;
    CHorizontalLayoutUI* title = new CHorizontalLayoutUI();
    title->SetFixedHeight(30);
    CHorizontalLayoutUI* body = new CHorizontalLayoutUI();
    body->SetInset(RECT{10, 10, 10, 10});
    body->SetChildPadding(10);
    CVerticalLayoutUI* side = new CVerticalLayoutUI();
    side->SetFixedWidth(100);
    CVerticalLayoutUI* content = new CVerticalLayoutUI();
    Probe* line1 = new Probe();
    line1->SetFixedHeight(20);
    Probe* rest = new Probe();
    content->Add(line1);
    content->Add(rest);
    body->Add(side);
    body->Add(content);
    Probe* footer = new Probe();
    footer->SetFixedHeight(40);
    root.Add(title);
    root.Add(body);
    root.Add(footer);

    // A single call on the root has to reach every level. The body gets 300 - 30 - 40 = 230, from
    // 30 to 260, and its inset leaves 10 to 390 across and 40 to 250 down. After the side bar and
    // the gap, the content column starts at 10 + 100 + 10 = 120.
    root.SetPos(RECT{0, 0, 400, 300}, false);
    const RECT b = body->GetPos();
    EXPECT_EQ(30, b.top);
    EXPECT_EQ(260, b.bottom);
    EXPECT_EQ(260, footer->GetPos().top);
    const RECT s = side->GetPos();
    EXPECT_EQ(10, s.left);
    EXPECT_EQ(110, s.right);
    EXPECT_EQ(40, s.top);
    EXPECT_EQ(250, s.bottom);
    const RECT c = content->GetPos();
    EXPECT_EQ(120, c.left);
    EXPECT_EQ(390, c.right);
    EXPECT_EQ(40, line1->GetPos().top);
    EXPECT_EQ(60, line1->GetPos().bottom);
    EXPECT_EQ(60, rest->GetPos().top);
    EXPECT_EQ(250, rest->GetPos().bottom);
    EXPECT_EQ(390, rest->GetPos().right);
}

TEST(LayoutLinear, ClassInterfaceAndAttributes)
{
    CVerticalLayoutUI v;
    CHorizontalLayoutUI h;
    EXPECT_STREQ(L"VerticalLayout", v.GetClass());
    EXPECT_STREQ(L"HorizontalLayout", h.GetClass());
    // Compared as untyped addresses, since a caller casts the result straight back to the class.
    // For IContainer below only non-null is checked, because a base part may lie at another
    // address within the object.
    EXPECT_EQ(static_cast<void*>(&v), v.GetInterface(L"VerticalLayout"));
    EXPECT_EQ(static_cast<void*>(&h), h.GetInterface(L"HorizontalLayout"));
    EXPECT_EQ(nullptr, v.GetInterface(L"HorizontalLayout"));
    EXPECT_NE(nullptr, v.GetInterface(L"IContainer"));

    EXPECT_EQ(0u, v.GetControlFlags());
    v.SetAttribute(L"sepheight", L"4");
    h.SetAttribute(L"sepwidth", L"-6");
    v.SetAttribute(L"sepimm", L"true");
    EXPECT_EQ(4, v.GetSeparatorSize());
    EXPECT_EQ(-6, h.GetSeparatorSize());
    EXPECT_TRUE(v.IsSeparatorImmediate());
    // The cursor flag depends on state: it is absent before a separator size is set, present now,
    // and gone again once the layout is disabled.
    EXPECT_EQ(static_cast<UINT>(ControlFlagSetCursor), v.GetControlFlags());
    v.SetEnabled(false);
    EXPECT_EQ(0u, v.GetControlFlags());
    // A name the layout does not know goes on to the container.
    v.SetAttribute(L"childpadding", L"7");
    EXPECT_EQ(7, v.GetChildPadding());
}

TEST(LayoutLinear, SeparatorBands)
{
    CVerticalLayoutUI v;
    // The band is worked out from the layout's position, so that has to be set first. A positive
    // size puts it at the bottom, 100 - 4 = 96 to 100, and a negative one at the top, 0 to 4.
    v.SetPos(RECT{0, 0, 100, 100}, false);
    v.SetSepHeight(4);
    RECT r = v.GetSeparatorRect(false);
    EXPECT_EQ(96, r.top);
    EXPECT_EQ(100, r.bottom);
    v.SetSepHeight(-4);
    r = v.GetSeparatorRect(false);
    EXPECT_EQ(0, r.top);
    EXPECT_EQ(4, r.bottom);
    v.SetSepHeight(500); // never beyond the layout
    r = v.GetSeparatorRect(false);
    EXPECT_EQ(0, r.top);

    CHorizontalLayoutUI h;
    // A left edge other than 0 shows that the band follows the layout's position: 110 - 5 = 105
    // for a positive width, 10 to 15 for a negative one.
    h.SetPos(RECT{10, 0, 110, 50}, false);
    h.SetSepWidth(5);
    r = h.GetSeparatorRect(false);
    EXPECT_EQ(105, r.left);
    EXPECT_EQ(110, r.right);
    h.SetSepWidth(-5);
    r = h.GetSeparatorRect(false);
    EXPECT_EQ(10, r.left);
    EXPECT_EQ(15, r.right);
}

TEST(LayoutScroll, OverflowShowsTheBarAndTheScrollPositionMovesTheChildren)
{
    CVerticalLayoutUI* root = new CVerticalLayoutUI();
    root->EnableScrollBar(true, false);
    Probe* children[3];
    // A reference to the pointer, so that the loop fills the array itself and not a copy of each
    // element.
    for (Probe*& c : children) {
        c = new Probe();
        c->SetFixedHeight(50);
        root->Add(c);
    }
    ControlsTest::Window w(root, 200, 100);
    CScrollBarUI* bar = root->GetVerticalScrollBar();
    ASSERT_NE(nullptr, bar);
    EXPECT_TRUE(bar->IsVisible());
    // Three children of 50 make 150 in a height of 100, so 50 can be scrolled. The visible bar
    // also takes its width away from the children.
    EXPECT_EQ(50, bar->GetScrollRange());
    EXPECT_EQ(200 - bar->GetFixedWidth(), children[0]->GetPos().right);
    EXPECT_EQ(100, children[2]->GetPos().top);

    root->SetScrollPos(SIZE{0, 20});
    EXPECT_EQ(-20, children[0]->GetPos().top);
    EXPECT_EQ(80, children[2]->GetPos().top);
    // A new layout pass keeps the children where the scroll position puts them.
    root->NeedUpdate();
    w.Paint();
    EXPECT_EQ(-20, children[0]->GetPos().top);
    EXPECT_EQ(130, children[2]->GetPos().bottom);

    // Content that fits again hides the bar.
    children[2]->SetVisible(false);
    // The two remaining children need exactly 100, which counts as fitting. The old offset of 20
    // must go with the bar, or the first child would stay at -20, and the children get back the
    // full width of 200.
    w.Paint();
    EXPECT_FALSE(bar->IsVisible());
    EXPECT_EQ(0, children[0]->GetPos().top);
    EXPECT_EQ(200, children[0]->GetPos().right);
}
