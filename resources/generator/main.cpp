// Build tool: writes the program's icon and splash picture into the build tree, and a C++
// source that embeds them.
//
//   tornavik_make_resources OUTPUT_DIR
//
// writes MYICON.ICO, TEST.WMF, tornavik.png (48 pixels, embedded and installed),
// tornavik-256.png (installed only), tornavik.ico (the Windows program's icon, with the
// sizes Windows asks for up to 200 % and its large views) and resources.cpp.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "emblem.h"
#include "image_files.h"
#include "splash_picture.h"

namespace {

namespace fs = std::filesystem;
using tornavik::resources::drawEmblem;

// Replaces the file if it exists. The single check after the write also catches a failed open,
// because a stream that did not open keeps its fail bit set.
void writeFile(const fs::path& path, const std::vector<std::byte>& bytes) {
    // Without the binary flag, Windows would turn each byte 0x0A into two bytes and break the
    // images.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

// Writes sixteen values to a row. The comma after the last value is legal in an initialiser, but
// empty braces are not for an array without a size, so bytes must not be empty.
void writeArray(std::ofstream& out, const char* name, const std::vector<std::byte>& bytes) {
    out << "constexpr unsigned char " << name << "[] = {";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i % 16 == 0) out << "\n    ";
        // The text is five characters and a terminating null, as a byte never needs more than two
        // hex digits.
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02x,", static_cast<unsigned>(bytes[i]));
        out << hex;
    }
    out << "\n};\n\n";
}

// The arrays are unsigned char because integer literals cannot initialise std::byte directly; the
// emitted functions give the byte view. The arrays have static storage, so the spans stay valid
// for the whole run.
void writeSource(const fs::path& path, const std::vector<std::byte>& ico,
                 const std::vector<std::byte>& png, const std::vector<std::byte>& wmf) {
    std::ofstream out(path, std::ios::trunc);
    out << "// Made at build time by tornavik_make_resources; edits are overwritten.\n"
           "#include \"resources/resources.h\"\n\n"
           "namespace tornavik::resources {\n"
           "namespace {\n\n";
    writeArray(out, "iconData", ico);
    writeArray(out, "iconPngData", png);
    writeArray(out, "splashData", wmf);
    out << "}  // namespace\n\n"
           "std::span<const std::byte> icon() { return std::as_bytes(std::span(iconData)); }\n"
           "std::span<const std::byte> iconPng() { return std::as_bytes(std::span(iconPngData)); "
           "}\n"
           "std::span<const std::byte> splashMetafile() {\n"
           "    return std::as_bytes(std::span(splashData));\n"
           "}\n\n"
           "}  // namespace tornavik::resources\n";
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 1;
    }
    try {
        const fs::path dir = argv[1];
        // An output stream creates no directories, so this comes before the first write; a
        // directory that already exists is no error.
        fs::create_directories(dir);
        const auto icon48 = drawEmblem(48);
        // With the default limit of 257, above the largest allowed size, these three images are
        // all stored as bitmaps.
        const auto ico = tornavik::resources::encodeIco({drawEmblem(16), drawEmblem(32), icon48});
        const auto png = tornavik::resources::encodePng(icon48);
        const auto wmf = tornavik::resources::drawSplashPicture();
        writeFile(dir / "MYICON.ICO", ico);
        writeFile(dir / "tornavik.png", png);
        writeFile(dir / "tornavik-256.png", tornavik::resources::encodePng(drawEmblem(256)));
        writeFile(dir / "TEST.WMF", wmf);
        std::vector<tornavik::resources::Image> windowsSizes;
        for (int size : {16, 20, 24, 32, 40, 48, 64, 256})
            windowsSizes.push_back(drawEmblem(size));
        // With the limit at 256 only the last image becomes a PNG. As a bitmap its colours alone
        // would take 256 * 256 * 4 = 262144 bytes.
        writeFile(dir / "tornavik.ico", tornavik::resources::encodeIco(windowsSizes, 256));
        // Embeds the same bytes that went into MYICON.ICO, tornavik.png and TEST.WMF; tornavik.ico
        // is not among them.
        writeSource(dir / "resources.cpp", ico, png, wmf);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tornavik_make_resources: %s\n", e.what());
        return 1;
    }
    return 0;
}
