// The command-line front of the bus service: `tallowmere search QUERY`,
// `tallowmere inspect FILE`, `tallowmere find QUERY [--limit N] [-0]` and the
// Services options `--find-related F`, `--search-similar F`, `--inspect F`,
// `--stage F...`, `--search-text TEXT|-` and `--search-selection` (the text
// selected in any application, the X11 or Wayland primary selection). Each
// becomes one call of the running copy's "com.tallowmere.Intents" or
// "com.tallowmere.Services" method; this process never loads the
// application itself. Found paths go to standard output (one a line, or
// NUL-terminated with -0), dialogs and errors to standard error.
//
// Exit statuses: 0 done; 1 the request failed (a Services entry's error such
// as "No text selected", or a refused argument); 64 a malformed command
// line; 69 no running copy, or it is not ready. The bus may start the
// application for the call when its activation file is installed.
// Runs in its own short process, before the single-instance step.
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

class QTextStream;

class IntegrationCommandLine {
public:
    enum Status { done = 0, failed = 1, usage = 64, unavailable = 69 };

    struct Request {
        QString interface;
        QString method;
        QVariantList arguments;
        // find: paths end with NUL instead of a line break.
        bool nulTerminated = false;
        // --search-text -: the text comes from standard input.
        bool textFromInput = false;
        // --search-selection: the text is the primary selection.
        bool textFromSelection = false;
        // Set instead of the rest when the command line is malformed.
        QString usageError;
    };

    // The request of a command line (arguments[0] is the program); none when
    // it asks for none of these (the application then starts as usual).
    // Relative files are made absolute against `workingDirectory`.
    static std::optional<Request> parse(const QStringList& arguments, const QString& workingDirectory);
    // Sends the request to the running copy on `bus` and reports the answer.
    // `mode`: how to wait (a caller that serves the bus itself, as a test
    // does, must keep its events running).
    static int run(const Request& request, QDBusConnection bus, QTextStream& out, QTextStream& err,
                   QDBus::CallMode mode = QDBus::Block);
    // The whole command for main(): makes the application object this
    // process needs, fills in texts from standard input or the selection,
    // and runs the request on the session bus.
    static int main(int argc, char** argv, const Request& request);
};
