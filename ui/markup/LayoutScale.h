#pragma once
// Scaling of layout text for a DPI: the numbers of size attributes, written at 96 DPI, become
// device pixels before the text is parsed. The rule is textual, so a size inside a "Default"
// list (quoted with &quot;) is scaled like one written directly on an element.
#include <string>

namespace SkinUI {

// The text with the values of its size attributes scaled for dpi (unchanged at 96 DPI). Scaled:
// size, mininfo, maxinfo, roundcorner, pos, width, height, minwidth, minheight, maxwidth,
// maxheight, padding, textpadding, inset, childpadding, bordersize, borderround, thumbsize, sepwidth,
// sepheight, caption and sizebox, each followed by optional blanks, "=", optional blanks and a
// value of digits, commas, blanks and minus signs between double quotes (or &quot;).
std::wstring ScaleLayoutText(const std::wstring& text, int dpi);

// ECMAScript's \s: white space and line terminators, U+FEFF included.
bool IsScriptSpace(wchar_t c);

} // namespace SkinUI
