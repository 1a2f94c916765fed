#include "platform/qt/qt_window.h"

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QTimer>
#include <algorithm>
#include <map>

#include "platform/qt/accessibility.h"
#include "platform/qt/control_factory.h"
#include "platform/qt/gui_thread.h"
#include "platform/qt/picture_source.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/text_metrics.h"
#include "runtime/accessible.h"
#include "runtime/input_rules.h"

namespace tornavik::qt {
namespace {

using rt::ControlKind;

// MDI children keep the size of their layout: no maximising by any road, and no
// minimising either where the layout gives them no minimise box.
class FixedSubWindow final : public QMdiSubWindow {
  public:
    explicit FixedSubWindow(bool canMinimise) : canMinimise_(canMinimise) {}

  protected:
    void changeEvent(QEvent* event) override {
        QMdiSubWindow::changeEvent(event);
        if (event->type() == QEvent::WindowStateChange && forbidden()) {
            QTimer::singleShot(0, this, [this] {
                if (forbidden()) showNormal();
            });
        }
    }

  private:
    bool forbidden() const { return isMaximized() || (isMinimized() && !canMinimise_); }
    bool canMinimise_;
};

}  // namespace

QtWindow::QtWindow(WindowHost& host, const rt::WindowView& view, QtWindow* frame)
    : host_(host),
      id_(view.id),
      layout_(view.layout),
      // A view made without the runtime (the layout tests) has the layout's.
      title_(view.title.empty() ? qs(view.layout->title) : QString::fromStdString(view.title)),
      kind_(view.layout->kind),
      views_(view.controls),
      font_(windowFont(*view.layout)),
      units_(windowBaseUnits(*view.layout)),
      keys_(view.keys),
      runtimeFocus_(view.focus),
      inputEnabled_(view.enabled) {
    expectGuiThread();
    views_.resize(layout_->controls.size());
    if (kind_ == rt::WindowKind::MdiChild && (frame == nullptr || frame->mdi_ == nullptr)) {
        kind_ = rt::WindowKind::Plain;  // no frame to hold it
    }
    switch (kind_) {
        case rt::WindowKind::Frame:
            buildFrame();
            break;
        case rt::WindowKind::MdiChild:
            buildSubWindow(frame);
            break;
        case rt::WindowKind::Plain:
            buildPlain(frame);
            break;
    }
    // The runtime keeps the activation where it was (the splash): shown, not activated.
    if (!view.opensActive) outer_->setAttribute(Qt::WA_ShowWithoutActivating);
    if (!layout_->icon.empty()) {
        outer_->setWindowIcon(programIcon());
        // The windows whose layouts name no icon show the program's, as its own windows.
        if (QApplication::windowIcon().isNull()) QApplication::setWindowIcon(programIcon());
    }
    outer_->installEventFilter(this);
    setQuiet(*outer_, true);  // until it is on the screen
    if (surface_ != nullptr) buildControls();
    if (readerListens()) becomeReadable();
    if (surface_ != nullptr) focus(runtimeFocus_, true);
}

QtWindow::~QtWindow() {
    // Whatever is still there when the windowing system goes: gone with it.
    if (outer_) {
        closing_ = true;
        delete outer_.data();
    }
}

QMainWindow* QtWindow::mainWindow() const {
    return kind_ == rt::WindowKind::Frame ? static_cast<QMainWindow*>(outer_.data()) : nullptr;
}

QMdiSubWindow* QtWindow::subWindow() const {
    return kind_ == rt::WindowKind::MdiChild ? static_cast<QMdiSubWindow*>(outer_.data()) : nullptr;
}

QMenuBar* QtWindow::menuBar() const {
    QMainWindow* main = mainWindow();
    return main != nullptr ? main->menuBar() : nullptr;
}

QString QtWindow::title() const {
    const std::string caption = title_.toStdString();
    return qs(rt::windowName(*layout_, caption));
}

// --- building

void QtWindow::buildFrame() {
    auto* main = new QMainWindow(nullptr);
    outer_ = main;
    main->setWindowTitle(title_);
    // The menu bar and the children's title bars are the desktop's, in its own font.
    mdi_ = new QMdiArea(main);
    main->setCentralWidget(mdi_);
    main->resize(units_.x(layout_->w), units_.y(layout_->h));

    QMenuBar* bar = main->menuBar();
    bar->installEventFilter(this);
    std::map<int, QMenu*> dropDowns;
    for (const auto& entry : layout_->menu) {
        const QString text = qs(entry.text);
        if (entry.dropDown) {
            QMenu* menu = nullptr;
            if (auto parent = dropDowns.find(entry.parent); parent != dropDowns.end()) {
                menu = parent->second->addMenu(text);
            } else {
                menu = bar->addMenu(text);
            }
            dropDowns[entry.field] = menu;
            continue;
        }
        QAction* action = nullptr;
        if (auto parent = dropDowns.find(entry.parent); parent != dropDowns.end()) {
            action = parent->second->addAction(text);
        } else {
            action = bar->addAction(text);  // an item directly on the bar
        }
        const int field = entry.field;
        connect(action, &QAction::triggered, this, [this, field] {
            if (inputEnabled_) report(rt::Input::Kind::MenuChosen, -1, field);
        });
    }
    connect(mdi_, &QMdiArea::subWindowActivated, this,
            [this](QMdiSubWindow*) { host_.scheduleActivationCheck(); });
}

void QtWindow::buildSubWindow(QtWindow* frame) {
    auto* sub = new FixedSubWindow(layout_->minimiseBox);
    outer_ = sub;
    Qt::WindowFlags flags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (layout_->systemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (layout_->minimiseBox) flags |= Qt::WindowMinimizeButtonHint;
    sub->setWindowFlags(flags);
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    sub->setWindowTitle(title_);

    surface_ = new Surface;
    surface_->setFont(font_);
    surface_->setFixedSize(units_.x(layout_->w), units_.y(layout_->h));
    sub->setWidget(surface_);

    if (layout_->systemMenu) {
        // The system menu of a child that keeps its size: restore, minimise, close.
        auto* menu = new QMenu(sub);
        QAction* restore =
            menu->addAction(QStringLiteral("&Wiederherstellen"), sub, &QMdiSubWindow::showNormal);
        QAction* minimise = nullptr;
        if (layout_->minimiseBox) {
            minimise =
                menu->addAction(QStringLiteral("Mi&nimieren"), sub, &QMdiSubWindow::showMinimized);
        }
        menu->addSeparator();
        menu->addAction(QStringLiteral("&Schließen"), sub, &QMdiSubWindow::close);
        connect(menu, &QMenu::aboutToShow, this, [sub, restore, minimise] {
            restore->setEnabled(sub->isMinimized());
            if (minimise != nullptr) minimise->setEnabled(!sub->isMinimized());
        });
        sub->setSystemMenu(menu);
    } else {
        sub->setSystemMenu(nullptr);
    }

    frame->mdi_->addSubWindow(sub);
    // Its layout's size, for good: the child cannot be resized (minimising still works).
    sub->adjustSize();
    sub->setFixedSize(sub->size());
}

void QtWindow::buildPlain(QtWindow* frame) {
    Qt::WindowFlags flags;
    if (layout_->border == rt::Border::None) {
        // Borderless windows (the splash) are no business of the window manager: mapped
        // at once, in the same moment as the frame. Only X11 has a window manager to bypass.
        flags = Qt::Window | Qt::FramelessWindowHint;
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            flags |= Qt::X11BypassWindowManagerHint;
        }
    } else {
        flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (layout_->systemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (layout_->minimiseBox) flags |= Qt::WindowMinimizeButtonHint;
        if (layout_->maximiseBox) flags |= Qt::WindowMaximizeButtonHint;
    }
    // Owned by the frame: it stays above it and goes with it.
    QWidget* owner = frame != nullptr ? frame->outer_.data() : nullptr;
    auto* surface = new Surface(owner, flags);
    // The hints and help windows are dialogs to a screen reader; the borderless splash a window.
    surface->role = layout_->border == rt::Border::None ? QAccessible::Window : QAccessible::Dialog;
    surface_ = surface;
    outer_ = surface_;
    surface_->setWindowTitle(title_);
    surface_->setFont(font_);
    surface_->setFixedSize(units_.x(layout_->w), units_.y(layout_->h));
}

void QtWindow::buildControls() {
    QPalette palette = surface_->palette();
    if (layout_->background) palette.setColor(QPalette::Window, qcolor(*layout_->background));
    // An opaque surface keeps a blinking caret's repaint inside the window, away from the
    // child window's frame and title bar.
    surface_->setAutoFillBackground(true);
    if (layout_->textColor) palette.setColor(QPalette::WindowText, qcolor(*layout_->textColor));
    surface_->setPalette(palette);
    // The surface itself holds the focus while no control has it, so that Qt does not
    // hand it to the first button when the window becomes active.
    surface_->setFocusPolicy(Qt::NoFocus);
    surface_->installEventFilter(this);

    controls_.assign(layout_->controls.size(), nullptr);
    for (int i = 0; i < controlCount(); ++i) {
        controls_[static_cast<std::size_t>(i)] =
            makeControl(layout_->controls[static_cast<std::size_t>(i)], *surface_, units_, font_,
                        *this, [this, i](rt::Input::Kind kind, std::string text) {
                            report(kind, i, 0, std::move(text));
                        });
    }
    // Where the runtime puts each control, for the fonts the widgets are drawn in.
    const std::vector<rt::ScreenRect> rects = rt::controlRects(*layout_, QtTextMetrics());
    for (int i = 0; i < controlCount(); ++i) {
        QWidget* w = controls_[static_cast<std::size_t>(i)];
        const rt::ScreenRect& r = rects[static_cast<std::size_t>(i)];
        w->setGeometry(r.left, r.top, r.width(), r.height());
        w->installEventFilter(this);
    }
    setUpAccessibility();
    for (int i = 0; i < controlCount(); ++i)
        applyView(i, rt::announced(accessible(), i));
}

// --- what the runtime tells

void QtWindow::applyView(int index, bool wasAnnounced) {
    QWidget* widget = control(index);
    if (widget == nullptr) return;
    const rt::ControlSpec& spec = layout_->controls[static_cast<std::size_t>(index)];
    const rt::ControlView& view = views_[static_cast<std::size_t>(index)];
    showValue(*widget, spec, view);
    // Hiding or disabling the focused widget makes Qt move the focus on by itself, as if by
    // Tab; that move is not the learner's.
    applying_ = true;
    // A disabled entry is a display (the calculator's): read-only and out of reach, so
    // that a screen reader still reads it as one rather than as a dead control.
    widget->setEnabled(view.enabled || spec.kind == ControlKind::Entry);
    widget->setVisible(view.visible);
    applying_ = false;
    refreshAccessible(index, wasAnnounced);
}

bool QtWindow::controlEnabled(int index) const {
    return usableOnScreen(control(index));
}

void QtWindow::setTitle(const QString& title) {
    title_ = title;
    if (outer_) {
        outer_->setWindowTitle(title_);
        if (readable_) outer_->setAccessibleName(this->title());
    }
}

void QtWindow::update(int index, const rt::ControlView& view) {
    expectGuiThread();
    if (index < 0 || index >= controlCount()) return;
    const bool wasAnnounced = rt::announced(accessible(), index);
    views_[static_cast<std::size_t>(index)] = view;
    applyView(index, wasAnnounced);
}

void QtWindow::focus(int index, bool selectAll) {
    expectGuiThread();
    if (surface_ == nullptr) return;
    runtimeFocus_ = index;
    QWidget* widget = control(index);
    if (widget == nullptr) {
        surface_->setFocus(Qt::OtherFocusReason);
        return;
    }
    widget->setFocus(Qt::OtherFocusReason);
    if (auto* entry = qobject_cast<QLineEdit*>(widget)) {
        if (selectAll) {
            // Selecting anew what is already selected would tell a screen reader of a new
            // selection: it reads the entry's text again, after whatever was said since
            // (the verdict that a command announced before its Selected handler ran).
            const bool whole = entry->text().isEmpty() || entry->selectedText() == entry->text();
            if (!whole) entry->selectAll();
        } else {
            entry->deselect();
            entry->end(false);
        }
    }
}

void QtWindow::setInputEnabled(bool enabled) {
    expectGuiThread();
    inputEnabled_ = enabled;
}

void QtWindow::setKeys(const std::vector<int>& keys) {
    expectGuiThread();
    keys_ = keys;
}

QWidget* QtWindow::control(int index) const {
    if (index < 0 || index >= controlCount()) return nullptr;
    return controls_[static_cast<std::size_t>(index)];
}

int QtWindow::indexOf(const QObject* widget) const {
    for (int i = 0; i < controlCount(); ++i) {
        if (controls_[static_cast<std::size_t>(i)] == widget) return i;
    }
    return -1;
}

int QtWindow::focusedControl() const {
    if (surface_ == nullptr) return -1;
    // The focus a window keeps while it is inactive, too. An MDI child that Qt deactivates
    // lets go of its focus widget; it keeps the runtime's, and shows it again on activation.
    if (const int shown = indexOf(surface_->focusWidget()); shown >= 0) return shown;
    return runtimeFocus_;
}

void QtWindow::dispose() {
    expectGuiThread();
    closing_ = true;
    // The widgets outlive this window until Qt deletes them; a screen reader asking in
    // between finds them empty.
    if (auto* surface = qobject_cast<Surface*>(surface_)) surface->readingOrder = nullptr;
    if (!outer_) return;
    QWidget* outer = outer_.data();
    outer_.clear();
    // An MDI child stays in its area, hidden, until it is deleted: taking it out first
    // would make Qt walk the focus chain of every widget in the frame, once per window
    // closed, which is what closing a hundred windows used to spend most of its time on.
    outer->hide();
    outer->deleteLater();
}

}  // namespace tornavik::qt
