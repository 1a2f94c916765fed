// Where a trainer window's random tasks come from: while a lesson code is set, the next
// task of the sequence that the code, the current base and the range give; otherwise the
// window's own random numbers, exactly as without a code. It stands between the
// trainer's routines and its window, passing everything else on.
//
// It keeps the window's place in the sequence, which starts again at the first task
// whenever the code, the base or the range differ from those of the task drawn before,
// so that "the fourth task" means the same on every PC. One per trainer window; only the
// window's thread calls it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "lesson/unterrichtscode.h"
#include "runtime/routine_context.h"

namespace tornavik::lesson {

class LessonDraws final : public rt::RoutineContext {
  public:
    explicit LessonDraws(rt::RoutineContext& window) : window_(window) {}

    void redisplay(int field) override { window_.redisplay(field); }
    void focus(int field) override { window_.focus(field); }
    int random(int low, int high) override;

    // Whether the lesson code is another than the one the last task was drawn under.
    bool codeChanged() const;
    // The trainer's caption (Windows-1252) after `name`: the name alone, and after a task
    // drawn under a code "Codieren - Unterrichtscode 4711, Aufgabe 3".
    std::string title(std::string_view name) const;

  private:
    rt::RoutineContext& window_;
    std::int32_t code_ = kKeinCode;  // the code of the last task drawn; kKeinCode: drawn at random
    std::int32_t base_ = 0, low_ = 0, high_ = 0;
    std::uint32_t drawn_ = 0;  // tasks drawn from this code's sequence for base and range
};

}  // namespace tornavik::lesson
