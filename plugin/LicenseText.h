#pragma once
// The license page's text for the skin: the wizard's rich edit read as RTF (a plain text license
// comes out as RTF too) and reduced to paragraphs, bold runs and links, then written in the
// toolkit's inline markup.
#include <string>
#include <vector>
#include <windows.h>

namespace Vantrel {

// A stretch of text with one look.
struct TextRun {
    std::wstring text;
    bool bold = false;
    std::wstring link;  // the target of a link; empty for plain text
};

// A paragraph: runs in reading order; an empty paragraph is a blank line.
typedef std::vector<TextRun> TextParagraph;

// A reduced document.
struct LicenseDocument {
    std::vector<TextParagraph> paragraphs;
};

// Most bytes of RTF read from a rich edit; a longer license is cut there.
const size_t kMaxLicenseRtfBytes = 8u << 20;

// The document an RTF text describes: paragraphs (\par, \line), bold (\b, \b0, \plain), links
// (HYPERLINK fields), characters (\'hh in the document's code page, \u with its \uc fallback
// skipped); tables, pictures, fonts, colours and other destinations are left out. Malformed
// input (unbalanced groups, cut escapes) gives what could be read, never an error.
LicenseDocument ReduceRtf(const std::string& rtf);

// A plain text as a document: one paragraph per line (CR, LF or CRLF).
LicenseDocument DocumentFromPlainText(const std::wstring& text);

// Marks the web addresses (http://, https://, ftp://, mailto:, www.) in the plain runs of a
// document as links, as the wizard's license control does.
void DetectLinks(LicenseDocument& document);

// The document in inline markup: bold as <b>, links as <a target>, paragraphs ended by line
// feeds, markup characters escaped.
std::wstring DocumentToMarkup(const LicenseDocument& document);

// The RTF of a rich edit control (EM_STREAMOUT); empty for a missing window or one that cannot
// stream.
std::string ReadRichEditRtf(HWND richEdit);

// The license control's text as markup: its RTF reduced, or, when it gives none, its window
// text; links detected in both.
std::wstring ReadLicenseMarkup(HWND richEdit);

// Whether a link target may be opened from the skin: a web or mail address, never a file, a
// program or another scheme.
bool IsOpenableLink(const std::wstring& target);

}  // namespace Vantrel
