/*
 * Shows a working in a window whose layout is built for its shape, that is, which of its lines are
 * table rows. OEFFNELOESUNGSWEG gets the layout from layoutFor(), which keeps one per shape and
 * calls makeLayout() for a new one; tops() places the lines. The texts are bound to the window
 * first and filled before it opens. A mutex guards the kept layouts, the one state shared between
 * calls.
 */
#include "loesungsweg/loesungsweg.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "loesungsweg/layout.h"
#include "runtime/text.h"
#include "runtime/window.h"

namespace tornavik::working {

namespace {

using namespace loesungswindow;

using Shape = std::vector<bool>;  // per line shown: a table row

// Holds the controls beside the layout that is set from them, so both last equally long.
struct Shaped {
    std::array<rt::ControlSpec, kMaxLines + 1> controls{};
    rt::Layout layout{};
};

Shape shapeOf(const Working& lines) {
    Shape shape;
    for (std::size_t k = 0; k < std::min(lines.size(), kMaxLines); ++k)
        shape.push_back(lines[k].table);
    return shape;
}

// The top of each line of `shape`, and below the last its bottom.
std::vector<int> tops(const Shape& shape) {
    std::vector<int> y;
    int at = kTop;
    for (std::size_t k = 0; k < shape.size(); ++k) {
        // Example: sentence, row, row, sentence have their tops at 6, 18, 25 and 34, and the
        // bottom is 44.
        if (k > 0 && shape[k] != shape[k - 1]) at += kTableGap;
        y.push_back(at);
        at += shape[k] ? kTableH : kSentenceH;
    }
    // makeLayout() reads the last entry, which thus exists for an empty shape too, as kTop.
    y.push_back(at);
    return y;
}

std::unique_ptr<Shaped> makeLayout(const Shape& shape) {
    auto s = std::make_unique<Shaped>();
    const std::vector<int> y = tops(shape);
    const int okTop = y.back() + 6;
    // In field order: the first lines, "Ok", the lines beyond them.
    std::size_t at = 0;
    for (std::size_t k = 0; k < kMaxLines; ++k) {
        if (static_cast<int>(k) == kFirstLines) {
            s->controls[at++] = {.kind = rt::ControlKind::Button,
                                 .field = kOk,
                                 .text = "Ok",
                                 .x = 130,
                                 .y = okTop,
                                 .w = 40,
                                 .h = 14,
                                 .closesWindow = true};
        }
        // Unused lines still get a control, hidden, because makeWindow() binds kMaxLines texts
        // whatever the shape.
        const bool used = k < shape.size();
        const bool table = used && shape[k];
        s->controls[at++] = {.kind = rt::ControlKind::Text,
                             .field = lineField(static_cast<int>(k) + 1),
                             .x = table ? kLeft + kTableIndent : kLeft,
                             .y = used ? y[k] : kTop,
                             .w = table ? kLineW - kTableIndent : kLineW,
                             .h = table ? kTableH : kSentenceH,
                             .picture = "s80",
                             .bound = true,
                             .font = table ? kTableFont : rt::Font{},
                             .hidden = !used};
    }
    s->layout = kLoesungsWindow;
    s->layout.h = okTop + 14 + 8;
    s->layout.controls = s->controls;
    return s;
}

template <std::size_t... K>
rt::Window makeWindow(const rt::Layout& layout, std::array<rt::Text<kLineWidth>, kMaxLines>& lines,
                      std::index_sequence<K...>) {
    return rt::Window(layout, {lines[K]...});
}

}  // namespace

// Adds up heights and gaps as tops() does but without kTop, so the two must change together: the
// example there gives 38.
int textHeight(const Working& lines) {
    int h = 0;
    for (std::size_t k = 0; k < std::min(lines.size(), kMaxLines); ++k) {
        if (k > 0 && lines[k].table != lines[k - 1].table) h += kTableGap;
        h += lines[k].table ? kTableH : kSentenceH;
    }
    return h;
}

const rt::Layout& layoutFor(const Working& lines) {
    static std::mutex mutex;
    static std::map<Shape, std::unique_ptr<Shaped>> made;
    const Shape shape = shapeOf(lines);
    const std::lock_guard lock(mutex);
    // A new shape gets a null entry that makeLayout() fills. Entries are never removed, and the
    // Shaped sits behind a pointer, so the returned reference stays valid after the lock is
    // released.
    auto& s = made[shape];
    if (!s) s = makeLayout(shape);
    return s->layout;
}

void OEFFNELOESUNGSWEG(const Working& lines) {
    std::array<rt::Text<kLineWidth>, kMaxLines> Zeilen;
    rt::Window w = makeWindow(layoutFor(lines), Zeilen, std::make_index_sequence<kMaxLines>());
    for (std::size_t k = 0; k < std::min(lines.size(), kMaxLines); ++k)
        Zeilen[k] = std::string_view(lines[k].text);
    w.open();
    // Enter and Space close the window at once.
    w.focus(kOk);
    w.run([](const rt::Event& e) {
        return e.accepted() == kOk ? rt::Loop::Break : rt::Loop::Continue;
    });
    w.close();
}

}  // namespace tornavik::working
