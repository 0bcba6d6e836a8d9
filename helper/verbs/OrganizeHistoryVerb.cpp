// `furrow organize-history [--json]`: the organizer's past runs that can still
// be undone, newest first: id, time, root folder and number of moves.
#include "Verb.h"

#include "organize/SmartOrganizerEngine.h"
#include "Platform/TerminalText.h"

#include <QDateTime>
#include <QTextStream>
#include <nlohmann/json.hpp>

static VerbRegistration organizeHistoryVerb({
    QStringLiteral("organize-history"), QStringLiteral("[--json]"),
    QStringLiteral("list the organizer runs kept for undo, newest first"),
    [](const QStringList& args) {
        const bool json = args == QStringList{QStringLiteral("--json")};
        if (!args.isEmpty() && !json) {
            QTextStream(stderr) << "usage: furrow organize-history [--json]\n";
            return 2;
        }
        const auto journals = SmartOrganizerEngine::shared().recentJournals();
        QTextStream out(stdout);
        if (json) {
            auto list = nlohmann::json::array();
            for (const auto& journal : journals)
                list.push_back({{"id", OrganizerJournalEntry::idText(journal.id).toStdString()},
                                {"timestamp", journal.timestamp},
                                {"rootDirectoryPath", journal.rootDirectoryPath.toStdString()},
                                {"moves", journal.movedPairs.size()}});
            out << QString::fromStdString(list.dump()) << '\n';
            return 0;
        }
        for (const auto& journal : journals)
            out << OrganizerJournalEntry::idText(journal.id) << '\t'
                << QDateTime::fromMSecsSinceEpoch(qint64((journal.timestamp + 978307200.0) * 1000)).toString(Qt::ISODate)
                << '\t' << journal.movedPairs.size() << '\t' << TerminalText::printable(journal.rootDirectoryPath) << '\n';
        return 0;
    }});
