// The drawer's tags card offscreen over scratch files with real tag
// attributes: chips and the menu's check marks, toggles of the standard
// colours (Gray and Grey are one tag), the new-tag field (trimmed names,
// blanks, a carried name removed, kept across rows), a change made elsewhere
// reaching the card, the newest row winning, and a failed write reported.
#include "fileinfo/DrawerTagsCard.h"

#include "support/TestSupport.h"
#include "tags/FinderTag.h"
#include "DrawerCardsFixture.h"
#include "components/InspectorTagChip.h"

#include <QFile>
#include <QLabel>
#include <QThreadPool>
#include <gtest/gtest.h>

namespace {

using MenuItem = TagAddMenu::Item;

// Gives the symbol of the first item with this title, or an empty string when there is none, so a
// missing menu entry fails the comparison with "tag" or "checkmark".
QString symbolOf(const std::vector<MenuItem>& items, const QString& title)
{
    for (const MenuItem& item : items)
        if (item.title == title) return item.symbol;
    return {};
}

// Runs an action on the card and waits until the card reports its write as finished. True means
// only that the write ended, not that it succeeded: the failed write further down also returns
// true here. False means that no report came in time.
bool writes(DrawerTagsCard& card, const std::function<void()>& act)
{
    bool finished = false;
    // Connected before the action runs, so a report that comes at once is not missed.
    const auto connection = QObject::connect(&card, &DrawerTagsCard::writeFinished, [&] { finished = true; });
    act();
    const bool done = waitUntil([&] { return finished; });
    // The handler refers to a local variable of this function, so it must be gone before the
    // function returns; a later write by the same card would otherwise touch dead storage.
    QObject::disconnect(connection);
    return done;
}

class DrawerTagsCardTest : public ::testing::Test {
protected:
    // A card on a fresh file that carries `tags`, with its first read landed.
    std::unique_ptr<DrawerTagsCard> cardFor(const QString& name, const QList<FileTag>& tags = {})
    {
        const QString path = temp.write(name, "x");
        // The tags are on the file before the card exists, so the card's own first read has to
        // find them.
        if (!tags.isEmpty()) FinderTag::writeTags(tags, path);
        auto card = std::make_unique<DrawerTagsCard>(previewRow(path, FileKind::doc));
        // An expectation and not an assertion, because gtest's fatal checks cannot be used in a
        // function that returns a value.
        EXPECT_TRUE(waitUntil([&] { return card->shownTags() == namesOf(tags); }));
        return card;
    }
    static QStringList namesOf(const QList<FileTag>& tags)
    {
        QStringList names;
        for (const FileTag& tag : tags) names << tag.name;
        return names;
    }
    // GoogleTest builds the fixture anew for each test, so files and tags never carry over from
    // one test to the next.
    TempFolder temp;
};

} // namespace

// Follows one card from no tags to one: the placeholder goes away, the button's title shortens
// from "Add Tag" to "Add", and the menu entry changes from a tag to a check mark.
TEST_F(DrawerTagsCardTest, ChipsAndTheMenuFollowTheFilesTags)
{
    auto card = cardFor(QStringLiteral("plain.txt"));
    EXPECT_EQ(card->title(), QStringLiteral("Finder Tags"));
    // The title the card reports and the heading it draws differ on purpose here: title() says
    // "Finder Tags", while the label reads just "Tags".
    EXPECT_TRUE(labelTexts(*card).contains(QStringLiteral("Tags")));
    EXPECT_FALSE(labelTexts(*card).contains(QStringLiteral("Finder Tags")));
    EXPECT_EQ(card->addButtonTitle(), QStringLiteral("Add Tag"));
    // The card is never shown in this test, so isVisible would be false for every child; isHidden
    // tells whether the label itself was hidden.
    EXPECT_FALSE(card->findChild<QLabel*>(QStringLiteral("noTags"))->isHidden());
    EXPECT_EQ(symbolOf(card->menuItems(), QStringLiteral("Red")), QStringLiteral("tag"));

    ASSERT_TRUE(writes(*card, [&] { card->toggleTag(QStringLiteral("Red"), 6); }));
    // Fatal on a mismatch, because the next line takes the first tag and an empty list has none.
    ASSERT_EQ(card->shownTags(), QStringList{QStringLiteral("Red")});
    EXPECT_EQ(card->fileTags().front().colorIndex, 6);
    EXPECT_EQ(card->addButtonTitle(), QStringLiteral("Add"));
    EXPECT_TRUE(card->findChild<QLabel*>(QStringLiteral("noTags"))->isHidden());
    EXPECT_EQ(symbolOf(card->menuItems(), QStringLiteral("Red")), QStringLiteral("checkmark"));
}

TEST_F(DrawerTagsCardTest, StandardColoursToggleByNameWhateverTheSpelling)
{
    struct Case {
        const char* name;
        FileTag carried;
        const char* chosen;
        int colour;
    };
    const std::vector<Case> cases{
        {"red in lower case", {QStringLiteral("red"), 0}, "Red", 6},
        {"Grey is Gray", {QStringLiteral("Grey"), 1}, "Gray", 1},
        {"gray with blanks", {QStringLiteral(" gray "), 1}, "Gray", 1},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A numbered file for each case keeps the tags apart. The second tag is there to survive:
        // toggling "Red" on a file with "red" and "Work" must take "red" off and leave "Work", not
        // add a second red.
        auto card = cardFor(QStringLiteral("file%1.txt").arg(++n), {c.carried, {QStringLiteral("Work"), 6}});
        EXPECT_EQ(symbolOf(card->menuItems(), QString::fromUtf8(c.chosen)), QStringLiteral("checkmark"));
        // Only names count: Work in red does not mark "Red".
        EXPECT_EQ(symbolOf(card->menuItems(), QStringLiteral("Orange")), QStringLiteral("tag"));
        ASSERT_TRUE(writes(*card, [&] { card->toggleTag(QString::fromUtf8(c.chosen), c.colour); }));
        EXPECT_EQ(card->shownTags(), QStringList{QStringLiteral("Work")});
    }
}

TEST_F(DrawerTagsCardTest, TheNewTagField)
{
    auto card = cardFor(QStringLiteral("notes.txt"), {{QStringLiteral("Work"), 0}});
    struct Case {
        const char* name;
        const char* typed;
        QStringList after;
        int colour;  // of the added tag; -1 when none is added
    };
    // The cases run in order on one card, each starting from what the last one left: Work, then
    // Work and Project X, then Project X alone once "work" has matched "Work" whatever its case.
    const std::vector<Case> cases{
        {"blanks write nothing", "   ", {"Work"}, -1},
        {"trimmed, inner blank kept, no colour", "  Project X  ", {"Work", "Project X"}, 0},
        {"a carried name is removed", "work", {"Project X"}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        card->openNewTagField();
        EXPECT_TRUE(card->isAddingCustomTag());
        card->setNewTagName(QString::fromUtf8(c.typed));
        if (QString::fromUtf8(c.typed).trimmed().isEmpty()) {
            card->submitNewTag();
            // Blank input reports no finished write, so waiting for a report would only run out.
            // Draining the pool instead gives a write started by mistake time to reach the file
            // before the checks.
            QThreadPool::globalInstance()->waitForDone();
        } else {
            ASSERT_TRUE(writes(*card, [&] { card->submitNewTag(); }));
        }
        EXPECT_FALSE(card->isAddingCustomTag());
        EXPECT_TRUE(card->newTagName().isEmpty());
        ASSERT_EQ(card->shownTags(), c.after);
        // Reads the tags back from the file itself, so chips that changed without a write would be
        // caught.
        EXPECT_EQ(FinderTag::tags(card->row().url), c.after);
        if (c.colour >= 0) {
            // An added tag goes to the end of the list, so the last entry is the one just typed.
            EXPECT_EQ(card->fileTags().back().colorIndex, c.colour);
        }
    }

    // The field and its text stay when another row is shown.
    card->openNewTagField();
    card->setNewTagName(QStringLiteral("half typed"));
    const QString other = temp.write(QStringLiteral("other.txt"), "y");
    card->setRow(previewRow(other, FileKind::doc));
    // The first file still carries Project X, so empty chips show that the new row has been read.
    ASSERT_TRUE(waitUntil([&] { return card->shownTags().isEmpty(); }));
    EXPECT_TRUE(card->isAddingCustomTag());
    EXPECT_EQ(card->newTagName(), QStringLiteral("half typed"));
    card->cancelNewTag();
    EXPECT_FALSE(card->isAddingCustomTag());
    // The half-typed name was cancelled, and nothing of it may have reached the file that was
    // being shown.
    EXPECT_EQ(FinderTag::tags(other), QStringList());
}

TEST_F(DrawerTagsCardTest, ATagChangeMadeElsewhereReachesTheCard)
{
    auto card = cardFor(QStringLiteral("shared.txt"));
    // Another part of the application writes, on a thread of its own.
    const QString path = card->row().url;
    // The path is captured by value, since the lambda runs on a pool thread and should not depend
    // on this function's variables.
    QThreadPool::globalInstance()->start([path] { FinderTag::addTag(QStringLiteral("Elsewhere"), 4, path); });
    ASSERT_TRUE(waitUntil([&] { return card->shownTags() == QStringList{QStringLiteral("Elsewhere")}; }));
    // A change to another file rereads this one too, which still holds the same.
    const QString unrelated = temp.write(QStringLiteral("unrelated.txt"), "z");
    FinderTag::addTag(QStringLiteral("Other"), 0, unrelated);
    // Two steps in this order: background work ends first, then the events it posted to this
    // thread are handled, so the check sees the chips after any reread.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(card->shownTags(), QStringList{QStringLiteral("Elsewhere")});
}

TEST_F(DrawerTagsCardTest, TheNewestRowWins)
{
    const QString a = temp.write(QStringLiteral("a.txt"), "a");
    const QString b = temp.write(QStringLiteral("b.txt"), "b");
    FinderTag::addTag(QStringLiteral("Alpha"), 0, a);
    FinderTag::addTag(QStringLiteral("Beta"), 0, b);
    DrawerTagsCard card(previewRow(a, FileKind::doc));
    // The rows change without a pause, so reads of a and b may be under way together and finish in
    // any order; only the result for the row set last may reach the chips.
    card.setRow(previewRow(b, FileKind::doc));
    card.setRow(previewRow(a, FileKind::doc));
    card.setRow(previewRow(b, FileKind::doc));
    ASSERT_TRUE(waitUntil([&] { return card.shownTags() == QStringList{QStringLiteral("Beta")}; }));
    // The chips can already say Beta from the earlier read of b while a read of a is still out.
    // The pause and the event round give such a late result its chance to overwrite them, which
    // must not happen.
    QThread::msleep(50);
    QCoreApplication::processEvents();
    EXPECT_EQ(card.shownTags(), QStringList{QStringLiteral("Beta")});
}

TEST_F(DrawerTagsCardTest, AFailedWriteIsReportedAndTheChipsStay)
{
    auto card = cardFor(QStringLiteral("doomed.txt"), {{QStringLiteral("Keep"), 2}});
    // Removed only after the card has loaded, so the card still holds its tag while the write has
    // no file to go to.
    ASSERT_TRUE(QFile::remove(card->row().url));
    Announcements heard;
    ASSERT_TRUE(writes(*card, [&] { card->toggleTag(QStringLiteral("Blue"), 4); }));
    // Only the start is compared, leaving the reason that follows it open.
    EXPECT_TRUE(heard.last().startsWith(QStringLiteral("Failed to update tag: "))) << heard.last().toStdString();
    // Fatal when there is no toast, because the next line reads through the pointer.
    ASSERT_TRUE(ToastManager::shared().currentToast());
    EXPECT_EQ(ToastManager::shared().currentToast()->style, ToastStyle::error);
    // The change notice of the failed attempt rereads: the file is gone, so no tags.
    EXPECT_TRUE(waitUntil([&] { return card->shownTags().isEmpty(); }));
}

// Many tags in a narrow drawer wrap onto further lines inside the card's
// width instead of running past its edge.
TEST_F(DrawerTagsCardTest, ManyTagsWrapWithinTheCard)
{
    QList<FileTag> tags;
    for (const char* name : {"Harbour", "Committee", "Spring session", "Ferry timetable", "Bridge repairs", "Minutes"})
        tags.append(FileTag{QString::fromLatin1(name), 0});
    auto card = cardFor(QStringLiteral("minutes.txt"), tags);
    // heightForWidth gives -1 for a widget without such a height, and the fixed 400 then stands
    // in, so the card always gets a usable size.
    card->resize(240, card->heightForWidth(240) > 0 ? card->heightForWidth(240) : 400);
    card->show();
    QCoreApplication::processEvents();
    // Collects each different top edge once, so its size is the number of lines the chips stand
    // on.
    QList<int> lineTops;
    int chips = 0;
    for (QWidget* chip : card->findChildren<InspectorTagChip*>()) {
        if (chip->isHidden()) continue;
        ++chips;
        // A chip's own position is relative to its parent, so it is mapped into the card before
        // being held against the card's width.
        const QRect inCard(chip->mapTo(card.get(), QPoint(0, 0)), chip->size());
        EXPECT_LE(inCard.right(), card->width()) << chip->accessibleName().toStdString();
        if (!lineTops.contains(inCard.top())) lineTops.append(inCard.top());
    }
    EXPECT_EQ(chips, 6);
    // A lower bound and not an exact count, because the number of lines depends on the width of
    // the font in use.
    EXPECT_GE(lineTops.size(), 2) << "the chips wrap";
}
