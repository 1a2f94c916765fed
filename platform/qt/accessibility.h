// What a screen reader finds in the program's windows, where Qt's own accessible
// interfaces say something else: radios are radio buttons (they never check themselves, so
// Qt would take them for check boxes), the plain windows are dialogs, and a window lists
// its controls in reading order, top to bottom and then left to right, leaving out what
// only decorates it (regions, panels, lines, frames without a caption).
#pragma once

#include <QAccessible>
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
    // The controls a screen reader reads, in reading order; set by the window.
    std::function<std::vector<QWidget*>()> readingOrder;
};

// Installs the interfaces above for every window to come; once per process is enough.
void installAccessibility();

}  // namespace tornavik::qt
