// Lazy thumbnails of painted cells over a scratch thumbnail service with a
// counting renderer: load keys, icon-only cells, restarts on a new date or
// scale, the card style's memory hit, and superseded loads dropped.
#include "components/ThumbnailSlots.h"

#include "components/Thumbnails.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>

namespace {

bool spin(const std::function<bool()>& condition, int milliseconds = 5000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

struct Service {
    QTemporaryDir dir;
    std::atomic<int> renders{0};
    ThumbnailDiskCache disk{dir.filePath("cache")};
    ThumbnailWorker worker{[this](const QString& path, int bucket, const std::atomic<bool>&) {
        ++renders;
        if (path.endsWith(".none"))
            return QImage();
        QImage image(bucket, bucket / 2, QImage::Format_RGB32);
        image.fill(path.contains("red") ? Qt::red : Qt::blue);
        return image;
    }};
    Thumbnails thumbnails{disk, worker, [](const QString&) { return false; }};

    QString file(const QString& name) {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write("data");
        return f.fileName();
    }
};

} // namespace

TEST(ThumbnailSlots, ListKeyText) {
    const ThumbnailRequest request{QStringLiteral("/a/b.png"), 34, 2, false, std::nullopt};
    EXPECT_EQ(request.listKey(), "/a/b.png-34.0-2.0-false-0.0");
    const ThumbnailRequest dated{QStringLiteral("/a/b.png"), 34, 1, true, 1700000000.5};
    EXPECT_EQ(dated.listKey(), "/a/b.png-34.0-1.0-true-1700000000.5");
}

TEST(ThumbnailSlots, ListStyleLoadsRestartsAndNeverLoadsIconOnly) {
    Service service;
    QStringList changed;
    ThumbnailSlots slots(ThumbnailSlots::Style::list, [&](const QString& id) { changed.append(id); },
                         &service.thumbnails);
    const QString blue = service.file("blue.png");

    // Icon-only cells never ask the service.
    EXPECT_TRUE(slots.picture("code", {blue, 34, 1, true, std::nullopt}).isNull());
    EXPECT_EQ(slots.loadsStarted(), 0);

    // First paint: nothing in memory yet; the load arrives and repaints.
    EXPECT_TRUE(slots.picture("row", {blue, 34, 1, false, 10.0}).isNull());
    ASSERT_TRUE(spin([&] { return changed.contains("row"); }));
    const QImage shown = slots.picture("row", {blue, 34, 1, false, 10.0});
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(slots.loadsStarted(), 1);

    // The same key paints again without a load; a new date or scale restarts.
    (void)slots.picture("row", {blue, 34, 1, false, 10.0});
    EXPECT_EQ(slots.loadsStarted(), 1);
    (void)slots.picture("row", {blue, 34, 1, false, 11.0});
    EXPECT_EQ(slots.loadsStarted(), 2);
    (void)slots.picture("row", {blue, 34, 2, false, 11.0});
    EXPECT_EQ(slots.loadsStarted(), 3);
}

TEST(ThumbnailSlots, ReusedCellNeverShowsThePreviousFile) {
    Service service;
    int changes = 0;
    ThumbnailSlots slots(ThumbnailSlots::Style::list, [&](const QString&) { ++changes; }, &service.thumbnails);
    const QString blue = service.file("blue.png");
    const QString red = service.file("red.png");
    (void)slots.picture("cell", {blue, 34, 1, false, std::nullopt});
    ASSERT_TRUE(spin([&] { return changes == 1; }));
    ASSERT_FALSE(slots.picture("cell", {blue, 34, 1, false, std::nullopt}).isNull());

    // The cell now shows another file: not the blue picture, the red one
    // once it loads; the blue one is never shown again for this cell.
    const QImage meanwhile = slots.picture("cell", {red, 34, 1, false, std::nullopt});
    EXPECT_TRUE(meanwhile.isNull());
    ASSERT_TRUE(spin([&] { return changes == 2; }));
    EXPECT_EQ(slots.picture("cell", {red, 34, 1, false, std::nullopt}).pixelColor(0, 0), QColor(Qt::red));

    // A file without a thumbnail ends with the icon.
    const QString none = service.file("empty.none");
    (void)slots.picture("cell", {none, 34, 1, false, std::nullopt});
    ASSERT_TRUE(spin([&] { return changes == 3; }));
    EXPECT_TRUE(slots.picture("cell", {none, 34, 1, false, std::nullopt}).isNull());
}

TEST(ThumbnailSlots, CardStyleEndsAtAMemoryHitAndDropsGoneCells) {
    Service service;
    int changes = 0;
    ThumbnailSlots slots(ThumbnailSlots::Style::card, [&](const QString&) { ++changes; }, &service.thumbnails);
    const QString blue = service.file("blue.png");
    (void)slots.picture("card", {blue, 400, 1, false, std::nullopt});
    ASSERT_TRUE(spin([&] { return changes == 1; }));
    EXPECT_EQ(slots.loadsStarted(), 1);
    // Zooming (another size) keeps the held picture and starts no load.
    EXPECT_FALSE(slots.picture("card", {blue, 200, 1, false, std::nullopt}).isNull());
    EXPECT_EQ(slots.loadsStarted(), 1);
    // A second card of a file already in memory: no load at all.
    EXPECT_FALSE(slots.picture("other", {blue, 400, 1, false, std::nullopt}).isNull());
    EXPECT_EQ(slots.loadsStarted(), 1);

    // A card that goes away while its load runs never reports.
    const QString red = service.file("red.png");
    (void)slots.picture("gone", {red, 400, 1, false, std::nullopt});
    slots.keepOnly({QStringLiteral("card")});
    bool idle = false;
    service.thumbnails.whenIdle(5, [&] { idle = true; });
    ASSERT_TRUE(spin([&] { return idle; }));
    EXPECT_EQ(changes, 1);
}
