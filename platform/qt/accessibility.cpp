#include "platform/qt/accessibility.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QRadioButton>
#include <algorithm>

#include "platform/qt/controls.h"
#include "platform/qt/qt_window.h"
#include "runtime/accessible.h"

namespace tornavik::qt {
namespace {

using rt::ControlKind;

// The captioned group a control belongs to, for a screen reader's sense of where it is.
constexpr char kGroupProperty[] = "tornavikGroup";

QString qs(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QString unpadded(const std::string& text) {
    return qs(rt::withoutPadding(text));
}

// The children of a surface or of a group in it, as the surface lists them.
std::vector<QWidget*> listedChildren(const QWidget* holder, const QWidget* group) {
    const auto* surface = qobject_cast<const Surface*>(holder);
    return surface != nullptr && surface->readingOrder ? surface->readingOrder(group)
                                                       : std::vector<QWidget*>{};
}

// An accessible whose children are what its surface lists for it.
class ListingAccessible : public QAccessibleWidget {
  public:
    ListingAccessible(QWidget* widget, QAccessible::Role role, const QWidget* surface,
                      const QWidget* group)
        : QAccessibleWidget(widget, role), surface_(surface), group_(group) {}

    int childCount() const override { return static_cast<int>(children().size()); }

    QAccessibleInterface* child(int index) const override {
        const auto list = children();
        if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
        return QAccessible::queryAccessibleInterface(list[static_cast<std::size_t>(index)]);
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child == nullptr) return -1;
        const auto list = children();
        const auto at = std::find(list.begin(), list.end(), child->object());
        return at == list.end() ? -1 : static_cast<int>(at - list.begin());
    }

    QAccessibleInterface* childAt(int x, int y) const override {
        for (QWidget* w : children()) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
            if (iface != nullptr && iface->rect().contains(x, y)) return iface;
        }
        return nullptr;
    }

  private:
    std::vector<QWidget*> children() const { return listedChildren(surface_, group_); }

    const QWidget* surface_;
    const QWidget* group_;
};

class SurfaceAccessible final : public ListingAccessible {
  public:
    explicit SurfaceAccessible(Surface* surface)
        : ListingAccessible(surface, surface->role, surface, nullptr) {}
};

class GroupAccessible final : public ListingAccessible {
  public:
    explicit GroupAccessible(CaptionedGroup* group)
        : ListingAccessible(group, QAccessible::Grouping, group->parentWidget(), group) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<const QGroupBox*>(widget())->title().trimmed();
        return ListingAccessible::text(t);
    }
};

// A control's parent is the captioned group it belongs to, where it belongs to one.
QAccessibleInterface* groupOrParent(const QWidget* widget, QAccessibleInterface* fallback) {
    if (auto* group = widget->property(kGroupProperty).value<QObject*>())
        return QAccessible::queryAccessibleInterface(group);
    return fallback;
}

class RadioAccessible final : public QAccessibleWidget {
  public:
    explicit RadioAccessible(QRadioButton* radio)
        : QAccessibleWidget(radio, QAccessible::RadioButton) {}

    QAccessibleInterface* parent() const override {
        return groupOrParent(widget(), QAccessibleWidget::parent());
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = radio()->isChecked();
        return s;
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return radio()->text().trimmed();
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override {
        return QAccessibleWidget::actionNames() << pressAction();
    }

    void doAction(const QString& action) override {
        if (action == pressAction()) {
            if (radio()->isEnabled()) radio()->click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

  private:
    QRadioButton* radio() const { return static_cast<QRadioButton*>(widget()); }
};

// Read-only text: what the entry shows, without the blanks that pad its picture. A
// display is never edited through a screen reader, so it has no selections to offer.
class DisplayAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit DisplayAccessible(QLineEdit* entry)
        : QAccessibleWidget(entry, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QAccessibleInterface* parent() const override {
        return groupOrParent(widget(), QAccessibleWidget::parent());
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = entry()->isReadOnly();
        s.editable = !s.readOnly;
        s.multiLine = false;
        return s;
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return shown();
        return QAccessibleWidget::text(t);
    }

    // QAccessibleTextInterface
    void selection(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override {
        return std::clamp(entry()->cursorPosition() - lead(), 0, characterCount());
    }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override {
        const QString s = shown();
        if (endOffset < 0 || endOffset > s.size()) endOffset = static_cast<int>(s.size());
        startOffset = std::clamp(startOffset, 0, endOffset);
        return s.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(shown().size()); }
    QRect characterRect(int) const override { return rect(); }
    int offsetAtPoint(const QPoint&) const override { return 0; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        *startOffset = offset;
        *endOffset = offset;
        return {};
    }

  private:
    QLineEdit* entry() const { return static_cast<QLineEdit*>(widget()); }
    QString shown() const { return entry()->text().trimmed(); }
    int lead() const {
        const QString t = entry()->text();
        int n = 0;
        while (n < t.size() && t[n] == QLatin1Char(' '))
            ++n;
        return n;
    }
};

class AnnouncerAccessible final : public QAccessibleWidget {
  public:
    explicit AnnouncerAccessible(Announcer* announcer)
        : QAccessibleWidget(announcer, QAccessible::Notification) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return static_cast<const Announcer*>(widget())->said();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* factory(const QString& className, QObject* object) {
    if (className == QLatin1String(ReportingRadio::staticMetaObject.className()))
        return new RadioAccessible(static_cast<QRadioButton*>(object));
    if (className == QLatin1String(Surface::staticMetaObject.className()))
        return new SurfaceAccessible(static_cast<Surface*>(object));
    if (className == QLatin1String(CaptionedGroup::staticMetaObject.className()))
        return new GroupAccessible(static_cast<CaptionedGroup*>(object));
    if (className == QLatin1String(DisplayEntry::staticMetaObject.className()))
        return new DisplayAccessible(static_cast<QLineEdit*>(object));
    if (className == QLatin1String(PictureControl::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
    if (className == QLatin1String(Announcer::staticMetaObject.className()))
        return new AnnouncerAccessible(static_cast<Announcer*>(object));
    return nullptr;
}

}  // namespace

Announcer::Announcer(QWidget* surface) : QWidget(surface) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 0, 0);
}

void Announcer::say(const QString& text) {
    said_ = text;
    QAccessibleEvent named(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
    // Shown anew each time: a screen reader speaks a notification when it appears.
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

void installAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    (void)installed;
}

// --- what each window tells a screen reader

void QtWindow::setUpAccessibility() {
    labels_.resize(controls_.size());
    for (int i = 0; i < controlCount(); ++i)
        labels_[static_cast<std::size_t>(i)] = labelOf(i);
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
        if (const int group = groupOf(i); group >= 0)
            control(i)->setProperty(kGroupProperty, QVariant::fromValue<QObject*>(control(group)));
    }
    static_cast<Surface*>(surface_)->readingOrder = [this](const QWidget* group) {
        return readingOrder(group);
    };
    announcer_ = new Announcer(surface_);
}

// The captioned group that holds control `index`: the innermost enclosing option or group
// that a screen reader is given, or -1.
int QtWindow::groupOf(int index) const {
    int parent = layout_->controls[static_cast<std::size_t>(index)].parent;
    for (int guard = 0; parent != 0 && guard < controlCount(); ++guard) {
        const int at = rt::indexOfField(*layout_, parent);
        if (at < 0 || at == index) return -1;
        if (qobject_cast<CaptionedGroup*>(control(at)) != nullptr) return at;
        parent = layout_->controls[static_cast<std::size_t>(at)].parent;
    }
    return -1;
}

// The text that labels a control: the fixed text or text field on its left in its row;
// for a text field, only a fixed text, on its left or else just to its right (a count
// with its caption after it).
int QtWindow::labelOf(int index) const {
    const auto kind = layout_->controls[static_cast<std::size_t>(index)].kind;
    if (kind != ControlKind::Entry && kind != ControlKind::Button && kind != ControlKind::Check &&
        kind != ControlKind::Text)
        return -1;
    const QRect mine = controls_[static_cast<std::size_t>(index)]->geometry();
    int best = -1;
    int right = -1;
    for (int i = 0; i < controlCount(); ++i) {
        if (i == index) continue;
        const auto& other = layout_->controls[static_cast<std::size_t>(i)];
        if (other.kind != ControlKind::Fixed &&
            (other.kind != ControlKind::Text || kind == ControlKind::Text))
            continue;
        const QRect r = controls_[static_cast<std::size_t>(i)]->geometry();
        const bool sameRow = r.top() <= mine.center().y() && r.bottom() >= mine.center().y();
        if (!sameRow) continue;
        // A text that reaches under the control still labels it, if it starts well left of
        // it; a text field's label stands close by.
        if (kind == ControlKind::Text &&
            (other.kind != ControlKind::Fixed || std::abs(mine.left() - r.right()) > units_.x(8)) &&
            r.center().x() < mine.left()) {
            continue;
        }
        if (r.center().x() < mine.left()) {
            if (best < 0 ||
                r.right() > controls_[static_cast<std::size_t>(best)]->geometry().right())
                best = i;
        } else if (kind == ControlKind::Text && other.kind == ControlKind::Fixed &&
                   r.left() >= mine.center().x() && r.left() - mine.right() <= units_.x(8)) {
            if (right < 0 ||
                r.left() < controls_[static_cast<std::size_t>(right)]->geometry().left())
                right = i;
        }
    }
    return best >= 0 ? best : right;
}

// What a screen reader calls a control: a text field what it shows; anything else the
// name its layout gives it, its caption, or the text beside it that labels it.
QString QtWindow::accessibleNameFor(int index) const {
    const rt::ControlSpec& spec = layout_->controls[static_cast<std::size_t>(index)];
    const rt::ControlView& own = views_[static_cast<std::size_t>(index)];
    if (spec.kind == ControlKind::Text) return unpadded(own.text);
    if (!spec.name.empty()) return qs(rt::layoutName(*layout_, index, views_));
    const QString caption = qs(spec.text).trimmed();
    if (!caption.isEmpty()) return caption;
    if (const int label = labels_[static_cast<std::size_t>(index)]; label >= 0) {
        const QString text = unpadded(views_[static_cast<std::size_t>(label)].text);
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

// What a screen reader adds to the name: for a text field, what its layout calls it (the
// message line, the tape); and any control's tooltip.
QString QtWindow::accessibleDescriptionFor(int index) const {
    const rt::ControlSpec& spec = layout_->controls[static_cast<std::size_t>(index)];
    QStringList parts;
    if (spec.kind == ControlKind::Text && !spec.name.empty())
        parts << qs(rt::layoutName(*layout_, index, views_));
    if (!spec.tooltip.empty()) parts << qs(spec.tooltip);
    return parts.join(QStringLiteral(". "));
}

// Whether a screen reader is given the control at all: not what only decorates the window
// (regions, panels, lines, a frame without a caption), nor a text field that shows
// nothing, nor what is hidden.
bool QtWindow::announced(int index) const {
    const rt::ControlSpec& spec = layout_->controls[static_cast<std::size_t>(index)];
    QWidget* widget = control(index);
    if (widget == nullptr || !widget->isVisibleTo(surface_)) return false;
    switch (spec.kind) {
        case ControlKind::Region:
        case ControlKind::Panel:
        case ControlKind::Line:
            return false;
        case ControlKind::Group:
        case ControlKind::Option:
            return qobject_cast<CaptionedGroup*>(widget) != nullptr;
        case ControlKind::Text:
            return !unpadded(views_[static_cast<std::size_t>(index)].text).isEmpty();
        default:
            return true;
    }
}

// The announced controls directly inside `group` (null: the window) as a person reads
// them: by rows from the top, each row from the left; a group counts as one control where
// it stands. Controls whose tops lie within half a line of the row's first share it.
std::vector<QWidget*> QtWindow::readingOrder(const QWidget* group) const {
    std::vector<QWidget*> shown;
    const int within = group == nullptr ? -1 : indexOf(group);
    if (group != nullptr && within < 0) return shown;
    for (int i = 0; i < controlCount(); ++i) {
        if (i != within && announced(i) && groupOf(i) == within) shown.push_back(control(i));
    }
    std::stable_sort(shown.begin(), shown.end(),
                     [](const QWidget* a, const QWidget* b) { return a->y() < b->y(); });
    const int halfLine = units_.y(4);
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

void QtWindow::refreshAccessible(int index, bool wasAnnounced) {
    QWidget* widget = control(index);
    const auto rename = [this](int i) {
        QWidget* w = control(i);
        const QString name = accessibleNameFor(i);
        if (w->accessibleName() != name) w->setAccessibleName(name);
        const QString description = accessibleDescriptionFor(i);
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
    const std::string mark = "{" + std::to_string(field) + "}";
    for (int i = 0; i < controlCount(); ++i) {
        if (i == index) continue;
        const auto& spec = layout_->controls[static_cast<std::size_t>(i)];
        if (labels_[static_cast<std::size_t>(i)] == index ||
            (field != 0 && spec.name.find(mark) != std::string_view::npos))
            rename(i);
    }
    if (announced(index) != wasAnnounced && widget->isVisibleTo(surface_)) {
        // A text field that comes to show something (or nothing): the reader's list changes.
        QAccessibleEvent changed(widget,
                                 wasAnnounced ? QAccessible::ObjectHide : QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&changed);
    }
}

// One notification for all: a text field by what it shows, after the caption that labels
// it ("Potenzen zur Basis: 16"); anything else by its name and its value ("Zahl, in Basis
// 2 zu übersetzen: 13").
void QtWindow::announce(const std::vector<int>& indices) {
    if (announcer_ == nullptr) return;
    QStringList parts;
    for (int i : indices) {
        if (i < 0 || i >= controlCount()) continue;
        const auto& spec = layout_->controls[static_cast<std::size_t>(i)];
        const QString value = unpadded(views_[static_cast<std::size_t>(i)].text);
        if (value.isEmpty()) continue;
        if (spec.kind == ControlKind::Text) {
            const int label = labels_[static_cast<std::size_t>(i)];
            const QString caption =
                label >= 0 && layout_->controls[static_cast<std::size_t>(label)].kind ==
                                  ControlKind::Fixed
                    ? unpadded(views_[static_cast<std::size_t>(label)].text)
                    : QString();
            parts << (caption.isEmpty() ? value : caption + QStringLiteral(": ") + value);
        } else {
            parts << accessibleNameFor(i) + QStringLiteral(": ") + value;
        }
    }
    if (!parts.isEmpty()) announcer_->say(parts.join(QStringLiteral(". ")));
}

}  // namespace tornavik::qt
