// The committed layout reference is the one the tables write today.
#include <gtest/gtest.h>

#include <string>
#include <windows.h>
#include "preview/Reference.h"
#include "tests/preview/PreviewTestUtil.h"

TEST(LayoutReference, CommittedFileIsTheGeneratedOne)
{
    const std::wstring text = VantrelPreview::LayoutReference();
    // The first call gets no buffer and answers only the byte count, and the second fills a string
    // of that size. Because the length is passed as text.size() and not as -1, no terminating zero
    // is counted or written, so generated compares equal to file bytes without trimming.
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string generated(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), &generated[0], n, nullptr, nullptr);
    std::string committed = PreviewTest::ReadBytes(VANTRELUI_REFERENCE_FILE);
    // A checkout with CRLF line ends holds the same text.
    std::string lf;
    for (char c : committed) {
        // Only the committed side loses its carriage returns; the generated text is compared as it
        // is.
        if (c != '\r')
            lf += c;
    }
    EXPECT_TRUE(lf == generated) << "docs/layout-reference.md is stale: run "
                                    "VantrelPreview.exe --reference docs/layout-reference.md";
}

TEST(LayoutReference, NamesEveryElementStateImageAndPageControl)
{
    const std::wstring text = VantrelPreview::LayoutReference();
    // Table rows are matched with their cell separators, so changed spacing or column order fails
    // too.
    for (const wchar_t* expected : {L"`<Window>`", L"`<Default>`", L"`<Include>`", L"`<VerticalLayout>`, `<VBox>`",
                                    L"`<BrandImage>`", L"| `pushedimage` | draw string |", L"| `corner` | rectangle |",
                                    L"| `details` | Text or a vertical layout | yes |", L"| `directoryControls` | container |"}) {
        std::string narrow;
        // The cast keeps each letter because the expected strings are plain ASCII.
        for (const wchar_t* c = expected; *c != L'\0'; ++c)
            narrow += static_cast<char>(*c);
        EXPECT_NE(std::wstring::npos, text.find(expected)) << narrow;
    }
}
