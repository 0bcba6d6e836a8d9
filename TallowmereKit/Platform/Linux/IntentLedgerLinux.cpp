// IntentLedger on Linux: records are JSON files named by a random id; a
// process counts as running while kill(pid, 0) finds it.
#include "Platform/IntentLedger.h"

#include "Platform/AppPaths.h"
#include "Platform/FileSystem.h"
#include "Platform/WriteReplacing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QUuid>
#include <QDateTime>

#include <algorithm>
#include <cerrno>
#include <signal.h>
#include <unistd.h>

// Keeps a folder of small JSON records, each stamped with the id of the process that owns it. A
// record is written through add or update and dropped with remove once its work is over. One whose
// process has died stays on disk, and leftovers returns it to a later run. The stored pid is what
// links the two halves: without it a record counts as abandoned.
IntentLedger IntentLedger::named(const QString& name) {
    return IntentLedger(AppPaths::applicationSupport() + QLatin1Char('/') + name);
}

QString IntentLedger::add(QJsonObject record) const {
    const QString entry = m_folder + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces);
    record.insert(QStringLiteral("pid"), qint64(::getpid()));
    // The caller needs the returned path for update and remove; an empty one means nothing was
    // recorded.
    return update(entry, std::move(record)) ? entry : QString();
}

bool IntentLedger::update(const QString& entry, QJsonObject record) const {
    // A pid already in the record is kept, so rewriting another process's record does not change
    // its owner.
    if (!record.contains(QStringLiteral("pid"))) record.insert(QStringLiteral("pid"), qint64(::getpid()));
    try {
        // The records name the user's files: only the owner may read them.
        FileSystem::createPrivateFolder(m_folder);
        writeReplacing(QJsonDocument(record).toJson(QJsonDocument::Compact), entry, 0600, true);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void IntentLedger::remove(const QString& entry) {
    if (!entry.isEmpty()) ::unlink(QFile::encodeName(entry).constData());
}

bool IntentLedger::isRunning(const QJsonObject& record) {
    const qint64 pid = record.value(QStringLiteral("pid")).toInteger();
    // kill() takes 0 and negative ids as process groups, so they must not reach it. A missing pid
    // reads as 0 and ends here too.
    if (pid <= 0) return false;
    if (pid == ::getpid()) return true;
    // EPERM means the process exists but belongs to another user.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

QList<IntentLedger::Entry> IntentLedger::leftovers() const {
    QList<Entry> entries;
    QList<std::pair<qint64, Entry>> dated;
    const QDir folder(m_folder);
    // Hidden names are records still being written (or torn by a kill).
    for (const QFileInfo& info : folder.entryInfoList(QDir::Files | QDir::NoDotAndDotDot)) {
        QFile file(info.filePath());
        // Oversized or unreadable files are passed over but stay on disk; unlike them, broken JSON
        // is deleted below.
        if (info.size() > 65536 || !file.open(QIODevice::ReadOnly)) continue;
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
        if (error.error != QJsonParseError::NoError || !document.isObject()) {
            remove(info.filePath());
            continue;
        }
        if (isRunning(document.object())) continue;
        dated.append({info.lastModified().toMSecsSinceEpoch(), {info.filePath(), document.object()}});
    }
    // Leftover hidden temporaries of the records themselves go too.
    for (const QFileInfo& info : folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot))
        if (info.fileName().startsWith(QLatin1Char('.')) && info.lastModified().secsTo(QDateTime::currentDateTime()) > 3600)
            remove(info.filePath());
    // Oldest first by last write; equal times keep the folder listing's order.
    std::stable_sort(dated.begin(), dated.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [when, entry] : dated) entries.append(std::move(entry));
    return entries;
}
