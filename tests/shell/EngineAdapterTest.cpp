// The shell over the real engine: the conversions of the engine's status and
// the model download's state into the shell's records, and the controller
// with the engine and the built furrow indexing a small generated folder
// until the status reaches the model.
#include "enginelink/EngineAdapter.h"

#include "Platform/UserDefaults.h"
#include "shell/AppController.h"
#include "shell/ShellLinkRecorder.h"
#include "support/TestSupport.h"
#include "ShellTestSupport.h"

#include <QTemporaryDir>
#include <QTime>
#include <gtest/gtest.h>
#include <mutex>

namespace {

using Activity = EngineStatus::Activity;

} // namespace

// Each case fills the engine's record and the expected shell record by hand, so a field that the
// conversion drops or mixes up shows as a difference between the two.
TEST(EngineAdapter, ConvertsTheEngineStatusAndTheDownloadState) {
    struct Case {
        const char* name;
        EngineStatus engine;
        IndexStatus expected;
    };
    std::vector<Case> cases;
    {
        // Both records keep their default values here, which pins that an untouched engine status
        // converts to an untouched shell status.
        Case c{"starting, all empty", {}, {}};
        cases.push_back(c);
    }
    {
        Case c{"indexing with counts and an estimate", {}, {}};
        c.engine.activity = Activity::indexing(3, 10);
        // No expected field is set for this one, so the comparison also shows that the encoder's
        // state leaves no trace in the result.
        c.engine.encoder = EngineStatus::Encoder::ready;  // the shell has no use for it
        c.engine.files = 12;
        c.engine.searchable = 9;
        c.engine.vectors = 7;
        c.engine.pending = 2;
        c.engine.unfinished = 1;
        c.engine.estimatedSecondsRemaining = 4.5;
        c.expected.activity = IndexActivity::indexing(3, 10);
        c.expected.files = 12;
        c.expected.searchable = 9;
        c.expected.vectors = 7;
        c.expected.pending = 2;
        c.expected.unfinished = 1;
        c.expected.estimatedSecondsRemaining = 4.5;
        cases.push_back(c);
    }
    {
        Case c{"finishing long files", {}, {}};
        c.engine.activity = Activity::finishing(8, 8, 2);
        c.expected.activity = IndexActivity::finishing(8, 8, 2);
        cases.push_back(c);
    }
    {
        Case c{"failed, paused and held, waiting, with bad folders", {}, {}};
        c.engine.activity = Activity::failed(QStringLiteral("Can't open the index"));
        c.engine.paused = true;
        c.engine.heldUntil = 1'800'000'000.0;
        c.engine.waitingFor = QStringLiteral("on battery");
        c.engine.waitingForModel = true;
        c.engine.missingRoots = {QStringLiteral("/media/gone")};
        c.engine.unreadableRoots = {QStringLiteral("/root")};
        c.expected.activity = IndexActivity::failed(QStringLiteral("Can't open the index"));
        c.expected.paused = true;
        c.expected.heldUntil = 1'800'000'000.0;
        c.expected.waitingFor = QStringLiteral("on battery");
        c.expected.waitingForModel = true;
        c.expected.missingRoots = {QStringLiteral("/media/gone")};
        c.expected.unreadableRoots = {QStringLiteral("/root")};
        cases.push_back(c);
    }
    {
        Case c{"idle main index, code index in progress", {}, {}};
        c.engine.activity = Activity::idle();
        // The values stand in the order files, searchable, pending, vectors, progress, missing
        // roots, unreadable roots. Pending comes before vectors, so 5 are pending and 20 are
        // vectors. The progress pair {6, 11} spreads over three fields on the shell's side:
        // indexing turns true, progressDone is 6 and progressTotal is 11.
        c.engine.code = {40, 30, 5, 20, EngineStatus::Progress{6, 11}, {QStringLiteral("/src/gone")}, {}};
        c.expected.activity = IndexActivity::idle();
        c.expected.code.files = 40;
        c.expected.code.searchable = 30;
        c.expected.code.pending = 5;
        c.expected.code.vectors = 20;
        c.expected.code.indexing = true;
        c.expected.code.progressDone = 6;
        c.expected.code.progressTotal = 11;
        c.expected.code.missingRoots = {QStringLiteral("/src/gone")};
        cases.push_back(c);
    }
    {
        Case c{"syncing, code index at rest", {}, {}};
        c.engine.activity = Activity::syncing();
        // Progress is left unset, so the expected record keeps indexing and the two progress
        // numbers at their defaults although the main index is syncing. The two activities are
        // converted independently.
        c.engine.code.files = 3;
        c.engine.code.unreadableRoots = {QStringLiteral("/src/locked")};
        c.expected.activity.kind = IndexActivity::Kind::syncing;
        c.expected.code.files = 3;
        c.expected.code.unreadableRoots = {QStringLiteral("/src/locked")};
        cases.push_back(c);
    }
    // Whole records are compared, so a field that a case doesn't mention must still have its
    // default value.
    for (const Case& c : cases) EXPECT_EQ(EngineAdapter::indexStatus(c.engine), c.expected) << c.name;

    using Phase = ModelDownload::Phase;
    struct DownloadCase {
        Phase phase;
        DownloadState::Phase expected;
        QString text;  // the reason replaces the progress text
    };
    const std::vector<DownloadCase> downloads = {
        {{Phase::Case::needed, {}}, DownloadState::Phase::needed, QStringLiteral("12 of 40 MB")},
        {{Phase::Case::downloading, {}}, DownloadState::Phase::downloading, QStringLiteral("12 of 40 MB")},
        {{Phase::Case::verifying, {}}, DownloadState::Phase::verifying, QStringLiteral("12 of 40 MB")},
        {{Phase::Case::ready, {}}, DownloadState::Phase::ready, QStringLiteral("12 of 40 MB")},
        {{Phase::Case::retrying, QStringLiteral("No connection")}, DownloadState::Phase::retrying,
         QStringLiteral("No connection")},
        {{Phase::Case::failed, QStringLiteral("Not enough space")}, DownloadState::Phase::failed,
         QStringLiteral("Not enough space")},
    };
    // Every phase gets the same progress text and figures. Only retrying and failed carry a
    // reason, and it takes the text's place; the byte counts and the seconds left pass through
    // unchanged in all six phases.
    for (const DownloadCase& c : downloads) {
        const DownloadState state = EngineAdapter::downloadState(c.phase, 12'000'000, 40'000'000, 30.0,
                                                                 QStringLiteral("12 of 40 MB"));
        EXPECT_EQ(state.phase, c.expected) << c.text.toStdString();
        EXPECT_EQ(state.received, 12'000'000);
        EXPECT_EQ(state.total, 40'000'000);
        EXPECT_EQ(state.secondsLeft, 30.0);
        EXPECT_EQ(state.progressText, c.text);
    }
}

// A development run hands the helper its "debugHelperArgs" words; without a
// development suite, nothing stored reaches the helper's command line.
TEST(EngineAdapter, DevelopmentWordsOnlyForADevelopmentSuite) {
    struct Case {
        const char* name;
        std::optional<QString> suite, words;
        QStringList expected;
    };
    // The first case has two spaces between its words, so the split must drop the empty piece
    // between them: the result is two arguments, not three.
    const Case cases[] = {
        {"both", QStringLiteral("dev"), QStringLiteral("--stall-seconds  9"), {QStringLiteral("--stall-seconds"), QStringLiteral("9")}},
        {"words without a suite", std::nullopt, QStringLiteral("--stall-seconds 9"), {}},
        {"a suite without words", QStringLiteral("dev"), std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own folder for the stored settings, so a suite written by one case
        // can't be read by the next.
        TempFolder folder;
        UserDefaults standard(QStringLiteral("Tallowmere"), folder.path());
        // A key is written only if the case has a value for it, so the code under test meets a key
        // that is absent, not one that holds blank text.
        if (c.suite) standard.setText(QStringLiteral("defaultsSuite"), *c.suite);
        if (c.words) standard.setText(QStringLiteral("debugHelperArgs"), *c.words);
        EXPECT_EQ(EngineAdapter::developmentWords(standard), c.expected);
    }
}

// A launch outside the indexing hours logs when indexing may start.
TEST(EngineAdapter, ALaunchOutsideTheHoursLogsTheWait) {
    TempFolder folder;
    AppSettings settings;
    settings.indexDirectory = folder.file(QStringLiteral("index"));
    settings.modelsDirectory = folder.file(QStringLiteral("models"));
    settings.indexHoursOn = true;
    // A window that opens in one to two hours from now.
    const QTime now = QTime::currentTime();
    // Minutes since midnight: at 14:05 this is 845, and the window runs from 905 to 965, which is
    // 15:05 to 16:05. The sums aren't wrapped here, so at 23:30 IndexHours receives 1470 and 1530,
    // past the 1440 minutes of a day.
    const int minute = now.hour() * 60 + now.minute();
    settings.indexHours = IndexHours(minute + 60, minute + 120);
    QStringList lines;
    std::mutex guard;  // the engine logs from its queues
    EngineHost host;
    // The log has to be set before the host is handed to the adapter, because the line this test
    // looks for is written while the adapter is being constructed. The lambda refers to lines and
    // guard, which are declared before the adapter and so outlive it.
    host.log = [&](const QString& line) {
        std::lock_guard lock(guard);
        lines << line;
    };
    EngineAdapter adapter(settings, QString(), host);
    // Declared after the adapter, so the lock is released before the adapter's destructor runs. A
    // line logged from another thread during the shutdown could otherwise block on it.
    std::lock_guard lock(guard);
    // There is no wait before this check: the line must be there once the constructor has
    // returned, and exactly once.
    EXPECT_EQ(lines.filter(QStringLiteral("schedule: indexing waits until ")).size(), 1) << lines.join(u'\n').toStdString();
}

TEST(EngineAdapter, TheShellWithTheEngineIndexesAFolderAndTheModelSeesIt) {
    TempFolder folder;
    const QString docs = folder.file(QStringLiteral("docs"));
    const char* topics[] = {"harbour lighthouse keeper", "sourdough starter recipe", "glacier expedition notes"};
    for (int i = 0; i < 3; ++i)
        folder.write(QStringLiteral("docs/note%1.txt").arg(i), QByteArray("Notes about the ") + topics[i] + ".\n");
    AppSettings settings;
    settings.roots = {docs};
    settings.onboarded = true;
    // The index and the models lie beside docs, not inside it, so the engine's own files don't
    // fall under the searched root and can't disturb the file count below.
    settings.indexDirectory = folder.file(QStringLiteral("index"));
    settings.modelsDirectory = folder.file(QStringLiteral("models"));
    QStringList log;
    EngineHost host;
    // The mutex sits behind a shared pointer because a mutex can't be copied, and capturing it by
    // value would make the lambda uncopyable too. All copies of the lambda lock the same mutex.
    host.log = [&log, lock = std::make_shared<std::mutex>()](const QString& line) {
        std::lock_guard guard(*lock);
        log << line;
    };
    host.helperStopGrace = 0.5;
    EngineAdapter engine(settings, QStringLiteral(FURROW_PATH), host);
    ShellLinkRecorder shellLinks{false};
    ShellServices services = shellLinks.services();
    // The controller gets a plain pointer to the engine. The engine is declared before the app, so
    // it is destroyed after it and the pointer stays valid for the app's whole life.
    services.engine = &engine;
    UserDefaults store{QStringLiteral("EngineAdapter"), folder.file(QStringLiteral("config"))};
    // Fixed answers take the place of the machine's real power and heat readings, so the run
    // doesn't depend on where the test is executed.
    PowerPolicy::Environment calm{[] { return false; }, [] { return ThermalState::nominal; }, [] { return true; }};
    AppController app(settings, services, store, calm, false);
    app.start(false);
    const bool indexed = waitFor([&] {
        const IndexStatus& status = app.model().status();
        // Idle alone would not do, since the status could be idle before the notes have been taken
        // in. Requiring three searchable files as well ties the end of the wait to the work being
        // done.
        return status.activity.kind == IndexActivity::Kind::idle && status.searchable >= 3;
    }, 60'000);
    const IndexStatus& status = app.model().status();
    // A timeout doesn't end the test here. The message puts the model's status next to the
    // engine's own and the log, which shows whether the indexing stalled or its result failed to
    // reach the model.
    EXPECT_TRUE(indexed) << "activity " << int(status.activity.kind) << ", " << status.searchable << " searchable\n"
                         << engine.engine().statusNow().line().toStdString() << "\n"
                         << log.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(status.files, 3);
    EXPECT_TRUE(status.missingRoots.isEmpty());
}
