#pragma once
// Plain text broken into lines the way DrawTextW breaks it, but measured in batches: one
// GetTextExtentExPointW call gives the advance of thousands of characters, and the lines are
// found from those advances. The work is linear in the text, however long its paragraphs are.
#include <windows.h>

#include <vector>

namespace SkinUI {

// One line: a span of the text and its width in pixels as DrawTextW places it.
struct TextLine
{
    int start;
    int length;
    int width;
};

class CTextLines
{
public:
    // Breaks `text` for a box `width` pixels wide in the DC's selected font: at line breaks
    // ("\r\n", "\n", "\r"), and with DT_WORDBREAK after the last blank that fits (a word wider than
    // the box keeps its own line). A right or centred line does not count its trailing blanks.
    // False when the memory for the lines cannot be had.
    bool Layout(HDC hDC, LPCWSTR text, int length, int width, UINT style);
    // The lines of the last Layout.
    const std::vector<TextLine>& Lines() const { return m_lines; }
    // Width of the widest line.
    int Width() const { return m_width; }

    // Measures (DT_CALCRECT) or draws plain multi-line text in `rc` as DrawTextW does, drawing only
    // the lines that meet the DC's clip box. The layout of the last call is kept and reused when
    // the same text is drawn again in the same font, width and style (a measure then a paint).
    static void Draw(HDC hDC, RECT& rc, LPCWSTR text, int length, UINT style);
    // Draws one line of plain text (DT_SINGLELINE) in `rc` as DrawTextW places it (left, centred or
    // right; top, DT_VCENTER or DT_BOTTOM; cut with "..." for DT_END_ELLIPSIS) from the advances of
    // the DC's font, `lineHeight` being its tmHeight. False, with nothing drawn, for what it leaves
    // to the platform: other styles, prefixes not shown as they are (no DT_NOPREFIX), control
    // characters, surrogates, an empty text.
    static bool DrawSingleLine(HDC hDC, const RECT& rc, LPCWSTR text, int length, UINT style, int lineHeight);

private:
    std::vector<TextLine> m_lines;
    int m_width = 0;
};

} // namespace SkinUI
