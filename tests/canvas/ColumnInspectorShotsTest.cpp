// The inspector column as the collection canvas shows it (a 12-page PDF on
// its remembered page 4, and a picture under the privacy shield) and alone at
// its narrowest, light and dark. The canvas must host the real inspector and
// hand it the selected row.
#include "studio/canvas/CollectionBinCanvas.h"

#include "CanvasPageShots.h"

#include "studio/canvas/CollectionBinColumnsView.h"
#include "collections/CollectionsStore.h"
#include "prefs/PrivacyShieldStore.h"
#include "previews/PDFPreviewState.h"
#include "studio/views/inspector/StudioColumnInspectorView.h"
#include "Platform/TempFolder.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <sys/xattr.h>

namespace {

// Writes a PDF with the given number of A5 pages, each with its number in the heading, so that a
// picture shows which page was rendered.
QString writePdf(const QString& path, int pages)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A5));
    // At 72 dots per inch one painter unit is one point, which makes an A5 page about 420 units
    // wide and 595 high. The coordinates below count on that.
    writer.setResolution(72);
    QPainter painter(&writer);
    for (int page = 1; page <= pages; ++page) {
        // The painter starts on a first page that already exists, so 12 pages need only 11 calls.
        // A call on the first pass would leave a blank page in front and shift every number by
        // one.
        if (page > 1) writer.newPage();
        painter.fillRect(QRect(0, 0, 420, 90), QColor(40, 90, 160));
        QFont font = painter.font();
        font.setPixelSize(28);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRect(20, 20, 380, 50), Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("Harbour report · page %1").arg(page));
        painter.setPen(Qt::black);
        font.setPixelSize(13);
        painter.setFont(font);
        // The last of the 24 baselines is at 130 + 23 * 18 = 544, still above the lower edge of
        // the page.
        for (int line = 0; line < 24; ++line)
            painter.drawText(20, 130 + line * 18, QStringLiteral("Line %1 of the tide measurements, section %2.")
                                                      .arg(line + 1)
                                                      .arg(page));
    }
    // Ending the painter completes the document, so the file can be read as soon as the path is
    // returned.
    painter.end();
    return path;
}

// A new QImage has undefined pixels, so the gradient covers the whole picture first and the water
// is painted over its lower part.
QString writePicture(const QString& path)
{
    QImage picture(640, 420, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient sky(0, 0, 0, 420);
    sky.setColorAt(0, QColor(80, 140, 220));
    sky.setColorAt(1, QColor(240, 200, 150));
    painter.fillRect(picture.rect(), sky);
    painter.fillRect(QRect(0, 300, 640, 120), QColor(30, 70, 110));
    painter.end();
    picture.save(path);
    return path;
}

// Shows one file in a collection of its own, in columns with the preview on. The host owns the
// canvas, so view is a plain pointer. The rig is declared before the host and therefore outlives
// both. The destructor empties the shared store while the canvas is still there, since members go
// only after its body has run.
struct CanvasScene {
    explicit CanvasScene(const QString& file)
    {
        CollectionsStore& store = CollectionsStore::shared();
        store.setCollections({});
        const ProjectCollection collection = store.createCollection(QStringLiteral("Harbour Edit"));
        store.add(file, collection.id);
        rig.search->setViewMode(StudioViewMode::columns);
        rig.search->setShowsPreview(true);
        rig.search->browse(StudioNavSection::bin(collection.id), false);
        host.setAutoFillBackground(true);
        auto* layout = new QVBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        view = new CollectionBinCanvas(*rig.context, &host);
        layout->addWidget(view);
        host.resize(900, 700);
        host.show();
        view->showCollection(collection.id);
    }
    ~CanvasScene() { CollectionsStore::shared().setCollections({}); }

    // Searches the column's container anew on each call and returns null while it holds no
    // inspector, so the wait loops test the pointer before using it.
    StudioColumnInspectorView* inspector() const
    {
        return view->columns()->inspector()->findChild<StudioColumnInspectorView*>();
    }

    StudioWindowRig rig;
    QWidget host;
    CollectionBinCanvas* view = nullptr;
};

TEST(ColumnInspectorShots, PdfOnItsRememberedPage)
{
    TempFolder files;
    const QString pdf = writePdf(files.file(QStringLiteral("harbour-report.pdf")), 12);
    files.settleTimes();
    CanvasScene scene(pdf);
    const ResultRow row = scene.view->columns()->rows().front();
    // The page is stored before the row is selected, so it is already there when the inspector
    // first shows the row.
    PDFPreviewState::shared().setPage(4, row);
    scene.rig.search->select(row);
    // Page count, thumbnail and snapshot may arrive at different times. The picture is complete
    // only when all three are there.
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] {
        StudioColumnInspectorView* inspector = scene.inspector();
        return inspector && inspector->totalPages() == 12 && !inspector->thumbnailImage().isNull() &&
               inspector->snapshot().has_value();
    }));
    StudioColumnInspectorView* inspector = scene.inspector();
    EXPECT_EQ(inspector->row().id, row.id);
    EXPECT_EQ(inspector->activePage(), 4);
    EXPECT_TRUE(inspector->showsPager());
    shootCanvasPage(scene.host, QStringLiteral("inspector-pdf"), [] {}, 40);
    // The remembered pages are shared too; clearing them keeps page 4 from reaching later tests.
    PDFPreviewState::shared().setPages({});
}

TEST(ColumnInspectorShots, PictureUnderTheShield)
{
    TempFolder files;
    const QString picture = writePicture(files.file(QStringLiteral("harbour.png")));
    files.settleTimes();
    PrivacyShieldStore& store = PrivacyShieldStore::shared();
    // Both settings belong to the whole process, so their former values are kept here and put back
    // at the end.
    const bool wasActive = store.isActive(), wasBlurring = store.blurThumbnails();
    store.setIsActive(true);
    store.setBlurThumbnails(true);
    {
        // The inner block destroys the scene before the shield settings are restored, so the
        // canvas never sees them change back.
        CanvasScene scene(picture);
        scene.rig.search->select(scene.view->columns()->rows().front());
        // Unlike the PDF test, this one does not wait for a thumbnail: the shield puts a
        // placeholder in its place.
        ASSERT_TRUE(StudioWindowRig::spinUntil([&] {
            StudioColumnInspectorView* inspector = scene.inspector();
            return inspector && inspector->snapshot().has_value();
        }));
        EXPECT_EQ(scene.inspector()->heroContent(), InspectorHeroRules::Content::privacyPlaceholder);
        shootCanvasPage(scene.host, QStringLiteral("inspector-shield"), [] {}, 12);
    }
    store.setIsActive(wasActive);
    store.setBlurThumbnails(wasBlurring);
}

TEST(ColumnInspectorShots, NarrowColumn)
{
    TempFolder files;
    const QString picture = writePicture(files.file(QStringLiteral("harbour-at-dusk-from-the-north-pier.png")));
    files.settleTimes();
    StudioWindowRig rig;
    QWidget host;
    host.setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    // Where the file came from, when the file system keeps user attributes.
    const QByteArray origin = "https://photos.example.org/albums/harbour/north-pier-dusk-original.png";
    // The results of the two calls below are not looked at. On a file system without user
    // attributes they fail, and the test goes on without an origin.
    const QByteArray referrer = "https://photos.example.org/albums/harbour";
    ::setxattr(picture.toUtf8().constData(), "user.xdg.origin.url", origin.constData(), origin.size(), 0);
    ::setxattr(picture.toUtf8().constData(), "user.xdg.referrer.url", referrer.constData(), referrer.size(), 0);
    // The row comes straight from the file, with no collection or canvas involved. Its source
    // title is added before the inspector is constructed with it.
    ResultRow row = ResultRow::fromFile(picture, FileKind::image);
    row.info.insert(QStringLiteral("sourceTitle"), QStringLiteral("Harbour photos"));
    auto* inspector = new StudioColumnInspectorView(row, false, *rig.search, true, &host);
    layout->addWidget(inspector);
    host.resize(260, 720);
    host.show();
    ASSERT_TRUE(StudioWindowRig::spinUntil(
        [&] { return inspector->snapshot().has_value() && !inspector->thumbnailImage().isNull(); }));
    // With no margins the inspector fills the host. Content that needed more room would push the
    // width past 260, so this also checks that the column can be this narrow.
    EXPECT_EQ(inspector->width(), 260);
    shootCanvasPage(host, QStringLiteral("inspector-narrow"), [] {}, 20);
}

} // namespace
