#pragma once
// Reading the installer's page controls for the skin, and the page rules that need no toolkit.
#include <string>
#include <vector>
#include <windows.h>
#include "plugin/SkinInputs.h"

namespace Vantrel {

// Text without accelerator markers: "(&X)" groups with the space before them, single '&'; "&&" is '&'.
std::wstring StripMnemonic(const std::wstring& text);
// StripMnemonic into out (not text itself), reusing its storage.
void StripMnemonic(const std::wstring& text, std::wstring& out);

// Range and position of a host progress bar; (0, 0, 0) for a missing one.
struct ProgressReading {
    int low = 0;
    int high = 0;
    int position = 0;
};
ProgressReading ReadHostProgress(HWND bar);

// Whether a host check box is checked (BM_GETCHECK answers BST_CHECKED).
bool IsHostChecked(HWND button);

// The "inset" value of the content area at dpi: 32,12,32,28 scaled.
std::wstring ContentInset(int dpi);

// Fixed heights of "title" and "contentTopSpace" at dpi for a page.
int TitleHeight(bool welcome, int dpi);
int ContentTopSpace(bool welcome, int dpi);

// Whether a bound option is shown: bound to a live window with a non-empty text.
bool OptionVisible(const HostBindings& bindings, const std::wstring& name);

}  // namespace Vantrel
