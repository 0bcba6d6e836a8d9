// `furrow tags FILE [--json]`: prints the tags on a file with their colours.
#include "Verb.h"

#include "Platform/TerminalText.h"

#include "tags/FinderTag.h"
#include "Platform/JsonText.h"

#include <QFileInfo>
#include <QTextStream>
#include <nlohmann/json.hpp>

// Reads a file's tags through FinderTag::readTags and prints each as name, tab and colour index,
// or all of them as one JSON array. A file without tags is no error: it prints nothing, or an
// empty array with --json, and returns 0. Wrong arguments return 2, a missing file 1.
static VerbRegistration tagReadVerb({
    QStringLiteral("tags"), QStringLiteral("FILE [--json]"),
    QStringLiteral("print the tags on a file, one per line with its colour index"),
    [](const QStringList& args) {
        QStringList rest = args;
        // Removes each occurrence, so the option may stand on either side of FILE or be repeated;
        // what remains must be the one path.
        const bool json = rest.removeAll(QStringLiteral("--json")) > 0;
        if (rest.size() != 1) {
            QTextStream(stderr) << "usage: furrow tags FILE [--json]\n";
            return 2;
        }
        const QString path = QFileInfo(rest.first()).absoluteFilePath();
        if (!QFileInfo::exists(path)) {
            QTextStream(stderr) << "furrow tags: no such file: " << TerminalText::printable(path) << '\n';
            return 1;
        }
        const QList<FileTag> tags = FinderTag::readTags(path);
        QTextStream out(stdout);
        if (json) {
            nlohmann::json list = nlohmann::json::array();
            for (const FileTag& tag : tags)
                list.push_back({{"name", tag.name.toStdString()}, {"colorIndex", tag.colorIndex}});
            out << QString::fromStdString(JsonText::dump(list)) << '\n';
        } else {
            for (const FileTag& tag : tags) out << TerminalText::printable(tag.name) << '\t' << tag.colorIndex << '\n';
        }
        return 0;
    }});
