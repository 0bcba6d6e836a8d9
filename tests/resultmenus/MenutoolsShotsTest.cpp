// Draws the result area's background menu (with its "Sort By" choices open)
// and the "Open With" submenu, light and dark; checks that each picture holds
// drawn content and, when TALLOWMERE_SHOTS names a folder, writes
// canvas-menu-<look>.png and open-with-<look>.png there for a look by eye.
#include "components/ApplicationAppearance.h"
#include "components/PlatformFlags.h"
#include "panel/PanelTestSupport.h"
#include "files/OpenWithMenu.h"
#include "studio/menus/StudioCanvasContextMenu.h"
#include "studiowindow/StudioWindowRig.h"
#include "support/TestSupport.h"
#include "support/MenuLines.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The menus side by side, as they stand open, on the window's background.
QImage photograph(const QList<QMenu*>& menus)
{
    // The menus are grabbed before the canvas exists, as their sizes decide its size. Menus 100
    // and 80 wide bring width to 24 + 112 + 92 = 228 and the canvas to 240; they are drawn at 24
    // and 136, which leaves 24 free at the right as at the left.
    QList<QImage> pictures;
    int width = 24, height = 0;
    for (QMenu* menu : menus) {
        // popup returns at once, unlike exec. The condition below never holds, so the wait runs
        // its 100 ms and the menu can lay itself out before the grab.
        menu->popup(QPoint(0, 0));
        waitFor([] { return false; }, 100);
        pictures << menu->grab().toImage();
        width += pictures.last().width() + 12;
        height = std::max(height, pictures.last().height());
    }
    QImage canvas(width + 12, height + 48, QImage::Format_ARGB32);
    canvas.fill(QApplication::palette().color(QPalette::Window));
    QPainter painter(&canvas);
    int x = 24;
    for (const QImage& picture : pictures) {
        painter.drawImage(x, 24, picture);
        x += picture.width() + 12;
    }
    for (QMenu* menu : menus) menu->hide();
    return canvas;
}

// Does nothing while the variable is unset or empty. The results of making the folder and of
// writing the picture are not checked, so neither decides whether the test passes.
void save(const QImage& shot, const char* name, const char* look)
{
    const QByteArray outDir = qgetenv("TALLOWMERE_SHOTS");
    if (outDir.isEmpty()) return;
    QDir().mkpath(QString::fromLocal8Bit(outDir));
    shot.save(QString::fromLocal8Bit(outDir) + QStringLiteral("/%1-%2.png").arg(QLatin1String(name), look));
}

TEST(MenutoolsShots, backgroundMenuAndOpenWith)
{
    isolateUserFolders();
    StudioWindowRig rig;
    TempFolder temp;
    rig.search->setSortOrder(StudioSortOrder::dateDesc);
    QMimeData clipboard;
    clipboard.setUrls({QUrl::fromLocalFile(temp.write(QStringLiteral("a.txt"), "a"))});
    StudioCanvasContextMenu::Services services;
    // Hands out the address of a local; `clipboard` is declared before the menu and so outlives
    // it.
    services.clipboard = [&] { return &clipboard; };
    std::unique_ptr<QMenu> background(StudioCanvasContextMenu::build(*rig.context, nullptr, services));

    const QString file = temp.write(QStringLiteral("notes.txt"), "words");
    OpenWithMenu::Services openServices;
    // Stands in for the desktop's lookup, so the picture is the same whatever applications a
    // machine has.
    openServices.lookUp = [](const QString&) {
        const auto app = [](const char* name, const char* id) {
            return MimeApplications::Application{QString::fromUtf8(id), QStringLiteral("/apps/") + QString::fromUtf8(id),
                                                 QString::fromUtf8(name), QStringLiteral("true %F"), QString()};
        };
        return OpenWithMenu::Lookup{{app("Text Editor", "editor.desktop"), app("Code", "code.desktop"),
                                     app("Notes", "notes.desktop")},
                                    app("Text Editor", "editor.desktop")};
    };
    QMenu openWith;
    OpenWithMenu::fill(openWith, file, {file}, nullptr, openServices);
    // fill returns while the lookup is still running; a grab before it ends would show the
    // placeholder instead of the applications.
    ASSERT_TRUE(waitFor([&] { return !openWith.property(OpenWithMenu::lookingUpProperty).toBool(); }));
    QMenu empty;
    openServices.lookUp = [](const QString&) { return OpenWithMenu::Lookup{}; };
    OpenWithMenu::fill(empty, file, {file}, nullptr, openServices);
    ASSERT_TRUE(waitFor([&] { return !empty.property(OpenWithMenu::lookingUpProperty).toBool(); }));

    for (const auto& [appearance, look] : {std::pair{Appearance::light, "light"}, std::pair{Appearance::dark, "dark"}}) {
        // The look is set before the menus are drawn, as photograph takes its backdrop from the
        // application's palette at that moment.
        PlatformFlags::shared().setAppearance(appearance);
        ApplicationAppearance::apply(appearance);
        const QImage menus = photograph({background.get(), submenuTitled(*background, "Sort By"), submenuTitled(*background, "Group By")});
        // Blank menus on a plain backdrop would give very few colours. EXPECT lets the picture be
        // saved even when this fails.
        EXPECT_GE(distinctColours(menus, 8), 8) << look;
        save(menus, "canvas-menu", look);
        const QImage apps = photograph({&openWith, &empty});
        EXPECT_GE(distinctColours(apps, 8), 8) << look;
        save(apps, "open-with", look);
    }
    // Flags and palette belong to the whole process, so a test that runs later would otherwise
    // start in the dark look.
    PlatformFlags::shared().setChosenAppearance(std::nullopt);
    ApplicationAppearance::apply(Appearance::light);
}

} // namespace
