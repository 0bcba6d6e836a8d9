// Views that pick their arrangement for their width (rows that stack, buttons
// that shrink, margins that narrow) inside their own resize: resized across
// the widths where they change, their children already sit where their
// layouts put them when the resize returns, as the frame painted then shows
// them. A layout pass left waiting for the event loop would still move them:
// the children grown where they stood, over one another, until it runs.
#include "media/MomentStudioDeck.h"
#include "media/MomentStudioSectionCard.h"
#include "media/MomentStudioState.h"
#include "previews/PreviewActions.h"
#include "studio/canvas/CanvasPlaceholderView.h"
#include "studio/canvas/EmptyFeedView.h"
#include "studio/canvas/HomeLaunchpadView.h"
#include "studio/canvas/LibraryPreparationView.h"
#include "studio/canvas/TimelineCanvasView.h"
#include "studio/window/StudioCentreView.h"
#include "studio/window/StudioStatusBar.h"
#include "studiowindow/StudioWindowRig.h"
#include "support/LayoutSettling.h"

#include <QDir>
#include <QFile>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

ResultRow pdfRow()
{
    ResultRow row = ResultRow::fromFile(QStringLiteral("/p/report.pdf"), FileKind::pdf);
    row.name = QStringLiteral("report.pdf");
    return row;
}

struct Case {
    const char* view;
    // Makes the view in the window; what it needs beside stays in `keep`,
    // which outlives the window.
    std::function<QWidget*(QWidget* window, std::shared_ptr<void>& keep)> make;
    // Widths on both sides of each of its thresholds, narrowing and widening.
    std::vector<int> widths;
    int height;
};

} // namespace

TEST(ResizeArrangement, ChildrenSitWhereTheLayoutPutsThemWhenTheResizeReturns)
{
    const std::vector<Case> cases = {
        {"moment studio deck",
         [](QWidget* window, std::shared_ptr<void>& keep) {
             auto state = std::make_shared<MomentStudioState>();
             keep = state;
             return new MomentStudioDeck(*state, window);
         },
         {900, 560, 480, 420, 360, 420, 480, 560, 900},
         200},
        {"section card, trailing text beside the title or under it",
         [](QWidget* window, std::shared_ptr<void>&) {
             auto* card = new MomentStudioSectionCard(QStringLiteral("Clips in this moment"), window);
             card->setTrailing(QStringLiteral("3 clips, 1 minute 20 seconds"));
             return card;
         },
         {520, 260, 520, 240, 600},
         120},
        {"canvas placeholder, buttons in a row or a column",
         [](QWidget* window, std::shared_ptr<void>&) {
             CanvasPlaceholderContent content;
             content.symbol = QStringLiteral("folder");
             content.title = QStringLiteral("This collection is empty");
             content.message = QStringLiteral("Drag files here or add them from a search to keep them together.");
             content.buttons = {{QStringLiteral("Add Files…"), true, {}}, {QStringLiteral("Open Library"), false, {}}};
             return new CanvasPlaceholderView(content, window);
         },
         {600, 260, 200, 600, 220, 600},
         420},
        {"preview actions, the pill beside the open button or under it",
         [](QWidget* window, std::shared_ptr<void>&) {
             return new PreviewActions(pdfRow(), PreviewActions::Callbacks{}, false, PreviewActions::ControlSize::regular,
                                       std::nullopt, window);
         },
         {520, 160, 520, 140, 600},
         90},
        {"home launchpad, narrower side margins in a narrow canvas",
         [](QWidget* window, std::shared_ptr<void>& keep) {
             auto rig = std::make_shared<StudioWindowRig>();
             keep = rig;
             return new HomeLaunchpadView(*rig->context, window);
         },
         {700, 460, 700, 420, 900},
         700},
        {"status bar, the grid controls dropped when the row is full",
         [](QWidget* window, std::shared_ptr<void>& keep) {
             auto rig = std::make_shared<StudioWindowRig>();
             keep = rig;
             rig->search->browse(StudioNavSection::library(ResultGroupKind::images), false);
             auto* bar = new StudioStatusBar(*rig->context, window);
             bar->refresh();
             return bar;
         },
         {900, 200, 150, 90, 150, 200, 900},
         28},
        {"empty feed, its texts fitted to the width",
         [](QWidget* window, std::shared_ptr<void>& keep) {
             auto rig = std::make_shared<StudioWindowRig>();
             keep = rig;
             return new EmptyFeedView(*rig->context, window);
         },
         {700, 320, 220, 700, 260},
         500},
        {"library preparation, its folders in as many columns as fit",
         [](QWidget* window, std::shared_ptr<void>& keep) {
             struct Held {
                 TempFolder folders;
                 std::unique_ptr<StudioWindowRig> rig;
             };
             auto held = std::make_shared<Held>();
             keep = held;
             AppSettings settings;
             for (const char* name : {"Pictures", "Documents", "Music", "Work", "Videos"}) {
                 QDir().mkpath(held->folders.file(QString::fromUtf8(name)));
                 settings.roots << held->folders.file(QString::fromUtf8(name));
             }
             held->rig = std::make_unique<StudioWindowRig>(nullptr, settings);
             return new LibraryPreparationView(*held->rig->context, window);
         },
         {900, 600, 420, 300, 600, 900},
         640},
        {"timeline, its header's texts beside the controls or above them, the controls in a column",
         [](QWidget* window, std::shared_ptr<void>& keep) {
             auto rig = std::make_shared<StudioWindowRig>();
             keep = rig;
             rig->search->browse(StudioNavSection::timeline(StudioTimelineFilter::past7Days), false);
             return new TimelineCanvasView(*rig->context, window);
         },
         {900, 640, 480, 360, 260, 480, 900},
         600},
        {"browsing window's centre, a search problem's texts fitted to the width",
         [](QWidget* window, std::shared_ptr<void>& keep) {
             struct Held {
                 TempFolder folder;
                 std::unique_ptr<StudioWindowRig> rig;
             };
             auto held = std::make_shared<Held>();
             keep = held;
             AppSettings settings;
             settings.roots = {held->folder.path()};
             held->rig = std::make_unique<StudioWindowRig>(nullptr, settings);
             SearchModel& search = *held->rig->search;
             QFile file(held->folder.file(QStringLiteral("weak.txt")));
             file.open(QIODevice::WriteOnly);
             search.setQuery(QStringLiteral("invoice"));
             ResultSet set;
             set.weaker = {ResultRow::fromFile(held->folder.file(QStringLiteral("weak.txt")), FileKind::doc)};
             search.setResults(set);
             search.setHasResults(true);
             search.setIsSearchLoading(false);
             search.setSearchProblem(Engine::SearchFailure::queryFailed);
             auto* centre = new StudioCentreView(*held->rig->context, window);
             centre->refresh();
             return centre;
         },
         {800, 340, 280, 220, 800},
         500},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.view);
        // Inside a window of its own, as in the application: a window would
        // hold it to its layout's least size.
        std::shared_ptr<void> keep;
        QWidget window;
        window.resize(1000, 800);
        QWidget* view = row.make(&window, keep);
        view->resize(row.widths.front(), row.height);
        window.show();
        const QStringList moved = LayoutSettling::movedAfterResizes(view, row.widths, row.height);
        EXPECT_TRUE(moved.isEmpty()) << moved.join(QStringLiteral("\n")).toStdString();
    }
}
