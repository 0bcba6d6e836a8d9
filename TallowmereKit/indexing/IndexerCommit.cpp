// The commit of a prepared job: the check that its files are still unread,
// embedding, and writing every file's rows and outcome in one transaction.
#include "indexing/Indexer.h"

#include "indexing/IndexerMarker.h"
#include "index/IndexSchema.h"
#include "index/IndexStore.h"
#include "index/Statement.h"
#include "Platform/FileSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

using IndexerMarker::now;
using IndexerMarker::setCommitting;

// Answers whether the file may still be written: nullopt means unread, and a value is the state to
// report instead. "removed" stands for a row that is gone; it is made up here, not read from the
// table. A null state column becomes an empty string, so a row that exists is never mistaken for a
// missing one.
std::optional<QString> Indexer::readMeanwhile(const FileRecord& file, std::optional<int> stepLower) {
    std::optional<QString> state;
    if (!stepLower) {
        // A whole file (the usual case, once per file written): its state alone.
        m_store->db().query(QStringLiteral("SELECT state FROM files WHERE id = ?"), {file.id},
                            [&](Statement& s) { state = s.text(0).value_or(QString()); });
        if (!state) return QStringLiteral("removed");
        // For a whole file even "partial" counts as read: another writer has then already stored
        // its first part, and writing it again from the start would clash with that.
        return *state == QLatin1String("pending") ? std::nullopt : state;
    }
    std::optional<QString> readTo;
    // json_extract raises an error on malformed JSON, so json_valid guards it: a broken info gives
    // NULL, and the state alone then decides.
    m_store->db().query(QStringLiteral("SELECT state, CASE WHEN json_valid(info) THEN json_extract(info, '$.read_to') "
                                       "END FROM files WHERE id = ?"),
                        {file.id}, [&](Statement& s) {
                            state = s.text(0).value_or(QString());
                            readTo = s.text(1);
                        });
    if (!state) return QStringLiteral("removed");
    // A step is unread while the file's reading has not gone past its start.
    if (*state != QLatin1String("partial") && *state != QLatin1String("pending")) return state;
    // A step whose lower is 40 is unread while read_to is 40 or less. With read_to at 60 another
    // writer has passed its start, and "partial" is returned. Text that is no number converts to 0
    // and so never passes a start.
    if (readTo && readTo->toInt() > *stepLower) return state;
    return std::nullopt;
}

// Turns the answer into an exception, so that a writer deep inside a job can give up at once.
// commit() catches it and gives the state it carries to every slot of the batch.
void Indexer::ensureUnread(const FileRecord& file, std::optional<int> stepLower) {
    if (std::optional<QString> state = readMeanwhile(file, stepLower)) throw AlreadyRead{*state};
}

void Indexer::finishUnread(const FileRecord& file, const QString& state, const std::optional<QString>& detail,
                           const QMap<QString, QString>& info) {
    // The state is looked up again only after finishPending() refuses, to say what the file has
    // become. If that look finds the file pending after all, "pending" is what gets reported.
    if (m_store->finishPending(file.id, state, detail, info)) return;
    // What the transaction wrote before this goes with it (AlreadyRead ends it).
    throw AlreadyRead{readMeanwhile(file, std::nullopt).value_or(QStringLiteral("pending"))};
}

// Writes whatever state the outcome names, not just "failed". browsable is worked out from the
// same state in the same statement, so the two columns cannot disagree. The old info is replaced
// as a whole, and a row already removed is simply not matched.
void Indexer::markFailed(std::int64_t id, const QString& state, const std::optional<QString>& detail) {
    m_store->db().run(
        QStringLiteral("UPDATE files SET state = ?, browsable = ?, detail = ?, info = ?, indexed_at = ? WHERE id = ?"),
        {state, int(IndexSchema::isBrowsable(state)), SQLValue::optional(detail), SQLValue(), now(), id});
}

// Returns a result only for a failure explained by the file being gone; the caller must then leave
// the row untouched. Outcomes with another state pass through as nullopt and are written as they
// are.
std::optional<Indexer::Result> Indexer::leftAsItWas(const FileRecord& file, const Outcome& outcome) {
    if (outcome.state != QLatin1String("failed")) return std::nullopt;
    const QString state = file.state.isEmpty() ? QStringLiteral("pending") : file.state;
    // Asked before the check on the file alone, so that a file gone together with its folder gets
    // the note about the folder.
    if (FileSystem::isMissingWithItsFolder(file.path, file.device))
        return Result{state, QStringLiteral("left as it was: its folder is missing")};
    // Renamed or moved since the sync (a download finishing, a folder being
    // tidied): the next sync finds it under its new name and it is read then;
    // deleted, the next sync removes its row. Neither is a failure to read it.
    if (FileSystem::isDefinitelyMissing(file.path))
        return Result{state, QStringLiteral("left as it was: it was renamed, moved or deleted before it was read")};
    return std::nullopt;
}

// Returns one result per file, in batch order, for a batch that must not be empty. Files decided
// during preparation are settled first, then the payload writes the rest.
std::vector<Indexer::Result> Indexer::commit(const Prepared& prepared) {
    const FileRecord& first = prepared.batch.front();
    // A step concerns a single file, so its outcome can only be in slot 0. It closes the file at
    // the step's start, keeping what earlier steps stored.
    if (prepared.step && prepared.outcomes.count(0)) {
        const Outcome& outcome = prepared.outcomes.at(0);
        // A root or folder that went away (moved, unmounted) may come back:
        // its files are read when it does, not closed or failed for good.
        if (std::optional<Result> kept = leftAsItWas(first, outcome)) return {*kept};
        setCommitting(first.path, m_store->file());
        std::vector<Result> closed{stopReading(first, prepared.step->lower, outcome.detail.value_or(outcome.state))};
        setCommitting(std::nullopt, {});
        return closed;
    }
    // Slots that neither an outcome nor a payload writer fills keep this "failed" without detail.
    std::vector<Result> results(prepared.batch.size(), Result{QStringLiteral("failed"), std::nullopt});
    for (const auto& [slot, outcome] : prepared.outcomes) {
        if (std::optional<Result> kept = leftAsItWas(prepared.batch[size_t(slot)], outcome)) {
            results[size_t(slot)] = *kept;
            continue;
        }
        markFailed(prepared.batch[size_t(slot)].id, outcome.state, outcome.detail);
        results[size_t(slot)] = Result{outcome.state, outcome.detail};
    }
    // The marker covers embedding and writing: a worker that hangs on this
    // file must be blamed on it, not on the job being read ahead.
    setCommitting(first.path, m_store->file());
    try {
        std::visit(
            [&](const auto& payload) {
                using T = std::decay_t<decltype(payload)>;
                const bool later = prepared.step.has_value();
                // The branches are chosen at compile time because each payload type has its own
                // members: with a plain if, the other branches would not compile.
                if constexpr (std::is_same_v<T, Payload::Images>) {
                    images(prepared.batch, payload.screenshot, payload.ready, results);
                } else if constexpr (std::is_same_v<T, Payload::Pdf>) {
                    results[0] = pdf(first, payload.pages, payload.read, payload.total, payload.title, later);
                } else if constexpr (std::is_same_v<T, Payload::Doc>) {
                    results[0] = doc(first, payload.chunks, payload.read, payload.total, payload.characters, later,
                                     payload.next, prepared.prompts);
                } else if constexpr (std::is_same_v<T, Payload::Audio>) {
                    results[0] = audio(first, payload.pieces, payload.duration, payload.metadata);
                } else if constexpr (std::is_same_v<T, Payload::Video>) {
                    results[0] = video(first, payload.frames, payload.sound, payload.duration);
                } else if constexpr (std::is_same_v<T, Payload::Code>) {
                    results[0] = code(first, payload, prepared.prompts);
                }
            },
            prepared.payload.value);
    } catch (const AlreadyRead& read) {
        // Another writer got there first: what it wrote stands, nothing is added.
        results = std::vector<Result>(prepared.batch.size(), Result{read.state, QStringLiteral("read meanwhile by another writer")});
    } catch (const WorkerError&) {
        // Passed on to the caller rather than charged to the file as an ordinary failure. The
        // clearing call at the end is not reached, so the committing marker still names the file.
        throw;
    } catch (const IndexerError&) {
        throw;
    } catch (const std::exception& error) {
        const QString text = QString::fromUtf8(error.what());
        if (prepared.step) {
            results = {stopReading(first, prepared.step->lower, text)};
        } else {
            for (size_t slot = 0; slot < prepared.batch.size(); ++slot) {
                // Slots with an outcome were settled above. Finishing them here would overwrite
                // their detail, or fail a file that was to be left as it was.
                if (prepared.outcomes.count(int(slot))) continue;
                m_store->finish(prepared.batch[slot].id, QStringLiteral("failed"), text, {});
                results[slot] = Result{QStringLiteral("failed"), text};
            }
        }
    }
    setCommitting(std::nullopt, {});
    return results;
}

// Books the time against the amount of work in the payload's own unit: images, pages, chunks,
// seconds of sound or video, or stretches of code.
void Indexer::measure(const Prepared& prepared, double seconds) {
    std::visit(
        [&](const auto& payload) {
            using T = std::decay_t<decltype(payload)>;
            if constexpr (std::is_same_v<T, Payload::Images>) {
                m_measured.add(payload.screenshot ? QStringLiteral("screenshot") : QStringLiteral("image"),
                               double(payload.ready.size()), seconds);
            } else if constexpr (std::is_same_v<T, Payload::Pdf>) {
                m_measured.add(QStringLiteral("pdfPage"), double(payload.pages.size()), seconds);
            } else if constexpr (std::is_same_v<T, Payload::Doc>) {
                // Counts the pieces that have a prompt, not all chunks; with none, there is no
                // amount to set the time against, so nothing is added.
                const size_t withWords = prepared.prompts.pieces.size();
                if (withWords > 0) m_measured.add(QStringLiteral("docChunk"), double(withWords), seconds);
            } else if constexpr (std::is_same_v<T, Payload::Audio>) {
                m_measured.add(QStringLiteral("audioSecond"), payload.duration, seconds);
            } else if constexpr (std::is_same_v<T, Payload::Video>) {
                m_measured.add(QStringLiteral("videoSecond"), payload.duration, seconds);
            } else if constexpr (std::is_same_v<T, Payload::Code>) {
                m_measured.add(QStringLiteral("codeStretch"), double(payload.pieces.size()), seconds);
            }
        },
        prepared.payload.value);
}

// Closes a long file as "done" at the last place read. With place 40 in a PDF, the stored detail
// says "read to page 40, not after: ..." and the returned note "stopped before page 41: ...".
Indexer::Result Indexer::stopReading(const FileRecord& file, int place, const QString& reason) {
    QMap<QString, QString> info = m_store->info(file.id);
    // These keys tell finishLongFiles() where to go on, which a closed file no longer needs. The
    // info is loaded first and written back, so its other keys survive.
    info.remove(QStringLiteral("read_to"));
    info.remove(QStringLiteral("read_end"));
    info.remove(QStringLiteral("read_total"));
    info.remove(QStringLiteral("read_byte"));
    info.remove(QStringLiteral("read_codec"));
    // Attempts charged so far end with this reading; left in, they would count towards the limit
    // in leftOut() if the file were read again.
    info.remove(QStringLiteral("attempts"));
    const QString unit = file.kind == FileKind::pdf ? QStringLiteral("page") : QStringLiteral("chunk");
    m_store->finish(file.id, QStringLiteral("done"),
                    QStringLiteral("read to ") + unit + QLatin1Char(' ') + QString::number(place)
                        + QStringLiteral(", not after: ") + reason,
                    info);
    return Result{QStringLiteral("done"), QStringLiteral("stopped before ") + unit + QLatin1Char(' ')
                                               + QString::number(place + 1) + QStringLiteral(": ") + reason};
}
