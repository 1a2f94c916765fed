// Scenarios on the headless windowing system: the program runs exactly as it starts for
// real, with the script's seed and a manual clock.
#pragma once

#include <memory>

#include "scenario/driver.h"

namespace tornavik::scenario {

std::unique_ptr<Driver> makeHeadlessDriver(std::ostream& out);

}  // namespace tornavik::scenario
