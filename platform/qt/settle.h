// Letting events settle, for the programs that drive the Qt layer (tests, the scenario
// driver, the monkey, benchmarks): the GUI thread runs until the windowing system has shown
// everything posted to it and, with a runtime, every program thread waits idle. Header
// only, so that the shipped program carries none of it.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <chrono>

#include "platform/qt/qt_windowing_system.h"
#include "runtime/runtime.h"

namespace tornavik::qt {

// Both sides quiet three rounds running: nothing is on its way in either direction.
// Widgets closed meanwhile are deleted. False when `ms` milliseconds pass first.
inline bool settleGui(QtWindowingSystem& ws, rt::Runtime* runtime, int ms) {
    QElapsedTimer clock;
    clock.start();
    int quietRounds = 0;
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const bool idle = runtime == nullptr || runtime->waitIdle(std::chrono::milliseconds(2));
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (idle && ws.quiet()) {
            if (++quietRounds >= 3) return true;
        } else {
            quietRounds = 0;
        }
    } while (clock.elapsed() < ms);
    return false;
}

}  // namespace tornavik::qt
