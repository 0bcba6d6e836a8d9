// `tallowmere-staging-panel-shots OUTDIR`: photographs the floating staging
// panel, light and dark, over a plain backdrop: three staged files, more
// files than fit (the rest counted), and a drag of files over it (the accent
// border). Writes staging-panel-<state>-<light|dark>.png.
#include "components/PlatformFlags.h"
#include "components/ToastManager.h"
#include "shelf/FloatingStagingHUDController.h"
#include "shelf/FloatingStagingHUDPanel.h"
#include "shelf/FloatingStagingHUDView.h"
#include "shelf/StagingShelfStore.h"
#include "Platform/TempFolder.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QMimeData>
#include <QPainter>
#include <QTextStream>

namespace {
// Runs the event loop for the whole time given, with no early way out, so timers and repaints due
// in that span take place before a grab.
void settle(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Called again with the same name, it rewrites the same file and returns the same path, so the
// shots can share one scratch folder.
QString make(const TempFolder& dir, const QString& name)
{
    const QString path = dir.file(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("data");
    return path;
}
} // namespace

int main(int argc, char** argv)
{
    // Both are set before the application object and the shared flags come into being, so code
    // that reads them at its start finds them.
    qputenv("TALLOWMERE_REDUCE_MOTION", "1");
    qputenv("TALLOWMERE_LOW_POWER", "1");
    QApplication app(argc, argv);
    if (app.arguments().size() < 2) {
        QTextStream(stderr) << "usage: tallowmere-staging-panel-shots OUTDIR\n";
        return 2;
    }
    const QString folder = app.arguments()[1];
    TempFolder files{QStringLiteral("tallowmere-shots")};
    // Also succeeds when the folder exists already, so a second run writes over the earlier
    // pictures.
    if (!QDir().mkpath(folder)) {
        QTextStream(stderr) << "tallowmere-staging-panel-shots: cannot create " << folder << "\n";
        return 1;
    }
    const QStringList few{"Harbour minutes.pdf", "north-pier.jpg", "ferry timetable.txt"};
    // Starts with the same three files as the short list and goes on to 8, more than the panel has
    // room for.
    const QStringList many{"Harbour minutes.pdf", "north-pier.jpg",  "ferry timetable.txt", "lamp repair.mov",
                           "keys.xlsx",           "fog horn.m4a",    "lease holders.csv",   "shed plan.png"};
    struct Shot {
        QString name;
        QStringList names;
        bool targeted;
    };
    const Shot shots[] = {{"three", few, false}, {"many", many, false}, {"drop", few, true}};

    int written = 0;
    for (Appearance appearance : {Appearance::light, Appearance::dark}) {
        qputenv("TALLOWMERE_APPEARANCE", appearance == Appearance::dark ? "dark" : "light");
        PlatformFlags::shared().setAppearance(appearance);
        const QString suffix = appearance == Appearance::dark ? QStringLiteral("dark") : QStringLiteral("light");
        for (const Shot& shot : shots) {
            // Toasts, shelf and controller are new for each shot, so no staged file or drag state
            // carries over. Their order matters: each is handed pointers to the ones before it,
            // and destruction runs the other way round.
            ToastManager toasts;
            StagingShelfStore shelf(StagingShelfStore::Services{&toasts, nullptr, nullptr});
            for (const QString& name : shot.names) shelf.stage(make(files, name));
            FloatingStagingHUDController::Services services;
            services.shelf = &shelf;
            services.toasts = &toasts;
            // A fixed frame in place of the real screen's, so the panel is placed alike on any
            // machine.
            services.visibleFrame = [] { return std::optional<QRect>(QRect(0, 0, 1280, 1024)); };
            services.showAllowed = [] { return true; };
            FloatingStagingHUDController controller(services);
            controller.show();
            // Asked for only after show(), and its animations are then run to their end, so the
            // grab does not catch the panel on its way in.
            FloatingStagingHUDPanel* panel = controller.panel();
            panel->finishAnimations();
            // Lives outside the if because a drag event keeps only a pointer to its data; this way
            // the data is still there while the panel settles and is grabbed.
            QMimeData drag;
            drag.setUrls({QUrl::fromLocalFile(files.file(few.first()))});
            if (shot.targeted) {
                // Sent straight to the panel's content, with no real drag running. No leave or
                // drop follows, so the accent border stays for the photograph.
                QDragEnterEvent enter(QPoint(40, 40), Qt::CopyAction, &drag, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(panel->content(), &enter);
            }
            settle(200);
            // Over a plain backdrop, as over a desktop.
            const QImage face = panel->grab().toImage();
            // An alpha format, so the panel's translucent parts blend with the backdrop colour
            // filled in below.
            QImage picture(face.size() + QSize(40, 40), QImage::Format_ARGB32_Premultiplied);
            picture.setDevicePixelRatio(face.devicePixelRatio());
            picture.fill(appearance == Appearance::dark ? QColor(48, 52, 60) : QColor(214, 220, 228));
            QPainter painter(&picture);
            painter.drawImage(QPointF(20, 20), face);
            // Ends the painting explicitly, as the painter would otherwise stay active on the
            // picture while it is saved.
            painter.end();
            written += picture.save(QStringLiteral("%1/staging-panel-%2-%3.png").arg(folder, shot.name, suffix));
        }
    }
    QTextStream(stdout) << "tallowmere-staging-panel-shots: " << written << " pictures in " << folder << "\n";
    // Two appearances times three shots make 6. The count comes from the array, so a shot added
    // there is expected here too.
    return written == 2 * int(std::size(shots)) ? 0 : 1;
}
