// A window as a procedure sees it: created from its layout with the procedure's locals
// bound to its controls, opened, run by its event loop, closed.
//
//     Window w(kLayout, {Meldung, Antwort, Insgesamt});
//     w.open();
//     w.run([&](const Event& e) { ...; return Loop::Continue; });
//     w.close();
//
// Only the thread that created the window may call it (debug builds check it), and only
// while it runs program code (under the program lock). The variables must outlive the
// window.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>

#include "runtime/events.h"
#include "runtime/layout.h"
#include "runtime/print_document.h"
#include "runtime/routine_context.h"
#include "runtime/variable.h"

namespace tornavik::rt {

struct WindowModel;

enum class Loop { Continue, Break };
using Handler = std::function<Loop(const Event&)>;

class Window final : public RoutineContext {
public:
    // Binds `vars` to the layout's bound controls in control order; a count that does
    // not match the layout is a fatal error.
    Window(const Layout& layout, std::initializer_list<Var> vars);
    ~Window() override;  // closes the window if it is still open
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Shows the window with its variables; it becomes the active window. A window that
    // cannot open here (an MDI child on the frame's thread) is a fatal error.
    void open();
    // Hands out one event at a time until the handler breaks, or after CloseWindow or
    // CloseDown. At its start every control shows its variable; OpenWindow comes first.
    void run(const Handler& handler);
    void close();

    const Event& event() const;
    int field() const { return event().field; }
    int acceptedField() const { return event().accepted(); }
    int keyCode() const { return event().key; }

    // Number (1..n) of the selected radio of option `field`; 0 if none is selected.
    int selectedRadio(int field) const;

    // Shows the variables of controls first..last now (0, 0: all).
    void redisplay(int first, int last);
    void redisplay(int field) override { redisplay(field, field); }
    // Moves the focus to `field`; an entry's text becomes selected whole.
    void focus(int field) override;
    int random(int low, int high) override;

    // These apply to first..last and to the contents of an option or group among them.
    void enable(int first, int last = 0);
    void disable(int first, int last = 0);
    void hide(int first, int last = 0);
    void show(int first, int last = 0);

    // Timer events every `hundredths` of a second on the runtime's clock; 0 = off.
    void setTimer(int hundredths);
    // Shows `title` (Windows-1252) as the window's caption instead of the layout's.
    void setTitle(std::string_view title);
    // Makes `code` (a key code, or a mouse button with its modifiers) give AlertKey.
    void alertKey(int code);

private:
    std::shared_ptr<WindowModel> model_;
};

// Thread numbers count from 1; MAIN is thread 1.
using Procedure = void (*)();

// Starts `procedure` on a new thread; the stack is at least `stackBytes` (below 20000
// counts as 20000) and never below what the platform needs. Returns the thread number,
// or 0 when the thread table is full or the thread cannot be created.
int startThread(Procedure procedure, std::size_t stackBytes);
// Queues `code` to the current window of thread `thread` (0 = the own thread); nothing
// happens when that thread has no window.
void postEvent(EventCode code, int thread);
// The calling thread's number.
int currentThread();
// A whole number from low to high, both included, every value equally likely.
int random(int low, int high);
// Prints `document` through the windowing system (see WindowingSystem::print); the other
// threads run program code meanwhile.
PrintResult print(const PrintDocument& document);
// Shows a message box titled "Runtime error" and ends the program with exit code 2.
[[noreturn]] void fatal(std::string_view text);

}  // namespace tornavik::rt
