#include "platform/qt/classic_style.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStyleFactory>

#include "platform/qt/dialog_units.h"

namespace tornavik::qt {
namespace {

// The classic style makes a new icon, decoded anew, each time it paints a title-bar button.
// Each new icon has a key of its own in Qt's pixmap cache, so every repaint of a title bar
// added entries until the cache was full: a program left open grew all day. The same icon
// each time lets the cache find what it has.
class ClassicStyle : public QProxyStyle {
  public:
    explicit ClassicStyle(QStyle* base) : QProxyStyle(base) {}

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
