// What each window tells a screen reader: its controls' labels, names and descriptions,
// kept up to date as the runtime changes them, and announcements.
#include <QAccessible>
#include <QLabel>
#include <QMdiArea>
#include <QTimer>
#include <algorithm>

#include "platform/qt/accessibility.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_window.h"
#include "runtime/accessible.h"

namespace tornavik::qt {

using rt::ControlKind;

rt::AccessibleWindow QtWindow::accessible() const {
    return rt::AccessibleWindow{*layout_, views_, rects_, units_.x(8), units_.y(4)};
}

void QtWindow::setUpAccessibility() {
    rects_.clear();
    for (QWidget* w : controls_) {
        const QRect r = w->geometry();
        rects_.push_back({r.left(), r.top(), r.left() + r.width(), r.top() + r.height()});
    }
    labels_ = rt::labelsOf(accessible());
    for (int i = 0; i < controlCount(); ++i) {
        // A caption beside a control is its label for a screen reader, too.
        const int label = labels_[static_cast<std::size_t>(i)];
        if (label < 0) continue;
        if (auto* text = qobject_cast<QLabel*>(control(label));
            text != nullptr &&
            layout_->controls[static_cast<std::size_t>(label)].kind == ControlKind::Fixed) {
            text->setBuddy(control(i));
        }
    }
    for (int i = 0; i < controlCount(); ++i) {
        if (const int group = rt::groupOf(*layout_, i); group >= 0)
            setAccessibleGroup(*control(i), control(group));
    }
    static_cast<Surface*>(surface_)->readingOrder = [this](const QWidget* group) {
        const int at = group == nullptr ? -1 : indexOf(group);
        std::vector<QWidget*> order;
        if (group != nullptr && at < 0) return order;
        for (int i : rt::readingOrder(accessible(), at))
            order.push_back(control(i));
        return order;
    };
}

void QtWindow::becomeReadable() {
    if (readable_ || !outer_) return;
    readable_ = true;
    outer_->setAccessibleName(title());
    if (mdi_ != nullptr) mdi_->setAccessibleName(title());
    if (surface_ == nullptr) return;
    announcer_ = new Announcer(surface_);
    // A child made after its window was shown waits to be shown itself.
    if (surface_->isVisible()) announcer_->show();
    for (int i = 0; i < controlCount(); ++i)
        refreshAccessible(i, rt::announced(accessible(), i));
}

void QtWindow::refreshAccessible(int index, bool wasAnnounced) {
    QWidget* widget = control(index);
    // Of two entries at one place, the one shown is the one its caption labels (and its
    // access key leads to).
    if (const int label = labels_[static_cast<std::size_t>(index)];
        label >= 0 && widget->isVisibleTo(surface_) &&
        layout_->controls[static_cast<std::size_t>(label)].kind == ControlKind::Fixed) {
        auto* text = qobject_cast<QLabel*>(control(label));
        if (text != nullptr && text->buddy() != nullptr && !text->buddy()->isVisibleTo(surface_))
            text->setBuddy(widget);
    }
    if (!readable_) return;
    const auto rename = [this](int i) {
        QWidget* w = control(i);
        const QString name = qs(rt::accessibleName(accessible(), labels_, i));
        if (w->accessibleName() != name) w->setAccessibleName(name);
        const QString description = qs(rt::accessibleDescription(accessible(), i));
        if (w->accessibleDescription() != description) w->setAccessibleDescription(description);
    };
    rename(index);
    // Names that put in what this control shows, or that it labels.
    for (int i : rt::renamedBy(*layout_, labels_, index))
        rename(i);
    if (rt::announced(accessible(), index) != wasAnnounced && widget->isVisibleTo(surface_)) {
        // A text field that comes to show something (or nothing): the reader's list changes.
        QAccessibleEvent changed(widget,
                                 wasAnnounced ? QAccessible::ObjectHide : QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&changed);
    }
}

void QtWindow::edited(int index, const std::string& text) {
    // What the entry shows now, for the names that put it in (the task's base).
    if (index < 0 || index >= controlCount()) return;
    const bool was = rt::announced(accessible(), index);
    views_[static_cast<std::size_t>(index)].text = text;
    refreshAccessible(index, was);
}

void QtWindow::announce(const std::vector<int>& indices) {
    if (announcer_ == nullptr) return;
    const QString text = qs(rt::spokenText(accessible(), labels_, indices));
    if (text.isEmpty()) return;
    if (!wasActiveOnScreen_) {
        // Heard once the window is there, after its name and its focus.
        waitingToBeSaid_ = text;
        return;
    }
    announcer_->say(text);
}

void QtWindow::sayWhatWaited() {
    wasActiveOnScreen_ = true;
    if (waitingToBeSaid_.isEmpty()) return;
    // After the activation's own events, which carry the window's name and the focus.
    QTimer::singleShot(0, this, [this] {
        if (announcer_ == nullptr || waitingToBeSaid_.isEmpty()) return;
        announcer_->say(waitingToBeSaid_);
        waitingToBeSaid_.clear();
    });
}

}  // namespace tornavik::qt
