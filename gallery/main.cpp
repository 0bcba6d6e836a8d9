// The component gallery program: `tallowmere-gallery` shows every shared
// component in every state; `--snapshot OUTDIR` writes them as pictures.
#include "ComponentGallery.h"
#include "Platform/TempFolder.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>

int main(int argc, char** argv) {
    // Pictures must not depend on the desktop the gallery runs on.
    if (qEnvironmentVariableIsEmpty("TALLOWMERE_REDUCE_MOTION"))
        qputenv("TALLOWMERE_REDUCE_MOTION", "1");
    qputenv("TALLOWMERE_LOW_POWER", "0");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tallowmere"));
    TempFolder scratch{QStringLiteral("tallowmere-shots")};
    const QStringList arguments = app.arguments();
    const int at = arguments.indexOf(QStringLiteral("--snapshot"));
    if (at >= 0) {
        if (at + 1 >= arguments.size()) {
            QTextStream(stderr) << "usage: tallowmere-gallery [--snapshot OUTDIR]\n";
            return 2;
        }
        const QString folder = arguments[at + 1];
        if (!QDir().mkpath(folder)) {
            QTextStream(stderr) << "tallowmere-gallery: cannot create " << folder << "\n";
            return 1;
        }
        const int written = ComponentGallery::snapshot(folder, scratch.path());
        QTextStream(stdout) << written << " pictures in " << folder << "\n";
        return written > 0 ? 0 : 1;
    }
    QWidget* window = ComponentGallery::window(scratch.path());
    window->show();
    return app.exec();
}
