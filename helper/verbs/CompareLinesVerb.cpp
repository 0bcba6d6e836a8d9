// `furrow compare-lines FILE_A FILE_B [--json]`: compares two documents line
// by line as sets of lines (PDFs by their pages' text, pictures by recognised
// text): the summary, then the removed and added lines (at most 30).
#include "Verb.h"

#include "documents/DocumentDiffEngine.h"
#include "Platform/TerminalText.h"
#include "Platform/JsonText.h"

#include <QFileInfo>
#include <QTextStream>
#include <nlohmann/json.hpp>

// Registers a verb that hands two files to DocumentDiffEngine and prints its result as text or as
// JSON. Both forms come from the same result; the text shows the summary and the sections, while
// the JSON also carries the counts and the similarity score. A wrong number of files gives status
// 2, and a finished comparison gives 0 however much the documents differ.
static VerbRegistration compareLinesVerb({
    QStringLiteral("compare-lines"), QStringLiteral("FILE_A FILE_B [--json]"),
    QStringLiteral("compare two documents by their lines: summary, similarity, removed and added lines"),
    [](const QStringList& args) {
        QStringList files = args;
        // Taking the option out of the list lets it stand anywhere: "a --json b" leaves a and b.
        // The number of removals tells whether it was given.
        const bool json = files.removeAll(QStringLiteral("--json")) > 0;
        if (files.size() != 2) {
            QTextStream(stderr) << "usage: furrow compare-lines FILE_A FILE_B [--json]\n";
            return 2;
        }
        DocumentDiffResult result = DocumentDiffEngine::compare(QUrl::fromLocalFile(QFileInfo(files[0]).absoluteFilePath()),
                                                                QUrl::fromLocalFile(QFileInfo(files[1]).absoluteFilePath()));
        QTextStream out(stdout);
        if (!json) {
            out << TerminalText::printable(result.summary) << '\n';
            // A section that isn't a removal gets "+". The text comes from textA if there is one,
            // else from textB, else the line is empty after its index.
            for (const DiffSection& s : result.sections)
                out << (s.type == DiffSection::ChangeType::removed ? "- " : "+ ") << s.lineIndex << ": "
                    << TerminalText::printable(s.textA.value_or(s.textB.value_or(QString()))) << '\n';
            return 0;
        }
        // Made an array explicitly, because a default json value is null and documents without
        // differences would then print null instead of [].
        nlohmann::json sections = nlohmann::json::array();
        for (const DiffSection& s : result.sections) {
            nlohmann::json section{{"type", DiffSection::rawValue(s.type).toStdString()}, {"lineIndex", s.lineIndex}};
            // A side without text has its key left out rather than set to null, so readers must
            // test for the key.
            if (s.textA) section["textA"] = s.textA->toStdString();
            if (s.textB) section["textB"] = s.textB->toStdString();
            sections.push_back(section);
        }
        out << QString::fromStdString(JsonText::dump(nlohmann::json{{"summary", result.summary.toStdString()},
                                                     {"addedCount", result.addedCount},
                                                     {"removedCount", result.removedCount},
                                                     {"identicalCount", result.identicalCount},
                                                     {"similarityScore", result.similarityScore},
                                                     {"sections", sections}},
                                                     2))
            << '\n';
        return 0;
    }});
