// Draws the tags section, light and dark, with three sidebar tags and All
// Tags opened on the other known tags, the page of one tag shown; checks
// that every picture holds drawn content and, when TALLOWMERE_SHOTS names a
// folder, writes sidebar-tags-all-* there for a look by eye.
#include "studio/sidebar/SidebarAllTagsButton.h"
#include "studio/sidebar/SidebarTagsSection.h"
#include "studiowindow/StudioWindowRig.h"

#include "components/ApplicationAppearance.h"
#include "components/DesignTokens.h"
#include "components/PlatformFlags.h"
#include "tags/FinderTagRegistry.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QVBoxLayout>
#include <gtest/gtest.h>

TEST(SidebarTagsShots, AllTagsOpenInBothAppearances)
{
    TempFolder dir;
    const QString file = dir.file(QStringLiteral("tag-registry.json"));
    {
        // The inner scope closes the file, and so flushes it, before the registry is given its
        // path.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(R"({"FavoriteTagNames": ["Red", "Green", "Blue"],
            "FinderTags": [{"n": "Work", "l": 0}, {"n": "Trip", "l": 5}]})");
    }
    FinderTagRegistry registry(file);
    StudioWindowRig rig;
    // The page is opened before the section exists, so the mark has to come from the state found
    // at construction, not from a change signal.
    rig.search->browse(StudioNavSection::tag(QStringLiteral("blue")), true);

    // Declared after the registry and the rig, the host is destroyed first and takes the section,
    // its child, with it.
    QWidget host;
    host.setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(&host);
    layout->setContentsMargins(8, 8, 8, 8);
    auto* section = new SidebarTagsSection(*rig.context, registry, {}, &host);
    layout->addWidget(section);
    layout->addStretch(1);
    section->setAllTagsExpanded(true);
    host.resize(272, 440);
    host.show();
    // Waits until the opening box no longer limits its height; a picture taken earlier could cut
    // off the lower rows.
    ASSERT_TRUE(StudioWindowRig::spinUntil(
        [&] { return section->otherTagsBox()->maximumHeight() == QWIDGETSIZE_MAX; }));
    // Seven colours, three of them in the sidebar, plus Work and Trip make nine.
    EXPECT_EQ(section->allTagsButton()->tagCount(), 9);

    const QByteArray outDir = qgetenv("TALLOWMERE_SHOTS");
    for (const auto& [appearance, look] : {std::pair{Appearance::light, "light"}, std::pair{Appearance::dark, "dark"}}) {
        PlatformFlags::shared().setAppearance(appearance);
        ApplicationAppearance::apply(appearance);
        QPalette palette = host.palette();
        // The host paints its background from its own palette, so the sidebar colour has to be set
        // again for each appearance.
        palette.setColor(QPalette::Window, Tokens::tokenSidebar().resolve(appearance));
        host.setPalette(palette);
        QCoreApplication::processEvents();
        const QImage shot = host.grab().toImage();
        // A picture of bare background would hold a single colour and fail here.
        EXPECT_GE(distinctColours(shot, 8), 8) << look;
        if (!outDir.isEmpty()) {
            QDir().mkpath(QString::fromLocal8Bit(outDir));
            shot.save(QString::fromLocal8Bit(outDir) + QStringLiteral("/sidebar-tags-all-%1.png").arg(QString::fromUtf8(look)));
        }
    }
    // Appearance is shared by the whole process; the forced choice is cleared so that later tests
    // do not inherit dark.
    PlatformFlags::shared().setChosenAppearance(std::nullopt);
    ApplicationAppearance::apply(Appearance::light);
}
