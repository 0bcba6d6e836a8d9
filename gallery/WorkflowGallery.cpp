// The workflow controls' gallery samples.
#include "WorkflowGallery.h"

#include "components/ComponentPainter.h"
#include "components/KeyCatcher.h"
#include "components/SmoothActionButton.h"
#include "components/SmoothFastScrubber.h"
#include "components/StatusStateView.h"
#include "components/StepTitle.h"
#include "components/StudioGridViewSettingsBar.h"
#include "components/StudioInspectorButtons.h"
#include "components/StudioInspectorHeader.h"
#include "components/StudioSheetScaffold.h"
#include "components/StudioViewModePicker.h"
#include "components/StudioWorkflowTopBar.h"
#include "components/Surfaces.h"
#include "components/UnavailableRootsBanner.h"
#include "components/WindowFullScreenObserver.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

using namespace ComponentPainter;

namespace {

// Pretends the pointer rests on `widget` once it is shown.
void hover(QWidget* widget) {
    // The zero delay runs the event on a later turn of the event loop, after the builder has
    // returned its widget. Naming the widget as context cancels the call if it is destroyed first.
    QTimer::singleShot(0, widget, [widget] {
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        // The event is delivered at once, so it may live on the stack; a posted event would have
        // to be allocated.
        QCoreApplication::sendEvent(widget, &enter);
    });
}

// Holds `button` down once it is shown.
void press(QAbstractButton* button) {
    // Setting the button down changes its look but emits nothing, so the signal is sent by hand
    // for code that listens to it. There is no release, and the button stays down for the picture.
    QTimer::singleShot(0, button, [button] {
        button->setDown(true);
        Q_EMIT button->pressed();
    });
}

// Makes a label in the body font and changes just its text colour, which is resolved here, when
// the label is built. The label has no parent yet; the layout it is added to gives it one.
QLabel* caption(const QString& text, const TokenColor& tint = SystemColors::secondary()) {
    auto* label = new QLabel(text);
    label->setFont(AppTypography::body());
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color(tint));
    label->setPalette(palette);
    return label;
}

// A row of widgets on a transparent host.
QWidget* row(std::initializer_list<QWidget*> widgets, int spacing = 8) {
    auto* host = new QWidget;
    auto* layout = new QHBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    // Adding a widget to the layout also makes the host its parent, so the host owns the controls
    // passed in. A stretch of 0 keeps them at their natural width.
    for (QWidget* widget : widgets)
        layout->addWidget(widget, 0, Qt::AlignVCenter);
    // Takes up the space left over at the end, so the controls stay together on the left however
    // wide the sample is.
    layout->addStretch(1);
    return host;
}

// A stand-in list with coloured rows, so the scrubber's bubble has
// something to blur.
class FakeList : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), color(Tokens::tokenBg()));
        // Rows are 28 high and drawn until the bottom is passed, so the last may be cut off. Each
        // square is 20 high with 4 above and below.
        for (int y = 0, i = 0; y < height(); y += 28, ++i) {
            // Steps of 47 degrees keep neighbouring rows clearly apart in hue and wrap round the
            // circle: row 8 gives 376, which becomes 16.
            painter.fillRect(QRect(8, y + 4, 20, 20), QColor::fromHsv((i * 47) % 360, 160, 220));
            painter.setPen(color(SystemColors::primary()));
            painter.setFont(AppTypography::fileName());
            // The text starts at 36, which is the square's offset of 8, its width of 20 and a gap
            // of 8; the reduced width leaves 4 free on the right.
            painter.drawText(QRect(36, y, width() - 40, 28), Qt::AlignVCenter, QStringLiteral("Holiday photo %1.jpg").arg(i + 1));
        }
    }
};

// Makes rows from newest to oldest, each 9 days before the one above. With 100 rows the last is 99
// * 9 = 891 days old, so the list spans more than two years. The dates count back from the current
// time, so they differ from run to run.
std::vector<ResultRow> scrubRows(int count) {
    std::vector<ResultRow> rows;
    const double now = double(QDateTime::currentSecsSinceEpoch());
    for (int i = 0; i < count; ++i) {
        ResultRow r;
        r.id = QStringLiteral("/photos/%1.jpg").arg(i);
        r.modified = now - double(i) * 86'400 * 9;
        rows.push_back(r);
    }
    return rows;
}

// Decides which events the scrubber is sent: none when idle, an enter event when hovered, and an
// enter event followed by a press when dragging.
enum class ScrubState { idle, hovered, dragging };

QWidget* scrubberHost(ScrubState state, int rows) {
    auto* host = new QWidget;
    auto* list = new FakeList;
    list->setParent(host);
    auto* scrubber = new SmoothFastScrubber(scrubRows(rows), [](const QString&) {}, host);
    // The host's own placement: trailing edge inset 2, 4 from top and bottom.
    auto place = [host, list, scrubber] {
        list->setGeometry(host->rect());
        // In a host of 260 by 300 this puts the 14-wide scrubber at x 244 and y 4 with a height of
        // 292.
        scrubber->setGeometry(host->width() - 2 - 14, 4, 14, host->height() - 8);
    };
    // There is no layout here, and the host has its final size only after the builder has
    // returned, so placing the children waits for the event loop. The placing function is copied
    // into the callback, because the local one is gone by then.
    QTimer::singleShot(0, host, [host, scrubber, place, state] {
        place();
        if (state == ScrubState::hovered)
            hover(scrubber);
        if (state == ScrubState::dragging) {
            hover(scrubber);
            // The enter event has its own zero delay, so the press follows 10 milliseconds later
            // to make sure that the pointer is already inside.
            QTimer::singleShot(10, scrubber, [scrubber] {
                // The point is in the scrubber's own coordinates: 7 is the middle of its 14-pixel
                // width, and a height of 292 gives 20 + 131.4 = 151.4, about halfway down.
                const QPointF at(7, 20 + scrubber->geometry().height() * 0.45);
                // No release is sent, which leaves the drag in progress while the picture is
                // taken.
                QMouseEvent down(QEvent::MouseButtonPress, at, scrubber->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
                QCoreApplication::sendEvent(scrubber, &down);
            });
        }
        (void)host;
    });
    return host;
}

StatusState statusState() { return {}; }

} // namespace

namespace WorkflowGallery {

// Appends one entry per sample: component, state, size and a function that builds the widget.
// Nothing is built here. The functions run after this one has returned, so they capture helpers
// and lists by value; a reference to a local would dangle. Each call makes a fresh widget without
// a parent, which the caller has to take over.
void addSamples(std::vector<GallerySample>& list) {
    // The reference capture is fine here because this helper is used just while the function runs.
    // The names are read as Latin-1, so component and state have to stay within that character
    // set.
    auto add = [&](const char* component, const char* state, QSize size, std::function<QWidget*()> build) {
        list.push_back({QString::fromLatin1(component), QString::fromLatin1(state), size, std::move(build)});
    };
    // Creates a new button at each call, since the rest and pressed samples can't share one
    // widget.
    auto capsuleButton = [] {
        auto* button = new StudioRefreshButton(QStringLiteral("Reload"), [] {});
        return button;
    };
    add("tactile-button", "rest", {60, 40}, [capsuleButton] { return row({capsuleButton()}); });
    add("tactile-button", "pressed", {60, 40}, [capsuleButton] {
        auto* button = capsuleButton();
        press(button);
        return row({button});
    });
    add("smooth-button", "plain", {120, 32}, [] { return row({new SmoothActionButton(QStringLiteral("Review"), false)}); });
    add("smooth-button", "plain-hovered", {120, 32}, [] {
        auto* button = new SmoothActionButton(QStringLiteral("Review"), false);
        hover(button);
        return row({button});
    });
    add("smooth-button", "prominent", {120, 32}, [] { return row({new SmoothActionButton(QStringLiteral("Move to Trash"), true)}); });
    add("smooth-button", "prominent-hovered", {120, 32}, [] {
        auto* button = new SmoothActionButton(QStringLiteral("Move to Trash"), true);
        hover(button);
        return row({button});
    });
    add("step-title", "short", {420, 80}, [] {
        return new StepTitle(QStringLiteral("Choose folders"), QStringLiteral("Pick the folders Tallowmere should index."));
    });
    add("step-title", "long-subtitle", {420, 120}, [] {
        return new StepTitle(QStringLiteral("Choose folders"),
                             QStringLiteral("Tallowmere reads the names, text, pictures and sound of the files in the folders you "
                                            "choose here, and keeps everything it learns on this computer. You can add code "
                                            "folders separately."));
    });

    // Copied into the picker samples that use it, as they are built after this vector is gone.
    const std::vector<StudioViewMode> allModes{StudioViewMode::grid, StudioViewMode::list, StudioViewMode::columns,
                                               StudioViewMode::gallery};
    add("view-mode-picker", "grid", {140, 34}, [allModes] {
        return row({new StudioViewModePicker(StudioViewMode::grid, allModes, 30, 24, 13)});
    });
    add("view-mode-picker", "gallery-hover-list", {140, 34}, [allModes] {
        auto* picker = new StudioViewModePicker(StudioViewMode::gallery, allModes, 30, 24, 13);
        // The pointer rests on a segment other than the selected one, so the picture shows hover
        // and selection side by side.
        hover(picker->segment(StudioViewMode::list));
        return row({picker});
    });
    add("view-mode-picker", "mode-not-offered", {140, 34}, [] {
        // The current mode is missing from the modes on offer, so no segment corresponds to it.
        return row({new StudioViewModePicker(StudioViewMode::columns, {StudioViewMode::grid, StudioViewMode::list}, 30, 24, 13)});
    });

    add("status-view", "empty", {480, 240}, [] {
        StatusState s;
        s.symbol = QStringLiteral("magnifyingglass");
        s.title = QStringLiteral("No results");
        s.message = QStringLiteral("Nothing in your folders matches “quarterly budget”. Try fewer words or another spelling.");
        return new StatusStateView(s);
    });
    add("status-view", "error-actions", {480, 260}, [] {
        StatusState s;
        s.symbol = QStringLiteral("exclamationmark.triangle.fill");
        s.title = QStringLiteral("The index could not be opened");
        s.message = QStringLiteral("The index file is damaged. Rebuilding it reads every folder again.");
        s.actionTitle = QStringLiteral("Rebuild Index");
        s.isProminentAction = true;
        // An empty lambda still counts as a set callback, so the view gets a title together with
        // an action, though pressing the button does nothing.
        s.action = [] {};
        s.secondaryActionTitle = QStringLiteral("Show Log");
        s.secondaryAction = [] {};
        return new StatusStateView(s);
    });
    add("status-view", "loading", {480, 220}, [] {
        StatusState s;
        s.symbol = QStringLiteral("magnifyingglass");  // ignored while loading
        s.title = QStringLiteral("Searching…");
        s.message = QStringLiteral("Looking through 12,480 files.");
        // Loading is set without a progress value, unlike the sample after this one, so the amount
        // done is unknown.
        s.isLoading = true;
        return new StatusStateView(s);
    });
    add("status-view", "progress-half", {480, 200}, [] {
        StatusState s;
        s.title = QStringLiteral("Preparing your library");
        s.message = QStringLiteral("Reading pictures and documents.");
        s.isLoading = true;
        // Progress is a fraction, so this is half; it comes on top of the loading flag and doesn't
        // replace it.
        s.progress = 0.5;
        return new StatusStateView(s);
    });
    // The view is 240 wide, half the width of the other status samples, so the title and message
    // have much less room per line.
    add("status-view", "narrow", {240, 300}, [] {
        StatusState s;
        s.symbol = QStringLiteral("magnifyingglass");
        s.title = QStringLiteral("No Matches in Desktop, Documents");
        s.message = QStringLiteral("Try what you'd see or hear in it, or words you remember from it.");
        s.actionTitle = QStringLiteral("Clear Filters");
        s.action = [] {};
        return new StatusStateView(s);
    });
    // Sets just the secondary action and leaves the primary one empty, a combination none of the
    // other status samples covers.
    add("status-view", "secondary-without-primary", {480, 200}, [] {
        StatusState s = statusState();
        s.symbol = QStringLiteral("folder");
        s.title = QStringLiteral("Nothing to clean");
        s.message = QStringLiteral("No forgotten downloads.");
        s.secondaryActionTitle = QStringLiteral("Scan Again");
        s.secondaryAction = [] {};
        return new StatusStateView(s);
    });

    // Builds a top bar with or without its optional parts. The picker and buttons are created
    // inside the call, so each sample has its own; without them the bar receives null for both
    // places.
    auto topBar = [](WorkflowTopBarContent content, bool slots) {
        QWidget* center = nullptr;
        QWidget* trailing = nullptr;
        if (slots) {
            center = new StudioViewModePicker(StudioViewMode::grid,
                                              {StudioViewMode::grid, StudioViewMode::list, StudioViewMode::columns}, 30, 24, 13);
            trailing = row({new StudioRefreshButton(QStringLiteral("Scan Again"), [] {}),
                            new StudioInspectorToggleButton(true, QStringLiteral("Show Inspector"))});
        }
        return new StudioWorkflowTopBar(std::move(content), center, trailing);
    };
    add("top-bar", "sidebar-back-subtitle", {720, 52}, [topBar] {
        WorkflowTopBarContent c;
        c.showsSidebar = true;
        // The callbacks are empty but set. Samples that leave one out, such as the close callback
        // in the next entry, show the bar without that handler.
        c.onToggleSidebar = [] {};
        c.onClose = [] {};
        c.backTitle = QStringLiteral("Search");
        c.icon = QStringLiteral("doc.on.doc");
        c.title = QStringLiteral("Duplicates");
        c.subtitle = QStringLiteral("214 groups · 3.41 GB");
        return topBar(c, true);
    });
    add("top-bar", "sidebar-hidden-scanning", {720, 52}, [topBar] {
        WorkflowTopBarContent c;
        c.showsSidebar = false;
        c.onToggleSidebar = [] {};
        c.icon = QStringLiteral("doc.on.doc");
        c.title = QStringLiteral("Duplicates");
        // Set on purpose together with scanning: if the bar drew a subtitle during a scan, this
        // text would appear in the picture.
        c.subtitle = QStringLiteral("hidden while scanning");
        c.isScanning = true;
        c.scanMessage = QStringLiteral("Comparing 1,204 files…");
        return topBar(c, true);
    });
    // Scanning with no message, no callbacks and neither of the optional widgets, the barest bar
    // among these samples.
    add("top-bar", "scanning-no-message", {720, 52}, [topBar] {
        WorkflowTopBarContent c;
        c.showsSidebar = true;
        c.icon = QStringLiteral("lock");
        c.title = QStringLiteral("Private Collection");
        c.isScanning = true;
        return topBar(c, false);
    });
    // Long back title and title compete with the picker and the trailing buttons for 420 pixels,
    // where the other bars have 720.
    add("top-bar", "long-title-narrow", {420, 52}, [topBar] {
        WorkflowTopBarContent c;
        c.showsSidebar = true;
        c.onClose = [] {};
        c.backTitle = QStringLiteral("A very long place name that cannot fit");
        c.icon = QStringLiteral("folder");
        c.title = QStringLiteral("Forgotten downloads and old screenshots");
        c.subtitle = QStringLiteral("1,204 files");
        return topBar(c, true);
    });

    add("inspector-toggle", "presented", {60, 40}, [] { return row({new StudioInspectorToggleButton(true, QStringLiteral("Hide Inspector"))}); });
    add("inspector-toggle", "hidden", {60, 40}, [] { return row({new StudioInspectorToggleButton(false, QStringLiteral("Show Inspector"))}); });
    add("refresh-button", "rest", {60, 40}, [] { return row({new StudioRefreshButton(QStringLiteral("Scan Again"), [] {})}); });
    add("view-options-label", "idle", {80, 40}, [] { return row({new StudioViewOptionsMenuLabel(false)}); });
    // The hover is scheduled before the label is put in its row, which works because the event is
    // delivered later.
    add("view-options-label", "hovered", {80, 40}, [] {
        auto* label = new StudioViewOptionsMenuLabel(false);
        hover(label);
        return row({label});
    });
    add("view-options-label", "active", {80, 40}, [] { return row({new StudioViewOptionsMenuLabel(true)}); });
    add("view-options-label", "active-hovered", {80, 40}, [] {
        auto* label = new StudioViewOptionsMenuLabel(true);
        hover(label);
        return row({label});
    });
    add("action-pill", "enabled-icon", {180, 40}, [] {
        return row({new StudioPrimaryActionPill(QStringLiteral("Save Changes"), QStringLiteral("checkmark"), false, [] {})});
    });
    // Differs from the sample before it in the third argument alone, which turns the pill off.
    add("action-pill", "disabled", {180, 40}, [] {
        return row({new StudioPrimaryActionPill(QStringLiteral("Save Changes"), QStringLiteral("checkmark"), true, [] {})});
    });
    add("close-button", "rest", {40, 30}, [] { return row({new StudioInspectorCloseButton(QStringLiteral("Close"), [] {})}); });
    add("inspector-header", "subtitle-close", {320, 40}, [] {
        InspectorHeaderContent c;
        c.icon = QStringLiteral("info.circle");
        c.title = QStringLiteral("File Info");
        // The path is too long for a header of 320 pixels, so the picture shows how the subtitle
        // is shortened beside the close button.
        c.subtitle = QStringLiteral("/home/ada/Pictures/Holidays/2026/Lisbon/Tram 28 at dusk.jpg");
        c.onClose = [] {};
        return new StudioInspectorHeader(c);
    });
    // The opposite of the sample above: no close callback, an empty subtitle, its own icon colour
    // and a widget at the trailing end.
    add("inspector-header", "trailing-no-close", {320, 40}, [] {
        InspectorHeaderContent c;
        c.icon = QStringLiteral("folder");
        c.title = QStringLiteral("Collections");
        c.subtitle = QString();
        c.iconColor = SystemColors::accent();
        return new StudioInspectorHeader(c, new StudioRefreshButton(QStringLiteral("Reload"), [] {}));
    });

    // Builds a rename sheet from three switches: whether it fills the height, can be closed and
    // has a subtitle. Body, footer and accessory are made without a parent and handed to the
    // scaffold.
    auto sheet = [](bool fill, bool close, bool subtitle) {
        SheetScaffoldContent c;
        c.icon = QStringLiteral("textformat");
        c.title = QStringLiteral("Rename 24 Files");
        if (subtitle)
            c.subtitle = QStringLiteral("/home/ada/Pictures/Holidays/2026/Lisbon and the long road back along the coast");
        c.fillHeight = fill;
        if (close)
            c.onClose = [] {};
        auto* body = new QWidget;
        auto* lines = new QVBoxLayout(body);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->addWidget(caption(QStringLiteral("IMG_2041.jpg  →  Lisbon 001.jpg"), SystemColors::primary()));
        lines->addWidget(caption(QStringLiteral("IMG_2042.jpg  →  Lisbon 002.jpg"), SystemColors::primary()));
        // Keeps the two lines at the top when the sheet is taller than its contents, which matters
        // most in the sample that fills the height.
        lines->addStretch(1);
        auto* footer = new QWidget;
        auto* buttons = new QHBoxLayout(footer);
        buttons->setContentsMargins(0, 0, 0, 0);
        buttons->setSpacing(10);
        buttons->addWidget(caption(QStringLiteral("24 names change")));
        // Pushes the buttons to the right and leaves the count on the left.
        buttons->addStretch(1);
        buttons->addWidget(new SmoothActionButton(QStringLiteral("Cancel"), false));
        buttons->addWidget(new SmoothActionButton(QStringLiteral("Rename"), true));
        // The accessory comes and goes with the close callback, so the sample without a close
        // button has neither.
        auto* accessory = close ? new StudioViewOptionsMenuLabel(false) : nullptr;
        return new StudioSheetScaffold(c, accessory, body, footer);
    };
    // The switches read fill, close, subtitle: this one keeps its natural height and has both a
    // close button and a subtitle.
    add("sheet", "close-subtitle", {460, 220}, [sheet] { return sheet(false, true, true); });
    add("sheet", "fill-height", {460, 280}, [sheet] { return sheet(true, true, false); });
    add("sheet", "no-close", {460, 200}, [sheet] { return sheet(false, false, false); });

    add("grid-bar", "fit-studio", {200, 24}, [] {
        return row({new StudioGridViewSettingsBar(240, GridImageAspectMode::fit, GridCardStyle::studio, {})});
    });
    add("grid-bar", "fill-finder-shortcuts", {200, 24}, [] {
        GridViewSettingsCallbacks callbacks;
        // Sets a single callback; the sample before passes none. Comparing the two shows what the
        // bar adds when shortcuts can be toggled.
        callbacks.onToggleShortcuts = [] {};
        return row({new StudioGridViewSettingsBar(100, GridImageAspectMode::fill, GridCardStyle::finder, callbacks)});
    });
    add("grid-bar", "preset-menu", {240, 230}, [] {
        auto* host = new QWidget;
        auto* layout = new QVBoxLayout(host);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* bar = new StudioGridViewSettingsBar(250, GridImageAspectMode::fit, GridCardStyle::studio, {});
        layout->addWidget(bar, 0, Qt::AlignLeft);
        QMenu* menu = bar->presetMenu(host);
        // A menu is normally a separate popup window and would be missing from a picture of the
        // host. As a plain widget it becomes an ordinary child that the layout can place under the
        // bar.
        menu->setWindowFlags(Qt::Widget);
        layout->addWidget(menu, 1, Qt::AlignLeft | Qt::AlignTop);
        return host;
    });

    add("surface", "within-window-blur", {260, 160}, [] {
        auto* host = new QWidget;
        auto* list = new FakeList;
        list->setParent(host);
        auto* frost = new VisualEffectBlur(SurfaceMaterial::hudWindow, host, SurfaceBlending::withinWindow);
        // The host gets its size after the builder returns, so both children are placed on a later
        // turn of the event loop.
        QTimer::singleShot(0, host, [host, list, frost] {
            list->setGeometry(host->rect());
            // Covers part of the list only: of 260 by 160 it leaves 56 pixels on the right and 30
            // each above and below, so sharp and blurred rows can be compared.
            frost->setGeometry(4, 30, 200, 100);
            // The blur has to lie above the list to have rows behind it.
            frost->raise();
        });
        return host;
    });

    add("scrubber", "idle", {260, 300}, [] { return scrubberHost(ScrubState::idle, 100); });
    add("scrubber", "hovered", {260, 300}, [] { return scrubberHost(ScrubState::hovered, 100); });
    add("scrubber", "dragging", {260, 300}, [] { return scrubberHost(ScrubState::dragging, 100); });
    // Uses the hovered state with 23 rows in place of 100, so the picture shows that the pointer
    // doesn't bring the scrubber out for a short list.
    add("scrubber", "too-few-rows", {260, 300}, [] { return scrubberHost(ScrubState::hovered, 23); });

    add("unavailable-banner", "two-folders", {560, 40}, [] {
        return new UnavailableRootsBanner({QStringLiteral("/home/ada/Documents"), QStringLiteral("/home/ada/Desktop")},
                                          [](const QString&) {}, [] {});
    });
    add("unavailable-banner", "three-folders", {560, 40}, [] {
        return new UnavailableRootsBanner({QStringLiteral("/home/ada/Documents"), QStringLiteral("/home/ada/Desktop"),
                                           QStringLiteral("/media/ada/Archive")},
                                          [](const QString&) {}, [] {});
    });
    // The same two folders as in the first banner sample, but 200 pixels narrower, so the
    // difference between the pictures comes from the width alone.
    add("unavailable-banner", "narrow", {360, 40}, [] {
        return new UnavailableRootsBanner({QStringLiteral("/home/ada/Documents"), QStringLiteral("/home/ada/Desktop")},
                                          [](const QString&) {}, [] {});
    });
    // With no folders there is nothing to report; the sample keeps the full size to show what the
    // banner does with an empty list.
    add("unavailable-banner", "none", {560, 40}, [] {
        return new UnavailableRootsBanner({}, [](const QString&) {}, [] {});
    });

    // The invisible helpers, each in a small host that prints what it hears.
    auto keyHost = [](bool sendKey) {
        auto* host = new QWidget;
        auto* layout = new QHBoxLayout(host);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* catcher = new KeyCatcher;
        auto* said = caption(QStringLiteral("Listening: type a shortcut…"), SystemColors::primary());
        // The first handler gets key presses, the second is called when focus is lost. Both hold
        // the label by plain pointer, which works because label and catcher belong to the same
        // host.
        catcher->setHandlers([said](QKeyEvent* event) {
            said->setText(QStringLiteral("Caught: ") + QKeySequence(event->keyCombination()).toString(QKeySequence::NativeText));
        }, [said] { said->setText(QStringLiteral("Focus lost")); });
        layout->addWidget(catcher);
        layout->addWidget(said, 1);
        // Activated after the handlers are set and the catcher is in its layout, so an early key
        // or focus change finds a handler in place.
        catcher->setActive(true);
        if (sendKey)
            QTimer::singleShot(20, catcher, [catcher] {
                // Sends Ctrl+Shift+K straight to the catcher, so the sample doesn't depend on the
                // window having the keyboard focus. The label then shows that shortcut after
                // "Caught:", in the platform's own notation.
                QKeyEvent key(QEvent::KeyPress, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
                QCoreApplication::sendEvent(catcher, &key);
            });
        return host;
    };
    add("key-catcher", "listening", {300, 28}, [keyHost] { return keyHost(false); });
    add("key-catcher", "caught", {300, 28}, [keyHost] { return keyHost(true); });
    add("full-screen-observer", "windowed", {300, 28}, [] {
        auto* host = new QWidget;
        auto* layout = new QHBoxLayout(host);
        layout->setContentsMargins(0, 0, 0, 0);
        // The text stays as it is until the observer reports for the first time, so a picture that
        // still shows it means that no report came.
        auto* said = caption(QStringLiteral("Waiting for the window…"), SystemColors::primary());
        layout->addWidget(said, 1);
        // The host is the observer's parent and owns it, so no other reference has to be kept.
        auto* observer = new WindowFullScreenObserver(host);
        observer->setOnChange([said](bool fullScreen) {
            said->setText(fullScreen ? QStringLiteral("Window reports: full screen") : QStringLiteral("Window reports: windowed"));
        });
        return host;
    });
}

} // namespace WorkflowGallery
