// `furrow verify-quote FILE QUOTE [--page N]`: whether a quoted passage occurs
// in a document (on page N), tolerating the usual misreadings of recognised
// text but never a changed number. Prints "verified" (status 0) or "not found"
// (status 1).
#include "Verb.h"

#include "documents/ForensicInspector.h"
#include "documents/ForensicVerifier.h"
#include "Platform/TerminalText.h"

#include <QFileInfo>
#include <QTextStream>

static VerbRegistration verifyQuoteVerb({
    QStringLiteral("verify-quote"), QStringLiteral("FILE QUOTE [--page N]"),
    QStringLiteral("check that a quoted passage occurs in a document (status 0) or not (status 1)"),
    [](const QStringList& args) {
        const auto usage = [] {
            QTextStream(stderr) << "usage: furrow verify-quote FILE QUOTE [--page N]\n";
            return 2;
        };
        QStringList positional;
        std::optional<std::int64_t> page;
        for (qsizetype i = 0; i < args.size(); ++i) {
            if (args[i] == QLatin1String("--page") && i + 1 < args.size()) {
                bool ok = false;
                page = args[++i].toLongLong(&ok);
                if (!ok) return usage();
            } else positional << args[i];
        }
        if (positional.size() != 2) return usage();
        if (!QFileInfo(positional[0]).isFile()) {
            QTextStream(stderr) << "furrow verify-quote: no file " << TerminalText::printable(positional[0]) << '\n';
            return 2;
        }
        const QUrl url = QUrl::fromLocalFile(QFileInfo(positional[0]).absoluteFilePath());
        const bool present = ForensicVerifier::isQuotePresent(positional[1], ForensicInspector::loadSegments(url), url, page);
        QTextStream(stdout) << (present ? "verified" : "not found") << '\n';
        return present ? 0 : 1;
    }});
