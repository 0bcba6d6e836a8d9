// Drops on the browsing window over the rig's model and recording
// application link, with real files the test makes: only a drop's first
// item counts, only a local file is a file, a folder is offered for
// indexing, a file that cannot start a search leaves one escaped log line,
// and picture data searches with no query file.
#include "StudioWindowRig.h"

#include "appcore/AppLog.h"
#include "studio/window/StudioDropHandler.h"
#include "Platform/TempFolder.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

QByteArray pngBytes(int width = 24, int height = 16)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

struct DropFixture : ::testing::Test {
    DropFixture()
    {
        handler = std::make_unique<StudioDropHandler>(*rig.context);
        handler->log = [this](const QString& line) { logged.append(line); };
        QObject::connect(handler.get(), &StudioDropHandler::dropHandled, [this] { ++handled; });
    }
    QString file(const QString& name, const QByteArray& bytes = pngBytes())
    {
        const QString path = files.file(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return path;
    }
    static std::unique_ptr<QMimeData> urls(const QStringList& paths)
    {
        auto data = std::make_unique<QMimeData>();
        QList<QUrl> list;
        for (const QString& path : paths) list.append(QUrl::fromLocalFile(path));
        data->setUrls(list);
        return data;
    }
    // Drops `data` and waits for its answer.
    bool drop(const QMimeData& data)
    {
        const int before = handled;
        const bool accepted = handler->handleDrop(data);
        if (accepted) {
            EXPECT_TRUE(StudioWindowRig::spinUntil([&] { return handled > before; }));
        }
        return accepted;
    }

    StudioWindowRig rig;
    TempFolder files;
    std::unique_ptr<StudioDropHandler> handler;
    QStringList logged;
    int handled = 0;
};

using StudioDrop = DropFixture;

TEST_F(StudioDrop, ThreeFilesSearchByTheFirstOnly)
{
    const QString first = file(QStringLiteral("first.png"));
    const auto data = urls({first, file(QStringLiteral("second.png")), file(QStringLiteral("third.jpg"))});
    EXPECT_TRUE(handler->accepts(*data));
    ASSERT_TRUE(drop(*data));
    EXPECT_EQ(rig.search->queryImageURL(), first);
    EXPECT_TRUE(rig.app.addedFolders.isEmpty());
    EXPECT_TRUE(logged.isEmpty());
}

TEST_F(StudioDrop, AFolderIsOfferedForIndexingAndNotSearched)
{
    const QString folder = files.file(QStringLiteral("Shoots"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const StudioNavSection before = rig.search->navSection();
    ASSERT_TRUE(drop(*urls({folder})));
    EXPECT_EQ(rig.app.addedFolders, QStringList{folder});
    EXPECT_FALSE(rig.search->queryImageURL());
    EXPECT_EQ(rig.search->navSection(), before);
    EXPECT_EQ(rig.search->imageQueryState(), ImageQueryState::idle);
    // Again: the application decides what to say; the window asks again.
    ASSERT_TRUE(drop(*urls({folder})));
    EXPECT_EQ(rig.app.addedFolders, (QStringList{folder, folder}));
}

TEST_F(StudioDrop, RefusedFilesLeaveOnlyTheirExtensionInTheLog)
{
    struct Case {
        const char* name;
        QString fileName;
        QString line;
    };
    const std::vector<Case> cases = {
        {"hidden picture", QStringLiteral(".x.png"), QStringLiteral("drop ignored unsupported file extension: png")},
        {"unsearchable, upper case", QStringLiteral("Tool.XYZ"),
         QStringLiteral("drop ignored unsupported file extension: xyz")},
        {"no extension", QStringLiteral("README"), QStringLiteral("drop ignored unsupported file extension: ")},
    };
    rig.search->setQuery(QStringLiteral("secret words"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logged.clear();
        const auto data = urls({file(c.fileName)});
        EXPECT_TRUE(handler->accepts(*data));
        ASSERT_TRUE(drop(*data));  // taken at once, refused after the check
        EXPECT_EQ(logged, QStringList{c.line});
        EXPECT_FALSE(logged.join(u' ').contains(QStringLiteral("secret")));
        EXPECT_FALSE(rig.search->queryImageURL());
        EXPECT_EQ(rig.search->imageQueryState(), ImageQueryState::idle);
    }
}

TEST_F(StudioDrop, ControlCharactersInALoggedExtensionAreEscaped)
{
    TempFolder logFolder;
    AppLog log;
    log.setEchoToStandardError(false);
    log.open(logFolder.path());
    handler->log = [&log](const QString& line) { log.write(line); };
    ASSERT_TRUE(drop(*urls({file(QStringLiteral("odd.P\nng\x1b[2J"))})));
    QFile written(log.filePath());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray text = written.readAll();
    EXPECT_EQ(text.count('\n'), 1) << text.toStdString();
    EXPECT_TRUE(text.endsWith("drop ignored unsupported file extension: p\\nng\\u{1b}[2j\n")) << text.toStdString();
}

TEST_F(StudioDrop, TextAndWebAddressesAreRefusedAtOnce)
{
    QMimeData text;
    text.setText(QStringLiteral("/etc/passwd"));
    EXPECT_FALSE(handler->accepts(text));
    EXPECT_FALSE(handler->handleDrop(text));

    QMimeData web;
    web.setUrls({QUrl(QStringLiteral("https://example.com/photo.png"))});
    EXPECT_FALSE(handler->accepts(web));
    EXPECT_FALSE(handler->handleDrop(web));

    QMimeData empty;
    EXPECT_FALSE(handler->handleDrop(empty));
    QCoreApplication::processEvents();
    EXPECT_EQ(handled, 0);
    EXPECT_TRUE(logged.isEmpty());
    EXPECT_TRUE(rig.app.addedFolders.isEmpty());
    EXPECT_FALSE(rig.search->queryImageURL());
}

TEST_F(StudioDrop, PictureDataSearchesWithNoQueryFile)
{
    QMimeData data;
    data.setData(QStringLiteral("image/png"), pngBytes(30, 20));
    EXPECT_TRUE(handler->accepts(data));
    ASSERT_TRUE(drop(data));
    EXPECT_FALSE(rig.search->queryImageURL());
    ASSERT_TRUE(rig.search->queryImageThumbnail());
    EXPECT_EQ(rig.search->queryImageThumbnail()->size(), QSize(30, 20));
    EXPECT_NE(rig.search->imageQueryState(), ImageQueryState::idle);

    // Bytes that are no picture: accepted, then nothing happens.
    rig.search->clearQueryImage();
    QMimeData junk;
    junk.setData(QStringLiteral("image/png"), QByteArray("not a picture"));
    ASSERT_TRUE(drop(junk));
    EXPECT_FALSE(rig.search->queryImageThumbnail());
    EXPECT_EQ(rig.search->imageQueryState(), ImageQueryState::idle);
}

// Dropped on a kind's page (Audio), a picture is searched for among all
// files, not only among sounds.
TEST_F(StudioDrop, APictureDroppedOnAKindsPageSearchesAllFiles)
{
    rig.search->browse(StudioNavSection::library(ResultGroupKind::audio), true);
    rig.search->setFilter(ResultGroupKind::audio);
    const QString picture = file(QStringLiteral("lighthouse.png"));
    ASSERT_TRUE(drop(*urls({picture})));
    EXPECT_EQ(rig.search->queryImageURL(), picture);
    EXPECT_EQ(rig.search->navSection(), StudioNavSection::library());
    EXPECT_EQ(rig.search->filter(), std::nullopt);
    EXPECT_FALSE(rig.search->activeFilters().kinds.has_value());
}

TEST_F(StudioDrop, APictureFileDroppedOnSettingsSearchesAllFiles)
{
    rig.search->browse(StudioNavSection::settings(SettingsTab::general));
    const QString picture = file(QStringLiteral("from-settings.png"));
    ASSERT_TRUE(drop(*urls({picture})));
    EXPECT_EQ(rig.search->queryImageURL(), picture);
    EXPECT_EQ(rig.search->navSection(), StudioNavSection::library());
    EXPECT_TRUE(rig.search->canGoBack());
}

} // namespace
