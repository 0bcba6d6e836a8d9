// The origins screen's state over a real browsing window model: rows made
// from files, blank and padded filters, every sort order (relevance as
// newest first, stable ties), the columns browser's folder narrowing,
// selection repair, the shield hiding files of cloaked folders, and the
// existence check dropping gone files once and stale answers never.
#include "studio/origins/OriginsScreenState.h"

#include "origins/OriginsStore.h"
#include "Platform/NotificationCenter.h"
#include "prefs/PrivacyShieldStore.h"
#include "studio/StudioModelRig.h"
#include "Platform/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Every item gets the source id "web", and its name is the text after the last slash, so
// "/h/Downloads/a.pdf" is named "a.pdf". A null domain leaves originDomain unset. Nothing is
// written to disk here: a test that needs the file to exist must also call writeFile.
SourceFileItem item(const QString& path, double modified, qint64 size, const char* domain = nullptr)
{
    SourceFileItem file;
    file.id = QUuid::createUuid();
    file.path = path;
    file.name = path.section(u'/', -1);
    file.url = QStringLiteral("file://") + path;
    file.modified = modified;
    file.size = size;
    if (domain) file.originDomain = QString::fromUtf8(domain);
    file.source.id = QStringLiteral("web");
    file.source.title = QStringLiteral("Web Downloads");
    return file;
}

// QFile::open does not create folders, so the parents are made first. The ASSERT inside a void
// helper returns from the helper only; the calling test goes on.
void writeFile(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
}

QStringList names(const std::vector<ResultRow>& rows)
{
    QStringList list;
    for (const ResultRow& row : rows) list << row.name;
    return list;
}

// Members are destroyed in reverse order, so state goes before the shield, store and model it was
// built from, and the shield before its defaults and notification center. Keep that order when
// adding a member.
struct ScreenRig {
    ScreenRig()
    {
        OriginsStore::Environment env;
        store = std::make_unique<OriginsStore>(std::nullopt, env);
        shieldDefaults = std::make_unique<UserDefaults>(QStringLiteral("shield"), dir.path());
        shield = std::make_unique<PrivacyShieldStore>(*shieldDefaults, center);
        state = std::make_unique<OriginsScreenState>(*rig.model, *store, *shield);
    }
    TempFolder dir;
    StudioModelRig rig;
    std::unique_ptr<OriginsStore> store;
    NotificationCenter center;
    std::unique_ptr<UserDefaults> shieldDefaults;
    std::unique_ptr<PrivacyShieldStore> shield;
    std::unique_ptr<OriginsScreenState> state;
};

} // namespace

TEST(OriginsScreenState, RowsCarryTheOriginInTheirInfoAndExcerpt)
{
    SourceFileItem withDomain = item(QStringLiteral("/h/Downloads/a.pdf"), 10, 5, "example.org");
    withDomain.whereFromURL = QStringLiteral("https://example.org/a.pdf");
    const ResultRow row = OriginsScreenState::toResultRow(withDomain);
    EXPECT_EQ(row.id, withDomain.path);
    EXPECT_EQ(row.url, withDomain.path);
    EXPECT_EQ(row.excerpt, QStringLiteral("example.org"));
    EXPECT_EQ(row.info.value(QStringLiteral("source")), QStringLiteral("web"));
    EXPECT_EQ(row.info.value(QStringLiteral("whereFrom")), QStringLiteral("https://example.org/a.pdf"));
    // The size is exact, so a new info key means changing this number too.
    EXPECT_EQ(row.info.size(), 4);
    // Without a domain the excerpt falls back to the source's title. An empty QString equals a
    // null one, so the "domain" check below passes for a missing key as well as for an empty
    // value.
    const ResultRow plain = OriginsScreenState::toResultRow(item(QStringLiteral("/h/b.txt"), 1, 1));
    EXPECT_EQ(plain.excerpt, QStringLiteral("Web Downloads"));
    EXPECT_EQ(plain.info.value(QStringLiteral("domain")), QString());
    // Both calls pass true as the second argument; the name ending in .app is what keeps the first
    // from being a folder.
    EXPECT_FALSE(OriginsScreenState::toResultRow(item(QStringLiteral("/h/Tool.app"), 1, 1), true).isFolder);
    EXPECT_TRUE(OriginsScreenState::toResultRow(item(QStringLiteral("/h/Folder"), 1, 1), true).isFolder);
}

TEST(OriginsScreenState, FiltersSortsNarrowsAndRepairsTheSelection)
{
    ScreenRig s;
    const QString base = s.dir.file(QStringLiteral("files"));
    // The values make the orders tell apart: dates 300, 100 and 200, sizes with a tie at 20, and a
    // capital B that comes between alpha and gamma only when case is ignored.
    const QList<SourceFileItem> files{item(base + QStringLiteral("/one/Beta.png"), 300, 20, "pics.example"),
                                      item(base + QStringLiteral("/two/alpha.pdf"), 100, 20),
                                      item(base + QStringLiteral("/one/gamma.txt"), 200, 5)};
    // refreshLiveItems also starts an existence check, so the files must really exist or its
    // answer could take rows away in the middle of the test.
    for (const auto& file : files) writeFile(file.path);
    s.store->setClusters({{files[0].source, files}});
    // The source is set before the refresh, which picks the cluster to show by it.
    s.state->selectedSource = files[0].source;
    s.state->refreshLiveItems();
    EXPECT_EQ(names(s.state->filteredRows()), (QStringList{"Beta.png", "gamma.txt", "alpha.pdf"}));  // relevance
    EXPECT_EQ(s.rig.model->selection(), files[0].path);  // the first visible row
    ASSERT_TRUE(s.rig.model->workflowRows());

    struct Order {
        StudioSortOrder order;
        QStringList expected;
    };
    const Order orders[] = {
        {StudioSortOrder::dateDesc, {"Beta.png", "gamma.txt", "alpha.pdf"}},
        {StudioSortOrder::dateAsc, {"alpha.pdf", "gamma.txt", "Beta.png"}},
        {StudioSortOrder::sizeDesc, {"Beta.png", "alpha.pdf", "gamma.txt"}},  // equal sizes keep the store's order
        {StudioSortOrder::sizeAsc, {"gamma.txt", "Beta.png", "alpha.pdf"}},
        {StudioSortOrder::nameAsc, {"alpha.pdf", "Beta.png", "gamma.txt"}},
        {StudioSortOrder::nameDesc, {"gamma.txt", "Beta.png", "alpha.pdf"}},
    };
    // The tie shows that ascending is not descending turned round: sizeAsc gives gamma (5), then
    // Beta and alpha in store order, where a plain reversal would put alpha before Beta.
    for (const Order& o : orders) {
        s.rig.model->setSortOrder(o.order);
        s.state->syncWorkflowRows();
        EXPECT_EQ(names(s.state->filteredRows()), o.expected) << int(o.order);
    }

    s.state->drillFilterText = QStringLiteral("   ");
    s.state->syncWorkflowRows();
    EXPECT_EQ(s.state->filteredRows().size(), 3u);
    // Trimmed and compared without case this is "pics", which is found in Beta.png's domain,
    // pics.example, and not in its name.
    s.state->drillFilterText = QStringLiteral("\tPICS ");
    s.state->syncWorkflowRows();
    EXPECT_EQ(names(s.state->filteredRows()), QStringList{"Beta.png"});
    // Left in place, the filter would cut the counts of the folder steps below down to Beta.png.
    s.state->drillFilterText.clear();

    // The columns browser's folder narrows the rows only in columns mode.
    s.rig.model->select(OriginsScreenState::toResultRow(files[1]));
    s.rig.model->setSelectedIDs({files[1].path, files[2].path});
    // The folder comes from Beta.png's path and so names "one", which holds Beta and gamma. The
    // selected alpha.pdf lies in "two" and drops out once columns mode is on.
    s.state->selectedFolder = ResultRow::tildeFolder(files[0].path);
    s.rig.model->setViewMode(StudioViewMode::columns);
    s.state->syncWorkflowRows();
    EXPECT_EQ(s.state->activeVisibleRows().size(), 2u);
    EXPECT_NE(s.rig.model->selection(), files[1].path);  // filtered away: moved to the first visible row
    EXPECT_FALSE(s.rig.model->selectedIDs().contains(files[1].path));
    // Only the narrowed rows are added up: 20 + 5 = 25, where all three files would give 45.
    EXPECT_EQ(s.state->totalClusterBytes(), 25);
    s.rig.model->setViewMode(StudioViewMode::grid);
    s.state->syncWorkflowRows();
    EXPECT_EQ(s.state->activeVisibleRows().size(), 3u);
    // Leaving columns mode stops the narrowing but keeps the chosen folder.
    EXPECT_TRUE(s.state->selectedFolder);
    EXPECT_EQ(s.state->totalFileCount(), 3);
    // A file that two sources brought counts once.
    DiscoveredSourceCluster second{files[0].source, {files[0]}};
    // The changed id makes this a cluster of its own. The two clusters then hold 3 + 1 = 4 items
    // but only three different paths.
    second.source.id += QStringLiteral("-mail");
    s.store->setClusters({s.store->clusters().front(), second});
    EXPECT_EQ(s.state->totalFileCount(), 3);

    s.state->backToOrigins();
    EXPECT_FALSE(s.state->selectedSource);
    // Going back leaves no row list at all, which differs from the empty list that a source
    // without files gets.
    EXPECT_FALSE(s.rig.model->workflowRows());
}

TEST(OriginsScreenState, TheShieldHidesCloakedFilesAndTheExistenceCheckDropsGoneOnes)
{
    ScreenRig s;
    const QString base = s.dir.file(QStringLiteral("files"));
    const QList<SourceFileItem> files{item(base + QStringLiteral("/open/a.png"), 3, 1),
                                      item(base + QStringLiteral("/secret/b.png"), 2, 1),
                                      item(base + QStringLiteral("/open/gone.png"), 1, 1)};
    writeFile(files[0].path);
    writeFile(files[1].path);
    s.store->setClusters({{files[0].source, files}});
    s.shield->setCloaked(base + QStringLiteral("/secret"), true);
    s.shield->setIsActive(true);
    int checked = 0;
    // Connected before the first refresh, so that no answer can be missed by the counter.
    QObject::connect(s.state.get(), &OriginsScreenState::existenceChecked, [&] { ++checked; });
    s.state->selectedSource = files[0].source;
    s.state->refreshLiveItems();
    EXPECT_EQ(s.state->liveItems().size(), 2);  // the store's list at once, less the cloaked file
    ASSERT_TRUE(StudioModelRig::spinUntil([&] { return checked == 1; }, 60'000));
    EXPECT_EQ(names(s.state->filteredRows()), QStringList{"a.png"});
    // The count still includes the cloaked b.png and the vanished gone.png, since neither step
    // alters the store's cluster.
    EXPECT_EQ(s.state->totalFileCount(), 3);  // the shield does not change the count

    // A check overtaken by another source is dropped.
    s.state->refreshLiveItems();
    DiscoveredSource other;
    other.id = QStringLiteral("other");
    // The source changes while the check is under way, with no refresh after it, so the rows on
    // screen are still those of the first source.
    s.state->selectedSource = other;
    // The signal comes for a dropped answer too. Waiting for it ensures the late answer has
    // arrived before the rows are compared.
    ASSERT_TRUE(StudioModelRig::spinUntil([&] { return checked == 2; }, 60'000));
    // The store's list stays as shown: the late answer about it was dropped.
    EXPECT_EQ(names(s.state->filteredRows()), (QStringList{"a.png", "gone.png"}));
    s.state->refreshLiveItems();  // no cluster: an empty list, not none
    ASSERT_TRUE(s.rig.model->workflowRows());
    EXPECT_TRUE(s.rig.model->workflowRows()->empty());
    // With no visible row left to move to, the selection is cleared.
    EXPECT_FALSE(s.rig.model->selection());
}
