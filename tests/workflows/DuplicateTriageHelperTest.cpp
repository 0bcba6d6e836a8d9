// The duplicate triage texts: folder labels, verdicts, tags and the next
// focused group, as one table per function.
#include "duplicates/DuplicateTriageHelper.h"

#include <gtest/gtest.h>

namespace {
// Both optional fields stay empty. With the defaults of size 100 and modified time 0, two items
// differ only in id and path unless a test passes more.
DuplicateItem triageItem(std::int64_t id, const QString& path, std::int64_t size = 100, double modified = 0) {
    return {id, path, size, modified, std::nullopt, std::nullopt};
}
} // namespace

TEST(DuplicateTriageHelper, FolderLabels) {
    const QString home = "/home/u";
    struct Case {
        QString path;
        QString friendly;
    };
    // The file name is dropped, and so is the home prefix; a file directly in home reads Home.
    // Four folders, Documents/Work/2024/Scans, shrink to the first and the last two. Mount roots
    // such as /Volumes, /media/u and /run/media/u go too, so the volume name leads. The .. and .
    // parts are resolved before the home prefix is taken off.
    for (const Case& c : std::vector<Case>{{"/home/u/a.txt", "Home"},
                                           {"/home/u/Pictures/2024/a.jpg", "Pictures / 2024"},
                                           {"/home/u/Documents/Work/2024/Scans/a.pdf", "Documents / ... / 2024 / Scans"},
                                           {"/Volumes/Backup/Photos/a.jpg", "Backup / Photos"},
                                           {"/media/u/Backup/Photos/a.jpg", "Backup / Photos"},
                                           {"/run/media/u/Card/DCIM/a.jpg", "Card / DCIM"},
                                           {"/home/u/../u/Pictures/./a.jpg", "Pictures"},
                                           {"/srv/share/a.jpg", "srv / share"}})
        EXPECT_EQ(DuplicateTriageHelper::friendlyFolderLocation(c.path, home), c.friendly) << c.path.toStdString();

    // The result maps item id to label. Both paths share A, B and D, so each label has to show the
    // third folder, C or E, the only one that differs.
    const auto apart = DuplicateTriageHelper::distinguishingFolderLocations(
        {triageItem(1, "/home/u/A/B/C/D/x.jpg"), triageItem(2, "/home/u/A/B/E/D/x.jpg")}, home);
    EXPECT_EQ(apart.at(1), "A / ... / C / D");
    EXPECT_EQ(apart.at(2), "A / ... / E / D");
    const auto simple = DuplicateTriageHelper::distinguishingFolderLocations(
        {triageItem(1, "/home/u/Pictures/x.jpg"), triageItem(2, "/home/u/Downloads/x.jpg")}, home);
    EXPECT_EQ(simple.at(1), "Pictures");
    EXPECT_EQ(simple.at(2), "Downloads");
    // Two files in one folder have no folder to tell them apart, so their labels stay equal.
    const auto same = DuplicateTriageHelper::distinguishingFolderLocations(
        {triageItem(1, "/home/u/Pictures/x.jpg"), triageItem(2, "/home/u/Pictures/y.jpg")}, home);
    EXPECT_EQ(same.at(1), same.at(2));
}

TEST(DuplicateTriageHelper, VerdictsTagsAndNextFocus) {
    const DuplicateGroup two{"g", DuplicateGroup::MatchKind::exact, 1.0, {triageItem(1, "/a/x", 100, 0), triageItem(2, "/b/x", 100, 10)}, {}};
    EXPECT_EQ(DuplicateTriageHelper::groupVerdictHeadline(two), "2 identical files");
    // The set holds the ids that stay: with 1 of 2 files kept, 1 copy moves.
    EXPECT_EQ(DuplicateTriageHelper::groupVerdictSubtitle(two, {1}, 100, {}),
              "Every file matches byte for byte · Moving 1 copy to Trash saves 100 bytes");
    EXPECT_EQ(DuplicateTriageHelper::recommendationTag(two.files[0], two, {}).value_or(""), "Oldest copy");
    EXPECT_EQ(DuplicateTriageHelper::recommendationTag(two.files[1], two, {}).value_or(""), "Recommended");
    DuplicateGroup alike{"p", DuplicateGroup::MatchKind::perceptual, 0.995, {triageItem(3, "/p/a.jpg"), triageItem(4, "/p/b.jpg")}, {}};
    EXPECT_EQ(DuplicateTriageHelper::groupVerdictHeadline(alike), "2 look-alike photos");
    // The percentage stays between 1 and 99 for a look-alike group: 0.995 reads 99, not 100, and
    // 0.004 below reads 1, not 0.
    EXPECT_TRUE(DuplicateTriageHelper::groupVerdictSubtitle(alike, {3}, 100, {}).startsWith("99% visually similar"));
    alike.similarity = 0.004;
    EXPECT_TRUE(DuplicateTriageHelper::groupVerdictSubtitle(alike, {3}, 100, {}).startsWith("1% visually similar"));
    // Nothing marked yet: no copy is said to be moving.
    EXPECT_EQ(DuplicateTriageHelper::groupVerdictSubtitle(alike, {3, 4}, 0, {}),
              "1% visually similar · Nothing goes to Trash until you choose");

    const std::vector<DuplicateGroup> groups = {{"a", {}, 1, {}, {}}, {"b", {}, 1, {}, {}}, {"c", {}, 1, {}, {}}};
    // The last group has no successor, so focus steps back to b. An unknown id goes to the first
    // group, and a sole group has nowhere to go.
    EXPECT_EQ(DuplicateTriageHelper::nextFocusedGroupID("c", groups).value_or(""), "b");
    EXPECT_EQ(DuplicateTriageHelper::nextFocusedGroupID("a", groups).value_or(""), "b");
    EXPECT_EQ(DuplicateTriageHelper::nextFocusedGroupID("z", groups).value_or(""), "a");
    EXPECT_FALSE(DuplicateTriageHelper::nextFocusedGroupID("a", {{"a", {}, 1, {}, {}}}));
}
