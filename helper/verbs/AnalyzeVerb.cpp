// `furrow analyze FILE (--recipe NAME | --question TEXT) [--json]`: runs one
// of the rule-based recipes ("Action Items", "Key Terms & Risks", "Figures &
// Dates", "Table Extraction") or answers a question over a document's
// segments, with every cited line checked against the document; prints the
// answer, its citations and its badge.
#include "Verb.h"
#include "ForensicJson.h"

#include "documents/DeterministicExtractor.h"
#include "documents/ForensicInspector.h"
#include "Platform/TerminalText.h"
#include "Platform/JsonText.h"

#include <QFileInfo>
#include <QTextStream>

// Registers a verb whose handler turns its arguments into either a recipe or a question, loads the
// document's segments and hands them to DeterministicExtractor. Both routes give the same
// ForensicResult, so the printing below them is shared: indented JSON, or the synthesis, the badge
// and one line per citation. The exit status is 2 for arguments that don't fit, 1 when the file
// isn't there and 0 once a result is printed, whether or not its citations were verified.
static VerbRegistration analyzeVerb({
    QStringLiteral("analyze"), QStringLiteral("FILE (--recipe NAME | --question TEXT) [--json]"),
    QStringLiteral("rule-based extraction from a document, every quoted line verified against it"),
    [](const QStringList& args) {
        const auto usage = [] {
            QTextStream(stderr) << "usage: furrow analyze FILE (--recipe NAME | --question TEXT) [--json]\n"
                                   "recipes: \"Action Items\", \"Key Terms & Risks\", \"Figures & Dates\", \"Table Extraction\"\n";
            return 2;
        };
        QString file;
        std::optional<QString> recipe, question;
        bool json = false;
        for (qsizetype i = 0; i < args.size(); ++i) {
            // The value is taken as it stands, even if it begins with two dashes. A "--recipe" in
            // last place has no value, matches no later branch and ends in the usage text.
            if (args[i] == QLatin1String("--recipe") && i + 1 < args.size()) recipe = args[++i];
            else if (args[i] == QLatin1String("--question") && i + 1 < args.size()) question = args[++i];
            else if (args[i] == QLatin1String("--json")) json = true;
            else if (!args[i].startsWith(QLatin1String("--")) && file.isEmpty()) file = args[i];
            else return usage();
        }
        // The two has_value() results are equal when both options were given or neither was;
        // exactly one is required.
        if (file.isEmpty() || recipe.has_value() == question.has_value()) return usage();
        std::optional<ForensicRecipe> chosen;
        // Assigns and tests in one step: an unknown recipe name leaves chosen empty and is
        // refused. With a question, chosen stays empty, and that selects query() below.
        if (recipe && !(chosen = ForensicRecipes::fromRawValue(*recipe))) return usage();
        if (!QFileInfo(file).isFile()) {
            QTextStream(stderr) << "furrow analyze: no file " << file << '\n';
            return 1;
        }
        const QList<DocumentSegment> segments = ForensicInspector::loadSegments(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
        const ForensicResult result = chosen ? DeterministicExtractor::extract(*chosen, segments)
                                             : DeterministicExtractor::query(*question, segments);
        QTextStream out(stdout);
        if (json) {
            out << QString::fromStdString(JsonText::dump(forensicJson(result), 2)) << '\n';
            return 0;
        }
        out << TerminalText::printable(result.synthesis, true) << "\n\n[" << result.status.badgeLabel() << "]";
        if (result.status.kind == ForensicStatus::Case::partialScanWarning) out << ' ' << TerminalText::printable(result.status.details);
        out << '\n';
        // Only the first line of a quote is shown, so each citation keeps to one line: a quote of
        // "Total", a line break and "40" prints as "Total".
        for (const ForensicCitation& c : result.citations)
            out << (c.isVerified ? "  verified   " : "  unverified ") << TerminalText::printable(c.displayCitation()) << ": "
                << TerminalText::printable(c.quote.section('\n', 0, 0)) << '\n';
        return 0;
    }});
