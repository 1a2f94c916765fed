// tornavik-win32-scenario FILE...: runs scenario scripts on the system's own windows (under
// Wine on a virtual display in the tests), set up as the Windows program sets itself up,
// so that a script sees what a learner would.
#include <windows.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/text.h"
#include "platform/win32/win32_windowing_system.h"
#include "scenario/runner.h"
#include "scenario/win32/win32_screen.h"

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::cerr << "usage: tornavik-win32-scenario FILE...   (\"-\" reads standard input)\n";
        return 2;
    }
    tornavik::win32::Win32WindowingSystem::declareDpiAwareness();
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i)
        files.push_back(tornavik::win32::utf8(argv[i]));
    return tornavik::scenario::runScripts(
        files, [] { return std::make_unique<tornavik::win32::Win32Driver>(std::cout); }, std::cout);
}
