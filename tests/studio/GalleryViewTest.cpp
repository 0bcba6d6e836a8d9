// The gallery view: its rules as tables (stage box, current row, highlight,
// caption and cell texts under the shield), and the view built over a
// browsing window's model: what the stage and strip show, clicks, double
// clicks and drags through the model, the strip's lazy pictures and its
// scrolling to the stage's cell, and the centre switching to it.
#include "components/ThumbnailBucket.h"
#include "components/Thumbnails.h"
#include "prefs/PrivacyMasker.h"
#include "prefs/PrivacyShieldStore.h"
#include "previews/PreviewPicture.h"
#include "studio/views/gallery/GalleryCaption.h"
#include "studio/views/gallery/GalleryFilmstrip.h"
#include "studio/views/gallery/GalleryFilmstripModel.h"
#include "studio/views/gallery/GalleryRules.h"
#include "studio/views/gallery/GalleryStage.h"
#include "studio/views/gallery/GalleryThumbnails.h"
#include "studio/views/gallery/StudioGalleryView.h"
#include "studio/window/StudioCentreView.h"
#include "studiowindow/StudioWindowRig.h"
#include "Platform/TempFolder.h"

#include <QFile>
#include <QFontMetricsF>
#include <cmath>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

// Mouse input as the window system delivers it to the strip's viewport.
void mouse(QWidget* target, QEvent::Type type, const QPoint& at, Qt::KeyboardModifiers modifiers = {},
           Qt::MouseButton button = Qt::LeftButton)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton
                                  : type == QEvent::MouseMove        ? Qt::MouseButtons(Qt::LeftButton)
                                                                     : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), type == QEvent::MouseMove ? Qt::NoButton : button,
                      held, modifiers);
    QApplication::sendEvent(target, &event);
}
void press(QWidget* target, const QPoint& at, Qt::KeyboardModifiers modifiers = {})
{
    mouse(target, QEvent::MouseButtonPress, at, modifiers);
}
void release(QWidget* target, const QPoint& at, Qt::KeyboardModifiers modifiers = {})
{
    mouse(target, QEvent::MouseButtonRelease, at, modifiers);
}
void click(QWidget* target, const QPoint& at, Qt::KeyboardModifiers modifiers = {})
{
    press(target, at, modifiers);
    release(target, at, modifiers);
}
void doubleClick(QWidget* target, const QPoint& at)
{
    click(target, at);
    mouse(target, QEvent::MouseButtonDblClick, at);
    release(target, at);
}

ResultRow galleryRow(const QString& name, FileKind kind = FileKind::image, qint64 size = 0, bool folder = false,
                  const QString& dir = QStringLiteral("/gallery"))
{
    ResultRow row;
    row.url = dir + u'/' + name;
    row.id = row.url;
    row.name = name;
    row.folder = dir;
    row.kind = kind;
    row.size = size;
    row.isFolder = folder;
    return row;
}

std::vector<ResultRow> makeRows(int count, const QString& dir = QStringLiteral("/gallery"))
{
    std::vector<ResultRow> rows;
    for (int i = 0; i < count; ++i) rows.push_back(galleryRow(QStringLiteral("p%1.png").arg(i), FileKind::image, 10, false, dir));
    return rows;
}

ShieldState shield(bool active, bool maskTitles, bool blur = false)
{
    ShieldState state;
    state.active = active;
    state.maskTitles = maskTitles;
    state.blurThumbnails = blur;
    return state;
}

void publish(SearchModel& search, const std::vector<ResultRow>& rows)
{
    ResultSet set;
    set.ranked = rows;
    search.setQuery(QStringLiteral("gallery"));
    search.setResults(set);
    search.setHasResults(true);
}

// Thumbnail answers the test hands out by hand; counts what was asked.
struct FakeThumbnails {
    struct Ask {
        QString path;
        double side = 0;
        double scale = 0;
        std::function<void(const QImage&)> done;
        std::shared_ptr<ThumbnailLoad> handle;
    };
    std::vector<Ask> loads;
    QStringList cachedAsks;
    QHash<QString, QImage> memory;  // by path: what `cached` finds at scale 2
    int cancelled = 0;

    GalleryThumbnails::Source source()
    {
        GalleryThumbnails::Source source;
        source.cached = [this](const QString& path, double side, double scale) {
            cachedAsks.append(QStringLiteral("%1@%2x%3").arg(path).arg(side).arg(scale));
            return memory.value(path);
        };
        source.load = [this](const QString& path, double side, double scale, std::function<void(const QImage&)> done) {
            auto handle = std::make_shared<ThumbnailLoad>();
            loads.push_back({path, side, scale, std::move(done), handle});
            return handle;
        };
        source.cancel = [this](ThumbnailLoad& load) {
            load.cancel();
            ++cancelled;
        };
        return source;
    }
};

QImage swatchPicture(QColor colour, QSize size = {104, 78})
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

// A gallery over the rig's model, 1000 x 700 on screen, with previews and
// thumbnails that never touch the disk.
struct GalleryRig {
    explicit GalleryRig(std::optional<std::vector<ResultRow>> rows = std::nullopt)
    {
        PreviewPicture::Source quiet;
        quiet.load = [](const ResultRow&, double, double, QObject*, PreviewPicture::ImageReply) {};
        quiet.loadPage = [](const ResultRow&, int, double, double, QObject*, PreviewPicture::ImageReply) {};
        quiet.countPages = [](const QString&, double, QObject*, PreviewPicture::CountReply) {};
        PreviewPicture::setSource(quiet);
        view = std::make_unique<StudioGalleryView>(
            *rig.context, rows ? StudioRowSource::fixed(std::move(*rows)) : StudioRowSource::results());
        view->filmstrip()->thumbnails().setSource(thumbnails.source());
        view->filmstrip()->setDragStarter([this](const QStringList& files) { drags.append(files.join(u'|')); });
        view->resize(1000, 700);
    }
    ~GalleryRig() { PreviewPicture::setSource({}); }

    void show()
    {
        view->show();
        view->reload();
        settle();
    }
    static void settle() { StudioWindowRig::spinUntil([] { return false; }, 40); }
    GalleryFilmstrip& strip() const { return *view->filmstrip(); }
    GalleryFilmstripModel& model() const { return *view->filmstrip()->stripModel(); }
    QStringList highlighted() const
    {
        QStringList names;
        for (int i = 0; i < model().rowCount(); ++i)
            if (model().isHighlighted(i)) names.append(model().rowAt(i).name);
        return names;
    }
    QPoint cellCentre(int index) const { return strip().visualRect(model().index(index)).center(); }
    QString stageName() const { return view->stage()->row() ? view->stage()->row()->name : QString(); }

    StudioWindowRig rig;
    FakeThumbnails thumbnails;
    QStringList drags;
    std::unique_ptr<StudioGalleryView> view;
};

struct ShieldGuard {
    ShieldGuard(bool active, bool maskTitles, bool blur)
    {
        PrivacyShieldStore& store = PrivacyShieldStore::shared();
        was = {store.isActive(), store.maskTitles(), store.blurThumbnails()};
        store.setMaskTitles(maskTitles);
        store.setBlurThumbnails(blur);
        store.setIsActive(active);
    }
    ~ShieldGuard()
    {
        PrivacyShieldStore& store = PrivacyShieldStore::shared();
        store.setIsActive(std::get<0>(was));
        store.setMaskTitles(std::get<1>(was));
        store.setBlurThumbnails(std::get<2>(was));
    }
    std::tuple<bool, bool, bool> was;
};

} // namespace

TEST(GalleryRules, PreviewBoxStepsBy32AndClampsAt160By96)
{
    struct Case {
        QSizeF stage;
        QSize box;
    };
    const Case cases[] = {
        {{1000, 700}, {928, 608}},
        {{200, 150}, {160, 96}},   // height clamps at 120, then cut to 96, not raised to 128
        {{0, 0}, {160, 96}},
        {{207, 189}, {160, 96}},   // just under the clamp on both sides
        {{240, 198}, {192, 128}},  // exactly one step up on both sides
        {{239.9, 197.9}, {160, 96}},
        {{1440, 900}, {1376, 800}},
    };
    for (const Case& c : cases) EXPECT_EQ(GalleryRules::previewBox(c.stage), c.box) << c.stage.width() << "x" << c.stage.height();
}

TEST(GalleryRules, CurrentRowIsTheSelectionInTheListElseTheFirst)
{
    const auto rows = makeRows(3);
    const ResultRow outside = galleryRow(QStringLiteral("elsewhere.png"));
    struct Case {
        const char* name;
        std::optional<ResultRow> selected;
        std::vector<ResultRow> shown;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {"nothing selected", std::nullopt, rows, rows[0].id},
        {"selected in the list", rows[2], rows, rows[2].id},
        {"selected outside the list", outside, rows, rows[0].id},
        {"empty list", rows[1], {}, std::nullopt},
        {"empty list, nothing selected", std::nullopt, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto current = GalleryRules::current(c.selected, c.shown);
        EXPECT_EQ(current ? std::optional(current->id) : std::nullopt, c.expected) << c.name;
    }
}

TEST(GalleryRules, HighlightFollowsMembershipFromTwoSelectedElseTheStage)
{
    struct Case {
        const char* name;
        QSet<QString> selected;
        std::optional<QString> currentID;
        QStringList highlighted;  // of a, b, c
    };
    const Case cases[] = {
        {"nothing selected: the stage's cell", {}, QStringLiteral("a"), {"a"}},
        {"one selected: the stage's cell only", {QStringLiteral("b")}, QStringLiteral("a"), {"a"}},
        {"two selected: exactly their cells, not the stage's", {"b", "c"}, QStringLiteral("a"), {"b", "c"}},
        {"two selected with the stage among them", {"a", "c"}, QStringLiteral("a"), {"a", "c"}},
        {"no stage row", {}, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        QStringList got;
        for (const QString& id : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")})
            if (GalleryRules::isHighlighted(id, c.selected, c.currentID)) got.append(id);
        EXPECT_EQ(got, c.highlighted) << c.name;
    }
}

TEST(GalleryRules, CaptionAndCellTexts)
{
    const QString mark(QChar(0x200E));
    struct Case {
        const char* name;
        ResultRow row;
        QString nameLine;
        QString kindLine;
    };
    const Case cases[] = {
        {"folder: no size", galleryRow(QStringLiteral("Projects"), FileKind::doc, 4096, true), mark + "Projects", "Folder"},
        {"application without its extension", galleryRow(QStringLiteral("Notes.app"), FileKind::doc, 0), mark + "Notes",
         "Document"},
        {"size zero: the kind alone", galleryRow(QStringLiteral("a.pdf"), FileKind::pdf, 0), mark + "a.pdf", "PDF"},
        {"size: after a middle dot", galleryRow(QStringLiteral("b.png"), FileKind::image, 2000), mark + "b.png",
         QStringLiteral("Image \u00B7 2 KB")},
        {"screenshot", galleryRow(QStringLiteral("s.png"), FileKind::screenshot, 1), mark + "s.png",
         QStringLiteral("Screenshot \u00B7 1 byte")},
        {"audio", galleryRow(QStringLiteral("t.m4a"), FileKind::audio, 0), mark + "t.m4a", "Audio"},
        {"video", galleryRow(QStringLiteral("v.mp4"), FileKind::video, 0), mark + "v.mp4", "Video"},
        {"code", galleryRow(QStringLiteral("c.cpp"), FileKind::code, 0), mark + "c.cpp", "Code"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GalleryRules::nameLine(c.row, shield(false, true)), c.nameLine) << c.name;
        EXPECT_EQ(GalleryRules::kindLine(c.row), c.kindLine) << c.name;
    }

    // The shield masks the caption only while it masks titles; a cell's
    // tooltip and accessibility name say no more than the caption does.
    const ResultRow row = galleryRow(QStringLiteral("Tax Return 123-45-6789.pdf"), FileKind::pdf);
    const QString plain = mark + row.name;
    const QString masked = PrivacyMasker::mask(plain);
    ASSERT_NE(masked, plain);
    EXPECT_EQ(GalleryRules::nameLine(row, shield(true, true)), masked);
    EXPECT_EQ(GalleryRules::cellLabel(row, shield(true, true)), masked);
    EXPECT_EQ(GalleryRules::nameLine(row, shield(true, false)), plain);
    EXPECT_EQ(GalleryRules::cellLabel(row, shield(true, false)), plain);
    EXPECT_EQ(GalleryRules::cellLabel(row, shield(false, true)), plain);
}

// Sizes in the kind line keep their width as the current row changes.
TEST(GalleryRules, KindLineDigitsShareOneWidth)
{
    const QFontMetricsF metrics(GalleryCaption::kindFont());
    for (char digit = '1'; digit <= '9'; ++digit) {
        SCOPED_TRACE(digit);
        EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(QLatin1Char(digit)), metrics.horizontalAdvance(QLatin1Char('0')));
    }
}

TEST(GalleryView, StageAndHighlightFollowTheModel)
{
    GalleryRig gallery;
    SearchModel& search = *gallery.rig.search;
    const auto rows = makeRows(4);
    publish(search, rows);
    gallery.show();

    // Nothing selected: the first row is on the stage and highlighted,
    // while the model selects nothing.
    EXPECT_TRUE(search.selectedIDs().isEmpty());
    EXPECT_EQ(gallery.stageName(), QStringLiteral("p0.png"));
    EXPECT_EQ(gallery.highlighted(), QStringList{"p0.png"});
    EXPECT_EQ(gallery.view->stage()->previewBox(), GalleryRules::previewBox(gallery.view->stage()->size()));
    EXPECT_EQ(gallery.view->stage()->caption()->kindText(), QStringLiteral("Image \u00B7 10 bytes"));

    // A click on the third cell selects it through the model.
    click(gallery.strip().viewport(), gallery.cellCentre(2));
    GalleryRig::settle();
    EXPECT_EQ(search.selectedRow()->id, rows[2].id);
    EXPECT_EQ(gallery.stageName(), QStringLiteral("p2.png"));
    EXPECT_EQ(gallery.highlighted(), QStringList{"p2.png"});

    // Ctrl adds the second: both cells by membership, the stage shows the
    // model's selected row.
    click(gallery.strip().viewport(), gallery.cellCentre(1), Qt::ControlModifier);
    GalleryRig::settle();
    EXPECT_EQ(search.selectedIDs(), (QSet<QString>{rows[1].id, rows[2].id}));
    EXPECT_EQ(gallery.highlighted(), (QStringList{"p1.png", "p2.png"}));
    EXPECT_EQ(gallery.stageName(), search.selectedRow()->name);
    // The view's own selection mirrors the highlight for assistive technology.
    EXPECT_EQ(gallery.strip().selectionModel()->selectedIndexes().size(), 2);

    // Shift extends from the anchor.
    click(gallery.strip().viewport(), gallery.cellCentre(3), Qt::ShiftModifier);
    GalleryRig::settle();
    EXPECT_TRUE(search.selectedIDs().contains(rows[3].id));
    EXPECT_GE(search.selectedIDs().size(), 2);

    // A new list from the model: its first row when the selection left it.
    publish(search, makeRows(2, QStringLiteral("/other")));
    GalleryRig::settle();
    EXPECT_EQ(gallery.view->stage()->row()->url, QStringLiteral("/other/p0.png"));

    // An empty list: an empty stage and no cells.
    publish(search, {});
    GalleryRig::settle();
    EXPECT_FALSE(gallery.view->stage()->row());
    EXPECT_EQ(gallery.view->stage()->picture(), nullptr);
    EXPECT_EQ(gallery.model().rowCount(), 0);
}

TEST(GalleryView, RowsOfItsOwnKeepTheModelsSelection)
{
    const auto own = makeRows(3, QStringLiteral("/own"));
    GalleryRig gallery(own);
    SearchModel& search = *gallery.rig.search;
    const auto modelRows = makeRows(3);
    publish(search, modelRows);
    gallery.show();
    search.select(modelRows[1]);
    search.select(modelRows[2], Qt::ControlModifier);
    GalleryRig::settle();
    // The focused row is not among the given rows: the first of them is on
    // the stage, yet only cells of selected ids are highlighted (none here).
    EXPECT_EQ(gallery.view->stage()->row()->url, QStringLiteral("/own/p0.png"));
    EXPECT_EQ(gallery.model().rowCount(), 3);
    EXPECT_TRUE(gallery.highlighted().isEmpty());
    EXPECT_EQ(search.selectedIDs().size(), 2);  // the gallery wrote nothing back
}

TEST(GalleryView, DoubleClickOpensAndADragCarriesTheSelection)
{
    TempFolder dir;
    std::vector<ResultRow> rows;
    for (int i = 0; i < 3; ++i) {
        const QString name = QStringLiteral("f%1.png").arg(i);
        QFile file(dir.file(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        rows.push_back(galleryRow(name, FileKind::image, 1, false, dir.path()));
    }
    GalleryRig gallery;
    SearchModel& search = *gallery.rig.search;
    publish(search, rows);
    gallery.show();
    QWidget* viewport = gallery.strip().viewport();

    doubleClick(viewport, gallery.cellCentre(1));
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return !gallery.rig.engine.openedRows.empty(); }));
    EXPECT_EQ(gallery.rig.engine.openedRows.front().url, rows[1].url);

    // Two selected: a plain press on one of them waits for the release, and
    // a move beyond 3 pixels drags both files.
    search.select(rows[0]);
    search.select(rows[2], Qt::ControlModifier);
    GalleryRig::settle();
    const QPoint start = gallery.cellCentre(2);
    press(viewport, start);
    EXPECT_EQ(search.selectedIDs().size(), 2);  // not yet a click
    mouse(viewport, QEvent::MouseMove, start + QPoint(2, 2));
    EXPECT_TRUE(gallery.drags.isEmpty());  // within 3 pixels
    mouse(viewport, QEvent::MouseMove, start + QPoint(6, 0));
    ASSERT_EQ(gallery.drags.size(), 1);
    const QStringList dragged = gallery.drags.front().split(u'|');
    EXPECT_EQ(QSet<QString>(dragged.begin(), dragged.end()), (QSet<QString>{rows[0].url, rows[2].url}));
    release(viewport, start + QPoint(6, 0));
    EXPECT_EQ(search.selectedIDs().size(), 2);  // the drag was no click

    // Pressed and released in place: the click arrives on the release.
    press(viewport, start);
    EXPECT_EQ(search.selectedIDs().size(), 2);
    release(viewport, start);
    GalleryRig::settle();
    EXPECT_EQ(search.selectedRow()->id, rows[2].id);
    EXPECT_LE(search.selectedIDs().size(), 1);
}

TEST(GalleryView, StripAsksPicturesOnlyForCellsInView)
{
    GalleryRig gallery;
    SearchModel& search = *gallery.rig.search;
    auto rows = makeRows(5'000);
    rows[1] = galleryRow(QStringLiteral("Folder"), FileKind::doc, 0, true);
    gallery.thumbnails.memory.insert(rows[2].url, swatchPicture(Qt::red));
    publish(search, rows);
    gallery.show();
    gallery.view->grab();

    const auto visible = gallery.strip().visibleIndexes();
    ASSERT_FALSE(visible.empty());
    // 64-point cells 4 apart, 12 in from the strip's end and 10 from its top.
    const QRect firstCell = gallery.strip().visualRect(gallery.model().index(0));
    const QRect secondCell = gallery.strip().visualRect(gallery.model().index(1));
    EXPECT_EQ(firstCell.size(), QSize(64, 64));
    EXPECT_EQ(secondCell.left() - firstCell.right() - 1, 4);
    EXPECT_EQ(gallery.strip().viewport()->mapTo(&gallery.strip(), firstCell.topLeft()), QPoint(12, 10));
    EXPECT_EQ(gallery.strip().height(), 84);
    // The arithmetic of the cells in view matches the view's own layout.
    for (int at : visible) EXPECT_TRUE(gallery.strip().viewport()->rect().intersects(gallery.strip().visualRect(gallery.model().index(at)))) << at;
    if (visible.back() + 1 < gallery.model().rowCount()) {
        EXPECT_FALSE(gallery.strip().viewport()->rect().intersects(gallery.strip().visualRect(gallery.model().index(visible.back() + 1))));
    }
    // Memory is asked at 52 points and scale 2 (104 pixels) whatever the
    // display; a folder asks nothing; a memory hit loads nothing.
    EXPECT_TRUE(gallery.thumbnails.cachedAsks.contains(rows[0].url + QStringLiteral("@52x2")));
    EXPECT_FALSE(gallery.thumbnails.cachedAsks.join(u' ').contains(rows[1].url + u'@'));
    for (const auto& ask : gallery.thumbnails.loads) {
        EXPECT_NE(ask.path, rows[1].url);
        EXPECT_NE(ask.path, rows[2].url);
        EXPECT_EQ(ask.side, 52);
    }
    EXPECT_LE(int(gallery.thumbnails.loads.size()), int(visible.size()));
    EXPECT_GT(gallery.thumbnails.loads.size(), 0u);

    // A picture that arrives replaces the icon; a null answer leaves it.
    const auto first = gallery.thumbnails.loads.front();
    first.done(swatchPicture(Qt::blue));
    EXPECT_FALSE(gallery.strip().thumbnails().picture(rows[0], 52, 1).isNull());
    gallery.thumbnails.loads[1].done(QImage());
    EXPECT_TRUE(gallery.strip().thumbnails().picture(rows[3], 52, 1).isNull());

    // Scrolled far along: the cells that left are forgotten and their loads
    // cancelled; only the cells now in view ask.
    const int before = int(gallery.thumbnails.loads.size());
    gallery.strip().horizontalScrollBar()->setValue(gallery.strip().horizontalScrollBar()->maximum() / 2);
    gallery.view->grab();
    EXPECT_GT(gallery.thumbnails.cancelled, 0);
    EXPECT_LE(gallery.strip().thumbnails().cellsHeld(), int(gallery.strip().visibleIndexes().size()));
    EXPECT_LE(int(gallery.thumbnails.loads.size()) - before, int(gallery.strip().visibleIndexes().size()));
    // A late answer for a forgotten cell is dropped.
    gallery.thumbnails.loads[2].done(swatchPicture(Qt::green));
    EXPECT_LE(gallery.strip().thumbnails().cellsHeld(), int(gallery.strip().visibleIndexes().size()));
}

// A white page in the strip keeps an edge of its own: the pixels along its
// border are darker than the page and than the strip around it.
TEST(GalleryView, AWhitePageInTheStripHasAVisibleEdge)
{
    GalleryRig gallery;
    SearchModel& search = *gallery.rig.search;
    auto rows = makeRows(4);
    gallery.thumbnails.memory.insert(rows[2].url, swatchPicture(Qt::white, {104, 104}));
    publish(search, rows);
    gallery.show();
    ASSERT_FALSE(gallery.model().isHighlighted(2));
    // The whole view, so the strip shows over the window's own background.
    const QImage shot = gallery.view->grab().toImage();
    const double ratio = shot.devicePixelRatio();
    const QPoint origin = gallery.strip().viewport()->mapTo(gallery.view.get(), QPoint(0, 0));
    const QRectF cell = gallery.strip().visualRect(gallery.model().index(2)).translated(origin);
    const QPointF centre = cell.center();
    const double half = 26;  // the 52-point thumbnail, square like the page
    auto lightness = [&](QPointF at) {
        return shot.pixelColor(int(std::floor(at.x() * ratio)), int(std::floor(at.y() * ratio))).lightness();
    };
    const int page = lightness(centre);
    const int edge = lightness(QPointF(centre.x() - half + 0.25, centre.y()));
    const int strip = lightness(QPointF(cell.left() + 1, centre.y()));
    EXPECT_GE(page, 250) << "the page is white";
    EXPECT_LT(edge, page - 20) << "its edge shows against the page";
    EXPECT_LT(edge, strip - 10) << "and against the strip";
}

TEST(GalleryView, StripCentresTheStagesCell)
{
    GalleryRig gallery;
    SearchModel& search = *gallery.rig.search;
    const auto rows = makeRows(200);
    publish(search, rows);
    search.select(rows[100]);
    gallery.show();
    GalleryFilmstrip& strip = gallery.strip();
    QScrollBar* bar = strip.horizontalScrollBar();

    // On screen: the stage's cell sits at the centre at once.
    const auto centreOf = [&](int index) { return strip.visualRect(gallery.model().index(index)).center().x(); };
    EXPECT_NEAR(centreOf(100), strip.viewport()->width() / 2, 1);
    const int shown = strip.scrollRequests();

    // A new stage row glides there.
    search.select(rows[150]);
    GalleryRig::settle();
    EXPECT_EQ(strip.scrollRequests(), shown + 1);
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return std::abs(centreOf(150) - strip.viewport()->width() / 2) <= 1; }, 30'000));

    // The first cell cannot come to the centre: the strip stops at its start.
    search.select(rows[0]);
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return bar->value() == 0; }, 30'000));

    // The list emptied: no stage row, no scroll asked.
    const int before = strip.scrollRequests();
    publish(search, {});
    GalleryRig::settle();
    EXPECT_EQ(strip.scrollRequests(), before);
}

TEST(GalleryView, ShieldMasksCaptionTooltipAndAccessibleNameAndBlursPicturesOnly)
{
    ShieldGuard guard(true, true, true);
    GalleryRig gallery;
    SearchModel& search = *gallery.rig.search;
    std::vector<ResultRow> rows = {galleryRow(QStringLiteral("Payslip 123-45-6789.png")),
                                   galleryRow(QStringLiteral("Private"), FileKind::doc, 0, true)};
    QImage halves = swatchPicture(Qt::red, {104, 104});
    for (int y = 0; y < 104; ++y)
        for (int x = 52; x < 104; ++x) halves.setPixelColor(x, y, Qt::blue);
    gallery.thumbnails.memory.insert(rows[0].url, halves);
    publish(search, rows);
    gallery.show();

    const QString plain = QString(QChar(0x200E)) + QStringLiteral("Payslip 123-45-6789.png");
    const QString masked = PrivacyMasker::mask(plain);
    ASSERT_NE(masked, plain);
    EXPECT_EQ(gallery.view->stage()->caption()->nameText(), masked);
    EXPECT_EQ(gallery.model().data(gallery.model().index(0), Qt::ToolTipRole).toString(), masked);
    EXPECT_EQ(gallery.model().data(gallery.model().index(0), Qt::AccessibleTextRole).toString(), masked);

    // The blurred copy differs from the picture; a folder's icon has none.
    GalleryThumbnails& pictures = gallery.strip().thumbnails();
    const QImage sharp = pictures.picture(rows[0], 52, 1);
    const QImage soft = pictures.blurredPicture(rows[0], 52, 1, 8);
    ASSERT_FALSE(sharp.isNull());
    EXPECT_NE(sharp.convertToFormat(QImage::Format_ARGB32), soft.convertToFormat(QImage::Format_ARGB32));
    EXPECT_TRUE(pictures.blurredPicture(rows[1], 52, 1, 8).isNull());

    // The shield lifted: everything reads the plain name again.
    PrivacyShieldStore::shared().setIsActive(false);
    GalleryRig::settle();
    EXPECT_EQ(gallery.view->stage()->caption()->nameText(), plain);
    EXPECT_EQ(gallery.model().data(gallery.model().index(0), Qt::ToolTipRole).toString(), plain);
}

TEST(GalleryView, CentreShowsTheGalleryInGalleryMode)
{
    PreviewPicture::Source quiet;
    quiet.load = [](const ResultRow&, double, double, QObject*, PreviewPicture::ImageReply) {};
    quiet.loadPage = [](const ResultRow&, int, double, double, QObject*, PreviewPicture::ImageReply) {};
    quiet.countPages = [](const QString&, double, QObject*, PreviewPicture::CountReply) {};
    PreviewPicture::setSource(quiet);
    AppSettings settings;
    settings.roots = {QStringLiteral("/gallery")};
    StudioWindowRig rig({}, settings);
    StudioCentreView centre(*rig.context);
    centre.resize(900, 600);
    centre.show();
    publish(*rig.search, makeRows(3));
    rig.search->setViewMode(StudioViewMode::gallery);
    centre.refresh();
    EXPECT_EQ(centre.resultView(), StudioResultView::gallery);
    ASSERT_NE(centre.gallery(), nullptr);
    EXPECT_TRUE(centre.gallery()->isVisible());
    EXPECT_EQ(centre.gallery()->filmstrip()->stripModel()->rowCount(), 3);

    rig.search->setViewMode(StudioViewMode::grid);
    centre.refresh();
    EXPECT_FALSE(centre.gallery()->isVisible());
    PreviewPicture::setSource({});
}
