/*
 * Checks the rules that decide how folders look in the sidebar's list of locations, as plain
 * functions that need no window and no real folders. A folder's availability and its diagnosed
 * problem give a status; the status, the cloak and the shield then give the symbol, tint and
 * tooltip. Which folders are listed and which one is selected are separate rules, tested at the
 * end. Home folder and mount roots are passed in as arguments, so results do not depend on the
 * machine.
 */
#include "studio/sidebar/SidebarLocationsRules.h"
#include "searchstate/StudioNavSection.h"
#include "prefs/PrivacyMasker.h"

#include <gtest/gtest.h>

namespace {
// A made-up home folder; the paths in the tables are text and need not exist.
const QString home = QStringLiteral("/home/ada");
// The roots end in a slash, so "/media/ada/Backup" lies under one of them while "/media/ada"
// itself does not.
const QStringList mounts{QStringLiteral("/media/ada/"), QStringLiteral("/run/media/ada/"), QStringLiteral("/mnt/")};
} // namespace

// The rules overlap, so their order matters: "/media/ada/Backup/Photos" matches both a kind name
// and a drive, and the kind wins. Letter case and a trailing slash make no difference, as
// "/srv/desktop", "/HOME/ADA" and "/home/ada/Documents/" show.
TEST(SidebarLocationsRules, FolderIconTableFirstMatchingRuleWins)
{
    // `symbol` is the icon's name; "folder" is the result when no rule matches.
    const struct {
        const char* path;
        const char* symbol;
    } cases[] = {
        {"/Applications", "app.dashed"},
        {"/home/ada/Applications", "app.dashed"},
        {"/home/ada/Desktop", "laptopcomputer"},
        {"/srv/desktop", "laptopcomputer"},
        {"/home/ada/Downloads", "arrow.down.circle"},
        {"/home/ada/Documents/", "doc.text"},
        {"/data/archive/Photos", "photo.on.rectangle.angled"},
        {"/home/ada/Pictures", "photo.on.rectangle.angled"},
        {"/home/ada/Movies", "film"},
        {"/srv/Videos", "film"},
        {"/home/ada/Music", "music.note"},
        {"/home/ada/work/src", "hammer"},
        {"/home/ada/Projects", "hammer"},
        // A folder named after a kind wins over the drive it is on.
        {"/media/ada/Backup/Photos", "photo.on.rectangle.angled"},
        {"/media/ada/Backup", "externaldrive"},
        {"/run/media/ada/Stick/notes", "externaldrive"},
        {"/mnt/disk", "externaldrive"},
        // The mount root itself is no drive.
        {"/media/ada", "folder"},
        {"/home/ada", "house"},
        {"/home/ada/", "house"},
        {"/HOME/ADA", "house"},
        {"/home/ada/notes", "folder"},
        {"/", "folder"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SidebarLocationsRules::folderSymbol(QString::fromUtf8(c.path), home, mounts),
                  QString::fromUtf8(c.symbol))
            << c.path;
}

// Follows the chain from raw facts to what the user sees: availability and issue give a status,
// and that status gives the text and the look.
TEST(SidebarLocationsRules, StatusFromAvailabilityAndDiagnosis)
{
    using S = SidebarFolderStatus;
    using I = FolderAccessIssue;
    // `issue` is empty while no diagnosis is known. The first case pairs an available folder with
    // a stale issue to show that the issue is then ignored.
    const struct {
        bool unavailable;
        std::optional<I> issue;
        S status;
        const char* text;
        const char* symbol;
        SidebarFolderTint tint;
    } cases[] = {
        // An available folder is never diagnosed, whatever is cached.
        {false, I::pathMissing, S::ordinary, "", "folder", SidebarFolderTint::iconMono},
        // No diagnosis yet (its check is still out) reads as needing access.
        {true, std::nullopt, S::needsAccess, "Needs access", "lock.triangle.fill", SidebarFolderTint::orange},
        {true, I::permissionDenied, S::needsAccess, "Needs access", "lock.triangle.fill", SidebarFolderTint::orange},
        {true, I::volumeUnmounted, S::driveNotConnected, "Drive not connected", "externaldrive.badge.xmark",
         SidebarFolderTint::secondary},
        {true, I::pathMissing, S::folderNotFound, "Folder not found", "folder.badge.questionmark",
         SidebarFolderTint::secondary},
    };
    for (const auto& c : cases) {
        const S status = SidebarLocationsRules::status(c.unavailable, c.issue);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(SidebarLocationsRules::statusText(status), QString::fromUtf8(c.text));
        // This path matches none of the icon rules, so the ordinary case yields the plain folder
        // and any other symbol must come from the status. Cloak and shield are off for the same
        // reason.
        const SidebarFolderLook look =
            SidebarLocationsRules::look(QStringLiteral("/srv/notes"), status, false, false, home, mounts);
        EXPECT_EQ(look.symbol, QString::fromUtf8(c.symbol)) << c.text;
        EXPECT_EQ(look.tint, c.tint) << c.text;
    }
}

// A problem comes first, then the cloak while the shield is off, then the ordinary look. The
// tooltip follows the same order, so icon and text tell the same story.
TEST(SidebarLocationsRules, CloakedFolderLookAndTooltipFollowTheShield)
{
    // A name with a symbol of its own, so an ordinary look can be told from the plain folder.
    const QString photos = QStringLiteral("/home/ada/Photos");
    using S = SidebarFolderStatus;
    // Each case gives the inputs first and then the look and tooltip expected for them. Tooltips
    // with a note use the folder's name, the others its full path.
    const struct {
        S status;
        bool cloaked;
        bool shieldActive;
        SidebarFolderLook look;
        const char* tooltip;
    } cases[] = {
        {S::ordinary, true, false, {QStringLiteral("eye.slash"), SidebarFolderTint::secondary},
         "Photos: hidden by Privacy Shield"},
        // Listed under the shield (ghost folders shown): looks like any other.
        {S::ordinary, true, true, {QStringLiteral("photo.on.rectangle.angled"), SidebarFolderTint::iconMono},
         "/home/ada/Photos"},
        {S::ordinary, false, false, {QStringLiteral("photo.on.rectangle.angled"), SidebarFolderTint::iconMono},
         "/home/ada/Photos"},
        // A problem outranks the cloak.
        {S::folderNotFound, true, false, {QStringLiteral("folder.badge.questionmark"), SidebarFolderTint::secondary},
         "Photos: Folder not found"},
        {S::needsAccess, false, false, {QStringLiteral("lock.triangle.fill"), SidebarFolderTint::orange},
         "Photos: Needs access"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SidebarLocationsRules::look(photos, c.status, c.cloaked, c.shieldActive, home, mounts), c.look)
            << c.tooltip;
        EXPECT_EQ(SidebarLocationsRules::tooltip(photos, c.status, c.cloaked, c.shieldActive),
                  QString::fromUtf8(c.tooltip));
    }
    // The full path goes through the masker only while the shield is on and masks paths.
    const QString mail = QStringLiteral("/home/ada/ada.lovelace@example.com");
    // A precondition of the checks below: if the masker left this path unchanged, masked and
    // unmasked tooltips would be equal and the test would prove nothing.
    ASSERT_NE(PrivacyMasker::mask(mail), mail);
    EXPECT_EQ(SidebarLocationsRules::tooltip(mail, SidebarFolderStatus::ordinary, false, true, true),
              PrivacyMasker::mask(mail));
    // The shield is on but masking of paths is off, so the path stays readable; in the next check
    // it is the other way round.
    EXPECT_EQ(SidebarLocationsRules::tooltip(mail, SidebarFolderStatus::ordinary, false, true, false), mail);
    EXPECT_EQ(SidebarLocationsRules::tooltip(mail, SidebarFolderStatus::ordinary, false, false, true), mail);
}

// The cloak is matched by exact folder, not by prefix: with "/srv/a" cloaked, its child stays in
// the list, because it was added as a folder of its own.
TEST(SidebarLocationsRules, ShieldHidesOnlyTheCloakedFolderItself)
{
    const QStringList roots{QStringLiteral("/srv/a"), QStringLiteral("/srv/a/child"), QStringLiteral("/srv/b")};
    const auto cloaked = [](const QString& path) { return path == QLatin1String("/srv/a"); };
    // Both switches have to be on before anything is hidden. The folders that remain keep their
    // order.
    EXPECT_EQ(SidebarLocationsRules::listedFolders(roots, {true, true}, cloaked),
              (QStringList{QStringLiteral("/srv/a/child"), QStringLiteral("/srv/b")}));
    // With either switch off the list comes back whole, including the cloaked folder.
    EXPECT_EQ(SidebarLocationsRules::listedFolders(roots, {true, false}, cloaked), roots);
    EXPECT_EQ(SidebarLocationsRules::listedFolders(roots, {false, true}, cloaked), roots);
    const auto all = [](const QString&) { return true; };
    // Hiding every folder gives an empty list; there is no fallback to the full one.
    EXPECT_TRUE(SidebarLocationsRules::listedFolders(roots, {true, true}, all).isEmpty());
}

// A folder is marked for its own page alone, with one addition: "/Applications" is marked for the
// applications page too.
TEST(SidebarLocationsRules, SelectionByFolderPageAndApplications)
{
    const QString apps = QStringLiteral("/Applications");
    const QString notes = QStringLiteral("/srv/notes");
    EXPECT_TRUE(SidebarLocationsRules::isSelected(notes, StudioNavSection::folder(notes)));
    // Opening a folder inside this one does not mark the parent.
    EXPECT_FALSE(SidebarLocationsRules::isSelected(notes, StudioNavSection::folder(notes + QStringLiteral("/x"))));
    EXPECT_FALSE(SidebarLocationsRules::isSelected(notes, StudioNavSection::applications()));
    EXPECT_TRUE(SidebarLocationsRules::isSelected(apps, StudioNavSection::applications()));
    // Both ways of reaching the applications, by page and by path, must mark the same row.
    EXPECT_TRUE(SidebarLocationsRules::isSelected(apps, StudioNavSection::folder(apps)));
    EXPECT_FALSE(SidebarLocationsRules::isSelected(apps, StudioNavSection::library()));
}
