// The resident memory of this process, for the programs that measure it (the benchmarks,
// the monkeys). Linux only: 0 where /proc does not say.
#pragma once

#include <fstream>
#include <string>

namespace tornavik::testing {

// VmRSS of this process, in KiB.
inline long residentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return 0;
}

}  // namespace tornavik::testing
