#pragma once
// The checker: everything a skin folder's layouts need to work in an installer, at the DPIs it
// will meet, found before an installer is built. The previewer runs the same checks on each reload.
#include <set>
#include <string>
#include <vector>
#include "preview/Findings.h"

namespace VantrelPreview {

struct CheckOptions {
    std::vector<int> dpis = {96, 120, 144, 192};  // the build and geometry checks run at each
    std::wstring layoutFile;                      // one layout file; empty: every layout-*.xml
    bool geometry = true;                         // lay every page out and look where controls lie
    bool translations = true;                     // compare the layouts with layout-1033.xml
};

struct CheckResult {
    Findings findings;                   // errors first, then warnings, each in file order
    std::vector<std::wstring> layouts;   // layout files checked
    // Images that the layouts name and that are missing or do not decode, as the layouts write
    // them (the previewer draws a placeholder in their place).
    std::set<std::wstring> badImages;
};

// Checks the layouts of a skin folder, or of a zip skin (mounted for the check, as the plug-in reads it).
CheckResult CheckSkinFolder(const std::wstring& folder, const CheckOptions& options);

// The layout files of a folder (layout-*.xml), sorted by name.
std::vector<std::wstring> FindLayoutFiles(const std::wstring& folder);
// The language id of a layout file name ("layout-2052.xml": 2052); a dark or high-contrast
// variant ("layout-1033-dark.xml") belongs to its language (1033).
std::wstring LanguageOfLayout(const std::wstring& layout);

}  // namespace VantrelPreview
