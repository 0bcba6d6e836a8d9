// The save-to-collection sheet offscreen: list order and counts, toggling a
// result in and out at its own moment, creating a collection inline, the
// masked subtitle and the keys.
#include "collections/SaveToCollectionSheet.h"
#include "collections/CollectionsTestSupport.h"
#include "panel/PanelTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

// The tests fill a collection store, open a sheet on it for one result row, act through the
// sheet's buttons, name field or key events, and then check both the store's contents and what the
// sheet shows. The sheet is handed plain pointers to the fixture's store and shield, so the
// fixture is declared first and has to outlive every sheet opened from it. Row state is read from
// the buttons' accessible names and Qt properties in listed order, which keeps the checks free of
// painting.
struct SheetFixture : StoreFixture {
    // Each call makes a new sheet on the same store and shield, so one test can open sheets for
    // different moments of a file and compare them.
    std::unique_ptr<SaveToCollectionSheet> open(const ResultRow& row) {
        return std::make_unique<SaveToCollectionSheet>(row, SaveToCollectionSheet::Services{store.get(), shield.get()});
    }
    // Without a property this gives the accessible names, with one the property's value as text,
    // so a bool reads "true" or "false". A property the button lacks turns into an empty string,
    // not an error.
    static QStringList listed(const SaveToCollectionSheet& sheet, const char* property = nullptr) {
        QStringList out;
        for (QAbstractButton* button : sheet.collectionButtons())
            out << (property ? button->property(property).toString() : button->accessibleName());
        return out;
    }
    // The index counts in listed order, pinned rows first. Pending events run after the click, so
    // work it queued is done before the test reads the sheet.
    static void click(SaveToCollectionSheet& sheet, int index) {
        sheet.collectionButtons().at(index)->click();
        QCoreApplication::processEvents();
    }
};

} // namespace

TEST(SaveToCollectionSheet, ListsPinnedFirstWithVisibleCounts) {
    SheetFixture f;
    const QString movie = f.files.make("a.mov");
    const QUuid loose = f.store->createCollection(QStringLiteral("Loose")).id;
    const QUuid pinned = f.store->createCollection(QStringLiteral("Pinned")).id;
    const QUuid twelve = f.store->createCollection(QStringLiteral("Twelve")).id;
    // Pins the collection made second, so the expected order Pinned, Loose, Twelve can't come from
    // creation order alone.
    f.store->togglePin(pinned);
    f.store->add(videoRowAt(movie, 1), loose);
    // Twelve moments of one file, 100 to 111, are twelve separate entries.
    for (int i = 0; i < 12; ++i) f.store->add(videoRowAt(movie, 100 + i), twelve);
    // The cloaked folder is set up while the shield is still off. The hidden file is the
    // thirteenth entry, so the count reads 13 items until the shield is active and 12 after.
    f.shield->setHideGhostFolders(true);
    f.shield->setCloakedFolderPaths({f.files.path("hidden")});
    f.store->add(videoRowAt(f.files.make("hidden/h.mov"), 1), twelve);

    auto sheet = f.open(videoRowAt(movie, 1));
    EXPECT_EQ(SheetFixture::listed(*sheet), (QStringList{"Pinned", "Loose", "Twelve"}));
    EXPECT_EQ(SheetFixture::listed(*sheet, "countText"), (QStringList{"0 items", "1 item", "13 items"}));
    // Only Loose holds this file at moment 1. Twelve has the same file at other moments and
    // another file at moment 1, and neither match may count as saved.
    EXPECT_EQ(SheetFixture::listed(*sheet, "saved"), (QStringList{"false", "true", "false"}));
    // No events run between this and the next check, so the sheet that is already open must give
    // the new count at once.
    f.shield->setIsActive(true);
    EXPECT_EQ(SheetFixture::listed(*sheet, "countText"), (QStringList{"0 items", "1 item", "12 items"}));
    EXPECT_EQ(sheet->subtitle(), QStringLiteral("a.mov · Saves reference only"));
    EXPECT_EQ(sheet->width(), 380);

    // With no collections only the footer's buttons remain.
    SheetFixture empty;
    auto bare = empty.open(videoRowAt(movie, 1));
    EXPECT_TRUE(bare->collectionButtons().isEmpty());
    // The sheet is never shown here, so isVisible() would be false for every child; isVisibleTo()
    // asks whether the button would show along with the sheet.
    EXPECT_TRUE(bare->newCollectionButton()->isVisibleTo(bare.get()));
    EXPECT_TRUE(bare->doneButton()->isVisibleTo(bare.get()));
}

TEST(SaveToCollectionSheet, ClickTogglesOnlyTheEntryAtTheRowsMoment) {
    SheetFixture f;
    const QString movie = f.files.make("talk.mov");
    const QUuid id = f.store->createCollection(QStringLiteral("Reel")).id;
    f.store->add(videoRowAt(movie, 10), id);
    f.store->add(videoRowAt(movie, 20), id);

    auto atTen = f.open(videoRowAt(movie, 10));
    EXPECT_EQ(SheetFixture::listed(*atTen, "saved"), QStringList{"true"});
    SheetFixture::click(*atTen, 0);
    // The entry at 10 goes and the one at 20 stays. An ASSERT, because the next line reads
    // items[0].
    ASSERT_EQ(f.store->collection(id)->items.size(), 1u);
    EXPECT_EQ(f.store->collection(id)->items[0].moment, 20.0);
    EXPECT_EQ(SheetFixture::listed(*atTen, "saved"), QStringList{"false"});
    EXPECT_EQ(atTen->result(), 0);  // the click closes nothing

    // Neither moment nor page: a different entry from the timed ones.
    auto whole = f.open(videoRowAt(movie, std::nullopt));
    EXPECT_EQ(SheetFixture::listed(*whole, "saved"), QStringList{"false"});
    // Adds a whole-file entry beside the one at 20, which makes two. Finding it at items[0] shows
    // that a new entry goes to the front.
    SheetFixture::click(*whole, 0);
    EXPECT_EQ(f.store->collection(id)->items.size(), 2u);
    EXPECT_EQ(f.store->collection(id)->items[0].moment, std::nullopt);
    EXPECT_EQ(SheetFixture::listed(*whole, "saved"), QStringList{"true"});
}

TEST(SaveToCollectionSheet, CreatingACollectionSavesTheRowIntoIt) {
    SheetFixture f;
    const QString doc = f.files.make("plan.pdf");
    f.store->createCollection(QStringLiteral("Existing"));
    auto sheet = f.open(pdfRowAt(doc, 3));
    EXPECT_FALSE(sheet->isCreating());
    sheet->newCollectionButton()->click();
    EXPECT_TRUE(sheet->isCreating());
    EXPECT_FALSE(sheet->newCollectionButton()->isVisibleTo(sheet.get()));

    // Three spaces count as no name. The button is disabled, and Return, which doesn't pass
    // through the button, has to refuse them too.
    sheet->nameField()->setText(QStringLiteral("   "));
    EXPECT_FALSE(sheet->addButton()->isEnabled());
    QKeyEvent blankReturn(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(sheet->nameField(), &blankReturn);
    EXPECT_EQ(f.store->collections().size(), 1u);
    EXPECT_TRUE(sheet->isCreating());

    sheet->nameField()->setText(QStringLiteral("  Q3 Plans  "));
    // click() does nothing on a disabled button, so the test stops here rather than failing later
    // for a less obvious reason.
    ASSERT_TRUE(sheet->addButton()->isEnabled());
    sheet->addButton()->click();
    ASSERT_EQ(f.store->collections().size(), 2u);
    EXPECT_EQ(f.store->collections()[1].name, QStringLiteral("Q3 Plans"));
    // The row the sheet was opened for is in the new collection without another click, its page
    // number included.
    EXPECT_EQ(f.store->collections()[1].items.at(0).page, 3);
    EXPECT_FALSE(sheet->isCreating());
    EXPECT_TRUE(sheet->nameField()->text().isEmpty());
    EXPECT_EQ(SheetFixture::listed(*sheet), (QStringList{"Existing", "Q3 Plans"}));
    EXPECT_EQ(SheetFixture::listed(*sheet, "saved"), (QStringList{"false", "true"}));

    // Cancel leaves creating with an empty name and makes nothing.
    sheet->newCollectionButton()->click();
    // A usable name, so it is the cancelling and not a blank field that keeps the collection from
    // being made.
    sheet->nameField()->setText(QStringLiteral("Draft"));
    sheet->cancelCreatingButton()->click();
    EXPECT_FALSE(sheet->isCreating());
    EXPECT_TRUE(sheet->nameField()->text().isEmpty());
    EXPECT_EQ(f.store->collections().size(), 2u);
}

// Typed as a person types: the keys go to whatever has the focus.
TEST(SaveToCollectionSheet, TheNewRowTakesTheTypingAndReturnCreatesWithoutClosing) {
    SheetFixture f;
    auto sheet = f.open(pdfRowAt(f.files.make("plan.pdf"), 3));
    sheet->show();
    // The target is looked up once per call, so the text and the key after it reach the same
    // widget. focusWidget() is the sheet's own record of its focused child and doesn't need an
    // active window; without one the sheet gets the keys itself.
    const auto type = [&sheet](const QString& text, int key = 0) {
        QWidget* target = sheet->focusWidget() ? sheet->focusWidget() : sheet.get();
        for (const QChar c : text) {
            // The character travels as the event's text with no key code, as a line edit inserts
            // what the text says.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(target, &press);
        }
        if (key) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(target, &press);
        }
        QCoreApplication::processEvents();
    };
    sheet->newCollectionButton()->click();
    type(QStringLiteral("  "), Qt::Key_Return);
    EXPECT_TRUE(sheet->isCreating());
    EXPECT_TRUE(f.store->collections().empty());
    EXPECT_EQ(sheet->result(), 0);
    // If the refused Return left the two spaces in the field, this makes "  Reel", and the stored
    // name must still be "Reel".
    type(QStringLiteral("Reel"), Qt::Key_Return);
    ASSERT_EQ(f.store->collections().size(), 1u);
    EXPECT_EQ(f.store->collections()[0].name, QStringLiteral("Reel"));
    EXPECT_FALSE(sheet->isCreating());
    EXPECT_EQ(sheet->result(), 0);
    // QDialog::Rejected is 0 as well, so result() alone can't tell an open sheet from a rejected
    // one.
    EXPECT_TRUE(sheet->isVisible());
    // Back out of the row, Return is "Done" again.
    type(QString(), Qt::Key_Return);
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
}

TEST(SaveToCollectionSheet, MaskedSubtitleAndReturnMeansDone) {
    SheetFixture f;
    f.shield->setIsActive(true);
    f.shield->setMaskTitles(true);
    ResultRow row = ResultRow::fromFile(f.files.make("mail.txt"), FileKind::doc);
    // The address is only in the row's display name; the file on disk is mail.txt. The subtitle is
    // built from the name, so that is where masking has to work.
    row.name = QStringLiteral("ada@example.com notes.txt");
    auto sheet = f.open(row);
    EXPECT_FALSE(sheet->subtitle().contains(QStringLiteral("ada@example.com")));
    EXPECT_TRUE(sheet->subtitle().endsWith(QStringLiteral(" · Saves reference only")));

    sheet->show();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(sheet.get(), &press);
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
}

// The list grows with a collection made in the sheet: every row keeps its
// whole height and nothing needs scrolling while the list fits its cap.
TEST(SaveToCollectionSheet, TheListGrowsWithACollectionMadeInTheSheet) {
    SheetFixture f;
    f.store->createCollection(QStringLiteral("Existing"));
    auto sheet = f.open(pdfRowAt(f.files.make("plan.pdf"), 3));
    sheet->show();
    QCoreApplication::processEvents();
    const int before = sheet->height();
    // Two rounds, so the second collection is added to a list that has already grown once.
    for (const char* name : {"Q3 Plans", "Harbour"}) {
        sheet->newCollectionButton()->click();
        QCoreApplication::processEvents();
        sheet->nameField()->setText(QString::fromLatin1(name));
        sheet->addButton()->click();
        QCoreApplication::processEvents();
    }
    // Lets the posted layout requests run, as the window system's turn does.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    const QList<QAbstractButton*> rows = sheet->collectionButtons();
    ASSERT_EQ(rows.size(), 3);
    for (QAbstractButton* row : rows) {
        SCOPED_TRACE(row->accessibleName().toStdString());
        // A row squeezed into too little room would be shorter than its size hint. The visible
        // region also catches a row of full height that the scroll area cuts off.
        EXPECT_GE(row->height(), row->sizeHint().height());
        EXPECT_TRUE(row->visibleRegion().boundingRect().height() >= row->sizeHint().height());
    }
    auto* scroll = sheet->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    // A scroll bar maximum of 0 means the whole list fits in the viewport.
    EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0) << scroll->height() << " of " << scroll->widget()->sizeHint().height();
    EXPECT_GT(sheet->height(), before);
}
