// `furrow organize-undo ID`: moves an organizer run's files back as far as
// possible and names every file it left, with the reason. Exit status 0 when
// everything came back, 1 otherwise.
#include "Verb.h"
#include "LeftoverNotice.h"

#include "organize/SmartOrganizerEngine.h"

#include <QTextStream>

static VerbRegistration organizeUndoVerb({
    QStringLiteral("organize-undo"), QStringLiteral("ID"),
    QStringLiteral("undo an organizer run, naming each file that could not go back"),
    [](const QStringList& args) {
        const QUuid id = args.size() == 1 ? QUuid::fromString(args.first()) : QUuid();
        if (id.isNull()) {
            QTextStream(stderr) << "usage: furrow organize-undo ID\n";
            return 2;
        }
        settleInterruptedWork();
        const OrganizerUndoResult result = SmartOrganizerEngine::shared().undo(id);
        QTextStream out(stdout);
        for (const auto& pair : result.restoredPairs)
            out << "restored\t" << pair.currentPath << " -> " << pair.originalPath << '\n';
        QTextStream err(stderr);
        for (qsizetype i = 0; i < result.failedPairs.size(); ++i)
            err << "not restored\t" << result.failedPairs[i].currentPath << '\t' << result.failureReasons[i] << '\n';
        return result.isComplete() ? 0 : 1;
    }});
