/*
 * Keeps an in-memory picture of the windows the runtime opens and plays a user's actions on it,
 * with no display. The runtime's calls change the mirrored windows, each under mutex_; the
 * learner's actions work on a copy taken under the same lock. An action decides from the copy's
 * layout and state what a desktop would deliver, writes text, focus or activation into the mirror,
 * and then passes an rt::Input to the runtime. It returns an empty string, even where a desktop
 * would do nothing, and a message when the window, field, menu item or close box it aims at is not
 * there.
 */
#include "platform/headless/headless.h"

#include <algorithm>
#include <cctype>

#include "runtime/accessible.h"
#include "runtime/cp1252.h"
#include "runtime/events.h"
#include "runtime/input_rules.h"
#include "runtime/picture.h"

namespace tornavik::headless {

using rt::ControlKind;

// The pointer leads into this Screen's own list, so it lasts no longer than the Screen does; null
// for an id that is not open.
const MirroredWindow* Screen::find(rt::WindowId id) const {
    for (const auto& w : windows) {
        if (w.id == id) return &w;
    }
    return nullptr;
}

// --- the mirror

Screen HeadlessWindowingSystem::screen() const {
    // One lock around the whole copy, so that the windows, the active id and the notices belong to
    // the same moment.
    std::lock_guard lock(mutex_);
    Screen s;
    for (const auto& [id, w] : windows_)
        s.windows.push_back(w);
    s.active = active_;
    s.notices = notices_;
    s.closingDown = closingDown_;
    s.fatal = fatal_;
    s.ended = ended_;
    return s;
}

// Hands out a copy, so the caller can read it without the lock; later changes to the mirror do not
// show in it.
std::optional<MirroredWindow> HeadlessWindowingSystem::window(rt::WindowId id) const {
    std::lock_guard lock(mutex_);
    auto it = windows_.find(id);
    if (it == windows_.end()) return std::nullopt;
    return it->second;
}

rt::WindowId HeadlessWindowingSystem::active() const {
    std::lock_guard lock(mutex_);
    return active_;
}

// Takes no lock itself: its callers already hold mutex_ and must keep it while they use the
// pointer. Null for a window that has closed, which the callers pass over, so a late call does no
// harm.
MirroredWindow* HeadlessWindowingSystem::find(rt::WindowId id) {
    auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : &it->second;
}

// `index` is not checked and must be a control of the window; the learner's methods take it from
// the mirrored focus.
void HeadlessWindowingSystem::edited(rt::WindowId window, int index, const std::string& text) {
    std::lock_guard lock(mutex_);
    if (auto* w = find(window)) {
        w->controls[static_cast<std::size_t>(index)].text = text;
        // An edit ends the selection, so the next character is added to the text instead of
        // replacing it.
        w->selectAll = false;
    }
}

void HeadlessWindowingSystem::focusMoved(rt::WindowId window, int index, bool selectAll) {
    std::lock_guard lock(mutex_);
    if (auto* w = find(window)) {
        w->focus = index;
        w->selectAll = selectAll;
    }
}

void HeadlessWindowingSystem::activated(rt::WindowId window) {
    std::lock_guard lock(mutex_);
    // An id that is not open leaves the active window as it was, whereas activateWindow clears it.
    if (find(window) != nullptr) active_ = window;
}

void HeadlessWindowingSystem::openWindow(const rt::WindowView& view) {
    std::lock_guard lock(mutex_);
    MirroredWindow w;
    w.id = view.id;
    w.layout = view.layout;
    w.parent = view.parent;
    w.placedOver = view.placedOver;
    // A view without a title of its own shows the one from its layout.
    w.title = view.title.empty() ? std::string(view.layout->title) : view.title;
    w.controls = view.controls;
    w.focus = view.focus;
    w.enabled = view.enabled;
    w.keys = view.keys;
    windows_[view.id] = std::move(w);
}

void HeadlessWindowingSystem::updateControl(rt::WindowId window, int index,
                                            const rt::ControlView& view) {
    std::lock_guard lock(mutex_);
    if (auto* w = find(window)) {
        w->controls[static_cast<std::size_t>(index)] = view;
        // New content in the focused control drops its selection; an update of another control
        // leaves the selection alone.
        if (index == w->focus) w->selectAll = false;
    }
}

// One call makes one entry in `heard`: texts "a" and "b" become "a | b". Indices outside the
// window are skipped, and if nothing remains an empty entry is still added.
void HeadlessWindowingSystem::announce(rt::WindowId window, const std::vector<int>& indices) {
    std::lock_guard lock(mutex_);
    auto* w = find(window);
    if (w == nullptr) return;
    std::string said;
    for (int i : indices) {
        if (i < 0 || i >= static_cast<int>(w->controls.size())) continue;
        if (!said.empty()) said += " | ";
        said += rt::withoutPadding(w->controls[static_cast<std::size_t>(i)].text);
    }
    w->heard.push_back(std::move(said));
}

void HeadlessWindowingSystem::setFocus(rt::WindowId window, int index, bool selectAll) {
    std::lock_guard lock(mutex_);
    if (auto* w = find(window)) {
        w->focus = index;
        w->selectAll = selectAll;
    }
}

void HeadlessWindowingSystem::setWindowEnabled(rt::WindowId window, bool enabled) {
    std::lock_guard lock(mutex_);
    if (auto* w = find(window)) w->enabled = enabled;
}

void HeadlessWindowingSystem::setKeyBindings(rt::WindowId window, const std::vector<int>& keys) {
    std::lock_guard lock(mutex_);
    if (auto* w = find(window)) w->keys = keys;
}

void HeadlessWindowingSystem::activateWindow(rt::WindowId window) {
    std::lock_guard lock(mutex_);
    active_ = find(window) != nullptr ? window : 0;
}

void HeadlessWindowingSystem::setTitle(rt::WindowId window, const std::string& title) {
    std::lock_guard lock(mutex_);
    if (auto* w = find(window)) w->title = title;
}

rt::PrintResult HeadlessWindowingSystem::print(const rt::PrintDocument& document) {
    // The text is built before the lock is taken, so the mirror is held only for the append.
    std::string text = rt::printedText(document);
    std::lock_guard lock(mutex_);
    printed_.push_back(std::move(text));
    return rt::PrintResult::Printed;
}

std::vector<std::string> HeadlessWindowingSystem::printed() const {
    std::lock_guard lock(mutex_);
    return printed_;
}

void HeadlessWindowingSystem::lowerWindow(rt::WindowId window) {
    // Nothing here stands in front of anything else: the runtime's order of activation is
    // the only stacking there is.
    (void)window;
}

void HeadlessWindowingSystem::closeWindow(rt::WindowId window) {
    std::lock_guard lock(mutex_);
    windows_.erase(window);
    // No other window moves up in its place: 0 stays until one is activated.
    if (active_ == window) active_ = 0;
}

void HeadlessWindowingSystem::closingDown() {
    std::lock_guard lock(mutex_);
    closingDown_ = true;
}

void HeadlessWindowingSystem::notice(std::string_view text) {
    std::lock_guard lock(mutex_);
    notices_.emplace_back(text);
}

void HeadlessWindowingSystem::fatalError(std::string_view text) {
    {
        // The lock ends with this block, before onFatal runs, so the callback can call screen()
        // and find the text there without blocking on mutex_.
        std::lock_guard lock(mutex_);
        fatal_ = std::string(text);
    }
    if (onFatal) onFatal(std::string(text));
}

void HeadlessWindowingSystem::programEnded(int exitCode) {
    std::lock_guard lock(mutex_);
    ended_ = exitCode;
}

// --- the learner

namespace {

// A control the screen shows greyed or not at all takes no keys, even with the focus.
bool usable(const rt::ControlView& view) {
    return view.visible && view.enabled;
}

}  // namespace

// Only the first frame is searched. An item that merely opens a drop-down counts as found but
// sends nothing.
std::string Learner::menu(const std::string& text) {
    const Screen s = screen_.screen();
    for (const auto& w : s.windows) {
        if (w.layout->kind != rt::WindowKind::Frame) continue;
        for (const auto& m : w.layout->menu) {
            if (!rt::menuTextMatches(m.text, text)) continue;
            if (!w.enabled) return {};  // a disabled frame's menu does nothing
            if (!m.dropDown) input_.input(w.id, {rt::Input::Kind::MenuChosen, -1, m.field, {}});
            return {};
        }
        return "the frame has no menu item \"" + text + "\"";
    }
    return "no frame is open";
}

std::string Learner::click(rt::WindowId window, int field) {
    const auto shown = screen_.window(window);
    if (!shown) return "no active window";
    const MirroredWindow* w = &*shown;
    const int i = indexOfField(*w->layout, field);
    if (i < 0) return "the window has no field " + std::to_string(field);
    // Tested after the field, so a wrong field number is reported even while the window is
    // disabled.
    if (!w->enabled) return {};
    const auto& spec = w->layout->controls[static_cast<std::size_t>(i)];
    const auto& view = w->controls[static_cast<std::size_t>(i)];
    if (!view.visible || !view.enabled) return {};  // a click on nothing, as on a screen
    switch (spec.kind) {
        case ControlKind::Entry:
            // An entry that already has the focus reports nothing and keeps its selection.
            if (w->focus != i) {
                screen_.focusMoved(window, i);
                input_.input(window, {rt::Input::Kind::FocusMoved, i, 0, {}});
            }
            return {};
        case ControlKind::Button:
        case ControlKind::Check:
        case ControlKind::Radio:
            // The mirror is not touched here: what the click changes reaches it through the
            // runtime's own calls.
            input_.input(window, {rt::Input::Kind::Clicked, i, 0, {}});
            return {};
        default:
            return {};  // display-only controls take no clicks
    }
}

std::string Learner::type(rt::WindowId window, const std::string& utf8) {
    const auto shown = screen_.window(window);
    if (!shown) return "no active window";
    const MirroredWindow* w = &*shown;
    if (!w->enabled || w->focus < 0) return {};
    const int i = w->focus;
    const auto& spec = w->layout->controls[static_cast<std::size_t>(i)];
    if (spec.kind != ControlKind::Entry || !usable(w->controls[static_cast<std::size_t>(i)]))
        return {};
    const rt::EntryRules rules = rt::entryRules(spec);
    // Text and selection are carried along in local variables, since the snapshot keeps showing
    // the state before the first character.
    std::string text = w->controls[static_cast<std::size_t>(i)].text;
    bool selected = w->selectAll;
    for (char32_t cp : rt::decodeUtf8(utf8)) {
        // With "12" in the entry, typing 7 proposes "127", or "7" if all was selected. A refused
        // character leaves the selection standing, so the next one still replaces the whole text.
        const std::string candidate = (selected ? std::string() : text) + rt::encodeUtf8(cp);
        const auto accepted = rt::applyEntryRules(rules, candidate);
        if (!accepted) continue;  // the entry refuses the character
        text = *accepted;
        selected = false;
        // The mirror changes before the program hears of it, so that an update it sends in answer
        // is not overwritten by the older text.
        screen_.edited(window, i, text);
        input_.input(window, {rt::Input::Kind::TextEdited, i, 0, text});
    }
    return {};
}

std::string Learner::paste(rt::WindowId window, const std::string& utf8) {
    const auto shown = screen_.window(window);
    if (!shown) return "no active window";
    const MirroredWindow* w = &*shown;
    if (!w->enabled || w->focus < 0) return {};
    const int i = w->focus;
    const auto& spec = w->layout->controls[static_cast<std::size_t>(i)];
    const auto& view = w->controls[static_cast<std::size_t>(i)];
    if (spec.kind != ControlKind::Entry || !usable(view)) return {};
    // The caret stands at the end of the text, unless the whole text is selected.
    const auto pasted =
        rt::insertIntoEntry(rt::entryRules(spec), w->selectAll ? "" : view.text, utf8, "");
    if (!pasted) return {};
    // The paste counts as a single edit with one input, where typing sends one for each accepted
    // character.
    screen_.edited(window, i, pasted->text);
    input_.input(window, {rt::Input::Kind::TextEdited, i, 0, pasted->text});
    return {};
}

// The order decides who gets a key: first the window's bound keys, which need no focused control,
// then the menu's access keys, then the focused control, where a group step comes before editing
// or pressing.
std::string Learner::key(rt::WindowId window, int code, const std::string& text) {
    const auto shown = screen_.window(window);
    if (!shown) return "no active window";
    const MirroredWindow* w = &*shown;
    if (!w->enabled) return {};
    if (auto routed = rt::routeKey(w->keys, code)) {
        input_.input(window, std::move(*routed));
        return {};
    }
    // The low byte is the key and the bits above it are the modifiers. The test below wants Alt
    // alone, so Alt with a second modifier opens no menu item.
    const int base = code & 0xFF;
    // Alt and a letter in the frame or one of its children: the frame's menu item it is
    // the access key of, as a desktop does (a window of its own has no menu bar).
    if ((code & ~0xFF) == rt::key::Alt && base >= rt::key::LetterA &&
        base <= rt::key::LetterA + 25 && w->layout->kind != rt::WindowKind::Plain) {
        const Screen s = screen_.screen();
        for (const auto& f : s.windows) {
            if (f.layout->kind != rt::WindowKind::Frame) continue;
            for (const auto& m : f.layout->menu) {
                // Only top-level items count. In "E&xit" the mark stands at 1, and the "x" after
                // it, made upper case, is compared with the key; a mark at the very end names no
                // letter.
                const auto amp = m.text.find('&');
                if (m.parent != 0 || amp == std::string_view::npos || amp + 1 >= m.text.size() ||
                    std::toupper(static_cast<unsigned char>(m.text[amp + 1])) != base)
                    continue;
                // A match uses the key up even if nothing is sent; without a match it goes on to
                // the focused control.
                if (f.enabled && !m.dropDown) input_.input(f.id, {rt::Input::Kind::MenuChosen, -1, m.field, {}});
                return {};
            }
        }
    }
    if (w->focus < 0) return {};
    const int f = w->focus;
    const auto& spec = w->layout->controls[static_cast<std::size_t>(f)];
    const auto& view = w->controls[static_cast<std::size_t>(f)];
    if (!usable(view)) return {};
    if (const int step = rt::groupStep(spec.kind, code); step != 0) {
        input_.input(window, {rt::Input::Kind::GroupStep, f, step, {}});
        return {};
    }
    if (spec.kind == ControlKind::Entry) {
        // Compares the key without its modifiers, so Backspace with Ctrl held, unless bound, also
        // removes one character.
        if (base == rt::key::Backspace || base == rt::key::Delete) {
            std::string t = view.text;
            if (w->selectAll) {
                t.clear();
            } else if (base == rt::key::Backspace && !t.empty()) {
                // Decoded first because a character can take several bytes: "aä" is three bytes,
                // and cutting off only the last would leave a broken one.
                auto cps = rt::decodeUtf8(t);
                cps.pop_back();
                t.clear();
                for (char32_t cp : cps)
                    t += rt::encodeUtf8(cp);
            } else {
                return {};  // Delete at the end of the text
            }
            // Deleting does not pass through the entry rules, so a read-only entry is held back
            // here; an unchanged text, such as an empty one with everything selected, sends no
            // edit.
            if (spec.readOnly || t == view.text) return {};
            screen_.edited(window, f, t);
            input_.input(window, {rt::Input::Kind::TextEdited, f, 0, t});
            return {};
        }
        // type() takes a fresh snapshot and makes its own checks; a key that brings no text does
        // nothing in an entry.
        if (!text.empty()) return type(window, text);
        return {};
    }
    if (rt::pressesFocused(spec.kind, code)) input_.input(window, {rt::Input::Kind::Clicked, f, 0, {}});
    return {};
}

std::string Learner::mouse(rt::WindowId window, int code) {
    const auto shown = screen_.window(window);
    if (!shown) return "no active window";
    const MirroredWindow* w = &*shown;
    // Tied to no control: the index is -1 and the button's code travels in the value's place.
    if (w->enabled) input_.input(window, {rt::Input::Kind::MouseClicked, -1, code, {}});
    return {};
}

std::string Learner::close(rt::WindowId window) {
    const auto shown = screen_.window(window);
    if (!shown) return "no active window";
    const MirroredWindow* w = &*shown;
    if (!w->layout->systemMenu) return "the active window has no close box";
    // Only a request: the window stays in the mirror until the runtime calls closeWindow.
    if (w->enabled) input_.input(window, {rt::Input::Kind::CloseBox, -1, 0, {}});
    return {};
}

std::string Learner::activate(rt::WindowId window) {
    const auto shown = screen_.window(window);
    if (!shown) return "window " + std::to_string(window) + " is not open";
    const MirroredWindow* w = &*shown;
    if (!w->enabled) return {};  // a disabled window cannot be activated
    // Mirror first, then the input, as with typing, so that a different window activated in answer
    // stays the active one.
    screen_.activated(window);
    input_.input(window, {rt::Input::Kind::Activated, -1, 0, {}});
    return {};
}

}  // namespace tornavik::headless
