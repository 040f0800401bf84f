// Progress bars: the filled part for a table of ranges (also ranges that overflow 32-bit
// products), range repair, value clamping, attributes, and the fore image under real painting.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "tests/controls/BasicControlsHost.h"
#include "ui/controls/Progress.h"
#include "ui/controls/VerticalLayout.h"

using namespace SkinUI;
using ControlsTest::Window;

TEST(ProgressFill, TableOfRanges)
{
    struct Row
    {
        const char* name;
        bool horizontal;
        int min, max, value, w, h;
        RECT expected;
    };
    const std::vector<Row> rows = {
        {"half of 0..100 on 200", true, 0, 100, 50, 200, 12, {0, 0, 100, 12}},
        {"installer range 0..30000 at 15000", true, 0, 30000, 15000, 300, 12, {0, 0, 150, 12}},
        {"truncates toward zero", true, 0, 3, 1, 100, 10, {0, 0, 33, 10}},
        {"offset minimum", true, -50, 50, 0, 100, 10, {0, 0, 50, 10}},
        {"at the minimum: empty", true, 10, 20, 10, 100, 10, {0, 0, 0, 10}},
        {"at the maximum: whole", true, 10, 20, 20, 100, 10, {0, 0, 100, 10}},
        {"vertical at the minimum: empty at the bottom", false, 0, 100, 0, 20, 80, {0, 80, 20, 80}},
        {"vertical at the maximum: whole", false, 0, 100, 100, 20, 80, {0, 0, 20, 80}},
        {"vertical quarter", false, 0, 100, 25, 20, 80, {0, 60, 20, 80}},
        // (value - min) * width passes 2^31 here; with 32 bits the bar came out negative.
        {"large range 0..10,000,000 on 300", true, 0, 10000000, 7500000, 300, 12, {0, 0, 225, 12}},
        {"maximum INT_MAX", true, 0, INT_MAX, INT_MAX / 2, 300, 12, {0, 0, 149, 12}},
        {"maximum INT_MAX, full", true, 0, INT_MAX, INT_MAX, 300, 12, {0, 0, 300, 12}},
        {"range wider than INT_MAX", true, INT_MIN, INT_MAX, 0, 400, 12, {0, 0, 200, 12}},
        {"vertical large range", false, 0, 10000000, 2500000, 10, 400, {0, 300, 10, 400}},
        // An empty or reversed range counts as minimum .. minimum + 1, the value taken into it.
        {"empty range", true, 0, 0, 0, 100, 10, {0, 0, 0, 10}},
        {"empty range, vertical", false, 7, 7, 7, 10, 100, {0, 100, 10, 100}},
        {"reversed range", true, 10, 0, 10, 100, 10, {0, 0, 0, 10}},
        {"reversed range, vertical", false, 10, 0, 10, 10, 100, {0, 100, 10, 100}},
        {"value left above a lowered maximum", true, 0, 0, 50, 100, 10, {0, 0, 100, 10}},
        {"empty range at INT_MAX", true, INT_MAX, INT_MAX, INT_MAX, 100, 10, {0, 0, 0, 10}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const RECT got = CProgressUI::FilledRect(r.horizontal, r.min, r.max, r.value, r.w, r.h);
        EXPECT_EQ(r.expected.left, got.left);
        EXPECT_EQ(r.expected.top, got.top);
        EXPECT_EQ(r.expected.right, got.right);
        EXPECT_EQ(r.expected.bottom, got.bottom);
    }
}

TEST(ProgressFill, SameAsThirtyTwoBitsWhereThatDidNotOverflow)
{
    const int ranges[][2] = {{0, 100}, {0, 30000}, {-7, 13}, {5, 6}, {0, 65535}};
    const int widths[] = {1, 7, 200, 300, 1000};
    for (const auto& range : ranges) {
        for (int w : widths) {
            for (int v = range[0]; v <= range[1]; v += (range[1] - range[0]) / 17 + 1) {
                const int expect32 = (v - range[0]) * w / (range[1] - range[0]);
                EXPECT_EQ(expect32, CProgressUI::FilledRect(true, range[0], range[1], v, w, 5).right);
                const int expectV = (range[1] - v) * w / (range[1] - range[0]);
                EXPECT_EQ(expectV, CProgressUI::FilledRect(false, range[0], range[1], v, 5, w).top);
            }
        }
    }
}

TEST(ProgressValues, ClampingAttributesAndDefaults)
{
    CProgressUI p;
    EXPECT_STREQ(L"Progress", p.GetClass());
    EXPECT_EQ(static_cast<void*>(&p), p.GetInterface(L"Progress"));
    EXPECT_NE(nullptr, p.GetInterface(L"Label"));
    EXPECT_TRUE(p.IsHorizontal());
    EXPECT_EQ(0, p.GetMinValue());
    EXPECT_EQ(100, p.GetMaxValue());
    EXPECT_EQ(12, p.GetFixedHeight());
    EXPECT_EQ(static_cast<UINT>(DT_SINGLELINE | DT_CENTER), p.GetTextStyle());

    p.SetValue(150);
    EXPECT_EQ(100, p.GetValue());
    p.SetValue(-5);
    EXPECT_EQ(0, p.GetValue());
    p.SetAttribute(L"min", L"10");
    p.SetAttribute(L"max", L"5"); // not clamped when set
    EXPECT_EQ(10, p.GetMinValue());
    EXPECT_EQ(5, p.GetMaxValue());
    p.SetAttribute(L"hor", L"false");
    EXPECT_FALSE(p.IsHorizontal());
    p.SetAttribute(L"hor", L"true");
    p.SetAttribute(L"max", L"200");
    p.SetAttribute(L"value", L"70");
    EXPECT_EQ(70, p.GetValue());
    p.SetAttribute(L"foreimage", L"color='#FF00FF00'");
    EXPECT_STREQ(L"color='#FF00FF00'", p.GetForeImage());
}

TEST(ProgressPaint, ARangeSetInTwoStepsAroundAPaintKeepsBothValues)
{
    // A new range 0..50 after 100..200, maximum first: the paint between the two calls sees
    // maximum < minimum. Repairing the stored maximum there would leave 0..101 behind.
    CVerticalLayoutUI* root = new CVerticalLayoutUI();
    CProgressUI* bar = new CProgressUI();
    bar->SetFixedWidth(100);
    bar->SetAttribute(L"foreimage", L"color='#FF00FF00'");
    root->Add(bar);
    Window w(root, 120, 40);
    bar->SetMinValue(100);
    bar->SetMaxValue(200);
    w.Paint();
    bar->SetMaxValue(50);
    w.Paint();
    bar->SetMinValue(0);
    EXPECT_EQ(0, bar->GetMinValue());
    EXPECT_EQ(50, bar->GetMaxValue());
}

TEST(ProgressPaint, FilledPartOnARealWindowForATableOfRanges)
{
    // Horizontal bars 300 wide: the last green column and the first white one.
    struct Row
    {
        int min, max, value, filled;
    };
    const Row rows[] = {
        {0, 100, 50, 150},          {0, 30000, 15000, 150},      {0, 3, 1, 100},
        {-50, 50, 0, 150},          {0, 10000000, 7500000, 225}, {0, INT_MAX, INT_MAX / 2, 149},
        {INT_MIN, INT_MAX, 0, 150}, {0, 100, 100, 300},          {0, 100, 0, 0},
    };
    CVerticalLayoutUI* root = new CVerticalLayoutUI();
    CProgressUI* bar = new CProgressUI();
    bar->SetFixedWidth(300);
    bar->SetFixedHeight(20);
    bar->SetBkColor(0xFFFFFFFF);
    bar->SetAttribute(L"foreimage", L"color='#FF00FF00'");
    root->Add(bar);
    Window w(root, 320, 40);
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.min << ".." << r.max << " at " << r.value);
        bar->SetMinValue(r.min);
        bar->SetMaxValue(r.max);
        bar->SetValue(r.value);
        w.Paint();
        if (r.filled > 0) {
            EXPECT_EQ(0x00FF00u, w.Pixel(r.filled - 1, 10));
        }
        if (r.filled < 300) {
            EXPECT_EQ(0xFFFFFFu, w.Pixel(r.filled, 10));
        }
    }
}

TEST(ProgressPaint, FilledPartOnARealWindow)
{
    CVerticalLayoutUI* root = new CVerticalLayoutUI();
    CProgressUI* bar = new CProgressUI();
    bar->SetFixedWidth(200);
    bar->SetFixedHeight(20);
    bar->SetBkColor(0xFFFFFFFF);
    bar->SetAttribute(L"foreimage", L"color='#FF00FF00'");
    bar->SetValue(50);
    root->Add(bar);
    Window w(root);

    w.Paint();
    EXPECT_EQ(0x00FF00u, w.Pixel(10, 10));
    EXPECT_EQ(0x00FF00u, w.Pixel(99, 10));
    EXPECT_EQ(0xFFFFFFu, w.Pixel(100, 10));

    // An empty range paints as if the maximum were one above the minimum (the value 50 above it
    // fills the bar), but stays as set: a repair stored by the paint would be undone (and
    // repainted) by every caller that sets the range again, as the installer's mirroring does
    // ten times a second.
    bar->SetMinValue(0);
    bar->SetMaxValue(0);
    w.Paint();
    EXPECT_EQ(0, bar->GetMaxValue());
    EXPECT_EQ(50, bar->GetValue());
    EXPECT_EQ(0x00FF00u, w.Pixel(199, 10));

    // A large range stays inside the bar.
    bar->SetMaxValue(10000000);
    bar->SetValue(7500000);
    w.Paint();
    EXPECT_EQ(0x00FF00u, w.Pixel(149, 10));
    EXPECT_EQ(0xFFFFFFu, w.Pixel(150, 10));
    bar->SetValue(0);
    w.Paint();
    EXPECT_EQ(0xFFFFFFu, w.Pixel(0, 10));

    // Vertical: from the bottom.
    bar->SetHorizontal(false);
    bar->SetValue(2500000);
    w.Paint();
    EXPECT_EQ(0xFFFFFFu, w.Pixel(10, 14));
    EXPECT_EQ(0x00FF00u, w.Pixel(10, 15));
}
