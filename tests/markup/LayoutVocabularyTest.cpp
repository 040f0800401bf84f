// The layout vocabulary against the code that reads layouts: every attribute a table lists is
// read by its control (it does not end as a custom attribute), and every name the controls, the
// window and the draw-string parser compare is listed. The reference and the checker are only
// as true as these tables.
#include <gtest/gtest.h>

#include <cctype>

#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>
#include "ui/controls/Control.h"
#include "ui/core/WindowManager.h"
#include "ui/markup/DialogBuilder.h"
#include "ui/markup/LayoutVocabulary.h"

using namespace SkinUI;

namespace {

std::string Narrow(LPCWSTR w)
{
    std::string s;
    for (; w != nullptr && *w != L'\0'; ++w)
        s += static_cast<char>(*w < 128 ? *w : '?');
    return s;
}

std::wstring Widen(const std::string& s) { return std::wstring(s.begin(), s.end()); }

struct ControlDeleter {
    void operator()(CControlUI* c) const { c->Delete(); }
};
typedef std::unique_ptr<CControlUI, ControlDeleter> ControlPtr;

// Attributes the dialog builder reads from the element itself, never handed to the control.
bool ReadByTheBuilder(LPCWSTR name) { return wcscmp(name, L"cover") == 0; }

// The string literals compared in a source file by the given pattern (its first group).
std::set<std::string> NamesIn(const char* relativePath, const char* pattern)
{
    std::wstring path = std::wstring(VANTRELUI_SOURCE_DIR) + L"\\" + Widen(relativePath);
    for (wchar_t& c : path)
        c = c == L'/' ? L'\\' : c;
    std::string source;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        char buffer[4096];
        DWORD read = 0;
        while (ReadFile(file, buffer, sizeof(buffer), &read, nullptr) && read > 0)
            source.append(buffer, read);
        CloseHandle(file);
    }
    std::set<std::string> names;
    const std::regex re(pattern);
    for (std::sregex_iterator it(source.begin(), source.end(), re), end; it != end; ++it)
        names.insert((*it)[1].str());
    EXPECT_FALSE(source.empty()) << relativePath << " not found";
    return names;
}

}  // namespace

TEST(LayoutVocabulary, EveryFactoryTagHasATableChainEndingAtControl)
{
    for (int i = 0; LPCWSTR tag = CDialogBuilder::GetControlTag(i); ++i) {
        ControlPtr control(CDialogBuilder::CreateControlByTag(tag));
        ASSERT_TRUE(control) << Narrow(tag);
        const LayoutElement* element = FindLayoutElement(control->GetClass());
        ASSERT_NE(nullptr, element) << Narrow(tag) << " builds " << Narrow(control->GetClass()) << ", not in the tables";
        int depth = 0;
        while (element->baseClass != nullptr && depth++ < 16) {
            element = FindLayoutElement(element->baseClass);
            ASSERT_NE(nullptr, element) << Narrow(tag) << ": a base class without a table";
        }
        EXPECT_STREQ(L"Control", element->className) << Narrow(tag);
    }
}

TEST(LayoutVocabulary, EveryListedAttributeIsReadByItsControl)
{
    for (int i = 0; LPCWSTR tag = CDialogBuilder::GetControlTag(i); ++i) {
        ControlPtr probe(CDialogBuilder::CreateControlByTag(tag));
        for (const LayoutElement* element = FindLayoutElement(probe->GetClass()); element != nullptr;
             element = FindLayoutElement(element->baseClass)) {
            for (int a = 0; a < element->count; ++a) {
                const LayoutAttribute& attribute = element->attributes[a];
                if (ReadByTheBuilder(attribute.name))
                    continue;
                ControlPtr control(CDialogBuilder::CreateControlByTag(tag));
                control->SetAttribute(attribute.name, attribute.example);
                EXPECT_EQ(nullptr, control->GetCustomAttribute(attribute.name))
                    << "<" << Narrow(tag) << " " << Narrow(attribute.name) << "> is listed but not read";
            }
        }
        // And a name no table lists is kept as a custom attribute, which is what the checker reports.
        ControlPtr control(CDialogBuilder::CreateControlByTag(tag));
        control->SetAttribute(L"textcolr", L"1");
        EXPECT_NE(nullptr, control->GetCustomAttribute(L"textcolr")) << Narrow(tag);
        EXPECT_EQ(nullptr, FindControlAttribute(probe->GetClass(), L"textcolr"));
    }
}

TEST(LayoutVocabulary, EveryNameTheControlsCompareIsListed)
{
    // File, class whose table (with its bases) must hold every name compared there.
    const struct {
        const char* file;
        LPCWSTR className;
    } sources[] = {
        {"ui/controls/Control.cpp", L"Control"},        {"ui/controls/Label.cpp", L"Label"},
        {"ui/controls/Button.cpp", L"Button"},          {"ui/controls/Option.cpp", L"Option"},
        {"ui/controls/Progress.cpp", L"Progress"},      {"ui/controls/Slider.cpp", L"Slider"},
        {"ui/controls/Edit.cpp", L"Edit"},              {"ui/controls/Container.cpp", L"Container"},
        {"ui/controls/ChildLayout.cpp", L"ChildLayout"}, {"ui/controls/ScrollBar.cpp", L"ScrollBar"},
        {"ui/controls/GifAnim.cpp", L"GifAnim"},        {"ui/controls/TabLayout.cpp", L"TabLayout"},
        {"ui/controls/TileLayout.cpp", L"TileLayout"},  {"ui/controls/List.cpp", L"List"},
        {"ui/controls/ListHeader.cpp", L"ListHeaderItem"}, {"ui/controls/ListElements.cpp", L"ListContainerElement"},
    };
    for (const auto& source : sources) {
        for (const std::string& name : NamesIn(source.file, "pstrName, L\"([A-Za-z0-9]+)\"")) {
            // The class and interface names answered by GetInterface are compared the same way.
            if (name == Narrow(source.className) || (name.size() > 1 && name[0] == 'I' && std::isupper(static_cast<unsigned char>(name[1]))))
                continue;
            // A part's state images are read by their prefix: the family is listed by its members.
            if (FindControlAttribute(source.className, Widen(name + "normalimage").c_str()) != nullptr)
                continue;
            EXPECT_NE(nullptr, FindControlAttribute(source.className, Widen(name).c_str()))
                << source.file << " reads \"" << name << "\", which no table lists";
        }
    }
    for (const std::string& name : NamesIn("ui/controls/LinearLayout.cpp", "L\"(sep[a-z]+)\"")) {
        EXPECT_TRUE(FindControlAttribute(L"VerticalLayout", Widen(name).c_str()) != nullptr ||
                    FindControlAttribute(L"HorizontalLayout", Widen(name).c_str()) != nullptr)
            << name;
    }
    for (const std::string& name :
         NamesIn("ui/core/WindowManagerResources.cpp", "(?:EqualsNoCase|wcscmp)\\(pstrName, L\"([a-z]+)\"\\)")) {
        bool listed = false;
        const LayoutElement& window = GetWindowVocabulary();
        for (int i = 0; i < window.count; ++i)
            listed = listed || Narrow(window.attributes[i].name) == name;
        EXPECT_TRUE(listed) << "<Window " << name << "> is read but not listed";
    }
    for (const std::string& name : NamesIn("ui/draw/ImageAttr.cpp", "key == L\"([a-z0-9]+)\""))
        EXPECT_NE(nullptr, FindDrawStringKey(Widen(name).c_str())) << "draw-string key " << name << " is not listed";
    for (const std::string& name : NamesIn("ui/markup/DialogBuilder.cpp", "EqualsNoCase\\(attr, L\"([a-z]+)\"\\)")) {
        bool listed = false;
        for (int i = 0; const LayoutElement* element = GetResourceElement(i); ++i) {
            for (int a = 0; a < element->count; ++a)
                listed = listed || Narrow(element->attributes[a].name) == name;
        }
        EXPECT_TRUE(listed) << "resource attribute " << name << " is read but not listed";
    }
}

TEST(LayoutVocabulary, EveryListedWindowAttributeIsRead)
{
    const LayoutElement& window = GetWindowVocabulary();
    for (int i = 0; i < window.count; ++i) {
        CWindowManagerUI manager;
        manager.SetWindowAttribute(window.attributes[i].name, window.attributes[i].example);
        EXPECT_EQ(nullptr, manager.GetWindowCustomAttribute(window.attributes[i].name)) << Narrow(window.attributes[i].name);
    }
}

TEST(LayoutVocabulary, LookupsAnswerNullForWhatIsNotThere)
{
    EXPECT_EQ(nullptr, FindLayoutElement(nullptr));
    EXPECT_EQ(nullptr, FindLayoutElement(L"Lable"));
    EXPECT_EQ(nullptr, FindControlAttribute(L"Label", nullptr));
    EXPECT_EQ(nullptr, GetLayoutElement(-1));
    EXPECT_EQ(nullptr, GetDrawStringKey(1000));
    EXPECT_EQ(nullptr, FindResourceElement(L"Window"));
    ASSERT_NE(nullptr, FindResourceElement(L"font"));
    EXPECT_STREQ(L"Font", FindResourceElement(L"font")->className);
    // A base's attribute is found through the derived class; a derived one is not found on the base.
    EXPECT_NE(nullptr, FindControlAttribute(L"CheckBox", L"bkcolor"));
    EXPECT_EQ(nullptr, FindControlAttribute(L"Label", L"normalimage"));
}
