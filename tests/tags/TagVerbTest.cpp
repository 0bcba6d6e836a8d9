/*
 * Runs the real furrow program as a child process against files in a temporary folder and checks
 * its exit status, standard output and standard error. Tags and origins are set up or inspected
 * directly through extended attributes, so the commands are tested against what is on disk. The
 * statuses follow one pattern: 0 for success, 1 for an operation that failed, and 2 for wrong
 * usage.
 */
#include "TagsTestEnvironment.h"

#include <QProcess>
#include <QStandardPaths>
#include <nlohmann/json.hpp>

namespace {

// The initial -1 stands for a program that did not finish normally, so it cannot be mistaken for
// the expected 0, 1 or 2.
struct Outcome {
    int status = -1;
    QByteArray out, err;
};

Outcome run(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    Outcome result;
    // A program that fails to start or runs past a minute leaves the default outcome, with both
    // outputs empty.
    if (!process.waitForFinished(60000)) return result;
    // After a crash exitCode means nothing, so -1 is reported instead.
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

Outcome furrow(const QStringList& args) { return run(furrowPath(), args); }

class TagVerbs : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip returns from SetUp and the test body does not run, so file is written only
        // where attributes work.
        SKIP_WITHOUT_USER_ATTRIBUTES(folder);
        file = folder.write(QStringLiteral("report.pdf"), "%PDF");
    }
    TempFolder folder;
    QString file;
};

TEST_F(TagVerbs, AddListRemove) {
    ASSERT_EQ(furrow({"tag-add", file, "Work", "--color", "4"}).status, 0);
    // No colour is given here, yet the listing below expects 6: the name "red" brings its own,
    // while Work needs --color.
    ASSERT_EQ(furrow({"tag-add", file, "red"}).status, 0);
    const QString getfattr = QStandardPaths::findExecutable(QStringLiteral("getfattr"));
    // The outside tool is optional. Where present, it shows that the attribute holds the bare
    // names joined by commas, without colours.
    if (!getfattr.isEmpty()) {
        const Outcome shown = run(getfattr, {"--only-values", "-n", "user.xdg.tags", file});
        EXPECT_EQ(shown.status, 0);
        EXPECT_EQ(shown.out, QByteArray("Work,red"));
    }
    const Outcome listed = furrow({"tags", file});
    EXPECT_EQ(listed.status, 0);
    EXPECT_EQ(listed.out, QByteArray("Work\t4\nred\t6\n"));
    const Outcome json = furrow({"tags", file, "--json"});
    EXPECT_EQ(nlohmann::json::parse(json.out.toStdString()),
              nlohmann::json::parse(R"([{"name":"Work","colorIndex":4},{"name":"red","colorIndex":6}])"));

    // The tag was added as "Work", so removal ignores case, and the other tag stays.
    ASSERT_EQ(furrow({"tag-remove", file, "WORK"}).status, 0);
    EXPECT_EQ(FileAttributes::read(file, "user.xdg.tags"), QByteArray("red"));
}

TEST_F(TagVerbs, BadUsageAndFailures) {
    EXPECT_EQ(furrow({"tag-add", file}).status, 2);
    EXPECT_EQ(furrow({"tag-add", file, "Work", "--color", "9"}).status, 2);
    EXPECT_EQ(furrow({"tags"}).status, 2);
    EXPECT_EQ(furrow({"tag-remove", file}).status, 2);
    EXPECT_EQ(furrow({"tags", folder.file("missing")}).status, 1);
    // A comma separates tags in the attribute, so "a,b" would read back as two tags. It counts as
    // a failure, not as wrong usage.
    const Outcome comma = furrow({"tag-add", file, "a,b"});
    EXPECT_EQ(comma.status, 1);
    EXPECT_TRUE(comma.err.contains("comma"));
    // No attribute at all, so none of the refused calls above left a partial write.
    EXPECT_FALSE(FileAttributes::read(file, "user.xdg.tags"));
}

TEST_F(TagVerbs, Provenance) {
    // The origin's host is no known platform, so the referrer decides. The query must not reach
    // the output in either form.
    ASSERT_EQ(FileAttributes::write(file, "user.xdg.origin.url", "https://cdn.example.net/r.pdf?token=SECRET"), 0);
    ASSERT_EQ(FileAttributes::write(file, "user.xdg.referrer.url", "https://www.reddit.com/r/pics"), 0);
    const Outcome text = furrow({"provenance", file});
    EXPECT_EQ(text.status, 0);
    EXPECT_TRUE(text.out.contains("platform: Reddit")) << text.out.toStdString();
    EXPECT_FALSE(text.out.contains("SECRET"));

    const Outcome json = furrow({"provenance", file, "--json"});
    ASSERT_EQ(json.status, 0);
    const auto result = nlohmann::json::parse(json.out.toStdString());
    // JSON carries the stored text "reddit", whereas the plain output shows the title "Reddit".
    EXPECT_EQ(result["platform"], "reddit");
    EXPECT_EQ(result["origin"], "reddit.com");
    EXPECT_EQ(result["whereFroms"][0], "https://cdn.example.net/r.pdf");
    // Tokens cover the platform and both hosts, so the file can be found by the site as well as by
    // the server that delivered it.
    const auto& tokens = result["tokens"];
    for (const char* token : {"from:reddit", "reddit", "from:reddit.com", "from:cdn.example.net"})
        EXPECT_NE(std::find(tokens.begin(), tokens.end(), token), tokens.end()) << token;

    EXPECT_EQ(furrow({"provenance"}).status, 2);
    EXPECT_EQ(furrow({"provenance", folder.file("missing")}).status, 1);
}

TEST_F(TagVerbs, TagFindListsFilesAndSaysWhenTheWalkWasCutShort) {
    for (int i = 0; i < 3; ++i) {
        const QString path = folder.write(QStringLiteral("sub/%1.txt").arg(i), "x");
        ASSERT_EQ(FileAttributes::write(path, "user.xdg.tags", "Work"), 0);
    }
    // The query is lower case and the stored tag is "Work", so the search ignores case too.
    const Outcome whole = furrow({"tag-find", "work", "--in", folder.path(), "--json"});
    ASSERT_EQ(whole.status, 0) << whole.err.toStdString();
    const auto json = nlohmann::json::parse(whole.out.toStdString());
    EXPECT_EQ(json["files"].size(), 3u);
    EXPECT_EQ(json["cutShort"], false);
    EXPECT_TRUE(whole.err.isEmpty());

    // A walk cut short still succeeds with status 0. The plain form warns on standard error, which
    // keeps standard output a clean list of paths, and the JSON form sets cutShort.
    const Outcome cut = furrow({"tag-find", "work", "--in", folder.path(), "--max-entries", "2"});
    ASSERT_EQ(cut.status, 0) << cut.err.toStdString();
    // This is an upper bound, since a walk of two entries can find at most two files.
    EXPECT_LE(cut.out.count('\n'), 2);
    EXPECT_TRUE(cut.err.contains("the list may be incomplete")) << cut.err.toStdString();
    const Outcome cutJson = furrow({"tag-find", "work", "--in", folder.path(), "--max-entries", "2", "--json"});
    EXPECT_EQ(nlohmann::json::parse(cutJson.out.toStdString())["cutShort"], true);

    EXPECT_EQ(furrow({"tag-find"}).status, 2);
    EXPECT_EQ(furrow({"tag-find", "work", "--limit", "0"}).status, 2);
    EXPECT_EQ(furrow({"tag-find", "work", "--in", folder.file("missing")}).status, 1);
}

// DEL and U+009B (a terminal's one-byte ESC [) in a name reach the JSON as
// escapes, never as raw bytes, and parse back to the same name.
TEST_F(TagVerbs, TagFindJsonEscapesEveryControlCharacter) {
    const QString name = QStringLiteral("a\u007Fb\u009Bc\u001Bd\u00E9.txt");
    ASSERT_EQ(FileAttributes::write(folder.write(name, "x"), "user.xdg.tags", "Work"), 0);
    const Outcome found = furrow({"tag-find", "work", "--in", folder.path(), "--json"});
    ASSERT_EQ(found.status, 0) << found.err.toStdString();
    const QByteArray& raw = found.out;
    EXPECT_FALSE(raw.contains('\x7F')) << raw.toStdString();
    // U+009B is the two bytes C2 9B in UTF-8. They are searched for as a pair because 9B alone may
    // also be part of another character.
    EXPECT_FALSE(raw.contains("\xC2\x9B")) << raw.toStdString();
    EXPECT_FALSE(raw.contains('\x1B')) << raw.toStdString();
    // The doubled backslash looks for the six written characters of the escape, with lower-case
    // hex digits.
    EXPECT_TRUE(raw.contains("\\u007f") && raw.contains("\\u009b")) << raw.toStdString();
    const auto json = nlohmann::json::parse(raw.toStdString());
    ASSERT_EQ(json["files"].size(), 1u);
    // The list holds whole paths, so only the end is compared.
    EXPECT_TRUE(QString::fromStdString(json["files"][0].get<std::string>()).endsWith(name));
}

} // namespace
