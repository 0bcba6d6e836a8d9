// Folder names of duplicate copies: the friendly location of one folder and
// the labels that tell several folders apart.
#include "cleanup/DuplicateTriageHelper.h"

#include <gtest/gtest.h>

namespace {

DuplicateItem item(std::int64_t id, const QString& path) {
    DuplicateItem made;
    made.id = id;
    made.path = path;
    return made;
}

TEST(DuplicateTriageHelper, FriendlyLocationNamesTheFolderBelowHomeVolumeOrRoot) {
    const QString home = QStringLiteral("/home/ann");
    struct Case {
        const char* path;
        const char* expected;
    };
    const std::vector<Case> cases{
        {"/home/ann/a.png", "Home"},
        {"/home/ann/Documents/a.png", "Documents"},
        {"/home/ann/Documents/Taxes/2024/a.png", "Documents / Taxes / 2024"},
        {"/home/ann/Pictures/Trips/2023/Rome/Day 2/a.png", "Pictures / ... / Rome / Day 2"},
        {"/home/ann/../ann/Pictures/./a.png", "Pictures"},
        {"/media/ann/Backup/Photos/a.png", "Backup / Photos"},
        {"/srv/share/a.png", "srv / share"},
        {"/a.png", "/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DuplicateTriageHelper::friendlyFolderLocation(QString::fromUtf8(c.path), home), QString::fromUtf8(c.expected))
            << c.path;
}

TEST(DuplicateTriageHelper, DistinguishingLabelsShowWhereTheFoldersDiffer) {
    const QString home = QStringLiteral("/home/ann");
    // One folder: the friendly location for each.
    auto same = DuplicateTriageHelper::distinguishingFolderLocations(
        {item(1, QStringLiteral("/home/ann/Pictures/a.png")), item(2, QStringLiteral("/home/ann/Pictures/b.png"))}, home);
    EXPECT_EQ(same.value(1), QStringLiteral("Pictures"));
    EXPECT_EQ(same.value(2), QStringLiteral("Pictures"));

    // Two folders that share their start: only the parts after it.
    auto apart = DuplicateTriageHelper::distinguishingFolderLocations(
        {item(1, QStringLiteral("/home/ann/Pictures/Trip/Edited/a.png")),
         item(2, QStringLiteral("/home/ann/Pictures/Trip/Originals/a.png")),
         item(3, QStringLiteral("/home/ann/Pictures/Trip/Originals/b.png"))},
        home);
    EXPECT_EQ(apart.value(1), QStringLiteral("Edited"));
    EXPECT_EQ(apart.value(2), QStringLiteral("Originals"));
    EXPECT_EQ(apart.value(3), QStringLiteral("Originals"));

    // A folder that holds the other one is named as a whole.
    auto nested = DuplicateTriageHelper::distinguishingFolderLocations(
        {item(1, QStringLiteral("/home/ann/Pictures/a.png")), item(2, QStringLiteral("/home/ann/Pictures/Old/a.png"))},
        home);
    EXPECT_EQ(nested.value(1), QStringLiteral("Pictures"));
    EXPECT_EQ(nested.value(2), QStringLiteral("Old"));
    EXPECT_EQ(nested.size(), 2);
}

} // namespace
