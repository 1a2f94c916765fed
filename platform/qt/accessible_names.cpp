#include "platform/qt/accessible_names.h"

#include <algorithm>
#include <cstdlib>

#include "platform/qt/qt_text.h"

namespace tornavik::qt {

using rt::ControlKind;

// The text that labels a control: the fixed text or text field on its left in its row;
// for a text field, only a fixed text, on its left or else just to its right (a count
// with its caption after it).
int labelOf(const AccessibleControls& c, int index) {
    const auto kind = c.layout.controls[static_cast<std::size_t>(index)].kind;
    if (kind != ControlKind::Entry && kind != ControlKind::Button && kind != ControlKind::Check &&
        kind != ControlKind::Text)
        return -1;
    const QRect mine = c.widgets[static_cast<std::size_t>(index)]->geometry();
    int best = -1;
    int right = -1;
    for (int i = 0; i < c.count(); ++i) {
        if (i == index) continue;
        const auto& other = c.layout.controls[static_cast<std::size_t>(i)];
        if (other.kind != ControlKind::Fixed &&
            (other.kind != ControlKind::Text || kind == ControlKind::Text))
            continue;
        const QRect r = c.widgets[static_cast<std::size_t>(i)]->geometry();
        const bool sameRow = r.top() <= mine.center().y() && r.bottom() >= mine.center().y();
        if (!sameRow) continue;
        // A text that reaches under the control still labels it, if it starts well left of
        // it; a text field's label stands close by.
        if (kind == ControlKind::Text &&
            (other.kind != ControlKind::Fixed ||
             std::abs(mine.left() - r.right()) > c.units.x(8)) &&
            r.center().x() < mine.left()) {
            continue;
        }
        if (r.center().x() < mine.left()) {
            if (best < 0 ||
                r.right() > c.widgets[static_cast<std::size_t>(best)]->geometry().right())
                best = i;
        } else if (kind == ControlKind::Text && other.kind == ControlKind::Fixed &&
                   r.left() >= mine.center().x() && r.left() - mine.right() <= c.units.x(8)) {
            if (right < 0 ||
                r.left() < c.widgets[static_cast<std::size_t>(right)]->geometry().left())
                right = i;
        }
    }
    return best >= 0 ? best : right;
}

// What a screen reader says for a control: its caption, the name its layout gives it, the
// text beside it that labels it, or what it shows.
QString accessibleName(const AccessibleControls& c, int index) {
    const rt::ControlSpec& spec = c.layout.controls[static_cast<std::size_t>(index)];
    const QString caption = qs(spec.text).trimmed();
    if (!caption.isEmpty()) return caption;
    if (!spec.name.empty()) return qs(spec.name);
    const rt::ControlView& own = c.views[static_cast<std::size_t>(index)];
    if (const int label = c.labels[static_cast<std::size_t>(index)]; label >= 0) {
        const QString text =
            QString::fromStdString(c.views[static_cast<std::size_t>(label)].text).trimmed();
        if (!text.isEmpty()) return text;
    }
    const QString shown = QString::fromStdString(own.text).trimmed();
    if (!shown.isEmpty()) return shown;
    switch (spec.kind) {
        case ControlKind::Entry:
            return QStringLiteral("Eingabefeld");
        case ControlKind::Text:
            return QStringLiteral("Textfeld");
        case ControlKind::Group:
        case ControlKind::Option:
            return QStringLiteral("Gruppe");
        case ControlKind::Panel:
            return QStringLiteral("Rahmen");
        case ControlKind::Line:
            return QStringLiteral("Linie");
        case ControlKind::Region:
            return QStringLiteral("Fläche");
        case ControlKind::Image:
            return spec.resource.empty() ? QStringLiteral("Bild") : qs(spec.resource);
        default:
            return QStringLiteral("Schaltfläche");
    }
}

// What a screen reader reads of a control beside its name: a text field's text, where the
// name is not that text itself. Entries give theirs as text of their own.
QString accessibleValue(const AccessibleControls& c, int index) {
    const rt::ControlSpec& spec = c.layout.controls[static_cast<std::size_t>(index)];
    if (spec.kind != ControlKind::Text) return {};
    const QString shown =
        QString::fromStdString(c.views[static_cast<std::size_t>(index)].text).trimmed();
    return shown == accessibleName(c, index) ? QString() : shown;
}

// Whether a screen reader is given the control at all: not what only decorates the window
// (regions, panels, lines, a frame without a caption), nor a text field that shows
// nothing and has no name of its own, nor what is hidden.
bool announced(const AccessibleControls& c, int index) {
    const rt::ControlSpec& spec = c.layout.controls[static_cast<std::size_t>(index)];
    QWidget* widget = c.control(index);
    if (widget == nullptr || !widget->isVisibleTo(&c.surface)) return false;
    switch (spec.kind) {
        case ControlKind::Region:
        case ControlKind::Panel:
        case ControlKind::Line:
            return false;
        case ControlKind::Group:
        case ControlKind::Option:
            return !qs(spec.text).trimmed().isEmpty();
        case ControlKind::Text: {
            const QWidget* label = c.control(c.labels[static_cast<std::size_t>(index)]);
            const bool named =
                !spec.name.empty() || (label != nullptr && label->isVisibleTo(&c.surface));
            return named || !QString::fromStdString(c.views[static_cast<std::size_t>(index)].text)
                                 .trimmed()
                                 .isEmpty();
        }
        default:
            return true;
    }
}

// The announced controls as a person reads the window: by rows from the top, each row
// from the left. Controls whose tops lie within half a line of the row's first share it.
std::vector<QWidget*> readingOrder(const AccessibleControls& c) {
    std::vector<QWidget*> shown;
    for (int i = 0; i < c.count(); ++i) {
        if (announced(c, i)) shown.push_back(c.control(i));
    }
    std::stable_sort(shown.begin(), shown.end(),
                     [](const QWidget* a, const QWidget* b) { return a->y() < b->y(); });
    const int halfLine = c.units.y(4);
    for (auto row = shown.begin(); row != shown.end();) {
        const int top = (*row)->y();
        auto end = std::find_if(row, shown.end(),
                                [&](const QWidget* w) { return w->y() - top > halfLine; });
        std::stable_sort(row, end,
                         [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
        row = end;
    }
    return shown;
}

}  // namespace tornavik::qt
