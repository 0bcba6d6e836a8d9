// PlayButton: see PlayButton.h.
#include "previews/PlayButton.h"

#include "components/ComponentPainter.h"
#include "components/StringTable.h"
#include "components/StudioAnimation.h"
#include "playback/FloatingReferenceController.h"
#include "playback/PreviewPlayback.h"

#include <QPainter>
#include <QVariantAnimation>

// Starts and pauses one result in a shared player and draws the button for it. A click goes to the
// player's toggle, and no play state is kept here: the player's signals only ask for a repaint,
// and painting then reads the player again through symbolName. Hovering runs an animation that
// writes the scale the next paint uses.
PlayButton::PlayButton(const ResultRow& row, QWidget* parent) : PlayButton(row, PreviewPlayback::shared(), parent) {}

// The row is copied, but the player is held by reference and must outlive the button.
PlayButton::PlayButton(const ResultRow& row, PreviewPlayback& playback, QWidget* parent)
    : QToolButton(parent), m_row(row), m_playback(playback), m_grow(new QVariantAnimation(this))
{
    FloatingReferenceController::ensureSymbols();
    setObjectName(QStringLiteral("playButton"));
    // Room for the disc grown by 8 % and its shadow.
    setFixedSize(56, 56);
    setCursor(Qt::PointingHandCursor);
    setAutoRaise(true);
    setToolTip(title(row));
    setAccessibleName(title(row));
    connect(this, &QToolButton::clicked, this, [this] { m_playback.toggle(m_row, PlaybackOwner::studio); });
    connect(&playback, &PreviewPlayback::isPlayingChanged, this, qOverload<>(&QWidget::update));
    // Both signals are needed: when another row takes over while playback goes on, only the
    // current row may change, and this button must still fall back to the play symbol.
    connect(&playback, &PreviewPlayback::currentRowChanged, this, qOverload<>(&QWidget::update));
    connect(m_grow, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_scale = value.toDouble();
        update();
    });
}

QString PlayButton::title(const ResultRow& row)
{
    if (const auto moment = row.moment())
        return StringTable::formatted(QStringLiteral("Play from %@"), {ResultRow::clock(*moment)});
    return StringTable::localized(QStringLiteral("Play"));
}

QString PlayButton::symbolName() const
{
    // The player is shared, so playing alone is not enough: another row may be the one that plays.
    const bool playing = m_playback.isCurrent(m_row) && m_playback.isPlaying();
    return playing ? QStringLiteral("pause.fill") : QStringLiteral("play.fill");
}

void PlayButton::hover(bool hovering)
{
    m_hovering = hovering;
    const MotionSpec motion = StudioAnimation::spring(0.26, 0.82);
    m_grow->stop();
    m_grow->setDuration(motion.milliseconds());
    m_grow->setEasingCurve(motion.curve);
    // Starting from the present scale keeps a change of direction smooth: leaving at 1.05 shrinks
    // from 1.05, without a jump to 1.08.
    m_grow->setStartValue(m_scale);
    m_grow->setEndValue(hovering ? 1.08 : 1.0);
    m_grow->start();
    update();
}

void PlayButton::enterEvent(QEnterEvent*) { hover(true); }
void PlayButton::leaveEvent(QEvent*) { hover(false); }

void PlayButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    // With the origin at the centre the disc grows evenly: 38 becomes about 41 at full hover,
    // inside the 56 wide widget.
    painter.translate(centre);
    painter.scale(m_scale, m_scale);
    const QRectF disc(-19, -19, 38, 38);
    QPainterPath circle;
    circle.addEllipse(disc);
    ComponentPainter::shadow(painter, circle, QColor(0, 0, 0, int(255 * (m_hovering ? 0.4 : 0.22))), m_hovering ? 8 : 4,
                             QPointF(0, 1.5));
    // The frosted disc: the material's haze under black at 0.38.
    painter.fillPath(circle, QColor(128, 128, 128, 90));
    painter.fillPath(circle, QColor(0, 0, 0, int(255 * 0.38)));
    painter.setPen(QPen(QColor(255, 255, 255, int(255 * (m_hovering ? 0.35 : 0.2))), 0.5));
    painter.setBrush(Qt::NoBrush);
    // Inset by half the 0.5 pen, so the rim stays within the disc.
    painter.drawEllipse(disc.adjusted(0.25, 0.25, -0.25, -0.25));
    const QString symbol = symbolName();
    const double shift = symbol == QStringLiteral("play.fill") ? 1 : 0;
    ComponentPainter::symbol(painter, symbol, disc.translated(shift, 0), 13, Qt::white);
}
