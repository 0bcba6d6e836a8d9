// `furrow tag-find NAME [--in FOLDER] [--limit N] [--max-entries N] [--json]`:
// lists the files under a folder (the home folder by default) that carry a
// tag, with the same bounded walk the browsing window uses, and says so when
// the walk stopped at its budget before it had seen every entry.
#include "Verb.h"

#include "Platform/TerminalText.h"
#include "tags/FinderTag.h"
#include "Platform/JsonText.h"

#include <QFileInfo>
#include <QTextStream>
#include <nlohmann/json.hpp>

namespace {

// Parses the options in one pass, has FinderTag::findTagged do the bounded walk, and prints the
// files found as plain lines or as one JSON object. The limit and the budget start at defaults
// that the options overwrite before the walk begins. Wrong arguments return 2 and a missing folder
// returns 1. A walk that was cut short still returns 0, so a caller learns of it from standard
// error or from the "cutShort" field.
constexpr const char* usage = "usage: furrow tag-find NAME [--in FOLDER] [--limit N] [--max-entries N] [--json]\n";

int run(const QStringList& args) {
    std::optional<QString> tag;
    std::optional<QString> folder;
    int limit = 1000;
    TagWalkBudget budget;
    bool json = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        // Reads the value after the current option and moves i on to it, so the loop does not take
        // it for a tag name. A missing value, text, an overflowing number, zero and negative
        // numbers all give false. With "--limit 5 Work", into becomes 5 and the next round sees
        // "Work".
        auto number = [&](int& into) {
            bool ok = false;
            into = i + 1 < args.size() ? args[++i].toInt(&ok) : 0;
            return ok && into > 0;
        };
        if (arg == QLatin1String("--json")) {
            json = true;
        } else if (arg == QLatin1String("--in") && i + 1 < args.size()) {
            folder = QFileInfo(args[++i]).absoluteFilePath();
        } else if (arg == QLatin1String("--limit") || arg == QLatin1String("--max-entries")) {
            if (!number(arg == QLatin1String("--limit") ? limit : budget.maxEntries)) {
                // arg still refers to the option itself, although number() may have moved i on to
                // the value.
                QTextStream(stderr) << "furrow tag-find: " << TerminalText::printable(arg) << " takes a positive number\n";
                return 2;
            }
        } else if (!arg.startsWith(QLatin1String("--")) && !tag && !arg.trimmed().isEmpty()) {
            // Only the first name is accepted; a second one, a blank one or an unknown option
            // falls through to the usage text.
            tag = arg;
        } else {
            QTextStream(stderr) << usage;
            return 2;
        }
    }
    if (!tag) {
        QTextStream(stderr) << usage;
        return 2;
    }
    // Checked only when --in was given; otherwise folder stays empty and findTagged receives no
    // folder.
    if (folder && !QFileInfo(*folder).isDir()) {
        QTextStream(stderr) << "furrow tag-find: no such folder: " << TerminalText::printable(*folder) << '\n';
        return 1;
    }
    const TaggedFiles found = FinderTag::findTagged(*tag, folder, limit, budget);
    QTextStream out(stdout);
    if (json) {
        nlohmann::ordered_json files = nlohmann::ordered_json::array();
        for (const QString& file : found.files) files.push_back(file.toStdString());
        out << QString::fromStdString(
                   JsonText::dump(nlohmann::ordered_json{{"files", files}, {"cutShort", found.cutShort}}))
            << '\n';
    } else {
        for (const QString& file : found.files) out << TerminalText::printable(file) << '\n';
    }
    if (found.cutShort) {
        // Pushes the buffered list out before the notice, so that on a terminal the notice follows
        // the files it speaks of.
        out.flush();
        QTextStream(stderr) << "furrow tag-find: the walk stopped after " << budget.maxEntries << " entries or "
                            << budget.maxMilliseconds / 1000
                            << " s before it had seen the whole folder; the list may be incomplete\n";
    }
    return 0;
}

} // namespace

static VerbRegistration tagFindVerb({QStringLiteral("tag-find"),
                                     QStringLiteral("NAME [--in FOLDER] [--limit N] [--max-entries N] [--json]"),
                                     QStringLiteral("list the files under a folder that carry a tag, saying when "
                                                    "the bounded walk was cut short"),
                                     run});
