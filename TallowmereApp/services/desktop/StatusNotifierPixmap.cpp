// StatusNotifierPixmap: a QIcon's sizes in the byte order hosts expect.
#include "desktop/StatusNotifierPixmap.h"

#include <QDBusMetaType>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSet>
#include <QtEndian>

// Renders a QIcon at each of its sizes into tightly packed 32-bit pixels and marshals the result
// over D-Bus. A null icon gives an empty list, and an icon that lists no sizes is drawn at 22 and
// 44 pixels. The stream operators and the type registration let QtDBus carry the pictures.
QList<StatusNotifierPixmap> StatusNotifierPixmap::fromIcon(const QIcon& icon) {
    QList<StatusNotifierPixmap> made;
    if (icon.isNull()) return made;
    QList<QSize> sizes = icon.availableSizes();
    // An icon drawn at any size (a scalable theme icon) lists none.
    if (sizes.isEmpty()) sizes = {QSize(22, 22), QSize(44, 44)};
    QSet<QPair<int, int>> seen;
    for (const QSize& size : sizes) {
        // The fixed format guarantees one quint32 per pixel, which the copy below relies on.
        QImage image = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
        if (image.isNull()) continue;
        // An icon may return a picture of another size than asked for, so duplicates are judged by
        // the real dimensions.
        if (seen.contains({image.width(), image.height()})) continue;
        seen.insert({image.width(), image.height()});
        StatusNotifierPixmap pixmap;
        pixmap.width = image.width();
        pixmap.height = image.height();
        // Widening the first factor keeps the whole product out of int arithmetic. A 22 by 22
        // picture takes 1936 bytes.
        pixmap.bytes.resize(qsizetype(image.width()) * image.height() * 4);
        auto* out = reinterpret_cast<quint32*>(pixmap.bytes.data());
        // Reading row by row leaves out any padding at the end of a scan line. A pixel 0x80FF0000
        // is stored as the bytes 80 FF 00 00 on any machine.
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) *out++ = qToBigEndian(line[x]);
        }
        made << pixmap;
    }
    return made;
}

void StatusNotifierPixmap::registerType() {
    static const bool once = [] {
        qDBusRegisterMetaType<StatusNotifierPixmap>();
        qDBusRegisterMetaType<QList<StatusNotifierPixmap>>();
        return true;
    }();
    (void)once;
}

QDBusArgument& operator<<(QDBusArgument& argument, const StatusNotifierPixmap& pixmap) {
    argument.beginStructure();
    argument << pixmap.width << pixmap.height << pixmap.bytes;
    argument.endStructure();
    return argument;
}

// The fields must be read in the order the writing operator sends them, so both change together.
const QDBusArgument& operator>>(const QDBusArgument& argument, StatusNotifierPixmap& pixmap) {
    argument.beginStructure();
    argument >> pixmap.width >> pixmap.height >> pixmap.bytes;
    argument.endStructure();
    return argument;
}
