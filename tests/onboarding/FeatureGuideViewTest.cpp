// The feature guide page in the browsing window's content area, over the
// window's own model: the playground's tabs and their cross-fade, the
// column's width, the top bar, the sample searches that leave for the
// library, the hover of the try-out rows and the shortcut cards' height.
#include "onboarding/FeatureGuideView.h"

#include "studiowindow/StudioWindowRig.h"

#include "components/ComponentPainter.h"
#include "components/PlatformFlags.h"
#include "components/StudioAnimation.h"
#include "components/StudioWorkflowTopBar.h"
#include "onboarding/FeatureGuideDemoPanel.h"
#include "onboarding/FeatureGuideShortcutCard.h"
#include "onboarding/FeatureGuideSurface.h"
#include "onboarding/FeatureGuideTabStrip.h"
#include "onboarding/FeatureGuideTryOutRow.h"
#include "studio/window/StudioContentArea.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <gtest/gtest.h>

namespace {

// The first call destroys widgets that were handed to deleteLater(), which processEvents() by
// itself leaves pending. The second delivers the remaining events, such as those for layout and
// showing. Tests call this after a change of section, before they ask for the current page.
void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// A browsing window's content area on the guide, laid out at `width`.
struct GuideRig {
    // The area is built and shown before browse(), so the guide arrives through the same change of
    // section as in use. The closing settle() lets guide() find the page straight after
    // construction.
    explicit GuideRig(int width = 1000, int height = 900)
    {
        area = std::make_unique<StudioContentArea>(*rig.context);
        area->resize(width, height);
        area->show();
        rig.search->browse(StudioNavSection::featureGuide(), true);
        settle();
    }
    // Null whenever another page is current, which the tests use to prove that the guide was left.
    // Ask again after a change of section, because a pointer kept from before may refer to a
    // destroyed page.
    FeatureGuideView* guide() const { return qobject_cast<FeatureGuideView*>(area->currentPage()); }

    // Declared before the area, which is built on *rig.context. Members are destroyed in reverse
    // order, so the area goes first; swapping the two would leave it with a dead context.
    StudioWindowRig rig;
    std::unique_ptr<StudioContentArea> area;
};

// Sends press and release straight to the widget, so the handlers have run when this returns and
// no window focus is needed. The release lists no held buttons, as Qt reports it once the button
// is up. The point is in the widget's own coordinates.
void click(QWidget* widget, QPointF at)
{
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
}

void clickTab(FeatureGuideView* guide, VisualDemoTab tab)
{
    // The enumerator's value serves as the index, so the enumerators must stay in strip order.
    // Taking the centre from tabRects() at the time of the click also works for the compact strip.
    click(guide->tabStrip(), guide->tabStrip()->tabRects()[int(tab)].center());
}

} // namespace

TEST(FeatureGuideView, TheGuideStartsOnTheVideoTabOnEveryVisit)
{
    GuideRig g;
    ASSERT_NE(g.guide(), nullptr) << "the guide's section shows the guide";
    EXPECT_EQ(g.guide()->activeDemoTab(), VisualDemoTab::video);
    // Moves off the starting tab first; otherwise a remembered tab could not be told from a fresh
    // start when the guide is opened again.
    clickTab(g.guide(), VisualDemoTab::code);
    EXPECT_EQ(g.guide()->activeDemoTab(), VisualDemoTab::code);

    g.rig.search->browse(StudioNavSection::library(ResultGroupKind::images), true);
    settle();
    // The page is really gone at this point, so what follows examines a new visit and not the old
    // page shown again.
    EXPECT_EQ(g.guide(), nullptr);
    g.rig.search->browse(StudioNavSection::featureGuide(), true);
    settle();
    ASSERT_NE(g.guide(), nullptr);
    EXPECT_EQ(g.guide()->activeDemoTab(), VisualDemoTab::video);
    EXPECT_EQ(g.guide()->demoPanel()->tab(), VisualDemoTab::video);
    EXPECT_EQ(g.guide()->hoveredQuery(), std::nullopt);

    // The top bar offers the sidebar toggle and no back control.
    EXPECT_EQ(g.guide()->topBar()->backButton(), nullptr);
    EXPECT_NE(g.guide()->topBar()->sidebarToggle(), nullptr);
}

TEST(FeatureGuideView, TabsCrossFadeTheDemoPanelWithTheMotionOfTheMoment)
{
    GuideRig g;
    FeatureGuideView* guide = g.guide();
    ASSERT_NE(guide, nullptr);
    FeatureGuideDemoPanel* panel = guide->demoPanel();
    struct Case {
        VisualDemoTab tab;
        bool reduceMotion;
        int milliseconds;
        QEasingCurve curve;
    };
    // Reduced motion shortens the fade from 150 to 50 milliseconds and swaps the curve. The two
    // settings alternate, and the last case returns to video, so the four steps enter each tab
    // once and start from a different tab each time.
    const Case cases[] = {
        {VisualDemoTab::audio, false, 150, StudioAnimation::easeInOut()},
        {VisualDemoTab::pdf, true, 50, StudioAnimation::easeOut()},
        {VisualDemoTab::code, false, 150, StudioAnimation::easeInOut()},
        {VisualDemoTab::video, true, 50, StudioAnimation::easeOut()},
    };
    VisualDemoTab before = VisualDemoTab::video;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.tab));
        // Set before the click, because the motion is chosen when the switch starts.
        PlatformFlags::shared().setReduceMotion(c.reduceMotion);
        clickTab(guide, c.tab);
        EXPECT_EQ(guide->activeDemoTab(), c.tab);
        EXPECT_EQ(panel->tab(), c.tab);
        // Read right after the synchronous click, before the event loop can advance the fade. Any
        // waiting placed in between could let the 50 millisecond fade finish and leave nothing to
        // see.
        EXPECT_EQ(panel->fadingOut(), before) << "the old mock-up fades out";
        ASSERT_TRUE(panel->lastMotion().has_value());
        EXPECT_EQ(panel->lastMotion()->milliseconds(), c.milliseconds);
        EXPECT_EQ(panel->lastMotion()->curve, c.curve);
        // The fade has to end before the next case, so that each switch starts from a panel at
        // rest and "before" names the one mock-up that fades out.
        ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return !panel->fadingOut(); }));
        EXPECT_EQ(guide->tabStrip()->active(), c.tab);
        EXPECT_EQ(panel->height(), 220);
        before = c.tab;
    }
    // The flags are shared by the whole process, so the setting is put back for the tests that run
    // later.
    PlatformFlags::shared().setReduceMotion(false);

    // The active tab again: no fade.
    clickTab(guide, before);
    // "before" is video here, the tab already active. A click on it must leave the panel at rest,
    // with progress at its end value of 1.
    EXPECT_FALSE(panel->fadingOut().has_value());
    EXPECT_EQ(panel->progress(), 1);
    // A click outside every tab picks none.
    click(guide->tabStrip(), QPointF(1, 1));
    // The point (1, 1) lies in the strip's padding, as the first tab starts at (3, 3).
    EXPECT_EQ(guide->activeDemoTab(), before);
}

TEST(FeatureGuideView, TheColumnIsAtMost880WideAndCentred)
{
    // Sections 824 wide on a wide page, the page less 56 on a narrow one.
    for (const int page : {1200, 881, 700, 520}) {
        SCOPED_TRACE(page);
        GuideRig g(page);
        FeatureGuideView* guide = g.guide();
        ASSERT_NE(guide, nullptr);
        QWidget* viewport = guide->scrollArea()->viewport();
        // The content takes on the viewport's width only after layout events have run. On failure
        // the minimum size hint is printed too, because a child that cannot get narrower would
        // hold the content wider than the viewport.
        ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return guide->scrollArea()->widget()->width() == viewport->width(); }, 10000))
            << guide->scrollArea()->widget()->width() << " in " << viewport->width() << ", at least "
            << guide->scrollArea()->widget()->minimumSizeHint().width();
        // The hero's geometry is relative to the column, so the column's position is added before
        // comparing with the viewport.
        const QRect hero = guide->hero()->geometry().translated(guide->column()->pos());
        // The column of 880 has a margin of 28 on both sides, which leaves 824. A viewport of 700
        // gives 700 - 56 = 644, and one of 881 is just past the limit: 825 would be free, but 824
        // is used.
        const int expected = std::min(824, viewport->width() - 56);
        EXPECT_EQ(hero.width(), expected);
        EXPECT_EQ(guide->demoPanel()->width(), expected);
        // Beyond 880 the spare width is split evenly. A viewport of 1200 puts the hero at (1200 -
        // 880) / 2 + 28 = 188.
        if (viewport->width() > 880) EXPECT_EQ(hero.left(), (viewport->width() - 880) / 2 + 28);
        else EXPECT_EQ(hero.left(), 28);
    }
    // The hero's long text wraps and grows the card instead of being cut.
    GuideRig wide(1200), narrow(520);
    // Too narrow for the tab titles: symbols alone, still one click per tab.
    EXPECT_FALSE(wide.guide()->tabStrip()->isCompact());
    EXPECT_TRUE(narrow.guide()->tabStrip()->isCompact());
    clickTab(narrow.guide(), VisualDemoTab::pdf);
    EXPECT_EQ(narrow.guide()->activeDemoTab(), VisualDemoTab::pdf);
    EXPECT_GT(narrow.guide()->hero()->height(), wide.guide()->hero()->height());
    // Widened again, the hero shrinks back to the height of a page made wide.
    narrow.area->resize(1200, 900);
    // The width is awaited first because the height of wrapped text follows from it. The result of
    // the second wait is not used; the comparison after it reports both heights if they still
    // differ.
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return narrow.guide()->hero()->width() == wide.guide()->hero()->width(); }, 10000));
    StudioWindowRig::spinUntil([&] { return narrow.guide()->hero()->height() == wide.guide()->hero()->height(); });
    EXPECT_EQ(narrow.guide()->hero()->height(), wide.guide()->hero()->height());
    narrow.area->resize(520, 900);
    // A condition that is never true turns spinUntil() into a fixed wait with the event loop
    // running, here to let the narrow layout come to rest.
    StudioWindowRig::spinUntil([] { return false; }, 200);
    auto* body = narrow.guide()->findChild<QLabel*>(QStringLiteral("heroBody"));
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->wordWrap());
    // The label must be at least as tall as its wrapped text needs at its current width, or the
    // last lines would be cut off.
    EXPECT_GE(body->height(), body->heightForWidth(body->width()));
}

TEST(FeatureGuideView, EachSampleSearchesTheLibraryAndTheGuideStaysOnTheBackStack)
{
    const QStringList samples{"red", "receipt", "agreement", "screen recording", "meeting"};
    for (int index = 0; index < samples.size(); ++index) {
        SCOPED_TRACE(samples[index].toStdString());
        // A fresh rig for each sample keeps the back stack, the recorded engine calls and the
        // query of one round out of the next.
        GuideRig g;
        // An earlier search context of the window: the same text, a kind and a date.
        g.rig.search->setQuery(samples[index]);
        g.rig.search->setActiveDate(SearchDateFilter::past7Days);
        // Changing the text and the date must not leave the guide by itself, or the click below
        // would start from the wrong section.
        ASSERT_EQ(g.rig.search->navSection(), StudioNavSection::featureGuide());
        FeatureGuideView* guide = g.guide();
        ASSERT_NE(guide, nullptr);
        // Counted after the query and date were set, so calls already made for them cannot satisfy
        // the check below. As the text equals the sample, this also shows that a row searches even
        // when the query does not change.
        const size_t callsBefore = g.rig.engine.calls.size();
        FeatureGuideTryOutRow* row = guide->tryOutRows()[index];
        ASSERT_EQ(row->sample().query, samples[index]);
        click(row, QPointF(row->width() / 2.0, row->height() / 2.0));  // the empty middle counts
        EXPECT_EQ(g.rig.search->navSection(), StudioNavSection::library());
        EXPECT_EQ(g.rig.search->query(), samples[index]);
        EXPECT_EQ(g.rig.search->activeDate(), SearchDateFilter::anytime) << "the earlier context is gone";
        ASSERT_FALSE(g.rig.search->backStack().isEmpty());
        EXPECT_EQ(g.rig.search->backStack().last(), StudioNavSection::featureGuide());
        EXPECT_TRUE(g.rig.search->forwardStack().isEmpty());
        // Both kinds of call must be on record: the text is embedded as a query and a search is
        // run.
        EXPECT_FALSE(g.rig.engine.indexes(FakeEngine::Kind::search).empty() &&
                     g.rig.engine.indexes(FakeEngine::Kind::embedQuery).empty());
        EXPECT_GT(g.rig.engine.calls.size(), callsBefore) << "a real search ran";
        settle();
        EXPECT_EQ(g.guide(), nullptr);
        g.rig.search->goBack();
        settle();
        EXPECT_NE(g.guide(), nullptr) << "going back returns to the guide";
    }
}

TEST(FeatureGuideView, HoverFollowsThePointerOverTheTryOutRows)
{
    GuideRig g;
    FeatureGuideView* guide = g.guide();
    ASSERT_NE(guide, nullptr);
    FeatureGuideTryOutRow* row = guide->tryOutRows()[1];
    // Taken before the pointer enters, so the accent colour can be shown to be a change.
    const QColor resting = row->arrowColor();
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), row->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(row, &enter);
    EXPECT_EQ(guide->hoveredQuery(), QStringLiteral("receipt"));
    // The hovered query changes as soon as the event is handled, while the arrow's colour is
    // animated. The colour is therefore compared only once the progress has reached its end.
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return row->hoverProgress() == 1; }));
    EXPECT_EQ(row->arrowColor(), ComponentPainter::color(SystemColors::accent()));
    EXPECT_NE(row->arrowColor(), resting);
    // Hover belongs to one row at a time, so the others must not report it.
    for (FeatureGuideTryOutRow* other : guide->tryOutRows()) EXPECT_EQ(other->isHovered(), other == row);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(row, &leave);
    EXPECT_EQ(guide->hoveredQuery(), std::nullopt);
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return row->hoverProgress() == 0; }));
    EXPECT_EQ(row->arrowColor(), ComponentPainter::color(SystemColors::tertiary()));
}

TEST(FeatureGuideView, ShortcutCardsShareTheRowAndGrowWhenTheirTextWraps)
{
    GuideRig g(1000);
    const auto& cards = g.guide()->shortcutCards();
    ASSERT_EQ(cards.size(), 4);
    for (FeatureGuideShortcutCard* card : cards) {
        EXPECT_GE(card->height(), 88);
        // Sharing a whole number of pixels among four cards can leave a remainder, hence the
        // tolerance of 1.
        EXPECT_NEAR(card->width(), cards.first()->width(), 1);
        // One cap is drawn per key, so the first card has three, for Ctrl, Shift and Space.
        EXPECT_EQ(card->capRects().size(), card->card().keys.size());
    }
    EXPECT_EQ(cards[0]->heightForWidth(400), 88) << "one line of description keeps the floor";
    EXPECT_GT(cards[0]->heightForWidth(90), 88) << "a wrapped description grows the card";
    // Caps that do not fit side by side take a second row inside the card.
    const QList<QRectF> wide = cards[0]->capRects(400), narrow = cards[0]->capRects(110);
    ASSERT_EQ(wide.size(), 3);
    EXPECT_EQ(wide[2].top(), wide[0].top());
    // At 110 the third cap sits lower than the first, while at 400 they share a top.
    EXPECT_GT(narrow[2].top(), narrow[0].top());
    // The card's right inset of 12 leaves 98 for the caps, and the extra 0.5 allows for rounding.
    for (const QRectF& cap : narrow) EXPECT_LE(cap.right(), 110 - 12 + 0.5);
}
