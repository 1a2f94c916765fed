// What the window manager draws around a top-level window and what it lets the learner do
// with it, from the window's layout: a caption always; the close box only with the system
// menu; the minimise and maximise boxes only where the layout asks for them. A box that is
// not drawn is no function of the window either.
//
// Qt's own window flags cannot say "a caption and nothing else" on X11 (it then leaves
// the decorations to the window manager, which draws every box), so there the Motif hints
// are written directly. Elsewhere the window flags say it all and this does nothing.
#pragma once

#include <array>
#include <cstdint>

class QWidget;

namespace tornavik::qt {

struct FrameHints {
    bool systemMenu = false;  // and with it the close box
    bool minimiseBox = false;
    bool maximiseBox = false;
    bool resizable = false;
};

// The five values of the _MOTIF_WM_HINTS property (flags, functions, decorations, input
// mode, status) that ask for exactly `hints`.
std::array<std::uint32_t, 5> motifHints(const FrameHints& hints);

// Writes them to `window`'s native window when the program runs on an X server; creates
// the native window if need be. Call again whenever Qt recreates it.
void applyFrameHints(QWidget& window, const FrameHints& hints);

// The hints as the X server holds them for `window`, or nothing off X11 or when unset;
// for tests.
std::array<std::uint32_t, 5> frameHintsOnScreen(QWidget& window);

}  // namespace tornavik::qt
