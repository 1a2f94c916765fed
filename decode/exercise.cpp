#include "decode/exercise.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

#include "numberbase/zahlenbasis.h"

namespace tornavik::decode {
namespace {

constexpr std::string_view kUngueltigeEingabe = "Ung\xFCltige Eingabe !";
constexpr std::string_view kUngueltigesZeichen = "ung\xFCltiges Zeichen !";
constexpr std::string_view kRichtig = "Richtig";
constexpr std::string_view kFalsch = "Falsch";

// Position of the last task digit in Aufgabe; each further digit stands two to the left.
constexpr std::size_t kLastDigitPosition = 32;

// Codes are compared as Windows-1252 codes, so letters with umlauts lie above "9".
unsigned code(char c) {
    return static_cast<unsigned char>(c);
}

std::uint16_t rangeOfTypedTask(std::uint64_t value) {
    if (value < 16) return 15;
    if (value < 256) return 255;
    return 256;
}

// The value ranges in the order of the option's choices.
struct ValueRange {
    std::uint16_t low, high;
};
constexpr ValueRange kValueRanges[] = {{1, 15}, {16, 255}, {256, 65535}};

template <typename F>
void run(Routine r, Exercise& s, const RoutineHook& hook, F routine) {
    if (!hook) {
        routine();
        return;
    }
    const Exercise before = s;
    routine();
    hook(r, before, s);
}

std::int32_t clampToInt32(std::uint64_t value) {
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
    return static_cast<std::int32_t>(value < kMax ? value : kMax);
}

}  // namespace

void chooseRange(Exercise& s, int choice) {
    if (choice < 1 || choice > 3) return;
    s.Untergrenze = kValueRanges[choice - 1].low;
    s.Obergrenze = kValueRanges[choice - 1].high;
}

void NEUEZAHL(Exercise& s, rt::RoutineContext& ctx) {
    const std::int32_t base = Zahlenbasis;
    if (!baseInRange(base)) return;

    s.Aufgabe.blank();
    s.Aufgabenzahl = ctx.random(s.Untergrenze, s.Obergrenze);
    s.Bereich = s.Obergrenze;
    s.taskValue = static_cast<std::uint64_t>(s.Aufgabenzahl);
    s.taskBase = base;
    s.workingShown = false;
    s.answeredWrong = false;
    s.Zahl = s.Aufgabenzahl;
    // A task up to 65535 has at most sixteen digits in base 2, so the positions stay
    // within 2..32; the bound only guards against a range the window never sets.
    std::size_t position = kLastDigitPosition;
    do {
        s.Rest = static_cast<std::uint16_t>(s.Zahl % base);
        s.Zahl /= base;
        s.Aufgabe.at(position) = digitChar(s.Rest);
        position -= 2;
    } while (s.Zahl != 0 && position >= 2);
    ctx.redisplay(kTaskDisplayField);
}

void ZAHLPRUEFEN(Exercise& s, rt::RoutineContext& /*ctx*/) {
    const std::int32_t base = Zahlenbasis;
    if (!baseInRange(base)) return;

    constexpr std::size_t kLast = rt::Text<16>::size();
    s.Eingabezahl.alignRight();
    s.Zahl = 0;
    // Whatever follows sets a new task or none.
    s.taskValue = 0;
    s.taskBase = base;
    s.workingShown = false;
    s.answeredWrong = false;
    if (code(s.Eingabezahl.at(kLast)) < '0') {
        s.Meldung = kUngueltigeEingabe;
        s.Aufgabenzahl = 0;
        return;
    }

    // Sixteen digits of base 16 fill 64 bits exactly, so the value never wraps.
    std::uint64_t value = 0;
    std::uint64_t power = 1;
    for (std::size_t pos = kLast; pos >= 1 && code(s.Eingabezahl.at(pos)) >= '0'; --pos) {
        const int digit = digitValue(s.Eingabezahl.at(pos));
        if (digit < 0 || digit > base - 1) {
            s.Meldung = kUngueltigesZeichen;
            value = 0;
            break;
        }
        value += static_cast<std::uint64_t>(digit) * power;
        power *= static_cast<std::uint64_t>(base);
    }
    // A value too large for the task field stays a task, held as the largest one; like
    // every task above kLargestAnswer, no answer matches it.
    s.Zahl = clampToInt32(value);
    s.Bereich = rangeOfTypedTask(value);
    s.Aufgabenzahl = s.Zahl;
    s.taskValue = value;
}

std::uint64_t answerValue(std::string_view answer) {
    answer = answer.substr(0, answer.find_last_not_of(' ') + 1);
    const std::size_t blank = answer.rfind(' ');
    if (blank != std::string_view::npos) answer.remove_prefix(blank + 1);
    std::uint64_t value = 0;
    for (const char c : answer)
        value = value * 10 + (c >= '0' && c <= '9' ? static_cast<std::uint64_t>(c - '0') : 0);
    return value;
}

void AUSWERTEN(Exercise& s, rt::RoutineContext& ctx) {
    s.answeredWrong = false;
    if (s.Aufgabenzahl == 0) {
        ctx.focus(kTypedNumberField);
        return;
    }

    s.Antwort.alignRight();
    // Read exactly, so that no answer above 65535 meets a task by wrapping around.
    const std::uint64_t value = answerValue(s.Antwort.view());
    s.Antwortwert = static_cast<std::uint16_t>(value < 65535 ? value : 65535);

    const bool answerable = s.Aufgabenzahl > 0 && s.Aufgabenzahl <= kLargestAnswer;
    if (answerable && value == static_cast<std::uint64_t>(s.Aufgabenzahl)) {
        s.Ergebnis = kRichtig;
        s.Erfolg = 1;
        // Once the learner has seen the working, the answer proves nothing to count.
        if (!s.workingShown) {
            ++s.Insgesamt;
            if (s.Bereich == 15) {
                ++s.Richtig1;
            } else if (s.Bereich == 255) {
                ++s.Richtig2;
            } else {
                ++s.Richtig3;
            }
        }
    } else {
        s.Ergebnis = kFalsch;
        s.Erfolg = 0;
        s.wrongAnswer = s.Antwort;
        s.answeredWrong = true;
    }
}

namespace handler {
namespace {

void draw(Exercise& s, rt::RoutineContext& ctx, const RoutineHook& hook) {
    run(Routine::NEUEZAHL, s, hook, [&] { NEUEZAHL(s, ctx); });
}

}  // namespace

void opened(Exercise& s, rt::RoutineContext& ctx, const RoutineHook& hook) {
    s.Zufall = 1;
    chooseRange(s, 1);
    draw(s, ctx, hook);
    ctx.focus(field::Antwort);
}

void rangeChosen(Exercise& s, int choice, rt::RoutineContext& ctx, const RoutineHook& hook) {
    chooseRange(s, choice);
    if (s.Zufall == 1) {
        ctx.focus(field::Antwort);
        draw(s, ctx, hook);
    } else {
        ctx.focus(field::Eingabezahl);
    }
}

void modeChanged(Exercise& s, rt::RoutineContext& ctx, const RoutineHook& hook) {
    if (s.Zufall == 1) {
        draw(s, ctx, hook);
        s.Antwort.blank();
        ctx.focus(field::Antwort);
    } else {
        ctx.focus(field::Eingabezahl);
        s.Antwort.blank();
    }
}

void baseEntered(Exercise& s, rt::RoutineContext& ctx, const RoutineHook& hook) {
    if (!baseInRange(Zahlenbasis)) {
        Zahlenbasis = 2;
        ctx.redisplay(field::Zahlenbasis);
    }
    if (s.Zufall == 1) {
        draw(s, ctx, hook);
        ctx.focus(field::Antwort);
    } else {
        ctx.focus(field::Eingabezahl);
    }
}

void activated(Exercise& s, rt::RoutineContext& ctx, const RoutineHook& hook) {
    if (s.Zufall == 1 && s.taskBase != Zahlenbasis && baseInRange(Zahlenbasis)) draw(s, ctx, hook);
}

void numberEntered(Exercise& s, rt::RoutineContext& ctx, const RoutineHook& hook) {
    s.Meldung.blank();
    ctx.redisplay(field::Meldung);
    run(Routine::ZAHLPRUEFEN, s, hook, [&] { ZAHLPRUEFEN(s, ctx); });
    ctx.focus(field::Antwort);
}

void answerChecked(Exercise& s, rt::RoutineContext& ctx, const RoutineHook& hook) {
    run(Routine::AUSWERTEN, s, hook, [&] { AUSWERTEN(s, ctx); });
    if (s.Zufall == 1) {
        if (s.Erfolg == 1) {
            draw(s, ctx, hook);
            s.Antwort.blank();
        }
        ctx.focus(field::Antwort);
    } else if (s.Erfolg == 1) {
        s.Antwort.blank();
        s.Eingabezahl.blank();
        ctx.focus(field::Eingabezahl);
    } else {
        ctx.focus(field::Antwort);
    }
}

}  // namespace handler

}  // namespace tornavik::decode
