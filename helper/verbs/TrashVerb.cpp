// `furrow trash FILE...`: moves files to the desktop's Trash (freedesktop.org
// convention) and prints where each one now lies; `furrow restore TRASHED...
// [--to PATH]` puts trashed items back where they came from (under a free
// "(Restored n)" name when that is taken) and removes their info records.
#include "Verb.h"
#include "LeftoverNotice.h"

#include "Platform/Error.h"
#include "Platform/Trash.h"
#include "cleanup/RestoreNames.h"

#include <QDir>
#include <QTextStream>

namespace {

// Moves each path to the Trash on its own: a failure is reported and counted, and the remaining
// paths are still tried. The status is 1 if at least one failed. Both verbs here call
// settleInterruptedWork before they look at their arguments, and both print the path where each
// item ended up, which is what a caller needs for the next step.
int trash(const QStringList& args)
{
    settleInterruptedWork();
    if (args.isEmpty()) {
        QTextStream(stderr) << "usage: furrow trash FILE...\n";
        return 2;
    }
    int failures = 0;
    for (const auto& path : args) {
        try {
            // The temporary stream flushes at the end of the statement, so each new location is
            // out before the next file is moved.
            QTextStream(stdout) << Trash::moveToTrash(path).trashedPath << '\n';
        } catch (const TallowmereError& error) {
            QTextStream(stderr) << "furrow trash: " << error.message() << '\n';
            ++failures;
        }
    }
    return failures ? 1 : 0;
}

// Works out a destination for each item, makes its folder, picks a free name and moves the item
// there. Errors thrown in the loop land in the loop's own catch, so one bad item does not stop the
// others.
int restore(const QStringList& args)
{
    settleInterruptedWork();
    QStringList items;
    QString to;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--to") && i + 1 < args.size())
            to = args[++i];
        else
            items.append(args[i]);
    }
    // --to names a single destination, so it is accepted with exactly one item.
    if (items.isEmpty() || (!to.isEmpty() && items.size() != 1)) {
        QTextStream(stderr) << "usage: furrow restore TRASHED... | furrow restore TRASHED --to PATH\n";
        return 2;
    }
    int failures = 0;
    for (const auto& item : items) {
        try {
            // A relative --to path is resolved against the current folder and tidied: from
            // /home/u, "../x/a.txt" becomes "/home/x/a.txt". Without --to the place comes from the
            // item's trash record.
            const QString original = to.isEmpty() ? Trash::originalPath(item) : QDir::cleanPath(QDir().absoluteFilePath(to));
            if (original.isEmpty())
                throw TallowmereError(QStringLiteral("%1 has no trash record naming its original place").arg(item));
            // The original folder may have been deleted since; mkpath creates missing parents and
            // also succeeds when the folder is already there.
            if (!QDir().mkpath(QFileInfo(original).absolutePath()))
                throw TallowmereError(QStringLiteral("cannot create the folder of %1").arg(original));
            const QString destination = RestoreNames::freeDestination(original);
            Trash::restore(item, destination);
            // Prints the name actually used, which may differ from the original when that was
            // taken.
            QTextStream(stdout) << destination << '\n';
        } catch (const TallowmereError& error) {
            QTextStream(stderr) << "furrow restore: " << error.message() << '\n';
            ++failures;
        }
    }
    return failures ? 1 : 0;
}

} // namespace

static VerbRegistration trashVerb({QStringLiteral("trash"), QStringLiteral("FILE..."),
                                   QStringLiteral("move files to the desktop's Trash"), trash});
static VerbRegistration restoreVerb({QStringLiteral("restore"), QStringLiteral("TRASHED... [--to PATH]"),
                                     QStringLiteral("put trashed files back where they came from"), restore});
