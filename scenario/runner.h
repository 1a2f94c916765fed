// Runs scenario scripts: parses each whole first, then drives a fresh program through a
// Driver line by line, printing dumps and failures.
//
// One command needs a real screen: `mouse K X Y [N]` clicks at pixel X Y of window N (the
// active one without N) on whatever lies there: a control, the background, a title bar.
//
// `keys K K ...` presses the keys one after the other without waiting for the program in
// between, as a learner types ahead: each goes to the window the screen shows active at
// that moment, and the windowing system must route it where the keyboard will be.
#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "scenario/driver.h"

namespace tornavik::scenario {

// Exit status: 0 when every expect of every script held, 1 when one failed, 2 when a
// script could not be read or has a malformed line. "-" reads standard input.
int runScripts(const std::vector<std::string>& files,
               const std::function<std::unique_ptr<Driver>()>& makeDriver, std::ostream& out);

// The same for one script given as text; `name` labels its failures. `afterEach`, where
// given, is asked once the program has settled after every command: its error text fails
// the script as an unmet expect does.
int runScript(const std::string& name, const std::string& text,
              const std::function<std::unique_ptr<Driver>()>& makeDriver, std::ostream& out,
              const std::function<std::string(Driver&)>& afterEach = nullptr);

// An `expect ...` line checked on the settled program: what was found instead, or empty
// when it holds (a malformed line says so). `expect sound` asks checkSound. `shown`, where
// given, is what the driver's windows() returned since the program last settled.
std::string unmetExpectation(const std::string& line, Driver& driver,
                             const std::vector<ShownWindow>* shown = nullptr);

// A key name of the command language ("Enter", "Shift+KP5", "F1" to "F12", "Ctrl+F6",
// "0x46F") as its key code and the text it types where no binding takes it; nothing for
// an unknown name.
struct KeyStroke {
    int code = 0;
    std::string text;
};
std::optional<KeyStroke> parseKey(const std::string& name);
std::optional<int> parseMouse(const std::string& name);

// Prints every open window as `dump` does.
void printDump(const std::vector<ShownWindow>& windows, std::ostream& out);

}  // namespace tornavik::scenario
