/*
 * Renders a parsed XML node chain as one string that tests can compare, and reduces wide strings
 * to printable ASCII.
 */
#pragma once

#include <string>

#include "ui/markup/XmlDocument.h"

namespace XmlTest {

// Compact picture of a sibling chain: name(text)[attr=value;...]{children}, siblings separated by blanks.
inline std::wstring Dump(SkinUI::CXmlNode node)
{
    std::wstring out;
    for (; node.IsValid(); node = node.GetSibling()) {
        if (!out.empty())
            out += L' ';
        out += node.GetName();
        if (node.GetValue()[0] != L'\0')
            out += std::wstring(L"(") + node.GetValue() + L")";
        const int count = node.GetAttributeCount();
        if (count > 0) {
            out += L'[';
            for (int i = 0; i < count; ++i) {
                if (i > 0)
                    out += L';';
                out += std::wstring(node.GetAttributeName(i)) + L"=" + node.GetAttributeValue(i);
            }
            out += L']';
        }
        // Recursion covers children, the loop siblings: node a with text t, x=1 and children b and
        // c gives a(t)[x=1]{b c}.
        if (node.HasChildren())
            out += L"{" + Dump(node.GetChild()) + L"}";
    }
    return out;
}

inline std::string Narrow(const std::wstring& w)
{
    std::string s;
    // Each wchar_t outside 32 to 126 becomes one '?', so distinct texts can narrow alike.
    for (wchar_t c : w)
        s += (c >= 32 && c < 127) ? static_cast<char>(c) : '?';
    return s;
}

} // namespace XmlTest
