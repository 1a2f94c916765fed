/*
 * Holds the one shared lesson code, unset at program start.
 */
#include "lesson/unterrichtscode.h"

namespace tornavik {

std::int32_t Unterrichtscode = kKeinCode;

}  // namespace tornavik
