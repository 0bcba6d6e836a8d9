// Draws the workflow kit (each state of the state view, the capsule
// controls in a bar, the inspector drawer at 300) in light and dark; checks
// that every picture holds drawn content and, when TALLOWMERE_SHOTS names a
// folder, writes them there (kit-<part>-<look>.png) for a look by eye.
#include "support/TestSupport.h"

#include "components/ApplicationAppearance.h"
#include "components/AppTypography.h"
#include "components/PlatformFlags.h"
#include "components/ElidedLabel.h"
#include "workflows/kit/WorkflowActionBar.h"
#include "components/WorkflowInspectorDrawer.h"
#include "components/WorkflowMoreMenu.h"
#include "workflows/kit/WorkflowPrimaryButton.h"
#include "workflows/kit/WorkflowRowActionButton.h"
#include "workflows/kit/WorkflowSearchField.h"
#include "workflows/kit/WorkflowSelectionSummary.h"
#include "workflows/kit/WorkflowStateView.h"
#include "workflows/kit/WorkflowToolbarButton.h"
#include "workflows/kit/WorkflowUndoButton.h"

#include "Platform/UserDefaults.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Shows the widget and lets the event loop run for 250 ms, so that layout, polishing and short
// timers are done before the picture is taken. The caller sets the size beforehand. The widget
// stays visible until its owner destroys it.
QImage shoot(QWidget& widget) {
    widget.show();
    QTest::qWait(250);
    QApplication::processEvents();
    return widget.grab().toImage();
}

// A canvas-coloured host.
class Host : public QWidget {
public:
    // The colour is read once, when the host is built, and does not follow a later change of
    // appearance. A host therefore has to be created after the appearance is set, as the test does
    // by building new ones in each pass.
    Host() {
        setAutoFillBackground(true);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, Tokens::finderCanvas().current());
        setPalette(palette);
    }
};

} // namespace

TEST(WorkflowKitShots, StatesControlsAndDrawerInBothAppearances) {
    TempFolder folder;
    // The settings live in the temporary folder, so the width stored below stays out of real
    // settings. The folder is declared first and is thus destroyed after the defaults that use it.
    UserDefaults defaults("WorkflowShots", folder.path());
    // The drawer is handed these defaults further down; the stored value makes its width the same
    // on each run.
    defaults.setDouble("studioRightDrawerWidth", 300);
    for (const auto& [appearance, look] : {std::pair{Appearance::light, "light"}, std::pair{Appearance::dark, "dark"}}) {
        SCOPED_TRACE(look);
        // The appearance is set before any widget of this pass exists, in the shared flags and in
        // the application, so that everything below is built with the colours of one look.
        PlatformFlags::shared().setAppearance(appearance);
        ApplicationAppearance::apply(appearance);
        // The table is built anew for each look. Its actions are empty functions, since nothing is
        // clicked; the entries differ in which optional parts they fill, such as the detail text,
        // the symbol or the button's own icon.
        const std::vector<std::pair<QString, WorkflowStateContent>> states = {
            {"scanning", {WorkflowState::scanning("Looking for Duplicates…"), QString("Cancel"), false,
                          QString("Comparing 12,408 files..."), false, {}, {}, [] {}}},
            {"empty", {WorkflowState::empty("Find Duplicate Files", "Finds identical copies and look-alike photos in Pictures."),
                       QString("Scan for Duplicates"), false,
                       QString("Nothing goes to Trash until you choose, and you can put it back."), false,
                       QString("square.2.layers.3d.top.filled"), {}, [] {}}},
            {"clean", {WorkflowState::clean("No Duplicates Found", "Checked 1,234 indexed files."), QString("Scan Again"),
                       true, {}, false, {}, {}, [] {}}},
            {"error", {WorkflowState::error("Something interrupted reading your folder index. None of your files were changed."),
                       QString("Try Again"), false, QString("The index could not be opened."), true, {}, {}, [] {}}},
            {"locked", {WorkflowState::locked(), QString("Unlock"), false, QString("Locked after 5 minutes away."), false,
                        {}, QString("lock.open"), [] {}}},
            {"needs-folder", {WorkflowState::needsFolder(), QString("Choose Folder…"), false, {}, false, {}, {}, [] {}}},
        };
        for (const auto& [name, content] : states) {
            // The host sits on the stack and owns its layout and the state view, so each state's
            // window is gone before the next one is drawn.
            Host host;
            auto* column = new QVBoxLayout(&host);
            column->setContentsMargins(0, 0, 0, 0);
            // Only the clean state gets a second button; the others pass null, so the view is
            // drawn both with and without one.
            column->addWidget(new WorkflowStateView(content, name == "clean"
                                                                 ? WorkflowStateView::secondaryButton("Include 1 Skipped Group", [] {})
                                                                 : nullptr));
            host.resize(560, 380);
            const QImage shot = shoot(host);
            // An empty picture would hold the canvas colour alone. Asking for more than 4 colours
            // proves that something was drawn, but not that it looks right; that is left to the
            // eye.
            EXPECT_GT(distinctColours(shot, 8), 4) << name.toStdString();
            keepShot(shot, QString("kit-state-%1-%2.png").arg(name, look));
        }

        Host controls;
        auto* column = new QVBoxLayout(&controls);
        // No margin at the bottom, so the action bar added last reaches the lower edge of the
        // window.
        column->setContentsMargins(16, 16, 16, 0);
        column->setSpacing(12);
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        // The buttons have no parent yet. They get the host as their parent when the finished row
        // is added to the column, and are then deleted with it.
        row->addWidget(new WorkflowPrimaryButton({"Move 3 Copies to Trash", QString("trash"), true, false, {}, [] {}}));
        row->addWidget(new WorkflowPrimaryButton({"Clean Up", {}, false, true, {}, [] {}}));
        row->addWidget(new WorkflowToolbarButton({QString("Keep All"), "checkmark.circle", false, "Keep all", {}, [] {}}));
        row->addWidget(new WorkflowToolbarButton({{}, "line.3.horizontal.decrease.circle", true, "Sort & Filter", {}, [] {}}));
        row->addWidget(new WorkflowToolbarButton({{}, "eye", false, "Show", {}, [] {}}));
        // The function that would fill the menu adds nothing, as only the closed button is drawn.
        row->addWidget(new WorkflowMoreMenu("More Options", [](QMenu&) {}));
        // Takes up the spare width, so the controls keep their own size and stay together at the
        // left.
        row->addStretch(1);
        column->addLayout(row);
        auto* second = new QHBoxLayout;
        second->setSpacing(8);
        // A small and a four-digit count, with the flag both ways, show how the button copes with
        // a longer label.
        second->addWidget(new WorkflowUndoButton(2, false, [] {}));
        second->addWidget(new WorkflowUndoButton(1250, true, [] {}));
        second->addWidget(new WorkflowRowActionButton({QString("Reveal"), "folder", "Show in folder", [] {}}));
        second->addWidget(new WorkflowRowActionButton({{}, "trash", "Move to Trash", [] {}}));
        // One field empty and one with text, so that the placeholder and an entered search are
        // both in the picture.
        second->addWidget(new WorkflowSearchField({"", "Search Private Collection", 240, false, nullptr}));
        second->addWidget(new WorkflowSearchField({"receipts", "Search", 180, false, nullptr}));
        second->addStretch(1);
        column->addLayout(second);
        // This stretch takes the free height and pushes the action bar down to the bottom.
        column->addStretch(1);
        auto* bar = new WorkflowActionBar;
        bar->setLeadingText(WorkflowSelectionSummary::text(3, 2'500'000, "file", "files"));
        bar->addTrailing(new WorkflowUndoButton(1, false, [] {}));
        bar->addTrailing(new WorkflowPrimaryButton({"Move to Trash", QString("trash"), false, false, {}, [] {}}));
        column->addWidget(bar);
        controls.resize(760, 200);
        const QImage controlsShot = shoot(controls);
        EXPECT_GT(distinctColours(controlsShot, 8), 4);
        keepShot(controlsShot, QString("kit-controls-%1.png").arg(look));

        Host drawerHost;
        auto* drawerRow = new QHBoxLayout(&drawerHost);
        drawerRow->setContentsMargins(0, 0, 0, 0);
        // Keeps the drawer at the right edge: of the 520 pixels of width, a drawer of 300 leaves
        // 220 of plain canvas to its left.
        drawerRow->addStretch(1);
        // The line break makes two lines, and with ElideNone the text is not shortened to fit the
        // drawer.
        auto* body = new ElidedLabel("Screenshot (PNG)\n2.5 MB · Dec 14, 2026", AppTypography::system(12),
                                     SystemColors::primary(), 1.0, Qt::ElideNone);
        drawerRow->addWidget(new WorkflowInspectorDrawer(defaults, {"Item Details", "lock.shield.fill",
                                                                    QString("Quarterly report.pdf"), true, [] {}},
                                                         body));
        drawerHost.resize(520, 360);
        const QImage drawerShot = shoot(drawerHost);
        // The bound is one lower than for the other pictures: here more than 3 colours are enough.
        EXPECT_GT(distinctColours(drawerShot, 8), 3);
        keepShot(drawerShot, QString("kit-drawer-%1.png").arg(look));
    }
    // The appearance is shared by the whole process and the loop ends in dark, so it is set back
    // to light for the tests that run afterwards.
    PlatformFlags::shared().setAppearance(Appearance::light);
    ApplicationAppearance::apply(Appearance::light);
}
