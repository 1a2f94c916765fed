#include "calculator/engine.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace tornavik::calculator {
namespace {

struct Digits {
    bool negative = false;
    std::uint64_t magnitude = 0;  // modulo 2^64, so any length reads without overflow
};

Digits readDigits(std::string_view text) {
    Digits d;
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    if (i < text.size() && text[i] == '-') {
        d.negative = true;
        ++i;
    }
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        d.magnitude = d.magnitude * 10 + static_cast<std::uint64_t>(text[i] - '0');
    }
    return d;
}

// A computed value as Resultat holds it. Only operands from entries above 2 147 483 647
// can give a negative value or one beyond 32 bits; neither may pass for a number, nor
// for one of the codes, so they become errors of their own kind.
std::int32_t resultOf(std::int64_t value) {
    if (value < 0) return kNegativesErgebnis;
    if (value > std::numeric_limits<std::int32_t>::max()) return kBereichsueberschreitung;
    return static_cast<std::int32_t>(value);
}

std::int32_t power(std::int64_t base, std::int64_t exponent) {
    if (exponent > 16) return kBereichsueberschreitung;
    // A negative exponent is an entry above 2 147 483 647, far beyond the limit of 16.
    if (exponent < 0) return kBereichsueberschreitung;
    const double estimate = std::pow(static_cast<double>(base), static_cast<double>(exponent));
    if (estimate > 65536.0) return kBereichsueberschreitung;
    // An odd power of a negative base; its magnitude may be far too large to compute.
    if (estimate < 0.0) return kNegativesErgebnis;
    // Here |base| is at most 65 536 or the exponent is 0, so the product stays small.
    std::int64_t p = 1;
    for (std::int64_t i = 0; i < exponent; ++i)
        p *= base;
    return resultOf(p);
}

// Remainder that takes the sign of the divisor; divisor is not 0.
std::int64_t remainderOf(std::int64_t a, std::int64_t b) {
    std::int64_t r = a % b;
    if (r != 0 && ((r < 0) != (b < 0))) r += b;
    return r;
}

}  // namespace

std::int64_t textValue(std::string_view text) {
    const Digits d = readDigits(text);
    // Exact for the 18 digits a display and the powers can hold at most.
    return static_cast<std::int64_t>(d.negative ? 0 - d.magnitude : d.magnitude);
}

std::int32_t operandValue(std::string_view text) {
    const Digits d = readDigits(text);
    auto m = static_cast<std::uint32_t>(d.magnitude);
    if (d.negative) m = 0U - m;
    return static_cast<std::int32_t>(m);
}

std::array<rt::Text<6>, 16> powersOf(std::int32_t basis) {
    std::array<rt::Text<6>, 16> potenzen;
    std::int64_t p = 1;
    for (std::size_t k = 0; k < potenzen.size(); ++k) {
        if (k > 0 && __builtin_mul_overflow(p, std::int64_t{basis}, &p)) break;
        potenzen[k] = std::to_string(p);
        if (textValue(potenzen[k].view()) > 65535) {
            potenzen[k].blank();
            break;
        }
    }
    return potenzen;
}

Engine::Engine() : Anzeige("0") {
    Fehlertext[0] = "Division durch Null !";
    Fehlertext[1] =
        "Bereichs\xFC"
        "berschreitung !";
    Fehlertext[2] = "Negatives Ergebnis !";
    Fehlertext[3] = "Fehlerhafte Eingabe !";
}

void Engine::LOESCHEN() {
    Wert1 = 0;
    Wert2 = 0;
    Resultat = 0;
    Rechenzeichen.blank();
    Meldung.blank();
    Anzeige = "0";
    Abgerufen = false;
    Rechenweg.blank();
    Schreibstelle = 0;
}

void Engine::ZIFFER(int d) {
    if (Abgerufen) return;
    if (NachGleich) {
        LOESCHEN();
        NachGleich = false;
    }
    // Exact, not reduced to 32 bits; a 17th digit falls off when the text is cut.
    Anzeige = std::to_string(textValue(Anzeige.view()) * 10 + d);
}

void Engine::writeTape(std::size_t pos, char c) {
    if (pos >= 1 && pos <= Rechenweg.size()) Rechenweg.at(pos) = c;
}

void Engine::advance(std::size_t n) {
    const std::size_t end = Rechenweg.size() + 1;
    Schreibstelle = static_cast<std::uint16_t>(std::min(Schreibstelle + n, end));
}

void Engine::ANHAENGEN() {
    for (std::size_t i = 1; i <= Anzeige.size(); ++i) {
        advance(1);
        writeTape(Schreibstelle, Anzeige.at(i));
        if (i < Anzeige.size() && Anzeige.at(i + 1) == ' ') break;
    }
    advance(2);
}

void Engine::RECHENZEICHEN(char s) {
    Abgerufen = false;
    if (Rechenzeichen.isBlank()) {
        Rechenweg.blank();
        Wert1 = operandValue(Anzeige.view());
        NachGleich = false;
        Schreibstelle = 0;
        ANHAENGEN();
    } else {
        ANHAENGEN();
        RECHNEN();
        // After an error the chain goes on with 0, as after an error reached with =.
        Wert1 = Resultat < 0 ? 0 : Resultat;
    }
    Rechenzeichen = std::string_view(&s, 1);
    Anzeige = std::string_view(&s, 1);
    writeTape(Schreibstelle, s);
    advance(2);
}

void Engine::GLEICH() {
    ANHAENGEN();
    writeTape(Schreibstelle, '=');
    RECHNEN();
    Rechenzeichen.blank();
    NachGleich = true;
}

void Engine::RECHNEN() {
    Wert2 = operandValue(Anzeige.view());
    const double r1 = Wert1;
    const double r2 = Wert2;
    Meldung.blank();
    // Computed in 64 bits: no 32-bit operand pair can overflow there.
    const std::int64_t a = Wert1;
    const std::int64_t b = Wert2;
    switch (Rechenzeichen.at(1)) {
        case '/':
            Resultat = b == 0 ? kDivisionDurchNull : resultOf(a / b);
            break;
        case '*':
            Resultat = r1 * r2 > 65535.0 ? kBereichsueberschreitung : resultOf(a * b);
            break;
        case '-':
            Resultat = resultOf(a - b);
            break;
        case '+':
            Resultat = r1 + r2 > 65535.0 ? kBereichsueberschreitung : resultOf(a + b);
            break;
        case '%':
            Resultat = b == 0 ? kDivisionDurchNull : resultOf(remainderOf(a, b));
            break;
        case '^':
            Resultat = power(a, b);
            break;
        default:
            Resultat = kFehlerhafteEingabe;
            break;
    }
    if (Resultat >= 0) {
        Anzeige = std::to_string(Resultat);
        Meldung.blank();
    } else {
        Anzeige = "ERROR";
        Meldung = Fehlertext[static_cast<std::size_t>(-Resultat - 1)];
    }
    Abgerufen = false;
}

bool Engine::SPEICHERN() {
    if (Anzeige.equalsIgnoringTrailingBlanks("0")) {
        Speicher.blank();
        return false;
    }
    Speicher = Anzeige;
    return true;
}

void Engine::ABRUFEN() {
    UEBERNEHMEN(Speicher.view());
}

void Engine::UEBERNEHMEN(std::string_view t) {
    Anzeige = t;
    Abgerufen = true;
    NachGleich = false;
    if (Rechenzeichen.isBlank()) Rechenweg.blank();
}

std::optional<bool> press(Engine& r, Operation op, char symbol) {
    switch (op) {
        case Operation::Digit:
            r.ZIFFER(symbol - '0');
            break;
        case Operation::Operator:
            r.RECHENZEICHEN(symbol);
            break;
        case Operation::Equals:
            r.GLEICH();
            break;
        case Operation::Clear:
            r.LOESCHEN();
            break;
        case Operation::Store:
            return r.SPEICHERN();
        case Operation::Recall:
            r.ABRUFEN();
            break;
        case Operation::Help:
            break;
    }
    return std::nullopt;
}

}  // namespace tornavik::calculator
