// StagingShelfModel: see StagingShelfModel.h.
#include "shelf/StagingShelfModel.h"

#include "components/OffGuiThread.h"
#include "components/StringTable.h"
#include "prefs/PrivacyShieldStore.h"
#include "shelf/StagedFileChipModel.h"
#include "shelf/StagingShelfStore.h"

#include <QHash>
#include <optional>

namespace {

// Whether the desktop has a mail composer: looked for once per run (on the
// pool, it reads the disk).
std::optional<bool>& mailComposerFound()
{
    static std::optional<bool> found;
    return found;
}

} // namespace

StagingShelfModel::StagingShelfModel(const StagingShelfServices& services, bool isPrivacyShieldActive,
                                     std::function<void(const ResultRow&)> onSelectRow, QObject* parent)
    : QObject(parent), m_services(services.resolved()), m_shieldActive(isPrivacyShieldActive),
      m_onSelectRow(std::move(onSelectRow))
{
    StagingShelfStore& store = m_services.shelfStore();
    connect(&store, &StagingShelfStore::stagedRowsChanged, this, &StagingShelfModel::reconcile);
    // Blur follows the shared shield's own state and options.
    PrivacyShieldStore& shield = m_services.shieldStore();
    auto repaint = [this] {
        for (StagedFileChipModel* chip : std::as_const(m_chips)) Q_EMIT chip->changed();
    };
    for (auto signal : {&PrivacyShieldStore::isActiveChanged, &PrivacyShieldStore::maskTitlesChanged,
                        &PrivacyShieldStore::blurThumbnailsChanged, &PrivacyShieldStore::strictThumbnailCloakingChanged})
        connect(&shield, signal, this, repaint);

    const bool injected = bool(services.findMailComposer);
    if (!injected && mailComposerFound()) {
        m_canShare = *mailComposerFound();
    } else {
        const auto find = m_services.findMailComposer;
        OffGuiThread::run<bool>(this, [find] { return find(); }, [this, injected](bool found) {
            if (!injected) mailComposerFound() = found;
            setCanShare(found);
        });
    }
    reconcile();
}

const QList<ResultRow>& StagingShelfModel::rows() const { return m_services.shelfStore().stagedRows(); }

QString StagingShelfModel::countText() const
{
    return StringTable::formatted(QStringLiteral("· %lld"), {qint64(rows().size())});
}

QStringList StagingShelfModel::dragURLs() const
{
    QStringList urls;
    for (const ResultRow& row : rows()) urls << row.url;
    return urls;
}

void StagingShelfModel::setPrivacyShieldActive(bool active)
{
    if (m_shieldActive == active) return;
    m_shieldActive = active;
    for (StagedFileChipModel* chip : std::as_const(m_chips)) chip->setPrivacyShieldActive(active);
}

void StagingShelfModel::setCanShare(bool canShare)
{
    if (m_canShare == canShare) return;
    m_canShare = canShare;
    for (StagedFileChipModel* chip : std::as_const(m_chips)) chip->setCanShare(canShare);
    Q_EMIT shareAvailabilityChanged(canShare);
}

void StagingShelfModel::copyAll() { m_services.shelfStore().copyAllFiles(m_shieldActive); }

void StagingShelfModel::shareAll()
{
    const QStringList urls = dragURLs();
    if (!m_canShare || urls.isEmpty()) return;
    m_services.sendByMail(urls);
}

void StagingShelfModel::clear(PageUndoHistory* history) { m_services.shelfStore().clearOfferingUndo(history); }

void StagingShelfModel::unstage(const ResultRow& row) { m_services.shelfStore().unstage(row); }

void StagingShelfModel::reconcile()
{
    // A chip lives as long as its row's id stays on the shelf.
    QHash<QString, StagedFileChipModel*> kept;
    for (StagedFileChipModel* chip : std::as_const(m_chips)) kept.insert(chip->row().id, chip);
    QList<StagedFileChipModel*> chips;
    for (const ResultRow& row : rows()) {
        if (StagedFileChipModel* chip = kept.take(row.id)) {
            if (!(chip->row() == row) || chip->row().url != row.url) chip->setRow(row);
            chips << chip;
            continue;
        }
        const QString id = row.id;
        auto* chip = new StagedFileChipModel(
            row, m_services, m_shieldActive,
            [this, id] {
                for (const ResultRow& each : rows())
                    if (each.id == id) {
                        unstage(each);
                        return;
                    }
            },
            [this, id] {
                if (!m_onSelectRow) return;
                for (const ResultRow& each : rows())
                    if (each.id == id) {
                        m_onSelectRow(each);
                        return;
                    }
            },
            this);
        chip->setCanShare(m_canShare);
        chips << chip;
    }
    // Chips whose rows left: their loads and queued recognitions end now;
    // the objects go once the event that removed them (perhaps their own
    // remove button) has been handled.
    for (StagedFileChipModel* gone : std::as_const(kept)) {
        gone->stopLoading();
        gone->deleteLater();
    }
    m_chips = chips;
    Q_EMIT rowsChanged();
}
