// What the Indexed Folders pane's indexing row shows, decided from the
// settings record, the engine status and the figures the application model
// derives from them: the status symbol and its colour, the waiting sentence,
// the one action button on offer and whether "Rescan" may run; plus the
// counts line and the blocked folders the pane's banner and permission row
// name. Plain values so the pane's decisions are tested without widgets.
// GUI thread (called on every status change, cheap).
#pragma once

#include "appcore/AppModel.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <optional>

struct IndexingRowState {
    enum class Tone { orange, green, secondary, accent };
    enum class Action { none, resume, indexNow, pause };

    bool pendingWork = false;
    // The power policy's reason, kept only while it is what holds indexing back.
    std::optional<QString> waitingText;
    bool batteryWait = false;
    bool healthy = false;
    bool allUnavailable = false;
    bool pauseOffered = false;
    QString symbol;
    Tone tone = Tone::accent;
    Action action = Action::none;
    bool rescanEnabled = false;
    QString rescanTooltip;

    // `unavailableCount`: how many chosen folders are missing or unreadable.
    static IndexingRowState make(const AppSettings& settings, const IndexStatus& status,
                                 const IndexBreakdown& breakdown, qsizetype unavailableCount,
                                 std::optional<double> progress);
    static IndexingRowState make(const AppModel& model);

    // The sentence for the engine's waiting reason.
    static QString waitingReason(const QString& reason);
    // "1,234 searchable · 1,300 found · 66 skipped · 2 folders need attention".
    static QString metrics(const IndexBreakdown& breakdown, const QLocale& locale = QLocale());
    // The unreadable chosen and code folders, once each, sorted.
    static QStringList blocked(const IndexStatus& status);
    // Their last path components joined with ", ".
    static QString blockedNames(const QStringList& blocked);
};
