// A window's model: what its controls show, which of them can take the focus, opening,
// which window is active and which takes input, closing. How input becomes events is in
// event_rules.cpp. Everything here runs on the thread that owns the window, holding the
// program lock.
#include <algorithm>
#include <cassert>
#include <limits>

#include "runtime/accessible.h"
#include "runtime/cp1252.h"
#include "runtime/input_rules.h"
#include "runtime/runtime_impl.h"
#include "runtime/text.h"

namespace tornavik::rt {
namespace {

// Keeps each window's model in step with what the screen shows. Values go from a bound variable
// into the control's own state (loadFromVariable), from there into a ControlView (viewOf), and on
// to the window system `ws` when that view differs from `shown`, the one last sent. The
// constructor binds variables, open registers the window and sends the first full view, run
// dispatches events until the window is no longer alive, and closeWindow takes back what open set
// up. After an event, afterEvent follows changed variables first and announce reports the texts
// that changed. The windows share the list `activations`, in which the active window stands last.
constexpr std::string_view kTooManyWindows =
    "Es sind zu viele Fenster offen. Bitte schließen Sie eines, bevor Sie ein neues öffnen.";

// The system windows a window of `layout` takes: its own and one per control.
std::size_t systemWindowsOf(const Layout& layout) { return 1 + layout.controls.size(); }

// What a bound control shows of its variable, as UTF-8 (shownValue).
std::string shownText(const ControlState& c) {
    if (c.var.kind() == Var::Kind::None) return {};
    // A control without a picture gets a text picture as wide as its variable in bytes: a
    // 20-character text gives 20.
    Picture pic =
        c.picture.value_or(Picture{Picture::Kind::Text, static_cast<int>(c.var.size()), false});
    // shownValue is told whether the learner can type here; a read-only entry counts as mere
    // display, like a text field.
    const bool typedInto = c.spec->kind == ControlKind::Entry && !c.spec->readOnly;
    return shownValue(pic, c.var, typedInto);
}

// A layout as a fatal error names it: its name and the module's layout key it belongs to.
std::string qualifiedName(const Layout& layout) {
    std::string name(layout.name);
    if (!layout.key.empty()) name += " in " + std::string(layout.key);
    return name;
}

// Climbs from the control through its parents until the index is -1. One hidden ancestor is enough
// to hide it, while its own flag stays as it was and counts again once the ancestor is shown.
bool effectiveVisible(const WindowModel& w, int i) {
    for (; i >= 0; i = w.controls[static_cast<std::size_t>(i)].parent) {
        if (w.controls[static_cast<std::size_t>(i)].hiddenSelf) return false;
    }
    return true;
}

// Works like effectiveVisible, over the disabled flags: a control inside a disabled group is
// disabled even if its own flag is clear.
bool effectiveEnabled(const WindowModel& w, int i) {
    for (; i >= 0; i = w.controls[static_cast<std::size_t>(i)].parent) {
        if (w.controls[static_cast<std::size_t>(i)].disabledSelf) return false;
    }
    return true;
}

// Reads the variable into the control's own state, as redisplay does.
void loadFromVariable(WindowModel& w, int i) {
    auto& c = w.controls[static_cast<std::size_t>(i)];
    switch (c.spec->kind) {
        case ControlKind::Entry:
            c.text = shownText(c);
            // The typed text has just been replaced, so the entry may follow its shared variable
            // again; refreshSharedEntry leaves an edited entry alone.
            c.edited = false;
            break;
        case ControlKind::Check:
            // An unbound or text variable leaves the box unchecked; a number checks it when it is
            // not zero.
            c.checked = c.var.isNumber() && c.var.number() != 0;
            break;
        case ControlKind::Option: {
            // 0 stays when no radio carries the variable's value.
            c.choice = 0;
            std::string value(c.var.kind() == Var::Kind::Text ? c.var.text() : std::string_view{});
            // Radio values are texts, so a number is compared in its decimal form: 7 becomes "7"
            // and does not match a radio with the value "07". A text variable loses its padding
            // first, so "2   " matches "2".
            if (c.var.isNumber()) value = std::to_string(c.var.number());
            value = trimBoth(value);
            // The loop runs on after a match, so of two radios with the same value the later one
            // is chosen.
            for (const int r : w.inside[static_cast<std::size_t>(i)]) {
                if (w.control(r).spec->kind == ControlKind::Radio &&
                    w.control(r).spec->value == value)
                    c.choice = radioNumber(w, r);
            }
            break;
        }
        case ControlKind::Text:
            if (c.var.kind() != Var::Kind::None) {
                // Notes the raw bytes this field was last read with, so that refreshTextField can
                // tell a change without formatting the value.
                c.lastRaw.assign(static_cast<const char*>(c.var.address()), c.var.size());
            }
            break;
        default:
            break;
    }
}

// Builds the view afresh from the model and changes nothing. An entry shows its stored text, so a
// changed variable appears there only after loadFromVariable; a text field is formatted from the
// variable at each call.
ControlView viewOf(const WindowModel& w, int i) {
    const auto& c = w.controls[static_cast<std::size_t>(i)];
    ControlView v;
    switch (c.spec->kind) {
        case ControlKind::Entry:
            v.text = c.text;
            break;
        case ControlKind::Text:
            v.text = shownText(c);
            break;
        default:
            v.text = std::string(c.spec->text);
            break;
    }
    v.visible = effectiveVisible(w, i);
    v.enabled = effectiveEnabled(w, i);
    v.checked = c.checked;
    v.choice = c.choice;
    // A radio is checked where its option's choice is it: what every system shows.
    if (c.spec->kind == ControlKind::Radio)
        v.checked = c.parent >= 0 && w.control(c.parent).choice == radioNumber(w, i);
    return v;
}

// Collects the keys the window system must report for this window. The result is the full list
// each time, not an addition to an earlier one.
std::vector<int> keyBindings(const WindowModel& w) {
    std::vector<int> keys = w.alertKeys;
    if (w.layout->kind != WindowKind::Plain) {
        keys.insert(keys.end(), {key::NextChild, key::PreviousChild, key::CloseChild});
    }
    for (const auto& c : w.controls) {
        if (c.spec->kind == ControlKind::Button && c.spec->key != 0) keys.push_back(c.spec->key);
    }
    if (soleWayOut(w) >= 0) keys.push_back(key::Esc);
    // std::unique drops only neighbouring duplicates, hence the sort first; a code that is both an
    // alert key and a button's key is then listed once.
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

}  // namespace

// --- the model's rules

int soleWayOut(const WindowModel& w) {
    // Gives the index of the only button in a window without a system menu, which keyBindings ties
    // to Esc. With a system menu, no button or a second button the result is -1. Hidden and
    // disabled buttons count as well.
    if (w.layout->systemMenu) return -1;
    int button = -1;
    for (int i = 0; i < static_cast<int>(w.controls.size()); ++i) {
        if (w.control(i).spec->kind != ControlKind::Button) continue;
        if (button >= 0) return -1;
        button = i;
    }
    return button;
}

// Counts the option's radios from 1 in layout order: if controls 5, 6 and 7 are radios with parent
// 4, control 6 has number 2. The result is 0 for a control without a parent or one that is no
// radio, the same 0 that `choice` holds when nothing is chosen.
int radioNumber(const WindowModel& w, int radio) {
    const int option = w.control(radio).parent;
    if (option < 0) return 0;
    int n = 0;
    for (int i = 0; i < static_cast<int>(w.controls.size()); ++i) {
        const auto& c = w.control(i);
        if (c.spec->kind == ControlKind::Radio && c.parent == option) {
            ++n;
            if (i == radio) return n;
        }
    }
    return 0;
}

bool canTakeFocus(const WindowModel& w, int i) {
    // The range test comes first, so that -1 or an index past the end is turned down before
    // control(i) is reached.
    return i >= 0 && i < static_cast<int>(w.controls.size()) &&
           takesFocus(w.control(i).spec->kind) && effectiveVisible(w, i) && effectiveEnabled(w, i);
}

// Sends a control's view if it changed, then does the same for the controls inside it, since
// hiding or disabling a group, or a new choice in an option, alters their views too. A window that
// is not open sends nothing; open builds its views itself.
void Runtime::Impl::syncControl(WindowModel& w, int index) {
    if (!w.isOpen) return;
    ControlView v = viewOf(w, index);
    auto& c = w.control(index);
    if (v != c.shown) {
        // remember compares the new text with the old `shown` and then replaces it, so the update
        // below already sends the new view.
        remember(w, c, std::move(v));
        ws.updateControl(w.id, index, c.shown);
    }
    for (int inner : w.inside[static_cast<std::size_t>(index)])
        syncControl(w, inner);
}

void Runtime::Impl::syncFields(WindowModel& w, int first, int last) {
    // Field numbers start at 1 and the last slot of indexOfField is the highest field, so any
    // range is cut to what the layout has. Numbers in between without a control are skipped.
    first = std::max(first, 1);
    last = std::min(last, static_cast<int>(w.indexOfField.size()) - 1);
    for (int f = first; f <= last; ++f) {
        if (const int i = w.index(f); i >= 0) syncControl(w, i);
    }
}

void Runtime::Impl::setEnabled(WindowModel& w, bool enable) {
    // Disabling is counted, not just switched: a frame disabled by plain windows on two threads
    // stands at 2, and at 1 once the first of them has closed. Each disable therefore needs
    // exactly one matching enable.
    w.disableCount += enable ? -1 : 1;
    tellInputStates();
}

bool Runtime::Impl::takesInput(const WindowModel& w) const {
    if (!w.enabled()) return false;
    // An MDI child takes input only while the frame is enabled as well; without a frame its own
    // state decides.
    return w.layout->kind != WindowKind::MdiChild || !frame || frame->enabled();
}

void Runtime::Impl::tellInputStates() {
    // The frame's state reaches every child inside it, so all open windows are looked at.
    for (auto& w : openWindows) {
        const bool takes = takesInput(*w);
        // Only a change is sent. shownTakingInput holds what the window system was last told,
        // which open sets first.
        if (takes == w->shownTakingInput) continue;
        w->shownTakingInput = takes;
        ws.setWindowEnabled(w->id, takes);
    }
}

void expectOwnThread([[maybe_unused]] const WindowModel& w) {
    // The check lives in an assert, so a build with NDEBUG drops it; the parameter is then unused,
    // hence the attribute.
    assert(w.thread == w.rt->callingThread() && "a window called from a thread not its own");
}

// --- Window

Window::Window(const Layout& layout, std::initializer_list<Var> vars) {
    Runtime::Impl& rt = currentImpl();
    model_ = std::make_shared<WindowModel>();
    WindowModel& w = *model_;
    w.rt = &rt;
    // Layout and control specs are kept by pointer, and each Var points at the program's variable,
    // so all of them must outlive the window.
    w.layout = &layout;
    w.title = std::string(layout.title);  // layouts hold their texts in UTF-8
    w.thread = rt.callingThread();
    const auto n = layout.controls.size();
    w.controls.resize(n);
    int maxField = 0;
    for (const auto& spec : layout.controls)
        maxField = std::max(maxField, spec.field);
    // Slot 0 stays unused and gaps hold -1: fields 1, 2 and 5 make six slots, of which 0, 3 and 4
    // are -1.
    w.indexOfField.assign(static_cast<std::size_t>(maxField) + 1, -1);
    w.inside.resize(n);
    w.announced = announcedControls(layout);
    auto var = vars.begin();
    for (std::size_t i = 0; i < n; ++i) {
        const ControlSpec& spec = layout.controls[i];
        ControlState& c = w.controls[i];
        c.spec = &spec;
        if (spec.field > 0)
            w.indexOfField[static_cast<std::size_t>(spec.field)] = static_cast<int>(i);
        // A parent must stand before its children in the layout. One that comes later still has -1
        // in indexOfField here, and the control would be taken as having no parent.
        if (spec.parent > 0 && spec.parent <= maxField) {
            c.parent = w.indexOfField[static_cast<std::size_t>(spec.parent)];
            if (c.parent >= 0)
                w.inside[static_cast<std::size_t>(c.parent)].push_back(static_cast<int>(i));
        }
        c.hiddenSelf = spec.hidden;
        c.disabledSelf = spec.disabled;
        if (!spec.picture.empty()) c.picture = Picture::parse(spec.picture);
        if (spec.bound) {
            // Bound controls take the variables strictly in layout order, and the numbers must
            // match exactly. The code below counts on rt.fail not returning, since `var` is then
            // at the end of the list.
            if (var == vars.end()) {
                rt.fail("Too few variables for the window " + qualifiedName(layout));
            }
            c.var = *var++;
        }
    }
    if (var != vars.end()) rt.fail("Too many variables for the window " + qualifiedName(layout));
    // A second pass, because an option looks for its choice among the radios inside it, and those
    // come after it in the layout.
    for (std::size_t i = 0; i < n; ++i) {
        loadFromVariable(w, static_cast<int>(i));
        ControlState& c = w.controls[i];
        const bool text = c.spec->kind == ControlKind::Text;
        if ((!text && c.spec->kind != ControlKind::Entry) || c.var.kind() == Var::Kind::None)
            continue;
        if (text) w.textFields.push_back(static_cast<int>(i));
        // A global such as the shared base may change on any thread; an entry showing one
        // follows it too, so that no window shows one base while another is in force.
        c.shared = w.thread == nullptr || !w.thread->onStack(c.var.address());
    }
}

Window::~Window() {
    // Leaving the scope of a Window that is still open closes it, which also enables the windows
    // it had disabled.
    if (model_->isOpen) model_->rt->closeWindow(*model_);
}

void Window::open() {
    expectOwnThread(*model_);
    WindowModel& w = *model_;
    Runtime::Impl& rt = *w.rt;
    // Opening twice does nothing. All checks come before the first change to the model, so a
    // refused window has neither disabled another nor been entered in a list.
    if (w.isOpen) return;
    ThreadRec& thread = *w.thread;
    if (w.layout->kind == WindowKind::MdiChild) {
        // closeDown waits on the frame's thread and drops the items it takes there, so a child
        // living on that thread would not get its CloseDown event.
        if (rt.frame && rt.frame->thread == &thread) {
            rt.fail("An MDI child window cannot open on the frame's thread (" +
                    qualifiedName(*w.layout) + ")");
        }
        // During closing down a child may find the frame already gone; it is still let in and is
        // sent CloseDown at once, further down.
        if (!rt.frame && !rt.closingDown) {
            rt.fail("An MDI child window needs an open frame (" + qualifiedName(*w.layout) +
                    ")");
        }
    }
    if (w.layout->kind == WindowKind::Frame && rt.frame) {
        rt.fail("The program has a frame already (" + qualifiedName(*w.layout) + ")");
    }
    // Past the system's window limit the window could not be made and the program would
    // end with every learner's work in it: say so and open nothing instead.
    if (w.layout->kind != WindowKind::Frame &&
        rt.systemWindows + systemWindowsOf(*w.layout) > rt.options.windowBudget) {
        // With a budget of 1000 and 980 in use, a layout of 19 controls needs 20 and still fits,
        // while one of 20 controls needs 21 and is refused. The flag makes run return at once, so
        // the caller needs no check of its own.
        w.refused = true;
        rt.ws.notice(kTooManyWindows);
        return;
    }
    // closeWindow gives back the same amount.
    rt.systemWindows += systemWindowsOf(*w.layout);
    // A second window on a thread disables the first; a plain one on an MDI child's
    // thread disables the frame too.
    if (!thread.windows.empty()) {
        // The new window is not in the thread's list yet, so back() is the one beneath it.
        // Whatever is disabled here goes into disabledByMe, from which closeWindow enables exactly
        // those windows again.
        auto below = thread.windows.back();
        rt.setEnabled(*below, false);
        w.disabledByMe.push_back(below);
        if (w.layout->kind == WindowKind::Plain &&
            thread.windows.front()->layout->kind == WindowKind::MdiChild && rt.frame) {
            rt.setEnabled(*rt.frame, false);
            w.disabledByMe.push_back(rt.frame);
        }
    }
    {
        // The timers and the clock walk openWindows under queueMutex from other threads, so the
        // window must appear in the lists and queues under that lock.
        std::lock_guard q(rt.queueMutex);
        w.id = rt.nextWindowId++;
        w.isOpen = true;
        rt.openWindows.push_back(model_);
        rt.routes[w.id] = &thread;
        thread.windows.push_back(model_);
        if (w.layout->kind == WindowKind::Frame) rt.frame = model_;
        // closeDownSent is set along with the event, so that the loop in closeDown does not send a
        // second one.
        if (rt.closingDown && w.layout->kind != WindowKind::Frame) {
            // Too late to live: the frame is closing.
            w.closeDownSent = true;
            rt.push(thread, Item{Item::Kind::Posted, w.id, {}, EventCode::CloseDown});
        }
    }
    WindowView view;
    view.id = w.id;
    view.layout = w.layout;
    view.title = w.title;
    // A plain window opened over another window of its thread belongs to that one (the
    // calculator's help); every other window belongs to the frame.
    const bool overOwn = w.layout->kind == WindowKind::Plain && thread.windows.size() > 1;
    // The window itself is already in the list, so the one beneath it is the last but one.
    if (overOwn) {
        view.parent = thread.windows[thread.windows.size() - 2]->id;
    } else if (w.layout->kind != WindowKind::Frame && rt.frame) {
        view.parent = rt.frame->id;
    }
    view.placedOver = view.parent;
    // Without a parent, as for the frame, the window is placed over the one active last, if there
    // is one.
    if (view.placedOver == 0 && !rt.activations.empty())
        view.placedOver = rt.activations.back().window;
    for (int i = 0; i < static_cast<int>(w.controls.size()); ++i) {
        // `shown` starts as exactly what the opening view carries; later updates are measured
        // against it.
        w.controls[static_cast<std::size_t>(i)].shown = viewOf(w, i);
        view.controls.push_back(w.controls[static_cast<std::size_t>(i)].shown);
    }
    view.focus = w.focus;
    w.shownTakingInput = rt.takesInput(w);
    view.enabled = w.shownTakingInput;
    view.keys = keyBindings(w);
    view.opensActive = opensActive(*w.layout);
    // The window system must know the id before anything else names it: activate sends it right
    // away, and shared fields may be updated after any later event.
    rt.ws.openWindow(view);
    rt.registerSharedFields(w);
    if (view.opensActive) rt.activate(w);
}

void Window::run(const Handler& handler) {
    expectOwnThread(*model_);
    WindowModel& w = *model_;
    Runtime::Impl& rt = *w.rt;
    if (w.refused) return;
    if (!w.isOpen)
        rt.fail("Event loop of a window that is not open (" + qualifiedName(*w.layout) + ")");
    // A handler may run a further loop on the same window; the outer handler is put back when that
    // loop ends.
    const Handler* outer = w.handler;
    w.handler = &handler;
    w.loopEnded = false;
    // Reads all variables again, as the program may have changed them since the constructor did.
    redisplay(0, 0);
    giveFirstFocus(rt, w);
    rt.dispatch(w, Event{EventCode::OpenWindow, 0, 0});
    flushSelected(rt, w);
    // The loop ends once a handler returned Break or the window was closed. After a Break the
    // window stays open until close or the destructor.
    while (w.alive()) {
        Item item = rt.nextItem(*w.thread);
        processItem(rt, w, item);
    }
    w.handler = outer;
}

void Window::close() {
    expectOwnThread(*model_);
    if (model_->isOpen) model_->rt->closeWindow(*model_);
}

const Event& Window::event() const {
    // The reference is to the model's current event, which the next dispatch on this window
    // overwrites; copy it to keep it longer.
    expectOwnThread(*model_);
    return model_->current;
}

int Window::selectedRadio(int field) const {
    expectOwnThread(*model_);
    const int i = model_->index(field);
    // The result is the radio's number within its option, counted from 1, and not the variable's
    // value. It is 0 for an unknown field or when nothing is chosen.
    return i < 0 ? 0 : model_->controls[static_cast<std::size_t>(i)].choice;
}

void Window::redisplay(int first, int last) {
    expectOwnThread(*model_);
    WindowModel& w = *model_;
    // redisplay(0, 0) means all fields, redisplay(5, 0) field 5 alone and redisplay(0, 3) fields 1
    // to 3. Text typed into an entry of the range is replaced by its variable's value.
    if (first == 0 && last == 0) last = std::numeric_limits<int>::max();
    if (last < first) last = first;
    first = std::max(first, 1);
    last = std::min(last, static_cast<int>(w.indexOfField.size()) - 1);
    for (int f = first; f <= last; ++f) {
        if (const int i = w.index(f); i >= 0) loadFromVariable(w, i);
    }
    w.rt->syncFields(w, first, last);
}

void Window::focus(int field) {
    expectOwnThread(*model_);
    WindowModel& w = *model_;
    const int i = w.index(field);
    // Only the kind of control is checked, so a hidden or disabled one is accepted too.
    if (i < 0 || !takesFocus(w.controls[static_cast<std::size_t>(i)].spec->kind)) return;
    w.focusMovedByProgram = true;
    if (w.focus != i) {
        w.focus = i;
        // The selection event is left pending only when the focus really moves. Before opening,
        // the new focus is just stored and goes out with the opening view.
        w.pendingSelected = i;
    }
    if (w.isOpen) w.rt->ws.setFocus(w.id, i, true);
}

int Window::random(int low, int high) {
    return rt::random(low, high);
}

namespace {
// Sets `flag` of fields first..last (last 0: first alone) and shows what that changed.
void setRange(WindowModel& w, int first, int last, bool ControlState::*flag, bool value) {
    // Unlike in redisplay, 0, 0 does not mean all fields here: last becomes 0, first becomes 1,
    // and the loop does not run.
    if (last == 0 || last < first) last = first;
    first = std::max(first, 1);
    last = std::min(last, static_cast<int>(w.indexOfField.size()) - 1);
    for (int f = first; f <= last; ++f) {
        if (const int i = w.index(f); i >= 0) w.control(i).*flag = value;
    }
    w.rt->syncFields(w, first, last);
}
}  // namespace

void Window::enable(int first, int last) {
    expectOwnThread(*model_);
    // Clears only the controls' own flags; one inside a disabled group stays disabled until the
    // group is enabled.
    setRange(*model_, first, last, &ControlState::disabledSelf, false);
}
void Window::disable(int first, int last) {
    expectOwnThread(*model_);
    setRange(*model_, first, last, &ControlState::disabledSelf, true);
}
void Window::hide(int first, int last) {
    expectOwnThread(*model_);
    setRange(*model_, first, last, &ControlState::hiddenSelf, true);
}
void Window::show(int first, int last) {
    expectOwnThread(*model_);
    setRange(*model_, first, last, &ControlState::hiddenSelf, false);
}

void Window::setTitle(std::string_view title) {
    expectOwnThread(*model_);
    WindowModel& w = *model_;
    // Titles come in as Windows-1252 bytes but are kept and compared in UTF-8, as the layout's
    // title is.
    std::string utf8 = toUtf8(title);
    if (utf8 == w.title) return;
    w.title = std::move(utf8);
    if (w.isOpen) w.rt->ws.setTitle(w.id, w.title);
}

void Window::alertKey(int code) {
    expectOwnThread(*model_);
    WindowModel& w = *model_;
    // A code already listed changes nothing, so repeated calls cost no new key list.
    if (std::find(w.alertKeys.begin(), w.alertKeys.end(), code) != w.alertKeys.end()) return;
    w.alertKeys.push_back(code);
    if (w.isOpen) w.rt->ws.setKeyBindings(w.id, keyBindings(w));
}

// --- after each event

void Runtime::Impl::dispatch(WindowModel& w, Event ev) {
    // Set before the handler runs, so that event() answers with this event inside it.
    w.current = ev;
    if (w.handler != nullptr && (*w.handler)(ev) == Loop::Break) w.loopEnded = true;
    // Must run before announce: it is what finds the changed texts and marks them through
    // remember.
    afterEvent(*w.thread);
    const int at = ev.code == EventCode::Accepted ? w.index(ev.field) : -1;
    announce(w, at >= 0 && w.control(at).spec->kind == ControlKind::Button);
}

void Runtime::Impl::remember(WindowModel& w, ControlState& c, ControlView v) {
    // Only a changed text counts, not a change of visibility or enabling. The comparison needs the
    // old view, so it precedes the assignment.
    if (c.spec->announce > 0 && v.text != c.shown.text) {
        c.unannounced = true;
        if (std::find(toAnnounce.begin(), toAnnounce.end(), &w) == toAnnounce.end())
            toAnnounce.push_back(&w);
    }
    c.shown = std::move(v);
}

void Runtime::Impl::announce(WindowModel& w, bool command) {
    // After a button the window is looked at even if no text changed, so that the learner hears a
    // result that came out the same.
    if (command && std::find(toAnnounce.begin(), toAnnounce.end(), &w) == toAnnounce.end())
        toAnnounce.push_back(&w);
    if (toAnnounce.empty()) return;
    // In opening order, as window numbers go.
    std::vector<WindowModel*> due;
    // Swapping empties the shared list at once, so marks made later belong to the next round.
    due.swap(toAnnounce);
    std::sort(due.begin(), due.end(),
              [](const WindowModel* a, const WindowModel* b) { return a->id < b->id; });
    for (WindowModel* open : due) {
        if (!open->isOpen) continue;
        const bool all = command && open == &w;
        std::vector<int> heard;
        for (int i : open->announced) {
            ControlState& c = open->control(i);
            // After a button in this window all its announced fields are read, except those marked
            // for changes only; elsewhere just the changed ones.
            const bool now = (all && !c.spec->announceChangesOnly) || c.unannounced;
            // Cleared even if the field is hidden or blank now, so an old change is not read out
            // when the field reappears.
            c.unannounced = false;
            if (now && c.shown.visible && !withoutPadding(c.shown.text).empty()) heard.push_back(i);
        }
        if (!heard.empty()) ws.announce(open->id, heard);
    }
}

void Runtime::Impl::refreshTextField(WindowModel& w, int index) {
    auto& c = w.controls[static_cast<std::size_t>(index)];
    const std::string_view raw(static_cast<const char*>(c.var.address()), c.var.size());
    // Equal bytes end it before any formatting. Changed bytes may still give the same view, and
    // then nothing is sent either.
    if (raw == c.lastRaw) return;
    c.lastRaw.assign(raw);
    ControlView v = viewOf(w, index);
    if (v != c.shown) {
        remember(w, c, std::move(v));
        ws.updateControl(w.id, index, c.shown);
    }
}

void Runtime::Impl::afterEvent(const ThreadRec& ran) {
    // Text fields follow their variables in every enabled window; other controls only
    // when the program asks for a redisplay. A handler changes only its own thread's
    // locals and the shared variables, so that is all there is to look at.
    for (auto& w : ran.windows) {
        if (!w->enabled()) continue;
        for (int i : w->textFields)
            refreshTextField(*w, i);
    }
    for (auto& v : sharedVariables) {
        const std::string_view raw(static_cast<const char*>(v.address), v.size);
        // A variable is skipped only if its bytes are unchanged and every field showing it had
        // caught up. If one was passed over, allCurrent stays false and the next event tries
        // again.
        if (v.allCurrent && raw == v.lastRaw) continue;
        v.lastRaw.assign(raw);
        v.allCurrent = true;
        for (auto [w, i] : v.fields) {
            if (!w->enabled()) {
                v.allCurrent = false;  // it catches up after a later event
                continue;
            }
            if (w->control(i).spec->kind == ControlKind::Entry) {
                // The thread that changed it shows its own entries as it means to (the
                // learner's "07" stays "07"); every other window follows.
                if (w->thread != &ran && !refreshSharedEntry(*w, i)) v.allCurrent = false;
            } else {
                refreshTextField(*w, i);
            }
        }
    }
}

// Returns whether the entry is up to date; false makes afterEvent keep the variable open for
// another try.
bool Runtime::Impl::refreshSharedEntry(WindowModel& w, int index) {
    ControlState& c = w.control(index);
    if (c.edited) return false;  // the learner is typing in it; it follows once left
    loadFromVariable(w, index);
    ControlView v = viewOf(w, index);
    if (v != c.shown) {
        remember(w, c, std::move(v));
        ws.updateControl(w.id, index, c.shown);
    }
    return true;
}

void Runtime::Impl::registerSharedFields(WindowModel& w) {
    for (int i = 0; i < static_cast<int>(w.controls.size()); ++i) {
        const ControlState& c = w.control(i);
        if (!c.shared) continue;
        // Fields showing the same address share one record, so the variable is compared once
        // however many windows show it.
        auto it =
            std::find_if(sharedVariables.begin(), sharedVariables.end(),
                         [&](const SharedVariable& v) { return v.address == c.var.address(); });
        if (it == sharedVariables.end()) {
            sharedVariables.push_back({c.var.address(), c.var.size(), {}, false, {}});
            it = std::prev(sharedVariables.end());
        }
        // The record holds a plain pointer to the model, which is why closeWindow must call
        // unregisterSharedFields.
        it->fields.emplace_back(&w, i);
        // Makes the next afterEvent visit the new field even if the variable's bytes have not
        // changed since.
        it->allCurrent = false;
    }
}

void Runtime::Impl::unregisterSharedFields(WindowModel& w) {
    for (auto& v : sharedVariables) {
        std::erase_if(v.fields, [&](const auto& f) { return f.first == &w; });
    }
    std::erase_if(sharedVariables, [](const SharedVariable& v) { return v.fields.empty(); });
}

// --- activation and closing

WindowModel* Runtime::Impl::activeWindow() const {
    if (activations.empty()) return nullptr;
    for (const auto& w : openWindows) {
        if (w->id == activations.back().window) return w.get();
    }
    return nullptr;
}

void Runtime::Impl::activate(WindowModel& w) {
    // With nothing active before, thread 0 stands in, and becomeActive then sends no GainFocus.
    const Activation before = activations.empty() ? Activation{0, 0} : activations.back();
    if (before.window == w.id) return;
    becomeActive(w, before.thread);
}

void Runtime::Impl::refuseActivation() {
    // Leaves the order as it is and tells the window system once more which window is active, or 0
    // for none.
    ws.activateWindow(activations.empty() ? 0 : activations.back().window);
}

void Runtime::Impl::becomeActive(WindowModel& w, int previousThread) {
    // Removing the old entry before adding the new one keeps each window in the list once, with
    // the active one last.
    std::erase_if(activations, [&](const Activation& a) { return a.window == w.id; });
    activations.push_back({w.id, w.thread->number});
    ws.activateWindow(w.id);
    // Going from a window of thread 2 to one of thread 3 queues GainFocus; moving between two
    // windows of the same thread does not.
    if (previousThread != 0 && previousThread != w.thread->number) {
        // GainFocus is the window's own event; queue it so it arrives on its thread.
        std::lock_guard q(queueMutex);
        push(*w.thread, Item{Item::Kind::Posted, w.id, {}, EventCode::GainFocus});
    }
}

void Runtime::Impl::sendToBack(WindowModel& child) {
    // Behind every other child, but not behind the frame or a plain window: the order in
    // which windows were active is also the order in which they take over on closing.
    const auto own = std::find_if(activations.begin(), activations.end(),
                                  [&](const Activation& a) { return a.window == child.id; });
    if (own == activations.end()) return;
    const Activation moved = *own;
    activations.erase(own);
    auto firstChild = activations.begin();
    for (; firstChild != activations.end(); ++firstChild) {
        const auto it = std::find_if(openWindows.begin(), openWindows.end(),
                                     [&](const auto& p) { return p->id == firstChild->window; });
        if (it != openWindows.end() && (*it)->layout->kind == WindowKind::MdiChild) break;
    }
    // From frame, A, B, C, sending C back gives frame, C, A, B: C is now the last of the children
    // to take over.
    activations.insert(firstChild, moved);
    ws.lowerWindow(child.id);
}

void Runtime::Impl::closeWindow(WindowModel& w) {
    if (!w.isOpen) return;
    // When the active window closes, the one active before it takes over, else the frame.
    const bool wasActive = !activations.empty() && activations.back().window == w.id;
    // The successor is sought while both lists are still complete, from the most recently active
    // window backwards.
    WindowModel* next = nullptr;
    if (wasActive) {
        for (auto it = activations.rbegin(); it != activations.rend() && next == nullptr; ++it) {
            for (auto& p : openWindows) {
                if (p->id == it->window && p.get() != &w) next = p.get();
            }
        }
        if (next == nullptr && frame && frame.get() != &w) next = frame.get();
    }
    ws.closeWindow(w.id);
    systemWindows -= systemWindowsOf(*w.layout);
    // Both this and the next line drop plain pointers to the model, which must not stay behind
    // once it may be destroyed.
    unregisterSharedFields(w);
    std::erase(toAnnounce, &w);
    // The lists may hold the last owners of the model apart from the caller; this copy keeps `w`
    // valid to the end of the method.
    std::shared_ptr<WindowModel> keep;
    {
        std::lock_guard q(queueMutex);
        w.isOpen = false;
        for (auto& p : openWindows) {
            if (p.get() == &w) keep = p;
        }
        std::erase_if(openWindows, [&](const auto& p) { return p.get() == &w; });
        routes.erase(w.id);
        std::erase_if(w.thread->windows, [&](const auto& p) { return p.get() == &w; });
        // The frame's thread may be waiting in closeDown for this window; the item wakes it so
        // that it looks at isOpen again.
        if (closingDown && frame && frame.get() != &w) {
            push(*frame->thread, Item{Item::Kind::WindowClosed, frame->id, {}, EventCode::None});
        }
    }
    // Enabled before the successor is activated, as that is often the very window this one had
    // disabled.
    for (auto& other : w.disabledByMe)
        setEnabled(*other, true);
    w.disabledByMe.clear();
    if (frame.get() == &w) frame.reset();
    std::erase_if(activations, [&](const Activation& a) { return a.window == w.id; });
    if (next != nullptr) {
        // Passing the closing window's thread makes GainFocus go out only if the successor lives
        // on another thread.
        becomeActive(*next, w.thread->number);
    } else if (wasActive) {
        ws.activateWindow(0);
    }
}

void Runtime::Impl::closeDown() {
    // Set first, because open and closeWindow act on it from now on. A frame must be open, as it
    // is dereferenced below.
    closingDown = true;
    ws.closingDown();
    WindowModel& f = *frame;
    for (;;) {
        // Shared ownership keeps the model alive, so that isOpen can still be read after its own
        // thread has closed and released it.
        std::shared_ptr<WindowModel> next;
        for (auto& w : openWindows) {
            // A window beneath another one is disabled and passed over; when the upper one closes
            // it is enabled again, and a later round finds it.
            if (w.get() != &f && w->enabled() && !w->closeDownSent) {
                next = w;
                break;
            }
        }
        if (!next) return;
        next->closeDownSent = true;
        {
            std::lock_guard q(queueMutex);
            push(*next->thread, Item{Item::Kind::Posted, next->id, {}, EventCode::CloseDown});
        }
        // One at a time: wait until that window has closed.
        while (next->isOpen) {
            Item item = nextItem(*f.thread);
            (void)item;  // the frame takes no input while it closes
        }
    }
}

Runtime::Snapshot Runtime::snapshot() const {
    // The program lock keeps the models still while they are copied, so the windows in a snapshot
    // fit together.
    std::lock_guard lock(impl_->programLock);
    Snapshot s;
    for (const auto& w : impl_->openWindows) {
        WindowView view;
        view.id = w->id;
        view.layout = w->layout;
        view.title = w->title;
        // What the runtime holds each control to show: a disabled window's text fields
        // catch up with their variables only after a later event.
        for (const auto& c : w->controls)
            view.controls.push_back(c.shown);
        view.focus = w->focus;
        view.enabled = impl_->takesInput(*w);  // a child of a disabled frame takes none either
        view.keys = keyBindings(*w);
        s.windows.push_back(std::move(view));
    }
    if (!impl_->activations.empty()) s.active = impl_->activations.back().window;
    return s;
}

}  // namespace tornavik::rt
