// Pictures of the header for looking at it: with TALLOWMERE_SHOTS set to a
// folder, writes the header in a few states, the open View Options menu and
// the filter popover, in light and dark. Without it the test is skipped.
#include "StudioHeaderTestSupport.h"

#include "components/ApplicationAppearance.h"
#include "components/DesignTokens.h"
#include "components/PlatformFlags.h"
#include "studio/window/StudioViewOptionsMenu.h"
#include "Platform/TempFolder.h"

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace {

// The header as the root view frames it: 14 at the sides, the toolbar colour.
struct Framed {
    // The width is given by the caller and the height comes from the layout's size hint, taken
    // once the header is in it. Declare a Framed after its HeaderRig: locals are destroyed in
    // reverse order, so the frame goes while the rig still holds the header.
    explicit Framed(HeaderRig& rig, int width) : header(rig.header.get())
    {
        frame.setAutoFillBackground(true);
        QPalette colours = frame.palette();
        // The colour is read once, here, so the appearance must be applied before a Framed is
        // built.
        colours.setColor(QPalette::Window, Tokens::finderToolbar().current());
        frame.setPalette(colours);
        auto* column = new QVBoxLayout(&frame);
        column->setContentsMargins(14, 0, 14, 8);
        // Changing the parent hides a widget that was shown; the show() of the frame below brings
        // the header back with it.
        rig.header->setParent(&frame);
        column->addWidget(rig.header.get());
        frame.resize(width, frame.sizeHint().height());
        frame.show();
    }
    // The rig owns the header: take it out before the frame goes.
    ~Framed() { header->setParent(nullptr); }
    // Not owned. Left as a child of the frame, the header would be deleted with it and then again
    // by the rig's unique_ptr.
    QWidget* header;
    QWidget frame;
};

void save(const QPixmap& picture, const QString& path)
{
    // A failed assertion returns from save() only: the test is marked as failed but goes on to the
    // next picture.
    ASSERT_TRUE(picture.save(path)) << path.toStdString();
}

} // namespace

// Five pictures for each of the two appearances, so a full run writes ten files.
TEST(StudioHeaderShots, WritesPictures)
{
    // An unset variable and an empty one both give an empty string, and both skip.
    const QString folder = qEnvironmentVariable("TALLOWMERE_SHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "set TALLOWMERE_SHOTS to a folder to write the pictures";
    QDir().mkpath(folder);
    TempFolder browsed;
    for (const Appearance look : {Appearance::light, Appearance::dark}) {
        PlatformFlags::shared().setAppearance(look);
        ApplicationAppearance::apply(look);
        const QString suffix = look == Appearance::dark ? QStringLiteral("-dark.png") : QStringLiteral("-light.png");
        {
            HeaderRig rig;
            rig.search->setBackStack({StudioNavSection::library(ResultGroupKind::images)});
            Framed framed(rig, 900);
            // Lets pending layout and paint work run before the grab.
            QCoreApplication::processEvents();
            save(framed.frame.grab(), folder + QStringLiteral("/header-plain") + suffix);

            rig.search->browse(StudioNavSection::folder(browsed.path()));
            rig.search->setQuery(QStringLiteral("harbour tag:work"));
            rig.search->setActiveDate(SearchDateFilter::past7Days);
            rig.search->setSortOrder(StudioSortOrder::sizeDesc);
            rig.state->setOpenRightDrawerTab(StudioRightDrawerTab::preview);
            PrivacyShieldStore::shared().setIsActive(true);
            // The frame keeps its old height by itself, so it is fitted again to what the header
            // needs with the new query.
            framed.frame.resize(900, framed.frame.sizeHint().height());
            QCoreApplication::processEvents();
            save(framed.frame.grab(), folder + QStringLiteral("/header-filters-active") + suffix);
            PrivacyShieldStore::shared().setIsActive(false);

            rig.search->setQuery(QString());
            // A new QImage has undefined pixels until it is filled.
            QImage picture(64, 48, QImage::Format_ARGB32);
            picture.fill(QColor(60, 140, 200));
            rig.search->setQueryImageURL(QStringLiteral("/srv/photos/harbour-at-dusk.jpg"));
            rig.search->setQueryImageThumbnail(picture);
            QCoreApplication::processEvents();
            save(framed.frame.grab(), folder + QStringLiteral("/header-chips") + suffix);

            StudioViewOptionsMenu* options = rig.header->viewOptions();
            options->open();
            QCoreApplication::processEvents();
            save(options->menu()->grab(), folder + QStringLiteral("/view-options-open") + suffix);
            options->menu()->hide();
        }
        {
            // A fresh rig, so the query picture and sort order set above don't reach the popover's
            // picture.
            HeaderRig rig;
            rig.appModel->editSettings([](AppSettings& settings) {
                settings.roots = {QStringLiteral("/srv/photos"), QStringLiteral("/srv/music")};
            });
            rig.search->browse(StudioNavSection::library(ResultGroupKind::images));
            rig.search->setActiveKind(ResultGroupKind::screenshots);
            rig.search->setActiveColor(DominantColorName::blue);
            rig.search->setQuery(QStringLiteral("receipt"));
            Framed framed(rig, 900);
            rig.state->setShowingFilterPopover(true);
            QCoreApplication::processEvents();
            // The popover is used through this pointer next, so the test stops here if there is
            // none.
            ASSERT_NE(rig.header->filterPopover(), nullptr);
            save(rig.header->filterPopover()->grab(), folder + QStringLiteral("/popover-images") + suffix);
            rig.state->setShowingFilterPopover(false);
        }
    }
    // The appearance is shared by the whole program; light is what later tests find, whatever was
    // set before.
    PlatformFlags::shared().setAppearance(Appearance::light);
    ApplicationAppearance::apply(Appearance::light);
}
