// `furrow table FILE [--page N] [--markdown | --json]`: reads a table out of
// a picture or a PDF page by text recognition and prints it as tab-separated
// text (the default), Markdown, or JSON with the rows and both texts.
#include "Verb.h"

#include "documents/TableExtractor.h"
#include "Platform/TerminalText.h"
#include "Platform/JsonText.h"

#include <QFileInfo>
#include <QTextStream>
#include <nlohmann/json.hpp>

static VerbRegistration tableVerb({
    QStringLiteral("table"), QStringLiteral("FILE [--page N] [--markdown | --json]"),
    QStringLiteral("read a table from a picture or a PDF page (1-based) and print it as TSV, Markdown or JSON"),
    [](const QStringList& args) {
        const auto usage = [] {
            QTextStream(stderr) << "usage: furrow table FILE [--page N] [--markdown | --json]\n";
            return 2;
        };
        QString file, form = QStringLiteral("tsv");
        int page = 1;
        for (qsizetype i = 0; i < args.size(); ++i) {
            if (args[i] == QLatin1String("--page") && i + 1 < args.size()) {
                bool ok = false;
                page = args[++i].toInt(&ok);
                if (!ok) return usage();
            } else if (args[i] == QLatin1String("--markdown")) form = QStringLiteral("markdown");
            else if (args[i] == QLatin1String("--json")) form = QStringLiteral("json");
            else if (!args[i].startsWith(QLatin1String("--")) && file.isEmpty()) file = args[i];
            else return usage();
        }
        if (file.isEmpty()) return usage();
        if (!QFileInfo(file).isFile()) {
            QTextStream(stderr) << "furrow table: no file " << TerminalText::printable(file) << '\n';
            return 1;
        }
        const auto table = TableExtractor::extractTable(QFileInfo(file).absoluteFilePath(), page - 1);
        if (!table) {
            QTextStream(stderr) << "furrow table: no table found in " << TerminalText::printable(file) << '\n';
            return 1;
        }
        QTextStream out(stdout);
        // Recognised text is outside text: each cell is made printable, so
        // the tabs and line breaks left are the table's own.
        QList<QStringList> printableRows;
        for (const QStringList& row : table->rows) {
            QStringList cells;
            for (const QString& cell : row) cells << TerminalText::printable(cell);
            printableRows << cells;
        }
        if (form == QLatin1String("tsv")) out << TableExtractor::tsv(printableRows) << '\n';
        else if (form == QLatin1String("markdown")) out << TableExtractor::markdown(printableRows) << '\n';
        else {
            nlohmann::json rows = nlohmann::json::array();
            for (const QStringList& row : table->rows) {
                nlohmann::json cells = nlohmann::json::array();
                for (const QString& cell : row) cells.push_back(cell.toStdString());
                rows.push_back(cells);
            }
            out << QString::fromStdString(JsonText::dump(
                       nlohmann::json{{"rows", rows}, {"tsv", table->tsv.toStdString()}, {"markdown", table->markdown.toStdString()}},
                       2))
                << '\n';
        }
        return 0;
    }});
