// Which code editor a saved choice resolves to, and what opening a file at a
// line in each kind of editor starts and logs (on a recording desktop).
#include "files/CodeEditor.h"

#include "RecordingWorkspace.h"

#include <gtest/gtest.h>

namespace {

const QString vsCode = QStringLiteral("com.microsoft.VSCode");
const QString sublime = QStringLiteral("com.sublimetext.4");
const QString pyCharm = QStringLiteral("com.jetbrains.pycharm");
const QString zed = QStringLiteral("dev.zed.Zed");

// An unknown id gives a default-constructed editor, which then fails the comparisons instead of
// stopping the test.
CodeEditor knownEditor(const QString& id) {
    for (const CodeEditor& editor : CodeEditor::known())
        if (editor.id == id) return editor;
    return {};
}

} // namespace

TEST(CodeEditor, KnownListKeepsItsOrderAndMethods) {
    const QList<CodeEditor>& known = CodeEditor::known();
    // Asserted because `front` and `back` need a list that isn't empty. The order matters too: it
    // decides between installed editors when nothing else does.
    ASSERT_EQ(known.size(), 23);
    EXPECT_EQ(known.front().name, QStringLiteral("Zed"));
    EXPECT_EQ(known.back().id, QStringLiteral("com.macromates.TextMate"));
    EXPECT_EQ(knownEditor(vsCode).method, (CodeEditor::Method{CodeEditor::Method::Kind::fileURL, QStringLiteral("vscode")}));
    EXPECT_EQ(knownEditor(QStringLiteral("com.google.android.studio")).method.kind, CodeEditor::Method::Kind::jetBrains);
    EXPECT_EQ(knownEditor(QStringLiteral("com.apple.dt.Xcode")).method.kind, CodeEditor::Method::Kind::xed);
    EXPECT_EQ(CodeEditor::defaultApp().name, QStringLiteral("The file's default app"));
    // The empty id is how a saved choice says "the default app".
    EXPECT_TRUE(CodeEditor::defaultApp().id.isEmpty());
}

TEST(CodeEditor, ChoiceFollowsTheSettingThenWhatRunsThenTheListOrder) {
    // `saved` has three states: no value when nothing was ever chosen, an empty string for the
    // default app, or an editor's id.
    struct Case {
        const char* name;
        std::optional<QString> saved;
        QStringList installed;
        QStringList running;
        QString chosen;  // empty: the default application
    } cases[] = {
        {"saved and installed", sublime, {vsCode, sublime}, {}, sublime},
        {"saved and installed beats a running one", sublime, {vsCode, sublime}, {vsCode}, sublime},
        {"empty means the default app even with editors", QString(), {vsCode, sublime}, {sublime}, {}},
        {"absent: the first installed", std::nullopt, {sublime, vsCode}, {}, vsCode},
        {"absent: a running one first", std::nullopt, {vsCode, sublime}, {sublime}, sublime},
        {"uninstalled: a running one first", pyCharm, {vsCode, sublime}, {sublime, pyCharm}, sublime},
        {"uninstalled, none running: the first installed", pyCharm, {sublime, zed}, {}, zed},
        {"nothing installed", std::nullopt, {}, {vsCode}, {}},
        {"an id differing in case is another editor", QStringLiteral("com.microsoft.vscode"), {zed, vsCode}, {}, zed},
    };
    for (const Case& c : cases) {
        // A new desktop for each case, so no installed editor or log line carries over.
        RecordingWorkspace desktop;
        // Installed in the order of the case, which need not be that of the known list: with
        // Sublime Text installed before Visual Studio Code, the latter is still chosen.
        for (const QString& id : c.installed) desktop.install(id);
        // A running editor counts only if it is installed as well: PyCharm running but not
        // installed is passed over, and a lone running editor leaves the default app.
        desktop.running = QSet<QString>(c.running.begin(), c.running.end());
        const CodeEditor editor = CodeEditor::chosen(c.saved, desktop);
        EXPECT_EQ(editor.id, c.chosen) << c.name;
        EXPECT_EQ(editor, c.chosen.isEmpty() ? CodeEditor::defaultApp() : knownEditor(c.chosen)) << c.name;
    }
}

TEST(CodeEditor, OpensAtALineTheWayEachEditorUnderstands) {
    // The space in the name shows whether the path stays one argument for a launcher and is
    // encoded in a URL.
    const QString file = QStringLiteral("/tmp/a b.txt");
    // In `opened` a bar separates the arguments of a started program, so "/tmp/a b.txt" is seen to
    // be one. The text after "in" is empty in every case here.
    struct Case {
        QString editor;
        QString launcher;  // installed at /opt/<launcher>; empty: none
        QString opened;
        QString log;
    } cases[] = {
        {vsCode, {}, u"url vscode://file/tmp/a%20b.txt:12:1"_qs,
         u"open: a b.txt in Visual Studio Code, vscode://file/tmp/a%20b.txt:12:1"_qs},
        {QStringLiteral("com.barebones.bbedit"), {}, u"url x-bbedit://open?url=file:///tmp/a%2520b.txt&line=12"_qs,
         u"open: a b.txt in BBEdit, x-bbedit://open?url=file:///tmp/a%2520b.txt&line=12"_qs},
        {sublime, QStringLiteral("subl"), u"start /opt/subl /tmp/a b.txt:12 in "_qs,
         u"open: a b.txt in Sublime Text, subl a b.txt:12"_qs},
        {pyCharm, QStringLiteral("pycharm"), u"start /opt/pycharm --line|12|/tmp/a b.txt in "_qs,
         u"open: a b.txt in PyCharm, pycharm --line 12"_qs},
        {QStringLiteral("com.apple.dt.Xcode"), QStringLiteral("xed"), u"start /opt/xed --line|12|/tmp/a b.txt in "_qs,
         u"open: a b.txt in Xcode, xed --line 12"_qs},
        // A launcher that is not there: the editor's application opens the file without a line.
        {zed, {}, u"with dev.zed.Zed /tmp/a b.txt"_qs, u"open: a b.txt in Zed, zed a b.txt:12"_qs},
    };
    // BBEdit takes a file URL inside another URL, so the path is encoded twice: the space becomes
    // %20, then its percent sign becomes %25, giving %2520. The vscode address holds the path
    // directly and encodes it once.
    for (const Case& c : cases) {
        RecordingWorkspace desktop;
        desktop.install(c.editor, c.launcher);
        knownEditor(c.editor).open(file, 12, desktop);
        EXPECT_EQ(desktop.opened, QStringList{c.opened}) << c.editor.toStdString();
        // The log names the command that was meant: for Zed it shows the line number even though
        // the missing launcher made the application open the file without it.
        EXPECT_EQ(desktop.logLines, QStringList{c.log}) << c.editor.toStdString();
    }

    // An IDE whose own launcher is missing runs the program of its desktop entry.
    RecordingWorkspace desktop;
    desktop.install(pyCharm).mainProgram = QStringLiteral("/opt/pycharm-2024/bin/pycharm.sh");
    desktop.executables.insert(QStringLiteral("/opt/pycharm-2024/bin/pycharm.sh"));
    knownEditor(pyCharm).open(file, 3, desktop);
    EXPECT_EQ(desktop.opened, QStringList{u"start /opt/pycharm-2024/bin/pycharm.sh --line|3|/tmp/a b.txt in "_qs});
    // The log follows the program really started, so it says pycharm.sh and not the usual
    // launcher's name.
    EXPECT_EQ(desktop.logLines, QStringList{u"open: a b.txt in PyCharm, pycharm.sh --line 3"_qs});
}

TEST(CodeEditor, FallsBackToPlainerOpensAndLogsThem) {
    const QString file = QStringLiteral("/w/main.cpp");

    // Not installed (or the default-app entry): the file's own application.
    for (const CodeEditor& editor : {knownEditor(vsCode), CodeEditor::defaultApp()}) {
        RecordingWorkspace desktop;
        editor.open(file, 40, desktop);
        EXPECT_EQ(desktop.opened, QStringList{u"plain /w/main.cpp"_qs});
        EXPECT_EQ(desktop.logLines, QStringList{u"open: main.cpp in its default app"_qs});
    }

    // A launcher that fails to start says why, then the application opens the file.
    RecordingWorkspace failing;
    failing.install(sublime, QStringLiteral("subl"));
    failing.startFailure = QStringLiteral("No such file or directory");
    knownEditor(sublime).open(file, 40, failing);
    // The failed start is recorded too, so the order shows that the launcher was tried before the
    // application.
    EXPECT_EQ(failing.opened, (QStringList{u"start /opt/subl /w/main.cpp:40 in "_qs, u"with com.sublimetext.4 /w/main.cpp"_qs}));
    EXPECT_EQ(failing.logLines,
              (QStringList{u"open: main.cpp in Sublime Text, subl main.cpp:40"_qs,
                           u"open: Sublime Text didn't start (No such file or directory), opening the file plainly"_qs}));

    // A file name that is not plain text in a URL is encoded, never passed raw.
    RecordingWorkspace odd;
    odd.install(vsCode);
    knownEditor(vsCode).open(QStringLiteral("/w/it's #1 [x]?.c"), 2, odd);
    // A raw # or ? would end the path and begin a fragment or a query, so the line number would no
    // longer belong to the file. The apostrophe is allowed in a path and stays as it is.
    EXPECT_EQ(odd.opened, QStringList{u"url vscode://file/w/it's%20%231%20%5Bx%5D%3F.c:2:1"_qs});
}

// A dry run goes through the same choice of method as a real open, so its log line is the real one
// with a suffix.
TEST(CodeEditor, DryRunOnlyLogs) {
    struct Case {
        CodeEditor editor;
        QString log;
    } cases[] = {
        {knownEditor(vsCode), u"open: notes.md in Visual Studio Code, vscode://file/w/notes.md:5:1 (dry run)"_qs},
        {knownEditor(sublime), u"open: notes.md in Sublime Text, subl notes.md:5 (dry run)"_qs},
        {CodeEditor::defaultApp(), u"open: notes.md in its default app (dry run)"_qs},
    };
    for (const Case& c : cases) {
        RecordingWorkspace desktop;
        // Both editors are installed for every case; otherwise the log would show the fallback to
        // the default app instead of each editor's own way.
        desktop.install(vsCode);
        desktop.install(sublime, QStringLiteral("subl"));
        desktop.dryRunOn = true;
        c.editor.open(QStringLiteral("/w/notes.md"), 5, desktop);
        EXPECT_TRUE(desktop.opened.isEmpty()) << c.log.toStdString();
        EXPECT_EQ(desktop.logLines, QStringList{c.log});
    }
}

TEST(CodeEditor, FoldersOpenInTheEditorOrTheFileManager) {
    RecordingWorkspace desktop;
    desktop.install(sublime, QStringLiteral("subl"));
    // A folder goes to the application itself, even though the launcher is installed: there is no
    // line to pass.
    knownEditor(sublime).openFolder(QStringLiteral("/w/project"), desktop);
    // Visual Studio Code isn't installed on this desktop, so the folder is opened plainly, just as
    // for the default app.
    knownEditor(vsCode).openFolder(QStringLiteral("/w/project"), desktop);
    CodeEditor::defaultApp().openFolder(QStringLiteral("/w/project"), desktop);
    EXPECT_EQ(desktop.opened, (QStringList{u"with com.sublimetext.4 /w/project"_qs, u"plain /w/project"_qs,
                                           u"plain /w/project"_qs}));
    // Unlike opening a file, opening a folder leaves no log line.
    EXPECT_TRUE(desktop.logLines.isEmpty());
}
