// The file information drawer laid out at the widths the window gives it
// (its least and its default): after the checksum is worked out every card
// still fits the drawer, and the rows of the file-system card lie one under
// the other, each inside its card, with a long location and permissions.
#include "fileinfo/DrawerCard.h"
#include "fileinfo/FileInfoDrawer.h"
#include "fileinfo/FileSystemCard.h"
#include "support/TestSupport.h"
#include "DrawerCardsFixture.h"

#include <QAbstractButton>
#include <QLabel>
#include <QScrollArea>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

QString widgetName(const QWidget* widget)
{
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                          : widget->objectName();
}

} // namespace

TEST(FileInfoDrawerGeometry, CardsFitTheDrawerAndRowsDoNotOverlapAfterTheChecksum)
{
    TempFolder temp;
    const QString path = temp.write(
        QStringLiteral("Projects/harbour-renovation-2026/site-survey/photographs-and-notes/survey-summary-final.txt"),
        "harbour survey");
    FileMetadataSnapshot snapshot = drawerSnapshot(path, 14);
    snapshot.creationDate = 1'765'000'000;
    snapshot.modificationDate = 1'765'900'000;
    snapshot.posixPermissions = QStringLiteral("644");
    ResultRow row = ResultRow::fromFile(path, FileKind::doc);

    // The browsing window's drawer at its least width (it lets the column
    // keep to it), and the column's own least width.
    for (const int width : {240, int(FileInfoDrawer::minimumWidth)}) {
        SCOPED_TRACE(width);
        FileInfoDrawer drawer(row, false, {}, true, [snapshot](const QString&, FileKind) { return snapshot; });
        drawer.setAttribute(Qt::WA_DontShowOnScreen);
        drawer.setMinimumWidth(std::min(width, int(FileInfoDrawer::minimumWidth)));
        drawer.resize(width, 900);
        drawer.show();
        FileSystemCard* files = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            files = drawer.findChild<FileSystemCard*>();
            return files != nullptr;
        }));
        files->calculate();
        ASSERT_TRUE(waitUntil([&] { return files->computedHash().has_value(); }));
        waitUntil([] { return false; }, 50);  // the layout settles

        auto* scroll = drawer.findChild<QScrollArea*>(QStringLiteral("fileInfoScroll"));
        ASSERT_NE(scroll, nullptr);
        const int viewport = scroll->viewport()->width();
        EXPECT_LE(scroll->widget()->width(), viewport);
        for (QWidget* card : scroll->widget()->findChildren<QWidget*>()) {
            if (!card->isVisible() || !(qobject_cast<DrawerCard*>(card) || card->parentWidget() == scroll->widget()))
                continue;
            const QRect shown(card->mapTo(scroll->viewport(), QPoint(0, 0)), card->size());
            EXPECT_LE(shown.right(), viewport - 1) << widgetName(card).toStdString() << " is " << card->width() << " wide";
        }
        // Every button of the cards (the tags card's "+ Add Tag", the copy
        // button) is whole inside the viewport.
        for (QAbstractButton* button : scroll->widget()->findChildren<QAbstractButton*>()) {
            if (!button->isVisible()) continue;
            const QRect shown(button->mapTo(scroll->viewport(), QPoint(0, 0)), button->size());
            EXPECT_LE(shown.right(), viewport - 1) << widgetName(button).toStdString();
        }

        // The folder is read whole: its label is as high as its lines.
        auto* location = files->findChild<QLabel*>(QStringLiteral("locationValue"));
        ASSERT_NE(location, nullptr);
        EXPECT_LE(location->heightForWidth(location->width()), location->height()) << location->text().toStdString();

        // The rows of the file-system card, top to bottom, inside the card.
        std::vector<QWidget*> lines;
        for (QWidget* child : files->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child->isVisible() && child->layout()) lines.push_back(child);
        std::sort(lines.begin(), lines.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
        ASSERT_GE(lines.size(), 6u);
        for (std::size_t k = 0; k < lines.size(); ++k) {
            QWidget* line = lines[k];
            EXPECT_TRUE(files->rect().contains(line->geometry())) << "row " << k << " leaves its card";
            if (k + 1 < lines.size()) EXPECT_LE(line->geometry().bottom(), lines[k + 1]->y() - 1) << "row " << k;
            for (QWidget* part : line->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (!part->isVisible()) continue;
                EXPECT_TRUE(line->rect().contains(part->geometry()))
                    << widgetName(part).toStdString() << " of row " << k << " leaves its row: "
                    << part->geometry().height() << " high in " << line->height();
            }
        }
    }
}
