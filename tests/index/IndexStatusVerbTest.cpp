/*
 * Runs the furrow program's index-status verb as a child process and checks its exit codes, JSON
 * and readable text. The tests fill an index folder through IndexStore in this process, close the
 * store, then compare what the command reports with what was written. Both also check that asking
 * for status creates no database file by itself.
 */
#include "index/IndexSchema.h"
#include "index/IndexStore.h"
#include "support/TestSupport.h"

#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

struct FurrowRun {
    int status;
    QByteArray out, err;
};

FurrowRun furrow(const QStringList& args) {
    QProcess process;
    process.start(furrowPath(), args);
    process.waitForFinished(60000);
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

} // namespace

TEST(IndexStatusVerb, CreatesOnRequestAndReportsCountsAndMeta) {
    TempFolder folder;
    const QString dir = folder.file("index.noindex");
    const FurrowRun missing = furrow({"index-status", dir});
    EXPECT_EQ(missing.status, 1);
    EXPECT_FALSE(QFileInfo::exists(dir + "/index.sqlite"));
    // Status 2 marks a bad command line, here a missing folder or an unknown option; status 1
    // above is a well-formed request for an index that isn't there.
    EXPECT_EQ(furrow({"index-status"}).status, 2);
    EXPECT_EQ(furrow({"index-status", "--bogus", dir}).status, 2);

    ASSERT_EQ(furrow({"index-status", "--create", dir}).status, 0);
    {
        // The block ends the store's life before the command opens the same folder from another
        // process.
        IndexStore store(dir, IndexStore::mainFile);
        store.setMeta("vector_source", QStringLiteral("builtin r1"));
        const auto id = store.insert(Candidate{"/d/a.pdf", FileKind::pdf, 1, 1, 1, 1});
        store.finish(id, "partial", QStringLiteral("read to page 30"), {{"read_to", "30"}, {"read_end", "45"}});
        // Never finished, so this is the one file counted as pending below.
        store.insert(Candidate{"/d/b.png", FileKind::image, 1, 1, 1, 1});
    }
    const FurrowRun json = furrow({"index-status", "--json", dir});
    ASSERT_EQ(json.status, 0) << json.err.toStdString();
    const auto parsed = nlohmann::json::parse(json.out.toStdString());
    // Must stop the test on failure: indexing a const JSON array past its end is undefined.
    ASSERT_EQ(parsed["indexes"].size(), 2u);
    const auto& main = parsed["indexes"][0];
    EXPECT_EQ(main["schema"], IndexSchema::version);
    EXPECT_EQ(main["files"], 2);
    EXPECT_EQ(main["pending"], 1);
    EXPECT_EQ(main["unfinished"], 1);
    // What remains of the partial file: read_end 45 minus read_to 30 gives 15.
    EXPECT_EQ(main["left"], 15);
    EXPECT_EQ(main["byKindAndState"]["pdf"]["partial"], 1);
    EXPECT_EQ(main["meta"]["vector_source"], "builtin r1");
    // The second index exists too, since --create made it, but nothing was inserted there.
    EXPECT_EQ(parsed["indexes"][1]["files"], 0);

    const FurrowRun readable = furrow({"index-status", dir});
    EXPECT_EQ(readable.status, 0);
    EXPECT_TRUE(readable.out.contains(QStringLiteral("schema version  %1").arg(IndexSchema::version).toUtf8()));
    EXPECT_TRUE(readable.out.contains("vector_source = builtin r1"));
}

TEST(IndexStatusVerb, AMissingCodeIndexIsReportedAsNotCreated) {
    TempFolder folder;
    const QString dir = folder.file("index");
    { IndexStore store(dir, IndexStore::mainFile); }
    const FurrowRun json = furrow({"index-status", "--json", dir});
    ASSERT_EQ(json.status, 0) << json.err.toStdString();
    const auto parsed = nlohmann::json::parse(json.out.toStdString());
    ASSERT_EQ(parsed["indexes"].size(), 2u);
    EXPECT_EQ(parsed["indexes"][0]["created"], true);
    EXPECT_EQ(parsed["indexes"][1]["created"], false);
    // The path is reported even though no such file exists.
    EXPECT_EQ(parsed["indexes"][1]["file"], (dir + "/code.sqlite").toStdString());
    EXPECT_FALSE(QFileInfo::exists(dir + "/code.sqlite"));

    const FurrowRun readable = furrow({"index-status", dir});
    EXPECT_EQ(readable.status, 0) << readable.err.toStdString();
    EXPECT_TRUE(readable.out.contains("code.sqlite\n  not created\n")) << readable.out.toStdString();
}
