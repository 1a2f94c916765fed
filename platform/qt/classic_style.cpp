#include "platform/qt/classic_style.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>

#include "platform/qt/dialog_units.h"

namespace tornavik::qt {
namespace {

// The classic style makes a new icon, decoded anew, each time it paints a title-bar button.
// Each new icon has a key of its own in Qt's pixmap cache, so every repaint of a title bar
// added entries until the cache was full: a program left open grew all day. The same icon
// each time lets the cache find what it has.
// The classic style draws a default button's black frame only around a button that may
// become the default by taking the focus (autoDefault), which the buttons here are not:
// the button Enter presses gets the frame, its bevel inside it, as on the desktop.
class ClassicStyle : public QProxyStyle {
  public:
    explicit ClassicStyle(QStyle* base) : QProxyStyle(base) {}

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        if (element != CE_PushButtonBevel || button == nullptr ||
            !(button->features & QStyleOptionButton::DefaultButton) ||
            (button->features & QStyleOptionButton::AutoDefaultButton)) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        QStyleOptionButton inner = *button;
        inner.features &= ~QStyleOptionButton::DefaultButton;
        inner.rect = button->rect.adjusted(1, 1, -1, -1);
        painter->save();
        painter->setPen(button->palette.windowText().color());
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(button->rect.adjusted(0, 0, -1, -1));
        painter->restore();
        QProxyStyle::drawControl(element, &inner, painter, widget);
    }

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override {
        if (which < SP_TitleBarMenuButton || which > SP_TitleBarContextHelpButton)
            return QProxyStyle::standardIcon(which, option, widget);
        QIcon& icon = titleBarIcons_[which - SP_TitleBarMenuButton];
        if (icon.isNull()) icon = QProxyStyle::standardIcon(which, option, widget);
        return icon;
    }

  private:
    mutable QIcon titleBarIcons_[SP_TitleBarContextHelpButton - SP_TitleBarMenuButton + 1];
};

}  // namespace

void useClassicLook() {
    if (QStyle* classic = QStyleFactory::create(QStringLiteral("Windows"))) {
        QApplication::setStyle(new ClassicStyle(classic));
    }
    QApplication::setFont(desktopFont());
}

}  // namespace tornavik::qt
