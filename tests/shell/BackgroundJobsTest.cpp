// The background jobs as the application object goes: a program of its own
// (QuitJobsProgram) destroys its application object while a job is inside
// a slow step, and says in which order things happened.
#include "appcore/BackgroundJobs.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

struct ProgramRun {
    QStringList events;
    QString log;
};

ProgramRun runProgram(const QString& mode) {
    QProcess program;
    program.start(QStringLiteral(SHELL_QUIT_JOBS), {mode});
    ProgramRun run;
    if (!program.waitForFinished(120'000)) {
        program.kill();
        program.waitForFinished();
        run.log = QStringLiteral("the program did not end");
        return run;
    }
    run.log = QString::fromUtf8(program.readAllStandardError());
    if (program.exitStatus() != QProcess::NormalExit || program.exitCode() != 0)
        run.log += QStringLiteral("\nexit code %1").arg(program.exitCode());
    for (const QString& line : QString::fromUtf8(program.readAllStandardOutput()).split(u'\n'))
        if (line.startsWith(QLatin1String("event: "))) run.events << line.mid(7);
    return run;
}

struct QuitCase {
    const char* name;
    const char* mode;
    QStringList events;
    // A line the application log must hold, or none of "quit: " at all.
    QString logLine;
};

void PrintTo(const QuitCase& quitCase, std::ostream* out) { *out << quitCase.name; }

class QuitWithAJobRunning : public ::testing::TestWithParam<QuitCase> {};

TEST_P(QuitWithAJobRunning, HappensInOrder) {
    const QuitCase& expected = GetParam();
    const ProgramRun run = runProgram(QString::fromLatin1(expected.mode));
    EXPECT_EQ(run.events, expected.events) << run.log.toStdString();
    if (expected.logLine.isEmpty()) EXPECT_FALSE(run.log.contains(QLatin1String("quit: "))) << run.log.toStdString();
    else EXPECT_TRUE(run.log.contains(expected.logLine)) << run.log.toStdString();
    EXPECT_FALSE(run.log.contains(QLatin1String("exit code"))) << run.log.toStdString();
    EXPECT_FALSE(run.log.contains(QLatin1String("runtime error"))) << run.log.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    BackgroundJobs, QuitWithAJobRunning,
    ::testing::Values(
        // The job's end comes before the application object's destructor returns.
        QuitCase{"waits", "waits", {"quit began", "job ended", "application gone"}, {}},
        // A job that does not end within the bound holds the quit no longer,
        // and the log names it.
        QuitCase{"bound", "bound", {"application gone", "job ended"},
                 QStringLiteral("quit: stopped waiting after 0.2 s; still running: slow step")},
        // Nothing starts while the application object goes; the next one
        // takes jobs again.
        QuitCase{"refused", "refused",
                 {"late job refused", "application gone", "next job ran", "late job refused", "second application gone"},
                 QStringLiteral("quit: late job not started, the application is quitting")},
        // A service made later may use one made before it: it finishes first.
        QuitCase{"steps", "steps", {"made later finished", "made first finished", "application gone"}, {}},
        // Work handed to the GUI thread runs there while an application
        // object is up; from its last post routine on it is refused and let
        // go on the thread that handed it, and nothing touches the object
        // that is going.
        QuitCase{"handed",
                 "handed",
                 {"first taken", "first ran on the GUI thread", "first let go on the GUI thread",
                  "during quit taken",
                  "in the destructor refused", "in the destructor let go on its worker",
                  "as it goes refused", "as it goes let go on its worker",
                  "during quit let go on the GUI thread",
                  "application gone",
                  "between refused", "between let go on its worker",
                  "next taken", "next ran on the GUI thread", "next let go on the GUI thread"},
                 {}}),
    [](const ::testing::TestParamInfo<QuitCase>& info) { return std::string(info.param.name); });

} // namespace
