// The pictures the cards of one grid show: stills of pictures and documents,
// audio artwork, application and folder icons. `picture` answers at once with
// whatever is in memory for the row at that box size and starts the load the
// card needs when it has nothing or a too-small picture; `changed(id)` runs
// when a load changed what the card `id` shows. Loads run off the GUI thread;
// a load for a card that went away is dropped. GUI thread.
#pragma once

#include "components/ResultRow.h"

#include <QImage>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <functional>
#include <memory>

class ThumbnailSlots;

class GridCellPictures {
public:
    explicit GridCellPictures(std::function<void(const QString& id)> changed);
    ~GridCellPictures();

    // The picture to draw for `row` in a box of `box` points at `ratio`
    // device pixels per point; null when there is none yet.
    QImage picture(const ResultRow& row, const QSizeF& box, double ratio);
    // Forgets every card but those listed.
    void keepOnly(const QSet<QString>& ids);

private:
    std::function<void(const QString&)> m_changed;
    std::unique_ptr<ThumbnailSlots> m_slots;
};
