#pragma once
// What the checker finds in a skin: one finding per problem, placed at file:line:column when the
// problem has a place in a file, and the helpers that phrase them.
#include <string>
#include <vector>

namespace VantrelPreview {

enum class Severity {
    Error,    // the skin does not work as written: the check fails
    Warning,  // works, but likely not as meant, or only on some systems
};

struct Finding {
    Severity severity = Severity::Error;
    std::wstring file;    // file name within the skin folder; empty for the folder as a whole
    int line = 0;         // from 1; 0 when the problem has no place in the file
    int column = 0;       // from 1; 0 as for line
    std::wstring message;

    // "file:line:column: error: message" (parts without a value left out).
    std::wstring Format() const;
};

typedef std::vector<Finding> Findings;

// The number of errors among findings.
int CountErrors(const Findings& findings);

// The name of names closest to name (edit distance, letter case ignored), when it is close
// enough to be a likely misspelling; empty otherwise.
std::wstring NearestName(const std::wstring& name, const std::vector<std::wstring>& names);

// " (did you mean \"x\"?)" for NearestName's answer, empty when there is none.
std::wstring DidYouMean(const std::wstring& name, const std::vector<std::wstring>& names);

}  // namespace VantrelPreview
