// Execution, rollback, history and undo of organizer runs.
#include "organize/SmartOrganizerEngine.h"

#include "Platform/AppPaths.h"
#include "Platform/FileMove.h"
#include "Platform/FileSystem.h"
#include "Platform/NotificationCenter.h"
#include "Platform/PathText.h"
#include "Platform/RealLocation.h"
#include "Platform/SystemError.h"
#include "Platform/WriteReplacing.h"
#include "index/SafeSpecManager.h"
#include "organize/OrganizerError.h"
#include "organize/OrganizerProtectedItems.h"
#include "organize/OrganizerTargets.h"
#include "prefs/CoreNotifications.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using PathText::extensionOf;
using PathText::lastComponent;

QString parentOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

// Something (a file, folder or even a dangling link) occupies the path.
bool occupied(const QString& path) { return FileSystem::exists(path); }

// Inside by the path's text and by where it really leads: a sub-folder that
// is a link to elsewhere must not carry a file out of the organized folder.
bool inside(const QString& path, const QString& root) {
    const QString folder = PathText::standardized(root);
    const QString item = PathText::standardized(path);
    return !folder.isEmpty() && item.startsWith(folder == QStringLiteral("/") ? folder : folder + QLatin1Char('/'))
        && item != folder && RealLocation::isInside(path, root);
}

OrganizerError outsideError(const QString& path) {
    return OrganizerError(OrganizerError::organizerDomain, 5,
                          QStringLiteral("Refusing to move outside the organized folder: ") + lastComponent(path), path);
}

// The same item as `print`, judged by what a move across volumes keeps when
// the number of the file changes: size and modification time.
bool sameItem(const std::optional<OrganizerFileFingerprint>& now, const OrganizerFileFingerprint& print) {
    return now && (*now == print || (now->fileSize == print.fileSize && now->modifiedSeconds == print.modifiedSeconds
                                      && now->modifiedNanoseconds == print.modifiedNanoseconds));
}

// A run's journal is rewritten through a hidden temporary file
// (".<ID>.json.XXXXXX") that exists for milliseconds; one older than this
// was left by a process that was killed while writing.
constexpr qint64 abandonedTemporarySeconds = 120;

// `folder` and those of its parents that do not exist, outermost first.
QStringList missingFolders(const QString& folder) {
    QStringList missing;
    for (QString level = folder; !occupied(level) && level != QStringLiteral("/"); level = parentOf(level))
        missing.prepend(level);
    return missing;
}

// Creates the folders, outermost first. Throws OrganizerError when one
// cannot be made.
void makeFolders(const QStringList& missing) {
    for (const QString& level : missing)
        if (::mkdir(QFile::encodeName(level).constData(), 0755) != 0 && errno != EEXIST)
            throw OrganizerError::folderNotCreated(level, errno);
}

} // namespace

SmartOrganizerEngine::SmartOrganizerEngine(const std::optional<QString>& supportDirectory)
    : SmartOrganizerEngine(supportDirectory, SafeSpecManager::shared(), NotificationCenter::defaultCenter()) {}

SmartOrganizerEngine::SmartOrganizerEngine(const std::optional<QString>& supportDirectory, SafeSpecManager& safeSpec,
                                           NotificationCenter& center)
    : m_historyFolder(supportDirectory ? *supportDirectory + QStringLiteral("/OrganizerHistory")
                                       : AppPaths::applicationSupport() + QStringLiteral("/OrganizerHistory")),
      m_safeSpec(safeSpec), m_center(center) {
    // The journals name every file moved: the user's alone.
    try {
        FileSystem::createPrivateFolder(m_historyFolder);
    } catch (const std::exception&) {
        // Saving a journal reports the folder that cannot be made.
    }
    removeAbandonedTemporaries();
}

void SmartOrganizerEngine::removeAbandonedTemporaries() const {
    const QDir folder(m_historyFolder);
    const QDateTime now = QDateTime::currentDateTime();
    for (const QFileInfo& info : folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QString name = info.fileName();
        if (!name.startsWith(QLatin1Char('.')) || !name.contains(QStringLiteral(".json.")) || info.isSymLink())
            continue;
        if (info.lastModified().secsTo(now) > abandonedTemporarySeconds)
            ::unlink(QFile::encodeName(info.filePath()).constData());
    }
}

SmartOrganizerEngine& SmartOrganizerEngine::shared() {
    static SmartOrganizerEngine engine;
    return engine;
}

void SmartOrganizerEngine::verifyScannedIdentity(const QString& path,
                                                 const std::optional<OrganizerFileFingerprint>& expected,
                                                 const QString& role) const {
    if (!occupied(path))
        throw OrganizerError::noSuchFile(path);
    if (OrganizerProtectedItems::isProtectedOrPackage(path))
        throw OrganizerError(OrganizerError::organizerDomain, 2,
                             QStringLiteral("Refusing to move protected ") + role
                                 + QStringLiteral(" package, library, or directory: ") + lastComponent(path),
                             path);
    if (!expected)
        return;
    const auto now = OrganizerFileFingerprint::capture(path);
    if (!now || *now != *expected)
        throw OrganizerError(OrganizerError::organizerDomain, 3,
                             QStringLiteral("The ") + role + QStringLiteral(" \"") + lastComponent(path)
                                 + QStringLiteral("\" changed or was replaced after scanning. Rescan before organizing."),
                             path);
}

void SmartOrganizerEngine::saveJournal(const OrganizerJournalEntry& entry) const {
    writeJournal(entry.id, entry.encode());
}

void SmartOrganizerEngine::writeJournal(const QUuid& id, const QByteArray& bytes) const {
    writeReplacing(bytes, m_historyFolder + QLatin1Char('/') + OrganizerJournalEntry::fileName(id), 0600, true);
}

void SmartOrganizerEngine::deleteJournal(const QUuid& id) const {
    QFile::remove(m_historyFolder + QLatin1Char('/') + OrganizerJournalEntry::fileName(id));
}

void SmartOrganizerEngine::move(const QString& from, const QString& to) {
    m_safeSpec.suppress(QStringList{PathText::standardized(to)}, suppressionSeconds);
    // A relative link keeps naming the same item from its new folder.
    try {
        FileMove::moveKeepingLinkTarget(from, to);
    } catch (const SystemError& error) {
        throw OrganizerError::moveFailed(from, to, error.code());
    }
}

void SmartOrganizerEngine::announce(const QString& from, const QString& to, const MoveObserver& moved) {
    m_center.post(CoreNotifications::didMoveOrRenameFile, {{CoreNotifications::objectKey, QStringList{from, to}},
                                                            {CoreNotifications::oldPathKey, from},
                                                            {CoreNotifications::newPathKey, to}});
    if (moved)
        moved(from, to);
}

OrganizerJournalEntry SmartOrganizerEngine::execute(const OrganizerPlan& plan, const MoveObserver& moved) {
    const QList<OrganizerAction> selected = plan.selectedActions();

    // Pass 1: every item is still the one that was scanned, and no sidecar
    // is claimed twice. Nothing has moved if this throws.
    QSet<QString> claimed;
    for (const OrganizerAction& action : selected) {
        // A plan read from outside could name any path: nothing moves from or
        // to a place outside the folder being organized (undo would refuse it).
        for (const QString& path : QStringList{action.sourceURL, action.targetURL} + action.sidecarURLs)
            if (!inside(path, plan.rootDirectory))
                throw outsideError(path);
        verifyScannedIdentity(action.sourceURL, action.sourceFingerprint, QStringLiteral("file"));
        for (const QString& sidecar : action.sidecarURLs) {
            const QString key = PathText::standardized(sidecar);
            if (claimed.contains(key))
                throw OrganizerError(OrganizerError::organizerDomain, 4,
                                     QStringLiteral("Sidecar ") + lastComponent(sidecar)
                                         + QStringLiteral(" is claimed by multiple actions. Rescan to resolve "
                                                          "ownership before organizing."),
                                     sidecar);
            claimed.insert(key);
            verifyScannedIdentity(sidecar,
                                  action.sidecarFingerprints.contains(key)
                                      ? std::optional(action.sidecarFingerprints.value(key))
                                      : std::nullopt,
                                  QStringLiteral("sidecar"));
        }
    }

    // Pass 2: the moves, each written to the journal (and flushed to the
    // disk) before it happens, so a run killed at any moment leaves every
    // move it made undoable. A pair whose move never came is harmless: its
    // file is still at the old place, which undo takes as put back.
    OrganizerJournalEntry entry;
    entry.timestamp = OrganizerJournalEntry::now();
    entry.rootDirectoryPath = plan.rootDirectory;
    saveJournal(entry);
    if (selected.isEmpty())
        return entry;

    // Pairs are encoded once each; every save writes the whole file anew.
    QList<QByteArray> encodedPairs;
    // `prepare` (making the folders, the last checks) runs once the move is
    // written down and before it is made.
    auto moveRecorded = [&](const QString& from, const QString& to, const QStringList& createdFolders,
                            const std::function<void()>& prepare) {
        // A move keeps the item's number and times, so the fingerprint taken
        // before it is the one found after it.
        const OrganizerJournalEntry::MovedFilePair intended{from, to, OrganizerFileFingerprint::capture(from),
                                                           createdFolders};
        encodedPairs.append(OrganizerJournalEntry::encodePair(intended));
        try {
            writeJournal(entry.id, entry.encode(encodedPairs));
        } catch (...) {
            encodedPairs.removeLast();
            throw;
        }
        entry.movedPairs.append(intended);
        try {
            if (prepare)
                prepare();
            move(from, to);
        } catch (...) {
            // Refused with the item still in place: nothing to undo for it.
            if (!intended.movedFingerprint
                || sameItem(OrganizerFileFingerprint::capture(from), *intended.movedFingerprint)) {
                entry.movedPairs.removeLast();
                encodedPairs.removeLast();
            }
            throw;
        }
        // One that crossed to another volume is a new item there.
        const auto landed = OrganizerFileFingerprint::capture(to);
        if (landed != intended.movedFingerprint) {
            entry.movedPairs.last().movedFingerprint = landed;
            encodedPairs.last() = OrganizerJournalEntry::encodePair(entry.movedPairs.last());
            writeJournal(entry.id, entry.encode(encodedPairs));
        }
        if (moved)
            moved(from, to);
        announce(from, to, {});
    };

    try {
        for (const OrganizerAction& action : selected) {
            verifyScannedIdentity(action.sourceURL, action.sourceFingerprint, QStringLiteral("file"));
            const QString folder = parentOf(action.targetURL);
            if (!inside(folder + QStringLiteral("/x"), plan.rootDirectory))
                throw outsideError(action.targetURL);
            const QStringList missing = missingFolders(folder);
            moveRecorded(action.sourceURL, action.targetURL, missing, [&] {
                makeFolders(missing);
                // Checked again now that the folders exist: nothing may have
                // turned into a link since the first pass.
                if (!inside(folder + QStringLiteral("/x"), plan.rootDirectory)
                    || !inside(action.targetURL, plan.rootDirectory) || !inside(action.sourceURL, plan.rootDirectory))
                    throw outsideError(action.targetURL);
            });

            for (const QString& sidecar : action.sidecarURLs) {
                const QString key = PathText::standardized(sidecar);
                verifyScannedIdentity(sidecar,
                                      action.sidecarFingerprints.contains(key)
                                          ? std::optional(action.sidecarFingerprints.value(key))
                                          : std::nullopt,
                                      QStringLiteral("sidecar"));
                const QString target = OrganizerTargets::companionTarget(action.targetURL, sidecar);
                if (occupied(target))
                    throw OrganizerError::fileExists(target);
                if (!inside(target, plan.rootDirectory) || !inside(sidecar, plan.rootDirectory))
                    throw outsideError(target);
                moveRecorded(sidecar, target, {}, {});
            }
        }
    } catch (const OrganizerError& error) {
        const int left = rollback(entry, moved);
        if (left == 0) throw;
        throw error.withMovesLeft(left);
    } catch (const std::exception& error) {
        const int left = rollback(entry, moved);
        if (left == 0) throw;
        throw OrganizerError(OrganizerError::organizerDomain, 5, failureText(error)).withMovesLeft(left);
    } catch (...) {
        rollback(entry, moved);
        throw;
    }
    return entry;
}

int SmartOrganizerEngine::rollback(OrganizerJournalEntry& entry, const MoveObserver& moved) {
    QList<OrganizerJournalEntry::MovedFilePair> kept;
    for (auto it = entry.movedPairs.crbegin(); it != entry.movedPairs.crend(); ++it) {
        if (!occupied(it->currentPath))
            continue;
        if (occupied(it->originalPath)) {
            kept.append(*it);
            continue;
        }
        try {
            move(it->currentPath, it->originalPath);
            announce(it->currentPath, it->originalPath, moved);
        } catch (const std::exception&) {
            kept.append(*it);
        }
    }
    if (kept.isEmpty()) {
        deleteJournal(entry.id);
        return 0;
    }
    entry.movedPairs = kept;
    try {
        saveJournal(entry);
    } catch (const std::exception&) {
        // The earlier version of the journal stays; it lists these pairs too.
    }
    return int(kept.size());
}

QString SmartOrganizerEngine::damagedPath(const QUuid& id) const {
    return m_historyFolder + QLatin1Char('/') + OrganizerJournalEntry::fileName(id) + QStringLiteral(".damaged");
}

QList<SmartOrganizerEngine::DamagedJournal> SmartOrganizerEngine::damagedJournals() const {
    const QDir folder(m_historyFolder);
    if (!folder.exists())
        return {};
    // A journal is only ever replaced whole, so one that does not decode was
    // damaged on the disk or by hand; it is set aside under a name the
    // history does not read, and never written over.
    for (const QString& name : folder.entryList({QStringLiteral("*.json")}, QDir::Files | QDir::System)) {
        const QUuid id = QUuid::fromString(name.chopped(5));
        if (id.isNull() || name != OrganizerJournalEntry::fileName(id))
            continue;
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly) || OrganizerJournalEntry::decode(file.readAll()))
            continue;
        file.close();
        if (!FileSystem::exists(damagedPath(id)))
            ::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(damagedPath(id)).constData());
    }
    QList<DamagedJournal> damaged;
    for (const QFileInfo& info :
         folder.entryInfoList({QStringLiteral("*.json.damaged")}, QDir::Files | QDir::System, QDir::Time | QDir::Reversed)) {
        const QUuid id = QUuid::fromString(info.fileName().chopped(QStringLiteral(".json.damaged").size()));
        QFile file(info.filePath());
        if (id.isNull() || !file.open(QIODevice::ReadOnly))
            continue;
        damaged.append({info.filePath(), OrganizerJournalEntry::salvage(file.read(64 << 20), id)});
    }
    return damaged;
}

std::optional<OrganizerJournalEntry> SmartOrganizerEngine::loadJournal(const QUuid& id) const {
    QFile file(m_historyFolder + QLatin1Char('/') + OrganizerJournalEntry::fileName(id));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return OrganizerJournalEntry::decode(file.readAll());
}

QList<OrganizerJournalEntry> SmartOrganizerEngine::recentJournals() const {
    const QDir folder(m_historyFolder);
    if (!folder.exists())
        return {};
    QList<OrganizerJournalEntry> entries;
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted)) {
        if (extensionOf(name).toLower() != QStringLiteral("json"))
            continue;
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        if (auto entry = OrganizerJournalEntry::decode(file.readAll()))
            entries.append(std::move(*entry));
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.timestamp > b.timestamp; });
    return entries;
}

OrganizerUndoResult SmartOrganizerEngine::undo(const QUuid& journalID) {
    auto loaded = loadJournal(journalID);
    std::optional<QString> damagedCopy;
    if (!loaded) {
        for (auto& damaged : damagedJournals())
            if (damaged.recovered.id == journalID) {
                if (damaged.recovered.rootDirectoryPath.isEmpty() || damaged.recovered.movedPairs.isEmpty())
                    throw OrganizerError(OrganizerError::organizerDomain, 404,
                                         QStringLiteral("The journal of this run is damaged past naming its folder "
                                                        "and its moves; it is kept at ")
                                             + damaged.keptAt,
                                         damaged.keptAt);
                damagedCopy = damaged.keptAt;
                loaded = std::move(damaged.recovered);
            }
    }
    if (!loaded)
        throw OrganizerError(OrganizerError::organizerDomain, 404, QStringLiteral("Journal entry not found."));
    OrganizerJournalEntry entry = std::move(*loaded);

    QSet<QString> createdByRun;
    for (const auto& pair : entry.movedPairs)
        for (const QString& folder : pair.createdFolders)
            createdByRun.insert(PathText::standardized(folder));

    OrganizerUndoResult result;
    result.journalID = entry.id;
    auto fail = [&](const OrganizerJournalEntry::MovedFilePair& pair, const QString& reason) {
        result.failedPairs.append(pair);
        result.failureReasons.append(reason);
    };
    for (auto it = entry.movedPairs.crbegin(); it != entry.movedPairs.crend(); ++it) {
        const auto& pair = *it;
        // Undo stays inside the folder the run organized.
        if (!inside(pair.currentPath, entry.rootDirectoryPath) || !inside(pair.originalPath, entry.rootDirectoryPath)) {
            fail(pair, QStringLiteral("Path lies outside the organized folder: ") + lastComponent(pair.currentPath));
            continue;
        }
        if (!occupied(pair.currentPath)) {
            // An undo that was stopped half-way already put this one back:
            // the very item the run moved is at its original place again.
            const bool back = occupied(pair.originalPath)
                && (pair.movedFingerprint ? sameItem(OrganizerFileFingerprint::capture(pair.originalPath),
                                                     *pair.movedFingerprint)
                                          : true);
            if (back) {
                result.restoredPairs.append(pair);
                continue;
            }
            fail(pair, QStringLiteral("Current file no longer exists at ") + lastComponent(pair.currentPath));
            continue;
        }
        if (occupied(pair.originalPath)) {
            // The run was ended between writing this move down and making
            // it: the very item (same file number) never left its place.
            if (pair.movedFingerprint && OrganizerFileFingerprint::capture(pair.originalPath) == pair.movedFingerprint) {
                result.restoredPairs.append(pair);
                continue;
            }
            fail(pair, QStringLiteral("Original path is already occupied: ") + lastComponent(pair.originalPath));
            continue;
        }
        // Only the very item the run moved goes back.
        if (pair.movedFingerprint && OrganizerFileFingerprint::capture(pair.currentPath) != pair.movedFingerprint) {
            fail(pair, QStringLiteral("Current file changed or was replaced after organizing: ")
                           + lastComponent(pair.currentPath));
            continue;
        }
        try {
            if (!occupied(parentOf(pair.originalPath)))
                QDir().mkpath(parentOf(pair.originalPath));
            move(pair.currentPath, pair.originalPath);
            result.restoredPairs.append(pair);
            announce(pair.currentPath, pair.originalPath, {});
        } catch (const std::exception& error) {
            // The notice goes on after the reason with its own full stop.
            QString reason = failureText(error);
            if (reason.endsWith(u'.')) reason.chop(1);
            fail(pair, reason);
        }
    }

    // Every folder the run made that the undo left empty goes, the deepest
    // first so that a year folder goes after its month folders; a folder
    // that existed before the run, or holds anything, stays (rmdir refuses
    // one that is not empty, hidden entries included).
    QStringList emptied(createdByRun.cbegin(), createdByRun.cend());
    std::sort(emptied.begin(), emptied.end(), [](const QString& a, const QString& b) {
        const qsizetype depthA = a.count(QLatin1Char('/')), depthB = b.count(QLatin1Char('/'));
        return depthA != depthB ? depthA > depthB : a < b;
    });
    for (const QString& folder : emptied)
        if (inside(folder, entry.rootDirectoryPath) && FileSystem::isDirectory(folder))
            ::rmdir(QFile::encodeName(folder).constData());

    if (damagedCopy) {
        // What was read from the damaged copy is all it can give; it stays
        // until every move named in it came back.
        if (result.failedPairs.isEmpty())
            QFile::remove(*damagedCopy);
    } else if (result.failedPairs.isEmpty()) {
        deleteJournal(entry.id);
    } else {
        entry.movedPairs = result.failedPairs;
        try {
            saveJournal(entry);
        } catch (const std::exception&) {
            // The journal on disk stays as it was.
        }
    }
    result.restoredCount = int(result.restoredPairs.size());
    result.failedCount = int(result.failedPairs.size());
    return result;
}
