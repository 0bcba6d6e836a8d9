// `furrow organize-run PLAN.json`: carries out an organizer plan given as
// JSON ({"rootDirectory": path, "recipe": raw value, "actions": [action...]},
// each action in the organizer's action form) and prints the run's journal id
// and moves. Every file is checked against its scanned fingerprint first.
#include "Verb.h"
#include "LeftoverNotice.h"

#include "organize/OrganizerError.h"
#include "organize/SmartOrganizerEngine.h"

#include <QFile>
#include <QTextStream>
#include <nlohmann/json.hpp>

static VerbRegistration organizeRunVerb({
    QStringLiteral("organize-run"), QStringLiteral("PLAN.json"),
    QStringLiteral("carry out an organizer plan (JSON) and print the run's journal"),
    [](const QStringList& args) {
        if (args.size() != 1) {
            QTextStream(stderr) << "usage: furrow organize-run PLAN.json\n";
            return 2;
        }
        QFile file(args.first());
        if (!file.open(QIODevice::ReadOnly)) {
            QTextStream(stderr) << "furrow organize-run: cannot read " << args.first() << '\n';
            return 1;
        }
        const QByteArray bytes = file.readAll();
        OrganizerPlan plan;
        try {
            const auto json = nlohmann::json::parse(bytes.constBegin(), bytes.constEnd());
            plan.rootDirectory = QString::fromStdString(json.at("rootDirectory").get<std::string>());
            if (json.contains("recipe")) {
                const auto recipe = OrganizerRecipes::fromRawValue(QString::fromStdString(json.at("recipe").get<std::string>()));
                if (!recipe)
                    throw std::runtime_error("unknown recipe");
                plan.recipe = *recipe;
            }
            for (const auto& action : json.at("actions"))
                plan.actions.append(OrganizerAction::fromJson(action));
        } catch (const std::exception& error) {
            QTextStream(stderr) << "furrow organize-run: not a plan: " << error.what() << '\n';
            return 1;
        }
        settleInterruptedWork();
        const OrganizerJournalEntry journal = SmartOrganizerEngine::shared().execute(plan);
        QTextStream out(stdout);
        out << OrganizerJournalEntry::idText(journal.id) << '\n';
        for (const auto& pair : journal.movedPairs)
            out << pair.originalPath << " -> " << pair.currentPath << '\n';
        return 0;
    }});
