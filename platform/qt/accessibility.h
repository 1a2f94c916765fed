// What a screen reader finds in the program's windows, where Qt's own accessible
// interfaces say something else:
//
// - radios are radio buttons (they never check themselves, so Qt would take them for
//   check boxes), the plain windows are dialogs;
// - a window lists its controls in reading order, groups with a caption holding their own
//   controls, leaving out what only decorates it (regions, panels, lines, frames without
//   a caption);
// - an entry that only shows a value reads as read-only text, without the blanks that pad
//   its picture;
// - each window has a notification, out of the reading order, that says what the learner
//   waits for after a command (a verdict, a message, the next task, a display): a screen
//   reader speaks a notification each time it is shown, the same text again too, wherever
//   the focus is.
#pragma once

#include <QAccessible>
#include <QGroupBox>
#include <QLineEdit>
#include <QWidget>
#include <functional>
#include <vector>

namespace tornavik::qt {

// The widget that holds a window's controls.
class Surface final : public QWidget {
    Q_OBJECT
  public:
    using QWidget::QWidget;

    // What a screen reader calls this widget: a dialog for a plain window, the client
    // area of a child window.
    QAccessible::Role role = QAccessible::Client;
    // The controls a screen reader reads inside `group` (null: the window itself), in
    // reading order; set by the window.
    std::function<std::vector<QWidget*>(const QWidget* group)> readingOrder;
};

// A frame with a caption around controls that belong together.
class CaptionedGroup final : public QGroupBox {
    Q_OBJECT
  public:
    using QGroupBox::QGroupBox;
};

// An entry that only shows a value: its text as a screen reader reads it, without padding.
class DisplayEntry final : public QLineEdit {
    Q_OBJECT
  public:
    using QLineEdit::QLineEdit;
};

// What a window says after a command; invisible, and not among its controls.
class Announcer final : public QWidget {
    Q_OBJECT
  public:
    explicit Announcer(QWidget* surface);
    QString said() const { return said_; }
    // Says `text` now, the same text again too.
    void say(const QString& text);

  private:
    QString said_;
};

// The piece of a single line of `text` that a screen reader asks for around `offset`:
// the character, the word (with the blanks after it) or the whole line (for a line, a
// sentence, a paragraph or no boundary) at it (step 0), the one before it (-1) or the one
// after it (1). The end of the text belongs to its last word; there is no character at
// it. Where there is no such piece, an empty one at the nearest end.
struct TextPiece {
    int start = 0;
    int end = 0;
    bool operator==(const TextPiece&) const = default;
};
TextPiece textPiece(const QString& text, int offset, QAccessible::TextBoundaryType boundary,
                    int step);

// Holds back what the controls inside `window` tell a screen reader while `quiet`: a
// window being built and shown sends a name, a text and a "showing" for every control,
// which the reader has no use for before the window is there, and which flood it so that
// it drops what is said next (the task of a trainer that opens).
void setQuiet(QWidget& window, bool quiet);

// Installs the interfaces above for every window to come; once per process is enough.
void installAccessibility();

// Whether a screen reader listens. Until one does, the windows name nothing and say
// nothing: Qt builds an accessible object (and keeps it until its widget goes) for every
// widget it is told a change of, whether anyone listens or not.
bool readerListens();
// Calls `started` on the GUI thread each time a screen reader starts listening; the last
// one given is called (null: none).
void whenReaderStarts(std::function<void()> started);

// Makes `group` the captioned group that `control` belongs to, for a screen reader's sense
// of where it is.
void setAccessibleGroup(QWidget& control, QWidget* group);

}  // namespace tornavik::qt
