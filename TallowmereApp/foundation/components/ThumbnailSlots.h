// The thumbnail state of painted cells: for each cell identity (a row id)
// the last picture obtained, the file it belongs to, the key of the load in
// progress and that load. Painting asks for the picture to show and starts
// a load when the key changed; a load that was superseded or whose cell went
// away is cancelled and its answer dropped. Two load styles:
//   - list style (ThumbnailView): keyed by path, size, scale, icon-only and
//     modification date; a memory hit is shown at once and the load goes on;
//   - card style (HUDImageThumbnail): keyed by the path alone; a memory hit
//     ends the load.
// GUI thread.
#pragma once

#include <QHash>
#include <QImage>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class Thumbnails;
class ThumbnailLoad;

struct ThumbnailRequest {
    QString url;
    double side = 34;
    double scale = 1;
    bool iconOnly = false;
    std::optional<double> modified;

    // "<path>-<side>-<scale>-<true|false>-<seconds since 1970>", numbers in
    // their shortest floating-point form ("34.0", "2.0").
    QString listKey() const;
};

class ThumbnailSlots {
public:
    enum class Style { list, card };
    // `changed(id)` runs when a load changed what the cell `id` shows.
    ThumbnailSlots(Style style, std::function<void(const QString& id)> changed, Thumbnails* service = nullptr);
    ~ThumbnailSlots();
    ThumbnailSlots(const ThumbnailSlots&) = delete;
    ThumbnailSlots& operator=(const ThumbnailSlots&) = delete;

    // The picture the cell shows now (null: draw the icon), starting or
    // restarting its load when the key differs from the running one.
    QImage picture(const QString& id, const ThumbnailRequest& request);
    // Cancels and forgets the cells not in `liveIDs`.
    void keepOnly(const QSet<QString>& liveIDs);
    void clear();
    // Loads started since construction (tests).
    int loadsStarted() const { return m_loadsStarted; }

private:
    struct Slot;
    Thumbnails& service() const;
    void start(const QString& id, const std::shared_ptr<Slot>& slot, const ThumbnailRequest& request);

    Style m_style;
    std::function<void(const QString&)> m_changed;
    Thumbnails* m_service;
    QHash<QString, std::shared_ptr<Slot>> m_slots;
    int m_loadsStarted = 0;
};
