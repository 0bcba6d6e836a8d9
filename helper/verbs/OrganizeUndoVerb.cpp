// `furrow organize-undo ID`: moves an organizer run's files back as far as
// possible and names every file it left, with the reason. Exit status 0 when
// everything came back, 1 otherwise.
#include "Verb.h"
#include "LeftoverNotice.h"

#include "organize/SmartOrganizerEngine.h"
#include "Platform/TerminalText.h"

#include <QTextStream>

// Checks the id, settles interrupted work, warns if the run's journal is damaged, and then lets
// the shared engine undo it. Files that went back are listed on standard output, those left on
// standard error. A bad id ends with status 2 before anything is touched.
static VerbRegistration organizeUndoVerb({
    QStringLiteral("organize-undo"), QStringLiteral("ID"),
    QStringLiteral("undo an organizer run, naming each file that could not go back"),
    [](const QStringList& args) {
        // Text that is no UUID parses to the null id, so a wrong argument count and a malformed id
        // share one test.
        const QUuid id = args.size() == 1 ? QUuid::fromString(args.first()) : QUuid();
        if (id.isNull()) {
            QTextStream(stderr) << "usage: furrow organize-undo ID\n";
            return 2;
        }
        settleInterruptedWork();
        SmartOrganizerEngine& engine = SmartOrganizerEngine::shared();
        // This loop only warns; the undo below is called the same way for damaged and intact
        // journals.
        for (const auto& damaged : engine.damagedJournals())
            if (damaged.recovered.id == id)
                QTextStream(stderr) << "furrow: the journal of this run is damaged (kept at "
                                    << TerminalText::printable(damaged.keptAt) << "); undoing the "
                                    << damaged.recovered.movedPairs.size() << " moves that can be read from it\n";
        const OrganizerUndoResult result = engine.undo(id);
        QTextStream out(stdout);
        for (const auto& pair : result.restoredPairs)
            out << "restored\t" << TerminalText::printable(pair.currentPath) << " -> " << TerminalText::printable(pair.originalPath) << '\n';
        QTextStream err(stderr);
        // The two lists run in parallel: the reason at index i belongs to the failed pair at index
        // i.
        for (qsizetype i = 0; i < result.failedPairs.size(); ++i)
            err << "not restored\t" << TerminalText::printable(result.failedPairs[i].currentPath) << '\t'
                << TerminalText::printable(result.failureReasons[i]) << '\n';
        return result.isComplete() ? 0 : 1;
    }});
