// The known code editors, the choice among them and opening at a line.
#include "files/CodeEditor.h"

#include "components/StringTable.h"
#include "files/AppWorkspace.h"

#include <QFileInfo>
#include <QUrl>
#include <QUrlQuery>

namespace {

using Kind = CodeEditor::Method::Kind;

// What `value` means depends on the kind: a URL scheme for fileURL and openURL, and for command
// the name shown in the log line. The program actually started comes from the workspace lookup.
CodeEditor editor(const char* name, const char* id, Kind kind, const char* value = "") {
    return CodeEditor{QString::fromUtf8(id), QString::fromUtf8(name), {kind, QString::fromUtf8(value)}};
}

QString fileName(const QString& path) { return QFileInfo(path).fileName(); }

// The characters a URL path keeps as they are; everything else is
// percent-encoded, blanks and non-ASCII letters included.
QString encodedPath(const QString& path) {
    // "?", "#" and "%" are not in the kept set, since they would end the path or read as an
    // escape: "/tmp/a b#1.c" becomes "/tmp/a%20b%231.c".
    return QString::fromLatin1(QUrl::toPercentEncoding(path, QByteArrayLiteral("/!$&'()*+,;=:@")));
}

// What opening a file at a line amounts to for one editor.
struct Plan {
    // When set, open() hands over the URL and ignores the program. With neither a URL nor a usable
    // program, the file is opened without a line.
    std::optional<QString> url;
    QString program;
    QStringList arguments;
    QString description;
};

} // namespace

const QList<CodeEditor>& CodeEditor::known() {
    // The order matters: chosen() takes the first installed entry when no known editor is running.
    // The ids are compared with the saved choice, so changing one makes an existing choice
    // unrecognised.
    static const QList<CodeEditor> list{
        editor("Zed", "dev.zed.Zed", Kind::command, "zed"),
        editor("Zed Preview", "dev.zed.Zed-Preview", Kind::command, "zed"),
        editor("Cursor", "com.todesktop.230313mzl4w4u92", Kind::fileURL, "cursor"),
        editor("Visual Studio Code", "com.microsoft.VSCode", Kind::fileURL, "vscode"),
        editor("VS Code Insiders", "com.microsoft.VSCodeInsiders", Kind::fileURL, "vscode-insiders"),
        editor("Windsurf", "com.exafunction.windsurf", Kind::fileURL, "windsurf"),
        editor("VSCodium", "com.vscodium", Kind::fileURL, "vscodium"),
        editor("Sublime Text", "com.sublimetext.4", Kind::command, "subl"),
        editor("Sublime Text 3", "com.sublimetext.3", Kind::command, "subl"),
        editor("PyCharm", "com.jetbrains.pycharm", Kind::jetBrains),
        editor("PyCharm CE", "com.jetbrains.pycharm.ce", Kind::jetBrains),
        editor("IntelliJ IDEA", "com.jetbrains.intellij", Kind::jetBrains),
        editor("IntelliJ IDEA CE", "com.jetbrains.intellij.ce", Kind::jetBrains),
        editor("WebStorm", "com.jetbrains.WebStorm", Kind::jetBrains),
        editor("CLion", "com.jetbrains.CLion", Kind::jetBrains),
        editor("GoLand", "com.jetbrains.goland", Kind::jetBrains),
        editor("RustRover", "com.jetbrains.rustrover", Kind::jetBrains),
        editor("PhpStorm", "com.jetbrains.PhpStorm", Kind::jetBrains),
        editor("RubyMine", "com.jetbrains.rubymine", Kind::jetBrains),
        editor("Android Studio", "com.google.android.studio", Kind::jetBrains),
        editor("Xcode", "com.apple.dt.Xcode", Kind::xed),
        editor("BBEdit", "com.barebones.bbedit", Kind::openURL, "x-bbedit"),
        editor("TextMate", "com.macromates.TextMate", Kind::openURL, "txmt"),
    };
    return list;
}

QList<CodeEditor> CodeEditor::installed(AppWorkspace& workspace) {
    QList<CodeEditor> found;
    for (const CodeEditor& candidate : known())
        if (workspace.applicationFor(candidate.id)) found << candidate;
    return found;
}

QList<CodeEditor> CodeEditor::installed() { return installed(AppWorkspace::system()); }

CodeEditor CodeEditor::defaultApp() {
    // The id stays empty, which open() and openFolder() read as "use the default application".
    CodeEditor editor;
    editor.name = StringTable::localized(QStringLiteral("The file's default app"));
    return editor;
}

// `saved` has three states. No value means pick automatically, an empty string means the default
// app, and an id means that editor. An id that is not installed is treated like no value.
CodeEditor CodeEditor::chosen(const std::optional<QString>& saved, AppWorkspace& workspace) {
    if (saved && saved->isEmpty()) return defaultApp();
    const QList<CodeEditor> present = installed(workspace);
    if (saved)
        for (const CodeEditor& candidate : present)
            if (candidate.id == *saved) return candidate;
    if (present.isEmpty()) return defaultApp();
    // An editor the user already has open beats the order of the list.
    const QSet<QString> running = workspace.runningBundleIDs();
    // Among several running editors the earlier in the list wins. With Zed and Visual Studio Code
    // installed and only the latter running, that one is chosen; with neither running it is Zed.
    for (const CodeEditor& candidate : present)
        if (running.contains(candidate.id)) return candidate;
    return present.front();
}

CodeEditor CodeEditor::chosen(const std::optional<QString>& saved) { return chosen(saved, AppWorkspace::system()); }

namespace {

// The outer optional tells whether a lookup is pending, the inner one is the saved value itself.
// They must stay separate, because "nothing saved" also needs a lookup.
struct CurrentEditor {
    CodeEditor editor = CodeEditor::defaultApp();
    // A saved choice not looked up yet.
    std::optional<std::optional<QString>> saved;
};

CurrentEditor& currentEditor() {
    static CurrentEditor current;
    return current;
}

} // namespace

const CodeEditor& CodeEditor::current() {
    CurrentEditor& current = currentEditor();
    // The lookup waits for the first read and its result is then kept, so an editor installed or
    // started later is not noticed until setCurrentChoice() is called again. The returned
    // reference points at shared state that later set calls change.
    if (current.saved) {
        current.editor = chosen(*current.saved);
        current.saved.reset();
    }
    return current.editor;
}

void CodeEditor::setCurrent(const CodeEditor& editor) {
    // A pending choice must be dropped, or the next current() would look it up and replace the
    // editor set here.
    currentEditor().saved.reset();
    currentEditor().editor = editor;
}

// Only stores the value, without touching the desktop. Passing no value still marks a lookup as
// pending.
void CodeEditor::setCurrentChoice(const std::optional<QString>& saved) { currentEditor().saved = saved; }

void CodeEditor::open(const QString& file, int line, AppWorkspace& workspace) const {
    const QString dryRunMark = workspace.dryRun() ? QStringLiteral(" (dry run)") : QString();
    const std::optional<InstalledApp> app = id.isEmpty() ? std::nullopt : workspace.applicationFor(id);
    // Covers the default app and an editor no longer installed. The line number is lost on this
    // path.
    if (!app) {
        workspace.log(QStringLiteral("open: ") + fileName(file) + QStringLiteral(" in its default app") + dryRunMark);
        if (!workspace.dryRun()) workspace.openPlainly(file);
        return;
    }

    const QString lineText = QString::number(line);
    Plan plan;
    switch (method.kind) {
    case Kind::fileURL: {
        const QUrl url(method.value + QStringLiteral("://file") + encodedPath(file) + u':' + lineText + QStringLiteral(":1"),
                       QUrl::StrictMode);
        // An invalid URL leaves `plan.url` unset, and since the program is empty too, the file
        // ends up at openWith() below.
        if (url.isValid()) plan.url = url.toString(QUrl::FullyEncoded);
        plan.description = plan.url.value_or(QStringLiteral("?"));
        break;
    }
    case Kind::openURL: {
        QUrl url(method.value + QStringLiteral("://open"), QUrl::StrictMode);
        if (url.isValid()) {
            // Every reserved character of the values is encoded, so a file
            // name holding "&" or "=" stays one value.
            const auto value = [](const QString& text) {
                return QString::fromLatin1(QUrl::toPercentEncoding(text, QByteArrayLiteral("/:")));
            };
            url.setQuery(QStringLiteral("url=") + value(QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded)) +
                             QStringLiteral("&line=") + lineText,
                         QUrl::StrictMode);
            if (url.isValid()) plan.url = url.toString(QUrl::FullyEncoded);
        }
        plan.description = plan.url.value_or(QStringLiteral("?"));
        break;
    }
    case Kind::command:
        plan.program = app->launcher;
        // File and line form a single argument, such as "/tmp/a.c:12". No shell splits it, so
        // blanks in the path need no quoting.
        plan.arguments = {file + u':' + lineText};
        plan.description = method.value + u' ' + fileName(file) + u':' + lineText;
        break;
    case Kind::jetBrains:
        // Without a command-line launcher, the program from the desktop entry is started with the
        // same arguments.
        plan.program = app->launcher.isEmpty() ? app->mainProgram : app->launcher;
        plan.arguments = {QStringLiteral("--line"), lineText, file};
        plan.description = QFileInfo(plan.program).fileName() + QStringLiteral(" --line ") + lineText;
        break;
    case Kind::xed:
        plan.program = app->launcher;
        plan.arguments = {QStringLiteral("--line"), lineText, file};
        plan.description = QStringLiteral("xed --line ") + lineText;
        break;
    case Kind::plain: plan.description = QStringLiteral("at its start"); break;
    }

    workspace.log(QStringLiteral("open: ") + fileName(file) + QStringLiteral(" in ") + name + QStringLiteral(", ") +
                  plan.description + dryRunMark);
    // The line is logged before this return, so a dry run shows what would have been opened.
    if (workspace.dryRun()) return;
    // openURL() returns no result, so this path has no fallback if the URL is not handled.
    if (plan.url) {
        workspace.openURL(*plan.url);
        return;
    }
    if (!plan.program.isEmpty() && workspace.isExecutable(plan.program)) {
        const std::optional<QString> failure = workspace.start(plan.program, plan.arguments, {});
        if (!failure) return;
        workspace.log(QStringLiteral("open: ") + name + QStringLiteral(" didn't start (") + *failure +
                      QStringLiteral("), opening the file plainly"));
    }
    // Reached when there is no URL and the program is missing, not executable or failed to start,
    // and for the plain kind. The file still opens in the chosen editor, but not at the line.
    workspace.openWith(*app, file);
}

void CodeEditor::open(const QString& file, int line) const { open(file, line, AppWorkspace::system()); }

bool CodeEditor::openFolder(const QString& folder, AppWorkspace& workspace) const {
    // An editor that is set but not installed falls back to the folder's default application.
    if (const auto app = id.isEmpty() ? std::nullopt : workspace.applicationFor(id)) return workspace.openWith(*app, folder);
    return workspace.openPlainly(folder);
}

bool CodeEditor::openFolder(const QString& folder) const { return openFolder(folder, AppWorkspace::system()); }
