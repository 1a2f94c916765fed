// A window for the trainers' routines under test: it shows nothing, takes no focus and
// draws `next` every time. Kept bare: some tests run a routine a million times.
#pragma once

#include "runtime/routine_context.h"

namespace tornavik::testing {

class FixedDraw : public rt::RoutineContext {
  public:
    explicit FixedDraw(int next = 0) : next(next) {}
    void redisplay(int) override {}
    void focus(int) override {}
    int random(int, int) override { return next; }
    int next;
};

}  // namespace tornavik::testing
