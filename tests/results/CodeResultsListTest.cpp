// The code results over the window model the application builds: the row
// texts (names, left-to-right mark, masks, excerpt lines), the first row
// drawn selected until the user picks another, clicks that ignore modifier
// keys, double-click open, the weaker fold, scrolling to the model's
// selection, and the code placeholder in both of its forms.
#include "studio/results/CodeResultsList.h"

#include "studio/results/CodeOffOrHint.h"
#include "studio/results/CodeResultRow.h"
#include "studio/results/WeakerToggle.h"
#include "components/CardFrameMotion.h"
#include "components/ChromeGlyph.h"
#include "components/PlatformFlags.h"
#include "prefs/PrivacyShieldStore.h"
#include "studio/window/StudioCentreView.h"
#include "studiowindow/StudioWindowRig.h"

#include <QFile>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QVariantAnimation>
#include <gtest/gtest.h>

#include "PointerClicks.h"
#include "Platform/TempFolder.h"

namespace {

// A code file in `folder` matched at lines `first`…`last`.
ResultRow codeRow(const TempFolder& folder, const QString& name, std::optional<QString> excerpt = std::nullopt,
                  double first = 12, double last = 20)
{
    const QString path = folder.file(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("int main() { return 0; }\n");
    ResultRow row = ResultRow::fromFile(path, FileKind::code, first, last, excerpt);
    // Marks the two numbers as lines, which is how the row's place is later read as "L12–20".
    row.segment = SegmentKind::lines;
    row.matchedMeaning = true;
    return row;
}

// A results list on its own rig, with the shield settings put back at the end. `list` is declared
// after `rig` and `files` and so destroyed before them, which it needs because it works on the
// rig's context.
struct CodeListPage {
    CodeListPage()
    {
        list = std::make_unique<CodeResultsList>(*rig.context);
        list->resize(720, 420);
    }
    ~CodeListPage()
    {
        // The shield store is shared between tests. It is switched off here, and title masking
        // returns to the value it had when the page was built.
        PrivacyShieldStore::shared().setIsActive(false);
        PrivacyShieldStore::shared().setMaskTitles(maskedTitles);
    }
    // Read while the page is being constructed, so it has to be built before a test changes the
    // setting.
    const bool maskedTitles = PrivacyShieldStore::shared().maskTitles();

    // Goes through the steps of a finished search: query, results, then the two flags. The list is
    // reloaded at the end, when the model is complete, so items() can be read as soon as this
    // returns.
    void publish(std::vector<ResultRow> ranked, std::vector<ResultRow> weaker = {})
    {
        rig.search->setQuery(u"code: retry with backoff"_qs);
        ResultSet set;
        set.ranked = std::move(ranked);
        set.weaker = std::move(weaker);
        rig.search->setResults(set);
        rig.search->setHasResults(true);
        rig.search->setIsSearchLoading(false);
        list->reload();
    }
    // A failed ASSERT leaves this helper and not the test that called it: the click is then
    // skipped and the caller's own checks still run.
    void click(const ResultRow& row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QRect at = list->rowRect(row.id);
        ASSERT_FALSE(at.isEmpty()) << row.name.toStdString();
        PointerClicks::click(list->view()->viewport(), at.center(), modifiers);
    }
    // One flag per item in list order. The fold header is an item without a row and counts as
    // false, so it takes a place in the result.
    std::vector<bool> weakerFlags() const
    {
        std::vector<bool> flags;
        for (const auto& item : list->items()) flags.push_back(item.row && item.weaker);
        return flags;
    }

    TempFolder files;
    StudioWindowRig rig;
    std::unique_ptr<CodeResultsList> list;
};

} // namespace

TEST(CodeResultRow, NamesBadgesAndExcerptLines)
{
    TempFolder files;
    const ShieldState off;
    ShieldState masking;
    masking.active = true;
    masking.maskTitles = true;

    // An empty `title` means that the exact text is not compared, which the masked case uses.
    struct Case {
        const char* what;
        QString name;
        bool application;
        ShieldState shield;
        QString title;
    };
    // U+200E, the left-to-right mark. It stands before the name, so a name with right-to-left
    // letters does not turn the reading order of the line round.
    const QChar mark(0x200E);
    const Case cases[] = {
        {"code keeps its extension", u"retry.py"_qs, false, off, mark + u"retry.py"_qs},
        {"an application loses it", u"Editor.desktop"_qs, true, off, mark + u"Editor"_qs},
        {"masked under the shield", u"keys ann@example.com.py"_qs, false, masking, QString()},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        ResultRow row = codeRow(files, test.name);
        // This entry, and not the suffix or the kind, makes the row an application; its kind is
        // still code.
        if (test.application) row.info.insert(u"isApp"_qs, u"true"_qs);
        const QString title = CodeResultRow::title(row, test.shield);
        EXPECT_TRUE(title.startsWith(mark));
        if (!test.title.isEmpty()) EXPECT_EQ(title, test.title);
        const QString label = CodeResultRow::accessibleLabel(row, test.shield);
        EXPECT_TRUE(label.startsWith(u"Code, "_qs)) << label.toStdString();
        EXPECT_TRUE(label.endsWith(u", "_qs + row.reason())) << label.toStdString();
        if (test.shield.maskTitles) {
            // The visible name and the spoken one carry the same mask.
            EXPECT_FALSE(title.contains(u"ann@example.com"_qs));
            EXPECT_FALSE(label.contains(u"ann@example.com"_qs));
            // mid(1) drops the leading mark, since the spoken label need not contain it, and
            // leaves the masked name to look for.
            EXPECT_TRUE(label.contains(title.mid(1))) << label.toStdString();
        }
    }
    // An application's spoken name keeps the extension.
    ResultRow app = codeRow(files, u"Editor.desktop"_qs);
    app.info.insert(u"isApp"_qs, u"true"_qs);
    // The visible title drops ".desktop" and the spoken one keeps it, so the two texts differ for
    // applications even with the shield off.
    EXPECT_TRUE(CodeResultRow::accessibleLabel(app, off).startsWith(u"Code, Editor.desktop, "_qs));

    // Excerpt lines: none, one, and two with an ellipsis when text is left.
    const ResultRow bare = codeRow(files, u"bare.py"_qs);
    EXPECT_TRUE(CodeResultRow::excerptLines(bare, off, 600).isEmpty());
    const ResultRow shortOne = codeRow(files, u"short.py"_qs, u"def «retry»(request):"_qs);
    // The guillemets mark the matched word inside an excerpt and are taken out of the lines that
    // are shown.
    EXPECT_EQ(CodeResultRow::excerptLines(shortOne, off, 600), QStringList{u"def retry(request):"_qs});
    const ResultRow threeLines = codeRow(files, u"long.py"_qs, u"for attempt in range(5):\n    «retry»()\n    sleep(2)"_qs);
    const QStringList lines = CodeResultRow::excerptLines(threeLines, off, 600);
    // Three lines of text come back as two, and the indexing below needs both of them to exist.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], u"for attempt in range(5):"_qs);
    // The second line ends with an ellipsis because "sleep(2)" did not fit, even though "retry()"
    // alone would fill only part of the width.
    EXPECT_TRUE(lines[1].endsWith(QChar(0x2026))) << lines[1].toStdString();
    // A row without excerpt is as tall as its icon; the excerpt adds height.
    EXPECT_EQ(CodeResultRow::height(bare, off, 600), 30 + 2 * 7);
    // Height grows with the number of lines: two lines stand taller than one, and one taller than
    // none.
    EXPECT_GT(CodeResultRow::height(threeLines, off, 600), CodeResultRow::height(shortOne, off, 600));
    EXPECT_GT(CodeResultRow::height(shortOne, off, 600), CodeResultRow::height(bare, off, 600));
    // The place reads "L12–20"; a single line "L7".
    EXPECT_EQ(bare.place(), std::optional<QString>(u"L12\u201320"_qs));
    // When first and last are equal, the range shrinks to one number.
    EXPECT_EQ(codeRow(files, u"one.py"_qs, std::nullopt, 7, 7).place(), std::optional<QString>(u"L7"_qs));
}

TEST(CodeResultsList, FirstRowShowsSelectedAndEveryClickSelectsOneRow)
{
    CodeListPage page;
    SearchModel& search = *page.rig.search;
    const ResultRow a = codeRow(page.files, u"a.py"_qs, u"«retry» loop"_qs);
    const ResultRow b = codeRow(page.files, u"b.py"_qs);
    const ResultRow c = codeRow(page.files, u"c.py"_qs);
    page.list->show();
    page.publish({a, b, c});
    ASSERT_EQ(page.list->items().size(), 3u);
    // Rows stand one below another, and the model is told so.
    EXPECT_EQ(search.columns(), 1);

    // With nothing picked the first row is drawn selected, and said to be.
    EXPECT_EQ(page.list->drawnSelectedID(), std::optional<QString>(a.id));
    EXPECT_TRUE(page.list->view()->selectionModel()->isRowSelected(0, {}));

    struct Click {
        const ResultRow* row;
        Qt::KeyboardModifiers modifiers;
    };
    // The clicks go c, b, a, c, starting from a drawn as selected, so each lands on a row that is
    // not selected yet. Where Ctrl adds a row and Shift extends a range, the second click would
    // leave b and c selected together.
    const Click clicks[] = {{&c, Qt::ControlModifier}, {&b, Qt::ShiftModifier}, {&a, Qt::NoModifier},
                            {&c, Qt::ControlModifier | Qt::ShiftModifier}};
    for (const Click& click : clicks) {
        page.click(*click.row, click.modifiers);
        EXPECT_EQ(search.selection(), std::optional<QString>(click.row->id)) << click.row->name.toStdString();
        EXPECT_LE(search.selectedIDs().size(), 1);
        EXPECT_EQ(page.list->drawnSelectedID(), std::optional<QString>(click.row->id));
        // Counts what the view itself marks, since a row left over from the previous click would
        // not show up in the model's checks above.
        int selectedRows = 0;
        for (int index = 0; index < 3; ++index)
            selectedRows += page.list->view()->selectionModel()->isRowSelected(index, {}) ? 1 : 0;
        EXPECT_EQ(selectedRows, 1);
    }

    // A double-click opens the row's file.
    PointerClicks::doubleClick(page.list->view()->viewport(), page.list->rowRect(b.id).center());
    // The opening is seen through the rig's engine, which lists the rows it was asked to open.
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return !page.rig.engine.openedRows.empty(); }));
    EXPECT_EQ(page.rig.engine.openedRows.back().id, b.id);

    // The spoken label follows the shield's title mask.
    PrivacyShieldStore::shared().setMaskTitles(true);
    PrivacyShieldStore::shared().setIsActive(true);
    page.publish({codeRow(page.files, u"ann@example.com.py"_qs)});
    // Relies on the list filling a QStandardItemModel; with another kind of model this cast would
    // be invalid.
    const auto* model = static_cast<QStandardItemModel*>(page.list->view()->model());
    const QString spoken = model->index(0, 0).data(Qt::AccessibleTextRole).toString();
    EXPECT_TRUE(spoken.startsWith(u"Code, "_qs));
    EXPECT_FALSE(spoken.contains(u"ann@example.com"_qs)) << spoken.toStdString();
}

TEST(CodeResultsList, WeakerMatchesFoldUnderTheRankedRows)
{
    struct Case {
        const char* what;
        int weaker;
        bool showWeaker;
        // Covers the fold header too, as a false entry. Two ranked rows and the header give three
        // places while folded; with two weaker rows unfolded there are 3 + 2 = 5.
        std::vector<bool> expected;  // per item: a weaker row
        QString title;               // of the fold header, empty: none
    };
    const Case cases[] = {
        {"no weaker rows, shown or not", 0, true, {false, false}, QString()},
        {"no weaker rows, folded", 0, false, {false, false}, QString()},
        {"one folded", 1, false, {false, false, false}, u"1 weaker match"_qs},
        {"two folded", 2, false, {false, false, false}, u"2 weaker matches"_qs},
        {"two unfolded", 2, true, {false, false, false, true, true}, u"Weaker matches"_qs},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // A fresh page for each case, because the click below flips the flag in the page's model.
        CodeListPage page;
        page.list->show();
        page.rig.search->setShowWeaker(test.showWeaker);
        std::vector<ResultRow> weaker;
        for (int index = 0; index < test.weaker; ++index)
            weaker.push_back(codeRow(page.files, u"weak%1.py"_qs.arg(index)));
        page.publish({codeRow(page.files, u"a.py"_qs), codeRow(page.files, u"b.py"_qs)}, weaker);
        EXPECT_EQ(page.weakerFlags(), test.expected);
        WeakerToggle* toggle = page.list->weakerToggle();
        if (test.title.isEmpty()) {
            // With no weaker rows the list may have no toggle or keep a hidden one; either counts
            // as no header.
            EXPECT_TRUE(!toggle || toggle->isHidden());
            continue;
        }
        ASSERT_NE(toggle, nullptr);
        EXPECT_EQ(toggle->text(), test.title);
        EXPECT_EQ(toggle->toolTip().endsWith(test.showWeaker ? u"Click to collapse."_qs : u"Click to view."_qs), true);
        // A click anywhere on the header flips the model's flag.
        PointerClicks::click(toggle, QPointF(toggle->width() - 2, toggle->height() / 2.0));
        EXPECT_EQ(page.rig.search->showWeaker(), !test.showWeaker);
        // The toggle is fetched again on each turn of the loop, so the check does not depend on
        // the pointer taken before the click.
        ASSERT_TRUE(StudioWindowRig::spinUntil([&] {
            return page.list->weakerToggle()->expanded() == !test.showWeaker;
        }));
        // The state is now the reverse of the case's own: an unfolded list is back to 3 items,
        // while two folded rows now give 3 + 2 = 5.
        EXPECT_EQ(page.list->items().size(), test.showWeaker ? 3u : 3u + std::size_t(test.weaker));
        // The chevron turns to its new place (down while unfolded).
        EXPECT_TRUE(StudioWindowRig::spinUntil([&] {
            // The angle is animated, so it is waited for: 90 degrees when unfolded, 0 when folded.
            return page.list->weakerToggle()->chevronAngle() == (test.showWeaker ? 0.0 : 90.0);
        }));
    }
    // Once unfolded, the title carries no number, so one match and several read the same.
    EXPECT_EQ(WeakerToggle::title(1, true), u"Weaker matches"_qs);
}

TEST(CodeResultsList, TheModelsSelectionScrollsIntoView)
{
    CodeListPage page;
    SearchModel& search = *page.rig.search;
    // Sixty rows cannot fit into a height of 300: at the 44 pixels of a row without excerpt they
    // need 2640.
    page.list->resize(600, 300);
    page.list->show();
    std::vector<ResultRow> rows;
    // The number is padded to two digits, as in file05.py, so the sixty names are distinct and of
    // equal length.
    for (int index = 0; index < 60; ++index) rows.push_back(codeRow(page.files, u"file%1.py"_qs.arg(index, 2, 10, u'0')));
    page.publish(rows);
    QScrollBar* bar = page.list->view()->verticalScrollBar();
    EXPECT_EQ(bar->value(), 0);

    search.select(rows[50]);
    const QRect viewport = page.list->view()->viewport()->rect();
    // The full rectangle has to be inside the viewport, not just a part of it. No event loop is
    // run in between, so the list scrolls during select() itself.
    EXPECT_TRUE(viewport.contains(page.list->rowRect(rows[50].id))) << bar->value();
    const int scrolled = bar->value();
    // Without this the two comparisons below would also pass for a list that had not moved from
    // the top.
    EXPECT_GT(scrolled, 0);
    // Clearing the selection leaves the list where it is.
    search.setSelection(std::nullopt);
    EXPECT_EQ(bar->value(), scrolled);
    // A reload with the same rows keeps the place too.
    page.list->reload();
    EXPECT_EQ(bar->value(), scrolled);
}

TEST(CodeOffOrHint, OnlyCodeOffOffersToChooseFolders)
{
    StudioWindowRig rig;
    int chosen = 0;
    struct Case {
        SearchPhase phase;
        QString title;
        bool button;
    };
    // codeOff is the one phase with its own title and a button. The others share the hint, even
    // phases that do not belong to code search, so an unexpected phase still shows something
    // sensible.
    const Case cases[] = {
        {SearchPhase::codeOff, u"Code search is off"_qs, true}, {SearchPhase::codeHint, u"Search your code"_qs, false},
        {SearchPhase::words, u"Search your code"_qs, false},    {SearchPhase::meaning, u"Search your code"_qs, false},
        {SearchPhase::failed, u"Search your code"_qs, false},   {SearchPhase::empty, u"Search your code"_qs, false},
    };
    for (const Case& test : cases) {
        CodeOffOrHint hint(test.phase, *rig.search, [&] { ++chosen; });
        auto* title = hint.findChild<ChromeGlyph*>(u"codeHintTitle"_qs);
        // Stops here when the title is missing, since its content is read next.
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->content(), test.title);
        // No example chips in the window's look.
        EXPECT_TRUE(hint.findChildren<QWidget*>(u"codeExample"_qs).isEmpty());
        auto* choose = hint.findChild<QPushButton*>(u"chooseCodeFolders"_qs);
        EXPECT_EQ(choose != nullptr, test.button);
        if (choose) {
            EXPECT_EQ(choose->text(), u"Choose Code Folders…"_qs);
            choose->click();
        }
    }
    // Six hints were built with the same callback and one of them had a button to press.
    EXPECT_EQ(chosen, 1);

    // The content area shows it for a code phase, and its button reaches the
    // application controller.
    TempFolder root;
    AppSettings settings;
    // The second half uses a window of its own with an indexed root, separate from the rig that
    // served the hints.
    settings.roots = {root.path()};
    StudioWindowRig window({}, settings);
    StudioCentreView centre(*window.context);
    centre.resize(700, 500);
    window.search->setQuery(u"code:"_qs);
    window.search->setCodePhase(SearchPhase::codeOff);
    // Query and phase are set first; refresh() then makes the content area pick the view that fits
    // them.
    centre.refresh();
    ASSERT_TRUE(centre.pressButton(u"Choose Code Folders…"_qs));
    // Counted in the application part of the rig, so the press has travelled the whole way and not
    // just reached the hint's callback.
    EXPECT_EQ(window.app.chooseCodeFolderCount, 1);
}

// A code row's frame eases toward a new hover (0.12 s; 0.05 s under reduce
// motion) or selection (0.08 s; 0.04 s); a row selected while off screen and
// scrolled into view shows its selected frame at once.
TEST(CodeResultsList, RowFramesEaseHoverAndSelectionOnScreenOnly)
{
    struct Case {
        bool reduceMotion;
        int hoverMilliseconds;
        int selectionMilliseconds;
    };
    // Two passes with the same steps. Hover and selection have different durations in both, 120
    // against 80 and 50 against 40, so the length tells which motion is running.
    for (const Case c : {Case{false, 120, 80}, Case{true, 50, 40}}) {
        SCOPED_TRACE(c.reduceMotion ? "reduce motion" : "full motion");
        // Set before the page is built, so the list sees the flag from its first paint.
        PlatformFlags::shared().setReduceMotion(c.reduceMotion);
        CodeListPage page;
        page.list->resize(600, 300);
        page.list->show();
        std::vector<ResultRow> rows;
        for (int index = 0; index < 60; ++index)
            rows.push_back(codeRow(page.files, u"file%1.py"_qs.arg(index, 2, 10, u'0')));
        page.publish(rows);
        QWidget* viewport = page.list->view()->viewport();
        // grab() paints the viewport at once. The test paints after each change and looks at the
        // motions after that; this first paint gives the rows a known frame to ease from.
        viewport->grab();
        const CardFrameMotion& motion = page.list->frameMotion();
        const ResultRow& second = rows[1];
        EXPECT_EQ(motion.motionOf(second.id), nullptr) << "a row first shown rests";

        const QPointF centre = QRectF(page.list->rowRect(second.id)).center();
        QMouseEvent move(QEvent::MouseMove, centre, viewport->mapToGlobal(centre), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        // Delivered directly to the viewport, so the hover does not depend on where the real
        // pointer is.
        QCoreApplication::sendEvent(viewport, &move);
        viewport->grab();
        const QVariantAnimation* hover = motion.motionOf(second.id);
        ASSERT_NE(hover, nullptr) << "the hover eases in";
        EXPECT_EQ(hover->duration(), c.hoverMilliseconds);

        page.rig.search->select(second);
        viewport->grab();
        // Asked for anew, because the selection starts a motion of its own in place of the
        // hover's, and the earlier pointer should not be used any more.
        const QVariantAnimation* selection = motion.motionOf(second.id);
        ASSERT_NE(selection, nullptr) << "the selection eases in";
        EXPECT_EQ(selection->duration(), c.selectionMilliseconds);

        const ResultRow& far = rows[50];
        // Makes sure that the row starts outside the viewport; the next ASSERT shows that select()
        // brought it in. Without both, the last check could pass for another reason.
        ASSERT_FALSE(QRect(viewport->rect()).intersects(page.list->rowRect(far.id)));
        page.rig.search->select(far);
        ASSERT_TRUE(QRect(viewport->rect()).intersects(page.list->rowRect(far.id)));
        viewport->grab();
        // Null means that no motion runs for the row: it was not painted unselected before, so
        // there is no earlier frame on screen to ease from.
        EXPECT_EQ(motion.motionOf(far.id), nullptr) << "off screen, at once";
    }
    // The flag is shared, and the second pass leaves it on, so it is reset for later tests.
    PlatformFlags::shared().setReduceMotion(false);
}
