// Per-cell thumbnail state and loads of the panel's painted views.
#include "components/ThumbnailSlots.h"

#include "components/Formatters.h"
#include "components/Thumbnails.h"

struct ThumbnailSlots::Slot {
    QImage image;
    std::optional<QString> loadedURL;
    QString key;
    std::shared_ptr<ThumbnailLoad> task;
    quint64 generation = 0;
};

QString ThumbnailRequest::listKey() const {
    return url + u'-' + Formatters::shortestDouble(side) + u'-' + Formatters::shortestDouble(scale) + u'-' +
           (iconOnly ? QStringLiteral("true") : QStringLiteral("false")) + u'-' +
           Formatters::shortestDouble(modified.value_or(0));
}

ThumbnailSlots::ThumbnailSlots(Style style, std::function<void(const QString&)> changed, Thumbnails* service)
    : m_style(style), m_changed(std::move(changed)), m_service(service) {}

ThumbnailSlots::~ThumbnailSlots() { clear(); }

Thumbnails& ThumbnailSlots::service() const { return m_service ? *m_service : Thumbnails::shared(); }

QImage ThumbnailSlots::picture(const QString& id, const ThumbnailRequest& request) {
    std::shared_ptr<Slot>& slot = m_slots[id];
    if (!slot)
        slot = std::make_shared<Slot>();
    const QString key = m_style == Style::list ? request.listKey() : request.url;
    if (slot->key != key || (!slot->task && !slot->loadedURL))
        start(id, slot, request);
    if (m_style == Style::list && request.iconOnly)
        return {};
    if (slot->loadedURL == request.url && !slot->image.isNull())
        return slot->image;
    const double side = request.side;
    return service().cached(request.url, side, request.scale);
}

void ThumbnailSlots::start(const QString& id, const std::shared_ptr<Slot>& slot, const ThumbnailRequest& request) {
    if (slot->task)
        slot->task->cancel();
    slot->task.reset();
    slot->key = m_style == Style::list ? request.listKey() : request.url;
    const quint64 generation = ++slot->generation;
    if (m_style == Style::list && request.iconOnly) {
        slot->image = {};
        slot->loadedURL = request.url;
        return;
    }
    const QImage cached = service().cached(request.url, request.side, request.scale);
    if (!cached.isNull()) {
        slot->image = cached;
        slot->loadedURL = request.url;
        if (m_style == Style::card)
            return;
    }
    ++m_loadsStarted;
    std::weak_ptr<Slot> weak = slot;
    const QString url = request.url;
    auto changed = m_changed;
    slot->task = service().load(request.url, request.side, request.scale,
                                [weak, generation, url, id, changed](const QImage& image) {
                                    const auto held = weak.lock();
                                    if (!held || held->generation != generation)
                                        return;  // superseded or gone
                                    if (held->task && held->task->isCancelled())
                                        return;
                                    held->task.reset();
                                    held->image = image;
                                    held->loadedURL = url;
                                    if (changed)
                                        changed(id);
                                });
}

void ThumbnailSlots::keepOnly(const QSet<QString>& liveIDs) {
    for (auto it = m_slots.begin(); it != m_slots.end();) {
        if (liveIDs.contains(it.key())) {
            ++it;
            continue;
        }
        ++(*it)->generation;
        if ((*it)->task)
            (*it)->task->cancel();
        it = m_slots.erase(it);
    }
}

void ThumbnailSlots::clear() { keepOnly({}); }
