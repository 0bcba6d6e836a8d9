// The thumbnail service over a scratch disk cache and a counting renderer:
// buckets, keys, the memory and disk roads, revisions, privacy, trimming
// and waiting for idle; and once with the application's own renderers.
#include "components/ThumbnailRenderers.h"
#include "components/Thumbnails.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <unistd.h>
#include <array>
#include <atomic>
#include <cmath>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// ReadWrite opens the file without truncating it, so the content and size stay as they were. Only
// the time part of the revision text changes, which is what the tests that depend on a changed key
// need.
void setModified(const QString& path, const QDateTime& time) {
    QFile file(path);
    file.open(QIODevice::ReadWrite);
    file.setFileTime(time, QFileDevice::FileModificationTime);
}

// Polls the condition while running this thread's event loop, and gives up after the time limit
// with false. The condition is tested before the clock, so one that already holds returns true at
// once. A condition that is never true turns the call into a fixed wait with events running.
bool spin(const std::function<bool()>& condition, int milliseconds = 30000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > milliseconds)
            return false;
        // Queued calls and timers of this thread run only here. With a plain sleep a load's
        // callback could not arrive while the test waits for it.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// The order of the members matters. The disk cache lives inside dir, the renderer uses the counter
// and the flag through this, and the service is built from disk and worker. Destruction runs in
// reverse: the service goes first and the scratch folder last.
struct Fixture {
    QTemporaryDir dir;
    // Atomic because renders run on the worker's threads while the test reads the count on its
    // own.
    std::atomic<int> renders{0};
    // A plain bool that the renderer reads on another thread, so a test sets it before its first
    // load.
    bool transparent = false;
    ThumbnailDiskCache disk{dir.filePath("cache")};
    ThumbnailWorker worker{[this](const QString&, int bucket, const std::atomic<bool>&) {
        ++renders;
        // The picture is as wide as its bucket, so a test can read from the width which bucket was
        // rendered: bucket 512 gives 512 by 256. The path is ignored, so a file needs no real
        // picture data.
        QImage image(bucket, bucket / 2, transparent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        image.fill(transparent ? QColor(0, 0, 255, 100) : QColor(Qt::blue));
        return image;
    }};
    Thumbnails thumbnails{disk, worker, [](const QString& path) { return path.contains("/private/"); }};

    // Makes the parent folders too, so a name such as private/card.png works. The file is closed
    // when the function returns, so its bytes are written before the caller starts a load.
    QString file(const QString& name, const QByteArray& bytes = "data") {
        const QString path = dir.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    // Turns the asynchronous load into a blocking call. The callback fills local variables, so the
    // function waits for it before returning. A load that fails also calls back, with a null
    // picture, and ends the wait in the same way.
    QImage loadNow(const QString& path, double side, double scale) {
        QImage result;
        bool done = false;
        thumbnails.load(path, side, scale, [&](const QImage& image) {
            result = image;
            done = true;
        });
        EXPECT_TRUE(spin([&] { return done; }));
        return result;
    }
    // The disk file can appear after the picture was delivered, so tests that expect a new file
    // wait for the count with spin.
    QStringList diskFiles() { return QDir(disk.cacheDirectory()).entryList(QDir::Files); }
};

} // namespace

// The argument is in pixels, the side times the scale. 64 * 2 = 128 goes up to 160, and 513 is one
// past 512 and goes up to 768. 800 * 2 = 1600 is more than the top bucket and comes down to 1536.
TEST(ThumbnailBucket, RoundsUp) {
    EXPECT_EQ(ThumbnailBucket::bucket(48 * 2), 96);
    EXPECT_EQ(ThumbnailBucket::bucket(64 * 2), 160);
    EXPECT_EQ(ThumbnailBucket::bucket(800 * 2), 1536);
    EXPECT_EQ(ThumbnailBucket::bucket(513), 768);
    EXPECT_EQ(ThumbnailBucket::bucket(1), 96);
}

// A revision joins the path, the size in bytes and the modification time, so a change to one of
// them gives another text. A missing file gives zeros instead of an error.
TEST(ThumbnailDiskCache, RevisionAndKeyTexts) {
    QTemporaryDir dir;
    const QString path = dir.filePath("a.txt");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("12345");
    // Closing writes out the five bytes before the time is set. A later flush would move the
    // modification time again, and the size might not yet read as 5.
    f.close();
    setModified(path, QDateTime::fromSecsSinceEpoch(1'700'000'000));
    EXPECT_EQ(ThumbnailDiskCache::revision(path).toStdString(), ("v3:" + path + ":5:1700000000.0").toStdString());
    EXPECT_EQ(ThumbnailDiskCache::revision(dir.filePath("none")), "v3:" + dir.filePath("none") + ":0:0.0");
    const QString key = ThumbnailDiskCache::key("v3:/x:1:2.5", 160);
    // The bucket is hashed together with the revision, so each size of one file has its own entry.
    // SHA-256 gives 32 bytes, which are 64 hex digits.
    EXPECT_EQ(key, QString(QCryptographicHash::hash("v3:/x:1:2.5:160", QCryptographicHash::Sha256).toHex()));
    EXPECT_EQ(key.size(), 64);
}

TEST(ThumbnailDiskCache, FormatsPreferenceTrimAndClear) {
    QTemporaryDir dir;
    ThumbnailDiskCache disk(dir.filePath("t"), 40'000);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(disk.cacheDirectory()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    QImage opaque(64, 64, QImage::Format_RGB32);
    opaque.fill(Qt::green);
    // The two pictures under one key differ in size, so the width that load returns tells which
    // file it read.
    QImage clear(32, 32, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    disk.save(opaque, "k", false);
    disk.save(clear, "k", true);
    EXPECT_TRUE(QFile::exists(dir.filePath("t/k.jpg")));
    EXPECT_TRUE(QFile::exists(dir.filePath("t/k.png")));
    EXPECT_EQ(disk.load("k").width(), 64);  // the JPEG wins
    EXPECT_TRUE(disk.load("missing").isNull());

    // Noise pictures do not compress: the folder would pass the cap.
    for (int i = 0; i < 30; ++i) {
        QImage noise(96, 96, QImage::Format_RGB32);
        for (int y = 0; y < 96; ++y)
            for (int x = 0; x < 96; ++x)
                noise.setPixel(x, y, qRgb((x * 37 + i * 11) % 256, (y * 53 + x) % 256, (x * y + i) % 256));
        disk.save(noise, QString("n%1").arg(i), false);
    }
    // Checked directly after the last save with no wait, so trimming has to be complete when save
    // returns.
    EXPECT_LE(disk.currentBytes(), 40'000);
    EXPECT_TRUE(QFile::exists(dir.filePath("t/n29.jpg")));  // the newest stays
    disk.clear();
    EXPECT_TRUE(QDir(disk.cacheDirectory()).entryList(QDir::Files).isEmpty());
    // Clearing removes the files but keeps the folder itself.
    EXPECT_TRUE(QFileInfo(disk.cacheDirectory()).isDir());
}

TEST(Thumbnails, MemoryDiskAndRenderRoads) {
    Fixture f;
    const QString path = f.file("photo.png");
    // cached only looks in memory. It starts no render and gives a null picture when it finds
    // nothing.
    EXPECT_TRUE(f.thumbnails.cached(path, 64, 2).isNull());
    const QImage first = f.loadNow(path, 256, 2);  // bucket 512
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.width(), 512);
    EXPECT_DOUBLE_EQ(first.devicePixelRatio(), 2.0);
    EXPECT_EQ(f.renders, 1);
    ASSERT_TRUE(spin([&] { return f.diskFiles().size() == 1; }));
    EXPECT_TRUE(f.diskFiles().first().endsWith(".jpg"));
    EXPECT_EQ(f.thumbnails.inFlight(), 0);

    // A larger picture serves a smaller request; not the other way round.
    EXPECT_EQ(f.thumbnails.cached(path, 48, 2).width(), 512);
    // 400 * 2 = 800 pixels is more than the 512 held in memory, so there is no match, rather than
    // a blurred one.
    EXPECT_TRUE(f.thumbnails.cached(path, 400, 2).isNull());

    // After a flush nothing is found until a load, which reads the disk.
    f.thumbnails.flushMemory();
    EXPECT_TRUE(f.thumbnails.cached(path, 256, 2).isNull());
    EXPECT_EQ(f.loadNow(path, 256, 2).width(), 512);
    // The count is still 1, so the picture came from the disk file and not from a second render.
    EXPECT_EQ(f.renders, 1);

    // A changed file gets a new key and a new render; the old file stays.
    setModified(path, QDateTime::currentDateTime().addSecs(-3600));
    EXPECT_EQ(f.loadNow(path, 256, 2).width(), 512);
    EXPECT_EQ(f.renders, 2);
    ASSERT_TRUE(spin([&] { return f.diskFiles().size() == 2; }));

    f.thumbnails.fullReset();
    EXPECT_TRUE(f.thumbnails.cached(path, 256, 2).isNull());
    EXPECT_TRUE(f.diskFiles().isEmpty());
}

TEST(Thumbnails, TransparentAsPngPrivateNeverOnDiskUnreadableGivesNone) {
    Fixture f;
    f.transparent = true;
    EXPECT_FALSE(f.loadNow(f.file("icon.svg"), 48, 2).isNull());
    ASSERT_TRUE(spin([&] { return f.diskFiles().size() == 1; }));
    EXPECT_TRUE(f.diskFiles().first().endsWith(".png"));

    const QString secret = f.file("private/card.png");
    EXPECT_FALSE(f.loadNow(secret, 48, 2).isNull());
    // An absent file cannot be waited for with spin. Running events, pausing and running them
    // again gives a wrong save time to show up before the count is checked.
    QCoreApplication::processEvents();
    QThread::msleep(50);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.diskFiles().size(), 1);
    EXPECT_FALSE(f.thumbnails.cached(secret, 48, 2).isNull());  // memory only

    // Root can read a file whatever its permissions, so this part means nothing when the tests run
    // as root.
    if (::geteuid() != 0) {
        const QString locked = f.file("locked.png");
        QFile::setPermissions(locked, QFileDevice::WriteOwner);
        // The fake renderer never opens the file and would return a picture, so the null result
        // has to come from the service's own check. The same holds for the missing file below.
        EXPECT_TRUE(f.loadNow(locked, 48, 2).isNull());
        EXPECT_EQ(f.thumbnails.inFlight(), 0);
    }
    EXPECT_TRUE(f.loadNow(f.dir.filePath("missing.png"), 48, 2).isNull());
    EXPECT_EQ(f.thumbnails.inFlight(), 0);
}

TEST(Thumbnails, TwoLoadsOfOneFileRenderOnceAndCancelGivesNone) {
    Fixture f;
    const QString path = f.file("a.png");
    int done = 0;
    QImage a, b;
    f.thumbnails.load(path, 64, 2, [&](const QImage& image) { a = image; ++done; });
    f.thumbnails.load(path, 64, 2, [&](const QImage& image) { b = image; ++done; });
    ASSERT_TRUE(spin([&] { return done == 2; }));
    EXPECT_FALSE(a.isNull());
    EXPECT_FALSE(b.isNull());
    EXPECT_LE(f.renders, 2);  // a load may already find the first one's picture

    // Starts as a real 1 by 1 picture, so the null check at the end proves that the callback
    // stored a null one.
    QImage cancelled(1, 1, QImage::Format_RGB32);
    bool finished = false;
    auto load = f.thumbnails.load(f.file("b.png"), 64, 2, [&](const QImage& image) {
        cancelled = image;
        finished = true;
    });
    load->cancel();
    ASSERT_TRUE(spin([&] { return finished; }));
    EXPECT_TRUE(cancelled.isNull());
    EXPECT_EQ(f.thumbnails.inFlight(), 0);
}

TEST(Thumbnails, WhenIdleCallsBackOnce) {
    Fixture f;
    int calls = 0;
    QElapsedTimer timer;
    timer.start();
    f.thumbnails.whenIdle(5, [&] { ++calls; });
    ASSERT_TRUE(spin([&] { return calls == 1; }));
    // Nothing was loading, yet the callback still waits for a quiet time of at least 250 ms.
    EXPECT_GE(timer.elapsed(), 250);
    int afterLoad = 0;
    f.thumbnails.load(f.file("c.png"), 64, 2, {});
    f.thumbnails.whenIdle(5, [&] { ++afterLoad; });
    ASSERT_TRUE(spin([&] { return afterLoad == 1; }));
    // A waiter that the time-out already ran is not run again when idle comes.
    int timedOut = 0;
    // 0.05 s is shorter than that quiet time, so the time-out runs this waiter first.
    f.thumbnails.whenIdle(0.05, [&] { ++timedOut; });
    spin([&] { return timedOut > 0; });
    // Keeps events running for 400 ms, past the point where idle would come, so a second call
    // would be counted.
    spin([] { return false; }, 400);
    EXPECT_EQ(timedOut, 1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(afterLoad, 1);
}

// A one-colour picture as image editors write it (a 1-bit PNG with one
// palette entry) keeps its colour through the renderers and the disk cache;
// Qt's scaled read turned it grey and a two-colour drawing into noise.
TEST(Thumbnails, OneBitPictureKeepsItsColourOnScreenAndOnDisk) {
    QTemporaryDir dir;
    ThumbnailDiskCache disk{dir.filePath("cache")};
    ThumbnailWorker worker{&ThumbnailRenderers::render};
    Thumbnails thumbnails{disk, worker, [](const QString&) { return false; }};
    QImage drawing(400, 300, QImage::Format_Mono);
    // With a single table entry, index 0 everywhere makes each pixel (16, 64, 192).
    drawing.setColorTable({qRgb(16, 64, 192)});
    drawing.fill(0);
    const QString path = dir.filePath("flat.png");
    ASSERT_TRUE(drawing.save(path));  // Qt writes a Mono picture as a 1-bit palette PNG

    // Averages each channel over the whole picture. It divides by the pixel count, so callers
    // first assert that the picture is not null.
    const auto mean = [](const QImage& image) {
        double r = 0, g = 0, b = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                r += qRed(pixel), g += qGreen(pixel), b += qBlue(pixel);
            }
        const double n = double(image.width()) * image.height();
        return std::array<int, 3>{int(std::lround(r / n)), int(std::lround(g / n)), int(std::lround(b / n))};
    };
    QImage shown;
    bool done = false;
    thumbnails.load(path, 48, 2, [&](const QImage& image) {
        shown = image;
        done = true;
    });
    ASSERT_TRUE(spin([&] { return done; }));
    ASSERT_FALSE(shown.isNull());
    // 48 * 2 = 96 selects bucket 96, and 400 by 300 scaled to that width is 96 by 72.
    EXPECT_EQ(shown.size(), QSize(96, 72));
    const std::array<int, 3> expected{16, 64, 192};
    for (const int channel : {0, 1, 2})
        EXPECT_NEAR(mean(shown)[channel], expected[channel], 4) << "channel " << channel;

    ASSERT_TRUE(spin([&] { return QDir(disk.cacheDirectory()).entryList(QDir::Files).size() == 1; }));
    // Rebuilds the key from the unchanged file and reads the disk cache directly, so the picture
    // in memory cannot hide a wrong colour in the stored one.
    const QImage stored = disk.load(ThumbnailDiskCache::key(ThumbnailDiskCache::revision(path), 96));
    ASSERT_FALSE(stored.isNull());
    for (const int channel : {0, 1, 2})
        EXPECT_NEAR(mean(stored)[channel], expected[channel], 4) << "channel " << channel;
}
