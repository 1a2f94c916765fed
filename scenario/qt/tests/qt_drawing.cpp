// The layout suite's reading of Qt widgets: the rooms the style gives each control's text,
// and for an entry where QLineEdit has drawn its characters, found by its own hit test.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <cmath>
#include <sstream>

#include "platform/qt/qt_window.h"
#include "platform/qt/text_metrics.h"
#include "runtime/control_geometry.h"
#include "scenario/qt/qt_screen.h"
#include "scenario/tests/drawing.h"

namespace tornavik::scenario::layout {
namespace {

using qt::QtWindow;

// A QLineEdit keeps this margin between its frame and its text on either side.
constexpr int kLineEditTextMargin = 2;

Box box(const QRect& r) {
    return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
}

QString withoutMnemonic(QString text) {
    // "&&" is a literal ampersand; a single one marks the access key.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

QRect lineEditRoom(QLineEdit* entry) {
    QStyleOptionFrame option;
    option.initFrom(entry);
    option.rect = entry->rect();
    option.lineWidth =
        entry->hasFrame() ? entry->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, entry)
                          : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    QRect r = entry->style()->subElementRect(QStyle::SE_LineEditContents, &option, entry);
    r = r.marginsRemoved(entry->textMargins());
    return r.adjusted(kLineEditTextMargin, 0, -kLineEditTextMargin, 0);
}

// The first x at which the entry's hit test puts the cursor after character k: the middle
// of character k as drawn (QLineEdit computes its scrolling when it paints).
int middleOf(QLineEdit* entry, int k) {
    const int y = entry->height() / 2;
    int lo = -8 * entry->width();
    int hi = 8 * entry->width();
    while (lo < hi) {
        const int x = lo + (hi - lo) / 2;
        if (entry->cursorPositionAt(QPoint(x, y)) > k) {
            hi = x;
        } else {
            lo = x + 1;
        }
    }
    return lo;
}

DrawnText drawnEntry(QLineEdit* entry) {
    (void)entry->grab();  // painted as the screen shows it
    const QFontMetricsF metrics(entry->font());
    const QString text = entry->text();
    DrawnText d{text.toStdString(), box(lineEditRoom(entry)), 0, 0,
                static_cast<int>(std::ceil(metrics.height()))};
    if (text.isEmpty()) {
        d.left = d.right = d.room.left;
        return d;
    }
    const auto half = [&](int k) { return metrics.horizontalAdvance(text.at(k)) / 2; };
    const auto leftOf = [&](int k) { return static_cast<int>(std::lround(middleOf(entry, k) - half(k))); };
    const int last = static_cast<int>(text.size()) - 1;
    d.left = leftOf(0);
    d.right = static_cast<int>(std::lround(middleOf(entry, last) + half(last)));
    // The first character that begins inside the room.
    while (d.firstShown < last && leftOf(d.firstShown) < d.room.left - 1)
        ++d.firstShown;
    return d;
}

// A label or caption: its extent in the control's font, from the left of its room.
DrawnText extentIn(QWidget* widget, const QString& text, const QRect& room) {
    const QFontMetricsF metrics(widget->font());
    return {text.toStdString(), box(room), room.left(),
            room.left() + static_cast<int>(std::ceil(metrics.horizontalAdvance(text))),
            static_cast<int>(std::ceil(metrics.height()))};
}

std::optional<DrawnText> drawnText(QWidget* widget) {
    QStyle* style = widget->style();
    if (auto* label = qobject_cast<QLabel*>(widget))
        return extentIn(label, label->text(), label->contentsRect());
    if (auto* entry = qobject_cast<QLineEdit*>(widget)) return drawnEntry(entry);
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        QStyle::SubElement element = QStyle::SE_PushButtonContents;
        if (qobject_cast<QRadioButton*>(button) != nullptr) {
            element = QStyle::SE_RadioButtonContents;
        } else if (qobject_cast<QCheckBox*>(button) != nullptr) {
            element = QStyle::SE_CheckBoxContents;
        } else if (auto* push = qobject_cast<QPushButton*>(button); push && push->autoDefault()) {
            option.features |= QStyleOptionButton::AutoDefaultButton;
        }
        return extentIn(button, withoutMnemonic(button->text()),
                        style->subElementRect(element, &option, button));
    }
    if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        if (group->title().isEmpty()) return DrawnText{};
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.lineWidth = 1;
        option.textAlignment = group->alignment();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        const QRect label =
            style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
        // The style makes the label as wide as its text; it must stay on the box.
        return extentIn(group, withoutMnemonic(group->title()), label.intersected(group->rect()));
    }
    return std::nullopt;
}

// The desktop scale the test runs under: a scale factor, or a screen DPI above 96.
double scaleFactor() {
    const QByteArray factor = qgetenv("QT_SCALE_FACTOR");
    const QByteArray dpi = qgetenv("QT_FONT_DPI");
    return (factor.isEmpty() ? 1.0 : factor.toDouble()) *
           (dpi.isEmpty() ? 1.0 : dpi.toDouble() / 96);
}

class QtDrawing final : public Drawing {
  public:
    ScreenDriver& driver() override { return driver_; }

    Box client(rt::WindowId id) override { return box(window(id).surface()->rect()); }
    Box designedClient(rt::WindowId id) override {
        const QtWindow& w = window(id);
        return {0, 0, w.units().x(w.layout().w), w.units().y(w.layout().h)};
    }
    std::pair<int, int> logicalClient(rt::WindowId id) override {
        const QSize size = window(id).surface()->size();
        return {size.width(), size.height()};
    }
    Box rect(rt::WindowId id, int index) override {
        return box(window(id).control(index)->geometry());
    }
    Box designedRect(rt::WindowId id, int index) override {
        const QtWindow& w = window(id);
        return rt::controlRect(w.layout(), index, qt::QtTextMetrics());
    }
    bool shown(rt::WindowId id, int index) override {
        const QtWindow& w = window(id);
        return w.control(index)->isVisibleTo(w.surface());
    }
    std::optional<DrawnText> drawn(rt::WindowId id, int index) override {
        return drawnText(window(id).control(index));
    }
    void show(rt::WindowId id, int index, const std::string& utf8) override {
        QtWindow& w = window(id);
        rt::ControlView view;
        view.visible = shown(id, index);
        view.text = utf8;
        w.update(index, view);
    }

    int edgeSlack() const override { return 1; }

    Pixels pixels(rt::WindowId id, int index) override {
        const QImage image =
            window(id).control(index)->grab().toImage().convertToFormat(QImage::Format_RGB32);
        Pixels p{image.width(), image.height(), {}};
        p.rgb.reserve(static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height));
        for (int y = 0; y < p.height; ++y) {
            for (int x = 0; x < p.width; ++x)
                p.rgb.push_back(image.pixel(x, y) & 0xFFFFFFu);
        }
        return p;
    }
    bool isDefault(rt::WindowId id, int index) override {
        auto* button = qobject_cast<QPushButton*>(window(id).control(index));
        return button != nullptr && button->isDefault();
    }
    void setDefault(rt::WindowId id, int index, bool isDefault) override {
        if (auto* button = qobject_cast<QPushButton*>(window(id).control(index)))
            button->setDefault(isDefault);
    }

    void checkToolkit(rt::WindowId id, const std::string&) override {
        QWidget* surface = window(id).surface();
        // Sharper, not larger: the window is drawn at the scale's own pixel ratio.
        EXPECT_DOUBLE_EQ(surface->devicePixelRatioF(), scaleFactor());
        const QPixmap picture = surface->grab();
        EXPECT_EQ(picture.deviceIndependentSize().toSize(), surface->size());
        EXPECT_NEAR(picture.width(), surface->width() * scaleFactor(), 1.0);
    }

  private:
    QtWindow& window(rt::WindowId id) { return *driver_.windowing().window(id); }

    std::ostringstream out_;
    qt::QtDriver driver_{out_};
};

}  // namespace

std::unique_ptr<Drawing> makeDrawing() {
    return std::make_unique<QtDrawing>();
}

}  // namespace tornavik::scenario::layout
