// The data reset: what it removes and what it leaves in the models and index
// folders, the folders it refuses, and the order of its steps around the
// engine's preparation.
#include "settings/StorageDataReset.h"

#include "RecordingSettingsBackend.h"
#include "index/ModelFiles.h"
#include "settings/SettingsState.h"
#include "appcore/AppModel.h"
#include "support/TestSupport.h"
#include "support/EventLoopWaits.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Runs the data reset on real files in a temporary folder and checks what is left on disk.
// removeData() takes the models folder, the index folder and the home folder, and gives back
// either nothing or the text of a problem, which outcome() turns into the line for the user.
// refusal() judges a single folder against the home folder. start() wraps the removal in backend
// calls and must wait for the engine's preparation to finish; the last test holds that preparation
// back to prove it.
const QByteArray ourTag = "Signature: 8a477f597d28d172789f06886806bc55\n"
                          "# This folder holds downloaded model files; backups may leave it out.\n";

// Taken from the application's own model list, so the tests follow a renamed model. The name may
// contain a folder part, which is why the tests take path() of it.
QString modelName() { return ModelFiles::text().name; }

// Every entry under `folder`, relative, sorted; "-" when the folder is gone.
QStringList entries(const QString& folder)
{
    // An existing but empty folder gives an empty list instead, so the tests can tell an emptied
    // folder from a removed one. A plain file at this path also gives "-".
    if (!QFileInfo(folder).isDir()) return {QStringLiteral("-")};
    QStringList out;
    const QDir dir(folder);
    // Hidden entries are listed as well, so a leftover dot file would be noticed.
    for (const QString& name : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name))
        out << name;
    return out;
}

} // namespace

// Writes a mix of the application's files and the user's, runs one removal and checks each entry
// against its "removed" mark.
TEST(StorageDataResetTest, RemovesOnlyTheApplicationsOwnEntries)
{
    TempFolder temp;
    const QString models = temp.path() + QStringLiteral("/models");
    const QString index = temp.path() + QStringLiteral("/index");
    struct Entry {
        QString folder;
        QString name;
        QByteArray contents;
        bool removed;
    };
    // The name of a copy still being checked: the model's name, then ".cache-", a number and a
    // unique id.
    const QString staged = modelName() + QStringLiteral(".cache-3-0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0");
    // Several names differ only in their ending. "index.sqlite-wal" goes while
    // "index.sqlite.notes" stays, and the model's ".partial" goes while its ".bak" stays, so
    // matching on the beginning of a name would delete the user's files.
    const std::vector<Entry> table{
        {models, modelName(), "weights", true},
        {models, ModelFiles::all().front().name, "configuration", true},
        // Inside the model's folder, and a folder inside that.
        {models, QFileInfo(modelName()).path() + QStringLiteral("/1_Pooling/config.json"), "pooling", true},
        {models, QFileInfo(modelName()).path() + QStringLiteral("/my-notes.txt"), "the user's", false},
        {models, modelName() + QStringLiteral(".partial"), "half", true},
        {models, staged, "being checked", true},
        {models, QStringLiteral("CACHEDIR.TAG"), ourTag, true},
        {models, QStringLiteral("thesis.docx"), "the user's", false},
        {models, modelName() + QStringLiteral(".bak"), "the user's copy", false},
        {index, QStringLiteral("index.sqlite"), "db", true},
        {index, QStringLiteral("index.sqlite-wal"), "wal", true},
        {index, QStringLiteral("index.sqlite-shm"), "shm", true},
        {index, QStringLiteral("code.sqlite"), "db", true},
        {index, QStringLiteral("app.log"), "log", true},
        {index, QStringLiteral("app.log.1"), "older log", true},
        {index, QStringLiteral("holiday.jpg"), "the user's", false},
        {index, QStringLiteral("index.sqlite.notes"), "the user's", false},
    };
    // write() takes a path relative to the temporary folder, so the folder's last part is put back
    // in front: "index" and "app.log" give "index/app.log".
    for (const Entry& entry : table) temp.write(QDir(entry.folder).dirName() + QLatin1Char('/') + entry.name, entry.contents);
    // Someone else's folder in the index folder stays with its contents.
    temp.write(QStringLiteral("index/Photos/a.jpg"), "the user's");

    // Files left behind because they belong to the user are not a problem to report. The temporary
    // folder plays the home folder here, and both data folders lie inside it, which is allowed.
    EXPECT_EQ(StorageDataReset::removeData(models, index, temp.path()), std::nullopt);

    for (const Entry& entry : table)
        EXPECT_EQ(QFileInfo::exists(QDir(entry.folder).filePath(entry.name)), !entry.removed) << entry.name.toStdString();
    EXPECT_TRUE(QFileInfo::exists(index + QStringLiteral("/Photos/a.jpg")));
}

TEST(StorageDataResetTest, EmptiedFoldersGoAndMissingFoldersAreNoError)
{
    TempFolder temp;
    temp.write(QStringLiteral("models/") + modelName(), "weights");
    temp.write(QStringLiteral("index/index.sqlite"), "db");
    const QString models = temp.file(QStringLiteral("models"));
    const QString index = temp.file(QStringLiteral("index"));
    EXPECT_EQ(StorageDataReset::removeData(models, index, temp.path()), std::nullopt);
    // Once the last of its own files is gone, the reset removes the folder as well.
    EXPECT_EQ(entries(models), QStringList{QStringLiteral("-")});
    EXPECT_EQ(entries(index), QStringList{QStringLiteral("-")});
    // A second run finds nothing and succeeds.
    EXPECT_EQ(StorageDataReset::removeData(models, index, temp.path()), std::nullopt);
    EXPECT_EQ(StorageDataReset::outcome(std::nullopt),
              (StorageDataReset::Outcome{QStringLiteral("Models and index removed. You can now uninstall Tallow."),
                                         false}));
}

// First asks refusal() about each spelling of a folder, then checks that removeData() obeys such a
// refusal.
TEST(StorageDataResetTest, RefusesFoldersThatAreNotSafeToTouch)
{
    TempFolder temp;
    const QString home = temp.file(QStringLiteral("home"));
    temp.write(QStringLiteral("home/index.sqlite"), "db");
    temp.write(QStringLiteral("plain-file"), "not a folder");
    // Despite its name this is an ordinary folder inside home, and an accepted one. The link made
    // next points at home itself.
    QDir().mkpath(temp.file(QStringLiteral("home/linked-target")));
    QFile::link(home, temp.file(QStringLiteral("home-link")));
    struct Case {
        const char* name;
        QString folder;
        QString expected;  // part of the refusal; empty: none
    };
    // The same folder can be spelled in several ways, so comparing the raw text with home is not
    // enough: a link, a trailing slash and "/tmp/.." must each be recognised. A missing folder and
    // an empty setting are accepted, as there is nothing in them to remove.
    const std::vector<Case> table{
        {"home", home, QStringLiteral("is your home folder")},
        {"home through a link", temp.file(QStringLiteral("home-link")), QStringLiteral("is your home folder")},
        {"home with a trailing slash", home + QLatin1Char('/'), QStringLiteral("is your home folder")},
        {"root", QStringLiteral("/"), QStringLiteral("top of the file system")},
        {"root spelled oddly", QStringLiteral("/tmp/.."), QStringLiteral("top of the file system")},
        {"relative", QStringLiteral("index"), QStringLiteral("not a full path")},
        {"not a folder", temp.file(QStringLiteral("plain-file")), QStringLiteral("is not a folder")},
        {"missing", temp.file(QStringLiteral("nowhere")), QString()},
        {"a folder inside home", temp.file(QStringLiteral("home/linked-target")), QString()},
        {"empty setting", QString(), QString()},
    };
    for (const Case& c : table) {
        const std::optional<QString> refusal = StorageDataReset::refusal(c.folder, home);
        // An empty string is contained in any text, so the rows that expect no refusal need a
        // check of their own.
        if (c.expected.isEmpty())
            EXPECT_EQ(refusal, std::nullopt) << c.name;
        else
            EXPECT_TRUE(refusal && refusal->contains(c.expected)) << c.name << ": " << refusal.value_or("none").toStdString();
    }
    // The home folder as index folder: refused, and its index file stays.
    const std::optional<QString> problem = StorageDataReset::removeData(QString(), home, home);
    // The empty models path raises no objection, so the problem comes from the index folder alone.
    ASSERT_TRUE(problem.has_value());
    EXPECT_TRUE(QFileInfo::exists(home + QStringLiteral("/index.sqlite")));
    EXPECT_TRUE(StorageDataReset::outcome(problem).isError);
    EXPECT_TRUE(StorageDataReset::outcome(problem).text.startsWith(QStringLiteral("Some data couldn't be removed: ")));
}

// The two folders are handled independently: a problem with the models is reported, but the index
// is removed all the same.
TEST(StorageDataResetTest, AModelsFolderThatCannotBeRemovedStillLetsTheIndexGo)
{
    struct Case {
        const char* name;
        std::function<QString(const TempFolder&)> makeModels;  // gives the models folder
        QString problem;
    };
    const std::vector<Case> table{
        {"models path is a file",
         [](const TempFolder& t) { return t.write(QStringLiteral("models"), "a file"); },
         QStringLiteral("is not a folder")},
        {"a model name is someone's folder",
         [](const TempFolder& t) {
             // Writing a file below the model's name turns that name into a folder, which the
             // reset must not delete with its contents.
             t.write(QStringLiteral("models/") + modelName() + QStringLiteral("/keep.txt"), "the user's");
             return t.file(QStringLiteral("models"));
         },
         QStringLiteral("is a folder, so it was left alone")},
    };
    for (const Case& c : table) {
        TempFolder temp;
        const QString models = c.makeModels(temp);
        temp.write(QStringLiteral("index/index.sqlite"), "db");
        temp.write(QStringLiteral("index/code.sqlite-wal"), "wal");
        const std::optional<QString> problem = StorageDataReset::removeData(models, temp.file(QStringLiteral("index")), temp.path());
        ASSERT_TRUE(problem.has_value()) << c.name;
        EXPECT_TRUE(problem->contains(c.problem)) << c.name << ": " << problem->toStdString();
        // The index files are gone and their folder too, although the call returned a problem.
        EXPECT_EQ(entries(temp.file(QStringLiteral("index"))), QStringList{QStringLiteral("-")}) << c.name;
        EXPECT_TRUE(QFileInfo::exists(models)) << c.name;
    }
}

// Splits the reset in two by holding the engine's preparation, and compares the backend calls on
// each side of that point.
TEST(StorageDataResetTest, StepsRunInOrderAndNothingIsRemovedBeforeTheEngineLetsGo)
{
    TempFolder temp;
    temp.write(QStringLiteral("models/") + modelName(), "weights");
    temp.write(QStringLiteral("index/index.sqlite"), "db");
    AppSettings settings;
    settings.modelsDirectory = temp.file(QStringLiteral("models"));
    settings.indexDirectory = temp.file(QStringLiteral("index"));
    AppModel model(settings);
    RecordingSettingsBackend backend;
    backend.indexDir = settings.indexDirectory;
    // The backend then keeps the continuation in pendingPrepare instead of running it, until the
    // test calls it.
    backend.holdPrepare = true;
    SettingsState state(backend);

    std::optional<StorageDataReset::Outcome> outcome;
    StorageDataReset::start(backend, state, model, [&](const StorageDataReset::Outcome& o) { outcome = o; }, temp.path());
    // These calls are made before start() returns; no events have been processed yet.
    EXPECT_EQ(backend.calls, (QStringList{QStringLiteral("stopDuplicateScans"), QStringLiteral("cancelModelDownloadForReset"),
                                          QStringLiteral("prepareEngineForDataReset")}));
    // Gives work queued too early a chance to run, so a removal that did not wait would show in
    // the next checks.
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    EXPECT_TRUE(QFileInfo::exists(settings.indexDirectory + QStringLiteral("/index.sqlite")));
    EXPECT_FALSE(outcome.has_value());

    // From here the list holds only what follows the preparation.
    backend.calls.clear();
    ASSERT_TRUE(backend.pendingPrepare);
    backend.pendingPrepare();
    // The result may arrive later through the event loop, so events are processed until it does,
    // for up to 30 seconds.
    ASSERT_TRUE(waitForEvents([&] { return outcome.has_value(); }, 30000));
    EXPECT_EQ(*outcome, StorageDataReset::outcome(std::nullopt));
    // The order is fixed: the log is reopened first, then the model and the preview caches are
    // dealt with, and the summaries are read last.
    EXPECT_EQ(backend.calls, (QStringList{QStringLiteral("reopenLog"), QStringLiteral("refreshModelAfterDeletion"),
                                          QStringLiteral("clearPreviewCaches"), QStringLiteral("rootSummaries code"),
                                          QStringLiteral("rootSummaries main")}));
    EXPECT_EQ(entries(settings.modelsDirectory), QStringList{QStringLiteral("-")});
    EXPECT_EQ(entries(settings.indexDirectory), QStringList{QStringLiteral("-")});
    // The state has taken in the new size without the test calling refresh().
    EXPECT_EQ(state.indexSize(), 0);
}
