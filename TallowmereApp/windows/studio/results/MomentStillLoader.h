// The stills of the picture and document cards of one grid, card by card:
// what each card shows now and the load that brings the still at the size
// the card needs. A card draws at once whatever still is in memory (the
// previews' cache, else the thumbnail cache for rows without a moment or
// page); its load is keyed by the row's preview key, modification time,
// size, the card height's 40-point band and the display scale, so a card
// that grows within its band keeps its load and its still. A loaded still
// is scanned for visible pixels off the GUI thread; a still whose every
// pixel is (nearly) clear is reported transparent. A card never shows the
// still of a file other than the one its row names now.
//
// GUI thread; the scan runs on a pool thread at low priority and comes back
// through the GUI thread inbox; a load or scan whose card went away or
// whose key changed is dropped.
#pragma once

#include "components/ResultRow.h"

#include <QHash>
#include <QImage>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>

class MomentStillLoader {
public:
    // The still a card shows (null: none yet or none at all) and whether it
    // has no visible pixel.
    struct Still {
        QImage image;
        bool transparent = false;
    };
    // Memory only, at once: the still of `row` for a box of `side` points.
    using Probe = std::function<QImage(const ResultRow& row, double side, double scale)>;
    // Starts the load of the still; `done` runs once on the GUI thread.
    using Load = std::function<void(const ResultRow& row, double side, double scale,
                                    std::function<void(const QImage&)> done)>;
    // Whether a picture shows anything; runs on a pool thread.
    using Scan = std::function<bool(const QImage& image)>;

    // `changed(id)` runs when what the card `id` shows changed. Empty
    // functions use the previews, the thumbnails and the visibility scan.
    explicit MomentStillLoader(std::function<void(const QString& id)> changed, Probe probe = {}, Load load = {},
                               Scan scan = {});
    ~MomentStillLoader();
    MomentStillLoader(const MomentStillLoader&) = delete;
    MomentStillLoader& operator=(const MomentStillLoader&) = delete;

    // The side asked of the loaders: max(2.2 × card height, 260).
    static double side(double cardHeight);
    // "<preview key>-<modified>-<size>-<card height ÷ 40>-<scale>".
    static QString taskKey(const ResultRow& row, double cardHeight, double scale);
    // The default memory probe.
    static QImage probeMemory(const ResultRow& row, double side, double scale);

    // What the card `id` shows for `row` now; starts the card's load when
    // its key changed.
    Still still(const QString& id, const ResultRow& row, double cardHeight, double scale);
    // Forgets (and drops the loads of) every card but those listed.
    void keepOnly(const QSet<QString>& ids);
    bool isEmpty() const;
    QSet<QString> heldIDs() const;
    // Loads started since construction, and scans run (tests, benchmark).
    int loadsStarted() const { return m_loadsStarted; }
    int scansRun() const;

private:
    struct Slot;
    struct Shared;
    void start(const QString& id, Slot& slot, const ResultRow& row, double cardHeight, double scale);

    std::shared_ptr<Shared> m_shared;
    Probe m_probe;
    Load m_load;
    int m_loadsStarted = 0;
};
