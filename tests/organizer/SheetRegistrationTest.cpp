// The two sheets reach the panel and the preview's action bar through the
// start-up registration: the preview's PDF tool opens on the page the
// preview shows, and a sheet that closes tells the bar.
#include "components/SmoothActionButton.h"
#include "workflows/organizer/SmartRenameSheet.h"
#include "assembly/PanelSheetRegistry.h"
#include "panel/PanelSheetPresenter.h"
#include "previews/PreviewSheets.h"
#include "tools/PDFCutSheet.h"
#include "Platform/TempFolder.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

template <typename Sheet>
Sheet* openSheet() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* sheet = qobject_cast<Sheet*>(widget); sheet && sheet->isVisible()) return sheet;
    return nullptr;
}

TEST(SheetRegistration, PanelAndPreviewOpenBothSheets) {
    registerPanelSheets();
    EXPECT_TRUE(PanelSheetPresenter::hasSheetFactory(PanelSheetKind::smartRename));
    EXPECT_TRUE(PanelSheetPresenter::hasSheetFactory(PanelSheetKind::pdfCut));
    ASSERT_TRUE(PreviewSheets::has(QStringLiteral("smartRename")));
    ASSERT_TRUE(PreviewSheets::has(QStringLiteral("pdfCut")));

    TempFolder folder;
    const QString path = folder.file(QStringLiteral("Paper.pdf"));
    QWidget host;
    host.show();
    int closed = 0;
    PreviewSheets::Request request{ResultRow::fromFile(path, FileKind::pdf), 3, &host, [&] { ++closed; }};

    ASSERT_TRUE(PreviewSheets::open(QStringLiteral("pdfCut"), request));
    PDFCutSheet* cut = openSheet<PDFCutSheet>();
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->initialPage(), 3);
    EXPECT_EQ(cut->sourceURL(), path);
    cut->cancelButton()->click();
    EXPECT_EQ(closed, 1);

    ASSERT_TRUE(PreviewSheets::open(QStringLiteral("smartRename"), request));
    SmartRenameSheet* rename = openSheet<SmartRenameSheet>();
    ASSERT_NE(rename, nullptr);
    EXPECT_EQ(rename->row().url, path);
    rename->reject();
    EXPECT_EQ(closed, 2);
    // Let the document check and the picture load finish before the test ends.
    QThreadPool::globalInstance()->waitForDone(20000);
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
