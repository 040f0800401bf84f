/*
 * Turns the wizard's license text into the skin's inline markup in three stages: RTF or plain text
 * becomes paragraphs of runs, plain runs are split at web addresses, and the result is written out
 * as tags and escaped text. ReadLicenseMarkup drives the stages and falls back to the control's
 * window text when the RTF gives no runs. The RTF reader makes one pass over the bytes, with a
 * stack of group states deciding whether a character is shown, dropped or collected as a field
 * instruction. Link detection has to come before the markup is written, since afterwards tags and
 * text share one string.
 */
#include "plugin/LicenseText.h"

#include <richedit.h>
#include <cwctype>

namespace Vantrel {

namespace {

// Groups deeper than this are read as text of their parent; RTF writers nest a few levels.
const size_t kMaxGroupDepth = 256;

// What a group inherits: '{' pushes a copy of the parent's state and '}' drops it, so a change
// made inside a group ends with it.
struct GroupState {
    bool bold = false;
    bool skip = false;         // an ignored destination: nothing inside shows
    bool fieldInstruction = false;
    bool fieldResult = false;
    int fieldIndex = -1;       // the field this group belongs to
    int unicodeSkip = 1;       // fallback characters after \u
};

// Kept outside the group stack because the instruction's group has normally closed by the time the
// result's group opens; groups refer to it by index.
struct Field {
    std::wstring instruction;
    std::wstring target;  // read from the instruction when the result starts
};

// Destinations whose text never shows.
bool IsHiddenDestination(const std::string& word)
{
    static const char* const names[] = {
        "fonttbl", "colortbl", "stylesheet", "info", "pict", "header", "headerl", "headerr", "headerf",
        "footer", "footerl", "footerr", "footerf", "listtable", "listoverridetable", "rsidtbl", "generator",
        "xmlnstbl", "themedata", "colorschememapping", "latentstyles", "datastore", "object", "filetbl",
        "revtbl", "footnote", "annotation", "bkmkstart", "bkmkend", "nonshppict", "shppict", "mmathPr",
        "listtext", "pgdsctbl", "userprops", "docvar", "wgrffmtfilter", "fldtype", "objdata", "template"};
    for (const char* name : names) {
        if (word == name)
            return true;
    }
    return false;
}

// Serves one Read call: the position, the stack and the document carry on from where they stand
// and are not reset.
class RtfReader {
public:
    explicit RtfReader(const std::string& rtf) : rtf_(rtf) { stack_.push_back(GroupState()); }

    LicenseDocument Read()
    {
        // Append writes to the last paragraph without checking, so there must be one before the
        // first character.
        document_.paragraphs.push_back(TextParagraph());
        while (pos_ < rtf_.size()) {
            const unsigned char c = static_cast<unsigned char>(rtf_[pos_]);
            if (c == '{') {
                ++pos_;
                // Waiting bytes belong to the group that is being left or nested, so they are
                // decoded before the state changes.
                Flush();
                skipCount_ = 0;
                starred_ = false;
                // Beyond the limit only a counter grows, and closing braces use it up before they
                // pop the stack. With 256 states and two more '{', the next two '}' only bring
                // overflow_ back to 0. The bottom state is never popped, so surplus '}' leave
                // State() valid.
                if (stack_.size() < kMaxGroupDepth)
                    stack_.push_back(stack_.back());
                else
                    ++overflow_;
            } else if (c == '}') {
                ++pos_;
                Flush();
                skipCount_ = 0;
                if (overflow_ > 0)
                    --overflow_;
                else if (stack_.size() > 1)
                    stack_.pop_back();
            } else if (c == '\\') {
                ++pos_;
                Control();
            } else if (c == '\r' || c == '\n' || c == 0) {
                // Raw line ends only wrap the RTF source; breaks in the text come from control
                // words or a backslash before the line end.
                ++pos_;
            } else {
                ++pos_;
                // Comes before the split by byte value, so a fallback byte of either kind is
                // counted and dropped.
                if (SkipFallback())
                    continue;
                if (c < 0x80) {
                    Flush();
                    Append(static_cast<wchar_t>(c == '\t' ? ' ' : c));
                } else {
                    // Held back rather than decoded at once, because a character of a double-byte
                    // code page needs both its bytes together.
                    pending_ += static_cast<char>(c);
                }
            }
        }
        Flush();
        // A document ends with \par: that last break opens no paragraph of its own.
        if (document_.paragraphs.size() > 1 && document_.paragraphs.back().empty())
            document_.paragraphs.pop_back();
        return document_;
    }

private:
    GroupState& State() { return stack_.back(); }

    // Counts a character against the fallback of the last \u; true when it is skipped.
    bool SkipFallback()
    {
        if (skipCount_ <= 0)
            return false;
        --skipCount_;
        return true;
    }

    // Entered with pos_ just past the backslash. A letter starts a control word with an optional
    // signed number; anything else is a one-character symbol. A backslash that is the last byte is
    // ignored.
    void Control()
    {
        if (pos_ >= rtf_.size())
            return;
        const char c = rtf_[pos_];
        if (!IsLetter(c)) {
            ++pos_;
            Symbol(c);
            return;
        }
        std::string word;
        while (pos_ < rtf_.size() && IsLetter(rtf_[pos_]) && word.size() < 32)
            word += rtf_[pos_++];
        bool hasParam = false;
        bool negative = false;
        long param = 0;
        if (pos_ < rtf_.size() && rtf_[pos_] == '-') {
            negative = true;
            ++pos_;
        }
        int digits = 0;
        while (pos_ < rtf_.size() && rtf_[pos_] >= '0' && rtf_[pos_] <= '9') {
            // Only the first nine digits count, which keeps param within a 32-bit long; the others
            // are still consumed so that they don't show up as text.
            if (digits++ < 9)
                param = param * 10 + (rtf_[pos_] - '0');
            hasParam = true;
            ++pos_;
        }
        if (negative)
            param = -param;
        // One space after a control word is its delimiter and not text; a second one would show.
        if (pos_ < rtf_.size() && rtf_[pos_] == ' ')
            ++pos_;
        Word(word, hasParam, param);
    }

    static bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

    static int HexValue(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    // Handles the character after a backslash, with pos_ already past it.
    void Symbol(char c)
    {
        switch (c) {
        case '\'': {
            // Both digits are checked against the end of the input. In \'e9 high is 14 and low is
            // 9, giving the byte 14 * 16 + 9 = 233.
            int high = pos_ < rtf_.size() ? HexValue(rtf_[pos_]) : -1;
            int low = high >= 0 && pos_ + 1 < rtf_.size() ? HexValue(rtf_[pos_ + 1]) : -1;
            // A cut escape is dropped with the digit it has.
            pos_ += high < 0 ? 0 : (low < 0 ? 1 : 2);
            if (high < 0 || low < 0)
                return;
            if (SkipFallback())
                return;
            // Queued without a Flush so that neighbouring escapes decode as one: \'82\'a0 under
            // code page 932 is a single character.
            pending_ += static_cast<char>(high * 16 + low);
            return;
        }
        case '\\':
        case '{':
        case '}':
            if (SkipFallback())
                return;
            Flush();
            Append(static_cast<wchar_t>(c));
            return;
        case '~':
            Flush();
            Append(L' ');
            return;
        case '_':
            Flush();
            Append(L'-');
            return;
        case '*':
            // Remembered until the next control word, which Word skips as a destination if it
            // doesn't know it.
            starred_ = true;
            return;
        case '\r':
        case '\n':
            // A backslash before a line end is a paragraph break.
            Flush();
            Paragraph();
            return;
        default:
            return;  // \- optional hyphen, \: index entry and unknown symbols
        }
    }

    // Applies a control word to the current group or the document. Flush runs first, so bytes read
    // earlier keep the old bold state and the old code page.
    void Word(const std::string& word, bool hasParam, long param)
    {
        const bool starred = starred_;
        starred_ = false;
        Flush();
        if (word != "u")
            skipCount_ = 0;
        if (word == "par" || word == "line" || word == "sect" || word == "page" || word == "row") {
            Paragraph();
        } else if (word == "tab" || word == "cell") {
            Append(L' ');
        } else if (word == "b") {
            // \b and \b1 switch bold on, \b0 switches it off.
            State().bold = !hasParam || param != 0;
        } else if (word == "plain") {
            State().bold = false;
        } else if (word == "u" && hasParam) {
            long unit = param < 0 ? param + 65536 : param;
            if (unit > 0 && unit <= 0xFFFF)
                Append(static_cast<wchar_t>(unit));
            // Set even when the unit was rejected, so its substitute characters are dropped as
            // well.
            skipCount_ = State().unicodeSkip;
        } else if (word == "uc" && hasParam) {
            State().unicodeSkip = param < 0 ? 0 : (param > 8 ? 8 : static_cast<int>(param));
        } else if (word == "ansicpg" && hasParam) {
            // An unknown code page would make each later conversion fail and lose its text, so the
            // previous one stays in force.
            if (param > 0 && param < 65536 && IsValidCodePage(static_cast<UINT>(param)))
                codePage_ = static_cast<UINT>(param);
        } else if (word == "emdash") {
            Append(0x2014);
        } else if (word == "endash") {
            Append(0x2013);
        } else if (word == "bullet") {
            Append(0x2022);
        } else if (word == "lquote") {
            Append(0x2018);
        } else if (word == "rquote") {
            Append(0x2019);
        } else if (word == "ldblquote") {
            Append(0x201C);
        } else if (word == "rdblquote") {
            Append(0x201D);
        } else if (word == "field") {
            fields_.push_back(Field());
            State().fieldIndex = static_cast<int>(fields_.size()) - 1;
        } else if (word == "fldinst") {
            // Tested before the starred case: the instruction is usually written \*\fldinst and
            // would otherwise be skipped together with its link target.
            State().fieldInstruction = true;
        } else if (word == "fldrslt") {
            State().fieldInstruction = false;
            State().fieldResult = true;
            if (State().fieldIndex >= 0) {
                Field& field = fields_[static_cast<size_t>(State().fieldIndex)];
                // Must be read before any result text arrives, because Append copies the target
                // into the runs it creates.
                field.target = HyperlinkTarget(field.instruction);
            }
        } else if (starred || IsHiddenDestination(word)) {
            State().skip = true;
        }
    }

    void Paragraph()
    {
        // Breaks inside hidden destinations or instructions must not leave blank lines in the
        // visible text.
        if (State().skip || State().fieldInstruction)
            return;
        document_.paragraphs.push_back(TextParagraph());
    }

    // Decodes the bytes waiting for the code page.
    void Flush()
    {
        if (pending_.empty())
            return;
        std::string bytes;
        // Takes the bytes out first, so pending_ is empty even when the conversion fails and they
        // are dropped.
        bytes.swap(pending_);
        const int count = MultiByteToWideChar(codePage_, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
        if (count <= 0)
            return;
        std::wstring wide(static_cast<size_t>(count), L'\0');
        MultiByteToWideChar(codePage_, 0, bytes.data(), static_cast<int>(bytes.size()), &wide[0], count);
        for (wchar_t w : wide)
            Append(w);
    }

    // The single way into the document: drops the character, adds it to the field's instruction or
    // puts it in the last paragraph.
    void Append(wchar_t c)
    {
        const GroupState& state = State();
        if (state.skip)
            return;
        if (state.fieldInstruction) {
            if (state.fieldIndex >= 0)
                fields_[static_cast<size_t>(state.fieldIndex)].instruction += c;
            return;
        }
        static const std::wstring noLink;
        const std::wstring& link =
            state.fieldResult && state.fieldIndex >= 0 ? fields_[static_cast<size_t>(state.fieldIndex)].target : noLink;
        TextParagraph& paragraph = document_.paragraphs.back();
        // A new run starts only where bold or link differs from the last one, so equal neighbours
        // share a run.
        if (paragraph.empty() || paragraph.back().bold != state.bold || paragraph.back().link != link) {
            TextRun run;
            run.bold = state.bold;
            run.link = link;
            paragraph.push_back(run);
        }
        paragraph.back().text += c;
    }

    // The target of a field instruction HYPERLINK "target" (switches such as \l ignored).
    static std::wstring HyperlinkTarget(const std::wstring& instruction)
    {
        size_t at = instruction.find(L"HYPERLINK");
        if (at == std::wstring::npos)
            return std::wstring();
        // The unquoted branch starts at + 9, just past the nine letters of HYPERLINK. A missing
        // closing quote gives no target, and the result then shows as plain text.
        size_t open = instruction.find(L'"', at);
        if (open == std::wstring::npos) {
            // Unquoted: the next word.
            size_t start = instruction.find_first_not_of(L' ', at + 9);
            if (start == std::wstring::npos)
                return std::wstring();
            size_t end = instruction.find(L' ', start);
            return instruction.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        }
        size_t close = instruction.find(L'"', open + 1);
        if (close == std::wstring::npos)
            return std::wstring();
        return instruction.substr(open + 1, close - open - 1);
    }

    // A reference, not a copy: the caller's string must outlive the reader, as it does in
    // ReduceRtf.
    const std::string& rtf_;
    size_t pos_ = 0;
    std::vector<GroupState> stack_;
    // Open groups beyond kMaxGroupDepth that have no state of their own.
    size_t overflow_ = 0;
    std::vector<Field> fields_;
    std::string pending_;
    // In force until a valid \ansicpg names another.
    UINT codePage_ = 1252;
    int skipCount_ = 0;
    bool starred_ = false;
    LicenseDocument document_;
};

// Only text is lowered, so prefix must be given in lower case. Text that ends before the prefix
// does is no match.
bool StartsWithNoCase(const std::wstring& text, size_t at, const wchar_t* prefix)
{
    for (size_t i = 0; prefix[i] != L'\0'; ++i) {
        if (at + i >= text.size() || std::towlower(text[at + i]) != prefix[i])
            return false;
    }
    return true;
}

// Length of a web address starting at `at`, or 0.
size_t AddressLength(const std::wstring& text, size_t at)
{
    static const wchar_t* const prefixes[] = {L"http://", L"https://", L"ftp://", L"mailto:", L"www."};
    if (at > 0 && (std::iswalnum(text[at - 1]) || text[at - 1] == L'.' || text[at - 1] == L'/'))
        return 0;
    size_t prefix = 0;
    for (const wchar_t* p : prefixes) {
        if (StartsWithNoCase(text, at, p)) {
            prefix = wcslen(p);
            break;
        }
    }
    if (prefix == 0)
        return 0;
    size_t end = at + prefix;
    while (end < text.size() && text[end] > L' ' && text[end] != L'"' && text[end] != L'<' && text[end] != L'>' &&
           text[end] != L'{' && text[end] != L'}' && text[end] != 0x3000)
        ++end;
    // Punctuation that ends a sentence is not part of the address.
    while (end > at + prefix && wcschr(L".,;:!?)]'", text[end - 1]) != nullptr)
        --end;
    return end > at + prefix ? end - at : 0;
}

// Writes '<' as {<} and '{' as <{>, so "a<b{" becomes "a{<}b<{>". Line ends turn into spaces
// because a line feed separates paragraphs in the markup.
void AppendEscaped(std::wstring& out, const std::wstring& text)
{
    for (wchar_t c : text) {
        if (c == L'<')
            out += L"{<}";
        else if (c == L'{')
            out += L"<{>";
        else if (c == L'\n' || c == L'\r')
            out += L' ';
        else
            out += c;
    }
}

// A link target inside a tag: no tag ends, no control characters.
std::wstring TagArgument(const std::wstring& target)
{
    std::wstring out;
    for (wchar_t c : target) {
        if (c > L' ' && c != L'>' && c != L'}' && c != L'<' && c != L'{')
            out += c;
    }
    return out;
}

}  // namespace

LicenseDocument ReduceRtf(const std::string& rtf)
{
    RtfReader reader(rtf);
    return reader.Read();
}

LicenseDocument DocumentFromPlainText(const std::wstring& text)
{
    LicenseDocument document;
    document.paragraphs.push_back(TextParagraph());
    for (size_t i = 0; i < text.size(); ++i) {
        wchar_t c = text[i];
        if (c == L'\r' || c == L'\n') {
            // CRLF counts as one break, so "a\r\n\r\nb" gives three paragraphs with an empty one
            // in the middle.
            if (c == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n')
                ++i;
            document.paragraphs.push_back(TextParagraph());
            continue;
        }
        TextParagraph& paragraph = document.paragraphs.back();
        if (paragraph.empty())
            paragraph.push_back(TextRun());
        paragraph.back().text += c == L'\t' ? L' ' : c;
    }
    // A final line break ends the last line and opens no new one; only one is dropped, so "a\n\n"
    // keeps a blank line.
    if (document.paragraphs.size() > 1 && document.paragraphs.back().empty())
        document.paragraphs.pop_back();
    return document;
}

// Rebuilds each paragraph in a separate list, as one run may become several. Links that came from
// fields are kept as they are.
void DetectLinks(LicenseDocument& document)
{
    for (TextParagraph& paragraph : document.paragraphs) {
        TextParagraph out;
        for (TextRun& run : paragraph) {
            if (!run.link.empty()) {
                out.push_back(run);
                continue;
            }
            size_t start = 0;
            for (size_t i = 0; i < run.text.size(); ++i) {
                size_t length = AddressLength(run.text, i);
                if (length == 0)
                    continue;
                if (i > start)
                    out.push_back(TextRun{run.text.substr(start, i - start), run.bold, std::wstring()});
                std::wstring address = run.text.substr(i, length);
                std::wstring target = StartsWithNoCase(address, 0, L"www.") ? L"http://" + address : address;
                out.push_back(TextRun{address, run.bold, target});
                i += length - 1;
                start = i + 1;
            }
            if (start < run.text.size())
                out.push_back(TextRun{run.text.substr(start), run.bold, std::wstring()});
        }
        paragraph.swap(out);
    }
}

std::wstring DocumentToMarkup(const LicenseDocument& document)
{
    std::wstring out;
    for (size_t p = 0; p < document.paragraphs.size(); ++p) {
        for (const TextRun& run : document.paragraphs[p]) {
            // A target with nothing left after filtering gets no tag, and its text is still
            // written.
            const std::wstring target = TagArgument(run.link);
            if (!target.empty())
                out += L"<a " + target + L">";
            if (run.bold)
                out += L"<b>";
            AppendEscaped(out, run.text);
            if (run.bold)
                out += L"</b>";
            if (!target.empty())
                out += L"</a>";
        }
        // Line feeds go between paragraphs, so three paragraphs give two.
        if (p + 1 < document.paragraphs.size())
            out += L'\n';
    }
    return out;
}

namespace {

// Called by the control for each block of the stream; cookie is the address of the string to fill.
// The size never passes the limit, so room can't wrap below zero: with 8 bytes of room a block of
// 4096 adds 8 and ends the stream.
DWORD CALLBACK CollectRtf(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* written)
{
    std::string& out = *reinterpret_cast<std::string*>(cookie);
    const size_t room = kMaxLicenseRtfBytes - out.size();
    const size_t take = count < 0 ? 0 : (static_cast<size_t>(count) < room ? static_cast<size_t>(count) : room);
    out.append(reinterpret_cast<const char*>(buffer), take);
    *written = count;
    // A non-zero answer stops the stream once the limit is reached.
    return out.size() >= kMaxLicenseRtfBytes ? 1 : 0;
}

}  // namespace

std::string ReadRichEditRtf(HWND richEdit)
{
    std::string rtf;
    if (richEdit == nullptr || !IsWindow(richEdit))
        return rtf;
    EDITSTREAM stream = {};
    stream.dwCookie = reinterpret_cast<DWORD_PTR>(&rtf);
    stream.pfnCallback = &CollectRtf;
    // The stream is delivered before SendMessageW returns, so the callback may hold the address of
    // a local string.
    SendMessageW(richEdit, EM_STREAMOUT, SF_RTF, reinterpret_cast<LPARAM>(&stream));
    return rtf;
}

std::wstring ReadLicenseMarkup(HWND richEdit)
{
    if (richEdit == nullptr || !IsWindow(richEdit))
        return std::wstring();
    LicenseDocument document;
    const std::string rtf = ReadRichEditRtf(richEdit);
    // A control that doesn't answer EM_STREAMOUT leaves the string empty; the comparison then
    // fails and document stays without paragraphs.
    if (rtf.compare(0, 5, "{\\rtf") == 0)
        document = ReduceRtf(rtf);
    // Stays true for a document without paragraphs and for one made up of blank lines alone.
    bool empty = true;
    for (const TextParagraph& paragraph : document.paragraphs)
        empty = empty && paragraph.empty();
    if (empty) {
        const int length = GetWindowTextLengthW(richEdit);
        // One more character than the text, for the terminator GetWindowTextW writes; the resize
        // below cuts the string at that terminator.
        std::wstring text(static_cast<size_t>(length > 0 ? length : 0) + 1, L'\0');
        GetWindowTextW(richEdit, &text[0], static_cast<int>(text.size()));
        text.resize(wcslen(text.c_str()));
        document = DocumentFromPlainText(text);
    }
    DetectLinks(document);
    return DocumentToMarkup(document);
}

bool IsOpenableLink(const std::wstring& target)
{
    return StartsWithNoCase(target, 0, L"http://") || StartsWithNoCase(target, 0, L"https://") ||
           StartsWithNoCase(target, 0, L"mailto:");
}

}  // namespace Vantrel
