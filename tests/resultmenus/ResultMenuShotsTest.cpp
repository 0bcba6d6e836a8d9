// Draws the result menu in light and dark: one picture (with its "Copy As"
// and "Tags" submenus beside it) and two selected pictures; checks that each
// picture holds the menu and, when TALLOWMERE_SHOTS names a folder, writes
// result-menu-image-<look>.png and result-menu-2selected-<look>.png there.
#include "studio/menus/StudioResultContextMenu.h"

#include "components/ApplicationAppearance.h"
#include "components/PlatformFlags.h"
#include "studiowindow/StudioWindowRig.h"
#include "tags/FinderTag.h"
#include "Platform/TempFolder.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPainter>
#include <QTemporaryDir>
#include <QThreadPool>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The menu stays open when this returns, so a submenu can be popped up beside it and its action
// geometry read. The caller hides it.
QImage grabShown(QMenu* menu, const QPoint& at)
{
    menu->popup(at);
    // The condition never turns true, so the spin runs its whole limit and gives the popup time to
    // be laid out and painted before the grab.
    StudioWindowRig::spinUntil([] { return false; }, 150);
    return menu->grab().toImage();
}

// Returns null both when no action has exactly this title and when the one that has it opens no
// submenu, so one null check covers both.
QMenu* menuOfAction(QMenu* menu, const QString& title)
{
    for (QAction* action : menu->actions())
        if (action->text() == title) return action->menu();
    return nullptr;
}

// The menus side by side on the window's background, tops aligned as they open.
QImage compose(const std::vector<std::pair<QImage, int>>& parts, const QColor& background)
{
    // For parts 200 and 100 wide the sum is 24 + 212 + 112 = 348. They are drawn at x 12 and 224,
    // which leaves 24 free on the right. The height takes the lowest bottom edge, since a part
    // with a large top can reach below a taller one.
    int width = 24, height = 0;
    for (const auto& [image, top] : parts) {
        width += image.width() + 12;
        height = std::max(height, top + image.height());
    }
    QImage out(width, height + 24, QImage::Format_ARGB32_Premultiplied);
    out.fill(background);
    QPainter painter(&out);
    int x = 12;
    for (const auto& [image, top] : parts) {
        painter.drawImage(x, 12 + top, image);
        x += image.width() + 12;
    }
    return out;
}

TEST(ResultMenuShots, OnePictureAndTwoSelectedInLightAndDark)
{
    StudioWindowRig rig;
    TempFolder files;
    std::vector<ResultRow> rows;
    for (const QString& name : {u"beach.png"_qs, u"harbour.jpg"_qs}) {
        // One byte of text is enough here, because the kind is handed to fromFile and not read
        // from the content.
        QFile out(files.file(name));
        out.open(QIODevice::WriteOnly);
        out.write("x");
        out.close();
        rows.push_back(ResultRow::fromFile(files.file(name), FileKind::image));
    }
    FinderTag::addTag(u"Blue"_qs, 4, rows[0].url);
    SearchModel& search = *rig.search;
    search.setQuery(u"beach"_qs);
    ResultSet set;
    set.ranked = rows;
    search.setResults(set);
    search.setHasResults(true);

    const QByteArray outDir = qgetenv("TALLOWMERE_SHOTS");
    for (const auto& [appearance, look] : {std::pair{Appearance::light, "light"}, std::pair{Appearance::dark, "dark"}}) {
        PlatformFlags::shared().setAppearance(appearance);
        ApplicationAppearance::apply(appearance);
        const QColor background = appearance == Appearance::dark ? QColor(30, 30, 32) : QColor(236, 236, 238);

        // The pass before left both rows selected. Without this reset the dark look would draw the
        // plural menu where the single one belongs.
        search.setSelectedIDs({});
        search.setSelection(std::nullopt);
        std::unique_ptr<QMenu> one(StudioResultContextMenu::build(rows[0], *rig.context, nullptr));
        const QImage main = grabShown(one.get(), QPoint(40, 40));
        QMenu* copyAs = menuOfAction(one.get(), u"Copy As"_qs);
        QMenu* tags = menuOfAction(one.get(), u"Tags"_qs);
        ASSERT_NE(copyAs, nullptr);
        ASSERT_NE(tags, nullptr);
        // The tops are measured inside the open main menu, so compose can use them directly as
        // offsets that put each submenu level with its own entry.
        int copyTop = 0, tagsTop = 0;
        for (QAction* action : one->actions()) {
            if (action->menu() == copyAs) copyTop = one->actionGeometry(action).top();
            if (action->menu() == tags) tagsTop = one->actionGeometry(action).top();
        }
        const QImage copyShot = grabShown(copyAs, QPoint(400, 40));
        const QImage tagsShot = grabShown(tags, QPoint(700, 40));
        one->hide();
        copyAs->hide();
        tags->hide();
        const QImage single = compose({{main, 0}, {copyShot, copyTop}, {tagsShot, tagsTop}}, background);

        QSet<QString> both{rows[0].id, rows[1].id};
        search.setSelectedIDs(both);
        search.setSelection(rows[1].id);
        // The clicked row belongs to the selected pair, so the menu is built for both rows.
        std::unique_ptr<QMenu> two(StudioResultContextMenu::build(rows[1], *rig.context, nullptr));
        const QImage pair = compose({{grabShown(two.get(), QPoint(40, 40)), 0}}, background);
        two->hide();

        EXPECT_GT(main.height(), 400) << look;
        EXPECT_GT(pair.height(), 300) << look;
        if (!outDir.isEmpty()) {
            QDir().mkpath(QString::fromLocal8Bit(outDir));
            single.save(QString::fromLocal8Bit(outDir) + QStringLiteral("/result-menu-image-%1.png").arg(QLatin1String(look)));
            pair.save(QString::fromLocal8Bit(outDir) + QStringLiteral("/result-menu-2selected-%1.png").arg(QLatin1String(look)));
        }
    }
    // The appearance is shared by the whole process, so it is put back for the tests that run
    // after this one.
    PlatformFlags::shared().setChosenAppearance(std::nullopt);
    ApplicationAppearance::apply(Appearance::light);
    // Pool work started by the rig gets up to ten seconds to end before the rig and the temporary
    // files go out of scope.
    QThreadPool::globalInstance()->waitForDone(10'000);
}

} // namespace
