// The Storage pane: its rows, the private collection's count and buttons,
// the dialogs its buttons open and what each answer leads to.
#include "settings/StoragePane.h"

#include "RecordingSettingsBackend.h"
#include "components/ApplicationAppearance.h"
#include "components/PlatformFlags.h"
#include "components/SmoothActionButton.h"
#include "settings/InlineConfirmButton.h"
#include "settings/SettingsState.h"
#include "appcore/AppModel.h"
#include "support/TestSupport.h"
#include "support/EventLoopWaits.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QLabel>
#include <QGraphicsEffect>
#include <gtest/gtest.h>

namespace {

// Builds the Storage pane over a real model and state with a recording backend, and replaces its
// dialogs by a presenter that notes each one and answers at once. A test sets the backend's
// values, calls a click method and then reads the dialogs, the recorded calls and the pane's
// labels. The order of the members matters: the pane is destroyed before the context, state,
// backend and model it was built on, and the temporary folder goes after them all.
struct StorageFixture {
    TempFolder temp;
    AppSettings settings;
    std::unique_ptr<AppModel> model;
    RecordingSettingsBackend backend;
    std::unique_ptr<SettingsState> state;
    std::unique_ptr<SettingsContext> context;
    std::unique_ptr<StoragePane> pane;
    QList<StoragePane::Dialog> dialogs;
    // Read when a dialog is presented, so a test can change it after the fixture is built. By
    // default each dialog is accepted.
    bool answer = true;

    explicit StorageFixture(int vaultCount = 0, QStringList codeRoots = {})
    {
        // Only paths are set here and neither folder is created; a test writes the files it needs.
        settings.indexDirectory = temp.file(QStringLiteral("index"));
        settings.modelsDirectory = temp.file(QStringLiteral("models"));
        settings.codeRoots = std::move(codeRoots);
        model = std::make_unique<AppModel>(settings);
        backend.indexDir = settings.indexDirectory;
        // Set before the pane is built, so its first drawing already shows this count.
        backend.vaultCount = vaultCount;
        state = std::make_unique<SettingsState>(backend);
        context = std::make_unique<SettingsContext>(SettingsContext{*state, backend, *model});
        pane = std::make_unique<StoragePane>(*context);
        // No window opens and nothing waits for the user: the answer is returned within the click
        // call, and the pane goes on from there.
        pane->setPresenter([this](const StoragePane::Dialog& dialog) {
            dialogs << dialog;
            return answer;
        });
        // Drops the calls made while the pane was being built, so a test can compare the whole
        // list with what its own action caused.
        backend.calls.clear();
    }

    // Shows that a reset has begun, not that it has finished: this call comes before anything is
    // removed.
    bool resetRan() const { return backend.calls.contains(QStringLiteral("prepareEngineForDataReset")); }
};

} // namespace

TEST(StoragePaneTest, CodeIndexRowOnlyWithCodeFolders)
{
    StorageFixture none;
    EXPECT_EQ(none.pane->codeIndexRow(), nullptr);
    EXPECT_EQ(none.pane->anchor(QStringLiteral("codeIndexSize")), nullptr);
    StorageFixture some(0, {QStringLiteral("/src")});
    ASSERT_NE(some.pane->codeIndexRow(), nullptr);
    // Choosing code folders later brings the row in; dropping them takes it out.
    none.model->editSettings([](AppSettings& s) { s.codeRoots = {QStringLiteral("/src")}; });
    // The row appears as soon as the settings are edited; no event loop runs in between.
    EXPECT_NE(none.pane->codeIndexRow(), nullptr);
    none.model->editSettings([](AppSettings& s) { s.codeRoots.clear(); });
    EXPECT_EQ(none.pane->codeIndexRow(), nullptr);
}

TEST(StoragePaneTest, SizesFollowTheStateRefresh)
{
    StorageFixture f;
    // Two files of 1500 bytes make 3000, shown as "3 KB", so the "-wal" file beside the database
    // is counted too.
    f.temp.write(QStringLiteral("index/index.sqlite"), QByteArray(1500, 'x'));
    f.temp.write(QStringLiteral("index/index.sqlite-wal"), QByteArray(1500, 'x'));
    // The files were written after the pane was built; this refresh is what brings their size to
    // the label.
    f.state->refresh();
    EXPECT_EQ(f.pane->indexSizeLabel()->text(), QStringLiteral("3 KB"));
}

TEST(StoragePaneTest, CollectionCountAndRestoreButton)
{
    struct Case {
        int count;
        QString text;
        bool restoreShown;
    };
    for (const Case& c : {Case{0, QStringLiteral("0 files"), false}, Case{1, QStringLiteral("1 file"), true},
                          Case{12, QStringLiteral("12 files"), true}}) {
        StorageFixture f(c.count);
        EXPECT_EQ(f.pane->vaultCountLabel()->text(), c.text);
        // The pane itself is never shown in this test, so isVisible() would be false for any
        // count. isVisibleTo() tells whether the button would appear along with the pane.
        EXPECT_EQ(f.pane->restoreButton()->isVisibleTo(f.pane.get()), c.restoreShown) << c.count;
    }
    // The collection's change notice makes the count read again.
    StorageFixture f;
    f.backend.vaultCount = 4;
    // Makes sure that something listens for the notice before it is called.
    ASSERT_TRUE(f.backend.vaultChanged);
    f.backend.vaultChanged();
    EXPECT_EQ(f.pane->vaultCountLabel()->text(), QStringLiteral("4 files"));
}

TEST(StoragePaneTest, RemoveIsRefusedWhileTheCollectionHoldsItems)
{
    // The count is read again at the click: an item vaulted since the row
    // drew blocks the reset too.
    for (int shownCount : {3, 0}) {
        StorageFixture f(shownCount);
        // In the second round the row was drawn with 0 while the backend now holds 3, so a check
        // against the drawn count would let the reset through.
        f.backend.vaultCount = 3;
        f.pane->removeClicked();
        ASSERT_EQ(f.dialogs.size(), 1);
        EXPECT_EQ(f.dialogs[0].title, QStringLiteral("Restore Private Collection first"));
        EXPECT_EQ(f.dialogs[0].message,
                  QStringLiteral("3 files are in Private Collection. Restore them to their folders so they aren't lost."));
        // There is nothing to agree to: this dialog is only a notice.
        EXPECT_TRUE(f.dialogs[0].accept.isEmpty());
        // The presenter answers yes by default, and even so the reset must not start.
        EXPECT_FALSE(f.resetRan());
    }
}

TEST(StoragePaneTest, RemoveAsksAndRunsTheResetOnlyWhenConfirmed)
{
    for (bool confirmed : {false, true}) {
        StorageFixture f;
        f.answer = confirmed;
        // Keeps a confirmed reset unfinished, so the buttons can be examined while it is running.
        f.backend.holdPrepare = true;
        f.pane->removeClicked();
        ASSERT_EQ(f.dialogs.size(), 1);
        EXPECT_EQ(f.dialogs[0].title, QStringLiteral("Remove models and index?"));
        EXPECT_TRUE(f.dialogs[0].destructive);
        EXPECT_EQ(f.resetRan(), confirmed);
        if (!confirmed) continue;
        // While it runs: both actions off, "Clear" still usable, a second click ignored.
        EXPECT_TRUE(f.pane->isWorking());
        EXPECT_FALSE(f.pane->removeButton()->isEnabled());
        EXPECT_FALSE(f.pane->restoreButton()->isEnabled());
        EXPECT_TRUE(f.pane->clearButton()->isEnabled());
        f.pane->removeClicked();
        // Still the one dialog from the first click: the second neither asks again nor starts
        // another reset.
        EXPECT_EQ(f.dialogs.size(), 1);
        // Lets the held reset go on to the removal.
        f.backend.pendingPrepare();
        ASSERT_TRUE(waitForEvents([&] { return f.pane->outcome().has_value(); }, 30000));
        EXPECT_FALSE(f.pane->isWorking());
        EXPECT_TRUE(f.pane->removeButton()->isEnabled());
        EXPECT_FALSE(f.pane->outcome()->isError);
        EXPECT_FALSE(f.pane->outcomeRow()->isHidden());
        EXPECT_EQ(f.pane->outcomeLabel()->text(),
                  QStringLiteral("Models and index removed. You can now uninstall Tallow."));
    }
}

TEST(StoragePaneTest, RestoreAllReportsWhatCameBack)
{
    struct Case {
        const char* name;
        bool confirmed;
        SettingsBackend::VaultRestore result;
        std::optional<StorageDataReset::Outcome> outcome;
        // Judged by whether the main root summaries were read again.
        bool refreshed;
    };
    // A refused authentication restores nothing, so its message becomes an error line and no
    // refresh follows. A cancelled dialog leaves no line at all. The count also decides the
    // wording: "1 file" but "2 files".
    const std::vector<Case> table{
        {"cancelled", false, {}, std::nullopt, false},
        {"restored", true, {2, std::nullopt}, StorageDataReset::Outcome{QStringLiteral("Restored 2 files."), false}, true},
        {"one", true, {1, std::nullopt}, StorageDataReset::Outcome{QStringLiteral("Restored 1 file."), false}, true},
        {"authentication refused", true, {0, QStringLiteral("Authentication was cancelled.")},
         StorageDataReset::Outcome{QStringLiteral("Couldn't restore: Authentication was cancelled."), true}, false},
    };
    for (const Case& c : table) {
        StorageFixture f(2);
        f.answer = c.confirmed;
        f.backend.vaultRestore = c.result;
        f.pane->restoreAllClicked();
        ASSERT_EQ(f.dialogs.size(), 1) << c.name;
        EXPECT_EQ(f.dialogs[0].title, QStringLiteral("Restore all files to their folders?")) << c.name;
        EXPECT_EQ(f.backend.calls.contains(QStringLiteral("restoreVault")), c.confirmed) << c.name;
        EXPECT_EQ(f.pane->outcome(), c.outcome) << c.name;
        EXPECT_EQ(f.backend.calls.contains(QStringLiteral("rootSummaries main")), c.refreshed) << c.name;
        // Restoring is finished when the click returns, so this test needs no waiting.
        EXPECT_FALSE(f.pane->isWorking()) << c.name;
    }
}

TEST(StoragePaneTest, ClearEmptiesThePreviewCaches)
{
    StorageFixture f;
    f.pane->clearButton()->click();
    // Clearing asks no question and touches nothing else, so this is the complete list.
    EXPECT_EQ(f.backend.calls, QStringList{QStringLiteral("clearPreviewCaches")});
    EXPECT_TRUE(f.pane->clearButton()->isConfirmed());
}

// The pane as the user sees it, light and dark, with code folders, a full
// collection and the line a reset that could not remove everything leaves.
// Written to TALLOWMERE_SHOTS when it names a folder.
TEST(StoragePaneTest, Photographs)
{
    // When the variable is unset or empty, the checks below still run and only the saving is left
    // out.
    const QString outDir = QString::fromLocal8Bit(qgetenv("TALLOWMERE_SHOTS"));
    for (const auto& [appearance, look] : {std::pair{Appearance::light, "light"}, std::pair{Appearance::dark, "dark"}}) {
        SCOPED_TRACE(look);
        PlatformFlags::shared().setAppearance(appearance);
        ApplicationAppearance::apply(appearance);
        StorageFixture f(3, {QStringLiteral("/src")});
        f.temp.write(QStringLiteral("index/index.sqlite"), QByteArray(48'213, 'x'));
        f.temp.write(QStringLiteral("index/code.sqlite"), QByteArray(7'400, 'x'));
        f.state->refresh();
        // A count above zero would end the click at the request to restore first. The notice that
        // follows brings the row up to date.
        f.backend.vaultCount = 0;
        f.backend.vaultChanged();
        // A models folder that is a plain file cannot be emptied: the reset
        // says so and still removes the index.
        f.temp.write(QStringLiteral("models"), "not a folder");
        f.pane->removeClicked();
        ASSERT_TRUE(waitForEvents([&] { return f.pane->outcome().has_value(); }, 30000));
        EXPECT_TRUE(f.pane->outcome()->isError);
        // The index was removed although the models path was a problem, and the label already
        // shows that.
        EXPECT_EQ(f.pane->indexSizeLabel()->text(), QStringLiteral("Zero KB"));
        // Indexing again afterwards, and files put away meanwhile.
        f.temp.write(QStringLiteral("index/index.sqlite"), QByteArray(48'213, 'x'));
        f.state->refresh();
        f.backend.vaultCount = 3;
        f.backend.vaultChanged();
        // Sizes count 1000 bytes to the KB: 48,213 bytes give 48, where division by 1024 would
        // give 47.
        EXPECT_EQ(f.pane->indexSizeLabel()->text(), QStringLiteral("48 KB"));
        f.pane->resize(760, 980);
        f.pane->show();
        // The result line fades in.
        waitForEvents([&] { return f.pane->outcomeRow()->graphicsEffect() == nullptr; }, 20'000);
        // The effect is taken off when the fade ends. A picture taken earlier would show the line
        // half transparent, and a wait that ran out is reported here.
        EXPECT_EQ(f.pane->outcomeRow()->graphicsEffect(), nullptr);
        if (outDir.isEmpty()) continue;
        QDir().mkpath(outDir);
        f.pane->grab().save(outDir + QStringLiteral("/settings-storage-%1.png").arg(QLatin1String(look)));
    }
    // The appearance is shared by the whole process, so it is set to light again for the tests
    // that follow.
    PlatformFlags::shared().setAppearance(Appearance::light);
    ApplicationAppearance::apply(Appearance::light);
}
