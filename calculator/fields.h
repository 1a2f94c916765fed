// The field numbers of the calculator's two windows, in creation order. The powers column
// is named by power: its texts and buttons stand in kPowerText and kPowerButton.
#pragma once

#include <array>

namespace tornavik::calculator {

namespace trwindow::field {

inline constexpr int TapeRegion = 1;
inline constexpr int Rechenweg = 2;  // the tape
inline constexpr int KeyPanel = 3;
inline constexpr int Meldung = 4;  // the message line
inline constexpr int PowersLabel = 5;
inline constexpr int Anzeige = 6;  // the display
inline constexpr int Basis = 9;    // the base the powers are of
inline constexpr int GespeichertLabel = 10;
inline constexpr int Speicher = 11;
inline constexpr int Speichern = 14;  // "M"
inline constexpr int Abrufen = 15;    // "MR"
inline constexpr int Loeschen = 16;   // "C"
inline constexpr int Hilfe = 20;      // "F1"
inline constexpr int Ziffer7 = 21;
inline constexpr int Ziffer8 = 22;
inline constexpr int Ziffer9 = 23;
inline constexpr int Div = 24;
inline constexpr int Ziffer4 = 28;
inline constexpr int Ziffer5 = 29;
inline constexpr int Ziffer6 = 30;
inline constexpr int Mal = 31;
inline constexpr int Ziffer1 = 36;
inline constexpr int Ziffer2 = 37;
inline constexpr int Ziffer3 = 38;
inline constexpr int Minus = 39;
inline constexpr int Ziffer0 = 43;
inline constexpr int Plus = 44;
inline constexpr int Mod = 49;
inline constexpr int Hoch = 61;  // "y^x"
inline constexpr int Gleich = 62;

inline constexpr int Count = 62;

}  // namespace trwindow::field

namespace trwindow {

// Field of the text and of the button for power k (from 0) of the column.
inline constexpr std::array<int, 16> kPowerText = {7,  13, 17, 19, 25, 32, 34, 41,
                                                   42, 45, 47, 50, 52, 54, 56, 58};
inline constexpr std::array<int, 16> kPowerButton = {8,  12, 18, 27, 26, 33, 35, 40,
                                                     46, 48, 51, 53, 55, 60, 57, 59};

}  // namespace trwindow

namespace hilfewindow::field {

// Zeile1..Zeile7 are fields 1..7.
inline constexpr int Zeile1 = 1;
inline constexpr int Ok = 8;

inline constexpr int Count = 8;

}  // namespace hilfewindow::field

}  // namespace tornavik::calculator
