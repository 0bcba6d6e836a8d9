// The right drawer of the browsing window over a scripted model: the preview
// picture's size for the stored width, what each tab shows, the close rule,
// which shown row a collection entry picks, and the search an origin starts.
#include "studio/window/StudioRightDrawer.h"

#include "StudioWindowRig.h"

#include "collections/CollectionRecords.h"
#include "collections/CollectionsStore.h"
#include "components/StudioInspectorButtons.h"
#include "fileinfo/FileInfoDrawer.h"
#include "previews/PreviewActions.h"
#include "previews/PreviewPane.h"
#include "previews/QuickLookCoordinator.h"
#include "components/StringTable.h"
#include "files/CodeEditor.h"
#include "playback/FakePlaybackBackend.h"
#include "opening/Opener.h"
#include "playback/PreviewPlayback.h"
#include "studio/window/StudioBinsDrawer.h"
#include "collections/CollectionDetailPane.h"
#include "collections/CollectionItemList.h"
#include "collections/CollectionsDrawerModel.h"
#include "collections/CollectionsSidebar.h"
#include "studio/window/StudioDrawerRules.h"
#include "studio/window/StudioShellRules.h"

#include <QApplication>
#include <QDesktopServices>
#include <QListWidget>
#include <QTest>
#include <QUrl>
#include <QAbstractButton>
#include <QFile>
#include <QThreadPool>
#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cmath>
#include <limits>

namespace {

using Tab = StudioRightDrawerTab;

ResultRow drawerRow(const QString& name, FileKind kind, SegmentKind segment = SegmentKind::name,
                  std::optional<double> loc = std::nullopt)
{
    ResultRow row;
    row.url = QStringLiteral("/studio/files/") + name;
    row.id = row.url + (loc ? QStringLiteral("#") + QString::number(*loc) : QString());
    row.name = name;
    row.kind = kind;
    row.segment = segment;
    row.loc = loc;
    row.modified = 1'700'000'000;
    return row;
}

CollectionItem makeItem(const QString& name, std::optional<double> moment = std::nullopt,
                        std::optional<qint64> page = std::nullopt, const QString& kind = QStringLiteral("video"))
{
    CollectionItem item;
    item.id = QUuid::createUuid();
    item.filePath = QStringLiteral("/studio/files/") + name;
    item.fileName = name;
    item.kind = kind;
    item.moment = moment;
    item.page = page;
    item.cachedSize = 10;
    item.cachedModified = 1'700'000'000;
    return item;
}

// A loader that reads nothing, so the drawer's card never touches the disk.
QuickFileSpecsCard::Loader quietLoader()
{
    QuickFileSpecsCard::Loader loader;
    loader.tags = [](const QString&) { return QStringList(); };
    loader.origin = [](const QString&) { return std::optional<DiscoveredSource>(); };
    loader.metadata = [](const QString& path, FileKind kind) {
        FileMetadataSnapshot snapshot;
        snapshot.url = path;
        snapshot.kind = kind;
        return snapshot;
    };
    return loader;
}

class RecordingQuickLook final : public QuickLookPanel {
public:
    explicit RecordingQuickLook(QStringList* log) : m_log(log) {}
    bool isVisible() const override { return m_visible; }
    void present(const QString& url, const std::optional<ResultRow>&) override
    {
        m_visible = true;
        m_log->append(url);
    }
    void close() override { m_visible = false; }

private:
    QStringList* m_log;
    bool m_visible = false;
};

// Records the files the desktop was asked to open.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    explicit UrlRecorder(QStringList* log) : m_log(log) {}
public Q_SLOTS:
    void open(const QUrl& url) { m_log->append(url.toLocalFile()); }

private:
    QStringList* m_log;
};

struct StudioDrawerTabs : ::testing::Test {
    explicit StudioDrawerTabs(const std::function<void(UserDefaults&)>& seed = {}, AppSettings settings = {})
        : rig(seed, settings), store(scratch.path()),
          quickLook([this] { return std::make_unique<RecordingQuickLook>(&shownInQuickLook); })
    {
        rows = {drawerRow(QStringLiteral("clip.mp4"), FileKind::video, SegmentKind::frame, 12.0),
                drawerRow(QStringLiteral("clip.mp4"), FileKind::video, SegmentKind::frame, 40.0),
                drawerRow(QStringLiteral("deck.pdf"), FileKind::pdf, SegmentKind::page, 4.0),
                drawerRow(QStringLiteral("photo.jpg"), FileKind::image)};
        ResultSet set;
        set.ranked = rows;
        rig.search->setResults(set);
        rig.search->setHasResults(true);
        StudioRightDrawer::Services services;
        services.collections = &store;
        services.quickLook = &quickLook;
        services.originClusters = [this] { return clusters; };
        services.specsLoader = quietLoader();
        drawer = std::make_unique<StudioRightDrawer>(*rig.context, services);
        drawer->resize(260, 700);
    }

    void openTab(std::optional<Tab> tab)
    {
        rig.state->setOpenRightDrawerTab(tab);
        drawer->refresh();
    }

    StudioWindowRig rig;
    TempFolder scratch;
    CollectionsStore store;
    QStringList shownInQuickLook;
    QuickLookCoordinator quickLook;
    QList<DiscoveredSourceCluster> clusters;
    std::vector<ResultRow> rows;
    std::unique_ptr<StudioRightDrawer> drawer;
};

// MARK: preview tab

TEST(StudioDrawerRules, ThePicturesSizeFollowsTheStoredWidthWithinItsFloorsAndCap)
{
    struct Case {
        double width;
        double pictureWidth;
        double pictureHeight;
    };
    const Case cases[] = {{260, 236, 187.2}, {240, 216, 172.8}, {420, 396, 200}, {150, 180, 110}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const QSizeF size = StudioDrawerRules::pictureSize(c.width);
        EXPECT_NEAR(size.width(), c.pictureWidth, 1e-9);
        EXPECT_NEAR(size.height(), c.pictureHeight, 1e-9);
    }
}

struct StudioDrawerNarrow : StudioDrawerTabs {
    StudioDrawerNarrow()
        : StudioDrawerTabs([](UserDefaults& defaults) { defaults.setDouble(StudioShellRules::rightDrawerWidthKey, 240); })
    {
    }
};

TEST_F(StudioDrawerNarrow, TheDrawerReadsTheStoredWidthAsStored)
{
    EXPECT_EQ(drawer->pictureSize(), QSizeF(216, 240 * 0.72));
    rig.defaults->setDouble(StudioShellRules::rightDrawerWidthKey, 150);  // below the layout's clamp
    EXPECT_EQ(drawer->pictureSize(), QSizeF(180, 110));
    rig.defaults->remove(StudioShellRules::rightDrawerWidthKey);
    EXPECT_EQ(drawer->pictureSize(), QSizeF(236, 260 * 0.72));
}

TEST_F(StudioDrawerTabs, ThePreviewTabShowsPaneActionsAndCardForTheFocusedRow)
{
    rig.search->select(rows[3]);
    openTab(Tab::preview);
    ASSERT_FALSE(drawer->showsPlaceholder());
    ASSERT_NE(drawer->previewPane(), nullptr);
    ASSERT_NE(drawer->previewActions(), nullptr);
    ASSERT_NE(drawer->previewSpecs(), nullptr);
    EXPECT_EQ(drawer->previewActions()->row(), rows[3]);
    EXPECT_FALSE(drawer->previewActions()->compact());
    EXPECT_EQ(drawer->previewSpecs()->row(), rows[3]);

    // Reveal shows exactly the row's file; find similar asks for every kind.
    QStringList revealed;
    rig.search->desktop.reveal = [&revealed](const QStringList& paths) { revealed = paths; };
    drawer->previewActions()->callbacks().reveal();
    EXPECT_EQ(revealed, QStringList{rows[3].url});
    drawer->previewActions()->callbacks().findSimilar();
    EXPECT_TRUE(rig.search->isSimilaritySearch());
    EXPECT_EQ(rig.search->similarityKinds(), std::nullopt);
}

TEST_F(StudioDrawerTabs, TheGalleryShowsNoPictureAndNoRowShowsOnlyThePlaceholder)
{
    rig.search->select(rows[3]);
    rig.search->setViewMode(StudioViewMode::gallery);
    openTab(Tab::preview);
    EXPECT_EQ(drawer->previewPane(), nullptr);
    EXPECT_NE(drawer->previewActions(), nullptr);
    EXPECT_NE(drawer->previewSpecs(), nullptr);

    rig.search->setResults(ResultSet{});
    rig.search->setHasResults(false);
    rig.search->setSelection(std::nullopt);
    for (StudioViewMode mode : {StudioViewMode::grid, StudioViewMode::list, StudioViewMode::gallery}) {
        rig.search->setViewMode(mode);
        drawer->refresh();
        ASSERT_EQ(rig.search->selectedRow(), std::nullopt);
        EXPECT_TRUE(drawer->showsPlaceholder());
    }
}

TEST_F(StudioDrawerTabs, TheCardKeepsItsPlaceAcrossRowsAndFollowsTheNewRow)
{
    rig.search->select(rows[3]);
    openTab(Tab::preview);
    QuickFileSpecsCard* card = drawer->previewSpecs();
    rig.search->select(rows[2]);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(drawer->previewSpecs(), card);
    EXPECT_EQ(card->row(), rows[2]);
    EXPECT_EQ(drawer->previewActions()->row(), rows[2]);
}

TEST_F(StudioDrawerTabs, TheInfoTabShowsTheFileInformationDrawerOfTheFocusedRow)
{
    rig.search->setViewMode(StudioViewMode::grid);
    rig.search->setShowsPreview(true);
    rig.search->select(rows[3]);
    // The information drawer is made when its tab first opens, not with the window.
    EXPECT_EQ(drawer->findChild<FileInfoDrawer*>(), nullptr);
    openTab(Tab::info);
    EXPECT_EQ(drawer->findChildren<FileInfoDrawer*>().size(), 1);
    FileInfoDrawer* info = drawer->infoDrawer();
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(info->row().has_value());
    EXPECT_EQ(info->row()->id, rows[3].id);
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return info->snapshot().has_value() && !info->isLoading(); }));
    EXPECT_EQ(info->snapshot()->url, rows[3].url);

    // The drawer stays and follows the focus; no focus shows its empty state.
    rig.search->select(rows[2]);
    StudioWindowRig::spinUntil([&] { return info->row() && info->row()->id == rows[2].id; });
    EXPECT_EQ(drawer->infoDrawer(), info);
    EXPECT_EQ(info->row()->id, rows[2].id);
    rig.search->setResults(ResultSet{});
    rig.search->setHasResults(false);
    rig.search->setSelection(std::nullopt);
    drawer->refresh();
    ASSERT_EQ(rig.search->selectedRow(), std::nullopt);
    EXPECT_TRUE(info->showsEmptyState());

    // Its close button leaves the tab as the drawer's close does.
    auto* close = info->header()->findChild<StudioInspectorCloseButton*>();
    ASSERT_NE(close, nullptr);
    close->click();
    EXPECT_EQ(rig.state->openRightDrawerTab(), Tab::preview);
}

// MARK: closing

TEST_F(StudioDrawerTabs, ClosingReturnsToThePreviewOnlyWhenItIsWantedOutsideColumns)
{
    struct Case {
        const char* name;
        StudioViewMode mode;
        bool showsPreview;
        std::optional<Tab> after;
    };
    const Case cases[] = {
        {"grid, preview wanted", StudioViewMode::grid, true, Tab::preview},
        {"grid, preview off", StudioViewMode::grid, false, std::nullopt},
        {"columns, preview on", StudioViewMode::columns, true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig.search->setViewMode(c.mode);
        rig.search->setShowsPreview(c.showsPreview);
        openTab(Tab::bins);
        ASSERT_NE(drawer->binsDrawer(), nullptr);
        drawer->binsDrawer()->requestClose();
        EXPECT_EQ(rig.state->openRightDrawerTab(), c.after);

        openTab(Tab::info);
        drawer->close();
        EXPECT_EQ(rig.state->openRightDrawerTab(), c.after);
    }
}

// The close button of the information tab opened over the collections
// brings the collections back, in every mode.
TEST_F(StudioDrawerTabs, ClosingTheInfoTabOpenedOverTheCollectionsShowsThemAgain)
{
    for (StudioViewMode mode : {StudioViewMode::grid, StudioViewMode::list, StudioViewMode::columns}) {
        SCOPED_TRACE(int(mode));
        rig.search->setViewMode(mode);
        openTab(std::nullopt);
        openTab(Tab::bins);
        openTab(Tab::info);
        drawer->close();
        EXPECT_EQ(rig.state->openRightDrawerTab(), Tab::bins);
    }
}

// The open button of the preview tab names where the file opens: the chosen
// code editor for code, and the moment for a video once its default player
// is known to start at one (a look-up that answers after the button shows).
TEST_F(StudioDrawerTabs, TheOpenButtonNamesTheEditorForCodeAndTheMomentForMedia)
{
    auto openTitle = [this] {
        if (!drawer->previewActions()) return QString();
        auto* button = drawer->previewActions()->findChild<QAbstractButton*>(QStringLiteral("PreviewOpenButton"));
        return button ? button->accessibleName() : QString();
    };
    const CodeEditor savedEditor = CodeEditor::current();
    const CodeEditor editor = CodeEditor::known().first();
    CodeEditor::setCurrent(editor);
    const ResultRow code = drawerRow(QStringLiteral("layout.cpp"), FileKind::code);
    const ResultRow clip = drawerRow(QStringLiteral("harbour-walk.tmvideo"), FileKind::video, SegmentKind::frame, 12.0);
    ResultSet set;
    set.ranked = {code, clip};
    rig.search->setResults(set);
    rig.search->select(code);
    openTab(Tab::preview);
    EXPECT_EQ(openTitle(), StringTable::formatted(QStringLiteral("Open in %@"), {editor.name}));
    CodeEditor::setCurrent(savedEditor);

    // A type no one asked about: "Open" at first, the moment once the player is known.
    rig.search->select(clip);
    drawer->refresh();
    QThreadPool::globalInstance()->waitForDone();  // the opener's own look-up
    QCoreApplication::processEvents();
    MimeApplications::Application player;
    player.id = QStringLiteral("mpv.desktop");
    player.name = QStringLiteral("mpv Media Player");
    player.exec = QStringLiteral("mpv --player-operation-mode=pseudo-gui -- %U");
    Opener::shared().remember(clip.url, player);
    const QString at = StringTable::formatted(QStringLiteral("Open at %@"), {QStringLiteral("0:12")});
    EXPECT_TRUE(StudioWindowRig::spinUntil([&] { return openTitle() == at; }, 5000)) << openTitle().toStdString();
    Opener::shared().remember(clip.url, std::nullopt);
}

// Moving the preview to another row pauses the video the shared player
// plays for the row it leaves; the item stays loaded.
TEST_F(StudioDrawerTabs, ChangingTheFocusedRowPausesTheVideoItLeaves)
{
    TempFolder dir;
    ResultRow clip = rows[0];
    clip.url = dir.file(QStringLiteral("clip.mp4"));
    clip.id = clip.url + QStringLiteral("#12");
    QFile file(clip.url);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();
    PreviewPlayback& playback = PreviewPlayback::shared();
    if (!dynamic_cast<FakePlaybackBackend*>(playback.backend())) playback.setBackend(std::make_unique<FakePlaybackBackend>());
    rig.search->select(clip);
    openTab(Tab::preview);
    playback.play(clip, PlaybackOwner::studio);
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return playback.isPlaying(); }, 5000));

    rig.search->select(rows[2]);
    drawer->refresh();
    EXPECT_TRUE(StudioWindowRig::spinUntil([&] { return !playback.isPlaying(); }, 5000));
    EXPECT_TRUE(playback.isCurrent(clip));
    playback.stop();
}

// MARK: collection entries

TEST(StudioDrawerRules, ACollectionEntryMatchesOnlyTheRowOfItsMomentOrPage)
{
    const ResultRow frame = drawerRow(QStringLiteral("clip.mp4"), FileKind::video, SegmentKind::frame, 12.0);
    const ResultRow audio = drawerRow(QStringLiteral("talk.m4a"), FileKind::audio, SegmentKind::audio, 3.5);
    const ResultRow page = drawerRow(QStringLiteral("deck.pdf"), FileKind::pdf, SegmentKind::page, 4.7);
    const ResultRow pageImage = drawerRow(QStringLiteral("deck.pdf"), FileKind::pdf, SegmentKind::pageImage, 2.0);
    const ResultRow wholeVideo = drawerRow(QStringLiteral("clip.mp4"), FileKind::video);
    const ResultRow photo = drawerRow(QStringLiteral("photo.jpg"), FileKind::image);
    const ResultRow hugePage = drawerRow(QStringLiteral("deck.pdf"), FileKind::pdf, SegmentKind::page, 1e300);
    const ResultRow nanPage = drawerRow(QStringLiteral("deck.pdf"), FileKind::pdf, SegmentKind::page,
                                      std::numeric_limits<double>::quiet_NaN());
    struct Case {
        const char* name;
        ResultRow row;
        CollectionItem item;
        bool matches;
    };
    const Case cases[] = {
        {"frame, same moment", frame, makeItem(QStringLiteral("clip.mp4"), 12.0), true},
        {"frame, other moment", frame, makeItem(QStringLiteral("clip.mp4"), 13.0), false},
        {"frame, entry without moment", frame, makeItem(QStringLiteral("clip.mp4")), false},
        {"frame, moment and page", frame, makeItem(QStringLiteral("clip.mp4"), 12.0, 1), false},
        {"audio, same moment", audio, makeItem(QStringLiteral("talk.m4a"), 3.5), true},
        {"whole video, entry without moment", wholeVideo, makeItem(QStringLiteral("clip.mp4")), true},
        {"whole video, clip entry", wholeVideo, makeItem(QStringLiteral("clip.mp4"), 12.0), false},
        {"page, same page (location cut to whole)", page, makeItem(QStringLiteral("deck.pdf"), {}, 4), true},
        {"page, other page", page, makeItem(QStringLiteral("deck.pdf"), {}, 5), false},
        {"page, entry without page", page, makeItem(QStringLiteral("deck.pdf")), false},
        {"page, entry with moment", page, makeItem(QStringLiteral("deck.pdf"), 4.0), false},
        {"page image, same page", pageImage, makeItem(QStringLiteral("deck.pdf"), {}, 2), true},
        {"page beyond 64 bits", hugePage, makeItem(QStringLiteral("deck.pdf"), {}, 0), false},
        {"page not a number", nanPage, makeItem(QStringLiteral("deck.pdf"), {}, 0), false},
        {"plain file, plain entry", photo, makeItem(QStringLiteral("photo.jpg")), true},
        {"plain file, page entry", photo, makeItem(QStringLiteral("photo.jpg"), {}, 1), false},
        {"other file", photo, makeItem(QStringLiteral("other.jpg")), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StudioDrawerRules::matches(c.row, c.item), c.matches);
    }
}

TEST_F(StudioDrawerTabs, PickingAnEntrySelectsItsShownRowOrShowsItAsAnOverride)
{
    openTab(Tab::bins);
    drawer->selectCollectionItem(makeItem(QStringLiteral("clip.mp4"), 40.0));
    EXPECT_EQ(rig.search->selection(), rows[1].id);
    EXPECT_EQ(rig.search->previewOverride(), std::nullopt);
    EXPECT_EQ(rig.state->openRightDrawerTab(), Tab::preview);

    openTab(Tab::bins);
    drawer->selectCollectionItem(makeItem(QStringLiteral("deck.pdf"), {}, 4, QStringLiteral("pdf")));
    EXPECT_EQ(rig.search->selection(), rows[2].id);

    openTab(Tab::bins);
    const CollectionItem elsewhere = makeItem(QStringLiteral("elsewhere.mov"), 3.0);
    drawer->selectCollectionItem(elsewhere);
    ASSERT_TRUE(rig.search->previewOverride().has_value());
    EXPECT_EQ(rig.search->previewOverride()->url, elsewhere.filePath);
    EXPECT_EQ(rig.search->selectedRow()->url, elsewhere.filePath);
    EXPECT_EQ(rig.state->openRightDrawerTab(), Tab::preview);
    EXPECT_TRUE(shownInQuickLook.isEmpty());
}

TEST_F(StudioDrawerTabs, TheCollectionsListHandsItsEntriesToTheDrawer)
{
    const ProjectCollection collection = store.createCollection(QStringLiteral("Edit"));
    std::vector<ProjectCollection> all = store.collections();
    all.front().items.push_back(makeItem(QStringLiteral("photo.jpg"), {}, {}, QStringLiteral("image")));
    store.setCollections(all);
    openTab(Tab::bins);
    // Each opening of the tab makes the drawer anew.
    QPointer<StudioBinsDrawer> earlier = drawer->binsDrawer();
    openTab(Tab::info);
    openTab(Tab::bins);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(earlier.isNull());
    ASSERT_NE(drawer->binsDrawer(), nullptr);
    ASSERT_EQ(drawer->binsDrawer()->detailPane()->list()->items().size(), 1u);
    drawer->binsDrawer()->pick(1);  // past the list: nothing
    EXPECT_EQ(rig.state->openRightDrawerTab(), Tab::bins);
    drawer->binsDrawer()->pick(0);
    EXPECT_EQ(rig.search->selection(), rows[3].id);
    EXPECT_EQ(rig.state->openRightDrawerTab(), Tab::preview);
}

// Dragged out to its widest, the drawer has room for the collections'
// sidebar beside the shown collection.
TEST_F(StudioDrawerTabs, TheWidestDrawerShowsTheCollectionsInTwoPanes)
{
    store.createCollection(QStringLiteral("Edit"));
    drawer->show();
    openTab(Tab::bins);
    QCoreApplication::processEvents();
    EXPECT_EQ(drawer->binsDrawer()->shownLayout(), CollectionsDrawerModel::Layout::singlePane);
    drawer->resize(int(StudioShellRules::maxRightDrawerWidth), 700);
    QCoreApplication::processEvents();
    EXPECT_EQ(drawer->binsDrawer()->shownLayout(), CollectionsDrawerModel::Layout::twoPane);
    EXPECT_TRUE(drawer->binsDrawer()->sidebar()->isVisible());
}

// A click on an entry brings it to the preview tab only once a double
// click can no longer come, so a double click reaches the entry and opens
// the file.
TEST_F(StudioDrawerTabs, AnEntrysDoubleClickReachesItAndOpensTheFile)
{
    store.createCollection(QStringLiteral("Edit"));
    std::vector<ProjectCollection> all = store.collections();
    all.front().items.push_back(makeItem(QStringLiteral("photo.jpg"), {}, {}, QStringLiteral("image")));
    store.setCollections(all);
    drawer->show();
    openTab(Tab::bins);
    QCoreApplication::processEvents();
    CollectionItemList* list = drawer->binsDrawer()->detailPane()->list();
    const QPoint row = list->rowRect(0).toRect().topLeft() + QPoint(40, 10);
    QStringList opened;
    UrlRecorder recorder(&opened);
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "open");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row);
    EXPECT_EQ(rig.state->openRightDrawerTab(), Tab::bins) << "the first click of a double click leaves the entry on screen";
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row);
    EXPECT_EQ(opened, QStringList{QStringLiteral("/studio/files/photo.jpg")});
    EXPECT_EQ(rig.search->selection(), rows[3].id);

    openTab(Tab::bins);
    QCoreApplication::processEvents();
    list = drawer->binsDrawer()->detailPane()->list();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row);
    EXPECT_EQ(rig.state->openRightDrawerTab(), Tab::bins);
    EXPECT_TRUE(QTest::qWaitFor([this] { return rig.state->openRightDrawerTab() == Tab::preview; }));
    EXPECT_EQ(rig.search->selection(), rows[3].id);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

struct StudioDrawerLaunchpad : StudioDrawerTabs {
    StudioDrawerLaunchpad() : StudioDrawerTabs({}, settingsWithRoot())
    {
        rig.appModel->editStatus([](IndexStatus& status) { status.searchable = 12; });
        rig.search->setResults(ResultSet{});
        rig.search->setHasResults(false);
    }
    static AppSettings settingsWithRoot()
    {
        AppSettings settings;
        settings.roots = {QStringLiteral("/studio/files")};
        return settings;
    }
};

TEST_F(StudioDrawerLaunchpad, OnTheStartPageAnEntryOpensInThePreviewWindowAndTheTabStays)
{
    ASSERT_TRUE(StudioDrawerRules::isHomeLaunchpad(*rig.context));
    openTab(Tab::bins);
    drawer->selectCollectionItem(makeItem(QStringLiteral("clip.mp4"), 12.0));
    EXPECT_EQ(shownInQuickLook, QStringList{QStringLiteral("/studio/files/clip.mp4")});
    ASSERT_TRUE(quickLook.currentRow().has_value());
    EXPECT_EQ(quickLook.currentRow()->loc, 12.0);
    EXPECT_EQ(rig.state->openRightDrawerTab(), Tab::bins);
    EXPECT_EQ(rig.search->previewOverride(), std::nullopt);
}

// MARK: origins

TEST(StudioDrawerRules, AnOriginsQueryQuotesTitlesOfCompoundIdsAndDropsTheirQuotes)
{
    struct Case {
        const char* id;
        const char* title;
        const char* query;
    };
    const Case cases[] = {
        {"photos", "Photos", "from:photos"},
        {"web-example.com", "Example", "from:\"Example\""},
        {"my app", "My App", "from:\"My App\""},
        {"web-quoted", "The \"Best\" Site", "from:\"The Best Site\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        DiscoveredSource source;
        source.id = QString::fromUtf8(c.id);
        source.title = QString::fromUtf8(c.title);
        EXPECT_EQ(StudioDrawerRules::originQuery(source), QString::fromUtf8(c.query));
    }
}

TEST_F(StudioDrawerTabs, ShowingAnOriginOpensItsSourcesPageOrSearchesTheLibrary)
{
    DiscoveredSource found;
    found.id = QStringLiteral("screenshots");
    found.title = QStringLiteral("Screenshots");
    clusters = {DiscoveredSourceCluster{found, {}}};
    rig.search->browse(StudioNavSection::recent(), true);
    drawer->showOrigin(found);
    EXPECT_EQ(rig.search->navSection(), StudioNavSection::sources(QStringLiteral("screenshots")));

    DiscoveredSource photos;
    photos.id = QStringLiteral("photos");
    photos.title = QStringLiteral("Photos");
    const qsizetype back = rig.search->backStack().size();
    drawer->showOrigin(photos);
    EXPECT_EQ(rig.search->navSection(), StudioNavSection::library());
    EXPECT_EQ(rig.search->backStack().size(), back + 1);
    // The query outlives the move to the library, which starts it over.
    EXPECT_EQ(rig.search->query(), QStringLiteral("from:photos"));

    DiscoveredSource site;
    site.id = QStringLiteral("web-shop.example");
    site.title = QStringLiteral("Shop \"Deals\"");
    drawer->showOrigin(site);
    EXPECT_EQ(rig.search->query(), QStringLiteral("from:\"Shop Deals\""));
}

} // namespace

namespace {

TEST(StudioDrawerRules, ATabChangeMovesBrieflyUnderReduceMotion)
{
    const MotionSpec reduced = StudioDrawerRules::tabMotion(true);
    EXPECT_EQ(reduced.milliseconds(), 50);
    EXPECT_EQ(reduced.curve, StudioAnimation::easeOut());
    const MotionSpec spring = StudioDrawerRules::tabMotion(false);
    EXPECT_EQ(spring.milliseconds(), StudioAnimation::spring(0.22, 1.0).milliseconds());
    EXPECT_GT(spring.milliseconds(), reduced.milliseconds());
}

} // namespace

#include "StudioDrawerTest.moc"
#include "Platform/TempFolder.h"
