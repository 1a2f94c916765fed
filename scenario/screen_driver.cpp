/*
 * Runs the program on a real screen: start() builds it on the screen's windowing system and
 * connects its input, the action methods hand clicks, keys and text to the Screen, and windows()
 * turns what the Screen reads back into ShownWindow records. The action methods don't settle,
 * except mouseAt() after an activation, so settle() belongs between an action and a reading of its
 * effect. Methods that return a string give an error text, or an empty one when there is nothing
 * to report.
 */
#include "scenario/screen_driver.h"

#include <algorithm>
#include <ostream>

#include "runtime/events.h"
#include "runtime/runtime.h"
#include "runtime/text.h"
#include "shell/program.h"

namespace tornavik::scenario {

using namespace std::chrono_literals;
using rt::ControlKind;

namespace {

// Upper limit for settle(); a program still busy after this long makes it return false.
constexpr auto kWatchdog = 10s;

std::string notOpen(int number) {
    return "window " + std::to_string(number) + " is not open";
}

std::string noButton(int code) {
    return "no mouse button has the code " + std::to_string(code);
}

}  // namespace

// The low byte selects the button and the modifier bits are kept beside it: 0x502, Alt+Shift+Right
// in a script, splits into button 0x02 and modifiers 0x500. A low byte outside the table gives
// nothing, which callers report through noButton().
std::optional<MouseClick> mouseClickOf(int code) {
    using Button = MouseClick::Button;
    constexpr std::pair<int, Button> kButtons[] = {{rt::key::LeftButton, Button::Left},
                                                   {rt::key::RightButton, Button::Right},
                                                   {rt::key::MiddleButton, Button::Middle},
                                                   {rt::key::LeftDouble, Button::LeftDouble}};
    for (const auto& [base, button] : kButtons) {
        if ((code & 0xFF) == base)
            return MouseClick{button, code & (rt::key::Shift | rt::key::Ctrl | rt::key::Alt)};
    }
    return std::nullopt;
}

// Pumps until three rounds in a row find both the runtime idle and the screen quiet. The limit is
// tested after a round, so even a zero bound gets one round, and the last round may run past it.
bool settle(const std::function<void()>& pump, const std::function<bool()>& quiet,
            rt::Runtime* runtime, std::chrono::milliseconds bound) {
    const auto until = std::chrono::steady_clock::now() + bound;
    int quietRounds = 0;
    do {
        pump();
        // Without a runtime there are no program threads to wait for, and the screen alone
        // decides.
        const bool idle = runtime == nullptr || runtime->waitIdle(2ms);
        // Pumped again because the threads may have posted work to the screen while the wait ran.
        pump();
        if (idle && quiet()) {
            if (++quietRounds >= 3) return true;
        } else {
            // One busy round starts the count anew: quiet, quiet, busy needs three more quiet
            // rounds.
            quietRounds = 0;
        }
    } while (std::chrono::steady_clock::now() < until);
    return false;
}

ScreenDriver::ScreenDriver(std::unique_ptr<Screen> screen, std::ostream& out)
    : screen_(std::move(screen)) {
    // The stream is held by reference and must outlive the screen. checkProgram() searches for the
    // `fatal "` prefix and reads up to the newline, so both are part of the format.
    screen_->onFatal([&out](const std::string& text) { out << "fatal \"" << text << "\"\n"; });
}

ScreenDriver::~ScreenDriver() {
    // A run the script has left: its threads unwind, closing their windows.
    if (program_) program_->runtime().abandon();
    // The program goes before the screen whose windowing system it was given. After the reset
    // runtime() is null, so the final settle waits for the screen's own work alone.
    program_.reset();
    settleFor(100ms);
}

void ScreenDriver::start(unsigned seed) {
    // A second start changes nothing, and its seed is ignored.
    if (program_) return;
    program_ =
        std::make_unique<shell::Program>(screen_->windowing(), shell::ProgramOptions{seed, true});
    // Attached before the program starts, so that input has its receiver by the time windows
    // appear.
    screen_->attach(program_->input());
    program_->start();
}

bool ScreenDriver::settle() {
    return settleFor(kWatchdog);
}

bool ScreenDriver::settleFor(std::chrono::milliseconds bound) {
    // Qualified because the member settle() hides the free function of that name.
    return scenario::settle([this] { screen_->pump(); }, [this] { return screen_->quiet(); },
                            runtime(), bound);
}

std::optional<int> ScreenDriver::exitCode() {
    if (!program_) return std::nullopt;
    return program_->exitCode();
}

std::size_t ScreenDriver::threadCount() {
    return program_ ? program_->runtime().threadCount() : 0;
}

// Null until start(); settleFor() then counts the runtime as idle, and checkShownIsModel() has
// nothing to compare.
rt::Runtime* ScreenDriver::runtime() {
    return program_ ? &program_->runtime() : nullptr;
}

std::vector<ShownWindow> ScreenDriver::windows() {
    std::vector<ShownWindow> shown;
    const rt::WindowId active = screen_->active();
    for (const rt::WindowId id : screen_->open()) {
        // The id comes from open(), so the window has a layout to dereference.
        const rt::Layout& layout = *screen_->layout(id);
        ShownWindow s;
        s.number = id;
        s.title = screen_->title(id);
        s.kind = layout.kind;
        s.active = id == active;
        s.disabled = !screen_->takesInput(id);
        const int focus = screen_->focus(id);
        // The screen gives an index into the layout, while scripts name fields. No focus (a
        // negative index) becomes 0, as does a focused control without a field number.
        s.focus = focus >= 0 ? layout.controls[static_cast<std::size_t>(focus)].field : 0;
        // All controls are read before any is reported, because an option's choice depends on
        // radios that may stand anywhere in the layout.
        std::vector<std::optional<ControlRead>> read;
        for (std::size_t i = 0; i < layout.controls.size(); ++i)
            read.push_back(screen_->control(id, static_cast<int>(i)));
        for (std::size_t i = 0; i < layout.controls.size(); ++i) {
            const rt::ControlSpec& spec = layout.controls[i];
            if (spec.field == 0 || !read[i]) continue;
            ShownControl c;
            c.field = spec.field;
            c.kind = spec.kind;
            c.text = rt::trimRight(read[i]->text);
            c.hidden = read[i]->hidden;
            c.disabled = read[i]->disabled;
            // A radio's own mark is left out here; it is reported as the choice of its option.
            c.checked = spec.kind == ControlKind::Check && read[i]->checked;
            if (spec.kind == ControlKind::Option) {
                // The option's choice is its checked radio, counted in creation order.
                int n = 0;
                for (std::size_t r = 0; r < layout.controls.size(); ++r) {
                    const rt::ControlSpec& radio = layout.controls[r];
                    if (radio.kind != ControlKind::Radio || radio.parent != spec.field) continue;
                    // Counted even if the radio can't be read, so later ones keep their numbers:
                    // with the second of three checked, the choice is 2.
                    ++n;
                    if (read[r] && read[r]->checked) c.choice = n;
                }
            }
            s.controls.push_back(std::move(c));
        }
        // checkShownIsModel() walks the controls in step with the model's and relies on this
        // order.
        std::sort(s.controls.begin(), s.controls.end(),
                  [](const auto& a, const auto& b) { return a.field < b.field; });
        shown.push_back(std::move(s));
    }
    return shown;
}

std::string ScreenDriver::menu(const std::string& text) {
    const rt::Layout* frame = nullptr;
    for (const rt::WindowId id : screen_->open()) {
        if (const rt::Layout* l = screen_->layout(id); l->kind == rt::WindowKind::Frame) frame = l;
    }
    if (frame == nullptr) return "no frame is open";
    for (const auto& m : frame->menu) {
        if (!rt::menuTextMatches(m.text, text)) continue;
        // A drop-down entry succeeds without any input being sent.
        if (m.dropDown) return {};
        // The screen gets the text stored in the layout, not the script's spelling of it.
        if (!screen_->chooseMenuItem(std::string(m.text)))
            return "the menu bar shows no item \"" + text + "\"";
        return {};
    }
    return "the frame has no menu item \"" + text + "\"";
}

// Kinds that take no clicks and hidden controls count as success with nothing sent. A disabled
// control is still clicked, which leaves the answer to the toolkit.
std::string ScreenDriver::click(int field) {
    const rt::WindowId id = screen_->active();
    if (id == 0) return "no active window";
    const rt::Layout& layout = *screen_->layout(id);
    const int i = rt::indexOfField(layout, field);
    if (i < 0) return "the window has no field " + std::to_string(field);
    const ControlKind kind = layout.controls[static_cast<std::size_t>(i)].kind;
    switch (kind) {
        case ControlKind::Entry:
        case ControlKind::Button:
        case ControlKind::Check:
        case ControlKind::Radio:
            break;
        default:
            return {};  // display-only controls take no clicks
    }
    const auto shown = screen_->control(id, i);
    if (!shown || shown->hidden) return {};  // a click on nothing
    // The command puts the focus into the entry; where it is already, a click would only
    // drop the selection that the next typing is meant to replace.
    if (kind == ControlKind::Entry && screen_->focus(id) == i) return {};
    screen_->click(id, i, kind);
    return {};
}

std::string ScreenDriver::type(const std::string& utf8) {
    const rt::WindowId id = screen_->active();
    if (id == 0) return "no active window";
    screen_->type(id, utf8);
    return {};
}

std::string ScreenDriver::paste(const std::string& utf8) {
    const rt::WindowId id = screen_->active();
    if (id == 0) return "no active window";
    return screen_->paste(id, utf8);
}

std::string ScreenDriver::key(int code, const std::string& text) {
    const rt::WindowId id = screen_->active();
    if (id == 0) return "no active window";
    // The screen's own answer is passed on, since it may refuse a key.
    return screen_->key(id, code, text);
}

std::string ScreenDriver::mouse(int code) {
    const rt::WindowId id = screen_->active();
    if (id == 0) return "no active window";
    const auto click = mouseClickOf(code);
    if (!click) return noButton(code);
    screen_->mouse(id, *click);
    return {};
}

std::string ScreenDriver::close() {
    const rt::WindowId id = screen_->active();
    if (id == 0) return "no active window";
    // The frame may be closed even where the screen reports no close box for it.
    if (!screen_->hasCloseBox(id) && screen_->layout(id)->kind != rt::WindowKind::Frame)
        return "the active window has no close box";
    screen_->pressCloseBox(id);
    return {};
}

std::string ScreenDriver::activate(int number) {
    if (screen_->layout(number) == nullptr) return notOpen(number);
    screen_->activate(number);
    return {};
}

// Number 0 stands for the active window. A window without a layout is not open and has no area.
std::optional<std::pair<int, int>> ScreenDriver::clickArea(int number) {
    const rt::WindowId id = number == 0 ? screen_->active() : number;
    if (screen_->layout(id) == nullptr) return std::nullopt;
    const Area area = screen_->clickArea(id);
    return std::pair{area.width, area.height};
}

std::string ScreenDriver::mouseAt(int code, int x, int y, int number) {
    const auto area = clickArea(number);
    if (!area) return notOpen(number);
    const auto [width, height] = *area;
    // Width and height lie just outside: an area 300 wide takes x from 0 to 299.
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return "the point " + std::to_string(x) + " " + std::to_string(y) +
               " lies outside the window (" + std::to_string(width) + " x " +
               std::to_string(height) + ")";
    }
    const auto click = mouseClickOf(code);
    if (!click) return noButton(code);
    // Fixed before the activation below, so that number 0 still means the window that was active
    // when the call came.
    const rt::WindowId id = number == 0 ? screen_->active() : number;
    if (const rt::WindowId first = screen_->activatedByClickAt(id, x, y); first != 0) {
        // The learner's activation, and the runtime's answer on the screen, before the click.
        screen_->activate(first);
        settle();
    }
    screen_->clickAt(id, *click, x, y);
    return {};
}

}  // namespace tornavik::scenario
