/*
 * Compares the shared code and base and the asked range with those kept from the last draw; a
 * difference restarts the count, and without a code the window draws.
 */
#include "lesson/lesson_draws.h"

#include "lesson/task_sequence.h"
#include "lesson/unterrichtscode.h"
#include "numberbase/zahlenbasis.h"

namespace tornavik::lesson {

int LessonDraws::random(int low, int high) {
    if (!codeSet(Unterrichtscode)) {
        code_ = kKeinCode;
        drawn_ = 0;
        return window_.random(low, high);
    }
    const std::int32_t base = Zahlenbasis;
    if (Unterrichtscode != code_ || base != base_ || low != low_ || high != high_) {
        code_ = Unterrichtscode;
        base_ = base;
        low_ = low;
        high_ = high;
        drawn_ = 0;
    }
    // lessonTask() counts from 0, while drawn_ after the increment is the number title() shows:
    // index 2 is Aufgabe 3.
    return lessonTask(code_, base_, low_, high_, drawn_++);
}

// An unset code is compared as kKeinCode, the value random() keeps for it.
bool LessonDraws::codeChanged() const {
    return code_ != (codeSet(Unterrichtscode) ? Unterrichtscode : kKeinCode);
}

std::string LessonDraws::title(std::string_view name) const {
    std::string t(name);
    if (!codeSet(code_)) return t;
    // An en dash, as a title bar sets two parts apart.
    return t + " \x96 Unterrichtscode " + std::to_string(code_) + ", Aufgabe " +
           std::to_string(drawn_);
}

}  // namespace tornavik::lesson
