// tornavik-scenario FILE...: runs scenario scripts on the headless windowing system.
#include <iostream>

#include "scenario/headless_driver.h"
#include "scenario/runner.h"

int main(int argc, char** argv) {
    std::vector<std::string> files(argv + 1, argv + argc);
    if (files.empty()) {
        std::cerr << "usage: tornavik-scenario FILE...   (\"-\" reads standard input)\n";
        return 2;
    }
    return tornavik::scenario::runScripts(
        files, [] { return tornavik::scenario::makeHeadlessDriver(std::cout); }, std::cout);
}
