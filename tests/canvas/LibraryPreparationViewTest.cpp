// The welcome page shown while no folder is chosen: its texts with and
// without a search shortcut, its buttons and Return, as the browsing
// window's centre shows it.
#include "studio/canvas/LibraryPreparationView.h"
#include "studio/window/StudioCentreView.h"
#include "studiowindow/StudioWindowRig.h"
#include "index/ModelFiles.h"
#include "prefs/PrivacyShieldStore.h"
#include "worker/InstalledModels.h"

#include <QDir>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QShortcut>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Settings naming three chosen folders that exist.
struct ThreeFolders {
    TempFolder folder;
    AppSettings settings;
    ThreeFolders()
    {
        for (const char* name : {"Pictures", "Work", "Secret"}) {
            QDir().mkpath(folder.file(QString::fromLatin1(name)));
            settings.roots << folder.file(QString::fromLatin1(name));
        }
    }
};

DownloadState downloadIn(DownloadState::Phase phase, const QString& progressText = {})
{
    DownloadState download;
    download.phase = phase;
    download.progressText = progressText;
    return download;
}

// The page's window-wide shortcut for `key`, as the window's key handling
// would trigger it.
void type(QWidget& page, Qt::Key key)
{
    for (QShortcut* shortcut : page.findChildren<QShortcut*>())
        if (shortcut->key() == QKeySequence(key) && shortcut->context() == Qt::WindowShortcut &&
            shortcut->isEnabled())
            Q_EMIT shortcut->activated();
}

const QString welcomeTitle = QStringLiteral("Your files, easier to find");
const QString welcomeDetail =
    QStringLiteral("Add your folders once. Then find files by their name or by what you remember about them.");
const QString howItWorks = QStringLiteral("Search by filename first, or describe a file once its contents have been "
                                          "indexed. Select a result to preview it; press Return to open it.");

TEST(LibraryPreparationView, TextsWithAndWithoutASearchShortcut)
{
    StudioWindowRig rig;
    LibraryPreparationView view(*rig.context);
    const QStringList points = {QStringLiteral("Add your standard folders together"),
                                QStringLiteral("Search photos, videos, documents, and audio"),
                                QStringLiteral("Keep your files and searches on this computer")};
    EXPECT_EQ(view.shownTexts(), QStringList({welcomeTitle, welcomeDetail, QStringLiteral("Set Up Tallow")}) + points +
                                     QStringList({QStringLiteral("Set a search shortcut…"), howItWorks}));
    EXPECT_TRUE(view.pressButton(QStringLiteral("Set a search shortcut…")));
    EXPECT_EQ(rig.app.settingsTabs, QStringList{QStringLiteral("general")});

    // The page follows the hot key as it is registered and dropped.
    int changes = 0;
    QObject::connect(&view, &LibraryPreparationView::contentChanged, [&] { ++changes; });
    rig.appModel->setHotkey(QStringLiteral("Ctrl+Space"));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(view.shownTexts().value(6), QStringLiteral("Open search anytime with Ctrl+Space"));
    EXPECT_FALSE(view.pressButton(QStringLiteral("Set a search shortcut…")));
    // A status change that leaves the texts alone rebuilds nothing.
    IndexStatus status;
    status.activity = IndexActivity::indexing(1, 5);
    rig.appModel->setStatus(status);
    EXPECT_EQ(changes, 1);
    rig.appModel->setHotkey(std::nullopt);
    EXPECT_EQ(view.shownTexts().value(6), QStringLiteral("Set a search shortcut…"));
}

TEST(LibraryPreparationView, SetUpOpensTheFirstRunWindowByClickOrReturn)
{
    StudioWindowRig rig;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* field = new QLineEdit(&window);
    layout->addWidget(field);
    auto* view = new LibraryPreparationView(*rig.context, &window);
    layout->addWidget(view);
    window.resize(900, 700);
    window.show();

    EXPECT_TRUE(view->pressButton(QStringLiteral("Set Up Tallow")));
    EXPECT_EQ(rig.app.onboardingCount, 1);

    // Return is the page's default action, wherever the focus is in the window.
    field->setFocus();
    type(*view, Qt::Key_Return);
    EXPECT_EQ(rig.app.onboardingCount, 2);
    type(*view, Qt::Key_Enter);
    EXPECT_EQ(rig.app.onboardingCount, 3);

    // Hidden, the page takes no keys.
    view->hide();
    type(*view, Qt::Key_Return);
    EXPECT_EQ(rig.app.onboardingCount, 3);
}

TEST(LibraryPreparationView, LaysOutWithinItsColumn)
{
    StudioWindowRig rig;
    LibraryPreparationView view(*rig.context);
    view.resize(1200, 800);
    view.show();
    QAbstractButton* setUp = view.setUpButton();
    ASSERT_NE(setUp, nullptr);
    QCoreApplication::processEvents();
    // 32 points in from the leading edge; the column fills the page up to 680.
    EXPECT_EQ(setUp->mapTo(&view, QPoint(0, 0)).x(), 32);
    EXPECT_EQ(setUp->parentWidget()->width(), 680);
    view.resize(500, 800);
    QCoreApplication::processEvents();
    EXPECT_EQ(setUp->parentWidget()->width(), 500 - 64);
    view.resize(1200, 800);
    QCoreApplication::processEvents();
    for (QWidget* child : view.findChildren<QWidget*>()) {
        if (!child->isVisible() || child == &view) continue;
        const QRect box(child->mapTo(&view, QPoint(0, 0)), child->size());
        if (child->inherits("QScrollBar") || child->inherits("QScrollArea") || box.width() >= 1100) continue;
        EXPECT_LE(box.right(), 32 + 680) << child->metaObject()->className();
    }
}

// With folders chosen the set-up button and the points give way to the
// status card and the folder grid, as the media canvas holds the page.
TEST(LibraryPreparationView, WithFoldersTheStatusCardAndTheFolderGridShow)
{
    ThreeFolders three;
    StudioWindowRig rig({}, three.settings);
    rig.appModel->setDownload(downloadIn(DownloadState::Phase::ready));
    IndexStatus idle;
    idle.activity = IndexActivity::idle();
    rig.appModel->setStatus(idle);
    // The canvas shows the home with folders; the page is asked alone.
    LibraryPreparationView page(*rig.context);
    auto* view = &page;
    const QStringList texts = view->shownTexts();
    ASSERT_GE(texts.size(), 9);
    EXPECT_EQ(texts[0], QStringLiteral("Your folders are ready"));
    EXPECT_EQ(texts[2], rig.appModel->statusLine());
    EXPECT_EQ(texts.mid(3, 5), (QStringList{"Your folders", "Manage…", "Pictures", "Work", "Secret"}));
    EXPECT_EQ(texts.mid(8), (QStringList{QStringLiteral("Set a search shortcut…"), howItWorks}));
    EXPECT_EQ(view->setUpButton(), nullptr);
    EXPECT_FALSE(texts.contains(QStringLiteral("Set Up Tallow")));
    EXPECT_EQ(view->progressBar(), nullptr);
    EXPECT_TRUE(view->pressButton(QStringLiteral("Manage…")));
    EXPECT_EQ(rig.app.settingsTabs, QStringList{QStringLiteral("folders")});

    // Folders the shield cloaks leave the grid while it is on.
    PrivacyShieldStore& shield = PrivacyShieldStore::shared();
    const bool wasActive = shield.isActive();
    shield.setCloaked(three.settings.roots[2], true);
    shield.setIsActive(true);
    EXPECT_FALSE(view->shownTexts().contains(QStringLiteral("Secret")));
    EXPECT_TRUE(view->shownTexts().contains(QStringLiteral("Work")));
    shield.setIsActive(false);
    EXPECT_TRUE(view->shownTexts().contains(QStringLiteral("Secret")));
    shield.setCloaked(three.settings.roots[2], false);
    shield.setIsActive(wasActive);

    // Without folders it is the welcome layout again.
    rig.appModel->setSettings(AppSettings{});
    EXPECT_NE(view->setUpButton(), nullptr);
    EXPECT_EQ(view->shownTexts().value(2), QStringLiteral("Set Up Tallow"));
}

// The card's download row by phase and the repairs the index state calls
// for, each pressed through to the application controller.
TEST(LibraryPreparationView, TheStatusCardOffersTheDownloadAndTheRepairs)
{
    ThreeFolders three;
    StudioWindowRig rig({}, three.settings);
    LibraryPreparationView view(*rig.context);
    using Phase = DownloadState::Phase;
    // The download names the size of the files it really fetches.
    const QString download = QStringLiteral("Download Search Model (%1)")
                                 .arg(InstalledModels::sizeText(ModelFiles::totalBytes()));
    rig.appModel->setDownload(downloadIn(Phase::needed, QStringLiteral("Not downloaded yet")));
    EXPECT_EQ(view.shownTexts().value(3), download);
    EXPECT_TRUE(view.pressButton(download));
    EXPECT_EQ(rig.app.downloadStarts, 1);

    const struct {
        Phase phase;
        QString progressText;
        QStringList shown;  // after the status line
    } phases[] = {
        {Phase::retrying, "Waiting for the network…",
         {"Waiting for the network. The download will retry automatically."}},
        {Phase::failed, "Not enough space for the search model", {"Not enough space for the search model", "Try Again",
                                                                  "Use Downloaded Files…"}},
        {Phase::downloading, "40% · about 2 minutes left", {"Search model · 40% · about 2 minutes left"}},
        {Phase::verifying, "Checking the download…", {"Checking the downloaded search model…"}},
        {Phase::ready, "Ready", {"Your folders"}},
    };
    for (const auto& c : phases) {
        rig.appModel->setDownload(downloadIn(c.phase, c.progressText));
        EXPECT_EQ(view.shownTexts().mid(3, c.shown.size()), c.shown) << c.progressText.toStdString();
    }
    rig.appModel->setDownload(downloadIn(Phase::failed, QStringLiteral("Not enough space for the search model")));
    EXPECT_TRUE(view.pressButton(QStringLiteral("Try Again")));
    EXPECT_TRUE(view.pressButton(QStringLiteral("Use Downloaded Files…")));
    EXPECT_EQ(rig.app.downloadStarts, 2);
    EXPECT_EQ(rig.app.modelFileChoices, 1);

    // A running download shows its progress bar.
    DownloadState running = downloadIn(Phase::downloading, QStringLiteral("25%"));
    running.received = 25;
    running.total = 100;
    rig.appModel->setDownload(running);
    ASSERT_NE(view.progressBar(), nullptr);
    EXPECT_EQ(view.progressBar()->accessibleName(), QStringLiteral("Library preparation progress"));

    rig.appModel->setDownload(downloadIn(Phase::ready));
    IndexStatus paused;
    paused.paused = true;
    paused.pending = 4;
    paused.unreadableRoots = {three.settings.roots[1]};
    rig.appModel->setStatus(paused);
    EXPECT_EQ(view.shownTexts().mid(3, 2), (QStringList{"Resume Indexing", "Review Folder Access…"}));
    EXPECT_TRUE(view.pressButton(QStringLiteral("Resume Indexing")));
    EXPECT_EQ(rig.app.pausedCalls, std::vector<bool>{false});
    EXPECT_TRUE(view.pressButton(QStringLiteral("Review Folder Access…")));

    IndexStatus onBattery;
    onBattery.activity = IndexActivity::idle();
    onBattery.pending = 4;
    onBattery.waitingFor = QStringLiteral("on battery");
    rig.appModel->setStatus(onBattery);
    EXPECT_EQ(view.shownTexts().mid(3, 2), (QStringList{"Index Now", "Power Settings…"}));
    EXPECT_TRUE(view.pressButton(QStringLiteral("Index Now")));
    EXPECT_TRUE(view.pressButton(QStringLiteral("Power Settings…")));
    EXPECT_EQ(rig.app.indexNowCount, 1);

    IndexStatus failed;
    failed.activity = IndexActivity::failed(QStringLiteral("disk I/O error"));
    rig.appModel->setStatus(failed);
    EXPECT_EQ(view.shownTexts().value(3), QStringLiteral("Review Setup…"));
    EXPECT_TRUE(view.pressButton(QStringLiteral("Review Setup…")));
    EXPECT_EQ(rig.app.settingsTabs, (QStringList{"folders", "engine", "folders"}));
}

TEST(LibraryPreparationInCentre, TheCentreShowsTheWelcomePageWhileNoFolderIsChosen)
{
    StudioWindowRig rig;
    StudioCentreView centre(*rig.context);
    rig.search->setQuery(QStringLiteral("anything"));
    centre.refresh();
    EXPECT_EQ(centre.outer(), StudioCentreOuter::libraryPreparation);
    auto* page = centre.findChild<LibraryPreparationView*>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(centre.shownTexts(), page->shownTexts());
    EXPECT_TRUE(centre.pressButton(QStringLiteral("Set Up Tallow")));
    EXPECT_EQ(rig.app.onboardingCount, 1);

    // Laid out in the centre, the column takes the page's width up to 680.
    centre.resize(400, 600);
    centre.show();
    StudioWindowRig::spinUntil([] { return false; }, 50);
    centre.resize(900, 700);
    StudioWindowRig::spinUntil([&] { return page->setUpButton() && page->setUpButton()->parentWidget()->width() == 680; });
    ASSERT_NE(page->setUpButton(), nullptr);
    EXPECT_EQ(page->setUpButton()->parentWidget()->width(), 680);

    // The page is kept across refreshes, and the centre's texts follow it.
    centre.refresh();
    EXPECT_EQ(centre.findChild<LibraryPreparationView*>(), page);
    rig.appModel->setHotkey(QStringLiteral("Alt+Space"));
    ASSERT_TRUE(StudioWindowRig::spinUntil(
        [&] { return centre.shownTexts().contains(QStringLiteral("Open search anytime with Alt+Space")); }));
}

} // namespace
