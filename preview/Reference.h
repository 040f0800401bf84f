#pragma once
// The layout reference (docs/layout-reference.md), written from the toolkit's vocabulary tables
// and the plug-in's control names, so that it says what the code reads.
#include <string>

namespace VantrelPreview {

// The whole reference as Markdown, lines ended by "\n".
std::wstring LayoutReference();

}  // namespace VantrelPreview
