// Every window of the program as its layout was designed, on the toolkit this test is built
// for (Qt: QT_SCALE_FACTOR 1, 1.5, 2 and a 144-DPI screen; Win32 under Wine at 96, 144 and
// 192 DPI), read from what the toolkit draws:
//   - the client area is the layout's size in its font's dialogue units;
//   - each control's rectangle is the one the runtime computes for the toolkit's text
//     metrics;
//   - every control that shows a text shows it whole, and so does each field with the
//     longest texts it can come to show: an entry from its first character to its last
//     inside its frame, a label or caption within its rectangle;
//   - no text-bearing control overlaps a sibling that neither contains it nor lies in it;
//   - every control lies inside its window.
// A new window is one line of windows(). Beside them, what the desktop's conventions ask
// where a window's design is silent (the default button, the calculator's display).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "calculator/engine.h"
#include "encode/exercise.h"
#include "loesungsweg/layout.h"
#include "runtime/cp1252.h"
#include "runtime/events.h"
#include "runtime/picture.h"
#include "scenario/tests/drawing.h"

namespace tornavik::rt {
void PrintTo(const ScreenRect& r, std::ostream* out) {
    *out << r.left << "," << r.top << " " << r.width() << "x" << r.height();
}
}  // namespace tornavik::rt

namespace tornavik::scenario::layout {
namespace {

using rt::ControlKind;

// The longest texts a field can come to show, beside what it shows now.
struct Longest {
    int field;
    std::vector<std::string> texts;  // UTF-8
};

using Step = std::function<std::string(Driver&)>;

Step menu(const char* item) {
    return [item](Driver& d) { return d.menu(item); };
}
Step click(int field) {
    return [field](Driver& d) { return d.click(field); };
}
Step key(int code) {
    return [code](Driver& d) { return d.key(code, ""); };
}

struct WindowCase {
    const char* name = "";  // of its picture and its test
    std::vector<Step> steps = {};
    std::string_view layout = {};
    // Its client area in logical pixels at 100 %; a height of 0: as high as its content,
    // below `maxHeight`.
    int width = 0, height = 0;
    std::vector<Longest> longest = {};
    int maxHeight = 0;
    int closedBy = 0;  // the field whose click closes it, if any
    // The splash shows over the frame, which keeps the activation.
    bool opensActive = true;
};

std::string utf8(std::string_view cp1252) {
    return rt::toUtf8(cp1252);
}

// The largest task, 65 535, written in every base from 2 to 16: the longest a learner
// types into an entry that takes digits of the base.
std::vector<std::string> largestTaskInEveryBase(bool spaced) {
    std::vector<std::string> all;
    for (unsigned base = 2; base <= 16; ++base) {
        std::string digits;
        for (unsigned n = 65535; n > 0; n /= base) {
            const unsigned d = n % base;
            if (spaced && !digits.empty()) digits.insert(digits.begin(), ' ');
            digits.insert(digits.begin(), static_cast<char>(d < 10 ? '0' + d : 'A' + d - 10));
        }
        all.push_back(digits);
    }
    return all;
}

std::vector<std::string> calculatorMessages() {
    std::vector<std::string> messages;
    for (const auto& m : calculator::Engine().Fehlertext)
        messages.push_back(utf8(m.trimmed()));
    return messages;
}

std::vector<Longest> encodeLongest() {
    namespace text = encode::text;
    return {
        {11, {utf8(text::EmptyNumber), utf8(text::BadNumber), utf8(text::OutOfRange)}},
        {14, {utf8(text::NoTask), utf8(text::BlankAnswer), utf8(text::Right), utf8(text::Wrong)}},
        {18, {"999", "###"}},
        {21, {"999", "###"}},
        {23, {"999", "###"}},
        {25, {"999", "###"}},
        {13, largestTaskInEveryBase(false)},
        // The task: about 85 % of the tasks of the range 256 .. 65535 have five digits.
        {10, {"65245", "58651", "88888"}},
    };
}

std::vector<Longest> decodeLongest() {
    return {
        {8, {"Ungültige Eingabe !", "ungültiges Zeichen !"}},
        {15, {"Richtig", "Falsch"}},
        {17, {"999", "###"}},
        {20, {"999", "###"}},
        {22, {"999", "###"}},
        {24, {"999", "###"}},
        // The task's digits stand apart.
        {12, largestTaskInEveryBase(true)},
        {9, {"65535", "88888"}},
    };
}

void PrintTo(const WindowCase& c, std::ostream* out) {
    *out << c.name;
}

const std::vector<WindowCase>& windows() {
    static const std::vector<WindowCase> all = {
        // MS Sans Serif 8's 6 × 13: 204 × 95 units.
        {.name = "splash",
         .layout = "SPLASHPROC$WINDOW",
         .width = 306,
         .height = 154,
         .opensActive = false},
        {"encode", {menu("&Codieren")}, "CODIEREN$CODEWINDOW", 596, 338, encodeLongest()},
        // Typed mode: the number entry instead of the task.
        {"encode-typed", {menu("&Codieren"), click(6)}, "CODIEREN$CODEWINDOW", 596, 338,
         {{12, {"65535", "88888"}}}},
        {"decode", {menu("&Decodieren")}, "CODIERENTODEZ$CODEWINDOW", 602, 338, decodeLongest()},
        {"decode-typed", {menu("&Decodieren"), click(6)}, "CODIERENTODEZ$CODEWINDOW", 602, 338,
         {{13, largestTaskInEveryBase(false)}}},
        {"calculator", {menu("&Taschenrechner")}, "TASCHENRECHNER$TRWINDOW", 354, 434,
         {{4, calculatorMessages()},
          {6, {"8888888888888888", "ERROR"}},
          {11, {"8888888888888888", "ERROR"}},
          {9, {"16"}},
          {7, {"1"}},
          {19, {"32768"}}}},
        // Arial 8 bold's 7 × 12: 396 × 146 units.
        {"calculator-help", {menu("&Taschenrechner"), click(20)}, "OEFFNEHILFEWINDOW$HILFEWINDOW",
         693, 219},
        // F1 shows the working of the task: as high as its working needs, and no higher than
        // the eighteen sentences it once always took.
        {"working-encode", {menu("&Codieren"), key(rt::key::F1)},
         "OEFFNELOESUNGSWEG$LOESUNGSWINDOW", 600, 0, {}, 428, working::loesungswindow::kOk},
        {"working-decode", {menu("&Decodieren"), key(rt::key::F1)},
         "OEFFNELOESUNGSWEG$LOESUNGSWINDOW", 600, 0, {}, 428, working::loesungswindow::kOk},
        {"hints", {menu("&Hinweise")}, "HINWEISE$HWINDOW", 726, 192},
        {"lesson-code", {menu("&Unterrichtscode ...")}, "UNTERRICHTSCODE$CODEWINDOW", 480, 188,
         {{4, {"999999"}},
          {5,
           {"Kein Code: Jeder PC bekommt andere Aufgaben.",
            "Der Code besteht nur aus Ziffern, höchstens sechs.", "Es gilt der Code 999999."}}}},
        {"worksheet", {menu("&Arbeitsblatt ...")}, "ARBEITSBLATT$BLATTWINDOW", 512, 268,
         {{5, {"16"}},
          {11, {"30"}},
          {13, {"999999"}},
          {14,
           {"Seite 1: die Aufgaben, danach die Lösungen.",
            "Die Zahlenbasis liegt zwischen 2 und 16.", "Auf ein Blatt gehen 1 bis 30 Aufgaben.",
            "Ohne Code geht es nicht: bis zu sechs Ziffern.",
            "Der Code besteht nur aus Ziffern, höchstens sechs.",
            "Das Drucken ist nicht gelungen."}}}},
    };
    return all;
}

class DrawnWindow : public ::testing::Test {
  protected:
    DrawnWindow() : drawing(makeDrawing()), driver(drawing->driver()) {
        driver.start(1);
        settle();
    }
    void settle() { ASSERT_TRUE(driver.settle()); }

    const rt::Layout& layout() { return *driver.screen().layout(window); }
    const rt::ControlSpec& spec(int index) {
        return layout().controls[static_cast<std::size_t>(index)];
    }
    std::string describe(int index) {
        std::ostringstream s;
        s << layout().name << " control " << index << " (field " << spec(index).field << ")";
        return s.str();
    }
    int controlCount() { return static_cast<int>(layout().controls.size()); }

    void expectWhole(int index, const DrawnText& d) {
        const std::string what = describe(index) + ": \"" + d.text + "\"";
        EXPECT_EQ(d.firstShown, 0) << what << " shows from its character " << d.firstShown;
        const int slack = drawing->edgeSlack();
        EXPECT_GE(d.left, d.room.left - slack)
            << what << " begins at " << d.left << ", left of its room at " << d.room.left;
        EXPECT_LE(d.right, d.room.right + slack)
            << what << " ends at " << d.right << ", its room at " << d.room.right;
        EXPECT_LE(d.height, d.room.height()) << what << ": a line is " << d.height << " px high";
    }

    // Shows `text` in control `index`, checks that it shows whole, and shows the old text
    // again after.
    void expectShownWhole(int index, const std::vector<std::string>& texts) {
        const auto before = drawing->drawn(window, index);
        ASSERT_TRUE(before) << describe(index) << " shows no text";
        for (const std::string& text : texts) {
            drawing->show(window, index, text);
            const auto now = drawing->drawn(window, index);
            ASSERT_EQ(now->text, text) << describe(index);
            expectWhole(index, *now);
        }
        drawing->show(window, index, before->text);
    }

    bool bearsText(int index, const std::optional<DrawnText>& d) {
        switch (spec(index).kind) {
            case ControlKind::Fixed:
            case ControlKind::Text:
            case ControlKind::Entry:
            case ControlKind::Radio:
            case ControlKind::Check:
                return d.has_value();
            case ControlKind::Button:
            case ControlKind::Option:
            case ControlKind::Group:
                return d && !d->text.empty();
            default:
                return false;
        }
    }

    void expectAsDesigned() {
        EXPECT_EQ(drawing->client(window), drawing->designedClient(window));
        for (int i = 0; i < controlCount(); ++i) {
            const Box r = drawing->rect(window, i);
            EXPECT_EQ(r, drawing->designedRect(window, i))
                << describe(i) << " stands elsewhere than the runtime computes";
            EXPECT_TRUE(drawing->client(window).contains(r))
                << describe(i) << " at " << r.left << "," << r.top << " " << r.width() << "x"
                << r.height() << " reaches past its window";
            if (!drawing->shown(window, i)) continue;
            const auto d = drawing->drawn(window, i);
            if (!bearsText(i, d)) continue;
            expectWhole(i, *d);
            // An entry the learner types into has room for as many digits as its picture.
            if (spec(i).kind == ControlKind::Entry && !spec(i).readOnly) {
                if (const auto picture = rt::Picture::parse(spec(i).picture))
                    expectShownWhole(i, {std::string(picture->width, '0')});
            }
            expectNoOverlap(i, r);
        }
    }

    void expectNoOverlap(int index, const Box& mine) {
        for (int j = 0; j < controlCount(); ++j) {
            if (j == index || !drawing->shown(window, j)) continue;
            const Box other = drawing->rect(window, j);
            if (rt::sharedArea(mine, other) == 0 || mine.contains(other) || other.contains(mine))
                continue;
            ADD_FAILURE() << describe(index) << " at " << mine.left << "," << mine.top << " "
                          << mine.width() << "x" << mine.height() << " overlaps " << describe(j)
                          << " at " << other.left << "," << other.top << " " << other.width()
                          << "x" << other.height();
        }
    }

    std::unique_ptr<Drawing> drawing;
    ScreenDriver& driver;
    rt::WindowId window = 0;
};

class EveryWindow : public DrawnWindow, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(EveryWindow, IsDrawnAsDesignedWithEveryTextWhole) {
    const WindowCase& c = GetParam();
    for (const Step& step : c.steps) {
        ASSERT_EQ(step(driver), "");
        settle();
    }
    // The newest window of the case's layout.
    for (rt::WindowId w : driver.screen().open()) {
        const rt::Layout* l = driver.screen().layout(w);
        if (l != nullptr && l->name == c.layout) window = w;
    }
    ASSERT_NE(window, 0) << "no window " << c.layout << " open";
    if (c.opensActive) {
        EXPECT_EQ(driver.screen().active(), window);
    } else {
        EXPECT_NE(driver.screen().active(), window);
    }
    const auto [width, height] = drawing->logicalClient(window);
    EXPECT_EQ(width, c.width);
    if (c.height != 0) {
        EXPECT_EQ(height, c.height);
    } else {
        EXPECT_LT(height, c.maxHeight);
    }
    expectAsDesigned();
    for (const Longest& f : c.longest) {
        const int index = rt::indexOfField(layout(), f.field);
        ASSERT_GE(index, 0) << layout().name << " has no field " << f.field;
        expectShownWhole(index, f.texts);
    }
    drawing->checkToolkit(window, c.name);
    if (c.closedBy != 0) {
        ASSERT_EQ(driver.click(c.closedBy), "");
        settle();
        EXPECT_EQ(driver.screen().layout(window), nullptr) << "its field " << c.closedBy
                                                           << " left it open";
    }
}

INSTANTIATE_TEST_SUITE_P(Program, EveryWindow, ::testing::ValuesIn(windows()),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::erase(name, '-');
                             return name;
                         });

// The task stands right-aligned in the five positions of its picture; of the largest
// range most tasks have five digits, and the learner sees them all, as tasks are drawn when
// the learner chooses a range.
TEST_F(DrawnWindow, EveryDigitOfTheEncodingTaskShows) {
    ASSERT_EQ(driver.menu("&Codieren"), "");
    settle();
    window = driver.screen().active();
    const int task = rt::indexOfField(layout(), 10);
    ASSERT_GE(task, 0);
    // The range it opens with has tasks of one digit.
    const auto first = drawing->drawn(window, task);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->text.size(), 5u) << '"' << first->text << '"';
    EXPECT_TRUE(first->text.starts_with("    ") &&
                std::isdigit(static_cast<unsigned char>(first->text.back())))
        << '"' << first->text << '"';
    int fiveDigits = 0;
    for (int draw = 0; draw < 12; ++draw) {
        ASSERT_EQ(driver.click(draw % 2 == 0 ? 4 : 3), "");  // 256 .. 65535, 16 .. 255
        settle();
        const auto d = drawing->drawn(window, task);
        ASSERT_TRUE(d);
        ASSERT_EQ(d->text.size(), 5u) << '"' << d->text << '"';
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(d->text.back())) &&
                    d->text.find_first_not_of(' ') == d->text.find_first_of("0123456789"))
            << '"' << d->text << '"';
        if (d->text.front() != ' ') ++fiveDigits;
        expectWhole(task, *d);
    }
    EXPECT_GT(fiveDigits, 0) << "no task of five digits was drawn";
}

// Where the window's design is silent, the desktop's conventions. The button that Enter
// presses in its window is the default button, and the toolkit draws it otherwise than a
// plain one (the same button, drawn again as not the default, looks different). The
// calculator's display, which the learner cannot type into, shows its digits black on
// white, not greyed as a disabled entry's.
TEST_F(DrawnWindow, TheDesktopsConventions) {
    struct Case {
        const char* menu;
        int enterButton;
        int plainButton;
        int display = 0;  // black on white
    };
    for (const Case& c : {Case{"&Codieren", 16, 27}, Case{"&Decodieren", 26, 27},
                          Case{"&Taschenrechner", 62, 16, 6}}) {
        SCOPED_TRACE(c.menu);
        ASSERT_EQ(driver.menu(c.menu), "");
        settle();
        window = driver.screen().active();
        ASSERT_NE(window, 0);
        const int enter = rt::indexOfField(layout(), c.enterButton);
        const int plain = rt::indexOfField(layout(), c.plainButton);
        ASSERT_TRUE(enter >= 0 && plain >= 0);
        ASSERT_TRUE(spec(enter).kind == ControlKind::Button &&
                    spec(plain).kind == ControlKind::Button);
        EXPECT_TRUE(drawing->isDefault(window, enter)) << describe(enter);
        EXPECT_FALSE(drawing->isDefault(window, plain)) << describe(plain);
        const Pixels asDefault = drawing->pixels(window, enter);
        drawing->setDefault(window, enter, false);
        const Pixels asPlain = drawing->pixels(window, enter);
        drawing->setDefault(window, enter, true);
        EXPECT_NE(asDefault, asPlain) << "the default button is drawn as any other";
        if (c.display == 0) continue;
        const int index = rt::indexOfField(layout(), c.display);
        ASSERT_GE(index, 0);
        const Pixels display = drawing->pixels(window, index);
        ASSERT_GT(display.width, 8);
        int darkest = 255;
        for (std::uint32_t p : display.rgb) {
            darkest = std::min(darkest, std::max({static_cast<int>(p >> 16 & 0xFF),
                                                  static_cast<int>(p >> 8 & 0xFF),
                                                  static_cast<int>(p & 0xFF)}));
        }
        EXPECT_LE(darkest, 0x40) << "the display's digits are not black";
        // Beside the centred digits, inside the frame: the background.
        const std::uint32_t background = display.at(display.width / 8, display.height / 2);
        EXPECT_EQ(background, 0xFFFFFFu) << std::hex << "the display's background is "
                                         << background;
    }
}

}  // namespace
}  // namespace tornavik::scenario::layout
