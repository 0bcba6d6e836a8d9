// InlineVideoPlayerCard: see InlineVideoPlayerCard.h.
#include "previews/InlineVideoPlayerCard.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/StringTable.h"
#include "components/StudioAnimation.h"
#include "components/ToastManager.h"
#include "playback/FloatingReferenceController.h"
#include "playback/GlassSurface.h"
#include "playback/PlaybackBackend.h"
#include "playback/PlayerView.h"
#include "playback/PreviewPlayback.h"
#include "previews/QuickLookCoordinator.h"
#include "playback/StillFrameCopy.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>
#include <QVariantAnimation>

namespace {
constexpr double corner = 10;

QFont chipFont() { return AppTypography::system(10.5, QFont::DemiBold, AppTypography::Design::standard, true); }

// A white-symbol button on a glass capsule (the chip and the top controls).
class GlassButton : public QToolButton {
public:
    GlassButton(const QString& symbol, double size, QString text, QWidget* parent)
        : QToolButton(parent), m_symbol(symbol), m_size(size), m_text(std::move(text))
    {
        setCursor(Qt::PointingHandCursor);
        setAutoRaise(true);
    }
    bool ownsGlass = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (ownsGlass) GlassSurface::paint(painter, this, ComponentPainter::capsule(QRectF(rect())), true);
        if (m_text.isEmpty()) {
            ComponentPainter::symbol(painter, m_symbol, QRectF(rect()), m_size + 1, Qt::white);
            return;
        }
        const double textWidth = ComponentPainter::textWidth(m_text, chipFont());
        const double left = (width() - (10 + 3 + textWidth)) / 2;
        ComponentPainter::symbol(painter, m_symbol, QRectF(left, 0, 10, height()), m_size + 1, Qt::white);
        ComponentPainter::text(painter, QRectF(left + 13, 0, textWidth + 2, height()), m_text, chipFont(), Qt::white,
                               Qt::AlignVCenter | Qt::AlignLeft, Qt::ElideNone);
    }

private:
    QString m_symbol;
    double m_size;
    QString m_text;
};

// The card's rim, drawn over the video: an inner stroke of the rounded shape.
class CardRim : public QWidget {
public:
    explicit CardRim(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(ComponentPainter::color(SystemColors::primary(), 0.08), 0.5));
        painter.drawPath(ComponentPainter::rounded(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), corner - 0.25));
    }
};

// The capsule behind the three top controls.
class GlassCapsule : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        GlassSurface::paint(painter, this, ComponentPainter::capsule(QRectF(rect())), true);
    }
};
} // namespace

bool InlineVideoPlayerCard::isVideoRow(const ResultRow& row)
{
    return row.kind == FileKind::video || (row.kind != FileKind::audio && row.moment().has_value());
}

bool InlineVideoPlayerCard::applies(const ResultRow& row, const PreviewPlayback& playback)
{
    return isVideoRow(row) && playback.hasPlayer() && playback.isCurrent(row);
}

QString InlineVideoPlayerCard::stillFrameMessage(QSize pixels, double seconds)
{
    return StillFrameCopy::message(pixels, seconds);
}

InlineVideoPlayerCard::InlineVideoPlayerCard(const ResultRow& row, PreviewPlayback& playback, PlaybackBackend* player,
                                             QSize size, bool isPrivacyShieldActive, std::function<void()> openAction,
                                             QWidget* parent)
    : QWidget(parent), m_row(row), m_playback(playback), m_shield(isPrivacyShieldActive),
      m_fade(new QVariantAnimation(this))
{
    FloatingReferenceController::ensureSymbols();
    setObjectName(QStringLiteral("inlineVideoCard"));
    setFixedSize(size);
    setAttribute(Qt::WA_Hover);

    m_surface = new PlayerView(this);
    PlayerView::Settings settings;
    settings.controlsStyle = PlayerView::ControlsStyle::inline_;
    settings.allowsPictureInPicturePlayback = true;
    settings.allowsVideoFrameAnalysis = true;
    settings.onDoubleClick = std::move(openAction);
    m_surface->configure(settings);
    m_surface->setPlayer(player);
    m_rim = new CardRim(this);

    m_topRow = new QWidget(this);
    auto* line = new QHBoxLayout(m_topRow);
    line->setContentsMargins(8, 8, 8, 8);
    line->setSpacing(6);
    if (hasMomentChip()) {
        const QString clock = ResultRow::clock(*row.loc);
        auto* chip = new GlassButton(QStringLiteral("target"), 9.5, clock, m_topRow);
        chip->ownsGlass = true;
        chip->setObjectName(QStringLiteral("momentChip"));
        chip->setToolTip(StringTable::formatted(QStringLiteral("Jump to matched moment (%@)"), {clock}));
        chip->setFixedSize(int(7 + 10 + 3 + ComponentPainter::textWidth(clock, chipFont()) + 7 + 1), 24);
        connect(chip, &QToolButton::clicked, this, [this] { m_playback.seek(*m_row.loc); });
        m_chip = chip;
        line->addWidget(chip);
    }
    line->addStretch(1);
    auto* capsule = new GlassCapsule(m_topRow);
    capsule->setFixedHeight(26);
    auto* controls = new QHBoxLayout(capsule);
    controls->setContentsMargins(5, 1, 5, 1);
    controls->setSpacing(2);
    auto control = [&](const QString& name, const QString& symbol, double pixels, const QString& tip) {
        auto* button = new GlassButton(symbol, pixels, QString(), capsule);
        button->setObjectName(name);
        button->setToolTip(StringTable::localized(tip));
        button->setFixedSize(24, 24);
        controls->addWidget(button);
        return button;
    };
    m_still = control(QStringLiteral("stillFrame"), QStringLiteral("camera.viewfinder"), 11,
                      QStringLiteral("Copy Still Frame at Playhead (⇧⌘C)"));
    m_popOut = control(QStringLiteral("popOut"), QStringLiteral("pip.enter"), 11, QStringLiteral("Pop Out to Floating PiP (⌘P)"));
    m_quickLook = control(QStringLiteral("quickLook"), QStringLiteral("arrow.up.left.and.arrow.down.right"), 10.5,
                          QStringLiteral("Quick Look (Space)"));
    line->addWidget(capsule);
    connect(m_still, &QToolButton::clicked, this, [this] { copyStillFrame(); });
    connect(m_popOut, &QToolButton::clicked, this, [this] { FloatingReferenceController::shared().show(m_row); });
    connect(m_quickLook, &QToolButton::clicked, this, [this] { QuickLookCoordinator::shared().show(m_row); });

    auto* effect = new QGraphicsOpacityEffect(m_topRow);
    m_topRow->setGraphicsEffect(effect);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this, effect](const QVariant& value) {
        m_topOpacity = value.toDouble();
        effect->setOpacity(m_topOpacity);
    });
    connect(&playback, &PreviewPlayback::isPlayingChanged, this, [this] { fadeTopRow(); });
    m_topOpacity = playback.isPlaying() ? 0 : 1;
    effect->setOpacity(m_topOpacity);
}

bool InlineVideoPlayerCard::hasMomentChip() const { return m_row.loc && *m_row.loc > 0; }

QToolButton* InlineVideoPlayerCard::button(const QString& name) const
{
    return findChild<QToolButton*>(name);
}

void InlineVideoPlayerCard::copyStillFrame()
{
    StillFrameCopy::copy(m_row, m_playback, m_shield);
}

void InlineVideoPlayerCard::fadeTopRow()
{
    const double target = (m_hovering || !m_playback.isPlaying()) ? 1.0 : 0.0;
    const MotionSpec motion = StudioAnimation::easeOutFor(0.12, 0.05, PlatformFlags::shared().reduceMotion());
    m_fade->stop();
    m_fade->setDuration(motion.milliseconds());
    m_fade->setEasingCurve(motion.curve);
    m_fade->setStartValue(m_topOpacity);
    m_fade->setEndValue(target);
    m_fade->start();
}

void InlineVideoPlayerCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = ComponentPainter::rounded(QRectF(rect()).adjusted(4, 2, -4, -6), corner);
    ComponentPainter::shadow(painter, shape, QColor(0, 0, 0, 46), 8, QPointF(0, 3));
}

void InlineVideoPlayerCard::resizeEvent(QResizeEvent*)
{
    const QRect inner = rect().adjusted(4, 2, -4, -6);
    m_surface->setGeometry(inner);
    m_surface->setMask(QRegion(ComponentPainter::rounded(QRectF(0, 0, inner.width(), inner.height()), corner)
                                   .toFillPolygon()
                                   .toPolygon()));
    m_rim->setGeometry(inner);
    m_rim->raise();
    m_topRow->setGeometry(inner.left(), inner.top(), inner.width(), 8 + 26 + 8);
    m_topRow->raise();
}

void InlineVideoPlayerCard::enterEvent(QEnterEvent*)
{
    m_hovering = true;
    fadeTopRow();
}

void InlineVideoPlayerCard::leaveEvent(QEvent*)
{
    m_hovering = false;
    fadeTopRow();
}
