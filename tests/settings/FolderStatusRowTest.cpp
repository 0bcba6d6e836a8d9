// The folder status row: what it shows for a summary (badges, access
// buttons, the counts line and its phrases, grouping) and where its buttons go.
#include "settings/FolderStatusRow.h"

#include "RecordingSettingsBackend.h"

#include "components/ElidedLabel.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>

namespace {

// The values fill RootSummary by position: path, missing, unreadable, counts. The two flags are
// both bool, so a swapped pair would still compile.
Engine::RootSummary rootStatus(const QString& path, bool missing, bool unreadable, IndexStore::RootCounts counts = {})
{
    return {path, missing, unreadable, counts};
}

// Six numbers of one type in a fixed order: files, indexed, pending, unfinished, skipped, failed.
// The kinds are not set here, which is why no case in the table below shows them.
IndexStore::RootCounts counts(std::int64_t files, std::int64_t indexed, std::int64_t pending, std::int64_t unfinished,
                              std::int64_t skipped, std::int64_t failed)
{
    IndexStore::RootCounts c;
    c.files = files;
    c.indexed = indexed;
    c.pending = pending;
    c.unfinished = unfinished;
    c.skipped = skipped;
    c.failed = failed;
    return c;
}

} // namespace

TEST(FolderStatusRowTest, PresentationFollowsTheSummary)
{
    struct Case {
        const char* name;
        Engine::RootSummary summary;
        std::optional<QString> badge;
        bool buttons;
        bool dimmed;
        QString progress;
        QString states;
    };
    // Stands in place of the counts whenever a folder is missing or unreadable: the missing case
    // has 10 of 10 files indexed and still shows this sentence.
    const QString kept = QStringLiteral("Kept for when it's back");
    // The missing flag dims the icon and the unreadable flag brings the access buttons, each
    // without regard to the other; the badge names the missing state when both are set. For counts
    // 9, 3, 1, 0, 3, 2 the progress is 3 of 9, followed by 1 waiting, 3 skipped and 2 unread,
    // while the zero for unfinished files leaves no phrase.
    const Case cases[] = {
        {"healthy", rootStatus(QStringLiteral("/data/Photos"), false, false, counts(12346, 12345, 0, 0, 0, 0)), std::nullopt,
         false, false, QStringLiteral("12,345 of 12,346 indexed"), QString()},
        {"missing", rootStatus(QStringLiteral("/mnt/Backup/Work"), true, false, counts(10, 10, 0, 0, 0, 0)),
         QStringLiteral("Not connected"), false, true, kept, QString()},
        {"deleted, on no drive", rootStatus(QStringLiteral("/home/ann/Old Letters"), true, false), QStringLiteral("Folder Not Found"),
         false, true, kept, QString()},
        {"unreadable", rootStatus(QStringLiteral("/srv/locked"), false, true), QStringLiteral("No access"), true, false, kept,
         QString()},
        {"both: badge of the missing, buttons of the unreadable", rootStatus(QStringLiteral("/mnt/Old/Work"), true, true),
         QStringLiteral("Not connected"), true, true, kept, QString()},
        {"phrases in order, zero left out", rootStatus(QStringLiteral("/data/a"), false, false, counts(9, 3, 1, 0, 3, 2)),
         std::nullopt, false, false, QStringLiteral("3 of 9 indexed"),
         QStringLiteral("1 waiting \u00B7 3 skipped \u00B7 2 couldn't be read")},
        {"every phrase, grouping", rootStatus(QStringLiteral("/data/b"), false, false, counts(30000, 1000, 2500, 1, 4000, 1200)),
         std::nullopt, false, false, QStringLiteral("1,000 of 30,000 indexed"),
         QStringLiteral("2,500 waiting \u00B7 1 long file to finish \u00B7 4,000 skipped \u00B7 1,200 couldn't be read")},
    };
    // A fixed locale, so the commas in 12,345 do not depend on the settings of the machine running
    // the test.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FolderStatusRow::Presentation shown = FolderStatusRow::present(c.summary, english);
        EXPECT_EQ(shown.badge, c.badge);
        EXPECT_EQ(shown.showsAccessButtons, c.buttons);
        EXPECT_EQ(shown.dimmedIcon, c.dimmed);
        EXPECT_EQ(shown.progress, c.progress);
        EXPECT_EQ(shown.states, c.states);
        EXPECT_FALSE(shown.showsKinds);
    }
}

// A deleted folder gets the question-mark folder, one on an unplugged drive
// the drive.
TEST(FolderStatusRowTest, IconFollowsWhyTheFolderIsGone)
{
    using Icon = FolderStatusRow::Presentation::Icon;
    // The first two summaries carry the same flags, so the path alone decides between the missing
    // folder and the drive. A folder that is there but unreadable keeps the plain icon.
    EXPECT_EQ(FolderStatusRow::present(rootStatus(QStringLiteral("/home/ann/Old"), true, false)).icon, Icon::missingFolder);
    EXPECT_EQ(FolderStatusRow::present(rootStatus(QStringLiteral("/mnt/Backup/Work"), true, false)).icon, Icon::drive);
    EXPECT_EQ(FolderStatusRow::present(rootStatus(QStringLiteral("/srv/locked"), false, true)).icon, Icon::folder);
}

// A blocked root (here a plain file where the folder was) at the pane's
// width: the name is readable beside the badge and both buttons, and the
// progress line is whole.
TEST(FolderStatusRowTest, ABlockedRowKeepsItsNameAndProgressReadable)
{
    RecordingSettingsBackend backend;
    FolderStatusRow row(rootStatus(QStringLiteral("/home/ann/notes.txt"), false, true), backend, [] {});
    row.resize(480, row.sizeHint().height());
    row.show();
    // The labels get their widths when the layout runs, so the shown text is read only after the
    // events are processed.
    QCoreApplication::processEvents();
    auto* name = row.findChild<ElidedLabel*>(QStringLiteral("folderName"));
    auto* progress = row.findChild<ElidedLabel*>(QStringLiteral("folderProgress"));
    ASSERT_NE(name, nullptr);
    ASSERT_NE(progress, nullptr);
    // The name may be shortened, but at least five characters of notes.txt must be left. The
    // progress line may not be shortened at all.
    EXPECT_GE(name->shownText().size(), 5) << name->shownText().toStdString();
    EXPECT_EQ(progress->shownText(), QStringLiteral("Kept for when it's back"));
}

// The short path hangs from the home the desktop names ($HOME), also when
// that is not the account's home (a private home, another session's).
TEST(FolderStatusRowTest, NameShortPathAndKinds)
{
    // The environment belongs to the whole process, so the value is kept and put back at the end.
    // The checks in between are expectations, which do not leave the test early.
    const QByteArray saved = qgetenv("HOME");
    // The list is built once before the first round, so homePath still sees the original HOME. The
    // second home differs from it and shows that the variable is what counts.
    for (const QString& home : {QDir::homePath(), QStringLiteral("/tmp/elsewhere-home")}) {
        SCOPED_TRACE(home.toStdString());
        qputenv("HOME", home.toLocal8Bit());
        Engine::RootSummary folder = rootStatus(home + QStringLiteral("/Documents/Letters"), false, false);
        // Kinds alone make the row show them; the file count is still at its default here.
        folder.counts.kinds = {{FileKind::pdf, 3}, {FileKind::image, 1}};
        const FolderStatusRow::Presentation shown = FolderStatusRow::present(folder);
        EXPECT_EQ(shown.name, QStringLiteral("Letters"));
        EXPECT_EQ(shown.shortPath, QStringLiteral("~/Documents/Letters"));
        EXPECT_TRUE(shown.showsKinds);
    }
    qputenv("HOME", saved);
}

TEST(FolderStatusRowTest, ButtonsReachTheBackendAndTheRemoveAction)
{
    RecordingSettingsBackend backend;
    int removed = 0;
    FolderStatusRow row(rootStatus(QStringLiteral("/srv/locked"), false, true), backend, [&] { ++removed; });
    // The accessors give null when the row has no such button, as the end of this test shows, so
    // they are checked before the clicks.
    ASSERT_NE(row.grantAccessButton(), nullptr);
    ASSERT_NE(row.settingsButton(), nullptr);
    row.grantAccessButton()->click();
    row.settingsButton()->click();
    row.removeButton()->click();
    // The remove click leaves no entry in this log: it goes to the action handed to the row,
    // counted in removed.
    EXPECT_EQ(backend.calls,
              (QStringList{QStringLiteral("unlockFolder /srv/locked"), QStringLiteral("showPermissionAssistant folders")}));
    EXPECT_EQ(removed, 1);
    // The accessible name carries the folder's own name, the last part of its path, so the remove
    // buttons of several rows can be told apart.
    EXPECT_EQ(row.removeButton()->accessibleName(), QStringLiteral("Remove locked"));

    // Access restored: the buttons go with the badge.
    row.setSummary(rootStatus(QStringLiteral("/srv/locked"), false, false, counts(2, 2, 0, 0, 0, 0)));
    // The row drops its access buttons when the summary changes, so a pointer taken from an
    // accessor must not be kept across setSummary.
    EXPECT_EQ(row.grantAccessButton(), nullptr);
    EXPECT_EQ(row.presentation().progress, QStringLiteral("2 of 2 indexed"));
}
