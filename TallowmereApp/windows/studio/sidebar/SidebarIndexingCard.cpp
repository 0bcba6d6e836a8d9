// SidebarIndexingCard: see SidebarIndexingCard.h.
#include "studio/sidebar/SidebarIndexingCard.h"

#include "components/CanvasSymbols.h"
#include "components/PlatformFlags.h"
#include "components/StringTable.h"
#include "components/StudioAnimation.h"
#include "components/SymbolIcons.h"
#include "appcore/AppModel.h"
#include "searchstate/SearchModel.h"
#include "searchstate/StudioNavSection.h"
#include "studio/window/StudioAppLink.h"
#include "studio/views/IndexingDisplayRules.h"
#include "studio/window/StudioWindowContext.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QVariantAnimation>
#include <QVBoxLayout>
#include <cmath>

namespace {

QColor tint(SidebarIndexingCard::Face::Tint tint)
{
    using T = SidebarIndexingCard::Face::Tint;
    switch (tint) {
    case T::accent: return SystemColors::accent().current();
    case T::orange: return SystemColors::orange().current();
    case T::secondary: break;
    }
    return SystemColors::secondary().current();
}

QFont systemFont(double pixels, QFont::Weight weight)
{
    QFont font;
    font.setPixelSize(qRound(pixels));
    font.setWeight(weight);
    return font;
}

// The state's symbol, faded by the pulse.
class CardSymbol : public QWidget {
public:
    explicit CardSymbol(QWidget* parent) : QWidget(parent) { setFixedSize(14, 14); }
    void show(const SidebarIndexingCard::Face& face)
    {
        m_name = face.symbol;
        m_pixels = face.symbolSize;
        m_tint = face.symbolTint;
        update();
    }
    void setOpacity(double opacity)
    {
        m_opacity = opacity;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (m_name.isEmpty()) return;
        QPainter painter(this);
        painter.setOpacity(m_opacity);
        const double ratio = devicePixelRatioF();
        QPixmap pixmap = SymbolIcons::pixmap(m_name, m_pixels + 1, tint(m_tint), ratio);
        pixmap.setDevicePixelRatio(ratio);
        const QSizeF size = QSizeF(pixmap.size()) / ratio;
        painter.drawPixmap(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), pixmap);
    }

private:
    QString m_name;
    double m_pixels = 11;
    SidebarIndexingCard::Face::Tint m_tint = SidebarIndexingCard::Face::Tint::secondary;
    double m_opacity = 1.0;
};

// The one-line status text, cut at the tail.
class CardStatusText : public QWidget {
public:
    explicit CardStatusText(QWidget* parent) : QWidget(parent)
    {
        setFont(systemFont(11, QFont::Medium));
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }
    void setText(const QString& text)
    {
        if (text == m_text) return;
        m_text = text;
        updateGeometry();
        update();
    }
    QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        return {metrics.horizontalAdvance(m_text) + 2, metrics.height()};
    }
    QSize minimumSizeHint() const override { return {0, QFontMetrics(font()).height()}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(SystemColors::primary().withAlpha(0.88).current());
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(m_text, Qt::ElideRight, width()));
    }

private:
    QString m_text;
};

// A plain text button: its label only, 11 pt semibold, at its ideal width.
class CardTextButton : public QAbstractButton {
public:
    explicit CardTextButton(QWidget* parent) : QAbstractButton(parent)
    {
        setFont(systemFont(11, QFont::DemiBold));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
    }
    void setAccent(bool accent)
    {
        m_accent = accent;
        update();
    }
    QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        return {metrics.horizontalAdvance(text()) + 4, metrics.height() + 2};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QColor colour = (m_accent ? SystemColors::accent() : SystemColors::secondary()).current();
        if (isDown()) colour.setAlphaF(colour.alphaF() * 0.6);
        painter.setPen(colour);
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    bool m_accent = false;
};

} // namespace

QString SidebarIndexingCard::Face::buttonTitle() const
{
    switch (button) {
    case Button::resume: return say("Resume");
    case Button::indexNow: return say("Index Now");
    case Button::pause: return say("Pause");
    case Button::none: break;
    }
    return {};
}

QString SidebarIndexingCard::Face::buttonHelp() const
{
    switch (button) {
    case Button::resume: return say("Resume background indexing");
    case Button::indexNow: return say("Index waiting files now on battery");
    case Button::pause: return say("Pause background indexing");
    case Button::none: break;
    }
    return {};
}

QString SidebarIndexingCard::Face::help() const
{
    return batteryHold ? say("Click to review Power & Battery settings")
                       : say("Click to view folders and indexing status in Settings");
}

SidebarIndexingCard::Face SidebarIndexingCard::faceFor(const IndexStatus& status, std::optional<double> progress,
                                                       bool downloadReady)
{
    Face face;
    face.batteryHold = status.waitingFor == QStringLiteral("on battery") && !status.paused && !status.heldUntil;
    face.working = !status.paused && (progress.has_value() || status.pending >= 1 || status.unfinished >= 1);
    face.showsProgress = progress.has_value();
    const bool waitingWork = status.pending >= 1 || status.unfinished >= 1 || status.code.pending >= 1;

    using T = Face::Tint;
    if (status.paused) {
        face.symbol = QStringLiteral("pause.circle.fill");
    } else if (!downloadReady) {
        face.symbol = QStringLiteral("arrow.down.circle.fill");
        face.symbolTint = T::accent;
    } else if (progress) {
        face.symbol = QStringLiteral("arrow.triangle.2.circlepath");
        face.symbolSize = 10;
        face.symbolBold = true;
        face.symbolTint = T::accent;
        face.pulses = face.working;
    } else if (face.batteryHold || status.waitingFor == QStringLiteral("Low Power Mode")) {
        face.symbol = QStringLiteral("bolt.slash");
        face.symbolTint = T::orange;
    } else if (status.waitingFor == QStringLiteral("Mac is warm")) {
        face.symbol = QStringLiteral("thermometer.medium");
        face.symbolTint = T::orange;
    } else {
        face.symbol = QStringLiteral("clock");
    }

    if (status.paused) face.button = Face::Button::resume;
    else if (face.batteryHold && waitingWork) face.button = Face::Button::indexNow;
    else if (face.working) face.button = Face::Button::pause;
    return face;
}

bool SidebarIndexingCard::shouldShow(const StudioNavSection& section, const SearchModel& search, const AppModel& model)
{
    // The status bar asks the same question; one rule serves both.
    return IndexingDisplayRules::sidebarShowsIndexingCard(section, search, model);
}

SidebarIndexingCard::SidebarIndexingCard(StudioWindowContext& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_symbol(new CardSymbol(this)), m_text(new CardStatusText(this)),
      m_button(new CardTextButton(this)), m_progress(new QProgressBar(this))
{
    setObjectName(QStringLiteral("sidebarIndexingCard"));
    CanvasSymbols::ensureRegistered();
    setCursor(Qt::PointingHandCursor);
    auto* outer = new QVBoxLayout(this);
    // 10 and 6 outside the rounded rectangle, 10 and 8 inside it.
    outer->setContentsMargins(20, 14, 20, 14);
    outer->setSpacing(6);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(m_symbol, 0, Qt::AlignVCenter);
    row->addWidget(m_text, 1, Qt::AlignVCenter);
    row->addSpacing(4);
    row->addWidget(m_button, 0, Qt::AlignVCenter);
    outer->addLayout(row);
    m_progress->setRange(0, 1000);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(4);
    outer->addWidget(m_progress);
    connect(m_button, &QAbstractButton::clicked, this, [this] { press(); });

    AppModel& model = context.model;
    connect(&model, &AppModel::statusChanged, this, [this] { refresh(); });
    connect(&model, &AppModel::downloadChanged, this, [this] { refresh(); });
    connect(&model, &AppModel::settingsChanged, this, [this] { refresh(); });
    // The pulse starts again, or stays still, by the motion flags as they are now.
    const auto restartPulse = [this] {
        setPulsing(false);
        refresh();
    };
    connect(&PlatformFlags::shared(), &PlatformFlags::reduceMotionChanged, this, restartPulse);
    connect(&PlatformFlags::shared(), &PlatformFlags::lowPowerModeChanged, this, restartPulse);
    connect(&PlatformFlags::shared(), &PlatformFlags::appearanceChanged, this, [this] { refresh(); });
    // The sidebar shows or hides the slot the card sits in; the card itself
    // stays visible inside it.
    refresh();
}

void SidebarIndexingCard::refresh()
{
    const AppModel& model = m_context.model;
    const std::optional<double> progress = model.progress();
    const Face face = faceFor(model.status(), progress, model.download().phase == DownloadState::Phase::ready);
    m_statusText = model.statusLine();
    static_cast<CardStatusText*>(m_text)->setText(m_statusText);
    if (progress) m_progress->setValue(int(std::lround(std::clamp(*progress, 0.0, 1.0) * 1000.0)));
    m_progress->setVisible(face.showsProgress);
    // A mini bar in the accent colour, restyled when the appearance changes.
    const QString bar = QStringLiteral("QProgressBar { background: %1; border: none; border-radius: 2px; }"
                                       "QProgressBar::chunk { background: %2; border-radius: 2px; }")
                            .arg(SystemColors::primary().withAlpha(0.1).current().name(QColor::HexArgb),
                                 SystemColors::accent().current().name());
    if (bar != m_barStyle) {
        m_barStyle = bar;
        m_progress->setStyleSheet(bar);
    }
    if (!m_hasFace || face != m_face) {
        m_hasFace = true;
        m_face = face;
        static_cast<CardSymbol*>(m_symbol)->show(face);
        m_button->setText(face.buttonTitle());
        m_button->setToolTip(face.buttonHelp());
        m_button->setVisible(face.button != Face::Button::none);
        static_cast<CardTextButton*>(m_button)->setAccent(face.buttonIsAccent());
        m_button->updateGeometry();
        setToolTip(face.help());
    }
    setPulsing(face.pulses);
    update();
}

bool SidebarIndexingCard::isPulsing() const
{
    return m_pulse && m_pulse->state() == QAbstractAnimation::Running;
}

void SidebarIndexingCard::setPulsing(bool on)
{
    if (on == bool(m_pulse)) return;
    auto* symbol = static_cast<CardSymbol*>(m_symbol);
    if (!on) {
        m_pulse->stop();
        m_pulse->deleteLater();
        m_pulse = nullptr;
        symbol->setOpacity(1.0);
        return;
    }
    // A slow breath of the symbol; held still under reduce motion or Low Power Mode.
    const std::optional<MotionSpec> loop = StudioAnimation::looping(0.9, true);
    if (!loop) return;
    auto* pulse = new QVariantAnimation(this);
    pulse->setStartValue(1.0);
    pulse->setKeyValueAt(0.5, 0.35);
    pulse->setEndValue(1.0);
    pulse->setDuration(loop->milliseconds() * 2);
    pulse->setEasingCurve(loop->curve);
    pulse->setLoopCount(-1);
    connect(pulse, &QVariantAnimation::valueChanged, symbol,
            [symbol](const QVariant& value) { symbol->setOpacity(value.toDouble()); });
    m_pulse = pulse;
    pulse->start();
}

void SidebarIndexingCard::press()
{
    StudioAppLink& app = m_context.app;
    switch (m_face.button) {
    case Face::Button::resume: app.setIndexingPaused(false); break;
    case Face::Button::indexNow: app.indexNowOnBattery(); break;
    case Face::Button::pause: app.setIndexingPaused(true); break;
    case Face::Button::none: break;
    }
}

void SidebarIndexingCard::mousePressEvent(QMouseEvent* event)
{
    // Taken, so that the release comes back here.
    event->setAccepted(event->button() == Qt::LeftButton);
}

void SidebarIndexingCard::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // The tab follows the state the card shows, as drawn.
    m_context.search.browse(StudioNavSection::settings(m_face.clickTab()), true);
}

void SidebarIndexingCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(10, 6, -10, -6);
    QPainterPath shape;
    shape.addRoundedRect(card, 10, 10);
    painter.fillPath(shape, SystemColors::primary().withAlpha(0.04).current());
}
