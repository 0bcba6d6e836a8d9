/*
 * Checks the texts shown for metadata and the snapshot methods that build on them, using values
 * set by hand, so no file is read. The first tests call the text functions directly with ordinary
 * values and edge cases. The later ones start from a small text-file snapshot, change fields, and
 * look at the summary line, the colour space choice, the provenance copy and equality. Throughout,
 * an absent field and a present but empty or false one are different things.
 */
#include "extract/FileMetadataSnapshot.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace Texts = MetadataTexts;

namespace {

// The snapshot stores its size texts beside the number, so both are filled from the same 2000
// here. A test that changes fileSize would have to refresh them as well.
FileMetadataSnapshot textFile() {
    FileMetadataSnapshot snapshot;
    snapshot.url = "/home/u/notes.txt";
    snapshot.fileName = "notes.txt";
    snapshot.fileExtension = "txt";
    snapshot.kind = FileKind::doc;
    snapshot.fileSize = 2000;
    snapshot.formattedSize = Texts::formattedSize(2000);
    snapshot.exactBytesString = Texts::exactBytes(2000);
    snapshot.lineCount = 1;
    return snapshot;
}

} // namespace

// 1920 and 1080 share the divisor 120, leaving 16:9. 1366 by 768 reduces just to 683:384, so it is
// shown as a decimal, 1.78:1. A zero, negative or absent side gives no text.
TEST(MetadataTexts, AspectRatios) {
    struct Case { std::optional<int> w, h; std::optional<QString> expected; };
    const Case cases[] = {
        {1920, 1080, "16:9"}, {4032, 3024, "4:3"}, {1000, 1000, "1:1"}, {3000, 2000, "3:2"},
        {1366, 768, "1.78:1"}, {2560, 1080, "2.37:1"}, {0, 1080, std::nullopt}, {1920, std::nullopt, std::nullopt},
        {-4, 3, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(Texts::aspectRatioText(c.w, c.h), c.expected);
    // The divisor of 0 and 0 is 1, not 0, so dividing by the result is defined. Signs are dropped:
    // -12 and 18 give 6.
    EXPECT_EQ(Texts::gcd(0, 0), 1);
    EXPECT_EQ(Texts::gcd(-12, 18), 6);
    EXPECT_EQ(Texts::gcd(7, 0), 7);
}

TEST(MetadataTexts, MegapixelsExposureTimecode) {
    EXPECT_EQ(Texts::megapixelsText(4032, 3024), "12.2 MP");
    EXPECT_EQ(Texts::megapixelsText(1, 1), "0.0 MP");
    EXPECT_EQ(Texts::megapixelsText(0, 10), std::nullopt);
    EXPECT_EQ(Texts::megapixelsText(100000, 100000), "10000.0 MP");  // 64-bit product

    struct Exposure { double seconds; const char* text; };
    // Below one second the text is 1 over the rounded reciprocal: 1 / 0.6 is 1.67, hence "1/2s".
    // Zero has no reciprocal and takes the decimal form, as do times from one second up.
    for (const Exposure& e : {Exposure{0.004, "1/250s"}, Exposure{1.0 / 3, "1/3s"}, Exposure{0.6, "1/2s"},
                              Exposure{1, "1.0s"}, Exposure{2.5, "2.5s"}, Exposure{0, "0.0s"}})
        EXPECT_EQ(Texts::exposureText(e.seconds), QString::fromUtf8(e.text)) << e.seconds;

    struct Clock { double seconds; const char* text; };
    // Fractions are cut, not rounded, so 59.9 stays 0:59. Hours appear from 3600 seconds on and do
    // not wrap at a day.
    for (const Clock& c : {Clock{59.9, "0:59"}, Clock{61, "1:01"}, Clock{3600, "1:00:00"}, Clock{3725.5, "1:02:05"},
                           Clock{360000, "100:00:00"}, Clock{0, "0:00"}})
        EXPECT_EQ(Texts::formatTimecode(c.seconds), QString::fromUtf8(c.text)) << c.seconds;

    // 4.25 is exact in binary, so this is a true tie, and it goes to the even digit: 4.2, not 4.3.
    EXPECT_EQ(Texts::focalLengthText(4.25), "4.2 mm");
    EXPECT_EQ(Texts::fNumberText(1.8), QString::fromUtf8("\u0192/1.8"));
}

// Units step by 1000, not 1024, so 2000 is exactly "2 KB". The exact form keeps the plural even
// for 1.
TEST(MetadataTexts, SizeTexts) {
    EXPECT_EQ(Texts::exactBytes(0), "0 bytes");
    EXPECT_EQ(Texts::exactBytes(1), "1 bytes");
    EXPECT_EQ(Texts::exactBytes(1234567), "1,234,567 bytes");
    EXPECT_EQ(Texts::formattedSize(0), "Zero KB");
    EXPECT_EQ(Texts::formattedSize(1200000), "1.2 MB");
    EXPECT_EQ(Texts::formattedSize(2000), "2 KB");
    EXPECT_EQ(Texts::formattedSize(999), "999 bytes");
}

TEST(MetadataSnapshot, SpecsSummaryParts) {
    FileMetadataSnapshot text = textFile();
    EXPECT_EQ(text.specsSummary(), QString::fromUtf8("notes.txt \u00B7 2 KB \u00B7 1 lines"));

    FileMetadataSnapshot video = textFile();
    video.lineCount.reset();
    video.fileName = "clip.mp4";
    video.pixelWidth = 1920;
    EXPECT_EQ(video.specsSummary(), QString::fromUtf8("clip.mp4 \u00B7 2 KB"));  // width alone: no dimensions
    video.pixelHeight = 1080;
    video.videoCodec = "H.264 (AVC)";
    // A frame rate of zero adds no part to the summary, though the field is present.
    video.frameRate = 0;
    video.formattedDuration = "1:02:05";
    EXPECT_EQ(video.specsSummary(),
              QString::fromUtf8("clip.mp4 \u00B7 2 KB \u00B7 1920\u00D71080 \u00B7 H.264 (AVC) \u00B7 1:02:05"));
    video.frameRate = 23.976;
    video.cameraModel = QString();  // present but empty: an empty part
    EXPECT_EQ(video.specsSummary(), QString::fromUtf8("clip.mp4 \u00B7 2 KB \u00B7 1920\u00D71080 \u00B7 H.264 (AVC) "
                                                      "\u00B7 23.98 fps \u00B7 1:02:05 \u00B7 "));

    FileMetadataSnapshot pdf = textFile();
    pdf.lineCount.reset();
    // Pages have a singular form for exactly 1; the line count above does not, hence "1 lines".
    pdf.pageCount = 1;
    EXPECT_TRUE(pdf.specsSummary().endsWith(QString::fromUtf8("\u00B7 1 page")));
    pdf.pageCount = 0;
    EXPECT_TRUE(pdf.specsSummary().endsWith(QString::fromUtf8("\u00B7 0 pages")));
    pdf.pageCount = 12;
    EXPECT_TRUE(pdf.specsSummary().endsWith(QString::fromUtf8("\u00B7 12 pages")));
}

TEST(MetadataSnapshot, ColorSpaceQuarantineAndEquality) {
    FileMetadataSnapshot snapshot = textFile();
    EXPECT_EQ(snapshot.colorSpace(), std::nullopt);
    // An empty colour model counts as missing, so the profile name is used. Once the model has
    // text, it wins.
    snapshot.colorModel = QString();
    snapshot.colorProfileName = "Display P3";
    EXPECT_EQ(snapshot.colorSpace(), "Display P3");
    snapshot.colorModel = "RGB";
    EXPECT_EQ(snapshot.colorSpace(), "RGB");

    EXPECT_EQ(snapshot.withQuarantine(std::nullopt, std::nullopt, std::nullopt, std::nullopt), snapshot);
    snapshot.whereFroms = QStringList{"https://a.example/x"};
    // An empty list is a value and replaces the old address; the summary of origins must not fall
    // back to it.
    const FileMetadataSnapshot cleared = snapshot.withQuarantine(QStringList{}, std::nullopt, QString("Browser"), 5.0);
    EXPECT_EQ(cleared.whereFroms, QStringList{});
    EXPECT_EQ(cleared.downloadApp, "Browser");
    EXPECT_EQ(cleared.contentCreationDate, 5.0);
    EXPECT_EQ(cleared.provenanceDomains, std::nullopt);

    FileMetadataSnapshot a = textFile();
    FileMetadataSnapshot b = textFile();
    // False is not equal to absent, so the snapshots differ until both hold false.
    b.hasAlpha = false;
    EXPECT_NE(a, b);
    a.hasAlpha = false;
    EXPECT_EQ(a, b);
}
