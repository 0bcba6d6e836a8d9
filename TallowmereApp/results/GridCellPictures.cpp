// GridCellPictures: the card stills through the shared thumbnail slots.
#include "results/GridCellPictures.h"

#include "panel/HUDImageThumbnail.h"
#include "panel/ThumbnailSlots.h"

// The callback given to the slots reads m_changed when it runs. m_changed is declared before
// m_slots, so it is built first and destroyed after them. An empty `changed` is allowed and simply
// skipped.
GridCellPictures::GridCellPictures(std::function<void(const QString& id)> changed)
    : m_changed(std::move(changed)),
      m_slots(std::make_unique<ThumbnailSlots>(ThumbnailSlots::Style::card,
                                               [this](const QString& id) { if (m_changed) m_changed(id); }))
{
}

// Defined here because the unique_ptr needs the complete ThumbnailSlots type, which the header
// only declares.
GridCellPictures::~GridCellPictures() = default;

QImage GridCellPictures::picture(const ResultRow& row, const QSizeF& box, double ratio)
{
    return m_slots->picture(row.id, ThumbnailRequest{row.url, HUDImageThumbnail::requestedSide(box.width(), box.height()),
                                                     ratio, false, std::nullopt});
}

void GridCellPictures::keepOnly(const QSet<QString>& ids) { m_slots->keepOnly(ids); }
