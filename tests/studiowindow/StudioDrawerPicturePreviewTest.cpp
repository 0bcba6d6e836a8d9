// The browsing window's right drawer showing the preview picture the way the
// window does: a PDF on its matched page 2 of 3 that the window's page keys
// step on, a screenshot over the checkerboard with its corner controls, a
// picture cloaked by the privacy shield and a file that is gone. When
// TALLOWMERE_SHOTS names a folder, the drawer is photographed there
// (drawer-picture-<state>-<light|dark>.png) for a look by eye.
#include "studio/window/StudioRightDrawer.h"

#include "StudioWindowRig.h"

#include "Platform/NotificationCenter.h"
#include "collections/CollectionsStore.h"
#include "components/ApplicationAppearance.h"
#include "components/DesignTokens.h"
#include "components/PlatformFlags.h"
#include "prefs/CoreNotifications.h"
#include "prefs/PrivacyShieldStore.h"
#include "previews/PreviewCornerControls.h"
#include "previews/PreviewPageBar.h"
#include "previews/PreviewPane.h"
#include "previews/PreviewPicture.h"
#include "appcore/StudioNotifications.h"

#include "support/TestSupport.h"
#include <QDir>
#include <QFileInfo>
#include <QGraphicsEffect>
#include <QPainter>
#include <QPdfWriter>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Writes a PDF of three A4 pages. The word harbour occurs on all of them, so it is the row's loc,
// not the text, that singles out page 2.
QString threePages(const QString& path) {
    QPdfWriter writer(path);
    // At 72 dots per inch one painter unit is one point, which makes the coordinates below points
    // on the page. Resolution and page size are set before the painter starts so that they apply
    // from the first page.
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&writer);
    QFont font = painter.font();
    font.setPointSize(14);
    painter.setFont(font);
    const char* pages[] = {"1. Summary of the season", "2. Tide gauge readings at the harbour", "3. Schedule of works"};
    for (int i = 0; i < 3; ++i) {
        // The writer already starts on a first page, so a new one is begun only for i = 1 and i =
        // 2. An unconditional call would give four pages and break the "of 3" checks.
        if (i) writer.newPage();
        painter.drawText(60, 120, QString::fromLatin1(pages[i]));
        // Twelve lines from y = 170 to 170 + 11 * 22 = 412, with readings from 1.2 to 2.3.
        for (int line = 0; line < 12; ++line)
            painter.drawText(60, 170 + line * 22, QStringLiteral("Reading %1: the harbour gauge stood at %2 m.").arg(line + 1).arg(1.2 + line * 0.1));
    }
    return path;
}

// A screenshot with a transparent surround, as a window capture has.
QString transparentShot(const QString& path) {
    QImage image(600, 400, QImage::Format_ARGB32);
    // A new QImage holds uninitialised pixels, so the clear fill is what makes the surround
    // transparent.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(52, 120, 246));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(60, 50, 480, 300), 18, 18);
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(100, 110, 400, 24));
    painter.drawRect(QRectF(100, 150, 300, 24));
    // Drawing is finished before the image is saved.
    painter.end();
    image.save(path);
    return path;
}

// An opaque picture with no alpha channel. It needs no initial fill because the gradient covers
// the whole rectangle; the darker band then takes the bottom, from 300 to 420.
QString photo(const QString& path) {
    QImage image(640, 420, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, 420);
    sky.setColorAt(0, QColor(80, 140, 220));
    sky.setColorAt(1, QColor(240, 200, 150));
    painter.fillRect(image.rect(), sky);
    painter.fillRect(QRect(0, 300, 640, 120), QColor(30, 70, 110));
    painter.end();
    image.save(path, "JPEG");
    return path;
}

} // namespace

TEST(StudioDrawerPicturePreview, ShowsPagesBackdropsCloakAndMissingFiles)
{
    TempFolder files;
    // The drawer shows the files' times: settled before each row is read.
    const auto settled = [&files](const QString& path) {
        // The argument has been evaluated by now, so the file is already written; its times are
        // settled before rowForFile() reads them.
        files.settleTimes();
        return path;
    };
    ResultRow pdf = CollectionsStore::rowForFile(settled(threePages(files.file(QStringLiteral("tide report.pdf")))));
    pdf.id = pdf.url;
    // These two fields mark the match as page 2. The number counts from one, as the page bar's "2
    // of 3" later confirms.
    pdf.segment = SegmentKind::page;
    pdf.loc = 2;
    pdf.terms = {QStringLiteral("harbour")};
    ResultRow shot = CollectionsStore::rowForFile(settled(transparentShot(files.file(QStringLiteral("Screenshot dialog.png")))));
    shot.id = shot.url;
    shot.kind = FileKind::screenshot;
    shot.excerpt = QStringLiteral("Save changes to «harbour» plan?");
    ResultRow image = CollectionsStore::rowForFile(settled(photo(files.file(QStringLiteral("harbour at dusk.jpg")))));
    image.id = image.url;
    // Copied from a real file's row so that the other details stay plausible. Only the path and
    // name change, and the "gone" folder is never created.
    ResultRow missing = image;
    missing.id = missing.url = files.file(QStringLiteral("gone/harbour plan.jpg"));
    missing.name = QStringLiteral("harbour plan.jpg");

    StudioWindowRig rig;
    TempFolder scratch;
    CollectionsStore store(scratch.path());
    // Declared after the rig and the store because it owns the drawer that uses them: the host is
    // destroyed first and takes the drawer with it.
    QWidget host;
    host.setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    StudioRightDrawer::Services services;
    services.collections = &store;
    auto* drawer = new StudioRightDrawer(*rig.context, services, &host);
    layout->addWidget(drawer);
    host.resize(300, 720);
    host.show();
    rig.state->setOpenRightDrawerTab(StudioRightDrawerTab::preview);

    PrivacyShieldStore& shield = PrivacyShieldStore::shared();
    // The shield and the canvas mode are shared beyond this test. The initialisers record the
    // shield's two settings before anything changes them, and the destructor puts them back even
    // when an ASSERT leaves the test early. The canvas mode is set to standard rather than
    // recorded.
    struct Reset {
        bool active = PrivacyShieldStore::shared().isActive();
        bool hide = PrivacyShieldStore::shared().hideVisualSearchPreviews();
        ~Reset()
        {
            PrivacyShieldStore::shared().setIsActive(active);
            PrivacyShieldStore::shared().setHideVisualSearchPreviews(hide);
            PreviewPicture::setCanvasMode(PreviewCanvasMode::standard);
        }
    } reset;
    shield.setIsActive(false);
    // Makes the row the sole result before selecting it, then refreshes the drawer. Returns null
    // when there is no preview pane, so callers assert on the result before using it.
    auto show = [&](const ResultRow& row) -> PreviewPicture* {
        ResultSet set;
        set.ranked = {row};
        rig.search->setResults(set);
        rig.search->setHasResults(true);
        rig.search->select(row);
        drawer->refresh();
        return drawer->previewPane() ? drawer->previewPane()->picture() : nullptr;
    };
    auto settle = [&](PreviewPicture* picture) {
        StudioWindowRig::spinUntil([picture] { return picture->isLoaded(); });
        // This condition is never true, so the event loop runs for the full limit of 400, leaving
        // time for whatever follows the load.
        StudioWindowRig::spinUntil([] { return false; }, 400);
    };

    const QByteArray outDir = qgetenv("TALLOWMERE_SHOTS");
    // Both passes use the same drawer and shared settings, so each pass sets the canvas mode back
    // and turns the shield off before the next one begins.
    for (const auto& [appearance, look] : {std::pair{Appearance::light, "light"}, std::pair{Appearance::dark, "dark"}}) {
        PlatformFlags::shared().setAppearance(appearance);
        ApplicationAppearance::apply(appearance);
        QPalette palette = host.palette();
        palette.setColor(QPalette::Window, Tokens::tokenBg().resolve(appearance));
        host.setPalette(palette);
        auto photograph = [&](const char* state) {
            // An unset variable reads as empty, so a normal run checks everything and writes no
            // pictures.
            if (outDir.isEmpty()) return;
            QDir().mkpath(QString::fromLocal8Bit(outDir));
            // State and look fill the two places in the name, for example
            // drawer-picture-pdf-page2-light.png.
            host.grab().toImage().save(QString::fromLocal8Bit(outDir) + QStringLiteral("/drawer-picture-%1-%2.png").arg(state, look));
        };
        SCOPED_TRACE(look);

        // The PDF opens on its matched page; the window's "]" steps it.
        PreviewPicture* page = show(pdf);
        ASSERT_NE(page, nullptr);
        // The page bar appears only after some turns of the event loop, so it is waited for before
        // it is used.
        ASSERT_TRUE(StudioWindowRig::spinUntil([page] { return page->pageBar() != nullptr; }));
        settle(page);
        EXPECT_EQ(page->pageBar()->shownText(), QStringLiteral("2 of 3"));
        EXPECT_FALSE(page->image().isNull());
        photograph("pdf-page2");
        // Posted through the notification centre, not called on the picture, so the route to the
        // pane is tested as well. The value is the step: 1 goes from page 2 to 3, and the -1 below
        // goes back.
        NotificationCenter::defaultCenter().post(StudioNotifications::stepPDFPage, {{CoreNotifications::objectKey, 1}});
        EXPECT_EQ(page->pageBar()->shownText(), QStringLiteral("3 of 3"));
        NotificationCenter::defaultCenter().post(StudioNotifications::stepPDFPage, {{CoreNotifications::objectKey, -1}});

        // The screenshot over the checkerboard, with the pointer on it.
        PreviewPicture::setCanvasMode(PreviewCanvasMode::checkerboard);
        PreviewPicture* screenshot = show(shot);
        ASSERT_NE(screenshot, nullptr);
        settle(screenshot);
        ASSERT_NE(screenshot->cornerControls(), nullptr);
        EXPECT_NE(screenshot->cornerControls()->copyButton(), nullptr);
        // Hovering is set directly, so the test does not depend on where the real pointer is. The
        // wait that follows lets the controls become fully opaque before the photograph.
        screenshot->setHovering(true);
        StudioWindowRig::spinUntil([screenshot] { return screenshot->cornerOpacity() == 1; });
        photograph("screenshot-checkerboard");
        PreviewPicture::setCanvasMode(PreviewCanvasMode::standard);

        // Cloaked by the shield until revealed.
        shield.setIsActive(true);
        // Both switches are on before the row is shown, so the picture is cloaked from the start.
        shield.setHideVisualSearchPreviews(true);
        PreviewPicture* cloaked = show(image);
        ASSERT_NE(cloaked, nullptr);
        settle(cloaked);
        EXPECT_TRUE(cloaked->isBlurred());
        EXPECT_NE(cloaked->findChild<QWidget*>(QStringLiteral("cloak")), nullptr);
        photograph("image-cloaked");
        // Turned off so that the missing file is shown without the shield. The other switch stays
        // on until Reset restores it.
        shield.setIsActive(false);

        // A file that is gone: its icon and the notice.
        PreviewPicture* gone = show(missing);
        ASSERT_NE(gone, nullptr);
        // The notice arrives later than the picture, so it is looked up again on every turn,
        // starting from the drawer's current pane.
        ASSERT_TRUE(StudioWindowRig::spinUntil([drawer] {
            return drawer->previewPane()->findChild<QWidget*>(QStringLiteral("missingNotice")) != nullptr;
        }));
        settle(gone);
        EXPECT_EQ(gone->shownContent(), PreviewPicture::Content::icon);
        photograph("missing");
    }
}
