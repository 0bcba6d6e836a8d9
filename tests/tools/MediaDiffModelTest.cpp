// The visual compare on small files written by the tests: the decoding route
// of each kind (photo, turned photo, large picture, drawing, compressed
// drawing, PDF page, video frame, text, missing file, capital extensions),
// the difference picture, the three outcome shapes, stale loads, blinking
// under Reduce Motion and Low Power Mode, masking, and the sheet's views.
#include "duplicates/MediaDiffModel.h"
#include "tools/MediaDiffSheet.h"

#include "components/PlatformFlags.h"
#include "documents/PdfFixtures.h"
#include "extract/FileMetadataSnapshot.h"
#include "prefs/CoreNotifications.h"
#include "prefs/PrivacyShieldStore.h"
#include "support/TestSupport.h"
#include "support/EventLoopWaits.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImageWriter>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QThread>
#include <QThreadPool>
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

namespace {

using Mode = MediaDiffModel::DiffMode;

// The format has an alpha channel even for opaque colours, so half-transparent fills keep their
// alpha.
QImage filled(int width, int height, QColor color) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// Converting first makes pixels comparable whatever format the picture came in. The expected value
// must include full alpha, as qRgb gives. A picture without pixels returns true, so check the size
// separately where it matters.
bool allPixels(const QImage& image, QRgb expected) {
    const QImage plain = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
            if (plain.pixel(x, y) != expected) return false;
    return true;
}

// Width and height are not set, so texts about dimensions fall back on the decoded picture. The
// size of 2048 is what the sheet's details line is compared with.
DuplicateItem item(std::int64_t id, const QString& path, std::int64_t size = 2048) {
    DuplicateItem made;
    made.id = id;
    made.path = path;
    made.size = size;
    return made;
}

class MediaDiffTest : public ::testing::Test {
protected:
    // Loads run on the global thread pool. Waiting here, before the fixture's members are
    // destroyed, keeps a late worker from outliving the folder, settings and flags.
    void TearDown() override { QThreadPool::globalInstance()->waitForDone(30000); }

    QString write(const QString& name, const QByteArray& bytes) {
        QFile file(folder.file(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    // The model goes on seeing changes made to privacy and flags after this call; the blinking and
    // masking tests depend on that.
    std::unique_ptr<MediaDiffModel> model(const DuplicateItem& a, const DuplicateItem& b) {
        return std::make_unique<MediaDiffModel>(a, b, QStringLiteral("Version A"), QStringLiteral("Version B"),
                                                privacy, flags);
    }

    // Members are built in the order written: defaults needs the folder's path, and privacy needs
    // defaults and center. Reordering them would use an object before it exists.
    TempFolder folder;
    UserDefaults defaults{"Tallowmere", folder.path() + QStringLiteral("/defaults")};
    NotificationCenter center;
    PrivacyShieldStore privacy{defaults, center};
    PlatformFlags flags{false};
};

TEST_F(MediaDiffTest, EachKindOfFileTakesItsRoute) {
    // Fixtures.
    QImage alpha = filled(300, 200, QColor(255, 0, 0, 128));
    ASSERT_TRUE(alpha.save(folder.file(QStringLiteral("alpha.png"))));
    ASSERT_TRUE(alpha.save(folder.file(QStringLiteral("UPPER.PNG")), "PNG"));
    // Wider than the 2048 limit, so the picture is scaled down to 2048 by 682 (1000 × 2048 / 3000
    // = 682.67, cut to a whole number) while the reported size stays 3000 by 1000.
    ASSERT_TRUE(filled(3000, 1000, Qt::blue).save(folder.file(QStringLiteral("wide.png"))));
    {
        // The inner block destroys the writer, which closes the file before it is decoded.
        QImageWriter writer(folder.file(QStringLiteral("turned.jpg")));
        writer.setTransformation(QImageIOHandler::TransformationRotate90);  // orientation 6
        // The pixels are stored as 400 by 300 with a turn noted in the file. Decoding must apply
        // the turn to both sizes, giving 300 by 400.
        ASSERT_TRUE(writer.write(filled(400, 300, Qt::green).convertToFormat(QImage::Format_RGB32)));
    }
    // A drawing is rendered larger than its own size: 200 by 100 becomes 1400 by 700, with the
    // shape kept. Its reported pixel size is 0 by 0.
    const QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' width='200' height='100'>"
                           "<rect width='200' height='100' fill='orange'/></svg>";
    write(QStringLiteral("drawing.svg"), svg);
    write(QStringLiteral("DRAWING.SVG"), svg);
    write(QStringLiteral("notes.txt"), "Harbour plan\nsecond line\n");
    const QString pdf = PdfFixtures::write(folder.file(QStringLiteral("paper.pdf")), 2);

    // The reported size and the picture's size are kept apart because they differ for scaled-down
    // photos and for drawings.
    struct Case {
        const char* file;
        bool decodes;
        QSize reported;     // (-1, -1): the picture's own size
        QSize pictureSize;  // empty: not checked
        bool transparent;
    };
    // No decoded picture can have this size, so it can serve as a mark. The missing file's {} has
    // the same value, but the loop leaves that row before comparing sizes.
    const QSize own(-1, -1);
    std::vector<Case> cases{
        {"alpha.png", true, {300, 200}, {300, 200}, true},
        {"UPPER.PNG", true, {300, 200}, {300, 200}, true},
        {"wide.png", true, {3000, 1000}, {2048, 682}, true},
        {"turned.jpg", true, {300, 400}, {300, 400}, false},
        {"drawing.svg", true, {0, 0}, {1400, 700}, true},
        {"DRAWING.SVG", true, {0, 0}, {1400, 700}, true},
        {"paper.pdf", true, own, {}, false},
        {"notes.txt", true, own, {}, false},
        {"missing.png", false, {}, {}, true},
    };
    // The tool is optional: without gzip the compressed drawing is left out and the other rows
    // still run.
    if (PdfFixtures::run(QStringLiteral("gzip"), {QStringLiteral("--version")}).exitCode == 0) {
        QFile::copy(folder.file(QStringLiteral("drawing.svg")), folder.file(QStringLiteral("packed.svg")));
        // The suffix "z" is appended to the name, so gzip turns packed.svg into packed.svgz.
        // Working on a copy leaves drawing.svg for its own row.
        PdfFixtures::run(QStringLiteral("gzip"), {QStringLiteral("-f"), QStringLiteral("-S"), QStringLiteral("z"),
                                                  folder.file(QStringLiteral("packed.svg"))});
        cases.push_back({"packed.svgz", true, {0, 0}, {1400, 700}, true});
    }
    if (PdfFixtures::run(QStringLiteral("ffmpeg"), {QStringLiteral("-version")}).exitCode == 0) {
        // Makes one second of a 320 by 240 test pattern. The capital extension also checks that
        // the video route ignores case.
        PdfFixtures::run(QStringLiteral("ffmpeg"),
                         {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                          QStringLiteral("-i"), QStringLiteral("testsrc=size=320x240:rate=10"), QStringLiteral("-t"),
                          QStringLiteral("1"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
                          folder.file(QStringLiteral("clip.MP4"))});
        cases.push_back({"clip.MP4", true, {320, 240}, {320, 240}, false});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = folder.file(QString::fromUtf8(c.file));
        const std::optional<MediaDiffModel::DecodedMedia> decoded = MediaDiffModel::decode(path);
        ASSERT_EQ(decoded.has_value(), c.decodes);
        // Checked before the continue so that the missing file is covered too. Its answer is true
        // although there is nothing to open, so the path alone decides.
        EXPECT_EQ(MediaDiffModel::mayCarryTransparency(path), c.transparent);
        if (!decoded) continue;
        EXPECT_FALSE(decoded->image.isNull());
        const QSize reported(decoded->pixelWidth, decoded->pixelHeight);
        // For rows marked own, the reported size must equal that of the picture just decoded.
        EXPECT_EQ(reported, c.reported == own ? decoded->image.size() : c.reported);
        if (!c.pictureSize.isEmpty()) {
            EXPECT_EQ(decoded->image.size(), c.pictureSize);
        }
        // Holds for every row that decodes, including those whose exact size is not checked.
        EXPECT_LE(std::max(decoded->image.width(), decoded->image.height()), MediaDiffModel::pictureCap);
    }
    // A PDF page is drawn at one pixel per point, on white.
    const auto page = MediaDiffModel::decode(pdf);
    ASSERT_TRUE(page);
    EXPECT_EQ(QColor(page->image.pixel(1, 1)), QColor(Qt::white));
}

TEST_F(MediaDiffTest, DifferenceIsBlackWhereThePicturesAgreeAndTakesTheFirstSize) {
    const QImage red = filled(40, 30, Qt::red);
    EXPECT_TRUE(allPixels(MediaDiffModel::computeDiff(red, red), qRgb(0, 0, 0)));
    // The second picture is stretched to the first's size.
    const QImage smallRed = filled(10, 20, Qt::red);
    // 10 by 20 becomes 40 by 30, four times as wide and one and a half times as high, so the shape
    // is not kept. With one flat colour, stretching adds no difference.
    const QImage diff = MediaDiffModel::computeDiff(red, smallRed);
    EXPECT_EQ(diff.size(), QSize(40, 30));
    EXPECT_TRUE(allPixels(diff, qRgb(0, 0, 0)));
    // Black against white is the largest difference, 255 in each channel, so the result is white.
    EXPECT_TRUE(allPixels(MediaDiffModel::computeDiff(filled(8, 8, Qt::black), filled(8, 8, Qt::white)),
                          qRgb(255, 255, 255)));
    // With one picture missing there is no difference to show, and the result is null rather than
    // black, which would mean agreement.
    EXPECT_TRUE(MediaDiffModel::computeDiff(red, QImage()).isNull());
}

TEST_F(MediaDiffTest, OutcomeShapesAndTheSecondFileIsNotOpenedAfterAFailure) {
    std::vector<QString> opened;
    std::mutex lock;
    auto decoder = [&](bool failA, bool failB) {
        // The two flags are captured by copy because they are parameters of the outer lambda and
        // are gone once it returns. The list and the lock outlive both lambdas and are captured by
        // reference.
        return [&, failA, failB](const QString& path) -> std::optional<MediaDiffModel::DecodedMedia> {
            std::lock_guard guard(lock);
            opened.push_back(path);
            if ((path == QStringLiteral("a") && failA) || (path == QStringLiteral("b") && failB)) return std::nullopt;
            return MediaDiffModel::DecodedMedia{filled(4, 4, Qt::gray), 4, 4};
        };
    };
    auto failedA = MediaDiffModel::compare(QStringLiteral("a"), QStringLiteral("b"), decoder(true, false));
    // Must be checked before the next compare, since later calls add to the same list.
    EXPECT_EQ(opened, std::vector<QString>{QStringLiteral("a")});
    EXPECT_FALSE(failedA.imageA || failedA.imageB || failedA.sizeA || failedA.diff);
    EXPECT_EQ(failedA.error, MediaDiffModel::loadFailureMessage());
    EXPECT_EQ(*failedA.error, QStringLiteral("Could not load visual previews for both files. Check that both files "
                                             "still exist on this computer."));
    auto failedB = MediaDiffModel::compare(QStringLiteral("a"), QStringLiteral("b"), decoder(false, true));
    // The first file did decode here, but its picture is dropped: the outcome holds both pictures
    // or neither.
    EXPECT_FALSE(failedB.imageA || failedB.imageB);
    EXPECT_EQ(failedB.error, MediaDiffModel::loadFailureMessage());
    auto whole = MediaDiffModel::compare(QStringLiteral("a"), QStringLiteral("b"), decoder(false, false));
    EXPECT_TRUE(whole.imageA && whole.imageB && whole.diff);
    EXPECT_EQ(whole.sizeA, QSize(4, 4));
    EXPECT_FALSE(whole.error);
}

TEST_F(MediaDiffTest, ANewerLoadWinsAndAStaleOneWritesNothing) {
    auto compare = model(item(1, QStringLiteral("/x/a.png")), item(2, QStringLiteral("/x/b.png")));
    EXPECT_TRUE(compare->isLoading());  // from the first frame
    std::atomic<int> calls{0};
    std::atomic<bool> release{false};
    compare->setDecoder([&](const QString&) -> std::optional<MediaDiffModel::DecodedMedia> {
        // The increment returns the old count, so only the very first call blocks. Later calls
        // return blue at once, which tells the two loads apart by colour.
        if (calls++ == 0) {
            while (!release) QThread::msleep(2);  // the first load's first file is slow
            return MediaDiffModel::DecodedMedia{filled(6, 6, Qt::red), 6, 6};
        }
        return MediaDiffModel::DecodedMedia{filled(6, 6, Qt::blue), 6, 6};
    });
    compare->loadImages();
    // The first load must already be inside the decoder. Otherwise the second load could make the
    // first call and be the one that blocks.
    ASSERT_TRUE(waitForEvents([&] { return calls >= 1; }, 30000, 20, 2));
    compare->setMode(Mode::flicker);
    compare->setSplitRatio(0.3);
    compare->loadImages();  // "Try Again" while the first still runs
    // Loading ends while the first worker is still blocked, so the newer load does not wait for
    // the older one.
    ASSERT_TRUE(waitForEvents([&] { return !compare->isLoading(); }, 30000, 20, 2));
    const QRgb newer = compare->imageA().pixel(0, 0);
    // Must come before the wait below, which would otherwise sit out its full 30 seconds.
    release = true;
    QThreadPool::globalInstance()->waitForDone(30000);
    // A worker's result reaches the model through the event loop, so events have to run before the
    // absence of a stale write proves anything.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // Had the old load been written, this pixel would be red.
    EXPECT_EQ(compare->imageA().pixel(0, 0), newer);
    EXPECT_EQ(QColor(newer), QColor(Qt::blue));
    // Both pictures of the newer load are blue, so a red one slipping in would also show up here.
    EXPECT_TRUE(allPixels(compare->diffImage(), qRgb(0, 0, 0)));
    // A reload keeps the mode and the divider.
    EXPECT_EQ(compare->mode(), Mode::flicker);
    EXPECT_EQ(compare->splitRatio(), 0.3);

    // A failed difference keeps the pictures and says so; a failed file only says so.
    compare->setDecoder([](const QString& path) -> std::optional<MediaDiffModel::DecodedMedia> {
        // The first file decodes and only the second fails.
        if (path.endsWith(QStringLiteral("b.png"))) return std::nullopt;
        return MediaDiffModel::DecodedMedia{filled(6, 6, Qt::green), 6, 6};
    });
    compare->loadImages();
    // No events have run since loadImages, so this shows the state at the start of a load, before
    // any result can arrive.
    EXPECT_FALSE(compare->errorMessage());
    EXPECT_TRUE(compare->diffImage().isNull());  // cleared as the load starts
    ASSERT_TRUE(waitForEvents([&] { return !compare->isLoading(); }, 30000, 20, 2));
    EXPECT_EQ(compare->errorMessage(), MediaDiffModel::loadFailureMessage());
    // The green picture of the file that did decode is not shown either; a failed load leaves the
    // earlier pair in place.
    EXPECT_EQ(QColor(compare->imageA().pixel(0, 0)), QColor(Qt::blue));  // kept from before

    // Gone before the result: nothing is written.
    compare->setDecoder([](const QString&) { return MediaDiffModel::DecodedMedia{filled(2, 2, Qt::white), 2, 2}; });
    // The load is started and abandoned without running events in between, so its result cannot
    // have been delivered yet.
    compare->loadImages();
    compare->disappear();
    QThreadPool::globalInstance()->waitForDone(30000);
    QCoreApplication::processEvents();
    // Even the loading flag stays set, since clearing it would be part of writing the result.
    EXPECT_TRUE(compare->isLoading());
    EXPECT_EQ(QColor(compare->imageA().pixel(0, 0)), QColor(Qt::blue));
}

TEST_F(MediaDiffTest, BlinkingIsHeldBackByReduceMotionAndLowPowerMode) {
    auto compare = model(item(1, QStringLiteral("/x/a.png")), item(2, QStringLiteral("/x/b.jpg")));
    // Reduce Motion: the button is a manual switch.
    flags.setReduceMotion(true);
    // One press flips the side once, from A to B, and starts no timer.
    compare->pressAutoBlink();
    EXPECT_TRUE(compare->flickerShowB());
    EXPECT_FALSE(compare->flickerAutoPlay());
    EXPECT_FALSE(compare->isFlickerTimerRunning());
    EXPECT_EQ(compare->autoBlinkTitle(), QStringLiteral("Auto-Blink"));
    EXPECT_EQ(compare->autoBlinkTooltip(), QStringLiteral("Click to switch between files (Auto-Blink pauses when reduced "
                                                          "motion or power saving is on)"));
    EXPECT_EQ(compare->showingText(), QStringLiteral("Showing: Version B"));

    // Motion on: the button starts blinking every 0.75 s.
    flags.setReduceMotion(false);
    // The same button now behaves differently, so the flag is read at each press and not just when
    // the model is made.
    compare->pressAutoBlink();
    EXPECT_TRUE(compare->flickerAutoPlay());
    EXPECT_TRUE(compare->isFlickerTimerRunning());
    EXPECT_EQ(compare->autoBlinkTitle(), QStringLiteral("Pause"));
    // The side is noted after the press, so the change waited for below comes from the timer.
    const bool before = compare->flickerShowB();
    EXPECT_TRUE(waitForEvents([&] { return compare->flickerShowB() != before; }, 10000, 20, 2));

    // Low Power Mode stops it at the notification, and it does not come back.
    flags.setLowPowerMode(true);
    // Checked without running events: the flag's notification stops the blinking before
    // setLowPowerMode returns.
    EXPECT_FALSE(compare->flickerAutoPlay());
    EXPECT_FALSE(compare->isFlickerTimerRunning());
    // Ending Low Power Mode only allows blinking again; it takes another press to start it.
    flags.setLowPowerMode(false);
    EXPECT_FALSE(compare->flickerAutoPlay());

    // Leaving the blink view stops it and keeps the side shown.
    compare->pressAutoBlink();
    // Without a running timer, the checks after leaving the view would pass for nothing.
    ASSERT_TRUE(compare->isFlickerTimerRunning());
    const bool side = compare->flickerShowB();
    compare->blinkViewDisappeared();
    EXPECT_FALSE(compare->flickerAutoPlay());
    EXPECT_FALSE(compare->isFlickerTimerRunning());
    EXPECT_EQ(compare->flickerShowB(), side);
    // Switching by hand works without the timer.
    compare->toggleShownSide();
    EXPECT_NE(compare->flickerShowB(), side);
}

TEST_F(MediaDiffTest, ShieldMasksNamesAndFoldersAsItsSwitchesSay) {
    // The address stands in the file name and also in the first item's folder, so names and
    // folders can be masked separately.
    const QString secretName = QStringLiteral("mail ann@example.com.png");
    auto compare = model(item(1, QStringLiteral("/home/u/ann@example.com/") + secretName, 1536),
                         item(2, QStringLiteral("/home/u/plain/") + secretName, 1536));
    compare->setHomeDirectory(QStringLiteral("/home/u"));
    struct Case {
        bool active, titles, paths;
    };
    // The first case has both switches on but the shield off, and nothing may be masked. The other
    // four go through each combination of switches with the shield on.
    for (const Case c : {Case{false, true, true}, Case{true, false, false}, Case{true, true, false},
                         Case{true, false, true}, Case{true, true, true}}) {
        SCOPED_TRACE(testing::Message() << c.active << c.titles << c.paths);
        privacy.setIsActive(c.active);
        privacy.setMaskTitles(c.titles);
        privacy.setMaskPaths(c.paths);
        // A switch counts only while the shield is active.
        const bool masksNames = c.active && c.titles;
        const bool masksFolders = c.active && c.paths;
        EXPECT_EQ(compare->shownName(false).contains(QStringLiteral("ann@example.com")), !masksNames);
        EXPECT_EQ(compare->folderLabel(false).contains(QStringLiteral("ann@example.com")), !masksFolders);
        // The argument picks the second file. Its folder holds no address and so stays readable
        // even when paths are masked.
        EXPECT_EQ(compare->folderLabel(true), QStringLiteral("plain"));
        // The side label and the size are never masked.
        EXPECT_TRUE(compare->titleLine(false).startsWith(QStringLiteral("Version A: ")));
        EXPECT_TRUE(compare->detailsLine(false).startsWith(MetadataTexts::formattedSize(1536) + QStringLiteral(" · ")));
    }
    // Thumbnail blurring is turned off first, so the result below depends on the preview switch
    // alone.
    privacy.setIsActive(true);
    privacy.setBlurThumbnails(false);
    privacy.setHideVisualSearchPreviews(false);
    EXPECT_FALSE(compare->shouldBlurPreviews());
    privacy.setHideVisualSearchPreviews(true);
    EXPECT_TRUE(compare->shouldBlurPreviews());
    privacy.setIsActive(false);
    // The preview switch is still on here, so the inactive shield overrides it.
    EXPECT_FALSE(compare->shouldBlurPreviews());
}

TEST_F(MediaDiffTest, DimensionsDividerAndModeTexts) {
    struct DimsCase {
        std::optional<std::int64_t> width, height;
        std::optional<QSize> decoded;
        std::optional<QString> expected;
    };
    // The item's own dimensions win when both are present and above zero. One missing or zero
    // value discards the pair, so 0 by 3024 falls back to the decoded 800 by 600 and is not mixed
    // with it. If the decoded size is absent or empty too, there is no text.
    const std::vector<DimsCase> dims{
        {4032, 3024, QSize(100, 100), QStringLiteral("4032×3024")},
        {0, 3024, QSize(800, 600), QStringLiteral("800×600")},
        {1200, std::nullopt, QSize(800, 600), QStringLiteral("800×600")},
        {std::nullopt, std::nullopt, QSize(0, 0), std::nullopt},
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {12000, 9000, std::nullopt, QStringLiteral("12000×9000")},
    };
    for (const DimsCase& c : dims) {
        DuplicateItem made = item(1, QStringLiteral("/x/a.png"));
        made.width = c.width;
        made.height = c.height;
        EXPECT_EQ(MediaDiffModel::formattedDims(made, c.decoded), c.expected);
    }
    // The picture spans 100 to 300, so the ratio is (x - 100) / 200: 150 gives 0.25 and 200 gives
    // 0.5. Results are held between 0.02 and 0.98, so 900, which works out as 4, gives 0.98.
    const QRectF picture(100, 0, 200, 100);
    for (const auto& [x, ratio] : std::vector<std::pair<double, double>>{{0, 0.02}, {100, 0.02}, {200, 0.5},
                                                                         {300, 0.98}, {900, 0.98}, {150, 0.25}})
        EXPECT_DOUBLE_EQ(MediaDiffModel::dragRatio(x, picture), ratio) << x;
    // Under a point wide: the raw offset, clamped.
    EXPECT_DOUBLE_EQ(MediaDiffModel::dragRatio(100.5, QRectF(100, 0, 0.5, 10)), 0.5);
    // The width is the tighter side: 400 shrinks to 100, a quarter, so 200 becomes 50 and centring
    // leaves 25 above and below.
    EXPECT_EQ(MediaDiffModel::fitRect(QSizeF(400, 200), QRectF(0, 0, 100, 100)), QRectF(0, 25, 100, 50));
    // Every mode must come back from its own text, so two modes cannot share one.
    for (Mode mode : MediaDiffModel::allModes()) EXPECT_EQ(MediaDiffModel::diffMode(MediaDiffModel::rawValue(mode)), mode);
    EXPECT_EQ(MediaDiffModel::rawValue(Mode::sideBySide), QStringLiteral("Side by Side"));
    // Lookup is case-sensitive, and an unknown text gives an empty result.
    EXPECT_FALSE(MediaDiffModel::diffMode(QStringLiteral("side by side")));
}

TEST_F(MediaDiffTest, SheetShowsEachStateAndItsControlsWork) {
    QImage transparent = filled(200, 100, QColor(0, 0, 255, 90));
    auto* compare = new MediaDiffModel(item(1, QStringLiteral("/x/a.png")), item(2, QStringLiteral("/y/b.jpg")),
                                       QStringLiteral("Keeping"), QStringLiteral("Extra Copy"), privacy, flags);
    std::atomic<bool> release{false};
    // Workers wait until release is set, so the loading texts can be checked without racing the
    // decoder.
    compare->setDecoder([&](const QString&) -> std::optional<MediaDiffModel::DecodedMedia> {
        while (!release) QThread::msleep(2);
        return MediaDiffModel::DecodedMedia{transparent, 200, 100};
    });
    int kept = 0;
    MediaDiffSheet sheet(compare, [&] { ++kept; });
    sheet.show();
    // Loading: each mode says so.
    EXPECT_EQ(sheet.shownLoadingText(), QStringLiteral("Loading previews..."));
    // The mode can change during a load, and the text changes with it.
    compare->setMode(Mode::diffHeatmap);
    EXPECT_EQ(sheet.shownLoadingText(), QStringLiteral("Checking pixel differences..."));
    release = true;
    ASSERT_TRUE(waitForEvents([&] { return !compare->isLoading(); }, 30000, 20, 2));
    EXPECT_TRUE(sheet.shownLoadingText().isEmpty());
    EXPECT_EQ(sheet.titleText(false), QStringLiteral("Keeping: a.png"));
    // The item has no dimensions of its own, so 200×100 comes from the decoded picture. The last
    // part is the folder.
    EXPECT_EQ(sheet.detailsText(false), MetadataTexts::formattedSize(2048) + QStringLiteral(" · 200×100 · x"));
    ASSERT_NE(sheet.keepButton(), nullptr);
    // The button is named after the second file's label and its tooltip after that file's name,
    // because keeping means choosing that copy instead.
    EXPECT_EQ(sheet.keepButton()->text(), QStringLiteral("Keep Extra Copy"));
    EXPECT_EQ(sheet.keepButton()->toolTip(), QStringLiteral("Keep b.jpg safe instead"));

    // The slider: the far left and right of the area stop short of the edges.
    compare->setMode(Mode::split);
    QWidget* slider = sheet.currentModeView();
    // The view has to be shown and laid out first, or its width would make the click positions
    // meaningless.
    ASSERT_TRUE(waitForEvents([&] { return slider->isVisible() && slider->width() > 100; }, 30000, 20, 2));
    // One pixel inside either edge lands on the limits of the ratio, 0.02 and 0.98.
    for (const auto& [x, ratio] : std::vector<std::pair<int, double>>{{1, 0.02}, {slider->width() - 1, 0.98}}) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(x, slider->height() / 2.0),
                          slider->mapToGlobal(QPointF(x, slider->height() / 2.0)), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        // sendEvent delivers the press before it returns, so the ratio can be read straight away.
        QApplication::sendEvent(slider, &press);
        EXPECT_DOUBLE_EQ(compare->splitRatio(), ratio);
    }
    const QRectF picture = sheet.sliderPictureRect();
    // The picture is 200 by 100, so its rectangle must be twice as wide as high. The tolerance
    // allows for rounding in the layout.
    EXPECT_NEAR(picture.width() / picture.height(), 2.0, 0.01);

    // Blink: a click on the picture switches the side; leaving stops blinking.
    compare->setMode(Mode::flicker);
    ASSERT_NE(sheet.autoBlinkButton(), nullptr);
    sheet.autoBlinkButton()->click();
    EXPECT_TRUE(compare->isFlickerTimerRunning());
    // Changing the mode through the model is enough: the sheet reports that the blink view has
    // gone, and that stops the timer.
    compare->setMode(Mode::sideBySide);
    EXPECT_FALSE(compare->isFlickerTimerRunning());
    EXPECT_FALSE(compare->flickerAutoPlay());

    // A failed load: the error card in every mode; Try Again loads again.
    compare->setDecoder([](const QString&) { return std::optional<MediaDiffModel::DecodedMedia>(); });
    compare->loadImages();
    ASSERT_TRUE(waitForEvents([&] { return !compare->isLoading(); }, 30000, 20, 2));
    // Pictures from the earlier load may still be held, but the error takes their place in each
    // mode.
    for (Mode mode : MediaDiffModel::allModes()) {
        compare->setMode(mode);
        EXPECT_EQ(sheet.shownErrorMessage(), MediaDiffModel::loadFailureMessage());
    }
    // The decoder is replaced before the click, so the retry can succeed and clear the error.
    compare->setDecoder([&](const QString&) { return MediaDiffModel::DecodedMedia{transparent, 200, 100}; });
    sheet.tryAgainButton()->click();
    ASSERT_TRUE(waitForEvents([&] { return !compare->isLoading(); }, 30000, 20, 2));
    EXPECT_TRUE(sheet.shownErrorMessage().isEmpty());

    // Keep runs the action, then closes.
    sheet.keepButton()->click();
    // Counting the calls shows that one click runs the action exactly once.
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    EXPECT_FALSE(sheet.isVisible());
}

// The slider's two sides share one picture rectangle: a copy of another
// shape still fills it to the edge on its side of the divider.
TEST_F(MediaDiffTest, TheSlidersSidesMeetAtOneScale) {
    auto* compare = new MediaDiffModel(item(1, QStringLiteral("/x/a.png")), item(2, QStringLiteral("/y/b.png")),
                                       QStringLiteral("Keeping"), QStringLiteral("Extra Copy"), privacy, flags);
    // The shapes differ: the first picture is 2 to 1, the copy 1.25 to 1. Fitted by its own shape,
    // the copy would leave the outer parts of a 2 to 1 rectangle empty.
    compare->setDecoder([](const QString& path) -> std::optional<MediaDiffModel::DecodedMedia> {
        if (path.endsWith(QStringLiteral("a.png"))) return MediaDiffModel::DecodedMedia{filled(200, 100, Qt::red), 200, 100};
        return MediaDiffModel::DecodedMedia{filled(100, 80, Qt::blue), 100, 80};
    });
    MediaDiffSheet sheet(compare, [] {});
    sheet.show();
    ASSERT_TRUE(waitForEvents([&] { return !compare->isLoading(); }, 30000, 20, 2));
    compare->setMode(Mode::split);
    QWidget* slider = sheet.currentModeView();
    ASSERT_TRUE(waitForEvents([&] { return slider->isVisible() && slider->width() > 100; }, 30000, 20, 2));
    const QRectF picture = sheet.sliderPictureRect();
    const QImage shot = slider->grab().toImage();
    const auto at = [&](double x, double y) {
        // The grabbed picture is in device pixels while the rectangle is in widget units. On a
        // screen with ratio 2, the point (10, 20) is read at (20, 40).
        return shot.pixelColor(QPointF(x, y).toPoint() * shot.devicePixelRatio());
    };
    // Near the far right and near the top corner on the right: the copy.
    for (const QPointF& point : {QPointF(picture.right() - 4, picture.center().y()), QPointF(picture.right() - 30, picture.top() + 4)}) {
        // Limits are used instead of an exact colour, so slight changes from scaling or drawing do
        // not matter. Clear blue with little red means the copy is drawn there, not the background
        // or the first picture.
        const QColor colour = at(point.x(), point.y());
        EXPECT_GT(colour.blue(), 200) << point.x() << "," << point.y();
        EXPECT_LT(colour.red(), 60) << point.x() << "," << point.y();
    }
    // Four units in from the left edge lies on the first picture's side of the divider.
    const QColor left = at(picture.left() + 4, picture.center().y());
    EXPECT_GT(left.red(), 200);
}

TEST_F(MediaDiffTest, EscapeClosesDuringALoadAndTheResultIsDropped) {
    auto* compare = new MediaDiffModel(item(1, QStringLiteral("/x/a.png")), item(2, QStringLiteral("/x/b.png")),
                                       QStringLiteral("Version A"), QStringLiteral("Version B"), privacy, flags);
    // Keeps the load unfinished until after the sheet has closed.
    std::atomic<bool> release{false};
    compare->setDecoder([&](const QString&) -> std::optional<MediaDiffModel::DecodedMedia> {
        while (!release) QThread::msleep(2);
        return MediaDiffModel::DecodedMedia{filled(4, 4, Qt::red), 4, 4};
    });
    MediaDiffSheet sheet(compare, {});
    // With an empty action there is nothing to run, so the button is not created and callers must
    // expect a null pointer.
    EXPECT_EQ(sheet.keepButton(), nullptr);
    sheet.show();
    // The blink view is the one open at closing time, so closing is also checked against leaving a
    // timer behind.
    compare->setMode(Mode::flicker);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&sheet, &escape);
    EXPECT_FALSE(sheet.isVisible());
    // The worker may finish only now, with the sheet already closed. Setting this after the wait
    // would make the wait run to its limit.
    release = true;
    QThreadPool::globalInstance()->waitForDone(30000);
    // Gives a queued result its chance to arrive; without this, the empty picture below would
    // prove nothing.
    QCoreApplication::processEvents();
    EXPECT_TRUE(compare->imageA().isNull());
    EXPECT_FALSE(compare->isFlickerTimerRunning());
}

} // namespace
