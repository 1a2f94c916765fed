// The Windows program: the Win32 windowing system on the process's main thread, the
// program's own threads beside it. `tornavik --help` and `--version` answer and end:
// on the console of the program that started it where there is one (or into the file or
// pipe its output goes to), else in a message box, as a windowed program has no console
// of its own. Scenario scripts on real windows run in tornavik-win32-scenario, so this
// program carries no test code.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include <string>
#include <vector>

#include "platform/win32/text.h"
#include "platform/win32/win32_windowing_system.h"
#include "programs/shared/command_texts.h"
#include "shell/program.h"

namespace {

using tornavik::programs::CommandLine;

// Writes `text` where the caller will see it; `error` for standard error.
void tell(const std::string& text, bool error) {
    const DWORD which = error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE;
    HANDLE out = GetStdHandle(which);
    DWORD type = out != nullptr && out != INVALID_HANDLE_VALUE ? GetFileType(out) : 0;
    if (type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE) {
        // Redirected: the bytes as they are, UTF-8.
        DWORD written = 0;
        WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        return;
    }
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        HANDLE console =
            CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        if (console != INVALID_HANDLE_VALUE) {
            std::wstring wide = tornavik::win32::wide(text);
            // The console's own line ends.
            std::wstring lines;
            for (wchar_t c : wide) {
                if (c == L'\n') lines += L'\r';
                lines += c;
            }
            DWORD written = 0;
            WriteConsoleW(console, lines.data(), static_cast<DWORD>(lines.size()), &written,
                          nullptr);
            CloseHandle(console);
            FreeConsole();
            return;
        }
        FreeConsole();
    }
    MessageBoxW(nullptr, tornavik::win32::wide(text).c_str(), L"Tornavik",
                MB_OK | (error ? MB_ICONERROR : MB_ICONINFORMATION));
}

}  // namespace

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
