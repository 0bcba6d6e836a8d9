// FloatingAudioCapsuleView: see FloatingAudioCapsuleView.h.
#include "playback/FloatingAudioCapsuleView.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/StringTable.h"
#include "components/Surfaces.h"
#include "playback/FloatingEqualizerView.h"
#include "playback/FloatingPlayerModel.h"
#include "playback/FloatingReferenceController.h"
#include "playback/FloatingReferenceView.h"
#include "playback/WindowButtonsView.h"
#include "prefs/PrivacyMasker.h"
#include "prefs/PrivacyShieldStore.h"
#include "previewrender/Previews.h"

#include <QFileInfo>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <cstdio>

namespace {
constexpr double pad = 12;
constexpr double capsuleCorner = 12;

QColor primary(double opacity = 1) { return ComponentPainter::color(SystemColors::primary(), opacity); }
QColor secondary() { return ComponentPainter::color(SystemColors::secondary()); }
QColor accent(double opacity = 1) { return ComponentPainter::color(SystemColors::accent(), opacity); }
QFont placeFont() { return AppTypography::system(11, QFont::Medium, AppTypography::Design::monospaced, true); }
QFont timeFont() { return AppTypography::system(11, QFont::Medium, AppTypography::Design::standard, true); }
QFont speedFont() { return AppTypography::system(11, QFont::DemiBold, AppTypography::Design::monospaced, true); }
} // namespace

FloatingAudioCapsuleView::FloatingAudioCapsuleView(const ResultRow& row, FloatingReferenceController& controller,
                                                   FloatingReferenceView& root, QWidget* parent)
    : WindowDragTouchArea(parent), m_row(row), m_controller(controller), m_root(root),
      m_model(new FloatingPlayerModel(controller, this))
{
    Previews::ensureSymbols();
    setObjectName(QStringLiteral("floatingAudioCapsule"));
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
    m_windowButtons = new WindowButtonsView([this] { m_root.close(); }, [this] { m_controller.miniaturize(); }, {}, this);
    m_equalizer = new FloatingEqualizerView(accent(), this);
    m_equalizer->hide();
    auto redraw = [this] {
        m_equalizer->setVisible(m_model->isPlaying());
        update();
    };
    connect(m_model, &FloatingPlayerModel::isPlayingChanged, this, redraw);
    connect(m_model, &FloatingPlayerModel::timeChanged, this, redraw);
    connect(m_model, &FloatingPlayerModel::durationChanged, this, redraw);
    connect(m_model, &FloatingPlayerModel::isMutedChanged, this, redraw);
    connect(m_model, &FloatingPlayerModel::playbackRateChanged, this, redraw);
    PrivacyShieldStore& shield = controller.shield();
    connect(&shield, &PrivacyShieldStore::isActiveChanged, this, [this] {
        if (m_controller.shield().isActive()) m_model->pauseForShield();
        update();
    });
}

FloatingAudioCapsuleView::~FloatingAudioCapsuleView() { m_model->teardown(); }

QString FloatingAudioCapsuleView::displayTitle() const
{
    QString name = m_row.name;
    if (m_row.isApplication()) name = QFileInfo(name).completeBaseName();
    QString text = QChar(0x200E) + name;
    PrivacyShieldStore& shield = m_controller.shield();
    if (shield.isActive() && shield.maskTitles()) text = PrivacyMasker::mask(text);
    return text;
}

QString FloatingAudioCapsuleView::secondLine() const
{
    PrivacyShieldStore& shield = m_controller.shield();
    if (m_row.excerpt && !m_row.excerpt->isEmpty())
        return shield.isActive() && shield.redactSensitiveText() ? PrivacyMasker::mask(*m_row.excerpt) : *m_row.excerpt;
    return shield.isActive() && shield.maskPaths() ? PrivacyMasker::mask(m_row.folder) : m_row.folder;
}

double FloatingAudioCapsuleView::position() const
{
    if (m_dragFraction) return *m_dragFraction * std::max(m_model->duration(), 1.0);
    return m_model->time();
}

double FloatingAudioCapsuleView::fraction() const
{
    const double d = m_model->duration();
    return d > 0 ? std::clamp(position() / d, 0.0, 1.0) : 0;
}

QString FloatingAudioCapsuleView::timeText() const
{
    return ResultRow::clock(position()) + QStringLiteral(" / ") +
           (m_model->duration() > 0 ? ResultRow::clock(m_model->duration()) : QStringLiteral("--:--"));
}

QString FloatingAudioCapsuleView::speedLabel(double rate)
{
    // The C library's rounding: 1.25 shows as "1.2x".
    char text[32];
    std::snprintf(text, sizeof text, "%.2gx", rate);
    return QString::fromLatin1(text);
}

QRectF FloatingAudioCapsuleView::rectOf(Control control) const
{
    const QRectF content = QRectF(rect()).adjusted(pad, pad, -pad, -pad);
    const double mainMid = content.top() + 20;
    // The window lights sit in the top trailing capsuleCorner; the transport keeps
    // clear of them, however wide the cluster draws.
    const double buttonsLeft = m_windowButtons ? width() - 10 - m_windowButtons->width() : content.right();
    const double transportRight = std::min(content.right() - 52, buttonsLeft - 6);
    const QRectF forward(transportRight - 22, mainMid - 11, 22, 22);
    const QRectF play(forward.left() - 8 - 28, mainMid - 14, 28, 28);
    const QRectF back(play.left() - 8 - 22, mainMid - 11, 22, 22);
    const double scrubTop = content.top() + 40 + 8;
    const QRectF scrubber(content.left(), scrubTop, content.width(), 8);
    const double lineTop = scrubTop + 8 + 3;
    const double lineMid = lineTop + 8;
    const QRectF open(content.right() - 14, lineMid - 7, 14, 14);
    const QRectF mute(open.left() - 8 - 14, lineMid - 7, 14, 14);
    const QString speed = speedLabel(m_model->playbackRate());
    const double speedW = ComponentPainter::textWidth(speed, speedFont()) + 10;
    const QRectF speedRect(mute.left() - 8 - speedW, lineMid - 8, speedW, 16);
    const QString match = QStringLiteral("Match ") + ResultRow::clock(m_row.moment().value_or(0));
    const double chipW = 11 + 2 + ComponentPainter::textWidth(match, timeFont()) + 12;
    const QRectF chip(speedRect.left() - 8 - chipW, lineMid - 8.5, chipW, 17);
    switch (control) {
    case Control::skipBack: return back;
    case Control::playPause: return play;
    case Control::skipForward: return forward;
    case Control::scrubber: return scrubber;
    case Control::momentChip: return m_row.moment() && *m_row.moment() > 0 ? chip : QRectF();
    case Control::speed: return speedRect;
    case Control::mute: return mute;
    case Control::open: return open;
    }
    return {};
}

std::optional<FloatingAudioCapsuleView::Control> FloatingAudioCapsuleView::controlAt(const QPointF& point) const
{
    for (Control c : {Control::skipBack, Control::playPause, Control::skipForward, Control::scrubber, Control::momentChip,
                      Control::speed, Control::mute, Control::open})
        if (rectOf(c).adjusted(-2, -2, 2, 2).contains(point)) return c;
    return std::nullopt;
}

double FloatingAudioCapsuleView::scrubFraction(double x) const
{
    const QRectF track = rectOf(Control::scrubber);
    const double local = x - track.left();
    return std::clamp(track.width() >= 1 ? local / track.width() : local, 0.0, 1.0);
}

void FloatingAudioCapsuleView::perform(Control control)
{
    switch (control) {
    case Control::skipBack: m_model->seek(m_model->time() - 10); break;
    case Control::playPause: m_model->togglePlayPause(); break;
    case Control::skipForward: m_model->seek(m_model->time() + 10); break;
    case Control::momentChip:
        if (const auto moment = m_row.moment()) m_model->seek(*moment);
        break;
    case Control::speed: m_model->cycleSpeed(); break;
    case Control::mute: m_model->toggleMute(); break;
    case Control::open: m_controller.openFile(m_row.url); break;
    case Control::scrubber: break;
    }
    update();
}

void FloatingAudioCapsuleView::mousePressEvent(QMouseEvent* event)
{
    m_pressed = controlAt(event->position());
    if (!m_pressed) return WindowDragTouchArea::mousePressEvent(event);
    if (*m_pressed == Control::scrubber) {
        m_dragFraction = scrubFraction(event->position().x());
        update();
    }
}

void FloatingAudioCapsuleView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragFraction) {
        m_dragFraction = scrubFraction(event->position().x());
        update();
        return;
    }
    if (!m_pressed) WindowDragTouchArea::mouseMoveEvent(event);
}

void FloatingAudioCapsuleView::mouseReleaseEvent(QMouseEvent* event)
{
    const auto pressed = std::exchange(m_pressed, std::nullopt);
    if (!pressed) return WindowDragTouchArea::mouseReleaseEvent(event);
    if (*pressed == Control::scrubber) {
        const double g = scrubFraction(event->position().x());
        m_model->seek(g * std::max(m_model->duration(), 1.0));
        m_dragFraction.reset();
        update();
        return;
    }
    if (controlAt(event->position()) == pressed) perform(*pressed);
}

void FloatingAudioCapsuleView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A quick second click on a control is another click on it.
    if (const auto control = controlAt(event->position()); control && *control != Control::scrubber) {
        m_pressed = control;
        return;
    }
    WindowDragTouchArea::mouseDoubleClickEvent(event);
}

void FloatingAudioCapsuleView::enterEvent(QEnterEvent*)
{
    m_hovering = true;
    update();
}

void FloatingAudioCapsuleView::leaveEvent(QEvent*)
{
    m_hovering = false;
    update();
}

void FloatingAudioCapsuleView::showEvent(QShowEvent* event)
{
    WindowDragTouchArea::showEvent(event);
    if (m_setUp) return;
    m_setUp = true;
    m_model->setup(m_row);
}

void FloatingAudioCapsuleView::resizeEvent(QResizeEvent*)
{
    m_windowButtons->move(width() - 10 - m_windowButtons->width(), 10);
    const QRectF content = QRectF(rect()).adjusted(pad, pad, -pad, -pad);
    const QRectF tile(content.left(), content.top(), 40, 40);
    m_equalizer->move(int(tile.center().x() - m_equalizer->width() / 2.0), int(tile.center().y() - 10));
}

void FloatingAudioCapsuleView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = ComponentPainter::rounded(QRectF(rect()), capsuleCorner);
    VisualEffectBlur::paintFrosted(painter, this, shape, SurfaceMaterial::hudWindow, SurfaceBlending::behindWindow);

    const QRectF content = QRectF(rect()).adjusted(pad, pad, -pad, -pad);
    const QRectF tile(content.left(), content.top(), 40, 40);
    painter.fillPath(ComponentPainter::rounded(tile, 8), ComponentPainter::color(Tokens::tokenCapsule()));
    if (!m_model->isPlaying())
        ComponentPainter::symbol(painter, QStringLiteral("music.note"), tile, 17, ComponentPainter::color(Tokens::tokenIconMono()));

    // Text column.
    const double textLeft = tile.right() + 12;
    const double textRight = rectOf(Control::skipBack).left() - 12;
    const double textWidth = std::max(0.0, textRight - textLeft);
    const QFont titleFont = AppTypography::system(12.5, QFont::DemiBold);
    const auto place = m_row.place();
    const double placeW = place ? ComponentPainter::textWidth(*place, placeFont()) + 10 : 0;
    const double titleRoom = std::max(0.0, textWidth - (place ? placeW + 6 : 0));
    const QString title = QFontMetricsF(titleFont).elidedText(displayTitle(), Qt::ElideMiddle, titleRoom);
    const double titleW = std::min(titleRoom, ComponentPainter::textWidth(title, titleFont) + 1);
    const double titleTop = tile.top() + 2;
    ComponentPainter::text(painter, QRectF(textLeft, titleTop, titleW, 17), title, titleFont, primary(),
                           Qt::AlignVCenter | Qt::AlignLeft, Qt::ElideNone);
    if (place) {
        const QRectF chip(textLeft + titleW + 6, titleTop + 0.5, placeW, 16);
        painter.fillPath(ComponentPainter::capsule(chip), primary(0.06));
        ComponentPainter::text(painter, chip, *place, placeFont(), secondary(), Qt::AlignCenter);
    }
    ComponentPainter::text(painter, QRectF(textLeft, titleTop + 17 + 2, textWidth, 15), secondLine(),
                           AppTypography::system(11), secondary(), Qt::AlignVCenter | Qt::AlignLeft);

    // Transport.
    ComponentPainter::symbol(painter, QStringLiteral("gobackward.10"), rectOf(Control::skipBack), 15, secondary());
    ComponentPainter::symbol(painter, QStringLiteral("goforward.10"), rectOf(Control::skipForward), 15, secondary());
    QPainterPath circle;
    circle.addEllipse(rectOf(Control::playPause));
    painter.fillPath(circle, accent());
    ComponentPainter::symbol(painter, m_model->isPlaying() ? QStringLiteral("pause.fill") : QStringLiteral("play.fill"),
                             rectOf(Control::playPause).adjusted(m_model->isPlaying() ? 0 : 1.5, 0, 0, 0), 12, Qt::white);

    // Scrubber.
    const QRectF scrub = rectOf(Control::scrubber);
    const QRectF track(scrub.left(), scrub.center().y() - 2, scrub.width(), 4);
    painter.fillPath(ComponentPainter::capsule(track), primary(0.12));
    const double f = fraction();
    painter.fillPath(ComponentPainter::capsule(QRectF(track.left(), track.top(), std::max(track.width() * f, 4.0), 4)), accent());
    if (m_hovering || isDraggingScrubber()) {
        const double x = std::max(0.0, std::min(scrub.width() * f - 5, scrub.width() - 10));
        QPainterPath knob;
        knob.addEllipse(QRectF(scrub.left() + x, scrub.center().y() - 5, 10, 10));
        ComponentPainter::shadow(painter, knob, QColor(0, 0, 0, 51), 2, QPointF(0, 1));
        painter.fillPath(knob, Qt::white);
    }

    // Time line.
    const QRectF speed = rectOf(Control::speed);
    ComponentPainter::text(painter, QRectF(content.left(), speed.top(), 120, speed.height()), timeText(), timeFont(),
                           secondary(), Qt::AlignVCenter | Qt::AlignLeft);
    if (const QRectF chip = rectOf(Control::momentChip); !chip.isNull()) {
        painter.fillPath(ComponentPainter::capsule(chip), accent(0.12));
        ComponentPainter::symbol(painter, QStringLiteral("target"), QRectF(chip.left() + 6, chip.top(), 11, chip.height()), 11, accent());
        ComponentPainter::text(painter, QRectF(chip.left() + 19, chip.top(), chip.width() - 19, chip.height()),
                               QStringLiteral("Match ") + ResultRow::clock(*m_row.moment()), timeFont(), accent(),
                               Qt::AlignVCenter | Qt::AlignLeft, Qt::ElideNone);
    }
    painter.fillPath(ComponentPainter::capsule(speed), primary(0.06));
    ComponentPainter::text(painter, speed, speedLabel(m_model->playbackRate()), speedFont(), secondary(), Qt::AlignCenter);
    ComponentPainter::symbol(painter,
                             m_model->isMuted() ? QStringLiteral("speaker.slash.fill") : QStringLiteral("speaker.wave.2.fill"),
                             rectOf(Control::mute), 12, secondary());
    ComponentPainter::symbol(painter, QStringLiteral("arrow.up.forward.app"), rectOf(Control::open), 12, secondary());

    painter.setPen(QPen(primary(0.12), 0.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(ComponentPainter::rounded(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), capsuleCorner));
}

bool FloatingAudioCapsuleView::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        QString tip;
        if (const auto control = controlAt(help->pos())) {
            switch (*control) {
            case Control::skipBack: tip = StringTable::localized(QStringLiteral("Skip back 10s")); break;
            case Control::playPause:
                tip = StringTable::localized(m_model->isPlaying() ? QStringLiteral("Pause") : QStringLiteral("Play"));
                break;
            case Control::skipForward: tip = StringTable::localized(QStringLiteral("Skip forward 10s")); break;
            case Control::momentChip: tip = StringTable::localized(QStringLiteral("Jump to search matched moment")); break;
            case Control::speed:
                tip = StringTable::localized(QStringLiteral("Playback Speed: ")) + speedLabel(m_model->playbackRate());
                break;
            case Control::mute:
                tip = StringTable::localized(m_model->isMuted() ? QStringLiteral("Unmute") : QStringLiteral("Mute"));
                break;
            case Control::open: tip = StringTable::localized(QStringLiteral("Open original file")); break;
            case Control::scrubber: break;
            }
        }
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this);
        return true;
    }
    return WindowDragTouchArea::event(event);
}
