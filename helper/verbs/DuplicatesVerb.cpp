// `furrow duplicates [--exact] FOLDER...`: scans the folders for byte-identical
// files and prints the groups as JSON (an array of groups with their keeper
// and reclaimable bytes), largest reclaimable bytes first; progress lines go
// to standard error. The private collection is never scanned.
#include "Verb.h"

#include "Platform/AppPaths.h"
#include "cleanup/DuplicateScanner.h"
#include "cleanup/FolderCandidates.h"

#include <QTextStream>

namespace {

nlohmann::json groupsJson(const std::vector<DuplicateGroup>& groups)
{
    auto array = nlohmann::json::array();
    for (const auto& group : groups) {
        auto object = group.toJson();
        if (const auto keeper = group.keeper())
            object["keeper"] = keeper->path.toStdString();
        object["reclaimableBytes"] = group.reclaimableBytes();
        array.push_back(std::move(object));
    }
    return array;
}

int run(const QStringList& args)
{
    QStringList folders;
    for (const auto& arg : args) {
        if (arg == QLatin1String("--exact"))
            continue;
        if (arg.startsWith(QLatin1String("--"))) {
            QTextStream(stderr) << "furrow duplicates: unknown option " << arg << '\n';
            return 2;
        }
        folders.append(arg);
    }
    if (folders.isEmpty()) {
        QTextStream(stderr) << "usage: furrow duplicates [--exact] FOLDER...\n";
        return 2;
    }
    QTextStream err(stderr);
    const auto candidates = FolderCandidates::collect(folders, AppPaths::privateCollection());
    err << "found " << candidates.size() << " files\n";
    err.flush();
    std::int64_t lastPercent = -1;
    const auto groups = DuplicateScanner::findExactDuplicates(
        candidates, nullptr, [&](std::int64_t done, std::int64_t total, std::int64_t bytes) {
            const auto percent = total ? done * 100 / total : 100;
            if (percent == lastPercent)
                return;
            lastPercent = percent;
            err << "hashed " << done << '/' << total << " files, " << bytes << " bytes\n";
            err.flush();
        });
    QTextStream(stdout) << QString::fromStdString(groupsJson(groups).dump(2)) << '\n';
    return 0;
}

} // namespace

static VerbRegistration duplicatesVerb({QStringLiteral("duplicates"), QStringLiteral("[--exact] FOLDER..."),
                                        QStringLiteral("find byte-identical files below folders (JSON groups)"),
                                        run});
