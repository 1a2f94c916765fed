// The floor the windowed figures are measured against: the least a Qt 6 program of
// Tornavik's shape does. One maximised main window with a menu bar and an MDI area, and
// in it one child window with a line edit that has the focus (its caret blinks, as the
// focused entry of a trainer does).
//
//   tornavik-bench-minimal --children N W H BUTTONS LABELS ENTRIES GROUPS CHECKS OTHERS
//
// instead opens N more MDI children of W x H pixels, each with that many widgets of each
// kind (push buttons, labels, line edits, group boxes, check boxes, plain widgets), as
// fast as Qt lets it, and prints `shown_ms` (until every child is visible and nothing is
// left to do) and `rss_kib` (the resident memory they took), then ends; with `--stay`
// after the numbers it goes on running with them, until "Schließen" in its menu.
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "testing/resident_memory.h"

namespace {

using tornavik::testing::residentKiB;

void drain() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// One child's widgets, in rows across it.
QWidget* makeChild(int w, int h, const std::array<int, 6>& kinds) {
    auto* surface = new QWidget;
    surface->setFixedSize(w, h);
    int x = 2, y = 2;
    const auto place = [&](QWidget* c) {
        c->setGeometry(x, y, 22, 18);
        x += 24;
        if (x + 22 > w) x = 2, y += 20;
    };
    for (int i = 0; i < kinds[0]; ++i)
        place(new QPushButton(QStringLiteral("7"), surface));
    for (int i = 0; i < kinds[1]; ++i)
        place(new QLabel(QStringLiteral("0"), surface));
    for (int i = 0; i < kinds[2]; ++i)
        place(new QLineEdit(surface));
    for (int i = 0; i < kinds[3]; ++i)
        place(new QGroupBox(surface));
    for (int i = 0; i < kinds[4]; ++i)
        place(new QCheckBox(surface));
    for (int i = 0; i < kinds[5]; ++i)
        place(new QWidget(surface));
    return surface;
}

}  // namespace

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

    const bool stay = argc == 12 && std::strcmp(argv[11], "--stay") == 0;
    if ((argc == 11 || stay) && std::strcmp(argv[1], "--children") == 0) {
        const int n = std::atoi(argv[2]);
        const int w = std::atoi(argv[3]);
        const int h = std::atoi(argv[4]);
        std::array<int, 6> kinds{};
        for (int k = 0; k < 6; ++k)
            kinds[static_cast<std::size_t>(k)] = std::atoi(argv[5 + k]);
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 300)
            drain();
        const long before = residentKiB();
        const auto start = std::chrono::steady_clock::now();
        std::vector<QMdiSubWindow*> children;
        for (int i = 0; i < n; ++i) {
            QMdiSubWindow* c = area->addSubWindow(makeChild(w, h, kinds));
            c->setWindowTitle(QStringLiteral("Rechner"));
            c->show();
            children.push_back(c);
        }
        for (;;) {
            drain();
            bool all = true;
            for (QMdiSubWindow* c : children)
                all = all && c->isVisible();
            if (all) break;
        }
        drain();
        const auto shown = std::chrono::steady_clock::now();
        std::printf("shown_ms %.3f\n",
                    std::chrono::duration<double, std::milli>(shown - start).count());
        std::printf("rss_kib %ld\n", residentKiB() - before);
        std::fflush(stdout);
        if (!stay) return 0;
    }
    return QApplication::exec();
}
