// Opening a result at its place: the titles and lines the rules derive, the
// argument list each outside player gets, the log lines of real and dry
// runs, what is refused, and what a launch failure leaves the user with.
// The desktop is a recording fake whose background work runs at once.
#include "opening/Opener.h"

#include "components/StringTable.h"
#include "files/CodeEditor.h"
#include "search/Landmark.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDateTime>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include "components/ProgramLaunch.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

using App = MimeApplications::Application;

// mpv's Exec line already carries its own "--" before %U. The expected commands keep the flag, put
// --start before that "--" and the path after it, because mpv would read an option placed behind
// "--" as a file name.
const App mpv{QStringLiteral("mpv.desktop"), QStringLiteral("/usr/share/applications/mpv.desktop"),
              QStringLiteral("mpv Media Player"), QStringLiteral("mpv --player-operation-mode=pseudo-gui -- %U"),
              QStringLiteral("mpv")};
// The commands expected for VLC keep the full program path but not --started-from-file. When a
// time is passed, the argument list is the program, the time, "--" and the file.
const App vlc{QStringLiteral("vlc.desktop"), QStringLiteral("/usr/share/applications/vlc.desktop"),
              QStringLiteral("VLC media player"), QStringLiteral("/usr/bin/vlc --started-from-file %U"),
              QStringLiteral("vlc")};
const App evince{QStringLiteral("org.gnome.Evince.desktop"),
                 QStringLiteral("/usr/share/applications/org.gnome.Evince.desktop"), QStringLiteral("Document Viewer"),
                 QStringLiteral("evince %U"), QStringLiteral("org.gnome.Evince")};
const App okular{QStringLiteral("org.kde.okular.desktop"), QStringLiteral("/usr/share/applications/org.kde.okular.desktop"),
                 QStringLiteral("Okular"), QStringLiteral("okular %U"), QStringLiteral("okular")};
// Serves as the player without a start option: a moment of 75.26 seconds still opens it plainly
// through its desktop entry, and the title stays "Open".
const App totem{QStringLiteral("org.gnome.Totem.desktop"), QStringLiteral("/usr/share/applications/org.gnome.Totem.desktop"),
                QStringLiteral("Videos"), QStringLiteral("totem %U"), QStringLiteral("org.gnome.Totem")};

const App gedit{QStringLiteral("org.gnome.gedit.desktop"), QStringLiteral("/usr/share/applications/org.gnome.gedit.desktop"),
                QStringLiteral("Text Editor"), QStringLiteral("gedit %U"), QStringLiteral("org.gnome.gedit")};
// A gedit fork whose id doesn't mention gedit and whose Exec line uses a full path. The command
// must keep that path as it stands and still pass the line as +12.
const App xed{QStringLiteral("org.x.editor.desktop"), QStringLiteral("/usr/share/applications/org.x.editor.desktop"),
              QStringLiteral("Xed"), QStringLiteral("/usr/bin/xed %U"), QStringLiteral("accessories-text-editor")};
// The -b flag is absent from the command expected when a line is passed, just as VLC's extra flag
// is. The line goes in as two arguments, "--line" and "400".
const App kate{QStringLiteral("org.kde.kate.desktop"), QStringLiteral("/usr/share/applications/org.kde.kate.desktop"),
               QStringLiteral("Kate"), QStringLiteral("kate -b %U"), QStringLiteral("kate")};
const App geany{QStringLiteral("geany.desktop"), QStringLiteral("/usr/share/applications/geany.desktop"),
                QStringLiteral("Geany"), QStringLiteral("geany %F"), QStringLiteral("geany")};
// Shares its display name with gedit above, yet one is given +37 and the other opens plainly. The
// choice of a line option therefore can't rest on the display name.
const App textEditor{QStringLiteral("org.gnome.TextEditor.desktop"),
                     QStringLiteral("/usr/share/applications/org.gnome.TextEditor.desktop"), QStringLiteral("Text Editor"),
                     QStringLiteral("gnome-text-editor %U"), QStringLiteral("org.gnome.TextEditor")};

// The code() helper below spells out the same path instead of using this constant, so the two must
// be changed together or the expected commands stop matching.
const QString codePath = QStringLiteral("/home/u/src/main.cpp");
// Both the default path of video() and the last argument of the expected player commands, so a row
// built without a path matches them.
const QString moviePath = QStringLiteral("/home/u/Movies/talk.mp4");
const QString reportPath = QStringLiteral("/home/u/Docs/report.pdf");

// Rows as the URL router makes them: a kind and its place.
ResultRow video(double seconds, const QString& path = moviePath) {
    return Opener::rowAt(path, QStringLiteral("video"), seconds, std::nullopt);
}
ResultRow audio(double seconds) {
    return Opener::rowAt(QStringLiteral("/home/u/Music/talk.m4a"), QStringLiteral("audio"), seconds, std::nullopt);
}
// The row offers two candidate search words: "budget", marked in the excerpt, and "plan", its only
// term. With the five pages below and page 5, the expected pick is "Budget", because "plan"
// already occurs on page 2 and would stop a viewer too early.
ResultRow pdfPage(int page) {
    ResultRow made = Opener::rowAt(reportPath, QStringLiteral("pdf"), page, std::nullopt);
    made.excerpt = QStringLiteral("the «budget» for next year");
    made.terms = {QStringLiteral("plan")};
    return made;
}
// Builds the row at location 0 and then overwrites start, focus and segment, so a case can leave
// either place out or give both. That is what lets the line tests tell focus, start and neither
// apart.
ResultRow code(std::optional<double> focus, std::optional<double> loc = std::nullopt,
               SegmentKind segment = SegmentKind::lines) {
    ResultRow made = Opener::rowAt(QStringLiteral("/home/u/src/main.cpp"), QStringLiteral("code"), 0, std::nullopt);
    made.loc = loc;
    made.focus = focus;
    made.segment = segment;
    return made;
}
// The row is an application through its isApp entry, which holds the text "true"; its kind is
// still "doc". The name is set by hand because rowAt takes it from the last part of the path.
ResultRow application() {
    ResultRow made = Opener::rowAt(QStringLiteral("/usr/share/applications/org.gnome.Calculator.desktop"),
                                   QStringLiteral("doc"), std::nullopt, std::nullopt);
    made.name = QStringLiteral("Calculator");
    made.info.insert(QStringLiteral("isApp"), QStringLiteral("true"));
    return made;
}

// Five pages; "budget" appears on page 5 only, "plan" on pages 2 and 5.
const QStringList fivePages{QStringLiteral("Cover"), QStringLiteral("the plan"), QStringLiteral("notes"),
                            QStringLiteral("more notes"), QStringLiteral("The Budget and the plan")};

// The desktop, recorded. Every call lands in `events` in order.
struct FakeDesktop {
    // Empty means that nothing claims the file, which leads to xdg-open instead of a named
    // application.
    std::optional<App> application;
    bool installedApplication = false;
    // Empty stands for a PDF whose text can't be read. The test tables write that as an empty
    // list, which their loops leave unset here.
    std::optional<QStringList> texts;
    bool editorChosen = true;  // a code editor is chosen in the settings
    // Compared with the whole first argument, so "gio" fails each launch made through gio, and a
    // player has to be given exactly as its command starts, path included.
    QStringList failingPrograms;  // first arguments whose start fails

    // Holds the order across the services: "record", "pause", "code" and "start" with the
    // program's name. Look-ups, log lines and toasts are not entered here, so a test can compare
    // the list exactly.
    QStringList events;
    QList<QStringList> started;
    QStringList log;
    QStringList toasts;
    QList<ResultRow> recorded;
    QList<std::pair<QString, int>> codeOpens;

    // The lambdas capture this, so the fake must outlive the opener that uses them and must not be
    // moved meanwhile. They read the fields when called, not when built, so a test may also change
    // or clear a field between two opens.
    Opener::Services services() {
        Opener::Services s;
        s.defaultApplication = [this](const QString&) { return application; };
        s.isInstalledApplication = [this](const QString&) { return installedApplication; };
        // An attempt is recorded before its result is decided, so `started` also counts starts
        // that fail. The fallback test relies on this when it expects two entries.
        s.startDetached = [this](const QStringList& arguments) {
            events << QStringLiteral("start ") + arguments.value(0);
            started << arguments;
            return !failingPrograms.contains(arguments.value(0));
        };
        // The page number acts as a count: the answer is the texts of pages 1 up to that page.
        // With five texts and page 5 all five come back; with three texts and page 5 the answer is
        // empty, as if the text could not be read.
        s.pageTexts = [this](const QString&, int page) -> std::optional<QStringList> {
            if (!texts || texts->size() < page) return std::nullopt;
            return texts->mid(0, page);
        };
        // Returning false without recording tells the opener that no code editor is chosen, and
        // the file then goes to its own application.
        s.openCode = [this](const QString& path, int line) {
            if (!editorChosen) return false;
            events << QStringLiteral("code");
            codeOpens << std::pair{path, line};
            return true;
        };
        s.recordOpen = [this](const ResultRow& r) {
            events << QStringLiteral("record");
            recorded << r;
        };
        s.pausePlayers = [this] { events << QStringLiteral("pause"); };
        s.toast = [this](const QString& message, const QString&) { toasts << message; };
        s.log = [this](const QString& line) { log << line; };
        // Both schedulers run the work on the spot, so everything an open sets off is finished
        // when the call returns. Tests can check the recorded lists on the next line without an
        // event loop.
        s.background = [](std::function<void()> work) { work(); };
        s.onGuiThread = [](std::function<void()> work) { work(); };
        return s;
    }
};

// Switches the dry run for one test and back off whatever happens.
struct DryRun {
    // The dry run is one static setting shared by all openers, so it would leak into later tests
    // if left on. The destructor also runs when an ASSERT leaves the test early. It sets the value
    // to false instead of restoring the earlier one, so an inner instance would end an outer one's
    // dry run.
    explicit DryRun(bool on) { Opener::setDryRun(on); }
    ~DryRun() { Opener::setDryRun(false); }
};

// Searches the known editors by name instead of building one here. If none is called Zed, the
// result is a default-made editor, and the title case that expects "Open in Zed" fails.
CodeEditor zedEditor() {
    for (const CodeEditor& editor : CodeEditor::known())
        if (editor.name == QLatin1String("Zed")) return editor;
    return {};
}

} // namespace

TEST(OpenerTest, OpenTitleFollowsTheRulesInOrder) {
    const auto always = [](const QString&) { return true; };
    const auto never = [](const QString&) { return false; };
    const CodeEditor zed = zedEditor();
    const CodeEditor none = CodeEditor::defaultApp();
    struct Case {
        const char* name;
        ResultRow row;
        // A reference to one of the two locals above, which therefore have to be declared before
        // the table and live as long as it.
        const CodeEditor& editor;
        std::function<bool(const QString&)> jumps;
        QString expected;
    } cases[] = {
        {"an application launches", application(), zed, always, StringTable::localized(QStringLiteral("Launch"))},
        {"code with an editor chosen", code(12), zed, always, StringTable::formatted(QStringLiteral("Open in %@"), {QStringLiteral("Zed")})},
        {"code without an editor", code(12), none, always, StringTable::localized(QStringLiteral("Open"))},
        {"a moment in a player that takes it", video(75.26), none, always,
         StringTable::formatted(QStringLiteral("Open at %@"), {QStringLiteral("1:15")})},
        {"an hour-long moment", video(3725), none, always,
         StringTable::formatted(QStringLiteral("Open at %@"), {QStringLiteral("1:02:05")})},
        {"a moment under a second", video(0.6), none, always, StringTable::localized(QStringLiteral("Open"))},
        {"a moment in another player", video(75.26), none, never, StringTable::localized(QStringLiteral("Open"))},
        {"a PDF page", pdfPage(5), zed, always, StringTable::localized(QStringLiteral("Open"))},
    };
    // Times are cut to whole seconds and show hours only when needed: 75.26 gives 1:15, and 3725 =
    // 3600 + 2 * 60 + 5 gives 1:02:05. A moment of 0.6 seconds gets no time in its title. The PDF
    // case shows that a chosen code editor doesn't change the title of a file that isn't code.
    for (const Case& c : cases) EXPECT_EQ(Opener::openTitle(c.row, c.editor, c.jumps), c.expected) << c.name;
}

TEST(OpenerTest, TheShownTitleLearnsTheFileTypesPlayerWithoutWaitingForIt) {
    FakeDesktop desktop;
    desktop.application = mpv;
    int lookups = 0;
    Opener::Services services = desktop.services();
    std::function<void()> pending;
    // Holds the work back instead of running it, so the test can look at the title before the
    // look-up has happened and then let it finish by hand.
    services.background = [&pending](std::function<void()> work) { pending = std::move(work); };
    // The original function has to be copied out before it is replaced; the counting wrapper calls
    // this copy, and reading the member again from inside the wrapper would call the wrapper
    // itself.
    const auto lookup = services.defaultApplication;
    services.defaultApplication = [&lookups, lookup](const QString& path) {
        ++lookups;
        return lookup(path);
    };
    Opener opener(services);
    const QString open = StringTable::localized(QStringLiteral("Open"));
    const QString at = StringTable::formatted(QStringLiteral("Open at %@"), {QStringLiteral("1:15")});

    // Not known yet: "Open" at once, the look-up left for the pool.
    EXPECT_EQ(opener.openTitle(video(75.26)), open);
    // The title came back without asking for the application, which would have held up the caller.
    EXPECT_EQ(lookups, 0);
    // An assertion and not an expectation, since calling an empty std::function on the next line
    // would throw.
    ASSERT_TRUE(pending);
    pending();
    EXPECT_EQ(lookups, 1);
    // Known for every file of the type from then on, without asking again.
    pending = nullptr;
    // Another folder and file name but the same type, so the answer must come from what was
    // learned for mp4 files. `pending` was emptied just before, so a second look-up would show up
    // as new work in it.
    EXPECT_EQ(opener.openTitle(video(75.26, QStringLiteral("/elsewhere/other.mp4"))), at);
    EXPECT_FALSE(pending);
    // An open that finds another application corrects it.
    opener.remember(moviePath, totem);
    // Totem takes no start time, so replacing the remembered mpv turns the title for the same row
    // back from "Open at 1:15" to "Open".
    EXPECT_EQ(opener.openTitle(video(75.26)), open);
}

// The line is the focus, or the start when there is no focus, cut to a whole number and held
// between 1 and INT_MAX: 37.9 gives 37, -5 gives 1 and 1e12 gives INT_MAX. The last two and NaN
// need handling before the conversion, because converting NaN or an out-of-range double to int is
// undefined in C++. Passages and other kinds give 1, as their numbers are not code lines.
TEST(OpenerTest, CodeLineIsTheWholeFocusLineAtLeastOne) {
    struct Case {
        const char* name;
        ResultRow row;
        int expected;
    } cases[] = {
        {"focus 37.9", code(37.9), 37},
        {"focus beats the start", code(40, 12), 40},
        {"start without focus", code(std::nullopt, 12.2), 12},
        {"focus 0 and no start", code(0), 1},
        {"neither", code(std::nullopt), 1},
        {"negative", code(-5), 1},
        {"not a number", code(std::nan("")), 1},
        {"beyond any line", code(1e12), INT_MAX},
        {"a passage, not code lines", code(30, 30, SegmentKind::chunk), 1},
        {"a video", video(75), 1},
    };
    for (const Case& c : cases) EXPECT_EQ(Opener::codeLine(c.row), c.expected) << c.name;
}

// Each row is traced from its place to the exact argument list. mpv gets the time unrounded,
// --start=75.26, while the log shows 1:15. Evince takes the page in one argument and Okular in
// two. Where the place is the beginning or the player can't be told it, the entry is launched
// through gio and the log names neither place nor application.
TEST(OpenerTest, EachPlayerIsToldThePlaceOnItsCommandLine) {
    struct Case {
        const char* name;
        ResultRow row;
        std::optional<App> app;
        QStringList texts;
        QString logLine;  // empty: none
        // The program and its arguments as separate items, the way startDetached receives them.
        // The place comes before "--" and the file after it, so the file can't be taken for an
        // option.
        QStringList command;
    } cases[] = {
        {"mpv at a moment", video(75.26), mpv, {}, QStringLiteral("open: talk.mp4 at 1:15 in mpv Media Player"),
         {QStringLiteral("mpv"), QStringLiteral("--player-operation-mode=pseudo-gui"), QStringLiteral("--start=75.26"),
          QStringLiteral("--"), moviePath}},
        {"VLC at an hour", audio(3725), vlc, {}, QStringLiteral("open: talk.m4a at 1:02:05 in VLC media player"),
         {QStringLiteral("/usr/bin/vlc"), QStringLiteral("--start-time=3725"), QStringLiteral("--"),
          QStringLiteral("/home/u/Music/talk.m4a")}},
        {"Evince at a page, searching", pdfPage(5), evince, fivePages,
         QStringLiteral("open: report.pdf in Document Viewer, searching “Budget”"),
         {QStringLiteral("evince"), QStringLiteral("--page-index=5"), QStringLiteral("--find=Budget"), QStringLiteral("--"),
          reportPath}},
        {"Okular at a page, searching", pdfPage(5), okular, fivePages,
         QStringLiteral("open: report.pdf in Okular, searching “Budget”"),
         {QStringLiteral("okular"), QStringLiteral("-p"), QStringLiteral("5"), QStringLiteral("--find"), QStringLiteral("Budget"),
          QStringLiteral("--"), reportPath}},
        {"an unreadable PDF still opens at its page", pdfPage(5), evince, {},
         QStringLiteral("open: report.pdf at page 5 in Document Viewer"),
         {QStringLiteral("evince"), QStringLiteral("--page-index=5"), QStringLiteral("--"), reportPath}},
        {"page 1 opens plainly", pdfPage(1), evince, fivePages, QStringLiteral("open: report.pdf"),
         {QStringLiteral("gio"), QStringLiteral("launch"), evince.desktopPath, reportPath}},
        {"a moment under a second opens plainly", video(0.6), mpv, {}, QStringLiteral("open: talk.mp4"),
         {QStringLiteral("gio"), QStringLiteral("launch"), mpv.desktopPath, moviePath}},
        {"a player without a start option opens plainly", video(75.26), totem, {}, QStringLiteral("open: talk.mp4"),
         {QStringLiteral("gio"), QStringLiteral("launch"), totem.desktopPath, moviePath}},
        {"a file name that looks like an option", video(75.26, QStringLiteral("/tmp/-rf.mp4")), mpv, {},
         QStringLiteral("open: -rf.mp4 at 1:15 in mpv Media Player"),
         {QStringLiteral("mpv"), QStringLiteral("--player-operation-mode=pseudo-gui"), QStringLiteral("--start=75.26"),
          QStringLiteral("--"), QStringLiteral("/tmp/-rf.mp4")}},
        {"nothing claims the file", video(75.26), std::nullopt, {}, QString(),
         {QStringLiteral("xdg-open"), moviePath}},
    };
    for (const Case& c : cases) {
        FakeDesktop desktop;
        desktop.application = c.app;
        // An empty list leaves the texts unset, which is how the "unreadable PDF" case loses the
        // search word yet keeps --page-index=5.
        if (!c.texts.isEmpty()) desktop.texts = c.texts;
        Opener opener(desktop.services());
        opener.open(c.row);
        // Exactly one start is expected, and the loop must stop here otherwise, because front() on
        // an empty list is invalid.
        ASSERT_EQ(desktop.started.size(), 1) << c.name;
        EXPECT_EQ(desktop.started.front(), c.command) << c.name;
        // The whole log is compared, so an extra line fails too. When nothing claims the file, a
        // real run logs nothing, while the dry run below does log a line.
        EXPECT_EQ(desktop.log, c.logLine.isEmpty() ? QStringList() : QStringList{c.logLine}) << c.name;
        EXPECT_EQ(desktop.recorded.size(), 1) << c.name;
        EXPECT_TRUE(desktop.toasts.isEmpty()) << c.name;
    }
}

TEST(OpenerTest, DryRunLogsWhatWouldOpenAndStartsNothing) {
    const DryRun dry(true);
    struct Case {
        const char* name;
        ResultRow row;
        std::optional<App> app;
        bool installedApplication;
        QStringList texts;
        // The application case is the one whose line carries no "(dry run)" mark, although nothing
        // is started there either.
        QStringList log;
        // Recording and pausing still happen in a dry run. "pause" is expected for video and
        // audio, even when no application claims the file, and not for PDFs or applications.
        QStringList events;  // in order
    } cases[] = {
        {"a moment in mpv", video(75.26), mpv, false, {},
         {QStringLiteral("open (dry run): talk.mp4 in mpv Media Player at 1:15")}, {"record", "pause"}},
        {"a moment under a second", video(0.6), mpv, false, {},
         {QStringLiteral("open (dry run): talk.mp4 in mpv Media Player at the start")}, {"record", "pause"}},
        {"a moment in another player", video(75.26), totem, false, {},
         {QStringLiteral("open (dry run): talk.mp4 in Videos at the start")}, {"record", "pause"}},
        {"an hour into a sound", audio(3725), vlc, false, {},
         {QStringLiteral("open (dry run): talk.m4a in VLC media player at 1:02:05")}, {"record", "pause"}},
        {"a page with its landmark", pdfPage(5), evince, false, fivePages,
         {QStringLiteral("open (dry run): report.pdf in Document Viewer searching “Budget”")}, {"record"}},
        {"a PDF shorter than the page", pdfPage(5), evince, false, fivePages.mid(0, 3),
         {QStringLiteral("open (dry run): report.pdf in Document Viewer at page 5")}, {"record"}},
        {"the first page", pdfPage(1), evince, false, fivePages,
         {QStringLiteral("open (dry run): report.pdf in Document Viewer at the start")}, {"record"}},
        {"nothing claims the file", video(75.26), std::nullopt, false, {},
         {QStringLiteral("open (dry run): talk.mp4 with the desktop's opener")}, {"record", "pause"}},
        {"an installed application", application(), std::nullopt, true, {},
         {QStringLiteral("open: launch application Calculator")}, {"record"}},
    };
    for (const Case& c : cases) {
        FakeDesktop desktop;
        desktop.application = c.app;
        desktop.installedApplication = c.installedApplication;
        // With three of the five pages and page 5 wanted, the fake gives no texts at all, so the
        // log falls back from the search word to "at page 5".
        if (!c.texts.isEmpty()) desktop.texts = c.texts;
        Opener opener(desktop.services());
        opener.open(c.row);
        EXPECT_EQ(desktop.log, c.log) << c.name;
        EXPECT_EQ(desktop.events, c.events) << c.name;
        EXPECT_TRUE(desktop.started.isEmpty()) << c.name;
    }
}

TEST(OpenerTest, OpeningRecordsFirstAndPausesThePlayersBeforeAnythingStarts) {
    FakeDesktop desktop;
    desktop.application = mpv;
    Opener opener(desktop.services());
    opener.open(video(75.26));
    // The order matters: were the player started first, its sound could overlap with what is still
    // playing in the program.
    EXPECT_EQ(desktop.events, (QStringList{QStringLiteral("record"), QStringLiteral("pause"), QStringLiteral("start mpv")}));

    // A caller that recorded the open itself is not recorded twice.
    desktop.events.clear();
    opener.openRecorded(video(75.26));
    EXPECT_EQ(desktop.events, (QStringList{QStringLiteral("pause"), QStringLiteral("start mpv")}));
}

TEST(OpenerTest, CodeOpensAtItsLineInTheChosenEditor) {
    FakeDesktop desktop;
    Opener opener(desktop.services());
    opener.open(code(37.9));
    EXPECT_EQ(desktop.codeOpens, (QList<std::pair<QString, int>>{{QStringLiteral("/home/u/src/main.cpp"), 37}}));
    EXPECT_EQ(desktop.events, (QStringList{QStringLiteral("record"), QStringLiteral("code")}));
}

// Without a chosen code editor the file's own editor gets the line where its
// command line takes one; any other opens the file plainly.
TEST(OpenerTest, WithoutAChosenEditorTheFilesEditorIsToldTheLine) {
    struct Case {
        const char* name;
        ResultRow row;
        std::optional<App> app;
        QString logLine;  // empty: none
        QStringList command;
    } cases[] = {
        {"gedit", code(37.9), gedit, QStringLiteral("open: main.cpp at line 37 in Text Editor"),
         {QStringLiteral("gedit"), QStringLiteral("+37"), QStringLiteral("--"), codePath}},
        {"a fork of gedit by its full path", code(12), xed, QStringLiteral("open: main.cpp at line 12 in Xed"),
         {QStringLiteral("/usr/bin/xed"), QStringLiteral("+12"), QStringLiteral("--"), codePath}},
        {"Kate", code(std::nullopt, 400), kate, QStringLiteral("open: main.cpp at line 400 in Kate"),
         {QStringLiteral("kate"), QStringLiteral("--line"), QStringLiteral("400"), QStringLiteral("--"), codePath}},
        {"Geany", code(8), geany, QStringLiteral("open: main.cpp at line 8 in Geany"),
         {QStringLiteral("geany"), QStringLiteral("--line=8"), QStringLiteral("--"), codePath}},
        {"line 1 opens plainly", code(1), gedit, QStringLiteral("open: main.cpp"),
         {QStringLiteral("gio"), QStringLiteral("launch"), gedit.desktopPath, codePath}},
        {"an editor without a line option opens plainly", code(37), textEditor, QStringLiteral("open: main.cpp"),
         {QStringLiteral("gio"), QStringLiteral("launch"), textEditor.desktopPath, codePath}},
        {"nothing claims the file", code(37), std::nullopt, QString(), {QStringLiteral("xdg-open"), codePath}},
    };
    for (const Case& c : cases) {
        FakeDesktop desktop;
        // Makes openCode answer false, which is what sends each row on to the file's own
        // application.
        desktop.editorChosen = false;
        desktop.application = c.app;
        Opener opener(desktop.services());
        opener.open(c.row);
        EXPECT_TRUE(desktop.codeOpens.isEmpty()) << c.name;
        ASSERT_EQ(desktop.started.size(), 1) << c.name;
        EXPECT_EQ(desktop.started.front(), c.command) << c.name;
        EXPECT_EQ(desktop.log, c.logLine.isEmpty() ? QStringList() : QStringList{c.logLine}) << c.name;
        EXPECT_EQ(desktop.recorded.size(), 1) << c.name;
    }

    // A dry run says so and starts nothing; a text file that is no code
    // opens at its start even in an editor that takes lines.
    const DryRun dry(true);
    FakeDesktop desktop;
    desktop.editorChosen = false;
    desktop.application = gedit;
    Opener opener(desktop.services());
    opener.open(code(37));
    // The row carries the number 37 as its location, but its kind is "doc", for which the line is
    // 1. That is why the log below ends in "at the start" although gedit could take +37.
    ResultRow notes = Opener::rowAt(QStringLiteral("/home/u/notes.txt"), QStringLiteral("doc"), 37, std::nullopt);
    opener.open(notes);
    EXPECT_EQ(desktop.log, (QStringList{QStringLiteral("open (dry run): main.cpp in Text Editor at line 37"),
                                        QStringLiteral("open (dry run): notes.txt in Text Editor at the start")}));
    EXPECT_TRUE(desktop.started.isEmpty());
}

TEST(OpenerTest, OnlyInstalledDesktopEntriesAreLaunched) {
    // Installed: started through the desktop's launcher, never its Exec line here.
    FakeDesktop installed;
    installed.installedApplication = true;
    // The opener is a temporary that is gone after this statement. This works because the fake
    // runs background work at once, inside the call.
    Opener(installed.services()).open(application());
    ASSERT_EQ(installed.started.size(), 1);
    EXPECT_EQ(installed.started.front(), (QStringList{QStringLiteral("gio"), QStringLiteral("launch"), application().url}));

    // A desktop entry from anywhere else is a document: it goes to the
    // application registered for its type, which never runs it.
    FakeDesktop stray;
    // The row keeps its isApp entry and the name Calculator, so only this answer separates it from
    // the installed case. What a row says about itself is not enough to launch it.
    stray.installedApplication = false;
    ResultRow downloaded = application();
    downloaded.url = QStringLiteral("/home/u/Downloads/evil.desktop");
    Opener(stray.services()).open(downloaded);
    ASSERT_EQ(stray.started.size(), 1);
    // No application is set on this desktop, so the ordinary route ends at xdg-open with the path
    // as a plain argument.
    EXPECT_EQ(stray.started.front(), (QStringList{QStringLiteral("xdg-open"), downloaded.url}));
    EXPECT_FALSE(stray.log.contains(QStringLiteral("open: launch application Calculator")));
}

TEST(OpenerTest, PathsThatAreNoLocalFileAreRefusedAndNeitherRecordedNorOpened) {
    // The refused forms are names starting with a dash, addresses with a scheme, relative paths
    // and a path with a null character inside. The last matters because program arguments end at
    // the first null: the started program would see /home/u/a, not the path that was checked.
    const QString refusedPaths[] = {
        QStringLiteral("-rf.mp4"),
        QStringLiteral("--help"),
        QStringLiteral("http://example.com/talk.mp4"),
        QStringLiteral("smb://server/share/report.pdf"),
        QStringLiteral("Movies/talk.mp4"),
        QStringLiteral(""),
        QStringLiteral("/home/u/a") + QChar(u'\0') + QStringLiteral("b.mp4"),
    };
    for (const QString& path : refusedPaths) {
        FakeDesktop desktop;
        desktop.application = mpv;
        Opener opener(desktop.services());
        opener.open(video(75.26, path));
        // The second way in has to apply the same check by itself, hence two toasts for each path
        // and still no event, not even a "record" or "pause".
        opener.openFile(video(75.26, path), std::nullopt);
        EXPECT_TRUE(desktop.events.isEmpty()) << path.toStdString();
        ASSERT_EQ(desktop.toasts.size(), 2) << path.toStdString();
        EXPECT_TRUE(desktop.toasts.front().contains(QStringLiteral("isn't a file on this computer"))) << path.toStdString();
        EXPECT_TRUE(Opener::refusal(path).has_value()) << path.toStdString();
    }
    // The same dashed name is accepted behind a folder, because the path then starts with a slash
    // and can't be read as an option.
    EXPECT_FALSE(Opener::refusal(QStringLiteral("/tmp/-rf.mp4")).has_value());
}

TEST(OpenerTest, ALaunchThatFailsFallsBackThenSaysSo) {
    // The player starts: nothing else happens.
    {
        FakeDesktop desktop;
        desktop.application = vlc;
        Opener(desktop.services()).open(audio(3725));
        EXPECT_EQ(desktop.started.size(), 1);
        EXPECT_TRUE(desktop.toasts.isEmpty());
    }
    {
        // The player's own start fails; the ordinary open of its entry works.
        FakeDesktop desktop;
        desktop.application = vlc;
        int calls = 0;
        Opener::Services services = desktop.services();
        // The first start fails and later ones succeed, whatever the program is. Counting calls
        // rather than naming a failing program keeps the test about the order of the attempts.
        services.startDetached = [&desktop, &calls](const QStringList& arguments) {
            desktop.started << arguments;
            return ++calls > 1;
        };
        Opener(services).open(audio(3725));
        ASSERT_EQ(desktop.started.size(), 2);
        EXPECT_TRUE(desktop.started[0].contains(QStringLiteral("--start-time=3725")));
        // The second attempt gives up the time and launches the same application through its
        // desktop entry, so the file still opens, only at its beginning. As that works, the user
        // sees no message.
        EXPECT_EQ(desktop.started[1], (QStringList{QStringLiteral("gio"), QStringLiteral("launch"), vlc.desktopPath,
                                                   QStringLiteral("/home/u/Music/talk.m4a")}));
        EXPECT_TRUE(desktop.toasts.isEmpty());
    }
    {
        // Neither the player nor the ordinary open starts: the user is told.
        FakeDesktop desktop;
        desktop.application = vlc;
        desktop.failingPrograms = {QStringLiteral("/usr/bin/vlc"), QStringLiteral("gio")};
        Opener(desktop.services()).open(audio(3725));
        // Two attempts and no more: after the player and gio have both failed, the opener doesn't
        // go on to xdg-open but reports the failure once.
        EXPECT_EQ(desktop.started.size(), 2);
        ASSERT_EQ(desktop.toasts.size(), 1);
        EXPECT_EQ(desktop.toasts.front(),
                  ProgramLaunch::failureText(ProgramLaunch::Purpose::open, QStringLiteral("talk.m4a"), QString()));
    }
    {
        // An application that does not start.
        FakeDesktop desktop;
        desktop.installedApplication = true;
        desktop.failingPrograms = {QStringLiteral("gio")};
        Opener(desktop.services()).open(application());
        // An application has no plainer way to be opened, so its failed launch leads straight to
        // one message.
        EXPECT_EQ(desktop.toasts.size(), 1);
    }
}

// The file address becomes the value of a single parameter, so its own special characters are
// encoded again. A blank is %20 in the file address and its percent sign then becomes %25, giving
// %2520; one decoding by the receiver leaves a valid address. An & or = in the name becomes %26 or
// %3D, as it would otherwise end the value or look like a new parameter.
TEST(OpenerTest, IinaLinkEncodesTheFileAsOneValue) {
    struct Case {
        const char* name;
        QString path;
        double seconds;
        // No link is made for a relative path or for a time that is not a number. Otherwise the
        // time has one decimal: 75.26 becomes 75.3 and 0 becomes 0.0.
        std::optional<QString> expected;
    } cases[] = {
        {"one decimal, rounded", QStringLiteral("/Movies/talk.mov"), 75.26,
         QStringLiteral("iina://open?url=file:///Movies/talk.mov&mpv_start=75.3")},
        {"a blank stays encoded inside the value", QStringLiteral("/Movies/a b.mov"), 0,
         QStringLiteral("iina://open?url=file:///Movies/a%2520b.mov&mpv_start=0.0")},
        {"delimiters in the name", QStringLiteral("/m/x&y=z.mp4"), 12,
         QStringLiteral("iina://open?url=file:///m/x%26y%3Dz.mp4&mpv_start=12.0")},
        {"not absolute", QStringLiteral("talk.mov"), 3, std::nullopt},
        {"no time", QStringLiteral("/Movies/talk.mov"), std::nan(""), std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(Opener::iinaLink(c.path, c.seconds), c.expected) << c.name;
}

TEST(OpenerTest, RouterRowsMeanWhatTheKindsPlacesMean) {
    struct Case {
        const char* kind;
        double location;
        std::optional<double> moment;
        std::optional<int> page;
        int line;
    } cases[] = {
        {"video", 75.26, 75.26, std::nullopt, 1},
        {"audio", 3, 3, std::nullopt, 1},
        {"pdf", 5, std::nullopt, 5, 1},
        {"code", 37.9, std::nullopt, std::nullopt, 37},
        {"doc", 4, std::nullopt, std::nullopt, 1},
    };
    for (const Case& c : cases) {
        // The path has no extension to hint at a type, so the kind passed in has to decide what
        // the location means.
        const ResultRow made = Opener::rowAt(QStringLiteral("/x/file"), QString::fromLatin1(c.kind), c.location, std::nullopt);
        EXPECT_EQ(made.moment(), c.moment) << c.kind;
        EXPECT_EQ(made.page(), c.page) << c.kind;
        EXPECT_EQ(Opener::codeLine(made), c.line) << c.kind;
        EXPECT_EQ(made.name, QStringLiteral("file")) << c.kind;
    }
    // A link's row is the file's: its size, date and folder come from disk,
    // a video's moment is a frame's, and a kind left out is the file's.
    QTemporaryDir scratch;
    const QString clip = scratch.filePath(QStringLiteral("clip.mp4"));
    QFile file(clip);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'v'));
    // Closing writes out what QFile still buffers; without it the size read from disk could fall
    // short of 4096.
    file.close();
    for (const char* kind : {"video", ""}) {
        const ResultRow opened = Opener::rowAt(clip, QString::fromLatin1(kind), 7.5, std::nullopt);
        EXPECT_EQ(opened.kind, FileKind::video) << kind;
        EXPECT_EQ(opened.size, 4096) << kind;
        // The expected value is cut to whole seconds, so the comparison allows a small difference.
        EXPECT_NEAR(opened.modified, QFileInfo(clip).lastModified().toSecsSinceEpoch(), 2) << kind;
        EXPECT_EQ(opened.segment, SegmentKind::frame) << kind;
        EXPECT_EQ(opened.moment(), 7.5) << kind;
    }
    // The link's words are the terms a viewer's search is picked from.
    const ResultRow linked = Opener::rowAt(QStringLiteral("/x/report.pdf"), QStringLiteral("pdf"), 5,
                                           QStringLiteral("budget  plan"));
    // The two blanks between the words must not produce an empty term, so exactly two terms are
    // expected.
    EXPECT_EQ(linked.terms, (QStringList{QStringLiteral("budget"), QStringLiteral("plan")}));
}

TEST(OpenerTest, TheDesktopsDefaultApplicationAndThePageTextsAreReadFromDisk) {
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QDir root(scratch.path());
    ASSERT_TRUE(root.mkpath(QStringLiteral("config")) && root.mkpath(QStringLiteral("applications")));
    // An ASSERT inside a lambda leaves only the lambda, so after a failed write the test itself
    // goes on. The file is flushed and closed when `file` goes out of scope, before the next step
    // reads it.
    const auto write = [&](const QString& name, const QByteArray& text) {
        QFile file(root.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    write(QStringLiteral("applications/mpv.desktop"),
          "[Desktop Entry]\nType=Application\nName=mpv Media Player\nExec=mpv --player-operation-mode=pseudo-gui -- %U\n"
          "MimeType=video/mp4;\n");
    write(QStringLiteral("applications/org.gnome.Totem.desktop"),
          "[Desktop Entry]\nType=Application\nName=Videos\nExec=totem %U\nMimeType=video/mp4;\n");
    // Both entries above claim video/mp4, so the choice can only be settled by this default, which
    // names mpv.
    write(QStringLiteral("config/mimeapps.list"), "[Default Applications]\nvideo/mp4=mpv.desktop\n");
    // Limits the look-up to the scratch folders, so the applications installed on the machine
    // running the test don't affect the result.
    MimeApplications::Folders folders;
    folders.configFolders = {root.filePath(QStringLiteral("config"))};
    folders.applicationFolders = {root.filePath(QStringLiteral("applications"))};

    // The file doesn't exist, so its type has to come from its name alone. The unknown extension
    // further down gives no application, not some general one.
    const auto found = Opener::defaultApplicationFor(QStringLiteral("/nowhere/talk.mp4"), folders);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->id, QStringLiteral("mpv.desktop"));
    EXPECT_EQ(Opener::playerOf(*found), Opener::Player::mpv);
    EXPECT_FALSE(Opener::defaultApplicationFor(QStringLiteral("/nowhere/notes.xyz-unknown"), folders).has_value());

    // A three-page PDF drawn here; the matched word is on page 3 only.
    const QString pdf = root.filePath(QStringLiteral("three.pdf"));
    {
        // The inner block ends the painter first and then the writer, in reverse order of
        // declaration. Only after that is the PDF complete on disk and ready to be read below.
        QPdfWriter writer(pdf);
        QPainter painter(&writer);
        const QStringList pages{QStringLiteral("Cover page"), QStringLiteral("Plan overview"),
                                QStringLiteral("Budget figures and plan")};
        for (qsizetype index = 0; index < pages.size(); ++index) {
            // The writer starts with a page already open, so a new one is added only from the
            // second text on. Calling this for the first text too would leave a blank page 1 and
            // move "Budget" to page 4.
            if (index > 0) writer.newPage();
            painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 24));
            painter.drawText(QPointF(400, 800), pages[index]);
        }
    }
    const Opener::Services live = Opener::Services::live();
    const std::optional<QStringList> texts = live.pageTexts(pdf, 3);
    ASSERT_TRUE(texts.has_value());
    ASSERT_EQ(texts->size(), 3);
    // "plan" comes first among the terms but is on page 2 as well as page 3, so it can't mark page
    // 3. "budget" is found on page 3 alone and is returned as the page spells it, with a capital
    // B.
    EXPECT_EQ(Landmark::find(3, *texts, {QStringLiteral("plan"), QStringLiteral("budget")}), QStringLiteral("Budget"));
    // Asking beyond the last page gives no texts at all instead of the three that exist; the
    // recording desktop above answers in the same way. A file that is no PDF also gives an empty
    // result, not an empty list.
    EXPECT_FALSE(live.pageTexts(pdf, 4).has_value());
    write(QStringLiteral("fake.pdf"), "not a PDF at all");
    EXPECT_FALSE(live.pageTexts(root.filePath(QStringLiteral("fake.pdf")), 1).has_value());
}
