#include "platform/qt/accessible_names.h"

#include <QStringList>
#include <algorithm>
#include <cstdlib>

#include "platform/qt/accessibility.h"
#include "platform/qt/qt_text.h"
#include "runtime/accessible.h"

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

namespace {

QString unpadded(const std::string& text) {
    return qs(rt::withoutPadding(text));
}

const rt::ControlSpec& specOf(const AccessibleControls& c, int index) {
    return c.layout.controls[static_cast<std::size_t>(index)];
}

}  // namespace

int groupOf(const AccessibleControls& c, int index) {
    int parent = specOf(c, index).parent;
    for (int guard = 0; parent != 0 && guard < c.count(); ++guard) {
        const int at = rt::indexOfField(c.layout, parent);
        if (at < 0 || at == index) return -1;
        if (qobject_cast<CaptionedGroup*>(c.control(at)) != nullptr) return at;
        parent = specOf(c, at).parent;
    }
    return -1;
}

QString accessibleName(const AccessibleControls& c, int index) {
    const rt::ControlSpec& spec = specOf(c, index);
    if (spec.kind == ControlKind::Text)
        return unpadded(c.views[static_cast<std::size_t>(index)].text);
    if (!spec.name.empty()) return qs(rt::layoutName(c.layout, index, c.views));
    const QString caption = qs(spec.text).trimmed();
    if (!caption.isEmpty()) return caption;
    if (const int label = c.labels[static_cast<std::size_t>(index)]; label >= 0) {
        const QString text = unpadded(c.views[static_cast<std::size_t>(label)].text);
        if (!text.isEmpty()) return text;
    }
    switch (spec.kind) {
        case ControlKind::Entry:
            return QStringLiteral("Eingabefeld");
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
            return QStringLiteral("Bild");
        default:
            return QStringLiteral("Schaltfläche");
    }
}

QString accessibleDescription(const AccessibleControls& c, int index) {
    const rt::ControlSpec& spec = specOf(c, index);
    QStringList parts;
    if (spec.kind == ControlKind::Text && !spec.name.empty())
        parts << qs(rt::layoutName(c.layout, index, c.views));
    if (!spec.tooltip.empty()) parts << qs(spec.tooltip);
    return parts.join(QStringLiteral(". "));
}

// Not what only decorates the window (regions, panels, lines, a frame without a caption),
// nor a text field that shows nothing, nor what is hidden.
bool announced(const AccessibleControls& c, int index) {
    const rt::ControlSpec& spec = specOf(c, index);
    QWidget* widget = c.control(index);
    if (widget == nullptr || !widget->isVisibleTo(&c.surface)) return false;
    switch (spec.kind) {
        case ControlKind::Region:
        case ControlKind::Panel:
        case ControlKind::Line:
            return false;
        case ControlKind::Group:
        case ControlKind::Option:
            return qobject_cast<CaptionedGroup*>(widget) != nullptr;
        case ControlKind::Text:
            return !unpadded(c.views[static_cast<std::size_t>(index)].text).isEmpty();
        default:
            return true;
    }
}

// By rows from the top, each row from the left; a group counts as one control where its
// frame stands. Controls whose tops lie within half a line of the row's first share it.
std::vector<QWidget*> readingOrder(const AccessibleControls& c, int group) {
    std::vector<QWidget*> shown;
    for (int i = 0; i < c.count(); ++i) {
        if (i != group && announced(c, i) && groupOf(c, i) == group) shown.push_back(c.control(i));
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

// A text field by what it shows, after the caption that labels it ("Potenzen zur Basis:
// 16"); anything else by its name and its value ("Zahl, in Basis 2 zu übersetzen: 13").
QString spokenText(const AccessibleControls& c, const std::vector<int>& indices) {
    QStringList parts;
    for (int i : indices) {
        if (i < 0 || i >= c.count()) continue;
        const QString value = unpadded(c.views[static_cast<std::size_t>(i)].text);
        if (value.isEmpty()) continue;
        if (specOf(c, i).kind != ControlKind::Text) {
            parts << accessibleName(c, i) + QStringLiteral(": ") + value;
            continue;
        }
        const int label = c.labels[static_cast<std::size_t>(i)];
        const QString caption = label >= 0 && specOf(c, label).kind == ControlKind::Fixed
                                    ? unpadded(c.views[static_cast<std::size_t>(label)].text)
                                    : QString();
        parts << (caption.isEmpty() ? value : caption + QStringLiteral(": ") + value);
    }
    return parts.join(QStringLiteral(". "));
}

}  // namespace tornavik::qt
