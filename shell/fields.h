// The field numbers of the shell's windows: the frame's menu (negative, as events report
// menu choices), the splash and the hints window, in creation order.
#pragma once

namespace tornavik::shell {

namespace appframe::field {
inline constexpr int Datei = -1;
inline constexpr int Schliessen = -2;
inline constexpr int Zahlensysteme = -3;
inline constexpr int Codieren = -4;
inline constexpr int Decodieren = -5;
inline constexpr int Taschenrechner = -6;
inline constexpr int Hinweise = -7;
// Added after the original menu's entries, so that their field numbers stay as they were.
inline constexpr int Unterrichtscode = -8;
inline constexpr int Arbeitsblatt = -9;
}  // namespace appframe::field

namespace splash::field {
inline constexpr int Title = 1;
inline constexpr int Picture = 2;
inline constexpr int Credit = 3;

inline constexpr int Count = 3;
}  // namespace splash::field

namespace hints::field {
inline constexpr int Frame = 1;
inline constexpr int Zeile1 = 2;
inline constexpr int Zeile2 = 3;
inline constexpr int Zeile3 = 4;
inline constexpr int Ok = 5;

inline constexpr int Count = 5;
}  // namespace hints::field

}  // namespace tornavik::shell
