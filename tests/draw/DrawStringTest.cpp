// Draw-string parsing: pairs, separators, malformed input and the lookup arguments.
#include "ui/draw/DrawEngine.h"
#include "ui/draw/ImageAttr.h"

#include <gtest/gtest.h>

using namespace SkinUI;

namespace {

// RECT is a plain Win32 struct without operator==, so the rectangles are compared edge by edge. A
// mismatch reports only false; the case trace in the loop below tells which row it was.
bool Same(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

} // namespace

TEST(DrawString, ParsesTheListedCases)
{
    const RECT zero = {0, 0, 0, 0};
    // Rows are filled by position, so a new field has to be added at the same place in each row.
    struct Case {
        const wchar_t* text;
        const wchar_t* name;
        const wchar_t* type;  // null: no type applies
        RECT dest, source, corner;
        // A value too large for a byte wraps instead of being clamped: '300' is expected as 300 -
        // 256 = 44, not 255.
        int fade;
        // Hex digits with or without '#'. No alpha is filled in when it is left out: 'FF00FF'
        // becomes 0x00FF00FF.
        DWORD mask;
        // Only the exact lower-case word 'true' sets a flag; the rows with 'yes' and 'TRUE' expect
        // false.
        bool hole, xtiled, ytiled, hsl;
    } cases[] = {
        {L"btn.png", L"btn.png", nullptr, zero, zero, zero, 255, 0, false, false, false, false},
        {L"file='btn.png' source='0,0,20,20' corner='4,4,4,4'", L"btn.png", nullptr, zero, {0, 0, 20, 20},
         {4, 4, 4, 4}, 255, 0, false, false, false, false},
        {L"file='btn.png' dest='10,5,26,21'", L"btn.png", nullptr, {10, 5, 26, 21}, zero, zero, 255, 0, false, false,
         false, false},
        {L"file='a.png' fade='128'", L"a.png", nullptr, zero, zero, zero, 128, 0, false, false, false, false},
        {L"file='a.png' fade='300'", L"a.png", nullptr, zero, zero, zero, 44, 0, false, false, false, false},
        // Two blanks still separate; a comma ends the parse.
        {L"file='a.png'  dest='0,0,5,5'", L"a.png", nullptr, {0, 0, 5, 5}, zero, zero, 255, 0, false, false, false,
         false},
        {L"file='a.png',dest='0,0,5,5'", L"a.png", nullptr, zero, zero, zero, 255, 0, false, false, false, false},
        // Double quotes: the whole text is a bare name.
        {L"file=\"a.png\"", L"file=\"a.png\"", nullptr, zero, zero, zero, 255, 0, false, false, false, false},
        {L"file='a.png", L"file='a.png", nullptr, zero, zero, zero, 255, 0, false, false, false, false},
        {L"color='#FF00FF00'", L"#FF00FF00", L"*COLOR*", zero, zero, zero, 255, 0, false, false, false, false},
        {L"res='IDB_BK' restype='PNG'", L"IDB_BK", L"PNG", zero, zero, zero, 255, 0, false, false, false, false},
        {L"restype='PNG' res='1200'", L"1200", L"PNG", zero, zero, zero, 255, 0, false, false, false, false},
        // A resource type alone does not apply to a file.
        {L"file='a.png' restype='PNG'", L"a.png", nullptr, zero, zero, zero, 255, 0, false, false, false, false},
        {L"file='my image.png' mask='#FFFF00FF' hole='true' xtiled='true' ytiled='yes' hsl='true'",
         L"my image.png", nullptr, zero, zero, zero, 255, 0xFFFF00FF, true, true, false, true},
        {L"file='a.png' mask='FF00FF' ytiled='true' hole='TRUE'", L"a.png", nullptr, zero, zero, zero, 255,
         0x00FF00FF, false, false, true, false},
        // Any one character separates numbers; missing numbers are 0.
        {L"file='a.png' dest='1 2 3 4' source='7' scale9='1;2'", L"a.png", nullptr, {1, 2, 3, 4}, {7, 0, 0, 0},
         {1, 2, 0, 0}, 255, 0, false, false, false, false},
        // Empty values and unknown keys are ignored; blanks around '=' are allowed.
        {L"file='' x='1' file = 'b.png' fade=''", L"b.png", nullptr, zero, zero, zero, 255, 0, false, false, false,
         false},
        {L"dest='1,1,2,2'", L"dest='1,1,2,2'", nullptr, {1, 1, 2, 2}, zero, zero, 255, 0, false, false, false, false},
        {L"", L"", nullptr, zero, zero, zero, 255, 0, false, false, false, false},
    };
    for (const Case& c : cases) {
        // c is a reference into the array, so subtracting the start of the array gives the row's
        // index. A copy of the row would break this.
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        // A fresh record for each row, so a value parsed from one row cannot satisfy the next.
        ImageAttr attr;
        CUIString type;
        // Starts at 1 because rows without a mask expect 0: they pass only if the parser writes
        // the mask itself.
        DWORD mask = 1;
        bool hsl = false;
        const bool applies = CDrawEngine::ParseDrawString(c.text, attr, type, mask, hsl);
        EXPECT_TRUE(attr.imageName == c.name);
        // The result says whether a type applies at all, so the type text is compared only for
        // rows that name one.
        EXPECT_EQ(applies, c.type != nullptr);
        if (c.type != nullptr) {
            EXPECT_TRUE(type == c.type);
        }
        EXPECT_TRUE(Same(attr.dest, c.dest));
        EXPECT_TRUE(Same(attr.source, c.source));
        EXPECT_TRUE(Same(attr.corner, c.corner));
        EXPECT_EQ(attr.fade, c.fade);
        EXPECT_EQ(mask, c.mask);
        EXPECT_EQ(attr.hole, c.hole);
        EXPECT_EQ(attr.xtiled, c.xtiled);
        EXPECT_EQ(attr.ytiled, c.ytiled);
        EXPECT_EQ(hsl, c.hsl);
        // Parsing only describes the image. No load may be attempted yet, and no image may be
        // attached.
        EXPECT_FALSE(attr.attempted);
        EXPECT_EQ(attr.image, nullptr);
    }
}

TEST(DrawString, ClearResetsTheRecord)
{
    ImageAttr attr;
    // Set by hand so that the record holds a text for Clear to empty, and then passed on as the
    // text to parse.
    attr.drawString = L"file='a.png' fade='3'";
    CUIString type;
    DWORD mask = 0;
    bool hsl = false;
    CDrawEngine::ParseDrawString(attr.drawString, attr, type, mask, hsl);
    attr.attempted = true;
    // The draw string sets only the file and the fade. These fields are moved off their defaults
    // directly, otherwise the checks after Clear would hold without it doing anything.
    attr.hole = attr.xtiled = attr.ytiled = true;
    attr.corner.left = 4;
    attr.Clear();
    EXPECT_TRUE(attr.drawString.IsEmpty());
    EXPECT_TRUE(attr.imageName.IsEmpty());
    EXPECT_FALSE(attr.attempted);
    // The cleared fade is 255, the same value a draw string without a fade gives, and not 0.
    EXPECT_EQ(attr.fade, 255);
    EXPECT_EQ(attr.corner.left, 0);
    EXPECT_FALSE(attr.hole || attr.xtiled || attr.ytiled);
}
