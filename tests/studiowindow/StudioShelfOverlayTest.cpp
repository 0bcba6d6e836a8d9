// The staging shelf over the window: the full shelf in browsing sections, the
// count capsule on full pages, the capsule's way back to the library, and the
// shelf's row choice and privacy state.
#include "StudioWindowRig.h"
#include "components/TactileButton.h"
#include "prefs/PrivacyShieldStore.h"
#include "shelf/StagingShelfStore.h"
#include "studio/window/StudioShelfOverlay.h"
#include "shelf/StagedFileChip.h"
#include "shelf/StagingShelfView.h"
#include "Platform/TempFolder.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

// Files to stage (the shelf takes only files that exist), and an empty
// shelf before and after.
struct StagedFiles {
    // The shelf store is shared by the whole process, so rows left by an earlier test are cleared
    // before any are staged here. Each file gets one byte and is closed when its QFile goes out of
    // scope at the end of the pass.
    StagedFiles()
    {
        StagingShelfStore::shared().clear();
        for (const char* name : {"one.txt", "two.txt"}) {
            const QString path = dir.file(QString::fromLatin1(name));
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write("x");
            paths.append(path);
        }
    }
    // This body runs before dir is destroyed, so the shelf lets go of its rows while their files
    // still exist.
    ~StagedFiles() { StagingShelfStore::shared().clear(); }
    TempFolder dir;
    QStringList paths;
};

// The overlay placed over a window-sized root, with files ready to stage.
struct OverlayRig {
    // The root's size is what the position checks rest on: at 1140 by 740 its last pixel is at x
    // 1139 and y 739.
    OverlayRig()
    {
        root.resize(1140, 740);
        overlay.placeIn(root.rect());
        root.show();
    }
    // First in the struct so that the shelf is emptied before the overlay is built, and emptied
    // again only after the overlay has gone.
    StagedFiles files;
    StudioWindowRig rig;
    QWidget root;
    // Declared after root, its parent, so it is destroyed first and takes itself off the parent's
    // child list. In the other order root would try to delete a member that is not on the heap.
    StudioShelfOverlay overlay{*rig.context, &root};
};

} // namespace

TEST(StudioShelfOverlay, FullPagesShowTheCountCapsuleThatFollowsTheShelf)
{
    OverlayRig shown;
    StagedFiles& files = shown.files;
    StudioWindowRig& rig = shown.rig;
    StudioShelfOverlay& overlay = shown.overlay;
    // A settings section counts as a full page, where the overlay shows the capsule in place of
    // the shelf. With nothing staged even the capsule stays away.
    rig.search->browse(StudioNavSection::settings(SettingsTab::general));
    EXPECT_FALSE(overlay.isShowingCapsule()) << "nothing staged";

    StagingShelfStore::shared().stage(files.paths[0]);
    // No events are processed between staging and this check, so the overlay has to follow the
    // store's change at once.
    EXPECT_TRUE(overlay.isShowingCapsule());
    EXPECT_FALSE(overlay.isShowingShelf());
    EXPECT_EQ(overlay.capsuleText(), QStringLiteral("1 staged"));
    // Kept for comparison with the second count below. QRect's right and bottom name the last
    // pixel inside, so the insets are taken from 1139 and 739, giving 1119 and 685.
    const QRect first = overlay.geometry();
    // Bottom trailing corner: 20 in from the trailing edge, 54 up from the bottom.
    EXPECT_EQ(first.right(), 1139 - 20);
    EXPECT_EQ(first.bottom(), 739 - 54);
    EXPECT_EQ(overlay.capsule()->toolTip(), QStringLiteral("Return to Library to view full staging shelf"));

    StagingShelfStore::shared().stage(files.paths[1]);
    EXPECT_EQ(overlay.capsuleText(), QStringLiteral("2 staged"));
    // Going from 1 to 2 must not change the capsule's width or move it, or it would jitter in its
    // corner as files are staged.
    EXPECT_EQ(overlay.geometry(), first) << "digits keep their width";

    StagingShelfStore::shared().clear();
    EXPECT_FALSE(overlay.isShowingCapsule());
}

TEST(StudioShelfOverlay, TheCapsuleLeadsToTheLibraryAndBackReturns)
{
    OverlayRig shown;
    StagedFiles& files = shown.files;
    StudioWindowRig& rig = shown.rig;
    StudioShelfOverlay& overlay = shown.overlay;
    // Two sections are visited so that the way back is telling: if the capsule's click replaced
    // the current entry instead of adding one, goBack() would land on the folder and not on the
    // privacy page.
    rig.search->browse(StudioNavSection::folder(QStringLiteral("/tmp")));
    rig.search->browse(StudioNavSection::settings(SettingsTab::privacy));
    StagingShelfStore::shared().stage(files.paths[0]);
    ASSERT_TRUE(overlay.isShowingCapsule());
    overlay.capsule()->click();
    // The click changes the section through the model's history, and the overlay then swaps
    // capsule for shelf because the library is a browsing section.
    EXPECT_EQ(rig.search->navSection(), StudioNavSection::library());
    EXPECT_TRUE(overlay.isShowingShelf());
    EXPECT_FALSE(overlay.isShowingCapsule());
    rig.search->goBack();
    EXPECT_EQ(rig.search->navSection(), StudioNavSection::settings(SettingsTab::privacy));
    EXPECT_TRUE(overlay.isShowingCapsule());
}

TEST(StudioShelfOverlay, TheFullShelfSelectsItsRowAndFollowsThePrivacyShield)
{
    OverlayRig shown;
    StagedFiles& files = shown.files;
    StudioWindowRig& rig = shown.rig;
    StudioShelfOverlay& overlay = shown.overlay;
    EXPECT_FALSE(overlay.isShowingShelf()) << "an empty shelf shows nothing";
    StagingShelfStore::shared().stage(files.paths[0]);
    StagingShelfStore::shared().stage(files.paths[1]);
    ASSERT_TRUE(overlay.isShowingShelf());
    // The bar's bottom edge, not its shadow's, stands 38 above the bottom.
    const QRect bar = overlay.shelfView()->barGeometry().translated(overlay.pos());
    EXPECT_EQ(bar.bottom(), 739 - StudioShelfOverlay::shelfBottomPadding);
    // Half of 1140 is 570; the tolerance of one pixel allows for integer rounding when the width
    // is odd.
    EXPECT_NEAR(bar.center().x(), 570, 1) << "centred";
    // Two ids that belong to no chip are selected first, so the press has to replace the whole
    // selection and not merely add to it.
    rig.search->setSelectedIDs({QStringLiteral("x"), QStringLiteral("y")});
    const QList<StagedFileChip*> chips = overlay.shelfView()->chips();
    ASSERT_EQ(chips.size(), 2);
    // A press without a release is enough to select. The global position is mapped from the same
    // local point, so the two positions in the event agree.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), chips[1]->mapToGlobal(QPointF(10, 10)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(chips[1], &press);
    EXPECT_EQ(rig.search->selection(), StagingShelfStore::shared().stagedRows()[1].id);
    // The current row and the selected set are checked separately, since one could change while
    // the other kept the old ids.
    EXPECT_EQ(rig.search->selectedIDs(), QSet<QString>{StagingShelfStore::shared().stagedRows()[1].id});

    PrivacyShieldStore& shield = PrivacyShieldStore::shared();
    // The shield is shared by the process and may start in either state, so the test flips
    // whatever it finds and puts it back. The expectations don't leave the test early, so the
    // value is restored even when one fails.
    const bool wasActive = shield.isActive();
    shield.setIsActive(!wasActive);
    EXPECT_EQ(overlay.shelfView()->isPrivacyShieldActive(), !wasActive);
    shield.setIsActive(wasActive);
    EXPECT_EQ(overlay.shelfView()->isPrivacyShieldActive(), wasActive);
}
