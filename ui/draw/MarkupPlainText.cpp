/*
 * Turns marked-up text into plain text in one pass from left to right. At each position it tries a
 * tag, then an escape, and otherwise copies the character. Inside a raw run only the closing tag
 * is looked for. The helpers only look ahead; the main loop alone moves the position and tracks
 * the raw state.
 */
#include "ui/draw/MarkupPlainText.h"

namespace SkinUI {

namespace {

bool IsTagOpen(wchar_t ch)
{
    return ch == L'<' || ch == L'{';
}

bool IsTagClose(wchar_t ch)
{
    return ch == L'>' || ch == L'}';
}

// A tag at pos as the renderer reads it: its letter, whether it closes, and the index after its end.
bool ReadTag(LPCWSTR text, int pos, wchar_t& letter, bool& closing, int& next)
{
    // Either opening bracket pairs with either closing one, so "<b}" is a tag too. For "<f 3>x"
    // the letter is f and next is 5, the index of "x".
    if (!IsTagOpen(text[pos]))
        return false;
    int p = pos + 1;
    closing = text[p] == L'/';
    if (closing)
        ++p;
    letter = text[p];
    if (letter < L'a' || letter > L'z')
        return false;
    ++p;
    // An opening tag's letter must stand alone, so "<bold>" stays text. A closing tag skips this
    // test, and "</bold>" reads as closing b.
    if (!closing && text[p] != L' ' && !IsTagClose(text[p]))
        return false;
    while (text[p] != L'\0' && !IsTagClose(text[p]))
        ++p;
    if (text[p] == L'\0')
        return false; // without an end it is ordinary text
    next = p + 1;
    return true;
}

// The escapes "<{>", "<}>", "{<}" and "{>}" stand for their middle character.
bool ReadEscape(LPCWSTR text, int pos, wchar_t& ch)
{
    // The tests run left to right and stop at the terminator, so nothing past the end of the text
    // is read.
    if (!IsTagOpen(text[pos]) || text[pos + 1] == L'\0' || !IsTagClose(text[pos + 2]))
        return false;
    const wchar_t middle = text[pos + 1];
    const bool angle = text[pos] == L'<' && text[pos + 2] == L'>' && (middle == L'{' || middle == L'}');
    const bool brace = text[pos] == L'{' && text[pos + 2] == L'}' && (middle == L'<' || middle == L'>');
    if (!angle && !brace)
        return false;
    ch = middle;
    return true;
}

bool IsRawEnd(LPCWSTR text, int pos)
{
    return IsTagOpen(text[pos]) && text[pos + 1] == L'/' && text[pos + 2] == L'r' && IsTagClose(text[pos + 3]);
}

// Ends the current line unless the output is empty or already ends with a line feed, so
// neighbouring paragraph tags give one break.
void BreakLine(CUIString& out)
{
    if (!out.IsEmpty() && out[out.GetLength() - 1] != L'\n')
        out.AppendChar(L'\n');
}

} // namespace

CUIString MarkupPlainText(LPCWSTR text)
{
    CUIString out;
    if (text == nullptr)
        return out;
    bool raw = false;
    int pos = 0;
    while (text[pos] != L'\0') {
        // Tags and escapes are copied literally here: "<r><b></r>" gives "<b>". Without an end tag
        // the run lasts to the end of the text.
        if (raw) {
            if (IsRawEnd(text, pos)) {
                raw = false;
                // Skips the four characters of the end tag.
                pos += 4;
            } else {
                out.AppendChar(text[pos++]);
            }
            continue;
        }
        wchar_t letter = 0;
        bool closing = false;
        int next = 0;
        wchar_t escaped = 0;
        // Paragraph tags break on opening and closing alike: "<p>a</p><p>b</p>" gives a, line
        // feed, b, line feed. Tags with other letters are dropped.
        if (ReadTag(text, pos, letter, closing, next)) {
            if (!closing && letter == L'r')
                raw = true;
            else if (!closing && letter == L'n')
                out.AppendChar(L'\n');
            else if (letter == L'p')
                BreakLine(out);
            pos = next;
        } else if (ReadEscape(text, pos, escaped)) {
            out.AppendChar(escaped);
            pos += 3;
        } else {
            out.AppendChar(text[pos++]);
        }
    }
    return out;
}

} // namespace SkinUI
