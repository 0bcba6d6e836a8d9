// Draws two opened menus of the bar in light and dark, each under the bar it
// drops from: the View menu with its "Sort By" submenu (list view, sorted
// by size), and the Item menu with its tags submenu for a tagged
// picture. Checks each picture holds its menus and, when TALLOWMERE_SHOTS
// names a folder, writes menu-view-sort-<look>.png and
// menu-item-tags-<look>.png there.
#include "MenuBarRig.h"

#include "components/ApplicationAppearance.h"
#include "components/PlatformFlags.h"
#include "tags/FinderTag.h"
#include "tags/FinderTagRegistry.h"
#include "support/ScopedDesktop.h"

#include <QPainter>
#include <QThreadPool>
#include <gtest/gtest.h>

namespace {

QImage grabShown(QMenu* menu, const QPoint& at)
{
    menu->popup(at);
    StudioWindowRig::spinUntil([] { return false; }, 150);
    return menu->grab().toImage();
}

int topOf(QMenu* menu, QMenu* submenu)
{
    for (QAction* action : menu->actions())
        if (action->menu() == submenu) return menu->actionGeometry(action).top();
    return 0;
}

// The bar across the top with the opened menu below its title and the
// submenu beside it, level with its holder.
QImage compose(QMenuBar* bar, QMenu* menu, QMenu* submenu, const QColor& background)
{
    QAction* title = menu->menuAction();
    const int left = bar->actionGeometry(title).left();
    const QImage barShot = bar->grab().toImage();
    const QImage main = grabShown(menu, QPoint(40, 40));
    const QImage side = grabShown(submenu, QPoint(400, 40));
    const int subTop = topOf(menu, submenu);
    menu->hide();
    submenu->hide();
    const int width = std::max(barShot.width(), left + main.width() + side.width() + 24);
    const int height = barShot.height() + std::max(main.height(), subTop + side.height()) + 24;
    QImage out(width, height, QImage::Format_ARGB32_Premultiplied);
    out.fill(background);
    QPainter painter(&out);
    painter.drawImage(0, 0, barShot);
    painter.drawImage(left, barShot.height(), main);
    painter.drawImage(left + main.width() - 4, barShot.height() + subTop, side);
    return out;
}

TEST(MenuShots, ViewSortAndItemTagsInLightAndDark)
{
    const ScopedDesktop gnome("GNOME");  // a desktop whose wallpaper can be set
    MenuBarRig rig;
    const ResultRow beach = rig.row(QStringLiteral("beach.png"), FileKind::image);
    FinderTag::addTag(QStringLiteral("Blue"), 4, beach.url);
    FinderTag::addTag(QStringLiteral("Holiday"), 5, beach.url);
    FinderTagRegistry::shared().registerDiscoveredTag(QStringLiteral("Holiday"), 5);
    FinderTagRegistry::shared().registerDiscoveredTag(QStringLiteral("Client Work"), 3);
    rig.show({beach, rig.row(QStringLiteral("harbour.jpg"), FileKind::image)}, {0});
    rig.search->setViewMode(StudioViewMode::list);
    rig.search->setSortOrder(StudioSortOrder::sizeDesc);
    rig.bar->resize(900, rig.bar->sizeHint().height());

    const QByteArray outDir = qgetenv("TALLOWMERE_SHOTS");
    for (const auto& [appearance, look] : {std::pair{Appearance::light, "light"}, std::pair{Appearance::dark, "dark"}}) {
        PlatformFlags::shared().setAppearance(appearance);
        ApplicationAppearance::apply(appearance);
        const QColor background = appearance == Appearance::dark ? QColor(30, 30, 32) : QColor(236, 236, 238);

        rig.open(rig.builder.viewMenu);
        const QImage view = compose(rig.bar.get(), rig.builder.viewMenu, rig.builder.sortSubmenu, background);
        rig.open(rig.builder.itemMenu);
        // The file's tags arrive from the row facts cache.
        StudioWindowRig::spinUntil([&] { return MenuBarRig::checkedTitles(rig.builder.tagsSubmenu).size() == 2; });
        EXPECT_EQ(MenuBarRig::checkedTitles(rig.builder.tagsSubmenu), (QStringList{"Blue", "Holiday"})) << look;
        const QImage item = compose(rig.bar.get(), rig.builder.itemMenu, rig.builder.tagsSubmenu, background);

        EXPECT_GT(view.height(), 400) << look;
        EXPECT_GT(item.height(), 300) << look;
        if (!outDir.isEmpty()) {
            QDir().mkpath(QString::fromLocal8Bit(outDir));
            view.save(QString::fromLocal8Bit(outDir) + QStringLiteral("/menu-view-sort-%1.png").arg(QLatin1String(look)));
            item.save(QString::fromLocal8Bit(outDir) + QStringLiteral("/menu-item-tags-%1.png").arg(QLatin1String(look)));
        }
    }
    PlatformFlags::shared().setChosenAppearance(std::nullopt);
    ApplicationAppearance::apply(Appearance::light);
    QThreadPool::globalInstance()->waitForDone(10'000);
}

} // namespace
