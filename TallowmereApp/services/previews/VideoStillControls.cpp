// VideoStillControls: see VideoStillControls.h.
#include "previews/VideoStillControls.h"

#include "components/ComponentPainter.h"
#include "components/StringTable.h"
#include "components/StudioAnimation.h"
#include "playback/FloatingReferenceController.h"
#include "playback/PreviewPlayback.h"
#include "previews/PlayButton.h"
#include "playback/StillFrameCopy.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>
#include <QVariantAnimation>
#include <QWidget>

namespace {

// A white symbol on a frosted circle with a faint rim and a small shadow.
class RoundButton : public QToolButton {
public:
    RoundButton(const QString& symbol, QWidget* parent) : QToolButton(parent), m_symbol(symbol)
    {
        setFixedSize(11 + 12 + 6, 11 + 12 + 6);
        setCursor(Qt::PointingHandCursor);
        setAutoRaise(true);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF disc = QRectF(rect()).adjusted(3, 2, -3, -4);
        QPainterPath circle;
        circle.addEllipse(disc);
        ComponentPainter::shadow(painter, circle, QColor(0, 0, 0, 51), 3, QPointF(0, 1));
        painter.fillPath(circle, QColor(60, 60, 60, underMouse() ? 190 : 150));
        painter.setPen(QPen(QColor(255, 255, 255, 77), 0.5));
        painter.drawEllipse(disc.adjusted(0.25, 0.25, -0.25, -0.25));
        ComponentPainter::symbol(painter, m_symbol, disc, 11, Qt::white);
    }

private:
    QString m_symbol;
};

} // namespace

bool VideoStillControls::appliesTo(const ResultRow& row)
{
    return row.kind == FileKind::video || (row.kind != FileKind::audio && row.moment().has_value());
}

bool VideoStillControls::hasTopControls(const ResultRow& row)
{
    return appliesTo(row) && row.kind != FileKind::screenshot && row.kind != FileKind::image;
}

VideoStillControls* VideoStillControls::attach(QWidget* picture, const ResultRow& row, bool isPrivacyShieldActive,
                                               std::function<bool()> cloaked, PreviewPlayback* playback)
{
    if (!picture || !appliesTo(row)) return nullptr;
    return new VideoStillControls(picture, row, isPrivacyShieldActive, std::move(cloaked),
                                  playback ? *playback : PreviewPlayback::shared());
}

VideoStillControls::VideoStillControls(QWidget* picture, const ResultRow& row, bool shield,
                                       std::function<bool()> cloaked, PreviewPlayback& playback)
    : QObject(picture), m_picture(picture), m_row(row), m_shield(shield), m_cloaked(std::move(cloaked)),
      m_playback(playback)
{
    FloatingReferenceController::ensureSymbols();
    setObjectName(QStringLiteral("videoStillControls"));
    m_play = new PlayButton(row, playback, picture);

    if (hasTopControls(row)) {
        m_top = new QWidget(picture);
        m_top->setObjectName(QStringLiteral("videoTopControls"));
        auto* line = new QHBoxLayout(m_top);
        line->setContentsMargins(8, 8, 8, 8);
        line->setSpacing(6);
        auto* popOut = new RoundButton(QStringLiteral("pip.enter"), m_top);
        popOut->setObjectName(QStringLiteral("popOut"));
        popOut->setToolTip(StringTable::localized(QStringLiteral("Pop Out to Floating PiP (⌘P)")));
        auto* still = new RoundButton(QStringLiteral("camera.viewfinder"), m_top);
        still->setObjectName(QStringLiteral("stillFrame"));
        still->setToolTip(StringTable::localized(QStringLiteral("Copy Still Frame at Playhead (⇧⌘C)")));
        line->addWidget(popOut);
        line->addWidget(still);
        m_top->adjustSize();
        connect(popOut, &QToolButton::clicked, this, [this] { FloatingReferenceController::shared().show(m_row); });
        connect(still, &QToolButton::clicked, this, [this] { StillFrameCopy::copy(m_row, m_playback, m_shield); });
        m_effect = new QGraphicsOpacityEffect(m_top);
        m_effect->setOpacity(0);
        m_top->setGraphicsEffect(m_effect);
        m_fade = new QVariantAnimation(this);
        connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_opacity = value.toDouble();
            m_effect->setOpacity(m_opacity);
        });
    }
    picture->installEventFilter(this);
    layOut();
}

QToolButton* VideoStillControls::button(const QString& name) const
{
    return m_top ? m_top->findChild<QToolButton*>(name) : nullptr;
}

void VideoStillControls::layOut()
{
    const QRect area = m_picture->rect();
    m_play->move(area.center() - m_play->rect().center());
    m_play->setVisible(!(m_cloaked && m_cloaked()));
    m_play->raise();
    if (m_top) {
        m_top->move(area.right() + 1 - m_top->width(), area.top());
        m_top->raise();
    }
}

void VideoStillControls::fade(bool shown)
{
    if (!m_fade) return;
    const MotionSpec motion = StudioAnimation::easeOutFor(0.12, 0.05, PlatformFlags::shared().reduceMotion());
    m_fade->stop();
    m_fade->setDuration(motion.milliseconds());
    m_fade->setEasingCurve(motion.curve);
    m_fade->setStartValue(m_opacity);
    m_fade->setEndValue(shown ? 1.0 : 0.0);
    m_fade->start();
}

bool VideoStillControls::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_picture) {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::ChildAdded:    // the cloak comes when the shield is switched on
        case QEvent::ChildRemoved:  // and goes when the preview is revealed
            layOut();
            break;
        case QEvent::Enter: fade(true); break;
        case QEvent::Leave: fade(false); break;
        default: break;
        }
    }
    return QObject::eventFilter(watched, event);
}
