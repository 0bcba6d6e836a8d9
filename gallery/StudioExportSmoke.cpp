// `studio-export-smoke --clips a.mp4,b.mp4 [--reel] [--out DIR] [--quality NAME]`:
// the moment studio's export action end to end without a window: the files
// are staged whole (their length from the media probe), exported into DIR
// (one clip each, or joined into "Highlight Reel.mp4" with --reel) through the
// page's own state, exporter and export action, and every written file is
// printed. Exit status 0 when the export succeeded, 1 otherwise.
#include "components/ToastManager.h"
#include "extract/libraries/MediaStreamProbe.h"
#include "media/MomentStudioExportAction.h"
#include "media/MomentStudioState.h"
#include "media/VideoExporter.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QTextStream>
#include <QTimer>

// Turns command-line options into moment studio state, starts one export and turns its outcome
// into printed lines and an exit status. The state object is the hub: clips, mode, destination and
// quality are set on it first, then the action reads it and works through its exporter. An event
// loop keeps the program alive until the action reports that it has finished. Bad arguments end
// with status 2, failures to create the folder or to export with status 1.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Exports staged clips through the moment studio's export action."));
    parser.addHelpOption();
    const QCommandLineOption clipsOption(QStringLiteral("clips"), QStringLiteral("Comma-separated media files."), QStringLiteral("files"));
    const QCommandLineOption reelOption(QStringLiteral("reel"), QStringLiteral("Join the clips into one highlight reel."));
    const QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("Destination folder."), QStringLiteral("folder"),
                                       QDir::currentPath());
    const QCommandLineOption qualityOption(QStringLiteral("quality"), QStringLiteral("Export format identifier."),
                                           QStringLiteral("name"));
    parser.addOptions({clipsOption, reelOption, outOption, qualityOption});
    parser.process(app);
    QTextStream out(stdout), err(stderr);
    // Empty parts are dropped, so "a.mp4,,b.mp4" gives two files and a missing option gives none.
    // A file name that itself contains a comma can't be passed.
    const QStringList files = parser.value(clipsOption).split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (files.isEmpty()) {
        err << "studio-export-smoke: --clips names no file\n";
        return 2;
    }
    const QString folder = QFileInfo(parser.value(outOption)).absoluteFilePath();
    if (!QDir().mkpath(folder)) {
        err << "studio-export-smoke: cannot create " << folder << "\n";
        return 1;
    }

    MomentStudioState state;
    QList<TimelineClip> clips;
    for (const QString& file : files) {
        const QString path = QFileInfo(file).absoluteFilePath();
        const std::optional<MediaStreamFacts> facts = MediaStreamProbe::probe(path);
        // A file whose length the probe can't tell is staged as 5 seconds; one probed at 12.5 runs
        // from 0 to 12.5.
        const double length = facts && facts->durationSeconds ? *facts->durationSeconds : 5.0;
        clips << TimelineClip(QUuid::createUuid(), QUrl::fromLocalFile(path), QFileInfo(path).fileName(), 0, length);
    }
    state.appendStagedClips(clips);
    state.setBatchMode(parser.isSet(reelOption) ? BatchAssemblyMode::stitchedReel : BatchAssemblyMode::individual);
    state.setExportDestination(folder);
    // Without --quality the state keeps the quality it starts with. An unknown name stops the run
    // before anything is exported.
    if (parser.isSet(qualityOption)) {
        const std::optional<ExportQuality> quality = ExportQualities::fromRawValue(parser.value(qualityOption));
        if (!quality) {
            err << "studio-export-smoke: unknown quality " << parser.value(qualityOption) << "\n";
            return 2;
        }
        state.setExportQuality(*quality);
    }

    ToastManager toasts;
    // The handlers hold the output stream by reference, so it is declared before the objects that
    // signal them and outlives them.
    QObject::connect(&toasts, &ToastManager::announced, [&out](const QString& message) { out << "toast: " << message << "\n"; });
    MomentStudioExportAction action(state, nullptr, &toasts);
    QEventLoop loop;
    QObject::connect(&action, &MomentStudioExportAction::taskFinished, &loop, &QEventLoop::quit);
    QObject::connect(&state.exporter(), &VideoExporter::statusChanged, [&out](const ExportStatus& status) {
        // Statuses of the exporting kind are left out, so the output holds the other changes and
        // not a line for each step of progress.
        if (status.kind != ExportStatus::Kind::exporting) out << "status: " << status.describe() << "\n";
    });
    // With no task started there would be no finish signal to end the loop below, so this case has
    // to return here.
    if (action.perform(false) == MomentStudioExportAction::Task::none) {
        err << "studio-export-smoke: nothing was started\n";
        return 1;
    }
    loop.exec();
    const std::optional<QString> written = state.lastExportedURL();
    if (!written) {
        err << "studio-export-smoke: the export wrote nothing (" << state.exporter().status().describe() << ")\n";
        return 1;
    }
    // A reel is a single file, so the last exported path names it. Separate clips are listed from
    // the artifacts instead, as that path could name just one of them.
    if (parser.isSet(reelOption)) {
        out << "written: " << *written << "\n";
    } else {
        for (const MomentStudioMath::ExportedArtifact& artifact : state.exportedClipArtifacts())
            out << "written: " << artifact.url.toLocalFile() << "\n";
    }
    out.flush();
    // The exporter's final status decides the result, so a run that wrote some files but didn't
    // end in success still returns 1.
    return state.exporter().status().kind == ExportStatus::Kind::success ? 0 : 1;
}
