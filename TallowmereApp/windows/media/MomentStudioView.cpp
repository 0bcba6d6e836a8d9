/*
 * Lays out the moment studio page (top bar, work area, settings drawer, footer) and ties it to a
 * shared state that may outlive it. User actions change the state; its changed signal leads to
 * syncStructure, which works out from the staged clips and the inspector flag what should be
 * visible and animates towards it. Files reach the stage through the staging helper, from the
 * picker or a drop, while rows from elsewhere come through offerRows. Showing the page stages its
 * initial rows, restores the player and installs the keys; hiding or destroying it undoes the last
 * two.
 */
#include "media/MomentStudioView.h"

#include "Platform/StringTable.h"
#include "Platform/UserDefaults.h"
#include "components/AppTypography.h"
#include "components/DesignTokens.h"
#include "components/LayoutPass.h"
#include "components/MailComposer.h"
#include "components/PlatformFlags.h"
#include "components/StudioInspectorButtons.h"
#include "components/StudioWorkflowTopBar.h"
#include "components/TactileButton.h"
#include "media/MomentStudioClipPlayer.h"
#include "media/MomentStudioDeck.h"
#include "media/MomentStudioDiscardQuestion.h"
#include "media/MomentStudioKeyMonitor.h"
#include "media/MomentStudioLook.h"
#include "media/MomentStudioRail.h"
#include "media/MomentStudioStage.h"
#include "media/MomentStudioStaging.h"
#include "media/MomentStudioState.h"
#include "media/MomentStudioThumbnails.h"
#include "media/MomentStudioTrimCard.h"
#include "files/FileMenuActions.h"
#include "appcore/AppLog.h"
#include "Platform/NotificationCenter.h"
#include "playback/PreviewPlayback.h"
#include "prefs/CoreNotifications.h"
#include "previews/PreviewSheets.h"
#include "components/StudioFadeIn.h"
#include "components/WorkflowInspectorDrawer.h"
#include "Platform/AppPaths.h"

#include <QDialog>
#include <QDragEnterEvent>
#include "collections/FilePicker.h"
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

using namespace MomentStudioLook;
using StringTable::localized;

// The accent ring round the work area while files hover over it; takes no clicks.
class MomentStudioView::DropRing : public QWidget {
public:
    // The fade asks for a repaint as its value moves, and paintEvent draws the ring at that
    // opacity.
    DropRing(MomentStudioState& state, QWidget* parent) : QWidget(parent), m_state(state), m_fade(this, [this] { update(); })
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // The ring lies over the whole workspace, so it must not fill its own background.
        setAttribute(Qt::WA_NoSystemBackground);
    }

    void follow() { m_fade.to(m_state.isDropTargeted() ? 1 : 0); }

protected:

    void paintEvent(QPaintEvent*) override
    {
        if (m_fade.value() <= 0) return;
        QPainter painter(this);
        painter.setOpacity(m_fade.value());
        // The box is inset by 6 px on every side, so an 800 by 600 workspace gets a ring of 788 by
        // 588.
        roundedBox(painter, QRectF(rect()).adjusted(6, 6, -6, -6), 12, Qt::transparent, color(SystemColors::accent()), 2);
    }

private:
    MomentStudioState& m_state;
    Fade m_fade;
};


namespace {
// The rows are only kept here; showEvent has the state stage them, so a page that is never shown
// stages nothing.
std::shared_ptr<MomentStudioState> freshState(std::vector<ResultRow> initialRows)
{
    auto state = std::make_shared<MomentStudioState>();
    state->setInitialRows(std::move(initialRows));
    return state;
}

// The work area asks for the height its content needs, so a host that
// honours minimum sizes keeps the page whole; a host that gives it less
// (the browsing window in its smallest size) gets a scrolling work area
// instead of the deck laid over the player.
class WorkScroll : public QScrollArea {
public:
    // Takes the larger of the scroll area's own least height and the content's: 76 and 420 give
    // 420. The width stays the scroll area's own, and before a widget is set the height does too.
    QSize minimumSizeHint() const override
    {
        const QSize own = QScrollArea::minimumSizeHint();
        return {own.width(), widget() ? std::max(own.height(), widget()->minimumSizeHint().height()) : own.height()};
    }
};

} // namespace

MomentStudioView::MomentStudioView(std::vector<ResultRow> initialRows, StudioPageCallbacks callbacks, bool showsSidebar,
                                   bool isFullScreen, UserDefaults* defaults, QWidget* parent)
    : MomentStudioView(std::move(callbacks), freshState(std::move(initialRows)), showsSidebar, isFullScreen, defaults,
                       parent)
{
}

// A null state is replaced by a new one, so the rest of the page can use m_state unchecked. The
// helpers and widgets hold references to that state, and syncStructure runs last because it
// touches the top bar, work area, drawer and footer together.
MomentStudioView::MomentStudioView(StudioPageCallbacks callbacks, std::shared_ptr<MomentStudioState> state,
                                   bool showsSidebar, bool isFullScreen, UserDefaults* defaults, QWidget* parent)
    : QWidget(parent), m_state(state ? std::move(state) : std::make_shared<MomentStudioState>()),
      m_callbacks(std::move(callbacks)), m_defaults(defaults ? *defaults : UserDefaults::standard())
{
    setObjectName(QStringLiteral("momentStudioView"));
    setAcceptDrops(true);
    // The factory captures nothing of the page, so it may stay in a state that outlives this page.
    m_state->setPlayerFactory([](const QUrl& url) { return std::make_unique<MomentStudioClipPlayer>(url); });
    m_keys = new MomentStudioKeyMonitor(*this, *m_state, this);
    m_staging = new MomentStudioStaging(*m_state, nullptr, this);
    m_thumbnails = new MomentStudioThumbnails(*m_state, this);
    // Counts only: which files the user stages stays out of the log.
    connect(m_staging, &MomentStudioStaging::finished, this, [this] {
        const MomentStudioPlayer* player = m_state->activePlayer();
        AppLog::shared().write(QStringLiteral("moment studio: %1 clips staged, active %2, trim %3-%4, player %5")
                                   .arg(m_state->stagedClips().size())
                                   .arg(m_state->activeClipIndex())
                                   .arg(m_state->startTime(), 0, 'f', 1)
                                   .arg(m_state->endTime(), 0, 'f', 1)
                                   .arg(!player ? QStringLiteral("none") : player->loadError() ? QStringLiteral("failed")
                                        : player->isReady() ? QStringLiteral("ready") : QStringLiteral("loading")));
    });
    // Once per player: the active clip's player has read its file (or could
    // not), logged after the state took the file's own length as the trim;
    // then each time it starts or stops playing. Counts only, as above.
    struct PlayerSeen {
        // The address is kept for comparison and is never followed, as the player may be gone by
        // then.
        const void* player = nullptr;
        bool playing = false;
    };
    // The record of the last player lives inside the connected lambda, which is why it is mutable;
    // it lasts as long as the connection.
    connect(m_state.get(), &MomentStudioState::changed, this,
            [this, seen = PlayerSeen{}](MomentStudioState::Field field) mutable {
                const MomentStudioPlayer* player = m_state->activePlayer();
                if (field != MomentStudioState::Field::playerState || !player) return;
                if (player == seen.player) {
                    // Other news about a known player, such as its picture size, ends here without
                    // a log line.
                    if (player->isPlaying() == seen.playing) return;
                    seen.playing = player->isPlaying();
                    AppLog::shared().write(seen.playing ? QStringLiteral("moment studio: player playing")
                                                        : QStringLiteral("moment studio: player paused"));
                    return;
                }
                // A player still loading is not recorded, so its next change of state is looked at
                // afresh.
                if (!player->isReady() && !player->loadError()) return;
                seen = PlayerSeen{player, player->isPlaying()};
                // The result is read now because the player may have been replaced when the timer
                // fires. With the page as context, the call is dropped if the page is destroyed
                // first.
                QTimer::singleShot(0, this, [this, failed = player->loadError().has_value()] {
                    AppLog::shared().write(failed ? QStringLiteral("moment studio: player failed, active %1").arg(m_state->activeClipIndex())
                                                  : QStringLiteral("moment studio: player ready, active %1, trim %2-%3")
                                                        .arg(m_state->activeClipIndex())
                                                        .arg(m_state->startTime(), 0, 'f', 1)
                                                        .arg(m_state->endTime(), 0, 'f', 1));
                });
            });
    m_keys->claimShortcut(QKeySequence(Qt::CTRL | Qt::Key_O), [this] { openMediaPicker(); });
    m_keys->claimShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), [this] {
        // With an empty stage the drawer is hidden, so the shortcut would flip the flag without
        // anything to see.
        if (!m_state->stagedClips().isEmpty()) toggleInspector();
    });

    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    // The bar is inserted into m_column at position 0, so the column has to exist before this
    // call.
    buildTopBar(showsSidebar, isFullScreen);

    // The work row: the work area, then the drawer.
    auto* workRow = new QHBoxLayout;
    workRow->setContentsMargins(0, 0, 0, 0);
    workRow->setSpacing(0);
    auto* workHost = new QWidget;
    m_work = new QStackedLayout(workHost);
    m_empty = new MomentStudioEmptyCanvas(*m_state, [this] { openMediaPicker(); });
    m_work->addWidget(m_empty);
    m_workspace = new QWidget;
    m_workspace->setObjectName(QStringLiteral("momentStudioWorkspace"));
    auto* stack = new QVBoxLayout(m_workspace);
    stack->setContentsMargins(16, 12, 16, 12);
    stack->setSpacing(12);
    // The rail scrolls its cards itself, beside its Add tile.
    m_rail = new MomentStudioRail(*m_state, [this] { openMediaPicker(); });
    m_rail->setAutoFillBackground(false);
    m_rail->setFixedHeight(58);
    stack->addWidget(m_rail);
    m_stage = new MomentStudioPlayerStage(*m_state);
    // The stage alone has a stretch factor, so it takes the spare height while the rail keeps its
    // 58 px.
    stack->addWidget(m_stage, 1);
    m_deck = new MomentStudioDeck(*m_state);
    stack->addWidget(m_deck);
    // The ring belongs to no layout; the event filter installed below gives it the workspace's
    // size.
    m_ring = new DropRing(*m_state, m_workspace);
    m_workspace->installEventFilter(this);
    // A window shorter than the rail, the player's least height and the
    // deck scrolls the work area instead of laying the deck over the player.
    m_workScroll = new WorkScroll;
    m_workScroll->setObjectName(QStringLiteral("momentStudioWorkScroll"));
    m_workScroll->setFrameShape(QFrame::NoFrame);
    // The workspace follows the viewport's size and starts to scroll once the viewport is smaller
    // than the workspace's minimum.
    m_workScroll->setWidgetResizable(true);
    m_workScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_workScroll->viewport()->setAutoFillBackground(false);
    // The rules name their objects so that they do not spread to the cards and buttons inside. The
    // workspace needs its own rule because setWidget turns on its background fill, which would
    // hide the canvas painted by the page.
    m_workScroll->setStyleSheet(QStringLiteral(
        "QScrollArea#momentStudioWorkScroll, QScrollArea#momentStudioWorkScroll > QWidget#qt_scrollarea_viewport,"
        " QWidget#momentStudioWorkspace { background: transparent; }"));
    m_workScroll->setWidget(m_workspace);
    m_work->addWidget(m_workScroll);
    workRow->addWidget(workHost, 1);

    m_trimCard = new MomentStudioTrimCard(*m_state);
    auto* drawerBody = new QWidget;
    m_drawerColumn = new QVBoxLayout(drawerBody);
    m_drawerColumn->setContentsMargins(0, 0, 0, 0);
    m_drawerColumn->setSpacing(12);
    m_drawerColumn->addWidget(m_trimCard);
    WorkflowInspectorDrawer::Content drawerContent;
    drawerContent.title = QStringLiteral("Moment Settings");
    drawerContent.icon = QStringLiteral("slider.horizontal.3");
    drawerContent.subtitle = m_state->drawerSubtitle();
    drawerContent.onToggle = [this] { toggleInspector(); };
    m_drawer = new WorkflowInspectorDrawer(m_defaults, drawerContent, drawerBody);
    workRow->addWidget(m_drawer);
    m_column->addLayout(workRow, 1);

    m_footerDivider = new QWidget;
    m_footerDivider->setFixedHeight(1);
    m_column->addWidget(m_footerDivider);
    m_footerBand = new QWidget;
    m_footerBand->setObjectName(QStringLiteral("momentStudioFooter"));
    m_footerBand->setFixedHeight(44);
    m_footerRow = new QHBoxLayout(m_footerBand);
    m_footerRow->setContentsMargins(16, 0, 16, 0);
    m_footerRow->setSpacing(12);
    m_column->addWidget(m_footerBand);

    // The export settings are listed with the structural fields because the share button's title
    // and tooltip depend on whether an exported file still fits them. The playhead and the trim
    // fall to the default, so playback does not run the whole layout pass.
    connect(m_state.get(), &MomentStudioState::changed, this, [this](MomentStudioState::Field field) {
        using F = MomentStudioState::Field;
        switch (field) {
        case F::stagedClips: case F::activeClipIndex: case F::showInspector: case F::exportedClipArtifacts:
        case F::lastReelArtifact: case F::aspectCrop: case F::burnInCaptions: case F::captionText:
        case F::normalizeAudio: case F::exportQuality: case F::batchMode: case F::shareExportMatch:
            syncStructure();
            break;
        case F::isDropTargeted:
            m_ring->follow();
            break;
        case F::showingNLEExportSheet:
            // Only the change to true opens the sheet; the change back to false is made when the
            // sheet finishes and needs no answer here.
            if (m_state->showingNLEExportSheet()) presentTimelineSheet();
            break;
        default: break;
        }
    });
    connect(&PlatformFlags::shared(), &PlatformFlags::appearanceChanged, this, [this] { syncStructure(); update(); });
    syncStructure();
}

MomentStudioView::~MomentStudioView()
{
    // Repeated from hideEvent, because once the base destructor hides the widget this class's
    // hideEvent can no longer be reached. The connections to the state are still alive here, so
    // the changes below run the handlers, and they must come while the child widgets exist.
    m_keys->remove();
    m_state->pageDisappeared();
    // A state that outlives the page keeps none of the page's passing
    // conditions: no open sheet, no hover, no drag, no focused field (a
    // trim field's edit is committed as the focus leaves it).
    if (m_sheet) m_sheet->close();
    m_state->setShowingNLEExportSheet(false);
    m_state->setDropTargeted(false);
    if (const auto hovered = m_state->hoveredClipID()) m_state->hoverLeft(*hovered);
    m_state->setFocusedField(std::nullopt);
}

// Builds the controls at the right end of the bar, then the bar around them. The share button and
// the inspector toggle are created whatever the stage holds; syncHeader shows them once clips are
// staged.
void MomentStudioView::buildTopBar(bool showsSidebar, bool isFullScreen)
{
    auto* trailing = new QWidget;
    m_trailing = trailing;
    auto* row = new QHBoxLayout(trailing);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_addMedia = capsuleButton(QStringLiteral("plus"), 11, 12, [] { return QStringLiteral("Add Media…"); }, trailing);
    m_addMedia->setToolTip(localized(QStringLiteral("Add video or audio files (⌘O)")));
    connect(m_addMedia, &QAbstractButton::clicked, this, [this] { openMediaPicker(); });
    row->addWidget(m_addMedia, 0, Qt::AlignVCenter);
    // The title is given as a function because it switches between sharing the export and sharing
    // the source.
    m_share = capsuleButton(QStringLiteral("square.and.arrow.up"), 12, 12, [this] { return shareTitle(); }, trailing);
    connect(m_share, &QAbstractButton::clicked, this, [this] {
        // The target is looked up at the click, so it fits the clip and settings of that moment;
        // without one nothing opens.
        if (const auto target = m_state->shareTarget()) shareURL(*target);
    });
    row->addWidget(m_share, 0, Qt::AlignVCenter);
    // An empty layout that holds the place between the share button and the toggle until
    // setMoreActionsButton fills it.
    m_moreSlot = new QHBoxLayout;
    m_moreSlot->setContentsMargins(0, 0, 0, 0);
    row->addLayout(m_moreSlot);
    m_toggle = new StudioInspectorToggleButton(m_state->showInspector(),
                                               localized(QStringLiteral("Toggle Moment Settings (⇧⌘P)")), trailing);
    // The toggle writes to the state, and syncHeader sets the toggle from the state in turn. The
    // state signals real changes only, which ends the round.
    connect(static_cast<StudioInspectorToggleButton*>(m_toggle), &StudioInspectorToggleButton::presentedChanged, this,
            [this](bool presented) { m_state->setShowInspector(presented); });
    row->addWidget(m_toggle, 0, Qt::AlignVCenter);

    WorkflowTopBarContent content;
    content.showsSidebar = showsSidebar;
    content.isFullScreen = isFullScreen;
    content.onToggleSidebar = m_callbacks.onToggleSidebar;
    content.onClose = m_callbacks.onClose;
    content.icon = QStringLiteral("film.stack");
    content.title = QStringLiteral("Moment Studio");
    content.subtitle = m_state->headerSubtitle();
    m_topBar = new StudioWorkflowTopBar(content, nullptr, trailing);
    m_column->insertWidget(0, m_topBar);
}

QString MomentStudioView::shareTitle() const
{
    return m_state->matchingShareExportURL() ? QStringLiteral("Share Export") : QStringLiteral("Share Source");
}

// syncHeader calls this with an empty stage too; the name between the quotes is then empty, but
// the button is hidden.
QString MomentStudioView::shareHelp() const
{
    if (const auto match = m_state->matchingShareExportURL())
        return QStringLiteral("Share exported file \u201C%1\u201D").arg(QFileInfo(*match).fileName());
    const auto clip = m_state->activeClip();
    return QStringLiteral("Share original source file \u201C%1\u201D").arg(clip ? clip->fileName : QString());
}

void MomentStudioView::toggleInspector() { m_state->setShowInspector(!m_state->showInspector()); }

bool MomentStudioView::showsWorkspace() const { return m_work->currentWidget() == m_workScroll; }
// A drawer sliding out is still visible as a widget but already counts as closed.
bool MomentStudioView::showsDrawer() const { return !m_drawer->isHidden() && !drawerLeaves(); }

// A finished animation deletes itself and leaves the pointer null, so the pointer is tested before
// the state.
bool MomentStudioView::drawerLeaves() const
{
    return m_drawerLeaving && m_drawerLeaving->state() == QAbstractAnimation::Running;
}
bool MomentStudioView::showsFooter() const { return !m_footerBand->isHidden() && !m_footerLeaving; }

void MomentStudioView::syncHeader()
{
    m_topBar->setSubtitle(m_state->headerSubtitle());
    const bool staged = !m_state->stagedClips().isEmpty();
    m_share->setVisible(staged);
    m_toggle->setVisible(staged);
    for (int i = 0; i < m_moreSlot->count(); ++i)
        if (QWidget* w = m_moreSlot->itemAt(i)->widget()) w->setVisible(staged);
    const QString title = shareTitle();
    // The accessible name doubles as the record of the last title, so the width is measured again
    // only when the title changes.
    if (m_share->accessibleName() != title) {
        m_share->setAccessibleName(title);
        const QFont font = AppTypography::system(12, QFont::Medium);
        // The fixed parts come to 40 px; a title 71.3 px wide makes 111.3, rounded up to 112 so
        // that the text is not cut.
        m_share->setButtonSize(QSize(int(std::ceil(12 + 12 + 4 + QFontMetricsF(font).horizontalAdvance(title) + 12)), 32));
    }
    m_share->setToolTip(shareHelp());
    m_share->update();
    static_cast<StudioInspectorToggleButton*>(m_toggle)->setPresented(m_state->showInspector());
    // The bar's slot takes the controls' new width.
    LayoutPass::redo(m_trailing);
    // Resizing has to follow the new layout pass, or the size hint would still be that of the old
    // title. The controls are then centred in the slot: 32 px in a slot of 44 puts them at 6.
    m_trailing->resize(m_trailing->sizeHint());
    if (QWidget* slot = m_trailing->parentWidget()) {
        slot->updateGeometry();
        m_trailing->move(0, (slot->height() - m_trailing->height()) / 2);
    }
}

// Brings the page's parts in line with two facts, whether anything is staged and whether the
// inspector is wanted. It runs at construction and again on many changes, also in the middle of an
// animation, so the branches first check what is already shown or moving. While the page is not
// visible, changes are made at once without motion.
void MomentStudioView::syncStructure()
{
    const bool staged = !m_state->stagedClips().isEmpty();
    const bool reduce = PlatformFlags::shared().reduceMotion();
    // The work row's motion: a spring of response 0.22 s (critically damped),
    // an ease-out of 0.05 s under reduce motion.
    const MotionSpec rowMotion = reduce ? StudioAnimation::easeOutFor(0.05, 0.05, true) : StudioAnimation::spring(0.22, 1);
    // The work area changes between the empty state and the stage under a
    // picture of the one being left that fades over the row's motion.
    QWidget* shownWork = staged ? static_cast<QWidget*>(m_workScroll) : static_cast<QWidget*>(m_empty);
    if (m_work->currentWidget() != shownWork) {
        // The picture shows the widget being left, so it has to be taken before the current widget
        // changes.
        if (isVisible()) StudioFadeIn::fadeOutPicture(m_work->currentWidget(), rowMotion);
        m_work->setCurrentWidget(shownWork);
    }
    const bool drawer = staged && m_state->showInspector();
    // Worked out before the footer is made visible further down, since isHidden would be false
    // after that.
    const bool footerArrives = staged && m_footerBand->isHidden() && isVisible();
    // The drawer comes in from the trailing edge and leaves by it with the
    // row's motion (the work area gives and takes the room as it goes); under
    // reduce motion it fades in and out at its width. Called back while it
    // leaves, it turns round from where it is.
    const int drawerWidth = m_drawer->sizeHint().width();
    // The pointer is cleared by hand, so the tests that follow count the animation as gone even if
    // its deletion is still to come.
    const auto stop = [](QPointer<QVariantAnimation>& animation) {
        if (animation) animation->stop();  // it deletes itself
        animation = nullptr;
    };
    if (drawer) {
        // The slide normally starts at a width of 1. If the drawer is on its way out and has
        // shrunk to 140, it starts again from 140 and does not jump. This has to be asked before
        // the leaving animation is stopped, because drawerLeaves is false afterwards.
        int from = 1;
        bool arrives = m_drawer->isHidden();
        if (drawerLeaves()) {
            from = m_drawer->maximumWidth();
            arrives = true;
        }
        stop(m_drawerLeaving);
        if (arrives) m_drawer->setGraphicsEffect(nullptr);
        m_drawer->setVisible(true);
        if (arrives && isVisible()) {
            stop(m_drawerArriving);
            m_drawerArriving = StudioFadeIn::slideIn(m_drawer, drawerWidth, rowMotion, reduce, from);
        } else if (!m_drawerArriving || m_drawerArriving->state() != QAbstractAnimation::Running) {
            m_drawer->setFixedWidth(drawerWidth);
        }
    } else if (!m_drawer->isHidden()) {
        if (isVisible()) {
            // A drawer already leaving carries on; a second pass must not start the slide again
            // from the beginning.
            if (!drawerLeaves()) {
                stop(m_drawerArriving);
                m_drawer->setGraphicsEffect(nullptr);
                m_drawerLeaving = StudioFadeIn::slideOut(m_drawer, rowMotion, reduce, [this] {
                    m_drawer->hide();
                    // The slide has narrowed the drawer, so its full width is put back once it is
                    // hidden.
                    m_drawer->setFixedWidth(m_drawer->sizeHint().width());
                });
            }
        } else {
            stop(m_drawerLeaving);
            stop(m_drawerArriving);
            m_drawer->setGraphicsEffect(nullptr);
            m_drawer->hide();
            m_drawer->setFixedWidth(drawerWidth);
        }
    }
    if (footerArrives) StudioFadeIn::run(m_footerBand, StudioAnimation::easeInOutFor(0.15, reduce));
    m_drawer->setSubtitle(m_state->drawerSubtitle());
    // The footer fades out as it came (0.15 s ease-in-out, shorter under
    // reduce motion) and is hidden at the end; staging again meanwhile stops
    // the fade and keeps it.
    if (staged && m_footerLeaving) m_footerBand->setGraphicsEffect(nullptr);
    // The divider follows the footer band in all three branches, so the line never stays behind
    // without its band.
    if (staged) {
        m_footerBand->setVisible(true);
        m_footerDivider->setVisible(true);
    } else if (!m_footerBand->isHidden() && isVisible()) {
        if (!m_footerLeaving)
            m_footerLeaving = StudioFadeIn::out(m_footerBand, StudioAnimation::easeInOutFor(0.15, reduce), [this] {
                m_footerBand->hide();
                m_footerDivider->hide();
            });
    } else {
        m_footerBand->setVisible(false);
        m_footerDivider->setVisible(false);
    }
    QColor line = SystemColors::separator().current();
    line.setAlphaF(line.alphaF() * 0.6f);
    m_footerDivider->setStyleSheet(QStringLiteral("background: %1").arg(line.name(QColor::HexArgb)));
    // The rule names the band, so the footer's own content does not inherit the background. Both
    // colours are set on each pass because an appearance change comes through here too.
    m_footerBand->setStyleSheet(QStringLiteral("#momentStudioFooter { background: %1; }")
                                    .arg(Tokens::finderCanvas().current().name(QColor::HexArgb)));
    syncHeader();
}

// Puts the cards under the trim card; null just removes the old ones. The widget passed must not
// be the one already in place, because that one is scheduled for deletion here. deleteLater lets
// the old cards finish if the call comes from one of their own handlers.
void MomentStudioView::setInspectorCards(QWidget* cards)
{
    if (m_inspectorCards) m_inspectorCards->deleteLater();
    m_inspectorCards = cards;
    if (cards) m_drawerColumn->addWidget(cards);
}

void MomentStudioView::setFooterContent(QWidget* footer)
{
    if (m_footerContent) m_footerContent->deleteLater();
    m_footerContent = footer;
    // The stretch factor lets the footer's content fill the row between the side margins.
    if (footer) m_footerRow->addWidget(footer, 1);
}

void MomentStudioView::setMoreActionsButton(QWidget* button)
{
    // takeAt hands the layout item to the caller but leaves its widget alone, so the two are
    // deleted separately.
    while (QLayoutItem* item = m_moreSlot->takeAt(0)) {
        if (item->widget()) item->widget()->deleteLater();
        delete item;
    }
    if (button) m_moreSlot->addWidget(button, 0, Qt::AlignVCenter);
    // The new button must take the visibility of the stage, and the bar needs its changed width.
    syncHeader();
}

void MomentStudioView::openMediaPicker()
{
    std::optional<QList<QUrl>> picked;
    // A panel function that has been set replaces the system picker completely, including its file
    // filters and starting folder.
    if (m_openPanel) {
        picked = m_openPanel(this);
    } else {
        FilePickerRequest request;
        request.message = QStringLiteral("Select video or audio files to stage in Moment Studio.");
        request.prompt = QStringLiteral("Add Media");
        request.nameFilters = MomentStudioMath::supportedPickerNameFilters();
        request.directory = AppPaths::home();
        if (const std::optional<QStringList> chosen = FilePicker::system().chooseFiles(request)) {
            picked.emplace();
            for (const QString& path : *chosen) picked->append(QUrl::fromLocalFile(path));
        }
    }
    // A cancelled picker gives no list, and a panel function may give an empty one; neither
    // reaches the staging helper.
    if (!picked || picked->isEmpty()) return;
    m_staging->addMediaURLs(*picked);
}

void MomentStudioView::handleDroppedURLs(const QList<QUrl>& urls) { m_staging->handleDroppedURLs(urls); }

// Stages rows from outside the page. Without usable clips nothing happens, an empty stage takes
// them at once, and otherwise the user is asked first. With 3 clips staged and 2 offered, replace
// leaves 2, keep leaves 3 and the remaining answer leaves 5.
void MomentStudioView::offerRows(const std::vector<ResultRow>& rows)
{
    const QList<TimelineClip> clips = MomentStudioState::clipsForRows(rows);
    if (clips.isEmpty()) return;
    if (m_state->stagedClips().isEmpty()) {
        m_state->appendStagedClips(clips);
        return;
    }
    // The stage holds the user's work: it goes only when the user says so.
    const int staged = int(m_state->stagedClips().size());
    // The answer may come after the page and its state have gone. A weak pointer lets the callback
    // notice this without keeping the state alive, and the clips are held by value.
    const std::weak_ptr<MomentStudioState> held = m_state;
    MomentStudioDiscardQuestion::askReplace(staged, int(clips.size()), this, this,
                                            [held, clips](MomentStudioDiscardQuestion::Answer answer) {
                                                const auto state = held.lock();
                                                if (!state) return;
                                                using A = MomentStudioDiscardQuestion::Answer;
                                                if (answer == A::replace) state->clearAllStagedClips();
                                                if (answer != A::keep) state->appendStagedClips(clips);
                                            });
}

// Opens the share menu for one file and returns it while it is still open, since popup does not
// wait for a choice. The menu deletes itself on closing, so a caller must not keep the pointer.
QMenu* MomentStudioView::shareURL(const QString& path)
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(QStringLiteral("Send by Email…"), menu, [path] { MailComposer::send({path}); });
    menu->addAction(QStringLiteral("Copy"), menu, [path] {
        FileMenuActions actions;
        actions.copy({path});
    });
    QPoint at;
    // The menu hangs from the lower left corner of the share button. When the button is not
    // visible it opens 96 px from the window's right edge and 40 px down, at (1104, 40) in a
    // window 1200 wide.
    if (m_share && m_share->isVisible()) at = m_share->mapToGlobal(QPoint(0, m_share->height()));
    else if (QWidget* top = window()) at = top->mapToGlobal(QPoint(top->width() - 96, 40));
    else return menu;
    menu->popup(at);
    return menu;
}

void MomentStudioView::presentTimelineSheet()
{
    // One sheet at a time; a second request while it is open changes nothing.
    if (m_sheet) return;
    // The timeline export sheet, as the application registers it.
    PreviewSheets::Request request;
    request.rows = m_state->stagedRows();
    request.parent = window();
    QDialog* sheet = PreviewSheets::makeDialog(QStringLiteral("timelineExport"), request);
    if (!sheet) {
        // The flag is taken back when no dialog could be made; left on, the next request would be
        // no change and would signal nothing.
        m_state->setShowingNLEExportSheet(false);
        return;
    }
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    m_sheet = sheet;
    // finished covers accepting as well as dismissing, so the flag falls however the sheet is
    // closed.
    connect(sheet, &QDialog::finished, this, [this] { m_state->setShowingNLEExportSheet(false); });
    sheet->open();
}

void MomentStudioView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A window restored from being minimised sends another show event, although the page never
    // counted as gone.
    if (m_onScreen) return;
    m_onScreen = true;
    // Every other player stops while the studio is on screen.
    PreviewPlayback::shared().pause();
    NotificationCenter::defaultCenter().post(CoreNotifications::pauseFloatingPlayer);
    NotificationCenter::defaultCenter().post(CoreNotifications::stopAllMediaPlayback);
    // Staging comes before pageReappeared, so that there is an active clip to make the player for.
    m_state->loadInitialRowsIfNeeded();
    m_state->pageReappeared();
    m_keys->install();
}

void MomentStudioView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A minimised window is still showing the page.
    if (event->spontaneous() || !m_onScreen) return;
    m_onScreen = false;
    // The reverse of showEvent: the keys go first, so no shortcut reaches a page whose player has
    // been dropped.
    m_keys->remove();
    m_state->pageDisappeared();
}

void MomentStudioView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Tokens::finderCanvas().current());
}

bool MomentStudioView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_workspace && event->type() == QEvent::Resize) {
        // Keeps the ring as large as the workspace and above its siblings. The event is not
        // consumed, so the workspace still lays itself out.
        m_ring->setGeometry(m_workspace->rect());
        m_ring->raise();
    }
    return QWidget::eventFilter(watched, event);
}

void MomentStudioView::dragEnterEvent(QDragEnterEvent* event)
{
    // A drag without URLs is not accepted, so the ring stays off for it.
    if (!event->mimeData()->hasUrls()) return;
    event->acceptProposedAction();
    m_state->setDropTargeted(true);
}

void MomentStudioView::dragLeaveEvent(QDragLeaveEvent*) { m_state->setDropTargeted(false); }

void MomentStudioView::dropEvent(QDropEvent* event)
{
    // A drop arrives in place of a leave event, so the ring has to be switched off here too, and
    // before the early return.
    m_state->setDropTargeted(false);
    if (!event->mimeData()->hasUrls()) return;
    event->acceptProposedAction();
    handleDroppedURLs(event->mimeData()->urls());
}
