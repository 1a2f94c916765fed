// One window of the program on the screen, built from its layout: the frame (a main
// window with the menu bar and the MDI area), an MDI child, or a plain top-level window.
//
// It mirrors what the runtime tells it and reports what the learner does; it decides
// nothing itself. Keys the window binds are taken before any control sees them; other
// keys go to Qt as usual. A disabled window looks as before but takes no input at all.
//
// Lives on the GUI thread only; its host (the windowing system) creates and closes it.
// Where each part lives: building and what the runtime tells in qt_window.cpp, placement
// on the screen in qt_window_placement.cpp, the learner's input in qt_window_input.cpp;
// the controls' widgets in control_factory.cpp (each where rt::controlRects puts it, for
// the fonts text_metrics.cpp measures); what a screen reader hears of them is the
// runtime's (runtime/accessible.h), told to Qt in qt_window_accessibility.cpp.
#pragma once

#include <QFont>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <vector>

#include "runtime/screen_geometry.h"
#include "platform/qt/dialog_units.h"
#include "platform/qt/window_host.h"
#include "runtime/accessible.h"
#include "runtime/windowing_system.h"

class QMainWindow;
class QMdiArea;
class QMdiSubWindow;
class QMenuBar;
class QKeyEvent;
class QMouseEvent;
class QFocusEvent;

namespace tornavik::qt {

class Announcer;

class QtWindow final : public QObject {
    Q_OBJECT
  public:
    // `frame` is the program's frame, or null while it has none (MDI children then
    // open as plain windows).
    QtWindow(WindowHost& host, const rt::WindowView& view, QtWindow* frame);
    ~QtWindow() override;
    QtWindow(const QtWindow&) = delete;
    QtWindow& operator=(const QtWindow&) = delete;

    rt::WindowId id() const { return id_; }
    const rt::Layout& layout() const { return *layout_; }
    rt::WindowKind kind() const { return kind_; }

    // The widget the desktop sees: the main window, the MDI sub-window or the top-level.
    QWidget* outer() const { return outer_; }
    // The widget that holds the controls; null for the frame.
    QWidget* surface() const { return surface_; }
    QMainWindow* mainWindow() const;  // the frame only
    QMdiArea* mdiArea() const { return mdi_; }
    QMdiSubWindow* subWindow() const;  // MDI children only
    QMenuBar* menuBar() const;         // the frame only
    QString title() const;

    // The widget of control `index`, or null.
    QWidget* control(int index) const;
    int controlCount() const { return static_cast<int>(controls_.size()); }
    // The control index of `widget`, or -1.
    int indexOf(const QObject* widget) const;
    // Whether the learner can use control `index` on the screen (a disabled entry is shown
    // as a read-only display).
    bool controlEnabled(int index) const;
    // The control that has the focus within this window, or -1.
    int focusedControl() const;
    // Where a key typed into this window goes as the runtime has it: the widget of the
    // control the runtime gave the focus, else the window itself.
    QWidget* keyboardTarget() const;
    // The fonts' units the layout is measured in.
    const DialogUnits& units() const { return units_; }

    // Shows the window; a centred one is centred over `over` (or its parent).
    void show(QtWindow* over);
    void update(int index, const rt::ControlView& view);
    // Shows `title` as its caption (and its name to a screen reader).
    void setTitle(const QString& title);
    // Says what controls `indices` show, in this order, wherever the focus is.
    void announce(const std::vector<int>& indices);
    void focus(int index, bool selectAll);
    void setInputEnabled(bool enabled);
    bool inputEnabled() const { return inputEnabled_; }
    void setKeys(const std::vector<int>& keys);
    // A screen reader listens: the window and its controls get their names, and the
    // window what it says after a command. Until then nothing is named (accessibility.h).
    void becomeReadable();
    // Hides the window for good; its widgets are deleted once control returns to Qt.
    void dispose();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Building (qt_window.cpp)
    void buildFrame();
    void buildSubWindow(QtWindow* frame);
    void buildPlain(QtWindow* frame);
    void buildControls();
    // What a screen reader hears of the window (qt_window_accessibility.cpp).
    rt::AccessibleWindow accessible() const;
    void setUpAccessibility();
    void refreshAccessible(int index, bool wasAnnounced);
    // The window is active on the screen: what was to be said before is said now.
    void sayWhatWaited();
    // The learner changed entry `index` to `text`.
    void edited(int index, const std::string& text);
    void applyView(int index, bool wasAnnounced);
    // Where it goes and which states it may take (qt_window_placement.cpp)
    void centre();
    void placeBesideOwner();
    void cascade();
    void keepAllowedState();
    void applyLayoutFrameHints();
    // What the learner does (qt_window_input.cpp), one function per kind of event
    bool onKey(QKeyEvent& key);
    bool onMouse(QObject* watched, QMouseEvent& mouse);
    void onFocusIn(QObject* watched, const QFocusEvent& focusIn);
    bool onClose(QObject* watched, QEvent& close);
    void onWindowChange(QObject* watched, const QEvent& event);
    void report(rt::Input::Kind kind, int index = -1, int code = 0, std::string text = {});

    WindowHost& host_;
    rt::WindowId id_;
    const rt::Layout* layout_;
    QString title_;  // the runtime's, which starts as the layout's
    rt::WindowKind kind_;
    std::vector<rt::ControlView> views_;
    QFont font_;
    DialogUnits units_;
    QPointer<QWidget> outer_;
    QWidget* surface_ = nullptr;
    QMdiArea* mdi_ = nullptr;
    std::vector<QWidget*> controls_;
    std::vector<rt::ScreenRect> rects_;  // per control: where it stands in the surface
    std::vector<int> labels_;            // per control: the text beside it that names it, or -1
    Announcer* announcer_ = nullptr;  // what the window says after a command
    bool readable_ = false;           // named for a screen reader (becomeReadable)
    bool wasActiveOnScreen_ = false;  // once: announcements are said at once from then on
    QString waitingToBeSaid_;         // announced before the window was there
    std::vector<int> keys_;
    int runtimeFocus_ = -1;  // the control the runtime last knew to have the focus
    bool inputEnabled_ = true;
    bool closing_ = false;
    bool applying_ = false;          // a view of the runtime's is being applied to a widget
    bool isActiveOnScreen_ = false;  // Qt's view, which may lag behind the window manager's
    rt::Cascade childCascade_;           // the frame's: where its MDI children go
    QPointer<QWidget> centredOver_;  // kept centred over it while it moves or resizes
    QPointer<QtWindow> besideOf_;    // the window it opened beside
    bool besideFramed_ = false;      // placed beside it again once the frame was known
};

}  // namespace tornavik::qt
