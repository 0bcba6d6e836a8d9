// The companion's clipboard section: empty and filled states, the header's
// feedback, the restore and clear callbacks, the rows' titles as the
// privacy shield masks them, and the hover glyph that moves nothing.
#include "companion/MenuBarClipboardSection.h"

#include "companion/MenuBarClipboardRow.h"
#include "components/TactileButton.h"
#include "prefs/PrivacyShieldStore.h"

#include <QApplication>
#include <QClipboard>
#include <QEnterEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

// Feeds hand-made history entries to the section with setItems() and reads back its title, list,
// buttons and rows; clicks are followed through the restore and clear callbacks given to the
// constructor. Title masking is checked twice: in the static shownTitle() with the shield's
// options passed in, and in a live row that follows the shared PrivacyShieldStore. That store
// belongs to the whole process, so the test that changes it holds a ShieldGuard.
ClipboardHistoryItem textItem(const QString& text) {
    ClipboardHistoryItem item;
    item.id = QUuid::createUuid();
    item.text = text;
    return item;
}

// Filling in the paths is enough to make this a file entry, which RowTexts confirms by its FILE
// badge. Nothing is created on disk.
ClipboardHistoryItem filesItem(const QStringList& paths) {
    ClipboardHistoryItem item;
    item.id = QUuid::createUuid();
    item.fileURLs = paths;
    return item;
}

ClipboardHistoryItem imageItem() {
    ClipboardHistoryItem item;
    item.id = QUuid::createUuid();
    // Four bytes and not a whole picture, which is enough for the title and badge the tests read.
    item.imageData = QByteArray("\x89PNG", 4);
    item.imageType = QStringLiteral("image/png");
    return item;
}

// Puts the shared shield back as the other tests expect it.
struct ShieldGuard {
    // Runs at the end of the scope, and so also when a failed ASSERT leaves the test early.
    ~ShieldGuard() {
        PrivacyShieldStore& shield = PrivacyShieldStore::shared();
        shield.setIsActive(false);
        shield.resetToDefaults();
    }
};

TEST(MenuBarClipboardSectionTest, EmptyHistoryShowsTheMessageWithoutClearOrList) {
    MenuBarClipboardSection section({}, {});
    // The height is the section's own hint, so the last check compares what the empty state asks
    // for with the height of the list alone.
    section.resize(322, section.sizeHint().height());
    EXPECT_EQ(section.title(), QStringLiteral("Clipboard History"));
    EXPECT_FALSE(section.isClearShown());
    EXPECT_FALSE(section.isListShown());
    EXPECT_TRUE(section.rows().isEmpty());
    EXPECT_LT(section.height(), MenuBarClipboardSection::listHeight);
}

TEST(MenuBarClipboardSectionTest, ListKeepsItsHeightForOneOrTwentyEntries) {
    MenuBarClipboardSection section({}, {});
    section.resize(322, 200);
    section.setItems({textItem(QStringLiteral("one"))});
    section.show();
    EXPECT_TRUE(section.isListShown());
    EXPECT_TRUE(section.isClearShown());
    EXPECT_EQ(section.list()->height(), MenuBarClipboardSection::listHeight);
    // Kept as the reference: the section must be exactly this high again with twenty entries.
    const int oneHeight = section.height();

    QList<ClipboardHistoryItem> many;
    for (int k = 0; k < 20; ++k) many << textItem(QStringLiteral("entry %1").arg(k));
    // setItems() replaces what was there, so the result is 20 rows and not 21.
    section.setItems(many);
    // Several turns, so a layout request that posts another one is also done before the heights
    // are read.
    for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
    EXPECT_EQ(section.rows().size(), 20);
    EXPECT_EQ(section.list()->height(), MenuBarClipboardSection::listHeight);
    EXPECT_EQ(section.height(), oneHeight);
    // A maximum above 0 means the twenty rows overflow the list and scroll inside it instead of
    // making the section taller.
    EXPECT_GT(section.list()->verticalScrollBar()->maximum(), 0);

    // Cleared: the message again, and the button goes.
    section.setItems({});
    EXPECT_FALSE(section.isListShown());
    EXPECT_FALSE(section.isClearShown());
}

TEST(MenuBarClipboardSectionTest, FeedbackTakesThePlaceOfTheTitleUntilNoneIsPassed) {
    MenuBarClipboardSection section({}, {});
    // Each text replaces the one before it without a reset in between.
    for (const QString& feedback : {QStringLiteral("Copied to clipboard"), QStringLiteral("Couldn\u2019t copy this item"),
                                    QStringLiteral("History cleared")}) {
        section.setFeedback(feedback);
        EXPECT_EQ(section.title(), feedback);
    }
    // std::nullopt is the value for no feedback and brings the fixed title back.
    section.setFeedback(std::nullopt);
    EXPECT_EQ(section.title(), QStringLiteral("Clipboard History"));
}

TEST(MenuBarClipboardSectionTest, RowClickRestoresThatEntryOnlyAndClearCallsClear) {
    std::vector<QUuid> restored;
    int cleared = 0;
    MenuBarClipboardSection section([&](const ClipboardHistoryItem& item) { restored.push_back(item.id); },
                                    [&] { ++cleared; });
    const QList<ClipboardHistoryItem> items{textItem(QStringLiteral("first")), textItem(QStringLiteral("second")),
                                            imageItem()};
    section.setItems(items);
    // A known text set just before the clicks, so any write to the clipboard by a row would show.
    QApplication::clipboard()->setText(QStringLiteral("untouched"));
    // Indexes start at 0, so these are "second" and the picture. The id of "first" must not turn
    // up, and the order of the clicks must be kept.
    section.rows()[1]->click();
    section.rows()[2]->click();
    EXPECT_EQ(restored, (std::vector<QUuid>{items[1].id, items[2].id}));
    // The row hands the entry on; it never writes the clipboard itself.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("untouched"));
    EXPECT_EQ(section.rows()[0]->toolTip(), QStringLiteral("Click to restore to clipboard"));
    section.clearButton()->click();
    EXPECT_EQ(cleared, 1);
}

TEST(MenuBarClipboardSectionTest, RowTexts) {
    struct Case {
        const char* name;
        ClipboardHistoryItem item;
        QString title;
        QString badge;
        QString icon;
    };
    // Several files give their number and the first one's name without its folder, a single file
    // just its name. Text loses the whitespace around it, and a picture has a fixed title.
    const std::vector<Case> cases{
        {"several files", filesItem({"/tmp/a/Report.pdf", "/tmp/a/b.txt", "/tmp/c.png"}),
         QStringLiteral("3 files \u00B7 Report.pdf"), "FILE", "doc"},
        {"one file", filesItem({"/tmp/a/Report.pdf"}), "Report.pdf", "FILE", "doc"},
        {"text trimmed", textItem(QStringLiteral("  hello world \n")), "hello world", "TEXT", "text.alignleft"},
        {"picture", imageItem(), "Copied Image", "IMG", "photo"},
    };
    MenuBarClipboardSection section({}, {});
    for (const Case& c : cases) {
        section.setItems({c.item});
        ASSERT_EQ(section.rows().size(), 1) << c.name;
        // Fetched again after every setItems() and never kept from one case to the next; the
        // ASSERT above makes front() valid.
        const MenuBarClipboardRow* row = section.rows().front();
        EXPECT_EQ(row->shownTitle(), c.title) << c.name;
        EXPECT_EQ(row->item().kindBadge(), c.badge) << c.name;
        EXPECT_EQ(row->item().iconName(), c.icon) << c.name;
    }
}

TEST(MenuBarClipboardSectionTest, ShieldMasksTitlesAsItsOptionsAsk) {
    using Shield = MenuBarClipboardSection::Shield;
    const ClipboardHistoryItem secretText = textItem(QStringLiteral("write to ann.lee@example.com today"));
    const ClipboardHistoryItem secretFile = filesItem({QStringLiteral("/tmp/ann.lee@example.com.txt")});
    // The three flags are, in order, shield active, titles masked and sensitive text redacted. The
    // masked titles come from the method itself, so the ASSERTs below make sure they differ from
    // the plain ones; otherwise the table could pass with no masking at all.
    const QString maskedText = MenuBarClipboardSection::shownTitle(secretText, {true, true, true});
    const QString maskedFile = MenuBarClipboardSection::shownTitle(secretFile, {true, true, true});
    ASSERT_NE(maskedText, secretText.previewTitle());
    ASSERT_NE(maskedFile, secretFile.previewTitle());
    EXPECT_FALSE(maskedText.contains(QStringLiteral("ann.lee@")));
    struct Case {
        const char* name;
        ClipboardHistoryItem item;
        Shield shield;
        QString title;
    };
    // Each secret is also tried with only the other kind's option on: text follows the redaction
    // flag alone, a file name the title flag alone, and neither changes while the shield is off.
    // "groceries" has nothing to hide and stays as it is under every option.
    const std::vector<Case> cases{
        {"text, shield off", secretText, {false, true, true}, secretText.previewTitle()},
        {"text, shield on and redacting", secretText, {true, false, true}, maskedText},
        {"text, shield on, not redacting", secretText, {true, true, false}, secretText.previewTitle()},
        {"file, shield on and masking titles", secretFile, {true, true, false}, maskedFile},
        {"file, shield on, titles shown", secretFile, {true, false, true}, secretFile.previewTitle()},
        {"file, shield off", secretFile, {false, true, true}, secretFile.previewTitle()},
        {"plain text, shield on", textItem(QStringLiteral("groceries")), {true, true, true}, QStringLiteral("groceries")},
        {"picture, shield on", imageItem(), {true, true, true}, QStringLiteral("Copied Image")},
    };
    for (const Case& c : cases) EXPECT_EQ(MenuBarClipboardSection::shownTitle(c.item, c.shield), c.title) << c.name;
}

TEST(MenuBarClipboardSectionTest, RowsFollowTheSharedShieldWhileShown) {
    // Declared before the section, so the shared shield is put back after the section is gone.
    ShieldGuard guard;
    PrivacyShieldStore& shield = PrivacyShieldStore::shared();
    // The test relies on redaction being on after this reset: turning the shield on is then enough
    // to mask the row.
    shield.resetToDefaults();
    shield.setIsActive(false);
    const ClipboardHistoryItem secret = textItem(QStringLiteral("token ann.lee@example.com"));
    MenuBarClipboardSection section({}, {});
    section.setItems({secret});
    // The same pointer is read after each change, so the row has to update in place; a section
    // that rebuilt its rows would leave it dangling.
    const MenuBarClipboardRow* row = section.rows().front();
    EXPECT_EQ(row->shownTitle(), secret.previewTitle());
    shield.setIsActive(true);
    EXPECT_FALSE(row->shownTitle().contains(QStringLiteral("ann.lee@")));
    // The shield stays on here, so the plain title comes back through the option alone.
    shield.setRedactSensitiveText(false);
    EXPECT_EQ(row->shownTitle(), secret.previewTitle());
    shield.setRedactSensitiveText(true);
    shield.setIsActive(false);
    EXPECT_EQ(row->shownTitle(), secret.previewTitle());
}

TEST(MenuBarClipboardSectionTest, HoverShowsTheCopyGlyphWithoutMovingTheRow) {
    MenuBarClipboardSection section({}, {});
    section.resize(322, 200);
    // 400 characters are far too many for a width of 322, so the title leaves no spare room for
    // the glyph.
    section.setItems({textItem(QString(400, QLatin1Char('x')))});
    section.show();
    QApplication::processEvents();
    MenuBarClipboardRow* row = section.rows().front();
    const QSize before = row->size();
    const QImage plain = row->grab().toImage();
    // The event is sent straight to the row, so the test doesn't depend on where the real pointer
    // is. Its three positions are local, window and global.
    QEnterEvent enter(QPointF(10, 5), QPointF(10, 5), QPointF(10, 5));
    QApplication::sendEvent(row, &enter);
    EXPECT_TRUE(row->isHovered());
    EXPECT_EQ(row->size(), before);
    // The size check alone would also pass if hovering drew nothing, so the pixels are compared
    // with the picture taken before.
    EXPECT_NE(row->grab().toImage(), plain);
}

} // namespace
