// The code editors a file can be opened in at a line, named by bundle
// identifier (the value kept under the setting "codeEditor": absent means
// the application chooses, empty means the file's default application).
// `known` is the fixed list, in order of preference; `chosen` picks the one
// to use; `open` opens a file at a line the way that editor understands
// (its URL scheme, its command-line launcher with "path:line", or an IDE's
// "--line"), falling back to opening the file plainly. Nothing goes
// through a shell.
//
// Lookups and opens go through an AppWorkspace, which reads desktop entries
// and the process table and starts processes: call them off the GUI thread.
// `current` belongs to the GUI thread.
#pragma once

#include <QList>
#include <QString>
#include <optional>

class AppWorkspace;

class CodeEditor {
public:
    // How a file is opened at a line.
    struct Method {
        enum class Kind { fileURL, command, openURL, xed, jetBrains, plain };
        Kind kind = Kind::plain;
        QString value;  // the URL scheme, or the launcher's name for `command`
        bool operator==(const Method&) const = default;
    };

    QString id;    // bundle identifier; empty for the default application
    QString name;  // shown in toasts, menus and the log
    Method method;
    bool operator==(const CodeEditor&) const = default;

    static const QList<CodeEditor>& known();
    // The known editors installed here, in the order of `known`.
    static QList<CodeEditor> installed(AppWorkspace& workspace);
    static QList<CodeEditor> installed();
    static CodeEditor chosen(const std::optional<QString>& saved, AppWorkspace& workspace);
    static CodeEditor chosen(const std::optional<QString>& saved);
    // "The file's default app".
    static CodeEditor defaultApp();

    // The editor code results open in: the default application until the
    // application sets it from the saved choice. GUI thread.
    static const CodeEditor& current();
    static void setCurrent(const CodeEditor& editor);
    // Sets it from a saved choice, looked up (as `chosen` does) when it is
    // first asked for: the lookup reads desktop entries and the process
    // table, which a start that shows no code result never needs.
    static void setCurrentChoice(const std::optional<QString>& saved);

    // Opens `file` at `line` (1-based), writing one "open: …" log line.
    void open(const QString& file, int line, AppWorkspace& workspace) const;
    void open(const QString& file, int line) const;
    // Opens `folder` in this editor, or with the desktop's handler for folders.
    // False when nothing could be started (already reported by a toast).
    bool openFolder(const QString& folder, AppWorkspace& workspace) const;
    bool openFolder(const QString& folder) const;
};
