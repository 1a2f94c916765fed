#include "platform/qt/accessibility.h"

#include <QAccessibleWidget>
#include <QRadioButton>
#include <algorithm>

#include "platform/qt/controls.h"

namespace tornavik::qt {
namespace {

class SurfaceAccessible final : public QAccessibleWidget {
  public:
    explicit SurfaceAccessible(Surface* surface) : QAccessibleWidget(surface, surface->role) {}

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
    std::vector<QWidget*> children() const {
        const auto* surface = static_cast<const Surface*>(widget());
        return surface->readingOrder ? surface->readingOrder() : std::vector<QWidget*>{};
    }
};

class RadioAccessible final : public QAccessibleWidget {
  public:
    explicit RadioAccessible(QRadioButton* radio)
        : QAccessibleWidget(radio, QAccessible::RadioButton) {}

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

QAccessibleInterface* factory(const QString& className, QObject* object) {
    if (className == QLatin1String(ReportingRadio::staticMetaObject.className())) {
        return new RadioAccessible(static_cast<QRadioButton*>(object));
    }
    if (className == QLatin1String(Surface::staticMetaObject.className())) {
        return new SurfaceAccessible(static_cast<Surface*>(object));
    }
    return nullptr;
}

}  // namespace

void installAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    (void)installed;
}

}  // namespace tornavik::qt
