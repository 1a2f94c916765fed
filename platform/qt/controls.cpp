/*
 * Turns key presses on a button into clicks, checks each edit of an entry, and paints panels,
 * lines and pictures. The button and the validator ask the runtime's input rules and act on the
 * answer. The painted widgets keep what they were built with and draw it afresh at each paint
 * event.
 */
#include "platform/qt/controls.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <cstdlib>

#include "platform/qt/key_codes.h"
#include "platform/qt/picture_source.h"
#include "runtime/input_rules.h"

namespace tornavik::qt {

void KeyButton::keyPressEvent(QKeyEvent* event) {
    // Space Qt's own button presses, on its release; Enter it leaves to the dialog.
    if (const int code = keyCode(*event);
        code != rt::key::Space && rt::pressesFocused(rt::ControlKind::Button, code)) {
        // Emits clicked as the mouse would, so the handler makeButton connects reports both alike.
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

EntryValidator::EntryValidator(rt::EntryRules rules, QObject* parent)
    : QValidator(parent), rules_(rules) {}

QValidator::State EntryValidator::validate(QString& input, int& pos) const {
    if (const auto accepted = rt::applyEntryRules(rules_, input.toStdString())) {
        input = QString::fromStdString(*accepted);  // upper-cased where the entry says so
        pos = std::min(pos, static_cast<int>(input.size()));
        last_ = input;
        return Acceptable;
    }
    // The text as a whole broke the rules, so it is compared with last_, the text accepted before,
    // to keep what fits of the insertion. Invalid makes the line edit refuse the change, and last_
    // stays as it was.
    const auto pasted = rt::editIntoEntry(rules_, last_.toStdString(), input.toStdString()).inserted;
    if (!pasted) return Invalid;
    input = QString::fromStdString(pasted->text);
    // The caret after what went in; the text is Windows-1252, one UTF-16 unit a character.
    pos = static_cast<int>(
        std::min<std::size_t>(pasted->caret, static_cast<std::size_t>(input.size())));
    last_ = input;
    if (pasted->dropped) QApplication::beep();
    return Acceptable;
}

// A width above zero looks raised, below zero sunken; zero draws nothing. The rings go inward a
// pixel at a time and stop once the rectangle is one pixel wide or high.
void drawBevel(QPainter& painter, const QRect& rect, int width, const QPalette& palette) {
    const QColor light = palette.color(QPalette::Light);
    const QColor dark = palette.color(QPalette::Dark);
    const QColor& topLeft = width > 0 ? light : dark;
    const QColor& bottomRight = width > 0 ? dark : light;
    QRect r = rect;
    for (int i = 0; i < std::abs(width) && r.width() > 1 && r.height() > 1; ++i) {
        painter.setPen(topLeft);
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        // Drawn second, so this colour takes the two corners that both pairs of lines share.
        painter.setPen(bottomRight);
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
        r.adjust(1, 1, -1, -1);
    }
}

BevelPanel::BevelPanel(std::optional<Bevel> bevel, std::optional<QColor> fill,
                       std::optional<QColor> border, QWidget* parent)
    : QWidget(parent), bevel_(bevel), fill_(fill), border_(border) {}

void BevelPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QRect r = rect();
    if (fill_) painter.fillRect(r, *fill_);
    if (border_) {
        painter.setPen(*border_);
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        r.adjust(1, 1, -1, -1);
    }
    if (bevel_) {
        const auto [outer, inner, gap] = *bevel_;
        drawBevel(painter, r, outer, palette());
        // With outer 2, inner -1 and gap 1, the sunken ring starts 3 pixels in. A negative gap
        // counts as none.
        const int step = std::abs(outer) + std::max(gap, 0);
        drawBevel(painter, r.adjusted(step, step, -step, -step), inner, palette());
    }
}

LineControl::LineControl(QPointF from, QPointF to, int width, QColor color, QWidget* parent)
    : QWidget(parent), from_(from), to_(to), width_(width), color_(color) {}

void LineControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Flat caps end the line exactly at its points; makeLine's margin, 2 pixels for a width of 3,
    // leaves room for the thickness.
    painter.setPen(QPen(color_, std::max(width_, 1), Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(from_, to_);
}

PictureControl::PictureControl(std::string resource, QWidget* parent)
    : QWidget(parent), resource_(std::move(resource)) {}

void PictureControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    drawPicture(painter, QRectF(rect()), resource_);
}

}  // namespace tornavik::qt
