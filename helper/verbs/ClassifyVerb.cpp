// `furrow classify <path>...`: the verdict of the folder and file rules on
// each path, for the main index or (with --code) the code index. Files get
// "index <kind>", "skip" with the reason, or "ignore"; folders get "walk" or
// "skip" with the reason. --json prints one JSON object per path.
#include "Verb.h"

#include "Platform/TerminalText.h"

#include "Platform/AppPaths.h"
#include "Platform/FileSystem.h"
#include "index/FolderSelection.h"
#include "index/Rules.h"
#include "Platform/PathText.h"
#include "Platform/JsonText.h"

#include <QTextStream>
#include <nlohmann/json.hpp>

using TerminalText::printable;

namespace {

struct Verdict {
    QString verdict;
    std::optional<QString> kind;
    std::optional<QString> reason;
};

Verdict judge(const QString& path, bool code, const IndexOptions& options) {
    // The crawl never enters what is hidden, whatever the other rules say.
    if (auto reason = Rules::hiddenReason(path)) return {QStringLiteral("skip"), std::nullopt, reason};
    if (FileSystem::isDirectory(path)) {
        std::optional<QString> reason = code ? Rules::codeSkipReason(path) : std::nullopt;
        if (!reason) reason = Rules::skipReason(path, AppPaths::home(), options.excludedFolders);
        if (reason) return {QStringLiteral("skip"), std::nullopt, reason};
        return {QStringLiteral("walk"), std::nullopt, std::nullopt};
    }
    // The crawl reads regular files only; a pipe or a link is never opened,
    // whatever its name says.
    if (auto reason = Rules::specialEntryReason(path)) return {QStringLiteral("skip"), std::nullopt, reason};
    // Inside a code project the crawl keeps screenshots only.
    const bool inProject = !code && Rules::codeProjectAbove(path, AppPaths::home());
    const QString projectReason = QStringLiteral("inside a code project");
    if (inProject && !Rules::imageExtensions().contains(PathText::typeExtensionOf(path)))
        return {QStringLiteral("skip"), std::nullopt, projectReason};
    const Classification verdict =
        code ? Rules::classifyCode(path, options) : Rules::classify(path, Rules::contentType(path), options);
    if (inProject && verdict.isIndex() && verdict.kind() != FileKind::screenshot)
        return {QStringLiteral("skip"), std::nullopt, projectReason};
    switch (verdict.verdict()) {
    case Classification::Case::index: return {QStringLiteral("index"), toText(*verdict.kind()), std::nullopt};
    case Classification::Case::skip: return {QStringLiteral("skip"), std::nullopt, verdict.reason()};
    case Classification::Case::ignore: break;
    }
    return {QStringLiteral("ignore"), std::nullopt, std::nullopt};
}

int run(const QStringList& args) {
    bool code = false, json = false;
    IndexOptions options;
    QStringList paths;
    for (const QString& arg : args) {
        if (arg == QLatin1String("--code")) code = true;
        else if (arg == QLatin1String("--include-code")) options.includeCode = true;
        else if (arg == QLatin1String("--json")) json = true;
        else if (arg.startsWith(QLatin1String("--"))) {
            QTextStream(stderr) << "furrow classify: unknown option " << arg << '\n';
            return 2;
        } else paths.append(arg);
    }
    if (paths.isEmpty()) {
        QTextStream(stderr) << "usage: furrow classify [--code] [--include-code] [--json] <path>...\n";
        return 2;
    }
    QTextStream out(stdout);
    for (const QString& typed : paths) {
        // Judged as the crawl sees it: absolute, with "." and ".." removed and
        // links resolved; the name keeps every character it was given (a
        // trailing space makes it another file).
        const QString path = FolderSelection::realPath(PathText::standardized(typed));
        const Verdict verdict = judge(path, code, options);
        if (json) {
            nlohmann::ordered_json object{{"path", path.toStdString()}, {"verdict", verdict.verdict.toStdString()}};
            if (verdict.kind) object["kind"] = verdict.kind->toStdString();
            if (verdict.reason) object["reason"] = verdict.reason->toStdString();
            out << QString::fromStdString(JsonText::dump(object)) << '\n';
        } else {
            out << printable(path) << '\t' << verdict.verdict;
            if (verdict.kind) out << ' ' << printable(*verdict.kind);
            if (verdict.reason) out << " (" << printable(*verdict.reason) << ')';
            out << '\n';
        }
    }
    return 0;
}

} // namespace

static VerbRegistration classifyVerb({QStringLiteral("classify"),
                                      QStringLiteral("[--code] [--include-code] [--json] <path>..."),
                                      QStringLiteral("tell whether the crawl indexes, skips (and why) or ignores a path"),
                                      run});
