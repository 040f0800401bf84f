// Text controls: links found in marked-up text are clicked through real mouse messages and
// report "link" with their index; plain text leaves no clickable link behind.
#include <gtest/gtest.h>

#include <memory>

#include "tests/controls/BasicControlsHost.h"
#include "ui/controls/Text.h"
#include "ui/controls/VerticalLayout.h"

using namespace SkinUI;
using ControlsTest::Window;

namespace {

struct TextWindow
{
    TextWindow()
    {
        root = new CVerticalLayoutUI();
        text = new CTextUI();
        text->SetName(L"details");
        text->SetFixedHeight(60);
        text->SetAttribute(L"showhtml", L"true");
        text->SetText(L"See {a first}the first{/a} or {a second}the second{/a} page");
        root->Add(text);
        win.reset(new Window(root, 400, 100));
    }
    POINT Centre(int link) const
    {
        const RECT rc = text->GetLinkRect(link);
        return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    }
    CVerticalLayoutUI* root;
    CTextUI* text;
    std::unique_ptr<Window> win;
};

} // namespace

TEST(LabelTextLink, SecondLinkClickedReportsIndexOne)
{
    TextWindow t;
    ASSERT_EQ(2, t.text->GetLinkCount());
    EXPECT_STREQ(L"second", t.text->GetLinkText(1).GetData());
    EXPECT_EQ(static_cast<UINT>(ControlFlagSetCursor), t.text->GetControlFlags());
    const POINT p = t.Centre(1);
    t.win->Click(p.x, p.y);
    ASSERT_EQ(1, t.win->log.Count(L"link"));
    EXPECT_EQ(1u, t.win->log.wParams.back());
    // Moving over the first link makes it the hovered one.
    const POINT first = t.Centre(0);
    t.win->Move(first.x, first.y);
    t.win->Move(first.x + 1, first.y);
    EXPECT_EQ(0, t.text->GetHoveredLink());

    // Pressed on a link, released outside every link: nothing.
    t.win->log.Clear();
    const POINT q = t.Centre(0);
    t.win->Move(q.x, q.y);
    t.win->Down(q.x, q.y);
    t.win->Up(395, 55);
    Window::Pump();
    EXPECT_EQ(0, t.win->log.Count(L"link"));
}

TEST(LabelTextLink, PlainTextLeavesNoClickableLinks)
{
    TextWindow t;
    ASSERT_EQ(2, t.text->GetLinkCount());
    const POINT p = t.Centre(0);
    t.text->SetAttribute(L"showhtml", L"false");
    t.win->Paint();
    EXPECT_EQ(0, t.text->GetLinkCount());
    EXPECT_EQ(0u, t.text->GetControlFlags());
    t.win->Click(p.x, p.y);
    EXPECT_EQ(0, t.win->log.Count(L"link"));
}

TEST(LabelTextLink, EmptyTextHasNoLinks)
{
    TextWindow t;
    const POINT p = t.Centre(0);
    t.win->Move(p.x, p.y);
    ASSERT_EQ(0, t.text->GetHoveredLink());
    t.text->SetText(L"");
    t.win->Paint();
    EXPECT_EQ(0, t.text->GetLinkCount());
    EXPECT_EQ(-1, t.text->GetHoveredLink()); // no link left to hover
    CTextUI plain;
    EXPECT_STREQ(L"Text", plain.GetClass());
    EXPECT_EQ(static_cast<UINT>(DT_WORDBREAK), plain.GetTextStyle());
    EXPECT_EQ(2, plain.GetTextPadding().left);
}
