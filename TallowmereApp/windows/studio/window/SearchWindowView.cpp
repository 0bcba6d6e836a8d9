// SearchWindowView: see SearchWindowView.h.
#include "studio/window/SearchWindowView.h"

#include "appcore/AppLog.h"
#include "appcore/DebugLogSwitches.h"
#include "appcore/GuiThread.h"
#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"
#include "components/PlatformFlags.h"
#include "components/StudioAnimation.h"
#include "components/StudioToastView.h"
#include "components/AppTypography.h"
#include "components/ToastManager.h"
#include "previews/NowPlayingBar.h"
#include "playback/PreviewPlayback.h"
#include "shelf/StagingShelfStore.h"
#include "appcore/AppModel.h"
#include "searchstate/SearchModel.h"
#include "components/SidebarResizeDivider.h"
#include "studio/window/StudioCentreView.h"
#include "studio/window/StudioContentArea.h"
#include "studio/window/StudioDropHandler.h"
#include "components/StudioFadeIn.h"
#include "studio/window/StudioHeaderView.h"
#include "studio/window/StudioRightDrawer.h"
#include "studio/window/StudioShelfOverlay.h"
#include "studio/sidebar/StudioSidebar.h"
#include "studio/window/StudioStatusBar.h"
#include "studio/window/StudioWindowContext.h"
#include "studio/window/StudioWindowReceivers.h"
#include "studio/window/StudioWindowSheets.h"
#include "studio/window/StudioWindowState.h"

#include "Platform/UserDefaults.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QVariantAnimation>
#include <cmath>
#include <utility>
#include <functional>

using namespace StudioShellRules;
using ComponentPainter::color;

namespace {

// A plain layer that paints itself with the function it is given (pane
// backgrounds, rules, the drop outline).
class PaintedLayer : public QWidget {
public:
    using Painter = std::function<void(QPainter&, const QRect&)>;
    // The function is kept for the layer's whole life, so what it captures must last as long. The
    // layers below capture nothing, or the view that is their ancestor.
    PaintedLayer(Painter paint, QWidget* parent) : QWidget(parent), m_paint(std::move(paint)) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The function gets the full rectangle, not just the exposed part, because the rules and
        // the outline are placed from its edges.
        m_paint(painter, rect());
    }

private:
    Painter m_paint;
};

constexpr double nowPlayingHeight = 48;
// Child geometry is in whole units, where int(0.5) would leave the rule no room at all.
constexpr double ruleHeight = 1;  // room for a 0.5 rule

void paintRule(QPainter& painter, double y, double width)
{
    painter.fillRect(QRectF(0, y, width, 0.5), color(Tokens::toolbarDivider()));
}

} // namespace

// Builds the panes first, then the floating layers, then the motions and connections, and ends
// with one direct pass of evaluate(). That pass uses the dividers, the header and all four
// motions, so they must exist before it.
SearchWindowView::SearchWindowView(StudioWindowContext& context, QWidget* parent)
    : QWidget(parent), m_context(context)
{
    setMinimumSize(minWindowWidth, minWindowHeight);
    setAcceptDrops(true);
    setFocusPolicy(Qt::ClickFocus);

    // Sidebar pane.
    m_sidebarPane = new PaintedLayer([](QPainter& painter, const QRect& area) {
        painter.fillRect(area, color(Tokens::finderSidebar()));
    }, this);
    // The sidebar is a child of its pane, so sliding or fading the pane carries it along.
    m_sidebar = new StudioSidebar(m_context, m_sidebarPane);

    // Centre column: header block, content, bottom block, and the drawer beside the last two.
    m_centre = new PaintedLayer([](QPainter& painter, const QRect& area) {
        painter.fillRect(area, color(Tokens::finderCanvas()));
    }, this);
    m_headerBlock = new PaintedLayer([](QPainter& painter, const QRect& area) {
        painter.fillRect(area, color(Tokens::finderToolbar()));
        paintRule(painter, area.height() - ruleHeight, area.width());
    }, m_centre);
    m_header = new StudioHeaderView(m_context, m_headerBlock);
    // The filter lets eventFilter() see the header's layout requests, which tell that its height
    // may have changed.
    m_header->installEventFilter(this);
    m_content = new StudioContentArea(m_context, m_centre);
    m_bottomBlock = new PaintedLayer([this](QPainter& painter, const QRect& area) {
        painter.fillRect(area, color(Tokens::finderCanvas()));
        // With no now-playing bar the block is just one rule and the status row high, so this rule
        // and the one below it coincide at y 0.
        paintRule(painter, 0, area.width());
        // The rule above the status row.
        paintRule(painter, area.height() - statusBarHeight - ruleHeight, area.width());
    }, m_centre);
    m_nowPlaying = new NowPlayingBar(m_bottomBlock);
    m_statusRow = new QWidget(m_bottomBlock);
    m_statusBar = new StudioStatusBar(m_context, m_statusRow);
    m_statusBar->setFont(AppTypography::system(11));
    m_drawer = new StudioRightDrawer(m_context, m_centre);
    m_drawerDivider = new SidebarResizeDivider(
        SidebarResizeDivider::storedWidth(m_context.defaults, rightDrawerWidthKey, defaultRightDrawerWidth),
        minRightDrawerWidth, maxRightDrawerWidth, true, m_centre);
    // This divider belongs to the view and not to the centre, because its strip straddles the
    // centre's leading edge and a child would be clipped there.
    m_sidebarDivider = new SidebarResizeDivider(
        SidebarResizeDivider::storedWidth(m_context.defaults, sidebarWidthKey, defaultSidebarWidth), minSidebarWidth,
        maxSidebarWidth, false, this);

    // Floating layers: the shelf (z 60), the toasts (z 70), the drop outline.
    m_shelfOverlay = new StudioShelfOverlay(m_context, this);
    m_toast = new StudioToastView(ToastManager::shared(), this);
    m_outline = new PaintedLayer([this](QPainter& painter, const QRect& area) {
        // The outline layer stays in place all the time and paints nothing unless a drag is over
        // the window, so a repaint is enough to show or hide it.
        if (!m_context.state.isDropTarget()) return;
        painter.setRenderHint(QPainter::Antialiasing);
        // A pen is centred on its path. Moving the path in by half the pen's width keeps the
        // stroke inside the layer, and taking the same amount off the radius gives the outer edge
        // the full radius. A width of 3 would move it in by 1.5.
        const double inset = dropOutlineWidth / 2.0;
        painter.setPen(QPen(color(SystemColors::accent()), dropOutlineWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(ComponentPainter::rounded(QRectF(area).adjusted(inset, inset, -inset, -inset),
                                                   dropOutlineRadius - inset));
    }, this);
    // The outline covers the whole window as its top layer and would otherwise take every click.
    m_outline->setAttribute(Qt::WA_TransparentForMouseEvents);

    // The window's answers to notifications, then its sheets, then drops.
    m_receivers = new StudioWindowReceivers(m_context, this);
    m_sheets = new StudioWindowSheets(m_context, this, this);
    m_dropHandler = new StudioDropHandler(m_context, this);

    // These starting values are only placeholders for the first evaluate(), which jumps to the
    // real targets without animating.
    makeMotion(m_sidebarShown, 1);
    makeMotion(m_drawerShown, 0);
    makeMotion(m_nowPlayingShown, 0);
    makeMotion(m_toastPadding, 36);

    // All these signals lead to the same full pass. scheduleUpdate() folds a burst of them into
    // one.
    connect(m_sidebarDivider, &SidebarResizeDivider::widthChanged, this, [this] { scheduleUpdate(); });
    connect(m_drawerDivider, &SidebarResizeDivider::widthChanged, this, [this] { scheduleUpdate(); });
    connect(&m_context.search, &SearchModel::changed, this, [this] { scheduleUpdate(); });
    connect(&m_context.model, &AppModel::settingsChanged, this, [this] { scheduleUpdate(); });
    connect(&m_context.model, &AppModel::statusChanged, this, [this] { scheduleUpdate(); });
    connect(&m_context.state, &StudioWindowState::openRightDrawerTabChanged, this, [this] { scheduleUpdate(); });
    // A drag changes no pane's place, so only the outline is repainted.
    connect(&m_context.state, &StudioWindowState::isDropTargetChanged, m_outline, [this] { m_outline->update(); });
    connect(&PreviewPlayback::shared(), &PreviewPlayback::currentRowChanged, this, [this] { scheduleUpdate(); });
    connect(&StagingShelfStore::shared(), &StagingShelfStore::stagedRowsChanged, this, [this] { scheduleUpdate(); });
    // The toast takes the pointer only while one shows.
    m_toast->setAttribute(Qt::WA_TransparentForMouseEvents, !ToastManager::shared().currentToast());
    connect(&ToastManager::shared(), &ToastManager::currentToastChanged, this, [this] {
        m_toast->setAttribute(Qt::WA_TransparentForMouseEvents, !ToastManager::shared().currentToast());
        placeToast();
    });
    // The status bar's palette stores a finished colour and must be set again when the appearance
    // changes. The painted layers look their colours up at each paint, so update() is enough for
    // them.
    auto applyColors = [this] {
        QPalette palette = m_statusBar->palette();
        palette.setColor(QPalette::WindowText, color(SystemColors::secondary()));
        m_statusBar->setPalette(palette);
        update();
    };
    applyColors();
    connect(&PlatformFlags::shared(), &PlatformFlags::appearanceChanged, this, applyColors);
    // The stored widths may change from a divider, another window or the
    // command line; observers may run on the writing thread.
    QPointer<SearchWindowView> self = this;
    // The callback touches nothing of the view on the writing thread. It only passes the guarded
    // pointer on, and the pointer is tested on the GUI thread, where the view is also destroyed,
    // so a late post finds null.
    m_defaultsObserver = m_context.defaults.addObserver([self](const QString& key) {
        if (key != sidebarWidthKey && key != rightDrawerWidthKey) return;
        GuiThread::post([self] {
            if (self) self->scheduleUpdate();
        });
    });
    restack();
    evaluate();
}

SearchWindowView::~SearchWindowView()
{
    // A negative id means that no observer is registered.
    if (m_defaultsObserver >= 0) m_context.defaults.removeObserver(m_defaultsObserver);
}

// Both connections hold the motion by reference, so it must be a member that stays at its address
// for as long as the view lives; a local or a moved Motion would leave them dangling.
void SearchWindowView::makeMotion(Motion& motion, double start)
{
    motion.value = motion.target = start;
    motion.animation = new QVariantAnimation(this);
    connect(motion.animation, &QVariantAnimation::valueChanged, this, [this, &motion](const QVariant& value) {
        motion.value = value.toDouble();
        layoutPanes();
    });
    connect(motion.animation, &QVariantAnimation::finished, this, [this, &motion] {
        // Lands exactly on the target, whatever value the easing curve ended with. A motion
        // stopped half way by moveTo() does not come through here.
        motion.value = motion.target;
        layoutPanes();
        // For the end-to-end checks, which look at the panes only once they
        // have stopped moving.
        if (!DebugLogSwitches::studioRows()) return;
        // The motions end at different times, so one that finishes while another still runs writes
        // nothing. The line is left to a motion that finds all four at rest.
        for (const Motion* each : {&m_sidebarShown, &m_drawerShown, &m_nowPlayingShown, &m_toastPadding})
            if (each->animation->state() == QAbstractAnimation::Running) return;
        AppLog::shared().write(QStringLiteral("debug: studio panes at rest: sidebar %1, drawer %2")
                                   .arg(m_sidebarShown.target > 0 ? QStringLiteral("shown") : QStringLiteral("hidden"),
                                        m_drawerShown.target > 0 ? QStringLiteral("open") : QStringLiteral("closed")));
    });
}

// Sends a motion to a new target. Without animation it only stores the value and lays nothing out,
// so the caller must call layoutPanes() afterwards, as evaluate() does.
void SearchWindowView::moveTo(Motion& motion, double target, double seconds, const QEasingCurve& curve, bool animate)
{
    // evaluate() calls this at every pass. Returning here lets a running animation go on to the
    // same target instead of starting over.
    if (motion.target == target) return;
    motion.target = target;
    // Stopped before the value is set, or the old animation's next step would write over it.
    motion.animation->stop();
    if (!animate) {
        motion.value = target;
        return;
    }
    // Starts from where the pane is now. A sidebar caught at 0.4 on its way out goes back from 0.4
    // to 1 without a jump.
    motion.animation->setStartValue(motion.value);
    motion.animation->setEndValue(target);
    // Seconds become whole milliseconds, and at least one: 0.22 gives 220, and 0 gives 1.
    motion.animation->setDuration(std::max(1, int(std::lround(seconds * 1000))));
    motion.animation->setEasingCurve(curve);
    motion.animation->start();
}

bool SearchWindowView::isAnimating() const
{
    for (const Motion* motion : {&m_sidebarShown, &m_drawerShown, &m_nowPlayingShown, &m_toastPadding})
        if (motion->animation->state() == QAbstractAnimation::Running) return true;
    // A waiting update counts as movement, because the pass it brings may start a motion.
    return m_updatePending;
}

// Queues one evaluate() for the next turn of the event loop. Further calls before it runs return
// at once, so ten changes in one turn cost one pass.
void SearchWindowView::scheduleUpdate()
{
    if (m_updatePending) return;
    m_updatePending = true;
    QMetaObject::invokeMethod(this, [this] {
        // A resize or updateNow() may have done the pass in the meantime and cleared the flag; the
        // queued call then has nothing left to do.
        if (m_updatePending) evaluate();
    }, Qt::QueuedConnection);
}

// Does the pass within the call, for callers that need the panes settled on the current state. It
// also makes a queued pass unnecessary.
void SearchWindowView::updateNow() { evaluate(); }

// Reads the model and the window state, works out the pane widths, sends each motion to its target
// and lays the panes out. Animation steps later repeat only the layout, from the values stored
// here.
void SearchWindowView::evaluate()
{
    // Cleared first, so a change signalled during this pass can queue another one.
    m_updatePending = false;
    const Inputs in = Inputs::read(m_context);
    const SearchModel& search = m_context.search;
    const bool showsSidebar = search.showsSidebar();
    const bool drawerOpen = isRightDrawerOpen(in);
    const bool nowPlaying = !in.isWorkflow && shouldShowNowPlayingBarInStudio(in);
    // The dividers give the stored widths, or the ones a drag has reached.
    const double storedSidebar = m_sidebarDivider->currentWidth();
    const double storedDrawer = m_drawerDivider->currentWidth();
    // The sidebar yields before the header's controls would lie on each other.
    const double headerMinimum = in.isWorkflow ? 0 : m_header->minimumSizeHint().width() + 2 * headerPadding;
    // The header's minimum is its own hint plus the padding at both sides: a hint of 400 with a
    // padding of 10 asks for 420. A full page hides the header and asks for 0.
    m_widths = StudioShellRules::paneWidths(width(), showsSidebar, drawerOpen, storedSidebar, storedDrawer,
                                            headerMinimum);
    // A hidden pane's width of 0 is not stored. While the pane moves out, the layout still needs
    // the width it had on screen.
    if (m_widths.sidebar > 0) m_shownSidebarWidth = m_widths.sidebar;
    if (m_widths.drawer > 0) m_shownDrawerWidth = m_widths.drawer;
    // Read afresh at every pass, as the desktop's switch may have changed.
    const bool reduce = PlatformFlags::shared().reduceMotion();
    // The first pass and passes while hidden jump straight to their targets, so the window does
    // not open with its panes moving.
    const bool animate = m_evaluated && isVisible();
    // Header and bottom block fade out over a full page as it comes (a still
    // of each fades where it stood, so the page has its room at once) and
    // fade back in after it.
    const MotionSpec fade = StudioAnimation::of(StudioAnimation::Motion::content, reduce);
    // Compares the old m_showsChrome with the new state, so it must be worked out before that
    // member is written below.
    const bool chromeReturns = !m_showsChrome && !in.isWorkflow;
    // The pictures are taken now, while both blocks are still visible and in place; layoutPanes()
    // hides them further down.
    if (m_showsChrome && in.isWorkflow && animate)
        m_leavingChrome = {StudioFadeIn::fadeOutPicture(m_headerBlock, fade),
                           StudioFadeIn::fadeOutPicture(m_bottomBlock, fade)};
    m_showsChrome = !in.isWorkflow;
    m_headerPadded = search.hasActiveQuery() || !search.activePills().isEmpty();

    const MotionSpec panes = reduce ? StudioAnimation::easeOutFor(0.05, 0.05, true) : StudioAnimation::spring(0.22, 1.0);
    const MotionSpec bottom = reduce ? StudioAnimation::easeOutFor(0.05, 0.05, true) : StudioAnimation::spring(0.24, 0.96);
    // The choice between sliding and fading is renewed only when the sidebar or the drawer gets a
    // new target. A change of the desktop's switch therefore does not turn a slide into a fade
    // half way.
    if (m_sidebarShown.target != (showsSidebar ? 1 : 0) || m_drawerShown.target != (drawerOpen ? 1 : 0))
        m_reduceMotionMoves = reduce;
    moveTo(m_sidebarShown, showsSidebar ? 1 : 0, panes.seconds, panes.curve, animate);
    moveTo(m_drawerShown, drawerOpen ? 1 : 0, panes.seconds, panes.curve, animate);
    moveTo(m_nowPlayingShown, nowPlaying ? 1 : 0, bottom.seconds, bottom.curve, animate);
    // The batch bar sits higher while the now-playing bar shows.
    if (StudioCentreView* centre = m_content->centreView()) centre->setNowPlayingBarShown(nowPlaying);
    moveTo(m_toastPadding, StudioShellRules::toastBottomPadding(in), bottom.seconds, bottom.curve, animate);
    m_evaluated = true;
    // Needed even when no target changed, since the widths, the header's height or the window's
    // size may have.
    layoutPanes();
    // Runs after the layout, which has just made the blocks visible again. Stills that have not
    // finished are deleted first, so they do not lie over the returning blocks; one already gone
    // is a null pointer, and deleting that does nothing.
    if (chromeReturns && animate) {
        for (const QPointer<QWidget>& still : std::exchange(m_leavingChrome, {}))
            delete still.data();
        StudioFadeIn::run(m_headerBlock, fade);
        StudioFadeIn::run(m_bottomBlock, fade);
    }
}

// Measures against the centre's present width, so the centre must have its geometry first;
// layoutPanes() sets it before it calls layoutCentre(). The outer limits turn a negative hint into
// 0.
int SearchWindowView::headerHeight() const
{
    const int available = std::max(0, m_centre->width() - 2 * headerPadding);
    if (m_header->hasHeightForWidth()) return std::max(0, m_header->heightForWidth(available));
    return std::max(0, m_header->sizeHint().height());
}

// Puts an opacity effect on the pane only while it is partly faded. At full opacity, or when the
// pane slides, the effect is removed, and Qt deletes it, so a pane at rest is painted directly.
void SearchWindowView::fadePane(QWidget* pane, double opacity, bool fading)
{
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(pane->graphicsEffect());
    if (!fading || opacity >= 1) {
        if (effect) pane->setGraphicsEffect(nullptr);
        return;
    }
    if (!effect) {
        effect = new QGraphicsOpacityEffect(pane);
        pane->setGraphicsEffect(effect);
    }
    // A curve may dip below 0, so the value is limited here.
    effect->setOpacity(std::clamp(opacity, 0.0, 1.0));
}

// Runs at each animation step as well as at the end of evaluate(). It works from the stored widths
// and the motions' current values and decides nothing about which panes should show.
void SearchWindowView::layoutPanes()
{
    const int w = width();
    const int h = height();
    const bool fading = m_reduceMotionMoves;

    // Sidebar: slides in from the leading edge (fades in place under reduce motion).
    const double sidebarProgress = m_sidebarShown.value;
    const int sidebarWidth = int(m_shownSidebarWidth);
    // The room is the part of the width already given to the pane. A sidebar 200 wide at 0.25 has
    // a room of 50: sliding, it stands at x -150 and shows its last 50; fading, it stands at 0
    // while the centre still starts at 50.
    const int sidebarRoom = int(std::lround(m_shownSidebarWidth * sidebarProgress));
    const bool sidebarOn = sidebarProgress > 0;
    m_sidebarPane->setVisible(sidebarOn);
    // The divider goes as soon as the pane starts to leave, so a pane on its way out cannot be
    // dragged.
    m_sidebarDivider->setVisible(sidebarOn && m_sidebarShown.target > 0);
    if (sidebarOn) {
        const int x = fading ? 0 : sidebarRoom - sidebarWidth;
        m_sidebarPane->setGeometry(x, 0, sidebarWidth, h);
        m_sidebar->setGeometry(0, 0, sidebarWidth, h);
        fadePane(m_sidebarPane, sidebarProgress, fading);
        m_sidebarDivider->setGeometry(sidebarRoom - SidebarResizeDivider::stripWidth / 2, 0,
                                      SidebarResizeDivider::stripWidth, h);
    }
    m_centre->setGeometry(sidebarRoom, 0, std::max(0, w - sidebarRoom), h);
    // Must come before the shelf is placed, which reads the content's width and m_nowPlayingRoom
    // as this call leaves them.
    layoutCentre(m_centre->width(), h);

    // The shelf floats over the results, between the sidebar and the drawer,
    // and above the now-playing bar while one plays.
    m_shelfOverlay->placeIn(QRect(m_centre->x(), 0, m_content->width(), std::max(0, h - m_nowPlayingRoom)));
    placeToast();
    m_outline->setGeometry(rect());
}

// Takes the room in turn: the header block sets the top, the drawer sets the width left over, the
// bottom block sets its height, and the content gets what remains.
void SearchWindowView::layoutCentre(int width, int height)
{
    int top = 0;
    m_headerBlock->setVisible(m_showsChrome);
    if (m_showsChrome) {
        const int headerContent = headerHeight();
        const int bottomPadding = m_headerPadded ? headerBottomPaddingWithPills : 0;
        // Header, padding and rule add up: a header of 52 without pills makes a block of 53.
        const int blockHeight = headerContent + bottomPadding + int(ruleHeight);
        m_headerBlock->setGeometry(0, 0, width, blockHeight);
        m_header->setGeometry(headerPadding, 0, std::max(0, width - 2 * headerPadding), headerContent);
        top = blockHeight;
    }

    // The drawer beside the content and the bottom block; it slides in from
    // the trailing edge (fades in place under reduce motion).
    const double drawerProgress = m_drawerShown.value;
    const int drawerWidth = int(m_shownDrawerWidth);
    // In a centre 900 wide, a drawer of 300 at 0.5 has a room of 150 and leaves 750 for the
    // content. Sliding, the drawer starts at 750 and runs past the trailing edge; fading, it
    // already stands at its final 600.
    const int drawerRoom = int(std::lround(m_shownDrawerWidth * drawerProgress));
    const bool drawerOn = drawerProgress > 0;
    m_drawer->setVisible(drawerOn);
    m_drawerDivider->setVisible(drawerOn && m_drawerShown.target > 0);
    const int rowHeight = std::max(0, height - top);
    const int leftWidth = std::max(0, width - drawerRoom);
    if (drawerOn) {
        const int x = m_reduceMotionMoves ? width - drawerWidth : leftWidth;
        m_drawer->setGeometry(x, top, drawerWidth, rowHeight);
        fadePane(m_drawer, drawerProgress, m_reduceMotionMoves);
        m_drawerDivider->setGeometry(leftWidth - SidebarResizeDivider::stripWidth / 2, top,
                                     SidebarResizeDivider::stripWidth, rowHeight);
    }

    // Bottom block: [rule, now-playing bar], rule, status row.
    int bottomHeight = 0;
    m_nowPlayingRoom = 0;
    m_bottomBlock->setVisible(m_showsChrome);
    if (m_showsChrome) {
        const double playing = m_nowPlayingShown.value;
        // The bar brings its own rule, so the full room is 49. Half way, 24.5 rounds to 25.
        const int playingRoom = int(std::lround((ruleHeight + nowPlayingHeight) * playing));
        m_nowPlayingRoom = playingRoom;
        bottomHeight = playingRoom + int(ruleHeight) + statusBarHeight;
        m_bottomBlock->setGeometry(0, height - bottomHeight, leftWidth, bottomHeight);
        m_nowPlaying->setVisible(playing > 0);
        if (playing > 0) {
            // The bar has its full height from the first step; the growing block uncovers it
            // instead of stretching it.
            m_nowPlaying->setGeometry(0, int(ruleHeight), leftWidth, int(nowPlayingHeight));
            // This bar fades whether or not motion is reduced, and at 1 fadePane() takes the
            // effect off again.
            fadePane(m_nowPlaying, playing, true);
        }
        m_statusRow->setGeometry(0, bottomHeight - statusBarHeight, leftWidth, statusBarHeight);
        m_statusBar->setGeometry(headerPadding, 0, std::max(0, leftWidth - 2 * headerPadding), statusBarHeight);
    }
    // A full page has no bottom block; while files are staged it ends above
    // the shelf's capsule instead of running under it.
    const int reserved = m_showsChrome ? 0 : m_shelfOverlay->reservedPageBottom();
    // With a height of 700, a header block of 53 and a bottom block of 30, the content gets 617.
    // On a full page both blocks count as 0 and only the shelf's reserve is taken off.
    m_content->setGeometry(0, top, leftWidth, std::max(0, rowHeight - bottomHeight - reserved));
    m_headerBlock->raise();
    // Half of the divider's strip lies over the content and half over the drawer, so it has to be
    // above both to be grabbed along its whole width.
    m_drawerDivider->raise();
}

void SearchWindowView::placeToast()
{
    const double padding = m_toastPadding.value;
    // The toast is never wider than the view, nor taller than the space above its padding.
    const QSize size = m_toast->sizeHint().boundedTo(QSize(width(), std::max(0, height() - int(padding))));
    // Centred across the view, with its foot the padding above the bottom edge: in a height of 700
    // with a padding of 36, a toast 50 high starts at 614.
    QRect frame((width() - size.width()) / 2, height() - int(std::lround(padding)) - size.height(), size.width(),
                size.height());
    // Lifted above a row of controls it would lie on (the inspector's Open
    // and Reveal at the foot of the columns): the whole view, whose margins
    // around the capsule take the pointer too, ends above them.
    for (const QWidget* controls : StudioToastView::keptClear()) {
        // Controls outside this view are passed over before mapTo(), which needs the view to be
        // their ancestor. Hidden controls do not push the toast up.
        if (!isAncestorOf(controls) || !controls->isVisibleTo(this)) continue;
        const QRect area(controls->mapTo(this, QPoint(0, 0)), controls->size());
        // QRect's bottom is the last row inside it, so controls that start at 600 put the toast's
        // last row at 599. The toast moves and keeps its size.
        if (frame.intersects(area)) frame.moveBottom(area.top() - 1);
    }
    m_toast->setGeometry(frame);
}

// Each raise goes above the one before, so the order of these lines is the stacking order, with
// the drop outline on top.
void SearchWindowView::restack()
{
    m_sidebarDivider->raise();
    m_shelfOverlay->raise();
    m_toast->raise();
    m_outline->raise();
}

// Only the shown and hidden progress is animated, not the widths, so panes at rest follow the
// window's edge without lag.
void SearchWindowView::resizeEvent(QResizeEvent*)
{
    // The widths depend on the window's width: recomputed at once.
    evaluate();
}

void SearchWindowView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Shows through wherever no pane covers the view, as behind a sidebar that is still fading in.
    painter.fillRect(rect(), color(Tokens::finderCanvas()));
}

void SearchWindowView::keyPressEvent(QKeyEvent* event)
{
    // Plain Escape is taken only while the window state says a field is being edited. Otherwise it
    // goes on to the base class, which leaves it for the parent.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && m_context.state.fieldFocused()) {
        m_context.state.setFieldFocused(false);
        // The focused widget may belong to another window, whose focus is left alone.
        if (QWidget* focused = QApplication::focusWidget(); focused && focused->window() == window())
            focused->clearFocus();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SearchWindowView::dragEnterEvent(QDragEnterEvent* event)
{
    // A refused drag never sets the flag, so the outline does not light up for it.
    if (!event->mimeData() || !m_dropHandler->accepts(*event->mimeData())) {
        event->ignore();
        return;
    }
    m_context.state.setIsDropTarget(true);
    event->acceptProposedAction();
}

void SearchWindowView::dragMoveEvent(QDragMoveEvent* event)
{
    // The same test as on entering, repeated for each move, since every move event carries its own
    // answer.
    if (event->mimeData() && m_dropHandler->accepts(*event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void SearchWindowView::dragLeaveEvent(QDragLeaveEvent*) { m_context.state.setIsDropTarget(false); }

void SearchWindowView::dropEvent(QDropEvent* event)
{
    // A drop is not followed by a leave event, so the outline is switched off here, before the
    // handler runs and whatever it returns.
    m_context.state.setIsDropTarget(false);
    if (event->mimeData() && m_dropHandler->handleDrop(*event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

bool SearchWindowView::eventFilter(QObject* watched, QEvent* event)
{
    // The header asks for another height (a pill row appeared ...).
    if (watched == m_header && event->type() == QEvent::LayoutRequest) scheduleUpdate();
    // The request is only watched, never consumed, so the header still does its own layout. The
    // new height is picked up in the queued pass.
    return QWidget::eventFilter(watched, event);
}
