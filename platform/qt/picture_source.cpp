#include "platform/qt/picture_source.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <future>
#include <span>
#include <vector>

#ifdef TORNAVIK_HAVE_RESOURCES
#include "resources/resources.h"
#endif
#ifdef TORNAVIK_HAVE_METAFILE_PLAYER
#include "platform/qt/metafile.h"
#endif

namespace tornavik::qt {

void drawPicture(QPainter& painter, const QRectF& target, std::string_view name) {
#if defined(TORNAVIK_HAVE_RESOURCES) && defined(TORNAVIK_HAVE_METAFILE_PLAYER)
    if (name == "TEST.WMF") playMetafile(painter, target, resources::splashMetafile());
#else
    (void)painter;
    (void)target;
    (void)name;
#endif
}

namespace {

// Every size the icon's file holds, so that each place takes the one that fits. Images
// only: they may be decoded on any thread, pixmaps only on the GUI thread.
std::vector<QImage> decodedIconImages() {
    std::vector<QImage> images;
#ifdef TORNAVIK_HAVE_RESOURCES
    const auto addImages = [&](std::span<const std::byte> bytes) {
        QByteArray data(reinterpret_cast<const char*>(bytes.data()),
                        static_cast<qsizetype>(bytes.size()));
        QBuffer buffer(&data);
        QImageReader reader(&buffer);
        for (int i = 0; i < std::max(reader.imageCount(), 1); ++i) {
            if (i > 0 && !reader.jumpToNextImage()) break;
            QImage image = reader.read();
            if (!image.isNull()) images.push_back(std::move(image));
        }
    };
    // The ICO file holds every size; the PNG serves where Qt lacks its ICO plug-in.
    addImages(resources::icon());
    if (images.empty()) addImages(resources::iconPng());
#endif
    return images;
}

std::future<std::vector<QImage>>& iconDecoding() {
    static std::future<std::vector<QImage>> decoding;
    return decoding;
}

}  // namespace

void startDecodingProgramIcon() {
    if (!iconDecoding().valid())
        iconDecoding() = std::async(std::launch::async, decodedIconImages);
}

QIcon programIcon() {
    // Decoded once: every window shows it, and a hundred windows would otherwise decode
    // every size of it a hundred times and keep a hundred copies. Never destroyed, as
    // its pixmaps must not outlive the application.
    static const QIcon* const icon = [] {
        auto* decoded = new QIcon;
        auto& decoding = iconDecoding();
        for (const QImage& image : decoding.valid() ? decoding.get() : decodedIconImages())
            decoded->addPixmap(QPixmap::fromImage(image));
        return decoded;
    }();
    return *icon;
}

}  // namespace tornavik::qt
