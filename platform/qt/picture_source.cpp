#include "platform/qt/picture_source.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <algorithm>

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

QIcon decodedIcon() {
#ifdef TORNAVIK_HAVE_RESOURCES
    QIcon icon;
    const auto addImage = [&](std::span<const std::byte> bytes) {
        QByteArray data(reinterpret_cast<const char*>(bytes.data()),
                        static_cast<qsizetype>(bytes.size()));
        QBuffer buffer(&data);
        QImageReader reader(&buffer);
        // Every size the file holds, so that each place takes the one that fits.
        for (int i = 0; i < std::max(reader.imageCount(), 1); ++i) {
            if (i > 0 && !reader.jumpToNextImage()) break;
            const QImage image = reader.read();
            if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
        }
    };
    // The ICO file holds every size; the PNG serves where Qt lacks its ICO plug-in.
    addImage(resources::icon());
    if (icon.isNull()) addImage(resources::iconPng());
    return icon;
#else
    return {};
#endif
}

}  // namespace

QIcon programIcon() {
    // Decoded once: every window shows it, and a hundred windows would otherwise decode
    // every size of it a hundred times and keep a hundred copies. Never destroyed, as
    // its pixmaps must not outlive the application.
    static const QIcon* const icon = new QIcon(decodedIcon());
    return *icon;
}

}  // namespace tornavik::qt
