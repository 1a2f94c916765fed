// The Qt layer's thread rule, checked in debug builds: widgets, and everything here that
// touches them, belong to the GUI thread (the application's); program threads only post
// work to it.
#pragma once

#include <QCoreApplication>
#include <QThread>
#include <cassert>

namespace tornavik::qt {

inline void expectGuiThread() {
    assert((QCoreApplication::instance() == nullptr ||
            QThread::currentThread() == QCoreApplication::instance()->thread()) &&
           "Qt widgets touched from a thread other than the GUI thread");
}

}  // namespace tornavik::qt
