/*
 * Checks that altered copies of a picture are told from different pictures, at three levels: the
 * 64-bit hash, the look-alike prints held against the scanner's threshold, and the duplicates
 * command run as a child process. The pictures come from scene(), which builds them from a seed,
 * and are saved into a temporary folder wherever files are compared. distance() then measures two
 * such files by their prints, not by the hash.
 */
#include "extract/libraries/PerceptualHash.h"
#include "extract/libraries/LookAlikePrint.h"
#include "cleanup/DuplicateScanner.h"
#include "Fixtures.h"
#include "support/TestSupport.h"

#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// A photograph-like picture from a seed: a tinted gradient sky, shapes of
// many sizes and colours, and a little grain. Different seeds give pictures
// no one would call alike.
QImage scene(quint32 seed, int width = 800, int height = 600)
{
    // Each draw below takes the next numbers of the seeded sequence, so adding, removing or moving
    // one changes every scene and with it the distances measured against the threshold.
    QRandomGenerator random(seed);
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, random.bounded(width), height);
    sky.setColorAt(0, QColor::fromHsv(random.bounded(360), 120, 230));
    sky.setColorAt(1, QColor::fromHsv(random.bounded(360), 200, 90));
    painter.fillRect(image.rect(), sky);
    painter.setPen(Qt::NoPen);
    for (int shape = 0; shape < 40; ++shape) {
        painter.setBrush(QColor::fromHsv(random.bounded(360), random.bounded(256), random.bounded(256)));
        // At 800 x 600 a shape is 20 to 285 wide and 20 to 219 high. The box is centred on a point
        // inside the picture, so shapes may run over its edge.
        const int w = 20 + random.bounded(width / 3), h = 20 + random.bounded(height / 3);
        const QRect box(random.bounded(width) - w / 2, random.bounded(height) - h / 2, w, h);
        if (shape % 2)
            painter.drawEllipse(box);
        else
            painter.drawRect(box);
    }
    painter.end();
    for (int y = 0; y < height; ++y) {
        // The cast holds only because Format_RGB32 stores each pixel as one 32-bit QRgb.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // Gives -8 to 8, the same for all three channels. The clamp is needed because qRgb
            // keeps only the low eight bits: 250 + 8 = 258 would turn into 2.
            const int grain = random.bounded(17) - 8;
            const auto c = line[x];
            line[x] = qRgb(std::clamp(qRed(c) + grain, 0, 255), std::clamp(qGreen(c) + grain, 0, 255),
                           std::clamp(qBlue(c) + grain, 0, 255));
        }
    }
    return image;
}

QImage cropped(const QImage& image, double share)
{
    // The share comes off each side, so the picture loses twice that: 0.03 of 800 x 600 cuts 24
    // columns and 18 rows per side and leaves 752 x 564.
    const int dx = int(image.width() * share), dy = int(image.height() * share);
    return image.copy(dx, dy, image.width() - 2 * dx, image.height() - 2 * dy);
}

// The scan's distance: that of the look-alike prints.
float distance(const QString& first, const QString& second)
{
    const auto a = LookAlikePrint::ofFile(first), b = LookAlikePrint::ofFile(second);
    EXPECT_TRUE(a && b) << first.toStdString() << " " << second.toStdString();
    // EXPECT_TRUE lets the function go on, so a missing print must not be dereferenced here; the
    // test has failed by then, whatever distance is returned.
    return a && b ? LookAlikePrint::distance(*a, *b) : 1.0f;
}

} // namespace

TEST(PerceptualHash, IdenticalPicturesAreAtDistanceZero)
{
    const auto picture = scene(1);
    const auto first = PerceptualHash::of(picture), second = PerceptualHash::of(picture.copy());
    ASSERT_TRUE(first && second);
    EXPECT_EQ(*first, *second);
    EXPECT_EQ(PerceptualHash::distance(*first, *second), 0.0f);
    // These two values differ in all 64 bits and so mark the far end of the scale.
    EXPECT_EQ(PerceptualHash::distance(0, ~std::uint64_t{0}), 1.0f);
    EXPECT_FALSE(PerceptualHash::of(QImage()));
}

TEST(PerceptualHash, UnreadableFilesHaveNoPrint)
{
    TempFolder folder;
    EXPECT_FALSE(PerceptualHash::ofFile(folder.write("notes.jpg", "not a picture at all")));
    EXPECT_FALSE(PerceptualHash::ofFile(folder.file("missing.png")));
    EXPECT_FALSE(PerceptualHash::ofFile(folder.write("empty.png", "")));
}

// The look-alike threshold is measured here: every altered copy of a picture
// lies within it, and no two different pictures do.
TEST(PerceptualHash, ThresholdSeparatesCopiesFromOtherPictures)
{
    TempFolder folder;
    const float threshold = DuplicateScanner::lookAlikeDistanceThreshold;
    // Both start at the opposite end of the scale, so the first measured distance can replace
    // them.
    float worstCopy = 0, closestOther = 1;
    QStringList originals;
    for (quint32 seed = 1; seed <= 12; ++seed) {
        const auto picture = scene(seed * 7919);
        const auto original = folder.file(QStringLiteral("scene%1.png").arg(seed));
        ASSERT_TRUE(Fixtures::savePicture(picture, original));
        originals << original;
        struct Copy {
            const char* name;
            QImage image;
            int quality;
        };
        // Both sides are scaled by one factor, to 320 x 240 and 1200 x 900, so nothing is
        // distorted even though the aspect ratio is ignored. The last copy combines cropping,
        // shrinking and stronger compression.
        const Copy copies[] = {
            {"reencoded.jpg", picture, 40},
            {"smaller.jpg", picture.scaled(picture.size() * 0.4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), 85},
            {"larger.png", picture.scaled(picture.size() * 1.5, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), 90},
            {"cropped.jpg", cropped(picture, 0.03), 85},
            {"cropped-smaller.jpg", cropped(picture, 0.02).scaledToWidth(500, Qt::SmoothTransformation), 70},
        };
        for (const auto& copy : copies) {
            const auto path = folder.file(QStringLiteral("scene%1-%2").arg(seed).arg(QLatin1String(copy.name)));
            ASSERT_TRUE(Fixtures::savePicture(copy.image, path, copy.quality));
            const float d = distance(original, path);
            worstCopy = std::max(worstCopy, d);
            EXPECT_LE(d, threshold) << copy.name << " of scene " << seed;
        }
    }
    // Starting j behind i compares each pair once, 66 pairs for twelve scenes.
    for (int i = 0; i < originals.size(); ++i)
        for (int j = i + 1; j < originals.size(); ++j) {
            const float d = distance(originals[i], originals[j]);
            closestOther = std::min(closestOther, d);
            EXPECT_GT(d, threshold) << "scenes " << i + 1 << " and " << j + 1;
        }
    // Shows how much room is left on either side of the threshold, which a pass alone does not
    // tell.
    std::cout << "farthest copy " << worstCopy << ", closest other picture " << closestOther << '\n';
}

TEST(PerceptualHash, FurrowListsLookAlikePicturesWithTheirKeeper)
{
    TempFolder folder;
    const auto picture = scene(42);
    ASSERT_TRUE(Fixtures::savePicture(picture, folder.file("big.png")));
    ASSERT_TRUE(Fixtures::savePicture(picture.scaledToWidth(300, Qt::SmoothTransformation), folder.file("small.jpg"), 60));
    ASSERT_TRUE(Fixtures::savePicture(scene(43), folder.file("other.png")));
    folder.write("notes.txt", "not a picture");
    QProcess process;
    process.start(furrowPath(), {QStringLiteral("duplicates"), QStringLiteral("--look-alike"), folder.path()});
    ASSERT_TRUE(process.waitForFinished(60000));
    // The message is built only when the assertion fails. That matters because reading standard
    // error empties it, and the next check needs its content.
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_TRUE(process.readAllStandardError().contains("pictures"));
    // Standard output must hold nothing but the JSON, or the parse throws.
    const auto groups = nlohmann::json::parse(process.readAllStandardOutput().toStdString());
    // One group of two files means that the other scene and the text file were left out.
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0]["kind"], "Visual Near-Duplicate");
    EXPECT_EQ(groups[0]["files"].size(), 2u);
    EXPECT_EQ(groups[0]["keeper"], folder.file("big.png").toStdString());
    // The keeper stays, so only the size of the smaller copy counts.
    EXPECT_EQ(groups[0]["reclaimableBytes"], QFileInfo(folder.file("small.jpg")).size());
    EXPECT_TRUE(groups[0]["id"].get<std::string>().starts_with("perceptual-"));
}
