// The Windows metafile records our splash picture uses: the generator writes them, the
// player reads them, so both take their numbers from here.
#pragma once

#include <cstdint>

namespace tornavik::wmf {

inline constexpr std::uint32_t placeableKey = 0x9AC6CDD7;

// Record function numbers.
namespace fn {
inline constexpr std::uint16_t eof = 0x0000;
inline constexpr std::uint16_t setBkMode = 0x0102;
inline constexpr std::uint16_t selectObject = 0x012D;
inline constexpr std::uint16_t setTextAlign = 0x012E;
inline constexpr std::uint16_t deleteObject = 0x01F0;
inline constexpr std::uint16_t setTextColor = 0x0209;
inline constexpr std::uint16_t setWindowOrg = 0x020B;
inline constexpr std::uint16_t setWindowExt = 0x020C;
inline constexpr std::uint16_t createPenIndirect = 0x02FA;
inline constexpr std::uint16_t createFontIndirect = 0x02FB;
inline constexpr std::uint16_t createBrushIndirect = 0x02FC;
inline constexpr std::uint16_t polygon = 0x0324;
inline constexpr std::uint16_t polyline = 0x0325;
inline constexpr std::uint16_t ellipse = 0x0418;
inline constexpr std::uint16_t rectangle = 0x041B;
inline constexpr std::uint16_t textOut = 0x0521;
}  // namespace fn

}  // namespace tornavik::wmf
