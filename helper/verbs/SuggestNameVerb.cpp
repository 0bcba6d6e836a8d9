// `furrow suggest-name FILE [--json]`: names for a file read from its
// contents (the headline of a PDF's text layer, else the recognised text of
// the picture or the PDF's first page), best first: one "score<TAB>name"
// line each, or with --json an array of {"baseName", "fullName", "score",
// "sourceBox": {"x", "y", "width", "height"}} (box normalised, origin lower
// left). Status 1 when nothing readable gives a name. Changes nothing.
#include "Verb.h"

#include "organize/SmartRenameHelper.h"
#include "Platform/TerminalText.h"
#include "Platform/JsonText.h"

#include <QFileInfo>
#include <QTextStream>
#include <nlohmann/json.hpp>

static VerbRegistration suggestNameVerb({
    QStringLiteral("suggest-name"), QStringLiteral("FILE [--json]"),
    QStringLiteral("suggest names for a picture or PDF from the text in it, best first"),
    [](const QStringList& args) {
        const bool json = args.size() == 2 && args[1] == QStringLiteral("--json");
        if (args.size() != 1 && !json) {
            QTextStream(stderr) << "usage: furrow suggest-name FILE [--json]\n";
            return 2;
        }
        const QFileInfo file(args[0]);
        if (!file.isFile()) {
            QTextStream(stderr) << "furrow suggest-name: no such file: " << TerminalText::printable(args[0]) << '\n';
            return 1;
        }
        const auto candidates = SmartRenameHelper::suggestCandidates(file.absoluteFilePath());
        QTextStream out(stdout);
        if (json) {
            auto list = nlohmann::ordered_json::array();
            for (const auto& candidate : candidates)
                list.push_back({{"baseName", candidate.baseName.toStdString()},
                                {"fullName", candidate.fullName.toStdString()},
                                {"score", candidate.score},
                                {"sourceBox",
                                 {{"x", candidate.sourceBox.x()},
                                  {"y", candidate.sourceBox.y()},
                                  {"width", candidate.sourceBox.width()},
                                  {"height", candidate.sourceBox.height()}}}});
            out << QString::fromStdString(JsonText::dump(list, 2)) << '\n';
        } else {
            for (const auto& candidate : candidates)
                out << QString::number(candidate.score, 'f', 2) << '\t' << TerminalText::printable(candidate.fullName) << '\n';
        }
        if (candidates.isEmpty()) {
            QTextStream(stderr) << "furrow suggest-name: no readable text gives a name\n";
            return 1;
        }
        return 0;
    }});
