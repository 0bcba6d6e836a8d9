// The list view's header and cell rules: the sort cycle from each of the
// seven orders on each sortable column, the chevrons the header shows and
// its clicks (Kind does not sort), the column widths, the kind
// descriptions, the Size and Modified texts and the section icon colours.
#include "StudioWindowRig.h"
#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"
#include "components/Formatters.h"
#include "extract/CodeExtractor.h"
#include "components/FinderTagColor.h"
#include "studio/views/list/ListCellRules.h"
#include "studio/views/list/ListColumnLayout.h"
#include "studio/views/list/ListHeaderView.h"
#include "studio/views/list/ListSortRules.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

// Sends a left press and release straight to the widget, without going through the window system.
// Both events are handled before the function returns, so a caller can check the outcome at once.
void click(QWidget* target, QPoint point)
{
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // Qt separates the button that caused an event from the buttons still held: the release
        // names the left button as its cause but reports none held.
        QMouseEvent event(type, QPointF(point), target->mapToGlobal(QPointF(point)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
}

using ListSortRules::SortCategory;
using O = StudioSortOrder;

TEST(ListSortRules, EveryOrderCyclesOnEveryColumn)
{
    struct Case {
        O from;
        O name, size, date;  // the order after a click on each column
    };
    // A click on the column that already sorts flips its direction, so dateDesc becomes dateAsc on
    // the date column. A click on another column starts at that column's own first direction:
    // ascending for name, descending for size and date. Relevance belongs to no column, so from
    // there each click gives that first direction.
    const Case cases[] = {
        {O::relevance, O::nameAsc, O::sizeDesc, O::dateDesc},
        {O::dateDesc, O::nameAsc, O::sizeDesc, O::dateAsc},
        {O::dateAsc, O::nameAsc, O::sizeDesc, O::dateDesc},
        {O::sizeDesc, O::nameAsc, O::sizeAsc, O::dateDesc},
        {O::sizeAsc, O::nameAsc, O::sizeDesc, O::dateDesc},
        {O::nameAsc, O::nameDesc, O::sizeDesc, O::dateDesc},
        {O::nameDesc, O::nameAsc, O::sizeDesc, O::dateDesc},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ListSortRules::cycledOrder(SortCategory::name, c.from), c.name) << int(c.from);
        EXPECT_EQ(ListSortRules::cycledOrder(SortCategory::size, c.from), c.size) << int(c.from);
        EXPECT_EQ(ListSortRules::cycledOrder(SortCategory::date, c.from), c.date) << int(c.from);
    }
    for (O order : StudioSortOrders::all) {
        // Adds up the three answers as 0 or 1. A sum of 1 proves that exactly one column claims
        // the order, which a check of single columns would miss if two claimed it; relevance must
        // give 0.
        const int active = int(ListSortRules::isSortActive(SortCategory::name, order)) +
                           int(ListSortRules::isSortActive(SortCategory::size, order)) +
                           int(ListSortRules::isSortActive(SortCategory::date, order));
        EXPECT_EQ(active, order == O::relevance ? 0 : 1) << int(order);
    }
}

TEST(ListHeader, ClicksCycleTheModelsOrderAndMoveTheChevron)
{
    StudioWindowRig rig;
    // Starting from relevance means no column is active, so the loop below can expect no chevron
    // at all.
    rig.search->setSortOrder(O::relevance);
    ListHeaderView header(*rig.search);
    header.resize(900, ListHeaderView::headerHeight);
    for (SortCategory category : {SortCategory::name, SortCategory::size, SortCategory::date})
        EXPECT_FALSE(header.showsChevron(category));

    struct Step {
        SortCategory column;
        O expected;
        bool up;
    };
    // The steps build on each other: each click starts from the order the one before it left in
    // the model. The third date click returns to dateDesc, which shows that the cycle has two
    // states and does not go back to relevance. An upward chevron stands for ascending order.
    const Step steps[] = {
        {SortCategory::date, O::dateDesc, false}, {SortCategory::date, O::dateAsc, true},
        {SortCategory::date, O::dateDesc, false}, {SortCategory::name, O::nameAsc, true},
        {SortCategory::name, O::nameDesc, false}, {SortCategory::size, O::sizeDesc, false},
        {SortCategory::size, O::sizeAsc, true},
    };
    for (const Step& step : steps) {
        // The click goes to the column's own button, while the Kind click further down goes to the
        // header itself, at the centre of the Kind area.
        QAbstractButton* cell = header.cell(step.column);
        click(cell, cell->rect().center());
        EXPECT_EQ(rig.search->sortOrder(), step.expected);
        EXPECT_TRUE(header.showsChevron(step.column));
        EXPECT_EQ(header.chevronUp(step.column), step.up);
        for (SortCategory other : {SortCategory::name, SortCategory::size, SortCategory::date})
            if (other != step.column) EXPECT_FALSE(header.showsChevron(other));
    }
    // Kind is plain text: a click there changes nothing.
    click(&header, header.kindRect().center());
    // The last step left sizeAsc, so any reaction to the Kind click would show here as another
    // order.
    EXPECT_EQ(rig.search->sortOrder(), O::sizeAsc);
}

TEST(ListColumnLayout, FixedColumnsAndAGrowingName)
{
    // The name column takes what the fixed columns leave. A width of 600 is raised to 700, so the
    // name ends at 700 - 385 = 315, and with the 24 inset on its left it is 315 - 24 = 291 wide.
    const ListColumnLayout atMinimum = ListColumnLayout::forWidth(600, 24);  // narrower counts as 700
    EXPECT_DOUBLE_EQ(ListColumnLayout::fixedWidth, 385);
    EXPECT_DOUBLE_EQ(atMinimum.nameEnd, 315);
    EXPECT_DOUBLE_EQ(atMinimum.name.width(), 291);
    EXPECT_DOUBLE_EQ(atMinimum.kind.width(), 110);
    EXPECT_DOUBLE_EQ(atMinimum.modified.width(), 150);
    // The size column stops 16 short of the right edge, measured from the raised width of 700 and
    // not from 600.
    EXPECT_DOUBLE_EQ(atMinimum.size.right(), 700 - 16);
    const ListColumnLayout wide = ListColumnLayout::forWidth(1000, 24);
    // Only the name grows with the width: 1000 - 385 - 24 = 591, while Kind stays at 110.
    EXPECT_DOUBLE_EQ(wide.name.width(), 591);
    EXPECT_DOUBLE_EQ(wide.kind.width(), 110);
    EXPECT_DOUBLE_EQ(wide.size.right(), 1000 - 16);
}

// Builds a row from the path text alone, with no file behind it. The name is whatever follows the
// last slash, and the path doubles as the row's id.
ResultRow rowAt(const QString& path, FileKind kind, bool isFolder = false)
{
    ResultRow row;
    row.url = path;
    row.id = path;
    row.name = path.section(u'/', -1);
    row.kind = kind;
    row.isFolder = isFolder;
    return row;
}

TEST(ListCellRules, KindDescriptions)
{
    struct Case {
        const char* path;
        FileKind kind;
        bool folder;
        const char* expected;
    };
    // Being a folder outranks both the kind and an extension in the name. Otherwise the last
    // extension counts, in capitals, so backup.tar.gz reads as GZ. Without an extension the plain
    // word for the kind remains, and the leading dot of .profile does not start an extension.
    const Case cases[] = {
        {"/x/Photos.jpg", FileKind::image, true, "Folder"},
        {"/x/Projects", FileKind::code, true, "Folder"},
        {"/x/Shot 1.png", FileKind::screenshot, false, "Screenshot"},
        {"/x/photo.jpg", FileKind::image, false, "JPG image"},
        {"/x/photo.JPG", FileKind::image, false, "JPG image"},
        {"/x/picture", FileKind::image, false, "Image"},
        {"/x/paper.pdf", FileKind::pdf, false, "PDF Document"},
        {"/x/backup.tar.gz", FileKind::doc, false, "GZ archive"},
        {"/x/backup.zip", FileKind::doc, false, "ZIP archive"},
        {"/x/backup.tar", FileKind::doc, false, "TAR archive"},
        {"/x/installer.dmg", FileKind::doc, false, "Disk Image"},
        {"/x/letter.docx", FileKind::doc, false, "DOCX Document"},
        {"/x/README", FileKind::doc, false, "Document"},
        {"/x/.profile", FileKind::doc, false, "Document"},
        {"/x/song.mp3", FileKind::audio, false, "MP3 audio"},
        {"/x/song", FileKind::audio, false, "Audio"},
        {"/x/clip.mov", FileKind::video, false, "MOV movie"},
        {"/x/clip", FileKind::video, false, "Movie"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ListCellRules::kindString(rowAt(QString::fromUtf8(c.path), c.kind, c.folder)),
                  QString::fromUtf8(c.expected))
            << c.path;
    // Code files name their language as the extractor does.
    for (const char* path : {"/x/main.cpp", "/x/LICENSE", "/x/Dockerfile.dev", "/x/data.xyz"})
        EXPECT_EQ(ListCellRules::kindString(rowAt(QString::fromUtf8(path), FileKind::code)),
                  CodeExtractor::language(QString::fromUtf8(path)))
            << path;
}

TEST(ListCellRules, SizeDateAndSectionColours)
{
    ResultRow row = rowAt(QStringLiteral("/x/a.txt"), FileKind::doc);
    // A size of zero shows as dashes and not as zero bytes.
    row.size = 0;
    EXPECT_EQ(ListCellRules::sizeText(row), QStringLiteral("--"));
    row.size = 1'500'000;
    EXPECT_EQ(ListCellRules::sizeText(row), Formatters::byteCount(1'500'000));
    ResultRow folder = rowAt(QStringLiteral("/x/F"), FileKind::doc, true);
    // A folder shows dashes even when its row carries a size.
    folder.size = 4096;
    EXPECT_EQ(ListCellRules::sizeText(folder), QStringLiteral("--"));

    // Today reads as a word, not as a date.
    row.modified = double(QDateTime::currentSecsSinceEpoch()) - 60;
    // The exact word is not pinned; the text only has to be non-empty and free of the current
    // year.
    const QString today = ListCellRules::modifiedText(row);
    EXPECT_FALSE(today.isEmpty());
    EXPECT_FALSE(today.contains(QString::number(QDate::currentDate().year()))) << today.toStdString();
    // This moment lies in the middle of the year, so no time zone can move it out of 2017.
    row.modified = 1'500'000'000;  // July 2017
    EXPECT_TRUE(ListCellRules::modifiedText(row).contains(QStringLiteral("2017")));

    // Both spellings of grey give the same colour and letter case does not matter. A name that is
    // no known colour falls back to the secondary text colour.
    EXPECT_EQ(ListCellRules::sectionIconColor(QStringLiteral("Grey")), tagLabelColor(1));
    EXPECT_EQ(ListCellRules::sectionIconColor(QStringLiteral("gray")), tagLabelColor(1));
    EXPECT_EQ(ListCellRules::sectionIconColor(QStringLiteral("RED")), tagLabelColor(6));
    EXPECT_EQ(ListCellRules::sectionIconColor(QStringLiteral("teal")),
              ComponentPainter::color(SystemColors::secondary()));
}

} // namespace
