#pragma once

// The words of a text with inline markup, as a screen reader should hear them: tags dropped,
// escapes and raw runs as drawn, line and paragraph breaks as line feeds.

#include "ui/core/UIString.h"

namespace SkinUI {

// Plain text of a markup text (the renderer's tags, escapes and raw runs); null gives "".
CUIString MarkupPlainText(LPCWSTR text);

} // namespace SkinUI
