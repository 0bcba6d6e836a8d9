/*
 * Carries out the private collection screen's actions and holds the state its widgets draw. A file
 * operation takes the manager's pointer and the lock generation on the GUI thread, works on a pool
 * thread and returns one result object, which a queued call applies back on the GUI thread. State
 * is therefore only touched on the GUI thread and needs no mutex. A successful operation ends by
 * reading the list afresh instead of editing it in place. Dialogs, toasts, previews and collection
 * updates go through the hooks, which the constructor fills in where the caller left them unset.
 */
#include "workflows/vault/SecretVaultScreenModel.h"

#include "Platform/Error.h"
#include "Platform/StringTable.h"
#include "collections/CollectionsStore.h"
#include "collections/FilePicker.h"
#include "components/LoginPasswordPrompt.h"
#include "components/ToastManager.h"
#include "components/FileManagerReveal.h"
#include "previews/QuickLookCoordinator.h"
#include "prefs/SecretVaultManager.h"
#include "prefs/VaultAuthenticator.h"
#include "workflows/vault/VaultLockSignals.h"

#include <QApplication>
#include <QFileInfo>
#include <QInputDialog>
#include <QMimeData>
#include <QPointer>
#include <QThreadPool>
#include <QUrl>
#include <algorithm>

namespace {

const QString successIcon = QStringLiteral("checkmark.circle.fill");
const QString failureIcon = QStringLiteral("exclamationmark.triangle.fill");

// Runs `work` on the pool and `done` with its result on the GUI thread,
// unless the model is gone by then.
template <typename T>
void offGuiThread(QThreadPool* pool, SecretVaultScreenModel* model, std::function<T()> work, std::function<void(T)> done)
{
    // Work receives no model pointer, only what the caller captured; the model is reached again in
    // the queued call. Callers name T themselves, since it can't be deduced from a lambda passed
    // as a std::function.
    QPointer<SecretVaultScreenModel> self(model);
    pool->start([self, work = std::move(work), done = std::move(done)]() mutable {
        T result = work();
        // The model is also the context object: Qt runs the call on the thread the model lives in
        // and drops it if the model is destroyed while it is still queued.
        QMetaObject::invokeMethod(
            self.data(),
            [self, done = std::move(done), result = std::move(result)]() mutable {
                if (self) done(std::move(result));
            },
            Qt::QueuedConnection);
    });
}


// The folder's own name for the toast, not its path: "/home/me/Docs/a.txt" gives "Docs".
QString parentName(const QString& path)
{
    return QFileInfo(QFileInfo(path).absolutePath()).fileName();
}

} // namespace

SecretVaultScreenModel::SecretVaultScreenModel(QObject* parent) : SecretVaultScreenModel(Hooks(), parent) {}

SecretVaultScreenModel::SecretVaultScreenModel(Hooks hooks, QObject* parent) : QObject(parent), m_hooks(std::move(hooks))
{
    // After this constructor every function hook is callable, so the methods below call them
    // without checking. The vault pointer alone may stay null, which means the shared manager and
    // is also what unlock() tests.
    if (!m_hooks.updateCollectionPaths)
        m_hooks.updateCollectionPaths = [](const MovePairs& moves) { CollectionsStore::shared().updatePaths(moves); };
    if (!m_hooks.toast)
        m_hooks.toast = [](const QString& message, bool failure) {
            if (failure) ToastManager::shared().show(message, failureIcon, ToastStyle::error);
            else ToastManager::shared().show(message, successIcon);
        };
    if (!m_hooks.reveal) m_hooks.reveal = [](const QString& path) { FileManagerReveal::show({path}); };
    if (!m_hooks.quickLook)
        m_hooks.quickLook = [](const QString& path) {
            QuickLookCoordinator& coordinator = QuickLookCoordinator::shared();
            coordinator.setCurrent(path, std::nullopt);
            coordinator.showPanel(std::nullopt);
        };
    if (!m_hooks.chooseFilesToAdd)
        m_hooks.chooseFilesToAdd = [] {
            FilePickerRequest request;
            request.prompt = StringTable::localized(QStringLiteral("Move to Private Collection"));
            request.title = StringTable::localized(QStringLiteral(
                "The files move out of Finder into Tallow, behind Touch ID or your Mac password. They aren’t "
                "encrypted, so restore them before uninstalling Tallow."));
            // A cancelled dialog becomes an empty list, which chooseFileToVault() treats as
            // nothing to do.
            return FilePicker::system().chooseFiles(request).value_or(QStringList());
        };
    if (!m_hooks.chooseRestoreFolder)
        m_hooks.chooseRestoreFolder = [](const QString& fileName) -> std::optional<QString> {
            FilePickerRequest request;
            request.title = StringTable::localized(QStringLiteral("Choose Destination for Recovered File"));
            request.prompt = StringTable::localized(QStringLiteral("Restore Here"));
            request.message = StringTable::formatted(
                QStringLiteral("Original location for '%@' is unknown. Choose a destination folder to restore."), {fileName});
            return FilePicker::system().chooseFolder(request);
        };
}

// Pool work uses a raw manager pointer, so it has to finish before the model goes. Results queued
// by then are not delivered, because the destroyed QObject's pending events are discarded: a move
// that ends here changes the files but updates no collections and shows no toast.
SecretVaultScreenModel::~SecretVaultScreenModel() { m_pool.waitForDone(); }

SecretVaultManager& SecretVaultScreenModel::vault() const
{
    return m_hooks.vault ? *m_hooks.vault : SecretVaultManager::shared();
}

void SecretVaultScreenModel::showToast(const QString& message, bool failure) { m_hooks.toast(message, failure); }

void SecretVaultScreenModel::beginProcessing()
{
    // Only the edges signal. With two overlapping operations the count goes 0, 1, 2, 1, 0 and
    // changed() fires on the first and last step, exactly when isProcessing() flips.
    if (m_processing++ == 0) Q_EMIT changed();
}

void SecretVaultScreenModel::endProcessing()
{
    // The test for a positive count keeps an unmatched call from driving it below zero.
    if (m_processing > 0 && --m_processing == 0) Q_EMIT changed();
}

// --- list and selection

void SecretVaultScreenModel::setSearchText(const QString& text)
{
    // Setting the same text again stays silent, so a listener that writes the text back on
    // changed() does not loop.
    if (m_searchText == text) return;
    m_searchText = text;
    Q_EMIT changed();
}

QList<VaultItem> SecretVaultScreenModel::filteredItems() const
{
    // Only an empty text lists everything: blanks are searched for too.
    const QString& needle = m_searchText;
    if (needle.isEmpty()) return m_items;
    QList<VaultItem> shown;
    for (const VaultItem& item : m_items)
        if (item.fileName.contains(needle, Qt::CaseInsensitive) || item.originalPath.contains(needle, Qt::CaseInsensitive))
            shown << item;
    return shown;
}

void SecretVaultScreenModel::select(const std::optional<QUuid>& id)
{
    // Takes any id without checking that it is listed; activeItem() and repairSelection() deal
    // with one that is not.
    if (m_selected == id) return;
    m_selected = id;
    Q_EMIT changed();
}

void SecretVaultScreenModel::moveSelection(int step)
{
    const QList<VaultItem> shown = filteredItems();
    // Also protects the clamp below, whose upper bound would be -1 for an empty list.
    if (shown.isEmpty()) return;
    // From the active item: the first listed one when the picked one is not listed.
    qsizetype at = 0;
    // Without a listed pick the start stays at 0, the row activeItem() reports. Down (step 1)
    // among three rows then picks index 1, not 0; Up (step -1) gives -1, clamped back to 0.
    for (qsizetype i = 0; i < shown.size(); ++i)
        if (m_selected && shown[i].id == *m_selected) at = i;
    const qsizetype next = std::clamp<qsizetype>(at + step, 0, shown.size() - 1);
    select(shown[next].id);
}

std::optional<VaultItem> SecretVaultScreenModel::selectedItem() const
{
    // Looks through all items whatever the filter. If the search hides the picked file, this still
    // returns it while activeItem() returns the first listed one; the pick itself is kept, so
    // clearing the search makes it active again.
    if (!m_selected) return std::nullopt;
    for (const VaultItem& item : m_items)
        if (item.id == *m_selected) return item;
    return std::nullopt;
}

std::optional<VaultItem> SecretVaultScreenModel::activeItem() const
{
    const QList<VaultItem> shown = filteredItems();
    if (shown.isEmpty()) return std::nullopt;
    if (m_selected)
        for (const VaultItem& item : shown)
            if (item.id == *m_selected) return item;
    return shown.first();
}

void SecretVaultScreenModel::rowHoverEntered(const QUuid& id)
{
    // Hover has its own signal, so moving the pointer does not set off the work tied to changed().
    if (m_hovered == id) return;
    m_hovered = id;
    Q_EMIT hoverChanged();
}

void SecretVaultScreenModel::rowHoverExited(const QUuid& id)
{
    // Enter and leave may arrive in either order. If row B is entered before A reports its exit,
    // the late exit names A while the hovered row is B, and B stays.
    if (m_hovered != id) return;
    m_hovered.reset();
    Q_EMIT hoverChanged();
}

void SecretVaultScreenModel::setShowsInspector(bool shows)
{
    if (m_showsInspector == shows) return;
    m_showsInspector = shows;
    Q_EMIT changed();
}

std::optional<QString> SecretVaultScreenModel::fileURL(const VaultItem& item) const
{
    // The manager is not asked at all while the screen is locked. A failure to find the file comes
    // back as none too, so callers have one case to handle.
    if (!m_isUnlocked) return std::nullopt;
    try {
        return vault().fileURL(item);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void SecretVaultScreenModel::showInQuickLook(const std::optional<QString>& url)
{
    // The binding is stored even when it is none; only a real path opens the preview window.
    m_quickLookURL = url;
    if (url) m_hooks.quickLook(*url);
}

bool SecretVaultScreenModel::quickLookActiveItem()
{
    const auto item = activeItem();
    const std::optional<QString> url = item ? fileURL(*item) : std::nullopt;
    if (!url) return false;
    showInQuickLook(url);
    return true;
}

void SecretVaultScreenModel::repairSelection()
{
    // Emits nothing itself: refreshItems() calls it after replacing the list and before changed(),
    // so listeners never see a new list with a pick that has left it.
    if (m_selected && std::any_of(m_items.begin(), m_items.end(), [&](const VaultItem& item) { return item.id == *m_selected; }))
        return;
    m_selected = m_items.isEmpty() ? std::nullopt : std::optional<QUuid>(m_items.first().id);
}

void SecretVaultScreenModel::refreshItems()
{
    // The manager is looked up here, on the GUI thread, and only its pointer goes to the pool.
    SecretVaultManager* manager = &vault();
    offGuiThread<QList<VaultItem>>(&m_pool, this, [manager] { return manager->listItems(); },
        [this](QList<VaultItem> items) {
            // A list read before a lock is not shown after it.
            if (!m_isUnlocked) items.clear();
            m_items = std::move(items);
            repairSelection();
            Q_EMIT changed();
            Q_EMIT itemsRefreshed();
        });
}

// --- unlock and lock

void SecretVaultScreenModel::unlock()
{
    // Both flags are read and set on the GUI thread before the work starts, so a second click
    // can't open a second prompt.
    if (m_isAuthenticating || m_isUnlocked) return;
    m_isAuthenticating = true;
    m_authError.reset();
    Q_EMIT changed();
    SecretVaultManager* manager = &vault();
    // Only the shared manager is given the login password prompt; one passed in through the hooks
    // keeps the authenticator it already has.
    const bool live = !m_hooks.vault;
    offGuiThread<std::optional<QString>>(QThreadPool::globalInstance(), this,
        [manager, live]() -> std::optional<QString> {
            try {
                // Has to come before unlock(), which is the call that needs the authenticator.
                if (live) manager->setAuthenticator(std::make_shared<LoginPasswordAuthenticator>(LoginPasswordPrompt::ask));
                manager->unlock();
                return std::nullopt;
            } catch (const std::exception& error) {
                return failureText(error);
            }
        },
        [this](std::optional<QString> error) {
            m_isAuthenticating = false;
            if (error) {
                m_authError = error;
            } else {
                m_isUnlocked = true;
                // This only queues the reading. The changed() and operationFinished() below go out
                // while the list is still empty; the items follow with their own changed() and
                // itemsRefreshed().
                refreshItems();
            }
            Q_EMIT changed();
            Q_EMIT operationFinished();
        });
}

void SecretVaultScreenModel::lockVault()
{
    vault().lock();
    // Operations compare this number with the one they started with. One begun at 3 and ending at
    // 4 stays quiet even if the user has unlocked again meanwhile, which m_isUnlocked alone could
    // not tell.
    ++m_lockGeneration;
    m_isUnlocked = false;
    m_items.clear();
    m_selected.reset();
    m_quickLookURL.reset();
    m_searchText.clear();
    // Sent once, after every field is reset, so no listener draws a half-cleared screen.
    Q_EMIT changed();
}

void SecretVaultScreenModel::lockSignalArrived()
{
    // On a screen that is already locked the signal does nothing, so a shown unlock failure and
    // the page stay as they are.
    if (m_isUnlocked) lockVault();
}

void SecretVaultScreenModel::watch(VaultLockSignals& lockSignals)
{
    connect(&lockSignals, &VaultLockSignals::lockRequested, this, &SecretVaultScreenModel::lockSignalArrived);
}

void SecretVaultScreenModel::screenShown()
{
    // The manager can be open although this model is not, for example when it was unlocked
    // elsewhere; the screen then adopts that state without a prompt.
    if (m_isUnlocked || !vault().isUnlocked()) return;
    m_isUnlocked = true;
    Q_EMIT changed();
    refreshItems();
}

void SecretVaultScreenModel::screenRemoved()
{
    // Runs even when this screen was never unlocked, so the manager is locked in every case.
    lockVault();
    // lockVault() leaves the last failure in place for the locked page. Leaving the screen drops
    // it, and as lockVault() has already signalled, this needs a changed() of its own.
    m_authError.reset();
    Q_EMIT changed();
}

// --- moving in

void SecretVaultScreenModel::chooseFileToVault()
{
    const QStringList chosen = m_hooks.chooseFilesToAdd();
    if (!chosen.isEmpty()) moveIntoVault(chosen);
}

bool SecretVaultScreenModel::handleDrop(const QMimeData* data)
{
    if (!data || !data->hasUrls()) return false;
    QStringList paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) paths << url.toLocalFile();
    // A mixed drag is accepted for its local files alone: two files and a web link move two files.
    // True means the move was started, not that it succeeded.
    if (paths.isEmpty()) return false;
    moveIntoVault(paths);
    return true;
}

QString SecretVaultScreenModel::movedText(int moved, const QStringList& failedNames)
{
    const QString count = moved == 1 ? StringTable::localized(QStringLiteral("1 file"))
                                     : StringTable::formatted(QStringLiteral("%lld files"), {qint64(moved)});
    const QString failed = failedNames.join(QStringLiteral(", "));
    // The order of the tests matters: no failures first, then nothing moved, then the mixed case.
    // Two moved and "a.txt" failed gives "Moved 2 files. Couldn’t move a.txt."
    if (failedNames.isEmpty()) return StringTable::formatted(QStringLiteral("Moved %@ into Private Collection"), {count});
    if (moved == 0) return StringTable::formatted(QStringLiteral("Couldn’t move %@ into Private Collection"), {failed});
    return StringTable::formatted(QStringLiteral("Moved %@. Couldn’t move %@."), {count, failed});
}

void SecretVaultScreenModel::moveIntoVault(const QStringList& paths)
{
    if (paths.isEmpty()) return;
    beginProcessing();
    struct Outcome {
        MovePairs moved;
        QStringList failed;
    };
    SecretVaultManager* manager = &vault();
    const quint64 generation = m_lockGeneration;
    offGuiThread<Outcome>(&m_pool, this,
        [manager, paths] {
            Outcome outcome;
            for (const QString& path : paths) {
                // The try is inside the loop, so one file that can't be moved is named in the
                // toast and the rest still go in.
                try {
                    const VaultItem item = manager->moveToVault(path);
                    outcome.moved.emplace_back(path, manager->storedLocation(item));
                } catch (const std::exception&) {
                    outcome.failed << QFileInfo(path).fileName();
                }
            }
            return outcome;
        },
        [this, generation](Outcome outcome) {
            // Done whatever the lock state, since the files have already moved and the collections
            // would otherwise point at their old places. Each pair is the old path, then the new
            // one.
            for (const auto& move : outcome.moved) m_hooks.updateCollectionPaths({move});
            endProcessing();
            if (m_isUnlocked) refreshItems();
            // The error style is kept for a run that moved nothing; a partial one gets the normal
            // style with the failed names in its text.
            if (generation == m_lockGeneration)
                showToast(movedText(int(outcome.moved.size()), outcome.failed), outcome.moved.empty());
            Q_EMIT operationFinished();
        });
}

// --- restoring and deleting

void SecretVaultScreenModel::restoreItem(const VaultItem& item)
{
    if (item.isOriginalPathKnown()) {
        performRestore(item, std::nullopt);
        return;
    }
    // A cancelled dialog gives no folder, and the item stays where it is.
    if (const auto folder = m_hooks.chooseRestoreFolder(item.fileName)) performRestore(item, folder);
}

void SecretVaultScreenModel::performRestore(const VaultItem& item, const std::optional<QString>& destinationDirectory)
{
    beginProcessing();
    struct Outcome {
        QString from, to;
        std::optional<QString> error;
    };
    SecretVaultManager* manager = &vault();
    const quint64 generation = m_lockGeneration;
    offGuiThread<Outcome>(&m_pool, this,
        [manager, item, destinationDirectory] {
            Outcome outcome;
            try {
                // Read before the restore, while the file still lies in the collection; the
                // collections need this path to find the entry to change.
                outcome.from = manager->fileURL(item);
                outcome.to = manager->restoreFromVault(item.id, destinationDirectory);
            } catch (const std::exception& error) {
                outcome.error = failureText(error);
            }
            return outcome;
        },
        [this, generation](Outcome outcome) {
            endProcessing();
            const bool stillOpen = generation == m_lockGeneration;
            if (outcome.error) {
                if (stillOpen) showToast(StringTable::formatted(QStringLiteral("Failed to restore: %@"), {*outcome.error}), true);
            } else {
                // Follows the file even after a lock, unlike the toast and the reveal below, which
                // depend on the generation.
                m_hooks.updateCollectionPaths({{outcome.from, outcome.to}});
                if (m_isUnlocked) refreshItems();
                // After a lock the screen says nothing and shows nothing.
                if (stillOpen) {
                    showToast(StringTable::formatted(QStringLiteral("Restored to %@"), {parentName(outcome.to)}), false);
                    m_hooks.reveal(outcome.to);
                }
            }
            Q_EMIT operationFinished();
        });
}

QString SecretVaultScreenModel::restoredAllText(int restored)
{
    if (restored == 1) return StringTable::localized(QStringLiteral("Restored 1 file to original location"));
    return StringTable::formatted(QStringLiteral("Restored %lld files to original locations"), {qint64(restored)});
}

void SecretVaultScreenModel::restoreAllItems()
{
    // Tests the full list, not the filtered one: a search does not narrow what is restored. The
    // work then lists the items again from the manager.
    if (m_items.isEmpty()) return;
    beginProcessing();
    struct Outcome {
        MovePairs moved;
        std::optional<QString> error;
    };
    SecretVaultManager* manager = &vault();
    const quint64 generation = m_lockGeneration;
    offGuiThread<Outcome>(&m_pool, this,
        [manager] {
            // Item by item, each one's place in the collection read first, so
            // the collections can follow every restored file.
            Outcome outcome;
            std::optional<QString> firstError;
            try {
                for (const VaultItem& item : manager->listItems()) {
                    try {
                        const QString from = manager->fileURL(item);
                        outcome.moved.emplace_back(from, manager->restoreFromVault(item.id, std::nullopt));
                    } catch (const std::exception& error) {
                        // Keeps only the first failure, and goes on with the next item.
                        if (!firstError) firstError = failureText(error);
                    }
                }
            } catch (const std::exception& error) {
                firstError = failureText(error);
            }
            // An error is reported only when no file came back. Of three items with one failing,
            // two pairs are returned and the toast counts 2 files; with all three failing, the
            // first failure's text is shown. The fallback text covers a list that turned out
            // empty.
            if (outcome.moved.empty())
                outcome.error = firstError.value_or(StringTable::localized(QStringLiteral("Nothing to restore.")));
            return outcome;
        },
        [this, generation](Outcome outcome) {
            endProcessing();
            const bool stillOpen = generation == m_lockGeneration;
            if (outcome.error) {
                if (stillOpen)
                    showToast(StringTable::formatted(QStringLiteral("Failed to restore all: %@"), {*outcome.error}), true);
            } else {
                for (const auto& move : outcome.moved) m_hooks.updateCollectionPaths({move});
                if (m_isUnlocked) refreshItems();
                if (stillOpen) showToast(restoredAllText(int(outcome.moved.size())), false);
            }
            Q_EMIT operationFinished();
        });
}

void SecretVaultScreenModel::deleteItem(const VaultItem& item)
{
    SecretVaultManager* manager = &vault();
    // Only the id goes to the pool. Deleting does not count as processing, so isProcessing() stays
    // as it was.
    const QUuid id = item.id;
    offGuiThread<std::optional<QString>>(&m_pool, this,
        [manager, id]() -> std::optional<QString> {
            try {
                manager->deleteFromVault(id);
                return std::nullopt;
            } catch (const std::exception& error) {
                return failureText(error);
            }
        },
        [this](std::optional<QString> error) {
            if (error) {
                showToast(StringTable::formatted(QStringLiteral("Failed to delete: %@"), {*error}), true);
            } else {
                refreshItems();
                showToast(StringTable::localized(QStringLiteral("Deleted from vault")), false);
            }
            Q_EMIT operationFinished();
        });
}
