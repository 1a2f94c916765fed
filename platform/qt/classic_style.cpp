#include "platform/qt/classic_style.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QLineEdit>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>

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

    // An entry's sunken frame, as the classic style draws it, in rectangles: the style's
    // own lines go through the stroker pixel by pixel, which for every digit typed into the
    // calculator's display cost more than all the rest of its repaint. Drawn alike where
    // the painter maps pixels one to one and the frame has both its rings; elsewhere the
    // style draws it.
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
        if (element != PE_FrameLineEdit || frame == nullptr || frame->lineWidth != 2 ||
            qobject_cast<const QLineEdit*>(widget) == nullptr || option->rect.width() <= 4 ||
            option->rect.height() <= 4 ||
            painter->deviceTransform().type() > QTransform::TxTranslate) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        const QRect r = option->rect;
        const QPalette& p = option->palette;
        const int x = r.x(), y = r.y(), w = r.width(), h = r.height();
        // The outer ring: dark above and on the left, light below and on the right.
        painter->fillRect(x, y, w - 1, 1, p.dark());
        painter->fillRect(x, y, 1, h - 1, p.dark());
        painter->fillRect(x, y + h - 1, w, 1, p.light());
        painter->fillRect(x + w - 1, y, 1, h, p.light());
        // The inner ring: the shadow above and on the left, the window's grey below and on
        // the right.
        painter->fillRect(x + 1, y + 1, w - 3, 1, p.shadow());
        painter->fillRect(x + 1, y + 1, 1, h - 3, p.shadow());
        painter->fillRect(x + 1, y + h - 2, w - 2, 1, p.window());
        painter->fillRect(x + w - 2, y + 1, 1, h - 2, p.window());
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
