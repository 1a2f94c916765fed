#include "platform/qt/accessibility.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QRadioButton>
#include <algorithm>

#include "platform/qt/controls.h"

namespace tornavik::qt {
namespace {

using rt::ControlKind;

// The captioned group a control belongs to, for a screen reader's sense of where it is.
constexpr char kGroupProperty[] = "tornavikGroup";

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

void setAccessibleGroup(QWidget& control, QWidget* group) {
    control.setProperty(kGroupProperty, QVariant::fromValue<QObject*>(group));
}

void installAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    (void)installed;
}

}  // namespace tornavik::qt
