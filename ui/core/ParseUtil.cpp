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

// Reads a decimal number as wcstod does for the forms layouts use: blanks, a sign, digits with
// an optional fraction and exponent. No digits: 0 with *end at the start. Our own, so that the
// DLL does not link the C runtime's full floating-point reader (infinities, hexadecimal forms).
double ReadDecimal(LPCWSTR text, wchar_t** end)
{
    LPCWSTR p = text;
    while (*p == L' ' || (*p >= L'\t' && *p <= L'\r')) ++p;
    const bool negative = *p == L'-';
    if (*p == L'-' || *p == L'+') ++p;
    unsigned long long mantissa = 0;
    int significant = 0;
    int exponent = 0; // the value is mantissa * 10^exponent
    bool digits = false;
    for (; *p >= L'0' && *p <= L'9'; ++p) {
        digits = true;
        if (significant < 19) {
            if (mantissa != 0 || *p != L'0') ++significant;
            mantissa = mantissa * 10 + static_cast<unsigned>(*p - L'0');
        } else {
            ++exponent; // digits past what 64 bits hold only scale the value
        }
    }
    if (*p == L'.') {
        LPCWSTR fraction = p + 1;
        for (p = fraction; *p >= L'0' && *p <= L'9'; ++p) {
            if (significant < 19) {
                if (mantissa != 0 || *p != L'0') ++significant;
                mantissa = mantissa * 10 + static_cast<unsigned>(*p - L'0');
                --exponent;
            }
        }
        digits = digits || p > fraction;
    }
    if (!digits) {
        *end = const_cast<wchar_t*>(text);
        return 0.0;
    }
    if (*p == L'e' || *p == L'E') {
        LPCWSTR q = p + 1;
        const bool negativeExponent = *q == L'-';
        if (*q == L'-' || *q == L'+') ++q;
        if (*q >= L'0' && *q <= L'9') {
            int written = 0;
            for (; *q >= L'0' && *q <= L'9'; ++q) {
                if (written < 10000) written = written * 10 + (*q - L'0');
            }
            exponent += negativeExponent ? -written : written;
            p = q;
        }
    }
    *end = const_cast<wchar_t*>(p);
    double value = static_cast<double>(mantissa);
    // Powers of ten up to 10^22 are exact, so the usual short decimals come out correctly rounded.
    static const double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                     1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (mantissa != 0) {
        for (; exponent > 22 && value < 1e308; exponent -= 22) value *= 1e22;
        for (; exponent < -22 && value > 1e-300; exponent += 22) value /= 1e22;
        if (exponent > 22) exponent = 22;
        if (exponent < -22) exponent = -22;
        value = exponent >= 0 ? value * kPowers[exponent] : value / kPowers[-exponent];
    }
    return negative ? -value : value;
}

} // namespace

int ParseIntList(LPCWSTR text, long* values, int count)
{
    return ParseList(text, values, count, [](LPCWSTR p, wchar_t** end) { return wcstol(p, end, 10); });
}

int ParseDoubleList(LPCWSTR text, double* values, int count)
{
    return ParseList(text, values, count, ReadDecimal);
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
