// LibraryPreparationPresentation: see LibraryPreparationPresentation.h.
#include "studio/canvas/LibraryPreparationPresentation.h"

#include "components/StringTable.h"

#include <QDateTime>

namespace {

LibraryPreparationPresentation preparing()
{
    return {say("Preparing your library"),
            say("Real files will appear here as they become searchable. You can keep using your computer while "
                "Tallow works."),
            true, std::nullopt};
}

LibraryPreparationPresentation ready()
{
    return {say("Your folders are ready"),
            say("No searchable files are available in this view yet. Add a folder with photos, videos, documents, "
                "or audio to get started."),
            false, std::nullopt};
}

} // namespace

LibraryPreparationPresentation LibraryPreparationPresentation::resolve(bool hasFolders, bool downloadReady,
                                                                       const IndexStatus& status,
                                                                       const QLocale& locale, const QTimeZone& zone)
{
    using Kind = IndexActivity::Kind;
    if (!hasFolders)
        return {say("Your files, easier to find"),
                say("Add your folders once. Then find files by their name or by what you remember about them."),
                false, std::nullopt};
    if (status.activity.kind == Kind::failed)
        return {say("Your library needs attention"), say("Review your folder settings to see what needs attention."),
                false, std::nullopt};
    if (status.paused)
        return {say("Indexing is paused"),
                say("Resume indexing to make more files searchable. Your chosen folders are saved."), false,
                Action::resumeIndexing};
    if (status.activity.kind != Kind::idle || !downloadReady) return preparing();
    if (status.pending <= 0 && status.unfinished <= 0) return ready();

    // From here on the engine is idle, the model ready, and work is left.
    if (status.heldUntil) {
        const QDateTime start = QDateTime::fromMSecsSinceEpoch(qint64(*status.heldUntil * 1000.0), zone);
        const QString time = locale.toString(start.time(), QLocale::ShortFormat);
        return {say("Indexing scheduled"),
                StringTable::formatted(
                    QStringLiteral("Content indexing will start at %@. You can already search by filename above."),
                    {time}),
                false, std::nullopt};
    }
    if (status.waitingFor) {
        const QString& reason = *status.waitingFor;
        if (reason == u"on battery")
            return {say("Waiting for power"),
                    say("Content indexing waits while on battery to preserve battery life. Plug in your computer to "
                        "continue, or search by filename right now."),
                    false, Action::powerSettings};
        if (reason == u"Low Power Mode")
            return {say("Paused for Low Power Mode"),
                    say("Content indexing automatically waits while Low Power Mode is on. Turn off Low Power Mode or "
                        "plug in your computer to continue. Filename search is ready."),
                    false, std::nullopt};
        if (reason == u"Mac is warm")
            return {say("Waiting to cool down"),
                    say("Content indexing paused automatically to keep your computer cool and quiet. It will resume "
                        "on its own shortly. Filename search is ready."),
                    false, std::nullopt};
        return {say("Waiting to index"),
                StringTable::formatted(
                    QStringLiteral("Content indexing is waiting (%@). Filename search is already ready."),
                    {StringTable::localized(reason)}),
                false, std::nullopt};
    }
    if (status.pending > 0) return preparing();
    return ready();
}
