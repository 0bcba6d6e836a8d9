// `furrow organize-history [--json]`: the organizer's past runs that can still
// be undone, newest first: id, time, root folder and number of moves. Runs
// whose journal is damaged follow, each with the copy kept aside and every
// move that could still be read from it (organize-undo puts those back).
#include "Verb.h"

#include "organize/SmartOrganizerEngine.h"
#include "Platform/TerminalText.h"
#include "Platform/JsonText.h"

#include <QDateTime>
#include <QTextStream>
#include <nlohmann/json.hpp>

// Prints two groups in a fixed order: the intact journals, then the damaged ones. Both lists are
// fetched from the shared engine before the output form is chosen, so the JSON and the table
// describe the same runs. Nothing is undone here; the ids printed are what `organize-undo` takes.
static VerbRegistration organizeHistoryVerb({
    QStringLiteral("organize-history"), QStringLiteral("[--json]"),
    QStringLiteral("list the organizer runs kept for undo, newest first"),
    [](const QStringList& args) {
        // The whole argument list is compared, so `--json` counts only when it stands alone; given
        // twice, or beside another word, it ends in the usage text and status 2.
        const bool json = args == QStringList{QStringLiteral("--json")};
        if (!args.isEmpty() && !json) {
            QTextStream(stderr) << "usage: furrow organize-history [--json]\n";
            return 2;
        }
        SmartOrganizerEngine& engine = SmartOrganizerEngine::shared();
        const auto damaged = engine.damagedJournals();
        const auto journals = engine.recentJournals();
        QTextStream out(stdout);
        if (json) {
            auto list = nlohmann::json::array();
            for (const auto& journal : journals)
                list.push_back({{"id", OrganizerJournalEntry::idText(journal.id).toStdString()},
                                {"timestamp", journal.timestamp},
                                {"rootDirectoryPath", journal.rootDirectoryPath.toStdString()},
                                {"moves", journal.movedPairs.size()}});
            // Damaged runs go into the same array as the intact ones. A reader tells them apart by
            // the "damaged" key, which intact entries lack, as they lack "keptAt" and
            // "movedPairs".
            for (const auto& journal : damaged) {
                auto pairs = nlohmann::json::array();
                for (const auto& pair : journal.recovered.movedPairs)
                    pairs.push_back({{"originalPath", pair.originalPath.toStdString()},
                                     {"currentPath", pair.currentPath.toStdString()}});
                list.push_back({{"id", OrganizerJournalEntry::idText(journal.recovered.id).toStdString()},
                                {"timestamp", journal.recovered.timestamp},
                                {"rootDirectoryPath", journal.recovered.rootDirectoryPath.toStdString()},
                                {"moves", journal.recovered.movedPairs.size()},
                                {"damaged", true},
                                {"keptAt", journal.keptAt.toStdString()},
                                {"movedPairs", pairs}});
            }
            out << QString::fromStdString(JsonText::dump(list)) << '\n';
            return 0;
        }
        const auto when = [](double timestamp) {
            // Journal times count seconds from the start of 2001 UTC, and 978307200 is the number
            // of seconds from 1970 to then. A timestamp of 86400 becomes 978393600 seconds,
            // midnight UTC on 2 January 2001, and is printed in local time. Zero or a negative
            // value counts as no time known.
            return timestamp > 0 ? QDateTime::fromMSecsSinceEpoch(qint64((timestamp + 978307200.0) * 1000)).toString(Qt::ISODate)
                                 : QStringLiteral("unknown time");
        };
        for (const auto& journal : journals)
            out << OrganizerJournalEntry::idText(journal.id) << '\t' << when(journal.timestamp) << '\t'
                << journal.movedPairs.size() << '\t' << TerminalText::printable(journal.rootDirectoryPath) << '\n';
        for (const auto& journal : damaged) {
            const QString id = OrganizerJournalEntry::idText(journal.recovered.id);
            // The row has the same four tab-separated columns as an intact run, with the damage
            // mark as a fifth. The explanation goes to standard error, so piped output keeps one
            // row per run.
            out << id << '\t' << when(journal.recovered.timestamp) << '\t' << journal.recovered.movedPairs.size() << '\t'
                << TerminalText::printable(journal.recovered.rootDirectoryPath) << "\t(journal damaged)\n";
            QTextStream err(stderr);
            err << "furrow: the journal of run " << id << " is damaged; it is kept at "
                << TerminalText::printable(journal.keptAt) << '\n';
            // With no readable move there is nothing to offer for undo, so the hint is left out
            // and the loop goes on to the next damaged run.
            if (journal.recovered.movedPairs.isEmpty()) {
                err << "furrow: no move can be read from it\n";
                continue;
            }
            err << "furrow: it names " << journal.recovered.movedPairs.size()
                << " moves, which `furrow organize-undo " << id << "` puts back:\n";
            for (const auto& pair : journal.recovered.movedPairs)
                err << "  " << TerminalText::printable(pair.currentPath) << " (from "
                    << TerminalText::printable(pair.originalPath) << ")\n";
        }
        return 0;
    }});
