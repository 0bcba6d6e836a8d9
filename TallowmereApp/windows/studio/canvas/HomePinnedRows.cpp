/*
 * Copies the store's pins, checks on a worker which files exist, and returns to this object's
 * thread to filter and publish the rows. Each reload takes a new generation number, and only an
 * answer bearing the latest one is used.
 */
#include "studio/canvas/HomePinnedRows.h"

#include "prefs/PrivacyShieldStore.h"
#include "prefs/SecretVaultManager.h"
#include "shelf/PinnedFilesStore.h"

#include <QFileInfo>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

HomePinnedRows::HomePinnedRows(PinnedFilesStore& store, PrivacyShieldStore& shield, QObject* parent)
    : QObject(parent), m_store(store), m_shield(shield)
{
    connect(&store, &PinnedFilesStore::itemsChanged, this, &HomePinnedRows::reload);
    connect(&shield, &PrivacyShieldStore::isActiveChanged, this, &HomePinnedRows::reload);
    // The first check starts here, so rows() is empty until its answer arrives.
    reload();
}

void HomePinnedRows::reload()
{
    // Three quick reloads take generations 1, 2 and 3 and raise m_pending to 3; only answer 3
    // becomes the rows.
    const quint64 generation = ++m_generation;
    ++m_pending;
    // A copy, so the worker does not touch the store.
    const std::vector<PinnedFileItem> items = m_store.items();
    QPointer<HomePinnedRows> self(this);
    (void)QtConcurrent::run([self, items, generation] {
        std::vector<PinnedFileItem> present;
        for (const PinnedFileItem& item : items)
            if (QFileInfo::exists(item.filePath)) present.push_back(item);
        QMetaObject::invokeMethod(
            self.data(),
            [self, present, generation] {
                if (!self) return;
                // Counted down before the generation test: a dropped answer has finished too, and
                // isLoading would otherwise stay true.
                --self->m_pending;
                if (generation != self->m_generation) return;
                // A file on a drive that is not mounted or a deleted file is
                // left out; so are files the shield hides and private ones.
                const bool active = self->m_shield.isActive();
                // Shield and vault are asked on delivery, so the filter uses their state now and
                // not the one at the start of the check.
                SecretVaultManager& vault = SecretVaultManager::shared();
                const bool unlocked = vault.isUnlocked();
                std::vector<ResultRow> rows;
                for (const PinnedFileItem& item : present) {
                    if (!self->m_shield.isItemVisible(item.filePath, active)) continue;
                    if (!unlocked && vault.isVaulted(item.filePath)) continue;
                    rows.push_back(ResultRow::fromPinned(item.rowRecord()));
                }
                self->m_rows = std::move(rows);
                Q_EMIT self->rowsChanged();
            },
            Qt::QueuedConnection);
    });
}
