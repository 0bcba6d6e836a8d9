// How far the user's library has come, as the browsing window tells it: a
// headline, a sentence under it, whether the library is still being built,
// and at most one action. One pure decision over the engine's status, shared
// by the welcome page and the empty feed of the media canvas. Any thread.
#pragma once

#include "appcore/IndexStatus.h"

#include <QLocale>
#include <QString>
#include <QTimeZone>
#include <optional>

struct LibraryPreparationPresentation {
    enum class Action { resumeIndexing, powerSettings };

    QString title;
    QString detail;
    bool isActivelyPreparing = false;
    std::optional<Action> primaryAction;

    bool operator==(const LibraryPreparationPresentation&) const = default;

    // The first of the twelve states whose condition holds: no folders, a
    // failed engine, paused, running or the model not ready, nothing left to
    // do, a schedule, the three known waiting reasons and any other reason,
    // pending work, and only unfinished files left. A schedule's time is
    // written in `locale`'s short time style in `zone`.
    static LibraryPreparationPresentation resolve(bool hasFolders, bool downloadReady, const IndexStatus& status,
                                                  const QLocale& locale = QLocale(),
                                                  const QTimeZone& zone = QTimeZone::systemTimeZone());
};
