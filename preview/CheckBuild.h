#pragma once
// The checks that build the layout: the plug-in's own skin on the sample wizard, at each DPI. They
// find what only the built tree shows: the controls the plug-in needs and their kinds, and where
// every control lies on every page.
#include <string>
#include <vector>
#include "preview/CheckMarkup.h"
#include "preview/Findings.h"

namespace VantrelPreview {

// Builds layoutFile of folder at each of dpis and checks the tree; with geometry, lays every
// sample page out and checks where the controls lie. facts come from CheckMarkup of the same file.
void CheckBuild(const std::wstring& folder, const std::wstring& layoutFile, const std::vector<int>& dpis,
                bool geometry, const MarkupFacts& facts, Findings& findings);

}  // namespace VantrelPreview
