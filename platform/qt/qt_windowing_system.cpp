#include "platform/qt/qt_windowing_system.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <future>
#include <utility>

#include "platform/qt/accessibility.h"
#include "platform/qt/classic_style.h"
#include "platform/qt/gui_thread.h"
#include "platform/qt/qt_printing.h"
#include "platform/qt/qt_window.h"

namespace tornavik::qt {

QtWindowingSystem::QtWindowingSystem(Mode mode) : mode_(mode) {
    installAccessibility();
    // A screen reader that starts later finds every open window named as one there from
    // the start would.
    whenReaderStarts([this] { screenReaderStarted(); });
}

void QtWindowingSystem::screenReaderStarted() {
    for (const auto& [id, w] : windows_)
        w->becomeReadable();
}

void QtWindowingSystem::useClassicLook() {
    qt::useClassicLook();
}

QtWindowingSystem::~QtWindowingSystem() {
    whenReaderStarts(nullptr);
    // Children before the frame that owns them.
    while (!windows_.empty())
        windows_.erase(std::prev(windows_.end()));
}

void QtWindowingSystem::post(std::function<void()> work) {
    // One wake-up of the GUI thread for a run of work (a key's update and what a screen
    // reader hears of it): it takes all that has come by then.
    if (work_.post(std::move(work)))
        QMetaObject::invokeMethod(this, [this] { work_.drain(); }, Qt::QueuedConnection);
}

// --- from program threads

void QtWindowingSystem::openWindow(const rt::WindowView& view) {
    post([this, view] {
        QtWindow* over = window(view.placedOver);
        auto owned = std::make_unique<QtWindow>(*this, view, frame());
        QtWindow& w = *owned;
        windows_[view.id] = std::move(owned);
        w.show(over);
        // It becomes the active one: Qt activates what it shows anyway, and the runtime's
        // activateWindow that follows finds it done. One the runtime opens inactive waits
        // for its word; should Qt activate it all the same (its offscreen platform activates
        // whatever shows), that is no learner's doing and goes back.
        if (view.opensActive) {
            showRuntimeActive(view.id);
        } else {
            openedInactive_ = view.id;
            scheduleActivationCheck();
        }
    });
}

void QtWindowingSystem::updateControl(rt::WindowId id, int index, const rt::ControlView& view) {
    post([this, id, index, view] {
        if (QtWindow* w = window(id)) w->update(index, view);
    });
}

void QtWindowingSystem::announce(rt::WindowId id, const std::vector<int>& indices) {
    post([this, id, indices] {
        if (QtWindow* w = window(id)) w->announce(indices);
    });
}

void QtWindowingSystem::setFocus(rt::WindowId id, int index, bool selectAll) {
    post([this, id, index, selectAll] {
        if (QtWindow* w = window(id)) w->focus(index, selectAll);
    });
}

void QtWindowingSystem::setWindowEnabled(rt::WindowId id, bool enabled) {
    post([this, id, enabled] {
        if (QtWindow* w = window(id)) w->setInputEnabled(enabled);
    });
}

void QtWindowingSystem::setKeyBindings(rt::WindowId id, const std::vector<int>& keys) {
    post([this, id, keys] {
        if (QtWindow* w = window(id)) w->setKeys(keys);
    });
}

void QtWindowingSystem::activateWindow(rt::WindowId id) {
    post([this, id] {
        successorDue_ = false;
        showRuntimeActive(id);
    });
}

void QtWindowingSystem::setTitle(rt::WindowId id, const std::string& title) {
    post([this, id, title] {
        if (QtWindow* w = window(id)) w->setTitle(QString::fromStdString(title));
    });
}

void QtWindowingSystem::lowerWindow(rt::WindowId id) {
    post([this, id] {
        if (QtWindow* w = window(id); w != nullptr && w->subWindow() != nullptr)
            w->subWindow()->lower();
    });
}

void QtWindowingSystem::closeWindow(rt::WindowId id) {
    post([this, id] { closeNow(id); });
}

rt::PrintResult QtWindowingSystem::print(const rt::PrintDocument& document) {
    // The dialog and the painting are the GUI thread's; this program thread waits for them.
    std::promise<rt::PrintResult> done;
    std::future<rt::PrintResult> result = done.get_future();
    post([this, &document, &done] {
        QWidget* over = nullptr;
        if (QtWindow* f = frame()) over = f->outer();
        done.set_value(printDocument(document, over, printFile_));
    });
    return result.get();
}

void QtWindowingSystem::closingDown() {
    post([this] {
        // Each closing child would have the area repaint what it uncovered: a hundred
        // repaints of windows that go a moment later.
        if (QtWindow* f = frame(); f != nullptr && f->mdiArea() != nullptr)
            f->mdiArea()->viewport()->setUpdatesEnabled(false);
    });
}

void QtWindowingSystem::notice(std::string_view message) {
    post([this, text = std::string(message)] {
        // Not modal: the program and its other windows go on while it is shown.
        auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("Tornavik"),
                                    QString::fromStdString(text), QMessageBox::Ok,
                                    frame() != nullptr ? frame()->outer() : nullptr);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::NonModal);
        box->show();
    });
}

void QtWindowingSystem::fatalError(std::string_view message) {
    post([this, text = std::string(message)] {
        fatalShown_ = true;
        if (mode_ == Mode::Scripted) {
            if (onFatal) onFatal(text);
            return;
        }
        fatalBoxOpen_ = true;
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Runtime error"),
                        QString::fromStdString(text), QMessageBox::Ok);
        box.exec();
        fatalBoxOpen_ = false;
        // The program ends with the box, whatever its threads are still doing.
        QCoreApplication::exit(2);
    });
}

void QtWindowingSystem::programEnded(int exitCode) {
    post([this, exitCode] {
        ended_ = exitCode;
        if (mode_ == Mode::Interactive && !fatalBoxOpen_) QCoreApplication::exit(exitCode);
    });
}

// --- GUI thread

void QtWindowingSystem::closeNow(rt::WindowId id) {
    expectGuiThread();
    auto it = windows_.find(id);
    if (it == windows_.end()) return;
    std::unique_ptr<QtWindow> closing = std::move(it->second);
    windows_.erase(it);
    std::erase(asked_, id);
    closing->dispose();
    // Qt activates some other window now; the runtime names the one that takes over next,
    // and nothing Qt shows in between is the learner's choice.
    if (runtimeActive_ == id) successorDue_ = true;
    scheduleActivationCheck();
}

void QtWindowingSystem::showRuntimeActive(rt::WindowId id) {
    expectGuiThread();
    runtimeActive_ = id;
    frameAlone_ = false;  // an earlier wish for the frame alone is over
    QtWindow* w = window(id);
    if (w == nullptr) return;
    if (activeWindow() == id) {
        asked_.clear();
        lastShown_ = id;
        return;
    }
    if (std::find(asked_.begin(), asked_.end(), id) == asked_.end()) asked_.push_back(id);
    requestActivation(*w);
}

QtWindow* QtWindowingSystem::window(rt::WindowId id) const {
    expectGuiThread();
    auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : it->second.get();
}

std::vector<QtWindow*> QtWindowingSystem::windows() const {
    expectGuiThread();
    std::vector<QtWindow*> all;
    for (const auto& [id, w] : windows_)
        all.push_back(w.get());
    return all;
}

QtWindow* QtWindowingSystem::frame() const {
    expectGuiThread();
    for (const auto& [id, w] : windows_) {
        if (w->kind() == rt::WindowKind::Frame) return w.get();
    }
    return nullptr;
}

rt::WindowId QtWindowingSystem::activeWindow() const {
    expectGuiThread();
    QWidget* active = QApplication::activeWindow();
    if (active == nullptr) return 0;
    for (const auto& [id, w] : windows_) {
        if (w->outer() != active) continue;
        if (w->kind() == rt::WindowKind::Frame) {
            if (QMdiSubWindow* sub = w->mdiArea()->activeSubWindow()) {
                for (const auto& [childId, child] : windows_) {
                    if (child->outer() == sub) return childId;
                }
            }
        }
        return id;
    }
    return 0;
}

bool QtWindowingSystem::quiet() const {
    return work_.quiet() && !activationCheckScheduled_;
}

void QtWindowingSystem::report(rt::WindowId window, rt::Input input) {
    if (sink_ != nullptr) sink_->input(window, std::move(input));
}

void QtWindowingSystem::requestActivation(QtWindow& w) {
    expectGuiThread();
    frameAlone_ = false;
    if (w.id() == openedInactive_) openedInactive_ = 0;  // asked for: its activation is wanted
    switch (w.kind()) {
        case rt::WindowKind::MdiChild:
            if (QtWindow* f = frame()) {
                f->outer()->activateWindow();
                f->mdiArea()->setActiveSubWindow(w.subWindow());
            }
            break;
        case rt::WindowKind::Frame:
            // Qt hands a frame that becomes active on to the child that had it last; asked
            // for, the frame has none active, also once Qt has got round to activating it.
            frameAlone_ = QApplication::activeWindow() != w.outer();
            w.outer()->activateWindow();
            w.mdiArea()->setActiveSubWindow(nullptr);
            break;
        case rt::WindowKind::Plain:
            w.outer()->raise();
            w.outer()->activateWindow();
            break;
    }
    scheduleActivationCheck();
}

void QtWindowingSystem::syncActiveWidget() {
    // When the active window hides, Qt may give the focus to the window below it (the frame
    // under the hints window) without its widgets hearing of it: no widget window is then
    // active, and requests to activate the frame change nothing. Where that window is the
    // runtime's, the widgets follow it.
    QtWindow* wanted = window(runtimeActive_);
    if (wanted == nullptr) return;
    QtWindow* top = wanted->kind() == rt::WindowKind::MdiChild ? frame() : wanted;
    if (top == nullptr || top->outer() == nullptr) return;
    QWidget* outer = top->outer();
    if (outer->windowHandle() != nullptr && outer->windowHandle() == QGuiApplication::focusWindow())
        QApplication::setActiveWindow(outer);
}

void QtWindowingSystem::scheduleActivationCheck() {
    expectGuiThread();
    if (activationCheckScheduled_) return;
    activationCheckScheduled_ = true;
    // After the work already queued, so that a window the runtime is about to activate
    // is not mistaken for one the learner chose.
    QMetaObject::invokeMethod(
        this, [this] { checkActivation(); }, Qt::QueuedConnection);
}

// Reports what Qt shows as active when it is neither the runtime's choice nor on its way
// to it: the learner's doing. The runtime accepts it or answers with its own active window.
void QtWindowingSystem::checkActivation() {
    expectGuiThread();
    activationCheckScheduled_ = false;
    if (successorDue_) return;
    if (QtWindow* f = frame();
        frameAlone_ && f != nullptr && QApplication::activeWindow() == f->outer()) {
        frameAlone_ = false;
        f->mdiArea()->setActiveSubWindow(nullptr);
    }
    if (QApplication::activeWindow() == nullptr) syncActiveWidget();
    const rt::WindowId shown = activeWindow();
    if (shown == 0) return;
    if (openedInactive_ != 0 && shown == openedInactive_ && shown != runtimeActive_) {
        openedInactive_ = 0;
        if (QtWindow* w = window(runtimeActive_)) requestActivation(*w);
        return;
    }
    if (shown == runtimeActive_) {
        asked_.clear();
        lastShown_ = shown;
        return;
    }
    if (shown == lastShown_) return;
    lastShown_ = shown;
    if (auto it = std::find(asked_.begin(), asked_.end(), shown); it != asked_.end()) {
        asked_.erase(asked_.begin(), it + 1);  // an earlier request arriving late
        return;
    }
    report(shown, rt::Input{rt::Input::Kind::Activated, -1, 0, {}});
}

}  // namespace tornavik::qt
