// Draws the welcome page and the empty feed's preparation and folder screens offscreen,
// light and dark, over the canvas colour; checks that each picture holds
// drawn content and, when TALLOWMERE_SHOTS names a folder, writes them there
// (<name>-<light|dark>.png) for a look by eye.
#include "studio/canvas/EmptyFeedView.h"
#include "studio/canvas/LibraryPreparationView.h"
#include "studiowindow/StudioWindowRig.h"

#include "components/ApplicationAppearance.h"
#include "components/DesignTokens.h"
#include "components/PlatformFlags.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Takes one picture per appearance of a host that is already shown. The appearance is set before
// the palette, since the canvas colour is resolved for it, and `settle` runs after both so that it
// can rebuild content in the new colours.
void photograph(QWidget& host, const QString& name, const std::function<void()>& settle = {})
{
    const QByteArray outDir = qgetenv("TALLOWMERE_SHOTS");
    for (const auto& [appearance, look] : {std::pair{Appearance::light, "light"}, std::pair{Appearance::dark, "dark"}}) {
        SCOPED_TRACE(name.toStdString() + " " + look);
        PlatformFlags::shared().setAppearance(appearance);
        ApplicationAppearance::apply(appearance);
        QPalette palette = host.palette();
        palette.setColor(QPalette::Window, Tokens::finderCanvas().resolve(appearance));
        host.setPalette(palette);
        if (settle) settle();
        // The condition is never true, so the event loop runs for the whole time given and pending
        // layout and paint events are handled before the grab.
        StudioWindowRig::spinUntil([] { return false; }, 150);
        const QImage shot = host.grab().toImage();
        // A page that drew nothing would show little more than the canvas colour, so 12 distinct
        // colours stand for real content.
        EXPECT_GE(distinctColours(shot, 12), 12);
        if (!outDir.isEmpty()) {
            QDir().mkpath(QString::fromLocal8Bit(outDir));
            shot.save(QString::fromLocal8Bit(outDir) + QStringLiteral("/%1-%2.png").arg(name, QString::fromUtf8(look)));
        }
    }
    // The appearance is shared by the whole process, so the chosen value is cleared and light
    // applied again; otherwise later tests would start in dark.
    PlatformFlags::shared().setChosenAppearance(std::nullopt);
    ApplicationAppearance::apply(Appearance::light);
}

// A bare page for one view. The widget owns the layout and, once added, the view, so nothing is
// deleted by hand. Tests declare the host after the rig, so the view goes before the context it
// was built from.
struct Host {
    explicit Host(QSize size)
    {
        // Lets the widget paint its palette's window colour, which photograph() sets to the canvas
        // colour; a child widget of this kind would otherwise leave its background undrawn.
        widget.setAutoFillBackground(true);
        layout = new QVBoxLayout(&widget);
        layout->setContentsMargins(0, 0, 0, 0);
        widget.resize(size);
    }
    QWidget widget;
    QVBoxLayout* layout;
};

TEST(CanvasPrepShots, WelcomePage)
{
    StudioWindowRig rig;
    Host host({900, 640});
    host.layout->addWidget(new LibraryPreparationView(*rig.context));
    host.widget.show();
    photograph(host.widget, QStringLiteral("prep-welcome"));
}

// Puts several conditions into one picture: five folders, one of them with a long name and one
// unreadable, a failed download with its message, and paused indexing.
TEST(CanvasPrepShots, WelcomePageWithFolders)
{
    TempFolder scratch;
    AppSettings settings;
    for (const char* name : {"Pictures", "Documents", "A folder with a rather long name for its cell", "Music", "Work"}) {
        QDir().mkpath(scratch.file(QString::fromUtf8(name)));
        settings.roots << scratch.file(QString::fromUtf8(name));
    }
    StudioWindowRig rig({}, settings);
    DownloadState download;
    download.phase = DownloadState::Phase::failed;
    download.progressText = QStringLiteral("The network connection was lost.");
    rig.appModel->setDownload(download);
    IndexStatus status;
    status.activity = IndexActivity::indexing(40, 160);
    status.paused = true;
    // Index 3 is "Music". The path is taken from the same list that the rig was given, so the two
    // strings match exactly.
    status.unreadableRoots = {settings.roots[3]};
    rig.appModel->setStatus(status);
    Host host({900, 640});
    host.layout->addWidget(new LibraryPreparationView(*rig.context));
    host.widget.show();
    photograph(host.widget, QStringLiteral("prep-welcome-folders"));
}

// Shows one view in two states in turn: idle with 120 files pending and a reason to wait, then
// indexing. The second part reuses the view, so refresh() also has to replace the first texts.
TEST(CanvasPrepShots, EmptyFeedPreparationScreens)
{
    TempFolder scratch;
    AppSettings settings;
    settings.roots = {scratch.path()};
    StudioWindowRig rig({}, settings);
    DownloadState download;
    download.phase = DownloadState::Phase::ready;
    rig.appModel->setDownload(download);
    IndexStatus status;
    status.activity = IndexActivity::idle();
    status.pending = 120;
    status.waitingFor = QStringLiteral("on battery");
    rig.appModel->setStatus(status);
    rig.search->browse(StudioNavSection::library(ResultGroupKind::images), false);

    Host host({820, 560});
    auto* view = new EmptyFeedView(*rig.context);
    host.layout->addWidget(view);
    host.widget.show();
    view->refresh();
    // The shown texts are read by position: 0 is the title, 1 the detail and 2 the action. value()
    // gives an empty string past the end, so a missing text fails the comparison instead of going
    // out of range.
    ASSERT_EQ(view->shownTexts().value(2), QStringLiteral("Index Now"));
    // The detail wraps within 420 points and shows every line.
    StudioWindowRig::spinUntil([] { return false; }, 50);
    // The label is found by its text, as the view offers no direct access here. The assertion
    // after the loop ends the test before a null label could be used.
    QLabel* detail = nullptr;
    for (QLabel* label : view->findChildren<QLabel*>())
        if (label->text() == view->shownTexts().value(1)) detail = label;
    ASSERT_NE(detail, nullptr);
    EXPECT_LE(detail->width(), 420);
    // Measures the text wrapped at the label's real width, with 10'000 as a height that does not
    // limit it. The text must need about three lines, with 2 pixels of slack, and the label must
    // be at least as tall as the wrapped text, or lines would be cut off.
    const QRect lines = detail->fontMetrics().boundingRect(QRect(0, 0, detail->width(), 10'000),
                                                           Qt::TextWordWrap | Qt::AlignHCenter, detail->text());
    EXPECT_GE(lines.height(), 3 * detail->fontMetrics().lineSpacing() - 2);
    EXPECT_GE(detail->height(), lines.height());
    photograph(host.widget, QStringLiteral("empty-feed-waiting-power"));

    status.waitingFor.reset();
    status.activity = IndexActivity::indexing(40, 160);
    rig.appModel->setStatus(status);
    view->refresh();
    ASSERT_EQ(view->shownTexts().value(0), QStringLiteral("Preparing your library"));
    photograph(host.widget, QStringLiteral("empty-feed-prep"));
}

// The folder pages: one taken away under the window (with the way to the
// nearest folder and back) and one that is there but cannot be read.
TEST(CanvasPrepShots, EmptyFeedFolderScreens)
{
    TempFolder scratch;
    AppSettings settings;
    settings.roots = {scratch.path()};
    StudioWindowRig rig({}, settings);
    IndexStatus status;
    status.activity = IndexActivity::idle();
    status.searchable = 40;
    rig.appModel->setStatus(status);
    // This path is never created on disk. The existing folder is browsed first, so the page for
    // the missing one has somewhere to go back to.
    const QString gone = scratch.file(QStringLiteral("Photos/Trip"));
    rig.search->browse(StudioNavSection::folder(scratch.path()), false);
    rig.search->browse(StudioNavSection::folder(gone), true);
    rig.search->setFolderReadError(QStringLiteral("Folder or drive not found at \u201c") + gone +
                                   QStringLiteral("\u201d. Check if external drives are connected."));
    rig.search->setNearestExistingFolder(scratch.path());

    Host host({820, 560});
    auto* view = new EmptyFeedView(*rig.context);
    host.layout->addWidget(view);
    host.widget.show();
    view->refresh();
    ASSERT_EQ(view->variant(), EmptyFeedView::Variant::goneFolder);
    photograph(host.widget, QStringLiteral("empty-feed-folder-gone"));

    // The browsed folder stays the same; only the error text and the nearest folder change before
    // the refresh, and these are enough to move the view from the gone page to the unreadable one.
    rig.search->setFolderReadError(QStringLiteral("Cannot access folder: Permission denied"));
    rig.search->setNearestExistingFolder(std::nullopt);
    view->refresh();
    ASSERT_EQ(view->variant(), EmptyFeedView::Variant::unreadableFolder);
    photograph(host.widget, QStringLiteral("empty-feed-folder-unreadable"));
}

} // namespace
