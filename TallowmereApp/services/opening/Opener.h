// Opening a search result in the right application at its place: a sound or
// video at its matched second in a player that can be told one (mpv, VLC), a
// PDF at its matched page with a passage of that page to search for (Evince,
// Okular), code at its matched line in the chosen code editor, or in the
// file's own text editor where its command line takes a line (gedit and its
// forks, Kate, Geany), an installed application launched. Every open command on a result comes here (the search
// panel, the browsing window, the quick actions, the URL router); `open`
// records the open among the recently opened files first.
//
// Everything that touches the disk or starts a process — reading the page
// texts, finding the default application from mimeapps.list and the desktop
// entries, starting the program — runs off the GUI thread through
// `Services::background`; failures come back to the GUI thread as a toast.
// Programs are started from argument lists, never through a shell, with "--"
// before the file wherever the program takes it, and only desktop entries
// installed in the application folders are ever launched. The planning
// functions are pure, so the rules are tested without starting anything.
//
// `open`, `openFile` and `openTitle(row)` belong to the GUI thread.
#pragma once

#include "components/ResultRow.h"
#include "Platform/MimeApplications.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <mutex>
#include <optional>

class CodeEditor;

class Opener {
public:
    // The outside applications whose command line takes a place in the file.
    // `gedit` stands for its forks too (pluma, xed), `kate` for KWrite.
    enum class Player { none, mpv, vlc, evince, okular, gedit, kate, geany };

    // What opening needs from the desktop. `live()` is the real one; tests
    // put in fakes.
    struct Services {
        // The application that opens the file by default. Off the GUI thread.
        std::function<std::optional<MimeApplications::Application>(const QString& path)> defaultApplication;
        // Whether `path` is a desktop entry installed in the application
        // folders. Off the GUI thread.
        std::function<bool(const QString& path)> isInstalledApplication;
        // Starts a program (the first argument, looked up in PATH) detached;
        // false when it could not start. Off the GUI thread.
        std::function<bool(const QStringList& arguments)> startDetached;
        // The plain texts of pages 1 … `page` of a PDF (a page without text
        // is empty); none when the file is no readable PDF or is shorter.
        // Off the GUI thread.
        std::function<std::optional<QStringList>(const QString& path, int page)> pageTexts;
        // Opens code at a line in the code editor chosen in the settings;
        // false when none is chosen (the file's default application opens
        // it). Off the GUI thread.
        std::function<bool(const QString& path, int line)> openCode;
        // GUI thread.
        std::function<void(const ResultRow& row)> recordOpen;
        // Pauses the inline player and silences the floating one. GUI thread.
        std::function<void()> pausePlayers;
        std::function<void(const QString& message, const QString& icon)> toast;
        // Any thread.
        std::function<void(const QString& line)> log;
        // Runs work off the GUI thread / hands work back to it.
        std::function<void(std::function<void()>)> background;
        std::function<void(std::function<void()>)> onGuiThread;

        static Services live();
    };

    explicit Opener(Services services);
    static Opener& shared();

    // While on, opening logs what it would do ("open (dry run): …") and
    // launches nothing. Development runs switch it on; off at start. The
    // switch is OpeningDryRun's, shared with the developer tools' opens.
    static bool dryRun();
    static void setDryRun(bool on);

    // Records the open, then opens the row (an application, code at its
    // line, a PDF at its page, anything else through `openFile`). A path
    // that is not an absolute local path is refused with a toast and
    // neither recorded nor opened.
    void open(const ResultRow& row);
    // The same for callers that have recorded the open themselves (they
    // show the recents list at once).
    void openRecorded(const ResultRow& row);
    // Opens the row's file in its default application at its moment, or
    // with a text for its viewer to search.
    void openFile(const ResultRow& row, const std::optional<QString>& searching);

    // The line of a code result that opening aims at: its focus line, else
    // its start, whole and at least 1; 1 for every other row.
    static int codeLine(const ResultRow& row);
    // The title of the open action: "Launch", "Open in <editor>", "Open at
    // <time>" or "Open". `jumpsToMoments` says whether the file's default
    // application can be told a moment.
    static QString openTitle(const ResultRow& row, const CodeEditor& editor,
                             const std::function<bool(const QString& path)>& jumpsToMoments);
    // The same with the chosen editor and what is known of the file's
    // default application without reading the disk: a type not asked about
    // yet counts as "no" and is looked up in the background for the next
    // time. GUI thread.
    QString openTitle(const ResultRow& row);
    // Notes which application opens files of `path`'s type, for the titles
    // (every open notes the application it found). Any thread. When that
    // changes what a title says, `openTitlesChanged` is posted on the
    // default notification centre on the GUI thread, so a title shown
    // before the answer came is read again.
    void remember(const QString& path, const std::optional<MimeApplications::Application>& application);
    static inline const QString openTitlesChanged = QStringLiteral("com.tallowmere.openTitlesChanged");

    // The media player's link that opens a file at a time (kept for links
    // handed to another computer's player): "iina://open?url=…&mpv_start=…",
    // the seconds with one decimal. None for a path that is not absolute.
    static std::optional<QString> iinaLink(const QString& path, double seconds);

    // Which player an application is, by the program its Exec line starts.
    static Player playerOf(const MimeApplications::Application& application);
    static bool jumpsToMoments(Player player) { return player == Player::mpv || player == Player::vlc; }
    static bool takesPages(Player player) { return player == Player::evince || player == Player::okular; }
    static bool takesLines(Player player) {
        return player == Player::gedit || player == Player::kate || player == Player::geany;
    }

    // The argument list that opens `path` in a known player at a moment, a
    // page, a line or with a search text (each only where the player takes it).
    // `program` is the player's program as its Exec line names it.
    struct Place {
        std::optional<double> moment;
        std::optional<int> page;
        std::optional<QString> searching;
        std::optional<int> line;
    };
    static QStringList playerArguments(Player player, const QString& program, const QString& path,
                                       const Place& place);

    // What opening a file amounts to, decided before anything starts.
    struct Plan {
        QString logLine;              // empty: nothing is logged
        QList<QStringList> commands;  // started in order; empty in a dry run
        bool plainOpen = false;       // the commands are the ordinary open
        bool operator==(const Plan&) const = default;
    };
    static Plan plan(const ResultRow& row, const std::optional<QString>& searching,
                     const std::optional<MimeApplications::Application>& application, bool dryRun);
    // The ordinary open: the application's desktop entry launched with the
    // file, or the desktop's opener when there is no application.
    static QList<QStringList> plainCommands(const QString& path,
                                            const std::optional<MimeApplications::Application>& application);

    // Why a path cannot be opened (not an absolute path on this computer),
    // or none.
    static std::optional<QString> refusal(const QString& path);

    // The default application of a file from the desktop's associations.
    // Reads the disk: off the GUI thread.
    static std::optional<MimeApplications::Application> defaultApplicationFor(
        const QString& path, const MimeApplications::Folders& folders = MimeApplications::Folders::fromEnvironment());

    // A result row for an open that names only a path, a kind word and a
    // place (the URL router): built without reading the disk.
    static ResultRow rowAt(const QString& path, const QString& kind, std::optional<double> location,
                           const std::optional<QString>& excerpt);

private:
    // The file type a title is known by: from the name alone, without reading the file.
    static QString typeByName(const QString& path);
    // Logs and toasts why the row's path cannot be opened; false when it can.
    bool refused(const ResultRow& row);
    void openUnrecorded(const ResultRow& row);
    // Finds the file's application and starts it. Off the GUI thread.
    void openInBackground(const ResultRow& row, const std::optional<QString>& searching, bool dry);
    void start(const QString& name, const QList<QStringList>& commands, const QList<QStringList>& fallback);
    void failed(const QString& name);

    Services m_services;
    // What the title knows of each file type's default application.
    std::mutex m_momentTypesLock;
    QHash<QString, bool> m_momentTypes;  // guarded by m_momentTypesLock
};
