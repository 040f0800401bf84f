/*
 * Holds constant tables describing the layout markup (controls, the window, its resources and the
 * keys of a draw string) and answers lookups in them by name or by index. Attribute rows are
 * grouped in one array per element, and element rows tie such an array to a tag and, for controls,
 * to a base class given by name. A control attribute is searched from the class itself up through
 * its bases, so a class table lists just what it adds or redefines. Window, resources and draw
 * string keys stand apart from that chain and have their own accessors. The tables are constant,
 * so lookups share no changing state and need no order of calls.
 */
#include "ui/markup/LayoutVocabulary.h"

#include "ui/core/ParseUtil.h"

namespace SkinUI {

namespace {

using V = LayoutValue;

// The columns are name, kind of value, default, example and description. Defaults may be prose
// such as "0 (stretch)" or "no limit", so they are texts to show and not values to parse. Every
// base chain in kElements ends at Control, so a row added here becomes known for all the classes
// there. The pos example 20,10,120,40 gives edges, hence a box 100 wide and 30 high; at 144 DPI
// ScaleLayoutText turns it into 30,15,180,60. The kind of float is Text because it takes either a
// word or four fractions.
const LayoutAttribute kControl[] = {
    {L"name", V::Text, L"", L"next", L"the name the plug-in and FindControl look for"},
    {L"pos", V::Rect, L"0,0,0,0", L"20,10,120,40", L"fixed place (with float) and size: left,top,right,bottom"},
    {L"width", V::Integer, L"0 (stretch)", L"120", L"fixed width in pixels at 96 DPI"},
    {L"height", V::Integer, L"0 (stretch)", L"32", L"fixed height in pixels at 96 DPI"},
    {L"minwidth", V::Integer, L"0", L"40", L"smallest width a layout gives it"},
    {L"minheight", V::Integer, L"0", L"20", L"smallest height a layout gives it"},
    {L"maxwidth", V::Integer, L"no limit", L"400", L"largest width a layout gives it"},
    {L"maxheight", V::Integer, L"no limit", L"200", L"largest height a layout gives it"},
    {L"padding", V::Rect, L"0,0,0,0", L"10,0,10,0", L"outer margin inside its parent's layout"},
    {L"float", V::Text, L"false", L"true", L"\"true\": placed by pos instead of the parent's layout; four fractions (0.5,0,0.5,0) make pos follow the parent's size"},
    {L"text", V::Text, L"", L"Install", L"the text shown"},
    {L"tooltip", V::Text, L"", L"Starts the installation", L"text shown when the pointer rests on it"},
    {L"accname", V::Text, L"its text", L"Close", L"what a screen reader calls it; give one to a control that shows only a picture"},
    {L"userdata", V::Text, L"", L"anything", L"a text for scripts; not shown"},
    {L"tag", V::Integer, L"0", L"7", L"a number for scripts; not shown"},
    {L"visible", V::Boolean, L"true", L"false", L"shown at all"},
    {L"enabled", V::Boolean, L"true", L"false", L"takes input and draws its normal look"},
    {L"mouse", V::Boolean, L"true", L"false", L"takes mouse input"},
    {L"keyboard", V::Boolean, L"true", L"false", L"takes the focus and keys"},
    {L"shortcut", V::Character, L"", L"N", L"Alt + this key activates it"},
    {L"menu", V::Boolean, L"false", L"true", L"sends \"menu\" on a right click"},
    {L"bkcolor", V::Color, L"none", L"#FF1E2A38", L"background colour"},
    {L"bkcolor1", V::Color, L"none", L"#FF1E2A38", L"the same as bkcolor"},
    {L"bkcolor2", V::Color, L"none", L"#FF10161E", L"second colour of a top-to-bottom gradient"},
    {L"bkcolor3", V::Color, L"none", L"#FF1E2A38", L"third colour of the gradient"},
    {L"bkimage", V::DrawString, L"", L"file='back.png' corner='4,4,4,4'", L"background image, drawn over bkcolor"},
    {L"bordercolor", V::Color, L"none", L"#FF3C4A5A", L"border colour"},
    {L"focusbordercolor", V::Color, L"none", L"#FF5B9BD5", L"border colour while focused"},
    {L"bordersize", V::Rect, L"0", L"1", L"border width: one number, or left,top,right,bottom"},
    {L"borderstyle", V::Integer, L"0 (solid)", L"2", L"pen style of the border (0 solid, 1 dash, 2 dot)"},
    {L"borderround", V::Size, L"0,0", L"6,6", L"rounded border corners: width,height"},
    {L"colorhsl", V::Boolean, L"false", L"true", L"its colours follow the window's hue, saturation and lightness"},
    {L"virtualwnd", V::Text, L"", L"page1", L"the virtual window its notifications name"},
    {L"cover", V::Boolean, L"false", L"true", L"the element becomes its parent's cover control instead of a child (read by the builder)"},
};

// Shared by the classes whose chain passes through Label, among them Button, Progress and Edit.
// shadowoffset has the kind Size although its second number is an angle. Its name is not in the
// list ScaleLayoutText works from, so 2,45 keeps its 45 degrees at 144 DPI; as a scaled name it
// would become 3,68. luminousfuzzy is Text because it accepts a decimal such as 4.5.
const LayoutAttribute kLabel[] = {
    {L"font", V::FontId, L"the window's default font", L"1", L"the id of a <Font>"},
    {L"textcolor", V::Color, L"the window's defaultfontcolor", L"#FFFFFFFF", L"text colour"},
    {L"disabledtextcolor", V::Color, L"the window's disabledfontcolor", L"#FF808080", L"text colour while disabled"},
    {L"textpadding", V::Rect, L"0,0,0,0", L"8,0,8,0", L"space between the edge and the text"},
    {L"align", V::Words, L"left", L"center", L"horizontal alignment: left, center or right"},
    {L"valign", V::Words, L"vcenter", L"top", L"vertical alignment: top, vcenter or bottom"},
    {L"multiline", V::Boolean, L"false", L"true", L"breaks the text into lines at word ends"},
    {L"endellipsis", V::Boolean, L"false", L"true", L"ends a text too long for one line with \"...\""},
    {L"showhtml", V::Boolean, L"false", L"true", L"reads inline markup in the text ({b}, {c #FF0000}, {a}...)"},
    {L"enabledeffect", V::Boolean, L"false", L"true", L"draws the text through GDI+ with the effects below"},
    {L"enabledluminous", V::Boolean, L"false", L"true", L"a blurred glow behind the text (with enabledeffect)"},
    {L"luminousfuzzy", V::Text, L"3", L"4.5", L"the glow's blur, a decimal number"},
    {L"enabledstroke", V::Boolean, L"false", L"true", L"an outline around the glyphs (with enabledeffect)"},
    {L"strokecolor", V::Color, L"#00000000", L"#FF000000", L"the outline's colour"},
    {L"enabledshadow", V::Boolean, L"false", L"true", L"a shadow under the text (with enabledeffect)"},
    {L"shadowoffset", V::Size, L"0,0", L"2,45", L"the shadow's distance and angle in degrees (-180 to 180)"},
    {L"textshadowcolora", V::Color, L"#FF000000", L"#80000000", L"the shadow's first colour"},
    {L"textshadowcolorb", V::Color, L"#FFFFFFFF", L"#00000000", L"the shadow's second colour"},
    {L"textcolor1", V::Color, L"#FFFFFFFF", L"#FFC0C0C0", L"second colour of a text gradient (with enabledeffect)"},
    {L"gradientlength", V::Integer, L"0", L"20", L"length of the text gradient in pixels"},
    {L"gradientangle", V::Integer, L"0", L"90", L"angle of the text gradient in degrees"},
};

// The source examples cut one picture into five bands of 100 by 32, stacked in the order normal,
// hot, pushed, focused, disabled. The last two numbers are right and bottom edges, not a size, so
// the third band is 0,64,100,96. fivestatusimage shows that a draw string may also be a bare file
// name without keys.
const LayoutAttribute kButton[] = {
    {L"normalimage", V::DrawString, L"", L"file='btn.png' source='0,0,100,32'", L"the look at rest"},
    {L"hotimage", V::DrawString, L"", L"file='btn.png' source='0,32,100,64'", L"the look under the pointer"},
    {L"pushedimage", V::DrawString, L"", L"file='btn.png' source='0,64,100,96'", L"the look while pressed"},
    {L"focusedimage", V::DrawString, L"", L"file='btn.png' source='0,96,100,128'", L"the look while focused"},
    {L"disabledimage", V::DrawString, L"", L"file='btn.png' source='0,128,100,160'", L"the look while disabled"},
    {L"fivestatusimage", V::DrawString, L"", L"btn5.png", L"one image holding normal, hot, pushed, focused and disabled side by side"},
    {L"foreimage", V::DrawString, L"", L"file='icon.png' dest='8,8,24,24'", L"drawn over the state image in every state"},
    {L"hotforeimage", V::DrawString, L"", L"file='icon-hot.png' dest='8,8,24,24'", L"drawn over the state image under the pointer"},
    {L"fadedelta", V::Integer, L"0 (no fade)", L"30", L"fades between normal and hot images by this much per 30 ms (1 to 255)"},
    {L"hotbkcolor", V::Color, L"none", L"#FF2E3B4C", L"background colour under the pointer"},
    {L"hottextcolor", V::Color, L"textcolor", L"#FFFFFFFF", L"text colour under the pointer"},
    {L"pushedtextcolor", V::Color, L"textcolor", L"#FFD0D0D0", L"text colour while pressed"},
    {L"focusedtextcolor", V::Color, L"textcolor", L"#FFFFFFFF", L"text colour while focused"},
};

// CheckBox adds no rows and gets these through its base. foreimage is also in kButton, but this
// row is found first for Option and CheckBox, so a change to the kButton row alone does not reach
// them.
const LayoutAttribute kOption[] = {
    {L"group", V::Text, L"", L"mode", L"options of one group exclude each other; without a group it toggles"},
    {L"selected", V::Boolean, L"false", L"true", L"selected at start"},
    {L"selectedimage", V::DrawString, L"", L"file='check-on.png'", L"the look while selected"},
    {L"selectedhotimage", V::DrawString, L"", L"file='check-on-hot.png'", L"the look while selected and under the pointer"},
    {L"selectedbkcolor", V::Color, L"none", L"#FF2E3B4C", L"background colour while selected"},
    {L"selectedtextcolor", V::Color, L"textcolor", L"#FFFFFFFF", L"text colour while selected"},
    {L"foreimage", V::DrawString, L"", L"file='mark.png' dest='4,4,20,20'", L"drawn over the state image in every state"},
};

// foreimage means the filled part here, unlike in kButton. The two do not collide, because
// Progress is based on Label and its chain does not pass through Button. hor defaults to true here
// and to false in kScrollBar, so the default has to be read from the table of the class in
// question.
const LayoutAttribute kProgress[] = {
    {L"foreimage", V::DrawString, L"", L"file='bar.png' corner='3,3,3,3'", L"the filled part; bkimage or bkcolor draws the rest"},
    {L"hor", V::Boolean, L"true", L"false", L"fills left to right; otherwise bottom to top"},
    {L"min", V::Integer, L"0", L"0", L"the value of an empty bar"},
    {L"max", V::Integer, L"100", L"1000", L"the value of a full bar"},
    {L"value", V::Integer, L"0", L"40", L"the current value"},
};

// The range, the current value and the direction come from kProgress through the base class, so
// they are not repeated. thumbsize is one of the names ScaleLayoutText scales: 14,14 becomes 21,21
// at 144 DPI.
const LayoutAttribute kSlider[] = {
    {L"thumbimage", V::DrawString, L"", L"file='thumb.png'", L"the thumb at rest"},
    {L"thumbhotimage", V::DrawString, L"", L"file='thumb-hot.png'", L"the thumb under the pointer"},
    {L"thumbpushedimage", V::DrawString, L"", L"file='thumb-down.png'", L"the thumb while dragged"},
    {L"thumbsize", V::Size, L"10,10", L"14,14", L"the thumb's size"},
    {L"step", V::Integer, L"1", L"5", L"the value change per key or wheel notch"},
    {L"imm", V::Boolean, L"false", L"true", L"reports \"valuechanged\" while dragging, not only on release"},
};

// Edit is based on Label and not on Button, so the state images it supports have to be listed
// again. There is no pushed state among them: looking up pushedimage for Edit runs through Label
// and Control and ends in null.
const LayoutAttribute kEdit[] = {
    {L"readonly", V::Boolean, L"false", L"true", L"the text cannot be changed"},
    {L"numberonly", V::Boolean, L"false", L"true", L"takes digits only"},
    {L"password", V::Boolean, L"false", L"true", L"shows * for every character"},
    {L"autoselall", V::Boolean, L"false", L"true", L"selects the whole text on focus"},
    {L"maxchar", V::Integer, L"255", L"260", L"the longest text it takes"},
    {L"normalimage", V::DrawString, L"", L"file='edit.png' corner='3,3,3,3'", L"the look at rest"},
    {L"hotimage", V::DrawString, L"", L"file='edit-hot.png' corner='3,3,3,3'", L"the look under the pointer"},
    {L"focusedimage", V::DrawString, L"", L"file='edit-focus.png' corner='3,3,3,3'", L"the look while typing"},
    {L"disabledimage", V::DrawString, L"", L"file='edit-off.png' corner='3,3,3,3'", L"the look while disabled"},
    {L"nativebkcolor", V::Color, L"#FFFFFFFF", L"#FF1E2A38", L"background of the native edit window shown while typing"},
};

// The two style attributes hold a whole attribute list inside one attribute value, so their inner
// quotes are written as &quot;. ScaleLayoutText accepts that form of quote too, and
// width=&quot;8&quot; becomes width=&quot;12&quot; at 144 DPI. The names inside such a list are
// those of ScrollBar, including the ones it inherits from Control.
const LayoutAttribute kContainer[] = {
    {L"inset", V::Rect, L"0,0,0,0", L"12,12,12,12", L"space between its edge and its children"},
    {L"childpadding", V::Integer, L"0", L"8", L"space between two children"},
    {L"childalign", V::Words, L"left", L"center", L"horizontal place of children narrower than it: left, center or right"},
    {L"childvalign", V::Words, L"top", L"vcenter", L"vertical place of children lower than it: top, vcenter or bottom"},
    {L"mousechild", V::Boolean, L"true", L"false", L"its children take mouse input"},
    {L"vscrollbar", V::Boolean, L"false", L"true", L"a vertical scroll bar when the children are taller"},
    {L"hscrollbar", V::Boolean, L"false", L"true", L"a horizontal scroll bar when the children are wider"},
    {L"vscrollbarstyle", V::AttributeList, L"", L"width=&quot;8&quot; bkcolor=&quot;#FF202020&quot;", L"attributes of the vertical scroll bar (turns it on)"},
    {L"hscrollbarstyle", V::AttributeList, L"", L"height=&quot;8&quot;", L"attributes of the horizontal scroll bar (turns it on)"},
};

// The sign of sepheight picks the edge that carries the band, so it has to survive scaling.
// ScaleLayoutText rounds the size of the number and puts the sign back: -4 becomes -6 at 144 DPI,
// just as 4 becomes 6. List and TreeView inherit these rows.
const LayoutAttribute kVerticalLayout[] = {
    {L"sepheight", V::Integer, L"0", L"4", L"a band at its bottom edge (top edge, when negative) that resizes it by dragging"},
    {L"sepimm", V::Boolean, L"false", L"true", L"resizes while dragging the band, not on release"},
};

// sepimm is repeated because the two layouts are siblings under Container and neither sees the
// other's table. Moving it to kContainer would make it known for classes such as TileLayout as
// well. ListHeader inherits these rows, while ListHeaderItem has a sepwidth of its own.
const LayoutAttribute kHorizontalLayout[] = {
    {L"sepwidth", V::Integer, L"0", L"4", L"a band at its right edge (left edge, when negative) that resizes it by dragging"},
    {L"sepimm", V::Boolean, L"false", L"true", L"resizes while dragging the band, not on release"},
};

// The file named here supplies a child of this element, whereas an Include element is replaced by
// the elements of its file.
const LayoutAttribute kChildLayout[] = {
    {L"xmlfile", V::File, L"", L"part.xml", L"a layout file whose root becomes its child"},
};

// The image rows are a full grid: button1, button2, thumb, rail and bk, each with normal, hot,
// pushed and disabled, which makes 20 names built as part, state, "image". Keep that pattern when
// adding a part or a state. Slider shares thumbhotimage and thumbpushedimage but calls its resting
// thumb thumbimage, a name that finds nothing for ScrollBar. Which way button1 and button2 point
// depends on hor.
const LayoutAttribute kScrollBar[] = {
    {L"hor", V::Boolean, L"false", L"true", L"horizontal instead of vertical"},
    {L"range", V::Integer, L"100", L"400", L"the largest position"},
    {L"value", V::Integer, L"0", L"20", L"the current position"},
    {L"linesize", V::Integer, L"8", L"16", L"pixels per arrow click or wheel step"},
    {L"scrollunit", V::Integer, L"1", L"2", L"positions snap to multiples of this"},
    {L"showbutton1", V::Boolean, L"true", L"false", L"shows the up or left button"},
    {L"showbutton2", V::Boolean, L"true", L"false", L"shows the down or right button"},
    {L"button1color", V::Color, L"", L"#FF808080", L"the up or left button drawn plain in this colour"},
    {L"button2color", V::Color, L"", L"#FF808080", L"the down or right button drawn plain in this colour"},
    {L"thumbcolor", V::Color, L"", L"#FF808080", L"the thumb drawn plain in this colour"},
    {L"button1normalimage", V::DrawString, L"", L"file='button1-normal.png'", L"the up or left button at rest"},
    {L"button1hotimage", V::DrawString, L"", L"file='button1-hot.png'", L"the up or left button under the pointer"},
    {L"button1pushedimage", V::DrawString, L"", L"file='button1-pushed.png'", L"the up or left button while pressed"},
    {L"button1disabledimage", V::DrawString, L"", L"file='button1-disabled.png'", L"the up or left button while disabled"},
    {L"button2normalimage", V::DrawString, L"", L"file='button2-normal.png'", L"the down or right button at rest"},
    {L"button2hotimage", V::DrawString, L"", L"file='button2-hot.png'", L"the down or right button under the pointer"},
    {L"button2pushedimage", V::DrawString, L"", L"file='button2-pushed.png'", L"the down or right button while pressed"},
    {L"button2disabledimage", V::DrawString, L"", L"file='button2-disabled.png'", L"the down or right button while disabled"},
    {L"thumbnormalimage", V::DrawString, L"", L"file='thumb-normal.png'", L"the thumb at rest"},
    {L"thumbhotimage", V::DrawString, L"", L"file='thumb-hot.png'", L"the thumb under the pointer"},
    {L"thumbpushedimage", V::DrawString, L"", L"file='thumb-pushed.png'", L"the thumb while pressed"},
    {L"thumbdisabledimage", V::DrawString, L"", L"file='thumb-disabled.png'", L"the thumb while disabled"},
    {L"railnormalimage", V::DrawString, L"", L"file='rail-normal.png'", L"the thumb's middle mark at rest"},
    {L"railhotimage", V::DrawString, L"", L"file='rail-hot.png'", L"the thumb's middle mark under the pointer"},
    {L"railpushedimage", V::DrawString, L"", L"file='rail-pushed.png'", L"the thumb's middle mark while pressed"},
    {L"raildisabledimage", V::DrawString, L"", L"file='rail-disabled.png'", L"the thumb's middle mark while disabled"},
    {L"bknormalimage", V::DrawString, L"", L"file='bk-normal.png'", L"the bar's background at rest"},
    {L"bkhotimage", V::DrawString, L"", L"file='bk-hot.png'", L"the bar's background under the pointer"},
    {L"bkpushedimage", V::DrawString, L"", L"file='bk-pushed.png'", L"the bar's background while pressed"},
    {L"bkdisabledimage", V::DrawString, L"", L"file='bk-disabled.png'", L"the bar's background while disabled"},
};

// The index counts from 0, so the default shows the first child and the example the second.
const LayoutAttribute kTabLayout[] = {
    {L"selectedid", V::Integer, L"0", L"1", L"the index of the child shown"},
};

// The space between cells in a row is childpadding, inherited from kContainer; childvpadding adds
// the separate distance between rows.
const LayoutAttribute kTileLayout[] = {
    {L"itemsize", V::Size, L"0,0", L"120,80", L"the size of a cell; its width sets the columns when columns is 0"},
    {L"columns", V::Integer, L"0", L"3", L"the number of columns (0: as many cells as fit)"},
    {L"childvpadding", V::Integer, L"0", L"8", L"space between two rows"},
};

// Attributes starting with item describe the rows, not the list itself. List reaches Control
// through VerticalLayout and Container, not through Label, so font, textcolor and align are
// unknown for it, and their row counterparts itemfont, itemtextcolor and itemalign stand here
// instead. It also inherits inset, childpadding and the scroll bar attributes from Container.
const LayoutAttribute kList[] = {
    {L"header", V::Words, L"shown", L"hidden", L"\"hidden\" takes the header band away"},
    {L"headerbkimage", V::DrawString, L"", L"file='head.png'", L"the header's background"},
    {L"scrollselect", V::Boolean, L"false", L"true", L"the wheel moves the selection instead of scrolling"},
    {L"multiexpanding", V::Boolean, L"false", L"true", L"several rows may be expanded at once"},
    {L"itemheight", V::Integer, L"the font's line", L"28", L"the height of a text row"},
    {L"itemfont", V::FontId, L"the window's default font", L"2", L"the font of the rows' texts"},
    {L"itemtextpadding", V::Rect, L"0,0,0,0", L"8,0,8,0", L"space between a cell's edge and its text"},
    {L"itemhlinesize", V::Integer, L"0", L"1", L"the height of the line under every row"},
    {L"itemvlinesize", V::Integer, L"0", L"1", L"the width of the line between columns"},
    {L"itemaltbk", V::Boolean, L"false", L"true", L"every second row gets the alternate background"},
    {L"itemshowhtml", V::Boolean, L"false", L"true", L"reads inline markup (links among it) in the rows' texts"},
    {L"itemalign", V::Words, L"left", L"center", L"horizontal alignment of the rows' texts: left, center or right"},
    {L"itemvalign", V::Words, L"vcenter", L"top", L"vertical alignment of the rows' texts: top, vcenter or bottom"},
    {L"itemendellipsis", V::Boolean, L"false", L"true", L"ends a row's text too long for its cell with \"...\""},
    {L"itemmultiline", V::Boolean, L"false", L"true", L"breaks the rows' texts into lines"},
    {L"itemtextcolor", V::Color, L"#FF000000", L"#FF1F2430", L"the rows' text colour"},
    {L"itembkcolor", V::Color, L"", L"#FFFFFFFF", L"the rows' background (the alternate one with itemaltbk)"},
    {L"itemselectedtextcolor", V::Color, L"", L"#FFFFFFFF", L"the selected row's text colour"},
    {L"itemselectedbkcolor", V::Color, L"", L"#FF2F6FEB", L"the selected row's background"},
    {L"itemhottextcolor", V::Color, L"", L"#FF1F2430", L"the text colour of the row under the pointer"},
    {L"itemhotbkcolor", V::Color, L"", L"#FFE8EEF9", L"the background of the row under the pointer"},
    {L"itemdisabledtextcolor", V::Color, L"", L"#FF9AA0AA", L"a disabled row's text colour"},
    {L"itemdisabledbkcolor", V::Color, L"", L"#FFF2F2F2", L"a disabled row's background"},
    {L"itemhlinecolor", V::Color, L"", L"#FFDDDDDD", L"the colour of the line under every row"},
    {L"itemvlinecolor", V::Color, L"", L"#FFDDDDDD", L"the colour of the line between columns"},
    {L"itembkimage", V::DrawString, L"", L"file='row.png'", L"the rows' background image"},
    {L"itemselectedimage", V::DrawString, L"", L"file='row-selected.png'", L"the selected row's image"},
    {L"itemhotimage", V::DrawString, L"", L"file='row-hot.png'", L"the image of the row under the pointer"},
    {L"itemdisabledimage", V::DrawString, L"", L"file='row-off.png'", L"a disabled row's image"},
};

// The base is Control, so text attributes such as font, textcolor and align are written out again
// rather than inherited from Label. A Label attribute missing here, for example disabledtextcolor,
// is unknown for a column head. sepwidth defaults to 4 here, against 0 in kHorizontalLayout.
const LayoutAttribute kListHeaderItem[] = {
    {L"dragable", V::Boolean, L"true", L"false", L"its right edge resizes the column by dragging"},
    {L"font", V::FontId, L"the window's default font", L"1", L"the id of a <Font>"},
    {L"sepwidth", V::Integer, L"4", L"6", L"the width of the band at its edge that resizes the column"},
    {L"textcolor", V::Color, L"the window's defaultfontcolor", L"#FF1F2430", L"text colour"},
    {L"sepcolor", V::Color, L"", L"#FFCCCCCC", L"the colour of the band between columns"},
    {L"textpadding", V::Rect, L"0,0,0,0", L"8,0,8,0", L"space between the edge and the text"},
    {L"showhtml", V::Boolean, L"false", L"true", L"reads inline markup in the text"},
    {L"align", V::Words, L"left", L"center", L"horizontal alignment: left, center or right"},
    {L"valign", V::Words, L"vcenter", L"top", L"vertical alignment: top, vcenter or bottom"},
    {L"endellipsis", V::Boolean, L"false", L"true", L"ends a text too long with \"...\""},
    {L"multiline", V::Boolean, L"false", L"true", L"breaks the text into lines"},
    {L"normalimage", V::DrawString, L"", L"file='head.png'", L"the look at rest"},
    {L"hotimage", V::DrawString, L"", L"file='head-hot.png'", L"the look under the pointer"},
    {L"pushedimage", V::DrawString, L"", L"file='head-down.png'", L"the look while pressed"},
    {L"focusedimage", V::DrawString, L"", L"file='head-focus.png'", L"the look while focused"},
    {L"sepimage", V::DrawString, L"", L"file='sep.png'", L"the band between columns"},
};

// ListLabelElement and ListTextElement have no rows of their own and find selected here.
const LayoutAttribute kListElement[] = {
    {L"selected", V::Boolean, L"false", L"true", L"the row starts selected (only \"true\" selects)"},
};

// selected is repeated because this class descends from Container, and its chain does not pass
// through ListElement. Changes to the row above have to be made here too.
const LayoutAttribute kListContainerElement[] = {
    {L"selected", V::Boolean, L"false", L"true", L"the row starts selected (only \"true\" selects)"},
    {L"expandable", V::Boolean, L"false", L"true", L"the row expands and collapses"},
};

// bkimage replaces the Control row of the same name and changes its kind. For GifAnim the search
// stops here and reports File, while for Label it goes on to kControl and reports DrawString.
const LayoutAttribute kGifAnim[] = {
    {L"bkimage", V::File, L"", L"busy.gif", L"the GIF file to play (a file name, not a draw string)"},
    {L"autoplay", V::Boolean, L"true", L"false", L"plays once shown; otherwise waits to be started"},
    {L"autosize", V::Boolean, L"false", L"true", L"takes the GIF's own size"},
};

// Expands to two initialisers, the array and its number of rows, which fill the last two fields of
// an element row. With kProgress the count is 5, and it follows by itself when a row is added. The
// argument must be a real array that is already defined: with a pointer the sizeof division would
// give a wrong count. Elements without rows write nullptr, 0 instead.
#define SKINUI_TABLE(t) t, static_cast<int>(sizeof(t) / sizeof(t[0]))

// The base class is a name, resolved with an exact comparison at each lookup. A misspelt base
// therefore compiles, but it cuts the class off from its inherited attributes. Base names must
// match the first column of another row, case included. Other spellings mentioned in a
// description, such as VBox, are not rows and are not found by FindLayoutElement. The order of the
// rows is the order GetLayoutElement hands out.
const LayoutElement kElements[] = {
    {L"Control", nullptr, L"a plain rectangle: colours, border, background image", SKINUI_TABLE(kControl)},
    {L"Label", L"Control", L"a text", SKINUI_TABLE(kLabel)},
    {L"Text", L"Label", L"a word-wrapped text whose inline links (showhtml) send \"link\"", nullptr, 0},
    {L"Button", L"Label", L"a push button with state images; sends \"click\"", SKINUI_TABLE(kButton)},
    {L"Option", L"Button", L"a button that stays selected; sends \"selectchanged\"", SKINUI_TABLE(kOption)},
    {L"CheckBox", L"Option", L"an option that toggles", nullptr, 0},
    {L"Progress", L"Label", L"a bar filled to its value", SKINUI_TABLE(kProgress)},
    {L"Slider", L"Progress", L"a progress bar with a thumb to drag; sends \"valuechanged\"", SKINUI_TABLE(kSlider)},
    {L"Edit", L"Label", L"a one-line text field; sends \"textchanged\"", SKINUI_TABLE(kEdit)},
    {L"DateTime", L"Label", L"a date shown as text, picked with the system's picker", nullptr, 0},
    {L"GifAnim", L"Control", L"an animated GIF", SKINUI_TABLE(kGifAnim)},
    {L"ScrollBar", L"Control", L"a scroll bar (mostly made by containers)", SKINUI_TABLE(kScrollBar)},
    {L"Container", L"Control", L"holds children, each filling it", SKINUI_TABLE(kContainer)},
    {L"VerticalLayout", L"Container", L"children stacked top to bottom (also VBox)", SKINUI_TABLE(kVerticalLayout)},
    {L"HorizontalLayout", L"Container", L"children side by side (also HBox)", SKINUI_TABLE(kHorizontalLayout)},
    {L"TabLayout", L"Container", L"shows one child at a time", SKINUI_TABLE(kTabLayout)},
    {L"TileLayout", L"Container", L"children in a grid", SKINUI_TABLE(kTileLayout)},
    {L"ChildLayout", L"Container", L"a child read from another layout file", SKINUI_TABLE(kChildLayout)},
    {L"List", L"VerticalLayout", L"a list with a header and rows", SKINUI_TABLE(kList)},
    {L"ListHeader", L"HorizontalLayout", L"the header of a list", nullptr, 0},
    {L"ListHeaderItem", L"Control", L"one column head of a list", SKINUI_TABLE(kListHeaderItem)},
    {L"ListElement", L"Control", L"a row of a list", SKINUI_TABLE(kListElement)},
    {L"ListLabelElement", L"ListElement", L"a row of a list showing a text", nullptr, 0},
    {L"ListTextElement", L"ListLabelElement", L"a row of a list with a text per column", nullptr, 0},
    {L"ListContainerElement", L"Container", L"a row of a list that holds controls", SKINUI_TABLE(kListContainerElement)},
    {L"ListHBoxElement", L"ListContainerElement", L"a row of a list with controls side by side", nullptr, 0},
    {L"Combo", L"Container", L"a drop-down list (also ComboBox)", nullptr, 0},
    {L"RichEdit", L"Container", L"a multi-line rich text field", nullptr, 0},
    {L"TreeView", L"VerticalLayout", L"a tree of nodes (also Tree)", nullptr, 0},
    {L"TreeNode", L"Container", L"a node of a tree view", nullptr, 0},
    {L"ActiveX", L"Control", L"hosts a COM control", nullptr, 0},
};

// The window has no base class, so control attributes such as bkcolor or name are not part of its
// vocabulary. size, caption, sizebox, roundcorner, mininfo and maxinfo are among the names
// ScaleLayoutText scales: the caption 0,0,0,40 becomes 0,0,0,60 at 144 DPI. The two opacity values
// are plain levels and stay as written.
const LayoutAttribute kWindow[] = {
    {L"size", V::Size, L"the plug-in's 720,480", L"720,480", L"the window's client size"},
    {L"caption", V::Rect, L"0,0,0,0", L"0,0,0,40", L"the band that drags the window (bottom counts from the top)"},
    {L"sizebox", V::Rect, L"0,0,0,0", L"4,4,4,4", L"border widths that resize the window"},
    {L"roundcorner", V::Size, L"0,0", L"8,8", L"rounded window corners: width,height"},
    {L"mininfo", V::Size, L"none", L"600,400", L"the smallest window size"},
    {L"maxinfo", V::Size, L"none", L"1200,800", L"the largest window size"},
    {L"opacity", V::Integer, L"255", L"240", L"the whole window's opacity, 0 to 255"},
    {L"layeredopacity", V::Integer, L"255", L"230", L"opacity of a layered window, 0 to 255"},
    {L"layeredimage", V::DrawString, L"", L"file='shape.png'", L"makes the window layered, shaped by this image's alpha"},
    {L"showdirty", V::Boolean, L"false", L"true", L"outlines repainted areas (for debugging)"},
    {L"noactivate", V::Boolean, L"false", L"true", L"clicks do not activate the window"},
    {L"defaultfontcolor", V::Color, L"#FF000000", L"#FFE0E6EE", L"text colour of controls that give none"},
    {L"disabledfontcolor", V::Color, L"#FFA7A6AA", L"#FF707A86", L"text colour of disabled controls that give none"},
    {L"linkfontcolor", V::Color, L"#FF0000FF", L"#FF5B9BD5", L"colour of inline links"},
    {L"linkhoverfontcolor", V::Color, L"#FFD3215F", L"#FF8DC0F0", L"colour of inline links under the pointer"},
    {L"selectedcolor", V::Color, L"#FFBAE4FF", L"#FF2E3B4C", L"background of selected text"},
    {L"rtl", V::Boolean, L"false (true for a right-to-left language)", L"true", L"mirrors the skin: layouts and floats from the right, text right-aligned and read right to left"},
};

// name is a File here but a Text in kFont and kDefault, so the kind of an attribute has to be
// looked up in its own element's table, not by name alone.
const LayoutAttribute kImage[] = {
    {L"name", V::File, L"", L"logo.png", L"the image file (or resource name) it preloads"},
    {L"restype", V::Text, L"", L"PNG", L"the resource type, for an image in a module's resources"},
    {L"mask", V::Color, L"none", L"#FFFF00FF", L"this colour becomes transparent"},
    {L"shared", V::Boolean, L"false", L"true", L"kept for every window of the process"},
};

// id is the number that attributes of the kind FontId, such as font and itemfont, refer to. size
// goes through ScaleLayoutText like any other size attribute, with halves rounded up: 14 at 120
// DPI is 17.5 and becomes 18.
const LayoutAttribute kFont[] = {
    {L"id", V::Integer, L"", L"1", L"the number controls name in font"},
    {L"name", V::Text, L"", L"Segoe UI", L"the face name; it must exist on the system"},
    {L"size", V::Integer, L"", L"14", L"the height in pixels at 96 DPI"},
    {L"bold", V::Boolean, L"false", L"true", L"bold"},
    {L"underline", V::Boolean, L"false", L"true", L"underlined"},
    {L"italic", V::Boolean, L"false", L"true", L"italic"},
    {L"default", V::Boolean, L"false", L"true", L"the font of controls that name none"},
    {L"shared", V::Boolean, L"false", L"true", L"kept for every window of the process"},
};

// value is a nested attribute list with &quot; for its inner quotes, as in the scroll bar styles.
// The sizes in it are scaled by the same textual rule, so the height of 32 in the example becomes
// 48 at 144 DPI.
const LayoutAttribute kDefault[] = {
    {L"name", V::Text, L"", L"Button", L"the control tag whose elements start with these attributes"},
    {L"value", V::AttributeList, L"", L"height=&quot;32&quot; textcolor=&quot;#FFFFFFFF&quot;", L"the attributes, as name=\"value\" pairs"},
    {L"shared", V::Boolean, L"false", L"true", L"kept for every window of the process"},
};

// id is a separate numbering from the id of a Font; the two tables are not connected here.
const LayoutAttribute kMultiLanguage[] = {
    {L"id", V::Integer, L"", L"1", L"the number of the text"},
    {L"value", V::Text, L"", L"Install", L"the text"},
};

// With count 3 the elements of the file stand three times in place of this one.
const LayoutAttribute kInclude[] = {
    {L"source", V::File, L"", L"buttons.xml", L"a layout file whose elements stand here"},
    {L"count", V::Integer, L"1", L"3", L"how many times they are repeated"},
};

// These rows have no base class, so the table of an element is its complete list of attributes.
// They are kept out of kElements, which means FindLayoutElement and FindControlAttribute do not
// know Font or Include; use FindResourceElement for them.
const LayoutElement kResources[] = {
    {L"Image", nullptr, L"preloads an image (child of Window)", SKINUI_TABLE(kImage)},
    {L"Font", nullptr, L"a font controls refer to by id (child of Window)", SKINUI_TABLE(kFont)},
    {L"Default", nullptr, L"attributes every element of a tag starts with (child of Window)", SKINUI_TABLE(kDefault)},
    {L"MultiLanguage", nullptr, L"a numbered text (child of Window)", SKINUI_TABLE(kMultiLanguage)},
    {L"Include", nullptr, L"stands for the elements of another layout file", SKINUI_TABLE(kInclude)},
};

// A single row outside both element arrays: neither FindLayoutElement nor FindResourceElement
// finds Window, and callers get it from GetWindowVocabulary.
const LayoutElement kWindowElement = {L"Window", nullptr, L"the root element: the window and its resources",
                                      SKINUI_TABLE(kWindow)};

// These are keys inside the value of a DrawString attribute, not attributes of an element. Their
// examples show the key together with its value in single quotes, which lets them stand inside a
// double-quoted attribute; the attribute tables above give the value alone. As a worked case,
// corner='4,4,4,4' on the source 0,0,100,32 leaves a centre of 92 by 24 to be stretched or tiled.
const LayoutAttribute kDrawStringKeys[] = {
    {L"file", V::File, L"", L"file='button.png'", L"the image file, relative to the skin folder"},
    {L"res", V::Text, L"", L"res='101' restype='PNG'", L"an image in the module's resources"},
    {L"restype", V::Text, L"", L"restype='PNG'", L"the resource type of res"},
    {L"color", V::Color, L"", L"color='#FF2E3B4C'", L"a plain colour instead of an image"},
    {L"dest", V::Rect, L"the whole control", L"dest='0,0,16,16'", L"where in the control it is drawn"},
    {L"source", V::Rect, L"the whole image", L"source='0,0,100,32'", L"the part of the image drawn"},
    {L"corner", V::Rect, L"0,0,0,0", L"corner='4,4,4,4'", L"edges kept unstretched (nine-grid)"},
    {L"scale9", V::Rect, L"0,0,0,0", L"scale9='4,4,4,4'", L"the same as corner"},
    {L"mask", V::Color, L"none", L"mask='#FFFF00FF'", L"this colour becomes transparent"},
    {L"fade", V::Integer, L"255", L"fade='128'", L"opacity, 0 to 255"},
    {L"hole", V::Boolean, L"false", L"hole='true'", L"leaves the centre of a nine-grid undrawn"},
    {L"xtiled", V::Boolean, L"false", L"xtiled='true'", L"repeats the centre across instead of stretching"},
    {L"ytiled", V::Boolean, L"false", L"ytiled='true'", L"repeats the centre down instead of stretching"},
    {L"hsl", V::Boolean, L"false", L"hsl='true'", L"follows the window's hue, saturation and lightness"},
};

#undef SKINUI_TABLE

// N is deduced from the array, so the bound follows the table when rows are added. Passing a
// pointer instead of an array does not compile.
template <class T, int N>
const T* At(const T (&table)[N], int i)
{
    // An index below 0 or from N upwards gives null. A caller can therefore walk a table by
    // counting up from 0 until null comes back, without knowing its length.
    return i >= 0 && i < N ? &table[i] : nullptr;
}

// Searches the rows of this one element and does not follow its base class; FindControlAttribute
// does that. name must not be null, since wcscmp needs a valid string and the check is left to the
// caller.
const LayoutAttribute* FindIn(const LayoutElement& element, LPCWSTR name, bool anyCase)
{
    // An element without rows has a null attributes pointer and a count of 0, so the loop body
    // does not run and the pointer is not read.
    for (int i = 0; i < element.count; ++i) {
        // The first match wins, so a name repeated later in the same table would be hidden by the
        // earlier row.
        if (anyCase ? EqualsNoCase(element.attributes[i].name, name) : wcscmp(element.attributes[i].name, name) == 0)
            return &element.attributes[i];
    }
    // Null means this element does not list the name itself; a base class still may.
    return nullptr;
}

} // namespace

// A linear search with an exact, case-sensitive comparison: "Button" is found, "button" is not.
// The result points into a constant table, so it stays valid while the program runs and must not
// be freed.
const LayoutElement* FindLayoutElement(LPCWSTR className)
{
    // Not just a guard for callers: FindControlAttribute passes the null baseClass of Control
    // here, and the null that comes back ends its walk.
    if (className == nullptr) return nullptr;
    for (const LayoutElement& element : kElements) {
        if (wcscmp(element.className, className) == 0) return &element;
    }
    return nullptr;
}

// Indexes count control classes in table order, from 0 for Control. An index identifies a row only
// as long as the table is unchanged, so keep the class name if the reference must last.
const LayoutElement* GetLayoutElement(int i) { return At(kElements, i); }

// Looks in the class's own table first and then in one base after another. An unknown or null
// class and an unknown name all give null, so the result alone does not tell a wrong class from a
// wrong attribute; call FindLayoutElement first where that matters.
const LayoutAttribute* FindControlAttribute(LPCWSTR className, LPCWSTR name)
{
    // FindIn hands the name straight to wcscmp, which must not be given null.
    if (name == nullptr) return nullptr;
    // The chains are a few classes deep; a bound stops a table that names itself as its base.
    const LayoutElement* element = FindLayoutElement(className);
    // One pass handles one class, so at most 16 classes are visited. The longest chain in the
    // table has five: tooltip on CheckBox passes CheckBox, Option, Button and Label and is found
    // in Control on the fifth pass.
    for (int depth = 0; element != nullptr && depth < 16; ++depth) {
        // Returning at the nearest match is what lets a derived class redefine a row of its base,
        // as GifAnim does with bkimage.
        if (const LayoutAttribute* found = FindIn(*element, name, false)) return found;
        // After Control the base is null, which makes element null and stops the loop. A base name
        // without a row in kElements ends the walk in the same way.
        element = FindLayoutElement(element->baseClass);
    }
    return nullptr;
}

// Returns a reference, so unlike the lookups there is no null to test for.
const LayoutElement& GetWindowVocabulary() { return kWindowElement; }

// Walks the resource elements by index, separately from the controls; index 0 is Image here and
// Control in GetLayoutElement.
const LayoutElement* GetResourceElement(int i) { return At(kResources, i); }

// Compares through EqualsNoCase, whereas FindLayoutElement uses wcscmp, so the two lookups do not
// follow the same rule for tag names. The result carries its attribute array and count, which the
// caller can scan directly because there is no base to follow.
const LayoutElement* FindResourceElement(LPCWSTR name)
{
    // Checked before the loop so that EqualsNoCase is not called with a null name.
    if (name == nullptr) return nullptr;
    for (const LayoutElement& element : kResources) {
        if (EqualsNoCase(element.className, name)) return &element;
    }
    return nullptr;
}

// Returns a single key row, not an element with a table, since draw string keys belong to no tag.
const LayoutAttribute* GetDrawStringKey(int i) { return At(kDrawStringKeys, i); }

// Exact, case-sensitive match on the key alone: "file" is found, while "File" and
// "file='button.png'" are not, so the caller has to split the draw string into keys and values
// first.
const LayoutAttribute* FindDrawStringKey(LPCWSTR name)
{
    if (name == nullptr) return nullptr;
    for (const LayoutAttribute& key : kDrawStringKeys) {
        if (wcscmp(key.name, name) == 0) return &key;
    }
    // Null tells the caller that the text is not a key of a draw string, or that no name was
    // given.
    return nullptr;
}

} // namespace SkinUI
