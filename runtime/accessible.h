// What a screen reader hears of a window, decided once for every windowing system: each
// control's role, name, description and value, the text that labels it, the captioned
// group it belongs to, the order in which it is read, what is said after a command, and
// the window's own name. A windowing system hands in the rectangles it gave its controls
// (the label and the reading order depend on where they stand) and maps the answers onto
// its accessibility interface; it decides none of them.
//
// Pure functions over a layout and what its controls show; any thread.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/layout.h"
#include "runtime/screen_geometry.h"
#include "runtime/windowing_system.h"

namespace tornavik::rt {

// `text` without the blanks before and after it.
std::string_view withoutPadding(std::string_view text);

// The layout's name of control `index`, with each "{n}" replaced by what the control with
// field number n shows in `views` (without padding); empty where the layout names none.
// A "{" that opens no field number stays as it is.
std::string layoutName(const Layout& layout, int index, const std::vector<ControlView>& views);

// What a screen reader calls the window: its spoken name, else its caption (`caption`,
// where the runtime has changed it from the layout's), else (a window without a caption)
// the first fixed text it shows.
std::string_view windowName(const Layout& layout);
std::string_view windowName(const Layout& layout, std::string_view caption);

// The controls of `layout` announced after a command, in the order a screen reader hears them.
std::vector<int> announcedControls(const Layout& layout);

// What a control is to a screen reader. None: not given to it at all (what only decorates
// the window: regions, panels, lines, a frame without a caption).
enum class AccessibleRole {
    None,
    Button,
    CheckBox,
    RadioButton,
    Group,         // a frame with a caption around controls that belong together
    EditableText,  // an entry the learner types into
    ReadOnlyText,  // an entry that only shows a value, a disabled one too (a display)
    Label,         // a fixed text, or a text field that shows a variable
    Picture,
};

// A window's controls as they stand: the layout, what each shows, and the rectangle each
// was given (any unit, the same for all); `nearby` is how close a label stands to what it
// labels, and `halfLine` how far apart two tops may lie in one row, in that unit (8 and
// 4 dialogue units).
struct AccessibleWindow {
    const Layout& layout;
    const std::vector<ControlView>& views;
    std::span<const ScreenRect> rects;
    int nearby = 8;
    int halfLine = 4;

    int count() const { return static_cast<int>(layout.controls.size()); }
};

// Whether `spec` is a frame with a caption, which a screen reader takes for a group.
bool isCaptionedGroup(const ControlSpec& spec);
AccessibleRole accessibleRole(const Layout& layout, int index, const ControlView& view);
// Whether control `index` is given to a screen reader now: it has a role, it is visible,
// and a text field shows something.
bool announced(const AccessibleWindow& window, int index);
// The text that labels control `index`, or -1: a fixed text or text field on its left in
// its row; for a text field, only a fixed text close by, on its left or else just to its
// right (a count with its caption after it).
int labelOf(const AccessibleWindow& window, int index);
// Every control's label (labelOf), as the other functions take it.
std::vector<int> labelsOf(const AccessibleWindow& window);
// The controls whose name changes when control `index` shows another text: those it
// labels (`labels`, from labelsOf) and those whose layout name puts in what it shows.
std::vector<int> renamedBy(const Layout& layout, const std::vector<int>& labels, int index);
// The captioned group that holds control `index`, or -1.
int groupOf(const Layout& layout, int index);
// What a screen reader calls the control: a text field what it shows, anything else its
// layout's name, its caption or the text that labels it, else what kind of control it is.
std::string accessibleName(const AccessibleWindow& window, const std::vector<int>& labels,
                           int index);
// What it adds to the name: a text field's name in its layout, and the tooltip.
std::string accessibleDescription(const AccessibleWindow& window, int index);
// What an entry or a text field holds, as a screen reader reads it: without padding.
std::string accessibleValue(const AccessibleWindow& window, int index);
// The announced controls directly inside captioned group `group` (-1: the window), as a
// person reads them: by rows from the top, each row from the left; a group counts as one
// control where its frame stands.
std::vector<int> readingOrder(const AccessibleWindow& window, int group);
// What a screen reader says for `indices` after a command, in one breath: a text field by
// what it shows after the caption that labels it ("Potenzen zur Basis: 16"), anything else
// by its name and its value ("Zahl, in Basis 2 zu übersetzen: 13"), with the symbols a
// control speaks as words in words.
std::string spokenText(const AccessibleWindow& window, const std::vector<int>& labels,
                       const std::vector<int>& indices);

}  // namespace tornavik::rt
