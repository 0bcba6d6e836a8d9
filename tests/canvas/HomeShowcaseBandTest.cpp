// The home's "Your Files" band over the window model, a pinned store in a
// scratch folder and the shared privacy shield: cards per measured width,
// when the band leaves the home, Show All / Show Less with unpinning, the
// shield's Recent-only band, the related band's waiting, empty and anchor
// states, and the cards' and switch's calls into the model.
#include "studio/canvas/HomeCardGrid.h"
#include "studio/canvas/HomePinnedRows.h"
#include "studio/canvas/HomeShowcaseBand.h"
#include "studio/canvas/HomeShowcaseSwitcher.h"
#include "studio/canvas/HomeStatePanel.h"
#include "studio/canvas/HomeLinkButton.h"
#include "components/TactileButton.h"
#include "files/FileDragArea.h"
#include "prefs/GeneralPreferences.h"
#include "prefs/PrivacyShieldStore.h"
#include "shelf/PinnedFilesStore.h"
#include "studiowindow/StudioWindowRig.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <functional>
#include <QLabel>
#include "HomeTestSupport.h"
#include "Platform/TempFolder.h"
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

ResultRow row(const QString& path)
{
    ResultRow r;
    r.id = path;
    r.url = path;
    r.name = path.section(u'/', -1);
    r.kind = FileKind::image;
    return r;
}

std::vector<ResultRow> rows(int count, const QString& prefix = QStringLiteral("/feed/"))
{
    std::vector<ResultRow> list;
    for (int i = 0; i < count; ++i) list.push_back(row(prefix + QStringLiteral("file%1.jpg").arg(i)));
    return list;
}

class HomeShowcaseBandTest : public ::testing::Test {
protected:
    void SetUp() override { PrivacyShieldStore::shared().setIsActive(false); }
    void TearDown() override { PrivacyShieldStore::shared().setIsActive(false); }

    // Pins `count` files made in the scratch folder and waits for the band's rows.
    QStringList pinFiles(int count)
    {
        QStringList paths;
        for (int i = 0; i < count; ++i) {
            const QString path = files.file(QStringLiteral("pinned%1.jpg").arg(i));
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            paths << path;
        }
        pinned.pin(paths);
        return paths;
    }
    void settle(HomeShowcaseBand& band)
    {
        ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return !band.pinnedRows().isLoading(); }));
    }

    // A band shown in a 700×500 host, once its card `card` is on screen.
    FileDragArea* shownCard(QWidget& host, int card)
    {
        auto* layout = new QVBoxLayout(&host);
        auto* band = new HomeShowcaseBand(*rig.context, pinned, PrivacyShieldStore::shared());
        layout->addWidget(band);
        host.resize(700, 500);
        host.show();
        const bool shown = StudioWindowRig::spinUntil(
            [&] { return band->grid()->dragArea(card) && band->grid()->dragArea(card)->isVisible(); });
        return shown ? band->grid()->dragArea(card) : nullptr;
    }

    TempFolder files;
    TempFolder storeDir;
    StudioWindowRig rig;
    PinnedFilesStore pinned{storeDir.path()};
};

} // namespace

TEST_F(HomeShowcaseBandTest, CardsFillTwoRowsOfTheMeasuredWidth)
{
    rig.search->setAllRecentRows(rows(30));
    HomeShowcaseBand band(*rig.context, pinned, PrivacyShieldStore::shared());
    // Until measured, five columns: ten cards.
    EXPECT_EQ(band.gridWidth(), 796);
    EXPECT_EQ(band.displayedRows().size(), 10u);
    struct Case {
        double width;
        size_t cards;
    };
    for (const Case& c : {Case{140, 2}, Case{292, 4}, Case{100, 2}, Case{1000, 12}}) {
        band.setGridWidth(c.width);
        EXPECT_EQ(band.displayedRows().size(), c.cards) << c.width;
    }
    // The grid's own resize reports its width: 600 holds four columns.
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* shown = new HomeShowcaseBand(*rig.context, pinned, PrivacyShieldStore::shared());
    layout->addWidget(shown);
    host.resize(600, 600);
    host.show();
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return shown->gridWidth() == 600; }));
    EXPECT_EQ(shown->displayedRows().size(), 8u);
    EXPECT_EQ(shown->grid()->dragArea(4)->objectName(), QStringLiteral("home-/feed/file4.jpg"));
    EXPECT_EQ(shown->grid()->dragArea(4)->geometry().topLeft(), QPoint(0, int(HomeCardGrid::cardHeight()) + 12));
    EXPECT_EQ(shown->grid()->dragArea(3)->geometry().right(), 599);
}

TEST_F(HomeShowcaseBandTest, LeavesTheHomeOnlyWhenRecentHasNothingAtAll)
{
    using M = HomeShowcaseMode;
    struct Case {
        qint64 searchable;
        bool recent, pinned;
        M mode;
        bool absent;
    };
    for (const Case& c : {Case{0, false, false, M::recentlyAdded, true}, Case{1, false, false, M::recentlyAdded, false},
                          Case{0, true, false, M::recentlyAdded, false}, Case{0, false, true, M::recentlyAdded, false},
                          Case{0, false, false, M::pinned, false}, Case{0, false, false, M::related, false}})
        EXPECT_EQ(HomeShowcaseBand::isAbsent(c.searchable, c.recent, c.pinned, c.mode), c.absent)
            << c.searchable << c.recent << c.pinned << int(c.mode);

    HomeShowcaseBand band(*rig.context, pinned, PrivacyShieldStore::shared());
    settle(band);
    EXPECT_FALSE(band.shouldShow());
    // Another mode keeps the band with its empty state.
    rig.search->setHomeShowcaseMode(M::pinned, 0);
    EXPECT_TRUE(band.shouldShow());
    ASSERT_NE(band.statePanel(), nullptr);
    EXPECT_EQ(band.statePanel()->state().title, QStringLiteral("No Pinned Files"));
    EXPECT_EQ(band.statePanel()->state().message, QStringLiteral("Right-click any file and choose Pin to Home."));
    EXPECT_EQ(band.statePanel()->state().symbol, QStringLiteral("pin"));
    EXPECT_FALSE(band.statePanel()->state().showsActions());
    EXPECT_EQ(band.pinnedCountLabel(), nullptr);
    // Something searchable brings the Recent band back with its own empty state.
    rig.search->setHomeShowcaseMode(M::recentlyAdded, 0);
    IndexStatus status;
    status.files = 5;
    status.searchable = 5;
    rig.appModel->setStatus(status);
    EXPECT_TRUE(band.shouldShow());
    ASSERT_NE(band.statePanel(), nullptr);
    EXPECT_EQ(band.statePanel()->state().title, QStringLiteral("Nothing New"));
}

TEST_F(HomeShowcaseBandTest, ShowAllAndShowLessFollowThePinnedCount)
{
    const QStringList paths = pinFiles(6);
    HomeShowcaseBand band(*rig.context, pinned, PrivacyShieldStore::shared());
    band.setGridWidth(292);  // two columns: four cards
    settle(band);
    rig.search->setHomeShowcaseMode(HomeShowcaseMode::pinned, 0);
    EXPECT_EQ(band.displayedRows().size(), 4u);
    ASSERT_NE(band.pinnedCountLabel(), nullptr);
    EXPECT_EQ(band.pinnedCountLabel()->text(), QStringLiteral("6 pinned"));
    auto* toggle = qobject_cast<HomeLinkButton*>(band.expandButton());
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->label(), QStringLiteral("Show All"));
    EXPECT_EQ(toggle->symbolName(), QStringLiteral("chevron.down"));
    EXPECT_EQ(toggle->toolTip(), QStringLiteral("Show all 6 pinned files"));

    toggle->click();
    EXPECT_TRUE(band.isPinnedShowcaseExpanded());
    EXPECT_EQ(band.displayedRows().size(), 6u);
    // The change fades the content in, then the content is drawn directly again.
    EXPECT_NE(band.content()->graphicsEffect(), nullptr);
    EXPECT_TRUE(StudioWindowRig::spinUntil([&] { return band.content()->graphicsEffect() == nullptr; }));
    EXPECT_EQ(HomeShowcaseBand::contentMotion(false).milliseconds(), 150);
    EXPECT_EQ(HomeShowcaseBand::contentMotion(false).curve, StudioAnimation::easeInOut());
    EXPECT_EQ(HomeShowcaseBand::contentMotion(true).milliseconds(), 50);
    toggle = qobject_cast<HomeLinkButton*>(band.expandButton());
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->label(), QStringLiteral("Show Less"));
    EXPECT_EQ(toggle->symbolName(), QStringLiteral("chevron.up"));
    EXPECT_EQ(toggle->toolTip(), QStringLiteral("Show two rows of pinned files"));

    // Unpinned until two rows hold them all: the toggle goes, the flag stays.
    pinned.unpin(paths.mid(0, 3));
    settle(band);
    EXPECT_EQ(band.displayedRows().size(), 3u);
    EXPECT_EQ(band.expandButton(), nullptr);
    EXPECT_EQ(band.pinnedCountLabel()->text(), QStringLiteral("3 pinned"));
    EXPECT_TRUE(band.isPinnedShowcaseExpanded());
    // The expansion survives a trip to another mode and more pins.
    rig.search->setHomeShowcaseMode(HomeShowcaseMode::recentlyAdded, 0);
    pinned.pin(paths.mid(0, 3));
    settle(band);
    rig.search->setHomeShowcaseMode(HomeShowcaseMode::pinned, 0);
    EXPECT_EQ(band.displayedRows().size(), 6u);
    ASSERT_NE(band.expandButton(), nullptr);

    // A pinned file that vanished is left out, off the GUI thread.
    QFile::remove(paths[5]);
    band.pinnedRows().reload();
    settle(band);
    EXPECT_EQ(band.displayedRows().size(), 5u);
}

TEST_F(HomeShowcaseBandTest, TheShieldShowsRecentOnlyAndFoldsThePinnedFiles)
{
    pinFiles(6);
    // The model keeps the recent files the shield leaves visible.
    std::vector<SearchHit> hits;
    for (int i = 0; i < 3; ++i) {
        SearchHit hit;
        hit.path = QStringLiteral("/feed/file%1.jpg").arg(i);
        hit.kind = FileKind::image;
        hits.push_back(hit);
    }
    rig.search->setRecentHits(hits);
    HomeShowcaseBand band(*rig.context, pinned, PrivacyShieldStore::shared());
    band.setGridWidth(292);
    settle(band);
    rig.search->setHomeShowcaseMode(HomeShowcaseMode::pinned, 0);
    band.expandButton()->click();
    ASSERT_TRUE(band.isPinnedShowcaseExpanded());

    PrivacyShieldStore::shared().setIsActive(true);
    settle(band);
    // The model applies the shield on its next turn.
    StudioWindowRig::spinUntil([&] { return !band.isPinnedShowcaseExpanded() && band.mode() == HomeShowcaseMode::recentlyAdded; });
    EXPECT_FALSE(band.isPinnedShowcaseExpanded());
    EXPECT_EQ(band.mode(), HomeShowcaseMode::recentlyAdded);
    EXPECT_EQ(band.displayedRows().size(), 3u);
    EXPECT_EQ(band.switcher()->button(HomeShowcaseMode::pinned), nullptr);
    EXPECT_EQ(band.pinnedCountLabel(), nullptr);
    EXPECT_EQ(band.expandButton(), nullptr);
    // Turning it off again changes nothing of the expansion.
    PrivacyShieldStore::shared().setIsActive(false);
    settle(band);
    EXPECT_FALSE(band.isPinnedShowcaseExpanded());
}

TEST_F(HomeShowcaseBandTest, RelatedWaitsThenShowsItsFilesOrItsEmptyState)
{
    HomeShowcaseBand band(*rig.context, pinned, PrivacyShieldStore::shared());
    // With no recent file the model has nothing to look from.
    band.show();
    HomeTest::click(band.switcher()->button(HomeShowcaseMode::related));
    ASSERT_EQ(rig.search->homeShowcaseMode(), HomeShowcaseMode::related);

    struct Case {
        std::vector<ResultRow> recent;
        std::optional<ResultRow> anchor;
        const char* waiting;
    };
    for (const Case& c : {Case{{}, std::nullopt, "Finding related files…"},
                          Case{rows(2), std::nullopt, "Finding files related to “file0.jpg”…"},
                          Case{rows(2), row(QStringLiteral("/x/anchor.png")), "Finding files related to “anchor.png”…"}}) {
        rig.search->setAllRecentRows(c.recent);
        rig.search->setHomeRelatedAnchor(c.anchor);
        rig.search->setIsHomeRelatedLoading(true);
        ASSERT_NE(band.statePanel(), nullptr);
        EXPECT_TRUE(band.statePanel()->state().isLoading);
        EXPECT_EQ(band.statePanel()->state().title, QString::fromUtf8(c.waiting));
        EXPECT_EQ(band.similarButton(), nullptr);
    }
    // A load that found nothing.
    rig.search->setIsHomeRelatedLoading(false);
    ASSERT_NE(band.statePanel(), nullptr);
    EXPECT_EQ(band.statePanel()->state().title, QStringLiteral("No Related Files Yet"));
    EXPECT_EQ(band.statePanel()->state().symbol, QStringLiteral("sparkle.magnifyingglass"));
    EXPECT_EQ(band.similarButton(), nullptr);

    // Rows and an anchor: the grid and the button naming the anchor.
    const ResultRow anchor = row(QStringLiteral("/x/a-rather-long-name-for-the-anchor-file-of-the-band-2026.png"));
    rig.search->setHomeRelatedRows(rows(3, QStringLiteral("/like/")));
    rig.search->setHomeRelatedAnchor(anchor);
    EXPECT_EQ(band.statePanel(), nullptr);
    EXPECT_EQ(band.displayedRows().size(), 3u);
    auto* similar = qobject_cast<HomeLinkButton*>(band.similarButton());
    ASSERT_NE(similar, nullptr);
    EXPECT_EQ(similar->label(), QStringLiteral("Similar to ") + anchor.name);
    EXPECT_EQ(similar->toolTip(), QStringLiteral("Search for everything similar to ") + anchor.name);
    EXPECT_LE(similar->sizeHint().width(), 240);
    similar->click();
    EXPECT_TRUE(rig.search->isSimilaritySearch());
    ASSERT_TRUE(rig.search->similaritySourceRow());
    EXPECT_EQ(rig.search->similaritySourceRow()->id, anchor.id);
}

TEST_F(HomeShowcaseBandTest, CardsSelectTheirRowInTheModel)
{
    rig.search->setAllRecentRows(rows(3));
    QWidget host;
    FileDragArea* area = shownCard(host, 1);
    ASSERT_NE(area, nullptr) << "card 1 is shown";
    HomeTest::click(area);
    EXPECT_EQ(rig.search->selection(), QStringLiteral("/feed/file1.jpg"));
    EXPECT_TRUE(rig.search->isSelected(rows(3)[1]));
    EXPECT_EQ(area->url, QStringLiteral("/feed/file1.jpg"));
}

TEST_F(HomeShowcaseBandTest, CardsDropTheirSizeLiveWhenShowSizeIsTurnedOff)
{
    // Code files draw a tile, no thumbnail that could land between pictures.
    const auto sourceRows = [](std::int64_t size) {
        std::vector<ResultRow> list;
        for (int i = 0; i < 4; ++i) {
            ResultRow r = row(QStringLiteral("/feed/tool%1.cpp").arg(i));
            r.kind = FileKind::code;
            r.size = size;
            list.push_back(r);
        }
        return list;
    };
    struct Restore {
        ~Restore() { GeneralPreferences::setShowItemSize(true); }
    } restore;
    GeneralPreferences::setShowItemSize(true);
    rig.search->setAllRecentRows(sourceRows(48'000'000));
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* band = new HomeShowcaseBand(*rig.context, pinned, PrivacyShieldStore::shared());
    layout->addWidget(band);
    host.resize(600, 600);
    host.show();
    HomeCardGrid* grid = band->grid();
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return grid->rows().size() == 4u && grid->isVisible(); }));
    const QImage withSize = grid->grab().toImage();

    struct PaintCount : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint) ++paints;
            return false;
        }
    } counter;
    grid->installEventFilter(&counter);
    GeneralPreferences::setShowItemSize(false);
    // The shown cards repaint by themselves, without a new set of rows.
    EXPECT_TRUE(StudioWindowRig::spinUntil([&] { return counter.paints > 0; }, 5'000));
    grid->removeEventFilter(&counter);
    const QImage withoutSize = grid->grab().toImage();

    // The same cards for files of no known size: what a card without its
    // size line looks like.
    GeneralPreferences::setShowItemSize(true);
    grid->setRows(sourceRows(0), false);
    const QImage reference = grid->grab().toImage();
    EXPECT_NE(withSize, reference);
    EXPECT_EQ(withoutSize, reference);
}

// A right click on a home card shows the window's own result menu for its
// row: the card's row selected, with the collection submenu (a new
// collection and each collection by name), Home pins and the tag items.
TEST_F(HomeShowcaseBandTest, ARightClickOnACardShowsTheWindowsResultMenu)
{
    rig.search->setAllRecentRows(rows(3));
    QWidget host;
    FileDragArea* area = shownCard(host, 2);
    ASSERT_NE(area, nullptr) << "card 2 is shown";
    const QPoint at = area->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, area->mapToGlobal(at));
    QCoreApplication::sendEvent(area, &event);
    QPointer<QMenu> menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "a menu is shown";
    QStringList texts;
    std::function<void(QMenu*)> gather = [&](QMenu* shown) {
        Q_EMIT shown->aboutToShow();
        for (QAction* action : shown->actions()) {
            texts << action->text().remove(u'&');
            if (action->menu()) gather(action->menu());
        }
    };
    gather(menu);
    menu->close();
    EXPECT_EQ(rig.search->selection(), QStringLiteral("/feed/file2.jpg"));
    for (const char* wanted : {"Add to Collection", "New Collection…", "Pin to Home"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(wanted))) << wanted << " in: " << texts.join(u'|').toStdString();
}
