// The field numbers of the decoding window's controls, in creation order. The routines
// name the few they refresh or focus; the layout and the procedure name the rest.
#pragma once

namespace tornavik::decode::field {

inline constexpr int Wertebereich = 1;  // option with the three value ranges
inline constexpr int Range1 = 2;
inline constexpr int Range2 = 3;
inline constexpr int Range3 = 4;
inline constexpr int ModeGroup = 5;
inline constexpr int Zufall = 6;  // check box "Zufallszahl": random or typed mode
inline constexpr int Zahlenbasis = 7;
inline constexpr int Meldung = 8;  // message line about the typed number
inline constexpr int Antwort = 9;
inline constexpr int BaseLabel = 10;
inline constexpr int TaskLabel = 11;
inline constexpr int Aufgabe = 12;      // the task's digits, read-only
inline constexpr int Eingabezahl = 13;  // the typed number, on top of field 12
inline constexpr int VerdictPanel = 14;
inline constexpr int Ergebnis = 15;
inline constexpr int Statistics = 16;
inline constexpr int Insgesamt = 17;
inline constexpr int TotalLabel = 18;
inline constexpr int StatisticsLine = 19;
inline constexpr int Richtig1 = 20;
inline constexpr int Range1Label = 21;
inline constexpr int Richtig2 = 22;
inline constexpr int Range2Label = 23;
inline constexpr int Richtig3 = 24;
inline constexpr int Range3Label = 25;
inline constexpr int Check = 26;  // "Eingabe prüfen", pressed by Enter
inline constexpr int Quit = 27;   // "Programm beenden", closes the window

inline constexpr int Count = 27;

}  // namespace tornavik::decode::field
