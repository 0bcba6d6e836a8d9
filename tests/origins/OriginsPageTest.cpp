// The origins page over a seeded store and a real browsing window model:
// the sections and their headings, the untrimmed no-match line, the three
// empty states and the loading page, a card opening its source and Escape
// stepping back, the section's source name opening a source by id or title.
// With TALLOWMERE_SHOTS set it photographs each state in light and dark.
#include "workflows/origins/OriginsPage.h"
#include "workflows/origins/OriginsScreenState.h"

#include "canvas/HomeOriginFolderCard.h"
#include "components/ApplicationAppearance.h"
#include "components/PlatformFlags.h"
#include "origins/OriginsStore.h"
#include "prefs/PrivacyShieldStore.h"
#include "studio/StudioModelRig.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QKeyEvent>
#include <gtest/gtest.h>

namespace {

DiscoveredSource source(const char* id, const char* title, SourceCategory category, bool isOther = false)
{
    DiscoveredSource made;
    made.id = QString::fromUtf8(id);
    made.title = QString::fromUtf8(title);
    made.subtitle = made.id;
    made.icon = QStringLiteral("globe");
    made.category = category;
    made.isOther = isOther;
    return made;
}

DiscoveredSourceCluster cluster(const DiscoveredSource& from, int files, const QString& folder)
{
    DiscoveredSourceCluster made{from, {}};
    for (int i = 0; i < files; ++i) {
        SourceFileItem item;
        item.id = QUuid::createUuid();
        item.path = QStringLiteral("%1/%2-%3.pdf").arg(folder, from.id).arg(i);
        item.name = item.path.section(u'/', -1);
        item.url = QStringLiteral("file://") + item.path;
        item.modified = 1e9 + i;
        item.size = 1000 * (i + 1);
        item.source = from;
        QFile(item.path).open(QIODevice::WriteOnly);
        made.items << item;
    }
    return made;
}

struct PageRig {
    PageRig()
    {
        OriginsStore::Environment env;
        env.lowPowerMode = [] { return true; };  // no automatic scan over the seeded store
        store = std::make_unique<OriginsStore>(std::nullopt, env);
        shieldDefaults = std::make_unique<UserDefaults>(QStringLiteral("shield"), dir.path());
        shield = std::make_unique<PrivacyShieldStore>(*shieldDefaults, center);
        page = std::make_unique<OriginsPage>(*rig.model, *store, *shield, [] { return QStringList(); });
        page->resize(900, 620);
    }
    void seed()
    {
        store->setClusters({cluster(source("example.org", "Example", SourceCategory::web), 6, dir.path()),
                            cluster(source("slack", "Slack", SourceCategory::messaging), 5, dir.path()),
                            cluster(source("screenshots", "Screenshots", SourceCategory::local), 7, dir.path()),
                            cluster(DiscoveredSource::other(), 3, dir.path())});
    }
    void shoot(const QString& name, const char* look)
    {
        const QString outDir = QString::fromLocal8Bit(qgetenv("TALLOWMERE_SHOTS"));
        if (outDir.isEmpty()) return;
        page->show();
        QDeadlineTimer settle(300);
        while (!settle.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QDir().mkpath(outDir);
        page->grab().save(outDir + QStringLiteral("/origins-%1-%2.png").arg(name, QLatin1String(look)));
    }

    QTemporaryDir dir;
    StudioModelRig rig;
    NotificationCenter center;
    std::unique_ptr<OriginsStore> store;
    std::unique_ptr<UserDefaults> shieldDefaults;
    std::unique_ptr<PrivacyShieldStore> shield;
    std::unique_ptr<OriginsPage> page;
};

} // namespace

TEST(OriginsPageTest, OverviewSectionsEmptyStatesAndDrillDown)
{
    PageRig r;
    EXPECT_EQ(r.page->pageName(), QStringLiteral("empty"));  // never scanned
    r.store->setScanning(true);
    EXPECT_EQ(r.page->pageName(), QStringLiteral("loading"));
    r.store->setScanning(false);
    r.seed();
    EXPECT_EQ(r.page->pageName(), QStringLiteral("overview"));
    EXPECT_EQ(r.page->sectionTitles(),
              (QStringList{"From the Web", "Transfers & Messaging", "From Applications", "Everything Else"}));
    EXPECT_EQ(r.page->cards().size(), 4);
    EXPECT_EQ(r.page->subtitleText(), QStringLiteral("21 files"));
    EXPECT_EQ(OriginsPage::sourcesText(1), QStringLiteral("1 source"));

    r.page->filterField()->setText(QStringLiteral("  nothing "));
    EXPECT_EQ(r.page->pageName(), QStringLiteral("nomatch"));
    r.page->filterField()->setText(QStringLiteral(" \t"));
    EXPECT_EQ(r.page->cards().size(), 4);  // blanks filter nothing
    r.page->filterField()->setText(QStringLiteral("example.org"));  // by id
    EXPECT_EQ(r.page->cards().size(), 1);
    r.page->filterField()->clear();

    r.page->cards()[1]->click();
    ASSERT_TRUE(StudioModelRig::spinUntil([&] { return r.page->pageName() == QLatin1String("drill"); }));
    EXPECT_EQ(r.rig.model->navSection(), StudioNavSection::sources(QStringLiteral("slack")));
    EXPECT_EQ(r.page->fileList()->count(), 5);
    EXPECT_EQ(r.page->subtitleText(), QStringLiteral("5 files"));
    // Ctrl+C copies the selected file's path and says so, transient under the shield.
    QStringList toasts;
    r.page->toast = [&](const QString& message, const QString& icon) {
        EXPECT_EQ(icon, QStringLiteral("link"));
        toasts << message;
    };
    EXPECT_TRUE(r.page->handleRowKey(Qt::Key_C, Qt::ControlModifier));
    r.shield->setIsActive(true);
    EXPECT_TRUE(r.page->handleRowKey(Qt::Key_C, Qt::ControlModifier));
    r.shield->setIsActive(false);
    EXPECT_EQ(toasts, (QStringList{"Copied path", "Copied path (transient)"}));
    EXPECT_FALSE(r.page->handleRowKey(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier));
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(r.page.get(), &escape);
    EXPECT_EQ(r.page->pageName(), QStringLiteral("overview"));

    // The section's name opens a source by id, ignoring case, else by title.
    r.page->setSection(StudioNavSection::sources(QStringLiteral("SCREENSHOTS")));
    ASSERT_TRUE(r.page->state().selectedSource);
    EXPECT_EQ(r.page->state().selectedSource->id, QStringLiteral("screenshots"));
    r.page->setSection(StudioNavSection::sources(QStringLiteral("xamp")));
    EXPECT_EQ(r.page->state().selectedSource->id, QStringLiteral("example.org"));
    r.page->setSection(StudioNavSection::sources());
    EXPECT_FALSE(r.page->state().selectedSource);
}

TEST(OriginsPageTest, Photographs)
{
    for (const auto& [appearance, look] : {std::pair{Appearance::light, "light"}, std::pair{Appearance::dark, "dark"}}) {
        SCOPED_TRACE(look);
        PlatformFlags::shared().setAppearance(appearance);
        ApplicationAppearance::apply(appearance);
        {
            PageRig r;
            r.shoot(QStringLiteral("empty-never"), look);
            r.store->setScanning(true);
            r.shoot(QStringLiteral("loading"), look);
            r.store->setScanning(false);
            r.seed();
            r.shoot(QStringLiteral("overview"), look);
            r.page->filterField()->setText(QStringLiteral("zebra "));
            r.shoot(QStringLiteral("nomatch"), look);
            r.page->filterField()->clear();
            r.page->setSection(StudioNavSection::sources(QStringLiteral("example.org")));
            r.shoot(QStringLiteral("list"), look);
        }
    }
    PlatformFlags::shared().setAppearance(Appearance::light);
    ApplicationAppearance::apply(Appearance::light);
}
