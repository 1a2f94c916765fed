// GUI tests run real widgets; without a display they use Qt's offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/qt/qt_windowing_system.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tornavik::qt::QtWindowingSystem::useClassicLook();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
