// `furrow organize-scan FOLDER [--recipe NAME]`: scans the loose files of a
// folder under one of the organizer's recipes (default "Tidy by Category")
// and prints the plan as JSON: "id", "rootDirectory", "recipe", "actions"
// (each in the organizer's action form, with fingerprints), "ambiguousSidecars"
// ("stem", "sidecarURLs", "candidateAssetURLs") and "skipped" ("url",
// "reason" as its number). `furrow organize-run` carries out what it prints.
// Only reads the disk.
#include "Verb.h"

#include "organize/SmartOrganizerScanner.h"
#include "Platform/PathText.h"
#include "Platform/JsonText.h"

#include <QDir>
#include <QTextStream>
#include <QUrl>
#include <nlohmann/json.hpp>

namespace {

std::string fileURL(const QString& path) { return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded).toStdString(); }

nlohmann::ordered_json urls(const QStringList& paths) {
    auto list = nlohmann::ordered_json::array();
    for (const QString& path : paths)
        list.push_back(fileURL(path));
    return list;
}

nlohmann::ordered_json planJson(const OrganizerPlan& plan) {
    nlohmann::ordered_json json;
    json["id"] = plan.id.toString(QUuid::WithoutBraces).toUpper().toStdString();
    json["rootDirectory"] = plan.rootDirectory.toStdString();
    json["recipe"] = OrganizerRecipes::rawValue(plan.recipe).toStdString();
    auto actions = nlohmann::ordered_json::array();
    for (const OrganizerAction& action : plan.actions)
        actions.push_back(action.toJson());
    json["actions"] = actions;
    auto groups = nlohmann::ordered_json::array();
    for (const AmbiguousSidecarGroup& group : plan.ambiguousSidecars)
        groups.push_back({{"stem", group.stem.toStdString()},
                          {"sidecarURLs", urls(group.sidecarURLs)},
                          {"candidateAssetURLs", urls(group.candidateAssetURLs)}});
    json["ambiguousSidecars"] = groups;
    auto skipped = nlohmann::ordered_json::array();
    for (const OrganizerSkippedItem& item : plan.skipped)
        skipped.push_back({{"url", fileURL(item.url)}, {"reason", int(item.reason)}});
    json["skipped"] = skipped;
    return json;
}

} // namespace

static VerbRegistration organizeScanVerb({
    QStringLiteral("organize-scan"), QStringLiteral("FOLDER [--recipe NAME]"),
    QStringLiteral("plan how the organizer would sort a folder's loose files and print the plan as JSON"),
    [](const QStringList& args) {
        QString folder;
        OrganizerRecipe recipe = OrganizerRecipe::categoryTidy;
        for (qsizetype i = 0; i < args.size(); ++i) {
            if (args[i] == QStringLiteral("--recipe") && i + 1 < args.size()) {
                const auto named = OrganizerRecipes::fromRawValue(args[++i]);
                if (!named) {
                    QTextStream err(stderr);
                    err << "furrow organize-scan: unknown recipe; one of:\n";
                    for (OrganizerRecipe each : OrganizerRecipes::allCases)
                        err << "  " << OrganizerRecipes::rawValue(each) << '\n';
                    return 2;
                }
                recipe = *named;
            } else if (folder.isEmpty() && !args[i].startsWith(QStringLiteral("--"))) {
                folder = PathText::standardized(args[i]);
            } else {
                folder.clear();
                break;
            }
        }
        if (folder.isEmpty()) {
            QTextStream(stderr) << "usage: furrow organize-scan FOLDER [--recipe NAME]\n";
            return 2;
        }
        // The timeline recipes read the dates files carry (Exif, media and
        // PDF headers): furrow-core, which links no field library, leaves
        // such a scan to furrow-verbs.
        if (SmartOrganizerScanner::readsFileDates(recipe))
            if (const auto status = handToFurrowVerbs())
                return *status;
        const OrganizerPlan plan = SmartOrganizerScanner().scan(folder, recipe);
        QTextStream(stdout) << QString::fromStdString(JsonText::dump(planJson(plan), 2)) << '\n';
        return 0;
    }});
