/*
 * Exercises a typed key-value store kept as one JSON file per suite. Values go in through setters
 * that report whether the write succeeded, and a second store on the same folder usually reads
 * them back, which proves they reached the disk and not just memory. Launch arguments lie over the
 * stored values, and observers are told the key of each real change, including changes found when
 * the file is read again. Two tests also run the command line tool against the same file, pointing
 * it at the temporary folder through XDG_CONFIG_HOME.
 */
#include "Platform/UserDefaults.h"

#include "Platform/Error.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

TEST(UserDefaults, typesAreKeptApart) {
    TempFolder folder;
    {
        UserDefaults defaults("suite", folder.path());
        EXPECT_TRUE(defaults.setBool("flag", true));
        EXPECT_TRUE(defaults.setInteger("count", 3));
        EXPECT_TRUE(defaults.setDouble("ratio", 2.0));
        EXPECT_TRUE(defaults.setText("name", "Ada"));
        EXPECT_TRUE(defaults.setStringArray("list", {"a", "b"}));
        EXPECT_TRUE(defaults.setValue("dict", nlohmann::json{{"k", 1}}));
        // JSON null is no storable value, so the setter refuses it.
        EXPECT_FALSE(defaults.setValue("null", nullptr));
    }
    // A fresh store reads the same values back from the file.
    UserDefaults defaults("suite", folder.path());
    EXPECT_EQ(defaults.boolValue("flag"), true);
    EXPECT_EQ(defaults.integerValue("count"), 3);
    EXPECT_EQ(defaults.doubleValue("ratio"), 2.0);
    EXPECT_EQ(defaults.text("name"), QString("Ada"));
    EXPECT_EQ(defaults.stringArray("list"), QStringList({"a", "b"}));
    EXPECT_EQ(defaults.dictionary("dict"), (nlohmann::json{{"k", 1}}));
    // No getter answers for a value of another type.
    EXPECT_FALSE(defaults.integerValue("flag"));
    // Numbers are not converted either way: 3 does not answer as a double, nor 2.0 as an integer.
    EXPECT_FALSE(defaults.doubleValue("count"));
    EXPECT_FALSE(defaults.integerValue("ratio"));
    EXPECT_FALSE(defaults.boolValue("name"));
    EXPECT_FALSE(defaults.text("list"));
    EXPECT_FALSE(defaults.array("dict"));
    // The value is whole, so the file has to keep 2.0 distinct from 2 for the type to survive the
    // round trip.
    EXPECT_EQ(defaults.type("ratio"), UserDefaults::Type::real);
    EXPECT_FALSE(defaults.contains("missing"));
    EXPECT_TRUE(defaults.remove("flag"));
    // A new store knows only the file, so this shows that the removal was written too.
    EXPECT_FALSE(UserDefaults("suite", folder.path()).contains("flag"));
}

TEST(UserDefaults, launchArgumentsOverrideWithoutBeingStored) {
    TempFolder folder;
    // Each single-dash name takes the next argument as its value, and the text is then read by
    // type: 7 as an integer, YES as a bool, the bracketed text as an array and the plain words as
    // text.
    UserDefaults defaults("suite", folder.path(),
                          {"-count", "7", "-debugOffscreen", "YES", "-name", "plain words", "--other", "x", "-list",
                           "[\"a\"]"});
    // The write goes to the file although an argument covers the key: this store goes on answering
    // 7, while one made without arguments reads 3.
    defaults.setInteger("count", 3);
    EXPECT_EQ(defaults.integerValue("count"), 7);
    EXPECT_EQ(defaults.boolValue("debugOffscreen"), true);
    EXPECT_EQ(defaults.text("name"), QString("plain words"));
    EXPECT_EQ(defaults.stringArray("list"), QStringList({"a"}));
    // Taking one dash off "--other" would leave this key, so names with two dashes must be passed
    // over.
    EXPECT_FALSE(defaults.contains("-other"));
    EXPECT_EQ(UserDefaults("suite", folder.path()).integerValue("count"), 3);
}

TEST(UserDefaults, observersHearRealChangesOnly) {
    TempFolder folder;
    UserDefaults defaults("suite", folder.path());
    QStringList heard;
    const int token = defaults.addObserver([&](const QString& key) { heard << key; });
    defaults.setInteger("a", 1);
    defaults.setInteger("a", 1);
    defaults.setDouble("a", 1.0);  // same number, other type: a change
    defaults.remove("missing");
    defaults.remove("a");
    // The three are the first set, the change of type and the removal of an existing key. Setting
    // an equal value and removing a missing key stay silent.
    EXPECT_EQ(heard, QStringList({"a", "a", "a"}));
    defaults.removeObserver(token);
    defaults.setInteger("b", 2);
    EXPECT_EQ(heard.size(), 3);
}

// Several values in one write: stored together, heard key by key where they
// changed, and none stored when one is refused.
TEST(UserDefaults, severalValuesAreWrittenTogetherOrNotAtAll) {
    TempFolder folder;
    UserDefaults defaults("suite", folder.path());
    defaults.setBool("active", true);
    QStringList heard;
    defaults.addObserver([&](const QString& key) { heard << key; });
    EXPECT_TRUE(defaults.setValues({{"active", true}, {"launched", 12.5}, {"count", 3}}));
    // The keys are heard in alphabetical order, not in the order given: "count" comes before
    // "launched".
    EXPECT_EQ(heard, QStringList({"count", "launched"})) << "the unchanged value is not heard";
    // The valid 13.0 stands beside the refused null, so everything has to be checked before
    // anything is stored or announced; the file below still has 12.5.
    EXPECT_FALSE(defaults.setValues({{"launched", 13.0}, {"refused", nullptr}}));
    EXPECT_EQ(heard.size(), 2);
    const UserDefaults fresh("suite", folder.path());
    EXPECT_EQ(fresh.boolValue("active"), true);
    EXPECT_EQ(fresh.doubleValue("launched"), 12.5);
    EXPECT_EQ(fresh.integerValue("count"), 3);
    EXPECT_FALSE(fresh.contains("refused"));
}

TEST(UserDefaults, reloadSeesAnotherWriter) {
    TempFolder folder;
    UserDefaults first("suite", folder.path());
    UserDefaults second("suite", folder.path());
    QStringList heard;
    first.addObserver([&](const QString& key) { heard << key; });
    second.setText("k", "v");
    // Lookups answer from what the store has in memory, so the other store's write stays unseen
    // until reload(), which also tells the observers.
    EXPECT_FALSE(first.contains("k"));
    first.reload();
    EXPECT_EQ(first.text("k"), QString("v"));
    EXPECT_EQ(heard, QStringList({"k"}));
}

// A change writes its own key over the file as another process left it:
// what `furrow defaults write` stored while the application ran survives the
// application's next write (the one it makes when it quits), and the
// application hears the other key.
TEST(UserDefaults, aWriteKeepsWhatAnotherProcessWrote) {
    TempFolder folder;
    // The folder is named in full because XDG_CONFIG_HOME is set only for the child process below.
    // The tool looks in the Tallowmere folder beneath it, so both use one file.
    UserDefaults application("Tallowmere", folder.path() + "/Tallowmere");
    application.setInteger("launches", 1);
    QStringList heard;
    application.addObserver([&](const QString& key) { heard << key; });
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", folder.path());
    QProcess furrow;
    furrow.setProcessEnvironment(environment);
    furrow.start(furrowPath(), {"defaults", "write", "Tallowmere", "maxSearchHistoryCount", "-int", "12"});
    ASSERT_TRUE(furrow.waitForFinished(30000));
    ASSERT_EQ(furrow.exitCode(), 0);
    // This write must take in the file's present contents first. Writing out only what was in
    // memory would drop the 12 that the tool has just stored.
    application.setBool("cleanExit", true);
    const UserDefaults after("Tallowmere", folder.path() + "/Tallowmere");
    EXPECT_EQ(after.integerValue("maxSearchHistoryCount"), 12);
    EXPECT_EQ(after.boolValue("cleanExit"), true);
    EXPECT_EQ(after.integerValue("launches"), 1);
    EXPECT_EQ(application.integerValue("maxSearchHistoryCount"), 12);
    // The check is for presence only, since the application's own key may be heard as well.
    EXPECT_TRUE(heard.contains("maxSearchHistoryCount"));
}

TEST(UserDefaults, fileIsWholeJsonAndPrivate) {
    TempFolder folder;
    const QString configFolder = folder.file("config/Tallowmere");
    UserDefaults defaults("suite", configFolder);
    defaults.setText("k", "v");
    QFile file(defaults.filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(nlohmann::json::parse(file.readAll().toStdString()), (nlohmann::json{{"k", "v"}}));
    struct stat info {};
    ASSERT_EQ(stat(QFile::encodeName(defaults.filePath()).constData(), &info), 0);
    // The mask strips the file type bits, leaving the permissions: read and write for the owner,
    // nothing for anyone else.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // No temporary files are left behind.
    EXPECT_EQ(QDir(configFolder).entryList(QDir::Files), QStringList({"suite.json"}));
}

TEST(UserDefaults, corruptFileIsKeptAside) {
    TempFolder folder;
    const QString path = folder.write("suite.json", "{not json");
    UserDefaults defaults("suite", folder.path());
    // Unreadable JSON makes an empty store, not an exception, so a damaged file does not stop the
    // program from starting.
    EXPECT_FALSE(defaults.contains("anything"));
    defaults.setBool("fresh", true);
    // The first write replaces suite.json, so by then the old bytes must be under the other name
    // or they would be lost.
    QFile aside(path + ".corrupt");
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), "{not json");
    EXPECT_EQ(UserDefaults("suite", folder.path()).boolValue("fresh"), true);
}

TEST(UserDefaults, suiteNamesCannotLeaveTheFolder) {
    TempFolder folder;
    // The suite name becomes a file name, so separators are refused. The empty name and the dot
    // names contain none and need refusing in their own right.
    for (const QString& name : {QString(""), QString("."), QString(".."), QString("../x"), QString("a/b")})
        EXPECT_THROW(UserDefaults(name, folder.path()), TallowmereError) << name.toStdString();
}

TEST(UserDefaults, unwritableFolderReportsFailureAndKeepsTheValue) {
    TempFolder folder;
    // A regular file where the folder should be: no user, not even root, can create it.
    const QString blocker = folder.write("blocker", "x");
    // Construction does not throw here; the failure shows only in the setter's result, and the
    // value still answers from memory for the life of this store.
    UserDefaults defaults("suite", blocker + "/Tallowmere");
    EXPECT_FALSE(defaults.setInteger("k", 1));
    EXPECT_EQ(defaults.integerValue("k"), 1);
}

TEST(UserDefaults, furrowDefaultsReadsAndWrites) {
    TempFolder folder;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", folder.path());
    // Runs the tool once and gives its exit code with its output, trimmed so that a closing line
    // break does not matter in the comparisons.
    auto furrow = [&](const QStringList& args) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(furrowPath(), QStringList{"defaults"} + args);
        process.waitForFinished(30000);
        return std::make_pair(process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()).trimmed());
    };
    EXPECT_EQ(furrow({"write", "Tallowmere", "maxSearchHistoryCount", "-int", "12"}).first, 0);
    EXPECT_EQ(furrow({"write", "Tallowmere", "greeting", "hello world"}).first, 0);
    // With -int the text has to be a number; "twelve" is refused, not stored as text. Exit code 1
    // also stands for a missing key and a bad suite name, and 2 for an unknown command.
    EXPECT_EQ(furrow({"write", "Tallowmere", "n", "-int", "twelve"}).first, 1);
    EXPECT_EQ(furrow({"read", "Tallowmere", "maxSearchHistoryCount"}), std::make_pair(0, QString("12")));
    // Values are printed as JSON, so text comes in quotes while the number above does not.
    EXPECT_EQ(furrow({"read", "Tallowmere", "greeting"}), std::make_pair(0, QString("\"hello world\"")));
    EXPECT_EQ(furrow({"read", "Tallowmere", "missing"}).first, 1);
    EXPECT_EQ(furrow({"read", "../escape", "k"}).first, 1);
    EXPECT_EQ(furrow({"frobnicate", "Tallowmere"}).first, 2);
    UserDefaults defaults("Tallowmere", folder.path() + "/Tallowmere");
    // The integer getter answers only for integers, so this also shows that -int stored a number
    // and not the text "12".
    EXPECT_EQ(defaults.integerValue("maxSearchHistoryCount"), 12);
}

} // namespace
