// The first-run window's frame and steps over the real assembly: the canvas,
// the forward button's table, the keys, the step transition, the folder list
// and its summary, the model card by download phase, the ready step and the
// visual kit.
#include "OnboardingViewRig.h"

#include "components/ElidedLabel.h"
#include "components/PlatformFlags.h"
#include "components/SmoothActionButton.h"
#include "onboarding/FoldersStepView.h"
#include "onboarding/ModelStepView.h"
#include "onboarding/OnboardingFolderRow.h"
#include "onboarding/OnboardingGlyphPanel.h"
#include "onboarding/OnboardingHairline.h"
#include "onboarding/OnboardingKeycap.h"
#include "onboarding/OnboardingPrimaryButton.h"
#include "onboarding/OnboardingProgressMarks.h"
#include "support/LayoutSettling.h"
#include "onboarding/ReadyStepView.h"
#include "components/StepTitle.h"
#include "support/ScopedVariable.h"
#include "worker/InstalledModels.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QKeyEvent>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

using Step = OnboardingState::Step;
using Case = ModelDownload::Phase::Case;

// Lays out what changed (a layout pass may ask for another), leaving every
// other posted event waiting.
void applyPendingLayouts() {
    // A null receiver covers the objects of this thread, and the event type filter keeps deferred
    // deletions queued, so a widget waiting to be deleted survives this call. Four passes are a
    // fixed bound; nothing here checks that the layouts have settled.
    for (int pass = 0; pass < 4; ++pass) QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

// A key press as the window system delivers it: to `widget`, passed up to
// its parents while nobody takes it.
// A file of `bytes` bytes at `path`, its folders made.
void writeBytes(const QString& path, qint64 bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // An ASSERT in a helper returns from the helper alone: a file that cannot be opened is
    // recorded as a failure, but the calling test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The content is filler. What the callers rely on is the path and the length, as in 3'000'000
    // bytes, which the model step then words as 3 MB on disk.
    file.write(QByteArray(bytes, 'x'));
}

// Both events are handled before this returns, so callers can check the result on the next line.
// The widget has to survive its own key press, because the release goes to the same pointer.
void press(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent down(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(widget, &down);
    QKeyEvent up(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(widget, &up);
}

// The count is shared between the caller and the connected lambda, so either may go first. The
// button is also the connection's context, which ends the connection with it. Clicks made before
// this call are not counted.
std::shared_ptr<int> clicks(QAbstractButton* button) {
    auto count = std::make_shared<int>(0);
    QObject::connect(button, &QAbstractButton::clicked, button, [count] { ++*count; });
    return count;
}

// The decision is a static function of four values, so the table needs no window. The tests below
// check that a real window shows the same titles.
TEST(OnboardingViewFrame, ForwardButtonByStepAndPhase) {
    struct Row {
        Step step;
        bool pending;
        bool chosen;
        Case phase;
        OnboardingView::Forward forward;
    };
    using A = OnboardingView::ForwardAction;
    // Each row reads step, pending, chosen, phase, then the expected title, action and enabled
    // flag. On the folders step a pending folder changes only the title to "Continue Anyway",
    // while nothing chosen keeps "Continue" but disables it. On the model step only the needed
    // phase turns the button into a download, and a failed one still lets the user go on. The last
    // row passes pending as true to show that it has no effect on the ready step.
    const Row rows[] = {
        {Step::welcome, false, false, Case::needed, {"Get Started", A::next, true}},
        {Step::folders, false, true, Case::needed, {"Continue", A::next, true}},
        {Step::folders, true, true, Case::needed, {"Continue Anyway", A::next, true}},
        {Step::folders, false, false, Case::needed, {"Continue", A::next, false}},
        {Step::model, false, true, Case::needed, {"Download", A::startDownload, true}},
        {Step::model, false, true, Case::downloading, {"Continue", A::next, true}},
        {Step::model, false, true, Case::verifying, {"Continue", A::next, true}},
        {Step::model, false, true, Case::retrying, {"Continue", A::next, true}},
        {Step::model, false, true, Case::failed, {"Continue", A::next, true}},
        {Step::model, false, true, Case::ready, {"Continue", A::next, true}},
        {Step::ready, true, true, Case::needed, {"Start Searching", A::next, true}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.forward.title.toStdString());
        EXPECT_EQ(OnboardingView::forward(row.step, row.pending, row.chosen, row.phase), row.forward);
    }
}

TEST(OnboardingViewFrame, SlideComesFromTheSideOfTheStepAndOnlyFadesUnderReduceMotion) {
    // The first number is where the incoming step starts, relative to its resting place: going
    // forward it starts 28 to the right, going back 28 to the left. The transition test below
    // finds the same offsets in a live window.
    EXPECT_EQ(OnboardingView::slide(true, false), (OnboardingView::Slide{28, -28}));
    EXPECT_EQ(OnboardingView::slide(false, false), (OnboardingView::Slide{-28, 28}));
    EXPECT_EQ(OnboardingView::slide(true, true), (OnboardingView::Slide{0, 0}));
    EXPECT_EQ(OnboardingView::slide(false, true), (OnboardingView::Slide{0, 0}));
}

TEST(OnboardingViewFrame, CanvasLayout) {
    OnboardingViewRig rig;
    OnboardingView view(*rig.state);
    view.show();
    // Showing the window only asks for some of the layout work; the exact rectangles below hold
    // once those requests are carried out.
    applyPendingLayouts();
    EXPECT_EQ(view.size(), QSize(740, 500));
    // Across, 32 + 220 ends the panel at 252, a gap of 32 leads to the step area at 284, and 284 +
    // 424 = 708 leaves 32 at the right of the 740 canvas. Both columns run from 44 to 415, which
    // leaves 85 for the bar with the buttons.
    EXPECT_EQ(view.glyphPanel()->geometry(), QRect(32, 44, 220, 371));
    EXPECT_EQ(view.stepArea()->geometry(), QRect(284, 44, 424, 371));
    // This rectangle is in the step area's own coordinates, so a step at rest starts at 0, 0.
    EXPECT_EQ(view.stepView()->geometry(), QRect(0, 0, 424, 371));
    // The button may sit inside other widgets, so its top is mapped to the window first. With a
    // height of 28 and its middle at 470, it spans 456 to 484.
    EXPECT_EQ(view.forwardButton()->mapTo(&view, QPoint(0, 0)).y() + view.forwardButton()->height() / 2, 470);
    // QRect::right() is the last column inside the rectangle, one less than left plus width. The
    // extra 1 makes this the true margin of 24.
    EXPECT_EQ(view.width() - view.forwardButton()->geometry().right() - 1, 24);
    EXPECT_EQ(view.forwardButton()->height(), 28);
    // Welcome: no "Back", the first mark wide, "Get Started".
    EXPECT_FALSE(view.backButton()->isVisible());
    EXPECT_EQ(view.forwardButton()->text(), QStringLiteral("Get Started"));
    EXPECT_EQ(view.progressMarks()->accessibleName(), QStringLiteral("Step 1 of 4"));
    // The event loop does not run between go() and the checks, so "Back", the title and the marks
    // have to follow the state within the call, while the step itself may still be sliding.
    rig.state->go(Step::ready);
    EXPECT_TRUE(view.backButton()->isVisible());
    EXPECT_EQ(view.forwardButton()->text(), QStringLiteral("Start Searching"));
    EXPECT_EQ(view.progressMarks()->accessibleName(), QStringLiteral("Step 4 of 4"));
    rig.state->go(Step::folders);
    EXPECT_EQ(view.progressMarks()->accessibleName(), QStringLiteral("Step 2 of 4"));
    // "Back" fades out on the way to the welcome step, and then is gone.
    rig.state->go(Step::welcome);
    // A graphics effect on the button is the sign of a fade under way. The button has to stay
    // visible until the fade ends, and the effect has to be gone along with it, which is checked
    // after the wait.
    EXPECT_NE(view.backButton()->graphicsEffect(), nullptr);
    ASSERT_TRUE(OnboardingViewRig::spinUntil([&] { return !view.backButton()->isVisible(); }));
    EXPECT_EQ(view.backButton()->graphicsEffect(), nullptr);
}

// Return presses the forward button only while it can be pressed; Escape
// presses "Back" only where it shows.
TEST(OnboardingViewFrame, ReturnAndEscape) {
    OnboardingViewRig rig;
    OnboardingView view(*rig.state);
    view.show();
    const auto forward = clicks(view.forwardButton());
    const auto back = clicks(view.backButton());

    // The welcome step has no visible "Back", so Escape must neither click it nor move the state.
    press(&view, Qt::Key_Escape);
    EXPECT_EQ(*back, 0);
    EXPECT_EQ(rig.state->step(), Step::welcome);

    rig.state->go(Step::folders);
    rig.chooseNothing();
    // This is the precondition for the checks that follow: with even one root left, the forward
    // button would be enabled and Return would rightly leave the step.
    ASSERT_TRUE(rig.state->folders().roots().isEmpty());
    EXPECT_FALSE(view.forwardButton()->isEnabled());
    // The count is compared with a baseline, so the two ignored keys are judged on their own,
    // whatever was counted earlier.
    const int before = *forward;
    press(&view, Qt::Key_Return);
    // Qt gives the keypad's Enter a key code of its own, apart from Key_Return, so both have to be
    // handled. Sending it to the step also shows that the key climbs to the window from a child.
    press(view.stepView(), Qt::Key_Enter, Qt::KeypadModifier);  // from inside the step, too
    EXPECT_EQ(*forward, before);
    EXPECT_EQ(rig.state->step(), Step::folders);

    // The window is not told to refresh: a folder added to the state has to enable the button
    // while the step stays the same.
    rig.addFolders({QStringLiteral("Notes")});
    EXPECT_TRUE(view.forwardButton()->isEnabled());
    press(&view, Qt::Key_Escape);
    EXPECT_EQ(*back, 1);
    EXPECT_EQ(rig.state->step(), Step::welcome);

    // The model step while the model is needed: Return starts the download
    // and the step stays.
    rig.state->go(Step::model);
    // Return means "download" in this phase alone. In any other phase the same key would move on
    // to the next step and the checks below would test something else.
    ASSERT_EQ(rig.app->download().phase().kind, Case::needed);
    EXPECT_EQ(view.forwardButton()->text(), QStringLiteral("Download"));
    press(&view, Qt::Key_Return);
    // The new phase is left open, because a started download may already have moved on or failed.
    // The title check holds either way, since the forward table gives "Continue" for every phase
    // but needed.
    EXPECT_NE(rig.app->download().phase().kind, Case::needed);
    EXPECT_EQ(rig.state->step(), Step::model);
    EXPECT_EQ(view.forwardButton()->text(), QStringLiteral("Continue"));
}

TEST(OnboardingViewFrame, StepChangeSlidesInFromTheSideItComesFrom) {
    OnboardingViewRig rig;
    OnboardingView view(*rig.state);
    view.show();
    rig.state->go(Step::folders);
    // stepView() already names the new step right after go(). The pointer is kept so that the
    // checks after the slide are about the same widget.
    QWidget* incoming = view.stepView();
    EXPECT_TRUE(view.isTransitioning());
    // No event has been processed since go(), so the step still stands at its starting offset, the
    // 28 that slide(true, false) gives.
    EXPECT_EQ(incoming->pos(), QPoint(28, 0));
    ASSERT_TRUE(OnboardingViewRig::spinUntil([&] { return !view.isTransitioning(); }));
    EXPECT_EQ(incoming->pos(), QPoint(0, 0));
    EXPECT_EQ(incoming->graphicsEffect(), nullptr);
    // The transition has to clean up after itself: once it ends, the previous step is no longer a
    // child of the area and the incoming one is alone there.
    EXPECT_EQ(view.stepArea()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly), QList<QWidget*>{incoming});

    rig.state->back();
    ASSERT_EQ(rig.state->step(), Step::welcome);
    EXPECT_EQ(view.stepView()->pos(), QPoint(-28, 0));
    ASSERT_TRUE(OnboardingViewRig::spinUntil([&] { return !view.isTransitioning(); }));

    // The flags are shared by the whole process, so the setting is put back at the end for the
    // tests that follow.
    PlatformFlags::shared().setReduceMotion(true);
    rig.state->go(Step::model);
    EXPECT_EQ(view.stepView()->pos(), QPoint(0, 0));
    // With motion reduced the step starts in its final place, and the opacity effect shows that it
    // still fades in.
    EXPECT_NE(qobject_cast<QGraphicsOpacityEffect*>(view.stepView()->graphicsEffect()), nullptr);
    ASSERT_TRUE(OnboardingViewRig::spinUntil([&] { return !view.isTransitioning(); }));
    PlatformFlags::shared().setReduceMotion(false);
}

TEST(OnboardingFoldersStep, SummaryTexts) {
    // The numbers are folders chosen and, among them, folders still lacking permission. The second
    // half appears only when that second number is above zero, and its verb follows it: 1 needs, 2
    // need.
    const std::tuple<int, int, const char*> rows[] = {
        {0, 0, "No folders selected"},
        {1, 0, "1 folder"},
        {3, 0, "3 folders"},
        {3, 1, "3 folders · 1 needs permission"},
        {3, 2, "3 folders · 2 need permission"},
    };
    for (const auto& [chosen, pending, text] : rows)
        EXPECT_EQ(FoldersStepView::summary(chosen, pending), QString::fromUtf8(text));
}

// Rows of 34 with a line between them: five fit the 204 limit, six scroll.
TEST(OnboardingFoldersStep, FiveRowsShowWholeAndSixScroll) {
    OnboardingViewRig rig;
    rig.state->go(Step::folders);
    OnboardingView view(*rig.state);
    view.show();
    auto* step = qobject_cast<FoldersStepView*>(view.stepView());
    ASSERT_NE(step, nullptr);
    // The folders are added after the window is shown, so the list has to build its rows from the
    // change in the state.
    rig.addFolders({"A", "B", "C", "D", "E"});
    applyPendingLayouts();
    ASSERT_EQ(step->rows().size(), 5);
    // Five rows and the four lines between them make 5 * 34 + 4 = 174, which is under the limit of
    // 204, so the list takes just that height and has nothing to scroll.
    EXPECT_EQ(step->list()->height(), 5 * 34 + 4);
    EXPECT_EQ(step->list()->verticalScrollBar()->maximum(), 0);
    const auto lines = step->list()->widget()->findChildren<OnboardingHairline*>();
    ASSERT_EQ(lines.size(), 4);  // none under the last row
    for (OnboardingHairline* line : lines) EXPECT_EQ(line->leadingInset(), 66);

    rig.addFolders({"F"});
    applyPendingLayouts();
    ASSERT_EQ(step->rows().size(), 6);
    // Six rows and five lines would need 6 * 34 + 5 = 209. The list stops at 204, and the 5 left
    // over are what the scroll bar has to cover.
    EXPECT_EQ(step->list()->height(), 204);
    EXPECT_GT(step->list()->verticalScrollBar()->maximum(), 0);
}

TEST(OnboardingFoldersStep, RowsFollowTheChoice) {
    // A folder that is switched off shows no access state, whatever its status. Once it is on, the
    // status decides: granted shows as allowed, pending offers to allow, and denied offers to try
    // again.
    const std::tuple<bool, FolderAccessStatus, OnboardingFolderRow::Access> access[] = {
        {false, FolderAccessStatus::granted, OnboardingFolderRow::Access::none},
        {false, FolderAccessStatus::denied, OnboardingFolderRow::Access::none},
        {true, FolderAccessStatus::granted, OnboardingFolderRow::Access::allowed},
        {true, FolderAccessStatus::pending, OnboardingFolderRow::Access::allow},
        {true, FolderAccessStatus::denied, OnboardingFolderRow::Access::tryAgain},
    };
    for (const auto& [on, status, shown] : access) EXPECT_EQ(OnboardingFolderRow::access(on, status), shown);

    OnboardingViewRig rig;
    rig.state->go(Step::folders);
    OnboardingView view(*rig.state);
    view.show();
    // The name is long enough to be cut in the row. The checks then look for the ellipsis (U+2026)
    // in the shown text and for the full path in the tool tip, where the user can still read it.
    const QString longName = QStringLiteral("Quarterly reports of the harbour committee and everything before them");
    const QStringList paths = rig.addFolders({QStringLiteral("Notes"), longName});
    auto* step = qobject_cast<FoldersStepView*>(view.stepView());
    ASSERT_EQ(step->rows().size(), 2);
    applyPendingLayouts();
    OnboardingFolderRow* notes = step->rows()[0];
    EXPECT_TRUE(notes->checkBox()->isChecked());
    auto* name = step->rows()[1]->findChild<ElidedLabel*>();
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->shownText().contains(QChar(0x2026)));
    EXPECT_EQ(name->toolTip(), paths[1]);
    // Only the first nine characters, "2 folders", are compared, because a note about permissions
    // may follow them.
    EXPECT_EQ(step->summaryLabel()->text().left(9), QStringLiteral("2 folders"));

    // A click on the row, away from its controls, works its check box.
    const auto toggles = clicks(notes->checkBox());
    // The point lies halfway down a row of 34. The press lists the left button as held, and the
    // release lists none, because by then the button is up.
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(200, 17), notes->mapToGlobal(QPointF(200, 17)), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(200, 17), notes->mapToGlobal(QPointF(200, 17)), Qt::LeftButton,
                   Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(notes, &down);
    QApplication::sendEvent(notes, &up);
    EXPECT_EQ(*toggles, 1);

    // The row is updated in place: `notes` was fetched before this change and is read again after
    // it, so a list that rebuilt its rows here would leave the pointer dangling.
    rig.state->folders().setFolder(paths[0], false);
    EXPECT_FALSE(notes->checkBox()->isChecked());
    EXPECT_EQ(notes->shownAccess(), OnboardingFolderRow::Access::none);
    EXPECT_EQ(notes->accessButton(), nullptr);
}

TEST(OnboardingModelStep, ModelSizeInDecimalMegabytes) {
    // A megabyte is 1'000'000 bytes here, rounded to the nearest whole: 1'500'000 gives 2, one
    // byte less gives 1, and 623'580'000 gives 624. The no-break space U+00A0 keeps the number and
    // its unit on one line.
    const std::pair<qint64, const char*> rows[] = {
        {1'500'000, "2\u00A0MB"}, {1'499'999, "1\u00A0MB"}, {0, "0\u00A0MB"}, {623'580'000, "624\u00A0MB"}};
    for (const auto& [bytes, text] : rows) EXPECT_EQ(ModelStepView::modelSize(bytes), QString::fromUtf8(text));
}

TEST(OnboardingModelStep, StatusLineAndBarFill) {
    using P = ModelDownload::Phase;
    struct Row {
        P phase;
        qint64 received;
        ModelStepView::Status status;
    };
    // Each row is judged with a total of 3'000'000 bytes and the progress text "50%". The byte
    // counts are added only while downloading and only once something has arrived: 1'500'000 gives
    // "1.5 MB of 3 MB", while 0 leaves the bare progress text. Verifying leaves them out even with
    // the whole size received. The flag is true for the failed row alone, which shows its own
    // reason.
    const Row rows[] = {
        {{Case::failed, "Needs 1 GB free on this disk"}, 0, {"Needs 1 GB free on this disk", true}},
        {{Case::ready, {}}, 0, {InstalledModels::statusLine(InstalledModels::found(QString())).toStdString().c_str(), false}},
        {{Case::downloading, {}}, 1'500'000, {"50% · 1.5 MB of 3 MB", false}},
        {{Case::downloading, {}}, 0, {"50%", false}},
        {{Case::needed, {}}, 0, {"50%", false}},
        {{Case::verifying, {}}, 3'000'000, {"50%", false}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.status.text.toStdString());
        EXPECT_EQ(ModelStepView::status(row.phase, row.received, 3'000'000, QStringLiteral("50%"), QString()), row.status);
    }
    // The bar's fill is capped at full when more arrives than was announced, as with 4'000 of
    // 3'000, and an unknown total of 0 gives an empty bar with no division by it.
    EXPECT_DOUBLE_EQ(ModelStepView::fraction(4'000, 3'000), 1.0);
    EXPECT_DOUBLE_EQ(ModelStepView::fraction(0, 0), 0.0);
    EXPECT_DOUBLE_EQ(ModelStepView::fraction(750, 3'000), 0.25);
}

// What the step says of the model, over the real assembly: a new profile
// with no model anywhere is offered the real model's download by the size of
// its files; a model that came with the installation is described by its
// size on disk; once the download has put it in the profile's models folder,
// it is said to come from there.
TEST(OnboardingModelStep, TheHeadingAndStatusSayWhereTheModelComesFrom) {
    using M = OnboardingViewRig::Model;
    struct Row {
        const char* name;
        M model;
        bool installed, downloaded;
        const char* title;
        const char* heading;  // a part of the heading
        const char* card;
        const char* status;  // none: the download's own progress text
    };
    const Row rows[] = {
        {"no model anywhere", M::needed, false, false, "Get the Search Model",
         "A one-time 91\u00A0MB download from Hugging Face lets Tallow find text by what it means", "Sentence encoder",
         nullptr},
        {"came with the installation", M::ready, true, false, "The Search Model",
         "Tallow’s search model (3\u00A0MB on disk) finds text by what it means, not only by its words. It came with "
         "Tallow and works offline: nothing is downloaded.",
         "Sentence encoder", "Installed with Tallow · 3\u00A0MB on disk · works offline"},
        {"downloaded into the profile", M::ready, false, true, "Get the Search Model",
         "A one-time 91\u00A0MB download from Hugging Face", "Sentence encoder",
         "Downloaded from Hugging Face · 2\u00A0MB on disk · works offline"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets a folder of its own. It is declared before the variables, the rig and the
        // window, so it is removed after all of them are gone.
        QTemporaryDir installation;
        const ScopedVariable models("FURROW_MODELS", QFile::encodeName(installation.path()));
        // With neither copy the build tree's is out of reach too.
        const ScopedVariable encoder("FURROW_TEXT_MODEL", row.installed || row.downloaded ? QByteArray() : "none");
        // The installed copy can be written before the rig exists, because the test picks its
        // folder. The downloaded copy has to wait for the rig, which alone knows the download's
        // folder. Both are in place before the window that describes them is built.
        if (row.installed) writeBytes(installation.filePath("all-MiniLM-L6-v2/model.safetensors"), 3'000'000);
        OnboardingViewRig rig(row.model);
        if (row.downloaded) writeBytes(rig.app->download().folder() + "/all-MiniLM-L6-v2/model.safetensors", 2'000'000);
        rig.state->go(Step::model);
        OnboardingView view(*rig.state);
        view.show();
        applyPendingLayouts();
        auto* step = qobject_cast<ModelStepView*>(view.stepView());
        ASSERT_NE(step, nullptr);
        const auto* heading = step->findChild<StepTitle*>();
        ASSERT_NE(heading, nullptr);
        EXPECT_EQ(heading->titleLabel()->text(), QString::fromUtf8(row.title));
        EXPECT_TRUE(heading->subtitleLabel()->text().contains(QString::fromUtf8(row.heading)))
            << heading->subtitleLabel()->text().toStdString();
        // This compares two truths: the phrase has to be there for the model that came with the
        // installation and absent from the other two rows.
        EXPECT_EQ(row.installed, heading->subtitleLabel()->text().contains(QStringLiteral("nothing is downloaded")));
        QStringList texts;
        // The card's name is looked for among all the labels of the step, so the check does not
        // depend on where in the card it stands.
        for (const QLabel* label : step->findChildren<QLabel*>()) texts << label->text();
        EXPECT_TRUE(texts.contains(QString::fromUtf8(row.card))) << texts.join(" | ").toStdString();
        EXPECT_EQ(step->statusLabel()->text(),
                  row.status ? QString::fromUtf8(row.status) : rig.app->download().progressText());
    }
}

// A failed download's reason takes a second line in a narrow card: the card
// makes room for it in the resize itself, where the frame painted then shows
// it, and gives it back when wide again.
TEST(OnboardingModelStep, TheReasonWrapsInTheResizeItself) {
    OnboardingViewRig rig(OnboardingViewRig::Model::failed);
    rig.state->go(Step::model);
    OnboardingView view(*rig.state);
    view.show();
    applyPendingLayouts();
    auto* step = qobject_cast<ModelStepView*>(view.stepView());
    ASSERT_NE(step, nullptr);
    // The widths go from wide to narrow, back to wide and to narrow again, so the card has to both
    // make room and give it back. The height stays the step's own throughout. Whatever is reported
    // as moved is printed one entry to a line.
    const QStringList moved = LayoutSettling::movedAfterResizes(step, {560, 220, 160, 560, 180}, step->height());
    EXPECT_TRUE(moved.isEmpty()) << moved.join(QStringLiteral("\n")).toStdString();
}

// The card by phase, over a real download in that phase.
TEST(OnboardingModelStep, CardFollowsThePhase) {
    using M = OnboardingViewRig::Model;
    struct Row {
        M model;
        Case phase;
        bool bar, busy, tryAgain, note, useFiles;
        const char* forward;
    };
    // The flags after the phase are, in order, the bar, its busy look, "Try Again", the note and
    // the button for using files. The bar shows only while downloading or verifying, and the files
    // button goes away only when the model is ready.
    const Row rows[] = {
        {M::needed, Case::needed, false, false, false, false, true, "Download"},
        {M::downloading, Case::downloading, true, false, false, true, true, "Continue"},
        {M::verifying, Case::verifying, true, true, false, true, true, "Continue"},
        {M::failed, Case::failed, false, false, true, false, true, "Continue"},
        {M::ready, Case::ready, false, false, false, false, false, "Continue"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(int(row.phase));
        OnboardingViewRig rig(row.model);
        // The rig has to have reached the asked phase, or the row's expectations would be held
        // against another card.
        ASSERT_EQ(rig.app->download().phase().kind, row.phase);
        rig.state->go(Step::model);
        OnboardingView view(*rig.state);
        view.show();
        applyPendingLayouts();
        auto* step = qobject_cast<ModelStepView*>(view.stepView());
        ASSERT_NE(step, nullptr);
        EXPECT_EQ(step->progressBar()->isVisible(), row.bar);
        // A QProgressBar whose minimum and maximum are both 0 shows a busy indicator. Verifying
        // uses that, and the other phases keep a real range.
        EXPECT_EQ(step->progressBar()->maximum() == 0, row.busy);
        EXPECT_EQ(step->tryAgainButton()->isVisible(), row.tryAgain);
        EXPECT_EQ(step->noteLabel()->isVisible(), row.note);
        EXPECT_EQ(step->useFilesButton()->isVisible(), row.useFiles);
        EXPECT_EQ(view.forwardButton()->text(), QString::fromUtf8(row.forward));
        if (row.model == M::downloading) {
            EXPECT_TRUE(step->statusLabel()->text().endsWith(QStringLiteral(" · 1.3 MB of 4 MB")))
                << step->statusLabel()->text().toStdString();
            // 1.25 of 4 is 0.3125, which on a bar of 1000 parts is 312.5 and rounds up to 313. The
            // text beside it rounds the same 1.25 to 1.3 MB.
            EXPECT_EQ(step->progressBar()->value(), 313);  // 1.25 of 4 MB
        }
        if (row.model == M::failed) {
            // Only the start of the reason is compared, so the amount of space it names stays
            // open.
            EXPECT_TRUE(step->statusLabel()->text().startsWith(QStringLiteral("Needs ")))
                << step->statusLabel()->text().toStdString();
        }
    }
}

TEST(OnboardingReadyStep, HotkeyCardKeysAndPendingLine) {
    OnboardingViewRig rig;
    rig.state->go(Step::ready);
    OnboardingView view(*rig.state);
    view.show();
    auto* step = qobject_cast<ReadyStepView*>(view.stepView());
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->hotkeyCap()->text(), rig.state->hotkeyDisplay());
    EXPECT_EQ(step->hotkeyStatus()->text(), QStringLiteral("Press it now to open Tallow Bar."));
    EXPECT_FALSE(step->checkMark()->isVisible());
    // The line is compared with the state, not with a fixed answer, so the test holds whether or
    // not the rig's folders are waiting for permission.
    EXPECT_EQ(step->pendingLine()->isVisible(), rig.state->hasPendingSelectedFolders());
    QStringList caps;
    // The filter on compact caps leaves the step's small key hints. They are compared as an
    // ordered list, so their order counts too.
    for (OnboardingKeycap* cap : step->findChildren<OnboardingKeycap*>())
        if (cap->isCompact()) caps << cap->text();
    EXPECT_EQ(caps, (QStringList{"Enter", "Ctrl+Enter", "Space"}));
    // Coming on screen installs the tester; a press confirms the key.
    ASSERT_TRUE(bool(rig.app->hotkeyTester));
    // Calling the tester stands for pressing the hot key. The status, the check mark and the glyph
    // panel are checked without running the event loop, so they have to change within this call.
    rig.app->hotkeyTester();
    EXPECT_TRUE(rig.state->hotkeyTested());
    EXPECT_EQ(rig.pops, 1);
    EXPECT_EQ(step->hotkeyStatus()->text(), QStringLiteral("It works. Tallow Bar opens from any app."));
    EXPECT_TRUE(step->checkMark()->isVisible());
    EXPECT_EQ(view.glyphPanel()->symbol(), QStringLiteral("checkmark.circle"));
    // "Review" opens the folders step.
    step->reviewButton()->click();
    EXPECT_EQ(rig.state->step(), Step::folders);
}

// The heading says where the application lives: the system tray only when
// a tray shows the item (a test run shows none), else the hot key and the
// applications menu.
TEST(OnboardingReadyStep, SaysWhereToFindTallow) {
    EXPECT_TRUE(ReadyStepView::whereToFind(true).contains(QStringLiteral("system tray")));
    const QString without = ReadyStepView::whereToFind(false);
    EXPECT_FALSE(without.contains(QStringLiteral("tray"))) << without.toStdString();
    EXPECT_TRUE(without.contains(QStringLiteral("shortcut")));
    EXPECT_TRUE(without.contains(QStringLiteral("applications menu")));
    // This pins down the surroundings the rest of the test needs: with a tray present, the window
    // would show the other wording.
    EXPECT_FALSE(ReadyStepView::trayShown());
    OnboardingViewRig rig;
    rig.state->go(Step::ready);
    OnboardingView view(*rig.state);
    QStringList texts;
    for (const QLabel* label : view.findChildren<QLabel*>()) texts << label->text();
    EXPECT_TRUE(texts.contains(without)) << texts.join(u'|').toStdString();
}

TEST(OnboardingKit, GlyphSymbolByStep) {
    // The second value says whether the hot key has been tested. It matters on the ready step,
    // where it turns the keyboard into a check mark.
    const std::tuple<Step, bool, const char*> rows[] = {
        {Step::welcome, false, "magnifyingglass"}, {Step::folders, false, "folder"},  {Step::model, false, "cpu"},
        {Step::ready, false, "keyboard"},           {Step::ready, true, "checkmark.circle"},
    };
    for (const auto& [step, tested, symbol] : rows)
        EXPECT_EQ(OnboardingGlyphPanel::symbol(step, tested), QString::fromUtf8(symbol));
    OnboardingGlyphPanel panel;
    panel.setState(Step::welcome, QImage(), false);
    EXPECT_FALSE(panel.showsIcon());  // without an icon the symbol shows
    // The pixels are left unset because the panel is never painted here; what counts is that the
    // image is not null.
    QImage icon(104, 104, QImage::Format_ARGB32);
    panel.setState(Step::welcome, icon, false);
    EXPECT_TRUE(panel.showsIcon());
    // The icon belongs to the welcome step: on another step the symbol shows even when an icon is
    // passed.
    panel.setState(Step::folders, icon, false);
    EXPECT_FALSE(panel.showsIcon());
}

TEST(OnboardingKit, KeycapSizes) {
    // A compact cap has a least width of 28, so a single narrow sign still looks like a key. The
    // sizes are checked as lower bounds because the real ones depend on the font.
    const OnboardingKeycap narrow(QStringLiteral("↩"), true);
    EXPECT_GE(narrow.sizeHint().width(), 28);
    EXPECT_GE(narrow.sizeHint().height(), 20);
    const OnboardingKeycap regular(QStringLiteral("Ctrl"), false);
    const OnboardingKeycap longer(QStringLiteral("Ctrl+Shift+Alt+Space"), false);
    EXPECT_GE(regular.sizeHint().height(), 26);
    EXPECT_GT(longer.sizeHint().width(), regular.sizeHint().width());
}

TEST(OnboardingKit, PrimaryButtonLook) {
    // Being disabled outranks the other two flags: with both set, the fill is the same as with
    // neither, and the button is not scaled or faded.
    const auto disabled = OnboardingPrimaryButton::look(false, true, true);
    EXPECT_EQ(disabled.scale, 1.0);
    EXPECT_EQ(disabled.opacity, 1.0);
    EXPECT_EQ(disabled.fill, OnboardingPrimaryButton::look(false, false, false).fill);
    EXPECT_EQ(disabled.border.alpha(), 0);
    const auto pressed = OnboardingPrimaryButton::look(true, false, true);
    EXPECT_EQ(pressed.scale, 0.98);
    EXPECT_EQ(pressed.opacity, 0.92);
    EXPECT_EQ(pressed.text, QColor(Qt::white));
    // The small tolerance is there because QColor keeps alpha as an integer, so 0.88 does not come
    // back exactly.
    EXPECT_NEAR(OnboardingPrimaryButton::look(true, true, false).fill.alphaF(), 0.88, 0.01);
    EXPECT_NEAR(OnboardingPrimaryButton::look(true, false, false).fill.alphaF(), 1.0, 0.01);

    OnboardingPrimaryButton button(QStringLiteral("Continue"));
    EXPECT_EQ(button.sizeHint().height(), 28);
    button.setEnabled(false);
    const auto taps = clicks(&button);
    // click() on a disabled button does nothing in Qt, and the unchanged count confirms that this
    // subclass keeps to that.
    button.click();
    EXPECT_EQ(*taps, 0);
}

TEST(OnboardingKit, ProgressMarksWidenTheCurrentStep) {
    // Marks are 6 wide with gaps of 6, and the current one, index 1, is 18 wide. They start at 0,
    // 12, 36 and 48, so the last ends at 54; QRectF::right() is the exact edge, without the offset
    // of one that QRect has.
    const QList<QRectF> marks = OnboardingProgressMarks::marks(4, 1);
    ASSERT_EQ(marks.size(), 4);
    EXPECT_EQ(marks[0], QRectF(0, 0, 6, 6));
    EXPECT_EQ(marks[1], QRectF(12, 0, 18, 6));
    EXPECT_EQ(marks[3].right(), 54);
}

} // namespace
