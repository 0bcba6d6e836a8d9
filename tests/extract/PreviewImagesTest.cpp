/*
 * Checks PreviewImages::make() for PDF pages, video frames and pictures, by the brightness, size
 * and place of the JPEG it writes. Sources are built so that the right page or moment differs
 * clearly in brightness from the wrong one, which meanGrey() then measures. Failing calls must
 * raise ExtractError, and for PDFs and videos the tests also count files to see that nothing was
 * left behind.
 */
#include "extract/PreviewImages.h"

#include "Fixtures.h"
#include "extract/ExtractError.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using Kind = PreviewImages::Kind;

// Runs from 0 for black to 255 for white. A file that cannot be read gives 0/0, which is NaN;
// every comparison with it is false, so the calling expectation fails.
double meanGrey(const QString& path) {
    const QImage image = QImage(path).convertToFormat(QImage::Format_Grayscale8);
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) sum += image.constScanLine(y)[x];
    return sum / (double(image.width()) * image.height());
}

// Turns the outcome into a text, so a table can hold the expected errors. A call that wrongly
// succeeds gives "no error" and matches no row.
QString describe(Kind kind, const QString& source, std::optional<double> position, const QString& folder) {
    try {
        PreviewImages::make(kind, source, position, 200, folder);
        return QStringLiteral("no error");
    } catch (const ExtractError& e) {
        return e.description();
    }
}

TEST(PreviewImages, KindTexts) {
    for (Kind k : {Kind::pdf, Kind::video, Kind::image}) EXPECT_EQ(fromText<Kind>(toText(k)), k);
    EXPECT_EQ(toText(Kind::video), QStringLiteral("video"));
    // Upper-case text names no kind; the match is not lenient about case.
    EXPECT_FALSE(fromText<Kind>(u"PDF").has_value());
}

TEST(PreviewImages, PdfPages) {
    TempFolder folder;
    const QString out = folder.file(QStringLiteral("out"));
    QDir().mkpath(out);
    QImage black(400, 600, QImage::Format_RGB32);
    black.fill(Qt::black);
    const QString pdf = folder.file(QStringLiteral("three.pdf"));
    ASSERT_TRUE(Fixtures::writePdf(pdf, {{{QStringLiteral("white page")}, {}}, {{}, black}, {{QStringLiteral("third")}, {}}}));

    const QString first = PreviewImages::make(Kind::pdf, pdf, std::nullopt, 300, out);
    // The position is a page number counted from 1 with its fraction dropped, so 2.7 means page 2;
    // without a position page 1 is drawn.
    const QString second = PreviewImages::make(Kind::pdf, pdf, 2.7, 300, out);
    EXPECT_GT(meanGrey(first), 200) << "page 1 is mostly white";
    // Compared with page 1 and not with a fixed level, as the black picture need not fill the
    // whole page.
    EXPECT_LT(meanGrey(second), meanGrey(first) - 60) << "page 2 holds a black picture";
    const QSize size = QImageReader(second).size();
    // The requested 300 is the longer side, whichever that is.
    EXPECT_EQ(std::max(size.width(), size.height()), 300);
    for (const QString& p : {first, second}) {
        EXPECT_EQ(QFileInfo(p).path(), out);
        EXPECT_TRUE(p.endsWith(QStringLiteral(".jpg")));
    }
    EXPECT_NE(first, PreviewImages::make(Kind::pdf, pdf, std::nullopt, 300, out)) << "every call writes a new file";

    const QString locked = folder.file(QStringLiteral("locked.pdf"));
    ASSERT_TRUE(Fixtures::encryptPdf(pdf, locked, QStringLiteral("pw")));
    // The fraction is cut towards zero, so -1.5 is reported as page -1. NaN has no page number,
    // and its message ends without one. Page 4 is the first beyond the three that exist.
    const struct {
        const char* name;
        QString source;
        std::optional<double> position;
        QString expected;
    } failures[] = {
        {"page 0", pdf, 0.0, QStringLiteral("unreadable: no page 0")},
        {"beyond the last page", pdf, 4.0, QStringLiteral("unreadable: no page 4")},
        {"negative page", pdf, -1.5, QStringLiteral("unreadable: no page -1")},
        {"not a number", pdf, std::nan(""), QStringLiteral("unreadable: no page")},
        {"locked", locked, 1.0, QStringLiteral("password-protected")},
        {"not a PDF", folder.write(QStringLiteral("x.pdf"), "text"), 1.0, QStringLiteral("unreadable: can't open PDF")},
    };
    // Taken after the successful calls. The failing sources lie in the parent folder, so they do
    // not disturb the count.
    const int before = int(QDir(out).entryList(QDir::Files).size());
    for (const auto& c : failures) EXPECT_EQ(describe(Kind::pdf, c.source, c.position, out), c.expected) << c.name;
    EXPECT_EQ(QDir(out).entryList(QDir::Files).size(), before) << "failures write nothing";
}

TEST(PreviewImages, VideoFramesAtTheExactTime) {
    if (!Fixtures::haveFfmpeg()) GTEST_SKIP() << "ffmpeg missing";
    TempFolder folder;
    const QString video = folder.file(QStringLiteral("colours.mp4"));
    // Black, then white, one key frame only: the frame at 2.5 s is white even
    // though the nearest key frame (0 s) is black.
    ASSERT_TRUE(Fixtures::ffmpeg({"-f", "lavfi", "-i",
                                  "color=c=black:s=160x90:r=10:d=2[a];color=c=white:s=160x90:r=10:d=2[b];[a][b]concat=n=2[out0]",
                                  "-c:v", "mpeg4", "-g", "1000", video}));
    const QString atZero = PreviewImages::make(Kind::video, video, std::nullopt, 100, folder.path());
    const QString later = PreviewImages::make(Kind::video, video, 2.5, 100, folder.path());
    // The limits keep some distance from 0 and 255 because both the video and the JPEG are
    // compressed with loss.
    EXPECT_LT(meanGrey(atZero), 40);
    EXPECT_GT(meanGrey(later), 215);
    // 160 x 90 fitted to 100 gives a height of 90 * 100 / 160 = 56.25, rounded to 56.
    EXPECT_EQ(QImageReader(later).size(), QSize(100, 56));

    const QString turned = folder.file(QStringLiteral("turned.mp4"));
    // The stream is copied and only a rotation tag is added, so the frame itself still lies on its
    // side. The preview has to apply the tag, which swaps 100 x 56 to 56 x 100.
    ASSERT_TRUE(Fixtures::ffmpeg({"-i", video, "-c", "copy", "-metadata:s:v:0", "rotate=90", turned}));
    const QSize upright = QImageReader(PreviewImages::make(Kind::video, turned, 1.0, 100, folder.path())).size();
    EXPECT_EQ(upright, QSize(56, 100));

    const QString junk = folder.write(QStringLiteral("junk.mp4"), "nothing");
    // Counted only after junk.mp4 is written, since sources and previews share this folder.
    const auto before = QDir(folder.path()).entryList(QDir::Files).size();
    EXPECT_THROW(PreviewImages::make(Kind::video, junk, 1.0, 100, folder.path()), ExtractError);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), before);
}

TEST(PreviewImages, PicturesIgnoreThePosition) {
    TempFolder folder;
    const QString out = folder.file(QStringLiteral("out"));
    QDir().mkpath(out);
    const QString source = folder.file(QStringLiteral("photo.png"));
    ASSERT_TRUE(Fixtures::savePicture(Fixtures::textPicture({QStringLiteral("x")}, 800, 20), source));
    // Position 7.0 would be out of range for a short PDF; for a picture it must neither fail nor
    // change anything, and the width of 800 comes down to 200.
    const QString a = PreviewImages::make(Kind::image, source, 7.0, 200, out);
    EXPECT_EQ(QFileInfo(a).path(), out);
    EXPECT_TRUE(a.endsWith(QStringLiteral(".jpg")));
    EXPECT_EQ(QImageReader(a).size().width(), 200);
    EXPECT_THROW(PreviewImages::make(Kind::image, folder.write(QStringLiteral("t.png"), "text"), std::nullopt, 200, out),
                 ExtractError);
}

}  // namespace
