/*
 * Answers what a screen reader is told about a window, from its layout, the texts its controls
 * show and their rectangles. Labels are found first, by position; the resulting list is then
 * passed to the functions that build names, find renamed controls and compose the announcement
 * after a command. Roles decide which controls are given out at all, and the reading order builds
 * on that and on the captioned groups. Nothing is kept between calls, so a caller has to ask again
 * when texts or rectangles change. Controls are known by their index in the layout, and views,
 * rectangles and labels have to follow that same order.
 */
#include "runtime/accessible.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace tornavik::rt {
namespace {

// Does no range check: callers pass an index they have already checked or taken from a loop over
// the controls.
const ControlSpec& specOf(const Layout& layout, int index) {
    return layout.controls[static_cast<std::size_t>(index)];
}

const ScreenRect& rectOf(const AccessibleWindow& w, int index) {
    return w.rects[static_cast<std::size_t>(index)];
}

// A view into the control's own text, valid only as long as that text stays unchanged.
std::string_view shownBy(const AccessibleWindow& w, int index) {
    return withoutPadding(w.views[static_cast<std::size_t>(index)].text);
}

// The last pixel inside, and the middle, as a person sees where a control stands.
int lastX(const ScreenRect& r) { return r.right - 1; }
int lastY(const ScreenRect& r) { return r.bottom - 1; }
// Right and bottom lie just outside the rectangle, so the middle is taken from the last pixel
// inside: 10 to 20 gives (10 + 19) / 2 = 14.
int middleX(const ScreenRect& r) { return (r.left + lastX(r)) / 2; }
int middleY(const ScreenRect& r) { return (r.top + lastY(r)) / 2; }

// The last resort for a name, in the language of the interface. Buttons, check boxes, radio
// buttons and fixed texts share the default.
std::string_view kindName(ControlKind kind) {
    switch (kind) {
        case ControlKind::Entry:
            return "Eingabefeld";
        case ControlKind::Group:
        case ControlKind::Option:
            return "Gruppe";
        case ControlKind::Panel:
            return "Rahmen";
        case ControlKind::Line:
            return "Linie";
        case ControlKind::Region:
            return "Fläche";
        case ControlKind::Image:
            return "Bild";
        default:
            return "Schaltfläche";
    }
}

// `text` with each symbol the control speaks as a word put as that word, blanks around it.
std::string inWords(const ControlSpec& spec, std::string_view text) {
    if (spec.spoken.empty()) return std::string(text);
    std::string out;
    for (const char c : text) {
        // The first entry for a symbol wins if the list holds it twice.
        const auto word = std::find_if(spec.spoken.begin(), spec.spoken.end(),
                                       [c](const SpokenSymbol& s) { return s.symbol == c; });
        if (word == spec.spoken.end()) {
            // A blank at the start or after another blank is dropped, so the blanks put around
            // words do not double those already in the text.
            if (c != ' ' || (!out.empty() && out.back() != ' ')) out += c;
            continue;
        }
        // With "+" spoken as "plus", both "a+b" and "a + b" become "a plus b".
        if (!out.empty() && out.back() != ' ') out += ' ';
        out += word->word;
        out += ' ';
    }
    return std::string(withoutPadding(out));
}

}  // namespace

bool isCaptionedGroup(const ControlSpec& spec) {
    return (spec.kind == ControlKind::Group || spec.kind == ControlKind::Option) && spec.boxed &&
           !withoutPadding(spec.text).empty();
}

// Strips spaces only, not tabs or line breaks. The result is a view into `text`, so it must not
// outlive it.
std::string_view withoutPadding(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    // Empty or all blank: without this return, substr would throw for a start beyond the end.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

namespace {

// The "{n}" that opens at name[i]: the index of the control with field number n, and where
// the mark closes; none where name[i] opens no field number of the layout.
struct Mark {
    // An index into the layout's controls, already looked up from the field number.
    int control;
    // The position of the "}" itself, so a caller's loop continues one past it.
    std::size_t close;
};
// `i` must lie inside `name`.
std::optional<Mark> markAt(const Layout& layout, std::string_view name, std::size_t i) {
    const std::size_t close = name[i] == '{' ? name.find('}', i) : std::string_view::npos;
    // One to three digits fit: "{123}" has its ends 4 apart and passes, while "{}" and "{1234}" do
    // not.
    if (close == std::string_view::npos || close == i + 1 || close - i > 4) return std::nullopt;
    int field = 0;
    for (std::size_t k = i + 1; k < close; ++k) {
        if (name[k] < '0' || name[k] > '9') return std::nullopt;
        field = field * 10 + (name[k] - '0');
    }
    const int at = indexOfField(layout, field);
    if (at < 0) return std::nullopt;
    return Mark{at, close};
}

}  // namespace

std::string layoutName(const Layout& layout, int index, const std::vector<ControlView>& views) {
    if (index < 0 || index >= static_cast<int>(layout.controls.size())) return {};
    const std::string_view name = layout.controls[static_cast<std::size_t>(index)].name;
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // A single pass over the layout's name: text put in for a mark is not searched for marks
        // itself. With field 5 showing " 16 ", "{5} Bit" becomes "16 Bit".
        const auto mark = markAt(layout, name, i);
        if (!mark) {
            out += name[i];
            continue;
        }
        // A mark whose control has no view is left out of the name rather than kept as "{n}".
        if (static_cast<std::size_t>(mark->control) < views.size())
            out += withoutPadding(views[static_cast<std::size_t>(mark->control)].text);
        i = mark->close;
    }
    return out;
}

// Gives each control once, in layout order, and never `index` itself. An index outside the layout
// gives an empty list.
std::vector<int> renamedBy(const Layout& layout, const std::vector<int>& labels, int index) {
    std::vector<int> renamed;
    const int count = static_cast<int>(layout.controls.size());
    if (index < 0 || index >= count) return renamed;
    // Field 0 means no field number, so no name can refer to this control; it may still label
    // others.
    const bool numbered = specOf(layout, index).field != 0;
    for (int i = 0; i < count; ++i) {
        if (i == index) continue;
        // `labels` may be shorter than the layout: controls beyond its end count as having no
        // label.
        bool shows = static_cast<std::size_t>(i) < labels.size() &&
                     labels[static_cast<std::size_t>(i)] == index;
        const std::string_view name = specOf(layout, i).name;
        // The name is searched only if the label has not already settled it, and just to the first
        // matching mark.
        for (std::size_t k = 0; numbered && !shows && k < name.size(); ++k) {
            const auto mark = markAt(layout, name, k);
            shows = mark && mark->control == index;
        }
        if (shows) renamed.push_back(i);
    }
    return renamed;
}

std::string_view windowName(const Layout& layout) {
    return windowName(layout, layout.title);
}

std::string_view windowName(const Layout& layout, std::string_view caption) {
    // The spoken name comes before a caption changed at run time too, so such a change is not
    // heard where the layout sets one.
    if (!layout.spokenName.empty()) return layout.spokenName;
    if (!caption.empty()) return caption;
    // The first in layout order, not the topmost on screen.
    for (const ControlSpec& spec : layout.controls) {
        if (spec.kind == ControlKind::Fixed && !spec.text.empty()) return spec.text;
    }
    return {};
}

std::vector<int> announcedControls(const Layout& layout) {
    std::vector<int> list;
    for (std::size_t i = 0; i < layout.controls.size(); ++i) {
        if (layout.controls[i].announce > 0) list.push_back(static_cast<int>(i));
    }
    // Stable, so controls with equal numbers keep their layout order: announce values 2, 0, 1, 2
    // give the indices 2, 0, 3.
    std::stable_sort(list.begin(), list.end(), [&](int a, int b) {
        return layout.controls[static_cast<std::size_t>(a)].announce <
               layout.controls[static_cast<std::size_t>(b)].announce;
    });
    return list;
}

AccessibleRole accessibleRole(const Layout& layout, int index, const ControlView& view) {
    const ControlSpec& spec = specOf(layout, index);
    switch (spec.kind) {
        case ControlKind::Button:
            return AccessibleRole::Button;
        case ControlKind::Check:
            return AccessibleRole::CheckBox;
        case ControlKind::Radio:
            return AccessibleRole::RadioButton;
        case ControlKind::Group:
        case ControlKind::Option:
            // A frame without a caption has nothing to say, so its contents are given to whatever
            // captioned group lies further out.
            return isCaptionedGroup(spec) ? AccessibleRole::Group : AccessibleRole::None;
        case ControlKind::Entry:
            // A disabled entry is a display: read as one rather than as a dead control.
            return spec.readOnly || spec.disabled || !view.enabled ? AccessibleRole::ReadOnlyText
                                                                   : AccessibleRole::EditableText;
        case ControlKind::Text:
        case ControlKind::Fixed:
            return AccessibleRole::Label;
        case ControlKind::Image:
            return AccessibleRole::Picture;
        case ControlKind::Panel:
        case ControlKind::Line:
        case ControlKind::Region:
            return AccessibleRole::None;
    }
    return AccessibleRole::None;
}

bool announced(const AccessibleWindow& w, int index) {
    if (index < 0 || index >= w.count()) return false;
    const ControlView& view = w.views[static_cast<std::size_t>(index)];
    if (!view.visible || accessibleRole(w.layout, index, view) == AccessibleRole::None)
        return false;
    // Only a text field is dropped for showing nothing; an empty entry is still a place to type,
    // and is kept.
    return specOf(w.layout, index).kind != ControlKind::Text || !shownBy(w, index).empty();
}

// Goes by kinds and rectangles alone, so neither visibility nor the text shown changes the answer.
// `best` collects the nearest text on the left, `right` the nearest on the right.
int labelOf(const AccessibleWindow& w, int index) {
    const auto kind = specOf(w.layout, index).kind;
    // Other kinds, such as radio buttons and frames, get no label by position.
    if (kind != ControlKind::Entry && kind != ControlKind::Button && kind != ControlKind::Check &&
        kind != ControlKind::Text)
        return -1;
    const ScreenRect& mine = rectOf(w, index);
    int best = -1;
    int right = -1;
    for (int i = 0; i < w.count(); ++i) {
        if (i == index) continue;
        const auto other = specOf(w.layout, i).kind;
        // A text field may label an entry, a button or a check box, but not another text field.
        if (other != ControlKind::Fixed && (other != ControlKind::Text || kind == ControlKind::Text))
            continue;
        const ScreenRect& r = rectOf(w, i);
        // In the same row if the control's middle line crosses the text: a control from 20 to 32
        // has its middle at 25, so a text from 22 to 30 counts.
        if (r.top > middleY(mine) || lastY(r) < middleY(mine)) continue;  // not in its row
        // A text that reaches under the control still labels it, if it starts well left of
        // it; a text field's label stands close by.
        if (kind == ControlKind::Text &&
            (other != ControlKind::Fixed || std::abs(mine.left - lastX(r)) > w.nearby) &&
            middleX(r) < mine.left) {
            continue;
        }
        if (middleX(r) < mine.left) {
            // The text whose right edge reaches furthest wins: of two ending at 40 and 70, before
            // a control at 80, the second. On a tie the earlier one in the layout stays.
            if (best < 0 || lastX(r) > lastX(rectOf(w, best))) best = i;
        } else if (kind == ControlKind::Text && other == ControlKind::Fixed &&
                   r.left >= middleX(mine) && r.left - lastX(mine) <= w.nearby) {
            if (right < 0 || r.left < rectOf(w, right).left) right = i;
        }
    }
    // A label on the left wins even where one on the right stands closer.
    return best >= 0 ? best : right;
}

// Each control is compared with the others, so the work grows with the square of their number; the
// list is made once and handed on.
std::vector<int> labelsOf(const AccessibleWindow& w) {
    std::vector<int> labels;
    for (int i = 0; i < w.count(); ++i)
        labels.push_back(labelOf(w, i));
    return labels;
}

int groupOf(const Layout& layout, int index) {
    int parent = specOf(layout, index).parent;
    // Limits the climb to as many steps as there are controls, so parents that refer to each other
    // in a circle cannot hang it.
    for (std::size_t guard = 0; parent != 0 && guard < layout.controls.size(); ++guard) {
        const int at = indexOfField(layout, parent);
        if (at < 0 || at == index) return -1;
        // Panels and frames without a caption are climbed through: a control in a panel inside a
        // captioned group belongs to that group.
        if (isCaptionedGroup(specOf(layout, at))) return at;
        parent = specOf(layout, at).parent;
    }
    return -1;
}

std::string accessibleName(const AccessibleWindow& w, const std::vector<int>& labels, int index) {
    const ControlSpec& spec = specOf(w.layout, index);
    // May be empty: a text field has no further fallback here, and its layout name goes into the
    // description instead.
    if (spec.kind == ControlKind::Text) return std::string(shownBy(w, index));
    if (!spec.name.empty()) return layoutName(w.layout, index, w.views);
    if (const auto caption = withoutPadding(spec.text); !caption.empty())
        return std::string(caption);
    if (const int label = labels[static_cast<std::size_t>(index)]; label >= 0) {
        // A label that shows only blanks is passed over, and the kind of control is named instead.
        if (const auto text = shownBy(w, label); !text.empty()) return std::string(text);
    }
    return std::string(kindName(spec.kind));
}

std::string accessibleDescription(const AccessibleWindow& w, int index) {
    const ControlSpec& spec = specOf(w.layout, index);
    std::string out;
    if (spec.kind == ControlKind::Text && !spec.name.empty())
        out = layoutName(w.layout, index, w.views);
    if (!spec.tooltip.empty()) {
        if (!out.empty()) out += ". ";
        out += spec.tooltip;
    }
    return out;
}

std::string accessibleValue(const AccessibleWindow& w, int index) {
    return std::string(shownBy(w, index));
}

std::vector<int> readingOrder(const AccessibleWindow& w, int group) {
    std::vector<int> shown;
    for (int i = 0; i < w.count(); ++i) {
        // Takes direct members only. A nested group appears as one entry; its contents come from
        // another call with its index.
        if (i != group && announced(w, i) && groupOf(w.layout, i) == group) shown.push_back(i);
    }
    // Sorted by top first, because the search for a row's end relies on tops that do not decrease.
    std::stable_sort(shown.begin(), shown.end(),
                     [&](int a, int b) { return rectOf(w, a).top < rectOf(w, b).top; });
    for (auto row = shown.begin(); row != shown.end();) {
        const int top = rectOf(w, *row).top;
        // Measured from the row's first top, not from neighbour to neighbour: with `halfLine` 4,
        // tops 10 and 13 share a row, and 16 starts the next.
        auto end = std::find_if(
            row, shown.end(), [&](int i) { return rectOf(w, i).top - top > w.halfLine; });
        std::stable_sort(row, end,
                         [&](int a, int b) { return rectOf(w, a).left < rectOf(w, b).left; });
        // With `halfLine` not negative, `end` lies at least one past `row`, so the loop always
        // moves on.
        row = end;
    }
    return shown;
}

std::string spokenText(const AccessibleWindow& w, const std::vector<int>& labels,
                       const std::vector<int>& indices) {
    std::string out;
    for (int i : indices) {
        if (i < 0 || i >= w.count()) continue;
        const ControlSpec& spec = specOf(w.layout, i);
        const std::string value = inWords(spec, shownBy(w, i));
        // A control that shows nothing is left out whole, so its caption is not read without a
        // value.
        if (value.empty()) continue;
        std::string caption;
        if (spec.kind != ControlKind::Text) {
            caption = accessibleName(w, labels, i);
        } else if (const int label = labels[static_cast<std::size_t>(i)];
                   label >= 0 && specOf(w.layout, label).kind == ControlKind::Fixed) {
            // Only a fixed text serves as caption here. Without one, the text field's value is
            // spoken alone.
            caption = shownBy(w, label);
        }
        if (!out.empty()) out += ". ";
        if (!caption.empty()) out += caption + ": ";
        out += value;
    }
    return out;
}

}  // namespace tornavik::rt
