// The window "Lösungsweg": the worked solution of a trainer's task, as lines of text, with
// an "Ok" button that closes it. Both trainers open it on F1, on their own thread and
// inside their event handling; while it is open the trainer and the frame take no input.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace tornavik::working {

// What the window has room for: lines, and Windows-1252 characters in each.
inline constexpr std::size_t kLines = 18;
inline constexpr std::size_t kLineWidth = 80;

// The tooltip of both trainers' answer entry and verdict, so that F1 is found without a
// manual (UTF-8, as layouts hold their texts).
inline constexpr std::string_view kTooltip = "F1 zeigt den Lösungsweg";

// Shows `lines` (Windows-1252; beyond the window's room cut off) centred over the calling
// thread's window and returns when the learner has closed it.
void OEFFNELOESUNGSWEG(std::span<const std::string> lines);

}  // namespace tornavik::working
