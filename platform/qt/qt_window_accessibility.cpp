// What each window tells a screen reader: its controls' labels, names and descriptions,
// kept up to date as the runtime changes them, and announcements.
#include <QAccessible>
#include <QLabel>
#include <algorithm>

#include "platform/qt/accessibility.h"
#include "platform/qt/qt_window.h"

namespace tornavik::qt {

using rt::ControlKind;

void QtWindow::setUpAccessibility() {
    labels_.clear();
    for (int i = 0; i < controlCount(); ++i)
        labels_.push_back(labelOf(accessible(), i));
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
        if (const int group = groupOf(accessible(), i); group >= 0)
            setAccessibleGroup(*control(i), control(group));
    }
    static_cast<Surface*>(surface_)->readingOrder = [this](const QWidget* group) {
        const int at = group == nullptr ? -1 : indexOf(group);
        if (group != nullptr && at < 0) return std::vector<QWidget*>{};
        return readingOrder(accessible(), at);
    };
    announcer_ = new Announcer(surface_);
}

void QtWindow::refreshAccessible(int index, bool wasAnnounced) {
    QWidget* widget = control(index);
    const auto rename = [this](int i) {
        QWidget* w = control(i);
        const QString name = accessibleName(accessible(), i);
        if (w->accessibleName() != name) w->setAccessibleName(name);
        const QString description = accessibleDescription(accessible(), i);
        if (w->accessibleDescription() != description) w->setAccessibleDescription(description);
    };
    rename(index);
    // Of two entries at one place, the one shown is the one its caption labels.
    if (const int label = labels_[static_cast<std::size_t>(index)];
        label >= 0 && widget->isVisibleTo(surface_) &&
        layout_->controls[static_cast<std::size_t>(label)].kind == ControlKind::Fixed) {
        auto* text = qobject_cast<QLabel*>(control(label));
        if (text != nullptr && text->buddy() != nullptr && !text->buddy()->isVisibleTo(surface_))
            text->setBuddy(widget);
    }
    // Names that put in what this control shows, or that it labels.
    const int field = layout_->controls[static_cast<std::size_t>(index)].field;
    std::string mark(1, '{');  // "{n}": built by parts, as GCC 12 warns of a false overlap
    mark += std::to_string(field);
    mark += '}';
    for (int i = 0; i < controlCount(); ++i) {
        if (i == index) continue;
        const auto& spec = layout_->controls[static_cast<std::size_t>(i)];
        if (labels_[static_cast<std::size_t>(i)] == index ||
            (field != 0 && spec.name.find(mark) != std::string_view::npos))
            rename(i);
    }
    if (announced(accessible(), index) != wasAnnounced && widget->isVisibleTo(surface_)) {
        // A text field that comes to show something (or nothing): the reader's list changes.
        QAccessibleEvent changed(widget,
                                 wasAnnounced ? QAccessible::ObjectHide : QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&changed);
    }
}

void QtWindow::announce(const std::vector<int>& indices) {
    if (announcer_ == nullptr) return;
    const QString text = spokenText(accessible(), indices);
    if (!text.isEmpty()) announcer_->say(text);
}

}  // namespace tornavik::qt
