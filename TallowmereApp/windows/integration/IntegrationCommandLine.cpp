// IntegrationCommandLine: parsing, the one bus call, and what is printed.
#include "integration/IntegrationCommandLine.h"

#include "components/StringTable.h"
#include "integration/BusArguments.h"
#include "integration/IntegrationBus.h"
#include "integration/ServiceRequests.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>
#include <memory>

namespace {

// A file named on the command line: a local URI as given, else an absolute path.
QString fileArgument(const QString& item, const QString& workingDirectory) {
    if (item.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive)) return item;
    // From /home/a, "../b/c.txt" becomes /home/b/c.txt, and an absolute item ignores the working
    // directory. The path is tidied as text only, so a missing file still gets one and symbolic
    // links are not resolved.
    return QDir::cleanPath(QDir(workingDirectory).absoluteFilePath(item));
}

// Interface and method stay empty in such a request; run looks at usageError first and returns
// before it would build a call from them.
IntegrationCommandLine::Request malformed(const QString& what) {
    IntegrationCommandLine::Request request;
    request.usageError = what;
    return request;
}

struct ServiceOption {
    const char* option;
    QString method;
};

} // namespace

// Only arguments[1] selects the command, so an option placed later does not count as one. There
// are three outcomes: nullopt for a verb not known here, a request with usageError for a known
// verb used wrongly, and otherwise a request ready for main or run.
std::optional<IntegrationCommandLine::Request> IntegrationCommandLine::parse(const QStringList& arguments,
                                                                             const QString& workingDirectory) {
    if (arguments.size() < 2) return std::nullopt;
    const QString verb = arguments[1];
    const QStringList rest = arguments.mid(2);
    Request request;
    if (verb == u"search" || verb == u"inspect" || verb == u"find") {
        request.interface = IntegrationBus::intentsInterface;
        QStringList words;
        std::optional<qlonglong> limit;
        // After "--" everything is part of the query, so "find -- -0" searches for the text "-0".
        bool optionsEnded = false;
        for (qsizetype i = 0; i < rest.size(); ++i) {
            const QString& item = rest[i];
            // For search and inspect, "--limit" and "-0" are ordinary words. For find they may
            // stand anywhere: "find red --limit 3 car" gives the query "red car" and the limit 3.
            if (!optionsEnded && verb == u"find") {
                if (item == u"--") {
                    optionsEnded = true;
                    continue;
                }
                if (item == u"-0") {
                    request.nulTerminated = true;
                    continue;
                }
                if (item == u"--limit" || item.startsWith(QStringLiteral("--limit="))) {
                    QString value;
                    if (item == u"--limit") {
                        if (i + 1 >= rest.size()) return malformed(StringTable::localized(QStringLiteral("--limit needs a number")));
                        // Stepping i past the number keeps it out of the query words.
                        value = rest[++i];
                    } else {
                        // "--limit=" is 8 characters long, so "--limit=12" leaves "12". With
                        // nothing after the sign the value is empty and the conversion below
                        // refuses it.
                        value = item.mid(8);
                    }
                    bool ok = false;
                    // A repeated option overwrites the earlier number. Zero and negative numbers
                    // are accepted here; IntentLogic::effectiveLimit is what bounds the range.
                    limit = value.toLongLong(&ok);
                    if (!ok) return malformed(StringTable::formatted(QStringLiteral("--limit needs a whole number, not \"%@\""), {value}));
                    continue;
                }
            }
            words << item;
        }
        // The words are joined with single spaces, so quoting the query in the shell is optional.
        // No words at all is not a usage error: the empty query is sent.
        if (verb == u"search") {
            request.method = QStringLiteral("Search");
            request.arguments << words.join(QLatin1Char(' '));
        } else if (verb == u"find") {
            request.method = QStringLiteral("FindFiles");
            // The limit is 5 when none was given. It must stay a qlonglong, which D-Bus sends as a
            // 64-bit integer; a plain int would give the call another signature.
            request.arguments << words.join(QLatin1Char(' ')) << QVariant::fromValue(limit.value_or(5));
        } else {
            // A name with spaces has to be quoted in the shell, since two words are refused just
            // as none are.
            if (words.size() != 1) return malformed(StringTable::localized(QStringLiteral("inspect takes one file")));
            const QString file = fileArgument(words.front(), workingDirectory);
            request.method = QStringLiteral("InspectFile");
            // The name is the part after the last slash, "b.txt" for /home/a/b.txt. It is taken
            // from the local path where the argument converts to one, else from the argument
            // itself.
            const QString name = BusArguments::localPath(file).value_or(file).section(QLatin1Char('/'), -1);
            request.arguments << file << name;
        }
        return request;
    }

    static const ServiceOption fileOptions[] = {
        {"--find-related", ServiceRequests::findRelatedName},
        {"--search-similar", ServiceRequests::searchSimilarName},
        {"--inspect", ServiceRequests::inspectFileName},
        {"--stage", ServiceRequests::stageFilesName},
    };
    // The remaining options share this interface. If none of them matches, the half-filled request
    // is dropped and nullopt returned.
    request.interface = IntegrationBus::servicesInterface;
    for (const ServiceOption& option : fileOptions) {
        if (verb != QLatin1String(option.option)) continue;
        // The number of files is not checked, so the option alone sends an empty list.
        QStringList files;
        for (const QString& item : rest) files << fileArgument(item, workingDirectory);
        request.method = option.method;
        request.arguments << files;
        return request;
    }
    if (verb == u"--search-text") {
        if (rest.size() != 1) return malformed(
                StringTable::localized(QStringLiteral("--search-text takes one text, or - for standard input")));
        request.method = ServiceRequests::searchSelectedTextName;
        // For "-" the argument is only a placeholder, which main replaces with what it reads
        // before it calls run.
        request.textFromInput = rest.front() == u"-";
        request.arguments << (request.textFromInput ? QString() : rest.front());
        return request;
    }
    if (verb == u"--search-selection") {
        if (!rest.isEmpty()) return malformed(StringTable::localized(QStringLiteral("--search-selection takes no arguments")));
        request.method = ServiceRequests::searchSelectedTextName;
        request.textFromSelection = true;
        // Holds the argument's place until main puts the selection there. If no selection can be
        // read, the request still goes out with this empty text.
        request.arguments << QString();
        return request;
    }
    return std::nullopt;
}

// The checks go from cheapest to dearest: the command line, the connection, then the call itself.
// Each outcome maps to one exit status, and each return follows a flush, so that nothing stays in
// the streams' buffers.
int IntegrationCommandLine::run(const Request& request, QDBusConnection bus, QTextStream& out, QTextStream& err,
                                QDBus::CallMode mode) {
    if (!request.usageError.isEmpty()) {
        err << "tallowmere: " << request.usageError << '\n';
        err.flush();
        return usage;
    }
    const QString notRunning = StringTable::localized(QStringLiteral("Tallowmere is not running."));
    if (!bus.isConnected()) {
        err << notRunning << '\n';
        err.flush();
        return unavailable;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(IntegrationBus::serviceName, IntegrationBus::objectPath,
                                                       request.interface, request.method);
    call.setArguments(request.arguments);
    // A search by meaning may wait for the query encoder to load.
    const QDBusMessage reply = bus.call(call, mode, 120'000);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        const QString name = reply.errorName();
        // These errors mean that nobody answers at the name or object, or that the bus tried to
        // start the application and it exited. The plain sentence is printed for them instead of
        // the bus's wording.
        const bool absent = name == u"org.freedesktop.DBus.Error.ServiceUnknown"
                            || name == u"org.freedesktop.DBus.Error.NameHasNoOwner"
                            || name == u"org.freedesktop.DBus.Error.UnknownObject"
                            || name == u"org.freedesktop.DBus.Error.UnknownInterface"
                            || name == u"org.freedesktop.DBus.Error.Spawn.ChildExited";
        // Here the error's own message is printed, but the exit status is still unavailable (69),
        // so a script can tell "try again later" from a refused request (1).
        const bool notReady = name == IntegrationBus::notReadyError || name == u"org.freedesktop.DBus.Error.NoReply"
                              || name == u"org.freedesktop.DBus.Error.Timeout";
        if (absent) err << notRunning << '\n';
        else err << reply.errorMessage() << '\n';
        err.flush();
        return absent || notReady ? unavailable : failed;
    }
    const QVariantList answer = reply.arguments();
    // A FindFiles answer holds the paths and then the sentence for the user. For any other method
    // only the first value is printed, as the sentence.
    if (request.method == u"FindFiles" && answer.size() == 2) {
        for (const QString& path : answer[0].toStringList()) {
            out << path;
            if (request.nulTerminated) out << QChar(0);
            else out << '\n';
        }
        // Flushed before the sentence is written, so that on a terminal showing both streams the
        // paths come first.
        out.flush();
        err << answer[1].toString() << '\n';
    } else if (!answer.isEmpty()) {
        err << answer[0].toString() << '\n';
    }
    err.flush();
    return done;
}

// Works on a copy of the request, whose placeholder texts are filled before run sends it. A Qt
// application object must exist before the clipboard is read, and a process can have only one, so
// its kind is chosen first.
int IntegrationCommandLine::main(int argc, char** argv, const Request& request) {
    Request filled = request;
    std::unique_ptr<QCoreApplication> application;
    if (filled.textFromSelection) {
        // The selection needs the window system; without one there is none.
        const bool display = qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY")
                             || qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
        // QGuiApplication ends the process when it can't reach a display, so it is made only when
        // the environment names one. Otherwise the core application below serves.
        if (display) {
            application = std::make_unique<QGuiApplication>(argc, argv);
            const QClipboard* clipboard = QGuiApplication::clipboard();
            if (clipboard && clipboard->supportsSelection())
                filled.arguments = {clipboard->text(QClipboard::Selection).left(BusArguments::maxText)};
        }
    }
    if (!application) application = std::make_unique<QCoreApplication>(argc, argv);
    // A UTF-8 character takes at most four bytes, so maxText * 4 bytes are enough for maxText
    // characters, and endless input can't fill the memory. The decoded text is then cut to the
    // exact limit.
    if (filled.textFromInput) {
        QFile input;
        if (input.open(stdin, QIODevice::ReadOnly))
            filled.arguments = {QString::fromUtf8(input.read(BusArguments::maxText * 4)).left(BusArguments::maxText)};
    }
    QTextStream out(stdout), err(stderr);
    return run(filled, QDBusConnection::sessionBus(), out, err);
}
