/*
 * Checks the layout files of a skin folder or zip skin and gathers the problems as one sorted list
 * without duplicates. CheckSkinFolder first settles that the skin can be read and which layouts to
 * look at. It then runs the markup check on each of them, followed by the build check where the
 * markup parsed. The facts gathered about each layout's controls are kept until the end, because
 * translations are compared with the English layout after all files have been read.
 */
#include "preview/SkinCheck.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <map>
#include <windows.h>
#include "plugin/LayoutSelect.h"
#include "preview/CheckBuild.h"
#include "preview/CheckMarkup.h"
#include "ui/core/ResourceFiles.h"

namespace VantrelPreview {

namespace {

const wchar_t kEnglishLayout[] = L"layout-1033.xml";



// Leaves line and column as Finding initialises them, for problems that concern a whole file.
// Callers that know the place fill them in afterwards.
Finding FileFinding(Severity severity, const std::wstring& file, const std::wstring& message)
{
    Finding finding;
    finding.severity = severity;
    finding.file = file;
    finding.message = message;
    return finding;
}

// Keeps texts such as "100%" or "..." out of the untranslated-text warning, as they read the same
// in any language.
bool HasLetter(const std::wstring& text)
{
    for (wchar_t c : text) {
        if (std::iswalpha(c))
            return true;
    }
    return false;
}

// A translated layout against the English one: the same controls in the same order, their own texts.
void CompareWithEnglish(const std::wstring& file, const MarkupFacts& facts, const MarkupFacts& english,
                        Findings& findings)
{
    // Controls are paired by position, so the comparison covers the part that both lists have.
    const size_t common = std::min(facts.controls.size(), english.controls.size());
    for (size_t i = 0; i < common; ++i) {
        const ControlFact& own = facts.controls[i];
        const ControlFact& theirs = english.controls[i];
        if (own.tag != theirs.tag || own.name != theirs.name) {
            // One warning at the first mismatch is enough: a single added or removed control
            // shifts all later pairs, and their texts could no longer be compared.
            Finding finding = FileFinding(Severity::Warning, own.file,
                                          L"the controls differ from layout-1033.xml from here on: <" + own.tag +
                                              (own.name.empty() ? L"" : L" name=\"" + own.name + L"\"") +
                                              L"> where layout-1033.xml:" + std::to_wstring(theirs.line) + L" has <" +
                                              theirs.tag +
                                              (theirs.name.empty() ? L"" : L" name=\"" + theirs.name + L"\"") + L">");
            finding.line = own.line;
            finding.column = own.column;
            findings.push_back(finding);
            return;
        }
    }
    // Reached when the shared part matches, so one list merely goes on longer than the other. From
    // here on both have the same length.
    if (facts.controls.size() != english.controls.size()) {
        findings.push_back(FileFinding(Severity::Warning, file,
                                       L"has " + std::to_wstring(facts.controls.size()) + L" controls, layout-1033.xml " +
                                           std::to_wstring(english.controls.size())));
        return;
    }
    // A kept text that the translation's own sentences use too is a name (a product's, say), which stays.
    auto usedByTranslation = [&](const std::wstring& text) {
        // The other text must itself be translated and be longer than the kept one. "Sample App"
        // is accepted, for instance, when another control's translated text reads "Sample App
        // 正在安装".
        for (size_t j = 0; j < common; ++j) {
            const std::wstring& other = facts.controls[j].text;
            if (other != english.controls[j].text && other.size() > text.size() &&
                other.find(text) != std::wstring::npos)
                return true;
        }
        return false;
    };
    for (size_t i = 0; i < common; ++i) {
        const ControlFact& own = facts.controls[i];
        // Controls that come from an included file are left out by the file comparison, since
        // their text is not this layout's own.
        if (!own.text.empty() && own.text == english.controls[i].text && HasLetter(own.text) && own.file == file &&
            !usedByTranslation(own.text)) {
            Finding finding = FileFinding(Severity::Warning, own.file, L"keeps the English text \"" + own.text + L"\"");
            finding.line = own.line;
            finding.column = own.column;
            findings.push_back(finding);
        }
    }
}

bool SameFinding(const Finding& a, const Finding& b)
{
    return a.severity == b.severity && a.file == b.file && a.line == b.line && a.column == b.column &&
           a.message == b.message;
}

}  // namespace

// Cuts the 7 characters of "layout-" and the 4 of ".xml", so the name must have that form.
// "layout-1033-dark.xml" has 20 characters, which leaves the 9 of "1033-dark", and dropping the
// suffix gives 1033. An id that consists of a suffix alone is kept.
std::wstring LanguageOfLayout(const std::wstring& layout)
{
    std::wstring id = layout.substr(7, layout.size() - 11);
    for (const wchar_t* suffix : {L"-dark", L"-contrast"}) {
        const size_t n = wcslen(suffix);
        if (id.size() > n && id.compare(id.size() - n, n, suffix) == 0)
            return id.substr(0, id.size() - n);
    }
    return id;
}

std::vector<std::wstring> FindLayoutFiles(const std::wstring& folder)
{
    std::vector<std::wstring> files = SkinUI::ListResourceFiles(folder.c_str(), L"layout-*.xml");
    // Sorting makes the order of the checks independent of how the files are listed.
    std::sort(files.begin(), files.end());
    return files;
}

// Stops early when the skin cannot be opened or holds no layout. Other problems are collected and
// the checks go on.
CheckResult CheckSkinFolder(const std::wstring& folder, const CheckOptions& options)
{
    CheckResult result;
    // A zip skin is checked as the plug-in reads it: mounted for the check, at its own path.
    SkinUI::CArchiveMount archive;
    if (SkinUI::IsPlainFile(folder.c_str())) {
        if (!archive.Mount(folder.c_str())) {
            result.findings.push_back(FileFinding(Severity::Error, L"", archive.GetError()));
            return result;
        }
    } else {
        const DWORD attributes = GetFileAttributesW(folder.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            result.findings.push_back(
                FileFinding(Severity::Error, L"", L"\"" + folder + L"\" is neither a folder nor a zip skin"));
            return result;
        }
    }
    result.layouts = options.layoutFile.empty() ? FindLayoutFiles(folder) : std::vector<std::wstring>{options.layoutFile};
    // A missing English layout is looked for when the whole folder is checked. A single requested
    // file is checked by itself.
    if (options.layoutFile.empty()) {
        if (result.layouts.empty()) {
            result.findings.push_back(FileFinding(Severity::Error, L"",
                                                  L"no layout file (layout-1033.xml and one per language) in \"" +
                                                      folder + L"\""));
            return result;
        }
        if (std::find(result.layouts.begin(), result.layouts.end(), kEnglishLayout) == result.layouts.end())
            result.findings.push_back(FileFinding(Severity::Error, kEnglishLayout,
                                                  L"missing: installers in every language without a layout of its "
                                                  L"own use layout-1033.xml"));
    }
    std::map<std::wstring, MarkupFacts> facts;
    for (const std::wstring& layout : result.layouts) {
        // A file the plug-in never picks is dead weight, or a misnamed translation.
        const std::wstring id = LanguageOfLayout(layout);
        // For a variant this asks about its language: "layout-2052-dark.xml" passes when language
        // 2052 gets layout-2052.xml.
        if (Vantrel::SelectLayoutFile(folder, id) != L"layout-" + id + L".xml")
            result.findings.push_back(FileFinding(Severity::Warning, layout,
                                                  L"the plug-in never picks this file: language " + id + L" gets " +
                                                      Vantrel::SelectLayoutFile(folder, id)));
        // References into a std::map survive later insertions. The entry also exists when parsing
        // fails, so parsed has to be tested before the facts are used.
        MarkupFacts& own = facts[layout];
        CheckMarkup(folder, layout, result.findings, result.badImages, own);
        if (own.parsed)
            CheckBuild(folder, layout, options.dpis, options.geometry, own, result.findings);
    }
    auto english = facts.find(kEnglishLayout);
    // With a single layout file there is at most one entry in facts, so nothing is compared.
    if (options.translations && english != facts.end() && english->second.parsed) {
        for (const auto& entry : facts) {
            // A file the plug-in never picks was reported as such; its texts matter to nobody.
            const std::wstring id = entry.first.substr(7, entry.first.size() - 11);
            // Here the id keeps a variant's suffix, unlike in LanguageOfLayout:
            // "layout-2052-dark.xml" asks for 2052-dark.
            if (entry.first != kEnglishLayout && entry.second.parsed && Vantrel::SelectLayoutFile(folder, id) == entry.first)
                CompareWithEnglish(entry.first, entry.second, english->second, result.findings);
        }
    }
    // An included file checked with every layout reports once.
    Findings unique;
    // Keeps the first of several equal findings. The severity, file, position and message must all
    // agree.
    for (const Finding& finding : result.findings) {
        if (std::none_of(unique.begin(), unique.end(), [&](const Finding& f) { return SameFinding(f, finding); }))
            unique.push_back(finding);
    }
    // Findings without a file name sort first within their severity. The stable sort keeps
    // findings at the same position in the order the checks made them.
    std::stable_sort(unique.begin(), unique.end(), [](const Finding& a, const Finding& b) {
        if (a.severity != b.severity)
            return a.severity == Severity::Error;
        if (a.file != b.file)
            return a.file < b.file;
        if (a.line != b.line)
            return a.line < b.line;
        return a.column < b.column;
    });
    result.findings = unique;
    return result;
}

}  // namespace VantrelPreview
