// What a tool's routines may do besides changing their own state: refresh a control at
// once, move the focus, draw a random number. The window implements it; logic tests
// pass a recording fake. Only the thread that owns the window calls it.
#pragma once

namespace tornavik::rt {

class RoutineContext {
public:
    virtual ~RoutineContext() = default;
    // Shows the variable of control `field` now (entries are not refreshed otherwise).
    virtual void redisplay(int field) = 0;
    // Moves the focus to `field`; an entry's text becomes selected whole.
    virtual void focus(int field) = 0;
    // A whole number from low to high, both included, every value equally likely.
    virtual int random(int low, int high) = 0;
};

}  // namespace tornavik::rt
