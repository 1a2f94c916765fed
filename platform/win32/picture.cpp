/*
 * Plays a placeable metafile from the program's resources, stretched to fill a rectangle. The
 * header is read here for the picture's bounds, and the rest goes to the system as a metafile
 * handle, kept for later calls.
 */
#include "platform/win32/picture.h"

#include <cstdint>
#include <span>

#ifdef TORNAVIK_HAVE_RESOURCES
#include "resources/resources.h"
#endif

namespace tornavik::win32 {
namespace {

// A placeable metafile starts with a 22-byte header of its own: the key, the bounding box
// in metafile units and the units per inch; the system's metafile follows.
constexpr std::size_t kPlaceableHeader = 22;
constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;

// Reads little-endian by starting at the last byte: 34 12 gives 0x1234. The caller checks the
// length.
std::uint32_t le(std::span<const std::byte> d, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | static_cast<std::uint8_t>(d[at + static_cast<std::size_t>(i)]);
    return v;
}

struct Played {
    HMETAFILE metafile = nullptr;
    int left = 0, top = 0, width = 0, height = 0;
};

Played load(std::span<const std::byte> wmf) {
    Played p;
    // A null metafile tells drawPicture to draw nothing.
    if (wmf.size() <= kPlaceableHeader || le(wmf, 0, 4) != kPlaceableKey) return p;
    // The cast restores the sign, as the box may start below zero: 0xFFFF reads as -1.
    const auto s16 = [&](std::size_t at) { return static_cast<std::int16_t>(le(wmf, at, 2)); };
    p.left = s16(6);
    p.top = s16(8);
    p.width = s16(10) - p.left;
    p.height = s16(12) - p.top;
    const auto body = wmf.subspan(kPlaceableHeader);
    p.metafile = SetMetaFileBitsEx(static_cast<UINT>(body.size()),
                                   reinterpret_cast<const BYTE*>(body.data()));
    return p;
}

}  // namespace

void drawPicture(HDC dc, const RECT& target, std::string_view name) {
#ifdef TORNAVIK_HAVE_RESOURCES
    if (name != "TEST.WMF") return;
    // Loaded once: every splash plays the same picture.
    static const Played splash = load(resources::splashMetafile());
    if (splash.metafile == nullptr || splash.width <= 0 || splash.height <= 0) return;
    const int saved = SaveDC(dc);
    // Clipped before the mapping changes, while `target` is still in the caller's coordinates.
    IntersectClipRect(dc, target.left, target.top, target.right, target.bottom);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowOrgEx(dc, splash.left, splash.top, nullptr);
    // Window extent onto viewport extent sets the scale: a box 2000 units wide on a 100 pixel
    // target puts 20 units on a pixel.
    SetWindowExtEx(dc, splash.width, splash.height, nullptr);
    SetViewportOrgEx(dc, target.left, target.top, nullptr);
    SetViewportExtEx(dc, target.right - target.left, target.bottom - target.top, nullptr);
    PlayMetaFile(dc, splash.metafile);
    RestoreDC(dc, saved);
#else
    (void)dc;
    (void)target;
    (void)name;
#endif
}

}  // namespace tornavik::win32
