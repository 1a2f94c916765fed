// tornavik-qt-scenario FILE...: runs scenario scripts on real Qt widgets (with
// QT_QPA_PLATFORM=offscreen where there is no display), set up as the windowed program
// sets itself up, so that a script sees what a learner would.
#include <QApplication>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/picture_source.h"
#include "platform/qt/qt_windowing_system.h"
#include "scenario/qt/qt_screen.h"
#include "scenario/runner.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    tornavik::qt::QtWindowingSystem::useClassicLook();
    QApplication::setApplicationName(QStringLiteral("Tornavik"));
    QApplication::setDesktopFileName(QStringLiteral("tornavik"));
    QApplication::setWindowIcon(tornavik::qt::programIcon());
    QApplication::setQuitOnLastWindowClosed(false);

    const QStringList args = QApplication::arguments();
    if (args.size() < 2) {
        std::cerr << "usage: tornavik-qt-scenario FILE...   (\"-\" reads standard input)\n";
        return 2;
    }
    std::vector<std::string> files;
    for (qsizetype i = 1; i < args.size(); ++i)
        files.push_back(args.at(i).toStdString());
    return tornavik::scenario::runScripts(
        files, [] { return std::make_unique<tornavik::qt::QtDriver>(std::cout); }, std::cout);
}
