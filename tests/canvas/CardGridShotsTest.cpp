// Draws the canvas feed as the card grid, light and dark: a picture feed
// grouped by modification date and an audio feed; checks that each picture
// holds drawn content and, when TALLOWMERE_SHOTS names a folder, writes
// feed-grouped-<look>.png and feed-audio-<look>.png there for a look by eye.
#include "studio/canvas/CardGridView.h"
#include "studio/canvas/StudioMediaCanvas.h"
#include "components/ApplicationAppearance.h"
#include "components/PlatformFlags.h"
#include "studiowindow/StudioWindowRig.h"

#include "support/TestSupport.h"
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QThreadPool>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// A mono 16-bit PCM WAV file of a fading tone.
void writeTone(const QString& path, double hertz, double seconds)
{
    const int rate = 8'000;
    const int samples = int(rate * seconds);
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + samples * 2);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(samples * 2);
    for (int n = 0; n < samples; ++n) {
        const double envelope = std::abs(std::sin(3.14159 * n / samples * 3));
        out << qint16(12'000 * envelope * std::sin(2 * 3.14159 * hertz * n / rate));
    }
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(data);
}

// `count` files in `folder`: pictures drawn in turning hues, or silent audio
// files, modified over the last months.
std::vector<ResultRow> makeFeed(const QString& folder, int count, FileKind kind, double now)
{
    std::vector<ResultRow> rows;
    for (int i = 0; i < count; ++i) {
        const QString name = kind == FileKind::audio ? QStringLiteral("Take %1.wav").arg(i + 1)
                                                     : QStringLiteral("Harbour %1.png").arg(i + 1);
        const QString path = folder + u'/' + name;
        if (kind == FileKind::image) {
            QImage image(480, 320, QImage::Format_RGB32);
            QPainter painter(&image);
            QLinearGradient fill(0, 0, 480, 320);
            fill.setColorAt(0, QColor::fromHsv((i * 37) % 360, 150, 230));
            fill.setColorAt(1, QColor::fromHsv((i * 37 + 60) % 360, 190, 120));
            painter.fillRect(image.rect(), fill);
            painter.end();
            image.save(path);
        } else {
            writeTone(path, 220.0 * (1 + i % 5), 1.5 + (i % 4) * 0.5);
        }
        ResultRow row = ResultRow::fromFile(path, kind);
        row.modified = now - i * 86'400.0 * 9;
        row.size = 180'000 + i * 7'919;
        rows.push_back(row);
    }
    return rows;
}

void shoot(const char* name, FileKind kind, int count, ItemGroupMode mode)
{
    TempFolder files;
    AppSettings settings;
    settings.roots = {files.path()};
    settings.groupRecentByDate = false;
    StudioWindowRig rig({}, settings);
    SearchModel& search = *rig.search;
    search.setGroupMode(mode);
    search.setGridCardSize(kind == FileKind::audio ? 240 : 180);
    // A kind of the library: its feed comes from the scripted engine, which
    // leaves the rows set here alone.
    search.setNavSection(StudioNavSection::library(kind == FileKind::audio ? ResultGroupKind::audio
                                                                           : ResultGroupKind::images));
    search.setAllRecentRows(makeFeed(files.path(), count, kind, rig.clock.wallTime()));
    search.setIsRecentFetching(false);
    search.setIsRecentLoading(false);
    StudioMediaCanvas canvas(*rig.context);
    canvas.resize(900, 620);
    canvas.show();
    canvas.refresh();
    ASSERT_EQ(canvas.content(), StudioMediaCanvas::Content::grid);
    ASSERT_EQ(canvas.grid()->rowCount(), count);
    search.select(search.sortedRecentRows()[1]);

    const QByteArray outDir = qgetenv("TALLOWMERE_SHOTS");
    for (const auto& [appearance, look] : {std::pair{Appearance::light, "light"}, std::pair{Appearance::dark, "dark"}}) {
        PlatformFlags::shared().setAppearance(appearance);
        ApplicationAppearance::apply(appearance);
        canvas.grab();
        StudioWindowRig::spinUntil([] { return false; }, 800);  // thumbnails arrive
        StudioWindowRig::spinUntil([&] { return distinctColours(canvas.grab().toImage(), 40) >= 40; }, 30'000);
        const QImage shot = canvas.grab().toImage();
        EXPECT_GE(distinctColours(shot, 40), 40) << name << look;
        EXPECT_EQ(canvas.grid()->rowCount(), count) << name << look;
        if (!outDir.isEmpty()) {
            QDir().mkpath(QString::fromLocal8Bit(outDir));
            shot.save(QString::fromLocal8Bit(outDir) + QStringLiteral("/%1-%2.png").arg(QLatin1String(name), look));
        }
    }
    PlatformFlags::shared().setChosenAppearance(std::nullopt);
    ApplicationAppearance::apply(Appearance::light);
    QThreadPool::globalInstance()->waitForDone(10'000);
}

} // namespace

TEST(CardGridShots, GroupedPictureFeed) { shoot("feed-grouped", FileKind::image, 30, ItemGroupMode::dateModified); }

TEST(CardGridShots, AudioFeed) { shoot("feed-audio", FileKind::audio, 14, ItemGroupMode::none); }
