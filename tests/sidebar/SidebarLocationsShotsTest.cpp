// Draws the locations section, light and dark, with an ordinary, a selected,
// a cloaked and three unreadable folders, and once more while a folder is
// dragged over it; checks that every picture holds drawn content and, when
// TALLOWMERE_SHOTS names a folder, writes sidebar-locations-problems-* and
// sidebar-locations-drop-* there for a look by eye.
#include "studio/sidebar/SidebarDropOutline.h"
#include "studio/sidebar/SidebarLocationsSection.h"
#include "studiowindow/StudioWindowRig.h"

#include "components/ApplicationAppearance.h"
#include "components/DesignTokens.h"
#include "components/PlatformFlags.h"
#include "prefs/PrivacyShieldStore.h"
#include "appcore/FolderDiagnostic.h"
#include "appcore/FolderHealth.h"

#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Without the environment variable this returns before touching the disk, so an ordinary run only
// checks the pictures in memory.
void save(const QImage& shot, const QString& name)
{
    const QByteArray outDir = qgetenv("TALLOWMERE_SHOTS");
    if (outDir.isEmpty()) return;
    QDir().mkpath(QString::fromLocal8Bit(outDir));
    shot.save(QString::fromLocal8Bit(outDir) + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace

TEST(SidebarLocationsShots, ProblemsAndDropInBothAppearances)
{
    TempFolder folders;
    const auto make = [&](const char* name) {
        const QString path = folders.file(QString::fromUtf8(name));
        QDir().mkpath(path);
        return path;
    };
    const QString documents = make("Documents");
    const QString photos = make("Photos");
    const QString journal = make("Journal");
    const QString locked = make("Taxes");
    const QString missing = folders.file(QStringLiteral("Old Projects"));
    // Lies under a mount root in a directory expected not to exist, so the row shows an unplugged
    // drive.
    const QString unplugged = FolderDiagnostic::mountRoots().first() + QStringLiteral("Backup-shots/Footage");

    AppSettings settings;
    settings.roots = {documents, photos, journal, locked, missing, unplugged};
    StudioWindowRig rig({}, settings);
    // This folder exists and can be listed; only the reported status makes it a problem row.
    rig.appModel->editStatus([&](IndexStatus& status) { status.unreadableRoots = {locked}; });
    PrivacyShieldStore& shield = PrivacyShieldStore::shared();
    shield.setIsActive(false);
    // Cloaked while the shield is off, so Journal keeps its row and is drawn in its cloaked look.
    shield.setCloakedFolderPaths({journal});
    rig.search->browse(StudioNavSection::folder(photos), true);

    QWidget host;
    host.setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(&host);
    layout->setContentsMargins(8, 8, 8, 8);
    // The host owns the section. It is declared after the rig and so destroyed first, while the
    // context the section uses still exists.
    auto* section = new SidebarLocationsSection(*rig.context, &host);
    layout->addWidget(section);
    layout->addStretch(1);
    host.resize(272, 300);
    host.show();
    // isProblem adds 0 or 1 per row, and locked, missing and unplugged give 1 + 1 + 1 = 3. Waiting
    // for the running check as well keeps a late answer from changing the rows between two
    // pictures.
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] {
        int problems = 0;
        for (const auto& row : section->folderRows()) problems += SidebarLocationsRules::isProblem(row.status);
        return problems == 3 && !FolderHealth::shared().isChecking(missing);
    }));

    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(folders.path())});
    for (const auto& [appearance, look] : {std::pair{Appearance::light, "light"}, std::pair{Appearance::dark, "dark"}}) {
        PlatformFlags::shared().setAppearance(appearance);
        ApplicationAppearance::apply(appearance);
        // The host paints its own background, so its window colour has to be set to the sidebar
        // colour of each appearance in turn.
        QPalette palette = host.palette();
        palette.setColor(QPalette::Window, Tokens::tokenSidebar().resolve(appearance));
        host.setPalette(palette);
        QCoreApplication::processEvents();

        const QImage problems = host.grab().toImage();
        // Guards against an empty picture, which would hold hardly more than the background
        // colour.
        EXPECT_GE(distinctColours(problems, 8), 8) << look;
        save(problems, QStringLiteral("sidebar-locations-problems-%1").arg(QString::fromUtf8(look)));

        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(section, &enter);
        // The outline fades in, so the picture is taken only at full opacity.
        ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return section->dropOutline()->opacity() >= 1.0; }));
        const QImage drop = host.grab().toImage();
        // The outline is the intended difference between the two pictures; equal ones would mean
        // it was not drawn.
        EXPECT_NE(drop, problems) << look;
        save(drop, QStringLiteral("sidebar-locations-drop-%1").arg(QString::fromUtf8(look)));
        QDragLeaveEvent leave;
        QApplication::sendEvent(section, &leave);
        // The fade-out must end before the next round, whose first picture is to show the section
        // without an outline.
        ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return section->dropOutline()->opacity() <= 0.0; }));
    }
    // The shield store and the appearance are shared by the process, so they are put back for the
    // tests that run afterwards.
    shield.setCloakedFolderPaths({});
    PlatformFlags::shared().setChosenAppearance(std::nullopt);
    ApplicationAppearance::apply(Appearance::light);
}
