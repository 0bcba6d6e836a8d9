// `furrow rename FILE NAME`: renames a file within its folder the safe way:
// the extension is kept, a taken name gets " (n)", nothing is replaced; prints
// the new path.
#include "Verb.h"

#include "organize/SmartRenameHelper.h"
#include "Platform/TerminalText.h"

#include <QFileInfo>
#include <QTextStream>

static VerbRegistration renameVerb({
    QStringLiteral("rename"), QStringLiteral("FILE NAME"),
    QStringLiteral("rename a file in its folder, keeping its extension and never replacing another file"),
    [](const QStringList& args) {
        if (args.size() != 2) {
            QTextStream(stderr) << "usage: furrow rename FILE NAME\n";
            return 2;
        }
        QTextStream(stdout) << TerminalText::printable(
            SmartRenameHelper::performRename(QFileInfo(args[0]).absoluteFilePath(), args[1])) << '\n';
        return 0;
    }});
