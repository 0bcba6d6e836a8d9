// Engine: the index service's events, one JSON object per line of its
// standard output, turned into status changes, log lines and searcher
// refreshes. Runs on the index queue, one event at a time, in line order.
// A value of the wrong JSON type never fails an event: it reads as the
// field's default.
#include "engine/Engine.h"

#include "Platform/AppPaths.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

// Gives a value only for numbers that are whole. A float such as 3.0 counts as 3, while 3.5, text
// or a missing key gives nullopt, so callers can tell an absent field from a real 0.
std::optional<std::int64_t> integerField(const json& event, const char* key) {
    const auto it = event.find(key);
    if (it == event.end()) return std::nullopt;
    if (it->is_number_integer()) return it->get<std::int64_t>();
    if (it->is_number_unsigned()) return std::int64_t(std::min<std::uint64_t>(it->get<std::uint64_t>(), INT64_MAX));
    if (it->is_number_float()) {
        const double value = it->get<double>();
        // The bound lies just under the largest 64-bit integer, about 9.22e18. Converting a larger
        // double would be undefined behaviour, so the range is tested first.
        if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 9.2e18) return std::int64_t(value);
    }
    return std::nullopt;
}

std::int64_t integer(const json& event, const char* key) { return integerField(event, key).value_or(0); }

// Accepts integers as well as floats, so "seconds": 3 reads as 3.0.
std::optional<double> numberField(const json& event, const char* key) {
    const auto it = event.find(key);
    if (it == event.end() || !it->is_number()) return std::nullopt;
    return it->get<double>();
}

// Only a JSON true counts; 1 and "true" read as false.
bool boolean(const json& event, const char* key) {
    const auto it = event.find(key);
    return it != event.end() && it->is_boolean() && it->get<bool>();
}

std::optional<QString> text(const json& event, const char* key) {
    const auto it = event.find(key);
    if (it == event.end() || !it->is_string()) return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

// One element that isn't a string empties the whole list, so callers get either the complete list
// or none of it.
QStringList textList(const json& event, const char* key) {
    const auto it = event.find(key);
    QStringList list;
    if (it == event.end() || !it->is_array()) return list;
    for (const json& element : *it) {
        if (!element.is_string()) return {};
        list << QString::fromStdString(element.get<std::string>());
    }
    return list;
}

// Shortens the home folder for log lines. The slash in the test keeps a sibling whose name merely
// begins like the home folder from being shortened.
QString abbreviated(QString path) {
    const QString home = AppPaths::home();
    if (!home.isEmpty() && (path == home || path.startsWith(home + QLatin1Char('/'))))
        path = QLatin1Char('~') + path.mid(home.size());
    return path;
}

QString pathList(const QStringList& paths) {
    QStringList quoted;
    for (const QString& path : paths) quoted << QLatin1Char('"') + abbreviated(path) + QLatin1Char('"');
    return QLatin1Char('[') + quoted.join(QStringLiteral(", ")) + QLatin1Char(']');
}

const QString dot = QStringLiteral(" \u00b7 ");

// Fields that are absent print as 0: with 2 added, 1 removed and 40 ms, the line reads "sync: 2
// new · 0 changed · 0 moved · 1 removed · 0 unchanged in 40 ms".
QString syncLine(const QString& prefix, const json& event) {
    return prefix + QString::number(integer(event, "added")) + QStringLiteral(" new") + dot
        + QString::number(integer(event, "changed")) + QStringLiteral(" changed") + dot
        + QString::number(integer(event, "moved")) + QStringLiteral(" moved") + dot
        + QString::number(integer(event, "removed")) + QStringLiteral(" removed") + dot
        + QString::number(integer(event, "unchanged")) + QStringLiteral(" unchanged in ")
        + QString::number(integer(event, "ms")) + QStringLiteral(" ms");
}

// The "states" entries sorted by name: "3 done · 1 failed".
QString statesText(const json& event) {
    const auto it = event.find("states");
    if (it == event.end() || !it->is_object()) return QString();
    std::vector<std::pair<QString, std::int64_t>> entries;
    for (const auto& [name, value] : it->items()) {
        // Wrapping the bare value in an object lets integer() apply its usual rules to it, so a
        // count of the wrong type shows as 0 instead of throwing.
        json holder{{"n", value}};
        entries.emplace_back(QString::fromStdString(name), integer(holder, "n"));
    }
    std::sort(entries.begin(), entries.end());
    QStringList parts;
    for (const auto& [name, count] : entries) parts << QStringLiteral("%1 %2").arg(count).arg(name);
    return parts.join(dot);
}

} // namespace

// Each group is applied only if its leading key, "files" or "code_files", holds a whole number; an
// event without it leaves that group's figures alone. Once the key is there, the group is replaced
// as a whole, and its other absent fields become 0. An event sender must therefore give all counts
// of a group or none.
void Engine::applyCounts(const json& event) {
    if (const auto files = integerField(event, "files")) {
        update([&](EngineStatus& s) {
            s.files = *files;
            s.searchable = integer(event, "searchable");
            s.pending = integer(event, "pending");
            s.failed = integer(event, "failed");
            s.skipped = integer(event, "skipped");
            s.vectors = integer(event, "vectors");
            s.unfinished = integer(event, "unfinished");
        });
    }
    if (const auto files = integerField(event, "code_files")) {
        update([&](EngineStatus& s) {
            s.code.files = *files;
            s.code.searchable = integer(event, "code_searchable");
            s.code.pending = integer(event, "code_pending");
            s.code.vectors = integer(event, "code_vectors");
        });
    }
}

// A "moved" event's pairs; a pair that is not two absolute paths is passed
// over, the others still count.
void Engine::reportMoves(const json& event) {
    const auto it = event.find("moves");
    if (it == event.end() || !it->is_array()) return;
    MovedPaths moves;
    for (const json& pair : *it) {
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) continue;
        QString from = QString::fromStdString(pair[0].get<std::string>());
        QString to = QString::fromStdString(pair[1].get<std::string>());
        // Pairs whose two paths are equal are dropped as well, so the listener sees only real
        // moves, in the order of the event.
        if (!from.startsWith(QLatin1Char('/')) || !to.startsWith(QLatin1Char('/')) || from == to) continue;
        moves.emplace_back(std::move(from), std::move(to));
    }
    if (moves.empty()) return;
    // Copied under the lock and called after it is released, so a listener may call engine methods
    // that take m_lock. It runs here on the index queue, and the next event waits until it
    // returns.
    std::function<void(const MovedPaths&)> listener;
    {
        std::lock_guard guard(m_lock);
        listener = m_onIndexMovedFiles;
    }
    if (listener) listener(moves);
}

// The helper converts an index of an older schema as it opens it, before its
// first sync: the activity shows how far it is (the main index's; the code
// index's is only logged), and goes on to the sync's "syncing" when it is
// done. A failed conversion says so; the helper's fatal error that follows
// keeps that activity.
void Engine::reportUpgrade(const json& event, bool code) {
    const QString stage = text(event, "stage").value_or(QString());
    const QString which = code ? QStringLiteral("the code index") : QStringLiteral("the index");
    if (stage == QLatin1String("started"))
        log(QStringLiteral("indexer: converting %1 from version %2 to %3")
                .arg(which)
                .arg(integer(event, "from"))
                .arg(integer(event, "to")));
    else if (stage == QLatin1String("finished"))
        log(QStringLiteral("indexer: %1 is at version %2 (converted in %3 s)")
                .arg(which)
                .arg(integer(event, "to"))
                .arg(numberField(event, "seconds").value_or(0), 0, 'f', 1));
    else if (stage == QLatin1String("failed"))
        log(QStringLiteral("indexer: ") + text(event, "message").value_or(QStringLiteral("the upgrade failed")));
    // The status has one upgrade activity, and it stands for the main index, so a code index
    // conversion ends here after its log line.
    if (code) return;
    using Activity = EngineStatus::Activity;
    // A missing fraction reads as 0 and one out of range is clamped, so the percentage stays
    // between 0 and 100. The cast cuts off decimals: 0.426 becomes 42.
    const double done = std::clamp(numberField(event, "done").value_or(0), 0.0, 1.0);
    update([&](EngineStatus& s) {
        if (stage == QLatin1String("finished")) s.activity = Activity::syncing();
        else if (stage == QLatin1String("failed")) s.activity = Activity::failed(QStringLiteral("Couldn't upgrade the index"));
        else s.activity = Activity::upgrading(std::int64_t(done * 100));
    });
}

void Engine::handle(const json& event) {
    // Tested before the code flag, so moves in either index reach the same listener. Below the
    // flag test, a code move would go to handleCode(), which has no case for it.
    if (text(event, "event") == QStringLiteral("moved")) {
        reportMoves(event);
        return;
    }
    if (boolean(event, "code")) {
        handleCode(event);
        return;
    }
    const std::optional<QString> name = text(event, "event");
    if (!name) return;
    using Activity = EngineStatus::Activity;
    using Case = Activity::Case;

    if (*name == QLatin1String("sync")) {
        const std::optional<double> started = numberField(event, "started");
        // Only a sync that began at or after the request satisfies it. With a request at 100.0, a
        // sync started at 99.5 may have missed the change and leaves the wish standing; one
        // started at 100.2 clears it.
        if (m_syncWantedAt && started && *m_syncWantedAt <= *started) m_syncWantedAt.reset();
        applyCounts(event);
        const std::int64_t fresh = integer(event, "new");
        const std::int64_t pending = integer(event, "pending");
        // New files switch the activity to indexing at 0 of that number. With none new but some
        // pending, the activity is left for later events to set.
        if (fresh >= 1) {
            update([fresh](EngineStatus& s) { s.activity = Activity::indexing(0, fresh); });
        } else if (pending == 0) {
            update([](EngineStatus& s) {
                // Only starting and syncing end here, so a sync with nothing to do doesn't wipe
                // out a failure or other activity.
                if (s.activity.is(Case::starting) || s.activity.is(Case::syncing)) s.activity = Activity::idle();
            });
        }
        log(syncLine(QStringLiteral("sync: "), event));
    } else if (*name == QLatin1String("file")) {
        const std::int64_t done = integer(event, "done");
        const std::int64_t total = integer(event, "total");
        const double moment = now();
        // The first file event of a pass sets the baseline for time and count. Files finished
        // before it are left out of the rate, and an "idle" or "waiting" event clears the baseline
        // for the next pass.
        if (!m_indexingPassStarted) {
            m_indexingPassStarted = moment;
            m_indexingPassDone = done;
        }
        const double elapsed = moment - *m_indexingPassStarted;
        // In the first second the rate is taken as 8 files per second, since so short a span says
        // little. If a pass first seen at 10 done reaches 30 of 100 after 10 s, the rate is 20 /
        // 10 = 2 and the estimate 70 / 2 = 35 s. Counting at least one file and at least 0.5 per
        // second keeps a stalled pass finite: those 70 files then show 140 s at most.
        const double rate = elapsed > 1 ? double(std::max<std::int64_t>(done - m_indexingPassDone, 1)) / elapsed : 8.0;
        const double estimate = double(std::max<std::int64_t>(total - done, 0)) / std::max(rate, 0.5);
        update([&](EngineStatus& s) {
            s.activity = Activity::indexing(done, total);
            s.estimatedSecondsRemaining = estimate;
        });
        // Only files marked new get a line of their own; the others show up in the summary's
        // totals.
        if (boolean(event, "new"))
            if (const std::optional<QString> path = text(event, "path"))
                log(QStringLiteral("index: %1 %2 in %3 s")
                        .arg(QFileInfo(*path).fileName(), text(event, "state").value_or(QStringLiteral("?")))
                        .arg(numberField(event, "seconds").value_or(0), 0, 'f', 2));
        refreshSearcher(false);
    } else if (*name == QLatin1String("rest")) {
        const std::int64_t done = integer(event, "done"), total = integer(event, "total"), files = integer(event, "files");
        update([&](EngineStatus& s) { s.activity = Activity::finishing(done, total, files); });
        refreshSearcher(false);
    } else if (*name == QLatin1String("summary")) {
        // "rest" wins over "new" if both are set, and an event with neither is backfill.
        const QString kind = boolean(event, "rest") ? QStringLiteral("the rest of long files")
            : boolean(event, "new")                 ? QStringLiteral("new files")
                                                    : QStringLiteral("backfill");
        log(QStringLiteral("index: %1: %2 in %3 ms").arg(kind, statesText(event)).arg(integer(event, "ms")));
    } else if (*name == QLatin1String("idle") || *name == QLatin1String("waiting")) {
        const bool waiting = *name == QLatin1String("waiting");
        // Both events end the pass, so the next file event starts a fresh rate. Kept values would
        // count the pause as working time and stretch the estimate.
        m_indexingPassStarted.reset();
        m_indexingPassDone = 0;
        applyCounts(event);
        update([waiting](EngineStatus& s) {
            s.activity = Activity::idle();
            s.estimatedSecondsRemaining.reset();
            // Set here and never cleared by "idle"; modelArrived() takes it back.
            if (waiting) s.waitingForModel = true;
        });
        if (waiting) log(QStringLiteral("indexer: waiting for the model to download"));
        else refreshSearcher(true);
    } else if (*name == QLatin1String("missing")) {
        const QStringList folders = textList(event, "folders");
        const QStringList unreadable = textList(event, "unreadable");
        // Both lists are replaced on each event, so an event with empty lists clears earlier
        // warnings. It logs nothing in that case.
        update([&](EngineStatus& s) {
            s.missingRoots = folders;
            s.unreadableRoots = unreadable;
        });
        if (!folders.isEmpty()) log(QStringLiteral("indexer: not connected: ") + pathList(folders));
        if (!unreadable.isEmpty()) log(QStringLiteral("indexer: no access: ") + pathList(unreadable));
    } else if (*name == QLatin1String("stopped")) {
        log(QStringLiteral("indexer: skipped ") + abbreviated(text(event, "path").value_or(QStringLiteral("?")))
            + QStringLiteral(": it ") + text(event, "why").value_or(QString()));
    } else if (*name == QLatin1String("rescan")) {
        log(QStringLiteral("indexer: reading %1 files again that Tallowmere reads better now (scans' words, SVGs)")
                .arg(integer(event, "files")));
    } else if (*name == QLatin1String("pruned")) {
        log(QStringLiteral("indexer: %1 files under folders no longer chosen left the index").arg(integer(event, "files")));
    } else if (*name == QLatin1String("retry")) {
        // The counts are applied so that the status stays current between attempts. The activity
        // isn't touched, as a retry is not yet a failure.
        applyCounts(event);
        log(QStringLiteral("indexer: the embedding worker did not start (%1); trying again in %2 s (attempt %3 of %4)")
                .arg(text(event, "message").value_or(QStringLiteral("?")))
                .arg(numberField(event, "seconds").value_or(0), 0, 'f', 0)
                .arg(integer(event, "attempt"))
                .arg(integer(event, "attempts")));
    } else if (*name == QLatin1String("upgrade")) {
        reportUpgrade(event, false);
    } else if (*name == QLatin1String("reindex")) {
        log(QStringLiteral("indexer: the model or settings changed, indexing everything again (was: %1)")
                .arg(text(event, "from").value_or(QStringLiteral("?"))));
    } else if (*name == QLatin1String("error")) {
        log(QStringLiteral("indexer: ") + text(event, "message").value_or(QStringLiteral("error")));
        // Errors that aren't fatal are only logged. A fatal one sets the general text unless a
        // failure is already shown, which keeps the more exact message of a failed upgrade.
        if (boolean(event, "fatal"))
            update([](EngineStatus& s) {
                if (!s.activity.is(Case::failed)) s.activity = Activity::failed(QStringLiteral("Indexing stopped"));
            });
    }
}

// Takes the events flagged as code, which report into the status's code group. They don't touch
// m_syncWantedAt or the indexing rate, so those follow the main index alone.
void Engine::handleCode(const json& event) {
    const std::optional<QString> name = text(event, "event");
    if (!name) return;
    if (*name == QLatin1String("sync")) {
        // A code sync's counts are the code index's alone: only the code
        // group is applied, so they never overwrite the main index's counts.
        json codeCounts = json::object();
        // Only keys present are copied. Adding missing ones as 0 would make applyCounts() take
        // "code_files" as reported and reset the group.
        for (const char* key : {"code_files", "code_searchable", "code_pending", "code_vectors"})
            if (event.contains(key)) codeCounts[key] = event[key];
        applyCounts(codeCounts);
        const std::int64_t fresh = integer(event, "new");
        // Progress starts at 0 of the new files only if the event reports nothing pending; an
        // absent "pending" reads as 0 too.
        if (fresh >= 1 && integer(event, "pending") == 0)
            update([fresh](EngineStatus& s) { s.code.indexing = EngineStatus::Progress{0, fresh}; });
        log(syncLine(QStringLiteral("code sync: "), event));
    } else if (*name == QLatin1String("file")) {
        const std::int64_t done = integer(event, "done"), total = integer(event, "total");
        update([&](EngineStatus& s) { s.code.indexing = EngineStatus::Progress{done, total}; });
        refreshCodeSearcher(false);
    } else if (*name == QLatin1String("summary")) {
        log(QStringLiteral("index: code: %1 in %2 ms").arg(statesText(event)).arg(integer(event, "ms")));
        // The code group has no idle event here, so its summary ends the progress display, and the
        // searcher refresh that follows passes true as the main index's "idle" does.
        update([](EngineStatus& s) { s.code.indexing.reset(); });
        refreshCodeSearcher(true);
    } else if (*name == QLatin1String("missing")) {
        const QStringList folders = textList(event, "folders");
        const QStringList unreadable = textList(event, "unreadable");
        update([&](EngineStatus& s) {
            s.code.missingRoots = folders;
            s.code.unreadableRoots = unreadable;
        });
        if (!folders.isEmpty()) log(QStringLiteral("indexer: code folders not connected: ") + pathList(folders));
        if (!unreadable.isEmpty()) log(QStringLiteral("indexer: no access to code folders: ") + pathList(unreadable));
    } else if (*name == QLatin1String("stopped")) {
        log(QStringLiteral("indexer: skipped ") + abbreviated(text(event, "path").value_or(QStringLiteral("?")))
            + QStringLiteral(": it ") + text(event, "why").value_or(QString()));
    } else if (*name == QLatin1String("pruned")) {
        log(QStringLiteral("indexer: %1 files under code folders no longer chosen left the code index")
                .arg(integer(event, "files")));
    } else if (*name == QLatin1String("upgrade")) {
        reportUpgrade(event, true);
    } else if (*name == QLatin1String("reindex")) {
        log(QStringLiteral("indexer: the model changed, the code index starts over"));
    } else if (*name == QLatin1String("error")) {
        log(QStringLiteral("indexer: code: ") + text(event, "message").value_or(QStringLiteral("error")));
        // The code group has no activity of its own in this handler, so a fatal code error is
        // shown in the engine's shared activity.
        if (boolean(event, "fatal"))
            update([](EngineStatus& s) {
                s.activity = EngineStatus::Activity::failed(QStringLiteral("Indexing stopped"));
            });
    }
}
