// The application as the delegate assembles it for a run (AppAssembly: the
// real engine over a scripted helper, the browsing window, the search panel
// and the controller with its hot-key centre and model download), driven as a
// person drives it: the first launch and its first-run window, the
// add-folders sheet and its buttons,
// the recovery hub, files moved by the application, the hot key.
#include "assembly/AppAssembly.h"
#include "companion/StatusMenuController.h"
#include "components/ApplicationAppearance.h"
#include "components/StudioToastView.h"
#include "components/ToastManager.h"

#include "Platform/UserDefaults.h"
#include "index/IndexStore.h"
#include "index/Statement.h"
#include "indexing/Candidate.h"
#include "onboarding/OnboardingController.h"
#include "onboarding/OnboardingState.h"
#include "prefs/CoreNotifications.h"
#include "appcore/StudioNotifications.h"
#include "Platform/NotificationCenter.h"
#include "shell/AddFoldersController.h"
#include "desktop/AppIconManager.h"
#include "appcore/AppLink.h"
#include "appcore/AppLog.h"
#include "appcore/FirstPicture.h"
#include "appcore/AppSettings.h"
#include "enginelink/EngineAdapter.h"
#include "appcore/FolderHealth.h"
#include "searchstate/SearchModel.h"
#include "studio/views/list/ListEntryModel.h"
#include "studio/views/list/StudioMultiColumnListView.h"
#include "studio/views/columns/StudioMillerColumnView.h"
#include "studio/views/columns/MillerColumn.h"
#include "studio/views/inspector/InspectorActionButton.h"
#include "studio/views/inspector/StudioColumnInspectorView.h"
#include "files/FileOperationManager.h"
#include "collections/CollectionsStore.h"
#include "shell/AppControllerStudioLink.h"
#include "studio/canvas/LibraryPreparationView.h"
#include "studio/canvas/StudioMediaCanvas.h"
#include "studio/window/SearchWindow.h"
#include "studio/sidebar/SidebarCollectionsSection.h"
#include "studio/sidebar/SidebarNameField.h"
#include "studio/sidebar/StudioSidebar.h"
#include "studio/window/SearchWindowController.h"
#include "studio/window/SearchWindowView.h"
#include "studio/window/StudioShellRules.h"
#include "studio/canvas/CanvasPlaceholderView.h"
#include "studio/results/EmptyState.h"
#include "studio/window/StudioHeaderView.h"
#include "studio/window/StudioRightDrawer.h"
#include "integration/CropPictureArea.h"
#include "integration/ImageCropSearchSheet.h"
#include "media/ExportClipSheet.h"
#include "previews/PreviewActions.h"
#include "components/SmoothActionButton.h"
#include "studio/window/StudioStatusBar.h"
#include "studio/window/StudioWindowState.h"
#include "studio/window/StudioFilterPopover.h"
#include "components/TactileButton.h"
#include "fileinfo/FileInfoDrawer.h"
#include "fileinfo/FileIdentityCard.h"
#include "shell/Updates.h"
#include "hotkeys/KeyCombo.h"
#include "ShellTestSupport.h"
#include "support/TestSupport.h"
#include "menus/MainMenuBuilder.h"
#include "menus/MenuKeyGuard.h"
#include "files/SelectionActions.h"
#include "collections/FilePicker.h"
#include "studio/window/StudioKeyCommands.h"
#include "studio/window/StudioContentArea.h"
#include "components/StudioInspectorButtons.h"
#include "origins/OriginsStore.h"
#include "workflows/stale/StaleCleanerModel.h"
#include "searchstate/StudioNavSection.h"
#include "duplicates/MediaCompareSheet.h"
#include "integration/DownloadInlinePreviewView.h"
#include "media/MomentStudioDiscardQuestion.h"
#include "media/MomentStudioMoreMenu.h"
#include "media/MomentStudioState.h"
#include "media/MomentStudioView.h"
#include "onboarding/FeatureGuideView.h"
#include "onboarding/PermissionAssistantController.h"
#include "previews/InlineFilePreview.h"
#include "settings/SettingsPageView.h"
#include "studio/window/StudioToolPageFrame.h"
#include "tools/MediaDiffSheet.h"
#include "workflows/stale/StaleCleanerView.h"
#include "workflows/duplicates/DuplicateCleanerView.h"
#include "workflows/organizer/SmartOrganizerView.h"
#include "workflows/vault/SecretVaultPage.h"
#include "workflows/vault/SecretVaultScreenModel.h"
#include "playback/FramedPlaybackBackend.h"
#include "files/CodeEditor.h"
#include "opening/Opener.h"
#include "playback/InlineCardVideo.h"
#include "playback/PreviewPlayback.h"
#include "playback/ScrubFixtures.h"
#include "previews/InlineVideoPlayerCard.h"
#include "playback/PlayerView.h"
#include "studio/canvas/CardGridView.h"
#include "studio/results/GridCell.h"
#include <QScrollBar>

#include <QMenu>
#include <QMenuBar>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTest>
#include <functional>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPainter>
#include <QLinearGradient>
#include <QPointer>
#include <QThreadPool>
#include <QUrl>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTreeView>
#include <QAbstractScrollArea>
#include <map>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

class NoGrab : public HotkeyRegistration {};

// A run of the application in a folder of its own: settings, index, models,
// defaults and a helper script that records each launch (and whether the
// index existed when it started) in "launches". With `worker` set, the
// script hands the query encoder's launch to that program instead, so
// searches by picture get real vectors.
struct AppRun {
    TempFolder dir;
    UserDefaults store{QStringLiteral("Assembly"), dir.file(QStringLiteral("config"))};
    AppSettings settings;
    int registrations = 0;
    QStringList picked;
    std::unique_ptr<AppAssembly> assembly;

    explicit AppRun(bool onboarded, const QStringList& roots = {}, const QString& worker = {}) {
        const QString helper = dir.file(QStringLiteral("furrow"));
        QFile script(helper);
        script.open(QIODevice::WriteOnly);
        QTextStream out(&script);
        out << "#!/bin/sh\n";
        if (!worker.isEmpty()) out << "if [ \"$1\" = worker ]; then exec '" << worker << "' \"$@\"; fi\n";
        out << "rec='" << dir.file(QStringLiteral("launches")) << "'\n"
            << "if [ \"$1\" = index-service ]; then\n"
            << "  if [ -e \"$3/index.sqlite\" ]; then echo 'index-service index-present' >> \"$rec\";\n"
            << "  else echo 'index-service index-absent' >> \"$rec\"; fi\n"
            << "  exec cat > /dev/null\n"
            << "fi\n"
            << "echo \"$*\" >> \"$rec\"\n";
        out.flush();
        script.close();
        script.setPermissions(script.permissions() | QFile::ExeOwner);
        settings.indexDirectory = dir.file(QStringLiteral("index"));
        settings.modelsDirectory = dir.file(QStringLiteral("models"));
        settings.roots = roots;
        settings.onboarded = onboarded;
        AppLog::shared().open(dir.file(QStringLiteral("log")));
        AppAssembly::Options options;
        options.helper = helper;
        options.store = &store;
        options.environment = {[] { return false; }, [] { return ThermalState::nominal; }, [] { return true; }};
        options.watchSystem = false;
        options.parts.hotkeyRegistrar = [this](const KeyCombo&, std::function<void()>) -> std::unique_ptr<HotkeyRegistration> {
            ++registrations;
            return std::make_unique<NoGrab>();
        };
        options.parts.hotkeyAvailability = [] { return std::optional<QString>(); };
        assembly = std::make_unique<AppAssembly>(settings, std::move(options));
        app().setFolderPicker([this](QWidget*, const QString&, std::function<void(const QStringList&)> then) { then(picked); });
    }
    ~AppRun() {
        for (QWidget* window : QApplication::topLevelWidgets()) window->hide();
        assembly.reset();
    }
    AppController& app() { return assembly->app(); }
    QString folder(const QString& name) {
        QDir().mkpath(dir.file(name));
        return QDir(dir.file(name)).canonicalPath();
    }
    QStringList launches() const {
        QFile file(dir.file(QStringLiteral("launches")));
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    QString log() const {
        QFile file(dir.file(QStringLiteral("log/app.log")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    template <typename T>
    T* findIn(QWidget* root, const QString& text) {
        for (T* widget : root->findChildren<T*>())
            if (widget->text() == text) return widget;
        return nullptr;
    }
};

// A first launch opens the first-run window (and not the browsing window);
// walking it to the end stores the chosen folders, starts indexing, ends the
// first run and opens the library, so the next launch opens no first run.
TEST(AppAssembly, AFirstLaunchOpensTheFirstRunWindowAndFinishingEndsIt) {
    AppRun run(false);
    const QString documents = run.folder(QStringLiteral("Documents"));
    const QString pictures = run.folder(QStringLiteral("Pictures"));
    UserDefaults::standard().setText(QStringLiteral("onboardingLocations"), documents + QLatin1Char(':') + pictures);
    run.app().start(false);
    UserDefaults::standard().remove(QStringLiteral("onboardingLocations"));
    OnboardingController* onboarding = run.app().onboarding();
    ASSERT_NE(onboarding, nullptr) << "a first launch opens the first-run window";
    ASSERT_NE(onboarding->window(), nullptr);
    EXPECT_TRUE(onboarding->window()->isVisible());
    EXPECT_EQ(onboarding->window()->windowTitle(), QStringLiteral("Welcome to Tallow"));
    EXPECT_EQ(onboarding->window()->size(), QSize(740, 500));
    EXPECT_TRUE(run.assembly->window().window() == nullptr || !run.assembly->window().window()->isVisible());
    // Showing it again brings the same window.
    QPointer<QWidget> window = onboarding->window();
    run.app().showOnboarding();
    EXPECT_EQ(run.app().onboarding(), onboarding);
    EXPECT_EQ(onboarding->window(), window.data());
    OnboardingState& state = onboarding->state();
    EXPECT_EQ(state.folders().rows(), (QStringList{documents, pictures}));
    state.next();
    state.toggleFolder(pictures);
    state.next();
    state.next();
    state.next();
    EXPECT_EQ(run.app().model().settings().roots, QStringList{documents});
    EXPECT_TRUE(run.app().model().settings().onboarded);
    EXPECT_TRUE(run.store.boolValue(QStringLiteral("onboarded")).value_or(false));
    EXPECT_EQ(run.app().onboarding(), nullptr);
    EXPECT_FALSE(run.app().hotkeyTester);
    ASSERT_NE(run.assembly->window().window(), nullptr);
    EXPECT_TRUE(run.assembly->window().window()->isVisible()) << "the library opens";
    EXPECT_EQ(run.assembly->studio().navSection(), StudioNavSection::library());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    ASSERT_TRUE(waitFor([&] { return run.launches().contains(QStringLiteral("index-service index-present")); }, 10000))
        << "the chosen folders start indexing";
    // The panel's "Choose Folders…" goes through the same call; once the
    // first run is over it opens the add-folders sheet, whose estimates come
    // from the engine's runs with the index folder (the helper's measured costs).
    run.picked = {pictures};
    run.app().chooseFolders();
    AddFoldersController& sheet = run.app().addFoldersSheet();
    ASSERT_NE(sheet.sheet(), nullptr);
    ASSERT_TRUE(waitFor([&] { return !run.launches().filter(QStringLiteral("estimate")).isEmpty(); }, 10000));
    EXPECT_TRUE(run.launches().filter(QStringLiteral("estimate")).first().contains(
        QStringLiteral("--index ") + run.settings.indexDirectory));
    sheet.end();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The engine never starts its helper before it has opened the index: not
// while the controller is built (which hands the engine its power state),
// and not when folders change before start.
TEST(AppAssembly, TheHelperStartsOnlyAfterTheEngineOpenedTheIndex) {
    TempFolder roots;
    AppRun run(true, {QDir(roots.path()).canonicalPath()});
    run.app().applyFolders({run.folder(QStringLiteral("A"))}, std::nullopt, std::nullopt);
    QElapsedTimer idle;
    idle.start();
    waitFor([&] { return idle.elapsed() > 800; }, 2000);
    run.assembly->engine().engine().drainForTesting();
    EXPECT_TRUE(run.launches().isEmpty()) << run.launches().join(QLatin1Char(',')).toStdString();
    run.app().start(false);
    ASSERT_TRUE(waitFor([&] { return !run.launches().isEmpty(); }, 10000));
    EXPECT_EQ(run.launches().first(), QStringLiteral("index-service index-present"));
}

// The controller makes the model download; with the helper's built-in models
// nothing is missing, so nothing claims meaning search is unavailable.
TEST(AppAssembly, TheModelDownloadIsMadeAndTheStatusTextsFollowIt) {
    AppRun run(true);
    run.app().start(false);
    EXPECT_EQ(run.app().download().phase().kind, ModelDownload::Phase::Case::ready);
    EXPECT_EQ(run.app().model().download().phase, DownloadState::Phase::ready);
    EXPECT_EQ(run.app().model().meaningUnavailable(), std::nullopt);
    IndexStatus status;
    status.activity = IndexActivity::idle();
    status.pending = 3;
    run.app().model().setStatus(status);
    EXPECT_FALSE(run.app().model().statusLine().contains(QStringLiteral("model")));
}

// One registration of the stored hot key, logged and shown in its display form.
TEST(AppAssembly, TheHotKeyIsRegisteredOnceAndNamedAsShown) {
    AppRun run(true);
    run.app().start(false);
    EXPECT_EQ(run.registrations, 1);
    EXPECT_EQ(run.app().model().hotkey(), QStringLiteral("Ctrl+Shift+Space"));
    EXPECT_TRUE(run.log().contains(QStringLiteral("hotkey Ctrl+Shift+Space")));
    EXPECT_FALSE(run.log().contains(QStringLiteral("cmd+shift+space")));
    // A press toggles the panel, unless a tester listens.
    int tested = 0;
    run.app().hotkeyTester = [&] { ++tested; };
    run.app().hotkeys().onPress();
    EXPECT_EQ(tested, 1);
}

// Files the application moves, renames or puts in the private collection
// are rewritten in the index at once, however the move is announced.
TEST(AppAssembly, MovedAndVaultedFilesAreRewrittenInTheIndexAtOnce) {
    AppRun run(true);
    {
        IndexStore store(run.settings.indexDirectory, IndexStore::mainFile);
        for (const char* path : {"/docs/a.txt", "/docs/b.txt", "/docs/secret.txt"}) {
            Candidate c;
            c.path = QString::fromLatin1(path);
            c.kind = FileKind::doc;
            c.size = 10;
            c.mtime = 1'700'000'000;
            store.insert(c);
        }
    }
    run.app().start(false);
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.post(CoreNotifications::didMoveOrRenameFile,
                {{CoreNotifications::oldPathKey, QStringLiteral("/docs/a.txt")},
                 {CoreNotifications::newPathKey, QStringLiteral("/docs/renamed.txt")}});
    center.post(CoreNotifications::didMoveOrRenameFile,
                {{CoreNotifications::objectKey, QVariantList{QUrl::fromLocalFile(QStringLiteral("/docs/b.txt")),
                                                             QUrl::fromLocalFile(QStringLiteral("/moved/b.txt"))}}});
    center.post(CoreNotifications::didMoveOrRenameFile, {{CoreNotifications::objectKey, QStringLiteral("/docs/x.txt")}});
    center.post(CoreNotifications::didVaultFile, {{CoreNotifications::objectKey, QStringLiteral("/docs/secret.txt")}});
    auto paths = [&] {
        IndexStore check(run.settings.indexDirectory, IndexStore::mainFile, Database::Access::readOnly);
        QStringList result;
        check.db().query(QStringLiteral("SELECT path FROM files ORDER BY path"), {},
                         [&](Statement& s) { result << s.text(0).value_or(QString()); });
        return result;
    };
    const QStringList expected{QStringLiteral("/docs/renamed.txt"), QStringLiteral("/moved/b.txt")};
    EXPECT_TRUE(waitFor([&] { return paths() == expected; }, 10000)) << paths().join(QLatin1Char(',')).toStdString();
}

// A file moved outside the application while a search's results are on
// screen: once the index's sync reports the move, its row takes the new
// path, so opening it finds the file.
TEST(AppAssembly, ResultsOnScreenFollowAFileTheIndexSawMoved) {
    AppRun run(true);
    const QString docs = run.folder(QStringLiteral("docs"));
    const QString archive = run.folder(QStringLiteral("archive"));
    const QString old = docs + QStringLiteral("/harbour.txt");
    {
        QFile file(old);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("minutes");
    }
    run.app().start(false);
    SearchModel& studio = run.assembly->studio();
    ResultRow row;
    row.url = row.id = old;
    row.name = QStringLiteral("harbour.txt");
    row.folder = docs;
    row.kind = FileKind::doc;
    ResultSet shown;
    shown.ranked = {row};
    studio.setResults(shown);

    const QString now = archive + QStringLiteral("/harbour minutes.txt");
    ASSERT_TRUE(QFile::rename(old, now));
    const QJsonObject moved{{QStringLiteral("event"), QStringLiteral("moved")},
                            {QStringLiteral("moves"), QJsonArray{QJsonArray{old, now}}}};
    run.assembly->engine().engine().feedHelperOutputForTesting(QJsonDocument(moved).toJson(QJsonDocument::Compact) +
                                                               '\n');
    const auto& rows = studio.results().ranked;
    EXPECT_TRUE(waitFor([&] { return rows.size() == 1 && rows.front().url == now; }, 10000))
        << (rows.empty() ? std::string("no rows") : rows.front().url.toStdString());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front().name, QStringLiteral("harbour minutes.txt"));
}

// Observers of a settings change read the new folders.
TEST(AppAssembly, SettingsObserversReadTheWrittenValues) {
    AppRun run(true);
    const QString a = run.folder(QStringLiteral("A"));
    QStringList seen;
    QObject::connect(&run.app().model(), &AppModel::settingsChanged, &run.app(),
                     [&] { seen = run.app().model().settings().roots; });
    run.app().applyFolders({a}, std::nullopt, std::nullopt);
    EXPECT_EQ(seen, QStringList{a});
}

// Closing the sheet leaves its rows working until the sheet is deleted (a
// row may still get an event before then).
TEST(AppAssembly, ARowOfAClosedSheetStillWorksUntilTheSheetGoes) {
    AppRun run(true);
    run.picked = {run.folder(QStringLiteral("Music"))};
    AddFoldersController& sheet = run.app().addFoldersSheet();
    sheet.begin(nullptr);
    ASSERT_NE(sheet.sheet(), nullptr);
    QPointer<QDialog> dialog = sheet.sheet();
    QCheckBox* box = dialog->findChild<QCheckBox*>();
    ASSERT_NE(box, nullptr);
    sheet.end();
    box->click();  // reaches the choices the row refers to
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
    EXPECT_EQ(sheet.choices(), nullptr);
}

// The Window menu's panel item carries the hot key in force: after the
// user picks another, the old one no longer opens the panel in the window.
TEST(AppAssembly, TheMenusPanelKeyFollowsTheChosenHotKey) {
    AppRun run(true);
    QMenu* menu = run.assembly->menus().windowMenu;
    ASSERT_NE(menu, nullptr);
    QAction* bar = nullptr;
    for (QAction* action : menu->actions())
        if (action->text().remove(u'&') == QStringLiteral("Tallow Bar")) bar = action;
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(run.app().hotkeys().registerCombo(*KeyCombo::parse(QStringLiteral("cmd+shift+space"))));
    EXPECT_EQ(bar->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+Space")));
    ASSERT_TRUE(run.app().hotkeys().registerCombo(*KeyCombo::parse(QStringLiteral("opt+space"))));
    EXPECT_EQ(bar->shortcut(), QKeySequence(QStringLiteral("Alt+Space")));
}

// A click on a folder row's name toggles the row as its check box does; a
// second click turns it back.
TEST(AppAssembly, AClickOnAFolderRowsNameTogglesIt) {
    AppRun run(true);
    run.picked = {run.folder(QStringLiteral("Music"))};
    AddFoldersController& sheet = run.app().addFoldersSheet();
    sheet.begin(nullptr);
    ASSERT_NE(sheet.sheet(), nullptr);
    FolderChoices* choices = sheet.choices();
    ASSERT_NE(choices, nullptr);
    ASSERT_FALSE(choices->rows().isEmpty());
    const QString row = choices->rows().front();
    const QString name = QFileInfo(row).fileName();
    auto nameLabel = [&]() -> QLabel* {
        for (QLabel* label : sheet.sheet()->findChildren<QLabel*>())
            if (label->text() == name && label->isVisibleTo(sheet.sheet())) return label;
        return nullptr;
    };
    auto clickOn = [](QWidget* target) {
        const QPoint at = target->rect().center();
        QMouseEvent down(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &down);
        QMouseEvent up(QEvent::MouseButtonRelease, at, target->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(target, &up);
    };
    const FolderSelection::Mark before = choices->selection().mark(row);
    sheet.sheet()->layout()->activate();
    QLabel* label = nameLabel();
    ASSERT_NE(label, nullptr);
    clickOn(label);
    EXPECT_NE(choices->selection().mark(row), before) << "the click on the name did not toggle the row";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    label = nameLabel();
    ASSERT_NE(label, nullptr);
    clickOn(label);
    EXPECT_EQ(choices->selection().mark(row), before);
    sheet.end();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// In the dark palette an unticked box has a frame that stands out from the
// box itself.
TEST(AppAssembly, UntickedBoxesShowInTheDarkSheet) {
    ApplicationAppearance::choose(AppearanceMode::dark);
    AppRun run(true);
    run.picked = {run.folder(QStringLiteral("Music"))};
    AddFoldersController& sheet = run.app().addFoldersSheet();
    sheet.begin(nullptr);
    ASSERT_NE(sheet.sheet(), nullptr);
    QCheckBox* box = sheet.sheet()->findChild<QCheckBox*>();
    ASSERT_NE(box, nullptr);
    box->setCheckState(Qt::Unchecked);
    // The box as the sheet shows it, on the sheet's own background.
    QDialog* dialog = sheet.sheet();
    dialog->layout()->activate();
    ASSERT_TRUE(waitFor([&] { return box->width() > 0 && box->isVisibleTo(dialog); }));
    const QColor base = box->palette().color(QPalette::Base);
    QImage image(box->size(), QImage::Format_ARGB32);
    image.fill(base);
    {
        QPainter painter(&image);
        box->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    int strongest = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            strongest = std::max(strongest, std::abs(qGray(pixel.rgb()) - qGray(base.rgb())));
        }
    EXPECT_GE(strongest, 60) << "the frame of an unticked box";
    sheet.end();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ApplicationAppearance::choose(AppearanceMode::light);
}

// The folder dialog takes several folders at once, and opens in the home
// folder whatever the process's working folder is.
TEST(AppAssembly, TheFolderDialogTakesSeveralFolders) {
    AppRun run(true);
    run.folder(QStringLiteral("pick/one"));
    run.folder(QStringLiteral("pick/two"));
    FilePickerRequest request;
    request.prompt = QStringLiteral("Add to Tallow");
    QString startedIn;
    QListView* list = nullptr;
    FilePicker::setShownDialogForTesting([&](QFileDialog& dialog) -> std::optional<QStringList> {
        startedIn = dialog.directory().absolutePath();
        dialog.setDirectory(run.dir.file(QStringLiteral("pick")));
        list = dialog.findChild<QListView*>(QStringLiteral("listView"));
        if (!list || !waitFor([&] { return list->model()->rowCount(list->rootIndex()) == 2; })) return std::nullopt;
        EXPECT_EQ(list->selectionMode(), QAbstractItemView::ExtendedSelection);
        list->selectAll();
        return dialog.selectedFiles();
    });
    const QString before = QDir::currentPath();
    QDir::setCurrent(QStringLiteral("/"));
    const std::optional<QStringList> picked = FilePicker::system().chooseFolders(request);
    QDir::setCurrent(before);
    FilePicker::setShownDialogForTesting({});
    EXPECT_EQ(startedIn, QDir::homePath());
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(picked.has_value());
    QStringList names;
    for (const QString& path : *picked) names << QFileInfo(path).fileName();
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
}

// The private collection's "Add Files…" in the window the application
// builds asks for several existing files, with the collection's note as
// the dialog's title (the desktop's dialogs have no message line) and its
// prompt and Cancel on the buttons; a cancelled dialog moves nothing. With
// TALLOWMERE_SHOTS set the dialog is photographed there.
TEST(AppAssembly, ThePrivateCollectionsAddFilesDialog) {
    AppRun run(true);
    run.app().start(false);
    run.app().showBrowsingWindow();
    run.assembly->studio().browse(StudioNavSection::secretVault());
    QWidget* window = run.assembly->window().window();
    ASSERT_NE(window, nullptr);
    SecretVaultPage* page = nullptr;
    ASSERT_TRUE(waitFor([&] { return (page = window->findChild<SecretVaultPage*>()) != nullptr; }));
    QStringList buttons;
    for (QAbstractButton* button : page->findChildren<QAbstractButton*>()) buttons << button->accessibleName();
    EXPECT_TRUE(buttons.contains(QStringLiteral("Add Files\u2026"))) << buttons.join(u',').toStdString();

    struct Seen {
        QString title;
        QFileDialog::FileMode mode = QFileDialog::AnyFile;
        QStringList buttons;
    };
    std::optional<Seen> seen;
    FilePicker::setShownDialogForTesting([&](QFileDialog& dialog) -> std::optional<QStringList> {
        Seen now{dialog.windowTitle(), dialog.fileMode(), {}};
        if (auto* box = dialog.findChild<QDialogButtonBox*>())
            for (QAbstractButton* button : box->buttons()) now.buttons << button->text().remove(QLatin1Char('&'));
        seen = now;
        if (const QString shots = qEnvironmentVariable("TALLOWMERE_SHOTS"); !shots.isEmpty()) {
            dialog.show();
            QApplication::processEvents();
            dialog.grab().save(shots + QStringLiteral("/vault-add-files-dialog.png"));
            dialog.hide();
        }
        return std::nullopt;
    });
    page->model().chooseFileToVault();
    FilePicker::setShownDialogForTesting({});
    ASSERT_TRUE(seen.has_value()) << "no dialog was opened";
    EXPECT_EQ(seen->title, QStringLiteral("The files move out of your folders into Tallow, behind your login password. "
                                          "They aren\u2019t encrypted, so restore them before uninstalling Tallow."));
    EXPECT_EQ(seen->mode, QFileDialog::ExistingFiles);
    EXPECT_EQ(seen->buttons, (QStringList{QStringLiteral("Move to Private Collection"), QStringLiteral("Cancel")}));
    EXPECT_FALSE(page->model().isProcessing());
}

// A chosen path that is a plain file needs the user's hand: the recovery hub
// the window's folders page shows calls it "Permission Needed", offers no
// cleaning, and "Clean Missing Folders" (when shown) never drops it.
TEST(AppAssembly, TheHubCallsAFileWhereAFolderWasPermissionNeeded) {
    TempFolder elsewhere;
    const QString file = elsewhere.file(QStringLiteral("notes.txt"));
    QFile plain(file);
    plain.open(QIODevice::WriteOnly);
    plain.close();
    AppRun run(true, {file});
    FolderHealth::shared().checkNow(file);
    run.app().start(true);
    std::unique_ptr<QWidget> page(run.assembly->studioLink().makeFoldersPage(nullptr));
    QWidget& window = *page;
    ASSERT_TRUE(waitFor([&] { return run.findIn<QLabel>(&window, QStringLiteral("Permission Needed")) != nullptr; }));
    EXPECT_EQ(run.findIn<QLabel>(&window, QStringLiteral("Not a Folder")), nullptr);
    QPushButton* clean = run.findIn<QPushButton>(&window, QStringLiteral("Clean Missing Folders"));
    EXPECT_TRUE(!clean || !clean->isVisibleTo(&window));
    run.app().removeAllUnavailableFolders();
    EXPECT_EQ(run.app().model().settings().roots, QStringList{file});
}

// An inspect link from a second copy shows the file's information in the
// window's drawer, whatever the window showed: Home with the drawer hidden,
// Settings, or the results.
TEST(AppAssembly, AnInspectLinkShowsTheFilesInformationFromEveryPage) {
    struct Case {
        const char* name;
        const char* before;  // the link that set the window up, if any
    };
    const Case cases[] = {
        {"home", nullptr},
        {"settings", "tallowmere://settings?tab=general"},
        {"results", "tallowmere://library?q=harbour"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppRun run(true);
        const QString documents = run.folder(QStringLiteral("Documents"));
        const QString file = documents + QStringLiteral("/minutes.txt");
        QFile text(file);
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("harbour minutes, twenty-four bytes");
        text.close();
        run.app().applyFolders({documents}, std::nullopt, std::nullopt);
        run.app().start(false);
        run.app().model().editStatus([](IndexStatus& status) { status.searchable = 3; });
        SearchWindowController& controller = run.assembly->window();
        if (c.before) run.app().handleURL(QString::fromUtf8(c.before));
        else controller.show();
        ASSERT_NE(controller.window(), nullptr);
        controller.window()->resize(1280, 800);
        QCoreApplication::processEvents();

        run.app().handleURL(QStringLiteral("tallowmere://inspect?path=") +
                            QString::fromUtf8(QUrl::toPercentEncoding(file)));
        FileInfoDrawer* info = nullptr;
        ASSERT_TRUE(waitFor([&] {
            info = controller.window()->findChild<FileInfoDrawer*>();
            return info && info->isVisibleTo(controller.window()) && info->row() && info->row()->url == file &&
                   info->snapshot();
        }, 5000)) << "the drawer shows the file";
        EXPECT_EQ(info->identityCard()->nameText(), QStringLiteral("minutes.txt"));
        EXPECT_FALSE(info->identityCard()->kindText().isEmpty());
        EXPECT_TRUE(info->identityCard()->sizeText().has_value());
    }
}

// A development run with its own defaults suite keeps the grid's look there:
// View > Grid Presentation > Style writes the suite's file, not the standard
// store, and the next window reads the style back from it. Runs as its own
// program with "-defaultsSuite" (shell.grid_look_in_the_suite).
TEST(AppAssemblySuite, TheGridStyleChosenInTheViewMenuLivesInTheSuite) {
    const std::optional<QString> suiteName = AppSettings::activeSuite();
    if (!suiteName) GTEST_SKIP() << "needs -defaultsSuite on the command line";
    ASSERT_NE(&AppSettings::defaults(), &UserDefaults::standard());
    {
        AppRun run(true);
        run.assembly->window().show();
        ASSERT_EQ(run.assembly->studio().gridCardStyle(), GridCardStyle::finder);
        QMenu* menu = run.assembly->menus().gridPresSubmenu;
        ASSERT_NE(menu, nullptr);
        Q_EMIT menu->aboutToShow();
        QAction* studio = nullptr;
        for (QAction* action : menu->actions())
            if (action->text().remove(u'&') == QStringLiteral("Style: Studio Cards")) studio = action;
        ASSERT_NE(studio, nullptr);
        studio->trigger();
        EXPECT_EQ(run.assembly->studio().gridCardStyle(), GridCardStyle::studio);
    }
    const UserDefaults written(*suiteName, UserDefaults::defaultFolder());
    EXPECT_EQ(written.text(QStringLiteral("gridCardStyle")), QStringLiteral("studio")) << "the suite's file holds it";
    EXPECT_FALSE(UserDefaults::standard().contains(QStringLiteral("gridCardStyle"))) << "the standard store does not";
    AppRun again(true);
    EXPECT_EQ(again.assembly->studio().gridCardStyle(), GridCardStyle::studio) << "a new window reads it";
}

// In the window the application builds, with every key filter of the shell
// in place, Escape closes the filter popover whichever of its controls has
// the keyboard, as a person who just chose a size presses it.
TEST(AppAssembly, EscapeClosesTheFilterPopoverFromItsControls) {
    AppRun run(true);
    const QString documents = run.folder(QStringLiteral("Documents"));
    run.app().applyFolders({documents}, std::nullopt, std::nullopt);
    run.app().start(false);
    run.app().handleURL(QStringLiteral("tallowmere://library?q=harbour"));
    SearchWindow* window = run.assembly->window().window();
    ASSERT_NE(window, nullptr);
    window->resize(1280, 800);
    window->show();
    window->activateWindow();
    QCoreApplication::processEvents();
    StudioHeaderView* header = window->findChild<StudioHeaderView*>();
    ASSERT_NE(header, nullptr);
    struct Place {
        const char* name;
        std::function<QWidget*(StudioFilterPopover*)> control;
        // The filter button takes no focus: the field, focused in the window
        // beneath, keeps it while the popover is up, and the press goes to
        // the popover itself.
        bool fieldKeepsFocus = false;
    };
    const std::vector<Place> places = {
        {"panel", [](StudioFilterPopover* p) -> QWidget* { return p; }},
        {"size", [](StudioFilterPopover* p) -> QWidget* { return p->sizePicker(); }},
        {"date", [](StudioFilterPopover* p) -> QWidget* { return p->datePicker(); }},
        {"file type", [](StudioFilterPopover* p) -> QWidget* { return p->fileTypePicker(); }},
        {"location", [](StudioFilterPopover* p) -> QWidget* { return p->locationPicker(); }},
        {"the search field below", [](StudioFilterPopover* p) -> QWidget* { return p; }, true},
    };
    for (const auto& [name, control, fieldKeepsFocus] : places) {
        SCOPED_TRACE(name);
        if (fieldKeepsFocus) {
            header->searchField()->setFocus(Qt::MouseFocusReason);
            QCoreApplication::processEvents();
        }
        header->filterButton()->click();
        QCoreApplication::processEvents();
        QPointer<StudioFilterPopover> popover = header->filterPopover();
        ASSERT_FALSE(popover.isNull());
        ASSERT_TRUE(popover->isVisible());
        QWidget* target = control(popover);
        ASSERT_NE(target, nullptr);
        auto* picker = qobject_cast<QComboBox*>(target);
        // A size or a date chosen first, as the user does, then Escape (a
        // file type moves to another section, which closes the popover).
        if (picker && picker->count() > 1 && (picker == popover->sizePicker() || picker == popover->datePicker())) {
            picker->setCurrentIndex(1);
            Q_EMIT picker->activated(1);
            QCoreApplication::processEvents();
        }
        ASSERT_FALSE(popover.isNull()) << "a choice keeps the popover";
        ASSERT_TRUE(popover->isVisible());
        if (!fieldKeepsFocus) target->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        QWidget* focused = QApplication::focusWidget();
        const QString focusName = focused ? QString::fromLatin1(focused->metaObject()->className()) : QStringLiteral("none");
        QTest::keyClick(focused && popover->isAncestorOf(focused) ? focused : target, Qt::Key_Escape);
        QCoreApplication::processEvents();
        EXPECT_TRUE(popover.isNull() || !popover->isVisible()) << "focus on " << focusName.toStdString();
        // The press was the popover's: the window's own Escape (the menu
        // bar's Clear Search Context) did not take it.
        EXPECT_EQ(run.assembly->studio().query(), QStringLiteral("harbour"));
        if (popover && popover->isVisible()) popover->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The shell's routes reach the real browsing window: a library link opens
// it searching in a kind, a settings link shows the tab asked for, closing
// the window lets the pictures in memory go and keeps the application, and
// the window's folders page lists the chosen folders with a way to add more.
TEST(AppAssembly, LinksOpenTheBrowsingWindowAndItsSections) {
    AppRun run(true);
    const QString documents = run.folder(QStringLiteral("Documents"));
    run.app().applyFolders({documents}, std::nullopt, std::nullopt);
    run.app().start(false);
    run.app().handleURL(QStringLiteral("tallowmere://library?q=harbour&filter=photos"));
    SearchWindowController& controller = run.assembly->window();
    ASSERT_NE(controller.window(), nullptr);
    EXPECT_EQ(controller.window()->windowTitle(), QStringLiteral("Tallow Studio"));
    EXPECT_EQ(run.assembly->studio().query(), QStringLiteral("harbour"));
    EXPECT_EQ(run.assembly->studio().navSection(), StudioNavSection::library(ResultGroupKind::images));
    EXPECT_FALSE(run.log().contains(QStringLiteral("harbour"))) << "the query stays out of the log";
    run.app().handleURL(QStringLiteral("tallowmere://settings?tab=roots"));
    EXPECT_EQ(run.assembly->studio().navSection(), StudioNavSection::settings(SettingsTab::folders));
    run.app().handleURL(QStringLiteral("tallowmere://duplicates"));
    EXPECT_EQ(run.assembly->studio().navSection(), StudioNavSection::findDuplicates());

    QPointer<SearchWindow> window = controller.window();
    window->close();
    ASSERT_TRUE(waitFor([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window.isNull() && run.assembly->studioLink().releasedMemoryCount() == 1;
    }));
    EXPECT_EQ(controller.window(), nullptr);
    EXPECT_EQ(run.assembly->studio().navSection(), StudioNavSection::findDuplicates()) << "the model stays";
    run.app().showBrowsingWindow();
    ASSERT_NE(controller.window(), nullptr) << "a new window for the next show";

    std::unique_ptr<QWidget> page(run.assembly->studioLink().makeFoldersPage(nullptr));
    auto* list = page->findChild<QListWidget*>(QStringLiteral("chosenFolders"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 1);
    EXPECT_TRUE(list->item(0)->text().endsWith(QStringLiteral("Documents")));
    const QString pictures = run.folder(QStringLiteral("Pictures"));
    run.picked = {pictures};
    QPushButton* add = run.findIn<QPushButton>(page.get(), QStringLiteral("Add Folders\u2026"));
    ASSERT_NE(add, nullptr);
    add->click();
    EXPECT_TRUE(waitFor([&] { return list->count() == 2; }));
}

// The list view of the window the application builds shows the rows of every
// feed: a library kind, a folder, the timeline and a collection (the list
// showed the empty search results there).
TEST(AppAssembly, TheListViewShowsTheRowsOfEveryFeed) {
    AppRun run(true);
    const QString documents = run.folder(QStringLiteral("Documents"));
    QStringList files;
    {
        IndexStore store(run.settings.indexDirectory, IndexStore::mainFile);
        for (const char* name : {"harbour.txt", "ledger.txt"}) {
            const QString path = documents + QLatin1Char('/') + QString::fromLatin1(name);
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write("notes");
            file.close();
            files << path;
            Candidate c;
            c.path = path;
            c.kind = FileKind::doc;
            c.size = 5;
            c.mtime = double(QDateTime::currentSecsSinceEpoch() - 3600);
            store.insert(c);
        }
    }
    run.app().applyFolders({documents}, std::nullopt, std::nullopt);
    run.app().start(false);
    run.app().showBrowsingWindow();
    SearchWindowController& controller = run.assembly->window();
    ASSERT_NE(controller.window(), nullptr);
    SearchModel& studio = run.assembly->studio();
    studio.setViewMode(StudioViewMode::list);
    CollectionsStore& collections = CollectionsStore::shared();
    const ProjectCollection trip = collections.createCollection(QStringLiteral("Trip"));
    for (const QString& path : files) collections.add(path, trip.id);

    // The names the list on screen shows.
    auto listed = [&] {
        QStringList names;
        for (StudioMultiColumnListView* view : controller.window()->findChildren<StudioMultiColumnListView*>()) {
            if (!view->isVisible()) continue;
            view->reload();
            for (const ListEntry& entry : view->entries().entries())
                if (entry.kind == ListEntry::Kind::row) names << entry.row.name;
        }
        names.sort();
        return names;
    };
    const QStringList expected{QStringLiteral("harbour.txt"), QStringLiteral("ledger.txt")};
    const std::pair<const char*, StudioNavSection> feeds[] = {
        {"documents", StudioNavSection::library(ResultGroupKind::documents)},
        {"folder", StudioNavSection::folder(documents)},
        {"timeline", StudioNavSection::timeline(StudioTimelineFilter::past7Days)},
        {"collection", StudioNavSection::bin(trip.id)},
    };
    for (const auto& [name, section] : feeds) {
        SCOPED_TRACE(name);
        studio.browse(section);
        EXPECT_TRUE(waitFor([&] { return listed() == expected; }, 15000))
            << "listed: " << listed().join(QLatin1Char(',')).toStdString() << "; the feed has "
            << studio.sortedRecentRows().size() << " rows";
    }
    collections.deleteCollection(trip.id);
}

// The files the application itself makes (a duplicate, a new folder, an
// archive) show in the column browser listing their folder at once: the
// scripted helper here never indexes, so nothing else would bring them in.
TEST(AppAssembly, TheAppsOwnNewFilesShowInTheColumnsAtOnce) {
    AppRun run(true);
    const QString documents = run.folder(QStringLiteral("Documents"));
    const QString harbour = documents + QStringLiteral("/harbour.txt");
    {
        QFile file(harbour);
        file.open(QIODevice::WriteOnly);
        file.write("notes");
    }
    run.app().applyFolders({documents}, std::nullopt, std::nullopt);
    run.app().start(false);
    run.app().showBrowsingWindow();
    SearchWindowController& controller = run.assembly->window();
    ASSERT_NE(controller.window(), nullptr);
    SearchModel& studio = run.assembly->studio();
    studio.setViewMode(StudioViewMode::columns);
    studio.browse(StudioNavSection::folder(documents));

    auto columnNames = [&] {
        QStringList names;
        for (StudioMillerColumnView* view : controller.window()->findChildren<StudioMillerColumnView*>()) {
            if (!view->isVisible()) continue;
            view->refresh();
            for (const ResultRow& row : view->column(0)->rows()) names << row.name;
        }
        names.sort();
        return names;
    };
    ASSERT_TRUE(waitFor([&] { return columnNames() == QStringList{QStringLiteral("harbour.txt")}; }, 15000))
        << columnNames().join(QLatin1Char(',')).toStdString();

    struct Case {
        const char* name;
        std::function<void()> act;
        QString made;
    };
    const Case cases[] = {
        {"duplicate", [&] { studio.duplicateItem(harbour); }, QStringLiteral("harbour copy.txt")},
        {"new folder", [&] { studio.createNewFolder(QStringLiteral("Receipts")); }, QStringLiteral("Receipts")},
        {"compress", [&] { FileOperationManager::shared().compressItems({harbour}, [](ArchiveOutcome) {}); },
         QStringLiteral("harbour.zip")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        EXPECT_TRUE(waitFor([&] { return columnNames().contains(c.made); }, 15000))
            << columnNames().join(QLatin1Char(',')).toStdString();
    }

    // The folder's feed in the list: a duplicate made outside the window's
    // own actions (the menu bar's Duplicate copies on a worker).
    studio.setViewMode(StudioViewMode::list);
    auto listed = [&] {
        QStringList names;
        for (StudioMultiColumnListView* view : controller.window()->findChildren<StudioMultiColumnListView*>()) {
            if (!view->isVisible()) continue;
            view->reload();
            for (const ListEntry& entry : view->entries().entries())
                if (entry.kind == ListEntry::Kind::row) names << entry.row.name;
        }
        return names;
    };
    ASSERT_TRUE(waitFor([&] { return listed().contains(QStringLiteral("harbour copy.txt")); }, 15000));
    QThreadPool::globalInstance()->start([harbour] { FileOperationManager::duplicateItem(harbour); });
    EXPECT_TRUE(waitFor([&] { return listed().contains(QStringLiteral("harbour copy 2.txt")); }, 15000))
        << listed().join(QLatin1Char(',')).toStdString();
}

// The window at its smallest, with every stored width of the sidebar and
// the drawer: everything of the frame stays inside the window (the menu bar
// takes its own room), the controls of a row never lie on each other and the
// search capsule keeps its least width.
TEST(AppAssembly, TheWindowAtItsMinimumFitsWithEveryStoredPaneWidth) {
    AppRun run(true);
    const QString documents = run.folder(QStringLiteral("Documents"));
    run.app().applyFolders({documents}, std::nullopt, std::nullopt);
    run.app().start(false);
    run.app().showBrowsingWindow();
    SearchWindowController& controller = run.assembly->window();
    SearchWindow* window = controller.window();
    ASSERT_NE(window, nullptr);
    SearchModel& studio = run.assembly->studio();
    studio.browse(StudioNavSection::timeline(StudioTimelineFilter::past7Days));
    window->resize(window->minimumSize());
    QCoreApplication::processEvents();
    ASSERT_EQ(window->width(), SearchWindow::minimumWidth);

    auto rectText = [](const QRect& r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    // Two widgets of one row overlap when their rectangles share more than an edge.
    auto rowFaults = [rectText](QWidget* row) {
        QStringList faults;
        std::vector<QWidget*> shown;
        for (QWidget* child : row->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child->isVisible() && !child->geometry().isEmpty()) shown.push_back(child);
        auto name = [](QWidget* w) {
            return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
        };
        for (std::size_t i = 0; i < shown.size(); ++i) {
            if (!row->rect().contains(shown[i]->geometry()))
                faults << QStringLiteral("%1 %2 outside %3 %4")
                              .arg(name(shown[i]), rectText(shown[i]->geometry()), name(row), rectText(row->rect()));
            for (std::size_t j = i + 1; j < shown.size(); ++j)
                if (shown[i]->geometry().intersects(shown[j]->geometry()))
                    faults << QStringLiteral("%1 %2 over %3 %4")
                                  .arg(name(shown[i]), rectText(shown[i]->geometry()), name(shown[j]),
                                       rectText(shown[j]->geometry()));
        }
        return faults;
    };
    auto insideWindow = [window](QWidget* w) {
        const QRect shown(w->mapTo(window, QPoint(0, 0)), w->size());
        return window->rect().contains(shown);
    };

    struct Case {
        double sidebar;
        std::optional<double> drawer;  // none: closed
    };
    std::vector<Case> cases;
    for (double sidebar : {StudioShellRules::minSidebarWidth, StudioShellRules::defaultSidebarWidth,
                           StudioShellRules::maxSidebarWidth})
        for (std::optional<double> drawer :
             {std::optional<double>(), std::optional<double>(StudioShellRules::minRightDrawerWidth),
              std::optional<double>(StudioShellRules::defaultRightDrawerWidth),
              std::optional<double>(StudioShellRules::maxRightDrawerWidth)})
            cases.push_back({sidebar, drawer});
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("sidebar %1, drawer %2")
                         .arg(c.sidebar)
                         .arg(c.drawer ? QString::number(*c.drawer) : QStringLiteral("closed"))
                         .toStdString());
        window->context().defaults.setDouble(StudioShellRules::sidebarWidthKey, c.sidebar);
        if (c.drawer) window->context().defaults.setDouble(StudioShellRules::rightDrawerWidthKey, *c.drawer);
        window->state().setOpenRightDrawerTab(c.drawer ? std::optional(StudioRightDrawerTab::info) : std::nullopt);
        SearchWindowView* root = window->rootView();
        root->updateNow();
        // The panes slide to their places; the check reads where they end.
        ASSERT_TRUE(waitFor([&] {
            root->updateNow();
            return !root->isAnimating() && root->rightDrawer()->isVisible() == c.drawer.has_value();
        }, 5000));
        QCoreApplication::processEvents();

        EXPECT_TRUE(insideWindow(root)) << "root view " << root->height() << " high in a window " << window->height();
        EXPECT_TRUE(insideWindow(root->statusBar()));
        // The status row's text reads whole, and no control in it is pressed
        // below its own size.
        QStringList statusFaults = rowFaults(root->statusBar());
        for (QWidget* part : root->statusBar()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (part->isVisible() && qobject_cast<QLabel*>(part) && part->width() < part->sizeHint().width())
                statusFaults << QStringLiteral("%1 %2 wide for \u201C%3\u201D, which needs %4")
                                    .arg(part->objectName())
                                    .arg(part->width())
                                    .arg(qobject_cast<QLabel*>(part)->text())
                                    .arg(part->sizeHint().width());
        for (QWidget* part : root->statusBar()->findChildren<QWidget*>())
            if (part->isVisible() && part->minimumWidth() > 0 && part->width() < part->minimumWidth())
                statusFaults << QStringLiteral("%1 %2 wide under its least %3")
                                    .arg(QString::fromLatin1(part->metaObject()->className()))
                                    .arg(part->width())
                                    .arg(part->minimumWidth());
        EXPECT_TRUE(statusFaults.isEmpty()) << statusFaults.join(QStringLiteral("; ")).toStdString();
        QWidget* settings = root->sidebar()->findChild<QWidget*>(QStringLiteral("sidebarSettingsButton"));
        ASSERT_NE(settings, nullptr);
        EXPECT_TRUE(insideWindow(settings));
        // The drawer and everything shown in it stay inside the window.
        if (c.drawer) {
            EXPECT_TRUE(insideWindow(root->rightDrawer()))
                << "drawer " << root->rightDrawer()->width() << " wide at " << root->rightDrawer()->x();
            for (QWidget* part : root->rightDrawer()->findChildren<QWidget*>())
                if (part->isVisible() && part->width() > 0)
                    EXPECT_TRUE(insideWindow(part)) << part->metaObject()->className() << " "
                                                    << part->objectName().toStdString() << " "
                                                    << part->mapTo(window, QPoint(0, 0)).x() << "+" << part->width();
        }

        QWidget* toolbar = root->header()->findChild<QWidget*>(QStringLiteral("toolbarRow"));
        ASSERT_NE(toolbar, nullptr);
        EXPECT_TRUE(insideWindow(toolbar));
        const QStringList toolbarFaults = rowFaults(toolbar);
        EXPECT_TRUE(toolbarFaults.isEmpty()) << toolbarFaults.join(QStringLiteral("; ")).toStdString();
        QWidget* capsule = root->header()->findChild<QWidget*>(QStringLiteral("searchCapsule"));
        ASSERT_NE(capsule, nullptr);
        EXPECT_GE(capsule->width(), capsule->minimumWidth());
        const QStringList capsuleFaults = rowFaults(capsule);
        EXPECT_TRUE(capsuleFaults.isEmpty()) << capsuleFaults.join(QStringLiteral("; ")).toStdString();

        // With TALLOWMERE_SHOTS naming a folder, each layout is kept there for a look by eye.
        if (const QByteArray shots = qgetenv("TALLOWMERE_SHOTS"); !shots.isEmpty()) {
            QDir().mkpath(QString::fromLocal8Bit(shots));
            window->grab().save(QStringLiteral("%1/window-least-%2-%3.png")
                                    .arg(QString::fromLocal8Bit(shots))
                                    .arg(c.sidebar)
                                    .arg(c.drawer ? QString::number(*c.drawer) : QStringLiteral("closed")));
        }

        QWidget* timeline = nullptr;
        for (QWidget* bar : window->findChildren<QWidget*>(QStringLiteral("timelineHeader")))
            if (bar->isVisible()) timeline = bar;
        ASSERT_NE(timeline, nullptr);
        QStringList timelineFaults = rowFaults(timeline);
        for (QWidget* controls : timeline->findChildren<QWidget*>(QStringLiteral("timelineControls")))
            timelineFaults << rowFaults(controls);
        // The empty window's message and buttons under the bar.
        for (CanvasPlaceholderView* empty : window->findChildren<CanvasPlaceholderView*>())
            if (empty->isVisible()) timelineFaults << rowFaults(empty);
        EXPECT_TRUE(timelineFaults.isEmpty()) << timelineFaults.join(QStringLiteral("; ")).toStdString();
    }

    // With a query on show and a file chosen. The field keeps a word of the
    // query whole (beside a folder chip it keeps at least its least width),
    // no part of the capsule is pressed below its least width, and the
    // columns' inspector keeps its buttons in the content area beside the
    // drawer rather than under it.
    const QString harbourPath = documents + QStringLiteral("/harbour.txt");
    {
        QFile file(harbourPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("notes");
    }
    StudioHeaderView* header = qobject_cast<StudioHeaderView*>(window->rootView()->header());
    ASSERT_NE(header, nullptr);
    QLineEdit* field = header->searchField();
    auto squeezed = [rectText](QWidget* row) {
        QStringList faults;
        QList<QWidget*> parts = row->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (QWidget* chips : row->findChildren<QWidget*>(QStringLiteral("chips"), Qt::FindDirectChildrenOnly))
            parts << chips->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (QWidget* part : parts) {
            if (!part->isVisible()) continue;
            const int least = part->minimumWidth() > 0 ? part->minimumWidth() : part->minimumSizeHint().width();
            if (part->width() < least)
                faults << QStringLiteral("%1 %2 under its least width %3")
                              .arg(part->objectName().isEmpty() ? QString::fromLatin1(part->metaObject()->className())
                                                                : part->objectName(),
                                   rectText(part->geometry()))
                              .arg(least);
        }
        return faults;
    };
    struct Scene {
        const char* name;
        std::function<void()> show;
        bool folderChip;
        bool inspector;
        bool noMatches;  // the library holds nothing by the name: its empty state shows
    };
    const Scene scenes[] = {
        {"a query in the library",
         [&] {
             studio.setViewMode(StudioViewMode::grid);
             studio.browse(StudioNavSection::library());
             studio.setQuery(QStringLiteral("harbour"));
         },
         false, false, true},
        {"a query in a folder, in the columns with the inspector",
         [&] {
             studio.setViewMode(StudioViewMode::columns);
             studio.setShowsPreview(true);
             studio.browse(StudioNavSection::folder(documents));
             studio.setQuery(QStringLiteral("harbour"));
         },
         true, true, false},
    };
    for (const Scene& scene : scenes) {
        scene.show();
        for (const Case& c : cases) {
            if (!c.drawer) continue;
            SCOPED_TRACE(QStringLiteral("%1; sidebar %2, drawer %3")
                             .arg(QLatin1String(scene.name))
                             .arg(c.sidebar)
                             .arg(*c.drawer)
                             .toStdString());
            window->context().defaults.setDouble(StudioShellRules::sidebarWidthKey, c.sidebar);
            window->context().defaults.setDouble(StudioShellRules::rightDrawerWidthKey, *c.drawer);
            window->state().setOpenRightDrawerTab(StudioRightDrawerTab::info);
            SearchWindowView* root = window->rootView();
            StudioColumnInspectorView* inspector = nullptr;
            EmptyState* empty = nullptr;
            ASSERT_TRUE(waitFor([&] {
                root->updateNow();
                inspector = nullptr;
                for (StudioMillerColumnView* columns : window->findChildren<StudioMillerColumnView*>())
                    if (columns->isVisible() && columns->inspector()) inspector = columns->inspector();
                if (scene.inspector && !inspector) {
                    for (const ResultRow& row : studio.currentRows())
                        if (row.url == harbourPath && (!studio.selectedRow() || studio.selectedRow()->url != row.url))
                            studio.select(row);
                    return false;
                }
                empty = nullptr;
                for (EmptyState* state : window->findChildren<EmptyState*>())
                    if (state->isVisible()) empty = state;
                if (scene.noMatches && !empty) return false;
                return !root->isAnimating() && root->rightDrawer()->isVisible() &&
                       header->chips().isEmpty() != scene.folderChip;
            }, 15000));
            QCoreApplication::processEvents();

            EXPECT_EQ(field->text(), QStringLiteral("harbour"));
            if (!scene.folderChip) {
                EXPECT_GE(field->width(), field->fontMetrics().horizontalAdvance(field->text()) +
                                              StudioHeaderView::fieldTextInsets)
                    << "the query's word scrolls in a field " << field->width() << " wide";
            }
            QWidget* capsule = header->searchCapsule();
            EXPECT_TRUE(insideWindow(header->toolbarRow()));
            const QStringList capsuleFaults = rowFaults(capsule) + squeezed(capsule);
            EXPECT_TRUE(capsuleFaults.isEmpty()) << capsuleFaults.join(QStringLiteral("; ")).toStdString();
            const QStringList toolbarFaults = rowFaults(header->toolbarRow());
            EXPECT_TRUE(toolbarFaults.isEmpty()) << toolbarFaults.join(QStringLiteral("; ")).toStdString();

            if (scene.inspector) {
                ASSERT_NE(inspector, nullptr);
                // What the content area shows of the columns, in the window.
                QWidget* shown = inspector->parentWidget()->parentWidget();
                const QRect visible(shown->mapTo(window, QPoint(0, 0)), shown->size());
                QStringList outside;
                EXPECT_TRUE(waitFor([&] {
                    outside.clear();
                    for (InspectorActionButton* button : inspector->findChildren<InspectorActionButton*>()) {
                        const QRect at(button->mapTo(window, QPoint(0, 0)), button->size());
                        if (button->isVisible() && !visible.contains(at))
                            outside << button->objectName() + QLatin1Char(' ') + rectText(at);
                    }
                    return outside.isEmpty();
                }, 5000)) << "outside the columns' view " << rectText(visible).toStdString() << ": "
                          << outside.join(QStringLiteral(", ")).toStdString();
            }
            if (scene.noMatches) {
                // The empty state's texts wrap inside the content beside the
                // drawer and show every line of theirs.
                ASSERT_NE(empty, nullptr);
                const QRect drawer(root->rightDrawer()->mapTo(window, QPoint(0, 0)), root->rightDrawer()->size());
                QRect visible(empty->mapTo(window, QPoint(0, 0)), empty->size());
                visible.setRight(std::min(visible.right(), drawer.left() - 1));
                QStringList faults;
                int texts = 0;
                for (QLabel* label : empty->findChildren<QLabel*>()) {
                    if (!label->isVisible() || label->text().isEmpty()) continue;
                    ++texts;
                    const QRect at(label->mapTo(window, QPoint(0, 0)), label->size());
                    const QRect needs = label->fontMetrics().boundingRect(
                        QRect(0, 0, label->contentsRect().width(), 100000), Qt::TextWordWrap | Qt::AlignHCenter,
                        label->text());
                    if (!visible.contains(at))
                        faults << QStringLiteral("\u201C%1\u201D at %2 outside %3")
                                      .arg(label->text(), rectText(at), rectText(visible));
                    if (needs.height() > label->contentsRect().height() || needs.width() > label->contentsRect().width())
                        faults << QStringLiteral("\u201C%1\u201D cut: %2 of the %3 its lines need")
                                      .arg(label->text(), rectText(label->contentsRect()), rectText(needs));
                }
                EXPECT_GE(texts, 3) << "title, tip and the searched folders";
                EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("; ")).toStdString();
            }
            if (const QByteArray shots = qgetenv("TALLOWMERE_SHOTS"); !shots.isEmpty())
                window->grab().save(QStringLiteral("%1/window-least-query-%2-%3-%4.png")
                                        .arg(QString::fromLocal8Bit(shots))
                                        .arg(scene.folderChip ? QStringLiteral("folder") : QStringLiteral("library"))
                                        .arg(c.sidebar)
                                        .arg(*c.drawer));
        }
    }

}

namespace {

// A photo-sized picture of a soft gradient between two colours, with a few
// darker bars along its foot.
QImage gradientPicture(QColor from, QColor to, int bars) {
    QImage image(640, 480, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, image.width(), image.height());
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    painter.fillRect(image.rect(), gradient);
    const int bar = image.width() / (2 * bars);
    for (int k = 0; k < bars; ++k) painter.fillRect(QRect((2 * k + 1) * bar, 360, bar, 120), QColor(0, 0, 0, 50));
    return image;
}

} // namespace

// Find Similar on a picture, over an index the real helper made of a few
// pictures and a note: the other pictures come back, as the home page's
// related band finds them for the same file.
TEST(AppAssembly, FindSimilarOnAPictureFindsTheOtherPictures) {
    AppRun run(true);
    const QString photos = run.folder(QStringLiteral("Photos"));
    const QStringList names{QStringLiteral("harbour-dawn.png"), QStringLiteral("harbour-noon.png"),
                            QStringLiteral("harbour-dusk.png"), QStringLiteral("harbour-night.png")};
    const QColor tints[][2] = {{QColor(40, 90, 200), QColor(250, 170, 80)}, {QColor(50, 100, 210), QColor(240, 180, 90)},
                               {QColor(45, 80, 190), QColor(255, 150, 70)}, {QColor(30, 70, 180), QColor(230, 160, 100)}};
    for (int k = 0; k < names.size(); ++k)
        ASSERT_TRUE(gradientPicture(tints[k][0], tints[k][1], k + 2).save(photos + u'/' + names[k], "PNG"));
    {
        QFile note(photos + QStringLiteral("/packing list.txt"));
        ASSERT_TRUE(note.open(QIODevice::WriteOnly));
        note.write("towels, sun cream, two tickets for the ferry\n");
    }
    QProcess indexing;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("FURROW_DETECTOR_MODEL"), QStringLiteral("none"));
    indexing.setProcessEnvironment(environment);
    indexing.start(furrowPath(), {QStringLiteral("index"), photos, QStringLiteral("--index"), run.settings.indexDirectory});
    ASSERT_TRUE(indexing.waitForFinished(300'000));
    ASSERT_EQ(indexing.exitCode(), 0) << indexing.readAllStandardError().toStdString();
    {
        IndexStore store(run.settings.indexDirectory, IndexStore::mainFile, Database::Access::readOnly);
        if (store.counts().vectors < qint64(names.size())) {
            QStringList states;
            store.db().query(QStringLiteral("SELECT path, state, detail FROM files"), {}, [&](Statement& row) {
                states << row.text(0).value_or(QString()) + QStringLiteral(": ") + row.text(1).value_or(QString()) +
                              QStringLiteral(" ") + row.text(2).value_or(QString());
            });
            GTEST_SKIP() << "the picture embedder made " << store.counts().vectors << " vectors: "
                         << states.join(QStringLiteral("; ")).toStdString();
        }
    }

    run.app().applyFolders({photos}, std::nullopt, std::nullopt);
    run.app().start(false);
    run.app().showBrowsingWindow();
    SearchModel& studio = run.assembly->studio();
    // The picture as each place shows it: its folder's feed, the library's
    // recent files, and the hits of a search for its name.
    struct Case {
        const char* name;
        std::function<void()> show;
        std::function<std::vector<ResultRow>()> rows;
    };
    const Case cases[] = {
        {"folder feed", [&] { studio.browse(StudioNavSection::folder(photos)); }, [&] { return studio.sortedRecentRows(); }},
        {"library", [&] { studio.browse(StudioNavSection::library()); }, [&] { return studio.sortedRecentRows(); }},
        {"name search",
         [&] {
             studio.browse(StudioNavSection::library());
             studio.setQuery(QStringLiteral("harbour dawn"));
         },
         [&] { return studio.hasResults() && !studio.isSearchLoading() ? studio.currentRows() : std::vector<ResultRow>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        studio.clearSimilarity();
        studio.setQuery(QString());
        c.show();
        std::optional<ResultRow> dawn;
        ASSERT_TRUE(waitFor([&] {
            for (const ResultRow& row : c.rows())
                if (row.name == names[0]) dawn = row;
            return dawn.has_value();
        }, 20000));
        studio.select(*dawn);
        studio.findSimilar(*dawn, std::nullopt, true);
        ASSERT_TRUE(waitFor([&] { return studio.isSimilaritySearch() && !studio.isSimilarityLoading() && studio.hasResults(); },
                            30000));
        QStringList found;
        for (const ResultRow& row : studio.currentRows()) found << row.name;
        for (int k = 1; k < names.size(); ++k)
            EXPECT_TRUE(found.contains(names[k])) << names[k].toStdString() << " not in " << found.join(u',').toStdString()
                                                  << " (segment " << dawn->segmentID << ")";
        EXPECT_FALSE(found.contains(names[0]));

        // The index moving on under the likeness search (the helper writing
        // new files) refreshes it as the same likeness search.
        bool refreshed = false;
        const QMetaObject::Connection watch = QObject::connect(&studio, &SearchModel::changed, [&](SearchModel::Field field) {
            refreshed = refreshed || field == SearchModel::Field::results || field == SearchModel::Field::hasResults ||
                        field == SearchModel::Field::isSimilarityLoading;
        });
        studio.handleIndexUpdated(true, false, true);
        const bool settled = waitFor([&] {
            return refreshed && !studio.isSimilarityLoading() && !studio.isSearchLoading() && studio.hasResults();
        }, 30000);
        QObject::disconnect(watch);
        ASSERT_TRUE(settled) << "similarity " << studio.isSimilaritySearch() << ", results " << studio.hasResults();
        found.clear();
        for (const ResultRow& row : studio.currentRows()) found << row.name;
        EXPECT_TRUE(studio.isSimilaritySearch());
        for (int k = 1; k < names.size(); ++k)
            EXPECT_TRUE(found.contains(names[k])) << "after the index moved on: " << names[k].toStdString() << " not in "
                                                  << found.join(u',').toStdString();
        EXPECT_FALSE(found.contains(names[0])) << "after the index moved on";

        // A filter chosen while it shows narrows the likeness search itself
        // (the pictures were all made today): the rows stay the likeness
        // answer, not a search of the text or of the picture's vector, and
        // the chosen row stays chosen.
        ASSERT_FALSE(studio.currentRows().empty());
        const ResultRow chosen = studio.currentRows().back();
        studio.select(chosen);
        bool rerun = false;
        const QMetaObject::Connection again = QObject::connect(&studio, &SearchModel::changed, [&](SearchModel::Field field) {
            rerun = rerun || field == SearchModel::Field::isSimilarityLoading;
        });
        studio.setActiveDate(SearchDateFilter::past7Days);
        const bool answered = waitFor([&] {
            return rerun && !studio.isSimilarityLoading() && !studio.isSearchLoading() && studio.hasResults();
        }, 30000);
        QObject::disconnect(again);
        ASSERT_TRUE(answered) << "similarity " << studio.isSimilaritySearch() << ", results " << studio.hasResults();
        found.clear();
        for (const ResultRow& row : studio.currentRows()) found << row.name;
        EXPECT_TRUE(studio.isSimilaritySearch());
        ASSERT_TRUE(studio.activeFilters().minModified.has_value());
        for (int k = 1; k < names.size(); ++k)
            EXPECT_TRUE(found.contains(names[k])) << "under the date filter: " << names[k].toStdString() << " not in "
                                                  << found.join(u',').toStdString();
        EXPECT_FALSE(found.contains(names[0])) << "under the date filter: " << found.join(u',').toStdString();
        EXPECT_EQ(studio.selectedRow() ? studio.selectedRow()->url : QString(), chosen.url);
        studio.setActiveDate(SearchDateFilter::anytime);
    }
}

// A page's request for a settings tab opens the settings there; a request
// naming no tab opens the general one.
TEST(AppAssembly, ARequestForASettingsTabOpensIt) {
    AppRun run(true);
    run.app().start(false);
    struct Case {
        QVariant object;
        SettingsTab tab;
    };
    for (const Case& c : {Case{QStringLiteral("privacy"), SettingsTab::privacy}, Case{QVariant(), SettingsTab::general},
                          Case{QStringLiteral("nonsense"), SettingsTab::general}}) {
        SCOPED_TRACE(c.object.toString().toStdString());
        run.assembly->studio().browse(StudioNavSection::library(), true);
        NotificationCenter::defaultCenter().post(StudioNotifications::showSettingsTab,
                                                 {{CoreNotifications::objectKey, c.object}});
        EXPECT_TRUE(waitFor([&] { return run.assembly->studio().navSection() == StudioNavSection::settings(c.tab); }));
    }
}

// start() makes the one tray item; its items reach the browsing window,
// its settings page and the engine. An offscreen run shows no tray.
TEST(AppAssembly, StartMakesOneTrayItemWiredToTheApplication) {
    AppRun run(true);
    const QString documents = run.folder(QStringLiteral("Documents"));
    run.app().applyFolders({documents}, std::nullopt, std::nullopt);
    EXPECT_EQ(run.app().statusMenu(), nullptr);
    run.app().start(false);
    StatusMenuController* menu = run.app().statusMenu();
    ASSERT_NE(menu, nullptr);
    run.app().start(false);
    EXPECT_EQ(run.app().statusMenu(), menu) << "one for the run";
    EXPECT_FALSE(menu->tray().isSystemTray());

    menu->performItem(QStringLiteral("Settings\u2026"));
    ASSERT_NE(run.assembly->window().window(), nullptr);
    EXPECT_EQ(run.assembly->studio().navSection(), StudioNavSection::settings(SettingsTab::general));
    menu->performItem(QStringLiteral("Pause Indexing"));
    EXPECT_TRUE(waitFor([&] { return run.app().model().status().paused; }, 15000));
    EXPECT_TRUE(menu->describeMenu().endsWith(QStringLiteral("| Resume Indexing")));
    menu->performItem(QStringLiteral("Resume Indexing"));
    EXPECT_TRUE(waitFor([&] { return !run.app().model().status().paused; }, 15000));
}

// The first browsing window makes the collections section's name fields only
// when they are first used: the new-collection field when "+" opens it, the
// rename field when a rename begins (or when asked for).
TEST(AppAssembly, TheSidebarMakesItsNameFieldsWhenFirstUsed) {
    AppRun run(true);
    run.app().showBrowsingWindow();
    SearchWindow* window = run.assembly->window().window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->findChildren<SidebarNameField*>().isEmpty());
    auto* section = window->findChild<SidebarCollectionsSection*>();
    ASSERT_NE(section, nullptr);
    section->beginNewCollection();
    const QList<SidebarNameField*> made = window->findChildren<SidebarNameField*>();
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(made.front(), section->newCollectionField());
    EXPECT_EQ(made.front()->placeholder(), QStringLiteral("Collection name\u2026"));
    EXPECT_FALSE(made.front()->isHidden());
    section->cancelNewCollection();
    EXPECT_TRUE(waitFor([&] { return made.front()->isHidden(); })) << "it fades out";
    SidebarNameField* rename = section->renameField();
    ASSERT_NE(rename, nullptr);
    EXPECT_TRUE(rename->isHidden());
    EXPECT_EQ(window->findChildren<SidebarNameField*>().size(), 2);
}

// At its first show the window itself has the keyboard, as when nothing
// inside has it, so the arrows and Delete reach the window's commands. The
// sidebar is a column for the pointer without scroll bars: when its scroll
// area took the first focus, the arrows scrolled it out of sight of the
// person pressing them.
TEST(AppAssembly, TheWindowHasTheKeyboardAtItsFirstShowAndTheSidebarNever) {
    AppRun run(true);
    SearchWindowController& controller = run.assembly->window();
    controller.show();
    QWidget* window = controller.window();
    ASSERT_NE(window, nullptr);
    window->resize(SearchWindow::minimumWidth, SearchWindow::minimumHeight);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QCoreApplication::processEvents();
    QWidget* focus = QApplication::focusWidget();
    EXPECT_EQ(focus, window) << "first focus on " << (focus ? focus->metaObject()->className() : "nothing");

    auto* sidebar = window->findChild<StudioSidebar*>();
    ASSERT_NE(sidebar, nullptr);
    for (QAbstractScrollArea* area : sidebar->findChildren<QAbstractScrollArea*>())
        EXPECT_EQ(area->focusPolicy(), Qt::NoFocus) << "a tab stop with nothing to show it";
    QScrollBar* bar = nullptr;
    for (QAbstractScrollArea* area : sidebar->findChildren<QAbstractScrollArea*>())
        if (area->verticalScrollBar()->maximum() > 0) bar = area->verticalScrollBar();
    ASSERT_NE(bar, nullptr) << "the sidebar is taller than the smallest window";
    QTest::keyClick(focus ? focus : window, Qt::Key_Down);
    QTest::keyClick(focus ? focus : window, Qt::Key_PageDown);
    EXPECT_EQ(bar->value(), 0);
}

// With no system tray on the desktop the start draws no picture for the tray
// item, which nothing shows; its tooltip and menu are there all the same.
TEST(AppAssembly, WithoutASystemTrayTheTrayItemsPictureIsNotDrawn) {
    AppRun run(true);
    run.app().start(false);
    StatusMenuController* menu = run.app().statusMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_FALSE(menu->tray().isSystemTray());
    EXPECT_FALSE(menu->tray().hasIcon());
    EXPECT_TRUE(menu->tray().toolTip().startsWith(QStringLiteral("Tallow")));
    EXPECT_FALSE(menu->contextMenu()->actions().isEmpty());
}

// A release build's updates alert speaks of the package manager, not of a
// development build.
TEST(AppAssembly, TheUpdatesAlertNamesTheBuildItIs) {
    AppRun run(true);
    std::unique_ptr<QWidget> release(run.assembly->updates().makeUnavailableAlert(nullptr, false));
    const QString text = static_cast<QMessageBox*>(release.get())->informativeText();
    EXPECT_FALSE(text.contains(QStringLiteral("development")));
    EXPECT_TRUE(text.contains(QStringLiteral("package manager")));
    std::unique_ptr<QWidget> development(run.assembly->updates().makeUnavailableAlert(nullptr, true));
    EXPECT_EQ(static_cast<QMessageBox*>(development.get())->informativeText(),
              QStringLiteral("Automatic updates are not configured for this development build."));
}

// The start draws the application's icon once the first window has put its
// first picture on screen, not before it; the window then carries it.
TEST(AppAssembly, TheApplicationIconIsSetOnceTheFirstWindowHasPainted) {
    QApplication::setWindowIcon(QIcon());
    AppRun run(true);
    run.app().start(true);
    ASSERT_NE(run.assembly->window().window(), nullptr);
    EXPECT_TRUE(QApplication::windowIcon().isNull()) << "drawn before the first picture";
    EXPECT_TRUE(waitFor([] { return !QApplication::windowIcon().isNull(); }));
    EXPECT_TRUE(FirstPicture::painted());
    EXPECT_FALSE(run.assembly->window().window()->windowIcon().isNull());
}

// The application has its icon: the windows carry it, the build renders the
// PNG sizes the desktop's icon theme takes, and the desktop entry names it.
TEST(AppAssembly, TheApplicationHasItsIcon) {
    AppIconManager::shared().applyTheme(AppIconTheme::defaultTheme);
    AppRun run(true);
    run.app().showBrowsingWindow();
    ASSERT_NE(run.assembly->window().window(), nullptr);
    EXPECT_FALSE(run.assembly->window().window()->windowIcon().isNull());
    EXPECT_FALSE(QApplication::windowIcon().pixmap(64, 64).isNull());
    for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
        const QImage png(QStringLiteral(TALLOWMERE_ICON_DIR "/%1/tallowmere.png").arg(size));
        EXPECT_EQ(png.size(), QSize(size, size)) << size;
    }
    QFile entry(QStringLiteral(TALLOWMERE_DESKTOP_ENTRY));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(entry.readAll()).split(QLatin1Char('\n')).contains(QStringLiteral("Icon=tallowmere")));
}

} // namespace

namespace {

// The one menu bar sits at the top of each browsing window and outlives the
// window that closes; its keys go to the search panel as well.
TEST(AppAssembly, TheMenuBarMovesIntoEachBrowsingWindow) {
    AppRun run(true);
    SearchWindowController& controller = run.assembly->window();
    QPointer<QMenuBar> bar = run.assembly->menus().bar();
    ASSERT_TRUE(bar);
    controller.show();
    ASSERT_NE(controller.window(), nullptr);
    EXPECT_EQ(controller.window()->findChild<QMenuBar*>(), bar.data());
    controller.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(bar) << "the bar went with the closed window";
    EXPECT_EQ(bar->parentWidget(), nullptr);
    controller.show();
    ASSERT_NE(controller.window(), nullptr);
    EXPECT_EQ(controller.window()->findChild<QMenuBar*>(), bar.data());
    EXPECT_FALSE(run.assembly->menus().shortcutActions().isEmpty());
}

} // namespace

namespace {

// The shell's own toasts reach the one presenter that the windows draw: a
// refusal shows in the browsing window, a confirmation is only spoken, and a
// folder's name never decides whether a toast shows.
TEST(AppAssembly, TheShellsToastsReachThePresenterAndTheWindow) {
    AppRun run(true);
    const QString documents = run.folder(QStringLiteral("Documents"));
    const QString letters = run.folder(QStringLiteral("Documents/Letters"));
    const QString failed = run.folder(QStringLiteral("Failed Builds"));
    run.app().applyFolders({documents}, std::nullopt, std::nullopt);
    run.app().start(false);
    run.app().showBrowsingWindow();
    SearchWindow* window = run.assembly->window().window();
    ASSERT_NE(window, nullptr);
    StudioToastView* view = window->rootView()->toastView();
    ASSERT_NE(view, nullptr);
    ToastManager& toasts = ToastManager::shared();
    toasts.dismiss();
    QStringList spoken;
    QObject listener;
    QObject::connect(&toasts, &ToastManager::announced, &listener, [&spoken](const QString& m) { spoken << m; });

    const QString covered = QStringLiteral("'Letters' is already covered by 'Documents'");
    EXPECT_FALSE(run.app().addFolder(letters));
    ASSERT_TRUE(toasts.currentToast()) << "a refusal is drawn";
    EXPECT_EQ(toasts.currentToast()->message, covered);
    EXPECT_EQ(toasts.currentToast()->icon, QStringLiteral("info.circle"));
    EXPECT_EQ(toasts.currentToast()->style, ToastStyle::success);
    EXPECT_TRUE(spoken.contains(covered));
    EXPECT_EQ(view->accessibleName(), covered) << "the window's toast shows it";
    EXPECT_FALSE(view->capsuleRect().isEmpty());
    EXPECT_TRUE(waitFor([&] { return run.log().contains(covered); }, 30000)) << "and the log keeps its line";

    // Confirmations are spoken only, also for a name that reads like a failure.
    toasts.dismiss();
    const QString added = QStringLiteral("Added 'Failed Builds' \u2014 indexing started");
    EXPECT_TRUE(run.app().addFolder(failed));
    EXPECT_TRUE(spoken.contains(added));
    EXPECT_FALSE(toasts.currentToast()) << "drawn: " << (toasts.currentToast() ? toasts.currentToast()->message : QString()).toStdString();
    toasts.dismiss();
}

} // namespace

namespace {

// Installed on the application: records the shortcut events that reach an
// action and eats them, so the check sees which item a key reached without
// running what it does; and which object took a press for itself.
struct ShortcutCatcher : QObject {
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Shortcut) {
            reached << watched;
            return true;
        }
        if (event->type() == QEvent::KeyPress && takenBy.isEmpty())
            takenBy = QString::fromLatin1(watched->metaObject()->className()) + u' ' + watched->objectName();
        return false;
    }
    QList<QObject*> reached;
    QString takenBy;
};

// The printed keys of the bar's enabled items: their shortcuts and keys
// written in their titles, with the item each belongs to.
std::vector<std::pair<QKeySequence, QAction*>> printedKeys(QMenuBar* bar) {
    std::vector<std::pair<QKeySequence, QAction*>> keys;
    std::function<void(QMenu*)> walk = [&](QMenu* menu) {
        for (QAction* action : menu->actions()) {
            if (action->menu()) {
                walk(action->menu());
                continue;
            }
            if (action->isSeparator() || !action->isEnabled() || !action->isVisible()) continue;
            for (const QKeySequence& key : action->shortcuts()) keys.emplace_back(key, action);
            const QString written = SelectionActions::keyInTitle(action->text());
            if (!written.isEmpty()) keys.emplace_back(QKeySequence(written, QKeySequence::PortableText), action);
        }
    };
    for (QAction* top : bar->actions())
        if (top->menu()) walk(top->menu());
    return keys;
}

} // namespace

// Every key the menu bar prints, pressed in the browsing window as a person
// presses it: with the window's content focused it reaches its item or the
// window's own key table (which acts on the same keys); with the search
// field focused, the keys that do not edit text do too. Then the same on
// every full page, with the items the bar enables there: a key a page keeps
// for a command of its own has no enabled item. A key swallowed by a
// focused child, or taken by a page for something other than what its item
// says, is what this catches.
TEST(AppAssembly, EveryKeyTheMenuBarPrintsWorksInTheBrowsingWindow) {
    AppRun run(true);
    SearchWindowController& controller = run.assembly->window();
    controller.show();
    QWidget* window = controller.window();
    ASSERT_NE(window, nullptr);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QMenuBar* bar = run.assembly->menus().bar();
    ASSERT_NE(bar, nullptr);
    run.assembly->menus().refreshIdentifiedItems();
    const auto keys = printedKeys(bar);
    ASSERT_FALSE(keys.empty());

    ShortcutCatcher catcher;
    qApp->installEventFilter(&catcher);
    struct Focus {
        const char* what;
        std::function<void()> set;
        bool textField;
    };
    // A view of the window that takes the keyboard and is not a text field
    // (the sidebar's list, the results' view).
    QWidget* view = nullptr;
    for (QAbstractScrollArea* area : window->findChildren<QAbstractScrollArea*>())
        if (area->isVisible() && area->focusPolicy() != Qt::NoFocus && !MenuKeyGuard::isEditableText(area)) {
            view = area;
            break;
        }
    ASSERT_NE(view, nullptr);
    const Focus focuses[] = {
        {"the window's content", [&] { controller.clearFocus(); }, false},
        {"a view", [&] { view->setFocus(Qt::OtherFocusReason); }, false},
        {"the search field", [&] { controller.focusSearchField(); }, true},
    };
    std::map<std::string, int> pressed;
    for (const Focus& focus : focuses) {
        for (const auto& [key, action] : keys) {
            const QKeyCombination combination = key[0];
            const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
            const QKeyEvent press(QEvent::KeyPress, combination.key(), modifiers);
            // In a text field the keys that edit text, and the plain keys, stay with it.
            if (focus.textField && (MenuKeyGuard::isTextKey(press) || !(modifiers & ~Qt::ShiftModifier))) continue;
            focus.set();
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
            ASSERT_EQ(target->window(), window) << focus.what;
            ++pressed[focus.what];
            // The window's key table acts on its own keys (its checks are the
            // window's); the bar's items take the others.
            if (controller.keyCommands().decide(StudioKeyPress::from(press)).consumes()) continue;
            catcher.reached.clear();
            catcher.takenBy.clear();
            QTest::keyClick(target, combination.key(), modifiers);
            const std::string name = (action->text() + QStringLiteral(" ") + key.toString()).toStdString();
            const bool titleKey = !action->shortcuts().contains(key);
            EXPECT_TRUE(catcher.reached.contains(action) || (titleKey && !catcher.reached.isEmpty()))
                << name << " does nothing with " << focus.what << " focused (" << target->metaObject()->className()
                << "): " << (catcher.reached.isEmpty() ? "pressed on " + catcher.takenBy.toStdString()
                                                        : std::string("reached ") + catcher.reached.front()->metaObject()->className());
            ASSERT_TRUE(window->isVisible()) << name;
        }
    }
    for (const Focus& focus : focuses) EXPECT_GT(pressed[focus.what], 0) << focus.what;

    // Then on every full page, with its items as the bar shows them there:
    // each key of an item enabled on the page, pressed with the page holding
    // the keyboard and again with each of its controls that keeps it,
    // reaches that item (or the window's key table), never another item
    // and never a control of the page that does something else with it.
    // The moment studio has clips staged, so its own keys are live. (The
    // origins page lists its files in the window's own views, which the
    // first part covers; its visit here would begin a scan of the shared
    // origins store that outlives this run.)
    const QString clip = run.folder(QStringLiteral("clips")) + QStringLiteral("/harbour.mp4");
    {
        QFile film(clip);
        film.open(QIODevice::WriteOnly);
        film.write("not really a film");
    }
    auto* root = window->findChild<SearchWindowView*>();
    ASSERT_NE(root, nullptr);
    StudioContentArea* area = root->contentArea();
    using S = StudioNavSection;
    struct Page {
        const char* what;
        std::function<void()> open;
    };
    SearchModel& search = run.assembly->studio();
    const Page pages[] = {
        {"duplicates", [&] { search.browse(S::findDuplicates(), true); }},
        {"stale downloads", [&] { search.browse(S::staleAssets(StaleCleanerTab::downloads), true); }},
        {"organizer", [&] { search.browse(S::smartOrganizer(), true); }},
        {"private collection", [&] { search.browse(S::secretVault(), true); }},
        {"moment studio", [&] { run.app().openMomentStudio({ResultRow::fromFile(clip, FileKind::video)}); }},
        {"settings", [&] { search.browse(S::settings(SettingsTab::general), true); }},
        {"feature guide", [&] { search.browse(S::featureGuide(), true); }},
    };
    const auto refreshBar = [&] {
        run.assembly->menus().refreshIdentifiedItems();
        for (QAction* top : bar->actions())
            if (top->menu()) run.assembly->menus().menuNeedsUpdate(top->menu());
    };
    for (const Page& page : pages) {
        SCOPED_TRACE(page.what);
        // A page's own key may have shown a window of its own (a preview):
        // the keys go to the browsing window again.
        for (QWidget* other : QApplication::topLevelWidgets())
            if (other != window && other->isVisible() && other->windowType() != Qt::Popup) other->close();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        page.open();
        ASSERT_TRUE(waitFor([&] { return controller.fullPageOnScreen() && area->currentPage() && area->currentPage()->isVisible(); }, 10000));
        QWidget* shown = area->currentPage();
        refreshBar();
        const auto pageKeys = printedKeys(bar);
        ASSERT_FALSE(pageKeys.empty());
        // The page itself, then each of its controls that keeps the keyboard
        // (held weakly: a key may rebuild part of the page).
        QList<QPointer<QWidget>> holders{QPointer<QWidget>()};
        for (QWidget* child : shown->findChildren<QWidget*>())
            if (child->isVisible() && child->isEnabled() && child->focusPolicy() != Qt::NoFocus) holders << child;
        int checked = 0;
        for (int i = 0; i < holders.size(); ++i) {
            QWidget* holder = holders[i].data();
            if (i > 0 && !holder) continue;
            if (holder) holder->setFocus(Qt::OtherFocusReason);
            else controller.clearFocus();
            if (holder && QApplication::focusWidget() != holder) continue;
            const bool textField = holder && MenuKeyGuard::isEditableText(holder);
            for (const auto& [key, action] : pageKeys) {
                const QKeyCombination combination = key[0];
                const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
                const QKeyEvent press(QEvent::KeyPress, combination.key(), modifiers);
                if (textField && (MenuKeyGuard::isTextKey(press) || !(modifiers & ~Qt::ShiftModifier))) continue;
                // A plain key on a control is the control's (Space presses a button, arrows move in a list).
                if (holder && !(modifiers & ~(Qt::ShiftModifier | Qt::KeypadModifier))) continue;
                QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
                if (target->window() != window) continue;
                if (controller.keyCommands().decide(StudioKeyPress::from(press)).consumes()) continue;
                catcher.reached.clear();
                catcher.takenBy.clear();
                QTest::keyClick(target, combination.key(), modifiers);
                ++checked;
                const std::string name = (action->text() + QStringLiteral(" ") + key.toString()).toStdString();
                const bool titleKey = !action->shortcuts().contains(key);
                EXPECT_TRUE(catcher.reached.contains(action) || (titleKey && !catcher.reached.isEmpty()))
                    << name << " does not reach its item with " << (holder ? holder->metaObject()->className() : "the page")
                    << " " << (holder ? holder->objectName().toStdString() : std::string()) << " focused: "
                    << (catcher.reached.isEmpty() ? "pressed on " + catcher.takenBy.toStdString()
                                                  : std::string("reached ") + catcher.reached.front()->metaObject()->className()
                                                        + " " + catcher.reached.front()->objectName().toStdString());
                ASSERT_TRUE(window->isVisible()) << name;
            }
        }
        EXPECT_GT(checked, 0);
        // A scan the page began ends before the next page (and before the
        // run ends: the stores outlive it).
        EXPECT_TRUE(waitFor([&] {
            return !OriginsStore::shared().isScanning()
                   && !(area->staleCleanerModel() && area->staleCleanerModel()->isLoading());
        }, 60000)) << "a scan did not end";
    }
    qApp->removeEventFilter(&catcher);
    // Leaving the full pages may begin one more (the origins refresh on the way out).
    search.browse(S::library(), true);
    EXPECT_TRUE(waitFor([&] {
        return !OriginsStore::shared().isScanning()
               && !(area->staleCleanerModel() && area->staleCleanerModel()->isLoading());
    }, 60000)) << "a scan did not end";
}

// The key the workflow pages print on their rescan buttons, pressed with the
// page itself or any control of it holding the keyboard, rescans: the page's
// own key handling takes it, whichever child has the focus.
// The windows reach each other only through what the shell hands them: the
// browsing window's tool sections show the other windows' pages, the
// duplicate cleaner's compare and the cleanup inspectors' file preview come
// from the shell's registrations, and a window's request for the permission
// assistant reaches the one shared assistant.
TEST(AppAssembly, TheShellHandsEachWindowThePagesAndSheetsOfTheOthers) {
    AppRun run(true);
    SearchWindowController& controller = run.assembly->window();
    controller.show();
    auto* root = controller.window()->findChild<SearchWindowView*>();
    ASSERT_NE(root, nullptr);
    StudioContentArea* area = root->contentArea();
    using S = StudioNavSection;
    struct Case {
        const char* what;
        S section;
        std::function<bool(QWidget*)> shows;
    };
    const Case cases[] = {
        {"feature guide", S::featureGuide(), [](QWidget* page) { return qobject_cast<FeatureGuideView*>(page); }},
        {"settings", S::settings(SettingsTab::general), [](QWidget* page) { return qobject_cast<SettingsPageView*>(page); }},
        {"duplicates", S::findDuplicates(), [](QWidget* page) { return qobject_cast<DuplicateCleanerView*>(page); }},
        {"stale cleaner", S::staleAssets(StaleCleanerTab::downloads),
         [](QWidget* page) { return qobject_cast<StaleCleanerView*>(page); }},
        {"moment studio", S::momentStudio(), [](QWidget* page) { return qobject_cast<MomentStudioView*>(page); }},
        {"organizer", S::smartOrganizer(), [](QWidget* page) { return qobject_cast<SmartOrganizerView*>(page); }},
        {"private collection", S::secretVault(), [](QWidget* page) {
             auto* frame = qobject_cast<StudioToolPageFrame*>(page);
             return frame && qobject_cast<SecretVaultPage*>(frame->body());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        run.assembly->studio().browse(c.section);
        ASSERT_TRUE(waitFor([&] { return area->currentPage() != nullptr; }, 5000));
        EXPECT_TRUE(c.shows(area->currentPage())) << area->currentPage()->metaObject()->className();
    }
    // The stale cleaner's model stays with the window.
    EXPECT_NE(area->staleCleanerModel(), nullptr);

    MediaCompareSheet::Request compare;
    compare.parent = controller.window();
    compare.first.id = 1;
    compare.first.path = run.folder(QStringLiteral("a")) + QStringLiteral("/one.png");
    compare.second.id = 2;
    compare.second.path = run.folder(QStringLiteral("b")) + QStringLiteral("/one.png");
    QPointer<QDialog> sheet = MediaCompareSheet::open(compare);
    EXPECT_NE(qobject_cast<MediaDiffSheet*>(sheet.data()), nullptr);
    if (sheet) {
        sheet->close();
        EXPECT_TRUE(waitFor([&] { return sheet.isNull(); }, 5000));
    }

    std::unique_ptr<QWidget> preview(InlineFilePreview::make(compare.first.path, true, {}));
    EXPECT_NE(qobject_cast<DownloadInlinePreviewView*>(preview.get()), nullptr);

    // No settings program starts for the assistant in an offscreen run.
    AppLink::setOffscreenForTesting(true);
    PermissionAssistantController& assistant = PermissionAssistantController::shared();
    ASSERT_NE(AppLink::shared(), nullptr);
    AppLink::shared()->showPermissionAssistant(PermissionTarget::screenRecording);
    EXPECT_NE(assistant.window(), nullptr);
    EXPECT_EQ(assistant.target(), PermissionTarget::screenRecording);
    assistant.windowWillClose();
    AppLink::setOffscreenForTesting(false);
}

namespace {

// The dialog the moment studio asks before staged work goes, when one is up.
QMessageBox* studioQuestion(QWidget* window) {
    for (QMessageBox* box : window->findChildren<QMessageBox*>(QString::fromLatin1(MomentStudioDiscardQuestion::objectName)))
        if (box->isVisible()) return box;
    return nullptr;
}

// Presses the button titled `title` of `box`; a missing one fails the test.
void answerQuestion(QMessageBox* box, const QString& title) {
    for (QAbstractButton* button : box->buttons())
        if (button->text() == title) {
            button->click();
            return;
        }
    ADD_FAILURE() << "no button " << title.toStdString();
}

} // namespace

// The moment studio's work outlives its page: staged clips, the active clip,
// trims, caption and settings are there again after the page was left by
// Escape, by the back key or by a sidebar row, and after the window was
// closed and opened again. What would throw the work away asks first:
// Clear All, and clips sent from another screen onto a stage that holds
// work; Escape on the question keeps everything.
TEST(AppAssembly, TheMomentStudioKeepsItsWorkAcrossVisits) {
    AppRun run(true);
    SearchWindowController& controller = run.assembly->window();
    controller.show();
    ASSERT_NE(controller.window(), nullptr);
    controller.window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(controller.window()));
    SearchModel& search = run.assembly->studio();
    const auto clipRow = [&](const QString& name) {
        const QString path = run.folder(QStringLiteral("clips")) + u'/' + name;
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("not really a film");
        return ResultRow::fromFile(path, FileKind::video);
    };
    const auto studio = [&]() -> MomentStudioView* {
        auto* root = controller.window() ? controller.window()->findChild<SearchWindowView*>() : nullptr;
        return root ? qobject_cast<MomentStudioView*>(root->contentArea()->currentPage()) : nullptr;
    };
    run.app().openMomentStudio({clipRow(QStringLiteral("harbour.mp4")), clipRow(QStringLiteral("pier.mp4"))});
    ASSERT_TRUE(waitFor([&] { return studio() && studio()->isVisible(); }, 10000));
    MomentStudioState& state = studio()->state();
    ASSERT_EQ(state.stagedClips().size(), 2);
    state.selectClip(1, true);
    state.setTrimFromTimeline(1.5, 3.5);
    state.timelineTrimChanged();
    state.setCaptionText(QStringLiteral("Harbour at dusk"));
    state.setBurnInCaptions(true);
    state.setBatchMode(BatchAssemblyMode::stitchedReel);
    const QList<TimelineClip> staged = state.stagedClips();

    const auto expectTheWork = [&](const char* after) {
        SCOPED_TRACE(after);
        ASSERT_TRUE(waitFor([&] { return studio() && studio()->isVisible(); }, 10000));
        MomentStudioState& shown = studio()->state();
        ASSERT_EQ(shown.stagedClips().size(), 2) << "No Media Staged";
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(shown.stagedClips()[i].id, staged[i].id);
            EXPECT_EQ(shown.stagedClips()[i].fileURL, staged[i].fileURL);
        }
        EXPECT_EQ(shown.activeClipIndex(), 1);
        EXPECT_DOUBLE_EQ(shown.stagedClips()[1].startTime, 1.5);
        EXPECT_DOUBLE_EQ(shown.stagedClips()[1].endTime, 3.5);
        EXPECT_DOUBLE_EQ(shown.startTime(), 1.5);
        EXPECT_DOUBLE_EQ(shown.endTime(), 3.5);
        EXPECT_EQ(shown.captionText(), QStringLiteral("Harbour at dusk"));
        EXPECT_TRUE(shown.burnInCaptions());
        EXPECT_EQ(shown.batchMode(), BatchAssemblyMode::stitchedReel);
        EXPECT_TRUE(studio()->showsWorkspace());
    };
    // Keys go where a person's keys go: to the widget holding the keyboard.
    const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : controller.window(), key, modifiers);
    };
    struct Leave {
        const char* how;
        std::function<void()> leave;
        bool leavesTheSection = true;
    };
    const Leave leaves[] = {
        {"Escape", [&] { press(Qt::Key_Escape, Qt::NoModifier); }},
        {"the back key", [&] { press(Qt::Key_BracketLeft, Qt::ControlModifier); }},
        {"a sidebar row", [&] { search.browse(StudioNavSection::findDuplicates(), true); }},
        {"closing the window", [&] {
             QPointer<SearchWindow> window = controller.window();
             window->close();
             waitFor([&] {
                 QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                 return window.isNull();
             });
             controller.show();
         },
         false},
    };
    for (const Leave& leave : leaves) {
        SCOPED_TRACE(leave.how);
        QPointer<MomentStudioView> page = studio();
        ASSERT_NE(page, nullptr);
        leave.leave();
        ASSERT_TRUE(waitFor([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return page.isNull();
        }, 10000)) << "the studio page stayed";
        if (leave.leavesTheSection) {
            EXPECT_NE(search.navSection(), StudioNavSection::momentStudio());
            search.browse(StudioNavSection::momentStudio(), true);
        }
        expectTheWork(leave.how);
    }

    // Clear All asks; Escape on the question keeps the stage, Clear All empties it.
    auto* more = studio()->findChild<MomentStudioMoreMenu*>();
    ASSERT_NE(more, nullptr);
    const auto chooseClearAll = [&] {
        more->rebuildMenu();
        for (QAction* action : more->pullDown()->actions())
            if (action->text() == QStringLiteral("Clear All Staged Media")) return action->trigger();
        ADD_FAILURE() << "no Clear All item";
    };
    chooseClearAll();
    QMessageBox* question = studioQuestion(controller.window());
    ASSERT_NE(question, nullptr) << "Clear All cleared without asking";
    EXPECT_EQ(state.stagedClips().size(), 2);
    QTest::keyClick(question, Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return !studioQuestion(controller.window()); }, 5000));
    expectTheWork("Escape on the question");

    // Clips sent from another screen onto the work: asked; Cancel keeps it,
    // Add to Stage puts the new clip after it.
    run.app().openMomentStudio({clipRow(QStringLiteral("dune.mp4"))});
    ASSERT_TRUE(waitFor([&] { return studioQuestion(controller.window()) != nullptr; }, 5000)) << "staged over the work without asking";
    answerQuestion(studioQuestion(controller.window()), QStringLiteral("Cancel"));
    expectTheWork("declining the new clips");
    run.app().openMomentStudio({clipRow(QStringLiteral("dune.mp4"))});
    ASSERT_TRUE(waitFor([&] { return studioQuestion(controller.window()) != nullptr; }, 5000));
    answerQuestion(studioQuestion(controller.window()), QStringLiteral("Add to Stage"));
    ASSERT_EQ(studio()->state().stagedClips().size(), 3);
    EXPECT_EQ(studio()->state().stagedClips()[1].id, staged[1].id);
    EXPECT_EQ(studio()->state().stagedClips()[2].fileName, QStringLiteral("dune.mp4"));

    chooseClearAll();
    ASSERT_TRUE(waitFor([&] { return studioQuestion(controller.window()) != nullptr; }, 5000));
    answerQuestion(studioQuestion(controller.window()), QStringLiteral("Clear All"));
    EXPECT_TRUE(studio()->state().stagedClips().isEmpty());
}

// The welcome page the browsing window keeps (on the media canvas) follows
// the chosen folders: with one chosen, its status card and folder grid show,
// and "Manage…" reaches the application's folder settings.
TEST(AppAssembly, TheWelcomePageWithFoldersListsThemAndManagesThem) {
    AppRun run(true);
    const QString documents = run.folder(QStringLiteral("Documents"));
    run.app().applyFolders({documents}, std::nullopt, std::nullopt);
    run.app().start(false);
    SearchWindowController& controller = run.assembly->window();
    controller.show();
    ASSERT_NE(controller.window(), nullptr);
    LibraryPreparationView* page = nullptr;
    ASSERT_TRUE(waitFor([&] {
        // The media canvas makes its pages when first asked.
        auto* canvas = controller.window()->findChild<StudioMediaCanvas*>();
        page = canvas ? canvas->preparation() : nullptr;
        return page && page->shownTexts().contains(QStringLiteral("Your folders"));
    }, 5000));
    EXPECT_EQ(page->setUpButton(), nullptr);
    EXPECT_TRUE(page->shownTexts().contains(QStringLiteral("Documents")));
    EXPECT_TRUE(page->shownTexts().contains(run.app().model().statusLine()));
    EXPECT_TRUE(page->pressButton(QStringLiteral("Manage…")));
    EXPECT_EQ(run.assembly->studio().navSection(), StudioNavSection::settings(SettingsTab::folders));
}

TEST(AppAssembly, TheRescanKeyTheWorkflowPagesPrintWorksAnywhereOnThePage) {
    AppRun run(true);
    SearchWindowController& controller = run.assembly->window();
    controller.show();
    QWidget* window = controller.window();
    ASSERT_NE(window, nullptr);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    auto* root = window->findChild<SearchWindowView*>();
    ASSERT_NE(root, nullptr);
    StudioContentArea* area = root->contentArea();
    int originScans = 0;
    QObject::connect(&OriginsStore::shared(), &OriginsStore::isScanningChanged, window,
                     [&] { originScans += OriginsStore::shared().isScanning() ? 1 : 0; });
    struct Page {
        const char* what;
        StudioNavSection section;
        std::function<int()> scans;
    };
    const Page pages[] = {
        {"stale cleaner", StudioNavSection::staleAssets(StaleCleanerTab::downloads),
         [&] { return area->staleCleanerModel() ? area->staleCleanerModel()->scanGeneration() : -1; }},
        {"origins", StudioNavSection::sources(), [&] { return originScans; }},
    };
    for (const Page& page : pages) {
        SCOPED_TRACE(page.what);
        run.assembly->studio().browse(page.section);
        ASSERT_TRUE(waitFor([&] { return area->currentPage() && area->currentPage()->isVisible(); }, 5000));
        QWidget* shown = area->currentPage();
        auto* button = shown->findChild<StudioRefreshButton*>();
        ASSERT_NE(button, nullptr);
        const QString printed = SelectionActions::keyInTitle(button->toolTip());
        ASSERT_FALSE(printed.isEmpty()) << button->toolTip().toStdString();
        const QKeyCombination key = QKeySequence(printed, QKeySequence::PortableText)[0];
        // As the page opens (the keyboard where it was), then each control.
        // A scan may rebuild part of the page, so a control is held weakly
        // and one that went with a rebuild is skipped.
        QList<QPointer<QWidget>> focuses{QPointer<QWidget>()};
        for (QWidget* child : shown->findChildren<QWidget*>())
            if (child->isVisible() && child->focusPolicy() != Qt::NoFocus && child->isEnabled()) focuses << child;
        for (int i = 0; i < focuses.size(); ++i) {
            QWidget* focus = focuses[i].data();
            if (i > 0 && !focus) continue;
            if (focus) focus->setFocus(Qt::OtherFocusReason);
            // A control that does not keep the keyboard is no place a person presses from.
            if (focus && QApplication::focusWidget() != focus) continue;
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : shown;
            // Wait for the last scan to end, so a new one is seen: a page
            // still scanning takes the key as nothing to do. The deadlines
            // are generous, for a loaded machine under the sanitizers.
            ASSERT_TRUE(waitFor([&] { return !OriginsStore::shared().isScanning()
                                      && !(area->staleCleanerModel() && area->staleCleanerModel()->isLoading()); }, 60000))
                << "the last scan did not end";
            const int before = page.scans();
            QTest::keyClick(target, key.key(), key.keyboardModifiers());
            EXPECT_TRUE(waitFor([&] { return page.scans() > before; }, 60000))
                << printed.toStdString() << " does nothing with " << target->metaObject()->className() << " "
                << target->objectName().toStdString() << " focused";
        }
    }
}

namespace {

// Every file of a folder with its bytes: what the sheets must leave alone.
std::map<QString, QByteArray> folderBytes(const QString& folder) {
    std::map<QString, QByteArray> files;
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)) {
        QFile file(info.filePath());
        if (file.open(QIODevice::ReadOnly)) files[info.fileName()] = file.readAll();
    }
    return files;
}

// The browsing window's drawer previewing `row` as a file the results do
// not list (as the columns view shows one); its action bar once it is built.
PreviewActions* previewBarFor(AppRun& run, const ResultRow& row) {
    SearchModel& studio = run.assembly->studio();
    studio.setSelection(std::nullopt);
    studio.setPreviewOverride(row);
    NotificationCenter::defaultCenter().post(CoreNotifications::revealMediaPreview, {});
    StudioRightDrawer* drawer = run.assembly->window().window()->findChild<StudioRightDrawer*>();
    if (!drawer) return nullptr;
    waitFor([&] { return drawer->previewActions() && drawer->previewActions()->row().url == row.url; }, 10000);
    PreviewActions* bar = drawer->previewActions();
    return bar && bar->row().url == row.url ? bar : nullptr;
}

QAbstractButton* barButton(PreviewActions* bar, const QString& name) {
    for (QAbstractButton* button : bar->findChildren<QAbstractButton*>())
        if (button->accessibleName() == name) return button;
    return nullptr;
}

QStringList menuTitles(QMenu* menu) {
    QStringList titles;
    for (QAction* action : menu->actions())
        if (!action->isSeparator()) titles << action->text().replace(QStringLiteral("&&"), QStringLiteral("&"));
    return titles;
}

} // namespace

// The browsing window's preview offers each kind's tool in its action bar
// and its "More Actions" menu, and the tool opens its sheet on the previewed
// file; Crop & Search with a dragged crop starts a search by that cut-out
// (the query vector is the cut-out's, not the whole picture's); no file in
// the folder changes on the way.
TEST(AppAssembly, ThePreviewsToolsOpenTheirSheetsAndACropSearchesByTheCutOut) {
    AppRun run(true, {}, furrowPath());
    const QString photos = run.folder(QStringLiteral("Photos"));
    const QString picturePath = photos + QStringLiteral("/harbour-dawn.png");
    const QString screenshotPath = photos + QStringLiteral("/Screenshot 2024-05-01 at 10.00.00.png");
    const QString videoPath = photos + QStringLiteral("/harbour-tour.mp4");
    const QString soundPath = photos + QStringLiteral("/interview.m4a");
    const QImage picture = gradientPicture(QColor(40, 90, 200), QColor(250, 170, 80), 3);
    QImage screenshot = gradientPicture(QColor(230, 230, 230), QColor(30, 30, 30), 5);
    {
        QPainter painter(&screenshot);
        painter.fillRect(QRect(40, 40, 200, 120), QColor(200, 40, 40));
    }
    ASSERT_TRUE(picture.save(picturePath, "PNG"));
    ASSERT_TRUE(screenshot.save(screenshotPath, "PNG"));
    for (const QString& path : {videoPath, soundPath}) {
        QFile media(path);
        ASSERT_TRUE(media.open(QIODevice::WriteOnly));
        media.write("not a recording, only its name");
    }
    const std::map<QString, QByteArray> before = folderBytes(photos);

    run.app().start(false);
    run.app().showBrowsingWindow();
    SearchWindowController& controller = run.assembly->window();
    ASSERT_NE(controller.window(), nullptr);
    controller.window()->resize(1280, 800);
    QCoreApplication::processEvents();

    struct Case {
        const char* name;
        QString path;
        FileKind kind;
        QString tool;  // the bar's primary tool, as its button is named
        QStringList menuTools;
    };
    const Case cases[] = {
        {"video", videoPath, FileKind::video, QStringLiteral("Cut Clip"), {"Cut Clip…", "Crop & Search…"}},
        {"sound", soundPath, FileKind::audio, QStringLiteral("Cut Clip"), {"Cut Clip…"}},
        {"picture", picturePath, FileKind::image, QStringLiteral("Crop & Search"), {"Crop & Search…"}},
        {"screenshot", screenshotPath, FileKind::screenshot, QStringLiteral("Crop & Search"), {"Crop & Search…"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ResultRow row = ResultRow::fromFile(c.path, c.kind);
        PreviewActions* bar = previewBarFor(run, row);
        ASSERT_NE(bar, nullptr) << "the drawer previews the file";
        ASSERT_FALSE(bar->compact());
        ASSERT_FALSE(bar->shownActions().isEmpty());
        EXPECT_EQ(bar->shownActions().front(), PreviewActions::SecondaryBarAction::primaryTool);
        QAbstractButton* tool = barButton(bar, c.tool);
        ASSERT_NE(tool, nullptr) << "the bar shows " << c.tool.toStdString();

        std::unique_ptr<QMenu> menu(bar->makeMoreMenu(nullptr));
        const QStringList titles = menuTitles(menu.get());
        for (const QString& title : c.menuTools) EXPECT_TRUE(titles.contains(title)) << title.toStdString();
        menu.reset();

        tool->click();
        if (c.kind == FileKind::video || c.kind == FileKind::audio) {
            ExportClipSheet* sheet = nullptr;
            ASSERT_TRUE(waitFor([&] {
                sheet = controller.window()->findChild<ExportClipSheet*>();
                return sheet && sheet->isVisible();
            }, 10000)) << "the tool opened the Cut Clip sheet";
            EXPECT_EQ(sheet->model().sourcePath(), c.path);
            QPointer<ExportClipSheet> alive(sheet);
            sheet->reject();
            ASSERT_TRUE(waitFor([&] { return alive.isNull() && !bar->activeSheet(); }, 10000));
            continue;
        }

        ImageCropSearchSheet* sheet = nullptr;
        ASSERT_TRUE(waitFor([&] {
            sheet = controller.window()->findChild<ImageCropSearchSheet*>();
            return sheet && sheet->isVisible() && sheet->state() != ImageCropSearchSheet::State::loading;
        }, 20000)) << "the tool opened the Crop & Search sheet";
        ASSERT_EQ(sheet->state(), ImageCropSearchSheet::State::shown);
        const QImage& shown = sheet->bitmap();
        const QImage source(c.path);
        ASSERT_EQ(shown.size(), source.size()) << "the sheet shows the previewed file";
        EXPECT_EQ(shown.pixel(60, 60), source.pixel(60, 60));

        // A drag over the picture's top-left part, then "Find Similar".
        CropPictureArea* area = sheet->pictureArea();
        const QPointF origin = area->pictureOrigin() + QPointF(CropPictureArea::inset, CropPictureArea::inset);
        const QPoint from = (origin + QPointF(20, 20)).toPoint();
        const QPoint to = from + QPoint(140, 90);
        auto mouse = [area](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
            QMouseEvent event(type, QPointF(at), area->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(area, &event);
        };
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
        mouse(QEvent::MouseMove, to, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
        ASSERT_TRUE(sheet->findButton()->isEnabled()) << "the drag made a usable selection";
        const QRect pixels = *sheet->selection().pixelRect(shown.size());
        const QImage expected = source.copy(pixels);
        SearchModel& studio = run.assembly->studio();
        QPointer<ImageCropSearchSheet> alive(sheet);
        sheet->findButton()->click();
        ASSERT_TRUE(waitFor([&] { return alive.isNull() && !bar->activeSheet(); }, 10000)) << "the sheet closed";

        // The search by picture holds the cut-out and no file.
        ASSERT_TRUE(studio.queryImageThumbnail().has_value());
        EXPECT_EQ(studio.queryImageThumbnail()->size(), expected.size());
        EXPECT_EQ(studio.queryImageThumbnail()->convertToFormat(QImage::Format_RGB32), expected);
        EXPECT_EQ(studio.queryImageURL(), std::nullopt);
        ASSERT_TRUE(waitFor([&] { return studio.imageQueryState() != ImageQueryState::preparing; }, 120000));
        ASSERT_EQ(studio.imageQueryState(), ImageQueryState::idle) << "the encoder gave the cut-out a vector";
        ASSERT_TRUE(studio.queryImageVector().has_value());
        const SearchModel::Vector cropVector = *studio.queryImageVector();

        // The same encoder on the same cut-out gives the same vector; on the
        // whole picture a different one.
        auto vectorOf = [&](const QImage& image) -> std::optional<SearchModel::Vector> {
            studio.setQueryImage(image, std::nullopt);
            if (!waitFor([&] { return studio.imageQueryState() != ImageQueryState::preparing; }, 120000)) return std::nullopt;
            return studio.queryImageVector();
        };
        const std::optional<SearchModel::Vector> again = vectorOf(expected);
        const std::optional<SearchModel::Vector> whole = vectorOf(source);
        ASSERT_TRUE(again && whole);
        auto distance = [](const SearchModel::Vector& a, const SearchModel::Vector& b) {
            if (a.values.size() != b.values.size()) return 2.0;
            double far = 0;
            for (size_t k = 0; k < a.values.size(); ++k) far = std::max(far, double(std::abs(a.values[k] - b.values[k])));
            return far;
        };
        EXPECT_LT(distance(*again, cropVector), 1e-4) << "the search's vector is the cut-out's";
        EXPECT_GT(distance(*whole, cropVector), 1e-3) << "the search's vector is not the whole picture's";
        studio.clearQueryImage();
    }
    EXPECT_EQ(folderBytes(photos), before) << "no file changed";
}

namespace {

bool near(QColor seen, QColor wanted) { return FramedPlaybackBackend::near(seen, wanted); }

} // namespace

// In the window the application builds, the card of a video that plays
// inline shows the player's pictures while the preview pane its play button
// opened shows the same pictures of the same player; the card lets them go,
// and shows its still again, when it scrolls away, when the results no
// longer hold it, when playback pauses and when it stops, and the pane goes
// on showing the player meanwhile.
TEST(AppAssembly, AVideoCardPlayingInlineShowsTheLivePlayerBesideThePreviewPane) {
    AppRun run(true);
    const QString clips = run.folder(QStringLiteral("Clips"));
    const QString path = clips + QStringLiteral("/heron-dawn.mp4");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not decoded here: the engine is the test's");
    }
    PreviewPlayback& playback = PreviewPlayback::shared();
    auto* engine = new FramedPlaybackBackend;
    playback.setBackend(std::unique_ptr<PlaybackBackend>(engine));

    run.app().applyFolders({clips}, std::nullopt, std::nullopt);
    run.app().start(false);
    run.app().model().editStatus([](IndexStatus& status) { status.searchable = 3; });
    SearchWindowController& controller = run.assembly->window();
    controller.show();
    ASSERT_NE(controller.window(), nullptr);
    controller.window()->resize(1140, 740);
    SearchModel& studio = run.assembly->studio();
    const ResultRow video = scrubVideoRow(path, 2, 6, double(QFileInfo(path).lastModified().toSecsSinceEpoch()));
    std::vector<ResultRow> rows{video};
    for (int i = 0; i < 80; ++i) {
        ResultRow row;
        row.url = row.id = clips + QStringLiteral("/still-%1.png").arg(i);
        row.name = row.url.section(u'/', -1);
        row.folder = clips;
        row.kind = FileKind::image;
        rows.push_back(row);
    }
    const auto show = [&](std::vector<ResultRow> ranked) {
        ResultSet shown;
        shown.ranked = std::move(ranked);
        studio.setResults(shown);
        studio.setHasResults(true);
    };
    show(rows);
    CardGridView* grid = nullptr;
    ASSERT_TRUE(waitFor([&] {
        for (CardGridView* each : controller.window()->findChildren<CardGridView*>())
            if (each->isVisible() && each->rowCount() == int(rows.size())) grid = each;
        return grid && !grid->cardRect(video.id).isEmpty();
    }, 10000)) << "the results show as cards";
    QWidget* viewport = grid->viewport();
    const auto picture = [&] {
        return GridCell::thumbnailBox(grid->cardRect(video.id), video,
                                      CardGridLayout::cardHeight(video, studio.gridCardSize()), GridCellSettings::current());
    };
    const auto cardColour = [&] {
        const QImage shot = viewport->grab().toImage();
        const QPointF at = picture().center() * shot.devicePixelRatio();
        return shot.pixelColor(at.toPoint());
    };

    // The play button in the middle of the picture plays it inline.
    const QPointF centre = picture().center();
    QMouseEvent move(QEvent::MouseMove, centre, viewport->mapToGlobal(centre), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &move);
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    ASSERT_TRUE(playback.isCurrent(video) && playback.isPlaying());
    InlineVideoPlayerCard* pane = nullptr;
    ASSERT_TRUE(waitFor([&] {
        pane = controller.window()->findChild<InlineVideoPlayerCard*>();
        return pane && pane->isVisible();
    }, 10000)) << "the play button opens the preview with the player";
    const QColor still = cardColour();

    const auto frame = [&](QColor colour) { ASSERT_TRUE(engine->show(colour)) << "a surface holds the player's output"; };
    const auto paneShows = [&](QColor colour) {
        const QImage& shown = pane->surface()->currentFrame();
        return !shown.isNull() && near(shown.pixelColor(shown.width() / 2, shown.height() / 2), colour);
    };
    const QColor red(220, 30, 30), blue(30, 60, 220);
    frame(red);
    EXPECT_TRUE(waitFor([&] { return near(cardColour(), red) && paneShows(red); }, 10000))
        << "the card shows " << cardColour().name().toStdString() << ", its still was " << still.name().toStdString();

    // Scrolled away, the card lets the pictures go; the pane keeps them.
    grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
    EXPECT_TRUE(grid->cardRect(video.id).bottom() < 0) << "the card is off screen";
    EXPECT_FALSE(grid->inlineVideo().isWatching());
    frame(blue);
    EXPECT_TRUE(waitFor([&] { return paneShows(blue); }, 10000));
    grid->verticalScrollBar()->setValue(0);
    EXPECT_TRUE(grid->inlineVideo().isWatching());
    EXPECT_TRUE(waitFor([&] { return near(cardColour(), blue); }, 10000)) << "back on screen, the card shows the player";

    // Paused, the card shows its still again; playing on, the player.
    playback.pause();
    EXPECT_FALSE(grid->inlineVideo().isWatching());
    EXPECT_TRUE(waitFor([&] { return !near(cardColour(), blue); }, 10000));
    playback.resume(PlaybackOwner::studio);
    EXPECT_TRUE(grid->inlineVideo().isWatching());
    EXPECT_TRUE(waitFor([&] { return near(cardColour(), blue); }, 10000));

    // Results without it: no card shows the player.
    show(std::vector<ResultRow>(rows.begin() + 1, rows.end()));
    EXPECT_TRUE(waitFor([&] { return grid->rowCount() == int(rows.size()) - 1; }, 10000));
    EXPECT_FALSE(grid->inlineVideo().isWatching());
    show(rows);
    EXPECT_TRUE(waitFor([&] { return grid->rowCount() == int(rows.size()); }, 10000));
    EXPECT_EQ(grid->inlineVideo().isWatching(), playback.isPlaying());

    // Stopped, nothing shows it and the player's output is let go.
    playback.stop();
    EXPECT_FALSE(grid->inlineVideo().isWatching());
    EXPECT_TRUE(waitFor([&] { return !near(cardColour(), blue); }, 10000));
    EXPECT_TRUE(waitFor([&] { return !engine->outputTaken(); }, 10000))
        << "with no surface left the player's output is let go";
    playback.setBackend(std::make_unique<FakePlaybackBackend>());
}

// From the first window on, code results are titled with the editor the
// saved setting names ("Open in Zed"), not only after the setting changes.
TEST(AppAssembly, CodeResultsNameTheSavedEditorFromTheStart) {
    AppRun run(true);
    const QByteArray dataBefore = qgetenv("XDG_DATA_HOME");
    const QString data = run.folder(QStringLiteral("data"));
    qputenv("XDG_DATA_HOME", data.toUtf8());
    QDir().mkpath(data + QStringLiteral("/applications"));
    {
        QFile entry(data + QStringLiteral("/applications/dev.zed.Zed.desktop"));
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nName=Zed\nExec=zed %U\n");
    }
    const CodeEditor before = CodeEditor::current();
    CodeEditor::setCurrent(CodeEditor::defaultApp());
    run.app().model().editSettings([](AppSettings& settings) { settings.codeEditor = QStringLiteral("dev.zed.Zed"); });
    run.app().start(false);
    ResultRow code;
    code.url = code.id = run.folder(QStringLiteral("src")) + QStringLiteral("/layout.cpp");
    code.name = QStringLiteral("layout.cpp");
    code.kind = FileKind::code;
    EXPECT_EQ(CodeEditor::current().id, QStringLiteral("dev.zed.Zed"));
    EXPECT_EQ(Opener::shared().openTitle(code), QStringLiteral("Open in Zed"));
    CodeEditor::setCurrent(before);
    qputenv("XDG_DATA_HOME", dataBefore);
}

// The start looks the saved editor up only when a code result first asks for
// it: an editor whose desktop entry appears after the start is the one named.
TEST(AppAssembly, TheSavedEditorIsLookedUpWhenACodeResultFirstAsks) {
    AppRun run(true);
    const QByteArray dataBefore = qgetenv("XDG_DATA_HOME");
    const QString data = run.folder(QStringLiteral("data"));
    qputenv("XDG_DATA_HOME", data.toUtf8());
    const CodeEditor before = CodeEditor::current();
    CodeEditor::setCurrent(CodeEditor::defaultApp());
    run.app().model().editSettings([](AppSettings& settings) { settings.codeEditor = QStringLiteral("dev.zed.Zed"); });
    run.app().start(false);
    QDir().mkpath(data + QStringLiteral("/applications"));
    {
        QFile entry(data + QStringLiteral("/applications/dev.zed.Zed.desktop"));
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nName=Zed\nExec=zed %U\n");
    }
    EXPECT_EQ(CodeEditor::current().id, QStringLiteral("dev.zed.Zed"));
    CodeEditor::setCurrent(before);
    qputenv("XDG_DATA_HOME", dataBefore);
}
