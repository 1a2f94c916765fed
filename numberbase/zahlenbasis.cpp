#include "numberbase/zahlenbasis.h"

namespace tornavik {

std::int32_t Zahlenbasis = 2;  // NOLINT: the one datum the windows share

}  // namespace tornavik
