// Crash reports end to end: a child process that crashes leaves a report the
// parser reads; the parser's defaults and frame lines; the redaction of
// personal paths; which report is new; the launch bookkeeping.
#include "shell/CrashReporter.h"

#include "Platform/UserDefaults.h"
#include "shell/CrashHandler.h"
#include "prefs/PrivacyShieldStore.h"
#include "prefs/clipboard/SafeClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMediaPlayer>
#include <QVideoSink>
#include <QPushButton>
#include <dlfcn.h>
#include <sys/resource.h>
#include "ShellTestSupport.h"
#include "Platform/TempFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

namespace {

using CrashReporter::CrashReportSummary;

// Crashes child processes on purpose and reads the reports they leave, then tests parsing,
// redaction, selection and launch bookkeeping on small report files written by hand. A child
// installs the handler and crashes, the parent waits for it to end, and latestUnreportedCrash
// picks the newest matching file and returns its summary. File modification times decide what
// counts as new, so the helper here can set them. The clipboard and prompt tests start from a
// ready summary and need no crash. In the bookkeeping test the order of launches and clean exits
// is what is being tested.
QString write(const QString& path, const QByteArray& text, std::optional<double> modified = std::nullopt) {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text);
    file.close();
    // Without a given time the file keeps the present one. Fractions of a second are cut, and the
    // access time is set to the same value.
    if (modified) {
        utimbuf times{time_t(*modified), time_t(*modified)};
        utime(QFile::encodeName(path).constData(), &times);
    }
    return path;
}

TEST(CrashReporter, ACrashingChildLeavesAReportTheParserReads) {
    TempFolder dir;
    const QString reports = dir.file(QStringLiteral("DiagnosticReports"));
    const pid_t child = fork();
    if (child == 0) {
        // Installed in the child alone, so the test program's own signal handling stays as it was.
        CrashHandler::install(reports, QStringLiteral("1.2.3"), QStringLiteral("45"));
        raise(SIGSEGV);
        // Reached only if the signal did not end the process; the zero status then fails the check
        // below. _exit skips the exit handlers and buffered output copied from the parent.
        _exit(0);
    }
    int status = 0;
    // Waiting first means the report is no longer being written when the folder is read.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The handler that was there before ours gets the signal next: the
    // default one ends the child by SIGSEGV; a sanitizer's prints its report
    // and exits or aborts, as its options say.
    EXPECT_TRUE((WIFSIGNALED(status) && (WTERMSIG(status) == SIGSEGV || WTERMSIG(status) == SIGABRT)) ||
                (WIFEXITED(status) && WEXITSTATUS(status) != 0));
    const QStringList files = QDir(reports).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files[0].startsWith(QStringLiteral("Tallowmere-")));
    // The report may hold personal paths, so neither the group nor others may read it.
    EXPECT_EQ(QFileInfo(QDir(reports).filePath(files[0])).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
    // A limit of 0 lets a file of any present-day date count as new.
    const auto summary = CrashReporter::latestUnreportedCrash(reports, 0, {QStringLiteral("Tallowmere")});
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->appVersion, QStringLiteral("1.2.3 (45)"));
    EXPECT_EQ(summary->exceptionSummary, QStringLiteral("EXC_BAD_ACCESS (SIGSEGV)"));
    EXPECT_TRUE(summary->redactedReport.contains(QStringLiteral("Thread 0 Crashed:")));
    // The start of a numbered frame line: the report must hold at least one frame and not just the
    // heading.
    EXPECT_TRUE(summary->redactedReport.contains(QStringLiteral(" 0  ")));
    EXPECT_FALSE(summary->timestamp.isEmpty());
}

namespace {

// Runs `crash` in a child that installed the handler; the report it leaves.
std::optional<CrashReporter::CrashReportSummary> reportOfChild(const QString& reports, void (*crash)()) {
    // The crash is a plain function pointer, so the lambdas passed in can't capture anything and
    // must do all their set-up inside the child.
    const pid_t child = fork();
    if (child == 0) {
        CrashHandler::install(reports, QStringLiteral("1.2.3"), QStringLiteral("45"));
        crash();
        // If the crash returns, no report is written and the caller gets an empty result.
        _exit(0);
    }
    int status = 0;
    // How the child ended is not looked at here; callers judge by the report alone.
    if (waitpid(child, &status, 0) != child) return std::nullopt;
    return CrashReporter::latestUnreportedCrash(reports, 0, {QStringLiteral("Tallowmere")});
}

// Deep enough to overflow any stack; the volatile array keeps every frame.
int recurse(int depth) {
    volatile char frame[512];
    frame[0] = char(depth);
    // Gives the recursion an end on paper; the stack runs out long before this depth.
    if (depth > 100'000'000) return frame[0];
    // Adding to the result after the call keeps it from being a tail call, which could be turned
    // into a loop that never uses up the stack.
    return recurse(depth + 1) + frame[0];
}

} // namespace

// A stack overflow leaves a report: the handler runs on its own stack.
TEST(CrashReporter, AStackOverflowLeavesAReport) {
    TempFolder dir;
    const auto summary = reportOfChild(dir.file(QStringLiteral("DiagnosticReports")), [] {
        // Lower the limit so the overflow comes quickly.
        rlimit limit{1 << 20, 1 << 20};
        // One MiB, set in the child and so without effect on the test program. With at least 512
        // bytes a frame, about 2,000 calls are enough.
        setrlimit(RLIMIT_STACK, &limit);
        recurse(0);
    });
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->exceptionSummary, QStringLiteral("EXC_BAD_ACCESS (SIGSEGV)"));
}

// A frame in a library loaded after the handler was installed names it.
TEST(CrashReporter, LibrariesLoadedLaterAreNamed) {
    TempFolder dir;
    const auto summary = reportOfChild(dir.file(QStringLiteral("DiagnosticReports")), [] {
        void* library = dlopen(SHELL_LATE_LIBRARY, RTLD_NOW);
        // Leaving early writes no report, so a library that can't be loaded shows up as a missing
        // summary in the parent.
        if (!library) _exit(3);
        // The library exports the function with C linkage, so the plain name finds it.
        auto crash = reinterpret_cast<void (*)()>(dlsym(library, "tallowmereLateCrash"));
        if (!crash) _exit(4);
        crash();
    });
    ASSERT_TRUE(summary);
    // Just the file name is searched for, so the check doesn't depend on how the report writes or
    // redacts the folder.
    const QString name = QFileInfo(QStringLiteral(SHELL_LATE_LIBRARY)).fileName();
    EXPECT_TRUE(summary->redactedReport.contains(name)) << summary->redactedReport.toStdString();
}

// So too once the process holds a media engine with its plug-ins (hundreds of
// libraries) before the handler is installed.
TEST(CrashReporter, LibrariesLoadedLaterAreNamedInAProcessFullOfLibraries) {
    // The media engine and its plug-ins, loaded here.
    QMediaPlayer engine;
    QVideoSink sink;
    // The engine is set up in the parent, so its libraries are already mapped in the forked child
    // when that installs the handler.
    engine.setVideoSink(&sink);
    TempFolder dir;
    const auto summary = reportOfChild(dir.file(QStringLiteral("DiagnosticReports")), [] {
        // Still the one library that arrives after installation, now behind a long list of earlier
        // ones.
        void* library = dlopen(SHELL_LATE_LIBRARY, RTLD_NOW);
        if (!library) _exit(3);
        auto crash = reinterpret_cast<void (*)()>(dlsym(library, "tallowmereLateCrash"));
        if (!crash) _exit(4);
        crash();
    });
    ASSERT_TRUE(summary);
    const QString name = QFileInfo(QStringLiteral(SHELL_LATE_LIBRARY)).fileName();
    EXPECT_TRUE(summary->redactedReport.contains(name)) << summary->redactedReport.toStdString();
}

// The report is copied through the privacy-aware clipboard: under the privacy
// shield the copy carries the markers that keep clipboard managers away.
TEST(CrashReporter, CopyingTheReportHonoursThePrivacyShield) {
    PrivacyShieldStore& shield = PrivacyShieldStore::shared();
    // The shield store is shared by the whole process, so the active flag is remembered here and
    // put back at the end.
    const bool wasActive = shield.isActive();
    shield.setIsActive(true);
    shield.setTransientClipboard(true);
    CrashReporter::CrashReportSummary summary;
    summary.redactedReport = QStringLiteral("Thread 0 Crashed:");
    std::unique_ptr<QWidget> prompt(CrashReporter::makeCrashPrompt(summary, QString()));
    QPushButton* copy = nullptr;
    // Found by its visible text; a changed label leaves the pointer null and stops the test at the
    // assertion.
    for (QPushButton* button : prompt->findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("Copy Report")) copy = button;
    ASSERT_NE(copy, nullptr);
    // Goes through the button's own handler, so the test covers the path a user takes.
    copy->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), summary.redactedReport);
    // The text alone would also arrive through an ordinary copy; the markers show that the
    // shielded path was used.
    EXPECT_TRUE(SafeClipboard::containsSensitiveMarkers(SystemPasteboard::general()));
    shield.setIsActive(wasActive);
}

// The prompt is titled as every window is, and offers "Report on GitHub"
// only when there is an address to report to; without one, copying is the
// default.
TEST(CrashReporter, ThePromptOffersReportingOnlyWithAnAddress) {
    CrashReporter::CrashReportSummary summary;
    summary.redactedReport = QStringLiteral("Thread 0 Crashed:");
    // The empty address comes first and must hide the report button; the second must show it.
    for (const QString& address : {QString(), QStringLiteral("https://example.org/tallow/issues/new")}) {
        SCOPED_TRACE(address.toStdString());
        std::unique_ptr<QWidget> prompt(CrashReporter::makeCrashPrompt(summary, address));
        EXPECT_EQ(prompt->windowTitle(), QStringLiteral("Tallow"));
        // Looked up by object name, because the button exists in both cases and is merely hidden
        // without an address.
        auto* report = prompt->findChild<QPushButton*>(QStringLiteral("reportCrash"));
        ASSERT_NE(report, nullptr);
        // The prompt is never shown, so isVisible would be false either way. isVisibleTo asks
        // whether the button would appear if the prompt did.
        EXPECT_EQ(report->isVisibleTo(prompt.get()), !address.isEmpty());
        QPushButton* preferred = nullptr;
        for (QPushButton* button : prompt->findChildren<QPushButton*>())
            if (button->isDefault()) preferred = button;
        ASSERT_NE(preferred, nullptr);
        EXPECT_EQ(preferred->text(), address.isEmpty() ? QStringLiteral("Copy Report") : QStringLiteral("Report on GitHub"));
    }
}

TEST(CrashReporter, ParserDefaultsAndFrames) {
    TempFolder dir;
    QByteArray frames;
    // One hundred equal frames, far more than the report prints. The offset 4096 appears as 0x1000
    // below.
    for (int i = 0; i < 100; ++i) frames += (i ? "," : "") + QByteArray("{\"imageIndex\":0,\"imageOffset\":4096}");
    // A report is two JSON documents: a header on the first line and the body after it. The second
    // of the two threads is the faulting one, so reading the first would give no frames.
    const QString full = write(dir.file("Tallowmere-1.ips"),
                               "{\"app_version\":\"2.0\",\"os_version\":\"Linux 6.1\",\"timestamp\":\"T\"}\n"
                               "{\"exception\":{\"type\":\"EXC_CRASH\",\"signal\":\"SIGABRT\"},\"termination\":{\"indicator\":\"Abort trap: 6\"},"
                               "\"asi\":{\"b\":\"two\",\"a\":[\"x\"]},\"faultingThread\":1,"
                               "\"threads\":[{\"frames\":[]},{\"frames\":[" + frames + "]}],\"usedImages\":[{\"name\":\"libsystem_kernel.dylib\"}]}");
    auto summary = CrashReporter::parseIPS(full, 5, QStringLiteral("ann"), QStringLiteral("/home/ann"));
    ASSERT_TRUE(summary);
    const QStringList lines = summary->redactedReport.split(QLatin1Char('\n'));
    EXPECT_EQ(lines[0], QStringLiteral("App: Tallowmere 2.0"));
    EXPECT_EQ(lines[1], QStringLiteral("OS: Linux 6.1"));
    EXPECT_EQ(lines[2], QStringLiteral("Date: T"));
    EXPECT_EQ(lines[3], QStringLiteral("Exception: EXC_CRASH (SIGABRT)"));
    EXPECT_EQ(lines[4], QStringLiteral("Termination: Abort trap: 6"));
    // The entries are sorted by key, so a comes before b although b stands first in the file. A
    // string is printed bare and a list as JSON.
    EXPECT_EQ(lines[5], QStringLiteral("Info: a: [\"x\"] | b: two"));
    EXPECT_EQ(lines[6], QString());
    EXPECT_EQ(lines[7], QStringLiteral("Thread 1 Crashed:"));
    // Eight lines down to the thread heading, then 30 of the 100 frames.
    EXPECT_EQ(lines.size(), 8 + 30);
    // A frame without a symbol shows its offset in hex, and the image name is padded so that this
    // column lines up.
    EXPECT_EQ(lines[8], QStringLiteral(" 0  libsystem_kernel.dylib     0x1000"));
    EXPECT_EQ(summary->fileModificationDate, 5);

    // The faulting thread 7 doesn't exist in a list of one. The parser must keep the number in the
    // heading and print no frames, rather than read past the end or fall back to the first thread.
    const QString bare = write(dir.file("Tallowmere-2.ips"),
                               "{}\n{\"faultingThread\":7,\"threads\":[{\"frames\":[{\"symbol\":\"main\"},{}]}]}");
    summary = CrashReporter::parseIPS(bare, std::nullopt, QString(), QString());
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->appVersion, QStringLiteral("unknown"));
    EXPECT_EQ(summary->exceptionSummary, QStringLiteral("Unknown Exception"));
    EXPECT_TRUE(summary->redactedReport.endsWith(QStringLiteral("Thread 7 Crashed:")));

    const QString frames2 = write(dir.file("Tallowmere-3.ips"),
                                  "{}\n{\"threads\":[{\"frames\":[{\"symbol\":\"main\"},{\"symbol\":\"run\",\"symbolLocation\":12},{\"imageOffset\":-4},{}]}]}");
    // Without a faultingThread the first thread is used, and its frames start at the sixth line
    // here. A symbol with a location reads "run + 12", one without it stands alone, and a negative
    // or absent offset gives "?".
    const QStringList tail = CrashReporter::parseIPS(frames2, 1, {}, {})->redactedReport.split(QLatin1Char(0x0a)).mid(5);
    EXPECT_EQ(tail, (QStringList{" 0  ?                          main", " 1  ?                          run + 12",
                                 " 2  ?                          ?", " 3  ?                          ?"}));

    // Three ways to fail: no line break to part header from body, a header that is a list instead
    // of an object, and a body that isn't JSON. Each gives an empty result instead of a summary
    // full of defaults.
    for (const QByteArray& broken : {QByteArray("no newline"), QByteArray("[]\n{}"), QByteArray("{}\nnot json")})
        EXPECT_FALSE(CrashReporter::parseIPS(write(dir.file("Tallowmere-x.ips"), broken), 1, {}, {}));
}

TEST(CrashReporter, RedactionTable) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Run with user ann, whose home lies outside /home: that whole prefix becomes /home/USER.
    // Names of other users go as well, as bob and carol show, and so does the number under
    // /run/user. A system path passes unchanged.
    const std::vector<Case> cases{
        {"/srv/people/ann/x.txt", "/home/USER/x.txt"},
        {"open /home/bob/notes and /home/ann/a", "open /home/USER/notes and /home/USER/a"},
        {"/media/ann/Backup/p.jpg", "/media/USER/Backup/p.jpg"},
        {"/run/media/ann/USB/p.jpg", "/run/media/USER/USB/p.jpg"},
        {"/run/user/1000/bus", "/run/user/USER/bus"},
        {"/Users/carol/Library", "/Users/USER/Library"},
        {"/usr/lib/libc.so.6", "/usr/lib/libc.so.6"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CrashReporter::redact(QString::fromLatin1(c.in), QStringLiteral("ann"), QStringLiteral("/srv/people/ann")),
                  QString::fromLatin1(c.out))
            << c.in;
}

TEST(CrashReporter, OnlyNewReportsOfThisApplicationCount) {
    TempFolder dir;
    // The smallest text the parser accepts, so a file is left out for its name or date and not for
    // its content.
    const QByteArray report = "{}\n{}";
    // Exactly as old as the limit used below, which is not new enough: a report must be later than
    // the limit.
    write(dir.file("Tallowmere-old.ips"), report, 1000);
    // The name begins like an accepted one but goes on with more letters instead of the dash. The
    // three files after it fail by lower case, by a further suffix and by being hidden, though all
    // are newer than the limit.
    write(dir.file("TallowmereHelper-1.ips"), report, 3000);
    write(dir.file("tallowmere-1.ips"), report, 3000);
    write(dir.file("Tallowmere-1.ips.synced"), report, 3000);
    write(dir.file(".Tallowmere-hidden.ips"), report, 3000);
    EXPECT_FALSE(CrashReporter::latestUnreportedCrash(dir.path(), 1000, {"Tallowmere", "TallowmereApp"}));
    write(dir.file("TallowmereApp-2.IPS"), report, 2000);
    write(dir.file("Tallowmere-3.ips"), report, 2500);
    const auto found = CrashReporter::latestUnreportedCrash(dir.path(), 1000, {"Tallowmere", "TallowmereApp"});
    ASSERT_TRUE(found);
    // Of two acceptable reports the later one wins, 2500 over 2000.
    EXPECT_TRUE(found->filePath.endsWith("Tallowmere-3.ips"));
    // With the limit moved to the newest report's own time, nothing is left to offer.
    EXPECT_FALSE(CrashReporter::latestUnreportedCrash(dir.path(), 2500, {"Tallowmere", "TallowmereApp"}));
}

TEST(CrashReporter, LaunchBookkeeping) {
    TempFolder dir;
    UserDefaults defaults(QStringLiteral("Crash"), dir.file("config"));
    const QString reports = dir.file("reports");
    QDir().mkpath(reports);
    QList<CrashReportSummary> shown;
    auto present = [&](const CrashReportSummary& s) { shown << s; };
    // First launch: nothing to look at.
    CrashReporter::recordLaunchAndCheckForCrash(defaults, reports, present, 0);
    // Every launch raises this flag and a clean exit lowers it. Finding it still raised at the
    // next launch is what marks the last run as crashed.
    EXPECT_EQ(defaults.boolValue(CrashReporter::sessionActiveKey), true);
    const double now = double(QDateTime::currentSecsSinceEpoch());
    // Dated a second ahead, so the file is later than any present time the first launch may have
    // stored.
    write(QDir(reports).filePath("Tallowmere-9.ips"), "{\"app_version\":\"1\"}\n{}", now + 1);
    // An orderly end: no search.
    CrashReporter::recordCleanExit(defaults);
    CrashReporter::recordLaunchAndCheckForCrash(defaults, reports, present, 0);
    // The condition never holds, so this simply runs for 200 ms and gives a wrongly started search
    // time to present something.
    waitFor([] { return false; }, 200);
    EXPECT_TRUE(shown.isEmpty());
    // Not cleared (a crash): the report is offered once.
    CrashReporter::recordLaunchAndCheckForCrash(defaults, reports, present, 0);
    // The report arrives some time after the launch call, so the test waits for it.
    ASSERT_TRUE(waitFor([&] { return !shown.isEmpty(); }));
    // The report's own time is stored, not the present one, and becomes the limit for the next
    // search.
    EXPECT_EQ(defaults.doubleValue(CrashReporter::lastSeenCrashDateKey), shown[0].fileModificationDate);
    // No clean exit came before this launch either, so only the stored date keeps the same report
    // from being offered again.
    CrashReporter::recordLaunchAndCheckForCrash(defaults, reports, present, 0);
    waitFor([] { return false; }, 300);
    EXPECT_EQ(shown.size(), 1);
}

TEST(CrashReporter, IssuePage) {
    CrashReportSummary summary;
    summary.exceptionSummary = QStringLiteral("EXC_BAD_ACCESS (SIGSEGV)");
    summary.appVersion = QStringLiteral("1.0");
    summary.osVersion = QStringLiteral("Linux");
    summary.redactedReport = QStringLiteral("App: Tallowmere 1.0");
    // Without an address there is no page to open, and the result is empty rather than a broken
    // link.
    EXPECT_FALSE(summary.issueURL(QString()));
    const auto url = summary.issueURL(QStringLiteral("https://example.org/issues/new"));
    ASSERT_TRUE(url);
    const QUrlQuery query(*url);
    // Read back decoded, so the check covers the spaces and brackets that had to be escaped in the
    // address.
    EXPECT_EQ(query.queryItemValue("title", QUrl::FullyDecoded), QStringLiteral("Crash: EXC_BAD_ACCESS (SIGSEGV) (1.0 on Linux)"));
    // The report closes the body inside a code fence, so its lines stay as they are on the page.
    EXPECT_TRUE(query.queryItemValue("body", QUrl::FullyDecoded).endsWith(QStringLiteral("```\nApp: Tallowmere 1.0\n```")));
}

} // namespace
