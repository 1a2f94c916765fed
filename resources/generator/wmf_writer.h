// Writes a Windows metafile with a placeable header, using only the few records the splash
// picture needs. Objects get the lowest free slot of the object table, as the player
// assigns them, and the header's table size is the most objects alive at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "byte_writer.h"

namespace tornavik::resources {

struct WmfColor {
    std::uint8_t r = 0, g = 0, b = 0;
};

struct WmfPoint {
    std::int16_t x = 0, y = 0;
};

struct WmfFont {
    std::int16_t height = 0;  // negative: character height; positive: cell height
    std::int16_t weight = 400;
    bool italic = false;
    std::string_view face;  // Windows-1252, at most 31 bytes
};

class WmfWriter {
  public:
    using Index = std::uint16_t;

    static constexpr std::uint16_t transparent = 1;  // background modes
    static constexpr std::uint16_t opaque = 2;
    static constexpr std::uint16_t penSolid = 0;  // pen styles
    static constexpr std::uint16_t penNull = 5;
    static constexpr std::uint16_t brushSolid = 0;  // brush styles
    static constexpr std::uint16_t brushNull = 1;
    static constexpr std::uint16_t alignCentreTop = 6;  // TA_CENTER | TA_TOP

    void setWindowOrg(std::int16_t x, std::int16_t y);
    void setWindowExt(std::int16_t width, std::int16_t height);
    void setBkMode(std::uint16_t mode);
    void setTextAlign(std::uint16_t align);
    void setTextColor(WmfColor color);

    Index createPen(std::uint16_t style, std::int16_t width, WmfColor color);
    Index createBrush(std::uint16_t style, WmfColor color);
    Index createFont(const WmfFont& font);
    void select(Index object);
    void destroy(Index object);

    void rectangle(std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom);
    void ellipse(std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom);
    void polyline(const std::vector<WmfPoint>& points);
    void polygon(const std::vector<WmfPoint>& points);
    void textOut(std::int16_t x, std::int16_t y, std::string_view cp1252);

    // Ends the record list and returns the whole file. The bounding box is in logical
    // units; unitsPerInch gives the picture's natural size.
    std::vector<std::byte> finish(std::int16_t left, std::int16_t top, std::int16_t right,
                                  std::int16_t bottom, std::uint16_t unitsPerInch);

  private:
    void record(std::uint16_t function, const ByteWriter& params);
    Index allocate();

    ByteWriter records_;
    std::uint32_t largestRecord_ = 0;  // in 16-bit words
    std::vector<bool> used_;           // the object table
};

}  // namespace tornavik::resources
