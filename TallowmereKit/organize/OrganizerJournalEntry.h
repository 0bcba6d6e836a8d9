// The undo journal of one organizer run: its id (which also names the file),
// when its moves began, the root folder and every completed move in order.
// The file is one compact JSON object with "id", "timestamp" (seconds since
// 2001-01-01 UTC), "rootDirectoryPath" and "movedPairs", every "/" inside a
// string written as "\/". A pair may also carry "fingerprint" and
// "createdFolders", which readers that do not know them ignore.
#pragma once

#include "organize/OrganizerFileFingerprint.h"

#include <QByteArray>
#include <QStringList>
#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

struct OrganizerJournalEntry {
    struct MovedFilePair {
        QString originalPath;
        QString currentPath;
        // The moved item's identity ("fingerprint"), written down before the
        // move (which keeps it) and again after one to another volume: undo
        // moves back only that very item, and takes the pair as done when
        // the item never left its original place.
        std::optional<OrganizerFileFingerprint> movedFingerprint;
        // Folders this move created, outermost first ("createdFolders"):
        // the only folders an undo may remove.
        QStringList createdFolders;
        // Pairs are the same move when both paths are.
        bool operator==(const MovedFilePair& other) const {
            return originalPath == other.originalPath && currentPath == other.currentPath;
        }
    };

    QUuid id = QUuid::createUuid();
    // Seconds since 2001-01-01 00:00:00 UTC.
    double timestamp = 0;
    QString rootDirectoryPath;
    QList<MovedFilePair> movedPairs;

    bool operator==(const OrganizerJournalEntry&) const = default;

    // Seconds since 2001-01-01 00:00:00 UTC now.
    static double now();
    // The canonical upper-case text of an id, and the journal's file name.
    static QString idText(const QUuid& id);
    static QString fileName(const QUuid& id) { return idText(id) + QStringLiteral(".json"); }

    QByteArray encode() const;
    // The same bytes from pairs encoded one by one (`encodePair` of each of
    // `movedPairs`, in order): a run that adds one pair per move encodes
    // only the new pair before it rewrites the file.
    QByteArray encode(const QList<QByteArray>& encodedPairs) const;
    static QByteArray encodePair(const MovedFilePair& pair);
    // None unless all four keys are present with their types and every pair
    // has both keys; other keys are ignored.
    static std::optional<OrganizerJournalEntry> decode(const QByteArray& bytes);
    // What can still be read from a journal that does not decode (cut short,
    // overwritten in part, not JSON at all): the run `id` (from its file
    // name), its time and root folder where they can be read (else 0 and
    // empty), and every pair that is whole, in order. Never fails.
    static OrganizerJournalEntry salvage(const QByteArray& bytes, const QUuid& id);
};
