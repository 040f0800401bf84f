// The words of a marked-up text, as the accessible name of a label that shows markup.

#include <gtest/gtest.h>

#include <string>

#include "ui/draw/MarkupPlainText.h"

using SkinUI::MarkupPlainText;

TEST(MarkupPlainText, TagsGoEscapesRawRunsAndBreaksStayAsDrawn)
{
    struct Row
    {
        const wchar_t* markup;
        const wchar_t* plain;
    } const rows[] = {
        {L"Read {b}this{/b} <i>now</i>", L"Read this now"},
        {L"{c #FF0000}red{/c} {f 2}big{/f} {a http://x}link{/a}", L"red big link"},
        {L"one{n}two<n>three", L"one\ntwo\nthree"},
        {L"{p}first{/p}{p 4}second{/p}", L"first\nsecond\n"},
        {L"an {i logo.png} image {x 4}gap", L"an  image gap"},
        {L"<{>braces<}> and {<}angles{>}", L"{braces} and <angles>"},
        {L"{r}{b} stays{/r} done", L"{b} stays done"},
        // Not tags: an upper-case letter, a letter without a blank or end, a tag that never ends.
        {L"{B} {bx} 1 < 2 {b unended", L"{B} {bx} 1 < 2 {b unended"},
        {L"", L""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(row.markup)));
        EXPECT_EQ(std::wstring(MarkupPlainText(row.markup).GetData()), row.plain);
    }
    EXPECT_EQ(std::wstring(MarkupPlainText(nullptr).GetData()), L"");
}
