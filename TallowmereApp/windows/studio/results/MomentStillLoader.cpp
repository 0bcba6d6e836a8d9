// Still loads, memory probes and the transparency scan of the card grids.
#include "studio/results/MomentStillLoader.h"

#include "components/GuiThreadInbox.h"
#include "components/Thumbnails.h"
#include "documents/ImageVisibility.h"
#include "previewrender/Previews.h"

#include <QObject>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <cmath>

// Keeps one record per card and answers each request at once, from the loaded still if it belongs
// to the row's file, else from a memory probe. A changed task key makes `still` call `start`,
// which loads on, scans a non-null result on the pool and posts the verdict to the GUI thread,
// where the record is filled and `changed` runs. Callbacks reach the shared state through a weak
// pointer and match a generation number, so late answers change nothing. Records last until
// `keepOnly` or destruction removes them.
struct MomentStillLoader::Slot {
    // The key of the last load started; the image below may still come from an earlier one.
    QString key;
    quint64 generation = 0;
    QImage image;
    // The file `image` belongs to, checked against the row before the image is shown.
    QString loadedURL;
    bool transparent = false;
};

// What outlives the loader for the callbacks in flight: they hold it weakly.
struct MomentStillLoader::Shared {
    std::function<void(const QString&)> changed;
    Scan scan;
    QHash<QString, Slot> cards;
    // One counter for all cards, so a record removed and made again under the same id cannot match
    // an old answer: load 7 finds generation 8 and is dropped.
    quint64 nextGeneration = 0;
    // Atomic because pool threads add to it while the GUI thread reads it.
    std::atomic<int> scans{0};
    QObject context;
    QThreadPool pool;
};

MomentStillLoader::MomentStillLoader(std::function<void(const QString& id)> changed, Probe probe, Load load, Scan scan)
    : m_shared(std::make_shared<Shared>()), m_probe(std::move(probe)), m_load(std::move(load))
{
    // Answers come back through the inbox, which must belong to this (the GUI) thread.
    GuiThreadInbox::shared();
    m_shared->changed = std::move(changed);
    m_shared->scan = scan ? std::move(scan) : Scan(&ImageVisibility::hasVisiblePixels);
    // Scans are short and rare; two threads keep a burst of new cards from queueing long.
    m_shared->pool.setMaxThreadCount(2);
    if (!m_probe) m_probe = &MomentStillLoader::probeMemory;
    if (!m_load) {
        // The pointer outlasts `m_load`: `m_shared` holds the object and, being declared first, is
        // destroyed last.
        QObject* context = &m_shared->context;
        m_load = [context](const ResultRow& row, double side, double scale, std::function<void(const QImage&)> done) {
            Previews::shared().load(row, side, scale, context, std::move(done));
        };
    }
}

MomentStillLoader::~MomentStillLoader()
{
    // Scans under way finish on their own; their answers find no loader.
    m_shared->cards.clear();
    // Drops the queued scans, so the wait below covers only those already running.
    m_shared->pool.clear();
    m_shared->pool.waitForDone();
}

int MomentStillLoader::scansRun() const { return m_shared->scans.load(); }

double MomentStillLoader::side(double cardHeight) { return std::max(cardHeight * 2.2, 260.0); }

QString MomentStillLoader::taskKey(const ResultRow& row, double cardHeight, double scale)
{
    // Truncation makes the bands: heights 120 and 150 both give 3, and 160 gives 4 and so a new
    // load. Infinity and NaN become 0, as converting them to an integer is undefined.
    const auto whole = [](double value) {
        return std::isfinite(value) ? QString::number(qint64(std::trunc(value))) : QStringLiteral("0");
    };
    return row.previewKey() + u'-' + whole(row.modified) + u'-' + QString::number(row.size) + u'-' +
           whole(cardHeight / 40) + u'-' + QString::number(scale);
}

QImage MomentStillLoader::probeMemory(const ResultRow& row, double side, double scale)
{
    const QImage held = Previews::shared().cached(Previews::key(row, side, scale));
    if (!held.isNull()) return held;
    // The thumbnail lookup takes only the file's URL, so it could not tell one moment or page from
    // another.
    if (row.moment() || row.page()) return {};
    return Thumbnails::shared().cached(row.url, side, scale);
}

MomentStillLoader::Still MomentStillLoader::still(const QString& id, const ResultRow& row, double cardHeight,
                                                  double scale)
{
    // Creates an empty record for a new id; its empty key differs from the task key, which starts
    // the first load.
    Slot& slot = m_shared->cards[id];
    const QString key = taskKey(row, cardHeight, scale);
    if (slot.key != key) start(id, slot, row, cardHeight, scale);
    if (slot.loadedURL == row.url && !slot.image.isNull()) return {slot.image, slot.transparent};
    return {m_probe(row, side(cardHeight), scale), false};
}

void MomentStillLoader::start(const QString& id, Slot& slot, const ResultRow& row, double cardHeight, double scale)
{
    slot.key = taskKey(row, cardHeight, scale);
    slot.generation = ++m_shared->nextGeneration;
    const double s = side(cardHeight);
    const QImage probed = m_probe(row, s, scale);
    // For the same file, the old still stays up while a new size loads, unless memory has a better
    // match. For another file it is replaced even by a null image, so the old picture goes at
    // once.
    if (slot.loadedURL == row.url) {
        if (!probed.isNull()) {
            slot.image = probed;
            slot.transparent = false;
        }
    } else {
        slot.image = probed;
        slot.transparent = false;
        if (!probed.isNull()) slot.loadedURL = row.url;
    }
    ++m_loadsStarted;
    const std::weak_ptr<Shared> weak = m_shared;
    const quint64 generation = slot.generation;
    const QString url = row.url;
    m_load(row, s, scale, [weak, id, generation, url](const QImage& image) {
        const auto shared = weak.lock();
        if (!shared) return;
        // Looks the record up again by id, because a reference into the hash may not survive
        // insertions and removals made during the load.
        const auto current = [&shared, &id, generation]() -> Slot* {
            auto found = shared->cards.find(id);
            return found != shared->cards.end() && found->generation == generation ? &*found : nullptr;
        };
        if (!current()) return;
        const auto finish = [weak, id, generation, url, image](bool transparent) {
            // Checked again, since the loader or the card may have gone, or a newer load begun,
            // during the scan.
            const auto owner = weak.lock();
            if (!owner) return;
            auto found = owner->cards.find(id);
            if (found == owner->cards.end() || found->generation != generation) return;
            found->image = image;
            found->loadedURL = url;
            found->transparent = transparent;
            if (owner->changed) owner->changed(id);
        };
        if (image.isNull()) {
            // A failed load is still recorded and reported; with a null image, `still` goes on
            // probing memory.
            finish(false);
            return;
        }
        // The per-pixel pass never runs on the GUI thread.
        const Scan scan = shared->scan;
        shared->pool.start(
            [weak, scan, image, finish] {
                // The pool belongs to this loader, so the lowered priority does not reach threads
                // of the global pool.
                QThread::currentThread()->setPriority(QThread::LowPriority);
                const bool visible = scan(image);
                if (const auto owner = weak.lock()) ++owner->scans;
                GuiThreadInbox::shared().post([finish, visible] { finish(!visible); });
            });
    });
}

bool MomentStillLoader::isEmpty() const { return m_shared->cards.isEmpty(); }

QSet<QString> MomentStillLoader::heldIDs() const
{
    QSet<QString> ids;
    ids.reserve(m_shared->cards.size());
    for (auto it = m_shared->cards.cbegin(); it != m_shared->cards.cend(); ++it) ids.insert(it.key());
    return ids;
}

void MomentStillLoader::keepOnly(const QSet<QString>& ids)
{
    // `erase` returns the next entry, so the iterator advances by hand only when a card is kept.
    for (auto it = m_shared->cards.begin(); it != m_shared->cards.end();) {
        if (ids.contains(it.key()))
            ++it;
        else
            it = m_shared->cards.erase(it);
    }
}
