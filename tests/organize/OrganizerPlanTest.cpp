// The organizer's value records: recipes, skip reasons, fingerprints, plan
// views and the serialised form of an action.
#include "organize/OrganizerError.h"
#include "organize/OrganizerPlan.h"
#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

// Checks the organizer's records by themselves, with no engine involved. Recipe texts must map
// back to the same recipe, a fingerprint must tell a changed file from an unchanged one, a plan
// must derive its selection and folder list from its actions, and an action must survive a trip
// through JSON text. Spelling, letter case and key order are pinned exactly, so a change to them
// shows up here.
TEST(OrganizerRecipe, RawValuesAreExactAndCaseSensitive) {
    EXPECT_EQ(OrganizerRecipes::allCases.size(), 5u);
    for (OrganizerRecipe recipe : OrganizerRecipes::allCases)
        EXPECT_EQ(OrganizerRecipes::fromRawValue(OrganizerRecipes::rawValue(recipe)), recipe);
    EXPECT_EQ(OrganizerRecipes::id(OrganizerRecipe::timelineMonth), QStringLiteral("Sort by Timeline (Month)"));
    EXPECT_EQ(OrganizerRecipes::icon(OrganizerRecipe::creatorWorkflow), QStringLiteral("film.stack"));
    EXPECT_FALSE(OrganizerRecipes::fromRawValue(QStringLiteral("tidy by category")));
    EXPECT_FALSE(OrganizerSkippedItem::reasonFromRawValue(4));
    EXPECT_LT(OrganizerSkippedItem::Reason::folder, OrganizerSkippedItem::Reason::unmatchedCompanion);
}

TEST(OrganizerFileFingerprint, FollowsLinksAndSeesNanosecondChanges) {
    TempFolder folder;
    const QString file = folder.write("a.txt", "hello");
    // A missing file gives an empty result, not an exception.
    EXPECT_FALSE(OrganizerFileFingerprint::capture(folder.file("missing")));
    QFile::link(file, folder.file("link"));
    const auto print = OrganizerFileFingerprint::capture(file);
    ASSERT_TRUE(print);
    EXPECT_EQ(OrganizerFileFingerprint::capture(folder.file("link")), print);
    EXPECT_EQ(print->fileSize, 5);

    // Moves the modification time by one nanosecond and leaves the access time alone. The modulo
    // keeps the value in the range utimensat accepts: 999999999 becomes 0.
    struct timespec times[2] = {{0, UTIME_OMIT}, {print->modifiedSeconds, (print->modifiedNanoseconds + 1) % 1000000000}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0), 0);
    EXPECT_NE(OrganizerFileFingerprint::capture(file), print);
}

TEST(OrganizerPlan, SelectedActionsAndFolderNames) {
    OrganizerPlan plan;
    EXPECT_TRUE(plan.selectedActions().isEmpty());
    EXPECT_TRUE(plan.targetFolderNames().isEmpty());
    for (const char* name : {"Images", "documents", "Documents", "Images"}) {
        OrganizerAction action;
        action.folderName = QString::fromUtf8(name);
        plan.actions.append(action);
    }
    // Deselecting "documents" drops it from the selection, 4 to 3, yet its folder is still listed
    // below: folder names come from unselected actions too.
    plan.actions[1].isSelected = false;
    EXPECT_EQ(plan.selectedActions().size(), 3);
    // Plain scalar order: upper-case Latin letters before lower-case ones.
    EXPECT_EQ(plan.targetFolderNames(), (QStringList{"Documents", "Images", "documents"}));
}

TEST(OrganizerAction, JsonKeysInOrderAndRequiredKeys) {
    OrganizerAction action;
    action.sourceURL = QStringLiteral("/tmp/root/a b.jpg");
    action.targetURL = QStringLiteral("/tmp/root/Images/a b.jpg");
    action.folderName = QStringLiteral("Images");
    action.category = QStringLiteral("Images");
    action.sidecarURLs = {QStringLiteral("/tmp/root/a b.xmp")};
    action.sidecarFingerprints.insert(QStringLiteral("/tmp/root/a b.xmp"), {1, 2, 3, 4, 5});

    auto json = action.toJson();
    std::vector<std::string> keys;
    for (auto it = json.begin(); it != json.end(); ++it)
        keys.push_back(it.key());
    // No source fingerprint is set yet, and its key is then left out altogether.
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "sourceURL", "targetURL", "folderName", "category", "sidecarURLs",
                                              "isSelected", "sidecarFingerprints"}));
    EXPECT_EQ(OrganizerAction::fromJson(nlohmann::json::parse(json.dump())), action);

    action.sourceFingerprint = OrganizerFileFingerprint{7, 8, 9, 10, 11};
    EXPECT_EQ(OrganizerAction::fromJson(nlohmann::json::parse(action.toJson().dump())), action);

    auto withoutPrints = nlohmann::json::parse(action.toJson().dump());
    // Unlike the source fingerprint, this key is required even when there is nothing to put in it.
    withoutPrints.erase("sidecarFingerprints");
    EXPECT_THROW(OrganizerAction::fromJson(withoutPrints), nlohmann::json::exception);
}
