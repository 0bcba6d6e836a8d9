// `furrow snapshots [--json]` lists the safety snapshots that an interrupted
// operation left (each the file as it was before the change); `furrow
// snapshots restore ID` puts one back at its file's place and removes it (the
// version it replaces goes to the Trash, and the verb says where);
// `furrow snapshots discard ID` removes one. Nothing is removed unasked,
// except by the start-up sweep after the retention period while the file
// itself still exists.
#include "Verb.h"

#include "LeftoverNotice.h"
#include "Platform/TerminalText.h"
#include "cleanup/SafetySnapshot.h"
#include "Platform/JsonText.h"

#include <QDateTime>
#include <QTextStream>
#include <nlohmann/json.hpp>

namespace {

QString idText(const QUuid& id) {
    return id.toString(QUuid::WithoutBraces);
}

int list(bool json) {
    const auto leftovers = APFSCloner::leftoverSnapshots();
    QTextStream out(stdout);
    if (json) {
        auto array = nlohmann::json::array();
        for (const auto& leftover : leftovers)
            array.push_back({{"id", idText(leftover.record.id).toStdString()},
                             {"original", leftover.record.originalURL.toStdString()},
                             {"snapshot", leftover.record.snapshotURL.toStdString()},
                             {"byteSize", leftover.record.byteSize},
                             {"taken", leftover.record.timestamp},
                             {"originalExists", leftover.originalExists}});
        out << QString::fromStdString(JsonText::dump(array)) << '\n';
        return 0;
    }
    for (const auto& leftover : leftovers) {
        const QString taken =
            QDateTime::fromMSecsSinceEpoch(qint64(leftover.record.timestamp * 1000)).toString(Qt::ISODate);
        out << idText(leftover.record.id) << '\t' << taken << '\t' << leftover.record.byteSize << " bytes\t"
            << TerminalText::printable(leftover.record.originalURL)
            << (leftover.originalExists ? "" : "\t(file gone: this may be its only copy)") << '\n';
    }
    return 0;
}

// The file a leftover snapshot belongs to, or empty for an unknown id.
QString originalOf(const QUuid& id) {
    for (const auto& leftover : APFSCloner::leftoverSnapshots())
        if (leftover.record.id == id) return leftover.record.originalURL;
    return {};
}

int run(const QStringList& args) {
    QTextStream err(stderr);
    const auto usage = [&] {
        err << "usage: furrow snapshots [--json] | furrow snapshots (restore | discard) ID\n";
        return 2;
    };
    settleInterruptedWork();
    if (args.isEmpty() || (args.size() == 1 && args.first() == QLatin1String("--json")))
        return list(!args.isEmpty());
    if (args.size() != 2) return usage();
    const QUuid id = QUuid::fromString(args[1]);
    if (id.isNull()) return usage();
    try {
        if (args[0] == QLatin1String("restore")) {
            const QString original = originalOf(id);
            const std::optional<QString> kept = APFSCloner::restoreLeftoverSnapshot(id);
            QTextStream out(stdout);
            out << "restored " << TerminalText::printable(original) << '\n';
            if (kept)
                out << "the version it replaced is in the Trash: " << TerminalText::printable(*kept) << '\n';
        } else if (args[0] == QLatin1String("discard")) {
            APFSCloner::discardLeftoverSnapshot(id);
        } else {
            return usage();
        }
    } catch (const TallowmereError& error) {
        err << "furrow snapshots: " << TerminalText::printable(error.message()) << '\n';
        return 1;
    }
    return 0;
}

} // namespace

static VerbRegistration snapshotsVerb({QStringLiteral("snapshots"),
                                       QStringLiteral("[--json] | (restore | discard) ID"),
                                       QStringLiteral("list, restore or discard the safety snapshots an interrupted "
                                                      "operation left"),
                                       run});
