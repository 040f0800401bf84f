#pragma once

#include <windows.h>

namespace SkinUI {

// Readers for the value forms of layout attributes. None of them reads past the text's terminator.

// Decimal integer as wcstol reads it (leading blanks and a sign allowed); no digits or null give 0.
int ParseInt(LPCWSTR text);
// Exactly "true" is true; everything else, null included, is false.
bool ParseBool(LPCWSTR text);
// Reads up to `count` integers: the first from the start, each following one starting one character
// after the end of the previous number. Reading stops at the end of the text; the numbers that are
// missing become 0. Answers how many numbers were read before the text ended.
int ParseIntList(LPCWSTR text, long* values, int count);
// The same rule with decimal numbers: blanks, a sign, digits with an optional fraction and
// exponent, as wcstod reads them (infinities and hexadecimal forms read as no number, 0).
int ParseDoubleList(LPCWSTR text, double* values, int count);
// Four integers left, top, right, bottom (missing ones 0).
RECT ParseRect(LPCWSTR text);
// Two integers width, height (missing ones 0).
SIZE ParseSize(LPCWSTR text);
// Background colour form: characters up to U+0020 skipped, one optional "#", then hexadecimal
// (0x prefix accepted) as 0xAARRGGBB; no digits give 0.
DWORD ParseColor(LPCWSTR text);
// Border colour form: only a "#" that is the very first character is skipped, then hexadecimal.
DWORD ParseBorderColor(LPCWSTR text);
// Equal texts when ASCII letters are compared without case; a null text equals nothing.
bool EqualsNoCase(LPCWSTR a, LPCWSTR b);

} // namespace SkinUI
