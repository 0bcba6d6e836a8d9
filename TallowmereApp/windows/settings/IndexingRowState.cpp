// IndexingRowState: the indexing row's decisions, first matching rule wins.
#include "settings/IndexingRowState.h"

#include "Platform/PathText.h"
#include "Platform/StringTable.h"

#include <algorithm>

// Turns the engine's status into what the row displays, without touching widgets. The four-value
// make() does the deciding: it first derives flags such as waitingText, batteryWait and
// pauseOffered, then picks the symbol, the action and the rescan state from them, so the flags
// have to be filled in that order. The overload taking the model just feeds it. The remaining
// functions are independent helpers that turn a waiting reason, the counts or the blocked folders
// into text.
IndexingRowState IndexingRowState::make(const AppSettings& settings, const IndexStatus& status,
                                        const IndexBreakdown& breakdown, qsizetype unavailableCount,
                                        std::optional<double> progress)
{
    IndexingRowState row;
    row.pendingWork = status.pending > 0 || status.unfinished > 0 || status.code.pending > 0;
    // A reason survives only with work pending, no user pause and no hold in force. The tests
    // further down can therefore read an empty waitingText as "the power policy is not what stops
    // us".
    if (!status.paused && !status.heldUntil && row.pendingWork) row.waitingText = status.waitingFor;
    row.batteryWait = row.waitingText == QStringLiteral("on battery");
    row.healthy = breakdown.isSearchableHealthy && breakdown.isFoldersHealthy;
    const bool hasRoots = !settings.roots.isEmpty();
    // hasRoots matters here: with no folders chosen, 0 unavailable out of 0 would otherwise count
    // as all unavailable. Three folders with three unavailable gives true, with two gives false.
    row.allUnavailable = hasRoots && unavailableCount == settings.roots.size();
    // A reported progress is enough to offer Pause, even under a hold. Without it there must be
    // pending work that neither a waiting reason nor a hold is stopping.
    row.pauseOffered = hasRoots && !row.allUnavailable
                       && (progress.has_value() || (row.pendingWork && !row.waitingText && !status.heldUntil));

    auto show = [&row](const char* symbol, Tone tone) {
        row.symbol = QString::fromLatin1(symbol);
        row.tone = tone;
    };
    // Order decides. A healthy index shows the green check mark even while paused, and the test
    // for a missing waitingText has to stay ahead of the branches that dereference it.
    if (row.allUnavailable) show("exclamationmark.triangle.fill", Tone::orange);
    else if (row.healthy) show("checkmark.circle.fill", Tone::green);
    else if (status.paused) show("pause.circle.fill", Tone::secondary);
    else if (row.batteryWait) show("bolt.slash.fill", Tone::orange);
    else if (!row.waitingText) show("arrow.triangle.2.circlepath", Tone::accent);
    else if (*row.waitingText == u"Low Power Mode") show("bolt.slash.fill", Tone::orange);
    else if (*row.waitingText == u"Mac is warm") show("thermometer.medium", Tone::orange);
    else show("arrow.triangle.2.circlepath", Tone::orange);

    // Chosen apart from the symbol, so a paused healthy index shows the check mark and still
    // offers Resume. Index Now beats Pause when both apply, as when progress is reported during a
    // battery wait.
    if (status.paused) row.action = Action::resume;
    else if (row.batteryWait) row.action = Action::indexNow;
    else if (row.pauseOffered) row.action = Action::pause;

    row.rescanEnabled = hasRoots && !status.paused;
    row.rescanTooltip = StringTable::localized(status.paused ? QStringLiteral("Resume indexing to rescan folders")
                                                             : QStringLiteral("Rescan all indexed folders"));
    return row;
}

IndexingRowState IndexingRowState::make(const AppModel& model)
{
    return make(model.settings(), model.status(), model.indexBreakdown(), model.unavailableRoots().size(),
                model.progress());
}

QString IndexingRowState::waitingReason(const QString& reason)
{
    // These comparisons use the engine's raw reason, so they must match its wording exactly and
    // run before any translation. An unknown reason falls through to the generic sentence.
    if (reason == u"on battery")
        return StringTable::localized(
            QStringLiteral("Waiting for power. Index Now runs this pass on battery, or allow it in AI Engine."));
    if (reason == u"Low Power Mode") return StringTable::localized(QStringLiteral("Paused while Low Power Mode is on."));
    if (reason == u"Mac is warm") return StringTable::localized(QStringLiteral("Paused until your Mac cools down."));
    return StringTable::formatted(QStringLiteral("Waiting (%@)."), {StringTable::localized(reason)});
}

QString IndexingRowState::metrics(const IndexBreakdown& breakdown, const QLocale& locale)
{
    QStringList parts{
        StringTable::formatted(QStringLiteral("%@ searchable"), {locale.toString(breakdown.searchableFiles)}),
        StringTable::formatted(QStringLiteral("%@ found"), {locale.toString(breakdown.discoveredFiles)})};
    if (breakdown.skippedFiles > 0)
        parts << StringTable::formatted(QStringLiteral("%@ skipped"), {locale.toString(breakdown.skippedFiles)});
    if (breakdown.attentionFolders > 0)
        parts << StringTable::formatted(QStringLiteral("%lld folders need attention"), {breakdown.attentionFolders});
    return parts.join(QStringLiteral(" \u00B7 "));
}

QStringList IndexingRowState::blocked(const IndexStatus& status)
{
    QStringList paths = status.unreadableRoots + status.code.unreadableRoots;
    std::sort(paths.begin(), paths.end());
    // std::unique drops only neighbouring duplicates, which is why the sort comes first: b, a and
    // a become a, a, b and then a, b.
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    return paths;
}

QString IndexingRowState::blockedNames(const QStringList& blocked)
{
    QStringList names;
    // Names are not made unique again: /x/Docs and /y/Docs give "Docs, Docs".
    for (const QString& path : blocked) names << PathText::lastComponent(path);
    return names.join(QStringLiteral(", "));
}
