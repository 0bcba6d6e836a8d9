// `furrow consolidate KEEPER DUPLICATE`: turns a byte-identical duplicate into
// a copy-on-write clone of the keeper (same volume, a file system with
// reflinks such as btrfs or XFS), keeping the duplicate's name, date, mode and
// user attributes; prints the reclaimed bytes as JSON. Refuses ("unsupported")
// where the file system cannot clone.
#include "Verb.h"
#include "LeftoverNotice.h"

#include "cleanup/APFSCloner.h"
#include "Platform/PathText.h"
#include "Platform/TerminalText.h"
#include "Platform/JsonText.h"

#include <QTextStream>
#include <nlohmann/json.hpp>

namespace {

int run(const QStringList& args)
{
    settleInterruptedWork();
    if (args.size() != 2) {
        QTextStream(stderr) << "usage: furrow consolidate KEEPER DUPLICATE\n";
        return 2;
    }
    try {
        const auto record = APFSCloner::consolidate(PathText::standardized(args[0]), PathText::standardized(args[1]));
        const nlohmann::ordered_json json{{"id", record.id.toString(QUuid::WithoutBraces).toStdString()},
                                          {"keeper", record.keeperPath.toStdString()},
                                          {"duplicate", record.duplicatePath.toStdString()},
                                          {"reclaimedBytes", record.reclaimedBytes},
                                          {"creationDateChecked", record.creationDateChecked}};
        QTextStream(stdout) << QString::fromStdString(JsonText::dump(json)) << '\n';
        return 0;
    } catch (const APFSClonerError& error) {
        QTextStream(stderr) << "furrow consolidate: "
                            << (error.errorCase() == APFSClonerError::Case::syscallFailed ? "unsupported: " : "")
                            << TerminalText::printable(error.message(), true) << '\n';
    } catch (const TallowmereError& error) {
        QTextStream(stderr) << "furrow consolidate: " << TerminalText::printable(error.message(), true) << '\n';
    }
    return 1;
}

} // namespace

static VerbRegistration consolidateVerb({QStringLiteral("consolidate"), QStringLiteral("KEEPER DUPLICATE"),
                                         QStringLiteral("turn a duplicate into a copy-on-write clone of the keeper"),
                                         run});
