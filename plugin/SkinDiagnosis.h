#pragma once
// Why a skin could not be made, said the way an author reads it: file:line:column and message.
// Runs on the failure path only; a skin that loads pays nothing for it.
#include <map>
#include <string>
#include <vector>
#include <windows.h>
#include "ui/markup/DialogBuilder.h"

namespace Vantrel {

// "file:line:column: message (at "...")" for a document that failed to load; without a place in
// the text (a file that cannot be opened) "file: message".
std::wstring DescribeXmlFailure(const std::wstring& fileName, const SkinUI::CXmlDocument& document);

// Why LoadScaledLayout gave no text for the file at path: it cannot be opened, is empty, is not
// UTF-8 (with the line and column of the first bad byte) or holds no element.
std::wstring DescribeLayoutFileProblem(const std::wstring& path);

// Why the layout at path did not parse, with the place in the file itself (the text the skin
// builds from is scaled and trimmed, so its columns are not the file's).
std::wstring DescribeLayoutParseFailure(const std::wstring& path, const SkinUI::CXmlDocument& built);

// The parts of a build that were left out, as notes ("file:line:column: ..."), for a reason that
// says more than "a required control is missing".
class BuildNotes : public SkinUI::IDialogBuilderReport {
public:
    // fileText: the file named fileName as decoded (scaled, no byte-order mark); the build read it
    // from offset `skipped` on. Included files are read again below folder (the resource path,
    // with its separator) to find their lines.
    BuildNotes(const std::wstring& fileName, const std::wstring& fileText, size_t skipped, const std::wstring& folder);

    void OnLoadFailed(LPCWSTR source, const SkinUI::CXmlDocument& document) override;
    void OnUnknownElement(LPCWSTR source, const SkinUI::CXmlNode& element) override;
    void OnNoContainer(LPCWSTR source, const SkinUI::CXmlNode& element) override;

    // The notes so far, each once, in the order they came.
    const std::vector<std::wstring>& notes() const { return notes_; }

private:
    // "file:line:column" of an element of the main layout (empty source) or of an included file.
    std::wstring Place(LPCWSTR source, const SkinUI::CXmlNode& element) const;
    void Add(const std::wstring& note);

    std::wstring fileName_;
    std::wstring fileText_;
    size_t skipped_;
    std::wstring folder_;
    std::vector<std::wstring> notes_;
    mutable std::map<std::wstring, std::wstring> included_;  // source -> its text, read once
};

// Where UTF-8 bytes first go wrong: false when they are well formed; else the line and column
// (counted as the XML document counts them) and the byte.
bool LocateBadUtf8(const std::string& bytes, int& line, int& column, unsigned char& byte);

// The file name part of a path (after the last separator).
std::wstring FileNameOf(const std::wstring& path);

}  // namespace Vantrel
