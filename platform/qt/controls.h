// The widgets that draw a layout's controls where Qt has none of its own, and the small
// changes to Qt's own that make them behave as the runtime expects.
//
// Check boxes and radios never change their own state: a click is only reported, and the
// runtime decides what they show. Buttons, check boxes and radios take the focus by Tab
// only; after a click the runtime moves the focus itself.
#pragma once

#include <QCheckBox>
#include <QColor>
#include <QPushButton>
#include <QRadioButton>
#include <QValidator>
#include <QWidget>
#include <array>
#include <optional>
#include <string>

#include "runtime/picture.h"

namespace tornavik::qt {

class ReportingCheckBox final : public QCheckBox {
    Q_OBJECT
  public:
    using QCheckBox::QCheckBox;

  protected:
    void nextCheckState() override {}
};

class ReportingRadio final : public QRadioButton {
    Q_OBJECT
  public:
    using QRadioButton::QRadioButton;

  protected:
    void nextCheckState() override {}
};

// Enter on a button that has the focus presses it, where no window key takes it first.
class KeyButton final : public QPushButton {
    Q_OBJECT
  public:
    using QPushButton::QPushButton;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// An entry's editing rules, the runtime's own, so that typing on the screen and in tests
// admits the same texts. An edit that inserts more than the entry admits (a paste, by any
// road) keeps what the rules admit of the inserted text and drops the rest.
class EntryValidator final : public QValidator {
    Q_OBJECT
  public:
    EntryValidator(rt::EntryRules rules, QObject* parent);
    State validate(QString& input, int& pos) const override;

  private:
    rt::EntryRules rules_;
    mutable QString last_;  // the text last admitted: what an edit started from
};

// Bevel values (outer, inner, gap): the width in pixels of the outer and the inner
// bevel, raised where positive and sunken where negative, and the gap between them.
using Bevel = std::array<int, 3>;

// A panel or a region: an optional fill, an optional border line and an optional bevel.
class BevelPanel final : public QWidget {
    Q_OBJECT
  public:
    BevelPanel(std::optional<Bevel> bevel, std::optional<QColor> fill, std::optional<QColor> border,
               QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::optional<Bevel> bevel_;
    std::optional<QColor> fill_;
    std::optional<QColor> border_;
};

// A straight line between two points given in the widget's own pixels.
class LineControl final : public QWidget {
    Q_OBJECT
  public:
    LineControl(QPointF from, QPointF to, int width, QColor color, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QPointF from_, to_;
    int width_;
    QColor color_;
};

// A picture from the program's resources, filling the control.
class PictureControl final : public QWidget {
    Q_OBJECT
  public:
    PictureControl(std::string resource, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::string resource_;
};

// Draws a bevel of |width| pixels just inside `rect`, raised where width > 0.
void drawBevel(QPainter& painter, const QRect& rect, int width, const QPalette& palette);

}  // namespace tornavik::qt
