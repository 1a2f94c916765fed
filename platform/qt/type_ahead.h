// Type-ahead on Qt: keys that come while the program has not yet handled an input that
// may open or close a window or move the focus (rt::holdsKeysBack) wait, in order, and
// then go where the runtime has the keyboard. Without it a key typed right after Alt+T
// lands in the window that is about to lose the keyboard, and a second Ctrl+F4 in the
// window the first one closes.
//
// GUI thread only. It watches every key event of the application; keys for widgets that
// are not the program's (the print dialog's) pass untouched.
#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

#include "runtime/windowing_system.h"

class QKeyEvent;
class QWidget;

namespace tornavik::qt {

class TypeAhead final : public QObject {
    Q_OBJECT
  public:
    struct Hooks {
        std::function<bool(const QWidget*)> ours;  // a widget of one of the program's windows
        std::function<QWidget*()> keyboard;        // where the runtime has the keyboard now
        std::function<bool(const QKeyEvent&)> menuKey;  // the frame's menu took the key
    };
    explicit TypeAhead(Hooks hooks);

    // Before `in` goes to the runtime.
    void reported(const rt::Input& in);
    // The runtime has handled the first `inputs` of them (rt::WindowingSystem::caughtUp).
    void caughtUp(std::uint64_t inputs);
    // Keys wait for the program.
    bool holding() const { return !held_.empty(); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool waiting() const { return handled_ < reported_; }
    void release();
    void deliver(QKeyEvent& key);

    Hooks hooks_;
    std::uint64_t reported_ = 0;
    std::uint64_t handled_ = 0;
    std::deque<std::unique_ptr<QKeyEvent>> held_;
    bool delivering_ = false;
    // A program that does not catch up (a thread in the print dialog) keeps no key for
    // long: after this, the keys go where the keyboard is then.
    QTimer bound_;
};

}  // namespace tornavik::qt
