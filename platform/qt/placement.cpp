#include "platform/qt/placement.h"

#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>
#include <cstdlib>
#include <string_view>

#include "runtime/screen_geometry.h"

#if defined(TORNAVIK_HAVE_XCB)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

namespace tornavik::qt {
namespace {

// The global rectangle of a widget as the desktop sees it: with its frame for a window.
QRect globalFrame(const QWidget& w) {
    if (w.isWindow()) return w.frameGeometry();
    return QRect(w.mapToGlobal(QPoint(0, 0)), w.size());
}

}  // namespace

QPoint besidePosition(const QRect& owner, QSize size, const QRect& screen, const QRect& keepClear) {
    const rt::ScreenRect place = rt::besidePlace(screenRect(owner), size.width(), size.height(),
                                                 screenRect(screen), screenRect(keepClear), rt::kBesideGap);
    return {place.left, place.top};
}

rt::ScreenRect screenRect(const QRect& r) {
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

QRect qrect(const rt::ScreenRect& r) {
    return QRect(r.left, r.top, r.width(), r.height());
}

QRect cascadeArea(const QWidget* frameArea, const QRect& screen) {
    if (frameArea == nullptr || !frameArea->isVisible()) return screen;
    return qrect(rt::cascadeArea(
        screenRect(QRect(frameArea->mapToGlobal(QPoint(0, 0)), frameArea->size())),
        screenRect(screen)));
}

void placeBeside(QWidget& window, const QWidget& owner,
                 const std::vector<const QWidget*>& keepClear) {
    const QScreen* screen = owner.screen();
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    QRect clear;
    for (const QWidget* w : keepClear) {
        if (w != nullptr && w->isVisibleTo(w->window())) clear |= globalFrame(*w);
    }
    // The frame the window manager puts round the window is taken to be its owner's, long
    // since framed: what Qt knows of a freshly framed window's own frame is at times out of
    // date, and a move by it then put the frame a caption above where it belonged. So the
    // contents are placed, where they stand inside that frame.
    const QWidget* top = owner.window();
    const QRect outside = top->frameGeometry();
    const QRect inside = top->geometry();
    const QMargins frame(inside.left() - outside.left(), inside.top() - outside.top(),
                         outside.right() - inside.right(), outside.bottom() - inside.bottom());
    const QPoint at = besidePosition(globalFrame(owner), window.size().grownBy(frame),
                                     screen->availableGeometry(), clear);
    window.setGeometry(QRect(at + QPoint(frame.left(), frame.top()), window.size()));
}

bool windowManagerRuns() {
#if defined(TORNAVIK_HAVE_XCB)
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                                   : nullptr;
    xcb_connection_t* c = x11 != nullptr ? x11->connection() : nullptr;
    if (c == nullptr) return QGuiApplication::platformName() != QLatin1String("xcb");
    constexpr std::string_view name = "_NET_SUPPORTING_WM_CHECK";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 1, static_cast<std::uint16_t>(name.size()), name.data()), nullptr);
    if (atom == nullptr) return false;
    const xcb_atom_t check = atom->atom;
    std::free(atom);
    if (check == XCB_ATOM_NONE) return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, check, XCB_ATOM_WINDOW, 0, 1), nullptr);
    if (reply == nullptr) return false;
    const bool runs = xcb_get_property_value_length(reply) >= 4;
    std::free(reply);
    return runs;
#else
    return true;
#endif
}

}  // namespace tornavik::qt
