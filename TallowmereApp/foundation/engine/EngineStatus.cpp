// EngineStatus: see EngineStatus.h.
#include "engine/EngineStatus.h"

namespace {

// Builds the status line from an EngineStatus copy and changes nothing in it. line() puts the
// activity text first, then adds a part for each condition that holds, and joins the parts with
// this separator. The four main counts are printed even when zero, so an idle engine with no files
// still gives two parts.
const QString separator = QStringLiteral(" \u00b7 ");

QString activityText(const EngineStatus& status) {
    using Case = EngineStatus::Activity::Case;
    const EngineStatus::Activity& a = status.activity;
    switch (a.kind) {
    case Case::indexing: {
        QString text = QStringLiteral("indexing %1 of %2").arg(a.done).arg(a.total);
        // The estimate is optional, and without it the text ends after the counts. A value of 3.6
        // prints as "about 4 s left".
        if (status.estimatedSecondsRemaining)
            text += QStringLiteral(", about %1 s left").arg(qRound64(*status.estimatedSecondsRemaining));
        return text;
    }
    case Case::finishing:
        return QStringLiteral("finishing long files %1 of %2 (%3 files)").arg(a.done).arg(a.total).arg(a.files);
    case Case::failed: return QStringLiteral("failed: ") + a.message;
    case Case::starting: return QStringLiteral("starting");
    case Case::idle: return QStringLiteral("idle");
    case Case::syncing: return QStringLiteral("syncing");
    case Case::upgrading: return QStringLiteral("upgrading the index %1%").arg(a.done);
    }
    return QString();
}

} // namespace

QString EngineStatus::line() const {
    QStringList parts{activityText(*this)};
    if (paused) parts << QStringLiteral("paused");
    if (waitingForModel) parts << QStringLiteral("waiting for the model");
    if (waitingFor) parts << QStringLiteral("backfill waits (%1)").arg(*waitingFor);
    parts << QStringLiteral("%1 files, %2 searchable, %3 pending, %4 vectors")
                 .arg(files).arg(searchable).arg(pending).arg(vectors);
    // Code indexing shows even before a file is counted: 0 files at 0 of 5 gives "code 0 files,
    // indexing 0 of 5".
    if (code.files > 0 || code.indexing)
        parts << QStringLiteral("code %1 files%2").arg(code.files).arg(
            code.indexing ? QStringLiteral(", indexing %1 of %2").arg(code.indexing->done).arg(code.indexing->total)
                          : QString());
    if (!missingRoots.isEmpty()) parts << QStringLiteral("not connected: ") + missingRoots.join(QStringLiteral(", "));
    if (!unreadableRoots.isEmpty()) parts << QStringLiteral("no access: ") + unreadableRoots.join(QStringLiteral(", "));
    return parts.join(separator);
}
