// Carries out organizer plans and undoes them. Before anything moves every
// selected file and sidecar is checked to be the very item that was scanned;
// the check is repeated just before each move, every move refuses to replace
// anything, and the run's journal (one JSON file per run in the history
// folder) is rewritten atomically after every move. A failure half-way rolls
// back at once. Each move is suppressed for the watchers first and announced
// with didMoveOrRenameFile afterwards; a run also tells its caller's
// observer of each move as it happens. Runs synchronously on the calling
// thread; callers must not run two operations on the same files at once.
#pragma once

#include "organize/OrganizerJournalEntry.h"
#include "organize/OrganizerPlan.h"
#include "organize/OrganizerUndoResult.h"

#include <functional>
#include <optional>

class NotificationCenter;
class SafeSpecManager;

class SmartOrganizerEngine {
public:
    // History folder: "OrganizerHistory" inside `supportDirectory`, or
    // $XDG_DATA_HOME/Tallowmere/OrganizerHistory without one. It is created
    // here; a failure is ignored (journal writes then fail and report).
    explicit SmartOrganizerEngine(const std::optional<QString>& supportDirectory = std::nullopt);
    SmartOrganizerEngine(const std::optional<QString>& supportDirectory, SafeSpecManager& safeSpec,
                         NotificationCenter& center);

    static SmartOrganizerEngine& shared();

    // Told of every move a run makes on the disk, in order, on the calling
    // thread: its moves and those its rollback puts back, whether the run
    // ends whole or fails (an undo reports its moves in its result).
    using MoveObserver = std::function<void(const QString& from, const QString& to)>;

    const QString& historyFolder() const { return m_historyFolder; }

    // Moves the plan's selected actions with their sidecars; returns the
    // run's journal. Throws OrganizerError (a refused move or folder in the
    // file domain, in plain words) or the journal write error on the first
    // failure, after rolling back what had moved; when some moves could not
    // be taken back the error is an OrganizerError that counts them
    // (movesLeft) and the run stays in the history for its undo.
    OrganizerJournalEntry execute(const OrganizerPlan& plan, const MoveObserver& moved = {});

    // Every readable journal, newest first; never fails.
    QList<OrganizerJournalEntry> recentJournals() const;
    std::optional<OrganizerJournalEntry> loadJournal(const QUuid& id) const;

    // A journal that no longer decodes, kept aside as "<ID>.json.damaged",
    // with what could still be read from it (OrganizerJournalEntry::salvage).
    struct DamagedJournal {
        QString keptAt;
        OrganizerJournalEntry recovered;
    };
    // Sets every journal that does not decode aside (once) and lists all
    // those set aside, oldest file first; never fails.
    QList<DamagedJournal> damagedJournals() const;

    // Moves a run's files back as far as possible; a damaged journal's run
    // as far as its readable moves go (its copy goes once all came back).
    // Throws OrganizerError ("SmartOrganizer", 404) only when the journal
    // cannot be loaded, or is damaged past naming its folder or any move.
    OrganizerUndoResult undo(const QUuid& journalID);

    // The seconds a path stays suppressed for the watchers around a move.
    static constexpr double suppressionSeconds = 30.0;

private:
    void verifyScannedIdentity(const QString& path, const std::optional<OrganizerFileFingerprint>& expected,
                               const QString& role) const;
    void saveJournal(const OrganizerJournalEntry& entry) const;
    // Journal temporaries a killed process left behind (".<ID>.json.XXXXXX").
    void removeAbandonedTemporaries() const;
    void writeJournal(const QUuid& id, const QByteArray& bytes) const;
    QString damagedPath(const QUuid& id) const;
    void deleteJournal(const QUuid& id) const;
    // Moves back what it can, latest first; returns the moves left in place.
    int rollback(OrganizerJournalEntry& entry, const MoveObserver& moved);
    // Suppresses the target, moves without replacing (OrganizerError on failure).
    void move(const QString& from, const QString& to);
    // Posts didMoveOrRenameFile, then tells `moved`.
    void announce(const QString& from, const QString& to, const MoveObserver& moved);

    QString m_historyFolder;
    SafeSpecManager& m_safeSpec;
    NotificationCenter& m_center;
};
