/*
 * Turns a window's frame options into Motif window manager hints and exchanges them with the X
 * server. The hint words are computed without a server; writing and reading both take Qt's xcb
 * connection, look up the property's atom and address the window by its native id. Without xcb
 * support, a connection or the atom, writing does nothing and reading gives five zeros.
 */
#include "platform/qt/frame_hints.h"

#include <QGuiApplication>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

#if defined(TORNAVIK_HAVE_XCB)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

namespace tornavik::qt {
namespace {

// The Motif window manager's hint bits, as every X window manager that reads them knows them.
constexpr std::uint32_t kFlagFunctions = 1u << 0;
constexpr std::uint32_t kFlagDecorations = 1u << 1;

constexpr std::uint32_t kFuncResize = 1u << 1;
constexpr std::uint32_t kFuncMove = 1u << 2;
constexpr std::uint32_t kFuncMinimize = 1u << 3;
constexpr std::uint32_t kFuncMaximize = 1u << 4;
constexpr std::uint32_t kFuncClose = 1u << 5;

constexpr std::uint32_t kDecorBorder = 1u << 1;
constexpr std::uint32_t kDecorResizeHandle = 1u << 2;
constexpr std::uint32_t kDecorTitle = 1u << 3;
constexpr std::uint32_t kDecorMenu = 1u << 4;
constexpr std::uint32_t kDecorMinimize = 1u << 5;
constexpr std::uint32_t kDecorMaximize = 1u << 6;

#if defined(TORNAVIK_HAVE_XCB)
xcb_connection_t* x11Connection() {
    // There is no connection before the application object exists, and Qt offers no X11 interface
    // on another platform; both cases end as null.
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                                   : nullptr;
    return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_atom_t motifAtom(xcb_connection_t* c) {
    constexpr std::string_view name = "_MOTIF_WM_HINTS";
    // The 0 has the server create the atom if no client has yet, so the name resolves even where
    // no window manager uses it. The reply is ours to free.
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(name.size()), name.data()), nullptr);
    if (reply == nullptr) return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}
#endif

}  // namespace

std::array<std::uint32_t, 5> motifHints(const FrameHints& hints) {
    // Bit 0 of either word means "all" in the Motif convention, so it stays clear here. With only
    // systemMenu set the result is {3, 0x24, 0x1A, 0, 0}.
    std::uint32_t functions = kFuncMove;
    std::uint32_t decorations = kDecorBorder | kDecorTitle;
    if (hints.systemMenu) {
        functions |= kFuncClose;
        decorations |= kDecorMenu;
    }
    if (hints.minimiseBox) {
        functions |= kFuncMinimize;
        decorations |= kDecorMinimize;
    }
    if (hints.maximiseBox) {
        functions |= kFuncMaximize;
        decorations |= kDecorMaximize;
    }
    if (hints.resizable) {
        functions |= kFuncResize;
        decorations |= kDecorResizeHandle;
    }
    return {kFlagFunctions | kFlagDecorations, functions, decorations, 0, 0};
}

void applyFrameHints([[maybe_unused]] QWidget& window, [[maybe_unused]] const FrameHints& hints) {
#if defined(TORNAVIK_HAVE_XCB)
    xcb_connection_t* c = x11Connection();
    if (c == nullptr) return;
    const xcb_atom_t atom = motifAtom(c);
    if (atom == XCB_ATOM_NONE) return;
    const auto values = motifHints(hints);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()), atom,
                        atom, 32, static_cast<std::uint32_t>(values.size()), values.data());
    // Xcb only queues the request; without the flush it could wait in the buffer.
    xcb_flush(c);
#endif
}

std::array<std::uint32_t, 5> frameHintsOnScreen([[maybe_unused]] QWidget& window) {
    std::array<std::uint32_t, 5> values{};
#if defined(TORNAVIK_HAVE_XCB)
    xcb_connection_t* c = x11Connection();
    if (c == nullptr) return values;
    const xcb_atom_t atom = motifAtom(c);
    if (atom == XCB_ATOM_NONE) return values;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c,
        xcb_get_property(c, 0, static_cast<xcb_window_t>(window.winId()), atom, atom, 0,
                         static_cast<std::uint32_t>(values.size())),
        nullptr);
    if (reply == nullptr) return values;
    // An unset property comes back with format 0 and leaves the zeros. The length is in bytes; a
    // shorter property fills only the first values, and a longer one cannot overrun the array.
    if (reply->format == 32) {
        const int n = std::min<int>(xcb_get_property_value_length(reply) / 4,
                                    static_cast<int>(values.size()));
        std::memcpy(values.data(), xcb_get_property_value(reply), static_cast<std::size_t>(n) * 4);
    }
    std::free(reply);
#endif
    return values;
}

}  // namespace tornavik::qt
