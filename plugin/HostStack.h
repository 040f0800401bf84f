#pragma once
// The installer's string stack and its number format.
#include <string>
#include <windows.h>
#include "plugin/NsisPluginApi.h"

namespace Vantrel {

// Pops the top entry (at most string_size - 1 units of it) and frees it; empty when there is none.
std::wstring PopString(HostStackEntry** stacktop, int stringSize);

// Pushes text cut to string_size - 1 units (an empty entry when string_size is below 1); a failed
// allocation pushes nothing.
void PushString(HostStackEntry** stacktop, int stringSize, const std::wstring& text);

// Unsigned 64-bit base-0 conversion (space, sign, 0x / 0 prefixes), low 32 bits of the result.
UINT32 ParseHostInteger(const std::wstring& text);

// A window handle passed as a number on the stack.
HWND ParseHostWindow(const std::wstring& text);

}  // namespace Vantrel
