// The sidebar's rows: what the count shows and what assistive technology
// reads, the symbol's colour by state, the tag row's mark, drops, menu and
// the copy of a tag's name through the privacy-aware clipboard.
#include "studio/sidebar/SidebarItemRow.h"
#include "studio/sidebar/SidebarTagItemRow.h"

#include "components/ComponentPainter.h"
#include "components/PlatformFlags.h"
#include "components/SidebarRowMotion.h"
#include "components/StudioAnimation.h"
#include "components/ToastManager.h"

#include "Platform/NotificationCenter.h"
#include "Platform/UserDefaults.h"
#include "prefs/PrivacyShieldStore.h"
#include "prefs/clipboard/Pasteboard.h"
#include "prefs/clipboard/SafeClipboard.h"
#include "Platform/TempFolder.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QVariantAnimation>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One table drives both the static helpers and a built row, so the rule for showing a count and
// the text a screen reader gets cannot drift apart. No count, a negative count and zero all show
// nothing, and so does a real count when the switch is off.
TEST(SidebarItemRow, CountAndAccessibleValueFollowTheCountAndItsSwitch)
{
    // `shown` is the expected visibility of the count and `value` the expected accessible text,
    // which is empty wherever `shown` is false.
    struct Case {
        std::optional<long long> count;
        bool showCount;
        bool shown;
        const char* value;
    };
    // The text is singular for 1 ("1 item") and plural from 5 ("5 items"), and large numbers carry
    // no grouping: 1234567 reads "1234567 items".
    const Case cases[] = {
        {std::nullopt, true, false, ""}, {-1, true, false, ""}, {0, true, false, ""},
        {1, true, true, "1 item"},       {5, true, true, "5 items"}, {1234567, true, true, "1234567 items"},
        {1, false, false, ""},           {5, false, false, ""},
    };
    for (const Case& c : cases) {
        // -99 marks a missing count in the failure trace; -1 would be mistaken for the case that
        // really passes -1.
        SCOPED_TRACE(testing::Message() << (c.count ? *c.count : -99) << " " << c.showCount);
        EXPECT_EQ(SidebarItemRow::countShown(c.showCount, c.count), c.shown);
        EXPECT_EQ(SidebarItemRow::accessibilityValue(c.showCount, c.count), QString::fromUtf8(c.value));

        SidebarItemRow row;
        row.setTitle(QStringLiteral("Pictures"));
        row.setCount(c.count);
        row.setShowCount(c.showCount);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&row);
        // An assertion that stops the test, because the next checks dereference the interface.
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Pictures"));
        EXPECT_EQ(face->text(QAccessible::Value), QString::fromUtf8(c.value));
        // A shown count makes the row ask for more width.
        SidebarItemRow bare;
        // The same title without a count gives the base width. The comparison works both ways: a
        // hidden count must not widen the row either.
        bare.setTitle(QStringLiteral("Pictures"));
        EXPECT_EQ(row.sizeHint().width() > bare.sizeHint().width(), c.shown);
    }
}

// The running layer motion of a row (the one whose change is under way).
const QVariantAnimation* runningMotion(const QWidget& row)
{
    // The search goes through the row's whole object tree and stops at the first running
    // animation. When two layers move at once it reports just one of them, so a test that needs
    // both walks the children itself.
    for (const QVariantAnimation* motion : row.findChildren<QVariantAnimation*>())
        if (motion->state() == QAbstractAnimation::Running) return motion;
    // Null means that nothing is moving, which the instant-motion check relies on.
    return nullptr;
}

// Runs the event loop in short turns until the condition holds or two seconds have passed, so an
// animation that never finishes fails the test instead of hanging it.
bool settles(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 2000) QApplication::processEvents(QEventLoop::AllEvents, 5);
    // Asked once more after the loop, so a state reached in the last turn before the deadline
    // still counts.
    return done();
}

// On screen the row's hover and selection layers ease in (ease-out 0.12 s,
// 0.05 s under reduce motion) rather than switching at once; a row that is
// not on screen takes its new state at once.
TEST(SidebarItemRow, HoverAndSelectionEaseInOnScreen)
{
    // The expected durations in milliseconds: 0.12 s is 120, and 0.05 s under reduce motion is 50.
    const struct {
        bool reduceMotion;
        int milliseconds;
    } cases[] = {{false, 120}, {true, 50}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reduceMotion ? "reduce motion" : "full motion");
        // The flag sits in a shared object, so it is set before the row starts to move and put
        // back after the loop.
        PlatformFlags::shared().setReduceMotion(c.reduceMotion);
        SidebarItemRow row;
        row.resize(240, 32);
        // Showing the row is what makes it ease; a row that was never shown would jump straight to
        // 1.0 and the next check would fail.
        row.show();
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(&row, &enter);
        // Read before the event loop runs again, so the animation has had no turn in which to
        // finish.
        EXPECT_LT(row.motion().hoverAmount(), 1.0) << "the hover eases in";
        const QVariantAnimation* motion = runningMotion(row);
        ASSERT_NE(motion, nullptr);
        EXPECT_EQ(motion->duration(), c.milliseconds);
        EXPECT_EQ(motion->endValue().toDouble(), 1.0);
        // The hover has to be complete before the row is selected, because the next step watches
        // that layer fall from 1.0 back to 0.0.
        ASSERT_TRUE(settles([&] { return row.motion().hoverAmount() == 1.0; }));

        // Selected while hovered: the hover layer goes, the selection comes.
        row.setSelected(true);
        EXPECT_LT(row.motion().selectionAmount(), 1.0) << "the selection eases in";
        // Both layers are waited for in one condition, since they move at the same time and
        // neither is promised to end first.
        ASSERT_TRUE(settles([&] { return row.motion().selectionAmount() == 1.0 && row.motion().hoverAmount() == 0.0; }));
    }
    // Restores full motion for the tests that run later in this process.
    PlatformFlags::shared().setReduceMotion(false);

    // Never shown, so the selection must stand at 1.0 right after the call, with no events
    // processed in between. Using a tag row here checks that it follows the same motion rule.
    SidebarTagItemRow hidden;
    hidden.setSelected(true);
    EXPECT_EQ(hidden.motion().selectionAmount(), 1.0) << "off screen, at once";
}

// The row's hover and selection run from their start to their end value as
// the animation's time moves (driven here, not waited for); under instant
// motion a change lands at once.
TEST(SidebarItemRow, HoverAndSelectionRunFromStartToEnd)
{
    SidebarItemRow row;
    row.resize(240, 32);
    row.show();
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&row, &enter);
    // The helper hands out a const pointer, while moving the time needs a mutable one; the
    // animation itself is not a const object.
    auto* hover = const_cast<QVariantAnimation*>(runningMotion(row));
    ASSERT_NE(hover, nullptr);
    hover->setCurrentTime(0);
    EXPECT_EQ(row.motion().hoverAmount(), 0.0);
    // Halfway, 60 ms of a 120 ms run, the value must lie strictly between the ends. No exact
    // number is expected, so the easing curve can change without breaking this.
    hover->setCurrentTime(hover->duration() / 2);
    EXPECT_GT(row.motion().hoverAmount(), 0.0);
    EXPECT_LT(row.motion().hoverAmount(), 1.0);
    // Reaching the full duration also stops the animation, as the state check below confirms.
    hover->setCurrentTime(hover->duration());
    EXPECT_EQ(row.motion().hoverAmount(), 1.0);
    EXPECT_EQ(hover->state(), QAbstractAnimation::Stopped);

    // Selecting a hovered row starts the selection layer and sends the hover layer back, so from
    // here two values change together.
    row.setSelected(true);
    auto* selection = const_cast<QVariantAnimation*>(runningMotion(row));
    ASSERT_NE(selection, nullptr);
    // Every running animation is rewound, because the helper would find just one. At time 0 the
    // old picture must still stand: selection 0.0, hover 1.0.
    for (QVariantAnimation* motion : row.findChildren<QVariantAnimation*>())
        if (motion->state() == QAbstractAnimation::Running) motion->setCurrentTime(0);
    EXPECT_EQ(row.motion().selectionAmount(), 0.0);
    EXPECT_EQ(row.motion().hoverAmount(), 1.0);
    // The list of children is built before the loop starts, so an animation that stops when it
    // reaches its end does not disturb the walk.
    for (QVariantAnimation* motion : row.findChildren<QVariantAnimation*>())
        if (motion->state() == QAbstractAnimation::Running) motion->setCurrentTime(motion->duration());
    EXPECT_EQ(row.motion().selectionAmount(), 1.0);
    EXPECT_EQ(row.motion().hoverAmount(), 0.0);

    // Must be set before the row changes. It is a global switch, hence the reset at the end of the
    // test.
    StudioAnimation::setInstant(true);
    row.setSelected(false);
    EXPECT_EQ(row.motion().selectionAmount(), 0.0) << "instant motion";
    // No leave event was sent, so the row still counts as hovered, and clearing the selection
    // brings the hover layer back to full.
    EXPECT_EQ(row.motion().hoverAmount(), 1.0);
    EXPECT_EQ(runningMotion(row), nullptr);
    StudioAnimation::setInstant(false);
}

// The order of precedence is selection, then hover, then the row's own colour. The test walks one
// row through these states with sent events, so no real pointer is involved.
TEST(SidebarItemRow, SymbolColourBySelectionAndHover)
{
    SidebarItemRow row;
    row.resize(240, 32);
    row.setIconColor(QColor(10, 200, 30));
    const QColor primary = ComponentPainter::color(SystemColors::primary());
    EXPECT_EQ(row.shownIconColor(), QColor(10, 200, 30));

    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&row, &enter);
    ASSERT_TRUE(row.isHovered());
    // Hover replaces the row's own green with the primary colour at 0.92, a value distinct from
    // the full primary that selection uses.
    EXPECT_EQ(row.shownIconColor(), ComponentPainter::color(SystemColors::primary(), 0.92));

    // Hovered and selected keeps the full primary colour.
    row.setSelected(true);
    EXPECT_EQ(row.shownIconColor(), primary);
    // Leaving ends the hover but not the selection, so the colour must not fall back to the row's
    // own.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&row, &leave);
    EXPECT_FALSE(row.isHovered());
    EXPECT_EQ(row.shownIconColor(), primary);

    // The same interface is read before and after the selection is cleared, which shows that its
    // state follows the row and is not fixed when the interface is created.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&row);
    EXPECT_TRUE(face->state().selected);
    row.setSelected(false);
    EXPECT_FALSE(face->state().selected);
    // Without a colour of its own a row uses the monochrome icon token.
    SidebarItemRow plain;
    EXPECT_EQ(plain.shownIconColor(), ComponentPainter::color(Tokens::tokenIconMono()));
}

// One click must run the action exactly once. Rows refuse focus, so clicking one does not take the
// keyboard from the widget that has it.
TEST(SidebarItemRow, ClickRunsTheActionOnceAndRowsTakeNoFocus)
{
    SidebarItemRow row;
    int runs = 0;
    row.setAction([&] { ++runs; });
    row.click();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(row.focusPolicy(), Qt::NoFocus);
    EXPECT_GE(row.sizeHint().height(), 32);
}

// The pixel at the mark's centre (margin 10, then the 22-wide box: x = 21)
// and one of the empty margin, of the row as drawn.
std::pair<QColor, QColor> markCentre(SidebarTagItemRow& row)
{
    // The fixed height of 32 puts the vertical centre at 16, the y used for both samples.
    row.resize(240, 32);
    const QImage image = row.grab().toImage();
    // A grabbed image is in device pixels while the positions are in logical ones. At a ratio of 2
    // the mark's centre (21, 16) is read at pixel (42, 32).
    const double r = image.devicePixelRatio();
    // 21 is the margin of 10 plus half of the 22-wide box. An x of 4 lies inside that margin, so
    // it gives the row's bare background.
    return {image.pixelColor(int(21 * r), int(16 * r)), image.pixelColor(int(4 * r), int(16 * r))};
}

TEST(SidebarTagItemRow, ATagWithoutLabelColourShowsAnEmptyRing)
{
    SidebarTagItemRow dot;
    dot.setTitle(QStringLiteral("Red"));
    dot.setColor(QColor(255, 0, 0));
    dot.setHasColor(true);
    const QColor filled = markCentre(dot).first;
    // Bounds, not an exact red, so small differences in how the dot is painted do not matter.
    EXPECT_GT(filled.red(), 200);
    EXPECT_LT(filled.green(), 60);

    SidebarTagItemRow ring;
    ring.setTitle(QStringLiteral("Project"));
    // The ring is given the same red as the dot, which proves that the switch below, not a missing
    // colour, is what empties it.
    ring.setColor(QColor(255, 0, 0));
    ring.setHasColor(false);
    const auto [hollow, margin] = markCentre(ring);
    EXPECT_EQ(hollow, margin) << "the ring's middle stays empty";
    // Its line lies on the circle, 6 points left of the centre.
    const QImage image = ring.grab().toImage();
    const double r = image.devicePixelRatio();
    // The centre at 21 minus 6 puts the line at 15, and 15.5 aims at the middle of that logical
    // pixel: column 15 at a ratio of 1, column 31 at a ratio of 2.
    EXPECT_NE(image.pixelColor(int(15.5 * r), int(16 * r)), margin);
}

// The menu is built from the row's state at the moment it is filled, so a second menu is filled
// after the hide action has been set.
TEST(SidebarTagItemRow, MenuOffersHideOnlyWithAHideAction)
{
    SidebarTagItemRow row;
    row.setTitle(QStringLiteral("Work"));
    QMenu plain;
    row.fillContextMenu(plain);
    // The size is asserted before any indexing, since a shorter list would make the next line read
    // past its end.
    ASSERT_EQ(plain.actions().size(), 1);
    EXPECT_EQ(plain.actions()[0]->text(), QStringLiteral("Copy Tag Name"));

    int hides = 0;
    row.setOnHideSection([&] { ++hides; });
    QMenu full;
    row.fillContextMenu(full);
    // The hide action adds two entries, a separator and the item itself, to the single copy entry.
    ASSERT_EQ(full.actions().size(), 3);
    EXPECT_TRUE(full.actions()[1]->isSeparator());
    EXPECT_EQ(full.actions()[2]->text(), QStringLiteral("Hide Tags from Sidebar"));
    full.actions()[2]->trigger();
    EXPECT_EQ(hides, 1);

    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&row);
    // The accessible name puts "Tag" before the title, so a listener can tell the row from others
    // with similar names.
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Tag Work"));
}

// The copied text and the announcement follow different rules: the clipboard receives the full
// name in both passes, while the spoken message hides the address once the shield is active.
TEST(SidebarTagItemRow, CopyingTheNameUsesTheShieldsStateAndConfirms)
{
    TempFolder dir;
    UserDefaults defaults(QStringLiteral("shield"), dir.path());
    NotificationCenter center;
    PrivacyShieldStore shield(defaults, center);
    // Switched on for both passes, so the shield's active state is the one setting that differs
    // between them.
    shield.setTransientClipboard(true);
    ToastManager toasts;
    QStringList announced;
    QObject::connect(&toasts, &ToastManager::announced, [&](const QString& message) { announced.append(message); });

    for (const bool active : {false, true}) {
        SCOPED_TRACE(active);
        shield.setIsActive(active);
        MimePasteboard pasteboard;
        SidebarTagItemRow row;
        // The title contains an e-mail address so that masking has something to change; a plain
        // word would sound the same in both passes.
        row.setTitle(QStringLiteral("mail me@example.com"));
        // The row works with pointers to these objects. They are declared before it, so they
        // outlive it in each pass.
        row.setServices({&pasteboard, &shield, &toasts});
        QMenu menu;
        row.fillContextMenu(menu);
        menu.actions()[0]->trigger();
        EXPECT_EQ(pasteboard.mimeData().text(), QStringLiteral("mail me@example.com"));
        // While the shield is on, clipboard managers are told not to keep it.
        EXPECT_EQ(SafeClipboard::containsSensitiveMarkers(pasteboard), active);
        // A plain confirmation: spoken, not worth a toast on screen.
        ASSERT_FALSE(announced.isEmpty());
        // The newest message is taken off the list, so it is not left over for the next pass.
        const QString message = announced.takeLast();
        EXPECT_TRUE(message.startsWith(QStringLiteral("Copied \"mail "))) << message.toStdString();
        // Without the shield the address is spoken as it is; with it the address must be gone,
        // although the start of the message stays the same.
        EXPECT_EQ(message.contains(QStringLiteral("me@example.com")), !active) << message.toStdString();
    }
}

TEST(SidebarTagItemRow, ADropHandsEveryFileAtOnce)
{
    SidebarTagItemRow row;
    row.resize(240, 32);
    // Storing one list per call tells a single call with three files from three calls with one
    // file each, which a flat list could not.
    std::vector<QList<QUrl>> calls;
    row.setOnDropURLs([&](const QList<QUrl>& urls) { calls.push_back(urls); });
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.jpg")), QUrl(QStringLiteral("https://example.com/x")),
                  QUrl::fromLocalFile(QStringLiteral("/tmp/b.pdf")), QUrl::fromLocalFile(QStringLiteral("/tmp/c.txt"))});
    // The drag has to enter first, as in a real drop, for the row to mark itself as the target;
    // the drop then clears that mark.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&row, &enter);
    EXPECT_TRUE(row.isDropTarget());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&row, &drop);
    EXPECT_FALSE(row.isDropTarget());
    EXPECT_TRUE(drop.isAccepted());
    ASSERT_EQ(calls.size(), 1u) << "one call for the whole drop";
    // Of the four addresses three are local files, so three are handed over and the https one is
    // dropped.
    EXPECT_EQ(calls[0].size(), 3) << "the web address is left out";

    // A drop with no file is accepted and calls nothing.
    QMimeData web;
    web.setUrls({QUrl(QStringLiteral("https://example.com/y"))});
    QDropEvent other(QPointF(10, 10), Qt::CopyAction, &web, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&row, &other);
    // Still 1 from the first drop: with nothing left after filtering, the callback is skipped, not
    // called with an empty list.
    EXPECT_EQ(calls.size(), 1u);
}

} // namespace
