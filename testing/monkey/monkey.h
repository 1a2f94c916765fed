// The monkey: a seeded random learner over the whole program on the headless windowing
// system. It chooses menu items, clicks every field of every window, types any
// characters (also ones Windows-1252 cannot hold), presses every bound key and mouse
// button and raw key codes, presses close boxes, activates windows and lets time pass;
// now and then it answers a trainer's task right, so that the counters grow, and now and
// then it does so after F1 has shown the task's working, which must count nowhere.
//
// It also answers tasks whose answer it knows, setting the base (and in typed mode the
// task) itself: each such answer must be judged "Richtig" and counted once. Like a
// learner it reads the mode, the base, the task and where the focus is from what the
// window shows, and types an answer only where it sees the focus.
//
// After every input it lets the program settle and checks it (scenario/soundness.h), and
// then checks what that input itself must have done. It records every input as a scenario
// command, with what it read before and expects after as `expect` lines; on a failure the
// result holds the failure and the script of the program's current run, and says whether
// that script, replayed by the scenario runner as `./dev scenario -` does, met the same
// failure. A run of the program that has ended (after "&Schließen") is followed by a new
// one, so a long monkey keeps going.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "scenario/driver.h"

namespace tornavik::monkey {

// A check of the shown windows beyond the soundness checks: an error text, or empty. For
// tests; a replay asks it after every line too.
using ExtraCheck = std::function<std::string(const std::vector<scenario::ShownWindow>&)>;

// One input: its scenario command, and the same acted out on a driver (an error text when
// the program cannot take it, which then counts as no input).
struct Input {
    std::string line;
    std::function<std::string(scenario::Driver&)> act;
    // What the monkey read on the screen before it chose this input, as `expect` lines: they
    // held when it chose, and a replay that does not bring the program there fails on them.
    std::vector<std::string> premises{};
    // What must hold once the program has settled after it, as `expect` lines.
    std::vector<std::string> expects{};
    // The monkey's own tally once every expect held.
    std::function<void(const std::vector<scenario::ShownWindow>&)> then{};
    // Chosen with the input before it, from the same look at the screen: a shortened
    // script keeps both or neither.
    bool withPrevious = false;
};

// The program to drive, printing its fatal errors to `out`; headless where not given.
using DriverFactory = std::function<std::unique_ptr<scenario::Driver>(std::ostream& out)>;

// Inputs only some windowing systems have (pastes, clicks at points), chosen from what the
// driver shows now with the monkey's random numbers; none when it finds nothing to do.
using MoreInputs = std::function<std::vector<Input>(
    scenario::Driver&, const std::vector<scenario::ShownWindow>&, std::mt19937&)>;

struct Options {
    long inputs = 1000;  // inputs in all, over as many runs of the program as it takes
    unsigned seed = 1;   // the monkey's own choices; each run's seed is drawn from it
    ExtraCheck extraCheck{};
    DriverFactory makeDriver{};
    MoreInputs moreInputs{};
    int moreShare = 0;  // of every hundred choices, how many go to moreInputs
    // On a failure that the replay meets, shorten its script to the lines it needs.
    bool shorten = false;
    // Called after every `reportEvery` inputs with the number made so far.
    std::function<void(long)> report{};
    long reportEvery = 0;
};

struct Result {
    long inputs = 0;                       // inputs made
    int runs = 0;                          // runs of the program started
    std::map<std::string, long> commands;  // inputs made, by command
    std::size_t mostWindows = 0;           // the most windows open at once
    long mostCounted = 0;                  // the highest Insgesamt any trainer showed
    long answersAfterWorking = 0;          // right answers after F1, each checked to count nowhere
    long knownRightAnswers = 0;            // answers known to be right, each checked to be
                                           // judged "Richtig" and counted once
    long knownWrongAnswers = 0;            // known to be wrong: "Falsch", counted nowhere
    std::string failure;                   // empty when every check held
    std::string script;                    // on a failure: the failing run's inputs, then dump
    bool reproduced = false;               // replaying the script met the same failure
    std::string replayFailure;             // what the replay met (empty: nothing)
    std::string shortScript;               // with Options::shorten: the fewest lines found
                                           // that still meet it, headed by what they meet
};

Result run(const Options& options);

// Prints the process's resident memory to standard error, beside it the same once malloc
// has given back what it holds free (so that live growth and memory merely kept can be
// told apart); nothing where /proc does not say.
void reportMemory(const std::string& when);

// The failure report as the tornavik-monkey command prints it.
// `replay`: the command that replays the script from standard input.
void printFailure(const Result& result, std::ostream& out,
                  const std::string& replay = "./dev scenario -");
// The summary of a run in which every check held.
void printSummary(const Result& result, unsigned seed, std::ostream& out);

// `tornavik-monkey N [SEED]` and its Qt sibling: parses the arguments into `options`, runs
// and prints. Exit status 0 when every check held, 1 on a failure, 2 on a usage error.
int main(int argc, char** argv, Options options, const char* name, const std::string& replay);

}  // namespace tornavik::monkey
