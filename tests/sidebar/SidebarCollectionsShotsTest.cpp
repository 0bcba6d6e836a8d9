// Draws the collections section inside the sidebar at its default width,
// light and dark, the library folded and the pointer over the header: a
// collection in rename mode, the new-collection field open, and files
// dragged over a collection row. Checks
// that the pictures hold drawn content and, when TALLOWMERE_SHOTS names a
// folder, writes them there (sidebar-rename-<look>.png ...) for a look by eye.
#include "studio/sidebar/SidebarCollectionsSection.h"

#include "studiowindow/StudioWindowRig.h"

#include "collections/CollectionsStore.h"
#include "components/ApplicationAppearance.h"
#include "components/DesignTokens.h"
#include "components/PlatformFlags.h"
#include "studio/sidebar/SidebarCollapsibleSectionHeader.h"
#include "studio/sidebar/SidebarItemRow.h"
#include "studio/sidebar/SidebarNameField.h"
#include "studio/sidebar/SidebarSectionOrder.h"
#include "studio/sidebar/StudioSidebar.h"
#include "searchstate/StudioNavSection.h"

#include "SidebarInput.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QEnterEvent>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// One host and one sidebar serve both looks. In each pass the rename, the new-collection field and
// the drag are ended before the next step begins, so a picture shows one state at a time.
TEST(SidebarCollectionsShots, RenameNewFieldAndDropTargetInBothAppearances)
{
    CollectionsStore& store = CollectionsStore::shared();
    // The store is shared by the whole process, so collections left by an earlier test would
    // appear in the pictures. It is emptied here and again at the end.
    store.setCollections({});
    store.setSmartBins({});
    TempFolder files;
    const ProjectCollection moodboard = store.createCollection(QStringLiteral("Moodboard"));
    const ProjectCollection trip = store.createCollection(QStringLiteral("Lisbon Trip"));
    const ProjectCollection client = store.createCollection(QStringLiteral("Client Review"));
    store.togglePin(moodboard.id);
    store.add(QStringList{files.write(QStringLiteral("a.txt"), "a"), files.write(QStringLiteral("b.txt"), "b")},
              trip.id);
    store.saveSmartBin(QStringLiteral("Large videos"), QStringLiteral("video"), std::nullopt, std::nullopt,
                       std::nullopt, std::nullopt, std::nullopt);
    store.saveSmartBin(QStringLiteral("Receipts 2026"), QStringLiteral("receipt"), std::nullopt, std::nullopt,
                       std::nullopt, std::nullopt, std::nullopt);

    AppSettings settings;
    settings.showSidebarItemCounts = true;
    // The library folded, so the collections sit near the top.
    StudioWindowRig rig([](UserDefaults& d) { d.setBool(QStringLiteral("sidebarLibraryExpanded"), false); },
                        settings);
    // The browsed collection is neither the one renamed nor the one dragged over, so the current
    // row stays apart from both states being drawn.
    rig.search->browse(StudioNavSection::bin(client.id), false);

    QWidget host;
    host.setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* sidebar = new StudioSidebar(*rig.context, &host);
    layout->addWidget(sidebar);
    host.resize(272, 420);
    host.show();
    host.activateWindow();
    QApplication::setActiveWindow(&host);
    // Qt gives keyboard focus only inside the active window, and activation arrives through the
    // event loop. The test waits for it here because the name fields opened later are typed into.
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return host.isActiveWindow(); }));
    auto* section = qobject_cast<SidebarCollectionsSection*>(sidebar->sectionView(SidebarSection::collections));
    ASSERT_NE(section, nullptr);
    // The pointer over the section's header shows its "+".
    SidebarCollapsibleSectionHeader* header = sidebar->header(SidebarSection::collections);
    const QPointF onHeader = QRectF(header->rect()).center();
    QEnterEvent hover(onHeader, onHeader, header->mapToGlobal(onHeader));
    QApplication::sendEvent(header, &hover);

    // Finds a row by its collection's id, or returns null when the section has none. It is asked
    // again in each pass, so no row pointer is kept across a change of appearance.
    auto rowOf = [section](const QUuid& id) -> SidebarItemRow* {
        for (SidebarItemRow* row : section->collectionRows())
            if (section->idOfRow(row) == id) return row;
        return nullptr;
    };
    const QByteArray outDir = qgetenv("TALLOWMERE_SHOTS");
    auto shoot = [&](const QString& name, const char* look) {
        // The condition is never true, so this runs the event loop up to its limit instead of
        // returning early.
        StudioWindowRig::spinUntil([] { return false; }, 300);  // fades and layout settle
        const QImage shot = host.grab().toImage();
        // A blank or single-colour picture fails here. The check is an EXPECT, so a failing
        // picture is still saved below and can be looked at.
        EXPECT_GE(distinctColours(shot, 12), 12) << name.toStdString();
        // An unset variable reads as an empty array, so an ordinary run writes no files.
        if (!outDir.isEmpty()) {
            QDir().mkpath(QString::fromLocal8Bit(outDir));
            shot.save(QString::fromLocal8Bit(outDir) + QStringLiteral("/%1-%2.png").arg(name, QString::fromUtf8(look)));
        }
    };

    for (const auto& [appearance, look] : {std::pair{Appearance::light, "light"}, std::pair{Appearance::dark, "dark"}}) {
        PlatformFlags::shared().setAppearance(appearance);
        ApplicationAppearance::apply(appearance);
        QPalette palette = host.palette();
        // The host is a plain widget standing in for the window, so it needs the sidebar colour of
        // this look in its own palette; it paints that colour through autoFillBackground.
        palette.setColor(QPalette::Window, Tokens::finderSidebar().resolve(appearance));
        host.setPalette(palette);

        section->beginRename(moodboard.id);
        QLineEdit* edit = section->renameField()->lineEdit();
        // Selecting the whole name first makes the typed text replace it instead of being added to
        // it.
        edit->selectAll();
        SidebarInput::keyClicks(edit, QStringLiteral("Moodboard – Spring"));
        shoot(QStringLiteral("sidebar-rename"), look);
        SidebarInput::keyClick(edit, Qt::Key_Escape);

        section->beginNewCollection();
        shoot(QStringLiteral("sidebar-new-collection"), look);
        SidebarInput::keyClick(section->newCollectionField()->lineEdit(), Qt::Key_Escape);

        // Files held over a collection row: the row takes them with no
        // highlight of its own.
        SidebarItemRow* row = rowOf(trip.id);
        ASSERT_NE(row, nullptr);
        QMimeData mime;
        // This file was already added to the collection above. The row is expected to accept the
        // drag all the same.
        mime.setUrls({QUrl::fromLocalFile(files.file(QStringLiteral("a.txt")))});
        // The event keeps only a pointer to the mime data, so the mime data is declared first and
        // outlives it.
        QDragEnterEvent enter(row->rect().center(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(row, &enter);
        EXPECT_TRUE(enter.isAccepted());
        shoot(QStringLiteral("sidebar-drop-target"), look);
        // A leave and no drop ends the drag, so the files are never handed to the collection and
        // the next pass starts with no drag in progress.
        QDragLeaveEvent leave;
        QApplication::sendEvent(row, &leave);
    }
    // The flags and the application's appearance outlive this test, so the dark look of the last
    // pass is undone for the tests that follow.
    PlatformFlags::shared().setChosenAppearance(std::nullopt);
    ApplicationAppearance::apply(Appearance::light);
    store.setCollections({});
    store.setSmartBins({});
}

} // namespace
