// `furrow tag-remove FILE NAME`: takes a tag off a file.
#include "Verb.h"

#include "Platform/TerminalText.h"

#include "tags/FinderTag.h"
#include "tags/TagWriteError.h"

#include <QFileInfo>
#include <QTextStream>

// Checks that there are exactly two arguments and that the file exists, then leaves the removal to
// FinderTag::removeTag. Success is silent and returns 0; wrong arguments return 2.
static VerbRegistration tagRemoveVerb({
    QStringLiteral("tag-remove"), QStringLiteral("FILE NAME"),
    QStringLiteral("remove a tag from a file (gray and grey name one tag)"),
    [](const QStringList& args) {
        if (args.size() != 2) {
            QTextStream(stderr) << "usage: furrow tag-remove FILE NAME\n";
            return 2;
        }
        const QString path = QFileInfo(args.at(0)).absoluteFilePath();
        if (!QFileInfo::exists(path)) {
            QTextStream(stderr) << "furrow tag-remove: no such file: " << TerminalText::printable(path) << '\n';
            return 1;
        }
        // A TagWriteError becomes a message and status 1, so scripts can tell a failed write from
        // wrong usage.
        try {
            FinderTag::removeTag(args.at(1), path);
        } catch (const TagWriteError& error) {
            QTextStream(stderr) << "furrow tag-remove: " << TerminalText::printable(error.message()) << '\n';
            return 1;
        }
        return 0;
    }});
