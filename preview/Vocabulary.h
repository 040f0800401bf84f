#pragma once
// The layout language as the checker knows it: elements, their attributes and the kinds of values
// they take, and the draw strings of image attributes. Everything here is read from the toolkit
// (its factory, its controls and its draw-string parser), so the checker cannot drift from it.
#include <string>
#include <vector>
#include "ui/markup/LayoutVocabulary.h"

namespace VantrelPreview {

enum class AttributeKind {
    Text,
    Integer,
    Boolean,
    Color,
    DrawString,
    FontId,
    Other,
};

// The control tag an element name builds (the factory's spelling), or "BrandImage"; empty when
// no control is made for it.
std::wstring CanonicalControlTag(const std::wstring& written);
// Every control tag, for "did you mean".
std::vector<std::wstring> ControlTags();
// Whether a tag's control holds child controls.
bool ControlHoldsChildren(const std::wstring& tag);

// The control class a tag builds (the toolkit's class name); "Control" for BrandImage.
std::wstring ControlClassOfTag(const std::wstring& tag);
// The attribute a tag's control reads under that name (BrandImage's own included); null when none.
const SkinUI::LayoutAttribute* FindAttribute(const std::wstring& tag, const std::wstring& name);
// BrandImage's own attributes.
const std::vector<SkinUI::LayoutAttribute>& BrandImageAttributes();

// Whether a tag's control knows the attribute; its kind when it does.
bool LookupAttribute(const std::wstring& tag, const std::wstring& name, AttributeKind* kind);
// The attribute names a tag's control knows, its own first.
std::vector<std::wstring> AttributeNames(const std::wstring& tag);

// The root element's window attributes.
bool LookupWindowAttribute(const std::wstring& name, AttributeKind* kind);
std::vector<std::wstring> WindowAttributeNames();

// Attributes of a resource element ("Image", "Font", "Default", "MultiLanguage", any case); its
// spelling goes to canonical.
const std::vector<std::wstring>& ResourceAttributeNames(const std::wstring& tag, std::wstring* canonical);

// What a draw string says and what is wrong with it.
struct DrawStringReport {
    std::wstring file;                   // the image file it names, empty for none (or a resource)
    std::vector<std::wstring> problems;  // errors: parts the toolkit does not read
    std::vector<std::wstring> doubts;    // warnings: read, but likely not as meant
};
// Reads a draw string as the toolkit does and says where it stops reading or ignores a part.
void ReadDrawString(const std::wstring& value, DrawStringReport* report);

}  // namespace VantrelPreview
