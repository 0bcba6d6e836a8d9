// Folder estimates: the rough duration text, the line format, a helper that
// stops early, and a superseded run that is ended rather than left running.
#include "EngineHarness.h"

#include "engine/Estimates.h"

#include <QFile>
#include <csignal>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

namespace {

// The helper is launched as a program of its own, so the file needs its execute bits as well as
// the shebang line put in front of the body.
QString script(const TempFolder& folder, const QByteArray& body) {
    const QString path = folder.write(QStringLiteral("fake-estimate"), "#!/bin/bash\n" + body);
    ::chmod(QFile::encodeName(path).constData(), 0755);
    return path;
}

} // namespace

TEST(RoughDuration, Table) {
    // The rows sit on the edges where the unit changes. 89.5 rounds up to 90 but is still given in
    // seconds, while 90 itself is already given in minutes; 5399 / 60 is 89.98 and rounds to 90
    // min, and from 5400 on the text is in hours with one decimal.
    const std::vector<std::pair<double, QString>> cases{
        {0.4, QStringLiteral("0 s")},     {89.4, QStringLiteral("89 s")},    {89.5, QStringLiteral("90 s")},
        {90, QStringLiteral("2 min")},    {5399, QStringLiteral("90 min")},  {5400, QStringLiteral("1.5 h")},
        {7200, QStringLiteral("2.0 h")},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(roughDuration(seconds), text) << seconds;
}

TEST(Estimates, DecodesTheLineFormat) {
    const auto decode = [](const char* text) { return Estimates::decode(nlohmann::json::parse(text)); };
    // The folder is the one field a line can't do without.
    EXPECT_FALSE(decode(R"({"seconds":3})").has_value());
    // The unknown kind and the subfolder without a folder are dropped on their own; the rest of
    // the line still counts.
    const auto full = decode(R"({"folder":"/a","files":{"pdf":2,"hologram":5,"image":1},"seconds":12,"pdf_pages":40,
        "later_seconds":2.5,"long_files":1,"bytes":1024,"subfolders":[{"folder":"/a/b","readable":false},{"seconds":1}]})");
    ASSERT_TRUE(full);
    EXPECT_EQ(full->files, (std::map<FileKind, qint64>{{FileKind::pdf, 2}, {FileKind::image, 1}}));
    EXPECT_DOUBLE_EQ(full->seconds, 12);
    EXPECT_EQ(full->pdfPages, 40);
    EXPECT_TRUE(full->readable);
    EXPECT_FALSE(full->failed);
    ASSERT_EQ(full->subfolders.size(), 1u);
    EXPECT_FALSE(full->subfolders[0].readable);
    // One count of the wrong type empties the whole map, the valid image count included, yet the
    // estimate itself is still returned.
    EXPECT_TRUE(decode(R"({"folder":"/a","files":{"pdf":"2","image":1}})")->files.empty());
    EXPECT_EQ(Estimates::arguments({QStringLiteral("/x")}, {}, {QStringLiteral("mp4"), QStringLiteral("mov")}, false),
              (QStringList{QStringLiteral("estimate"), QStringLiteral("--json"), QStringLiteral("--exclude-ext"),
                           QStringLiteral("mp4,mov"), QStringLiteral("/x")}));
}

TEST(Estimates, FoldersTheHelperNeverAnsweredArriveAsFailed) {
    TempFolder folder;
    // The second line has no newline and is cut off, so it must not pass for an answer: /second
    // stays open when the helper exits.
    Estimates::helperExecutable() = script(folder, R"(
for last; do :; done
printf '{"folder":"/first","seconds":3,"files":{"doc":2}}\n'
printf '{"folder":'   # a line that never ends
exit 1
)");
    QStringList log;
    Estimates::logSink() = [&](const QString& line) { log << line; };
    std::vector<FolderEstimate> got;
    auto run = Estimates::run({QStringLiteral("/first"), QStringLiteral("/second")}, {}, {}, false,
                              [&](const FolderEstimate& e) { got.push_back(e); });
    ASSERT_TRUE(run);
    ASSERT_TRUE(waitUntil([&] { return got.size() == 2; }));
    EXPECT_EQ(got[0].folder, QStringLiteral("/first"));
    EXPECT_FALSE(got[0].failed);
    EXPECT_EQ(got[1].folder, QStringLiteral("/second"));
    EXPECT_TRUE(got[1].failed);
    // The 1 in brackets is the script's exit status, the other 1 the number of folders still open.
    EXPECT_EQ(log, QStringList{QStringLiteral("estimate: the helper stopped (1) before 1 folders")});
    // The sink is static and refers to the local list, so it is cleared before that list is gone.
    Estimates::logSink() = nullptr;
}

TEST(Estimates, ASupersededRunIsEndedNotLeftRunning) {
    TempFolder folder;
    // With exec the sleep takes over bash's process, so the pid tested below is the sleeping
    // process itself and no child can outlive it.
    Estimates::helperExecutable() = script(folder, "exec sleep 30\n");
    std::vector<FolderEstimate> got;
    EstimateRunner runner;
    runner.start({QStringLiteral("/old")}, {}, {}, false, [&](const FolderEstimate& e) { got.push_back(e); });
    ASSERT_TRUE(runner.current());
    // Taken now, because after the next start current() stands for the new run.
    const pid_t old = runner.current()->pid();
    runner.start({QStringLiteral("/new")}, {}, {}, false, [&](const FolderEstimate& e) { got.push_back(e); });
    // Signal 0 delivers nothing and only asks whether the pid exists. An ended child that nobody
    // waited for would still answer 0.
    EXPECT_NE(::kill(old, 0), 0);  // gone and reaped
    ASSERT_TRUE(runner.current());
    EXPECT_FALSE(runner.current()->hasEnded());
    runner.stop();
    // Both runs' folders arrive as failed estimates once their helpers ended.
    ASSERT_TRUE(waitUntil([&] { return got.size() == 2; }));
    EXPECT_TRUE(got[0].failed && got[1].failed);
}
