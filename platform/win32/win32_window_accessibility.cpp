// What a screen reader hears of a window: the runtime's words for each control (its role,
// name, value and description, the label that names it), the child order it reads in (the
// runtime's reading order), and the announcements after a command.

#include "platform/win32/win32_window.h"

#include "platform/win32/accessibility.h"
#include "platform/win32/text.h"
#include "platform/win32/text_metrics.h"
#include "platform/win32/window_classes.h"
#include "runtime/control_geometry.h"

namespace tornavik::win32 {

// Labels and reading order are decided where the controls stand at 100 %, in dialogue
// units of the window's font, so a screen of another scale reads the window alike.
rt::AccessibleWindow Win32Window::accessible() const {
    const DialogUnits logical(base_, 96);
    return rt::AccessibleWindow{*layout_, views_, logicalRects_, logical.x(8), logical.y(4)};
}

void Win32Window::setUpAccessibility() {
    logicalRects_ = rt::controlRects(*layout_, Win32TextMetrics(96));
    labels_ = rt::labelsOf(accessible());
}

// A Windows reader reads a window's children in the system's child order: the runtime's
// reading order (a captioned group's controls where the group stands), then what a reader
// is not given now; the containers come after all of them, beneath what they hold
// (buildControls makes them last).
std::vector<int> Win32Window::readersOrder() const {
    const rt::AccessibleWindow readable = accessible();
    std::vector<int> order;
    std::vector<bool> placed(static_cast<std::size_t>(controlCount()), false);
    const auto add = [&](const auto& self, int group) -> void {
        for (int i : rt::readingOrder(readable, group)) {
            placed[static_cast<std::size_t>(i)] = true;
            const auto kind = layout_->controls[static_cast<std::size_t>(i)].kind;
            if (!isContainer(kind)) order.push_back(i);
            if (rt::isCaptionedGroup(layout_->controls[static_cast<std::size_t>(i)]))
                self(self, i);
        }
    };
    add(add, -1);
    for (int i = 0; i < controlCount(); ++i) {
        if (!placed[static_cast<std::size_t>(i)] &&
            !isContainer(layout_->controls[static_cast<std::size_t>(i)].kind))
            order.push_back(i);
    }
    return order;
}

// A control came to be read, or went: once the run of changes is through (kReorder), only
// those out of place move, each just after the one before it.
void Win32Window::reorderSoon() {
    if (reorderPosted_ || hwnd_ == nullptr) return;
    reorderPosted_ = PostMessageW(hwnd_, kReorder, 0, 0) != FALSE;
}

void Win32Window::orderForReaders() {
    reorderPosted_ = false;
    std::vector<int> order = readersOrder();
    if (order == readOrder_) return;
    HWND after = nullptr;
    for (int i : order) {
        HWND c = control(i);
        if (c == nullptr) continue;
        if (GetWindow(c, GW_HWNDPREV) != after)
            SetWindowPos(c, after != nullptr ? after : HWND_TOP, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        after = c;
    }
    readOrder_ = std::move(order);
}

rt::AccessibleRole Win32Window::accessibleRole(int index) const {
    if (index < 0 || index >= controlCount()) return rt::AccessibleRole::None;
    return rt::accessibleRole(*layout_, index, views_[static_cast<std::size_t>(index)]);
}

std::string Win32Window::accessibleName(int index) const {
    if (index < 0) return std::string(rt::windowName(*layout_, title_));
    if (index >= controlCount()) return {};
    return rt::accessibleName(accessible(), labels_, index);
}

std::string Win32Window::accessibleValue(int index) const {
    if (index < 0 || index >= controlCount()) return {};
    return rt::accessibleValue(accessible(), index);
}

std::string Win32Window::accessibleDescription(int index) const {
    if (index < 0 || index >= controlCount()) return {};
    return rt::accessibleDescription(accessible(), index);
}

bool Win32Window::accessibleNow(int index) const {
    return index >= 0 && index < controlCount() && rt::announced(accessible(), index);
}

bool Win32Window::readAsDialog() const {
    return kind_ == rt::WindowKind::Plain && layout_->border != rt::Border::None;
}

// Control `index` shows another text: a reader that keeps the names it was told hears
// that the names which put it in, or which it gives as a label, changed too.
void Win32Window::namesChanged(int index) {
    if (labels_.empty()) return;  // before the controls
    for (int i : rt::renamedBy(*layout_, labels_, index)) {
        if (control(i) != nullptr)
            NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, control(i), OBJID_CLIENT, CHILDID_SELF);
    }
}

void Win32Window::announce(const std::vector<int>& indices) {
    if (announcer_ == nullptr) return;
    const std::wstring text = wide(rt::spokenText(accessible(), labels_, indices));
    if (text.empty()) return;
    if (!beenActive_) {
        // A reader speaks what the activation brings (the window's name, the focus) and
        // cuts off what came before it: the window's first words wait for it.
        waiting_ = text;
        return;
    }
    announceThrough(announcer_, text);
}

// The window is active on the screen for the first time (or again): what waited is said
// after the activation's own events, which the system sends as this message ends.
void Win32Window::cameActive() {
    beenActive_ = true;
    if (!waiting_.empty()) PostMessageW(hwnd_, kSayWaiting, 0, 0);
}

}  // namespace tornavik::win32
