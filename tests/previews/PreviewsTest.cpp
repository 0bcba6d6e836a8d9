// The preview renderer and the PDF page state: the marking words, the cache
// keys, which page renders and where the found words are marked, and the
// remembered pages.
#include "previews/PDFPreviewState.h"
#include "previews/Previews.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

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
QString writePdf(const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("birds.pdf"));
    QPdfWriter writer(path);
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QPageSize::A5));
    QPainter painter(&writer);
    QFont font = painter.font();
    font.setPointSize(14);
    painter.setFont(font);
    painter.drawText(40, 60, QStringLiteral("Page one about sparrows."));
    writer.newPage();
    painter.drawText(40, 60, QStringLiteral("Page two begins here."));
    painter.drawText(40, 500, QStringLiteral("The zebrafinch sings at dawn."));
    writer.newPage();
    painter.drawText(40, 60, QStringLiteral("Page three about owls."));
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
            if (c.red() > 200 && c.green() > 170 && c.blue() < 90) ++count;
        }
    return count;
}

QImage waitFor(std::function<void(Previews::ImageReply)> start) {
    QImage result;
    bool done = false;
    QObject context;
    start([&](const QImage& image) {
        result = image;
        done = true;
    });
    QElapsedTimer timer;
    timer.start();
    while (!done && timer.elapsed() < 60'000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return result;
}

} // namespace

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
    EXPECT_EQ(Previews::markingWords(row), (QStringList{"cat", "dog", "mat"}));
}

TEST(Previews, KeysShareBucketsAndFollowTheModificationTime) {
    const std::vector<std::pair<double, int>> buckets{{40, 96}, {48, 96}, {49, 160}, {128, 256}, {512, 1024}, {600, 1536}};
    for (const auto& [side, bucket] : buckets) EXPECT_EQ(Previews::bucket(side), bucket) << side;

    ResultRow row = pdfRow(QStringLiteral("/d/a.pdf"), 3, QStringLiteral("«owl»"), {QStringLiteral("owl")});
    EXPECT_EQ(Previews::key(row, 40), Previews::key(row, 48));
    EXPECT_NE(Previews::key(row, 48), Previews::key(row, 49));
    EXPECT_EQ(Previews::key(row, 40), QStringLiteral("96 ") + row.previewKey() + QStringLiteral(" 1700000000.0 owl owl"));
    ResultRow edited = row;
    edited.modified = 1700000000.5;
    EXPECT_NE(Previews::key(row, 40), Previews::key(edited, 40));
    // A row without a page ends in a blank; page keys hold no time.
    ResultRow passage = row;
    passage.kind = FileKind::doc;
    passage.segment = SegmentKind::chunk;
    EXPECT_TRUE(Previews::key(passage, 40).endsWith(u' '));
    EXPECT_EQ(Previews::pageKey(row, 3, 214.7), QStringLiteral("214 /d/a.pdf page:3 owl owl"));
    EXPECT_EQ(Previews::pageKey(edited, 3, 214.7), Previews::pageKey(row, 3, 214.7));
    EXPECT_EQ(Previews::pageKey(row, 2, 214), QStringLiteral("214 /d/a.pdf page:2 "));
    // Without a matched page, page 1 counts as matched.
    const ResultRow whole = pdfRow(QStringLiteral("/d/a.pdf"), std::nullopt, QStringLiteral("«owl»"), {});
    EXPECT_EQ(Previews::pageWords(whole, 1), QStringList{"owl"});
    EXPECT_TRUE(Previews::pageWords(whole, 2).isEmpty());
}

TEST(Previews, ShownRegionCentresOnTheFirstMarkOrPinsToAnEdge) {
    const QSizeF page(300, 600);  // region 200 high
    EXPECT_EQ(Previews::shownRegion(page, {}), QRectF(0, 0, 300, 600));
    EXPECT_EQ(Previews::shownRegion(page, {QRectF(10, 290, 40, 20)}), QRectF(0, 210, 300, 200));  // mark 45 % down
    EXPECT_EQ(Previews::shownRegion(page, {QRectF(10, 5, 40, 10)}), QRectF(0, 0, 300, 200));
    EXPECT_EQ(Previews::shownRegion(page, {QRectF(10, 590, 40, 10)}), QRectF(0, 400, 300, 200));
    // A wide page shows its whole height.
    EXPECT_EQ(Previews::shownRegion(QSizeF(600, 300), {QRectF(0, 100, 10, 10)}), QRectF(0, 0, 600, 300));
}

TEST(Previews, PlacesMarkWholeWordsOnlyAndAtMostTwoHundredMatchesAWord) {
    PdfDocument::TextLayout layout;
    layout.size = QSizeF(500, 500);
    QString text;
    for (int i = 0; i < 250; ++i) {
        if (!text.isEmpty()) {
            text += u' ';
            layout.boxes << QRectF();
        }
        for (int c = 0; c < 3; ++c) layout.boxes << QRectF(i % 20 * 20 + c * 5, i / 20 * 20, 5, 10);
        text += QStringLiteral("owl");
    }
    layout.text = text + QStringLiteral(" owls a");
    layout.boxes << QRectF() << QRectF(0, 400, 5, 10) << QRectF(5, 400, 5, 10) << QRectF(10, 400, 5, 10)
                 << QRectF(15, 400, 5, 10) << QRectF() << QRectF(0, 420, 5, 10);
    EXPECT_EQ(Previews::places({QStringLiteral("owl")}, layout).size(), Previews::pageMarksPerWord);
    EXPECT_TRUE(Previews::places({QStringLiteral("a")}, layout).isEmpty());
    const QList<QRectF> owls = Previews::places({QStringLiteral("owls")}, layout);
    ASSERT_EQ(owls.size(), 1);
    EXPECT_EQ(owls.front(), QRectF(0, 400, 20, 10));
    // A match that wraps gets one rectangle per line.
    PdfDocument::TextLayout wrapped;
    wrapped.text = QStringLiteral("zebra");
    wrapped.boxes = {QRectF(100, 0, 5, 10), QRectF(105, 0, 5, 10), QRectF(110, 0, 5, 10), QRectF(0, 12, 5, 10), QRectF(5, 12, 5, 10)};
    EXPECT_EQ(Previews::places({QStringLiteral("zebra")}, wrapped).size(), 2);
}

TEST(Previews, PageRendersTheAskedPageMarkedAndPageOneForAnyPageOutside) {
    QTemporaryDir dir;
    const QString path = writePdf(dir);
    const QStringList words{QStringLiteral("zebrafinch")};
    const QImage marked = Previews::page(2, path, 400, words);
    ASSERT_FALSE(marked.isNull());
    EXPECT_EQ(std::max(marked.width(), marked.height()), 400);
    EXPECT_GT(yellowPixels(marked), 50);
    // Cropped around the mark: the full width, two thirds as high.
    EXPECT_NEAR(double(marked.height()) / marked.width(), 1 / 1.5, 0.02);
    // Page 1 has no such word: shown whole and unmarked.
    for (int page : {5, 0, -3, 1}) {
        const QImage first = Previews::page(page, path, 400, words);
        ASSERT_FALSE(first.isNull()) << page;
        EXPECT_EQ(yellowPixels(first), 0) << page;
        EXPECT_GT(first.height(), first.width()) << page;
    }
    EXPECT_TRUE(Previews::page(1, dir.filePath(QStringLiteral("missing.pdf")), 400, words).isNull());
    QFile broken(dir.filePath(QStringLiteral("broken.pdf")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("%PDF-1.4 not really");
    broken.close();
    EXPECT_TRUE(Previews::page(1, broken.fileName(), 400, words).isNull());
}

TEST(Previews, LoadPageCachesItsPictureAndMarksOnlyTheMatchedPage) {
    QTemporaryDir dir;
    const QString path = writePdf(dir);
    Previews previews;
    const ResultRow row = pdfRow(path, 2, QStringLiteral("the «zebrafinch» sings"), {QStringLiteral("zebrafinch")});
    QObject context;
    const QImage two = waitFor([&](Previews::ImageReply reply) { previews.loadPage(row, 2, 200, 1, &context, reply); });
    ASSERT_FALSE(two.isNull());
    EXPECT_GT(yellowPixels(two), 10);
    EXPECT_FALSE(previews.cached(Previews::pageKey(row, 2, 200)).isNull());
    const QImage three = waitFor([&](Previews::ImageReply reply) { previews.loadPage(row, 3, 200, 1, &context, reply); });
    ASSERT_FALSE(three.isNull());
    EXPECT_EQ(yellowPixels(three), 0);
    const QImage none =
        waitFor([&](Previews::ImageReply reply) { previews.loadPage(pdfRow(dir.filePath("gone.pdf"), 1, {}, {}), 1, 200, 1, &context, reply); });
    EXPECT_TRUE(none.isNull());
    // `load` of a page row stores under its own key.
    const QImage loaded = waitFor([&](Previews::ImageReply reply) { previews.load(row, 200, 1, &context, reply); });
    ASSERT_FALSE(loaded.isNull());
    EXPECT_FALSE(previews.cached(Previews::key(row, 200)).isNull());
}

TEST(Previews, AHitOnTheWholeFileIsItsThumbnailAndLeavesTheCacheAlone) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dot.png"));
    QImage dot(64, 48, QImage::Format_RGB32);
    dot.fill(Qt::red);
    ASSERT_TRUE(dot.save(path));
    ResultRow row;
    row.id = row.url = path;
    row.kind = FileKind::image;
    row.segment = SegmentKind::image;
    Previews previews;
    QObject context;
    const QImage picture = waitFor([&](Previews::ImageReply reply) { previews.load(row, 100, 1, &context, reply); });
    EXPECT_FALSE(picture.isNull());
    EXPECT_EQ(previews.cachedCount(), 0);
}

TEST(Previews, PassageHookAnswersNothingUntilInstalledThenRemembers) {
    Previews previews;
    std::optional<std::optional<QString>> answer;
    previews.passage(7, false, [&](std::optional<QString> text) { answer = text; });
    EXPECT_FALSE(answer.has_value());  // never inside the call
    QCoreApplication::processEvents();
    ASSERT_TRUE(answer.has_value());
    EXPECT_FALSE(answer->has_value());

    QList<std::pair<qint64, bool>> asked;
    previews.setPassageHook([&](qint64 segment, bool code, Previews::PassageReply reply) {
        asked << std::pair{segment, code};
        reply(code ? std::nullopt : std::optional<QString>(QStringLiteral("full text")));
    });
    previews.passage(7, false, [&](std::optional<QString> text) { answer = text; });
    EXPECT_EQ(*answer, std::optional<QString>(QStringLiteral("full text")));
    EXPECT_EQ(previews.rememberedPassage(7, false), std::optional<QString>(QStringLiteral("full text")));
    EXPECT_FALSE(previews.rememberedPassage(7, true).has_value());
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
    state.setPages(state.pages());
    EXPECT_EQ(announced, 2);
    state.setPages({});
    EXPECT_EQ(announced, 3);
    EXPECT_EQ(state.currentPage(plain), 1);
}
