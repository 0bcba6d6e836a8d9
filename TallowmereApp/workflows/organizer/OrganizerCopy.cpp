/*
 * Turns plain counts, a root name and skip reasons into the organizer's sentences, from headline
 * to confirmation. The functions keep no state; longer texts are joined from separately localized
 * fragments, with files and folders supplying the counted nouns. Spaces at the ends of fragments
 * are the word gaps, so a translation has to keep them.
 */
#include "workflows/organizer/OrganizerCopy.h"

#include "Platform/StringTable.h"
#include "components/Formatters.h"

#include <QStringList>

namespace {

// fromUtf8 matters because some fragments hold characters outside ASCII, such as "·" and "’".
QString tr(const char* text) { return StringTable::localized(QString::fromUtf8(text)); }
QString number(int count) { return Formatters::groupedInteger(count); }

} // namespace

namespace OrganizerCopy {

// Zero takes the plural: 0 gives "0 files", 1 gives "1 file".
QString files(int count) { return count == 1 ? tr("1 file") : number(count) + tr(" files"); }

QString folders(int count) { return count == 1 ? tr("1 folder") : number(count) + tr(" folders"); }

QString filesToSort(int count) { return count == 0 ? tr("Nothing to sort") : files(count) + tr(" to sort"); }

// 12 and 3 give "12 files will go into 3 folders"; with nothing moving, folderCount is ignored.
QString reviewHeadline(int moving, int folderCount)
{
    if (moving == 0) return tr("Nothing will move");
    return files(moving) + tr(" will go into ") + folders(folderCount);
}

// A zero count adds no sentence, and join puts spaces only between those present. 1, 0 and
// "Downloads" give "1 file stays in Downloads. Nothing is deleted, and you can undo it."
QString reviewDetail(int staying, int renamed, const QString& root)
{
    QStringList sentences;
    if (staying >= 1) sentences << files(staying) + (staying == 1 ? tr(" stays in ") : tr(" stay in ")) + root + u'.';
    if (renamed >= 1)
        sentences << files(renamed) + (renamed == 1 ? tr(" gets a number added to the name so nothing is replaced.")
                                                    : tr(" get a number added to the name so nothing is replaced."));
    sentences << tr("Nothing is deleted, and you can undo it.");
    return sentences.join(u' ');
}

// 5 and 1 give "5 files will move · 1 stays"; 5 and 0 stop after "move".
QString actionSummary(int moving, int staying)
{
    if (moving == 0) return tr("Tick the files you want sorted");
    const QString moves = files(moving) + tr(" will move");
    if (staying == 0) return moves;
    if (staying == 1) return moves + tr(" · 1 stays");
    return moves + QStringLiteral(" · ") + number(staying) + tr(" stay");
}

QString confirmTitle(int moving, int folderCount, const QString& root)
{
    return tr("Move ") + files(moving) + tr(" into ") + folders(folderCount) + tr(" in ") + root + u'?';
}

QString confirmMessage(int renamed)
{
    QString text = tr("Nothing is deleted.");
    if (renamed >= 1)
        text += u' ' + files(renamed) +
                (renamed == 1 ? tr(" gets a number added to the name so it doesn’t replace files already there.")
                              : tr(" get a number added to the name so they don’t replace files already there."));
    return text + u' ' + tr("You can undo this from Smart Organizer at any time.");
}

QString skipTitle(OrganizerSkippedItem::Reason reason, int count)
{
    switch (reason) {
    case OrganizerSkippedItem::Reason::folder: return count == 1 ? tr("1 folder") : number(count) + tr(" folders");
    case OrganizerSkippedItem::Reason::appOrLibrary:
        return count == 1 ? tr("1 app or library") : number(count) + tr(" apps and libraries");
    // Needs no singular branch, since files already handles 1.
    case OrganizerSkippedItem::Reason::sharedCompanion: return files(count) + tr(" with a shared companion");
    case OrganizerSkippedItem::Reason::unmatchedCompanion:
        return count == 1 ? tr("1 subtitle or metadata file") : number(count) + tr(" subtitle and metadata files");
    }
    // Reached only by a value outside the cases. Leaving out a default lets a compiler warn when a
    // new reason isn't handled.
    return {};
}

QString skipExplanation(OrganizerSkippedItem::Reason reason)
{
    switch (reason) {
    case OrganizerSkippedItem::Reason::folder: return tr("Folders keep their place. Only loose files are sorted.");
    case OrganizerSkippedItem::Reason::appOrLibrary:
        return tr("Apps, libraries and packages are never moved, so they keep working.");
    case OrganizerSkippedItem::Reason::sharedCompanion:
        return tr("These share a subtitle or metadata file, so they stay together where they are.");
    case OrganizerSkippedItem::Reason::unmatchedCompanion:
        return tr("There’s no matching file next to them, so they stay put.");
    }
    return {};
}

} // namespace OrganizerCopy
