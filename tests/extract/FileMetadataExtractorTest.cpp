/*
 * Runs the metadata extractor on files made in a temporary folder and compares the snapshot it
 * returns with values known from how each file was made. A damaged, missing or locked file must
 * still give a snapshot, with whatever could not be read left absent, whereas the SHA-256 function
 * throws. Picture, PDF, audio and video fixtures also go through a shared helper that extracts
 * from cut and overwritten copies. Tests that need files make their own folder, and the
 * environment variable one of them changes is put back, so they can run in any order.
 */
#include "extract/FileMetadataExtractor.h"
#include "Fixtures.h"
#include "MediaFixtures.h"
#include "Platform/Error.h"
#include "extract/libraries/MediaStreamProbe.h"
#include "support/TestSupport.h"

#include <QColorSpace>
#include <QCryptographicHash>
#include <QDateTime>
#include <QTimeZone>
#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>
#include <exiv2/exiv2.hpp>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using MediaStreamProbe::code;
namespace Extractor = FileMetadataExtractor;

namespace {

// Root reads files whatever their permission bits say, so a test that locks a file must skip its
// "could not read" checks when this is true.
bool isRoot() { return ::geteuid() == 0; }

// writeCameraExif: the shared test support's.

QString makePdf(const QString& path, int pages, const QString& title) {
    QPdfWriter writer(path);
    writer.setTitle(title);
    writer.setCreator("Fixture Maker");
    QPainter painter(&writer);
    // A new writer already stands on its first page, so newPage() is called from the second round
    // on; calling it each time would leave one page too many. The bar grows with the page, 200
    // units wide on the first and 400 on the second, so the pages differ.
    for (int i = 0; i < pages; ++i) {
        if (i > 0) writer.newPage();
        painter.fillRect(QRect(100, 100, 200 * (i + 1), 200), Qt::black);
    }
    // Ending the painter finishes the document on disk. Callers open the returned path at once, so
    // the file has to be complete by then.
    painter.end();
    return path;
}

// Every fixture cut at a few lengths, or with bytes overwritten, must give a
// snapshot, never a crash or hang.
void extractDamagedCopies(const TempFolder& folder, const QString& source, FileKind kind) {
    QFile file(source);
    // A failed ASSERT in a helper leaves the helper alone, not the test that called it; the caller
    // carries on with its next line.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const QString name = QFileInfo(source).fileName();
    // The fraction 0.0 gives an empty file. For a source of 1000 bytes the others include cuts at
    // 10, 100, 500 and 900 bytes, so a parser may meet the end of the data in a header as well as
    // deep in the content.
    for (double fraction : {0.0, 0.01, 0.1, 0.37, 0.5, 0.9}) {
        const qsizetype length = qsizetype(double(bytes.size()) * fraction);
        const QString copy = folder.write(QStringLiteral("cut/%1-%2").arg(length).arg(name), bytes.left(length));
        const FileMetadataSnapshot snapshot = Extractor::extract(copy, kind);
        // The size is the one field that can be foretold for a cut file. The others may be present
        // or absent, depending on how much the parser could still use, so they are not checked.
        EXPECT_EQ(snapshot.fileSize, length);
    }
    // Whole-length copies with bytes overwritten at fixed pseudo-random places.
    std::uint32_t seed = 2463534242u;
    // The four rounds overwrite 1, 9, 17 and 25 bytes. The seed is set once, outside the loop, so
    // each round goes on from the last one's state, and a failure comes back with the same bytes
    // on the next run.
    for (int round = 0; round < 4; ++round) {
        QByteArray damaged = bytes;
        for (int flip = 0; flip < 1 + round * 8 && !damaged.isEmpty(); ++flip) {
            // One step of a 32-bit xorshift generator. Its state must not be zero, since zero
            // shifts and XORs to zero forever.
            seed ^= seed << 13;
            seed ^= seed >> 17;
            seed ^= seed << 5;
            // The position comes from the whole state modulo the size, the new byte from its top
            // eight bits. The loop's emptiness check also keeps this modulo from dividing by zero.
            damaged[qsizetype(seed % std::uint32_t(damaged.size()))] = char(seed >> 24);
        }
        const QString copy = folder.write(QStringLiteral("flip/%1-%2").arg(round).arg(name), damaged);
        // Overwriting leaves the length alone, so the size must equal the source's in every round.
        EXPECT_EQ(Extractor::extract(copy, kind).fileSize, bytes.size());
    }
}

} // namespace

// Codes with a familiar name map to it, and several may share one, as 'aac ' and 'mp4a' do. The
// rest of the table pins the plain text form: 'opus' is upper-cased, a tab and a trailing space
// are trimmed to give "XY", four spaces leave nothing and become "Unknown", and bytes that are not
// text turn into replacement characters, one for each.
TEST(FileMetadataCodecs, FourCharacterCodes) {
    struct Case { std::uint32_t code; const char* name; };
    const Case cases[] = {
        {code('.', 'm', 'p', '3'), "MP3"},   {code('a', 'a', 'c', ' '), "AAC"},  {code('m', 'p', '4', 'a'), "AAC"},
        {code('a', 'v', 'c', '1'), "H.264 (AVC)"}, {code('h', 'e', 'v', '1'), "HEVC (H.265)"},
        {code('a', 'p', '4', 'x'), "Apple ProRes 4444 XQ"}, {code('o', 'p', 'u', 's'), "OPUS"},
        {code('a', 'c', '-', '3'), "AC-3"},  {code(' ', ' ', ' ', ' '), "Unknown"}, {code('\t', 'x', 'y', ' '), "XY"},
        {code('l', 'p', 'c', 'm'), "Linear PCM"}, {0xFFFFFFFFu, "\uFFFD\uFFFD\uFFFD\uFFFD"},
    };
    for (const Case& c : cases) EXPECT_EQ(Extractor::fourCCToCodecName(c.code), QString::fromUtf8(c.name)) << c.name;
}

// Lines are the lone line feeds plus one, so "a\nb\nc\nd" has 4, the same text with a final line
// feed has 5, and an empty file has 1. A CR LF pair counts as one character and ends no line:
// "a\r\nb\r\nc" is 1 line of 5 characters. Bytes that are not valid UTF-8 are read as Latin 1, one
// character each.
TEST(FileMetadataText, LineAndCharacterCounts) {
    TempFolder folder;
    struct Case { const char* name; QByteArray bytes; std::optional<int> lines; std::optional<int> characters; const char* encoding; };
    const Case cases[] = {
        {"four.py", "a\nb\nc\nd", 4, 7, "UTF-8"},
        {"five.py", "a\nb\nc\nd\n", 5, 8, "UTF-8"},
        {"windows.txt", "a\r\nb\r\nc", 1, 5, "UTF-8"},
        {"empty.txt", "", 1, 0, "UTF-8"},
        {"accents.txt", "e\xCC\x81t\xC3\xA9\n", 2, 4, "UTF-8"},  // e + combining accent is one character
        {"latin.txt", "caf\xE9\nna\xEFve", 2, 10, "ISO-Latin-1"},
    };
    for (const Case& c : cases) {
        const QString path = folder.write(QString::fromUtf8(c.name), c.bytes);
        const FileMetadataSnapshot snapshot = Extractor::extract(path, FileKind::code);
        EXPECT_EQ(snapshot.lineCount, c.lines) << c.name;
        EXPECT_EQ(snapshot.characterCount, c.characters) << c.name;
        EXPECT_EQ(snapshot.encoding, QString::fromUtf8(c.encoding)) << c.name;
        EXPECT_EQ(snapshot.pixelWidth, std::nullopt);
    }
}

TEST(FileMetadataText, LargeFilesStreamAsLatin1) {
    TempFolder folder;
    // 3 MB of valid UTF-8 without carriage returns: counted as Latin 1 bytes.
    QByteArray big;
    // Each line is exactly 100 bytes with its line feed, so size divided by 100 is the number of
    // line feeds. The loop stops at 3,000,000 bytes, which makes 30,000 of them and a line count
    // of 30,001.
    const QByteArray line = QByteArray(99, 'x') + '\n';
    while (big.size() < 3'000'000) big += line;
    const QString path = folder.write("big.txt", big);
    const FileMetadataSnapshot snapshot = Extractor::extract(path, FileKind::doc);
    EXPECT_EQ(snapshot.encoding, "ISO-Latin-1");
    EXPECT_EQ(snapshot.characterCount, int(big.size()));
    EXPECT_EQ(snapshot.lineCount, int(big.size() / 100) + 1);
    // CR LF pairs split across read chunks still count once.
    QByteArray crlf(2'500'000, 'y');
    // Puts each CR on the last byte before a 1 MiB boundary and its LF on the first byte after it.
    // In 2,500,000 bytes that happens twice, at 1,048,575 and 2,097,151, so the character count is
    // 2 below the size; the pairs end no line, so the line count stays 1.
    for (qsizetype at = (1 << 20) - 1; at + 1 < crlf.size(); at += (1 << 20)) {
        crlf[at] = '\r';
        crlf[at + 1] = '\n';
    }
    const auto counts = Extractor::countText(folder.write("crlf.txt", crlf), crlf.size());
    EXPECT_EQ(counts.characterCount, int(crlf.size()) - 2);
    EXPECT_EQ(counts.lineCount, 1);
}

// Neither a missing nor an unreadable file is an error to the extractor. Name and extension come
// from the path, dates and permissions are absent where there is no file, and the encoding stays
// "UTF-8" even though no line could be counted.
TEST(FileMetadataText, UnreadableAndMissingFiles) {
    TempFolder folder;
    const QString missing = folder.file("gone.txt");
    const FileMetadataSnapshot gone = Extractor::extract(missing, FileKind::doc);
    EXPECT_EQ(gone.fileSize, 0);
    // Compared with a real empty file instead of a fixed text, so this holds whatever wording is
    // used for a size of zero.
    EXPECT_EQ(gone.formattedSize, Extractor::extract(folder.write("zero.txt", ""), FileKind::doc).formattedSize);
    EXPECT_EQ(gone.exactBytesString, "0 bytes");
    EXPECT_EQ(gone.creationDate, std::nullopt);
    EXPECT_EQ(gone.modificationDate, std::nullopt);
    EXPECT_EQ(gone.posixPermissions, std::nullopt);
    EXPECT_EQ(gone.lineCount, std::nullopt);
    EXPECT_EQ(gone.encoding, "UTF-8");
    EXPECT_EQ(gone.fileName, "gone.txt");
    EXPECT_EQ(gone.fileExtension, "txt");

    const QString locked = folder.write("locked.TXT", "secret\n");
    // With no permission bits left, the mode is printed as "0": octal digits without padding. Size
    // and mode need no right to read the content, so they are expected even here, and "secret\n"
    // gives 7.
    QFile::setPermissions(locked, QFileDevice::Permissions());
    const FileMetadataSnapshot closed = Extractor::extract(locked, FileKind::doc);
    EXPECT_EQ(closed.posixPermissions, "0");
    EXPECT_EQ(closed.fileExtension, "txt");
    EXPECT_EQ(closed.fileSize, 7);
    if (!isRoot()) {
        EXPECT_EQ(closed.lineCount, std::nullopt);
        EXPECT_EQ(closed.encoding, "UTF-8");
    }
    const QString plain = folder.write("mode.txt", "x");
    // Read and write for the owner make 6, read for the group 4 and read for others 4, hence
    // "644".
    QFile::setPermissions(plain, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                     QFileDevice::ReadOther);
    const FileMetadataSnapshot readable = Extractor::extract(plain, FileKind::code);
    EXPECT_EQ(readable.posixPermissions, "644");
    EXPECT_TRUE(readable.modificationDate.has_value());
}

// A file whose modification was set back keeps its birth time; while
// pictures are taken (every fixture dated the start of today) the birth no
// program can set counts as that time too.
TEST(FileMetadataText, BirthAfterTheLastChangeOnlyWhilePicturesAreTaken) {
    TempFolder folder;
    const QString path = folder.write("minutes.txt", "bridge\n");
    const QDateTime earlier = QDateTime::currentDateTime().addDays(-3);
    {
        // The block closes the file before the extractor looks at it. Setting the modification
        // time needs an open file, and it does not move the birth time, which stays at the moment
        // the fixture was written.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(earlier, QFileDevice::FileModificationTime));
    }
    const FileMetadataSnapshot plain = Extractor::extract(path, FileKind::doc);
    ASSERT_TRUE(plain.modificationDate.has_value());
    // Snapshot dates are seconds since the epoch held as a double. The expected value has lost its
    // fraction of a second, so a difference of up to one second is allowed.
    EXPECT_NEAR(*plain.modificationDate, double(earlier.toSecsSinceEpoch()), 1);
    if (!plain.creationDate) GTEST_SKIP() << "this file system keeps no birth times";
    // The birth is about three days after the modification that was set, so one day (86,400
    // seconds) is a wide margin. The skip above comes before the environment is touched, so it
    // leaves nothing to undo.
    EXPECT_GT(*plain.creationDate, *plain.modificationDate + 86'400);

    // The environment belongs to the whole process. The old value is kept and put back right after
    // the one extraction that needs the change, so later tests see what they would have seen
    // anyway.
    const QByteArray had = qgetenv("TALLOWMERE_SHOTS");
    qputenv("TALLOWMERE_SHOTS", folder.path().toUtf8());
    const FileMetadataSnapshot pictured = Extractor::extract(path, FileKind::doc);
    if (had.isEmpty()) qunsetenv("TALLOWMERE_SHOTS");
    else qputenv("TALLOWMERE_SHOTS", had);
    // With the variable set, a birth later than the modification is reported as the modification
    // time, so both dates come out equal.
    EXPECT_EQ(pictured.creationDate, plain.modificationDate);
    EXPECT_EQ(pictured.modificationDate, plain.modificationDate);
}

TEST(FileMetadataPicture, CameraFieldsAndTexts) {
    TempFolder folder;
    const QString photo = folder.file("photo.jpg");
    ASSERT_TRUE(MediaFixtures::picture(400, 300, QColor(20, 120, 200)).save(photo, "JPG", 85));
    writeCameraExif(photo);
    const FileMetadataSnapshot snapshot = Extractor::extract(photo, FileKind::image);
    EXPECT_EQ(snapshot.pixelWidth, 400);
    EXPECT_EQ(snapshot.pixelHeight, 300);
    // The greatest common divisor of 400 and 300 is 100, which leaves 4:3. The 120,000 pixels are
    // 0.12 million, shown with one decimal as "0.1 MP".
    EXPECT_EQ(snapshot.aspectRatioString, "4:3");
    EXPECT_EQ(snapshot.megapixelsString, "0.1 MP");
    EXPECT_EQ(snapshot.cameraMake, "Acme");
    EXPECT_EQ(snapshot.cameraModel, "Shooter 9");
    EXPECT_EQ(snapshot.lensModel, "Wide 4mm");
    EXPECT_EQ(snapshot.focalLength, "4.2 mm");
    EXPECT_EQ(snapshot.fNumber, QString::fromUtf8("\u0192/1.8"));
    EXPECT_EQ(snapshot.exposureTime, "1/250s");
    EXPECT_EQ(snapshot.iso, 400);
    // The date stays the text stored in the picture, colons included; the same moment as a number
    // is contentCreationDate, tested further down.
    EXPECT_EQ(snapshot.dateTaken, "2023:07:14 18:02:55");
    EXPECT_EQ(snapshot.dpi, 300);
    EXPECT_EQ(snapshot.colorModel, "RGB");
    // A picture without alpha reports false. Absent is kept for files whose pixels could not be
    // examined, so the two must not be mixed up.
    EXPECT_EQ(snapshot.hasAlpha, false);
    EXPECT_EQ(snapshot.lineCount, std::nullopt);
    EXPECT_EQ(snapshot.durationSeconds, std::nullopt);
    EXPECT_TRUE(snapshot.specsSummary().contains(QString::fromUtf8("400\u00D7300 \u00B7 Shooter 9")));

    // A PNG with alpha and a colour profile, and no camera fields.
    QImage image = MediaFixtures::picture(64, 32, QColor(0, 0, 0, 0), std::nullopt, QImage::Format_ARGB32);
    image.setColorSpace(QColorSpace(QColorSpace::DisplayP3));
    const QString png = folder.file("clear.png");
    ASSERT_TRUE(image.save(png));
    const FileMetadataSnapshot clear = Extractor::extract(png, FileKind::screenshot);
    EXPECT_EQ(clear.hasAlpha, true);
    EXPECT_EQ(clear.aspectRatioString, "2:1");
    EXPECT_EQ(clear.cameraModel, std::nullopt);
    EXPECT_EQ(clear.iso, std::nullopt);
    EXPECT_EQ(clear.kind, FileKind::screenshot);
    // Checks that a profile name is present, not its wording.
    EXPECT_TRUE(clear.colorProfileName.has_value());

    const QString gray = folder.file("gray.png");
    ASSERT_TRUE(QImage(10, 10, QImage::Format_Grayscale8).save(gray));
    EXPECT_EQ(Extractor::extract(gray, FileKind::image).colorModel, "Gray");
}

// When the content is no picture, the fields read from pixels are absent instead of zero, while
// the size still comes from the file itself: the 27 bytes of the text.
TEST(FileMetadataPicture, DamagedPicturesLeaveFieldsAbsent) {
    TempFolder folder;
    const QString text = folder.write("notes.jpg", "this is text, not a picture");
    const FileMetadataSnapshot snapshot = Extractor::extract(text, FileKind::image);
    EXPECT_EQ(snapshot.pixelWidth, std::nullopt);
    EXPECT_EQ(snapshot.aspectRatioString, std::nullopt);
    EXPECT_EQ(snapshot.fileSize, 27);
    EXPECT_EQ(Extractor::extract(folder.write("empty.png", ""), FileKind::image).colorModel, std::nullopt);
    // A PNG under a .jpg name is read by content.
    const QString png = folder.file("real.png");
    ASSERT_TRUE(MediaFixtures::picture(30, 20, Qt::red).save(png));
    QFile::copy(png, folder.file("named.jpg"));
    EXPECT_EQ(Extractor::extract(folder.file("named.jpg"), FileKind::image).pixelWidth, 30);

    const QString photo = folder.file("photo.jpg");
    ASSERT_TRUE(MediaFixtures::picture(120, 80, QColor(200, 10, 10)).save(photo, "JPG"));
    // The camera fields go in before the damage, so cuts and overwritten bytes can hit the
    // metadata as well as the image data.
    writeCameraExif(photo);
    extractDamagedCopies(folder, photo, FileKind::image);
    extractDamagedCopies(folder, png, FileKind::image);
}

// A PDF handed in as a plain document keeps the kind it was given, yet gets the PDF fields and is
// not counted as text, so lines and encoding are absent. A file with just a PDF header gives
// neither a page count nor an encryption flag; false there would claim something nobody could
// read.
TEST(FileMetadataPdf, PagesAttributesAndDocKind) {
    TempFolder folder;
    const QString pdf = makePdf(folder.file("paper.PDF"), 3, "Field Notes");
    const FileMetadataSnapshot asDoc = Extractor::extract(pdf, FileKind::doc);
    EXPECT_EQ(asDoc.kind, FileKind::doc);
    EXPECT_EQ(asDoc.fileExtension, "pdf");
    EXPECT_EQ(asDoc.pageCount, 3);
    EXPECT_EQ(asDoc.isEncrypted, false);
    EXPECT_EQ(asDoc.pdfTitle, "Field Notes");
    EXPECT_EQ(asDoc.pdfCreator, "Fixture Maker");
    EXPECT_EQ(asDoc.lineCount, std::nullopt);
    EXPECT_EQ(asDoc.encoding, std::nullopt);
    EXPECT_TRUE(asDoc.specsSummary().endsWith(QString::fromUtf8(" \u00B7 3 pages")));

    const FileMetadataSnapshot bad = Extractor::extract(folder.write("fake.pdf", "%PDF-1.4 nothing"), FileKind::pdf);
    EXPECT_EQ(bad.pageCount, std::nullopt);
    EXPECT_EQ(bad.isEncrypted, std::nullopt);
    extractDamagedCopies(folder, pdf, FileKind::pdf);
}

TEST(FileMetadataPdf, LockedDocumentsAreEncryptedWithoutPages) {
    TempFolder folder;
    const QString pdf = makePdf(folder.file("open.pdf"), 2, "Secret Plans");
    const QString locked = folder.file("locked.pdf");
    ASSERT_TRUE(Fixtures::encryptPdf(pdf, locked, QStringLiteral("u")));
    const FileMetadataSnapshot snapshot = Extractor::extract(locked, FileKind::pdf);
    EXPECT_EQ(snapshot.isEncrypted, true);
    // Accepts an absent count as well as zero; a locked document must just not report its 2 pages.
    EXPECT_EQ(snapshot.pageCount.value_or(0), 0);
    EXPECT_EQ(snapshot.pdfTitle, std::nullopt);  // the info dictionary is encrypted too
}

TEST(FileMetadataMedia, AudioStreams) {
    TempFolder folder;
    const QString flac = MediaFixtures::tone(folder.file("tone.flac"), 2.0, {}, 44100);
    ASSERT_FALSE(flac.isEmpty());
    const FileMetadataSnapshot snapshot = Extractor::extract(flac, FileKind::audio);
    ASSERT_TRUE(snapshot.durationSeconds);
    // Encoded audio may run slightly longer or shorter than asked for, so the length is compared
    // within 0.05 seconds.
    EXPECT_NEAR(*snapshot.durationSeconds, 2.0, 0.05);
    EXPECT_EQ(snapshot.formattedDuration, "0:02");
    EXPECT_EQ(snapshot.audioCodec, "FLAC");
    EXPECT_EQ(snapshot.audioChannels, 1);
    EXPECT_EQ(snapshot.audioSampleRate, 44100.0);
    EXPECT_TRUE(snapshot.audioBitrate.has_value());
    EXPECT_EQ(snapshot.pixelWidth, std::nullopt);

    const QString m4a = MediaFixtures::tone(folder.file("tone.m4a"), 1.0, {}, 48000, {"-c:a", "aac"});
    ASSERT_FALSE(m4a.isEmpty());
    EXPECT_EQ(Extractor::extract(m4a, FileKind::audio).audioCodec, "AAC");
    const QString wav = MediaFixtures::tone(folder.file("tone.wav"), 1.0, {}, 8000);
    EXPECT_EQ(Extractor::extract(wav, FileKind::audio).audioCodec, "Linear PCM");

    // Text under an audio name must leave the duration, its formatted text and the codec absent,
    // not zero or empty.
    const FileMetadataSnapshot text = Extractor::extract(folder.write("song.mp3", "not audio"), FileKind::audio);
    EXPECT_EQ(text.durationSeconds, std::nullopt);
    EXPECT_EQ(text.formattedDuration, std::nullopt);
    EXPECT_EQ(text.audioCodec, std::nullopt);
    extractDamagedCopies(folder, flac, FileKind::audio);
    extractDamagedCopies(folder, m4a, FileKind::audio);
}

TEST(FileMetadataMedia, VideoStreams) {
    TempFolder folder;
    const QString withSound = MediaFixtures::video(folder.file("clip.mp4"), 1.0, true, "320x240", 25);
    ASSERT_FALSE(withSound.isEmpty());
    const FileMetadataSnapshot snapshot = Extractor::extract(withSound, FileKind::video);
    EXPECT_EQ(snapshot.pixelWidth, 320);
    EXPECT_EQ(snapshot.pixelHeight, 240);
    EXPECT_EQ(snapshot.aspectRatioString, "4:3");
    // Megapixels are given for pictures but not for video, even though width and height are known.
    // The audio bitrate below is absent in the same way, although the sound track's codec is
    // reported.
    EXPECT_EQ(snapshot.megapixelsString, std::nullopt);
    EXPECT_EQ(snapshot.videoCodec, "MPEG-4");
    EXPECT_EQ(snapshot.frameRate, 25.0);
    EXPECT_TRUE(snapshot.videoBitrate.has_value());
    EXPECT_EQ(snapshot.audioCodec, "AAC");
    EXPECT_EQ(snapshot.audioBitrate, std::nullopt);
    EXPECT_TRUE(snapshot.specsSummary().contains(QString::fromUtf8("320\u00D7240 \u00B7 MPEG-4 \u00B7 25.00 fps")));

    const QString silent = MediaFixtures::video(folder.file("silent.mkv"), 1.0, false, "160x90", 10);
    ASSERT_FALSE(silent.isEmpty());
    const FileMetadataSnapshot mute = Extractor::extract(silent, FileKind::video);
    EXPECT_EQ(mute.aspectRatioString, "16:9");
    // A video without a sound track leaves all three audio fields absent, so a reader can tell "no
    // sound" from a track with odd values.
    EXPECT_EQ(mute.audioCodec, std::nullopt);
    EXPECT_EQ(mute.audioChannels, std::nullopt);
    EXPECT_EQ(mute.audioSampleRate, std::nullopt);
    extractDamagedCopies(folder, withSound, FileKind::video);
}

TEST(FileMetadataContentDate, TheFilesOwnEmbeddedDate) {
    TempFolder folder;
    const QString photo = folder.file("photo.jpg");
    ASSERT_TRUE(MediaFixtures::picture(400, 300, QColor(20, 120, 200)).save(photo, "JPG", 85));
    writeCameraExif(photo);  // taken 2023:07:14 18:02:55, the camera's local time
    // The camera's date carries no time zone, so it is taken as local time. The expected value is
    // built in local time too, which keeps the test right in whatever zone it runs.
    EXPECT_EQ(Extractor::extract(photo, FileKind::image).contentCreationDate,
              double(QDateTime(QDate(2023, 7, 14), QTime(18, 2, 55)).toSecsSinceEpoch()));

    // The PDF writer stamps the present moment; the stamp is set to a known
    // one of the same length, so the cross-reference offsets stay right.
    QFile written(makePdf(folder.file("dated.pdf"), 1, "Dated"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    QByteArray bytes = written.readAll();
    written.close();
    const qsizetype at = bytes.indexOf("/CreationDate (D:");
    // Without this check a missing stamp would leave the position at -1, and the replacement below
    // would land in the wrong place.
    ASSERT_GE(at, 0);
    // The searched text is 17 characters long, so the digits begin right behind it, and the 14
    // replaced are year, month, day, hour, minute and second.
    bytes.replace(at + 17, 14, "20190203120000");
    const QString pdf = folder.write("stamped.pdf", bytes);
    const std::optional<double> created = Extractor::extract(pdf, FileKind::pdf).contentCreationDate;
    ASSERT_TRUE(created);
    // A zone offset may follow the digits that were replaced, so just the day is compared. Noon
    // stays on 3 February in UTC for offsets of up to 11 hours either way.
    EXPECT_EQ(QDateTime::fromSecsSinceEpoch(qint64(*created), QTimeZone::utc()).date(), QDate(2019, 2, 3));

    const QString song = MediaFixtures::tone(folder.file("tone.m4a"), 1.0, {"creation_time=2021-03-04T05:06:07Z"});
    ASSERT_FALSE(song.isEmpty());
    EXPECT_EQ(Extractor::extract(song, FileKind::audio).contentCreationDate,
              double(QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7), QTimeZone::utc()).toSecsSinceEpoch()));

    // Without an embedded date there is none.
    EXPECT_EQ(Extractor::extract(folder.write("plain.txt", "x"), FileKind::doc).contentCreationDate, std::nullopt);
    const QString bare = MediaFixtures::tone(folder.file("bare.flac"), 1.0);
    EXPECT_EQ(Extractor::extract(bare, FileKind::audio).contentCreationDate, std::nullopt);
}

TEST(FileMetadataProvenance, WhereFromsFromExtendedAttributes) {
    TempFolder folder;
    const QString plain = folder.write("plain.txt", "x");
    const FileMetadataSnapshot none = Extractor::extract(plain, FileKind::doc);
    // A file without origin attributes has absent provenance, which is not the same as an empty
    // list.
    EXPECT_EQ(none.whereFroms, std::nullopt);
    EXPECT_EQ(none.provenanceDomains, std::nullopt);
    EXPECT_EQ(none.downloadApp, std::nullopt);
    EXPECT_EQ(none.contentCreationDate, std::nullopt);

    const QString downloaded = folder.write("download.txt", "y");
    const QByteArray url = "https://www.example.org/files/download.txt";
    // Some file systems refuse user attributes. The test is then skipped, after the checks on the
    // plain file have already run.
    if (::setxattr(downloaded.toUtf8().constData(), "user.xdg.origin.url", url.constData(), url.size(), 0) != 0)
        GTEST_SKIP() << "no user extended attributes on this file system";
    const FileMetadataSnapshot snapshot = Extractor::extract(downloaded, FileKind::doc);
    EXPECT_EQ(snapshot.whereFroms, QStringList{QString::fromUtf8(url)});
    EXPECT_EQ(snapshot.provenanceDomains, QStringList{"example.org"});
}

TEST(FileMetadataHash, Sha256OfFiles) {
    TempFolder folder;
    EXPECT_EQ(Extractor::computeSHA256(folder.write("empty", "")),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Extractor::computeSHA256(folder.write("abc", "abc")),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // Spans several 1 MiB reads.
    const QByteArray big(3 * 1024 * 1024 + 17, 'a');
    // The expected digest is computed over the whole buffer at once, so it shows that feeding the
    // file in pieces changes nothing. The 17 extra bytes make the last piece a short one.
    EXPECT_EQ(Extractor::computeSHA256(folder.write("big", big)),
              QString::fromLatin1(QCryptographicHash::hash(big, QCryptographicHash::Sha256).toHex()));
    // Unlike extract(), hashing has no way to report a partial result, so failure to read is
    // thrown.
    EXPECT_THROW(Extractor::computeSHA256(folder.file("missing")), TallowmereError);
    EXPECT_THROW(Extractor::computeSHA256(folder.path()), TallowmereError);  // a folder fails to read
}

TEST(FileMetadataSpecialFiles, FifosAreNeverOpened) {
    TempFolder folder;
    const QString fifo = folder.file("pipe.txt");
    ASSERT_EQ(::mkfifo(fifo.toUtf8().constData(), 0600), 0);
    // Opening a FIFO for reading waits for a writer; none of these may open it.
    for (FileKind kind : allFileKinds) {
        const FileMetadataSnapshot snapshot = Extractor::extract(fifo, kind);
        EXPECT_EQ(snapshot.lineCount, std::nullopt);
        EXPECT_EQ(snapshot.pixelWidth, std::nullopt);
        // The mode can be had without opening the pipe, so it is still reported.
        EXPECT_EQ(snapshot.posixPermissions, "600");
    }
    EXPECT_THROW(Extractor::computeSHA256(fifo), TallowmereError);
    const FileMetadataSnapshot folderSnapshot = Extractor::extract(folder.path(), FileKind::doc);
    EXPECT_EQ(folderSnapshot.lineCount, std::nullopt);
    // A leading dot marks a hidden file, not an extension, so ".bashrc" has none.
    EXPECT_EQ(Extractor::extract(folder.write(".bashrc", "x\n"), FileKind::code).fileExtension, "");
}
