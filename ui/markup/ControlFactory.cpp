/*
 * Turns element names into new controls through one constant table. CreateControlByTag walks it in
 * order, TagMatches compares the name under each entry's case rule, and the matching entry's Make
 * instance constructs the control. GetControlTag reads the same table by index, so what it lists
 * is what can be created. Nothing here changes after start-up, so calls need no order.
 */
#include "ui/markup/DialogBuilder.h"

#include <cwchar>

#include "ui/controls/ActiveX.h"
#include "ui/controls/Button.h"
#include "ui/controls/ChildLayout.h"
#include "ui/controls/Combo.h"
#include "ui/controls/Container.h"
#include "ui/controls/Control.h"
#include "ui/controls/DateTime.h"
#include "ui/controls/Edit.h"
#include "ui/controls/GifAnim.h"
#include "ui/controls/HorizontalLayout.h"
#include "ui/controls/Label.h"
#include "ui/controls/List.h"
#include "ui/controls/ListElements.h"
#include "ui/controls/Option.h"
#include "ui/controls/Progress.h"
#include "ui/controls/RichEdit.h"
#include "ui/controls/ScrollBar.h"
#include "ui/controls/Slider.h"
#include "ui/controls/TabLayout.h"
#include "ui/controls/Text.h"
#include "ui/controls/TileLayout.h"
#include "ui/controls/TreeView.h"
#include "ui/controls/VerticalLayout.h"

namespace SkinUI {

namespace {

// Gives every class a creator of the same signature, so the table can hold plain function
// pointers. T must derive from CControlUI and be constructible without arguments. A throwing new
// passes through to BuildControls, which catches it and fails the build.
template <class T>
CControlUI* Make()
{
    return new T;
}

// Several tags may name the same creator, as VBox and VerticalLayout do; they then make identical
// controls.
struct FactoryEntry
{
    LPCWSTR tag;
    bool exactCase;
    CControlUI* (*create)();
};

// Tag -> class. Tags match without regard to case, except where exactCase is set.
const FactoryEntry kFactory[] = {
    {L"Control", false, &Make<CControlUI>},
    {L"Container", false, &Make<CContainerUI>},
    {L"VerticalLayout", false, &Make<CVerticalLayoutUI>},
    {L"VBox", false, &Make<CVerticalLayoutUI>},
    {L"HorizontalLayout", false, &Make<CHorizontalLayoutUI>},
    {L"HBox", false, &Make<CHorizontalLayoutUI>},
    {L"TileLayout", false, &Make<CTileLayoutUI>},
    {L"TabLayout", false, &Make<CTabLayoutUI>},
    {L"ChildLayout", false, &Make<CChildLayoutUI>},
    {L"Label", false, &Make<CLabelUI>},
    {L"Text", false, &Make<CTextUI>},
    {L"Button", false, &Make<CButtonUI>},
    {L"Option", false, &Make<COptionUI>},
    {L"CheckBox", false, &Make<CCheckBoxUI>},
    {L"Progress", false, &Make<CProgressUI>},
    {L"Slider", false, &Make<CSliderUI>},
    {L"Edit", false, &Make<CEditUI>},
    {L"RichEdit", false, &Make<CRichEditUI>},
    {L"ScrollBar", false, &Make<CScrollBarUI>},
    {L"List", false, &Make<CListUI>},
    {L"ListHeader", false, &Make<CListHeaderUI>},
    {L"ListHeaderItem", false, &Make<CListHeaderItemUI>},
    {L"ListLabelElement", false, &Make<CListLabelElementUI>},
    {L"ListTextElement", false, &Make<CListTextElementUI>},
    {L"ListHBoxElement", false, &Make<CListHBoxElementUI>},
    {L"ListContainerElement", false, &Make<CListContainerElementUI>},
    {L"Combo", false, &Make<CComboUI>},
    {L"ComboBox", false, &Make<CComboUI>},
    {L"DateTime", false, &Make<CDateTimeUI>},
    {L"ActiveX", false, &Make<CActiveXUI>},
    {L"GifAnim", true, &Make<CGifAnimUI>},
    {L"TreeView", false, &Make<CTreeViewUI>},
    {L"Tree", false, &Make<CTreeViewUI>},
};

// Folds A to Z only, whatever the locale; a letter such as Ä matches only itself.
wchar_t FoldAscii(wchar_t c) { return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

bool TagMatches(const FactoryEntry& entry, LPCWSTR name)
{
    if (entry.exactCase) return wcscmp(entry.tag, name) == 0;
    LPCWSTR a = entry.tag;
    LPCWSTR b = name;
    for (;; ++a, ++b) {
        // A shorter string differs here at its terminator, so neither pointer runs past its end:
        // "List" against "ListHeader" stops at index 4, comparing the null with "h".
        if (FoldAscii(*a) != FoldAscii(*b)) return false;
        if (*a == L'\0') return true;
    }
}

} // namespace

LPCWSTR CDialogBuilder::GetControlTag(int i)
{
    const int count = static_cast<int>(sizeof(kFactory) / sizeof(kFactory[0]));
    // A negative index gives null as well, so a caller can count up from 0 until null.
    return i >= 0 && i < count ? kFactory[i].tag : nullptr;
}

CControlUI* CDialogBuilder::CreateControlByTag(LPCWSTR pstrClass)
{
    if (pstrClass == nullptr || *pstrClass == L'\0') return nullptr;
    // The first match wins, so an entry whose tag repeats an earlier one would never be reached.
    for (const FactoryEntry& entry : kFactory) {
        if (TagMatches(entry, pstrClass)) return entry.create();
    }
    // BuildControls takes null as its cue to ask the callback, then to report the element as
    // unknown.
    return nullptr;
}

} // namespace SkinUI
