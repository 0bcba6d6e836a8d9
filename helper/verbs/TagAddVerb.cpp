// `furrow tag-add FILE NAME [--color N]`: puts a tag on a file (or recolours it).
#include "Verb.h"

#include "Platform/TerminalText.h"

#include "tags/FinderTag.h"
#include "tags/TagWriteError.h"

#include <QFileInfo>
#include <QTextStream>

// Splits the arguments into an optional colour and two positional values, then hands them to
// FinderTag::addTag. The option is cut out of the list first, so it may stand before, between or
// after FILE and NAME. Wrong arguments return 2; a missing file or a TagWriteError returns 1.
static VerbRegistration tagAddVerb({
    QStringLiteral("tag-add"), QStringLiteral("FILE NAME [--color 0-7]"),
    QStringLiteral("add a tag to a file; with --color, also set the tag's colour"),
    [](const QStringList& args) {
        QStringList rest = args;
        std::optional<int> colour;
        const qsizetype at = rest.indexOf(QStringLiteral("--color"));
        if (at >= 0) {
            bool ok = false;
            // A trailing --color with no value leaves ok false, so it is refused by the same test
            // as text that is not a number.
            const int value = at + 1 < rest.size() ? rest.at(at + 1).toInt(&ok) : 0;
            if (!ok || value < 0 || value > 7) {
                QTextStream(stderr) << "furrow tag-add: --color takes a number from 0 to 7\n";
                return 2;
            }
            colour = value;
            // Takes out the option and its value together: "a.txt --color 3 Work" becomes "a.txt
            // Work". A second --color would stay behind and fail the count below.
            rest.remove(at, 2);
        }
        if (rest.size() != 2 || rest.at(1).trimmed().isEmpty()) {
            QTextStream(stderr) << "usage: furrow tag-add FILE NAME [--color 0-7]\n";
            return 2;
        }
        const QString path = QFileInfo(rest.at(0)).absoluteFilePath();
        if (!QFileInfo::exists(path)) {
            QTextStream(stderr) << "furrow tag-add: no such file: " << TerminalText::printable(path) << '\n';
            return 1;
        }
        try {
            FinderTag::addTag(rest.at(1), colour, path);
        } catch (const TagWriteError& error) {
            QTextStream(stderr) << "furrow tag-add: " << TerminalText::printable(error.message()) << '\n';
            return 1;
        }
        return 0;
    }});
