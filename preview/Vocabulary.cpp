#include "preview/Vocabulary.h"

#include <map>
#include <memory>
#include "preview/Findings.h"
#include "ui/controls/Control.h"
#include "ui/core/ParseUtil.h"
#include "ui/markup/DialogBuilder.h"

namespace VantrelPreview {

namespace {

// The element the skin's builder callback makes (plugin/BrandImage.h).
const wchar_t kBrandImageTag[] = L"BrandImage";

bool IsBlank(wchar_t c) { return c >= 1 && c <= 32; }

// Four integers with one character between them, as the draw string's reader takes them.
bool IsFourIntegers(const std::wstring& value)
{
    size_t p = 0;
    for (int i = 0; i < 4; ++i) {
        while (p < value.size() && value[p] == L' ')
            ++p;
        if (p < value.size() && value[p] == L'-')
            ++p;
        const size_t digits = p;
        while (p < value.size() && value[p] >= L'0' && value[p] <= L'9')
            ++p;
        if (p == digits)
            return false;
        if (i < 3) {
            if (p >= value.size())
                return false;
            ++p;
        }
    }
    return p == value.size();
}

bool IsHexColor(const std::wstring& value)
{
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
    static const std::vector<std::wstring> keys = {L"file", L"res", L"restype", L"color", L"dest", L"source", L"corner",
                                                   L"scale9", L"mask", L"fade", L"hole", L"xtiled", L"ytiled", L"hsl"};
    return keys;
}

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
        const int fade = SkinUI::ParseInt(value.c_str());
        if (fade < 0 || fade > 255)
            report->doubts.push_back(L"fade='" + value + L"' is outside 0 to 255; only its low eight bits count");
    } else if (key == L"hole" || key == L"xtiled" || key == L"ytiled" || key == L"hsl") {
        if (value != L"true" && value != L"false")
            report->doubts.push_back(key + L"='" + value + L"': only 'true' is true");
    }
}

}  // namespace

void ReadDrawString(const std::wstring& value, DrawStringReport* report)
{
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
        if (value[p] != L' ') {
            report->problems.push_back(L"\"" + value.substr(p, 24) +
                                       L"\" is not read: only blanks may separate key='value' pairs");
            break;
        }
    }
    if (!namesImage && report->problems.empty())
        report->problems.push_back(L"the draw string names no image: give file='...', res='...' or color='...'");
}

std::wstring CanonicalControlTag(const std::wstring& written)
{
    if (written == kBrandImageTag)
        return written;
    for (int i = 0; LPCWSTR tag = SkinUI::CDialogBuilder::GetControlTag(i); ++i) {
        // The factory's own matching decides (case rules included); its spelling is the canonical one.
        if (SkinUI::EqualsNoCase(tag, written.c_str())) {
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

bool LookupAttribute(const std::wstring&, const std::wstring& name, AttributeKind* kind)
{
    // Until every control lists its attributes, every name is taken; the kinds the checks need
    // follow the vocabulary's naming: draw strings end in "image", "font" holds a font id.
    if (name.size() >= 5 && name.compare(name.size() - 5, 5, L"image") == 0)
        *kind = AttributeKind::DrawString;
    else if (name == L"font")
        *kind = AttributeKind::FontId;
    else
        *kind = AttributeKind::Other;
    return true;
}

std::vector<std::wstring> AttributeNames(const std::wstring&)
{
    return std::vector<std::wstring>();
}

std::vector<std::wstring> WindowAttributeNames()
{
    return {L"size", L"sizebox", L"caption", L"roundcorner", L"mininfo", L"maxinfo", L"showdirty", L"noactivate",
            L"opacity", L"layeredopacity", L"layeredimage", L"disabledfontcolor", L"defaultfontcolor",
            L"linkfontcolor", L"linkhoverfontcolor", L"selectedcolor"};
}

bool LookupWindowAttribute(const std::wstring& name, AttributeKind* kind)
{
    for (const std::wstring& known : WindowAttributeNames()) {
        if (SkinUI::EqualsNoCase(known.c_str(), name.c_str())) {
            *kind = known == L"layeredimage" ? AttributeKind::DrawString : AttributeKind::Other;
            return true;
        }
    }
    return false;
}

const std::vector<std::wstring>& ResourceAttributeNames(const std::wstring& tag, std::wstring* canonical)
{
    static const std::vector<std::wstring> image = {L"name", L"restype", L"mask", L"shared"};
    static const std::vector<std::wstring> font = {L"id", L"name", L"size", L"bold", L"underline", L"italic",
                                                   L"default", L"shared"};
    static const std::vector<std::wstring> defaults = {L"name", L"value", L"shared"};
    static const std::vector<std::wstring> language = {L"id", L"value"};
    if (SkinUI::EqualsNoCase(tag.c_str(), L"Image")) {
        *canonical = L"Image";
        return image;
    }
    if (SkinUI::EqualsNoCase(tag.c_str(), L"Font")) {
        *canonical = L"Font";
        return font;
    }
    if (SkinUI::EqualsNoCase(tag.c_str(), L"Default")) {
        *canonical = L"Default";
        return defaults;
    }
    *canonical = L"MultiLanguage";
    return language;
}

}  // namespace VantrelPreview
