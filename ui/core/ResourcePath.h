#pragma once
// The process-wide folder that relative skin files (layouts, images) are read from.
// It lives below the window manager so that the XML document can use it without depending on it.

#include <windows.h>

#include "ui/core/UIString.h"

namespace SkinUI {

// The folder, ending with a backslash, or empty for the current directory.
const CUIString& GetSharedResourcePath();
// Stores the folder; a trailing backslash is added when the text lacks a separator.
void SetSharedResourcePath(LPCWSTR pStrPath);

} // namespace SkinUI
