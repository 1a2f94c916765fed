// The classic look draws an entry as Qt's own Windows style does, pixel for pixel, though it
// draws the entry's frame its own way.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <memory>

namespace tornavik::qt {
namespace {

QImage drawn(QLineEdit& entry) {
    entry.ensurePolished();
    QImage image(entry.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    entry.render(&image);
    return image;
}

TEST(ClassicStyle, EntriesLookAsTheWindowsStyleDrawsThem) {
    const std::unique_ptr<QStyle> windows(QStyleFactory::create(QStringLiteral("Windows")));
    ASSERT_NE(windows, nullptr);
    struct Case {
        QSize size;
        bool enabled, readOnly, focused;
    };
    for (const Case& c : {
             Case{{136, 24}, true, false, false},  // the calculator's display
             Case{{60, 21}, true, false, true},
             Case{{60, 21}, false, false, false},
             Case{{60, 21}, true, true, false},
             Case{{5, 5}, true, false, false},  // the smallest with both rings
             Case{{4, 9}, true, false, false},  // too narrow: the style draws it
         }) {
        // Every shade of its own, so that a shade taken for another shows.
        QPalette palette = QApplication::palette();
        palette.setColor(QPalette::Dark, Qt::darkRed);
        palette.setColor(QPalette::Light, Qt::green);
        palette.setColor(QPalette::Shadow, Qt::blue);
        palette.setColor(QPalette::Midlight, Qt::yellow);
        palette.setColor(QPalette::Button, Qt::cyan);
        palette.setColor(QPalette::Mid, Qt::darkGreen);
        palette.setColor(QPalette::Window, Qt::gray);
        QImage images[2];
        for (int i = 0; i < 2; ++i) {
            QLineEdit entry(QStringLiteral("1010 F"));
            entry.setPalette(palette);
            if (i == 1) entry.setStyle(windows.get());
            entry.resize(c.size);
            entry.setEnabled(c.enabled);
            entry.setReadOnly(c.readOnly);
            entry.setAttribute(Qt::WA_Hover, false);
            if (c.focused) entry.setFocus();
            images[i] = drawn(entry);
        }
        EXPECT_EQ(images[0], images[1]) << c.size.width() << " x " << c.size.height()
                                        << (c.enabled ? "" : ", disabled")
                                        << (c.readOnly ? ", read-only" : "")
                                        << (c.focused ? ", focused" : "");
    }
}

}  // namespace
}  // namespace tornavik::qt
