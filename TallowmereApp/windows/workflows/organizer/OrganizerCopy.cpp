#include "workflows/organizer/OrganizerCopy.h"

#include "components/Formatters.h"
#include "components/StringTable.h"

#include <QStringList>

namespace {

QString number(int count) { return Formatters::groupedInteger(count); }

} // namespace

namespace OrganizerCopy {

QString files(int count) { return count == 1 ? say("1 file") : number(count) + say(" files"); }

QString folders(int count) { return count == 1 ? say("1 folder") : number(count) + say(" folders"); }

QString filesToSort(int count) { return count == 0 ? say("Nothing to sort") : files(count) + say(" to sort"); }

QString reviewHeadline(int moving, int folderCount)
{
    if (moving == 0) return say("Nothing will move");
    return files(moving) + say(" will go into ") + folders(folderCount);
}

QString reviewDetail(int staying, int renamed, const QString& root)
{
    QStringList sentences;
    if (staying >= 1) sentences << files(staying) + (staying == 1 ? say(" stays in ") : say(" stay in ")) + root + u'.';
    if (renamed >= 1)
        sentences << files(renamed) + (renamed == 1 ? say(" gets a number added to the name so nothing is replaced.")
                                                    : say(" get a number added to the name so nothing is replaced."));
    sentences << say("Nothing is deleted, and you can undo it.");
    return sentences.join(u' ');
}

QString actionSummary(int moving, int staying)
{
    if (moving == 0) return say("Tick the files you want sorted");
    const QString moves = files(moving) + say(" will move");
    if (staying == 0) return moves;
    if (staying == 1) return moves + say(" · 1 stays");
    return moves + QStringLiteral(" · ") + number(staying) + say(" stay");
}

QString confirmTitle(int moving, int folderCount, const QString& root)
{
    return say("Move ") + files(moving) + say(" into ") + folders(folderCount) + say(" in ") + root + u'?';
}

QString confirmMessage(int renamed)
{
    QString text = say("Nothing is deleted.");
    if (renamed >= 1)
        text += u' ' + files(renamed) +
                (renamed == 1 ? say(" gets a number added to the name so it doesn’t replace files already there.")
                              : say(" get a number added to the name so they don’t replace files already there."));
    return text + u' ' + say("You can undo this from Smart Organizer at any time.");
}

QString skipTitle(OrganizerSkippedItem::Reason reason, int count)
{
    switch (reason) {
    case OrganizerSkippedItem::Reason::folder: return count == 1 ? say("1 folder") : number(count) + say(" folders");
    case OrganizerSkippedItem::Reason::appOrLibrary:
        return count == 1 ? say("1 app or library") : number(count) + say(" apps and libraries");
    case OrganizerSkippedItem::Reason::sharedCompanion: return files(count) + say(" with a shared companion");
    case OrganizerSkippedItem::Reason::unmatchedCompanion:
        return count == 1 ? say("1 subtitle or metadata file") : number(count) + say(" subtitle and metadata files");
    }
    return {};
}

QString skipExplanation(OrganizerSkippedItem::Reason reason)
{
    switch (reason) {
    case OrganizerSkippedItem::Reason::folder: return say("Folders keep their place. Only loose files are sorted.");
    case OrganizerSkippedItem::Reason::appOrLibrary:
        return say("Apps, libraries and packages are never moved, so they keep working.");
    case OrganizerSkippedItem::Reason::sharedCompanion:
        return say("These share a subtitle or metadata file, so they stay together where they are.");
    case OrganizerSkippedItem::Reason::unmatchedCompanion:
        return say("There’s no matching file next to them, so they stay put.");
    }
    return {};
}

} // namespace OrganizerCopy
