// Where a window goes on the screen and which states it may take there.
#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QScreen>
#include <QStyle>
#include <QTimer>

#include "platform/qt/accessibility.h"
#include "platform/qt/frame_hints.h"
#include "platform/qt/gui_thread.h"
#include "platform/qt/placement.h"
#include "platform/qt/qt_window.h"

namespace tornavik::qt {
namespace {

// Beyond any screen.
constexpr int kNowhere = 1 << 20;

}  // namespace

void QtWindow::show(QtWindow* over) {
    expectGuiThread();
    switch (kind_) {
        case rt::WindowKind::Frame: {
            auto* main = mainWindow();
            if (QScreen* screen = QGuiApplication::primaryScreen();
                screen != nullptr && layout_->maximised) {
                if (windowManagerRuns()) {
                    // Restored, it stands at its layout's size in the top left, its caption
                    // on the screen, where the learner can take hold of it.
                    main->move(screen->availableGeometry().topLeft());
                } else {
                    // Where nobody maximises it (a bare X server), it still fills the
                    // screen's available area.
                    main->setGeometry(screen->availableGeometry());
                }
            }
            if (layout_->maximised) {
                main->showMaximized();
            } else {
                main->show();
            }
            break;
        }
        case rt::WindowKind::MdiChild:
            cascade();
            outer_->show();
            break;
        case rt::WindowKind::Plain:
            if (layout_->centred && over != nullptr) {
                centredOver_ = over->outer_;
                centredOver_->installEventFilter(this);
                centre();
            } else if (layout_->beside && over != nullptr) {
                besideOf_ = over;
            } else if (!layout_->centred && layout_->border != rt::Border::None) {
                cascade();
            }
            if (layout_->border != rt::Border::None) applyLayoutFrameHints();
            if (besideOf_) placeBesideOwner();
            outer_->show();
            if (centredOver_) {
                centre();
                // Once the window manager has put its frame around it.
                QTimer::singleShot(0, this, [this] { centre(); });
            }
            if (besideOf_) {
                placeBesideOwner();
                QTimer::singleShot(0, this, [this] { placeBesideOwner(); });
            }
            break;
    }
    if (outer_) setQuiet(*outer_, false);
}

// Puts a window that its layout does not place on the cascade. The step is a caption's
// height: what the window manager (or the MDI area) puts above a window's contents, or the
// style's caption where nothing has shown one yet.
void QtWindow::cascade() {
    const int styleCaption = outer_->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    if (kind_ == rt::WindowKind::MdiChild) {
        QtWindow* frame = host_.frame();
        if (frame == nullptr || frame->mdi_ == nullptr) return;
        // The child's own frame: its caption and top border above the contents, its border
        // on either side.
        const int border = (outer_->width() - surface_->width()) / 2;
        const int caption = outer_->height() - surface_->height() - border;
        outer_->move(qrect(frame->childCascade_.next(screenRect(frame->mdi_->viewport()->rect()),
                                                     outer_->width(), outer_->height(),
                                                     caption > 0 ? caption : styleCaption))
                         .topLeft());
        return;
    }
    QMargins decoration;
    if (QtWindow* frame = host_.frame(); frame != nullptr && frame->outer_) {
        const QRect outside = frame->outer_->frameGeometry();
        const QRect inside = frame->outer_->geometry();
        decoration = QMargins(inside.left() - outside.left(), inside.top() - outside.top(),
                              outside.right() - inside.right(), outside.bottom() - inside.bottom());
    }
    QScreen* screen = outer_->screen();
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const QSize size = outer_->size().grownBy(decoration);
    // A caption is what stands above the contents beyond the border all round.
    const bool caption = decoration.top() > decoration.bottom();
    // Inside the frame's client area, below its caption and menu bar.
    const QWidget* frameArea =
        host_.frame() != nullptr && host_.frame()->mdi_ != nullptr ? host_.frame()->mdi_ : nullptr;
    const rt::ScreenRect at = host_.windowCascade().next(
        screenRect(cascadeArea(frameArea, screen->availableGeometry())), size.width(),
        size.height(), caption ? decoration.top() : styleCaption);
    outer_->move(at.left, at.top);
}

void QtWindow::placeBesideOwner() {
    if (!besideOf_ || !outer_ || !besideOf_->outer_) return;
    std::vector<const QWidget*> keepClear;
    for (int i = 0; i < besideOf_->controlCount(); ++i) {
        if (besideOf_->layout_->controls[static_cast<std::size_t>(i)].keepClear)
            keepClear.push_back(besideOf_->control(i));
    }
    placeBeside(*outer_, *besideOf_->outer_, keepClear);
}

void QtWindow::centre() {
    if (!centredOver_ || !outer_) return;
    QRect target;
    if (centredOver_->isWindow()) {
        target = centredOver_->frameGeometry();
    } else {
        target = QRect(centredOver_->mapToGlobal(QPoint(0, 0)), centredOver_->size());
    }
    const QSize mine = outer_->frameGeometry().size();
    // On the screen it is centred on; without one, wherever the centre puts it.
    const QScreen* screen = centredOver_->screen();
    const QRect room = screen != nullptr ? screen->availableGeometry()
                                         : QRect(-kNowhere, -kNowhere, 2 * kNowhere, 2 * kNowhere);
    const rt::ScreenRect at =
        rt::centredOver(screenRect(target), mine.width(), mine.height(), screenRect(room));
    outer_->move(at.left, at.top);
}

// A window without a minimise or maximise box cannot be minimised or maximised by any
// other road either (the window manager's keys or menu, another program): it comes back
// as it was. A window manager that minimises a window's owner along with it gets the
// owner back too; a window that only went down with its owner stays with it.
void QtWindow::keepAllowedState() {
    if (!outer_) return;
    const Qt::WindowStates state = outer_->windowState();
    const bool minimised = (state & Qt::WindowMinimized) && !layout_->minimiseBox;
    const bool maximised =
        (state & (Qt::WindowMaximized | Qt::WindowFullScreen)) && !layout_->maximiseBox;
    if (!minimised && !maximised) return;
    const bool byItself = !minimised || isActiveOnScreen_;
    QTimer::singleShot(0, this, [this, byItself] {
        if (!outer_ || closing_) return;
        QWidget* owner = outer_->parentWidget();
        if (owner != nullptr && owner->isMinimized()) {
            if (!byItself) return;
            owner->setWindowState(owner->windowState() & ~Qt::WindowMinimized);
        }
        Qt::WindowStates state = outer_->windowState();
        if (!layout_->minimiseBox) state &= ~Qt::WindowMinimized;
        if (!layout_->maximiseBox) state &= ~(Qt::WindowMaximized | Qt::WindowFullScreen);
        outer_->setWindowState(state);
        if (state & Qt::WindowMinimized) return;
        // Asking to be activated is what makes every window manager give it back.
        outer_->show();
        outer_->raise();
        outer_->activateWindow();
    });
}

void QtWindow::applyLayoutFrameHints() {
    applyFrameHints(*outer_, FrameHints{.systemMenu = layout_->systemMenu,
                                        .minimiseBox = layout_->minimiseBox,
                                        .maximiseBox = layout_->maximiseBox,
                                        .resizable = layout_->border == rt::Border::Resizable});
}

}  // namespace tornavik::qt
