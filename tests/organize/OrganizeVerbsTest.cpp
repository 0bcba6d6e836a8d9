// furrow's organizer verbs end to end: run a plan, list the history, undo the
// run, and rename a file the safe way; the journal lands in
// $XDG_DATA_HOME/Tallowmere/OrganizerHistory.
#include "organize/OrganizerAction.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// Runs the furrow program as a separate process for each verb and checks its exit status, its
// output and the files it leaves behind. Separate runs share nothing but the disk: the plan file,
// the journal under the temporary data home and the folder being organized. The run id ties them
// together, since organize-run prints it first, the journal is named after it, the history lists
// it and organize-undo takes it. The steps within a test therefore depend on their order.
struct FurrowRun {
    int status;
    QByteArray out, err;
};

// Starts one furrow process, waits for it to end and collects its exit code and both output
// streams. The arguments go as a list with no shell between, so paths with spaces need no quoting.
FurrowRun furrow(const TempFolder& home, const QStringList& args) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The three XDG variables point into `home`, so settings and journals of the user running the
    // tests are neither read nor changed. Calls with the same `home` see each other's journals.
    environment.insert("XDG_CONFIG_HOME", home.file("config"));
    environment.insert("XDG_DATA_HOME", home.file("data"));
    environment.insert("XDG_CACHE_HOME", home.file("cache"));
    process.setProcessEnvironment(environment);
    process.start(furrowPath(), args);
    // Closes the child's standard input, so a read from it meets end of file instead of waiting
    // for input.
    process.closeWriteChannel();
    process.waitForFinished(60000);
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

// A plan file in `home` that moves `root`'s a.pdf (made here) into Documents.
QString onePlan(const TempFolder& home, const TempFolder& root) {
    root.write("a.pdf", "a");
    OrganizerAction action;
    action.sourceURL = root.file("a.pdf");
    action.targetURL = root.file("Documents/a.pdf");
    action.folderName = action.category = "Documents";
    // Taken after a.pdf is written and before anything moves it, so it describes the file the run
    // will find.
    action.sourceFingerprint = OrganizerFileFingerprint::capture(action.sourceURL);
    nlohmann::ordered_json plan = {{"rootDirectory", root.path().toStdString()},
                                   {"recipe", "Tidy by Category"},
                                   {"actions", nlohmann::ordered_json::array({action.toJson()})}};
    return home.write("plan.json", QByteArray::fromStdString(plan.dump()));
}

TEST(OrganizeVerbs, RunListAndUndoAPlan) {
    TempFolder home, root;
    const QString planFile = onePlan(home, root);

    const auto run = furrow(home, {"organize-run", planFile});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // The first output line is the run id; splitting also drops its line break, which would
    // otherwise end up in the journal's file name.
    const QByteArray id = run.out.split('\n').first();
    EXPECT_TRUE(QFile::exists(root.file("Documents/a.pdf")));
    EXPECT_TRUE(QFile::exists(home.file("data/Tallowmere/OrganizerHistory/" + QString::fromUtf8(id) + ".json")));

    const auto history = furrow(home, {"organize-history", "--json"});
    const auto list = nlohmann::json::parse(history.out.toStdString());
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]["id"], id.toStdString());

    // The same plan again: the file is gone from its place, nothing moves.
    EXPECT_EQ(furrow(home, {"organize-run", planFile}).status, 1);

    // The refused second run has not spoiled the first one's journal: its id can still be undone.
    const auto undo = furrow(home, {"organize-undo", QString::fromUtf8(id)});
    EXPECT_EQ(undo.status, 0) << undo.err.toStdString();
    EXPECT_TRUE(QFile::exists(root.file("a.pdf")));
    // Undo also removes the Documents folder that the run had to create, not just the file in it.
    // A second undo of the same id then fails with status 1.
    EXPECT_FALSE(QFileInfo::exists(root.file("Documents")));
    EXPECT_EQ(furrow(home, {"organize-undo", QString::fromUtf8(id)}).status, 1);
}

// A journal damaged on the disk does not make its run vanish: the history
// says so, names the copy kept aside and the moves read from it, and undo
// puts those files back.
TEST(OrganizeVerbs, ADamagedJournalIsNamedAndItsRunUndone) {
    TempFolder home, root;
    const auto run = furrow(home, {"organize-run", onePlan(home, root)});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QString id = QString::fromUtf8(run.out.split('\n').first());
    const QString journal = home.file("data/Tallowmere/OrganizerHistory/" + id + ".json");
    QFile file(journal);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QByteArray bytes = file.readAll();
    // Cutting two bytes makes the JSON invalid while the record of the move before them stays
    // whole, so there is still something to recover.
    ASSERT_TRUE(file.resize(bytes.size() - 2));  // the closing "]}" lost
    file.close();

    const auto history = furrow(home, {"organize-history"});
    EXPECT_EQ(history.status, 0);
    EXPECT_TRUE(history.out.contains(id.toUtf8() + "\t") && history.out.contains("(journal damaged)")) << history.out.toStdString();
    // Output is compared as bytes, so paths are encoded the way file names are on this system.
    EXPECT_TRUE(history.err.contains("is damaged; it is kept at " + QFile::encodeName(journal) + ".damaged"))
        << history.err.toStdString();
    EXPECT_TRUE(history.err.contains(QFile::encodeName(root.file("Documents/a.pdf")))) << history.err.toStdString();
    // This is a second listing in a new process: reporting the damage once does not use it up, and
    // the recovered move is still there for undo.
    const auto listed = nlohmann::json::parse(furrow(home, {"organize-history", "--json"}).out.toStdString());
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0]["damaged"], true);
    EXPECT_EQ(listed[0]["movedPairs"].size(), 1u);

    const auto undo = furrow(home, {"organize-undo", id});
    EXPECT_EQ(undo.status, 0) << undo.err.toStdString();
    EXPECT_TRUE(QFile::exists(root.file("a.pdf")));
    // After the undo, the damaged run is no longer listed.
    EXPECT_TRUE(nlohmann::json::parse(furrow(home, {"organize-history", "--json"}).out.toStdString()).empty());
}

TEST(OrganizeVerbs, ScanPrintsAPlanThatRunCarriesOut) {
    TempFolder home, root;
    root.write("a.pdf", "a");
    root.write("clip.mov", "v");
    root.write("clip.srt", "s");
    root.write("notes.xml", "n");
    root.write("Sub/x", "x");
    const auto scan = furrow(home, {"organize-scan", root.path(), "--recipe", "Creator Deliverables"});
    ASSERT_EQ(scan.status, 0) << scan.err.toStdString();
    const auto plan = nlohmann::ordered_json::parse(scan.out.toStdString());
    // Collects the keys in the order they were printed. This needs ordered_json, since the plain
    // json type sorts its keys and would hide a change of order.
    std::vector<std::string> keys;
    for (auto it = plan.begin(); it != plan.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "rootDirectory", "recipe", "actions", "ambiguousSidecars", "skipped"}));
    EXPECT_EQ(plan["recipe"], "Creator Deliverables");
    // The top level holds five entries. a.pdf makes one action, clip.mov makes the other and takes
    // clip.srt along as its sidecar, and notes.xml and the folder Sub are left over as the two
    // skipped ones.
    ASSERT_EQ(plan["actions"].size(), 2u);
    EXPECT_EQ(plan["actions"][0]["folderName"], "Miscellaneous");
    EXPECT_EQ(plan["actions"][1]["folderName"], "Raw Footage");
    EXPECT_EQ(plan["actions"][1]["sidecarURLs"].size(), 1u);
    EXPECT_EQ(plan["skipped"].size(), 2u);
    EXPECT_EQ(plan["skipped"][0]["reason"], 0);
    EXPECT_EQ(plan["skipped"][1]["reason"], 3);

    // The scan's output is saved byte for byte, which shows that a run accepts a plan with the
    // extra keys a scan adds.
    const QString planFile = home.write("plan.json", scan.out);
    const auto run = furrow(home, {"organize-run", planFile});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(QFile::exists(root.file("Raw Footage/clip.srt")));
    EXPECT_TRUE(QFile::exists(root.file("Miscellaneous/a.pdf")));

    // The exit status separates the two failures: a recipe name in the wrong case gives 2, a
    // folder that does not exist gives 1.
    EXPECT_EQ(furrow(home, {"organize-scan", root.path(), "--recipe", "tidy by category"}).status, 2);
    EXPECT_EQ(furrow(home, {"organize-scan", root.file("missing")}).status, 1);
}

TEST(OrganizeVerbs, RenameKeepsExtensionAndNumbersClashes) {
    TempFolder home, folder;
    folder.write("Notes.png", "other");
    const QString shot = folder.write("shot.png", "mine");
    // "Notes" takes over the extension of shot.png and becomes Notes.png. That name is taken, so
    // the result is "Notes (1).png" and the existing file is not replaced.
    const auto run = furrow(home, {"rename", shot, "Notes"});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, (folder.file("Notes (1).png") + "\n").toUtf8());
    // A slash would turn the new name into a path, so it is refused.
    EXPECT_EQ(furrow(home, {"rename", folder.file("Notes (1).png"), "a/b"}).status, 1);
}

} // namespace
