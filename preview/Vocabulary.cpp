/*
 * Answers questions about the layout language mostly by asking the toolkit: control classes come
 * from a throwaway control made by the factory, attribute names and kinds from the toolkit's
 * vocabulary tables, and BrandImage's extra attribute from a small table here. Lookups by tag go
 * through ControlClassOfTag, whose class name selects the table to search. Draw strings are
 * scanned here instead: ReadDrawString splits them into key='value' pairs and hands each one to
 * ApplyPair, which sorts its findings into problems and doubts. Draw-string keys, class names,
 * container answers and resource name lists stay in function-local statics once they are filled.
 */
#include "preview/Vocabulary.h"

#include <iterator>
#include <map>
#include <memory>
#include "preview/Findings.h"
#include "ui/controls/Control.h"
#include "ui/core/ParseUtil.h"
#include "ui/core/WindowManager.h"
#include "ui/markup/DialogBuilder.h"
#include "ui/markup/LayoutVocabulary.h"

namespace VantrelPreview {

namespace {

// The element the skin's builder callback makes (plugin/BrandImage.h).
const wchar_t kBrandImageTag[] = L"BrandImage";

// Tabs and line breaks count as blanks too; a null character does not.
bool IsBlank(wchar_t c) { return c >= 1 && c <= 32; }

// Four integers with one character between them, as the draw string's reader takes them.
bool IsFourIntegers(const std::wstring& value)
{
    size_t p = 0;
    // Exactly one character of any kind is skipped after each of the first three numbers, and
    // spaces only before a number. So "1, 2,3,4" passes, but "1 ,2,3,4" fails: the space is taken
    // as the separator and the comma is then no digit.
    for (int i = 0; i < 4; ++i) {
        while (p < value.size() && value[p] == L' ')
            ++p;
        if (p < value.size() && value[p] == L'-')
            ++p;
        const size_t digits = p;
        while (p < value.size() && value[p] >= L'0' && value[p] <= L'9')
            ++p;
        // No digits were read: the number is missing, or only its minus sign is there.
        if (p == digits)
            return false;
        if (i < 3) {
            if (p >= value.size())
                return false;
            ++p;
        }
    }
    // Nothing may follow the fourth number, not even a space.
    return p == value.size();
}

bool IsHexColor(const std::wstring& value)
{
    // The leading # is optional; an empty value or a lone # fails at the next test.
    size_t p = value.empty() || value[0] != L'#' ? 0 : 1;
    if (p == value.size())
        return false;
    for (; p < value.size(); ++p) {
        if (!iswxdigit(value[p]))
            return false;
    }
    return true;
}

const std::vector<std::wstring>& DrawStringKeys()
{
    // Filled on the first call; the toolkit's list ends at the first null key.
    static std::vector<std::wstring> keys;
    if (keys.empty()) {
        for (int i = 0; const SkinUI::LayoutAttribute* key = SkinUI::GetDrawStringKey(i); ++i)
            keys.push_back(key->name);
    }
    return keys;
}

// namesImage gathers over all pairs of one string and is only ever set, never cleared. Unknown
// keys and empty values return before it can be set, so file='' alone gives both the doubt about
// the empty value and, at the end of ReadDrawString, the problem that no image is named.
void ApplyPair(const std::wstring& key, const std::wstring& value, bool& namesImage, DrawStringReport* report)
{
    const std::vector<std::wstring>& keys = DrawStringKeys();
    bool known = false;
    for (const std::wstring& k : keys)
        known = known || k == key;
    if (!known) {
        report->problems.push_back(L"unknown draw-string key \"" + key + L"\"" + DidYouMean(key, keys) +
                                   L"; it is ignored");
        return;
    }
    if (value.empty()) {
        report->doubts.push_back(key + L"='' is empty and ignored");
        return;
    }
    if (key == L"file") {
        // A later file pair replaces an earlier one. A res or color pair leaves the file name
        // empty although it names an image.
        report->file = value;
        namesImage = true;
    } else if (key == L"res") {
        namesImage = true;
    } else if (key == L"color") {
        namesImage = true;
        if (!IsHexColor(value))
            report->problems.push_back(L"color='" + value + L"' is not a colour #AARRGGBB");
    } else if (key == L"dest" || key == L"source" || key == L"corner" || key == L"scale9") {
        if (!IsFourIntegers(value))
            report->problems.push_back(key + L"='" + value + L"' is not four integers (left,top,right,bottom)");
    } else if (key == L"mask") {
        if (!IsHexColor(value))
            report->problems.push_back(L"mask='" + value + L"' is not a colour #AARRGGBB");
    } else if (key == L"fade") {
        // An example of the low eight bits: 300 counts as 44, because 300 - 256 = 44.
        const int fade = SkinUI::ParseInt(value.c_str());
        if (fade < 0 || fade > 255)
            report->doubts.push_back(L"fade='" + value + L"' is outside 0 to 255; only its low eight bits count");
    } else if (key == L"hole" || key == L"xtiled" || key == L"ytiled" || key == L"hsl") {
        if (value != L"true" && value != L"false")
            report->doubts.push_back(key + L"='" + value + L"': only 'true' is true");
    }
}

}  // namespace

// One index moves forward through the string. Each syntax error ends the loop, so the pairs before
// it have already been applied and those after it are not looked at. Findings are appended, and
// the report is not cleared first.
void ReadDrawString(const std::wstring& value, DrawStringReport* report)
{
    // Without an equals sign nothing is parsed or checked, so an empty value gives an empty file
    // name and no problem.
    if (value.find(L'=') == std::wstring::npos) {
        report->file = value;  // a bare image name, blanks and all
        return;
    }
    bool namesImage = false;
    size_t p = 0;
    const size_t n = value.size();
    for (;;) {
        while (p < n && IsBlank(value[p]))
            ++p;
        if (p >= n)
            break;
        const size_t keyStart = p;
        while (p < n && value[p] != L'=' && !IsBlank(value[p]))
            ++p;
        const std::wstring key = value.substr(keyStart, p - keyStart);
        while (p < n && IsBlank(value[p]))
            ++p;
        if (p >= n || value[p] != L'=') {
            // Messages quote at most 24 characters of the rest, and substr stops by itself at the
            // end of a shorter string.
            report->problems.push_back(L"the draw string stops at \"" + value.substr(keyStart, 24) +
                                       L"\": it is key='value' pairs");
            break;
        }
        ++p;
        while (p < n && IsBlank(value[p]))
            ++p;
        if (p >= n || value[p] != L'\'') {
            report->problems.push_back(L"the value of \"" + key + L"\" is not in single quotes: write " + key +
                                       L"='...'; the draw string stops there");
            break;
        }
        // The value runs to the next single quote. There is no escape, so a value cannot contain
        // that quote.
        const size_t valueStart = ++p;
        while (p < n && value[p] != L'\'')
            ++p;
        if (p >= n) {
            report->problems.push_back(L"the value of \"" + key + L"\" has no closing quote; it is ignored");
            break;
        }
        ApplyPair(key, value.substr(valueStart, p - valueStart), namesImage, report);
        ++p;
        if (p >= n)
            break;
        // Directly after the closing quote only a space is accepted, not a tab; once past this
        // test, the loop's start skips any mix of blanks. In "file='a.png'dest='0,0,9,9'" the
        // reading stops at dest.
        if (value[p] != L' ') {
            report->problems.push_back(L"\"" + value.substr(p, 24) +
                                       L"\" is not read: only blanks may separate key='value' pairs");
            break;
        }
    }
    // Asked only when nothing else is wrong: if the reading stopped early, the image may be named
    // in the unread rest.
    if (!namesImage && report->problems.empty())
        report->problems.push_back(L"the draw string names no image: give file='...', res='...' or color='...'");
}

std::wstring CanonicalControlTag(const std::wstring& written)
{
    // BrandImage is matched in this exact case only; other spellings go on to the factory's list.
    if (written == kBrandImageTag)
        return written;
    for (int i = 0; LPCWSTR tag = SkinUI::CDialogBuilder::GetControlTag(i); ++i) {
        // The factory's own matching decides (case rules included); its spelling is the canonical one.
        if (SkinUI::EqualsNoCase(tag, written.c_str())) {
            // The probe is made from the spelling as written, since a match that ignores case does
            // not prove that the factory accepts it. Controls are released through their Delete
            // method, hence the custom deleter.
            std::unique_ptr<SkinUI::CControlUI, void (*)(SkinUI::CControlUI*)> probe(
                SkinUI::CDialogBuilder::CreateControlByTag(written.c_str()), [](SkinUI::CControlUI* c) {
                    if (c != nullptr)
                        c->Delete();
                });
            return probe ? std::wstring(tag) : std::wstring();
        }
    }
    return std::wstring();
}

std::vector<std::wstring> ControlTags()
{
    std::vector<std::wstring> tags;
    for (int i = 0; LPCWSTR tag = SkinUI::CDialogBuilder::GetControlTag(i); ++i)
        tags.push_back(tag);
    tags.push_back(kBrandImageTag);
    return tags;
}

bool ControlHoldsChildren(const std::wstring& tag)
{
    // Answers are kept per exact spelling of the tag. A tag the factory makes nothing for is
    // remembered as holding no children.
    static std::map<std::wstring, bool> known;
    auto found = known.find(tag);
    if (found != known.end())
        return found->second;
    bool holds = false;
    if (SkinUI::CControlUI* probe = SkinUI::CDialogBuilder::CreateControlByTag(tag.c_str())) {
        holds = probe->GetInterface(L"IContainer") != nullptr;
        probe->Delete();
    }
    known[tag] = holds;
    return holds;
}

namespace {

// Attributes the skin's own BrandImage reads beyond the base control's.
const SkinUI::LayoutAttribute kBrandImageAttributes[] = {
    {L"source", SkinUI::LayoutValue::File, L"", L"logo.png", L"a picture of the skin folder, drawn to fit (GDI+)"},
};

// Value types without a kind of their own, such as the File type of BrandImage's source, become
// Other.
AttributeKind KindOf(SkinUI::LayoutValue value)
{
    switch (value) {
    case SkinUI::LayoutValue::Integer:
        return AttributeKind::Integer;
    case SkinUI::LayoutValue::Boolean:
        return AttributeKind::Boolean;
    case SkinUI::LayoutValue::Color:
        return AttributeKind::Color;
    case SkinUI::LayoutValue::DrawString:
        return AttributeKind::DrawString;
    case SkinUI::LayoutValue::FontId:
        return AttributeKind::FontId;
    case SkinUI::LayoutValue::Text:
        return AttributeKind::Text;
    default:
        return AttributeKind::Other;
    }
}

}  // namespace

std::wstring ControlClassOfTag(const std::wstring& tag)
{
    if (tag == kBrandImageTag)
        return L"Control";  // its own "source" aside, a plain control
    static std::map<std::wstring, std::wstring> known;
    auto found = known.find(tag);
    if (found != known.end())
        return found->second;
    std::wstring className;
    if (SkinUI::CControlUI* probe = SkinUI::CDialogBuilder::CreateControlByTag(tag.c_str())) {
        // The name is copied into a string of its own before the probe that supplied it is
        // deleted. When no control is made, the empty name is remembered instead.
        className = probe->GetClass();
        probe->Delete();
    }
    known[tag] = className;
    return className;
}

const SkinUI::LayoutAttribute* FindAttribute(const std::wstring& tag, const std::wstring& name)
{
    // BrandImage's own table is searched first, in exact case; a name not found there falls
    // through to the attributes of "Control".
    if (tag == kBrandImageTag) {
        for (const SkinUI::LayoutAttribute& attribute : kBrandImageAttributes) {
            if (name == attribute.name)
                return &attribute;
        }
    }
    return SkinUI::FindControlAttribute(ControlClassOfTag(tag).c_str(), name.c_str());
}

bool LookupAttribute(const std::wstring& tag, const std::wstring& name, AttributeKind* kind)
{
    // kind is written only on success, so callers must not read it after false.
    const SkinUI::LayoutAttribute* attribute = FindAttribute(tag, name);
    if (attribute == nullptr)
        return false;
    *kind = KindOf(attribute->value);
    return true;
}

std::vector<std::wstring> AttributeNames(const std::wstring& tag)
{
    std::vector<std::wstring> names;
    if (tag == kBrandImageTag) {
        for (const SkinUI::LayoutAttribute& attribute : kBrandImageAttributes)
            names.push_back(attribute.name);
    }
    const SkinUI::LayoutElement* element = SkinUI::FindLayoutElement(ControlClassOfTag(tag).c_str());
    // Each round adds one class's names and moves to its base class, which puts the most derived
    // names first. A name listed at two levels appears twice. The depth limit ends the walk even
    // if the base classes formed a loop.
    for (int depth = 0; element != nullptr && depth < 16; ++depth) {
        for (int i = 0; i < element->count; ++i)
            names.push_back(element->attributes[i].name);
        element = SkinUI::FindLayoutElement(element->baseClass);
    }
    return names;
}

const std::vector<SkinUI::LayoutAttribute>& BrandImageAttributes()
{
    // Built once from the array, so the returned reference stays valid for later callers.
    static const std::vector<SkinUI::LayoutAttribute> attributes(std::begin(kBrandImageAttributes),
                                                                 std::end(kBrandImageAttributes));
    return attributes;
}

std::vector<std::wstring> WindowAttributeNames()
{
    std::vector<std::wstring> names;
    const SkinUI::LayoutElement& window = SkinUI::GetWindowVocabulary();
    for (int i = 0; i < window.count; ++i)
        names.push_back(window.attributes[i].name);
    return names;
}

bool LookupWindowAttribute(const std::wstring& name, AttributeKind* kind)
{
    const SkinUI::LayoutElement& window = SkinUI::GetWindowVocabulary();
    for (int i = 0; i < window.count; ++i) {
        if (!SkinUI::EqualsNoCase(window.attributes[i].name, name.c_str()))
            continue;
        // The window reads some names in any case and others only as listed: a spelling in
        // another case counts when a window manager keeps it for itself.
        if (name != window.attributes[i].name) {
            // A fresh window manager is given the written spelling with the listed example value.
            // If it hands the name back as a custom attribute, it did not recognise that spelling,
            // and the lookup fails. An exact spelling skips this trial.
            SkinUI::CWindowManagerUI probe;
            probe.SetWindowAttribute(name.c_str(), window.attributes[i].example);
            if (probe.GetWindowCustomAttribute(name.c_str()) != nullptr)
                return false;
        }
        *kind = KindOf(window.attributes[i].value);
        return true;
    }
    return false;
}

const std::vector<std::wstring>& ResourceAttributeNames(const std::wstring& tag, std::wstring* canonical)
{
    static std::map<std::wstring, std::vector<std::wstring>> names;
    // A tag that matches no resource element is treated as MultiLanguage, so canonical then names
    // that element and the list holds its attributes.
    const SkinUI::LayoutElement* element = SkinUI::FindResourceElement(tag.c_str());
    if (element == nullptr)
        element = SkinUI::FindResourceElement(L"MultiLanguage");
    *canonical = element->className;
    // Keyed by the canonical spelling, so tags differing only in case share one list. References
    // into a std::map survive later insertions, which keeps lists returned earlier valid.
    std::vector<std::wstring>& list = names[*canonical];
    if (list.empty()) {
        for (int i = 0; i < element->count; ++i)
            list.push_back(element->attributes[i].name);
    }
    return list;
}

}  // namespace VantrelPreview
