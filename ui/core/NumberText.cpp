#include "ui/core/NumberText.h"

namespace SkinUI {

std::wstring DecimalText(long long value)
{
    wchar_t digits[24];
    wchar_t* end = digits + sizeof(digits) / sizeof(digits[0]);
    wchar_t* p = end;
    // Work on the magnitude as unsigned so that the most negative value has one too.
    unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                             : static_cast<unsigned long long>(value);
    do {
        *--p = static_cast<wchar_t>(L'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) *--p = L'-';
    return std::wstring(p, end);
}

} // namespace SkinUI
