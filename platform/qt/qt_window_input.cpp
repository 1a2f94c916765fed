// What the learner does to a window on the screen, reported to the runtime: one function
// per kind of event. Keys the window binds are taken before any control sees them; other
// keys go to Qt as usual, except Tab, whose order is the runtime's.
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include "platform/qt/key_codes.h"
#include "platform/qt/qt_window.h"
#include "runtime/events.h"
#include "runtime/input_rules.h"

namespace tornavik::qt {

void QtWindow::report(rt::Input::Kind kind, int index, int code, std::string text) {
    if (kind == rt::Input::Kind::TextEdited) edited(index, text);
    host_.report(id_, rt::Input{kind, index, code, std::move(text)});
}

bool QtWindow::eventFilter(QObject* watched, QEvent* event) {
    if (closing_) return false;
    switch (event->type()) {
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return onKey(*static_cast<QKeyEvent*>(event));
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
            return onMouse(watched, *static_cast<QMouseEvent*>(event));
        case QEvent::Wheel:
            return !inputEnabled_;
        case QEvent::Shortcut:
            return !inputEnabled_;  // a disabled frame's menu keys do nothing
        case QEvent::FocusIn:
            onFocusIn(watched, *static_cast<QFocusEvent*>(event));
            return false;
        case QEvent::Close:
            return onClose(watched, *event);
        default:
            onWindowChange(watched, *event);
            return false;
    }
}

bool QtWindow::onKey(QKeyEvent& key) {
    const QEvent::Type type = key.type();
    const int code = keyCode(key);
    if (!inputEnabled_) {
        if (type == QEvent::ShortcutOverride) key.accept();  // no menu shortcut either
        return true;
    }
    const auto routed = rt::routeKey(keys_, code);
    if (!routed) {
        // The arrow keys within an option are the runtime's too.
        if (runtimeFocus_ >= 0 && runtimeFocus_ < controlCount()) {
            const auto kind = layout_->controls[static_cast<std::size_t>(runtimeFocus_)].kind;
            if (const int step = rt::groupStep(kind, code); step != 0) {
                if (type == QEvent::KeyPress) report(rt::Input::Kind::GroupStep, runtimeFocus_, step);
                return true;
            }
        }
        return false;  // the control with the focus has it
    }
    switch (routed->kind) {
        case rt::Input::Kind::KeyPressed:
            if (type == QEvent::ShortcutOverride) key.accept();  // ours, not a menu shortcut's
            break;
        case rt::Input::Kind::CloseBox:
            if (type != QEvent::KeyPress) return false;
            break;
        default:
            break;
    }
    if (type == QEvent::KeyPress) host_.report(id_, *routed);
    return true;
}

bool QtWindow::onMouse(QObject* watched, QMouseEvent& mouse) {
    if (!inputEnabled_) return true;
    if (watched == surface_ && mouse.type() != QEvent::MouseButtonRelease) {
        const int code = mouseCode(mouse.button(), mouse.type() == QEvent::MouseButtonDblClick,
                                   mouse.modifiers());
        if (code != 0) report(rt::Input::Kind::MouseClicked, -1, code);
    }
    return false;
}

void QtWindow::onFocusIn(QObject* watched, const QFocusEvent& focusIn) {
    const int index = indexOf(watched);
    // A control of a child window has the keyboard: the window is there for the learner.
    if (index >= 0 && !wasActiveOnScreen_) sayWhatWaited();
    if (index < 0 || index == runtimeFocus_) return;
    const auto reason = focusIn.reason();
    const bool byLearner =
        !applying_ && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                       reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason);
    if (byLearner && inputEnabled_) {
        runtimeFocus_ = index;
        report(rt::Input::Kind::FocusMoved, index);
        return;
    }
    // Back where the runtime has it: a disabled window keeps its focus, and an MDI child
    // that Qt activates gets the runtime's focus, not the one Qt kept.
    QTimer::singleShot(0, this, [this] {
        if (!closing_ && surface_ != nullptr &&
            indexOf(surface_->focusWidget()) != runtimeFocus_)
            focus(runtimeFocus_, false);
    });
}

bool QtWindow::onClose(QObject* watched, QEvent& close) {
    if (watched != outer_) return false;
    close.ignore();  // the runtime closes the window, or not
    if (inputEnabled_) report(rt::Input::Kind::CloseBox);
    return true;
}

// What the desktop does to the window itself: activation, moves, a new native window,
// minimising and maximising.
void QtWindow::onWindowChange(QObject* watched, const QEvent& event) {
    switch (event.type()) {
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
            if (watched == outer_) {
                isActiveOnScreen_ = event.type() == QEvent::WindowActivate;
                if (isActiveOnScreen_) sayWhatWaited();
                host_.scheduleActivationCheck();
            }
            break;
        case QEvent::Move:
        case QEvent::Resize:
            if (watched == centredOver_) centre();
            // Once the window manager's frame is known, placed beside its owner by it.
            if (watched == outer_ && besideOf_ && !besideFramed_ &&
                outer_->frameGeometry() != outer_->geometry()) {
                besideFramed_ = true;
                placeBesideOwner();
            }
            break;
        case QEvent::WinIdChange:
            // A new native window: the window manager must hear the hints again.
            if (watched == outer_ && kind_ == rt::WindowKind::Plain &&
                layout_->border != rt::Border::None) {
                applyLayoutFrameHints();
            }
            break;
        case QEvent::WindowStateChange:
            if (watched == outer_ && kind_ == rt::WindowKind::Plain) keepAllowedState();
            break;
        default:
            break;
    }
}

}  // namespace tornavik::qt
