// What a screen reader is told of a window, from its layout and where its controls stand:
// labels, names, roles, the reading order, what is said after a command, the window's name.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "runtime/accessible.h"

namespace tornavik::rt {
namespace {

constexpr std::array<SpokenSymbol, 2> kWords = {{{'%', "MOD"}, {'/', "DIV"}}};

// A window in three rows: a base entry with its caption on the left; a captioned group with
// a radio, beside a count whose caption follows it; a tape, a display, a decoration, and a
// button, a text field that shows nothing and a hidden one.
constexpr std::array kControls = {
    ControlSpec{.kind = ControlKind::Fixed, .field = 1, .text = "Zahlenbasis"},
    ControlSpec{.kind = ControlKind::Entry, .field = 2, .picture = "N2"},
    ControlSpec{.kind = ControlKind::Option, .field = 3, .text = "Bereich", .boxed = true},
    ControlSpec{.kind = ControlKind::Radio, .field = 4, .text = "  1 .. 15", .parent = 3},
    ControlSpec{.kind = ControlKind::Text, .field = 5, .picture = "N3"},
    ControlSpec{.kind = ControlKind::Fixed, .field = 6, .text = "richtig"},
    ControlSpec{.kind = ControlKind::Text,
                .field = 7,
                .name = "Rechenweg",
                .announce = 2,
                .spoken = kWords},
    ControlSpec{.kind = ControlKind::Entry,
                .field = 8,
                .disabled = true,
                .name = "Anzeige in Basis {2}",
                .announce = 1,
                .spoken = kWords},
    ControlSpec{.kind = ControlKind::Panel, .field = 9},
    ControlSpec{.kind = ControlKind::Button, .field = 10, .text = "C", .name = "Löschen"},
    ControlSpec{.kind = ControlKind::Text, .field = 11, .tooltip = "Hilfe"},
    ControlSpec{.kind = ControlKind::Button, .field = 12, .text = "Verborgen"},
    ControlSpec{.kind = ControlKind::Entry, .field = 13},
};

// Where each stands, in pixels, as a windowing system placed them.
const std::vector<ScreenRect> kRects = {
    {10, 10, 60, 20},    // Zahlenbasis
    {64, 8, 80, 22},     // its entry, just right of it
    {10, 30, 60, 70},    // the group
    {14, 40, 58, 50},    // its radio
    {70, 40, 82, 50},    // the count
    {86, 40, 120, 50},   // its caption, just right of it
    {10, 80, 110, 90},   // the tape
    {10, 94, 110, 106},  // the display
    {0, 0, 200, 200},    // the decoration
    {114, 94, 130, 106}, // the button, right of the display
    {150, 10, 190, 20},  // empty text field
    {150, 80, 190, 90},  // hidden button
    {10, 120, 40, 134},  // an entry in a row of its own
};

struct Fixture {
    std::vector<ControlView> views;
    Layout layout{.title = "Quiz", .controls = kControls};

    Fixture() : views(kControls.size()) {
        views[0].text = std::string("Zahlenbasis");
        views[1].text = std::string("16");
        views[2].text = std::string("Bereich");
        views[3].text = std::string("  1 .. 15");
        views[4].text = std::string("  2");
        views[5].text = std::string("richtig");
        views[6].text = std::string("7 % 3 / 2");
        views[7].text = std::string("   % ");
        views[7].enabled = false;
        views[9].text = std::string("C");
        views[11].text = std::string("Verborgen");
        views[11].visible = false;
    }
    AccessibleWindow window() const { return AccessibleWindow{layout, views, kRects, 8, 4}; }
};

TEST(Accessible, LabelsNamesAndRolesComeFromTheLayoutAndWhereControlsStand) {
    const Fixture f;
    const auto w = f.window();
    const auto labels = labelsOf(w);
    struct Case {
        int index;
        int label;
        AccessibleRole role;
        std::string name;
    };
    for (const Case& c : {
             Case{1, 0, AccessibleRole::EditableText, "Zahlenbasis"},  // the caption left of it
             Case{2, -1, AccessibleRole::Group, "Bereich"},
             Case{3, -1, AccessibleRole::RadioButton, "1 .. 15"},
             Case{4, 5, AccessibleRole::Label, "2"},  // a count: its caption follows it
             Case{7, -1, AccessibleRole::ReadOnlyText, "Anzeige in Basis 16"},  // a display
             Case{8, -1, AccessibleRole::None, "Rahmen"},
             Case{9, -1, AccessibleRole::Button, "Löschen"},  // the layout's name, not "C"
             Case{12, -1, AccessibleRole::EditableText, "Eingabefeld"},  // nothing names it
         }) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(labels[static_cast<std::size_t>(c.index)], c.label);
        EXPECT_EQ(accessibleRole(f.layout, c.index, f.views[static_cast<std::size_t>(c.index)]),
                  c.role);
        EXPECT_EQ(accessibleName(w, labels, c.index), c.name);
    }
    EXPECT_EQ(groupOf(f.layout, 3), 2);
    EXPECT_EQ(groupOf(f.layout, 4), -1);
    EXPECT_EQ(accessibleDescription(w, 6), "Rechenweg");
    EXPECT_EQ(accessibleDescription(w, 10), "Hilfe");
    EXPECT_EQ(accessibleValue(w, 4), "2");
    // What the base entry shows names the display; what a caption shows names what it labels.
    EXPECT_EQ(renamedBy(f.layout, labels, 1), std::vector<int>{7});
    EXPECT_EQ(renamedBy(f.layout, labels, 0), std::vector<int>{1});
    EXPECT_EQ(renamedBy(f.layout, labels, 5), std::vector<int>{4});
    EXPECT_TRUE(renamedBy(f.layout, labels, 9).empty());
}

TEST(Accessible, ReadsByRowsEachFromTheLeftAGroupAsOneLeavingOutWhatShowsNothing) {
    const Fixture f;
    const auto w = f.window();
    // Not the decoration, the empty text field, the hidden button; the radio inside its group.
    EXPECT_EQ(readingOrder(w, -1), (std::vector<int>{0, 1, 2, 4, 5, 6, 7, 9, 12}));
    EXPECT_EQ(readingOrder(w, 2), std::vector<int>{3});
}

TEST(Accessible, AfterACommandSaysEachValueAfterWhatNamesItWithSymbolsInWords) {
    const Fixture f;
    const auto w = f.window();
    const auto labels = labelsOf(w);
    EXPECT_EQ(spokenText(w, labels, {7, 6, 4}),
              "Anzeige in Basis 16: MOD. 7 MOD 3 DIV 2. richtig: 2");
    EXPECT_EQ(spokenText(w, labels, {10, 9}), "Löschen: C") << "the empty text field says nothing";
}

TEST(Accessible, AWindowIsNamedByItsSpokenNameItsCaptionOrItsFirstText) {
    constexpr std::array kText = {ControlSpec{.kind = ControlKind::Fixed, .text = "Hinweise"}};
    EXPECT_EQ(windowName(Layout{.title = "Codieren", .spokenName = "Tornavik"}), "Tornavik");
    EXPECT_EQ(windowName(Layout{.title = "Codieren"}), "Codieren");
    EXPECT_EQ(windowName(Layout{.controls = kText}), "Hinweise");
}

}  // namespace
}  // namespace tornavik::rt
