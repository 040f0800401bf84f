#pragma once
// The layout language in tables: every element, the attributes each control reads (with the kind
// of value, the default and an example), the root window's attributes, the resource elements and
// the keys of a draw string. The checker and the generated layout reference read these tables;
// tests hold them against the controls' own SetAttribute, so what is listed is what is read.
#include <windows.h>

namespace SkinUI {

// The kind of value an attribute takes.
enum class LayoutValue {
    Text,           // any text
    Integer,        // a decimal number
    Boolean,        // "true"; every other value is false
    Color,          // #AARRGGBB (hexadecimal, "#" optional)
    Rect,           // left,top,right,bottom
    Size,           // width,height
    DrawString,     // an image: a file name or key='value' pairs (see the draw-string keys)
    FontId,         // the id of a <Font>
    Words,          // one or more of the words listed in the meaning
    AttributeList,  // name="value" pairs, quotes written as &quot;
    File,           // a file of the skin folder
    Character,      // one character
};

// One attribute of an element.
struct LayoutAttribute {
    LPCWSTR name;          // as written in the layout (case-sensitive unless the element says otherwise)
    LayoutValue value;     // the kind of value
    LPCWSTR defaultValue;  // what holds when it is not given; empty for none
    LPCWSTR example;       // a value as an author writes it
    LPCWSTR meaning;       // one line
};

// The attributes one control class reads itself; the rest it leaves to its base class.
struct LayoutElement {
    LPCWSTR className;  // the control's class name (CControlUI::GetClass)
    LPCWSTR baseClass;  // whose attributes it also reads; null for the root of the chain
    LPCWSTR meaning;    // what the element is, one line
    const LayoutAttribute* attributes;  // its own attributes
    int count;                          // how many
};

// The table of a control class; null when the class has none.
const LayoutElement* FindLayoutElement(LPCWSTR className);
// The i-th control class table (0-based); null past the last.
const LayoutElement* GetLayoutElement(int i);
// The attribute a class (or one of its bases) reads under that name; null when none does.
const LayoutAttribute* FindControlAttribute(LPCWSTR className, LPCWSTR name);

// The root <Window> element's attributes (window size, caption, default colours, ...).
const LayoutElement& GetWindowVocabulary();
// The i-th resource or structure element ("Image", "Font", "Default", "MultiLanguage",
// "Include"); null past the last. Their names and attributes match without regard to case.
const LayoutElement* GetResourceElement(int i);
// The resource element of that name (any case); null when it is none.
const LayoutElement* FindResourceElement(LPCWSTR name);
// The i-th key of a draw string; null past the last.
const LayoutAttribute* GetDrawStringKey(int i);
// The draw-string key of that name; null when it is none.
const LayoutAttribute* FindDrawStringKey(LPCWSTR name);

} // namespace SkinUI
