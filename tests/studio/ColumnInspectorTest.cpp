// The inspector column with fake services that answer when the test says:
// stale replies after fast row changes, the page count pulling a remembered
// page back, the step and jump notifications, the hero's cases, the
// information rows and the download addresses.
#include "StudioModelRig.h"

#include "Platform/Calendar.h"
#include "Platform/DateTimeText.h"
#include "Platform/NotificationCenter.h"
#include "prefs/CoreNotifications.h"
#include "prefs/PrivacyShieldStore.h"
#include "previews/PDFPreviewState.h"
#include "studio/views/inspector/InspectorHeroRules.h"
#include "studio/views/inspector/InspectorHeroView.h"
#include "studio/views/inspector/InspectorInfoRows.h"
#include "studio/views/inspector/InspectorPdfPager.h"
#include "studio/views/inspector/StudioColumnInspectorView.h"
#include "studio/views/inspector/StudioInspectorQuickActions.h"
#include "studio/views/inspector/StudioInspectorTagsSection.h"
#include "appcore/StudioNotifications.h"

#include <QAbstractButton>
#include <QPointer>
#include "support/LayoutSettling.h"
#include <gtest/gtest.h>

namespace {

using Content = InspectorHeroRules::Content;

// Every request the inspector makes, held until the test answers it.
struct FakeServices {
    // One held request. The reply is kept as a plain callback, so a test picks the order in which
    // answers arrive and can leave a call unanswered for good.
    template <typename Reply>
    struct Call {
        QString key;  // path, or "<path>#<page>" for a page
        // The size the view asked for, left at 0 for metadata, tags and page counts, which have
        // none.
        double side = 0;
        // Becomes null by itself when the context object is destroyed, which is how answer() knows
        // that nobody is left to receive the reply.
        QPointer<QObject> context;
        Reply reply;
    };
    using ImageCall = Call<std::function<void(const QImage&)>>;
    std::vector<Call<std::function<void(FileMetadataSnapshot)>>> metadata;
    std::vector<Call<std::function<void(QList<FileTag>)>>> tags;
    // A whole-file picture is keyed by the bare path and a PDF page by path and page, so the first
    // page of a PDF has to be answered with "#1" at the end of the key.
    std::vector<ImageCall> pictures;    // load and loadPage
    std::vector<ImageCall> thumbnails;  // the fallback
    std::vector<Call<std::function<void(std::optional<int>)>>> counts;
    std::vector<QUrl> opened;

    // Each lambda captures this object by address, so it has to outlive the installed services.
    // Assigning a fresh value to it, as the table tests do, keeps the address and just empties the
    // lists.
    StudioColumnInspectorView::Services services()
    {
        StudioColumnInspectorView::Services s;
        s.metadata = [this](const QString& path, FileKind, QObject* context, auto reply) {
            metadata.push_back({path, 0, context, reply});
        };
        s.tags = [this](const QString& path, QObject* context, auto reply) { tags.push_back({path, 0, context, reply}); };
        s.load = [this](const ResultRow& row, double side, double, QObject* context, auto reply) {
            pictures.push_back({row.url, side, context, reply});
        };
        s.loadPage = [this](const ResultRow& row, int page, double side, double, QObject* context, auto reply) {
            pictures.push_back({row.url + QLatin1Char('#') + QString::number(page), side, context, reply});
        };
        s.thumbnail = [this](const QString& path, double side, double, QObject* context, auto reply) {
            thumbnails.push_back({path, side, context, reply});
        };
        s.countPages = [this](const QString& path, double, QObject* context, auto reply) {
            counts.push_back({path, 0, context, reply});
        };
        s.openAddress = [this](const QUrl& url) { opened.push_back(url); };
        return s;
    }

    // Answers the first pending call of `calls` whose key is `key`.
    template <typename C, typename V>
    static bool answer(std::vector<C>& calls, const QString& key, const V& value)
    {
        // Two requests with the same key are answered oldest first. A leftover call from an
        // earlier view of the same path would therefore be taken before the current one.
        for (auto it = calls.begin(); it != calls.end(); ++it) {
            if (it->key != key) continue;
            // Copied and erased before the reply runs, because a reply can make the view ask for
            // something else. That pushes onto these vectors and could invalidate the iterator.
            C call = *it;
            calls.erase(it);
            if (call.context) call.reply(value);
            // True means that a call was found and used up, not that its reply ran: with a dead
            // context the call is still removed.
            return true;
        }
        // Callers that ignore this result treat a missing call as harmless, so a mistyped key
        // shows up later as a failed expectation on the view.
        return false;
    }
};

// Builds a PDF row whose id and url are the same path, so tests may key service calls by url and
// compare task keys by id. Size and time are fixed to keep the texts independent of the machine.
ResultRow pdfRow(const QString& name)
{
    ResultRow row;
    row.id = QStringLiteral("/docs/") + name;
    row.url = row.id;
    row.name = name;
    row.kind = FileKind::pdf;
    row.size = 2048;
    row.modified = 1'700'000'000;
    return row;
}

// Changes nothing but the kind: the path under /docs/, the size of 2048 and the time stay those of
// pdfRow(). The kind is not derived from the name's extension.
ResultRow fileRow(const QString& name, FileKind kind)
{
    ResultRow row = pdfRow(name);
    row.kind = kind;
    return row;
}

// The file name serves as a marker, telling a test whose metadata reply reached the view.
FileMetadataSnapshot snapshotNamed(const QString& name)
{
    FileMetadataSnapshot snapshot;
    snapshot.fileName = name;
    snapshot.kind = FileKind::pdf;
    return snapshot;
}

// A 4:3 image in one flat colour, so that a single pixel identifies it. The height uses integer
// division: width 40 gives 30, while width 1 would give height 0 and a null image.
QImage picture(int width, QRgb color = 0xff3366aa)
{
    QImage image(width, width * 3 / 4, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

class ColumnInspectorTest : public ::testing::Test {
protected:
    // The services are static on the view class and have to be in place before a view is built.
    // The shared pages are emptied so that a page remembered by another test cannot become a
    // starting page here.
    void SetUp() override
    {
        StudioColumnInspectorView::setServices(fakes.services());
        PDFPreviewState::shared().setPages({});
        PrivacyShieldStore& store = PrivacyShieldStore::shared();
        // The order is blur, paths, titles, and TearDown() reads the values back by index, so the
        // two have to change together.
        saved = {store.blurThumbnails(), store.maskPaths(), store.maskTitles()};
    }
    void TearDown() override
    {
        // The view goes first, while the services, the fakes and the model it refers to still
        // exist.
        view.reset();
        // The static services hold lambdas pointing into this fixture's fakes, which are destroyed
        // right after TearDown(). Clearing them leaves no dangling pointer for the next test.
        StudioColumnInspectorView::setServices({});
        PDFPreviewState::shared().setPages({});
        PrivacyShieldStore& store = PrivacyShieldStore::shared();
        store.setBlurThumbnails(saved[0]);
        store.setMaskPaths(saved[1]);
        store.setMaskTitles(saved[2]);
    }
    // Replaces the current view and shows the new one. The requests are made before this returns,
    // so tests can inspect the fakes straight away without running the event loop.
    StudioColumnInspectorView& show(const ResultRow& row, bool shield = false, bool hero = true)
    {
        // The new view is constructed before the assignment destroys the previous one, so in a
        // loop over cases both exist for a moment. Pending calls of the old view stay in the
        // fakes.
        view = std::make_unique<StudioColumnInspectorView>(row, shield, *rig.model, hero);
        view->resize(300, 800);
        view->show();
        return *view;
    }
    // Shows a PDF counted at `total` pages, its picture answered.
    StudioColumnInspectorView& showCounted(const ResultRow& row, int total)
    {
        // Settles the page count and nothing else: the picture calls stay pending until the caller
        // answers them by page key. Stepping needs the count first, since the total is 1 until it
        // arrives.
        show(row);
        EXPECT_TRUE(FakeServices::answer(fakes.counts, row.url, std::optional<int>(total)));
        return *view;
    }
    // Wraps the value under the key that carries a notification's object, then runs pending
    // events, so that a queued delivery has also happened before the test checks the view.
    void post(const QString& name, const QVariant& object)
    {
        NotificationCenter::defaultCenter().post(name, {{CoreNotifications::objectKey, object}});
        QCoreApplication::processEvents();
    }

    // Declared before the view, so it is destroyed after it. The view is built on a reference to
    // the rig's model.
    StudioModelRig rig;
    FakeServices fakes;
    std::unique_ptr<StudioColumnInspectorView> view;
    std::array<bool, 3> saved{};
};

// MARK: keyed loads

TEST_F(ColumnInspectorTest, ThreeFastSelectionsKeepOnlyTheLastRowsResults)
{
    // The three rows differ in name and therefore in path, which lets each reply be addressed to
    // one selection.
    const ResultRow a = pdfRow(QStringLiteral("a.pdf")), b = pdfRow(QStringLiteral("b.pdf")),
                    c = pdfRow(QStringLiteral("c.pdf"));
    show(a);
    view->setRow(b, false);
    view->setRow(c, false);
    // Earlier calls are not withdrawn from the fakes when the row changes, so all three are still
    // there to be answered late.
    ASSERT_EQ(fakes.metadata.size(), 3u);
    ASSERT_EQ(fakes.counts.size(), 3u);

    // The last row answers first, the older ones after it.
    FakeServices::answer(fakes.metadata, c.url, snapshotNamed(QStringLiteral("c")));
    FakeServices::answer(fakes.counts, c.url, std::optional<int>(3));
    FakeServices::answer(fakes.tags, c.url, QList<FileTag>{{QStringLiteral("Red"), 6}});
    FakeServices::answer(fakes.pictures, c.url + QStringLiteral("#1"), picture(40, 0xff00ff00));
    // Each late reply carries values unlike those of the last row: 9 pages instead of 3, a blue
    // tag, a red picture. Any one leaking through would fail a check below. Whether the old
    // context is gone or the reply still runs, the view has to end up the same.
    for (const ResultRow& old : {a, b}) {
        FakeServices::answer(fakes.metadata, old.url, snapshotNamed(old.name));
        FakeServices::answer(fakes.counts, old.url, std::optional<int>(9));
        FakeServices::answer(fakes.tags, old.url, QList<FileTag>{{QStringLiteral("Blue"), 4}});
        FakeServices::answer(fakes.pictures, old.url + QStringLiteral("#1"), picture(40, 0xffff0000));
    }

    ASSERT_TRUE(view->snapshot().has_value());
    EXPECT_EQ(view->snapshot()->fileName, QStringLiteral("c"));
    EXPECT_EQ(view->totalPages(), 3);
    ASSERT_EQ(view->currentTags().size(), 1u);
    EXPECT_EQ(view->currentTags()[0].name, QStringLiteral("Red"));
    EXPECT_EQ(view->tagsSection()->tags().size(), 1u);
    // Opaque green is the last row's picture; a stale one would read as red.
    EXPECT_EQ(view->thumbnailImage().pixel(0, 0), 0xff00ff00u);
    EXPECT_FALSE(view->isLoading());
}

TEST_F(ColumnInspectorTest, RowChangeClearsTheOldRowAndShowsProgress)
{
    const ResultRow a = pdfRow(QStringLiteral("a.pdf"));
    ResultRow b = fileRow(QStringLiteral("b.png"), FileKind::image);
    show(a);
    // All four loads of the first row are answered, so that there is something of each sort to
    // clear or keep when the row changes.
    FakeServices::answer(fakes.metadata, a.url, snapshotNamed(QStringLiteral("a")));
    FakeServices::answer(fakes.counts, a.url, std::optional<int>(4));
    FakeServices::answer(fakes.tags, a.url, QList<FileTag>{{QStringLiteral("Work"), 0}});
    FakeServices::answer(fakes.pictures, a.url + QStringLiteral("#1"), picture(40));
    ASSERT_EQ(view->heroContent(), Content::picture);

    view->setRow(b, false);
    EXPECT_FALSE(view->snapshot().has_value());
    EXPECT_TRUE(view->thumbnailImage().isNull());
    // The total drops from 4 back to 1 at once, without waiting for a reply.
    EXPECT_EQ(view->totalPages(), 1);
    EXPECT_EQ(view->heroContent(), Content::progress);
    // The tags stay until the new row's arrive.
    EXPECT_EQ(view->currentTags().size(), 1u);
    // An image row: no page count, a picture key ending in "-0".
    EXPECT_TRUE(fakes.counts.empty());
    // The trailing 0 stands where a PDF has its page number, so a picture without pages still gets
    // a key of its own for each row.
    EXPECT_EQ(view->pictureTaskKey(), b.id + QStringLiteral("-0"));
    // An empty list is a real answer and replaces the tag kept from the old row.
    FakeServices::answer(fakes.tags, b.url, QList<FileTag>{});
    EXPECT_TRUE(view->currentTags().empty());
}

TEST_F(ColumnInspectorTest, PictureFallsBackToTheThumbnailThenTheIcon)
{
    const ResultRow row = fileRow(QStringLiteral("note.txt"), FileKind::doc);
    show(row);
    // The row is not a PDF, so its picture is requested under the bare path, without a page.
    ASSERT_EQ(fakes.pictures.size(), 1u);
    EXPECT_EQ(fakes.pictures[0].side, 640);
    // A null image is how a service reports that it has no picture. The first one moves the view
    // on to the thumbnail service, with a smaller side of 480 instead of 640.
    FakeServices::answer(fakes.pictures, row.url, QImage());
    ASSERT_EQ(fakes.thumbnails.size(), 1u);
    EXPECT_EQ(fakes.thumbnails[0].side, 480);
    // Loading goes on across the switch to the fallback, so the icon does not appear between the
    // two attempts.
    EXPECT_TRUE(view->isLoading());
    FakeServices::answer(fakes.thumbnails, row.url, QImage());
    EXPECT_FALSE(view->isLoading());
    EXPECT_EQ(view->heroContent(), Content::icon);
}

// A folder's hero is its folder icon at once: no picture is asked for, so
// no renderer's file picture can stand in for it.
TEST_F(ColumnInspectorTest, AFolderShowsTheFolderIconWithoutAPictureLoad)
{
    // The kind is an ordinary document here; the folder flag alone has to make the difference.
    ResultRow row = fileRow(QStringLiteral("Trip"), FileKind::doc);
    row.isFolder = true;
    row.info.insert(QStringLiteral("items"), QStringLiteral("4"));
    show(row);
    EXPECT_TRUE(fakes.pictures.empty());
    EXPECT_TRUE(fakes.thumbnails.empty());
    EXPECT_FALSE(view->isLoading());
    EXPECT_EQ(view->heroContent(), Content::icon);
    EXPECT_EQ(InspectorHeroRules::defaultIcon(row), InspectorHeroRules::DefaultIcon::folder);
    EXPECT_EQ(view->kindAndSizeText(), QStringLiteral("Folder · 4 items"));
}

TEST_F(ColumnInspectorTest, PageChangeKeepsTheOldPictureAndDropsTheOldPagesReply)
{
    const ResultRow row = pdfRow(QStringLiteral("long.pdf"));
    showCounted(row, 12);
    FakeServices::answer(fakes.pictures, row.url + QStringLiteral("#1"), picture(40, 0xff111111));
    // The step goes to page 2 and also into the shared preview state, which is keyed by row.
    view->nextPage();
    EXPECT_EQ(view->activePage(), 2);
    EXPECT_EQ(PDFPreviewState::shared().currentPage(row), 2);
    // Unlike a row change, a page change shows no progress: page 1's picture stays up until the
    // new page's arrives.
    EXPECT_FALSE(view->isLoading());
    EXPECT_EQ(view->heroContent(), Content::picture);
    view->nextPage();
    // Page 2 answers after the move to page 3: dropped.
    FakeServices::answer(fakes.pictures, row.url + QStringLiteral("#2"), picture(40, 0xff222222));
    // Still page 1's colour, although the view is on page 3: a late page is dropped, not shown as
    // a stopgap.
    EXPECT_EQ(view->thumbnailImage().pixel(0, 0), 0xff111111u);
    FakeServices::answer(fakes.pictures, row.url + QStringLiteral("#3"), picture(40, 0xff333333));
    EXPECT_EQ(view->thumbnailImage().pixel(0, 0), 0xff333333u);
    EXPECT_EQ(view->pictureTaskKey(), row.id + QStringLiteral("-3"));
}

TEST_F(ColumnInspectorTest, CountedPagesClampTheRememberedPage)
{
    struct Case {
        int remembered;
        std::optional<int> counted;
        int page;
        int total;
        bool pager;
    };
    // The resulting page is the smaller of the remembered page and the count, with a missing count
    // taken as 1. Remembered 9 of 5 gives 5, and remembered 2 with no count gives 1. The pager
    // needs a total above 1.
    const std::vector<Case> cases = {
        {4, 12, 4, 12, true},           // the preview pane's page, kept
        {9, 5, 5, 5, true},             // past the end of a shortened document
        {3, 1, 1, 1, false},            // one page: no pager
        {2, std::nullopt, 1, 1, false}, // unreadable counts as one page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remembered);
        // Each case gets its own file name, so a page remembered for one row cannot carry over to
        // the next.
        const ResultRow row = pdfRow(QStringLiteral("doc%1.pdf").arg(c.remembered));
        // Set before the view exists, because the view picks up its starting page when it is
        // created.
        PDFPreviewState::shared().setPage(c.remembered, row);
        show(row);
        // Before the count arrives the remembered page stands unchecked, so 9 is still 9 here and
        // is pulled back to 5 by the reply.
        EXPECT_EQ(view->activePage(), c.remembered);
        FakeServices::answer(fakes.counts, row.url, c.counted);
        // The picture is answered for the clamped page. Where clamping moved the page, a request
        // for the remembered one may remain behind and is discarded with the fakes.
        FakeServices::answer(fakes.pictures, row.url + QLatin1Char('#') + QString::number(c.page), picture(40));
        EXPECT_EQ(view->activePage(), c.page);
        EXPECT_EQ(view->totalPages(), c.total);
        EXPECT_EQ(PDFPreviewState::shared().currentPage(row), c.page);
        EXPECT_EQ(view->showsPager(), c.pager);
        if (c.pager) {
            EXPECT_EQ(view->hero()->pager()->pageText(), QStringLiteral("%1 of %2").arg(c.page).arg(c.total));
        }
        // Drops calls left over from this case so that the next one starts with empty lists. The
        // old view lives on until show() replaces it.
        fakes = {};
        StudioColumnInspectorView::setServices(fakes.services());
    }
}

TEST_F(ColumnInspectorTest, StepAndJumpNotificationsStayWithinTheDocument)
{
    struct Case {
        const char* name;
        FileKind kind;
        int total;
        int start;
        QString notification;
        QVariant object;
        int expected;
    };
    const QString step = StudioNotifications::stepPDFPage, jump = StudioNotifications::jumpToPDFPage;
    // Steps add to the page and jumps set it, both held between 1 and the total: 5 + 1 stays 5, a
    // jump to -3 gives 1, a jump to 99 gives 5. An object that is not an integer, such as the text
    // "1", the double 2.0 or none at all, leaves the page alone.
    const std::vector<Case> cases = {
        {"step forward", FileKind::pdf, 5, 2, step, 1, 3},
        {"step back", FileKind::pdf, 5, 2, step, -1, 1},
        {"step past the end", FileKind::pdf, 5, 5, step, 1, 5},
        {"step before page 1", FileKind::pdf, 5, 1, step, -1, 1},
        {"step of a text", FileKind::pdf, 5, 2, step, QStringLiteral("1"), 2},
        {"jump to 0", FileKind::pdf, 5, 3, jump, 0, 1},
        {"jump to -3", FileKind::pdf, 5, 3, jump, -3, 1},
        {"jump to 99", FileKind::pdf, 5, 3, jump, 99, 5},
        {"jump to a double", FileKind::pdf, 5, 3, jump, 2.0, 3},
        {"jump without object", FileKind::pdf, 5, 3, jump, QVariant(), 3},
        {"one-page document", FileKind::pdf, 1, 1, step, 1, 1},
        {"one-page jump", FileKind::pdf, 1, 1, jump, 4, 1},
        {"not a PDF", FileKind::image, 1, 1, step, 1, 1},
    };
    int writes = 0;
    // The context of the connection. It is declared after the counter variable and so destroyed
    // before it, which ends the connection while the captured reference is still valid.
    QObject counter;
    QObject::connect(&PDFPreviewState::shared(), &PDFPreviewState::pagesChanged, &counter, [&writes] { ++writes; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The name ends in .pdf even for the image case, so that case shows that the kind decides,
        // not the extension.
        const ResultRow row = fileRow(QStringLiteral("%1.pdf").arg(QString::fromUtf8(c.name)), c.kind);
        PDFPreviewState::shared().setPage(c.start, row);
        show(row);
        // An image row makes no count request, so there is nothing to answer for it.
        if (c.kind == FileKind::pdf) FakeServices::answer(fakes.counts, row.url, std::optional<int>(c.total));
        ASSERT_EQ(view->activePage(), c.start);
        // Reset after the set-up, since storing the starting page can itself emit the signal. What
        // is counted from here on comes from the notification.
        writes = 0;
        post(c.notification, c.object);
        EXPECT_EQ(view->activePage(), c.expected);
        // Only a real move writes the shared page.
        EXPECT_EQ(writes, c.expected != c.start ? 1 : 0);
        EXPECT_EQ(PDFPreviewState::shared().currentPage(row), c.expected);
        fakes = {};
        StudioColumnInspectorView::setServices(fakes.services());
    }
}

TEST_F(ColumnInspectorTest, WithoutTheHeroNoPictureLoadsButTheRestDoes)
{
    const ResultRow row = pdfRow(QStringLiteral("quiet.pdf"));
    // The last argument leaves out the hero, and with it each picture request. The page count is
    // still requested, because the total does not belong to the hero alone.
    show(row, false, false);
    EXPECT_EQ(view->hero(), nullptr);
    EXPECT_TRUE(fakes.pictures.empty());
    EXPECT_TRUE(fakes.thumbnails.empty());
    EXPECT_EQ(fakes.metadata.size(), 1u);
    EXPECT_EQ(fakes.tags.size(), 1u);
    ASSERT_EQ(fakes.counts.size(), 1u);
    FakeServices::answer(fakes.counts, row.url, std::optional<int>(7));
    EXPECT_EQ(view->totalPages(), 7);
}

TEST_F(ColumnInspectorTest, LeavingTheScreenStopsTheLoadsAndComingBackRestartsThem)
{
    const ResultRow row = pdfRow(QStringLiteral("away.pdf"));
    show(row);
    // Hidden while the calls are pending. Replies that come now must leave no trace, so the
    // snapshot stays empty and the total stays 1.
    view->hide();
    FakeServices::answer(fakes.metadata, row.url, snapshotNamed(QStringLiteral("away")));
    FakeServices::answer(fakes.counts, row.url, std::optional<int>(6));
    EXPECT_FALSE(view->snapshot().has_value());
    EXPECT_EQ(view->totalPages(), 1);
    view->show();
    // The first call was used up by the answer above, so the one found here is a new request made
    // by showing the view again.
    EXPECT_EQ(fakes.metadata.size(), 1u);
    FakeServices::answer(fakes.metadata, row.url, snapshotNamed(QStringLiteral("away")));
    FakeServices::answer(fakes.counts, row.url, std::optional<int>(6));
    EXPECT_TRUE(view->snapshot().has_value());
    EXPECT_EQ(view->totalPages(), 6);
}

TEST_F(ColumnInspectorTest, PagerButtonsAndExtractAct)
{
    const ResultRow row = pdfRow(QStringLiteral("split.pdf"));
    showCounted(row, 3);
    FakeServices::answer(fakes.pictures, row.url + QStringLiteral("#1"), picture(40));
    InspectorPdfPager* pager = view->hero()->pager();
    ASSERT_TRUE(pager->isVisible());
    EXPECT_FALSE(pager->previousButton()->isEnabled());
    // Two clicks take the page from 1 to 3 of 3 without any picture reply in between: stepping
    // does not wait for the page to load.
    pager->nextButton()->click();
    pager->nextButton()->click();
    EXPECT_EQ(view->activePage(), 3);
    EXPECT_FALSE(pager->nextButton()->isEnabled());
    EXPECT_EQ(pager->toolTip(), QStringLiteral("Page 3 of 3 · Shortcuts: [ and ]"));
    // Extracting puts the row on the model as the cut target and leaves the shared page at 3, the
    // page being shown.
    pager->extractButton()->click();
    ASSERT_TRUE(rig.model->pdfCutTargetRow().has_value());
    EXPECT_EQ(rig.model->pdfCutTargetRow()->id, row.id);
    EXPECT_EQ(PDFPreviewState::shared().currentPage(row), 3);

    // Switched on first, so that the check below proves that hiding the inspector switched it off.
    rig.model->setShowsPreview(true);
    view->hideInspector();
    EXPECT_FALSE(rig.model->showsPreview());
}

// MARK: hero

TEST_F(ColumnInspectorTest, ShieldWithBlurShowsThePlaceholderAndNoPager)
{
    // The placeholder needs both this setting and the row's shield flag, which show() passes
    // below.
    PrivacyShieldStore::shared().setBlurThumbnails(true);
    const ResultRow row = pdfRow(QStringLiteral("secret.pdf"));
    show(row, true);
    FakeServices::answer(fakes.counts, row.url, std::optional<int>(12));
    // The picture is loaded and kept even while the placeholder covers it. This is why switching
    // the blur off shows it at once, with no further reply.
    FakeServices::answer(fakes.pictures, row.url + QStringLiteral("#1"), picture(40));
    EXPECT_EQ(view->heroContent(), Content::privacyPlaceholder);
    EXPECT_FALSE(view->showsPager());
    PrivacyShieldStore::shared().setBlurThumbnails(false);
    EXPECT_EQ(view->heroContent(), Content::picture);
    EXPECT_TRUE(view->showsPager());
}

TEST(InspectorHeroRulesTest, DefaultIconsTestTheExtensionBeforeTheKind)
{
    struct Case {
        const char* path;
        FileKind kind;
        bool folder;
        InspectorHeroRules::DefaultIcon icon;
    };
    using I = InspectorHeroRules::DefaultIcon;
    // The extension is compared without regard to case and as a whole: "ZIP" and "Gz" match,
    // "zipx" does not. For "a.tar.gz" the last part decides. An archive extension beats the audio
    // kind, so song.zip is an archive while song.mp3 is a sound.
    const std::vector<Case> cases = {
        {"/x/a.ZIP", FileKind::doc, false, I::archive},   {"/x/a.Gz", FileKind::doc, false, I::archive},
        {"/x/a.7z", FileKind::doc, false, I::archive},    {"/x/a.tar.gz", FileKind::doc, false, I::archive},
        {"/x/song.zip", FileKind::audio, false, I::archive}, {"/x/song.mp3", FileKind::audio, false, I::sound},
        {"/x/Stuff", FileKind::doc, true, I::folder},     {"/x/a.txt", FileKind::doc, false, I::file},
        {"/x/a.zipx", FileKind::doc, false, I::file},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ResultRow row;
        row.url = QString::fromUtf8(c.path);
        row.kind = c.kind;
        row.isFolder = c.folder;
        EXPECT_EQ(InspectorHeroRules::defaultIcon(row), c.icon);
    }
}

// MARK: identity and information

TEST_F(ColumnInspectorTest, IdentityNamesKindAndSize)
{
    struct Case {
        const char* name;
        FileKind kind;
        qint64 size;
        bool folder;
        bool app;
        // When empty, the metadata call is left unanswered and the line has to come from the row
        // alone.
        std::optional<FileKind> snapshotKind;
        const char* title;
        const char* line;
        const char* items = nullptr;  // the listing's count of a folder's entries
    };
    // Sizes count in thousands, so 1500000 bytes read as 1.5 MB, and a size of 0 reads as "--". A
    // folder shows its entry count instead of a size, with a singular for 1 and "--" when no count
    // is given. An app loses its extension in the title, and a loaded snapshot's kind replaces the
    // row's.
    const std::vector<Case> cases = {
        {"Tool.app", FileKind::doc, 1500000, false, true, std::nullopt, "Tool", "Application · 1.5 MB"},
        {"Photos", FileKind::doc, 0, true, false, std::nullopt, "Photos", "Folder · --"},
        {"Trip", FileKind::doc, 0, true, false, std::nullopt, "Trip", "Folder · 4 items", "4"},
        {"Empty", FileKind::doc, 0, true, false, std::nullopt, "Empty", "Folder · 0 items", "0"},
        {"One", FileKind::doc, 0, true, false, std::nullopt, "One", "Folder · 1 item", "1"},
        {"photos.zip", FileKind::doc, 2000, false, false, std::nullopt, "photos.zip", "ZIP Archive · 2 KB"},
        {"empty.txt", FileKind::code, 0, false, false, std::nullopt, "empty.txt", "Code · --"},
        {"shot.png", FileKind::image, 2000, false, false, std::nullopt, "shot.png", "Image · 2 KB"},
        {"shot.png", FileKind::image, 2000, false, false, FileKind::screenshot, "shot.png", "Screenshot · 2 KB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ResultRow row = fileRow(QString::fromUtf8(c.name), c.kind);
        row.size = c.size;
        row.isFolder = c.folder;
        if (c.app) row.info.insert(QStringLiteral("isApp"), QStringLiteral("true"));
        if (c.items) row.info.insert(QStringLiteral("items"), QString::fromUtf8(c.items));
        show(row);
        if (c.snapshotKind) {
            FileMetadataSnapshot snapshot;
            snapshot.kind = *c.snapshotKind;
            FakeServices::answer(fakes.metadata, row.url, snapshot);
        }
        // The title starts with U+200E, the invisible left-to-right mark, so a plain comparison
        // with the file name would fail.
        EXPECT_EQ(view->titleText(), QChar(0x200E) + QString::fromUtf8(c.title));
        EXPECT_EQ(view->kindAndSizeText(), QString::fromUtf8(c.line));
        // Two cases share the name shot.png. Without this reset the second would answer the first
        // one's leftover call, whose view is gone, and its own view would get no snapshot.
        fakes = {};
        StudioColumnInspectorView::setServices(fakes.services());
    }
}

TEST_F(ColumnInspectorTest, TitleIsMaskedOnlyUnderShieldWithTitleMasking)
{
    const ResultRow row = fileRow(QStringLiteral("mail jane.doe@example.com.txt"), FileKind::doc);
    PrivacyShieldStore::shared().setMaskTitles(true);
    show(row, true);
    EXPECT_FALSE(view->titleText().contains(QStringLiteral("jane.doe@example.com")));
    // The view stays the same and is still shielded: the title follows the setting without a new
    // row.
    PrivacyShieldStore::shared().setMaskTitles(false);
    EXPECT_TRUE(view->titleText().contains(QStringLiteral("jane.doe@example.com")));
}

TEST(InspectorInfoRowsTest, RowsFollowTheSnapshotWithFallbacksOnTheRow)
{
    // A fixed time zone and locale keep the expected dates independent of the machine.
    const Calendar calendar(QStringLiteral("UTC"), QStringLiteral("en_US"));
    // Expected dates go through the same formatter as the rows, so the table checks which time is
    // chosen, not how a date is written.
    auto date = [&calendar](double t) { return DateTimeText::mediumDateShortTime(t, calendar); };
    using Rows = std::vector<InspectorInfoRows::InfoRow>;
    ResultRow base;
    base.modified = 1'000;

    struct Case {
        const char* name;
        // Left empty, it keeps the base row, which has a modification time and no further
        // information.
        std::function<void(ResultRow&)> row;
        std::function<void(FileMetadataSnapshot&)> snapshot;  // none: not loaded
        Rows expected;
    };
    const std::vector<Case> cases = {
        {"row alone", [](ResultRow& r) {
             // The row's values are texts. A negative duration is shown as 0:00, and dimensions
             // need both width and height.
             r.info = {{"width", "800"}, {"height", "600"}, {"duration", "-1"}, {"pages", "12"},
                       {"sourceTitle", "Inbox"}, {"domain", "example.com"}};
         }, nullptr,
         {{"Modified", date(1'000)}, {"Dimensions", "800 × 600"}, {"Duration", "0:00"}, {"Pages", "12"},
          {"Origin", "Inbox"}, {"Domain", "example.com"}}},
        {"non-numeric pages and empty origin", [](ResultRow& r) {
             // Three values that give no row: "12a" is not a whole number, the origin is empty,
             // and a width without a height makes no dimensions.
             r.info = {{"pages", "12a"}, {"sourceTitle", ""}, {"width", "800"}};
         }, nullptr, {{"Modified", date(1'000)}}},
        {"snapshot width, row height", [](ResultRow& r) { r.info = {{"height", "50"}}; },
         [](FileMetadataSnapshot& s) { s.pixelWidth = 70; }, {{"Modified", date(1'000)}, {"Dimensions", "70 × 50"}}},
        {"snapshot width without any height", nullptr, [](FileMetadataSnapshot& s) { s.pixelWidth = 70; },
         {{"Modified", date(1'000)}}},
        {"everything from the snapshot", [](ResultRow& r) { r.info = {{"pages", "99"}, {"duration", "30"}}; },
         [](FileMetadataSnapshot& s) {
             // The snapshot wins over the row wherever both have a value: 3 pages rather than 99,
             // 1:05 rather than 30 seconds, and its own modification time.
             s.creationDate = 500;
             s.modificationDate = 2'000;
             s.contentCreationDate = 400;
             // Set together with the content creation date, which takes precedence, so this text
             // must not appear in the expected rows.
             s.dateTaken = QStringLiteral("2001:02:03 04:05:06");
             s.pixelWidth = 4;
             s.pixelHeight = 3;
             s.colorModel = QStringLiteral("RGB");
             // The profile name is preferred to the colour model; likewise the video codec below
             // is preferred to the audio one.
             s.colorProfileName = QStringLiteral("sRGB IEC61966-2.1");
             s.formattedDuration = QStringLiteral("1:05");
             s.audioCodec = QStringLiteral("AAC");
             s.videoCodec = QStringLiteral("H.264");
             s.pageCount = 3;
             s.cameraModel = QStringLiteral("X100");
         },
         {{"Created", date(500)}, {"Modified", date(2'000)}, {"Content created", date(400)}, {"Dimensions", "4 × 3"},
          {"Colour space", "sRGB IEC61966-2.1"}, {"Duration", "1:05"}, {"Codec", "H.264"}, {"Pages", "3"},
          {"Device", "X100"}}},
        {"date taken as stored, model and audio codec", nullptr, [](FileMetadataSnapshot& s) {
             // With no content creation date this text is shown unchanged, colons included, and
             // not formatted as a date.
             s.dateTaken = QStringLiteral("2001:02:03 04:05:06");
             s.colorModel = QStringLiteral("Gray");
             s.audioCodec = QStringLiteral("AAC");
         },
         {{"Modified", date(1'000)}, {"Content created", "2001:02:03 04:05:06"}, {"Colour space", "Gray"},
          {"Codec", "AAC"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResultRow row = base;
        if (c.row) c.row(row);
        std::optional<FileMetadataSnapshot> snapshot;
        // Creates an empty snapshot and lets the case fill it in. A case without this function
        // leaves the optional empty, which stands for metadata that has not loaded.
        if (c.snapshot) c.snapshot(snapshot.emplace());
        EXPECT_EQ(InspectorInfoRows::rows(row, snapshot, calendar), c.expected);
    }
}

TEST(InspectorInfoRowsTest, WhereFromMaskingAndOnlyWebAddressesOpen)
{
    struct Case {
        const char* address;
        bool shield;
        bool maskPaths;
        const char* shown;
        bool link;
    };
    // An address is masked when both the shield and path masking are on; either one alone leaves
    // it readable. Whether it is a link depends on the real scheme, http or https, so the masked
    // ftp address shows the same web-like text and still has no link.
    const std::vector<Case> cases = {
        {"https://example.com/file.zip", false, true, "https://example.com/file.zip", true},
        {"http://example.com/a", true, false, "http://example.com/a", true},
        {"http://example.com/a", true, true, "https://…/download", true},
        {"ftp://files.example.com/x", true, true, "https://…/download", false},
        {"file:///etc/passwd", false, false, "file:///etc/passwd", false},
        {"javascript:alert(1)", false, false, "javascript:alert(1)", false},
        {"x-custom-handler://run?cmd=rm", false, false, "x-custom-handler://run?cmd=rm", false},
        {"not an address", false, false, "not an address", false},
        {"", false, false, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        const auto entry = InspectorInfoRows::whereFrom(QString::fromUtf8(c.address), c.shield, c.maskPaths);
        EXPECT_EQ(entry.shown, QString::fromUtf8(c.shown));
        EXPECT_EQ(entry.link.has_value(), c.link);
        if (entry.link) {
            // Compared with the real address even when the shown text is masked: masking changes
            // the display, not the target.
            EXPECT_EQ(entry.link->toString(), QString::fromUtf8(c.address));
        }
    }
}

TEST_F(ColumnInspectorTest, WhereFromLinksOpenTheRealAddressEvenWhenMasked)
{
    PrivacyShieldStore::shared().setMaskPaths(true);
    const ResultRow row = fileRow(QStringLiteral("setup.zip"), FileKind::doc);
    show(row, true);
    FileMetadataSnapshot snapshot;
    snapshot.whereFroms = QStringList{QStringLiteral("https://example.com/setup.zip"),
                                      QStringLiteral("file:///home/someone/secret")};
    FakeServices::answer(fakes.metadata, row.url, snapshot);
    // Both entries look alike once masked, so the text gives no hint which of them can be opened.
    EXPECT_EQ(view->whereFromTexts(), QStringList({QStringLiteral("https://…/download"),
                                                   QStringLiteral("https://…/download")}));
    // Takes the real address, not the shown text. The file address is refused, so just one address
    // reaches the service.
    EXPECT_TRUE(view->openWhereFrom(QStringLiteral("https://example.com/setup.zip")));
    EXPECT_FALSE(view->openWhereFrom(QStringLiteral("file:///home/someone/secret")));
    ASSERT_EQ(fakes.opened.size(), 1u);
    EXPECT_EQ(fakes.opened[0], QUrl(QStringLiteral("https://example.com/setup.zip")));

    // Collapsing hides every row; the state survives a row change.
    EXPECT_FALSE(view->informationTexts().isEmpty());
    view->toggleShowAllInfo();
    EXPECT_TRUE(view->informationTexts().isEmpty());
    EXPECT_TRUE(view->whereFromTexts().isEmpty());
    // The new row starts collapsed because the choice belongs to the view, not to the row.
    view->setRow(pdfRow(QStringLiteral("next.pdf")), true);
    EXPECT_FALSE(view->showAllInfo());
    view->toggleShowAllInfo();
    EXPECT_EQ(view->informationTexts().size(), 1);  // "Modified" until the snapshot loads
}

TEST_F(ColumnInspectorTest, FootBarAndTagsSectionFollowTheRow)
{
    const ResultRow a = pdfRow(QStringLiteral("a.pdf")), b = fileRow(QStringLiteral("b.png"), FileKind::image);
    show(a);
    EXPECT_EQ(view->quickActions()->parentWidget(), view.get());
    view->setRow(b, false);
    // The first row's tag request is still pending and stays unanswered; the section has to follow
    // the second row's reply.
    FakeServices::answer(fakes.tags, b.url, QList<FileTag>{{QStringLiteral("Green"), 2}});
    ASSERT_EQ(view->tagsSection()->tags().size(), 1u);
    EXPECT_EQ(view->tagsSection()->tags()[0].name, QStringLiteral("Green"));
    // A change written by the section becomes the column's tags.
    Q_EMIT view->tagsSection()->tagsChanged({FileTag{QStringLiteral("Gray"), 1}});
    // The signal is emitted by hand, so the column takes the new list from the signal itself, with
    // no further service reply.
    ASSERT_EQ(view->currentTags().size(), 1u);
    EXPECT_EQ(view->currentTags()[0].name, QStringLiteral("Gray"));
}

} // namespace

// The hero's height follows the column's width (the picture's frame keeps
// its shape): the identity and the sections below it already stand under
// the new height when a resize returns, not a layout pass later.
TEST_F(ColumnInspectorTest, TheHeroAndTheRowsBelowItSettleWithinTheResize)
{
    // An image row, so the picture is requested under the bare path and no pager takes part in the
    // height.
    const ResultRow row = fileRow(QStringLiteral("photo.jpg"), FileKind::image);
    show(row);
    // Asserted, unlike most answers, because the heights below mean nothing without a picture. At
    // width 1200 it is 900 high, wider than every column width tried here.
    ASSERT_TRUE(FakeServices::answer(fakes.pictures, row.url, picture(1200)));
    ASSERT_EQ(view->heroContent(), Content::picture);
    // The widths both grow and shrink, since a height can lag behind in either direction. An empty
    // result is a pass; otherwise the entries are printed one to a line.
    const QStringList moved = LayoutSettling::movedAfterResizes(view.get(), {300, 420, 240, 200, 380, 300}, 800);
    EXPECT_TRUE(moved.isEmpty()) << moved.join(QStringLiteral("\n")).toStdString();
    // At the height its picture's frame needs for the width, the frame inside it.
    for (const int width : {420, 200, 300}) {
        view->resize(width, 800);
        InspectorHeroView* hero = view->hero();
        // Checked right after resize(), with no events processed in between, so a height corrected
        // by a later layout pass would fail here.
        EXPECT_EQ(hero->height(), hero->heightForWidth(hero->width())) << width;
        EXPECT_LE(hero->pictureFrame(hero->width()).bottom(), hero->height()) << width;
    }
}
