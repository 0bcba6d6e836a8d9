// Draws the file information drawer, light and dark, for a photograph with
// camera data read from the file itself (a JPEG written here, its Exif
// written by the shared test support, and a recorded download address); checks that every
// picture holds drawn content and the cards a photograph brings, and, when
// TALLOWMERE_SHOTS names a folder, writes drawer-photo-<light|dark>.png
// there for a look by eye.
#include "fileinfo/FileInfoDrawer.h"

#include "components/ApplicationAppearance.h"
#include "components/DesignTokens.h"
#include "components/PlatformFlags.h"
#include "fileinfo/FileIdentityCard.h"
#include "panel/PanelTestSupport.h"
#include "support/TestSupport.h"

#include "Platform/FileAttributes.h"

#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QThreadPool>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

QString writePhoto(const TempFolder& folder)
{
    const QString path = folder.file(QStringLiteral("Harbour at dusk.jpg"));
    QImage picture(1600, 1200, QImage::Format_RGB32);
    {
        QPainter painter(&picture);
        QLinearGradient sky(0, 0, 0, 1200);
        sky.setColorAt(0, QColor(60, 90, 160));
        sky.setColorAt(1, QColor(240, 170, 120));
        painter.fillRect(picture.rect(), sky);
        painter.fillRect(QRect(0, 820, 1600, 380), QColor(25, 50, 80));
    }
    if (!picture.save(path, "JPEG", 85)) return {};
    writeCameraExif(path);
    FileAttributes::write(path, "user.xdg.origin.url", QByteArray("https://photos.example.com/harbour/dusk.jpg"));
    return path;
}

TEST(FileInfoDrawerShots, APhotographDrawsInBothAppearances)
{
    TempFolder folder;
    const QString path = writePhoto(folder);
    ASSERT_FALSE(path.isEmpty());
    folder.settleTimes();
    const ResultRow row = ResultRow::fromFile(path, FileKind::image);

    QWidget host;
    host.setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* drawer = new FileInfoDrawer(row, false, [] {}, false, &host);
    layout->addWidget(drawer);
    host.resize(300, 1000);
    host.show();
    ASSERT_TRUE(waitFor([&] { return drawer->snapshot().has_value() && !drawer->isLoading(); }));
    ASSERT_TRUE(waitFor([&] { return drawer->identityCard()->showsDetectedIcon(); }));
    const QStringList titles = drawer->cardTitles();
    EXPECT_TRUE(titles.contains(QStringLiteral("Media & Visual Specs"))) << titles.join(u',').toStdString();
    EXPECT_TRUE(titles.contains(QStringLiteral("Camera & EXIF"))) << titles.join(u',').toStdString();
    EXPECT_FALSE(titles.contains(QStringLiteral("Document & Text Metrics")));

    const QByteArray outDir = qgetenv("TALLOWMERE_SHOTS");
    for (const auto& [appearance, look] : {std::pair{Appearance::light, "light"}, std::pair{Appearance::dark, "dark"}}) {
        SCOPED_TRACE(look);
        PlatformFlags::shared().setAppearance(appearance);
        ApplicationAppearance::apply(appearance);
        QPalette palette = host.palette();
        palette.setColor(QPalette::Window, Tokens::tokenBg().resolve(appearance));
        host.setPalette(palette);
        waitFor([] { return false; }, 200);  // layout settles
        const QImage shot = host.grab().toImage();
        EXPECT_GE(distinctColours(shot, 40), 40);
        if (!outDir.isEmpty()) {
            QDir().mkpath(QString::fromLocal8Bit(outDir));
            shot.save(QString::fromLocal8Bit(outDir) + QStringLiteral("/drawer-photo-%1.png").arg(look));
        }
    }
    PlatformFlags::shared().setChosenAppearance(std::nullopt);
    ApplicationAppearance::apply(Appearance::light);
    QThreadPool::globalInstance()->waitForDone(10'000);
}

} // namespace
