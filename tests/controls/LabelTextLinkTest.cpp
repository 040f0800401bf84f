// Text controls: links found in marked-up text are clicked through real mouse messages and
// report "link" with their index; plain text leaves no clickable link behind.
#include <gtest/gtest.h>

#include <cwchar>
#include <memory>

#include "tests/controls/BasicControlsHost.h"
#include "ui/controls/Text.h"
#include "ui/controls/VerticalLayout.h"
#include "ui/core/WindowManager.h"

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

TEST(LabelTextLink, BlankBeforeBoldAndLinkSurvivesWrapping)
{
    // A license's "paragraphs, <b>bold</b>" and "such as <a>www…</a>": wherever the Text wraps,
    // the word after the blank starts either a new line or one blank past the word before it.
    // In the window's font and in small fonts as a license view uses them.
    struct Case
    {
        const wchar_t* markup;
        const wchar_t* before; // the text ahead of the tag on the first line, blank included
    };
    const Case cases[] = {
        {L"paragraphs, <b><a bold>bold</a></b> terms and more words", L"paragraphs, "},
        {L"such as <a site>www.example.com</a> and more words", L"such as "},
        {L"such as {a site}www.example.com{/a} and more words", L"such as "},
        {L"1. These license paragraphs, <b><a x>bold terms</a></b> and links such as", L"1. These license paragraphs, "},
        {L"and links such as <a http://www.example.com/terms-1>www.example.com/terms-1</a> apply.",
         L"and links such as "},
    };
    struct Font
    {
        const wchar_t* face;
        int size;
    };
    const Font fonts[] = {{nullptr, 0}, {L"Segoe UI", 12}, {L"Segoe UI", 11}, {L"Tahoma", 12}, {L"Segoe UI", 18}};
    auto* root = new CVerticalLayoutUI();
    auto* text = new CTextUI();
    text->SetAttribute(L"showhtml", L"true");
    root->Add(text);
    Window win(root, 400, 200);
    HDC dc = win.pm().GetPaintDC();
    const HGDIOBJ old = ::GetCurrentObject(dc, OBJ_FONT);
    int id = 40;
    for (const Font& f : fonts) {
        if (f.face != nullptr)
            win.pm().AddFont(++id, f.face, f.size, false, false, false);
        text->SetFont(f.face != nullptr ? id : -1);
        ::SelectObject(dc, win.pm().GetFont(f.face != nullptr ? id : -1));
        SIZE blank = {0, 0};
        ::GetTextExtentPoint32W(dc, L" ", 1, &blank);
        for (const Case& c : cases) {
            SIZE before = {0, 0};
            ::GetTextExtentPoint32W(dc, c.before, static_cast<int>(wcslen(c.before)), &before);
            text->SetText(c.markup);
            for (int width = before.cx + 4; width <= before.cx + 160; width += 3) {
                SCOPED_TRACE(testing::Message() << (f.face ? f.face : L"default") << " " << f.size << " width "
                                                << width << " \"" << c.markup << "\"");
                text->SetFixedWidth(width);
                win.Paint();
                ASSERT_GE(text->GetLinkCount(), 1);
                const RECT item = text->GetPos();
                const RECT link = text->GetLinkRect(0);
                const int left = item.left + text->GetTextPadding().left;
                if (link.top == item.top)
                    EXPECT_EQ(link.left, left + before.cx);
                else
                    EXPECT_EQ(link.left, left);
            }
        }
        // A blank after a closed tag, before the next word: "www.example.com apply".
        text->SetFixedWidth(380);
        const wchar_t* after[] = {L"such as <a one>www.example.com</a> <a two>apply</a>",
                                  L"such as <b><a one>bold</a></b> <a two>apply</a>",
                                  L"such as <a one>www.example.com</a><b> <a two>bold</a></b>"};
        for (const wchar_t* markup : after) {
            text->SetText(markup);
            win.Paint();
            ASSERT_EQ(text->GetLinkCount(), 2) << markup;
            EXPECT_GE(text->GetLinkRect(1).left, text->GetLinkRect(0).right + blank.cx - 1) << markup;
        }
    }
    ::SelectObject(dc, old);
}
