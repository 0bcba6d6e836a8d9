// The file operation service: batches on a worker thread, bookkeeping on the
// GUI thread. This file holds the service itself (stores, batches and their
// progress, collision names, snapshots); trash and undo, moves, copies and
// archives, and renames have a file each.
#include "files/FileOperationManager.h"
#include "appcore/GuiThread.h"
#include "files/FileOperationSteps.h"

using namespace FileOperationSteps;

namespace {
// The stores of setPathFollower: moves go to the follower, nothing else.
class FollowerStores : public PathKeepingStores {
public:
    explicit FollowerStores(FileOperationManager::PathFollower follower) : m_follower(std::move(follower)) {}
    void updateCollections(const MovedPaths& moves) override { m_follower(moves); }
    void updatePinned(const MovedPaths&) override {}
    void updateRecents(const MovedPaths&) override {}
    void updateStaging(const QString&, const QString&) override {}
    void removeRecent(const QString&) override {}

private:
    FileOperationManager::PathFollower m_follower;
};

} // namespace

QString BatchFailure::description() const {
    // "items" for every count, one included.
    const auto fill = [](QString text, std::initializer_list<qint64> counts) {
        for (qint64 count : counts)
            if (const qsizetype slot = text.indexOf(QLatin1String("%lld")); slot >= 0) text.replace(slot, 4, QString::number(count));
        return text;
    };
    if (restoring)
        return fill(StringTable::localized(QStringLiteral("Restored %lld items; couldn't restore %lld. Undo is available to retry.")),
                    {completed, failed});
    QString text = fill(StringTable::localized(QStringLiteral("Moved %lld items to Trash; couldn't move %lld.")), {completed, failed});
    if (completed > 0) text += StringTable::localized(QStringLiteral(" Undo (⌘Z) is available."));
    return text;
}



FileOperationManager& FileOperationManager::shared() {
    static FileOperationManager instance;
    return instance;
}

FileOperationManager::FileOperationManager(TrashFunction trashFile, QObject* parent)
    : QObject(parent), m_stores(std::make_shared<PathKeepingStores>()), m_trashFile(std::move(trashFile)) {
    if (!m_trashFile)
        m_trashFile = [](const QString& path) { return Trash::moveToTrash(path, {}, true).trashedPath; };
}

FileOperationManager::~FileOperationManager() {
    // A worker still running finds its manager gone and drops its outcome.
    m_gone->store(true);
    if (m_activeCancel) m_activeCancel->store(true);
}

void FileOperationManager::setStores(std::shared_ptr<PathKeepingStores> stores) {
    m_stores = stores ? std::move(stores) : std::make_shared<PathKeepingStores>();
}

void FileOperationManager::setPathFollower(PathFollower follower) {
    if (follower) m_stores = std::make_shared<FollowerStores>(std::move(follower));
    else setStores(nullptr);
}

void FileOperationManager::setActiveOperation(std::optional<OperationProgress> value) {
    if (m_activeOperation == value) return;
    m_activeOperation = std::move(value);
    Q_EMIT activeOperationChanged();
}

std::shared_ptr<FileOperationManager::Batch> FileOperationManager::startBatch(const QString& label, qint64 total) {
    auto batch = std::make_shared<Batch>();
    batch->generation = ++m_generation;
    batch->label = label;
    batch->total = total;
    batch->gone = m_gone;
    m_activeCancel = batch->cancelled;
    setActiveOperation(OperationProgress{label, 0, total});
    return batch;
}

void FileOperationManager::postProgress(const QPointer<FileOperationManager>& self, const std::shared_ptr<Batch>& batch,
                                        qint64 completed) {
    // Called on the worker: the manager itself is only touched on the GUI
    // thread, and the worker takes its next item only once the progress is
    // shown (or the service or the application is going).
    auto shown = std::make_shared<QSemaphore>();
    GuiThread::post(
        [self, batch, completed, shown] {
            if (self && self->m_generation == batch->generation)
                self->setActiveOperation(OperationProgress{batch->label, completed, batch->total});
            shown->release();
        });
    while (!shown->tryAcquire(1, 100))
        if (batch->gone->load() || QCoreApplication::closingDown()) return;
}

void FileOperationManager::endBatch(const std::shared_ptr<Batch>& batch) {
    if (m_generation != batch->generation) return;  // a later batch owns the progress
    m_activeCancel.reset();
    setActiveOperation(std::nullopt);
}

void FileOperationManager::cancelActiveOperation() {
    if (m_activeCancel) m_activeCancel->store(true);
}

void FileOperationManager::announceChangedFolders(const QStringList& items) {
    QStringList folders;
    for (const QString& item : items) {
        if (item.isEmpty()) continue;
        const QString folder = QDir::cleanPath(QFileInfo(item).absolutePath());
        if (!folders.contains(folder)) folders << folder;
    }
    if (folders.isEmpty()) return;
    // The shared service lives on the GUI thread: it is made and reached
    // there, whichever thread did the work.
    GuiThread::post([folders] { Q_EMIT shared().foldersChanged(folders); });
}

QString FileOperationManager::resolveCollisionPath(const QString& wanted) {
    const QFileInfo info(wanted);
    const auto [stem, suffix] = stemAndSuffix(info.fileName());
    QString candidate = joined(info.absolutePath(), stem + QStringLiteral(" (Restored)") + suffix);
    for (int k = 2; exists(candidate); ++k)
        candidate = joined(info.absolutePath(), QStringLiteral("%1 (Restored %2)%3").arg(stem).arg(k).arg(suffix));
    return candidate;
}

QString FileOperationManager::resolveMoveCollisionPath(const QString& wanted) {
    const QFileInfo info(wanted);
    const auto [stem, suffix] = stemAndSuffix(info.fileName());
    QString candidate;
    int k = 2;
    do candidate = joined(info.absolutePath(), QStringLiteral("%1 %2%3").arg(stem).arg(k++).arg(suffix));
    while (exists(candidate));
    return candidate;
}

APFSSnapshotRecord FileOperationManager::createSafetySnapshot(const QString& path) {
    return APFSCloner::createSnapshot(path);
}

void FileOperationManager::restoreSafetySnapshot(const APFSSnapshotRecord& record) {
    APFSCloner::restoreSnapshot(record);
}

// MARK: trash and restore
