#include "fuzz/Mutator.h"

namespace Fuzz {

namespace {

// Pieces of the layout language, with the values that once stopped or stalled a build.
const char* const kTokens[] = {
    "<Include source=\"item.xml\" count=\"100\"/>",
    "<Include source=\"self.xml\" count=\"100\"/>",
    "<Include source=\"missing.xml\" count=\"2147483647\"/>",
    "<Include source=\"item.xml\" count=\"2147483647\"/>",
    "<ChildLayout xmlfile=\"self.xml\"/>",
    "<ChildLayout xmlfile=\"item.xml\"/>",
    "<Font id=\"1\" name=\"Arial\" size=\"12\" bold=\"true\"/>",
    "<Image name=\"picture.png\"/>",
    "<Default name=\"Label\" value=\"text=&quot;x&quot;\"/>",
    "<MultiLanguage id=\"1\" value=\"%{1}%{1}\"/>",
    "<Label showhtml=\"true\" text=\"{b}{i}{u}{c #FF0000}x{/c}{a l}y{/a}{n}{f 1}z{/f}{p}{x 9}{i picture.png}\"/>",
    "<Text showhtml=\"true\" text=\"{b}{b}{b}{b}{b}{b}{b}{b}\"/>",
    "<Label text=\"%{1}%{%{%%%%%%\"/>",
    "<VerticalLayout>", "</VerticalLayout>", "<HorizontalLayout>", "</HorizontalLayout>",
    "<TabLayout selectedid=\"1\">", "</TabLayout>", "<TileLayout columns=\"0\">", "</TileLayout>",
    "<List>", "</List>", "<ListLabelElement/>", "<TreeView>", "</TreeView>", "<TreeNode>", "</TreeNode>",
    "<Button/>", "<Option group=\"g\"/>", "<CheckBox/>", "<Progress value=\"50\"/>", "<Edit/>", "<Slider/>",
    "<ScrollBar/>", "<Gif bkimage=\"picture.png\"/>", "<DateTime/>", "<BrandImage source=\"picture.png\"/>",
    " count=\"", " source=\"", " xmlfile=\"", " text=\"", " showhtml=\"true\"", " bkimage=\"", " name=\"n\"",
    " width=\"", " height=\"", " padding=\"", " inset=\"", " float=\"true\"", " pos=\"", " size=\"",
    " vscrollbar=\"true\"", " autocalcwidth=\"true\"", " childpadding=\"", " cover=\"true\"",
    "file='picture.png' source='0,0,5,5' corner='2,2,2,2' mask='#FF00FF'",
    "2147483647", "-2147483648", "4294967296", "99999999999", "0", "-1", "1e9", "0x7FFFFFFF",
    "%{", "%", "{b}", "{/b}", "{n}", "&#10;", "&amp;", "&#x0;", "<![CDATA[", "]]>", "<!--", "-->",
    "\"", "'", "<", ">", "/>", "=", "\xEF\xBB\xBF", "\xC3\xA9", "\xE4\xB8\xAD",
};

// Where the element that starts at or after `from` begins, or npos.
size_t ElementStart(const std::string& text, size_t from)
{
    size_t at = text.find('<', from);
    while (at != std::string::npos && at + 1 < text.size() && (text[at + 1] == '/' || text[at + 1] == '!'))
        at = text.find('<', at + 1);
    return at;
}

// The end (one past) of the element starting at `start`: its closing tag or its "/>", naively.
size_t ElementEnd(const std::string& text, size_t start)
{
    size_t nameEnd = start + 1;
    while (nameEnd < text.size() && text[nameEnd] != ' ' && text[nameEnd] != '>' && text[nameEnd] != '/')
        ++nameEnd;
    const std::string name = text.substr(start + 1, nameEnd - start - 1);
    const size_t tagEnd = text.find('>', start);
    if (tagEnd == std::string::npos)
        return std::string::npos;
    if (text[tagEnd - 1] == '/')
        return tagEnd + 1;
    const size_t close = text.find("</" + name + ">", tagEnd);
    return close == std::string::npos ? std::string::npos : close + name.size() + 3;
}

}  // namespace

std::string Mutator::Mutate(const std::string& input, Random& random, size_t maxBytes) const
{
    std::string text = input;
    // Mostly one or two edits, so that most inputs still parse and reach the builder and paint.
    const size_t rounds = random.Below(4) == 0 ? 1 + random.Below(8) : 1 + random.Below(2);
    for (size_t i = 0; i < rounds; ++i)
        MutateOnce(text, random, maxBytes);
    if (text.size() > maxBytes)
        text.resize(maxBytes);
    return text;
}

void Mutator::MutateOnce(std::string& text, Random& random, size_t maxBytes) const
{
    const size_t size = text.size();
    const size_t at = random.Below(size + 1);
    // Byte edits are rarer than edits of the layout's structure: they mostly make text that does not parse.
    const size_t choice = random.Below(16);
    switch (choice < 3 ? choice : choice < 8 ? 3 : choice < 10 ? 5 : choice < 13 ? 6 : choice < 14 ? 7 : 8) {
    case 0:  // flip a bit
        if (size > 0)
            text[random.Below(size)] ^= static_cast<char>(1u << random.Below(8));
        break;
    case 1:  // a random byte
        if (size > 0)
            text[random.Below(size)] = static_cast<char>(random.Below(256));
        break;
    case 2:  // delete a run
        if (size > 0)
            text.erase(at < size ? at : size - 1, 1 + random.Below(64));
        break;
    case 3: {  // insert a token next to an element's start or end
        const size_t near = text.find_first_of("<>", at);
        const size_t place = near == std::string::npos ? at : (text[near] == '>' ? near + 1 : near);
        const size_t count = sizeof(kTokens) / sizeof(kTokens[0]);
        text.insert(random.Below(3) == 0 ? at : place, kTokens[random.Below(count)]);
        break;
    }
    case 5: {  // duplicate a run of bytes
        if (size == 0)
            break;
        const size_t from = random.Below(size);
        const size_t length = 1 + random.Below(size - from < 256 ? size - from : 256);
        const std::string piece = text.substr(from, length);
        text.insert(random.Below(text.size() + 1), piece);
        break;
    }
    case 6: {  // copy a whole element a few times, or many times
        const size_t start = ElementStart(text, at);
        if (start == std::string::npos)
            break;
        const size_t end = ElementEnd(text, start);
        if (end == std::string::npos || end <= start)
            break;
        const std::string element = text.substr(start, end - start);
        size_t copies = random.Below(4) == 0 ? 1 + random.Below(2000) : 1 + random.Below(4);
        if (element.size() * copies > maxBytes)
            copies = maxBytes / element.size();
        std::string repeated;
        repeated.reserve(element.size() * copies);
        for (size_t i = 0; i < copies; ++i)
            repeated += element;
        text.insert(end, repeated);
        break;
    }
    case 7: {  // a number replaced by an extreme one
        const size_t digit = text.find_first_of("0123456789", at);
        if (digit == std::string::npos)
            break;
        size_t end = digit;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9')
            ++end;
        const char* const numbers[] = {"0", "-1", "2147483647", "65536", "100000", "-2147483648", "4096"};
        text.replace(digit, end - digit, numbers[random.Below(sizeof(numbers) / sizeof(numbers[0]))]);
        break;
    }
    default: {  // splice a piece of another seed
        if (seeds_.empty())
            break;
        const std::string& other = seeds_[random.Below(seeds_.size())];
        if (other.empty())
            break;
        const size_t from = random.Below(other.size());
        text.insert(at, other.substr(from, 1 + random.Below(512)));
        break;
    }
    }
    if (text.size() > maxBytes)
        text.resize(maxBytes);
}

}  // namespace Fuzz
