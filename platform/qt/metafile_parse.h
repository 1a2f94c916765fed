// Reads a Windows metafile into records as plain data, without drawing anything, so that
// the player's input can be tested and fuzzed without a display. Only the records the
// program's own pictures use are decoded; the rest are skipped.
//
// Robust against any input: a record that runs past the end of the data ends the list
// (what came before it is kept), a record too short for its parameters or with counts it
// cannot hold is skipped, and nothing is read outside the given bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace tornavik::qt {

namespace wmf {

struct Point {
    std::int16_t x = 0, y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Color {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Color&, const Color&) = default;
};

struct Box {
    std::int16_t left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const Box&, const Box&) = default;
};

// Background modes, pen and brush styles, text alignment bits as the format numbers them.
inline constexpr std::uint16_t transparent = 1;
inline constexpr std::uint16_t opaque = 2;
inline constexpr std::uint16_t penSolid = 0, penDash = 1, penDot = 2, penDashDot = 3,
                               penDashDotDot = 4, penNull = 5;
inline constexpr std::uint16_t brushSolid = 0, brushNull = 1, brushHatched = 2;
inline constexpr std::uint16_t alignRight = 2, alignCentre = 6, alignHorizontal = 6;
inline constexpr std::uint16_t alignBottom = 8, alignBaseline = 24, alignVertical = 24;

struct SetWindowOrg {
    Point origin;
};
struct SetWindowExt {
    Point extent;
};
struct SetBkMode {
    std::uint16_t mode = opaque;
};
struct SetTextAlign {
    std::uint16_t align = 0;
};
struct SetTextColor {
    Color color;
};
struct CreatePen {
    std::uint16_t style = penSolid;  // low four bits the line style, then cap and join bits
    std::int16_t width = 0;          // logical units; 0 is one device pixel
    Color color;
};
struct CreateBrush {
    std::uint16_t style = brushSolid;
    Color color;
    std::uint16_t hatch = 0;
};
struct CreateFont {
    std::int16_t height = 0;  // negative: character height; positive: cell height
    std::int16_t width = 0;
    std::int16_t escapement = 0;
    std::int16_t weight = 0;  // 0 default, 400 normal, 700 bold
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::string face;  // Windows-1252, without the terminator
};
struct SelectObject {
    std::uint16_t index = 0;
};
struct DeleteObject {
    std::uint16_t index = 0;
};
struct Rectangle {
    Box box;
};
struct Ellipse {
    Box box;
};
struct Polyline {
    std::vector<Point> points;
};
struct Polygon {
    std::vector<Point> points;
};
struct TextOut {
    Point position;
    std::string text;  // Windows-1252
};

}  // namespace wmf

using MetafileRecord =
    std::variant<wmf::SetWindowOrg, wmf::SetWindowExt, wmf::SetBkMode, wmf::SetTextAlign,
                 wmf::SetTextColor, wmf::CreatePen, wmf::CreateBrush, wmf::CreateFont,
                 wmf::SelectObject, wmf::DeleteObject, wmf::Rectangle, wmf::Ellipse, wmf::Polyline,
                 wmf::Polygon, wmf::TextOut>;

struct Metafile {
    // The picture's extent in logical units, from the placeable header if there is one.
    std::optional<wmf::Box> bounds;
    std::uint16_t unitsPerInch = 0;
    std::uint16_t objectCount = 0;  // size of the object table
    std::vector<MetafileRecord> records;
    bool complete = false;    // the end record was reached inside the data
    std::size_t skipped = 0;  // records passed over: unknown kinds or malformed
};

// Nothing when the data does not start with a metafile header (optionally preceded by a
// placeable header); otherwise the records that could be read.
std::optional<Metafile> parseMetafile(std::span<const std::byte> data);

}  // namespace tornavik::qt
