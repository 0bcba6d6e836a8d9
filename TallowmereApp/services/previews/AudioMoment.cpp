// The audio moment card and its scrubber bar.
#include "previews/AudioMoment.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/StringTable.h"
#include "components/WaveformBarView.h"
#include "playback/FloatingReferenceController.h"
#include "playback/PreviewPlayback.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <functional>

namespace {

// The bar under the controls: the track, the matched span and the progress,
// 8 points high and at most 260 wide; a click or the end of a drag seeks.
class AudioScrubberBar : public QWidget {
public:
    // The card is both parent and target. Qt deletes the bar along with the card, so m_card stays
    // valid for as long as the bar can receive events.
    explicit AudioScrubberBar(AudioMoment* card) : QWidget(card), m_card(card)
    {
        setObjectName(QStringLiteral("audioScrubber"));
        setFixedHeight(8);
        setMaximumWidth(260);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setCursor(Qt::PointingHandCursor);
    }
    QSize sizeHint() const override { return QSize(260, 8); }
    // Asked again on each paint, so the bar keeps no copy of the playhead or the length. The card
    // sets it right after making the bar; while it is empty, paintEvent draws nothing.
    std::function<AudioMoment::Bar(double width)> shape;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!shape) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double w = width();
        const AudioMoment::Bar bar = shape(w);
        // Centres the 5 point capsules in the 8 point widget: 8 / 2 - 2.5 puts their top at 1.5.
        const double y = height() / 2.0 - 2.5;
        painter.setPen(Qt::NoPen);
        painter.setBrush(ComponentPainter::color(SystemColors::primary(), 0.10));
        painter.drawPath(ComponentPainter::capsule(QRectF(0, y, w, 5)));
        // Later capsules cover earlier ones, so the order is track, span, progress. At rest the
        // progress ends where the span begins, and during playback it grows over the span.
        if (bar.spanX) {
            painter.setBrush(ComponentPainter::color(SystemColors::accent(), 0.28));
            painter.drawPath(ComponentPainter::capsule(QRectF(*bar.spanX, y, bar.spanWidth, 5)));
        }
        painter.setBrush(ComponentPainter::color(SystemColors::accent()));
        painter.drawPath(ComponentPainter::capsule(QRectF(0, y, bar.progressWidth, 5)));
    }
    // Nothing moves while dragging: the seek happens where the press ends.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    // Because the press was accepted, Qt sends the release here even when the pointer has left the
    // bar. The x passed on can therefore be negative or beyond the width; seekAt clamps it through
    // clickFraction.
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton) m_card->seekAt(event->position().x());
    }

private:
    AudioMoment* m_card;
};

// The large play / pause button: a filled accent circle with the symbol
// cut out in white.
class PlayCircle : public QToolButton {
public:
    using QToolButton::QToolButton;
    // Written by AudioMoment::refresh(), which must also call update(), since setting the field
    // alone repaints nothing.
    bool playing = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(2, 2, -2, -2);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ComponentPainter::color(SystemColors::accent()));
        painter.drawEllipse(box);
        painter.setBrush(Qt::white);
        const QPointF c = box.center();
        const double r = box.width() / 2;
        if (playing) {
            // For the card's 38 point button the box is 34 wide and r is 17, giving bars 3.4 by
            // 13.6 whose centres lie 5.1 to either side of the middle.
            const double barW = r * 0.2, barH = r * 0.8;
            painter.drawRoundedRect(QRectF(c.x() - r * 0.3 - barW / 2, c.y() - barH / 2, barW, barH), 1, 1);
            painter.drawRoundedRect(QRectF(c.x() + r * 0.3 - barW / 2, c.y() - barH / 2, barW, barH), 1, 1);
        } else {
            // With r = 17, s is 7.14: the upright edge lies about 5.7 left of the centre and the
            // tip about 7.9 right of it, which offsets the triangle's visual weight.
            const double s = r * 0.42;
            const QPointF points[3] = {QPointF(c.x() - s * 0.8, c.y() - s), QPointF(c.x() - s * 0.8, c.y() + s),
                                       QPointF(c.x() + s * 1.1, c.y())};
            painter.drawPolygon(points, 3);
        }
    }
};

// The small pop-out button: the symbol on a faint circle.
class PopOutCircle : public QToolButton {
public:
    using QToolButton::QToolButton;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ComponentPainter::color(SystemColors::primary(), underMouse() ? 0.10 : 0.06));
        painter.drawEllipse(QRectF(rect()));
        ComponentPainter::symbol(painter, QStringLiteral("pip.enter"), QRectF(rect()), 13,
                                 ComponentPainter::color(SystemColors::secondary()));
    }
};

} // namespace

AudioMoment::AudioMoment(const ResultRow& row, QWidget* parent) : AudioMoment(row, PreviewPlayback::shared(), parent) {}

// The row is kept by value but the player by reference, so the player has to outlive the card. The
// controls, scrubber and time label are all made before placeWaveform() and refresh() run, because
// those two use them without null checks.
AudioMoment::AudioMoment(const ResultRow& row, PreviewPlayback& playback, QWidget* parent)
    : QWidget(parent), m_row(row), m_playback(playback)
{
    FloatingReferenceController::ensureSymbols();
    setObjectName(QStringLiteral("audioMoment"));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(12, 12, 12, 12);
    stack->setSpacing(12);
    stack->addStretch(1);

    m_controls = new QHBoxLayout;
    m_controls->setSpacing(14);
    m_controls->addStretch(1);
    auto* play = new PlayCircle(this);
    play->setObjectName(QStringLiteral("playButton"));
    play->setFixedSize(38, 38);
    play->setCursor(Qt::PointingHandCursor);
    play->setToolTip(playHelp(row));
    play->setAccessibleName(playHelp(row));
    connect(play, &QToolButton::clicked, this, &AudioMoment::toggle);
    m_play = play;
    auto* popOut = new PopOutCircle(this);
    popOut->setObjectName(QStringLiteral("popOut"));
    popOut->setFixedSize(13 + 12 + 2, 13 + 12 + 2);
    popOut->setCursor(Qt::PointingHandCursor);
    popOut->setToolTip(StringTable::localized(QStringLiteral("Pop Out to Floating PiP (⌘P)")));
    connect(popOut, &QToolButton::clicked, this, &AudioMoment::popOut);
    m_popOut = popOut;
    m_controls->addWidget(m_play, 0, Qt::AlignVCenter);
    m_controls->addWidget(m_popOut, 0, Qt::AlignVCenter);
    m_controls->addStretch(1);
    stack->addLayout(m_controls);

    auto* block = new QVBoxLayout;
    block->setSpacing(5);
    auto* scrubber = new AudioScrubberBar(this);
    // Capturing this is sound because the scrubber is a child of the card. State is read when the
    // bar paints, so refresh() only has to call update() on it.
    scrubber->shape = [this](double width) {
        const Listening state = listening(m_row, m_playback);
        return bar(m_row, totalDuration(m_row, state), width, state);
    };
    m_scrubber = scrubber;
    block->addWidget(m_scrubber, 0, Qt::AlignHCenter);
    m_time = new QLabel(this);
    m_time->setObjectName(QStringLiteral("timeLine"));
    m_time->setTextFormat(Qt::PlainText);
    m_time->setFont(AppTypography::system(11, QFont::Normal, AppTypography::Design::standard, true));
    m_time->setStyleSheet(
        QStringLiteral("color:%1").arg(ComponentPainter::color(Studio::textSecondary()).name(QColor::HexArgb)));
    block->addWidget(m_time, 0, Qt::AlignHCenter);
    stack->addLayout(block);
    stack->addStretch(1);

    // m_waveActive is already false here, but m_wave is still null, so the early return is not
    // taken and the first waveform gets made.
    placeWaveform(false);
    // These two signals can share a loop because the braced list needs members of one type. With
    // the card as receiver, Qt drops the connections when it is destroyed.
    for (auto signal : {&PreviewPlayback::currentRowChanged, &PreviewPlayback::ownerChanged})
        connect(&playback, signal, this, &AudioMoment::refresh);
    connect(&playback, &PreviewPlayback::isPlayingChanged, this, &AudioMoment::refresh);
    connect(&playback, &PreviewPlayback::timeChanged, this, &AudioMoment::refresh);
    connect(&playback, &PreviewPlayback::durationChanged, this, &AudioMoment::refresh);
    refresh();
}

// A row at 12 s without an end gives 42. A row without a location gives 30, though timeLine() and
// bar() ask only when there is one.
double AudioMoment::momentEnd(const ResultRow& row) { return row.locEnd.value_or(row.loc.value_or(0) + 30); }

// When the player holds another row, the remaining fields keep their zeros, so the other file's
// playhead and length never reach this card.
AudioMoment::Listening AudioMoment::listening(const ResultRow& row, const PreviewPlayback& playback)
{
    Listening state;
    state.current = playback.isCurrent(row);
    if (!state.current) return state;
    state.playing = playback.isPlaying();
    state.time = playback.time();
    state.playerDuration = playback.duration();
    return state;
}

// A row length of zero or less counts as unknown and falls through to the player's. The result is
// never negative, and 0 means unknown to the callers, which then hide the bar or ignore a click.
double AudioMoment::totalDuration(const ResultRow& row, const Listening& state)
{
    if (const auto own = row.duration(); own && *own > 0) return *own;
    // Another file's length says nothing about this one.
    return state.current ? std::max(0.0, state.playerDuration) : 0;
}

// Picks the wording by two questions: is the row loaded, and does it have a location. Without a
// location at rest only the length is left to show, and without that the result is empty, which
// makes refresh() hide the label.
std::optional<QString> AudioMoment::timeLine(const ResultRow& row, const Listening& state)
{
    const double duration = totalDuration(row, state);
    if (state.current) {
        const QString now = ResultRow::clock(state.time);
        // Until a length is known the playhead stands in for the total, so five seconds in the
        // line reads "0:05 / 0:05" instead of ending in a zero.
        const QString total = ResultRow::clock(duration > 0 ? duration : state.time);
        if (row.loc)
            return StringTable::formatted(QStringLiteral("%@ / %@ · matched at %@"), {now, total, ResultRow::clock(*row.loc)});
        return StringTable::formatted(QStringLiteral("%@ / %@"), {now, total});
    }
    if (row.loc) {
        const QString from = ResultRow::clock(*row.loc);
        const QString to = ResultRow::clock(momentEnd(row));
        if (duration > 0)
            return StringTable::formatted(QStringLiteral("%@ – %@ of %@"), {from, to, ResultRow::clock(duration)});
        return StringTable::formatted(QStringLiteral("%@ – %@"), {from, to});
    }
    if (duration > 0) return ResultRow::clock(duration);
    return std::nullopt;
}

std::optional<QString> AudioMoment::timeLine(const ResultRow& row) { return timeLine(row, Listening()); }

AudioMoment::Bar AudioMoment::bar(const ResultRow& row, double duration, double width)
{
    return bar(row, duration, width, Listening());
}

// Maps seconds to points. A row at 12 s with no end, in a 185 s file on a 260 point bar at rest,
// gets progress 260 * 12 / 185 = 16.9, a span starting at the same 16.9, and a span width of 260 *
// (42 - 12) / 185 = 42.2.
AudioMoment::Bar AudioMoment::bar(const ResultRow& row, double duration, double width, const Listening& state)
{
    Bar bar;
    // Written as a negation so that NaN is refused along with zero and negative lengths. The
    // caller then gets the default bar: 4 points of progress and no span.
    if (!(duration > 0)) return bar;
    const double at = state.current ? state.time : row.loc.value_or(0);
    const double progress = std::max(std::min(at / duration, 1.0), 0.0);
    // The floor of 4 points keeps the progress visible at the very start, where the share is 0.
    bar.progressWidth = std::max(width * progress, 4.0);
    if (row.loc) {
        bar.spanX = width * *row.loc / duration;
        // The end is capped at the file's end. In a 30 s file a moment at 12 s would run to 42 s,
        // so its share becomes 1 and the span 260 * (1 - 0.4) = 156 points wide.
        bar.spanWidth = std::max(width * (std::min(momentEnd(row) / duration, 1.0) - *row.loc / duration), 4.0);
    }
    return bar;
}

double AudioMoment::clickFraction(double x, double width)
{
    // A width below 1 would divide by zero or blow the result up, so x itself is then taken as the
    // share. On a 260 point bar x = 130 gives 0.5, 300 gives 1 after the clamp and -5 gives 0.
    const double fraction = width >= 1 ? x / width : x;
    // Has to come before the clamp, which would let NaN through because comparisons with it are
    // false.
    if (!std::isfinite(fraction)) return 0;
    return std::clamp(fraction, 0.0, 1.0);
}

QString AudioMoment::playHelp(const ResultRow& row)
{
    if (!row.loc) return StringTable::localized(QStringLiteral("Play"));
    return StringTable::formatted(QStringLiteral("Play from %@"), {ResultRow::clock(*row.loc)});
}

// Changes nothing in the card itself; the new look arrives through the player's signals and
// refresh().
void AudioMoment::toggle() { m_playback.toggle(m_row, PlaybackOwner::studio); }

void AudioMoment::seekAt(double x)
{
    // Uses the same length as the painted bar, so the click lands where the user sees it. With no
    // known length there is nothing to scale by and the click is dropped.
    const double duration = totalDuration(m_row, listening(m_row, m_playback));
    if (!(duration > 0)) return;
    // A click at 130 on a 260 point bar of a 185 s file gives 0.5 * 185 = 92.5 s.
    const double target = clickFraction(x, m_scrubber->width()) * duration;
    // A row not loaded yet starts at the clicked time: one seek, which no
    // start at the moment can overtake.
    if (!m_playback.isCurrent(m_row) || !m_playback.hasPlayer())
        m_playback.playFrom(m_row, PlaybackOwner::studio, target);
    else
        m_playback.seek(target);
}

void AudioMoment::popOut() { FloatingReferenceController::shared().show(m_row); }

// isHidden() reports only an explicit hide, so the text is also returned while the card itself is
// not on screen yet. A check for visibility would give an empty string there.
QString AudioMoment::timeText() const { return m_time->isHidden() ? QString() : m_time->text(); }

void AudioMoment::placeWaveform(bool playing)
{
    // refresh() comes through here on every time change, so the view is rebuilt only when the
    // playing state really flips.
    if (m_wave && m_waveActive == playing) return;
    // The bars take the accent while playing; their colour is fixed when
    // made, so a change of state makes them anew.
    // The old one may be handling the tap that changed the state.
    if (m_wave) {
        // The old view lives on until the event loop deletes it. Without its filter and out of the
        // layout, it can neither toggle playback again nor take up room beside its successor.
        m_wave->removeEventFilter(this);
        m_controls->removeWidget(m_wave);
        m_wave->hide();
        m_wave->deleteLater();
    }
    m_waveActive = playing;
    m_wave = new WaveformBarView(22, ComponentPainter::color(playing ? SystemColors::accent() : Tokens::tokenIconMono()), this);
    m_wave->setObjectName(QStringLiteral("waveform"));
    m_wave->setFixedSize(m_wave->sizeHint().width(), 36);
    m_wave->setCursor(Qt::PointingHandCursor);
    m_wave->installEventFilter(this);
    m_wave->setAnimating(playing);
    // Index 1 is the place right after the leading stretch, to the left of the play button. Since
    // the old view was removed from the layout first, the new one lands in the same place.
    m_controls->insertWidget(1, m_wave, 0, Qt::AlignVCenter);
}

void AudioMoment::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half of the 0.5 point stroke falls outside its path, so the inset of 0.25 keeps the outline
    // within the widget.
    const QRectF card = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
    ComponentPainter::fillAndStroke(painter, ComponentPainter::rounded(card, 8),
                                    ComponentPainter::color(SystemColors::primary(), 0.03),
                                    ComponentPainter::color(SystemColors::primary(), 0.07), 0.5);
}

bool AudioMoment::eventFilter(QObject* watched, QEvent* event)
{
    // Only the current waveform counts, so events of a replaced one fall through to the base
    // class.
    if (watched == m_wave && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        toggle();
        // Consumes the release. toggle() may already have replaced m_wave by now, so nothing after
        // it should rely on the watched view still being the current one.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Brings every part of the card in line with the player. The state is read once and passed on, so
// the waveform, button, bar and time line agree with each other.
void AudioMoment::refresh()
{
    const Listening state = listening(m_row, m_playback);
    placeWaveform(state.playing);
    // The cast holds because the constructor stores nothing but a PlayCircle in m_play; another
    // button type there would break it.
    auto* play = static_cast<PlayCircle*>(m_play);
    if (play->playing != state.playing) {
        play->playing = state.playing;
        play->update();
    }
    m_scrubber->setVisible(totalDuration(m_row, state) > 0);
    m_scrubber->update();
    const std::optional<QString> line = timeLine(m_row, state);
    // With no line the label is hidden but keeps its old text, which is why timeText() checks for
    // hidden first.
    m_time->setVisible(line.has_value());
    if (line && m_time->text() != *line) m_time->setText(*line);
}
