// Search by picture in the browsing window model, on the scripted engine with
// plain chip pictures: the preparation by kind of file (real videos made by
// ffmpeg, PDFs made by QPdfWriter, text files), stale preparations, clearing,
// and the bounded document read shared with the search panel.
#include "panel/PanelFakes.h"
#include "searchstate/SearchModel.h"

#include "components/QueryImagePictures.h"
#include "components/QueryImageSource.h"
#include "extract/MediaFixtures.h"
#include "Platform/UserDefaults.h"
#include "Platform/TempFolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {
using Kind = FakeEngine::Kind;
using Source = QueryImageSource;

// Runs the event loop until `done` holds; generous for a loaded machine.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 60000)
{
    // The condition is tested before the time, so one that already holds returns at once and runs
    // no events. On timeout the result is false and the caller decides whether that is a failure.
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs) return false;
        // Work finished on other threads reaches the model through this thread's event loop;
        // sleeping alone would never deliver it.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

// Each call makes a new image with its own cacheKey, even for equal size and colour. The tests use
// that key to tell which picture the chip shows.
QImage solid(int width, int height, QColor color)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

QString writeFile(const QString& path, const QByteArray& bytes)
{
    // The file is closed and flushed when this object goes out of scope, so the returned path can
    // be read at once. EXPECT is used because ASSERT does not compile in a function that returns a
    // value.
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

QString writePdf(const QString& path, const QString& text)
{
    QPdfWriter writer(path);
    QPainter painter(&writer);
    // Without text the page is still written, which gives a valid PDF with nothing to extract,
    // like a scanned sheet.
    if (!text.isEmpty()) {
        QFont font = painter.font();
        font.setPointSize(4);
        painter.setFont(font);
        painter.drawText(QRect(0, 0, writer.width(), writer.height()), Qt::TextWordWrap, text);
    }
    // Ends the painting, and with it the document, before the path is handed back for reading.
    painter.end();
    return path;
}

FakeEngine::Vector vec(float value)
{
    // Four equal numbers, so vectors made from different values never compare equal and a test can
    // tell whose answer arrived.
    return FakeEngine::Vector{std::vector<float>(4, value), QStringLiteral("fake")};
}

// Puts a real model on a scripted engine whose vector requests stay open until a test answers
// them. That lets a test answer in any order, or clear the picture while a request is pending.
class SearchModelImage : public ::testing::Test {
protected:
    SearchModelImage() : defaults(QStringLiteral("studio"), dir.path()), model(engine, clock, defaults)
    {
        // Without this the engine would answer by itself and there would be no open request to
        // hold back.
        engine.autoVectors = false;
        pictures.fileIcon = [this](const QString&) { return icon; };
        // Calls back at once, so no test has to wait for a thumbnail; any delay in showing it
        // comes from the model.
        pictures.loadThumbnail = [this](const QString&, QueryImagePictures::Done done) { done(loaded); };
        // The still is taken for real, so the video test covers the path through ffmpeg.
        pictures.videoStill = QueryImagePictures::live().videoStill;
        model.setQueryImagePictures(pictures);
    }

    QString path(const QString& name) const { return dir.file(name); }
    // The only open request of `kind`; fails the test when there is none.
    int open(Kind kind)
    {
        for (int i : engine.indexes(kind))
            if (!engine.calls[i].answered) return i;
        ADD_FAILURE() << "no open request";
        return -1;
    }
    // Asks without recording a failure, unlike open(), so it can be polled and can also show that
    // a request is absent.
    bool hasOpen(Kind kind) const
    {
        for (int i : engine.indexes(kind))
            if (!engine.calls[i].answered) return true;
        return false;
    }
    // Needed wherever background work, such as reading a document or encoding a picture, comes
    // before the request.
    bool waitFor(Kind kind) { return waitUntil([&] { return hasOpen(kind); }); }

    // The order of these members matters: the model is built from the engine, clock and defaults,
    // so they must be declared before it, and the defaults need the folder's path.
    TempFolder dir;
    UserDefaults defaults;
    FakeEngine engine;
    FakeClock clock;
    SearchModel model;
    QueryImagePictures pictures;
    QImage icon = solid(4, 4, Qt::gray);
    QImage loaded = solid(8, 8, Qt::blue);
};
} // namespace

// The kind depends on the last extension alone, whatever its case: "e.tar.gz" is judged by "gz".
// The stem likewise loses only the last part, so "archive.tar.gz" becomes "archive.tar".
TEST(QueryImageSource, KindByLowerCasedExtension)
{
    const std::vector<std::pair<QString, Source::Kind>> cases = {
        {"/x/a.JPG", Source::Kind::picture}, {"/x/b.MOV", Source::Kind::video}, {"/x/c.webm", Source::Kind::video},
        {"/x/d.Pdf", Source::Kind::pdf},     {"/x/notes", Source::Kind::other}, {"/x/e.tar.gz", Source::Kind::other},
        {"/x/f.heic", Source::Kind::picture},
    };
    for (const auto& [path, kind] : cases) EXPECT_EQ(Source::kindOf(path), kind) << path.toStdString();
    EXPECT_EQ(Source::fileNameStem("/x/notes.txt"), "notes");
    EXPECT_EQ(Source::fileNameStem("/x/archive.tar.gz"), "archive.tar");
}

TEST(QueryImageSource, DocumentTextIsTrimmedBoundedAndSafe)
{
    TempFolder dir;
    // Blanks are trimmed before the cut. If the cut came first, the four leading ones would use up
    // part of the 1000 characters and fewer than 1000 letters would be left.
    const QString long3000 = writeFile(dir.file("long.txt"), "\n\n  " + QByteArray(3000, 'a') + "  \n");
    std::optional<QString> text = Source::documentText(long3000, Source::Kind::other);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, QString(1000, 'a'));

    // A file without usable text gives no value, not an empty string, so the caller can fall back
    // on the file's name.
    EXPECT_FALSE(Source::documentText(writeFile(dir.file("empty.txt"), ""), Source::Kind::other));
    EXPECT_FALSE(Source::documentText(writeFile(dir.file("blank.txt"), " \n\t\r\n"), Source::Kind::other));
    // The bytes ff and fe never occur in UTF-8, so the whole file is refused although most of it
    // is readable.
    EXPECT_FALSE(Source::documentText(writeFile(dir.file("bin.dat"), "ab\xff\xfe cd"), Source::Kind::other));
    EXPECT_FALSE(Source::documentText(dir.file("missing.txt"), Source::Kind::other));
    EXPECT_FALSE(Source::documentText(dir.path(), Source::Kind::other));

    // A pipe would block a plain read until a writer comes; it is skipped.
    const QString fifo = dir.file("pipe.txt");
    // No writer ever opens this pipe, so a reader that did not check the file type first would
    // hang the test here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(Source::documentText(fifo, Source::Kind::other));

    // A big file is read only up to the limit, cut before a character the
    // limit split ("é" is two bytes and straddles it).
    QByteArray big(Source::readLimit - 1, 'b');
    // The first byte of the character is the last one within the limit and the second lies just
    // beyond it. The half must be dropped, or the cut itself would make a good file look like
    // invalid UTF-8.
    big += "\xc3\xa9";
    big += QByteArray(4096, 'c');
    text = Source::documentText(writeFile(dir.file("big.txt"), big), Source::Kind::other);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, QString(1000, 'b'));

    // Characters, not UTF-16 units: a picture character outside the basic
    // plane is never split.
    const QString emoji = QString::fromUtf8("\xf0\x9f\x98\x80");
    QString many;
    for (int i = 0; i < 1200; ++i) many += emoji;
    text = Source::documentText(writeFile(dir.file("emoji.txt"), many.toUtf8()), Source::Kind::other);
    ASSERT_TRUE(text);
    // Each of these characters takes two UTF-16 units, so the limit of 1000 characters shows up as
    // a size of 2000.
    EXPECT_EQ(text->size(), 2000);

    const QString pdf = writePdf(dir.file("doc.pdf"), QStringLiteral("Quarterly tax receipt"));
    text = Source::documentText(pdf, Source::Kind::pdf);
    ASSERT_TRUE(text);
    // Only a part is compared, since text taken from a PDF may carry extra white space.
    EXPECT_TRUE(text->contains("tax receipt")) << text->toStdString();
    EXPECT_FALSE(Source::documentText(writePdf(dir.file("scan.pdf"), QString()), Source::Kind::pdf));
    EXPECT_FALSE(Source::documentText(writeFile(dir.file("broken.pdf"), "not a pdf"), Source::Kind::pdf));
}

// A stored vector makes embedding needless: the index is asked first, and its answer alone takes
// the state from preparing to idle. The picture file is never created.
TEST_F(SearchModelImage, IndexedPictureUsesItsStoredVectorAndTheLoadedChip)
{
    const QString file = path("HOLIDAY.JPG");
    model.setQueryImage(file);
    EXPECT_EQ(model.imageQueryState(), ImageQueryState::preparing);
    EXPECT_EQ(model.queryImageURL(), file);
    ASSERT_TRUE(model.queryImageThumbnail());
    // The generic icon is shown straight away, so the chip is never blank while the vector is
    // being looked up.
    EXPECT_EQ(model.queryImageThumbnail()->cacheKey(), icon.cacheKey());

    engine.answerVector(open(Kind::storedVector), vec(1));
    EXPECT_EQ(model.imageQueryState(), ImageQueryState::idle);
    EXPECT_EQ(model.queryImageVector(), vec(1));
    EXPECT_EQ(model.queryImageThumbnail()->cacheKey(), loaded.cacheKey());
    EXPECT_TRUE(engine.indexes(Kind::embedImage).empty());
    EXPECT_TRUE(engine.indexes(Kind::embedImageData).empty());
}

// Only the chip differs from the picture case: a document keeps its icon although the fake loader
// would have supplied a thumbnail.
TEST_F(SearchModelImage, IndexedDocumentKeepsItsStartChip)
{
    model.setQueryImage(path("report.docx"));
    engine.answerVector(open(Kind::storedVector), vec(2));
    EXPECT_EQ(model.imageQueryState(), ImageQueryState::idle);
    EXPECT_EQ(model.queryImageThumbnail()->cacheKey(), icon.cacheKey());
}

// The engine is given the file's path, not encoded data. An empty answer is the end of the road:
// there is no further fallback, so the state becomes failed.
TEST_F(SearchModelImage, PictureWithoutStoredVectorIsEmbeddedFromTheFile)
{
    const QString file = path("cat.png");
    model.setQueryImage(file);
    engine.answerVector(open(Kind::storedVector), std::nullopt);
    const int embed = open(Kind::embedImage);
    EXPECT_EQ(engine.calls[embed].text, file);
    engine.answerVector(embed, std::nullopt);
    EXPECT_EQ(model.imageQueryState(), ImageQueryState::failed);
    EXPECT_FALSE(model.queryImageVector());
}

// Without a stored vector a document is embedded as text: its own, trimmed and cut to 1000
// characters, or its name without the extension when it has none. One model serves all rows, and
// each row answers its requests, so open() always finds those of the current row.
TEST_F(SearchModelImage, DocumentsAreEmbeddedByTheirTextOrTheirName)
{
    struct Case {
        QString name;
        QByteArray content;  // "%PDF" marks a PDF written with `pdfText`
        QString pdfText;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"long.txt", "  " + QByteArray(3000, 'x'), {}, QString(1000, 'x')},
        {"notes.txt", "", {}, "notes"},
        {"blank.md", "\n \n", {}, "blank"},
        {"scan.pdf", "%PDF", {}, "scan"},
        {"letter.PDF", "%PDF", "Dear landlord", "Dear landlord"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString file = c.content == "%PDF" ? writePdf(path(c.name), c.pdfText) : writeFile(path(c.name), c.content);
        model.setQueryImage(file);
        engine.answerVector(open(Kind::storedVector), std::nullopt);
        // The text is read in the background, so the request appears only after events have run.
        ASSERT_TRUE(waitFor(Kind::embedQuery));
        const int embed = open(Kind::embedQuery);
        EXPECT_TRUE(engine.calls[embed].text.contains(c.expected)) << engine.calls[embed].text.left(80).toStdString();
        // These texts are plain ASCII, so the size in UTF-16 units equals the number of
        // characters.
        EXPECT_LE(engine.calls[embed].text.size(), 1000);
        engine.answerVector(embed, vec(3));
        EXPECT_EQ(model.imageQueryState(), ImageQueryState::idle);
        EXPECT_EQ(model.queryImageVector(), vec(3));
    }
}

TEST_F(SearchModelImage, VideoIsEmbeddedByItsStillAndAudioOnlyFails)
{
    if (QStandardPaths::findExecutable("ffmpeg").isEmpty()) GTEST_SKIP() << "ffmpeg is not installed";
    const QString video = MediaFixtures::video(path("clip.MOV"), 1.5, false, "1280x720");
    ASSERT_FALSE(video.isEmpty());
    model.setQueryImage(video);
    engine.answerVector(open(Kind::storedVector), std::nullopt);
    ASSERT_TRUE(waitFor(Kind::embedImageData));
    ASSERT_TRUE(model.queryImageThumbnail());
    // The 1280x720 video gives a still of half that width and height, so the frame is scaled down
    // with its proportions kept.
    EXPECT_EQ(model.queryImageThumbnail()->size(), QSize(640, 360));
    engine.answerVector(open(Kind::embedImageData), vec(4));
    EXPECT_EQ(model.imageQueryState(), ImageQueryState::idle);
    EXPECT_EQ(model.queryImageVector(), vec(4));

    // Named like a video but holding sound only, so there is no frame to take. The preparation
    // must end as failed, and without a request to embed anything.
    const QString audio = MediaFixtures::tone(path("voice.mp4"), 1.0, {}, 44100, {"-c:a", "aac"});
    ASSERT_FALSE(audio.isEmpty());
    model.setQueryImage(audio);
    engine.answerVector(open(Kind::storedVector), std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return model.imageQueryState() == ImageQueryState::failed; }));
    EXPECT_FALSE(model.queryImageVector());
    EXPECT_FALSE(hasOpen(Kind::embedImageData));
}

// Starting a second preparation does not withdraw the first one's engine request. Its late answer
// has to be recognised as stale and must change neither the vector nor the path, nor announce
// anything.
TEST_F(SearchModelImage, OnlyTheNewestPreparationReachesTheModel)
{
    const QString first = writeFile(path("first.txt"), "first words");
    const QString second = writeFile(path("second.txt"), "second words");
    model.setQueryImage(first);
    model.setQueryImage(second);
    // Taken by index because both requests are open at once and open() would always return the
    // older one.
    const std::vector<int> stored = engine.indexes(Kind::storedVector);
    ASSERT_EQ(stored.size(), 2u);
    const int firstStored = stored[0];
    const int secondStored = stored[1];
    engine.answerVector(secondStored, vec(5));
    EXPECT_EQ(model.queryImageVector(), vec(5));
    // The first preparation ends last and changes nothing.
    std::vector<SearchModel::Field> announced;
    // Connected after the newest answer, so that anything recorded comes from the stale one.
    QObject::connect(&model, &SearchModel::changed, [&](SearchModel::Field field) { announced.push_back(field); });
    engine.answerVector(firstStored, vec(6));
    EXPECT_EQ(model.queryImageVector(), vec(5));
    EXPECT_EQ(model.queryImageURL(), second);
    EXPECT_EQ(model.imageQueryState(), ImageQueryState::idle);
    EXPECT_TRUE(announced.empty());
}

TEST_F(SearchModelImage, ClearDuringAPreparationStaysIdle)
{
    const QString file = writeFile(path("draft.txt"), "draft words");
    model.setQueryImage(file);
    // With no stored vector the model goes on to read the file's text in the background, and the
    // clear below arrives while that work is still under way or its result undelivered.
    engine.answerVector(open(Kind::storedVector), std::nullopt);
    model.clearQueryImage();
    EXPECT_EQ(model.imageQueryState(), ImageQueryState::idle);
    EXPECT_FALSE(model.queryImageURL());
    EXPECT_FALSE(model.queryImageThumbnail());
    // The file's text arrives after the clear: nothing is embedded or shown.
    QCoreApplication::processEvents();
    // Waits for the reader to finish, then runs events once more to deliver its result. Without
    // this the checks could pass merely because the text had not arrived yet.
    waitUntil([] { return QThreadPool::globalInstance()->activeThreadCount() == 0; });
    QCoreApplication::processEvents();
    EXPECT_FALSE(hasOpen(Kind::embedQuery));
    EXPECT_EQ(model.imageQueryState(), ImageQueryState::idle);
    EXPECT_FALSE(model.queryImageVector());
}

// A picture without a file has no index entry to look up, so it goes directly to encoding and
// embedding. When a file comes with it, the stored vector is tried first and saves both steps.
TEST_F(SearchModelImage, PictureInHandIsEncodedOffTheMainThread)
{
    const QImage picture = solid(32, 24, Qt::red);
    model.setQueryImage(picture);
    EXPECT_EQ(model.queryImageThumbnail()->cacheKey(), picture.cacheKey());
    EXPECT_FALSE(model.queryImageURL());
    EXPECT_TRUE(engine.indexes(Kind::storedVector).empty());
    ASSERT_TRUE(waitFor(Kind::embedImageData));
    engine.answerVector(open(Kind::embedImageData), vec(7));
    EXPECT_EQ(model.imageQueryState(), ImageQueryState::idle);

    // With a file whose vector the index holds, nothing is encoded.
    model.setQueryImage(picture, path("crop.png"));
    engine.answerVector(open(Kind::storedVector), vec(8));
    EXPECT_EQ(model.queryImageVector(), vec(8));
    // The single request is the one from the first half of this test.
    EXPECT_EQ(engine.indexes(Kind::embedImageData).size(), 1u);

    // A picture that gives no PNG data and has no file fails.
    model.setQueryImage(QImage());
    // Checked without waiting: an empty picture fails within the call.
    EXPECT_EQ(model.imageQueryState(), ImageQueryState::failed);
}

// Clearing the picture always ends the similarity search, but the folder filter returns only if no
// visible text remains. Otherwise a typed search that was running over everything would suddenly
// narrow to the folder.
TEST_F(SearchModelImage, ClearBringsBackTheFolderScopeOnlyWithoutTypedText)
{
    // The folder is shown with its scope lifted (as a picture search leaves it).
    model.syncingNavigation = true;
    model.setNavSection(StudioNavSection::folder("/work/photos"));
    model.syncingNavigation = false;
    // The scope is lifted after the section is set, leaving the section on the folder with no
    // active folder filter.
    model.setActiveFolder(std::nullopt);
    model.setFolderScopeCleared(true);
    model.setQuery("beach");
    model.setIsSimilaritySearch(true);
    model.clearQueryImage();
    EXPECT_FALSE(model.isSimilaritySearch());
    EXPECT_TRUE(model.folderScopeCleared());
    EXPECT_FALSE(model.activeFolder());

    // Blank text counts as no query, so this clear puts back the folder of the current section.
    model.setQuery(" \t");
    model.clearQueryImage();
    EXPECT_FALSE(model.folderScopeCleared());
    EXPECT_EQ(model.activeFolder(), QString("/work/photos"));
}

// Pictures are compared by identity, not by pixels. The copy shares its cacheKey with the first
// picture and causes no announcement, while a new image with the same pixels has another key and
// causes one.
TEST_F(SearchModelImage, SameChipPictureIsStoredSilently)
{
    const QImage picture = solid(16, 16, Qt::green);
    model.setQueryImageThumbnail(picture);
    int announced = 0;
    QObject::connect(&model, &SearchModel::changed, [&](SearchModel::Field) { ++announced; });
    QImage copy = picture;
    model.setQueryImageThumbnail(copy);
    EXPECT_EQ(announced, 0);
    model.setQueryImageThumbnail(solid(16, 16, Qt::green));
    EXPECT_EQ(announced, 1);
}
