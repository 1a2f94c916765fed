// The monkey: a seeded random learner over the whole program on the headless windowing
// system. It chooses menu items, clicks every field of every window, types any
// characters (also ones Windows-1252 cannot hold), presses every bound key and mouse
// button and raw key codes, presses close boxes, activates windows and lets time pass;
// now and then it answers a trainer's task right, so that the counters grow, and now and
// then it does so after F1 has shown the task's working, which must count nowhere.
//
// After every input it lets the program settle and checks it (checkProgram). It records
// every input as a scenario command; on a failure the result holds the failure and the
// script of the program's current run, which `./dev scenario -` replays, and says whether
// replaying it met the same failure. A run of the program that has ended (after
// "&Schließen") is followed by a new one, so a long monkey keeps going.
#pragma once

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "scenario/driver.h"

namespace tornavik::monkey {

// A check of the shown windows beyond checkProgram's: an error text, or empty. For tests.
using ExtraCheck = std::function<std::string(const std::vector<scenario::ShownWindow>&)>;

struct Options {
    long inputs = 1000;  // inputs in all, over as many runs of the program as it takes
    unsigned seed = 1;   // the monkey's own choices; each run's seed is drawn from it
    ExtraCheck extraCheck{};
};

struct Result {
    long inputs = 0;                       // inputs made
    int runs = 0;                          // runs of the program started
    std::map<std::string, long> commands;  // inputs made, by command
    std::size_t mostWindows = 0;           // the most windows open at once
    long mostCounted = 0;                  // the highest Insgesamt any trainer showed
    long answersAfterWorking = 0;          // right answers after F1, each checked to count nowhere
    std::string failure;                   // empty when every check held
    std::string script;                    // on a failure: the failing run's inputs, then dump
    bool reproduced = false;               // replaying the script met the same failure
    std::string replayFailure;             // what the replay met (empty: nothing)
};

Result run(const Options& options);

// What must hold of a program that has settled after an input: no fatal error (shown in
// `programOutput`, what the driver printed), a normal end, Zahlenbasis within 2..16,
// Insgesamt the sum of the three counters in every trainer window, at most 16 characters
// in every calculator display and a message line that is blank or one of the four
// texts, and one program thread for the frame and for every other window but the
// calculator's help window, which shares its calculator's. An error text, or empty.
std::string checkProgram(scenario::Driver& driver, const std::string& programOutput);

// The failure report as the tornavik-monkey command prints it.
void printFailure(const Result& result, std::ostream& out);

}  // namespace tornavik::monkey
