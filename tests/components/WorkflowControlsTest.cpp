// The shared workflow controls: button looks, the view-mode picker, the
// status view, the top bar, the inspector buttons and header, the sheet
// scaffold, the grid settings bar, the fast scrubber and the frosted blur.
#include "components/ElidedLabel.h"
#include "components/PlatformFlags.h"
#include "components/SmoothFastScrubber.h"
#include "components/StatusStateView.h"
#include "components/StudioGridViewSettingsBar.h"
#include "components/StudioInspectorButtons.h"
#include "components/StudioInspectorHeader.h"
#include "components/StudioSheetScaffold.h"
#include "components/StudioViewModePicker.h"
#include "components/StudioWorkflowTopBar.h"
#include "components/Surfaces.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QVBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QSlider>
#include <gtest/gtest.h>

namespace {

// Sends one left-button event straight to `widget`, with no hit testing, so the caller picks the
// receiver even where a child lies on top. `at` is in the widget's own coordinates.
void mouse(QWidget* widget, QEvent::Type type, QPointF at) {
    // Qt reports the buttons still down after the event: a release of the left button leaves none,
    // while a press or a move has it held. A move sent through here therefore reads as a drag.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    // sendEvent delivers before it returns, so the event can live on the stack and the caller can
    // check the result on the next line.
    QCoreApplication::sendEvent(widget, &event);
}

// Press and release both land on the centre, inside the widget, which a Qt button needs to count
// the pair as a click.
void click(QWidget* widget) {
    const QPointF centre = QRectF(widget->rect()).center();
    mouse(widget, QEvent::MouseButtonPress, centre);
    mouse(widget, QEvent::MouseButtonRelease, centre);
}

// Stands in for the pointer arriving, since no real cursor moves in these tests. The position is a
// fixed (1, 1) for the local, scene and global points, so it suits only checks that don't depend
// on where the pointer came in.
void enter(QWidget* widget) {
    QEnterEvent event(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(widget, &event);
}

// Shows `widget` offscreen at `size` and lays it out.
void showAt(QWidget& widget, QSize size) {
    // The size is set before the first show so that the layout starts from it, and the event loop
    // then runs once to deliver what was posted by both calls.
    widget.resize(size);
    widget.show();
    QApplication::processEvents();
}

} // namespace

// The first argument of look() is the pressed state; the second, for the tactile style, is reduce
// motion. A Look pairs scale with opacity, so {1, 1} is a button at rest.
TEST(ButtonStyles, PressedAndHoveredLooks) {
    const TactileButtonStyle tactile{0.96, 0.88};
    EXPECT_EQ(tactile.look(false, false), (TactileButtonStyle::Look{1, 1}));
    EXPECT_EQ(tactile.look(true, false), (TactileButtonStyle::Look{0.96, 0.88}));
    // Under reduce motion a held button only dims.
    EXPECT_EQ(tactile.look(true, true), (TactileButtonStyle::Look{1, 0.88}));
    // The press animation isn't dropped under reduce motion but shortened, from 120 ms to 50 ms.
    EXPECT_EQ(TactileButtonStyle::pressMotion(false).milliseconds(), 120);
    EXPECT_EQ(TactileButtonStyle::pressMotion(true).milliseconds(), 50);

    // The flag selects the prominent variant. It has a fill and no visible border, while the plain
    // one is drawn entirely from the primary colour at different alphas.
    const SmoothActionButtonStyle prominent{true}, plain{false};
    EXPECT_EQ(prominent.look(false).border.light.alpha(), 0);
    EXPECT_EQ(prominent.look(true).border.dark.alpha(), 0);
    // QColor keeps its channels as integers, so 0.9 may not come back exactly; the check allows
    // 0.01 either way.
    EXPECT_NEAR(prominent.look(true).fill.light.alphaF(), 0.9, 0.01);
    const TokenColor& primary = SystemColors::primary();
    // These can be compared exactly because both sides are derived from the same token with the
    // same alpha. Pressing doubles the border alpha from 0.09 to 0.18 and the fill alpha from 0.04
    // to 0.08.
    EXPECT_EQ(plain.look(false).border, primary.withAlpha(0.09));
    EXPECT_EQ(plain.look(true).border, primary.withAlpha(0.18));
    EXPECT_EQ(plain.look(false).foreground, primary.withAlpha(0.85));
    EXPECT_EQ(plain.look(true).foreground, primary);
    EXPECT_EQ(plain.look(true).fill, primary.withAlpha(0.08));
    EXPECT_EQ(plain.look(false).fill, primary.withAlpha(0.04));
}

TEST(StudioViewModePicker, SelectionTooltipsAndChoice) {
    // The current mode, columns, is deliberately not among the two offered. The picker must accept
    // that: it has no segment for the mode, and none of its segments is checked.
    StudioViewModePicker picker(StudioViewMode::columns, {StudioViewMode::grid, StudioViewMode::list}, 30, 24, 13);
    EXPECT_EQ(picker.height(), 29);
    EXPECT_EQ(picker.segment(StudioViewMode::columns), nullptr);
    EXPECT_FALSE(picker.segment(StudioViewMode::grid)->isChecked());
    EXPECT_FALSE(picker.segment(StudioViewMode::list)->isChecked());
    EXPECT_EQ(picker.segment(StudioViewMode::grid)->toolTip(), "Grid (Ctrl+Shift+1)");
    EXPECT_EQ(picker.segment(StudioViewMode::list)->accessibleName(), "List view");
    // Without a focus policy a click on a segment leaves the keyboard focus where it was.
    EXPECT_EQ(picker.segment(StudioViewMode::grid)->focusPolicy(), Qt::NoFocus);

    std::vector<StudioViewMode> chosen;
    // A lambda connected without a context object runs directly inside the emit, so `chosen` is
    // filled by the time click() returns.
    QObject::connect(&picker, &StudioViewModePicker::viewModeChosen, [&](StudioViewMode m) { chosen.push_back(m); });
    showAt(picker, picker.sizeHint());
    click(picker.segment(StudioViewMode::list));
    click(picker.segment(StudioViewMode::list));  // the chosen one again writes it again
    EXPECT_EQ(chosen, (std::vector<StudioViewMode>{StudioViewMode::list, StudioViewMode::list}));
    // The picker takes over the chosen mode itself; nobody calls a setter between the click and
    // this check.
    EXPECT_EQ(picker.viewMode(), StudioViewMode::list);
    EXPECT_TRUE(picker.segment(StudioViewMode::list)->isChecked());
    EXPECT_EQ(StudioViewModePicker::selectionMotion(true).milliseconds(), 50);
    EXPECT_EQ(StudioViewModePicker::selectionMotion(false).milliseconds(), 150);
}

TEST(StatusStateView, HeadsAndButtons) {
    auto noop = [] {};
    // Each row gives a state and what must follow from it. Fields left out keep their defaults.
    // Together the rows fix the precedence: loading beats a symbol, a progress value turns the
    // spinner into a bar, a button needs both its title and its action, and the secondary button
    // also needs the primary one.
    const struct {
        const char* name;
        StatusState state;
        StatusState::Head head;
        bool primary, secondary;
    } cases[] = {
        {"loading ignores symbol", {.symbol = "magnifyingglass", .isLoading = true}, StatusState::Head::spinner, false, false},
        {"progress", {.isLoading = true, .progress = 0.5}, StatusState::Head::progressBar, false, false},
        {"symbol", {.symbol = "folder"}, StatusState::Head::symbol, false, false},
        {"nothing", {}, StatusState::Head::none, false, false},
        {"both buttons", {.actionTitle = "Retry", .action = noop, .secondaryActionTitle = "Log", .secondaryAction = noop},
         StatusState::Head::none, true, true},
        {"secondary without primary", {.secondaryActionTitle = "Log", .secondaryAction = noop}, StatusState::Head::none,
         false, false},
        {"title without action", {.actionTitle = "Retry"}, StatusState::Head::none, false, false},
        {"secondary without its action", {.actionTitle = "Retry", .action = noop, .secondaryActionTitle = "Log"},
         StatusState::Head::none, true, false},
    };
    // The head is asked of the state and the buttons of the view built from it. A button that
    // doesn't apply is not created at all, so its accessor returns null and callers have to test
    // for that.
    for (const auto& c : cases) {
        StatusStateView view(c.state);
        EXPECT_EQ(c.state.head(), c.head) << c.name;
        EXPECT_EQ(view.actionButton() != nullptr, c.primary) << c.name;
        EXPECT_EQ(view.secondaryButton() != nullptr, c.secondary) << c.name;
    }
    StatusStateView half({.isLoading = true, .progress = 0.5});
    // The bar counts in thousandths: 0.5 becomes 500.
    EXPECT_EQ(half.progressBar()->value(), 500);
    // The view has not been shown or laid out here, so the width of 200 can't come from a layout
    // pass.
    EXPECT_EQ(half.progressBar()->width(), 200);
    // A value outside 0…1 stays the host's; the bar shows what it can.
    StatusStateView over({.isLoading = true, .progress = 1.5});
    EXPECT_EQ(*over.state().progress, 1.5);
    // 1.5 would be 1500 in thousandths, and the bar stops at its maximum of 1000.
    EXPECT_EQ(over.progressBar()->value(), 1000);
    int pressed = 0;
    StatusStateView actions({.actionTitle = "Retry", .action = [&] { ++pressed; }});
    // QAbstractButton::click() works on a widget that was never shown, so the action can be tested
    // without a window.
    actions.actionButton()->click();
    EXPECT_EQ(pressed, 1);
}

TEST(StatusStateView, TextsAskForTheirLinesAndWrapOnlyWhenNarrow) {
    // Both texts must be too long for the narrow width used further down and must fit on one line
    // within 900 px, otherwise one half of the test loses its meaning.
    const StatusState state{.symbol = "magnifyingglass",
                            .title = "No Matches in Desktop, Documents",
                            .message = "Try what you'd see or hear in it, or words you remember from it."};
    // Laid out at the width it asks for (a centring host does that), the
    // view shows each text on one line.
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    auto* wide = new StatusStateView(state);
    // The alignment flag makes the layout give the view its preferred width. Without it the view
    // would be stretched across the column, and the test would no longer show what width the view
    // asks for.
    column->addWidget(wide, 0, Qt::AlignHCenter);
    host.resize(900, 400);
    host.show();
    QApplication::processEvents();
    const auto labels = wide->findChildren<QLabel*>();
    // Counts the labels really checked, so that the loop can't pass by finding none.
    int texts = 0;
    for (QLabel* label : labels) {
        // Only the title and the message have word wrap on; any other label in the view is
        // skipped.
        if (!label->wordWrap())
            continue;
        ++texts;
        // Less than two line spacings means that the text stands on a single line.
        EXPECT_LT(label->height(), 2 * label->fontMetrics().lineSpacing()) << label->text().toStdString();
        // The label must be at least as wide as its text set unwrapped, so the single line isn't
        // cut off either.
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text())) << label->text().toStdString();
    }
    EXPECT_EQ(texts, 2);
    // Narrow, the texts wrap between words and none is cut.
    StatusStateView narrow(state);
    // At 220 px neither text fits on one line, so both have to grow in height instead.
    narrow.resize(220, 400);
    narrow.show();
    QApplication::processEvents();
    for (QLabel* label : narrow.findChildren<QLabel*>()) {
        if (!label->wordWrap())
            continue;
        // Taller than one line of its font: the text did wrap.
        EXPECT_GT(label->height(), label->fontMetrics().height()) << label->text().toStdString();
        EXPECT_LE(label->geometry().right(), narrow.width()) << label->text().toStdString();
        // heightForWidth() is the height the wrapped text needs at the width it was given;
        // anything less would cut off the last line.
        EXPECT_GE(label->height(), label->heightForWidth(label->width()));
    }
}

TEST(StudioWorkflowTopBar, InsetBackButtonAndWindowState) {
    // The back button needs a title that is not empty and a close handler. An empty title counts
    // the same as no title, and a title alone is not enough because the button would have nothing
    // to call.
    const struct {
        std::optional<QString> backTitle;
        bool onClose;
        bool shows;
    } backs[] = {{"Search", true, true}, {"", true, false}, {std::nullopt, true, false}, {"Search", false, false}};
    for (const auto& b : backs) {
        WorkflowTopBarContent content;
        content.backTitle = b.backTitle;
        if (b.onClose)
            content.onClose = [] {};
        // The content's own answer and the button the bar builds from it are checked separately,
        // so the two can't drift apart.
        EXPECT_EQ(content.showsBackButton(), b.shows) << b.backTitle.value_or("(none)").toStdString();
        StudioWorkflowTopBar bar(content);
        EXPECT_EQ(bar.backButton() != nullptr, b.shows);
    }

    int closed = 0, toggled = 0;
    WorkflowTopBarContent content;
    content.showsSidebar = false;
    content.isFullScreen = true;  // the host's guess, until the window reports
    content.onToggleSidebar = [&] { ++toggled; };
    content.onClose = [&] { ++closed; };
    content.backTitle = "Search";
    content.icon = "doc.on.doc";
    content.title = "Duplicates";
    StudioWorkflowTopBar bar(content);
    // The tooltip is put together from the back title, here "Search".
    EXPECT_EQ(bar.backButton()->toolTip(), "Back to Search (Ctrl+[ or Esc)");
    EXPECT_EQ(bar.sidebarToggle()->toolTip(), "Toggle Sidebar (Ctrl+Alt+S)");
    EXPECT_TRUE(bar.effectiveFullScreen());
    // Not in a window yet: the observer says nothing and the host's state stands.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_TRUE(bar.effectiveFullScreen());
    // The window buttons live in the title bar: no gap is kept for them,
    // whether the sidebar shows and whatever the window's state.
    bar.resize(600, StudioWorkflowTopBar::height);
    // The bar is never shown in this test, so nothing would run its layout; activate() does it
    // now, and x() is meaningful only afterwards.
    bar.layout()->activate();
    EXPECT_EQ(bar.sidebarToggle()->x(), 14);
    // From here on the window's report replaces the host's `isFullScreen`, which stays true in
    // `content`.
    bar.windowReportedFullScreen(false);
    // The report may have invalidated the layout, so it is run again before the position is
    // compared. The toggle stays at 14 in both window states.
    bar.layout()->activate();
    EXPECT_EQ(bar.sidebarToggle()->x(), 14);
    EXPECT_FALSE(bar.effectiveFullScreen());
    bar.sidebarToggle()->click();
    bar.backButton()->click();
    EXPECT_EQ(toggled, 1);
    EXPECT_EQ(closed, 1);
    // Limits how much of the 600 px bar the back button may take.
    EXPECT_LE(bar.backButton()->width(), 150);
}

// look() takes the active state first and the hovered state second. Active and hovered together
// must equal active alone, so a pill whose menu is open doesn't change as the pointer passes.
TEST(StudioInspectorButtons, LooksAndActions) {
    using L = StudioViewOptionsMenuLabel;
    // Active wins over hover.
    EXPECT_EQ(L::look(true, true), L::look(true, false));
    EXPECT_EQ(L::look(true, true).fill, Tokens::tokenSegmentActive());
    EXPECT_EQ(L::look(true, true).chevron, SystemColors::primary().withAlpha(0.85));
    EXPECT_EQ(L::look(false, true).chevron, SystemColors::primary().withAlpha(0.8));
    EXPECT_EQ(L::look(false, true).fill, SystemColors::primary().withAlpha(0.1));
    EXPECT_EQ(L::look(false, false).fill, Tokens::tokenCapsule());
    // At rest the chevron uses the mono icon colour; hovering switches it to the primary colour,
    // not just to another alpha.
    EXPECT_EQ(L::look(false, false).chevron, Tokens::tokenIconMono().withAlpha(0.7));

    // The button starts as not presented and keeps the state itself: two clicks without any answer
    // from the host write true and then false.
    StudioInspectorToggleButton toggle(false, "Show Inspector");
    std::vector<bool> written;
    QObject::connect(&toggle, &StudioInspectorToggleButton::presentedChanged, [&](bool v) { written.push_back(v); });
    toggle.click();
    toggle.click();
    EXPECT_EQ(written, (std::vector<bool>{true, false}));
    EXPECT_EQ(toggle.focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(toggle.size(), QSize(36, 32));
    EXPECT_EQ(StudioInspectorToggleButton::toggleMotion(true).milliseconds(), 50);

    int acted = 0;
    // The third argument is the disabled flag. Both pills have the same title, icon and action, so
    // any difference comes from that flag.
    StudioPrimaryActionPill disabled("Save", QString("checkmark"), true, [&] { ++acted; });
    StudioPrimaryActionPill enabled("Save", QString("checkmark"), false, [&] { ++acted; });
    disabled.click();
    EXPECT_EQ(acted, 0);
    // Equal sizes keep the neighbours from moving when the pill is enabled or disabled.
    EXPECT_EQ(disabled.size(), enabled.size());
    enabled.click();
    EXPECT_EQ(acted, 1);
}

TEST(StudioInspectorHeader, CloseButtonAndSubtitle) {
    // An empty subtitle is treated as none, and without `onClose` no close button is created.
    InspectorHeaderContent plain{.icon = "info.circle", .title = "File Info", .subtitle = ""};
    StudioInspectorHeader noClose(plain);
    EXPECT_EQ(noClose.closeButton(), nullptr);
    EXPECT_EQ(noClose.findChildren<ElidedLabel*>().size(), 1);  // the title alone
    EXPECT_EQ(noClose.height(), 40);

    // Much wider than the 260 px header, so the subtitle has to be shortened.
    const QString path = "/home/ada/Pictures/Holidays/2026/Lisbon/the long road back along the coast/Tram 28 at dusk.jpg";
    int closed = 0;
    StudioInspectorHeader header({.icon = "info.circle", .title = "File Info", .subtitle = path, .onClose = [&] { ++closed; }});
    showAt(header, {260, 40});
    // An ASSERT ends the test here if the button is missing; the lines below dereference it.
    ASSERT_NE(header.closeButton(), nullptr);
    EXPECT_EQ(header.closeButton()->toolTip(), "Hide Inspector");
    header.closeButton()->click();
    EXPECT_EQ(closed, 1);
    // Children are found in the order they were added, so index 0 is the title and index 1 the
    // subtitle. A label added ahead of them would shift this index.
    const QString shown = header.findChildren<ElidedLabel*>().at(1)->shownText();
    EXPECT_TRUE(shown.startsWith("/home")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("dusk.jpg")) << shown.toStdString();
    // U+2026 is the ellipsis. With both the start of the path and the file name still present, the
    // cut must be in the middle.
    EXPECT_TRUE(shown.contains(QChar(0x2026)));
}

TEST(StudioSheetScaffold, CloseSubtitleAndHeights) {
    // Builds a sheet with a body and a footer of known heights. The caller takes ownership of the
    // result and wraps it in a unique_ptr.
    auto make = [](bool fill, double padding, bool close, std::optional<QString> subtitle) {
        SheetScaffoldContent c{.icon = "textformat", .title = "Rename", .subtitle = subtitle,
                               .contentPadding = padding, .fillHeight = fill};
        if (close)
            c.onClose = [] {};
        auto* body = new QWidget;
        body->setMinimumHeight(40);
        // With fillHeight the body may grow without limit. Otherwise its minimum and maximum are
        // both 40, so leftover height can't go into it.
        body->setMaximumHeight(fill ? QWIDGETSIZE_MAX : 40);
        auto* footer = new QWidget;
        footer->setFixedHeight(20);
        return new StudioSheetScaffold(c, nullptr, body, footer);
    };
    std::unique_ptr<StudioSheetScaffold> noClose(make(false, 20, false, ""));
    EXPECT_EQ(noClose->closeButton(), nullptr);
    // Only the title's label exists, because the empty subtitle adds none.
    EXPECT_EQ(noClose->findChildren<ElidedLabel*>().size(), 1);
    std::unique_ptr<StudioSheetScaffold> withClose(make(false, 20, true, "sub"));
    ASSERT_NE(withClose->closeButton(), nullptr);
    EXPECT_EQ(withClose->closeButton()->toolTip(), "Close");

    // With fillHeight the footer sits on the bottom edge (13 px inset);
    // without, the frame is only as tall as its parts.
    std::unique_ptr<StudioSheetScaffold> fill(make(true, 0, false, std::nullopt));
    showAt(*fill, {400, 400});
    // Relies on the footer being the last widget in the sheet's child order.
    QWidget* footer = fill->findChildren<QWidget*>().last();
    // With a content padding of 0 the body spans the full 400 px, from edge to edge.
    EXPECT_EQ(fill->body()->x(), 0);
    EXPECT_EQ(fill->body()->width(), 400);
    // QRect::bottom() is y + height − 1, so 1 is added to get the true edge: 400 − 13 = 387.
    EXPECT_EQ(footer->geometry().bottom() + 1, 400 - 13);
    std::unique_ptr<StudioSheetScaffold> fixed(make(false, 0, false, std::nullopt));
    showAt(*fixed, {400, 400});
    // In the same 400 px the parts stay together at the top: the body keeps its 40 px and the
    // footer ends above the middle.
    EXPECT_LT(fixed->findChildren<QWidget*>().last()->geometry().bottom(), 200);
    EXPECT_EQ(fixed->body()->height(), 40);
}

TEST(StudioGridViewSettingsBar, ResetPresetsAndModes) {
    StudioGridViewSettingsBar bar(200, GridImageAspectMode::fit, GridCardStyle::studio, {});
    std::vector<double> sizes;
    QObject::connect(&bar, &StudioGridViewSettingsBar::gridCardSizeChanged, [&](double s) { sizes.push_back(s); });
    EXPECT_EQ(bar.shortcutsButton(), nullptr);
    EXPECT_EQ(bar.zoomGroup()->accessibleName(), "Thumbnail zoom controls");
    // The size in points is read out directly as a percentage, so 200 pt is "200 percent".
    EXPECT_EQ(bar.zoomGroup()->accessibleDescription(), "200 percent");

    // Returns the texts of the ticked presets. The menu is built anew on each call from the
    // current size and has no parent, so the unique_ptr has to delete it.
    auto ticks = [&] {
        std::unique_ptr<QMenu> menu(bar.presetMenu(nullptr));
        QStringList ticked;
        for (QAction* action : menu->actions())
            if (action->data().toBool())
                ticked << action->text();
        return ticked;
    };
    EXPECT_TRUE(ticks().isEmpty());  // 200 is 40 from 160 and from 240
    bar.setGridCardSize(250);
    // 250 is 10 away from the 240 preset and still ticks it, while the distance of 40 above ticked
    // nothing. A size near a preset counts as that preset.
    EXPECT_EQ(ticks(), QStringList({"Large (Default · 240 pt)"}));
    EXPECT_TRUE(sizes.empty());  // the host's own change is not echoed

    // A double-click anywhere on the group resets to exactly 240.
    bar.setGridCardSize(333.3);
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(50, 5), QPointF(50, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // The event goes to the slider, not to the group around it, because the slider covers the spot
    // a user would hit. The reset has to work from there too.
    QCoreApplication::sendEvent(bar.slider(), &twice);
    // Exactly one signal: the reset announces 240, and the setter call to 333.3 before it added
    // nothing.
    EXPECT_EQ(sizes, std::vector<double>{240});
    EXPECT_EQ(bar.gridCardSize(), 240);
    bar.choosePreset(0);
    EXPECT_EQ(bar.gridCardSize(), 64);

    int resets = 0, shortcuts = 0;
    // With `onResetZoom` set, a reset is handed to the host and the bar leaves its own size alone.
    // `onToggleShortcuts` is what makes the shortcuts button exist; the first bar had none.
    StudioGridViewSettingsBar hosted(180, GridImageAspectMode::fill, GridCardStyle::finder,
                                     {.onResetZoom = [&] { ++resets; }, .onToggleShortcuts = [&] { ++shortcuts; }});
    hosted.resetZoom();
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(hosted.gridCardSize(), 180);  // left to the host
    hosted.choosePreset(3);                 // presets never call the host's reset
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(hosted.gridCardSize(), 240);
    ASSERT_NE(hosted.shortcutsButton(), nullptr);
    EXPECT_EQ(hosted.shortcutsButton()->toolTip(), "Keyboard Shortcuts (Ctrl+/)");

    // The host may hold sizes outside the slider's range; the slider does not.
    hosted.setGridCardSize(520);
    // The slider stops at its maximum while the bar keeps 520, so showing an oversized value must
    // not write the clamped one back.
    EXPECT_EQ(hosted.slider()->value(), hosted.slider()->maximum());
    EXPECT_EQ(hosted.gridCardSize(), 520);
    EXPECT_TRUE(hosted.zoomGroup()->toolTip().startsWith("Thumbnail size: 520 pt (520%)"));

    std::vector<GridImageAspectMode> aspects;
    QObject::connect(&hosted, &StudioGridViewSettingsBar::aspectModeChanged, [&](GridImageAspectMode m) { aspects.push_back(m); });
    // The tooltip names the present mode first and then what a click will do, so both halves swap
    // after the click.
    EXPECT_EQ(hosted.aspectButton()->toolTip(), "Fill Card (Aspect Fill) — Click for Full Image");
    hosted.aspectButton()->click();
    EXPECT_EQ(aspects, std::vector<GridImageAspectMode>{GridImageAspectMode::fit});
    EXPECT_EQ(hosted.aspectButton()->toolTip(), "Full Image (Aspect Fit) — Click to Fill Card");
    // This bar started with the finder style, so one click moves it to studio.
    hosted.styleButton()->click();
    EXPECT_EQ(hosted.cardStyle(), GridCardStyle::studio);
    EXPECT_EQ(StudioGridViewSettingsBar::zoomMotion(true).milliseconds(), 40);
    EXPECT_EQ(StudioGridViewSettingsBar::zoomMotion(false).milliseconds(), 80);
}

namespace {
// Makes `count` rows whose id is their own index as text. A recorded jump of "50" can thus be read
// as row 50.
std::vector<ResultRow> rows(int count) {
    std::vector<ResultRow> list;
    list.resize(size_t(count));
    for (int i = 0; i < count; ++i)
        list[size_t(i)].id = QString::number(i);
    return list;
}
} // namespace

TEST(SmoothFastScrubber, VisibilityDragAndJumps) {
    QWidget host;
    // 23 rows are too few for a scrubber: it hides itself and also gives up its width, so the list
    // beside it gets the space.
    SmoothFastScrubber few(rows(23), [](const QString&) {}, &host);
    EXPECT_FALSE(few.isScrubberVisible());
    EXPECT_EQ(few.width(), 0);

    QStringList jumps;
    // `jumps` records each call to the host, which lets the checks below tell a moved thumb from
    // an actual jump.
    SmoothFastScrubber scrubber(rows(100), [&](const QString& id) { jumps << id; }, &host);
    EXPECT_TRUE(scrubber.isScrubberVisible());
    // The track is the height without 20 px at either end: 440 − 40 = 400.
    scrubber.setGeometry(200, 0, 14, 440);  // L = 400
    host.resize(214, 440);
    // isVisible() is true only if all ancestors are visible as well, so the host must be shown
    // before the top button can be checked.
    host.show();
    QApplication::processEvents();

    enter(&scrubber);
    EXPECT_TRUE(scrubber.isHovered());
    EXPECT_TRUE(scrubber.topButton()->isVisible());
    // y = 222 is 202 px into the track, and 202 / 400 = 0.505, which falls on row 50 of 0 to 99.
    // The bubble counts from one and reads "51 of 100".
    mouse(&scrubber, QEvent::MouseButtonPress, {7, 222});
    EXPECT_TRUE(scrubber.isDragging());
    EXPECT_EQ(jumps, QStringList({"50"}));
    EXPECT_EQ(scrubber.bubblePosition(), "51 of 100");
    EXPECT_FALSE(scrubber.topButton()->isVisible());  // hidden while dragging
    const double before = scrubber.scrubFraction();
    // 203 / 400 = 0.5075 is still row 50. The thumb follows the pointer by the pixel, but the host
    // is called only when the row changes.
    mouse(&scrubber, QEvent::MouseMove, {7, 223});  // same row, the thumb moves
    EXPECT_GT(scrubber.scrubFraction(), before);
    EXPECT_EQ(jumps.size(), 1);
    // y = 5 lies above the track, which starts at 20, and is held at the first row.
    mouse(&scrubber, QEvent::MouseMove, {7, 5});
    // 10 px past the end of the track is held at the last row, 99. Each overshoot adds one jump.
    mouse(&scrubber, QEvent::MouseMove, {7, 20 + 400 + 10});
    EXPECT_EQ(jumps, QStringList({"50", "0", "99"}));
    mouse(&scrubber, QEvent::MouseButtonRelease, {7, 430});
    EXPECT_FALSE(scrubber.isDragging());
    EXPECT_TRUE(scrubber.topButton()->isVisible());  // back, the pointer still on the strip

    scrubber.topButton()->click();
    EXPECT_EQ(jumps.last(), "0");
    EXPECT_EQ(scrubber.targetIndex(), 0);

    // A shorter list below the chosen row: the thumb goes to the bottom at
    // once and the host is not called.
    scrubber.jumpToIndex(80);
    // Counted after the jump to 80, so any further call would have to come from setRows().
    const qsizetype calls = jumps.size();
    scrubber.setRows(rows(30));
    // Row 80 doesn't exist among 30 rows, so the target becomes the last one, 29, which puts the
    // fraction at 1.
    EXPECT_EQ(scrubber.targetIndex(), 29);
    EXPECT_EQ(scrubber.scrubFraction(), 1);
    EXPECT_EQ(jumps.size(), calls);
    scrubber.setRows(rows(60));  // still above the chosen row: nothing moves
    EXPECT_EQ(scrubber.targetIndex(), 29);
}

TEST(VisualEffectBlur, BlurSoftensEdgesAndKeepsFlatColour) {
    QImage flat(64, 48, QImage::Format_ARGB32_Premultiplied);
    flat.fill(QColor(40, 120, 200));
    const QImage soft = VisualEffectBlur::blurred(flat, 14);
    EXPECT_EQ(soft.size(), flat.size());
    // A blur averages neighbours, so a single colour must survive it; 2 levels are left for
    // rounding.
    EXPECT_NEAR(qRed(soft.pixel(10, 10)), 40, 2);
    // The corner pixel has the most neighbours outside the image. If those were counted as black
    // or transparent, the blue here would fall well below 200.
    EXPECT_NEAR(qBlue(soft.pixel(63, 47)), 200, 2);

    QImage edge(80, 40, QImage::Format_ARGB32_Premultiplied);
    edge.fill(Qt::black);
    // Paints the right half white, which puts a hard edge between x = 39 and x = 40.
    for (int y = 0; y < 40; ++y)
        for (int x = 40; x < 80; ++x)
            edge.setPixel(x, y, qRgb(255, 255, 255));
    const QImage blurredEdge = VisualEffectBlur::blurred(edge, 14);
    // The first white pixel, 255 before the blur. Afterwards it must be a mid grey, between 40 and
    // 215.
    const int atEdge = qRed(blurredEdge.pixel(40, 20));
    EXPECT_GT(atEdge, 40);
    EXPECT_LT(atEdge, 215);
    // x = 2 and x = 77 are each about 38 px from the edge. They must stay nearly black and nearly
    // white, so the blur may not reach that far with any real weight.
    EXPECT_LT(qRed(blurredEdge.pixel(2, 20)), 20);
    EXPECT_GT(qRed(blurredEdge.pixel(77, 20)), 235);
}

// In a bar too narrow for the title, its subtitle and the trailing controls,
// the subtitle gives way first: the page's name stays whole.
TEST(StudioWorkflowTopBar, TheTitleStaysWholeWhileTheSubtitleGivesWay) {
    WorkflowTopBarContent content;
    content.icon = "film.stack";
    content.title = "Moment Studio";
    content.subtitle = QStringLiteral("1 clip · 0:04.0 selected of 0:04.0");
    // The trailing controls, as the moment studio's take room: 330 wide.
    auto* trailing = new QWidget;
    // An empty layout with a fixed spacing reserves the width without needing real controls.
    auto* controls = new QHBoxLayout(trailing);
    controls->setContentsMargins(0, 0, 0, 0);
    controls->addSpacing(330);
    StudioWorkflowTopBar bar(content, nullptr, trailing);
    // Finds a label by its full text, not by the shortened text on screen, so an elided label is
    // found too.
    const auto titled = [&](const QString& text) {
        for (auto* label : bar.findChildren<ElidedLabel*>())
            if (label->text() == text) return label;
        // The cast gives both returns the same type; a bare nullptr would stop the lambda's return
        // type from being deduced.
        return static_cast<ElidedLabel*>(nullptr);
    };
    ElidedLabel* title = titled("Moment Studio");
    ElidedLabel* subtitle = titled(*content.subtitle);
    ASSERT_TRUE(title && subtitle);
    bar.show();
    // Less the 330 px of controls, these widths leave 250, 210 and 190 px for everything else,
    // margins and icon included.
    for (const int width : {580, 540, 520}) {
        bar.resize(width, StudioWorkflowTopBar::height);
        bar.layout()->activate();
        EXPECT_EQ(title->shownText(), "Moment Studio") << width;
        // The shown text differs from the full one, so the subtitle really was shortened and the
        // title wasn't spared merely because there was room.
        EXPECT_NE(subtitle->shownText(), subtitle->text()) << width;
        // The two widgets may have different parents, so both points are mapped into the bar
        // first. The controls must begin at or after the subtitle's right edge.
        EXPECT_GE(trailing->mapTo(&bar, QPoint(0, 0)).x(), subtitle->mapTo(&bar, QPoint(subtitle->width(), 0)).x()) << width;
    }
}
