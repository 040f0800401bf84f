#pragma once
// Output of the console modes: wide text on a console, UTF-8 bytes into a pipe or a file.
#include <string>

namespace VantrelPreview {

// Writes text to standard output.
void WriteOut(const std::wstring& text);
// Writes text to standard error.
void WriteErr(const std::wstring& text);
// Lets go of a console the system opened for this program alone (started from the desktop), so
// that the preview window stands without one; a console it shares with a shell stays.
void ReleaseOwnConsole();

}  // namespace VantrelPreview
