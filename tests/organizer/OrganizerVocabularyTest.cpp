// The organizer screen's vocabulary: the three methods and their recipes,
// the per-folder method memory with its 50-entry limit, the run report built
// from an undo journal, and every counted phrase.
#include "workflows/organizer/OrganizeMethod.h"
#include "workflows/organizer/OrganizerCopy.h"
#include "workflows/organizer/OrganizerMethodMemory.h"
#include "workflows/organizer/OrganizerRunReport.h"

#include "Platform/UserDefaults.h"
#include "Platform/TempFolder.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using Reason = OrganizerSkippedItem::Reason;

TEST(OrganizeMethod, RawValuesTitlesAndRecipes)
{
    EXPECT_EQ(OrganizeMethods::fromRawValue(QStringLiteral("date")), OrganizeMethod::date);
    // Raw values must match in letter case too; an unknown one gives no value, not a default
    // method.
    EXPECT_FALSE(OrganizeMethods::fromRawValue(QStringLiteral("Kind")));
    EXPECT_EQ(OrganizeMethods::title(OrganizeMethod::source), QStringLiteral("Source"));
    EXPECT_EQ(OrganizeMethods::recipe(OrganizeMethod::kind), OrganizerRecipe::categoryTidy);
    EXPECT_EQ(OrganizeMethods::recipe(OrganizeMethod::date), OrganizerRecipe::timelineMonth);
    EXPECT_EQ(OrganizeMethods::recipe(OrganizeMethod::source), OrganizerRecipe::sourceOrigin);
    // The source explanation names no other platform's programs.
    EXPECT_FALSE(OrganizeMethods::explanation(OrganizeMethod::source).contains(QLatin1String("Safari")));
}

TEST(OrganizerMethodMemory, RemembersByStandardPathAndKeepsTheNewestFifty)
{
    // The defaults are stored in a temporary folder, so the test starts empty and leaves the
    // user's own settings alone.
    TempFolder dir;
    UserDefaults defaults(QStringLiteral("OrganizerMemoryTest"), dir.path());
    OrganizerMethodMemory memory(defaults);
    EXPECT_FALSE(memory.method(QStringLiteral("/home/u/Downloads")));
    // The last argument is the time of the choice, which decides later which entry is the oldest.
    // The closing slash here and the "./" in the next lookup are both cleaned away, so they reach
    // the same entry.
    memory.remember(OrganizeMethod::date, QStringLiteral("/home/u/Downloads/"), 10);
    EXPECT_EQ(memory.method(QStringLiteral("/home/u/./Downloads")), OrganizeMethod::date);
    // The same folder again, without the slash: the entry is overwritten, not added. The count
    // below relies on this, since 49 more folders must bring the total to exactly 50.
    memory.remember(OrganizeMethod::source, QStringLiteral("/home/u/Downloads"), 11);  // replaces
    EXPECT_EQ(memory.method(QStringLiteral("/home/u/Downloads")), OrganizeMethod::source);

    // Times run from 100 to 148, all later than the 11 stored for Downloads, which stays the
    // oldest entry.
    for (int i = 0; i < 49; ++i) memory.remember(OrganizeMethod::kind, QStringLiteral("/f/%1").arg(i), 100 + i);
    EXPECT_EQ(defaults.dictionary(OrganizerMethodMemory::key)->size(), 50u);
    memory.remember(OrganizeMethod::kind, QStringLiteral("/f/new"), 1000);  // the 51st
    EXPECT_EQ(defaults.dictionary(OrganizerMethodMemory::key)->size(), 50u);
    EXPECT_FALSE(memory.method(QStringLiteral("/home/u/Downloads")));  // the oldest went
    // With time 100 this is the next oldest, so its survival shows that only one entry was
    // dropped.
    EXPECT_EQ(memory.method(QStringLiteral("/f/0")), OrganizeMethod::kind);

    // Ill-formed data reads as nothing and is replaced by the next write.
    defaults.setValue(OrganizerMethodMemory::key, nlohmann::json::object({{"/x", "kind"}, {"/y", {{"method", 3}}}}));
    // The entry for "/x" is a plain string where an object is expected, and "/y" has an object
    // whose method is a number. Both read as no method.
    EXPECT_FALSE(memory.method(QStringLiteral("/x")));
    EXPECT_FALSE(memory.method(QStringLiteral("/y")));
    // Now the whole stored value is text instead of a dictionary, so there are no entries to look
    // through.
    defaults.setText(OrganizerMethodMemory::key, QStringLiteral("junk"));
    EXPECT_FALSE(memory.method(QStringLiteral("/x")));
    // Writing has to cope with the junk value as well, starting a new dictionary in its place.
    memory.remember(OrganizeMethod::date, QStringLiteral("/x"), 5);
    EXPECT_EQ(memory.method(QStringLiteral("/x")), OrganizeMethod::date);
}

TEST(OrganizerRunReport, CountsFilesPerFolderByRelativePathInNaturalOrder)
{
    OrganizerJournalEntry journal;
    journal.timestamp = 100;
    journal.rootDirectoryPath = QStringLiteral("/h/Downloads");
    // The pairs share one source path because the folder counts depend on the destination alone.
    const auto pair = [](const char* to) {
        return OrganizerJournalEntry::MovedFilePair{QStringLiteral("/h/Downloads/x"), QString::fromUtf8(to), {}, {}};
    };
    // Counting goes by the destination's parent folder: two files share "2024/2", and the other
    // four land in a folder of their own, giving five rows for six files.
    journal.movedPairs = {pair("/h/Downloads/2024/10/a.jpg"), pair("/h/Downloads/2024/2/b.jpg"),
                          pair("/h/Downloads/2024/2/c.jpg"), pair("/h/Downloads/Documents/d.pdf"),
                          pair("/h/Downloads/e.txt"), pair("/elsewhere/Out/f.txt")};
    const OrganizerRunReport report(journal);
    EXPECT_EQ(report.id, journal.id);
    // The journal's timestamp is shifted by a fixed offset, so 100 becomes 978307300 in the
    // report.
    EXPECT_DOUBLE_EQ(report.date, 100 + 978307200.0);
    EXPECT_EQ(report.fileCount, 6);
    // Numbers inside names are compared by value, so "2024/2" comes before "2024/10"; plain text
    // order would reverse them. A file directly in the root is listed under the root's own name,
    // and one outside the root under the last part of its folder's path.
    const QList<FolderCount> expected{{QStringLiteral("2024/2"), 2}, {QStringLiteral("2024/10"), 1},
                                      {QStringLiteral("Documents"), 1}, {QStringLiteral("Downloads"), 1},
                                      {QStringLiteral("Out"), 1}};
    EXPECT_EQ(report.folders, expected);
}

TEST(OrganizerCopy, CountedPhrases)
{
    // The expected text is kept as UTF-8 bytes, since some phrases hold a middle dot or a curly
    // apostrophe.
    struct Case {
        QString actual;
        const char* expected;
    };
    // Cases cluster around 0, 1 and more, where the wording changes. A count of zero drops its
    // part: reviewDetail(0, 0) leaves just the closing sentence, and actionSummary(2, 0) has no
    // "stays". The verb follows the number, as in "1 file stays" and "3 files stay", and counts
    // from a thousand up get a comma. With no files to move, reviewHeadline ignores the folder
    // count.
    const Case cases[] = {
        {OrganizerCopy::files(0), "0 files"},
        {OrganizerCopy::files(1), "1 file"},
        {OrganizerCopy::files(1234), "1,234 files"},
        {OrganizerCopy::folders(1), "1 folder"},
        {OrganizerCopy::filesToSort(0), "Nothing to sort"},
        {OrganizerCopy::filesToSort(3), "3 files to sort"},
        {OrganizerCopy::reviewHeadline(0, 4), "Nothing will move"},
        {OrganizerCopy::reviewHeadline(5, 2), "5 files will go into 2 folders"},
        {OrganizerCopy::reviewDetail(0, 0, QStringLiteral("Downloads")), "Nothing is deleted, and you can undo it."},
        {OrganizerCopy::reviewDetail(1, 2, QStringLiteral("Downloads")),
         "1 file stays in Downloads. 2 files get a number added to the name so nothing is replaced. Nothing is "
         "deleted, and you can undo it."},
        {OrganizerCopy::reviewDetail(3, 1, QStringLiteral("Desk")),
         "3 files stay in Desk. 1 file gets a number added to the name so nothing is replaced. Nothing is deleted, "
         "and you can undo it."},
        {OrganizerCopy::actionSummary(0, 3), "Tick the files you want sorted"},
        {OrganizerCopy::actionSummary(2, 0), "2 files will move"},
        {OrganizerCopy::actionSummary(2, 1), "2 files will move · 1 stays"},
        {OrganizerCopy::actionSummary(2, 1500), "2 files will move · 1,500 stay"},
        {OrganizerCopy::confirmTitle(1, 1, QStringLiteral("Downloads")), "Move 1 file into 1 folder in Downloads?"},
        {OrganizerCopy::confirmMessage(0), "Nothing is deleted. You can undo this from Smart Organizer at any time."},
        {OrganizerCopy::confirmMessage(2),
         "Nothing is deleted. 2 files get a number added to the name so they don’t replace files already there. You "
         "can undo this from Smart Organizer at any time."},
        {OrganizerCopy::skipTitle(Reason::folder, 1), "1 folder"},
        {OrganizerCopy::skipTitle(Reason::appOrLibrary, 2), "2 apps and libraries"},
        {OrganizerCopy::skipTitle(Reason::sharedCompanion, 1), "1 file with a shared companion"},
        {OrganizerCopy::skipTitle(Reason::unmatchedCompanion, 3), "3 subtitle and metadata files"},
        {OrganizerCopy::skipExplanation(Reason::unmatchedCompanion),
         "There’s no matching file next to them, so they stay put."},
    };
    // Decoding as UTF-8 is needed for the non-ASCII characters to compare equal. A mismatch does
    // not stop the loop, so one run shows all the wrong phrases.
    for (const Case& c : cases) EXPECT_EQ(c.actual, QString::fromUtf8(c.expected));
}
