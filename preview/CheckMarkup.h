#pragma once
// The checks that need only the files: XML, the vocabulary (elements, attributes, draw strings,
// resources), images and fonts, names and includes. What they learn about the controls feeds the
// build checks and the comparison of translations.
#include <map>
#include <set>
#include <string>
#include <vector>
#include "preview/Findings.h"

namespace VantrelPreview {

// One control element of a layout, with its included files expanded in place.
struct ControlFact {
    std::wstring tag;        // as the factory names it ("Button" for <button>)
    std::wstring name;       // "name" attribute, may be empty
    std::wstring text;       // "text" attribute
    std::wstring file;       // file it stands in
    int line = 0;
    int column = 0;
    int fontId = -1;         // "font" attribute (element or its tag's default list), -1 none
    std::wstring namedParent;  // name of the nearest named ancestor, empty for none
};

struct MarkupFacts {
    bool parsed = false;                        // the layout parsed and has a root element
    std::vector<ControlFact> controls;          // in document order
    std::map<std::wstring, size_t> byName;      // first control of each name
    std::map<int, std::wstring> fontFaces;      // Font id -> face
    std::wstring defaultFace;                   // face of the default Font, empty for the system's
};

// Checks one layout file of folder (and the files it includes), adding findings and the images
// that are missing or do not decode.
void CheckMarkup(const std::wstring& folder, const std::wstring& layoutFile, Findings& findings,
                 std::set<std::wstring>& badImages, MarkupFacts& facts);

}  // namespace VantrelPreview
