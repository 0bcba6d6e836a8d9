// The pictures of the gallery strip's cells. A cell asks when it is painted
// (so only cells scrolled into view ask): the memory cache at scale 2 first,
// so a picture already held shows at once, then one load at the display's
// scale, whose answer repaints the cell. A folder asks for nothing. The
// strip forgets the cells that left the view, which cancels their loads.
// The blurred copy the shield asks for is made once per picture, not on
// every paint. GUI thread.
#pragma once

#include "components/ResultRow.h"

#include <QHash>
#include <QImage>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>

class ThumbnailLoad;

class GalleryThumbnails {
public:
    // Where pictures come from: the shared thumbnail service, or a test's
    // fake. `load` answers once on the GUI thread (a null image: none); it
    // may return no handle when it cannot be cancelled.
    struct Source {
        std::function<QImage(const QString& path, double side, double scale)> cached;
        std::function<std::shared_ptr<ThumbnailLoad>(const QString& path, double side, double scale,
                                                     std::function<void(const QImage&)> done)>
            load;
        std::function<void(ThumbnailLoad&)> cancel;
    };
    static Source sharedSource();

    // `changed(id)` runs when the picture of the cell `id` arrived.
    GalleryThumbnails(Source source, std::function<void(const QString& id)> changed);
    ~GalleryThumbnails();
    GalleryThumbnails(const GalleryThumbnails&) = delete;
    GalleryThumbnails& operator=(const GalleryThumbnails&) = delete;

    // The picture of the row's cell, `side` points square at `scale`
    // pixels per point; null while there is none (the cell shows the
    // file's icon). The first call for a row starts its lookup.
    QImage picture(const ResultRow& row, double side, double scale);
    // The picture blurred by `radius` points, made once and kept.
    QImage blurredPicture(const ResultRow& row, double side, double scale, double radius);
    // Another source (tests and the benchmark); every cell starts again.
    void setSource(Source source);
    // Forgets every cell but those listed, cancelling their loads.
    void keepOnly(const QSet<QString>& ids);

    // Loads started since the strip was made (the benchmark reads it).
    int loadsStarted() const { return m_loadsStarted; }
    int cellsHeld() const { return int(m_cells.size()); }

private:
    struct Cell {
        QString url;
        QImage image;
        QImage blurred;
        double blurRadius = 0;
        quint64 generation = 0;
        std::shared_ptr<ThumbnailLoad> load;
    };
    void drop(Cell& cell);

    Source m_source;
    std::function<void(const QString&)> m_changed;
    QHash<QString, Cell> m_cells;  // by row id
    quint64 m_nextGeneration = 1;
    int m_loadsStarted = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
