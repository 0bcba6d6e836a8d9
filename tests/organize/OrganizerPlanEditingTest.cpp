// Plan editing: the typed folder-name check and pointing actions at another
// folder with fresh collision-free targets.
#include "organize/OrganizerPlanEditor.h"
#include "organize/SmartOrganizerScanner.h"
#include "support/TestSupport.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// Exercises the plan editor, which works on a plan in memory and a real temporary folder. One part
// feeds typed names to the name check, which answers with a message for the user, or nullopt for a
// usable name. The other part scans a small folder once per test and hands the plan to reassign,
// which returns an edited plan. Free targets depend both on what is on disk and on what the other
// actions already claim, so the tests write files or alter a copy of the plan before calling it.
TEST(OrganizerPlanEditing, FolderNameProblems) {
    TempFolder root;
    root.write("Projects", "a file");
    QDir().mkpath(root.file("Tools.app"));
    QDir().mkpath(root.file("Existing"));
    // 256 ASCII letters are 256 bytes and must be refused, while 85 characters at three UTF-8
    // bytes apiece make 255 and must pass.
    const QString tooLong = QString(256, QLatin1Char('x'));
    const QString longest = QString(85, QChar(0x65E5));  // 255 bytes
    const struct {
        QString name;
        std::optional<QString> problem;
    } cases[] = {
        {"   ", QStringLiteral("Enter a name for the folder.")},
        {"\n", QStringLiteral("Enter a name for the folder.")},
        {"Receipts/2024", QStringLiteral("Folder names can't contain \u201c/\u201d or \u201c:\u201d.")},
        {"a:b", QStringLiteral("Folder names can't contain \u201c/\u201d or \u201c:\u201d.")},
        {".hidden", QStringLiteral("Folder names can't start with a period.")},
        {"..", QStringLiteral("Folder names can't start with a period.")},
        {tooLong, QStringLiteral("That name is too long.")},
        {longest, std::nullopt},
        {" Projects ", QStringLiteral("A file named \u201cProjects\u201d is already there.")},
        {"Tools.app", QStringLiteral("\u201cTools.app\u201d is an app or library, not a folder.")},
        {"Existing", std::nullopt},
        {"  New Trips  ", std::nullopt},
    };
    // Names are trimmed before they are judged: " Projects " is reported as “Projects” because the
    // trimmed name meets the file on disk, and a lone newline counts as blank.
    for (const auto& c : cases)
        EXPECT_EQ(OrganizerPlanEditor::folderNameProblem(c.name, root.path()), c.problem) << c.name.toStdString();
}

class OrganizerReassignTest : public ::testing::Test {
protected:
    // The files must exist before the scan. Images/photo.jpg is there to occupy the plain name, so
    // the root's photo.jpg is planned as "photo (1).jpg". The fixed calendar and constant source
    // keep the scan's input the same on different machines.
    OrganizerReassignTest() {
        root.write("photo.jpg", "p");
        root.write("Images/photo.jpg", "old");
        root.write("a.jpg", "a");
        root.write("b.pdf", "b");
        plan = SmartOrganizerScanner(Calendar(QStringLiteral("UTC"), QStringLiteral("en_US")),
                                     [](const QString&) { return DiscoveredSource::other(); })
                   .scan(root.path(), OrganizerRecipe::categoryTidy);
    }
    // The name must be the source of an action, because the search result is dereferenced without
    // a check. With duplicates the first match wins. The reference points into the given plan and
    // lives no longer than it.
    const OrganizerAction& actionOf(const OrganizerPlan& in, const QString& name) const {
        return *std::find_if(in.actions.begin(), in.actions.end(),
                             [&](const auto& a) { return a.sourceURL == root.file(name); });
    }
    TempFolder root;
    OrganizerPlan plan;
};

TEST_F(OrganizerReassignTest, NewFolderGetsFreeTargetsAndKeepsEverythingElse) {
    ASSERT_EQ(actionOf(plan, "photo.jpg").targetURL, root.file("Images/photo (1).jpg"));
    // Written after the scan, so the "(1)" expected below shows that reassign looks at the disk
    // again.
    root.write("Trips/photo.jpg", "there");
    const QUuid id = actionOf(plan, "photo.jpg").id;
    // The random second id matches no action and must be ignored rather than fail the call.
    const auto changed = OrganizerPlanEditor::reassign(plan, {id, QUuid::createUuid()}, "  Trips ");
    const auto& moved = actionOf(changed, "photo.jpg");
    EXPECT_EQ(moved.folderName, "Trips");
    EXPECT_EQ(moved.targetURL, root.file("Trips/photo (1).jpg"));
    EXPECT_EQ(moved.category, "Images");
    EXPECT_EQ(moved.id, id);
    EXPECT_EQ(moved.sourceFingerprint, actionOf(plan, "photo.jpg").sourceFingerprint);
    EXPECT_EQ(changed.id, plan.id);
    // Actions keep their places: the plan is no longer sorted by folder.
    for (qsizetype i = 0; i < plan.actions.size(); ++i)
        EXPECT_EQ(changed.actions[i].id, plan.actions[i].id);

    // With a sidecar whose numbered target is taken too, the next number.
    OrganizerPlan withSidecar = plan;
    for (auto& action : withSidecar.actions)
        if (action.id == id)
            action.sidecarURLs = {root.write("photo.xmp", "m")};
    // Trace: photo.jpg is taken in Trips, "photo (1).jpg" is free but its sidecar name is not, so
    // photo and sidecar move on to "(2)" together.
    root.write("Trips/photo (1).xmp", "taken");
    EXPECT_EQ(actionOf(OrganizerPlanEditor::reassign(withSidecar, {id}, "Trips"), "photo.jpg").targetURL,
              root.file("Trips/photo (2).jpg"));
}

TEST_F(OrganizerReassignTest, FolderTheUnchangedActionsUse) {
    // a.jpg joins Documents, where nothing clashes.
    const QUuid a = actionOf(plan, "a.jpg").id;
    auto changed = OrganizerPlanEditor::reassign(plan, {a}, "Documents");
    EXPECT_EQ(actionOf(changed, "a.jpg").targetURL, root.file("Documents/a.jpg"));
    // A second photo.jpg moved into Images, where an unchanged action already
    // targets "photo (1).jpg": it takes the next number, the other keeps its own.
    OrganizerPlan clash = plan;
    // The copy shares its source path with the original, so it needs an id of its own for reassign
    // to pick it, and last() to find it afterwards.
    clash.actions.append(actionOf(plan, "photo.jpg"));
    clash.actions.last().id = QUuid::createUuid();
    clash.actions.last().folderName = "Elsewhere";
    clash.actions.last().targetURL = root.file("Elsewhere/photo.jpg");
    changed = OrganizerPlanEditor::reassign(clash, {clash.actions.last().id}, "Images");
    EXPECT_EQ(changed.actions.last().targetURL, root.file("Images/photo (2).jpg"));
    EXPECT_EQ(actionOf(changed, "photo.jpg").targetURL, root.file("Images/photo (1).jpg"));
}

TEST_F(OrganizerReassignTest, NamesThePlanUsesAreAcceptedAndBadOnesChangeNothing) {
    OrganizerPlan monthly = plan;
    monthly.actions.first().folderName = "2026/10 - October";
    const QUuid last = monthly.actions.last().id;
    const auto changed = OrganizerPlanEditor::reassign(monthly, {last}, "2026/10 - October");
    EXPECT_EQ(changed.actions.last().folderName, "2026/10 - October");
    // Which file the last action holds depends on the scan, so just the folder part is checked.
    EXPECT_TRUE(changed.actions.last().targetURL.startsWith(root.file("2026/10 - October/")));

    auto unchanged = [&](const OrganizerPlan& after) {
        ASSERT_EQ(after.actions, plan.actions);
        EXPECT_EQ(after.id, plan.id);
    };
    // A slash is refused here, unlike above, because no action of this plan uses "a/b" as its
    // folder.
    unchanged(OrganizerPlanEditor::reassign(plan, {}, "Trips"));
    unchanged(OrganizerPlanEditor::reassign(plan, {last}, "a/b"));
    unchanged(OrganizerPlanEditor::reassign(plan, {last}, ".."));
    unchanged(OrganizerPlanEditor::reassign(plan, {last}, "   "));
}

} // namespace
