// XML parsing throughput: UTF-8 bytes in memory to a parsed document, and the parse with a read of
// every name and value next to rapidxml's wide-character parser doing the same work.
#include <memory>
#include <string>

#include "bench/Bench.h"
#include "ui/markup/XmlDocument.h"

#if defined(SKINUI_BENCH_RAPIDXML)
#include <rapidxml.hpp>
#endif

namespace {

// Deterministic generator so that every run parses the same layout.
class Random
{
public:
    unsigned Next()
    {
        m_state = m_state * 1103515245u + 12345u;
        return (m_state >> 8) & 0xFFFFFFu;
    }
    unsigned Below(unsigned n) { return n == 0 ? 0 : Next() % n; }

private:
    unsigned m_state = 20261222u;
};

const char* const kContainers[] = { "VerticalLayout", "HorizontalLayout", "TabLayout", "Container" };
const char* const kLeaves[] = { "Button", "Label", "Text", "Option", "CheckBox", "Progress", "Edit", "Control" };

void Attribute(std::string& out, Random& rnd, unsigned id)
{
    switch (rnd.Below(12)) {
    case 0: out += " name=\"ctl" + std::to_string(id) + "\""; break;
    case 1: out += " pos=\"" + std::to_string(rnd.Below(700)) + "," + std::to_string(rnd.Below(400)) + ",0,0\""; break;
    case 2: out += " bkimage=\"file='btn.png' corner='4,4,4,4' source='0,0,20,20'\""; break;
    case 3: out += " hotimage=\"file='btn_hot.png' source='0,20,20,40' corner='4,4,4,4' fade='200'\""; break;
    case 4: out += " text=\"Next &gt;\""; break;
    case 5: out += " tooltip=\"&quot;Install&quot; &amp; continue\""; break;
    case 6: out += " textcolor=\"#FF202020\" disabledtextcolor=\"#FFA0A0A0\""; break;
    case 7: out += " width=\"" + std::to_string(20 + rnd.Below(200)) + "\" height=\"" + std::to_string(10 + rnd.Below(60)) + "\""; break;
    case 8: out += " padding=\"4,2,4,2\""; break;
    case 9: out += " font=\"" + std::to_string(rnd.Below(6)) + "\""; break;
    case 10: out += " text=\"\xE5\xAE\x89\xE8\xA3\x85\xE5\x90\x91\xE5\xAF\xBC\""; break; // a CJK caption
    default: out += " align=\"center\" valign=\"vcenter\""; break;
    }
}

void Element(std::string& out, Random& rnd, int depth, unsigned& id, size_t target)
{
    const std::string indent(static_cast<size_t>(depth) * 2, ' ');
    const bool container = depth < 7 && (depth < 2 || rnd.Below(3) == 0);
    const char* tag = container ? kContainers[rnd.Below(4)] : kLeaves[rnd.Below(8)];
    out += indent + "<" + tag;
    const unsigned attributes = 2 + rnd.Below(6); // 2 to 7
    for (unsigned i = 0; i < attributes; ++i)
        Attribute(out, rnd, id++);
    if (!container) {
        out += "/>\r\n";
        return;
    }
    out += ">\r\n";
    const unsigned children = 2 + rnd.Below(6);
    for (unsigned i = 0; i < children && out.size() < target; ++i)
        Element(out, rnd, depth + 1, id, target);
    out += indent + "</" + tag + ">\r\n";
}

std::string Layout(size_t target)
{
    Random rnd;
    unsigned id = 0;
    std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                      "<Window size=\"720,480\" caption=\"0,0,0,40\" roundcorner=\"6,6\">\r\n"
                      "  <Font id=\"0\" name=\"Tahoma\" size=\"12\"/>\r\n"
                      "  <Default name=\"Button\" value=\"bkimage=&quot;file='btn.png' corner='4,4,4,4'&quot;\"/>\r\n";
    while (out.size() < target)
        Element(out, rnd, 1, id, target);
    out += "</Window>\r\n";
    return out;
}

// Reads the first unit of every element's name and value and of every attribute's name and value,
// depth first, as a builder visits them. Answers a sum of the names and attributes (element values
// differ between the parsers: rapidxml drops the blanks before a first child).
unsigned ReadAll(const SkinUI::CXmlDocument& doc)
{
    unsigned sum = 0;
    unsigned values = 0;
    SkinUI::CXmlNode stack[64];
    int depth = 0;
    stack[0] = doc.GetRoot();
    while (depth >= 0) {
        const SkinUI::CXmlNode node = stack[depth];
        if (!node.IsValid()) {
            --depth;
            continue;
        }
        stack[depth] = node.GetSibling();
        sum += node.GetName()[0];
        values += node.GetValue()[0];
        const int count = node.GetAttributeCount();
        for (int i = 0; i < count; ++i)
            sum += node.GetAttributeName(i)[0] + node.GetAttributeValue(i)[0];
        if (node.HasChildren() && depth + 1 < 64)
            stack[++depth] = node.GetChild();
    }
    Bench::KeepAlive(values);
    return sum;
}

#if defined(SKINUI_BENCH_RAPIDXML)
unsigned ReadAll(const rapidxml::xml_document<wchar_t>& doc)
{
    unsigned sum = 0;
    unsigned values = 0;
    const rapidxml::xml_node<wchar_t>* node = doc.first_node();
    while (node != nullptr) {
        sum += node->name()[0];
        values += node->value()[0];
        for (const rapidxml::xml_attribute<wchar_t>* a = node->first_attribute(); a != nullptr; a = a->next_attribute())
            sum += a->name()[0] + a->value()[0];
        const rapidxml::xml_node<wchar_t>* next = node->first_node();
        while (next == nullptr && node != nullptr) {
            next = node->next_sibling();
            if (next == nullptr) {
                node = node->parent();
                if (node == &doc)
                    node = nullptr;
            }
        }
        node = next;
    }
    Bench::KeepAlive(values);
    return sum;
}
#endif

void ParseBench(Bench::Context& ctx, size_t target)
{
    const std::string layout = Layout(target);
    const BYTE* bytes = reinterpret_cast<const BYTE*>(layout.data());
    const DWORD size = static_cast<DWORD>(layout.size());
    std::printf("layout: %u bytes\n", static_cast<unsigned>(size));

    SkinUI::CXmlDocument doc;
    if (!doc.LoadFromMemory(bytes, size)) {
        std::printf("layout does not parse: %ls\n", doc.GetLastErrorMessage());
        return;
    }
    ctx.Measure("LoadFromMemory", size, [&] {
        doc.LoadFromMemory(bytes, size);
        Bench::KeepAlive(doc);
    });
    // The floor under the parser: the UTF-8 conversion alone.
    std::wstring wide(size + 1, L'\0');
    ctx.Measure("MultiByteToWideChar", size, [&] {
        const int n = MultiByteToWideChar(CP_UTF8, 0, reinterpret_cast<LPCSTR>(bytes), static_cast<int>(size), &wide[0], static_cast<int>(size));
        Bench::KeepAlive(n);
    });
    // Walking every element and attribute as the dialog builder does.
    ctx.Measure("walk", size, [&] { Bench::KeepAlive(ReadAll(doc)); });

    // The figure of the comparison: bytes to a document whose every name and value has been read.
    const auto ours = [&] {
        doc.LoadFromMemory(bytes, size);
        Bench::KeepAlive(ReadAll(doc));
    };
#if defined(SKINUI_BENCH_RAPIDXML)
    // rapidxml parses wide text in place. Like our document it starts from the bytes: the text
    // buffer and the conversion of every run are part of its time. Each keeps its document (and
    // rapidxml its text, which the document points into) until its next run replaces it.
    rapidxml::xml_document<wchar_t> peer;
    std::unique_ptr<wchar_t[]> text;
    const auto rapid = [&] {
        peer.clear();
        text.reset();
        text.reset(new wchar_t[size + 1]);
        const int n = MultiByteToWideChar(CP_UTF8, 0, reinterpret_cast<LPCSTR>(bytes), static_cast<int>(size), text.get(),
                                          static_cast<int>(size));
        text[static_cast<size_t>(n > 0 ? n : 0)] = L'\0';
        peer.parse<0>(text.get());
        Bench::KeepAlive(ReadAll(peer));
    };
    // Both must have read the same document, or the comparison means nothing.
    doc.LoadFromMemory(bytes, size);
    rapid();
    const unsigned oursSum = ReadAll(doc);
    const unsigned peerSum = ReadAll(peer);
    if (oursSum != peerSum)
        std::printf("%s: the two parsers read different documents (%u, %u)\n", ctx.Name().c_str(), oursSum, peerSum);
    const double ratio = ctx.Compare("rapidxml_parse_and_read", "parse_and_read", size, rapid, ours);
    const std::string title = ctx.Name() + ": rapidxml time / ours";
    Bench::PrintRatio(title.c_str(), ratio, 1.2, false, "median of alternating pairs");
#else
    ctx.Measure("parse_and_read", size, ours);
    std::printf("%s: rapidxml not installed (librapidxml-dev), no comparison\n", ctx.Name().c_str());
#endif
}

} // namespace

SKINUI_BENCH(xml_parse_1mb)
{
    ParseBench(ctx, 1000000);
}

SKINUI_BENCH(xml_parse_25kb)
{
    ParseBench(ctx, 25000);
}
