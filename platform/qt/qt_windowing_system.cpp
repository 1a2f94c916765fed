#include "platform/qt/qt_windowing_system.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>
#include <QWindow>
#include <algorithm>

#include "platform/qt/accessibility.h"
#include "platform/qt/dialog_units.h"
#include "platform/qt/qt_window.h"

namespace tornavik::qt {

QtWindowingSystem::QtWindowingSystem(Mode mode) : mode_(mode) {
    installAccessibility();
}

namespace {

// The classic style makes a new icon, decoded anew, each time it paints a title-bar button.
// Each new icon has a key of its own in Qt's pixmap cache, so every repaint of a title bar
// added entries until the cache was full: a program left open grew all day. The same icon
// each time lets the cache find what it has.
class ClassicStyle : public QProxyStyle {
  public:
    explicit ClassicStyle(QStyle* base) : QProxyStyle(base) {}

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override {
        if (which < SP_TitleBarMenuButton || which > SP_TitleBarContextHelpButton)
            return QProxyStyle::standardIcon(which, option, widget);
        QIcon& icon = titleBarIcons_[which - SP_TitleBarMenuButton];
        if (icon.isNull()) icon = QProxyStyle::standardIcon(which, option, widget);
        return icon;
    }

  private:
    mutable QIcon titleBarIcons_[SP_TitleBarContextHelpButton - SP_TitleBarMenuButton + 1];
};

}  // namespace

void QtWindowingSystem::useClassicLook() {
    if (QStyle* classic = QStyleFactory::create(QStringLiteral("Windows"))) {
        QApplication::setStyle(new ClassicStyle(classic));
    }
    QApplication::setFont(desktopFont());
}

QtWindowingSystem::~QtWindowingSystem() {
    // Children before the frame that owns them.
    while (!windows_.empty())
        windows_.erase(std::prev(windows_.end()));
}

template <class F>
void QtWindowingSystem::post(F&& work) {
    pending_.fetch_add(1);
    QMetaObject::invokeMethod(
        this,
        [this, work = std::forward<F>(work)]() mutable {
            work();
            pending_.fetch_sub(1);
        },
        Qt::QueuedConnection);
}

// --- from program threads

void QtWindowingSystem::openWindow(const rt::WindowView& view) {
    post([this, view] {
        QtWindow* over = window(view.parent);
        if (over == nullptr) over = window(modelActive_);
        auto owned = std::make_unique<QtWindow>(*this, view, frame());
        QtWindow& w = *owned;
        windows_[view.id] = std::move(owned);
        // A window that opens becomes the active one.
        setModelActive(view.id);
        w.show(over);
        expect(view.id);
        requestActivation(w);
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

void QtWindowingSystem::closeWindow(rt::WindowId id, rt::WindowId nextActive) {
    post([this, id, nextActive] { closeNow(id, nextActive); });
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

void QtWindowingSystem::closeNow(rt::WindowId id, rt::WindowId nextActive) {
    auto it = windows_.find(id);
    if (it == windows_.end()) return;
    std::unique_ptr<QtWindow> closing = std::move(it->second);
    windows_.erase(it);
    std::erase(expected_, id);
    closing->dispose();
    if (modelActive_ == id) modelActive_ = 0;
    // The runtime names the window that takes over; Qt must not pick another in between,
    // or that would count as the learner's choice.
    if (QtWindow* next = window(nextActive)) {
        setModelActive(nextActive);
        expect(nextActive);
        requestActivation(*next);
    }
    scheduleActivationCheck();
}

QtWindow* QtWindowingSystem::window(rt::WindowId id) const {
    auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : it->second.get();
}

std::vector<QtWindow*> QtWindowingSystem::windows() const {
    std::vector<QtWindow*> all;
    for (const auto& [id, w] : windows_)
        all.push_back(w.get());
    return all;
}

QtWindow* QtWindowingSystem::frame() const {
    for (const auto& [id, w] : windows_) {
        if (w->kind() == rt::WindowKind::Frame) return w.get();
    }
    return nullptr;
}

rt::WindowId QtWindowingSystem::activeWindow() const {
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
    return pending_.load() == 0 && !activationCheckScheduled_;
}

void QtWindowingSystem::report(rt::WindowId window, rt::Input input) {
    if (sink_ != nullptr) sink_->input(window, std::move(input));
}

void QtWindowingSystem::requestActivation(QtWindow& w) {
    frameAlone_ = false;
    switch (w.kind()) {
        case rt::WindowKind::MdiChild:
            if (QtWindow* f = frame()) {
                f->outer()->activateWindow();
                f->mdiArea()->setActiveSubWindow(w.subWindow());
            }
            break;
        case rt::WindowKind::Frame:
            // A frame that becomes active hands the activation on to the child that had it
            // last, unless none is active by then: cleared again once Qt has activated it.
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

void QtWindowingSystem::restoreActiveChild() {
    // A click into a child that takes no input still gives it Qt's focus, and with it the
    // frame's active child; the frame goes on showing the runtime's.
    QtWindow* f = frame();
    if (f == nullptr || f->mdiArea() == nullptr) return;
    QMdiSubWindow* sub = f->mdiArea()->activeSubWindow();
    QtWindow* model = window(modelChild_);
    if (sub == nullptr || model == nullptr || model->subWindow() == sub) return;
    for (const auto& [id, w] : windows_) {
        if (w->outer() == sub && !w->inputEnabled()) {
            f->mdiArea()->setActiveSubWindow(model->subWindow());
            return;
        }
    }
}

void QtWindowingSystem::syncActiveWidget() {
    // When the active window hides, Qt may give the focus to the window below it (the frame
    // under the hints window) without its widgets hearing of it: no widget window is then
    // active, and requests to activate the frame change nothing. Where that window is the
    // runtime's, the widgets follow it.
    QtWindow* model = window(modelActive_);
    if (model == nullptr) return;
    QtWindow* top = model->kind() == rt::WindowKind::MdiChild ? frame() : model;
    if (top == nullptr || top->outer() == nullptr) return;
    QWidget* outer = top->outer();
    if (outer->windowHandle() != nullptr && outer->windowHandle() == QGuiApplication::focusWindow())
        QApplication::setActiveWindow(outer);
}

void QtWindowingSystem::setModelActive(rt::WindowId id) {
    modelActive_ = id;
    if (QtWindow* w = window(id); w != nullptr && w->kind() == rt::WindowKind::MdiChild)
        modelChild_ = id;
}

void QtWindowingSystem::expect(rt::WindowId id) {
    std::erase(expected_, id);
    expected_.push_back(id);
}

void QtWindowingSystem::scheduleActivationCheck() {
    if (activationCheckScheduled_) return;
    activationCheckScheduled_ = true;
    // After the work already queued, so that a window the runtime is about to activate
    // is not mistaken for one the learner chose.
    QMetaObject::invokeMethod(
        this, [this] { checkActivation(); }, Qt::QueuedConnection);
}

void QtWindowingSystem::checkActivation() {
    activationCheckScheduled_ = false;
    if (QtWindow* f = frame();
        frameAlone_ && f != nullptr && QApplication::activeWindow() == f->outer()) {
        frameAlone_ = false;
        f->mdiArea()->setActiveSubWindow(nullptr);
    }
    restoreActiveChild();
    if (QApplication::activeWindow() == nullptr) syncActiveWidget();
    const rt::WindowId shown = activeWindow();
    if (shown == 0 || shown == lastSeenActive_) return;
    lastSeenActive_ = shown;
    if (auto it = std::find(expected_.begin(), expected_.end(), shown); it != expected_.end()) {
        expected_.erase(expected_.begin(), it + 1);
        return;
    }
    if (shown == modelActive_) return;
    QtWindow* w = window(shown);
    if (w == nullptr) return;
    if (!w->inputEnabled()) {
        // A window that takes no input cannot be activated: the active one stays so.
        if (QtWindow* model = window(modelActive_)) {
            expect(model->id());
            requestActivation(*model);
        }
        return;
    }
    expected_.clear();
    setModelActive(shown);
    report(shown, rt::Input{rt::Input::Kind::Activated, -1, 0, {}});
}

}  // namespace tornavik::qt
