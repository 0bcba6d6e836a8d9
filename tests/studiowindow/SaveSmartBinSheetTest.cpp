// The save smart collection sheet over the rig's model and the shared
// collections store: the name it starts with, Cancel and Escape saving
// nothing, Save and Return saving once (even with an empty name), the flag
// cleared on every way out, and the filters stored as their raw values.
#include "StudioWindowRig.h"

#include "collections/CollectionsStore.h"
#include "components/ComponentPainter.h"
#include "components/PlatformFlags.h"
#include "studio/window/SaveSmartBinSheet.h"
#include "studio/window/StudioWindowSheets.h"

#include <QAbstractButton>
#include <QDir>
#include <QImage>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

using WindowSheet = StudioWindowSheets::Sheet;

// Opens the save sheet by raising the model's flag, works it through its buttons and keys, then
// checks the flag, the open sheet and the shared store. Keys are sent straight to a widget and
// handled before the call returns, so no keyboard focus or event loop is needed. The store is
// shared by the whole process, so the fixture empties it before and after each test, and the
// counts rely on that. The drawing test goes round the flag and builds the sheet directly on the
// model.
void press(QWidget* widget, int key)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

struct SaveSmartBinFixture : ::testing::Test {
    SaveSmartBinFixture()
    {
        CollectionsStore::shared().setSmartBins({});
        host.resize(900, 600);
        host.show();
        sheets = std::make_unique<StudioWindowSheets>(*rig.context, &host);
    }
    ~SaveSmartBinFixture() override
    {
        // The sheets were built on the rig's context and the host, so they go first, while both
        // still exist.
        sheets.reset();
        CollectionsStore::shared().setSmartBins({});
        QApplication::processEvents();
        // Deferred deletions wait for an event loop that a test does not run, so they are
        // delivered by hand here, for every object, before the rig and host are destroyed.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    SaveSmartBinSheet* open()
    {
        // No events are processed between raising the flag and the lookup, so the sheet must exist
        // by the time the setter returns. The cast gives null when there is no sheet of this type,
        // hence the ASSERT_NE after each open().
        rig.search->setIsShowingSaveSmartBinSheet(true);
        return qobject_cast<SaveSmartBinSheet*>(sheets->openSheet(WindowSheet::saveSmartBin));
    }
    std::size_t savedCount() const { return CollectionsStore::shared().smartBins().size(); }

    StudioWindowRig rig;
    QWidget host;
    std::unique_ptr<StudioWindowSheets> sheets;
};

using SaveSmartBin = SaveSmartBinFixture;

TEST_F(SaveSmartBin, TheNameStartsFromTheSearchEachTimeTheSheetShows)
{
    struct Case {
        const char* name;
        QString query;
        std::optional<ResultGroupKind> kind;
        QString expected;
    };
    // The trimmed query wins over the kind: "  invoices 2024 \n" with video gives "invoices 2024",
    // inner blank kept. A query of blanks or line breaks counts as empty and falls back to the
    // kind's title, and without a kind to "Saved Search".
    const std::vector<Case> cases = {
        {"query with blanks around it", QStringLiteral("  invoices 2024 \n"), ResultGroupKind::video,
         QStringLiteral("invoices 2024")},
        {"empty query, video", QString(), ResultGroupKind::video, QStringLiteral("Video")},
        {"blank query, screenshots", QStringLiteral(" \t"), ResultGroupKind::screenshots,
         QStringLiteral("Screenshots")},
        {"empty query, images", QString(), ResultGroupKind::images, QStringLiteral("Images")},
        {"empty query, documents", QString(), ResultGroupKind::documents, QStringLiteral("Documents")},
        {"line breaks only, audio", QStringLiteral("\n\r\n"), ResultGroupKind::audio, QStringLiteral("Audio")},
        {"empty query, code", QString(), ResultGroupKind::code, QStringLiteral("Code")},
        {"neither", QString(), std::nullopt, QStringLiteral("Saved Search")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SaveSmartBinSheet::defaultName(c.query, c.kind), c.expected);
    }

    // Through the model: a typed name is overwritten the next time.
    rig.search->setActiveKind(ResultGroupKind::video);
    SaveSmartBinSheet* sheet = open();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->nameField()->text(), QStringLiteral("Video"));
    EXPECT_EQ(sheet->nameField()->placeholderText(), QStringLiteral("e.g. Invoices, Client Assets, Receipts"));
    // This text must not survive: after Cancel and with the kind cleared, the next sheet has to
    // show "Saved Search", neither "typed" nor "Video".
    sheet->nameField()->setText(QStringLiteral("typed"));
    sheet->cancelButton()->click();
    rig.search->setActiveKind(std::nullopt);
    sheet = open();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->nameField()->text(), QStringLiteral("Saved Search"));
    sheet->reject();
}

TEST_F(SaveSmartBin, CancelAndEscapeSaveNothing)
{
    SaveSmartBinSheet* sheet = open();
    ASSERT_NE(sheet, nullptr);
    sheet->cancelButton()->click();
    EXPECT_FALSE(rig.search->isShowingSaveSmartBinSheet());
    // Checked with no events run since the click, so the sheet has to be given up at once and not
    // only when its deletion is delivered.
    EXPECT_EQ(sheets->openSheet(WindowSheet::saveSmartBin), nullptr);

    sheet = open();
    ASSERT_NE(sheet, nullptr);
    press(sheet, Qt::Key_Escape);
    EXPECT_FALSE(rig.search->isShowingSaveSmartBinSheet());
    // One count at the end covers both ways out, since neither may add anything.
    EXPECT_EQ(savedCount(), 0u);
}

TEST_F(SaveSmartBin, SaveAndReturnStoreOneSmartCollectionEach)
{
    // The button, with the name field emptied: the model names it.
    rig.search->setQuery(QStringLiteral("receipts"));
    SaveSmartBinSheet* sheet = open();
    ASSERT_NE(sheet, nullptr);
    // Opening filled the field from the query, so it has to be cleared to reach the empty-name
    // case. The check below asks only for a name that is not blank, not for a particular one.
    sheet->nameField()->clear();
    sheet->saveButton()->click();
    EXPECT_FALSE(rig.search->isShowingSaveSmartBinSheet());
    ASSERT_EQ(savedCount(), 1u);
    EXPECT_FALSE(CollectionsStore::shared().smartBins().front().name.trimmed().isEmpty());

    // Return in the field saves under the typed name, once.
    rig.search->setQuery(QStringLiteral("client assets"));
    sheet = open();
    ASSERT_NE(sheet, nullptr);
    sheet->nameField()->setText(QStringLiteral("Clients"));
    press(sheet->nameField(), Qt::Key_Return);
    // A second save on the sheet that Return has already finished must add nothing: the expected 2
    // is one from the button and one from Return.
    sheet->save();
    EXPECT_FALSE(rig.search->isShowingSaveSmartBinSheet());
    ASSERT_EQ(savedCount(), 2u);
    QStringList names;
    // The names are collected and searched, so the test does not depend on where the store puts a
    // new entry.
    for (const SmartBin& bin : CollectionsStore::shared().smartBins()) names.append(bin.name);
    EXPECT_TRUE(names.contains(QStringLiteral("Clients"))) << names.join(u',').toStdString();
}

TEST_F(SaveSmartBin, DateAndSizeFiltersAreStoredAsTheirRawValues)
{
    rig.search->setQuery(QStringLiteral("holiday"));
    rig.search->setActiveDate(SearchDateFilter::past7Days);
    rig.search->setActiveSize(SearchSizeFilter::medium);
    SaveSmartBinSheet* sheet = open();
    ASSERT_NE(sheet, nullptr);
    sheet->saveButton()->click();
    ASSERT_EQ(savedCount(), 1u);
    const SmartBin& bin = CollectionsStore::shared().smartBins().front();
    // The name field was not touched, so the stored name is the default taken from the query.
    EXPECT_EQ(bin.name, QStringLiteral("holiday"));
    EXPECT_EQ(bin.dateFilter, SearchDateFilters::rawValue(SearchDateFilter::past7Days));
    EXPECT_EQ(bin.sizeFilter, SearchSizeFilters::rawValue(SearchSizeFilter::medium));
    // Pins the text itself, with an en dash between the numbers. The comparison above would still
    // pass if rawValue() changed its wording.
    EXPECT_EQ(bin.sizeFilter, QString::fromUtf8("1 \u2013 50 MB"));
}


// Drawn in the window's colours in both appearances, at its fixed width.
// With TALLOWMERE_SHOTS set the pictures are kept there to look at.
TEST_F(SaveSmartBin, DrawsInTheCanvasColourOfEitherAppearance)
{
    rig.search->setQuery(QStringLiteral("Invoices"));
    const QString shots = qEnvironmentVariable("TALLOWMERE_SHOTS");
    // Light is kept at index 0 and dark at 1, the value of the comparison that picks the slot
    // below.
    QImage pictures[2];
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        // Set before the sheet is built, so the sheet and the expected colour are both worked out
        // under the same appearance.
        PlatformFlags::shared().setAppearance(appearance);
        SaveSmartBinSheet sheet(*rig.search);
        sheet.show();
        sheet.adjustSize();
        const QImage picture = sheet.grab().toImage();
        EXPECT_EQ(sheet.width(), 360);
        // A point near the corner shows the background and not a control. Comparing through rgb()
        // leaves transparency out of it.
        EXPECT_EQ(picture.pixelColor(4, 4).rgb(),
                  ComponentPainter::color(Tokens::finderCanvas()).rgb());
        if (!shots.isEmpty())
            picture.save(QDir(shots).filePath(appearance == Appearance::dark ? QStringLiteral("save-sheet-dark.png")
                                                                             : QStringLiteral("save-sheet-light.png")));
        pictures[appearance == Appearance::dark] = picture;
    }
    PlatformFlags::shared().setChosenAppearance(std::nullopt);
    // The check inside the loop would also pass if the canvas colour were the same in both
    // appearances; this one requires them to differ.
    EXPECT_NE(pictures[0].pixelColor(4, 4), pictures[1].pixelColor(4, 4));
}

} // namespace
