#include "platform/ui/qt/Icons.h"

#include <QBuffer>
#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QList>

namespace ventrix {

namespace {

QList<QImage> decode(HICON hIcon) {
    QList<QImage> images;
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(hIcon->data),
                                               static_cast<qsizetype>(hIcon->size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ico");
    for (int i = 0, n = reader.imageCount(); i < n; ++i) {
        reader.jumpToImage(i);
        QImage image = reader.read();
        if (!image.isNull()) images.append(image);
    }
    return images;
}

// Icons are resources that live as long as the program; so does this cache,
// used on the UI thread only.
const QList<QImage>& imagesOf(HICON hIcon) {
    static QHash<HICON, QList<QImage>> cache;
    auto found = cache.find(hIcon);
    if (found == cache.end()) found = cache.insert(hIcon, decode(hIcon));
    return *found;
}

}  // namespace

QIcon IconOf(HICON hIcon) {
    QIcon icon;
    if (hIcon == nullptr) return icon;
    for (const QImage& image : imagesOf(hIcon)) icon.addPixmap(QPixmap::fromImage(image));
    return icon;
}

QPixmap IconPixmap(HICON hIcon, int size) {
    if (hIcon == nullptr) return {};
    const QImage* best = nullptr;
    for (const QImage& image : imagesOf(hIcon)) {
        if (image.width() == size) return QPixmap::fromImage(image);
        if (best == nullptr || image.width() > best->width()) best = &image;
    }
    if (best == nullptr) return {};
    return QPixmap::fromImage(best->scaled(size, size));
}

}  // namespace ventrix
