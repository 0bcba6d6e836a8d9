// `tallowmere-sheet-shots OUTDIR`: photographs the move-to-folder sheet and
// the save-to-collection sheet (listing, creating a collection) over scratch
// folders and a scratch collections store, in light and dark, writing
// <sheet>-<state>-<light|dark>.png.
#include "collections/CollectionsStore.h"
#include "collections/SaveToCollectionSheet.h"
#include "components/PlatformFlags.h"
#include "files/MoveToFolderSheet.h"
#include "Platform/AppPaths.h"
#include "Platform/UserDefaults.h"
#include "shelf/PinnedFoldersStore.h"
#include "prefs/PrivacyShieldStore.h"
#include "Platform/TempFolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTextStream>

namespace {

// Creates the parent folders as well, and replaces a file that is already there. Returning the
// path lets a call sit inside fileRow or store.add. By default the content is the same four bytes
// whatever the extension, so these files serve by name and place, not as real media.
QString write(const QString& path, const QByteArray& bytes = "data") {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

ResultRow fileRow(const QString& path, FileKind kind) {
    return ResultRow::fromFile(path, kind);
}

QImage photograph(QDialog* sheet) {
    // The pointer rests away from the rows, so none shows its hover fill.
    QCursor::setPos(0, 0);
    // Shown without exec, which would block until the dialog is closed. The first round of events
    // lets the sheet finish its layout before adjustSize measures it, and the second delivers the
    // resulting resize before the grab.
    sheet->show();
    QCoreApplication::processEvents();
    sheet->adjustSize();
    QCoreApplication::processEvents();
    const QImage image = sheet->grab().toImage();
    // Hidden but not destroyed, so the caller can change the same sheet and photograph it again.
    sheet->hide();
    return image;
}

// Fills the stores once and photographs three sheet states in each appearance, 6 pictures at most.
// The sheets get pointers to the stores, so the stores are declared outside the loop and outlive
// them. Returns how many pictures were saved.
int snapshot(const QString& out, const QString& scratch) {
    UserDefaults defaults(QStringLiteral("SheetShots"), scratch + QStringLiteral("/defaults"));
    PinnedFoldersStore pinned(defaults);
    const QString clients = scratch + QStringLiteral("/Work/Clients");
    const QString archive = scratch + QStringLiteral("/Work/Archive 2026");
    const QString inbox = scratch + QStringLiteral("/Inbox");
    for (const QString& folder : {clients, archive, inbox}) {
        QDir().mkpath(folder);
        pinned.pin(folder);
    }
    // The file to be moved lies in Inbox, which is itself one of the three pinned folders.
    const ResultRow invoice = fileRow(write(inbox + QStringLiteral("/Invoice March.pdf")), FileKind::pdf);

    CollectionsStore store(scratch + QStringLiteral("/store"));
    const QString talk = write(scratch + QStringLiteral("/Media/Keynote rehearsal.mov"));
    // A frame within the video, not the whole file: 754 seconds is 12 minutes 34. The position is
    // row data only, as the file behind it holds no video.
    ResultRow moment = fileRow(talk, FileKind::video);
    moment.segment = SegmentKind::frame;
    moment.loc = 754;
    // The ids are kept because pinning and adding address a collection by id, not by its name.
    const QUuid launch = store.createCollection(QStringLiteral("Launch Reel")).id;
    const QUuid refs = store.createCollection(QStringLiteral("References")).id;
    const QUuid picks = store.createCollection(QStringLiteral("Client Picks")).id;
    store.togglePin(picks);
    store.add(moment, launch);
    // Added by path alone, with no file written for these three, unlike pick.jpg below.
    for (const char* name : {"a.png", "b.png", "c.pdf"}) store.add(scratch + QStringLiteral("/Media/") + QLatin1String(name), refs);
    store.add(write(scratch + QStringLiteral("/Media/pick.jpg")), picks);

    int written = 0;
    const auto save = [&](const QImage& image, const QString& name, const QString& suffix) {
        // Only a successful save is counted. A name comes out as move-to-folder-list-dark.png, for
        // example.
        if (image.save(out + u'/' + name + u'-' + suffix + QStringLiteral(".png"))) ++written;
    };
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        qputenv("TALLOWMERE_APPEARANCE", appearance == Appearance::dark ? "dark" : "light");
        PlatformFlags::shared().setAppearance(appearance);
        const QString suffix = appearance == Appearance::dark ? QStringLiteral("dark") : QStringLiteral("light");

        // Built inside the loop, after the appearance is set, so each sheet is created under the
        // appearance it is photographed in.
        MoveToFolderSheet move(invoice, MoveToFolderSheet::Services{nullptr, nullptr, &pinned, {}});
        save(photograph(&move), QStringLiteral("move-to-folder-list"), suffix);

        SaveToCollectionSheet collect(moment, SaveToCollectionSheet::Services{&store, nullptr});
        save(photograph(&collect), QStringLiteral("save-to-collection-list"), suffix);
        // The listing has to be photographed before this click, which turns the same sheet to
        // naming a collection. Nothing here confirms the name, so the dark round starts from the
        // same three collections.
        collect.newCollectionButton()->click();
        collect.nameField()->setText(QStringLiteral("Festival Cut"));
        save(photograph(&collect), QStringLiteral("save-to-collection-creating"), suffix);
    }
    return written;
}

} // namespace

int main(int argc, char** argv) {
    // A value given by the caller is kept and only an unset or empty one becomes 1, whereas low
    // power is set in any case.
    if (qEnvironmentVariableIsEmpty("TALLOWMERE_REDUCE_MOTION")) qputenv("TALLOWMERE_REDUCE_MOTION", "1");
    qputenv("TALLOWMERE_LOW_POWER", "0");
    // Scratch cache and settings, so the user's own are left alone.
    TempFolder home{QStringLiteral("tallowmere-shots")};
    // Set before QApplication and before the first use of a shared store, so that paths worked out
    // from these variables already lead into the scratch folder.
    qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/cache")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tallowmere"));
    // Has to follow the redirection above, since it changes a shared store.
    PrivacyShieldStore::shared().resetToDefaults();
    // Inside the home folder, so the path lines show "~" as they would.
    TempFolder scratch(QStringLiteral(".shots"), AppPaths::home());
    const QStringList arguments = app.arguments();
    // Qt has taken its own options out of this list, so entry 1 is the output folder. Wrong usage
    // gives exit code 2, a folder that cannot be made gives 1.
    if (arguments.size() < 2) {
        QTextStream(stderr) << "usage: tallowmere-sheet-shots OUTDIR\n";
        return 2;
    }
    if (!QDir().mkpath(arguments[1])) {
        QTextStream(stderr) << "tallowmere-sheet-shots: cannot create " << arguments[1] << " or a scratch folder\n";
        return 1;
    }
    const int written = snapshot(arguments[1], scratch.path());
    QTextStream(stdout) << written << " pictures in " << arguments[1] << "\n";
    // One saved picture is enough for exit code 0; the count printed above tells whether all 6
    // were written.
    return written > 0 ? 0 : 1;
}
