// GalleryThumbnails: the strip cells' pictures, looked up while they show.
#include "studio/views/gallery/GalleryThumbnails.h"

#include "components/Surfaces.h"
#include "components/Thumbnails.h"

GalleryThumbnails::Source GalleryThumbnails::sharedSource()
{
    Source source;
    source.cached = [](const QString& path, double side, double scale) {
        return Thumbnails::shared().cached(path, side, scale);
    };
    source.load = [](const QString& path, double side, double scale, std::function<void(const QImage&)> done) {
        return Thumbnails::shared().load(path, side, scale, std::move(done));
    };
    source.cancel = [](ThumbnailLoad& load) { load.cancel(); };
    return source;
}

GalleryThumbnails::GalleryThumbnails(Source source, std::function<void(const QString& id)> changed)
    : m_source(std::move(source)), m_changed(std::move(changed))
{
}

GalleryThumbnails::~GalleryThumbnails()
{
    *m_alive = false;
    for (Cell& cell : m_cells) drop(cell);
}

void GalleryThumbnails::drop(Cell& cell)
{
    if (cell.load && m_source.cancel) m_source.cancel(*cell.load);
    cell.load.reset();
}

QImage GalleryThumbnails::picture(const ResultRow& row, double side, double scale)
{
    if (row.isFolder) return {};
    auto found = m_cells.find(row.id);
    if (found != m_cells.end() && found->url == row.url) return found->image;
    // A new cell, or the row's file changed: start again for it.
    if (found != m_cells.end()) drop(*found);
    Cell& cell = m_cells[row.id];
    cell = Cell{};
    cell.url = row.url;
    cell.generation = m_nextGeneration++;
    // Memory first, at scale 2 whatever the display's: a picture held for a
    // sharp display also serves this one.
    if (m_source.cached) cell.image = m_source.cached(row.url, side, 2);
    if (!cell.image.isNull() || !m_source.load) return cell.image;

    ++m_loadsStarted;
    const QString id = row.id;
    const quint64 generation = cell.generation;
    std::weak_ptr<bool> alive = m_alive;
    cell.load = m_source.load(row.url, side, scale, [this, alive, id, generation](const QImage& image) {
        if (alive.expired()) return;
        auto at = m_cells.find(id);
        // A cell forgotten or started again since: its answer is not wanted.
        if (at == m_cells.end() || at->generation != generation) return;
        at->load.reset();
        if (image.isNull()) return;  // nothing can draw it: the icon stays
        at->image = image;
        at->blurred = QImage();
        if (m_changed) m_changed(id);
    });
    // A source that answered at once already stored the picture.
    return m_cells.value(id).image;
}

QImage GalleryThumbnails::blurredPicture(const ResultRow& row, double side, double scale, double radius)
{
    const QImage image = picture(row, side, scale);
    if (image.isNull()) return image;
    Cell& cell = m_cells[row.id];
    if (cell.blurred.isNull() || cell.blurRadius != radius) {
        const double ratio = image.devicePixelRatio();
        cell.blurred = VisualEffectBlur::blurred(image, radius * ratio);
        cell.blurred.setDevicePixelRatio(ratio);
        cell.blurRadius = radius;
    }
    return cell.blurred;
}

void GalleryThumbnails::setSource(Source source)
{
    keepOnly({});
    m_source = std::move(source);
}

void GalleryThumbnails::keepOnly(const QSet<QString>& ids)
{
    for (auto it = m_cells.begin(); it != m_cells.end();) {
        if (ids.contains(it.key())) {
            ++it;
            continue;
        }
        drop(*it);
        it = m_cells.erase(it);
    }
}
