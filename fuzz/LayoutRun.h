#pragma once
// One layout taken the whole way a skin takes it: parsed, built into a window manager's tree,
// attached, laid out and painted in a real window, poked by the mouse and resized. Shared by the
// fuzz driver and the benchmarks.
#include <windows.h>

#include <string>

namespace Fuzz {

// What one run gave.
struct RunResult {
    bool built = false;  // the toolkit built a tree (or Attach answered "ok")
    double ms = 0;       // wall time of the whole run
    double buildMs = 0;  // of it: parse and build
    double paintMs = 0;  // of it: attach, first layout and first paint
};

// A top-level window whose messages go to a window manager; one per run.
class ToolkitRun {
public:
    // Layout text (starting with '<'), built with the resource path set to folder.
    static RunResult Run(const std::wstring& layout, const std::wstring& folder);
};

// Milliseconds since an arbitrary start, from the performance counter.
double NowMs();

// UTF-8 bytes to UTF-16 (invalid sequences become U+FFFD).
std::wstring FromUtf8(const std::string& bytes);

// Reads a whole file; empty when it cannot be read.
std::string ReadFileBytes(const std::wstring& path);

// Writes a whole file; false on failure.
bool WriteFileBytes(const std::wstring& path, const std::string& bytes);

// The layout text as the skin hands it to the builder: from its first '<' on.
std::wstring LayoutText(const std::string& bytes);

}  // namespace Fuzz
