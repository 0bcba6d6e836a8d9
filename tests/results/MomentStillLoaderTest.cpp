// The stills of the card grids: a card reused for another file never shows
// the old file's still, a still in memory shows at once, card heights within
// one 40-point band share a load, late answers of a superseded load are
// dropped, and the visibility scan (off the GUI thread) marks a fully clear
// picture transparent but never an opaque one, however dark.
#include "studio/results/MomentStillLoader.h"
#include "studio/results/MomentThumbnail.h"

#include "documents/ImageVisibility.h"

#include "studiowindow/StudioWindowRig.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QThread>
#include <gtest/gtest.h>

namespace {

ResultRow rowAt(const QString& path)
{
    // The path serves as both id and url. Time and size are fixed, so two rows made from one path
    // are equal until a test changes a field.
    ResultRow row;
    row.id = path;
    row.url = path;
    row.name = path.section(u'/', -1);
    row.kind = FileKind::image;
    row.modified = 1'700'000'000;
    row.size = 1'000;
    return row;
}

QImage filled(QColor colour, QImage::Format format = QImage::Format_ARGB32)
{
    // At 40 by 30 the last pixel is (39, 29), which the transparency test relies on.
    QImage image(40, 30, format);
    image.fill(colour);
    return image;
}

// Loads answered by hand, and a memory of stills by path.
struct FakeStills {
    // A load that has been asked for but not answered; calling done delivers its picture.
    struct Pending {
        ResultRow row;
        double side;
        std::function<void(const QImage&)> done;
    };
    QHash<QString, QImage> memory;
    std::vector<Pending> pending;
    QStringList changed;
    std::vector<Qt::HANDLE> scanThreads;

    // The callbacks capture this, so the fake must stay in place and outlive the loader. Each test
    // declares the fake first, which destroys it last.
    MomentStillLoader make()
    {
        return MomentStillLoader(
            [this](const QString& id) { changed << id; },
            [this](const ResultRow& row, double, double) { return memory.value(row.url); },
            [this](const ResultRow& row, double side, double, std::function<void(const QImage&)> done) {
                // Nothing is answered here, so a test chooses when loads finish and in which
                // order.
                pending.push_back({row, side, std::move(done)});
            },
            [this](const QImage& image) {
                // This runs on the scanning thread; the test reads the list only after the
                // finished still has shown up.
                scanThreads.push_back(QThread::currentThreadId());
                return ImageVisibility::hasVisiblePixels(image);
            });
    }
};

// A loaded picture appears only once its scan has finished on another thread, so a check straight
// after done() could come too early.
bool waitFor(const std::function<bool()>& done)
{
    return StudioWindowRig::spinUntil(done, 10'000);
}

} // namespace

TEST(MomentStillLoader, SideAndKeyFollowFortyPointBands)
{
    // The sides expected in these tests fit 2.2 times the height with a floor of 260: 80 gives 176
    // and so 260, 200 gives 440, and 120 gives 264 further down.
    EXPECT_DOUBLE_EQ(MomentStillLoader::side(80), 260);
    EXPECT_DOUBLE_EQ(MomentStillLoader::side(200), 440);
    const ResultRow row = rowAt(QStringLiteral("/p/a.png"));
    struct Case {
        double from, to;
        bool sameKey;
    };
    // Bands begin at multiples of 40 and exclude their upper end: 80 and 119 both fall in band 2,
    // 120 opens band 3. The pair 119.9 and 120 shows that heights are cut down to the band, not
    // rounded.
    for (const Case& c : {Case{80, 119, true}, Case{80, 120, false}, Case{40, 79.9, true}, Case{119.9, 120, false}}) {
        EXPECT_EQ(MomentStillLoader::taskKey(row, c.from, 2) == MomentStillLoader::taskKey(row, c.to, 2), c.sameKey)
            << c.from << " -> " << c.to;
    }
    EXPECT_NE(MomentStillLoader::taskKey(row, 80, 1), MomentStillLoader::taskKey(row, 80, 2));
    ResultRow touched = row;
    // A newer modification time alone changes the key, so a file rewritten under the same path is
    // loaded again.
    touched.modified += 1;
    EXPECT_NE(MomentStillLoader::taskKey(row, 80, 2), MomentStillLoader::taskKey(touched, 80, 2));
}

TEST(MomentStillLoader, CardHeightWithinItsBandKeepsTheLoadAndTheNextBandRestartsIt)
{
    FakeStills fake;
    MomentStillLoader loader = fake.make();
    const ResultRow row = rowAt(QStringLiteral("/p/a.png"));
    // The returned still is ignored; asking for it is what starts the load.
    loader.still(QStringLiteral("card"), row, 80, 2);
    loader.still(QStringLiteral("card"), row, 119, 2);
    EXPECT_EQ(loader.loadsStarted(), 1);
    loader.still(QStringLiteral("card"), row, 120, 2);
    EXPECT_EQ(loader.loadsStarted(), 2);
    // Stops the test here if a load is absent, because the next lines index both entries.
    ASSERT_EQ(fake.pending.size(), 2u);
    EXPECT_DOUBLE_EQ(fake.pending[1].side, 264);
    // The first load answers late: its still never lands.
    fake.pending[0].done(filled(Qt::red));
    // Gives a wrongly accepted red still the chance to arrive before the check.
    QCoreApplication::processEvents();
    EXPECT_TRUE(loader.still(QStringLiteral("card"), row, 120, 2).image.isNull());
    fake.pending[1].done(filled(Qt::green));
    ASSERT_TRUE(waitFor([&] { return !loader.still(QStringLiteral("card"), row, 120, 2).image.isNull(); }));
    EXPECT_EQ(loader.still(QStringLiteral("card"), row, 120, 2).image.pixelColor(0, 0), QColor(Qt::green));
    // Exactly one notice: the dropped red answer must not report a change either.
    EXPECT_EQ(fake.changed, QStringList{QStringLiteral("card")});
}

TEST(MomentStillLoader, ReusedCardNeverShowsTheOldFilesStill)
{
    FakeStills fake;
    MomentStillLoader loader = fake.make();
    const QString card = QStringLiteral("card");
    const ResultRow first = rowAt(QStringLiteral("/p/first.png"));
    loader.still(card, first, 100, 2);
    fake.pending.back().done(filled(Qt::red));
    ASSERT_TRUE(waitFor([&] { return !loader.still(card, first, 100, 2).image.isNull(); }));

    // The same card now names another file; nothing of it is in memory.
    ResultRow second = first;
    // Only url and modified differ; the row's id and the card's id stay the same, so the loader
    // cannot tell the files apart by id.
    second.url = QStringLiteral("/p/second.png");
    second.modified += 5;
    // Besides showing nothing of the red still, this call starts the second file's load, which
    // stays unanswered until the yellow picture below.
    EXPECT_TRUE(loader.still(card, second, 100, 2).image.isNull());
    // A still of the new file already in memory shows at once.
    fake.memory.insert(second.url, filled(Qt::blue));
    // There is no waiting before this check: the blue still must come back from the very call that
    // asks for it.
    EXPECT_EQ(loader.still(card, second, 100, 2).image.pixelColor(0, 0), QColor(Qt::blue));
    // A card forgotten by the grid drops its load's answer.
    loader.keepOnly({});
    fake.pending.back().done(filled(Qt::yellow));
    QCoreApplication::processEvents();
    // Memory is emptied first, or the blue still would be found again and hide whether the yellow
    // one was dropped.
    fake.memory.clear();
    EXPECT_TRUE(loader.still(card, second, 100, 2).image.isNull());
}

TEST(MomentStillLoader, ClearPicturesAreTransparentOpaqueOnesNeverAre)
{
    struct Case {
        const char* name;
        QImage image;
        bool transparent;
    };
    // The limit lies between alpha 1 and alpha 2: a picture wholly at 1 still counts as clear, a
    // single pixel at 2 makes it visible.
    QImage nearlyClear = filled(QColor(0, 0, 0, 1));
    QImage oneDot = filled(QColor(0, 0, 0, 0));
    // The dot sits in the very last pixel, so a scan that stops early or samples only some pixels
    // would miss it.
    oneDot.setPixelColor(39, 29, QColor(255, 255, 255, 2));
    const Case cases[] = {
        {"all alpha 0", filled(QColor(0, 0, 0, 0)), true},
        {"all alpha 1", nearlyClear, true},
        {"one pixel alpha 2", oneDot, false},
        {"opaque black without alpha", filled(Qt::black, QImage::Format_RGB32), false},
        {"opaque black with alpha", filled(Qt::black), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fake for each case keeps the count of scans to this one picture.
        FakeStills fake;
        MomentStillLoader loader = fake.make();
        const ResultRow row = rowAt(QStringLiteral("/p/picture.png"));
        loader.still(row.id, row, 100, 1);
        fake.pending.back().done(c.image);
        ASSERT_TRUE(waitFor([&] { return !loader.still(row.id, row, 100, 1).image.isNull(); }));
        // still() has now been called at least three times, yet the check below expects one scan,
        // so the result must be kept between calls.
        const MomentStillLoader::Still still = loader.still(row.id, row, 100, 1);
        EXPECT_EQ(still.transparent, c.transparent);
        // The scan ran off the GUI thread.
        ASSERT_EQ(fake.scanThreads.size(), 1u);
        EXPECT_NE(fake.scanThreads.front(), QThread::currentThreadId());
        // Carries the loader's result on into the drawing choice, so the flag and the way the card
        // is drawn are checked together.
        MomentThumbnail::Body body;
        body.image = still.image;
        body.transparent = still.transparent;
        EXPECT_EQ(MomentThumbnail::drawing(body) == MomentThumbnail::Drawing::transparent, c.transparent);
    }
}

TEST(MomentThumbnail, DrawingByDocumentTransparencyImageAspectAndStyle)
{
    using D = MomentThumbnail::Drawing;
    struct Case {
        bool document, transparent, image, fill, studio;
        D drawing;
    };
    // The rows run in order of precedence. A document wins over everything, then transparency;
    // with an image, fill comes before the choice between the two fitted styles. Without an image
    // the icon is drawn, even with fill and studio set.
    const Case cases[] = {
        {true, true, true, true, true, D::document},
        {false, true, true, true, true, D::transparent},
        {false, false, true, true, false, D::filled},
        {false, false, true, false, false, D::fittedFinder},
        {false, false, true, false, true, D::fittedStudio},
        {false, false, false, true, true, D::icon},
    };
    for (const Case& c : cases) {
        MomentThumbnail::Body body;
        body.isDocument = c.document;
        body.transparent = c.transparent;
        // Otherwise the image stays null, which is what leads to the icon.
        if (c.image) body.image = filled(Qt::red);
        body.fill = c.fill;
        body.studio = c.studio;
        EXPECT_EQ(MomentThumbnail::drawing(body), c.drawing) << int(c.drawing);
    }
    EXPECT_EQ(MomentThumbnail::transparentLabel(), QStringLiteral("Transparent image. No visible content."));
}
