// The calculator's arithmetic, tape and memory, apart from any window.
//
// One Engine belongs to one calculator window; the window's buttons call its operations
// and show Anzeige, Rechenweg, Meldung and Speicher afterwards. It computes strictly left
// to right on whole numbers; errors put "ERROR" into the display and a text into the
// message line, never anything else. The engine reads no shared data and takes no lock:
// only the thread that owns its window uses it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "runtime/text.h"

namespace tornavik::calculator {

// The error codes as Resultat holds them; Fehlertext[-code - 1] is the message.
inline constexpr std::int32_t kDivisionDurchNull = -1;
inline constexpr std::int32_t kBereichsueberschreitung = -2;
inline constexpr std::int32_t kNegativesErgebnis = -3;
inline constexpr std::int32_t kFehlerhafteEingabe = -4;

// The value of a display text: leading blanks skipped, an optional "-", then decimal
// digits up to the first other character; 0 without a digit. A text of at most 16
// characters always fits.
std::int64_t textValue(std::string_view text);

// The value of a text as a 32-bit operand: its magnitude modulo 2^32, with its sign, in
// two's complement. Entries up to 2 147 483 647 are taken exactly.
std::int32_t operandValue(std::string_view text);

// The column of powers for `basis`: entry k (from 0) holds basis^k as text cut to six
// characters, up to the first power above 65 535; that one and the rest are blank.
std::array<rt::Text<6>, 16> powersOf(std::int32_t basis);

// What the calculator's keys do; calculator/layouts.h says which key does which.
enum class Operation {
    Digit,     // its symbol "0".."9"
    Operator,  // its symbol "/", "*", "-", "+", "%" (MOD) or "^" (y^x)
    Equals,
    Clear,
    Store,
    Recall,
    Help,  // the help window: the window's own business
};

class Engine;

// What key `op` with `symbol` does to the engine. For Store, whether the memory's label is
// to be shown; nothing otherwise. Help leaves the engine alone.
std::optional<bool> press(Engine& r, Operation op, char symbol);

class Engine {
  public:
    // The state a calculator window starts with; the messages are filled in.
    Engine();

    // Starts a new calculation; the memory stays.
    void LOESCHEN();
    // Appends digit d (0..9) to the entry; ignored while a recalled value is shown.
    void ZIFFER(int d);
    // Enters the operator with symbol s ("/", "*", "-", "+", "%", "^"), computing a
    // pending one first.
    void RECHENZEICHEN(char s);
    // Finishes the calculation.
    void GLEICH();
    // Stores the display in the memory. Returns whether the memory's label is to be
    // shown (false when the display was "0", which empties the memory).
    bool SPEICHERN();
    // Puts the memory into the display as a recalled value.
    void ABRUFEN();
    // Puts t into the display as a recalled value, as the memory and the powers do.
    void UEBERNEHMEN(std::string_view t);

    rt::Text<16> Anzeige;
    rt::Text<255> Rechenweg;
    std::uint16_t Schreibstelle = 0;
    rt::Text<60> Meldung;
    rt::Text<16> Speicher;
    rt::Text<1> Rechenzeichen;
    std::int32_t Wert1 = 0;
    std::int32_t Wert2 = 0;
    std::int32_t Resultat = 0;
    bool Abgerufen = false;
    bool NachGleich = false;
    std::array<rt::Text<60>, 4> Fehlertext;

  private:
    void ANHAENGEN();
    void RECHNEN();

    // Writes c at tape position pos; positions beyond the tape are dropped.
    void writeTape(std::size_t pos, char c);
    // Moves Schreibstelle on by n, stopping just past the tape's end so it never wraps.
    void advance(std::size_t n);
};

}  // namespace tornavik::calculator
