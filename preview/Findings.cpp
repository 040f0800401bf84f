/*
 * Turns findings into text and counts, and guesses what a misspelt name was meant to be.
 * DidYouMean phrases the answer of NearestName, which measures each candidate with Distance and
 * keeps the closest if it is near enough. The functions share no state and work only on what they
 * are given.
 */
#include "preview/Findings.h"

#include <algorithm>
#include <cwctype>

namespace VantrelPreview {

std::wstring Finding::Format() const
{
    std::wstring text;
    if (!file.empty()) {
        text = file;
        if (line > 0) {
            text += L":" + std::to_wstring(line);
            if (column > 0)
                text += L":" + std::to_wstring(column);
        }
        text += L": ";
    }
    text += severity == Severity::Error ? L"error: " : L"warning: ";
    return text + message;
}

int CountErrors(const Findings& findings)
{
    return static_cast<int>(std::count_if(findings.begin(), findings.end(),
                                          [](const Finding& f) { return f.severity == Severity::Error; }));
}

namespace {

// Levenshtein distance with letters compared without case.
size_t Distance(const std::wstring& a, const std::wstring& b)
{
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            // Saved before row[j] is overwritten: for the next column it is the diagonal, the cost
            // from the row above.
            const size_t above = row[j];
            const bool same = std::towlower(a[i - 1]) == std::towlower(b[j - 1]);
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

}  // namespace

std::wstring NearestName(const std::wstring& name, const std::vector<std::wstring>& names)
{
    std::wstring best;
    size_t bestDistance = static_cast<size_t>(-1);
    for (const std::wstring& candidate : names) {
        const size_t d = Distance(name, candidate);
        // Strictly less, so the first of several equally near names wins; with no names best stays
        // empty.
        if (d < bestDistance) {
            bestDistance = d;
            best = candidate;
        }
    }
    // About a third of the name may be wrong: "textcolour" finds "textcolor", "foo" finds nothing.
    const size_t allowed = std::max<size_t>(1, (std::max(name.size(), best.size()) + 2) / 3);
    // For "textcolour" and "textcolor" the distance is 1 and allowed is (10 + 2) / 3 = 4, so the
    // name is taken.
    return bestDistance <= allowed ? best : std::wstring();
}

std::wstring DidYouMean(const std::wstring& name, const std::vector<std::wstring>& names)
{
    const std::wstring nearest = NearestName(name, names);
    return nearest.empty() ? std::wstring() : L" (did you mean \"" + nearest + L"\"?)";
}

}  // namespace VantrelPreview
