// The Windows program: the Win32 windowing system on the process's main thread, the
// program's own threads beside it. `tornavik --help` and `--version` answer and end:
// into the file or pipe its output goes to, or on the console of the program that
// started it, else in a box (command_output.h), as a windowed program has no console of
// its own. Scenario scripts on real windows run in tornavik-win32-scenario, so this
// program carries no test code.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include <string>
#include <vector>

#include "platform/win32/text.h"
#include "platform/win32/win32_windowing_system.h"
#include "programs/shared/command_texts.h"
#include "programs/win32/command_output.h"
#include "shell/program.h"

using tornavik::programs::CommandLine;
using tornavik::programs::win32::tell;

int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.push_back(tornavik::win32::utf8(argv[i]));
    const CommandLine line = tornavik::programs::readCommandLine(args.data(), args.size());
    switch (line.action) {
        case CommandLine::Action::Run:
            break;
        case CommandLine::Action::Help:
            tell(tornavik::programs::usage(), false);
            return 0;
        case CommandLine::Action::Version:
            tell(tornavik::programs::versionText(), false);
            return 0;
        case CommandLine::Action::Error:
            tell(line.error + "\n\n" + tornavik::programs::usage(), true);
            return 2;
    }

    tornavik::win32::Win32WindowingSystem::declareDpiAwareness();
    tornavik::win32::Win32WindowingSystem windowing;
    tornavik::shell::Program program(windowing, {});
    windowing.attach(program.input());
    program.start();
    const int shownExit = windowing.run();
    // After a fatal error the program ends with its box, whatever its threads still wait
    // for (a window the system would not make never comes).
    if (windowing.fatalShown()) {
        std::fflush(nullptr);
        std::_Exit(2);
    }
    const int exitCode = program.wait();
    return exitCode != 0 ? exitCode : shownExit;
}
