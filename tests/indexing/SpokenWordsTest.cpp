// Spoken words through the whole index: a voice memo and a video's
// soundtrack, spoken by espeak-ng and made into files at test time, indexed
// by `furrow index` and found by `furrow search` with a paraphrase of what is
// said, at the window where it is said; with the speech model's weights
// damaged, the same files index exactly as they do without a speech model.
#include "extract/Fixtures.h"
#include "worker/SpeechModelFiles.h"
#include "worker/SpeechRecognizer.h"
#include "worker/TextModelFiles.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// A program that can't be started or that overruns the time limit keeps status -1 with both texts
// empty, so every check for status 0 or 1 fails on it.
struct Finished {
    int status = -1;
    QString output;
    QString errors;
};

// Runs a program to its end and gathers what it wrote. `settings` are laid over the test's own
// environment: a name already there is replaced, and everything else, such as PATH, still reaches
// the program.
Finished runProgram(const QString& program, const QStringList& arguments, const std::vector<std::pair<QString, QString>>& settings = {}) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : settings) environment.insert(name, value);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Finished result;
    // The limit is 300000 ms, five minutes. The second wait lets the killed process end before the
    // QProcess that owns it is destroyed.
    if (!process.waitForFinished(300000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    // A crash is lifted by 128, so that a crashed program whose code reads 0 is still not taken
    // for a success.
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : 128 + process.exitCode();
    result.output = QString::fromUtf8(process.readAllStandardOutput());
    result.errors = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// A voice memo (a WAV file as espeak-ng writes it) and a film of a still
// picture with a spoken soundtrack, in `folder`.
void speakFiles(TempFolder& folder) {
    // An ASSERT leaves only this function, not the test that called it; callers therefore wrap the
    // call in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(QDir().mkpath(folder.file(QStringLiteral("files"))));
    const QString espeak = QStandardPaths::findExecutable(QStringLiteral("espeak-ng"));
    ASSERT_EQ(runProgram(espeak, {QStringLiteral("-v"), QStringLiteral("en-us"), QStringLiteral("-w"), folder.file(QStringLiteral("files/memo.wav")),
                           QStringLiteral("Remember to call the plumber on Friday because the kitchen sink is leaking again.")})
                  .status,
              0);
    // The speech for the film is written beside `files`, not in it, so the index run over `files`
    // meets two files: the memo and the film.
    ASSERT_EQ(runProgram(espeak, {QStringLiteral("-v"), QStringLiteral("en-us"), QStringLiteral("-w"), folder.file(QStringLiteral("speech.wav")),
                           QStringLiteral("The train to Edinburgh leaves from platform nine at half past seven in the morning.")})
                  .status,
              0);
    // The picture is one plain colour for 7 seconds, and -shortest ends the film with whichever
    // stream ends first, the picture or the speech. The unchanging picture is why the film is
    // expected to give a single frame.
    const Finished film = runProgram(QStringLiteral("ffmpeg"),
                         {QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-f"),
                          QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("color=c=green:s=320x240:d=7"), QStringLiteral("-i"),
                          folder.file(QStringLiteral("speech.wav")), QStringLiteral("-shortest"), QStringLiteral("-c:v"),
                          QStringLiteral("mpeg4"), QStringLiteral("-c:a"), QStringLiteral("aac"), folder.file(QStringLiteral("files/trip.mp4"))});
    ASSERT_EQ(film.status, 0) << film.errors.toStdString();
}

// Each file's line of the run, without the seconds it took.
QStringList spokenOutcomes(const QString& output) {
    QStringList lines;
    // The greedy group takes everything between the counter and the final seconds: "[1/2] done
    // memo.wav 3.2 s" gives "done memo.wav". Lines of any other form are dropped.
    static const QRegularExpression fileLine(QStringLiteral("^\\[\\d+/\\d+\\] (.*) [0-9.]+ s$"));
    for (const QString& line : output.split(u'\n'))
        if (const auto match = fileLine.match(line); match.hasMatch()) lines << match.captured(1);
    // Sorted, two runs compare equal whatever order their files finished in, and a test can pick a
    // file's line by position.
    lines.sort();
    return lines;
}

// Returns the parsed answer of one search. The status is checked with EXPECT because an ASSERT
// can't be used in a function that returns a value.
nlohmann::json searchFor(const QString& index, const QString& query) {
    const Finished found = runProgram(furrowPath(), {QStringLiteral("search"), QStringLiteral("--index"), index, QStringLiteral("--json"), query});
    EXPECT_EQ(found.status, 0) << found.errors.toStdString();
    // With exceptions turned off, output that isn't JSON gives a discarded value. It contains no
    // "hits", so the caller's own assertion reports it instead of a parse error ending the test.
    return nlohmann::json::parse(found.output.toStdString(), nullptr, false);
}

// A macro and not a function, because GTEST_SKIP returns from the function it stands in: inside a
// helper it would leave the helper and the test would run on.
#define REQUIRE_SPEECH()                                                                                                          \
    if (QStandardPaths::findExecutable(QStringLiteral("espeak-ng")).isEmpty() || !Fixtures::haveFfmpeg())                       \
        GTEST_SKIP() << "needs espeak-ng and ffmpeg to make the spoken files (scripts/install-deps.sh)";                          \
    if (!QFile::exists(SpeechModelFiles::buildTreeFolder() + QStringLiteral("/model.safetensors"))                                \
        || !QFile::exists(TextModelFiles::buildTreeFolder() + QStringLiteral("/model.safetensors")))                            \
    GTEST_SKIP() << "no speech or text model in the build tree: run scripts/fetch-models.sh"

} // namespace

TEST(SpokenWords, AreFoundByAParaphraseWhereTheyAreSaid) {
    REQUIRE_SPEECH();
    TempFolder folder, index;
    ASSERT_NO_FATAL_FAILURE(speakFiles(folder));
    const Finished indexed = runProgram(furrowPath(), {QStringLiteral("index"), folder.file(QStringLiteral("files")), QStringLiteral("--index"), index.path()});
    ASSERT_EQ(indexed.status, 0) << indexed.errors.toStdString();
    const QStringList lines = spokenOutcomes(indexed.output);
    ASSERT_EQ(lines.size(), 2) << indexed.output.toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("done %1 (1 windows, ").arg(folder.file(QStringLiteral("files/memo.wav")))))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("done %1 (1 frames, 1 sound windows, ").arg(folder.file(QStringLiteral("files/trip.mp4")))))
        << lines[1].toStdString();
    struct Case {
        const char* query; // shares no word with what is said
        const char* file;
    };
    // Both files are in the index for both queries, so each query has to rank its own file above
    // the other.
    for (const Case& c : {Case{"water dripping under the basin, phone a repairman", "files/memo.wav"},
                          Case{"railway departure for Scotland", "files/trip.mp4"}}) {
        SCOPED_TRACE(c.query);
        const nlohmann::json found = searchFor(index.path(), QString::fromUtf8(c.query));
        ASSERT_TRUE(found.contains("hits") && !found["hits"].empty()) << found.dump(1);
        const nlohmann::json& best = found["hits"][0];
        EXPECT_EQ(best["path"], folder.file(QString::fromUtf8(c.file)).toStdString());
        // The hit has to come from the sound; the film also has a picture frame in the index that
        // could match.
        EXPECT_EQ(best["segment"], "audio");
        // Each file is short enough for one sound window, which starts at 0; an end past 4 shows
        // that the window spans the spoken sentence and not just its start.
        EXPECT_EQ(best["loc"], 0.0);
        EXPECT_GT(best["locEnd"].get<double>(), 4.0);
    }
}

// Weights cut short: the worker hears nothing; each file's outcome is the
// one it has without a speech model at all, and `furrow transcribe` names
// the damaged file.
TEST(SpokenWords, ADamagedSpeechModelIndexesSoundAsWithoutOne) {
    REQUIRE_SPEECH();
    TempFolder folder, models;
    ASSERT_NO_FATAL_FAILURE(speakFiles(folder));
    // The text model is linked whole, so the speech weights are the only damaged part of this
    // models folder.
    ASSERT_TRUE(QFile::link(TextModelFiles::buildTreeFolder(), models.file(TextModelFiles::folderName)));
    for (const QString& name : SpeechRecognizer::modelFiles()) {
        const QString from = SpeechModelFiles::buildTreeFolder() + QLatin1Char('/') + name;
        const QString to = models.file(SpeechModelFiles::folderName + QLatin1Char('/') + name);
        // Neither the link nor the file written below can be made before its folder exists.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(to).path()));
        if (name != QLatin1String("model.safetensors")) {
            ASSERT_TRUE(QFile::link(from, to));
            continue;
        }
        QFile weights(from);
        ASSERT_TRUE(weights.open(QIODevice::ReadOnly));
        // The first third of the weights goes into a new file, not through a link, so the build
        // tree's own copy stays whole.
        models.write(SpeechModelFiles::folderName + QStringLiteral("/model.safetensors"), weights.read(weights.size() / 3));
    }
    // Indexed by `damaged`: seen[1] holds the outcomes with the cut weights, seen[0] those with
    // the speech model set to "none".
    QStringList seen[2];
    for (const bool damaged : {true, false}) {
        // A new index for each round; in a shared one the second run would find the files already
        // indexed.
        TempFolder index;
        const Finished indexed = runProgram(furrowPath(), {QStringLiteral("index"), folder.file(QStringLiteral("files")), QStringLiteral("--index"), index.path()},
                                {{QStringLiteral("FURROW_MODELS"), models.path()},
                                 {QStringLiteral("FURROW_SPEECH_MODEL"), damaged ? QString() : QStringLiteral("none")}});
        // Damaged weights must not fail the run as a whole, so both rounds have to exit with 0.
        ASSERT_EQ(indexed.status, 0) << indexed.errors.toStdString();
        seen[damaged] = spokenOutcomes(indexed.output);

    }
    EXPECT_EQ(seen[1], seen[0]);
    // Asked for the words outright, the same model is a clear error.
    const Finished transcribed = runProgram(furrowPath(), {QStringLiteral("transcribe"), folder.file(QStringLiteral("files/memo.wav"))},
                                            {{QStringLiteral("FURROW_MODELS"), models.path()}});
    // Exactly 1 means that the program ended by itself with an error: a crash would give 128 or
    // more, a timeout -1.
    EXPECT_EQ(transcribed.status, 1);
    EXPECT_TRUE(transcribed.errors.contains(QLatin1String("model.safetensors"))) << transcribed.errors.toStdString();
    EXPECT_TRUE(transcribed.output.isEmpty()) << transcribed.output.toStdString();
    // Two empty lists would also have compared equal above, so the count proves that both files
    // were reported.
    EXPECT_EQ(seen[1].size(), 2) << seen[1].join(u'\n').toStdString();
    // No outcome may mention a heard window, or the two rounds could agree because both had
    // recognised speech.
    for (const QString& outcome : seen[1]) EXPECT_FALSE(outcome.contains(QLatin1String("1 windows")) || outcome.contains(QLatin1String("1 sound"))) << outcome.toStdString();
}
