// Pictures of the collection page in columns with the inspector open,
// light and dark.
#include "studio/canvas/CollectionBinCanvas.h"

#include "CanvasPageShots.h"

#include "studio/canvas/CollectionBinColumnsView.h"
#include "collections/CollectionsStore.h"
#include "Platform/TempFolder.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// The collections store is shared by the whole process, so the test empties it before filling it
// and again at the end. In between it writes five files, spreads them over three collections,
// opens one in columns and takes the pictures once the inspector has its full width.
TEST(CollectionBinShots, ColumnsWithInspector)
{
    TempFolder files;
    CollectionsStore& store = CollectionsStore::shared();
    store.setCollections({});
    const QString harbour = files.file(QStringLiteral("harbour.png"));
    {
        QImage picture(640, 420, QImage::Format_RGB32);
        QPainter painter(&picture);
        QLinearGradient sky(0, 0, 0, 420);
        sky.setColorAt(0, QColor(80, 140, 220));
        sky.setColorAt(1, QColor(240, 200, 150));
        painter.fillRect(picture.rect(), sky);
        painter.fillRect(QRect(0, 300, 640, 120), QColor(30, 70, 110));
        painter.end();
        ASSERT_TRUE(picture.save(harbour));
    }
    QStringList paths{harbour};
    const std::pair<const char*, int> others[] = {
        {"bridge-repairs.txt", 1800}, {"committee-minutes-spring-2026-final-version.pdf", 240'000},
        {"tide-table.csv", 5200}, {"empty-notes.md", 0}};
    for (const auto& [name, bytes] : others) {
        const QString path = files.file(QString::fromLatin1(name));
        // The file object lives for one pass of the loop, so its destructor closes and flushes the
        // file before a collection takes it in.
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QByteArray(bytes, 'x'));
        paths.append(path);
    }
    const ProjectCollection holiday = store.createCollection(QStringLiteral("Holiday"));
    // The same file goes into two collections, so Holiday has a count of 1 beside the 5 of Harbour
    // Edit and the 0 of Receipts.
    store.add(QStringList{files.file(QStringLiteral("tide-table.csv"))}, holiday.id);
    const ProjectCollection harbourEdit = store.createCollection(QStringLiteral("Harbour Edit"));
    // Runs from the last path to the first so that the stored order ends up as in paths, with
    // harbour.png in front.
    for (auto path = paths.crbegin(); path != paths.crend(); ++path) store.add(*path, harbourEdit.id);
    store.createCollection(QStringLiteral("Receipts"));
    // The inspector shows the files' times; settled once they are in the
    // collections, as adding them leaves a newer modification behind.
    files.settleTimes();

    // Declared before the host, so it is destroyed after it: the canvas is a child of the host and
    // uses the rig's context until it goes.
    StudioWindowRig rig;
    rig.search->setViewMode(StudioViewMode::columns);
    rig.search->setShowsPreview(true);
    rig.search->browse(StudioNavSection::bin(harbourEdit.id), false);
    QWidget host;
    host.setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* view = new CollectionBinCanvas(*rig.context, &host);
    layout->addWidget(view);
    host.resize(1000, 620);
    host.show();
    view->showCollection(harbourEdit.id);
    ASSERT_EQ(view->page(), CollectionBinRules::Page::columns);
    rig.search->select(view->columns()->rows().front());
    // The inspector slides in after the selection. Waiting for the final width, one pixel more
    // than inspectorWidth, keeps a half-open column out of the pictures.
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] {
        return view->columns()->inspector()->width() == CollectionBinColumnsView::inspectorWidth + 1;
    }));

    shootCanvasPage(host, QStringLiteral("bin-columns-inspector"), [&] { view->refresh(); }, 40);
    store.setCollections({});
}

} // namespace
