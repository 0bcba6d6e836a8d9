// The preview renderer and the PDF page state: the marking words, the cache
// keys, which page renders and where the found words are marked, and the
// remembered pages.
#include "components/Thumbnails.h"
#include "previews/PDFPreviewState.h"
#include "previewrender/PreviewImageCache.h"
#include "previewrender/Previews.h"

#include "extract/MediaFixtures.h"
#include "Platform/TempFolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// The path doubles as id and url, so tests can pass row.url straight to the thumbnail service. The
// moment goes into loc, which a frame row reads as its place in the clip. The fixed modified time
// keeps cache keys the same from run to run.
ResultRow previewRowAt(const QString& path, FileKind kind, double moment) {
    ResultRow row;
    row.id = row.url = path;
    // Takes the text after the last slash: "/d/a.pdf" gives "a.pdf", and a path without a slash is
    // kept whole.
    row.name = path.section(u'/', -1);
    row.kind = kind;
    row.segment = SegmentKind::frame;
    row.loc = moment;
    row.modified = 1700000000;
    return row;
}

// Whether a page was given decides the kind of hit: with a page the row is a page match, without
// one it is a match on the file's name and loc stays empty. The test is for presence, not for a
// non-zero value, so page 0 would still make a page row.
ResultRow pdfRow(const QString& path, std::optional<double> page, const QString& excerpt, const QStringList& terms) {
    ResultRow row;
    row.id = path;
    row.url = path;
    row.name = path.section(u'/', -1);
    row.kind = FileKind::pdf;
    row.segment = page ? SegmentKind::page : SegmentKind::name;
    row.loc = page;
    row.excerpt = excerpt;
    row.terms = terms;
    row.modified = 1700000000;
    return row;
}

// Three pages; "zebrafinch" only on page 2, near its bottom.
QString writePdf(const TempFolder& dir) {
    const QString path = dir.file(QStringLiteral("birds.pdf"));
    QPdfWriter writer(path);
    // At 72 dots per inch one painter unit is one point, so the text positions below can be read
    // as points on the page. It is set before the painter starts, because the painter takes its
    // metrics from the writer.
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QPageSize::A5));
    QPainter painter(&writer);
    QFont font = painter.font();
    font.setPointSize(14);
    painter.setFont(font);
    painter.drawText(40, 60, QStringLiteral("Page one about sparrows."));
    writer.newPage();
    painter.drawText(40, 60, QStringLiteral("Page two begins here."));
    // The y value is the text's baseline. At 500 it lies so low on the page that a crop centred on
    // it would run past the bottom edge, which the crop test relies on.
    painter.drawText(40, 500, QStringLiteral("The zebrafinch sings at dawn."));
    writer.newPage();
    painter.drawText(40, 60, QStringLiteral("Page three about owls."));
    // Ending the painter writes the rest of the PDF. Callers open the path as soon as it is
    // returned, so the file has to be complete by then.
    painter.end();
    return path;
}

// Pixels of the marks' yellow (multiplied over white: red high, blue low).
int yellowPixels(const QImage& image) {
    int count = 0;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) {
            const QColor c = rgb.pixelColor(x, y);
            // White fails on blue and black text fails on red, so a page without marks counts 0.
            // Antialiased edges of a mark may fall outside the limits, which is why tests compare
            // with a lower bound and not an exact number.
            if (c.red() > 200 && c.green() > 170 && c.blue() < 90) ++count;
        }
    return count;
}

// A5 pages of 420 × 595 points: "heron" half-way down page 1, a picture and
// no text on page 2, "heron" at the very top of page 3.
QString writeMarkPdf(const TempFolder& dir) {
    const QString path = dir.file(QStringLiteral("herons.pdf"));
    QPdfWriter writer(path);
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QPageSize::A5));
    // Without margins the painter's origin is the corner of the paper. Positions in the text are
    // then positions on the page, and the rendered pixels can be checked at fixed coordinates.
    writer.setPageMargins(QMarginsF());
    QPainter painter(&writer);
    QFont font = painter.font();
    font.setPointSize(14);
    painter.setFont(font);
    painter.drawText(40, 300, QStringLiteral("A grey heron waits."));
    writer.newPage();
    QImage scan(200, 280, QImage::Format_RGB32);
    // This colour fails the yellow test on red (90) and on blue (160), so the picture cannot be
    // mistaken for a mark.
    scan.fill(QColor(90, 110, 160));
    // The picture covers x 60 to 360 and y 80 to 500. At one pixel per point, (210, 300) is inside
    // it and (10, 10) is bare paper.
    painter.drawImage(QRectF(60, 80, 300, 420), scan);
    writer.newPage();
    // With the baseline at 22 and 14 point type the word almost touches the top edge, so there is
    // no room to put it 45 % down a crop.
    painter.drawText(40, 22, QStringLiteral("The heron flies."));
    painter.end();
    return path;
}

// The bounds of the marks' yellow in a picture.
QRect yellowBounds(const QImage& image) {
    QRect bounds;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) {
            const QColor c = rgb.pixelColor(x, y);
            // Uniting with a null rectangle gives the other one, so the first hit sets the bounds
            // and later hits grow them. With no hit the result stays null, and callers check
            // isEmpty() before they measure it.
            if (c.red() > 200 && c.green() > 170 && c.blue() < 90) bounds |= QRect(x, y, 1, 1);
        }
    return bounds;
}

// Glyph pixels (dark: the multiply blend keeps them dark under a mark).
int darkPixels(const QImage& image, const QRect& within) {
    int count = 0;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (qGray(rgb.pixel(x, y)) < 90) ++count;
    return count;
}

// Turns a load that answers through a callback into a plain call. It hands its own reply to start,
// then runs the event loop until the reply has come or 60 seconds have passed. A null image
// therefore means either that the load answered with nothing or that no answer came in time.
QImage loadedImage(std::function<void(Previews::ImageReply)> start) {
    QImage result;
    bool done = false;
    QObject context;
    start([&](const QImage& image) {
        result = image;
        done = true;
    });
    // A reply given inside start has already set done, so the loop is then skipped. Otherwise the
    // events have to be run here, or a reply delivered through this thread's event loop would
    // never arrive.
    QElapsedTimer timer;
    timer.start();
    while (!done && timer.elapsed() < 60'000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return result;
}

} // namespace

// The order matters as well as the content: words found in the excerpt come before the search
// terms. Duplicates are compared with case, so "Cat" and "cat" both stay, and words of one
// character are dropped.
TEST(Previews, MarkingWordsTakeFoundWordsThenTermsWithoutShortWordsOrDuplicates) {
    struct Case {
        const char* name;
        QStringList found;
        QStringList terms;
        QStringList expected;
    };
    const std::vector<Case> cases{
        {"found then terms", {"cat"}, {"dog", "s"}, {"cat", "dog"}},
        {"exact duplicates once", {"Cat", "cat"}, {"cat", "Cat"}, {"Cat", "cat"}},
        {"one-character words never", {"a", "I"}, {"x"}, {}},
        {"two characters are enough", {}, {"ox"}, {"ox"}},
        {"nothing", {}, {}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Previews::markingWords(c.found, c.terms), c.expected) << c.name;

    ResultRow row;
    row.excerpt = QStringLiteral("the «cat» sat by the «dog»");
    row.terms = {QStringLiteral("dog"), QStringLiteral("s"), QStringLiteral("mat")};
    // The guillemets in the excerpt give "cat" and "dog". Of the terms, "dog" is already there,
    // "s" is too short and "mat" is new, which leaves cat, dog, mat in that order.
    EXPECT_EQ(Previews::markingWords(row), (QStringList{"cat", "dog", "mat"}));
}

// A key has to be equal exactly when a cached picture may be reused. The test therefore pairs
// inputs that must share a key with inputs that must not: size, display scale, modification time,
// page and marked words.
TEST(Previews, KeysShareBucketsAndFollowTheModificationTime) {
    // The pairs fit twice the side rounded up to the next size step: 48 gives 96 exactly, 49 gives
    // 98 and so moves up to 160, and 600 gives 1200 and so 1536.
    const std::vector<std::pair<double, int>> buckets{{40, 96}, {48, 96}, {49, 160}, {128, 256}, {512, 1024}, {600, 1536}};
    for (const auto& [side, bucket] : buckets) EXPECT_EQ(Previews::bucket(side), bucket) << side;

    ResultRow row = pdfRow(QStringLiteral("/d/a.pdf"), 3, QStringLiteral("«owl»"), {QStringLiteral("owl")});
    EXPECT_EQ(Previews::key(row, 40, 2), Previews::key(row, 48, 2));
    EXPECT_NE(Previews::key(row, 48, 2), Previews::key(row, 49, 2));
    // The parts are the bucket, the scale, the row's own preview key, the time with one decimal
    // and the words. The words are not merged here: the excerpt and the terms each add an "owl",
    // unlike in markingWords.
    EXPECT_EQ(Previews::key(row, 40, 2), QStringLiteral("96 @2 ") + row.previewKey() + QStringLiteral(" 1700000000.0 owl owl"));
    // A picture made for one display scale is not served to a sharper one.
    EXPECT_NE(Previews::key(row, 40, 1), Previews::key(row, 40, 2));
    EXPECT_NE(Previews::pageKey(row, 3, 200, 1), Previews::pageKey(row, 3, 200, 2));
    // An edited file (its rows carry the new time) gets new keys, pages too.
    ResultRow edited = row;
    // Half a second is enough to change the key, because the time is written with one decimal:
    // 1700000000.0 against 1700000000.5.
    edited.modified = 1700000000.5;
    EXPECT_NE(Previews::key(row, 40, 2), Previews::key(edited, 40, 2));
    EXPECT_NE(Previews::pageKey(edited, 3, 214.7, 2), Previews::pageKey(row, 3, 214.7, 2));
    // A row without a page ends in a blank.
    ResultRow passage = row;
    passage.kind = FileKind::doc;
    passage.segment = SegmentKind::chunk;
    EXPECT_TRUE(Previews::key(passage, 40, 2).endsWith(u' '));
    // Page keys use the side itself, cut to a whole number (214.7 gives 214), and not a bucket.
    // The path, time and page number follow, then the words.
    EXPECT_EQ(Previews::pageKey(row, 3, 214.7, 2), QStringLiteral("214 @2 /d/a.pdf 1700000000.0 page:3 owl owl"));
    // The row matched page 3, so page 2 has no words and its key ends right after the blank. A
    // marked and an unmarked page can thus not share a key.
    EXPECT_EQ(Previews::pageKey(row, 2, 214, 1.5), QStringLiteral("214 @1.5 /d/a.pdf 1700000000.0 page:2 "));
    // Without a matched page, page 1 counts as matched.
    const ResultRow whole = pdfRow(QStringLiteral("/d/a.pdf"), std::nullopt, QStringLiteral("«owl»"), {});
    EXPECT_EQ(Previews::pageWords(whole, 1), QStringList{"owl"});
    EXPECT_TRUE(Previews::pageWords(whole, 2).isEmpty());
}

TEST(Previews, ShownRegionCentresOnTheFirstMarkOrPinsToAnEdge) {
    // The region is as wide as the page and two thirds of that width high, but no higher than the
    // page: 300 ÷ 1.5 = 200.
    const QSizeF page(300, 600);  // region 200 high
    EXPECT_EQ(Previews::shownRegion(page, {}), QRectF(0, 0, 300, 600));
    // The mark's centre is at y = 300. Putting it 45 % down a region 200 high means starting at
    // 300 − 90 = 210.
    EXPECT_EQ(Previews::shownRegion(page, {QRectF(10, 290, 40, 20)}), QRectF(0, 210, 300, 200));  // mark 45 % down
    // The centre is at 10, so the region would start at 10 − 90 = −80. It is held at the page's
    // top instead.
    EXPECT_EQ(Previews::shownRegion(page, {QRectF(10, 5, 40, 10)}), QRectF(0, 0, 300, 200));
    // The centre is at 595, so the region would start at 505 and end at 705. It is held at 600 −
    // 200 = 400, flush with the bottom.
    EXPECT_EQ(Previews::shownRegion(page, {QRectF(10, 590, 40, 10)}), QRectF(0, 400, 300, 200));
    // A wide page shows its whole height.
    EXPECT_EQ(Previews::shownRegion(QSizeF(600, 300), {QRectF(0, 100, 10, 10)}), QRectF(0, 0, 600, 300));
}

TEST(Previews, PlacesMarkWholeWordsOnlyAndAtMostTwoHundredMatchesAWord) {
    // A layout holds one box for each character of its text, in the same order, with an empty box
    // for a blank. Text and boxes have to grow in step here, or a match at some index would be
    // given the boxes of other letters.
    PdfDocument::TextLayout layout;
    layout.size = QSizeF(500, 500);
    QString text;
    for (int i = 0; i < 250; ++i) {
        if (!text.isEmpty()) {
            text += u' ';
            layout.boxes << QRectF();
        }
        // Twenty words go on a row, each 15 wide and starting 20 after the one before. Word 25 is
        // the sixth on the second row: x from 100, y at 20.
        for (int c = 0; c < 3; ++c) layout.boxes << QRectF(i % 20 * 20 + c * 5, i / 20 * 20, 5, 10);
        text += QStringLiteral("owl");
    }
    layout.text = text + QStringLiteral(" owls a");
    // Seven boxes for the seven characters of " owls a": a blank, four letters, a blank, one
    // letter.
    layout.boxes << QRectF() << QRectF(0, 400, 5, 10) << QRectF(5, 400, 5, 10) << QRectF(10, 400, 5, 10)
                 << QRectF(15, 400, 5, 10) << QRectF() << QRectF(0, 420, 5, 10);
    EXPECT_EQ(Previews::places({QStringLiteral("owl")}, layout).size(), Previews::pageMarksPerWord);
    // The "a" stands as a whole word in the text, so it is its length that keeps it unmarked.
    EXPECT_TRUE(Previews::places({QStringLiteral("a")}, layout).isEmpty());
    const QList<QRectF> owls = Previews::places({QStringLiteral("owls")}, layout);
    ASSERT_EQ(owls.size(), 1);
    // The four letter boxes, each 5 wide and side by side, are joined into one rectangle 20 wide.
    EXPECT_EQ(owls.front(), QRectF(0, 400, 20, 10));
    // A match that wraps gets one rectangle per line.
    PdfDocument::TextLayout wrapped;
    wrapped.text = QStringLiteral("zebra");
    // The first three letters sit at y = 0 and the last two at y = 12, back at the left edge. One
    // joined rectangle would also cover the space between the lines, so two are expected.
    wrapped.boxes = {QRectF(100, 0, 5, 10), QRectF(105, 0, 5, 10), QRectF(110, 0, 5, 10), QRectF(0, 12, 5, 10), QRectF(5, 12, 5, 10)};
    EXPECT_EQ(Previews::places({QStringLiteral("zebra")}, wrapped).size(), 2);
}

TEST(Previews, PageRendersTheAskedPageMarkedAndPageOneForAnyPageOutside) {
    TempFolder dir;
    const QString path = writePdf(dir);
    const QStringList words{QStringLiteral("zebrafinch")};
    const QImage marked = Previews::page(2, path, 400, words);
    ASSERT_FALSE(marked.isNull());
    // The given size limits the longer side. The crop of an A5 page is 420 by 280 points, so it
    // comes out 400 wide and about 267 high.
    EXPECT_EQ(std::max(marked.width(), marked.height()), 400);
    EXPECT_GT(yellowPixels(marked), 50);
    // Cropped around the mark: the full width, two thirds as high.
    EXPECT_NEAR(double(marked.height()) / marked.width(), 1 / 1.5, 0.02);
    // Page 1 has no such word: shown whole and unmarked.
    for (int page : {5, 0, -3, 1}) {
        const QImage first = Previews::page(page, path, 400, words);
        ASSERT_FALSE(first.isNull()) << page;
        EXPECT_EQ(yellowPixels(first), 0) << page;
        // A crop would be wider than high, so an upright picture shows that the whole page was
        // drawn.
        EXPECT_GT(first.height(), first.width()) << page;
    }
    EXPECT_TRUE(Previews::page(1, dir.file(QStringLiteral("missing.pdf")), 400, words).isNull());
    QFile broken(dir.file(QStringLiteral("broken.pdf")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("%PDF-1.4 not really");
    // Closing flushes the bytes to disk. The renderer then meets a file that has a PDF header but
    // no pages, a different failure from the missing file above.
    broken.close();
    EXPECT_TRUE(Previews::page(1, broken.fileName(), 400, words).isNull());
}

TEST(Previews, LoadPageCachesItsPictureAndMarksOnlyTheMatchedPage) {
    TempFolder dir;
    const QString path = writePdf(dir);
    Previews previews;
    const ResultRow row = pdfRow(path, 2, QStringLiteral("the «zebrafinch» sings"), {QStringLiteral("zebrafinch")});
    QObject context;
    // Page 2 is the row's own matched page, so its words are marked. Asking for page 3 of the same
    // row below gives a picture without marks.
    const QImage two = loadedImage([&](Previews::ImageReply reply) { previews.loadPage(row, 2, 200, 1, &context, reply); });
    ASSERT_FALSE(two.isNull());
    EXPECT_GT(yellowPixels(two), 10);
    // The lookup needs the same row, page, side and scale as the load, since each of them is part
    // of the key.
    EXPECT_FALSE(previews.cached(Previews::pageKey(row, 2, 200, 1)).isNull());
    const QImage three = loadedImage([&](Previews::ImageReply reply) { previews.loadPage(row, 3, 200, 1, &context, reply); });
    ASSERT_FALSE(three.isNull());
    EXPECT_EQ(yellowPixels(three), 0);
    const QImage none =
        loadedImage([&](Previews::ImageReply reply) { previews.loadPage(pdfRow(dir.file("gone.pdf"), 1, {}, {}), 1, 200, 1, &context, reply); });
    EXPECT_TRUE(none.isNull());
    // `load` of a page row stores under its own key.
    const QImage loaded = loadedImage([&](Previews::ImageReply reply) { previews.load(row, 200, 1, &context, reply); });
    ASSERT_FALSE(loaded.isNull());
    EXPECT_FALSE(previews.cached(Previews::key(row, 200, 1)).isNull());
}

TEST(Previews, AHitOnTheWholeFileIsItsThumbnailAndLeavesTheCacheAlone) {
    TempFolder dir;
    const QString path = dir.file(QStringLiteral("dot.png"));
    QImage dot(64, 48, QImage::Format_RGB32);
    dot.fill(Qt::red);
    ASSERT_TRUE(dot.save(path));
    // Built by hand because both helpers above make other kinds of hit. An image segment on an
    // image file means that the file as a whole matched, so there is no page or moment to render.
    ResultRow row;
    row.id = row.url = path;
    row.kind = FileKind::image;
    row.segment = SegmentKind::image;
    Previews previews;
    QObject context;
    const QImage picture = loadedImage([&](Previews::ImageReply reply) { previews.load(row, 100, 1, &context, reply); });
    EXPECT_FALSE(picture.isNull());
    EXPECT_EQ(previews.cachedCount(), 0);
}

TEST(Previews, PassageHookAnswersNothingUntilInstalledThenRemembers) {
    Previews previews;
    // Two levels are needed: the outer optional tells whether a reply came at all, the inner one
    // whether that reply held any text.
    std::optional<std::optional<QString>> answer;
    previews.passage(7, false, [&](std::optional<QString> text) { answer = text; });
    EXPECT_FALSE(answer.has_value());  // never inside the call
    // Without a hook the empty reply waits in the event loop, so a caller is never called back
    // before passage() has returned.
    QCoreApplication::processEvents();
    ASSERT_TRUE(answer.has_value());
    EXPECT_FALSE(answer->has_value());

    QList<std::pair<qint64, bool>> asked;
    previews.setPassageHook([&](qint64 segment, bool code, Previews::PassageReply reply) {
        asked << std::pair{segment, code};
        // Code passages get an empty reply, which keeps the two values of the flag apart. The hook
        // answers within the call, so the result can be checked below without running events.
        reply(code ? std::nullopt : std::optional<QString>(QStringLiteral("full text")));
    });
    previews.passage(7, false, [&](std::optional<QString> text) { answer = text; });
    EXPECT_EQ(*answer, std::optional<QString>(QStringLiteral("full text")));
    EXPECT_EQ(previews.rememberedPassage(7, false), std::optional<QString>(QStringLiteral("full text")));
    EXPECT_FALSE(previews.rememberedPassage(7, true).has_value());
    // The hook was asked once, so the empty answer given before it was installed had not been
    // remembered for segment 7. The two rememberedPassage calls did not ask it either.
    EXPECT_EQ(asked, (QList<std::pair<qint64, bool>>{{7, false}}));
}

TEST(PDFPreviewState, PagesCountFromOneAndKeepWhatTheyAreGiven) {
    PDFPreviewState state;
    int announced = 0;
    QObject::connect(&state, &PDFPreviewState::pagesChanged, [&] { ++announced; });
    const ResultRow plain = pdfRow(QStringLiteral("/d/a.pdf"), std::nullopt, {}, {});
    const ResultRow matched = pdfRow(QStringLiteral("/d/b.pdf"), 4, {}, {});
    EXPECT_EQ(state.currentPage(plain), 1);
    EXPECT_EQ(state.currentPage(matched), 4);
    state.setPage(7, plain);
    EXPECT_EQ(state.currentPage(plain), 7);  // no range check here
    state.setPage(7, plain);
    EXPECT_EQ(announced, 2);  // announced even when unchanged
    // Setting the pages it already holds announces nothing, whereas setPage announces each time.
    // That is why the count stays at 2 here and reaches 3 only when the pages are emptied.
    state.setPages(state.pages());
    EXPECT_EQ(announced, 2);
    state.setPages({});
    EXPECT_EQ(announced, 3);
    // With nothing remembered the row falls back to its own page, and this one has none, so it is
    // page 1 again.
    EXPECT_EQ(state.currentPage(plain), 1);
}

TEST(Previews, CropKeepsTheFirstMarkFortyFivePercentDownUnlessPinnedToAnEdge) {
    TempFolder dir;
    const QString herons = writeMarkPdf(dir);
    const QString birds = writePdf(dir);
    struct Case {
        const char* name;
        QString path;
        int page;
        QString word;
        double low, high;  // where the mark's centre lies, as a share of the height
    };
    // At 420 pixels wide one pixel is one point and the crop is 280 high. The word on page 1 is
    // centred near 295, so the crop starts near 169 and fits. On page 3 the start would be
    // negative and is held at 0. On page 2 of the birds it is held at 595 − 280 = 315, which
    // leaves the word about two thirds down.
    const std::vector<Case> cases{
        {"mid-page: 45 % down", herons, 1, QStringLiteral("heron"), 0.42, 0.48},
        {"near the top: pinned to the top", herons, 3, QStringLiteral("heron"), 0.0, 0.15},
        {"near the bottom: pinned to the bottom", birds, 2, QStringLiteral("zebrafinch"), 0.6, 0.7},
    };
    for (const Case& c : cases) {
        const QImage image = Previews::page(c.page, c.path, 420, {c.word});
        ASSERT_FALSE(image.isNull()) << c.name;
        // The full width at 420 px, min(420 ÷ 1.5, 595) = 280 points high.
        EXPECT_EQ(image.width(), 420) << c.name;
        EXPECT_EQ(image.height(), 280) << c.name;
        const QRect marks = yellowBounds(image);
        ASSERT_FALSE(marks.isEmpty()) << c.name;
        // bottom() names the last marked row itself, hence the + 1. Rows 120 to 131 have their
        // centre at 126, and 126 ÷ 280 = 0.45.
        const double centre = (marks.top() + marks.bottom() + 1) / 2.0 / image.height();
        EXPECT_GE(centre, c.low) << c.name;
        EXPECT_LE(centre, c.high) << c.name;
        EXPECT_GT(darkPixels(image, marks), 20) << c.name << ": the mark covers the word";
    }
}

TEST(Previews, APageWithoutTextIsShownWholeAndUnmarked) {
    TempFolder dir;
    const QString path = writeMarkPdf(dir);
    const QImage scan = Previews::page(2, path, 595, {QStringLiteral("heron")});
    ASSERT_FALSE(scan.isNull());
    // With no mark to centre on, the page is not cropped. 595 is the longer side of A5, so each
    // point becomes one pixel.
    EXPECT_EQ(scan.size(), QSize(420, 595));
    EXPECT_TRUE(yellowBounds(scan).isEmpty());
    EXPECT_EQ(QColor(scan.pixel(210, 300)), QColor(90, 110, 160));  // the picture itself
    EXPECT_EQ(QColor(scan.pixel(10, 10)), QColor(Qt::white));
}

TEST(Previews, MarksLandOnTheWordsOfARotatedPage) {
    // Qt's PDF writer is not used for the turned page: the test needs a page that carries a
    // rotation of its own, and qpdf adds it. Without the tool the test is skipped, not failed.
    if (QStandardPaths::findExecutable(QStringLiteral("qpdf")).isEmpty()) GTEST_SKIP() << "qpdf is not installed";
    TempFolder dir;
    const QString upright = writeMarkPdf(dir);
    const QString turned = dir.file(QStringLiteral("turned.pdf"));
    // qpdf exits 3 for warnings; only the file matters.
    QProcess::execute(QStringLiteral("qpdf"), {upright, QStringLiteral("--rotate=+90:1"), turned});
    ASSERT_TRUE(QFileInfo::exists(turned));

    const QImage flat = Previews::page(1, upright, 420, {QStringLiteral("heron")});
    // The turned page is 595 wide, so this size gives one pixel per point, as 420 does for the
    // upright page. The lengths of the two marks can then be compared directly.
    const QImage image = Previews::page(1, turned, 595, {QStringLiteral("heron")});
    ASSERT_FALSE(flat.isNull());
    ASSERT_FALSE(image.isNull());
    // Shown as turned: 595 wide, min(595 ÷ 1.5, 420) high.
    EXPECT_EQ(image.width(), 595);
    EXPECT_EQ(image.height(), 396);
    // The bounds are taken from both pictures because the upright mark is the measure: its width
    // has to return as the height of the turned one, give or take 3 pixels.
    const QRect along = yellowBounds(flat), across = yellowBounds(image);
    ASSERT_FALSE(across.isEmpty());
    // The word now runs down the page, and its mark with it, over the glyphs.
    EXPECT_GT(along.width(), along.height());
    EXPECT_GT(across.height(), across.width());
    EXPECT_NEAR(across.height(), along.width(), 3);
    EXPECT_GT(darkPixels(image, across), 20);
}

TEST(Previews, ARealPageMarksTwoHundredMatchesOfAWordAtMost) {
    TempFolder dir;
    const QString path = dir.file(QStringLiteral("owls.pdf"));
    {
        // The writer and its painter live in a block of their own, so the PDF is finished and
        // closed before PdfDocument opens it below.
        QPdfWriter writer(path);
        writer.setResolution(72);
        writer.setPageSize(QPageSize(QPageSize::A4));
        QPainter painter(&writer);
        QFont font = painter.font();
        font.setPointSize(8);
        painter.setFont(font);
        for (int line = 0; line < 25; ++line)
            painter.drawText(30, 40 + line * 14, QStringList(10, QStringLiteral("owl")).join(u' '));
    }
    PdfDocument document(path);
    // Pages count from 0 here, while Previews::page counts them from 1.
    const auto layout = document.textLayout(0);
    ASSERT_TRUE(layout.has_value());
    // Makes sure that all 25 × 10 words were read back from the file. With fewer than 200 in the
    // text, the limit would not be tested.
    ASSERT_EQ(SearchText::matches(QStringLiteral("owl"), layout->text).size(), 250u);
    // Naming "owl" twice does not give it a second allowance of 200, and "o" is too short to add
    // any.
    EXPECT_EQ(Previews::places({QStringLiteral("owl"), QStringLiteral("owl"), QStringLiteral("o")}, *layout).size(), 200);
}

TEST(Previews, UnreadableFilesFallBackToTheThumbnailExceptForThePager) {
    TempFolder dir;
    // A sound under a video's name: no frame to take.
    const QString clip = MediaFixtures::tone(dir.file(QStringLiteral("clip.mp4")), 1.0);
    if (clip.isEmpty()) GTEST_SKIP() << "ffmpeg cannot write the fixture";
    const QString pdf = dir.file(QStringLiteral("broken.pdf"));
    QFile broken(pdf);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("%PDF-1.4 not really");
    broken.close();

    Previews previews;
    QObject context;
    // What `load` answers is what the thumbnail service answers.
    for (const ResultRow& row : {previewRowAt(clip, FileKind::video, 0.5), pdfRow(pdf, 2, QStringLiteral("«owl»"), {})}) {
        const QImage answer = loadedImage([&](Previews::ImageReply reply) { previews.load(row, 60, 1, &context, reply); });
        // Asked with the same path, side and scale, so the two pictures can be compared as a
        // whole.
        const QImage thumbnail = loadedImage([&](Previews::ImageReply reply) { Thumbnails::shared().load(row.url, 60, 1, reply); });
        EXPECT_EQ(answer, thumbnail) << row.url.toStdString();
    }
    const ResultRow page = pdfRow(pdf, 2, QStringLiteral("«owl»"), {});
    EXPECT_TRUE(loadedImage([&](Previews::ImageReply reply) { previews.loadPage(page, 2, 60, 1, &context, reply); }).isNull());
    // Neither the fallback pictures nor the failures were stored, so a later load has to try the
    // file again.
    EXPECT_EQ(previews.cachedCount(), 0);
    // Two calls of load and one of loadPage. An attempt counts even when it fails, and the direct
    // calls to the thumbnail service do not.
    EXPECT_EQ(previews.renders(), 3);
}

TEST(Previews, AVideoMomentComesWithinHalfASecondOffTheGuiThreadThenFromTheCache) {
    TempFolder dir;
    // Key frames every 0.2 s in one clip, only at the start in the other.
    const QString dense = dir.file(QStringLiteral("dense.mp4"));
    const QString sparse = dir.file(QStringLiteral("sparse.mp4"));
    // The second value is the distance between key frames. At 25 frames a second, 5 gives one
    // every 0.2 s. 1000 is more than the 100 frames of the clip, so its first frame is the only
    // one.
    for (const auto& [path, gop] : {std::pair{dense, 5}, std::pair{sparse, 1000}})
        if (!MediaFixtures::runFFmpeg({"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=4", "-c:v", "mpeg4", "-g",
                                       QString::number(gop), "-pix_fmt", "yuv420p", path}))
            GTEST_SKIP() << "ffmpeg cannot write the clips";

    struct Case {
        QString path;
        double moment;
        bool keyFrameWillDo;
    };
    // In the dense clip a key frame lies close to 3.1 s. In the sparse one the key frame at 0 is
    // too far from 3.1 s but near enough to 0.3 s, so a single decoded frame will do there.
    for (const Case& c : {Case{dense, 3.1, true}, Case{sparse, 3.1, false}, Case{sparse, 0.3, true}}) {
        // A new reader for each case, so that framesDecoded() counts that case alone.
        MediaReader reader(c.path);
        const auto frame = Previews::frame(reader, c.moment, 100);
        ASSERT_TRUE(frame.has_value()) << c.path.toStdString() << " " << c.moment;
        EXPECT_LE(std::abs(frame->time - c.moment), 0.5) << c.moment;
        EXPECT_LE(std::max(frame->image.width(), frame->image.height()), 100);
        if (c.keyFrameWillDo) EXPECT_EQ(reader.framesDecoded(), 1) << c.moment;
        else {
            // Decoded on from the start, but only into the window: 0 … 2.6 s at 25 fps.
            EXPECT_GT(reader.framesDecoded(), 25) << c.moment;
            // The window opens at 3.1 − 0.5 = 2.6 s, which is 65 frames in. The limit leaves a
            // little room for the frame that lands in it, but decoding up to 3.1 s (more than 77
            // frames) would fail.
            EXPECT_LE(reader.framesDecoded(), 67) << c.moment;
        }
    }

    Previews previews;
    QList<QThread*> threads;
    // A direct connection runs the lambda in the thread that emits the signal. A queued one would
    // run it in the thread of previews and record the GUI thread whatever thread did the
    // rendering.
    QObject::connect(&previews, &Previews::renderStarted, &previews, [&] { threads << QThread::currentThread(); },
                     Qt::DirectConnection);
    QObject context;
    const ResultRow row = previewRowAt(sparse, FileKind::video, 3.1);
    const QImage first = loadedImage([&](Previews::ImageReply reply) { previews.load(row, 48, 2, &context, reply); });
    ASSERT_FALSE(first.isNull());
    EXPECT_LE(std::max(first.width(), first.height()), 96);  // side × scale
    // The 96 pixels are to be shown as 48 units on a display of scale 2, so the picture has to
    // carry that ratio.
    EXPECT_EQ(first.devicePixelRatio(), 2.0);
    ASSERT_EQ(threads.size(), 1);
    EXPECT_NE(threads.front(), QThread::currentThread());
    // The same bucket at the same scale: from memory, nothing decoded.
    const QImage again = loadedImage([&](Previews::ImageReply reply) { previews.load(row, 45, 2, &context, reply); });
    EXPECT_EQ(again, first);
    EXPECT_EQ(previews.renders(), 1);
    EXPECT_EQ(threads.size(), 1);
    // Another display scale is rendered for itself.
    const QImage other = loadedImage([&](Previews::ImageReply reply) { previews.load(row, 48, 1, &context, reply); });
    EXPECT_LE(std::max(other.width(), other.height()), 48);
    EXPECT_EQ(previews.renders(), 2);
}

TEST(PreviewImageCache, KeepsBothLimitsAndLetsTheLeastRecentlyUsedGo) {
    const QImage small = MediaFixtures::picture(10, 10, Qt::red);  // 400 bytes
    // 10 × 10 pixels at 4 bytes each. The limits below are built from this number, so it is
    // checked first.
    const qint64 bytes = PreviewImageCache::cost(small);
    ASSERT_EQ(bytes, 400);

    PreviewImageCache byCount(3, 1'000'000);
    for (const char* key : {"a", "b", "c"}) byCount.insert(QString::fromLatin1(key), small);
    // Reading an entry also makes it the most recently used. Without this line "a" would be the
    // one to go when "d" comes in; with it "b" is.
    EXPECT_FALSE(byCount.object(QStringLiteral("a")).isNull());  // "a" is now the newest
    byCount.insert(QStringLiteral("d"), small);
    EXPECT_EQ(byCount.count(), 3);
    EXPECT_TRUE(byCount.object(QStringLiteral("b")).isNull());
    EXPECT_FALSE(byCount.object(QStringLiteral("a")).isNull());

    PreviewImageCache byCost(600, 3 * bytes);
    const QImage large = MediaFixtures::picture(10, 20, Qt::blue);  // 800 bytes
    byCost.insert(QStringLiteral("a"), small);
    byCost.insert(QStringLiteral("b"), small);
    // 400 + 400 + 800 = 1,600 bytes. Dropping "a" leaves exactly 1,200, and a total equal to the
    // limit is allowed.
    byCost.insert(QStringLiteral("c"), large);  // 1,600 > 1,200: "a" goes
    EXPECT_EQ(byCost.totalCost(), 3 * bytes);
    EXPECT_TRUE(byCost.object(QStringLiteral("a")).isNull());
    byCost.insert(QStringLiteral("c"), small);  // replacing frees the old cost
    EXPECT_EQ(byCost.totalCost(), 2 * bytes);
    // 40,000 bytes can never fit into 1,200. The picture is turned away without pushing out "b"
    // and "c", as the count of 2 below shows.
    byCost.insert(QStringLiteral("huge"), MediaFixtures::picture(100, 100, Qt::green));
    EXPECT_TRUE(byCost.object(QStringLiteral("huge")).isNull());  // larger than the whole limit
    EXPECT_EQ(byCost.count(), 2);
    // A null picture is not stored, so an empty answer from the cache can be taken to mean that
    // nothing is there.
    byCost.insert(QStringLiteral("none"), QImage());
    EXPECT_EQ(byCost.count(), 2);
}
