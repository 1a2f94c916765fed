#include "platform/qt/type_ahead.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>
#include <algorithm>

namespace tornavik::qt {

namespace {
constexpr int kBoundMs = 2000;
}

TypeAhead::TypeAhead(Hooks hooks) : hooks_(std::move(hooks)) {
    bound_.setSingleShot(true);
    bound_.setInterval(kBoundMs);
    connect(&bound_, &QTimer::timeout, this, [this] {
        handled_ = reported_;
        release();
    });
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

void TypeAhead::reported(const rt::Input& in) {
    if (rt::holdsKeysBack(in)) ++reported_;
}

void TypeAhead::caughtUp(std::uint64_t inputs) {
    handled_ = std::max(handled_, inputs);
    release();
}

bool TypeAhead::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease &&
        type != QEvent::ShortcutOverride)
        return false;
    if (delivering_ || (!waiting() && held_.empty())) return false;
    // Widgets only: a key reaches the native window first and is passed on to its widget.
    const auto* widget = qobject_cast<const QWidget*>(watched);
    if (widget == nullptr || !hooks_.ours(widget)) return false;
    if (type == QEvent::ShortcutOverride) {
        event->accept();  // no menu key now: the key waits, and is looked at when it goes
        return true;
    }
    held_.emplace_back(static_cast<QKeyEvent*>(event->clone()));
    if (!bound_.isActive()) bound_.start();
    return true;
}

void TypeAhead::release() {
    while (!waiting() && !held_.empty()) {
        const std::unique_ptr<QKeyEvent> key = std::move(held_.front());
        held_.pop_front();
        deliver(*key);  // may report an input that holds the rest back again
    }
    if (held_.empty()) bound_.stop();
}

void TypeAhead::deliver(QKeyEvent& key) {
    QWidget* target = hooks_.keyboard();
    if (target == nullptr) return;  // no window of the program has the keyboard: as on a desktop
    const bool outer = delivering_;  // a key delivered may let the next through at once
    delivering_ = true;
    bool taken = false;
    if (key.type() == QEvent::KeyPress) {
        // As Qt does with a key from the keyboard: the widget may claim it first (the keys
        // the window binds), else a menu key of the frame takes it.
        QKeyEvent ask(QEvent::ShortcutOverride, key.key(), key.modifiers(), key.text(),
                      key.isAutoRepeat(), static_cast<quint16>(key.count()));
        QCoreApplication::sendEvent(target, &ask);
        taken = !ask.isAccepted() && hooks_.menuKey(key);
    }
    if (!taken) {
        key.setAccepted(true);  // as a fresh key event: a widget that ignores it passes it on
        QCoreApplication::sendEvent(target, &key);
    }
    delivering_ = outer;
}

}  // namespace tornavik::qt
