#include "ui/core/ParseUtil.h"

#include <cwchar>
#include <cstdlib>

namespace SkinUI {

int ParseInt(LPCWSTR text)
{
    if (text == nullptr) return 0;
    return static_cast<int>(wcstol(text, nullptr, 10));
}

bool ParseBool(LPCWSTR text)
{
    return text != nullptr && wcscmp(text, L"true") == 0;
}

namespace {

// Shared walk of a number list; Read converts one number from p and sets end.
template <class T, class Read>
int ParseList(LPCWSTR text, T* values, int count, Read read)
{
    int parsed = 0;
    LPCWSTR p = text;
    for (int i = 0; i < count; ++i) {
        if (p == nullptr || *p == L'\0') {
            values[i] = 0;
            continue;
        }
        wchar_t* end = nullptr;
        values[i] = read(p, &end);
        ++parsed;
        if (end == nullptr || *end == L'\0') {
            p = nullptr; // the text ended with this number
        } else {
            p = end + 1; // exactly one separator between numbers
        }
    }
    return parsed;
}

} // namespace

int ParseIntList(LPCWSTR text, long* values, int count)
{
    return ParseList(text, values, count, [](LPCWSTR p, wchar_t** end) { return wcstol(p, end, 10); });
}

int ParseDoubleList(LPCWSTR text, double* values, int count)
{
    return ParseList(text, values, count, [](LPCWSTR p, wchar_t** end) { return wcstod(p, end); });
}

RECT ParseRect(LPCWSTR text)
{
    long v[4];
    ParseIntList(text, v, 4);
    RECT rc = { v[0], v[1], v[2], v[3] };
    return rc;
}

SIZE ParseSize(LPCWSTR text)
{
    long v[2];
    ParseIntList(text, v, 2);
    SIZE sz = { v[0], v[1] };
    return sz;
}

DWORD ParseColor(LPCWSTR text)
{
    if (text == nullptr) return 0;
    while (*text != L'\0' && *text <= L' ') ++text;
    if (*text == L'#') ++text;
    return static_cast<DWORD>(wcstoul(text, nullptr, 16));
}

DWORD ParseBorderColor(LPCWSTR text)
{
    if (text == nullptr) return 0;
    if (*text == L'#') ++text;
    return static_cast<DWORD>(wcstoul(text, nullptr, 16));
}

bool EqualsNoCase(LPCWSTR a, LPCWSTR b)
{
    if (a == nullptr || b == nullptr) return false;
    for (;; ++a, ++b) {
        wchar_t x = *a;
        wchar_t y = *b;
        if (x >= L'A' && x <= L'Z') x = static_cast<wchar_t>(x - L'A' + L'a');
        if (y >= L'A' && y <= L'Z') y = static_cast<wchar_t>(y - L'A' + L'a');
        if (x != y) return false;
        if (x == L'\0') return true;
    }
}

} // namespace SkinUI
