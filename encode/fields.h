// The field numbers of the encoding window's controls, in creation order. The routines
// name the few they refresh or focus; the layout and the procedure name the rest.
#pragma once

namespace tornavik::encode::field {

inline constexpr int Wertebereich = 1;  // option with the three value ranges
inline constexpr int Range1 = 2;
inline constexpr int Range2 = 3;
inline constexpr int Range3 = 4;
inline constexpr int ModeGroup = 5;
inline constexpr int Zufall = 6;  // check box "Zufallszahl": random or typed mode
inline constexpr int Zahlenbasis = 7;
inline constexpr int BaseLabel = 8;
inline constexpr int TaskLabel = 9;
inline constexpr int Zufallszahl = 10;  // the drawn number, read-only
inline constexpr int Meldung = 11;      // message line about the typed number
inline constexpr int Dezimalzahl = 12;  // the typed number, same place as field 10
inline constexpr int Antwort = 13;
inline constexpr int Ergebnis = 14;
inline constexpr int VerdictPanel = 15;
inline constexpr int Check = 16;  // "Eingabe prüfen", pressed by Enter
inline constexpr int Statistics = 17;
inline constexpr int Insgesamt = 18;
inline constexpr int TotalLabel = 19;
inline constexpr int StatisticsLine = 20;
inline constexpr int Richtig1 = 21;
inline constexpr int Range1Label = 22;
inline constexpr int Richtig2 = 23;
inline constexpr int Range2Label = 24;
inline constexpr int Richtig3 = 25;
inline constexpr int Range3Label = 26;
inline constexpr int Quit = 27;  // "Programm beenden", closes the window

inline constexpr int Count = 27;

}  // namespace tornavik::encode::field
