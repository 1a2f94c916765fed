// The worksheet for a class: tasks to encode or to decode, in a base and a range, as the
// trainers give them with a lesson code, composed once as A4 pages for every windowing
// system to print. The first page is the pupils': what to do, the base, the range and
// the code, lines for name and date, the tasks numbered with a line to write on. The
// pages after it are the teacher's: each task's solution with its short working, the
// working the trainers show on F1.
//
// Pure functions; any thread.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/print_document.h"

namespace tornavik::worksheet {

enum class Direction { Encode, Decode };

inline constexpr int kMostTasks = 30;

struct Request {
    Direction direction = Direction::Encode;
    std::int32_t base = 2;  // 2..16
    int range = 1;          // the trainers' value range: 1, 2 or 3
    int count = 10;         // 1..kMostTasks
    std::int32_t code = 0;  // 0..999 999
};

// The sheet's tasks: the first `count` the trainers give with the same code, base and range.
std::vector<std::int32_t> tasks(const Request& request);

rt::PrintDocument compose(const Request& request);

}  // namespace tornavik::worksheet
