// The floor the windowed figures are measured against: the least a Qt 6 program of
// Tornavik's shape does. One maximised main window with a menu bar and an MDI area, and
// in it one child window with a line edit that has the focus (its caret blinks, as the
// focused entry of a trainer does).
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>

int main(int argc, char** argv) {
    QApplication app(argc, argv);

    QMainWindow frame;
    frame.setWindowTitle(QStringLiteral("Minimal"));
    QMenu* file = frame.menuBar()->addMenu(QStringLiteral("&Datei"));
    file->addAction(QStringLiteral("&Schließen"), &frame, &QWidget::close);
    auto* area = new QMdiArea;
    frame.setCentralWidget(area);

    auto* entry = new QLineEdit;
    QMdiSubWindow* child = area->addSubWindow(entry);
    child->setWindowTitle(QStringLiteral("Eingabe"));
    child->show();

    frame.showMaximized();
    entry->setFocus();
    return QApplication::exec();
}
