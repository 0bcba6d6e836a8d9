/*
 * Builds the trim timeline and the transport row under it, and keeps both in step with the shared
 * MomentStudioState. Clicks and timeline signals go one way, into the state; its changed signal
 * comes back to sync, which pushes the values into the widgets. The buttons' painters read the
 * state when they paint, so sync ends by repainting them. Both sync and a resize run
 * arrangeTransport, which picks the fullest arrangement that fits, using widths worked out by
 * transportWidth.
 */
#include "media/MomentStudioDeck.h"

#include "components/AppTypography.h"
#include "components/LayoutPass.h"
#include "components/PlatformFlags.h"
#include "components/TactileButton.h"
#include "media/MomentStudioLook.h"
#include "media/MomentStudioState.h"
#include "media/TrimTimelineView.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace MomentStudioLook;

namespace {

// The help text becomes both the tooltip and the accessible name, and the accessible name is what
// MomentStudioDeck::button searches by, so rewording it changes the lookup too.
TactileButton* iconButton(const QString& help, std::function<void(QPainter&, const QRectF&)> paint, QWidget* parent)
{
    auto* button = new TactileButton(QSize(28, 28), std::nullopt,
                                     [paint](QPainter& painter, const QRectF& rect, bool) { paint(painter, rect); }, parent);
    button->setShape(TactileButton::Shape::rectangle);
    button->setToolTip(help);
    button->setAccessibleName(help);
    return button;
}

TactileButton* transportIconButton(const QString& symbolName, const QString& help, QWidget* parent)
{
    // The symbol name is captured by value because the painter runs long after this call has
    // returned.
    return iconButton(help, [symbolName](QPainter& painter, const QRectF& rect) {
        roundedBox(painter, rect, 6, color(SystemColors::primary(), 0.05));
        symbol(painter, symbolName, rect, 12, color(SystemColors::primary()));
    }, parent);
}

TactileButton* markButton(const QString& word, const QString& key, const QString& help, QWidget* parent)
{
    const QFont label = AppTypography::system(12, QFont::Medium);
    const QFont cap = AppTypography::system(10, QFont::DemiBold, AppTypography::Design::monospaced);
    const double wordWidth = QFontMetricsF(label).horizontalAdvance(word);
    const double capWidth = QFontMetricsF(cap).horizontalAdvance(key) + 8;
    // Margin, word, gap, key cap, margin. A word 38 wide and a cap 15 wide give 8 + 38 + 4 + 15 +
    // 8 = 73; the cap alone gives 8 + 15 + 8 = 31.
    const int width = int(std::ceil(8 + wordWidth + 4 + capWidth + 8));
    auto* button = new TactileButton(QSize(width, 28), std::nullopt, {}, parent);
    // Both widths are kept as properties, so the deck can work out either arrangement without
    // asking what the button shows now.
    button->setProperty("fullWidth", width);
    button->setProperty("capWidth", int(std::ceil(8 + capWidth + 8)));
    // In a narrow deck the button shows its key cap alone (the help names it).
    button->setPainter([=](QPainter& painter, const QRectF& rect, bool) {
                                         roundedBox(painter, rect, 6, color(SystemColors::primary(), 0.06));
                                         // The button's own width decides what is drawn:
                                         // arrangeTransport only has to resize it, and no separate
                                         // flag is needed.
                                         const bool whole = rect.width() >= width;
                                         painter.setFont(label);
                                         painter.setPen(color(SystemColors::primary()));
                                         // Without the word, the width of -4 cancels the gap added
                                         // for the cap below: the right edge falls at 8 - 4 = 4,
                                         // and 4 more puts the cap at 8, the normal left margin.
                                         const QRectF wordRect(rect.left() + 8, rect.top(), whole ? wordWidth + 1 : -4, rect.height());
                                         if (whole) painter.drawText(wordRect, Qt::AlignLeft | Qt::AlignVCenter, word);
                                         const double capHeight = QFontMetricsF(cap).height() + 2;
                                         const QRectF capRect(wordRect.right() + 4, rect.center().y() - capHeight / 2,
                                                              capWidth, capHeight);
                                         roundedBox(painter, capRect, 4, color(SystemColors::primary(), 0.08));
                                         painter.setFont(cap);
                                         painter.drawText(capRect, Qt::AlignCenter, key);
                                     });
    button->setShape(TactileButton::Shape::rectangle);
    button->setToolTip(help);
    button->setAccessibleName(help);
    return button;
}

QFrame* hairline(Qt::Orientation orientation, double opacity)
{
    // Made without a parent; the layout it is added to places it under the deck, which then owns
    // it.
    auto* line = new QFrame;
    if (orientation == Qt::Horizontal) line->setFixedHeight(1);
    else line->setFixedSize(1, 18);
    QColor c = SystemColors::separator().current();
    c.setAlphaF(float(c.alphaF() * opacity));
    // HexArgb keeps the alpha set above; the default form of name() would drop it.
    line->setStyleSheet(QStringLiteral("background: %1").arg(c.name(QColor::HexArgb)));
    return line;
}

} // namespace

// The state is held by reference and read by painters and slots, so it must outlive the deck. The
// timeline starts without a parent and gets the deck as its parent when it joins the column.
MomentStudioDeck::MomentStudioDeck(MomentStudioState& state, QWidget* parent)
    : QWidget(parent), m_state(state), m_timeline(new TrimTimelineView)
{
    setObjectName(QStringLiteral("momentStudioDeck"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);
    // The readouts say what the trim fields say.
    m_timeline->setReadoutFormat(&MomentStudioMath::formatTimecode);
    column->addWidget(m_timeline);
    column->addWidget(hairline(Qt::Horizontal, 0.45));

    auto* bar = new QHBoxLayout;
    bar->setSpacing(10);
    auto* playback = new QHBoxLayout;
    playback->setSpacing(4);
    auto* jumpIn = transportIconButton("backward.end.alt", "Jump to In point", this);
    m_previous = transportIconButton("backward.frame", "Previous frame (Left Arrow)", this);
    m_play = new TactileButton(QSize(32, 32), TactileButtonStyle{}, [this](QPainter& painter, const QRectF& rect, bool) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color(SystemColors::accent()));
        painter.drawEllipse(rect);
        // There may be no active player; the button then shows the play symbol.
        MomentStudioPlayer* player = m_state.activePlayer();
        symbol(painter, player && player->isPlaying() ? "pause.fill" : "play.fill", rect, 13, Qt::white);
    }, this);
    m_play->setShape(TactileButton::Shape::circle);
    m_play->setToolTip("Play or pause preview (Space)");
    m_play->setAccessibleName("Play or pause preview (Space)");
    m_next = transportIconButton("forward.frame", "Next frame (Right Arrow)", this);
    auto* jumpOut = transportIconButton("forward.end.alt", "Jump to Out point", this);
    for (QWidget* w : {static_cast<QWidget*>(jumpIn), static_cast<QWidget*>(m_previous), static_cast<QWidget*>(m_play),
                       static_cast<QWidget*>(m_next), static_cast<QWidget*>(jumpOut)})
        playback->addWidget(w, 0, Qt::AlignVCenter);
    bar->addLayout(playback);
    bar->addWidget(hairline(Qt::Vertical, 0.60), 0, Qt::AlignVCenter);

    auto* trim = new QHBoxLayout;
    trim->setSpacing(6);
    auto* setIn = markButton("Set In", "I", "Set In point at playhead (I)", this);
    auto* setOut = markButton("Set Out", "O", "Set Out point at playhead (O)", this);
    m_setIn = setIn;
    m_setOut = setOut;
    m_reset = iconButton("Reset trim to full clip duration", [](QPainter& painter, const QRectF& rect) {
        roundedBox(painter, rect, 6, color(SystemColors::primary(), 0.05));
        symbol(painter, "arrow.counterclockwise", rect, 11, color(SystemColors::secondary()));
    }, this);
    trim->addWidget(setIn);
    trim->addWidget(setOut);
    trim->addWidget(m_reset);
    bar->addLayout(trim);
    bar->addStretch(1);
    bar->addSpacing(8);

    // The view group is one widget, so a narrow deck can give it a row of
    // its own under the others.
    m_viewGroup = new QWidget(this);
    m_viewGroup->setObjectName(QStringLiteral("momentStudioViewGroup"));
    auto* view = new QHBoxLayout(m_viewGroup);
    view->setContentsMargins(0, 0, 0, 0);
    view->setSpacing(6);
    // This help text and the mute button's are only starting values: sync replaces them to match
    // the state before the constructor ends.
    m_loop = iconButton("Looping trimmed segment", [this](QPainter& painter, const QRectF& rect) {
        const bool on = m_state.isLooping();
        roundedBox(painter, rect, 6, on ? color(SystemColors::accent(), 0.14) : color(SystemColors::primary(), 0.05));
        symbol(painter, "repeat", rect, 12, on ? color(SystemColors::accent()) : color(SystemColors::secondary()));
    }, m_viewGroup);
    m_mute = iconButton("Mute preview audio", [this](QPainter& painter, const QRectF& rect) {
        const bool muted = m_state.isMuted();
        roundedBox(painter, rect, 6, color(SystemColors::primary(), 0.05));
        symbol(painter, muted ? "speaker.slash.fill" : "speaker.wave.2.fill", rect, 12,
               muted ? color(SystemColors::secondary()) : color(SystemColors::primary()));
    }, m_viewGroup);
    m_readout = new QLabel(m_viewGroup);
    m_readout->setObjectName(QStringLiteral("trimmedDurationReadout"));
    m_readout->setToolTip(QStringLiteral("Trimmed clip duration"));
    m_readout->setFont(AppTypography::system(11, QFont::DemiBold, AppTypography::Design::monospaced, true));
    m_readout->setFixedHeight(28);
    m_readout->setContentsMargins(8, 0, 8, 0);
    view->addWidget(m_loop);
    view->addWidget(m_mute);
    view->addWidget(m_readout);
    bar->addWidget(m_viewGroup);
    column->addLayout(bar);
    // Both rows are kept because arrangeTransport moves the view group between them. The stretch
    // in the second row holds the group to the right, as the one in the first row does.
    m_firstRow = bar;
    m_secondRow = new QHBoxLayout;
    m_secondRow->setSpacing(0);
    m_secondRow->addStretch(1);
    column->addLayout(m_secondRow);
    // The deck's least width is its narrowest arrangement (minimumSizeHint),
    // not the arrangement it has now: a narrower deck arranges itself again.
    column->setSizeConstraint(QLayout::SetNoConstraint);

    connect(jumpIn, &QAbstractButton::clicked, this, [this] { m_state.jumpToIn(); });
    connect(jumpOut, &QAbstractButton::clicked, this, [this] { m_state.jumpToOut(); });
    connect(m_previous, &QAbstractButton::clicked, this, [this] { m_state.stepFrame(true); });
    connect(m_next, &QAbstractButton::clicked, this, [this] { m_state.stepFrame(false); });
    connect(m_play, &QAbstractButton::clicked, this, [this] { m_state.togglePlayPause(); });
    connect(setIn, &QAbstractButton::clicked, this, [this] { m_state.markInAtPlayhead(); });
    connect(setOut, &QAbstractButton::clicked, this, [this] { m_state.markOutAtPlayhead(); });
    connect(m_reset, &QAbstractButton::clicked, this, [this] { m_state.resetActiveTrim(); });
    connect(m_loop, &QAbstractButton::clicked, this, [this] { m_state.toggleLooping(); });
    connect(m_mute, &QAbstractButton::clicked, this, [this] { m_state.toggleMuted(); });

    // The timeline's reports.
    connect(m_timeline, &TrimTimelineView::trimChanged, this, [this] {
        // Both ends are read from the timeline and stored before the state is told of the trim
        // change, so that the second call works with the new range.
        m_state.setTrimFromTimeline(m_timeline->startTime(), m_timeline->endTime());
        m_state.timelineTrimChanged();
    });
    connect(m_timeline, &TrimTimelineView::seekRequested, this, [this](double seconds) { m_state.timelineSeek(seconds); });
    connect(m_timeline, &TrimTimelineView::scrubStateChanged, this,
            [this](bool scrubbing) { m_state.timelineScrubStateChanged(scrubbing); });
    // Boundaries found by the timeline are stored in the state, and sync hands them back, so the
    // state's copy is the one that counts.
    connect(m_timeline, &TrimTimelineView::speechBoundariesDetected, this,
            [this](const std::vector<double>& boundaries) { m_state.setSpeechBoundaries(boundaries); });

    // Which field changed is ignored: any change runs the whole sync, so everything in sync must
    // bear being repeated with the same values.
    connect(&m_state, &MomentStudioState::changed, this, [this](MomentStudioState::Field) { sync(); });
    connect(&PlatformFlags::shared(), &PlatformFlags::appearanceChanged, this, [this] { sync(); });
    // Fills the widgets before any signal has come. It has to stay after all of them are built,
    // since sync touches the timeline, the buttons, the readout and both rows.
    sync();
}

// Finds a button by its present accessible name, or returns null. The names of the loop and mute
// buttons follow the state: while muted, the mute button answers to "Unmute preview audio" and not
// to "Mute preview audio".
TactileButton* MomentStudioDeck::button(const QString& name) const
{
    for (auto* b : findChildren<TactileButton*>())
        if (b->accessibleName() == name) return b;
    return nullptr;
}

void MomentStudioDeck::syncTimelineSource()
{
    const auto clip = m_state.activeClip();
    const QString source = clip ? clip->fileURL.toLocalFile() : QString();
    const bool audio = m_state.isActiveAudioOnly();
    // Sync runs on every state change, so the source is set again only when the path or the audio
    // flag differs. The flag counts by itself: if it changes for the same file, the timeline is
    // given the file again as the other kind.
    if (source == m_source && audio == m_sourceAudio) return;
    m_source = source;
    m_sourceAudio = audio;
    // With no clip the empty path is remembered but not passed on, so the hidden timeline keeps
    // its last source. Going from a clip to none and back to the same clip therefore sets the
    // source again.
    if (!source.isEmpty()) m_timeline->setSource(source, audio);
}

void MomentStudioDeck::sync()
{
    m_timeline->setVisible(m_state.activeClip().has_value());
    // The source is settled before the duration, range and playhead, so those values reach the
    // timeline after the clip they belong to.
    syncTimelineSource();
    m_timeline->setTotalDuration(m_state.totalDuration());
    m_timeline->setRange(m_state.startTime(), m_state.endTime());
    m_timeline->setCurrentTime(m_state.currentTime());
    m_timeline->setSnapToSpeech(m_state.snapToSpeech());
    m_timeline->setSpeechBoundaries(m_state.speechBoundaries());
    // Must come before arrangeTransport, which counts the reset button's width only while it is
    // shown.
    m_reset->setVisible(m_state.showsResetTrim());
    const QString loopHelp = m_state.isLooping() ? QStringLiteral("Looping trimmed segment") : QStringLiteral("Loop playback disabled");
    m_loop->setToolTip(loopHelp);
    m_loop->setAccessibleName(loopHelp);
    const QString muteHelp = m_state.isMuted() ? QStringLiteral("Unmute preview audio") : QStringLiteral("Mute preview audio");
    m_mute->setToolTip(muteHelp);
    m_mute->setAccessibleName(muteHelp);
    m_readout->setText(m_state.trimmedDurationText());
    // Runs after the readout has its new text, because the text's width is part of the view
    // group's and can decide which row the group fits in.
    arrangeTransport();
    QColor fill = SystemColors::primary().current();
    fill.setAlphaF(fill.alphaF() * 0.05f);
    m_readout->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 6px; }")
                                 .arg(SystemColors::secondary().current().name(QColor::HexArgb), fill.name(QColor::HexArgb)));
    // The play, loop and mute buttons draw from the state and hold no copy of it, so without a
    // repaint they would go on showing the old symbol or tint.
    for (auto* b : findChildren<TactileButton*>()) b->update();
}

// Width the first row needs for a given arrangement, whatever is on screen now. It repeats by hand
// the sizes and spacings set in the constructor, so a change there has to be made here too.
int MomentStudioDeck::transportWidth(bool viewBeside, bool wordsOnMarks, bool frameSteps) const
{
    // Tests isHidden and not isVisible, since a child of a deck not yet on screen is invisible
    // without having been hidden. The 6 is the trim group's spacing before the button.
    auto width = [](const QWidget* widget) { return widget->isHidden() ? 0 : widget->sizeHint().width() + 6; };
    // Taken from the stored widths and not from the buttons' present sizes; otherwise the answer
    // would depend on the arrangement it is meant to choose, and the deck could flip between two
    // of them.
    const int marks = wordsOnMarks ? m_setIn->property("fullWidth").toInt() + m_setOut->property("fullWidth").toInt()
                                   : m_setIn->property("capWidth").toInt() + m_setOut->property("capWidth").toInt();
    // Playback group, divider, trim group (spacings counted with them).
    int needed = 5 * 28 + 4 + 4 * 4 - (frameSteps ? 0 : 2 * 32);
    needed += 10 + 1 + 10 + marks + 6 + width(m_reset);
    // The fixed gap before the view group stays in the first row.
    needed += 8;
    // The 10 is the first row's spacing before the view group.
    if (viewBeside) needed += 10 + m_viewGroup->sizeHint().width();
    const QMargins margins = layout()->contentsMargins();
    // With the frame steps shown, reset hidden and no view group, the fixed parts are 160 + 21 + 6
    // + 8 and margins of 24, so 219 plus the two marks.
    return needed + margins.left() + margins.right();
}

void MomentStudioDeck::arrangeTransport()
{
    // Narrow (the smallest window with the drawer open): first the loop,
    // mute and duration go to a row of their own, then Set In and Set Out
    // show their key caps alone, then the frame steps go (audio-only clips
    // have none); the controls never pile on each other.
    // Last, the frame steps step out (Left and Right still step).
    const bool audio = m_state.isActiveAudioOnly();
    // Say the marks take 153 with words and 64 as caps, the view group 150, and reset is hidden on
    // a video. The limits are then 532 with everything in one row, 372 with the view group below,
    // 283 with caps alone and 219 without frame steps. A deck 400 wide keeps words and steps but
    // moves the view group; one 300 wide shows caps and steps; one 250 wide loses the steps.
    const bool beside = width() >= transportWidth(true, true, !audio);
    // If the view group fits beside, the words fit as well, so the second width is only worked out
    // when it does not.
    const bool words = beside || width() >= transportWidth(false, true, !audio);
    const bool steps = !audio && (words || width() >= transportWidth(false, false, true));
    // isVisibleTo tells whether the button would show along with the deck. Plain isVisible is
    // false while the deck is off screen and would report a change each time.
    bool changed = m_previous->isVisibleTo(this) != steps;
    m_previous->setVisible(steps);
    m_next->setVisible(steps);
    for (TactileButton* mark : {m_setIn, m_setOut}) {
        const int wanted = mark->property(words ? "fullWidth" : "capWidth").toInt();
        // A mark already at the wanted width is left alone, so it does not count as a change.
        if (mark->sizeHint().width() == wanted) continue;
        mark->setButtonSize(QSize(wanted, 28));
        changed = true;
    }
    QBoxLayout* home = beside ? m_firstRow : m_secondRow;
    // An index below zero means the group is not in its wanted row, either because it sits in the
    // other or has yet to move. It leaves the old row first, as a widget belongs in one layout at
    // a time.
    if (home->indexOf(m_viewGroup) < 0) {
        (beside ? m_secondRow : m_firstRow)->removeWidget(m_viewGroup);
        home->addWidget(m_viewGroup);
        changed = true;
    }
    // The rows were laid out for this resize before it reached the deck.
    if (changed) LayoutPass::redo(this);
}

QSize MomentStudioDeck::minimumSizeHint() const
{
    const QSize laidOut = QWidget::minimumSizeHint();
    // The wider of the timeline's least width and the barest transport: view group below, caps
    // alone, no frame steps. The steps are left out for video too, as arrangeTransport can hide
    // them. A visible reset button still counts, so the least width grows when it appears.
    return {std::max(m_timeline->minimumSizeHint().width() + layout()->contentsMargins().left() + layout()->contentsMargins().right(),
                     transportWidth(false, false, false)),
            laidOut.height()};
}

void MomentStudioDeck::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The deck already has its new width here, so the arrangement is chosen for the size it is
    // about to be shown at.
    arrangeTransport();
}
