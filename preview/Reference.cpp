/*
 * Builds the layout reference as one Markdown string, section by section from top to bottom. The
 * chapters on elements, attributes and draw string keys walk the toolkit's vocabulary tables by
 * index, while the page control chapter joins lists kept here with names shared with the plug-in.
 * Small helpers turn table text into cells, code spans and sentences, so the section code mostly
 * glues rows together. Nothing is kept between calls: the string grows in a local, and the map
 * from control class to tags is built once and serves two sections.
 */
#include "preview/Reference.h"

#include <cwchar>
#include <map>
#include <vector>
#include "plugin/SkinNames.h"
#include "preview/Vocabulary.h"
#include "ui/markup/DialogBuilder.h"
#include "ui/markup/LayoutVocabulary.h"

namespace VantrelPreview {

namespace {

using namespace Vantrel;
using SkinUI::LayoutAttribute;
using SkinUI::LayoutElement;
using SkinUI::LayoutValue;

// The word shown in a Type column. The Values table in LayoutReference explains these same words,
// so a new kind of value needs a case here and a row there, spelled alike.
const wchar_t* ValueName(LayoutValue value)
{
    switch (value) {
    case LayoutValue::Text: return L"text";
    case LayoutValue::Integer: return L"integer";
    case LayoutValue::Boolean: return L"boolean";
    case LayoutValue::Color: return L"colour";
    case LayoutValue::Rect: return L"rectangle";
    case LayoutValue::Size: return L"size";
    case LayoutValue::DrawString: return L"draw string";
    case LayoutValue::FontId: return L"font id";
    case LayoutValue::Words: return L"words";
    case LayoutValue::AttributeList: return L"attribute list";
    case LayoutValue::File: return L"file";
    case LayoutValue::Character: return L"character";
    }
    // A value without a case above ends here and is shown as "text"; without this line the
    // function would run off its end.
    return L"text";
}

// A table cell: "|" would end the cell, a line break the row.
std::wstring Cell(const std::wstring& text)
{
    std::wstring out;
    // "a|b" becomes "a\|b". Run the text through here once only: a second pass would put another
    // backslash before the bar, which then escapes the first backslash and lets the bar split the
    // cell.
    for (wchar_t c : text) {
        if (c == L'|')
            out += L"\\|";
        else if (c == L'\n')
            out += L' ';
        else
            out += c;
    }
    return out;
}

// A meaning that starts a sentence.
std::wstring Sentence(const wchar_t* text)
{
    std::wstring out = text;
    // Only a plain a to z is raised, so a meaning that opens with a backtick, a digit or a capital
    // stays as it is. No full stop is added here: the callers write their own after the result, so
    // a meaning in the tables should not end in one.
    if (!out.empty() && out[0] >= L'a' && out[0] <= L'z')
        out[0] = static_cast<wchar_t>(out[0] - L'a' + L'A');
    return out;
}

// Escapes through Cell itself, so callers hand over the raw text. An empty text gives an empty
// cell, not a pair of bare backticks.
std::wstring Code(const std::wstring& text) { return text.empty() ? std::wstring() : L"`" + Cell(text) + L"`"; }

// Appends a whole table: header, one row per attribute in array order, and a blank line. With a
// count of 0 the header would stand alone, which is why the Controls section asks for the count
// first. The draw string section writes the same five columns by hand, so a change of columns
// belongs in both places.
void AttributeTable(std::wstring& out, const LayoutAttribute* attributes, int count)
{
    out += L"| Attribute | Type | Default | Example | Meaning |\n|---|---|---|---|---|\n";
    for (int i = 0; i < count; ++i) {
        const LayoutAttribute& a = attributes[i];
        out += L"| `" + Cell(a.name) + L"` | " + ValueName(a.value) + L" | " + Cell(a.defaultValue) + L" | " +
               Code(a.example) + L" | " + Cell(a.meaning) + L" |\n";
    }
    // The blank line ends the Markdown table; a paragraph right after the last row, such as the
    // one on `<Default>`, would otherwise be read as one more row.
    out += L"\n";
}

// The tags that build each control class, in the factory's order ("VerticalLayout", "VBox").
std::map<std::wstring, std::vector<std::wstring>> TagsByClass()
{
    std::map<std::wstring, std::vector<std::wstring>> tags;
    // The index runs until the factory answers null. The first tag of a class creates its list, so
    // no list in the map is empty, and the tags keep the factory's order within it. The map sorts
    // by class name, but callers only look classes up, so that order never reaches the document.
    for (int i = 0; const wchar_t* tag = SkinUI::CDialogBuilder::GetControlTag(i); ++i)
        tags[ControlClassOfTag(tag)].push_back(tag);
    return tags;
}

// Every draw-string attribute of a class and its bases, for the state image table.
std::wstring ImageAttributes(const LayoutElement& element)
{
    std::vector<std::wstring> seen;
    std::wstring names;
    // Goes from the class up through its bases, which puts its own attributes first. The walk ends
    // when the lookup finds no element; a class without a base has a null baseClass, so the lookup
    // must answer null for that too.
    for (const LayoutElement* e = &element; e != nullptr; e = SkinUI::FindLayoutElement(e->baseClass)) {
        for (int i = 0; i < e->count; ++i) {
            const std::wstring name = e->attributes[i].name;
            // `bkimage` is left out because the section's opening sentence already says that every
            // control draws it; listing it would also give a row to controls that have no other
            // image.
            if (e->attributes[i].value != LayoutValue::DrawString || name == L"bkimage")
                continue;
            // A base may declare a name that the derived class has declared already; the first one
            // met stays. A class with A and B over a base with B and C gives A, B, C.
            bool again = false;
            for (const std::wstring& s : seen)
                again = again || s == name;
            if (again)
                continue;
            seen.push_back(name);
            names += (names.empty() ? L"`" : L", `") + name + L"`";
        }
    }
    return names;
}

// One row of the page control table. The name and the element are printed as they stand and only
// the role goes through Cell, so a "|" in either of the first two would split the row.
struct PageControl {
    const wchar_t* name;
    const wchar_t* element;
    const wchar_t* role;
};

// The rows marked "yes", in the order they are printed. The list is kept by hand and is not
// compared here with what the plug-in asks for, so a control that becomes required there has to be
// moved here as well.
const PageControl kRequiredControls[] = {
    {SkinControl::Title, L"Label", L"the page's title"},
    {SkinControl::Description, L"Label", L"the page's description; hidden on \"welcome\""},
    {SkinControl::Next, L"Button", L"the installer's Next button: its text, its enabling, its click"},
    {SkinControl::Back, L"Button", L"the installer's Back button; shown while that is enabled"},
    {SkinControl::Close, L"Button", L"the installer's Cancel/Close button"},
    {SkinControl::Progress, L"Progress", L"the installer's progress bar"},
    {SkinControl::Details, L"Text or a vertical layout",
     L"every line of the installer's detail log (shown by detailsToggle); a layout with a vertical scroll bar gets "
     L"a `detailsLine` per line, keeps to the newest line unless scrolled up, and Ctrl+C copies the selected lines"},
};

// The rows marked "no". The row names mentioned in the roles, such as `componentRow`, are controls
// the plug-in makes itself; the paragraph after the table lists them with their elements.
const PageControl kOptionalControls[] = {
    {SkinControl::Version, L"Label", L"the version text Attach received"},
    {SkinControl::Minimize, L"Button", L"minimizes the installer's window"},
    {SkinControl::Browse, L"Button", L"presses the installer's Browse button"},
    {SkinControl::Path, L"Edit", L"the install folder, typed text goes back to the installer"},
    {SkinControl::Space, L"Label", L"the space required, as the installer words it"},
    {SkinControl::Status, L"Label", L"the installer's status line"},
    {SkinControl::DetailsToggle, L"Button", L"shows or hides \"details\"; shown on \"progress\" only"},
    {SkinControl::Busy, L"GifAnim", L"shown while the installer works on \"progress\""},
    {SkinControl::BrandSidebar, L"any", L"shown on every page"},
    {SkinControl::WelcomeIntro, L"any", L"shown on \"welcome\" only"},
    {SkinControl::ContentArea, L"container", L"gets the page's inset (set by the plug-in)"},
    {SkinControl::ContentTopSpace, L"any", L"gets the page's top space (set by the plug-in)"},
    {SkinControl::Cancel, L"Button", L"presses the installer's Cancel button and shows its text"},
    {SkinControl::NativePage, L"container", L"the frame of a page the script did not announce; its textcolor is that page's"},
    {SkinControl::LicenseText, L"Text with showhtml", L"the license, reduced to paragraphs, bold and links; put it in a "
     L"layout with a vertical scroll bar; it starts at the top"},
    {SkinControl::Accept, L"Option or CheckBox", L"the license page's accept check box or radio button"},
    {SkinControl::Decline, L"Option or CheckBox", L"the license page's decline radio button"},
    {SkinControl::ComponentList, L"List (or vertical layout)", L"a `componentRow` per section the installer's tree shows; as a "
     L"List, one Tab stop whose arrows walk the rows, Space ticks, Right and Left open and close groups"},
    {SkinControl::ComponentDescription, L"Label or Text", L"the description of the component under the pointer or with the focus"},
    {SkinControl::InstallType, L"vertical layout", L"an `installTypeRow` per install type"},
    {SkinControl::StartMenuFolder, L"Edit", L"the start menu folder, typed text goes back to the installer"},
    {SkinControl::StartMenuList, L"List (or vertical layout)", L"a `startMenuRow` per existing folder; a click picks it (as a "
     L"List, so do the arrow keys)"},
    {SkinControl::NoShortcuts, L"Option or CheckBox", L"\"do not create shortcuts\""},
};

}  // namespace

// Answers the whole document with "\n" line ends and leaves writing it to the caller. Each order
// comes from a table index or an array, and no date or path of the machine goes in, so the same
// tables give the same text and it can be compared with the stored file. A change to any wording
// below therefore also means generating that file again.
std::wstring LayoutReference()
{
    std::wstring out;
    out += L"# Layout reference\n\n"
           L"Generated by `VantrelPreview.exe --reference docs/layout-reference.md` from the toolkit's own "
           L"attribute tables; a test fails when this file and the tables differ, so edit the tables "
           L"(`ui/markup/LayoutVocabulary.cpp`), not this file.\n\n"
           L"A skin folder holds `layout-<language id>.xml` (UTF-8, `layout-1033.xml` for English; a language "
           L"without a file of its own takes one of its primary language, else layout-1033.xml) and the images it names. Check it with "
           L"`VantrelPreview.exe --check SKIN_FOLDER`; watch it with `VantrelPreview.exe SKIN_FOLDER`.\n\n";

    // Written by hand, one row for each word ValueName can answer. These rows do not pass through
    // Cell, so a "|" inside one would have to be escaped in the literal. The list of scaled
    // attributes below the table is plain text too and follows no table.
    out += L"## Values\n\n"
           L"| Type | Written as |\n|---|---|\n"
           L"| text | any text; `&amp;` `&lt;` `&gt;` `&quot;` `&apos;` stand for `& < > \" '` |\n"
           L"| integer | a decimal number, `-12` |\n"
           L"| boolean | `true`; every other value is false |\n"
           L"| colour | `#AARRGGBB` in hexadecimal (`#FF000000` is opaque black; `#` optional) |\n"
           L"| rectangle | `left,top,right,bottom`; for padding and insets the four margins |\n"
           L"| size | `width,height` |\n"
           L"| draw string | an image: a file name, or `key='value'` pairs split by single blanks (see Draw strings) |\n"
           L"| font id | the `id` of a `<Font>` |\n"
           L"| words | the words the meaning lists |\n"
           L"| attribute list | `name=\"value\"` pairs split by single blanks, the quotes written `&quot;` |\n"
           L"| file | a file of the skin folder |\n"
           L"| character | one character |\n\n"
           L"Sizes are written for 96 DPI; the plug-in scales `size`, `mininfo`, `roundcorner`, `pos`, `width`, "
           L"`height`, the minimum and maximum sizes, `padding`, `textpadding`, `inset`, `childpadding`, "
           L"`bordersize`, `borderround` and `thumbsize` for the window's DPI. Element and attribute names "
           L"of controls are case-sensitive, except the element names of the factory and the resource "
           L"elements.\n\n";

    // The literal after the meaning starts with the full stop that Sentence leaves out.
    out += L"## The root: `<Window>`\n\n" + Sentence(SkinUI::GetWindowVocabulary().meaning) +
           L". Its children are the resource elements below and one control, the root of the tree.\n\n";
    AttributeTable(out, SkinUI::GetWindowVocabulary().attributes, SkinUI::GetWindowVocabulary().count);

    out += L"## Resource elements\n\n";
    for (int i = 0; const LayoutElement* element = SkinUI::GetResourceElement(i); ++i) {
        out += L"### `<" + std::wstring(element->className) + L">`\n\n" + Sentence(element->meaning) + L".\n\n";
        AttributeTable(out, element->attributes, element->count);
    }
    // The inner quotes are written `&quot;` because the value itself stands in double quotes.
    // Markdown does not decode entities inside a code span, so the reader sees exactly what
    // belongs in the XML.
    out += L"`<Default name=\"Button\" value=\"height=&quot;32&quot; textcolor=&quot;#FFFFFFFF&quot;\"/>` gives "
           L"every `<Button>` those attributes first; the element's own attributes come after them and win.\n\n";

    out += L"## Controls\n\n"
           L"Every control reads the attributes of its base, named after \"Reads also\". An attribute "
           L"no control reads is kept as a custom attribute and changes nothing: the checker reports it.\n\n";
    const std::map<std::wstring, std::vector<std::wstring>> tags = TagsByClass();
    for (int i = 0; const LayoutElement* element = SkinUI::GetLayoutElement(i); ++i) {
        // The lookup works only while the class name made from a tag is spelled like the className
        // in the vocabulary; an element whose names differ would be shown as a base without a tag.
        auto found = tags.find(element->className);
        std::wstring heading;
        if (found != tags.end()) {
            // The first tag opens a code span and each later one closes the span before it:
            // "VerticalLayout" and "VBox" give `<VerticalLayout>`, `<VBox>`, with the last
            // backtick added after the loop.
            for (const std::wstring& tag : found->second)
                heading += (heading.empty() ? L"`<" : L"`, `<") + tag + L">";
            heading += L"`";
        } else {
            heading = std::wstring(L"`") + element->className + L"` (a base, no element of its own)";
        }
        out += L"### " + heading + L"\n\n" + Sentence(element->meaning) + L".";
        // Names the direct base only; the reader follows the chain from heading to heading, while
        // the State images table below collects the whole chain.
        if (element->baseClass != nullptr)
            out += L" Reads also: `" + std::wstring(element->baseClass) + L"`.";
        out += L"\n\n";
        if (element->count > 0)
            AttributeTable(out, element->attributes, element->count);
    }
    // Written apart from the loop because its attributes come from BrandImageAttributes, not from
    // the toolkit's element table.
    out += L"### `<BrandImage>` (the installer skin's own)\n\nA picture drawn to fit, with GDI+. Reads also: "
           L"`Control`.\n\n";
    const std::vector<LayoutAttribute>& brand = BrandImageAttributes();
    AttributeTable(out, brand.data(), static_cast<int>(brand.size()));

    out += L"## State images\n\nEvery control draws `bkimage` under everything else. These controls have "
           L"images of their own, for their parts and states; a state without an image of its own shows the "
           L"normal one.\n\n| Element | Image attributes (its own first) |\n|---|---|\n";
    for (int i = 0; const LayoutElement* element = SkinUI::GetLayoutElement(i); ++i) {
        auto found = tags.find(element->className);
        const std::wstring images = ImageAttributes(*element);
        // A base has no tag a layout could write, and a class without images beyond `bkimage` has
        // nothing to list. Past this test the tag list exists and holds at least one tag, which
        // front() below needs; further tags of the class appear only in its heading above.
        if (found == tags.end() || images.empty())
            continue;
        out += L"| `" + found->second.front() + L"` | " + images + L" |\n";
    }
    out += L"\n";

    out += L"## Draw strings\n\n"
           L"An image attribute holds either a file name (`bkimage=\"back.png\"`) or `key='value'` pairs "
           L"in single quotes, split by single blanks: "
           L"`bkimage=\"file='back.png' source='0,0,100,40' corner='4,4,4,4'\"`. Reading stops at the "
           L"first pair that does not follow this form.\n\n"
           L"| Key | Type | Default | Example | Meaning |\n|---|---|---|---|---|\n";
    // The keys come one by one by index, not as an array with a count, so AttributeTable cannot
    // take them and its row is written out again here.
    for (int i = 0; const LayoutAttribute* key = SkinUI::GetDrawStringKey(i); ++i) {
        out += L"| `" + Cell(key->name) + L"` | " + ValueName(key->value) + L" | " + Cell(key->defaultValue) + L" | " +
               Code(key->example) + L" | " + Cell(key->meaning) + L" |\n";
    }
    out += L"\n";

    out += L"## Page controls\n\nThe plug-in finds these controls by `name`. A layout without one of the "
           L"required controls is refused (the installer keeps its own look and the reason goes to "
           L"`VantrelUI.log`); the plug-in runs without a page's container, but the checker reports it "
           L"(\"checker\").\n\n| Name | Element | Required | Role |\n|---|---|---|---|\n";
    for (const PageControl& c : kRequiredControls)
        out += L"| `" + std::wstring(c.name) + L"` | " + c.element + L" | yes | " + Cell(c.role) + L" |\n";
    for (const PageControl& c : kOptionalControls)
        out += L"| `" + std::wstring(c.name) + L"` | " + c.element + L" | no | " + Cell(c.role) + L" |\n";
    // These names are put together from the page's name and the common suffix. "checker" stands in
    // the Required column because the plug-in runs without such a container and only the checker
    // reports it.
    for (const wchar_t* page : kPagesWithControls) {
        out += L"| `" + std::wstring(page) + SkinControl::PageControlsSuffix + L"` | container | checker | shown on \"" +
               page + L"\" only |\n";
    }
    for (const wchar_t* bound : kBoundOnlyNames) {
        // Compares the characters, not the pointers. Every name other than "link" gets the check
        // box wording, so a bound name of a third kind needs a branch of its own.
        const bool link = wcscmp(bound, L"link") == 0;
        out += L"| `" + std::wstring(bound) + (link ? L"` | Button | no | shown when the script binds it to an "
                                                     L"installer link with a text |\n"
                                                   : L"` | Option or CheckBox | no | shown when the script binds it to an "
                                                     L"installer check box with a text |\n");
    }
    out += L"\nThe plug-in makes the rows of these lists itself; each takes the attribute list of the "
           L"`<Default>` of its name, a variant on top where it applies: ";
    for (const MadeControlStyle& style : kMadeControlStyles) {
        // The entry with the first name opens the list without a comma. This counts on the names
        // being distinct: a later entry sharing the first one's name would lose its separator.
        out += (style.name == kMadeControlStyles[0].name ? L"`" : L", `") + std::wstring(style.name) + L"` (" +
               style.element + L")";
    }
    out += L". A `componentRow` holds a `componentExpander` (a group's; its width is the indent of a level) "
           L"and a `componentCheck`.\n";
    out += L"\nThe page names `ShowPage` receives: ";
    // Listed by hand in the order shown, so a new page name must be added here to appear in the
    // document; the loop takes its count from the array's size.
    const wchar_t* const pages[] = {PageName::Welcome,   PageName::License,  PageName::Components,
                                    PageName::Directory, PageName::StartMenu, PageName::Maintenance,
                                    PageName::Progress,  PageName::Finish,   PageName::Uninstall};
    for (size_t i = 0; i < sizeof(pages) / sizeof(pages[0]); ++i)
        out += (i == 0 ? L"`" : L", `") + std::wstring(pages[i]) + L"`";
    out += L"; a script may give other names (a page without a container of its own shows only the "
           L"shared controls).\n";
    return out;
}

}  // namespace VantrelPreview
