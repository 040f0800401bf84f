// Draw strings: key='value' pairs naming an image and how to place it.
#include "ui/draw/DrawEngine.h"
#include "ui/draw/ImageAttr.h"

#include <cwchar>

namespace SkinUI {

namespace {

bool IsBlank(wchar_t ch)
{
    // The terminator is not a blank, which is what stops SkipBlanks at the end of the string.
    return ch >= 1 && ch <= 32;
}

const wchar_t* SkipBlanks(const wchar_t* p)
{
    while (IsBlank(*p))
        ++p;
    return p;
}

// Four integers, any single character between them; missing ones are 0.
RECT ReadRect(const wchar_t* text)
{
    long values[4] = {0, 0, 0, 0};
    const wchar_t* p = text;
    for (int i = 0; i < 4; ++i) {
        wchar_t* end = nullptr;
        values[i] = wcstol(p, &end, 10);
        // Stopping at the terminator keeps p inside the string: "10,20" ends here after the second
        // number and gives {10, 20, 0, 0}.
        if (*end == L'\0')
            break;
        p = end + 1;
    }
    RECT rc = {values[0], values[1], values[2], values[3]};
    return rc;
}

DWORD ReadHex(const wchar_t* text)
{
    // wcstoul would stop at the '#' and return 0, so it is skipped: "#FF00FF" gives 0x00FF00FF.
    if (*text == L'#')
        ++text;
    return static_cast<DWORD>(wcstoul(text, nullptr, 16));
}

} // namespace

bool CDrawEngine::ParseDrawString(LPCWSTR drawString, ImageAttr& attr, CUIString& resType, DWORD& mask, bool& hsl)
{
    // A plain name such as "bg.png" has no '=', so the loop ends at once and the whole string
    // remains the image name. Other fields of attr are touched only by their keys, so the caller's
    // values remain for keys left out.
    attr.imageName = drawString;
    resType.Empty();
    mask = 0;
    hsl = false;
    bool typeApplies = false;
    if (drawString == nullptr)
        return false;

    CUIString key;
    CUIString value;
    const wchar_t* p = drawString;
    for (;;) {
        p = SkipBlanks(p);
        const wchar_t* keyStart = p;
        while (*p != L'\0' && *p != L'=' && !IsBlank(*p))
            ++p;
        key.Assign(keyStart, static_cast<int>(p - keyStart));
        p = SkipBlanks(p);
        if (*p != L'=')
            break;
        p = SkipBlanks(p + 1);
        if (*p != L'\'')
            break;
        const wchar_t* valueStart = ++p;
        while (*p != L'\0' && *p != L'\'')
            ++p;
        // Without a closing quote the pair is dropped, but the pairs already read stay in effect.
        if (*p != L'\'')
            break;
        value.Assign(valueStart, static_cast<int>(p - valueStart));
        ++p;

        // An empty value leaves the setting as it was.
        if (!value.IsEmpty()) {
            if (key == L"file") {
                attr.imageName = value;
            } else if (key == L"res") {
                attr.imageName = value;
                typeApplies = true;
            } else if (key == L"restype") {
                resType = value;
            } else if (key == L"color") {
                attr.imageName = value;
                // Replaces a restype read earlier; one read later replaces this marker in turn.
                resType = L"*COLOR*";
                typeApplies = true;
            } else if (key == L"dest") {
                attr.dest = ReadRect(value);
            } else if (key == L"source") {
                attr.source = ReadRect(value);
            } else if (key == L"corner" || key == L"scale9") {
                attr.corner = ReadRect(value);
            } else if (key == L"mask") {
                mask = ReadHex(value);
            } else if (key == L"fade") {
                // Only the low eight bits are kept, so 300 becomes 44.
                attr.fade = static_cast<BYTE>(wcstoul(value, nullptr, 10) & 0xFF);
            } else if (key == L"hole") {
                attr.hole = value == L"true";
            } else if (key == L"xtiled") {
                attr.xtiled = value == L"true";
            } else if (key == L"ytiled") {
                attr.ytiled = value == L"true";
            } else if (key == L"hsl") {
                hsl = value == L"true";
            }
        }

        // Pairs are separated by blanks only; anything else ends the parse here.
        if (*p != L' ' || p[1] == L'\0')
            break;
        // The first separator must be a space, not a tab; SkipBlanks then takes further blanks of
        // either kind at the top of the loop.
        ++p;
    }
    // True once a res or color pair was read; a restype alone does not set it.
    return typeApplies;
}

} // namespace SkinUI
