// Draws the right drawer on each tab, light and dark, for a tagged JPEG with
// a web origin, the way the window shows it; checks that every picture holds
// drawn content and, when TALLOWMERE_SHOTS names a folder, writes the
// pictures there (drawer-<tab>-<light|dark>.png) for a look by eye.
#include "studio/window/StudioRightDrawer.h"

#include "StudioWindowRig.h"

#include "collections/CollectionsStore.h"
#include "components/ApplicationAppearance.h"
#include "components/DesignTokens.h"
#include "components/PlatformFlags.h"
#include "fileinfo/FileInfoDrawer.h"
#include "studio/window/QuickFileSpecsCard.h"
#include "tags/FinderTag.h"

#include "Platform/FileAttributes.h"

#include "support/TestSupport.h"
#include <QDir>
#include <QImage>
#include <QGraphicsEffect>
#include <QPainter>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {


TEST(StudioDrawerShots, EveryTabDrawsInBothAppearances)
{
    TempFolder files;
    const QString path = files.file(QStringLiteral("harbour.jpg"));
    QImage picture(640, 480, QImage::Format_RGB32);
    {
        QPainter painter(&picture);
        QLinearGradient sky(0, 0, 0, 480);
        sky.setColorAt(0, QColor(80, 140, 220));
        sky.setColorAt(1, QColor(240, 200, 150));
        painter.fillRect(picture.rect(), sky);
        painter.fillRect(QRect(0, 330, 640, 150), QColor(30, 70, 110));
    }
    ASSERT_TRUE(picture.save(path, "JPEG"));
    const bool tagged = FileAttributes::write(path, FinderTag::userTagsXattrKey, QByteArray("Red,Work")) == 0;
    FileAttributes::write(path, "user.xdg.origin.url", QByteArray("https://www.example.com/photos/harbour.jpg"));
    files.settleTimes();

    TempFolder scratch;
    StudioWindowRig rig;
    CollectionsStore store(scratch.path());
    const ProjectCollection edit = store.createCollection(QStringLiteral("Harbour Edit"));
    store.add(QStringList{path}, edit.id);

    ResultRow row = CollectionsStore::rowForFile(path);
    row.id = path;
    ResultSet set;
    set.ranked = {row};
    rig.search->setResults(set);
    rig.search->setHasResults(true);
    rig.search->select(row);

    QWidget host;
    host.setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    StudioRightDrawer::Services services;
    services.collections = &store;
    auto* drawer = new StudioRightDrawer(*rig.context, services, &host);
    layout->addWidget(drawer);
    host.resize(260, 720);
    host.show();

    // A switch of tabs fades the new page in; the fade is over once its effect is gone.
    auto* stack = drawer->findChild<QStackedWidget*>();
    ASSERT_NE(stack, nullptr);
    auto settled = [stack] { return stack->currentWidget() && !stack->currentWidget()->graphicsEffect(); };

    const QByteArray outDir = qgetenv("TALLOWMERE_SHOTS");
    const std::pair<StudioRightDrawerTab, const char*> tabs[] = {
        {StudioRightDrawerTab::preview, "preview"}, {StudioRightDrawerTab::bins, "bins"}, {StudioRightDrawerTab::info, "info"}};
    for (const auto& [appearance, look] : {std::pair{Appearance::light, "light"}, std::pair{Appearance::dark, "dark"}}) {
        PlatformFlags::shared().setAppearance(appearance);
        ApplicationAppearance::apply(appearance);
        QPalette palette = host.palette();
        palette.setColor(QPalette::Window, Tokens::tokenBg().resolve(appearance));
        host.setPalette(palette);
        for (const auto& [tab, name] : tabs) {
            SCOPED_TRACE(std::string(name) + " " + look);
            rig.state->setOpenRightDrawerTab(tab);
            drawer->refresh();
            // The card fills in from the file; wait for its metadata and tags.
            if (tab == StudioRightDrawerTab::preview) {
                QuickFileSpecsCard* card = drawer->previewSpecs();
                ASSERT_NE(card, nullptr);
                ASSERT_TRUE(StudioWindowRig::spinUntil(
                    [&] { return card->snapshot().has_value() && (!tagged || !card->currentTags().isEmpty()); }));
            } else if (tab == StudioRightDrawerTab::info) {
                FileInfoDrawer* info = drawer->infoDrawer();
                ASSERT_NE(info, nullptr);
                ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return info->snapshot().has_value() && !info->isLoading(); }));
            }
            StudioWindowRig::spinUntil([] { return false; }, 300);  // thumbnails and layout settle
            ASSERT_TRUE(StudioWindowRig::spinUntil(settled));
            const QImage shot = host.grab().toImage();
            EXPECT_EQ(shot.size() / shot.devicePixelRatio(), QSize(260, 720));
            EXPECT_GE(distinctColours(shot, 40), 40);
            if (!outDir.isEmpty()) {
                QDir().mkpath(QString::fromLocal8Bit(outDir));
                shot.save(QString::fromLocal8Bit(outDir) + QStringLiteral("/drawer-%1-%2.png").arg(name, look));
            }
        }
    }
    // Without a focused row the preview tab shows only its placeholder.
    rig.search->setResults(ResultSet{});
    rig.search->setHasResults(false);
    rig.search->setSelection(std::nullopt);
    rig.state->setOpenRightDrawerTab(StudioRightDrawerTab::preview);
    drawer->refresh();
    EXPECT_TRUE(drawer->showsPlaceholder());
    ASSERT_TRUE(StudioWindowRig::spinUntil(settled));
    const QImage empty = host.grab().toImage();
    EXPECT_GE(distinctColours(empty, 8), 8);
    if (!outDir.isEmpty()) empty.save(QString::fromLocal8Bit(outDir) + QStringLiteral("/drawer-placeholder-dark.png"));

    PlatformFlags::shared().setChosenAppearance(std::nullopt);
    ApplicationAppearance::apply(Appearance::light);
    QThreadPool::globalInstance()->waitForDone(10'000);
}

} // namespace
