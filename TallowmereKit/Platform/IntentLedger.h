// A folder of small records, each written before a piece of work that a
// crash or a kill could leave half done (a move across file systems, a clone
// swap, a safety snapshot) and removed when the work is over. Each record
// names the process that wrote it; a record whose process no longer runs is
// a leftover that the next start finishes or undoes. Records are written
// whole (temporary file and rename), so a kill leaves one whole or none.
// Any thread; every call touches only its own record.
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

class IntentLedger {
public:
    explicit IntentLedger(QString folder) : m_folder(std::move(folder)) {}
    // The ledger "<applicationSupport>/<name>".
    static IntentLedger named(const QString& name);

    const QString& folder() const { return m_folder; }

    // Writes `record` with "pid" added; gives the record's path, or empty
    // when it could not be written (the caller goes on without one).
    QString add(QJsonObject record) const;
    // Replaces the record at `entry`; a record without "pid" gets this
    // process's. False on failure.
    bool update(const QString& entry, QJsonObject record) const;
    // Removes a record; never fails.
    static void remove(const QString& entry);

    struct Entry {
        QString path;
        QJsonObject record;
    };
    // Records of processes that have ended, oldest first. Records that cannot
    // be read as a whole (a torn write) name nothing and are removed.
    QList<Entry> leftovers() const;
    // Whether the process that wrote `record` still runs (this one counts as running).
    static bool isRunning(const QJsonObject& record);

private:
    QString m_folder;
};
