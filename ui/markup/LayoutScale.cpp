#include "ui/markup/LayoutScale.h"

#include <climits>
#include <cwchar>

#include "ui/core/NumberText.h"

namespace SkinUI {

namespace {

// Attribute names whose values hold sizes authored at 96 DPI.
const wchar_t* const kScaledNames[] = {
    L"size",      L"mininfo",   L"roundcorner", L"pos",     L"width",       L"height",
    L"minwidth",  L"minheight", L"maxwidth",    L"maxheight", L"padding",   L"textpadding",
    L"inset",     L"childpadding", L"bordersize", L"borderround", L"thumbsize",
    // Pixel quantities of the window, the separators and the scroll bars, scaled like the rest.
    L"maxinfo",   L"caption",   L"sizebox",     L"sepwidth", L"sepheight",  L"linesize",
    L"scrollunit",
    // A list's rows, their text margins and grid lines.
    L"itemheight", L"itemtextpadding", L"itemhlinesize", L"itemvlinesize",
};

const wchar_t kQuoteEntity[] = L"&quot;";
const size_t kQuoteEntityLength = 6;

bool IsWordChar(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') ||
           c == L'_';
}

bool IsDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

bool IsValueChar(wchar_t c)
{
    return IsDigit(c) || c == L',' || c == L' ' || c == L'-';
}

bool StartsWithAt(const std::wstring& text, size_t at, const wchar_t* word, size_t length)
{
    return at <= text.size() && text.size() - at >= length && text.compare(at, length, word) == 0;
}

// Length of a quote (a double quote or &quot;) at position at, or 0.
size_t QuoteAt(const std::wstring& text, size_t at)
{
    if (at < text.size() && text[at] == L'"')
        return 1;
    if (StartsWithAt(text, at, kQuoteEntity, kQuoteEntityLength))
        return kQuoteEntityLength;
    return 0;
}

size_t SkipSpace(const std::wstring& text, size_t at)
{
    while (at < text.size() && IsScriptSpace(text[at]))
        ++at;
    return at;
}

// One scaled attribute: [start, valueBegin) is name, '=' and opening quote; [valueBegin, valueEnd)
// the value; [valueEnd, end) the closing quote.
struct AttributeMatch {
    size_t start;
    size_t valueBegin;
    size_t valueEnd;
    size_t end;
};

// Matches name \s* = \s* quote [0-9, -]+ quote at position at (a word boundary already holds).
bool MatchAttributeAt(const std::wstring& text, size_t at, AttributeMatch* match)
{
    for (const wchar_t* name : kScaledNames) {
        size_t nameLength = wcslen(name);
        if (!StartsWithAt(text, at, name, nameLength))
            continue;
        size_t i = SkipSpace(text, at + nameLength);
        if (i >= text.size() || text[i] != L'=')
            continue;  // a longer name may start with this one ("size", "sizebox")
        i = SkipSpace(text, i + 1);
        size_t open = QuoteAt(text, i);
        if (open == 0)
            return false;
        size_t valueBegin = i + open;
        size_t valueEnd = valueBegin;
        while (valueEnd < text.size() && IsValueChar(text[valueEnd]))
            ++valueEnd;
        if (valueEnd == valueBegin)
            return false;
        // The quote characters are outside the value class, so a shorter value cannot help.
        size_t close = QuoteAt(text, valueEnd);
        if (close == 0)
            return false;
        match->start = at;
        match->valueBegin = valueBegin;
        match->valueEnd = valueEnd;
        match->end = valueEnd + close;
        return true;
    }
    return false;
}

// Appends the number text[begin, end) (an optional '-' and digits) scaled; kept as written when it
// does not fit a 32-bit signed integer or its scaled value does not.
void AppendScaledNumber(const std::wstring& text, size_t begin, size_t end, int dpi, std::wstring* out)
{
    bool negative = text[begin] == L'-';
    long long magnitude = 0;
    bool fits = true;
    for (size_t i = negative ? begin + 1 : begin; i < end; ++i) {
        magnitude = magnitude * 10 + (text[i] - L'0');
        if (magnitude > 2147483648LL) {
            fits = false;
            break;
        }
    }
    long long value = negative ? -magnitude : magnitude;
    if (!fits || value > INT_MAX || value < INT_MIN) {
        out->append(text, begin, end - begin);
        return;
    }
    long long product = value * dpi;
    long long rounded = product >= 0 ? (product + 48) / 96 : -((-product + 48) / 96);
    if (rounded > INT_MAX || rounded < INT_MIN) {
        out->append(text, begin, end - begin);
        return;
    }
    out->append(DecimalText(rounded));
}

// Scales every -?[0-9]+ of the value text[begin, end), keeping everything around the numbers.
void AppendScaledValue(const std::wstring& text, size_t begin, size_t end, int dpi, std::wstring* out)
{
    size_t copied = begin;
    size_t i = begin;
    while (i < end) {
        size_t numberBegin = i;
        size_t digits = i;
        if (text[digits] == L'-')
            ++digits;
        if (digits < end && IsDigit(text[digits])) {
            size_t numberEnd = digits;
            while (numberEnd < end && IsDigit(text[numberEnd]))
                ++numberEnd;
            out->append(text, copied, numberBegin - copied);
            AppendScaledNumber(text, numberBegin, numberEnd, dpi, out);
            copied = numberEnd;
            i = numberEnd;
        } else {
            ++i;
        }
    }
    out->append(text, copied, end - copied);
}

}  // namespace

bool IsScriptSpace(wchar_t c)
{
    switch (c) {
    case 0x0009: case 0x000A: case 0x000B: case 0x000C: case 0x000D: case 0x0020:
    case 0x00A0: case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F:
    case 0x3000: case 0xFEFF:
        return true;
    default:
        return c >= 0x2000 && c <= 0x200A;
    }
}

std::wstring ScaleLayoutText(const std::wstring& text, int dpi)
{
    if (dpi == 96)
        return text;
    std::wstring out;
    out.reserve(text.size() + text.size() / 8);
    size_t copied = 0;
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        AttributeMatch match = {};
        // \b before the name: the names start with a letter, so the previous unit must not be a word unit.
        if (IsWordChar(text[i]) && (i == 0 || !IsWordChar(text[i - 1])) && MatchAttributeAt(text, i, &match)) {
            out.append(text, copied, match.start - copied);
            out.append(text, match.start, match.valueBegin - match.start);
            AppendScaledValue(text, match.valueBegin, match.valueEnd, dpi, &out);
            out.append(text, match.valueEnd, match.end - match.valueEnd);
            copied = match.end;
            i = match.end;
        } else {
            ++i;
        }
    }
    out.append(text, copied, n - copied);
    return out;
}

}  // namespace SkinUI
