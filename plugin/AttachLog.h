#pragma once
// Why a skin could not be made, for the script's author: Attach answers only "Unable to load
// installer layout.xml" (installers test for it), so the full reason goes to the debugger's output
// and to a log file beside the plug-in itself. In an installer that is $PLUGINSDIR\VantrelUI.log:
// the folder the installer extracted the plug-in to, named by no argument of the script.
#include <string>
#include <windows.h>

namespace Vantrel {

// Name of the log file, beside the module.
const wchar_t kAttachLogName[] = L"VantrelUI.log";

// The log file's path beside module (the running program when null); empty when unknown.
std::wstring AttachLogPath(HMODULE module);
// Writes the reason to the debugger's output and to the log (UTF-16 with its mark, CR LF lines),
// replacing an earlier log. Failures to write are ignored: the installer goes on in its own look.
void LogSkinFailure(HMODULE module, const std::wstring& layoutPath, const std::wstring& reason);
// Removes the log of an earlier failure once a skin was made.
void ClearAttachLog(HMODULE module);

}  // namespace Vantrel
