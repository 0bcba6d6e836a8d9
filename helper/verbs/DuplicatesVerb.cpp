// `furrow duplicates [--exact | --look-alike | --all] [--limit N] FOLDER...`:
// scans the folders for byte-identical files, for pictures that look alike,
// or for both joined as the application joins them, and prints the groups as
// JSON (an array of groups with their keeper and reclaimable bytes); progress
// lines go to standard error. The private collection is never scanned.
#include "Verb.h"
#include "LeftoverNotice.h"

#include "Platform/AppPaths.h"
#include "cleanup/DuplicateScanner.h"
#include "cleanup/FolderCandidates.h"
#include "extract/libraries/HeifReader.h"
#include "extract/libraries/PictureFile.h"
#include "Platform/PathText.h"
#include "Platform/TerminalText.h"
#include "Platform/JsonText.h"

#include <QTextStream>

namespace {

// Turns the command line into one or two scans over the same list of candidate files and prints
// the resulting groups as a single JSON array. The files are collected first; the exact scan takes
// that list whole, while the look-alike scan takes a shorter list of pictures with their
// dimensions filled in. Both scans give the same group type, so one function renders either result
// or the two combined. Counts and progress go to standard error, which leaves standard output with
// nothing but the JSON.
enum class Mode { exact, lookAlike, all };

nlohmann::json groupsJson(const std::vector<DuplicateGroup>& groups)
{
    // Made as an array from the start, so that a scan without groups prints [] and not null.
    auto array = nlohmann::json::array();
    for (const auto& group : groups) {
        auto object = group.toJson();
        // A group without a keeper gets no "keeper" value here, so readers of the JSON must not
        // count on one.
        if (const auto keeper = group.keeper())
            object["keeper"] = keeper->path.toStdString();
        object["reclaimableBytes"] = group.reclaimableBytes();
        array.push_back(std::move(object));
    }
    return array;
}

// The pictures the look-alike scan takes, with their stored dimensions (read
// from the header only) so the keeper rule can prefer the most pixels.
std::vector<DuplicateItem> pictures(const std::vector<DuplicateItem>& candidates, std::size_t limit)
{
    std::vector<DuplicateItem> result;
    for (const auto& candidate : candidates) {
        // The limit counts accepted pictures, not files looked at, and is tested before the next
        // header is opened. With a limit of 2 and candidates that are accepted, refused, accepted,
        // accepted, the loop stops at the fourth.
        if (result.size() >= limit)
            break;
        if (!DuplicateScanner::isLookAlikeCandidate(candidate))
            continue;
        auto item = candidate;
        QSize size;
        if (HeifReader::canRead(item.path)) {
            size = HeifReader::size(item.path).value_or(QSize());
        } else {
            const PictureFile file(item.path);
            if (file.isOpen())
                size = file.reader()->size();
        }
        // A default QSize is invalid, so a picture whose header can't be read still joins the
        // comparison, with the width and height it came with.
        if (size.isValid() && !size.isEmpty()) {
            item.width = size.width();
            item.height = size.height();
        }
        result.push_back(std::move(item));
    }
    return result;
}

int run(const QStringList& args)
{
    settleInterruptedWork();
    QTextStream err(stderr);
    const auto usage = [&] {
        err << "usage: furrow duplicates [--exact | --look-alike | --all] [--limit N] FOLDER...\n";
        return 2;
    };
    // The last mode option wins: "--all --exact" runs the exact scan alone.
    Mode mode = Mode::exact;
    std::size_t limit = DuplicateScanner::lookAlikeCandidateLimit;
    QStringList folders;
    for (int i = 0; i < args.size(); ++i) {
        const auto& arg = args[i];
        if (arg == QLatin1String("--exact")) {
            mode = Mode::exact;
        } else if (arg == QLatin1String("--look-alike")) {
            mode = Mode::lookAlike;
        } else if (arg == QLatin1String("--all")) {
            mode = Mode::all;
        } else if (arg == QLatin1String("--limit")) {
            bool ok = false;
            // The increment consumes the value, so it isn't taken for a folder. When --limit comes
            // last, nothing is parsed, ok stays false and the usage text follows.
            const auto value = i + 1 < args.size() ? args[++i].toLongLong(&ok) : 0;
            // Refusing values below 1 also keeps a negative number from turning into a huge
            // unsigned limit in the cast below.
            if (!ok || value < 1)
                return usage();
            limit = std::size_t(value);
        } else if (arg.startsWith(QLatin1String("--"))) {
            err << "furrow duplicates: unknown option " << TerminalText::printable(arg) << '\n';
            return 2;
        } else {
            folders.append(PathText::standardized(arg));
        }
    }
    if (folders.isEmpty())
        return usage();
    const auto candidates = FolderCandidates::collect(folders, AppPaths::privateCollection());
    err << "found " << candidates.size() << " files\n";
    err.flush();

    std::vector<DuplicateGroup> exact, lookAlike;
    if (mode != Mode::lookAlike) {
        std::int64_t lastPercent = -1;
        exact = DuplicateScanner::findExactDuplicates(
            candidates, nullptr, [&](std::int64_t done, std::int64_t total, std::int64_t bytes) {
                // Whole percents thin out the output: with 300 files, 3, 4 and 5 done all give 1,
                // and only the first of them prints a line. An empty total counts as 100, which
                // avoids a division by zero.
                const auto percent = total ? done * 100 / total : 100;
                if (percent == lastPercent)
                    return;
                lastPercent = percent;
                err << "hashed " << done << '/' << total << " files, " << bytes << " bytes\n";
                err.flush();
            });
    }
    if (mode != Mode::exact) {
        const auto items = pictures(candidates, limit);
        err << "comparing " << items.size() << " pictures\n";
        err.flush();
        DuplicateScanner::LookAlikeScan scan;
        std::int64_t lastPercent = -1;
        scan.progress = [&](std::int64_t done, std::int64_t total) {
            const auto percent = total ? done * 100 / total : 100;
            if (percent == lastPercent)
                return;
            lastPercent = percent;
            err << "looked at " << done << '/' << total << " pictures\n";
            err.flush();
        };
        lookAlike =
            DuplicateScanner::findPerceptualDuplicates(items, DuplicateScanner::lookAlikeDistanceThreshold, scan);
    }
    // Combining is reached only with --all, the one mode in which both scans above have run.
    const auto groups = mode == Mode::exact       ? exact
                        : mode == Mode::lookAlike ? lookAlike
                                                  : DuplicateScanner::combine(exact, lookAlike);
    QTextStream(stdout) << QString::fromStdString(JsonText::dump(groupsJson(groups), 2)) << '\n';
    return 0;
}

} // namespace

static VerbRegistration duplicatesVerb({QStringLiteral("duplicates"),
                                        QStringLiteral("[--exact | --look-alike | --all] [--limit N] FOLDER..."),
                                        QStringLiteral("find byte-identical files or look-alike pictures (JSON groups)"),
                                        run});
