// SVG symbols rendered with QSvgRenderer and tinted through the source-in
// composition.
#include "components/SymbolIcons.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

namespace {

QString resourcePath(const QString& name) {
    return QStringLiteral(":/components/symbols/") + name + QStringLiteral(".svg");
}

} // namespace

// Every symbol file of the application, whichever folder bundles it, is
// registered here before the first lookup, so a view never draws the
// stand-in shape only because the subsystem that owns a file has not run yet.
// The macro declares its function in the enclosing namespace, so this stays
// global.
static void ensureResources() {
    static const bool done = [] {
        Q_INIT_RESOURCE(symbols);
        Q_INIT_RESOURCE(collectionsymbols);
        Q_INIT_RESOURCE(filesymbols);
        Q_INIT_RESOURCE(guidesymbols);
        Q_INIT_RESOURCE(momentstudiosymbols);
        Q_INIT_RESOURCE(panelsymbols);
        Q_INIT_RESOURCE(playbacksymbols);
        Q_INIT_RESOURCE(previewactionsymbols);
        Q_INIT_RESOURCE(previewsymbols);
        Q_INIT_RESOURCE(studioexportsymbols);
        Q_INIT_RESOURCE(quickactionsymbols);
        Q_INIT_RESOURCE(toolsymbols);
        Q_INIT_RESOURCE(assistsymbols);
        Q_INIT_RESOURCE(batchbarsymbols);
        Q_INIT_RESOURCE(moreactionsymbols);
        Q_INIT_RESOURCE(settingssymbols);
        Q_INIT_RESOURCE(imagetoolsymbols);
        Q_INIT_RESOURCE(organizersymbols);
        // >>> rows
        Q_INIT_RESOURCE(rowsymbols);
        // <<< rows
        return true;
    }();
    (void)done;
}

namespace SymbolIcons {

bool has(const QString& name) {
    ensureResources();
    return QFile::exists(resourcePath(name));
}

QStringList names() {
    ensureResources();
    QStringList list;
    for (const QString& file : QDir(QStringLiteral(":/components/symbols")).entryList({QStringLiteral("*.svg")}))
        list << file.chopped(4);
    return list;
}

QPixmap pixmap(const QString& name, double pixels, const QColor& color, double ratio) {
    ensureResources();
    static QHash<QString, QPixmap> cache;
    const int side = qMax(1, qRound(pixels * ratio));
    const QString key = name + u'|' + QString::number(side) + u'|' + QString::number(color.rgba(), 16);
    if (auto found = cache.constFind(key); found != cache.constEnd())
        return *found;
    QSvgRenderer renderer(has(name) ? resourcePath(name) : resourcePath(QStringLiteral("app")));
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(0, 0, side, side));
    }
    // Black ink takes the colour and white ink cuts through, so filled
    // symbols keep their inner marks as holes.
    QImage tinted(side, side, QImage::Format_ARGB32);
    const QImage straight = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < side; ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(straight.constScanLine(y));
        QRgb* out = reinterpret_cast<QRgb*>(tinted.scanLine(y));
        for (int x = 0; x < side; ++x) {
            const int ink = 255 - qGray(in[x]);
            const int alpha = qAlpha(in[x]) * ink / 255 * color.alpha() / 255;
            out[x] = qRgba(color.red(), color.green(), color.blue(), alpha);
        }
    }
    image = tinted;
    QPixmap result = QPixmap::fromImage(image);
    result.setDevicePixelRatio(ratio);
    if (cache.size() > 2000)
        cache.clear();
    cache.insert(key, result);
    return result;
}

} // namespace SymbolIcons
